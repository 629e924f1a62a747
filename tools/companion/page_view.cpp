/*
 * Shows a list of lines in a framed full-screen window and moves through it by key until the user
 * leaves. Each pass clamps the position, redraws the whole window and reads one key. top is the
 * index of the first line shown and shift the number of columns skipped at the left of every line.
 */
#include "tools/companion/page_view.h"

#include <algorithm>

#include "platform/video.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "screen/windows.h"

namespace {

constexpr int kTextWidth = 76;  // columns 2 to 77 inside the frame
constexpr int kLongestShift = 200;

void Draw(const std::vector<std::string>& lines, const char* title, int colour, int top,
          int shift) {
  const int rows = gVideoState.rows;
  DrawWindow(0, 0, rows - 1, 79, colour, colour, 0, title,
             "ESC=EXIT  \x18\x19 PGUP PGDN=PAGE  \x1b\x1a=SIDEWAYS");
  // The frame takes the first and last rows, so rows-2 lines fit. Rows past the end are drawn
  // empty, which clears text left from an earlier page.
  const int visible = rows - 2;
  for (int i = 0; i < visible; ++i) {
    const size_t at = static_cast<size_t>(top + i);
    const char* text = at < lines.size() ? lines[at].c_str() : "";
    PutField(1 + i, 2, colour, text, shift + 1, kTextWidth);
  }
  const int total = static_cast<int>(lines.size());
  // The bar appears only when lines overflow. With 100 lines on 25 rows, visible is 23 and the bar
  // shows position top+1 of 78.
  if (total > visible) DrawScrollBar(0, rows - 1, 79, colour, top + 1, total - visible + 1);
}

}  // namespace

void ViewPages(const std::vector<std::string>& lines, const char* title, int colour) {
  DetectVideo();
  VideoOpenFullScreen();
  HideCursor();
  int top = 0;
  int shift = 0;
  for (;;) {
    const int visible = gVideoState.rows - 2;
    // Clamping here, not in each key branch, keeps top between 0 and last after any overshoot.
    // visible and last are worked out again from gVideoState.rows on each pass.
    const int last = std::max(0, static_cast<int>(lines.size()) - visible);
    top = std::clamp(top, 0, last);
    // A step left or right moves 8 columns. shift never goes below 0 or past kLongestShift.
    shift = std::clamp(shift, 0, kLongestShift);
    Draw(lines, title, colour, top, shift);
    KeyCode key = ReadKey();
    if (key == kKeyEsc || key == kKeyEnter || key == 'q' || key == 'Q') break;
    if (key == kKeyUp) --top;
    if (key == kKeyDown) ++top;
    if (key == kKeyPgUp) top -= visible;
    if (key == kKeyPgDn || key == ' ') top += visible;
    if (key == kKeyHome || key == kKeyCtrlHome) top = 0;
    if (key == kKeyEnd || key == kKeyCtrlEnd) top = last;
    if (key == kKeyLeft) shift -= 8;
    if (key == kKeyRight) shift += 8;
  }
  SetCursorShape(0);
  VideoCloseFullScreen();
}
