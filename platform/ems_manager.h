// The expanded memory manager (LIM EMS, interrupt 67h), present when KOB_EMS gives a
// size in KB (absent by default). Logical pages of 16 KB are mapped into the four
// physical pages of a 64 KB page frame. Every service returns the manager's status
// byte: 0 success, 80h-A4h the LIM error codes.
#pragma once

#include <cstdint>

constexpr uint32_t kEmsPageSize = 16384;
constexpr int kEmsPhysicalPages = 4;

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
uint8_t EmsSaveMap(uint16_t handle);                               // 47h
uint8_t EmsRestoreMap(uint16_t handle);                            // 48h
uint8_t EmsSetHandleName(uint16_t handle, const char name[8]);     // 53h/01h
