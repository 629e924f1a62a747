// The one crossing between DOS paths and host paths. Only platform/ and the companion
// programs of tools/ include this header: the program above never sees a host path.
#pragma once

#include <string>
#include <vector>

#include "platform/cp437.h"

class MappedFile;

// The host path of a DOS path, resolved exactly through the directory name maps: a DOS
// name always names one host file. For a path whose last part does not exist yet, the
// last part is the host name to create (upper-case letters as the program wrote them).
// NUL gives /dev/null and CON /dev/tty; a printer has no host path.
// Returns false when the drive is not mapped or a directory on the way does not exist.
bool HostPathOf(const std::string& dosPath, std::string* hostPath);

// The host program a bare name stands for along the host's PATH (/usr/bin:/bin when it is
// unset), as exec would find it: the first executable regular file, an empty entry
// standing for the current directory. Empty when there is none.
std::string FindHostProgram(const std::string& name);

// Opens a file by its host path for searching (platform/mapped_file.h), for the
// companion programs that are given host paths.
bool MapHostFile(const std::string& hostPath, MappedFile* file);

// The DOS path of a host path; false when it lies outside every drive.
bool DosPathOf(const std::string& hostPath, std::string* dosPath);
// The letter of the drive that shows a host path, also through a symbolic link of its
// directory, and in *rest the path below the drive's root; 0 when no drive shows it.
// Unlike DosPathOf it lists no directory.
char DriveOfHostPathThroughLinks(const std::string& hostPath, std::string* rest);

// The host descriptor behind a DOS handle, for the launcher (a child inherits handles 0
// to 4 as host descriptors 0 to 4); -1 for a closed handle or a printer not yet started.
// Every descriptor the file services open carries FD_CLOEXEC.
int HostDescriptorOf(int handle);

// The host environment a child gets: the DOS environment with PATH, TMP, TEMP and COMSPEC
// back in host form, host PATH entries that lie outside every drive kept, and variables
// the program never changed passed exactly as the host gave them.
std::vector<std::string> HostEnvironment();
