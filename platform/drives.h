// Drives: letters mapped onto host directories (KOB_DRIVES, else the mount table), each
// with a survey class and its own current directory, as DOS keeps them.
// Callers: the driver and drive selection at start-up, the walker, ChangeDirectory.
#pragma once

#include <string>

#include "platform/dos_types.h"

// How the drive survey treats a drive. kRam is the "one FAT" kind (tmpfs, ramfs), not
// surveyed as local; kSubst shows part of a filesystem another drive already shows.
enum class DriveClass { kNone, kLocal, kRemovable, kCdrom, kNetwork, kRam, kSubst };

// Reads the drive map once; later calls return at once. Every other service here calls
// it, so explicit use is only needed to re-read the map (tests set KOB_DRIVES first).
// KOB_DRIVES="C=/;D=/srv/data;E=/mnt/iso:cdrom" maps letters to host directories; a
// class may follow (:local, :removable, :cdrom, :net, :ram, :subst), local by default;
// a directory that does not exist is no drive. Without it the mount table gives the
// drives: "/" is C:, then every real filesystem in the order of its mount point, with
// the class its filesystem type and device give. The working directory, the kob
// directory and the host's temporary directory, when outside every drive, get the first
// free letters after B: (class kSubst). The current drive and its directory come from the working
// directory.
void InitDrives(bool reload = false);

// The drive's class; kNone when the letter is not mapped. Letters in either case.
DriveClass GetDriveClass(char letter);
bool DriveExists(char letter);

// Current drive as an upper-case letter, and its change (DOS 19h, 0Eh).
char DosGetCurrentDrive();
int DosSetCurrentDrive(char letter);  // kDosInvalidDrive when not mapped

// The current directory of a drive (0 = current drive) as DOS 47h gives it, but with the
// drive: "C:\" or "C:\UTIL\BIN" (no trailing backslash except in the root).
int DosGetCurrentDirectory(char drive, std::string* directory);

// DOS 3Bh: changes the current directory of the drive the path names (or of the current
// drive); it does not change the current drive. Relative paths, "." and ".." work. The
// host process's working directory always follows the current drive's directory, so
// that children start where DOS would start them.
int DosChangeDirectory(const char* path);
