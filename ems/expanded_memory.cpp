/*
 * Owns the expanded-memory state and the two screen buffers. SetUpExpandedMemory always allocates
 * two wide far blocks, then tries TakePages. On success the buffers point into the page frame at
 * fixed offsets with size 8000; otherwise they are the far blocks with size 25500. Each service's
 * status passes through Record into lastStatus. While Detect has found no driver, every service
 * returns kNoDriver without calling the manager. ReleaseExpandedMemory gives back the handle and
 * the far blocks and clears the buffers.
 */
#include "ems/expanded_memory.h"

#include "platform/ems_manager.h"
#include "platform/far_memory.h"

namespace {

ExpandedMemory state;
ScreenBuffers buffers;

constexpr uint8_t kNoDriver = 1;
constexpr char kHandleName[8] = {'K', 'O', 'B', ' ', ' ', ' ', ' ', ' '};
// Version 2.7 is the first byte this program treats as knowing handle names; a manager
// that does not answers with an error, which is ignored.
constexpr uint8_t kNamingVersion = 0x27;

// Returns the status unchanged, so a call can be stored and tested in one expression.
uint8_t Record(uint8_t status) {
  state.lastStatus = status;
  return status;
}

uint8_t Detect() {
  state.driverPresent = EmsDevicePresent();
  return state.driverPresent ? 0 : kNoDriver;
}

uint8_t Map(int physical, int logical, uint16_t handle) {
  if (!state.driverPresent) return kNoDriver;
  return Record(EmsMapPage(physical, logical, handle));
}

// The state fields are set only after all four pages are mapped, so inUse implies a mapped handle.
// A failed mapping releases the handle so no pages stay allocated. A failed naming call does not
// undo the setup.
bool TakePages() {
  if (Detect() != 0) return false;
  if (Record(EmsGetStatus()) != 0) return false;
  uint8_t* frame = nullptr;
  if (Record(EmsGetPageFrame(&frame)) != 0 || frame == nullptr) return false;
  uint16_t handle = 0;
  if (Record(EmsAllocate(kProgramPages, &handle)) != 0) return false;
  if (MapFour(0, 1, 2, 3, handle) != 0) {
    Record(EmsRelease(handle));
    return false;
  }
  state.frame = frame;
  state.handle = handle;
  state.inUse = true;
  uint8_t version = 0;
  if (Record(EmsGetVersion(&version)) == 0 && version >= kNamingVersion) {
    Record(EmsSetHandleName(handle, kHandleName));
  }
  return true;
}

}  // namespace

const ExpandedMemory& gExpandedMemory = state;
const ScreenBuffers& gScreenBuffers = buffers;

bool SetUpExpandedMemory() {
  // These are cleared before the attempt, so a failed TakePages leaves inUse false.
  state.inUse = false;
  state.handle = 0;
  state.frame = nullptr;
  // Both wide blocks are allocated in either case; with expanded memory they hold screens wider
  // than 80 columns.
  buffers.wideFirst = static_cast<uint8_t*>(FarAllocateBytes(kWideScreenBufferSize));
  buffers.wideSecond = static_cast<uint8_t*>(FarAllocateBytes(kWideScreenBufferSize));
  if (TakePages()) {
    buffers.first = state.frame + kFrameFirstScreen;
    buffers.second = state.frame + kFrameSecondScreen;
    buffers.size = kScreenBufferSize;
  } else {
    buffers.first = buffers.wideFirst;
    buffers.second = buffers.wideSecond;
    buffers.size = kWideScreenBufferSize;
  }
  // This checks only the far allocations; a missing manager still counts as success.
  return buffers.wideFirst != nullptr && buffers.wideSecond != nullptr;
}

void ReleaseExpandedMemory() {
  if (state.inUse) {
    Record(EmsRelease(state.handle));
    state.inUse = false;
    state.frame = nullptr;
  }
  if (buffers.wideFirst != nullptr) FarFree(buffers.wideFirst);
  if (buffers.wideSecond != nullptr) FarFree(buffers.wideSecond);
  // Size 0 and null pointers make both buffer getters return null afterwards.
  buffers = ScreenBuffers{};
}

// With expanded memory, an 8000-byte screen (80 by 50) fits the frame area, and 8001 bytes or more
// go to the wide block. Without it, size is 25500 and first is the wide block itself.
uint8_t* StartupScreenBuffer(size_t bytes) {
  return bytes <= buffers.size ? buffers.first : buffers.wideFirst;
}

uint8_t* BrowserScreenBuffer(size_t bytes) {
  return bytes <= buffers.size ? buffers.second : buffers.wideSecond;
}

uint8_t MapFour(int l0, int l1, int l2, int l3, uint16_t handle) {
  if (!state.driverPresent) return kNoDriver;
  const int logical[kEmsPhysicalPages] = {l0, l1, l2, l3};
  for (int physical = 0; physical < kEmsPhysicalPages; ++physical) {
    // -1 leaves this physical page as it is; the argument's position is the physical page number.
    if (logical[physical] == -1) continue;
    const uint8_t status = Map(physical, logical[physical], handle);
    if (status != 0) return status;
  }
  return 0;
}

uint8_t SaveMap(uint16_t handle) {
  if (!state.driverPresent) return kNoDriver;
  return Record(EmsSaveMap(handle));
}

uint8_t RestoreMap(uint16_t handle) {
  if (!state.driverPresent) return kNoDriver;
  return Record(EmsRestoreMap(handle));
}
