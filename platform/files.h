// Files by DOS path and handle: the interrupt 21h file services answered on the host.
// Every path is a DOS path ("C:\UTIL\KOB.CFG", "..\X.TXT", "NUL"); handles are small
// integers owned by the caller until DosClose. Text conversion is the caller's business:
// these services move bytes exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos_types.h"

using DosHandle = int;
constexpr DosHandle kNoHandle = -1;

enum DosOpenMode : int { kOpenRead = 0, kOpenWrite = 1, kOpenReadWrite = 2 };
enum DosSeekOrigin : int { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

int DosOpen(const char* path, DosOpenMode mode, DosHandle* handle);
// Creates or truncates; attributes as DOS 3Ch takes them (read-only, hidden, ...).
int DosCreate(const char* path, uint8_t attributes, DosHandle* handle);
// Creates only when the file does not exist yet (DOS 5Bh): kDosFileExists otherwise.
int DosCreateNew(const char* path, uint8_t attributes, DosHandle* handle);
int DosRead(DosHandle handle, void* buffer, size_t count, size_t* done);
int DosWrite(DosHandle handle, const void* buffer, size_t count, size_t* done);
int DosSeek(DosHandle handle, int64_t offset, DosSeekOrigin origin, int64_t* position);
int DosClose(DosHandle handle);
// Duplicates a handle (DOS 45h) and forces one handle onto another (DOS 46h).
int DosDuplicateHandle(DosHandle handle, DosHandle* copy);
int DosForceDuplicate(DosHandle handle, DosHandle target);
// True when the handle is a character device (the console, NUL, a printer).
bool DosIsDevice(DosHandle handle);

// Rename or move within one drive (DOS 56h): kDosNotSameDevice across drives.
int DosRename(const char* from, const char* to);
int DosDelete(const char* path);
int DosMakeDirectory(const char* path);
int DosRemoveDirectory(const char* path);

// Attributes (DOS 43h): read-only from the write permission, hidden for dot names,
// archive for files, unless user.DOSATTRIB says otherwise.
int DosGetAttributes(const char* path, uint8_t* attributes);
int DosSetAttributes(const char* path, uint8_t attributes);

// Time stamps of an open file (DOS 57h): the modification time, packed in local time.
int DosGetFileTime(DosHandle handle, uint16_t* date, uint16_t* time);
int DosSetFileTime(DosHandle handle, uint16_t date, uint16_t time);

// Size in bytes of an open file, 64-bit.
int DosGetFileSize(DosHandle handle, uint64_t* size);

// "Does this file exist": a file, not a directory.
bool DosFileExists(const char* path);
bool DosDirectoryExists(const char* path);

// Free space of a drive in bytes (DOS 36h, without its 2 GB cap).
int DosGetFreeSpace(char drive, uint64_t* bytes);

// Fully qualified DOS form of a path: "X.TXT" -> "C:\WORK\X.TXT" (DOS 60h). Resolves
// "." and ".."; does not require the file to exist.
int DosQualifyPath(const char* path, std::string* full);
