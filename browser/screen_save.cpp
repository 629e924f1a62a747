#include "browser/screen_save.h"

#include <cstdint>

#include "ems/expanded_memory.h"
#include "platform/video.h"
#include "screen/video_state.h"

namespace {

// Used only when the start-up buffers were never set up (the screen tests).
uint8_t fallback[kVideoBytes];
int savedRows = 0;

uint8_t* Buffer() {
  return gScreenBuffers.second != nullptr ? gScreenBuffers.second : fallback;
}

}  // namespace

void SaveBrowserScreen() {
  savedRows = gVideoState.rows;
  SaveRect(0, 0, savedRows - 1, kVideoColumns - 1, Buffer());
}

void RestoreBrowserScreen() {
  // a screen that lost rows meanwhile takes back only the rows it still has
  const int rows = savedRows < gVideoState.rows ? savedRows : gVideoState.rows;
  if (rows > 0) RestoreRect(0, 0, rows - 1, kVideoColumns - 1, Buffer());
}
