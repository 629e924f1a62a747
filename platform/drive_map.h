// How the drive map is built, and the drives' host side. Only platform/ includes this
// header (tests of the map too).
// The map comes from KOB_DRIVES ("C=/;D=/srv/data;E=/mnt/iso:cdrom") or else from the
// host's table of mounted filesystems (HostMountedDrives); InitDrives then gives the
// working directory, the kob directory and the host's temporary directory letters of
// their own when they lie outside every drive.
#pragma once

#include <string>
#include <vector>

#include "platform/drives.h"

struct DriveMapEntry {
  char letter;       // 'A'-'Z'
  std::string root;  // absolute host directory, no trailing slash except "/"
  DriveClass driveClass;
};

// The drives of a KOB_DRIVES setting. A drive that names no class is local fixed: the
// setting alone decides, whatever filesystem holds the directory, so that a map behaves
// the same on every machine (a test tree under a tmpfs /tmp stays a local drive).
// Entries that cannot be used (text that is not a drive, an unknown class, no directory)
// are left out with one warning each in `warnings`; InitDrives prints them, and those of
// directories that are missing or no directory, on standard error.
std::vector<DriveMapEntry> DrivesFromSetting(const std::string& setting,
                                             std::vector<std::string>* warnings = nullptr);

// The host root of a mapped drive ('A'-'Z' either case); nullptr when not mapped.
const std::string* DriveRoot(char letter);
// The current directory of a mapped drive in DOS form without the drive: "\" or "\A\B".
const std::string& DriveCurrentDirectory(char letter);
// The drive (upper case) whose root is the longest prefix of an absolute, lexically clean
// host path, and the rest of the path after the root ("" or "a/b"); 0 when none.
char DriveOfHostPath(const std::string& hostPath, std::string* rest);
// Absolute and lexically clean ("." "..", "//" removed; ".." above "/" stays at "/").
std::string CleanHostPath(const std::string& path);
// Where an installation keeps the companion programs, seen from the directory that holds
// its commands (bin/ gives bin/../libexec/kob); lexically clean, not checked.
std::string InstalledCompanionDirectory(const std::string& commandDirectory);
// The host directory of the companion programs: KOB_HOME when set; else the installed
// companion directory relative to the running executable (bin/../libexec/kob) when it
// exists; else the running executable's own directory.
std::string ProgramHostDirectory();
// The host's directory for temporary files: $TMPDIR when it is an absolute path, else
// /tmp. Lexically clean, not checked.
std::string HostTemporaryDirectory();
// Counts the readings of the drive map: what was built on an older map is built again.
unsigned DriveMapGeneration();
