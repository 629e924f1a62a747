// The expanded memory manager (LIM EMS, interrupt 67h), present when KOB_EMS gives a
// size in KB (absent by default). Logical pages of 16 KB are mapped into the four
// physical pages of a 64 KB page frame: the frame's host pages are really remapped onto
// the manager's memory, so two physical pages showing one logical page show the same
// bytes. Every service returns the manager's status byte: 0 success, 80h-A1h the LIM
// error codes below. KOB_EMS_VERSION (a BCD byte in hex, such as 32) makes the manager
// answer as an older version; below 4.0 it has no handle names and no unmapping.
// Callers: ems/ (the program's four pages) and the swap-out spawner (its image).
#pragma once

#include <cstdint>

constexpr uint32_t kEmsPageSize = 16384;
constexpr int kEmsPhysicalPages = 4;

enum : uint8_t {
  kEmsOk = 0x00,
  kEmsInternalError = 0x80,  // also: no manager
  kEmsBadHandle = 0x83,
  kEmsBadFunction = 0x84,  // a 4.0 service asked of an older version
  kEmsNoHandles = 0x85,
  kEmsSavedContext = 0x86,  // release of a handle whose map is saved
  kEmsMoreThanTotal = 0x87,
  kEmsMoreThanFree = 0x88,
  kEmsZeroPages = 0x89,
  kEmsBadLogicalPage = 0x8A,
  kEmsBadPhysicalPage = 0x8B,
  kEmsSaveAreaUsed = 0x8D,
  kEmsNoSavedMap = 0x8E,
  kEmsNameExists = 0xA1,
};

// Device "EMMXXXX0": true when the manager is present and its device answers the
// output-status query.
bool EmsDevicePresent();

uint8_t EmsGetStatus();                                            // 40h
uint8_t EmsGetPageFrame(uint8_t** frame);                          // 41h: the 64 KB frame
uint8_t EmsGetPageCounts(uint16_t* unallocated, uint16_t* total);  // 42h
uint8_t EmsAllocate(uint16_t pages, uint16_t* handle);             // 43h
uint8_t EmsMapPage(int physical, int logical, uint16_t handle);    // 44h; logical -1 unmaps
uint8_t EmsRelease(uint16_t handle);                               // 45h
uint8_t EmsGetVersion(uint8_t* version);                           // 46h: BCD, 40h for 4.0
// One saved map per handle: of all four physical pages. A restore uses it up.
uint8_t EmsSaveMap(uint16_t handle);                            // 47h
uint8_t EmsRestoreMap(uint16_t handle);                         // 48h
uint8_t EmsSetHandleName(uint16_t handle, const char name[8]);  // 53h/01h
uint8_t EmsGetHandleName(uint16_t handle, char name[8]);        // 53h/00h

// Reads KOB_EMS and KOB_EMS_VERSION again, with a fresh manager (tests).
void InitEmsManager(bool reload = false);
