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

// The page frame's layout while expanded memory is in use (offsets from its start).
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

// The two 8000-byte screen buffers: the user's screen saved at start-up, and the
// Browser's save area. Owned by ems/expanded_memory.cpp; their contents belong to the
// screen code. In the page frame when expanded memory is in use, far memory otherwise.
struct ScreenBuffers {
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
};
extern const ScreenBuffers& gScreenBuffers;

// Start-up: takes and maps the four pages when a manager answers, names the handle
// "KOB    " on a manager that knows handle names, and points the screen buffers into
// the frame; without a manager (or when any service fails) allocates the two buffers
// in far memory instead. Returns false only when that far allocation failed.
bool SetUpExpandedMemory();
// Exit: releases the handle, or frees the far buffers.
void ReleaseExpandedMemory();

// Maps logical pages l0..l3 of the handle into physical pages 0..3; -1 leaves that
// physical page alone. Stops at the first error and returns its status.
uint8_t MapFour(int l0, int l1, int l2, int l3, uint16_t handle);
// Around an outside program: its mapping is put aside and taken back.
uint8_t SaveMap(uint16_t handle);
uint8_t RestoreMap(uint16_t handle);
