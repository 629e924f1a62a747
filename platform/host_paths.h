// The one crossing between DOS paths and host paths. Only platform/ and the companion
// programs of tools/ include this header: the program above never sees a host path.
#pragma once

#include <string>

// The host path of a DOS path, resolved exactly through the directory name maps: a DOS
// name always names one host file. For a path whose last part does not exist yet, the
// last part is the host name to create (upper-case letters as the program wrote them).
// Returns false when the drive is not mapped or a directory on the way does not exist.
bool HostPathOf(const std::string& dosPath, std::string* hostPath);

// The DOS path of a host path; false when it lies outside every drive.
bool DosPathOf(const std::string& hostPath, std::string* dosPath);

// Code page 437 <-> UTF-8 for text crossing the boundary (names, console, list files).
std::string Cp437ToUtf8(const std::string& text);
std::string Utf8ToCp437(const std::string& text);  // unmappable characters become '_'
