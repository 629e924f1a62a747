// DOS-side vocabulary shared by every service of the host layer: attribute bits, error
// codes and the packed date and time. The program above platform/ speaks only these.
#pragma once

#include <cstdint>

// File attribute bits as DOS reports them. kAttrMember is the program's own mark for an
// archive member in the tables; no file carries it.
enum : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrMember = 0x40,
};

// DOS error codes (interrupt 21h, AX on carry). 0 is success everywhere.
enum DosError : int {
  kDosOk = 0,
  kDosInvalidFunction = 1,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosArenaTrashed = 7,
  kDosInsufficientMemory = 8,
  kDosInvalidBlock = 9,
  kDosBadEnvironment = 10,
  kDosBadFormat = 11,
  kDosInvalidAccess = 12,
  kDosInvalidData = 13,
  kDosInvalidDrive = 15,
  kDosCurrentDirectory = 16,
  kDosNotSameDevice = 17,
  kDosNoMoreFiles = 18,
  kDosWriteProtected = 19,
  kDosNotReady = 21,
  kDosSeekError = 25,
  kDosWriteFault = 29,
  kDosReadFault = 30,
  kDosGeneralFailure = 31,
  kDosSharingViolation = 32,
  kDosDiskFull = 39,      // not a DOS 3 code; used where the host reports ENOSPC
  kDosNotSupported = 50,  // the request is not supported (here: by the host filesystem)
  kDosFileExists = 80,
};

// The DOS error code of a host errno, the one table for every service of the host layer
// (platform/dos_errors.cpp); 0 gives kDosOk, an errno it does not name kDosAccessDenied.
int DosErrorOf(int hostError);

// The identity of a host file, taken when a name was found. A DOS name can come to name
// another host file while the program runs (the file deleted and another taking over its
// name or its "~N" tail), and a deleted file's inode can pass to a new file of another
// name; the identity tells them apart. Device and inode alone do not identify a file over
// time, so the stamp adds what a reused inode cannot keep: one 64-bit mix of the birth
// time (the change time where the filesystem keeps no birth time), the size and the
// modification time. Any difference means another file, or this one changed. Zero: none.
struct DosFileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t stamp = 0;
  bool operator==(const DosFileId&) const = default;
};

// DOS packed date: (year - 1980) * 512 + month * 32 + day.
// DOS packed time: hours * 2048 + minutes * 32 + seconds / 2.
constexpr uint16_t PackDosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr uint16_t PackDosTime(int hours, int minutes, int seconds) {
  return static_cast<uint16_t>((hours << 11) | (minutes << 5) | (seconds / 2));
}
constexpr int DosDateYear(uint16_t date) {
  return 1980 + (date >> 9);
}
constexpr int DosDateMonth(uint16_t date) {
  return (date >> 5) & 0x0F;
}
constexpr int DosDateDay(uint16_t date) {
  return date & 0x1F;
}
constexpr int DosTimeHours(uint16_t time) {
  return time >> 11;
}
constexpr int DosTimeMinutes(uint16_t time) {
  return (time >> 5) & 0x3F;
}
constexpr int DosTimeSeconds(uint16_t time) {
  return (time & 0x1F) * 2;
}
