// rorevu.com: the help viewer. "1" shows the command-line help, "2 COLOUR" the
// Browser's keys in that colour attribute. Full screen through the screen layer: the
// arrow and page keys scroll, Esc leaves. Without a screen (output not a terminal, or
// one too small), or with "TEXT" after the page's number, the page is written as plain
// text.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/process.h"
#include "platform/video.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "screen/windows.h"
#include "tools/rorevu/help_pages.h"

namespace {

constexpr int kDefaultColour = 0x1F;  // bright white on blue

void PrintPlain(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) ConsoleWrite(line + "\n");
  ConsoleFlush();
}

void DrawPage(const std::vector<std::string>& lines, const char* title, int colour, int top) {
  int rows = gVideoState.rows;
  DrawWindow(0, 0, rows - 1, 79, colour, colour, 0, title, "ESC=EXIT  \x18\x19 PGUP PGDN=SCROLL");
  int visible = rows - 2;
  for (int i = 0; i < visible; ++i) {
    size_t at = static_cast<size_t>(top + i);
    if (at < lines.size())
      PutString(1 + i, 2, colour, lines[at].c_str(), static_cast<int>(lines[at].size()));
  }
  if (static_cast<int>(lines.size()) > visible) {
    DrawScrollBar(0, rows - 1, 79, colour, top + 1, static_cast<int>(lines.size()) - visible + 1);
  }
}

void View(const std::vector<std::string>& lines, const char* title, int colour) {
  DetectVideo();
  VideoOpenFullScreen();
  HideCursor();
  int top = 0;
  for (;;) {
    int visible = gVideoState.rows - 2;
    int last = std::max(0, static_cast<int>(lines.size()) - visible);
    top = std::clamp(top, 0, last);
    DrawPage(lines, title, colour, top);
    KeyCode key = ReadKey();
    if (key == kKeyEsc) break;
    if (key == kKeyUp) --top;
    if (key == kKeyDown) ++top;
    if (key == kKeyPgUp) top -= visible;
    if (key == kKeyPgDn) top += visible;
    if (key == kKeyHome || key == kKeyCtrlHome) top = 0;
    if (key == kKeyEnd || key == kKeyCtrlEnd) top = last;
  }
  SetCursorShape(0);
  VideoCloseFullScreen();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words = DosSplitCommandTail(DosCommandLine(argc, argv));
  std::string topic = words.empty() ? "1" : words[0];
  bool keys = topic == "2";
  int colour = kDefaultColour;
  if (keys && words.size() > 1) {
    int given = atoi(words[1].c_str());
    if (given > 0 && given < 256) colour = given;
  }
  std::vector<std::string> lines = keys ? BrowserKeysHelp() : CommandLineHelp();
  const char* title = keys ? "KOB BROWSER KEYS" : "KOB COMMAND LINE";
  const bool text = words.size() > 1 && (words[1] == "TEXT" || words[1] == "text");
  if (text || !ConsoleIsTerminal() || !VideoMonitorProblem().empty() ||
      !VideoScreenUnusable().empty()) {
    PrintPlain(lines);
    return 0;
  }
  View(lines, title, colour);
  return 0;
}
