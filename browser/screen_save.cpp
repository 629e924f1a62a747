#include "browser/screen_save.h"

#include <cstdint>

#include "ems/expanded_memory.h"
#include "platform/video.h"
#include "screen/video_state.h"

namespace {

// Used only when the start-up buffers were never set up (the screen tests).
uint8_t fallback[kVideoBytes];
int savedRows = 0;
int savedColumns = 0;

uint8_t* Buffer() {
  uint8_t* buffer = BrowserScreenBuffer(static_cast<size_t>(savedRows) * savedColumns * 2);
  return buffer != nullptr ? buffer : fallback;
}

}  // namespace

void SaveBrowserScreen() {
  savedRows = gVideoState.rows;
  savedColumns = gVideoState.columns;
  SaveScreenPicture(savedRows, savedColumns, Buffer());
}

void RestoreBrowserScreen() {
  // a screen that lost rows or columns meanwhile takes back only the part it still has
  if (savedRows > 0) RestoreScreenPicture(savedRows, savedColumns, Buffer());
}
