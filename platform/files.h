// Files by DOS path and handle: the interrupt 21h file services answered on the host.
// Every path is a DOS path ("C:\UTIL\KOB.CFG", "..\X.TXT", "NUL"); handles are small
// integers owned by the caller until DosClose. Text conversion is the caller's business:
// these services move bytes exactly, except the devices CON (the console, code page 437
// shown as UTF-8) and PRN/LPT1-LPT9 (printed through KOB_PRINTER or lpr, as UTF-8).
// Handles 0-4 are open from the start: standard input, output and error, AUX (discards)
// and PRN. NUL, CON, PRN and LPTn are devices in every directory, with any extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos_types.h"

using DosHandle = int;
constexpr DosHandle kNoHandle = -1;

enum DosOpenMode : int { kOpenRead = 0, kOpenWrite = 1, kOpenReadWrite = 2 };
enum DosSeekOrigin : int { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

// Opens an existing regular file or a device. A read-only file is not opened for
// writing (kDosAccessDenied); a FIFO or a host device is refused without waiting.
int DosOpen(const char* path, DosOpenMode mode, DosHandle* handle);
// Creates or truncates; attributes as DOS 3Ch takes them (read-only, hidden, ...).
int DosCreate(const char* path, uint8_t attributes, DosHandle* handle);
// Creates only when the file does not exist yet (DOS 5Bh): kDosFileExists otherwise.
int DosCreateNew(const char* path, uint8_t attributes, DosHandle* handle);
// DosCreate for a copy or move whose name is taken from `source`: when the new name is
// the DOS name of `source`, the file is the entry of the new directory with the source's
// exact host spelling ("Makefile", not "MAKEFILE"; a name no code page holds even where another
// name of that directory converts to the same DOS text), created or truncated. The
// source itself is never truncated (kDosAccessDenied).
int DosCreateKeepingName(const char* path, const char* source, uint8_t attributes,
                         DosHandle* handle);
// Creates a file under a new unique name in a directory (DOS 5Ah); `fullPath` receives
// its qualified DOS path.
int DosCreateUnique(const char* directory, uint8_t attributes, DosHandle* handle,
                    std::string* fullPath);
// A file that takes its name only once it is whole (a copy in progress, a list that
// replaces the old one): made without a name in the directory of `path`
// where the filesystem allows it, else under a unique name there that is removed if
// SIGTERM, SIGHUP or SIGINT ends the program first. Closed before DosPlaceUnnamed, it is
// gone. It has the permission bits of the file `like` names, or 0666 without one, less
// the umask, as a copy made by cp has them.
int DosCreateUnnamed(const char* path, const char* like, DosHandle* handle);
// Gives the file of DosCreateUnnamed the name `to` in its directory, as DosReplaceByRename
// gives a name: a file `to` names now is replaced in the same step (never a directory or
// a read-only file), and a new name that is the DOS name of `spellingOf` takes its exact
// host spelling. A replaced file's owner, group and permission bits pass to the new one;
// where they cannot, nothing is replaced (kDosAccessDenied). The handle stays open.
int DosPlaceUnnamed(DosHandle handle, const char* to, const char* spellingOf);
// A new file is created in the case the program writes its name; an existing one is
// found whatever its case and keeps its host name. Read-only files cannot be created
// over (kDosAccessDenied), as in DOS.
int DosRead(DosHandle handle, void* buffer, size_t count, size_t* done);
// A write of 0 bytes cuts the file at the current position, as in DOS. kDosDiskFull
// when the host reports no space, with `done` what was written.
int DosWrite(DosHandle handle, const void* buffer, size_t count, size_t* done);
int DosSeek(DosHandle handle, int64_t offset, DosSeekOrigin origin, int64_t* position);
// Closing a printer's last handle waits for its command: kDosWriteFault when it failed.
int DosClose(DosHandle handle);
// Duplicates a handle (DOS 45h) and forces one handle onto another (DOS 46h).
int DosDuplicateHandle(DosHandle handle, DosHandle* copy);
int DosForceDuplicate(DosHandle handle, DosHandle target);
// True when the handle is a character device (the console, NUL, a printer).
bool DosIsDevice(DosHandle handle);
// True when the handle reads from the console: a terminal, or CON opened by name. NUL and
// other devices are devices but not the console.
bool DosIsConsoleInput(DosHandle handle);

// Rename or move within one drive (DOS 56h): kDosNotSameDevice across drives (or across
// host filesystems), kDosAccessDenied when the new name exists. A new name equal to the
// old DOS name keeps the host spelling.
int DosRename(const char* from, const char* to);
// Gives a file a new name by the host's rename, across drives too as long as both lie on
// one host filesystem (kDosNotSameDevice otherwise): the data is not copied and the
// time stamp stays. A file `to` names now is replaced in the same step (that host entry,
// whatever its spelling); a directory or a read-only file is never replaced
// (kDosAccessDenied). A new name that is the DOS name of `spellingOf` takes its exact
// host spelling. Used to move a file, and to put a finished copy in place of the file it
// replaces, so that the old file is never lost before the new one is whole.
int DosReplaceByRename(const char* from, const char* to, const char* spellingOf);
// Deletes exactly the file the DOS name maps to; read-only files and directories are
// refused (kDosAccessDenied).
int DosDelete(const char* path);
int DosMakeDirectory(const char* path);
// kDosCurrentDirectory for a drive's current directory (or one above it).
int DosRemoveDirectory(const char* path);

// Attributes (DOS 43h): read-only from the write permission, hidden for dot names,
// archive for files, unless user.DOSATTRIB says otherwise. Setting a set that needs
// user.DOSATTRIB on a filesystem that keeps no user attributes fails with
// kDosNotSupported and changes nothing.
int DosGetAttributes(const char* path, uint8_t* attributes);
int DosSetAttributes(const char* path, uint8_t attributes);

// Time stamps of an open file (DOS 57h): the modification time, packed in local time.
int DosGetFileTime(DosHandle handle, uint16_t* date, uint16_t* time);
int DosSetFileTime(DosHandle handle, uint16_t date, uint16_t time);

// Writes the file's data and time stamp through to the disk (DOS 68h, commit file).
int DosCommitFile(DosHandle handle);

// Size in bytes of an open file, 64-bit.
int DosGetFileSize(DosHandle handle, uint64_t* size);
// Reserves the disk space of the file's first `bytes` bytes, so that a full disk is found
// now rather than halfway through writing (kDosDiskFull).
int DosReserveSpace(DosHandle handle, uint64_t bytes);

// "Does this file exist": a file, not a directory.
bool DosFileExists(const char* path);
bool DosDirectoryExists(const char* path);

// True when both DOS paths name one existing host file (the same device and inode, links
// followed), whatever names lead to it: a copy or a move onto it would destroy it.
bool DosSameFile(const char* first, const char* second);
// The identity of the file a DOS path names now (symbolic links followed).
int DosGetFileId(const char* path, DosFileId* id);
// The DOS path that names the host file `id` now: path itself while it still names that
// file, else the DOS name the file has now in path's directory (its "~N" tail can change
// when the directory changes). The whole identity must match, stamp included: a file that
// took the inode of a deleted one, or the file itself changed since, is not it.
// kDosFileNotFound when no entry of that directory is that file any more (deleted, moved
// away, replaced or changed), kDosPathNotFound when the directory is gone.
int DosLocateFile(const char* path, const DosFileId& id, std::string* current);

// The listings of directories the file services keep are checked by one status call per
// lookup. A program that stays up and looks again and again (the Browser) asks here for
// change notifications instead: a lookup through a directory that did not change then
// costs nothing, but the watches make the program's exit slower by several milliseconds,
// which a short run (one search, one list) would pay for nothing.
void DosWatchDirectoryChanges();

// Free space of a drive in bytes (DOS 36h, without its 2 GB cap).
int DosGetFreeSpace(char drive, uint64_t* bytes);

// Fully qualified DOS form of a path: "X.TXT" -> "C:\WORK\X.TXT" (DOS 60h). Resolves
// "." and ".."; does not require the file to exist.
int DosQualifyPath(const char* path, std::string* full);
