// Expanded memory: four 16 KB pages of the manager mapped into the 64 KB page frame for
// the whole run, holding the two screen buffers and the directory table with its
// strings. Without a manager the screen buffers are ordinary far-memory blocks and the
// directory table lives with the other tables (search/tables.h).
// Order of use: SetUpExpandedMemory at start-up (before SetUpTables); SaveMap before and
// RestoreMap plus MapFour(0, 1, 2, 3) after every outside program; at exit MapFour
// before the saved screen is read, then ReleaseExpandedMemory after FreeTables.
#pragma once

#include <cstddef>
#include <cstdint>

// The page frame's layout while expanded memory is in use (offsets from its start). A
// screen buffer in the frame holds 80 columns by 50 rows.
constexpr size_t kScreenBufferSize = 8000;
constexpr uint32_t kFrameFirstScreen = 0;
constexpr uint32_t kFrameSecondScreen = 8000;
constexpr uint32_t kFrameDirTable = 16000;    // 650 entries of 4 bytes
constexpr uint32_t kFrameDirStrings = 18600;  // directory strings to the frame's end
constexpr uint32_t kFrameSize = 65536;
constexpr int kFrameDirectories = 650;
constexpr uint16_t kProgramPages = 4;

// Owned by ems/expanded_memory.cpp; written only by the functions below.
struct ExpandedMemory {
  bool driverPresent = false;  // clear: every service returns 1 without asking
  bool inUse = false;          // the four pages are allocated and mapped
  uint16_t handle = 0;
  uint8_t* frame = nullptr;  // the page frame
  uint8_t lastStatus = 0;    // status of the latest service
};
extern const ExpandedMemory& gExpandedMemory;

// A whole screen of the widest mode: 255 columns by 50 rows.
constexpr size_t kWideScreenBufferSize = 25500;

// The two screen buffers: the user's screen saved at start-up, and the Browser's save
// area. Owned by ems/expanded_memory.cpp; their contents belong to the screen code.
// While expanded memory is in use, first and second are 8000-byte areas of the frame,
// and a screen wider than 80 columns is kept in the far blocks wideFirst and
// wideSecond instead (the frame has no room for two of them beside the directory
// table). Without expanded memory, first and second are far blocks that hold every
// screen, and the wide pointers are the same blocks.
struct ScreenBuffers {
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  size_t size = 0;  // the bytes first and second each hold
  uint8_t* wideFirst = nullptr;
  uint8_t* wideSecond = nullptr;
};
extern const ScreenBuffers& gScreenBuffers;

// The buffer that holds a screen of `bytes` bytes (at most kWideScreenBufferSize): the
// start-up screen's or the Browser's. Null before SetUpExpandedMemory.
uint8_t* StartupScreenBuffer(size_t bytes);
uint8_t* BrowserScreenBuffer(size_t bytes);

// Start-up: takes and maps the four pages when a manager answers, names the handle
// "KOB    " on a manager that knows handle names, points the screen buffers into the
// frame and allocates the two wide ones in far memory; without a manager (or when any
// service fails) allocates the two buffers in far memory instead. Returns false only
// when a far allocation failed.
bool SetUpExpandedMemory();
// Exit: releases the handle, and frees the far buffers.
void ReleaseExpandedMemory();

// Maps logical pages l0..l3 of the handle into physical pages 0..3; -1 leaves that
// physical page alone. Stops at the first error and returns its status.
uint8_t MapFour(int l0, int l1, int l2, int l3, uint16_t handle);
// Around an outside program: its mapping is put aside and taken back.
uint8_t SaveMap(uint16_t handle);
uint8_t RestoreMap(uint16_t handle);
