// The terminal back end: video memory drawn with ncursesw on the alternate screen, keys
// decoded from what the terminal sends (platform/terminal_keys.h). Before the full
// screen opens the terminal stays in its normal mode: only the cursor's row of video
// memory is shown, as a line of the normal screen, and a key read puts the terminal in
// raw mode for that read only.
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
// term.h names every capability as a macro; these two collide with ordinary words.
#undef lines
#undef columns
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/terminal_keys.h"
#include "platform/video.h"

namespace {

// An Escape with nothing after it for this long is the Esc key, not Alt.
constexpr int kEscapeWaitMs = 50;

enum class KeyMode { kCooked, kRaw };

struct Terminal {
  bool started = false;
  int keyFd = -1;  // the terminal the keys come from (standard input or /dev/tty)
  bool inputEnded = false;
  bool haveSaved = false;
  termios saved{};  // the user's terminal modes, put back at the end
  KeyMode mode = KeyMode::kCooked;
  uint8_t input[256];
  size_t inputCount = 0;
  int colors = -1;  // from terminfo; below 8 the terminal is monochrome

  // Full screen.
  SCREEN* screen = nullptr;
  bool full = false;
  uint8_t shown[kVideoBytes];
  int shownRows = -1;
  int shownColumns = -1;
  bool shownBlink = true;
  bool redraw = true;
  int cursorVisibility = -1;
  int cursorStyle = -1;  // DECSCUSR: 2 block, 4 underline
  int lines = 0, cols = 0;
  bool sixteen = false;       // the terminal has 16 colours and enough pairs for all
  std::string leaveSequence;  // what a fatal signal writes to give the screen back

  // Console row before the full screen.
  std::string consoleText;
  int consoleRow = -1;
};
Terminal term;

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to curses order.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t done = write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += done;
    size -= static_cast<size_t>(done);
  }
}

void RestoreModes() {
  if (term.haveSaved && term.keyFd >= 0) tcsetattr(term.keyFd, TCSADRAIN, &term.saved);
  term.mode = KeyMode::kCooked;
}

void SetRaw() {
  if (term.keyFd < 0 || !term.haveSaved || term.mode == KeyMode::kRaw) return;
  termios raw = term.saved;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(term.keyFd, TCSADRAIN, &raw);
  term.mode = KeyMode::kRaw;
}

void CloseScreen();

void AtExit() {
  CloseScreen();
  RestoreModes();
}

// The signals that end the program, with the handlers that were there before ours.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
struct sigaction gPreviousActions[std::size(kEndingSignals)];

// A program ended by a signal still gives the user's screen and modes back; then the
// signal goes on to whatever handled it before (the default: the end of the program).
void OnEndingSignal(int signal_number) {
  if (!term.leaveSequence.empty() && term.full) {
    WriteAll(STDOUT_FILENO, term.leaveSequence.data(), term.leaveSequence.size());
  }
  if (term.haveSaved && term.keyFd >= 0) tcsetattr(term.keyFd, TCSANOW, &term.saved);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == signal_number) sigaction(signal_number, &gPreviousActions[i], nullptr);
  }
  raise(signal_number);
}

void Start() {
  if (term.started) return;
  term.started = true;
  if (isatty(STDIN_FILENO)) {
    term.keyFd = STDIN_FILENO;
  } else {
    term.keyFd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  }
  if (term.keyFd >= 0 && tcgetattr(term.keyFd, &term.saved) == 0) term.haveSaved = true;
  std::atexit(AtExit);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(kEndingSignals[i], &action, &gPreviousActions[i]);
  }
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

int Colors() {
  if (term.colors >= 0) return term.colors;
  Start();
  const char* no_color = std::getenv("NO_COLOR");  // the user's wish for no colours
  if (no_color != nullptr && *no_color != 0) return term.colors = 0;
  int error = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(nullptr, STDOUT_FILENO, &error) == OK) {
    term.colors = std::max(tigetnum("colors"), 0);
    del_curterm(cur_term);
  } else {
    term.colors = 8;  // an unknown terminal: assume the common ANSI colours
  }
  set_curterm(saved);
  return term.colors;
}

VideoAdapter Adapter() {
  return Colors() >= 8 ? VideoAdapter::kVga : VideoAdapter::kMonochrome;
}

void Measure(int* rows, int* columns) {
  Start();
  winsize size{};
  int fd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : term.keyFd;
  if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    *rows = size.ws_row;
    *columns = size.ws_col;
  } else {
    *rows = 25;
    *columns = 80;
  }
  if (term.full && (*rows != term.lines || *columns != term.cols)) {
    term.lines = *rows;
    term.cols = *columns;
    resize_term(*rows, *columns);
    term.redraw = true;
  }
}

bool Grow(int rows) {
  int now_rows = 0, now_columns = 0;
  Measure(&now_rows, &now_columns);
  if (now_rows >= rows) return true;
  // xterm's window operation 8: resize the text area. Terminals that do not allow it
  // ignore it; the size is read again to learn the answer.
  std::string request = "\x1b[8;" + std::to_string(rows) + ";" +
                        std::to_string(std::max(now_columns, kVideoMinColumns)) + "t";
  ConsoleFlush();
  WriteAll(STDOUT_FILENO, request.data(), request.size());
  for (int wait = 0; wait < 10; ++wait) {
    usleep(20000);
    Measure(&now_rows, &now_columns);
    if (now_rows >= rows) return true;
  }
  return false;
}

// ---- Full screen --------------------------------------------------------------------

short PairOf(int fg, int bg) {
  int index = term.sixteen ? fg * 16 + bg : fg * 8 + bg;
  static bool made[257];
  if (index <= 0 || index > 256) return 0;
  if (!made[index]) {
    init_pair(static_cast<short>(index), static_cast<short>(fg), static_cast<short>(bg));
    made[index] = true;
  }
  return static_cast<short>(index);
}

// A cell as curses shows it: the glyph and its rendition.
void RenderCell(uint8_t ch, uint8_t attr, bool blink, cchar_t* out) {
  wchar_t text[2] = {static_cast<wchar_t>(Cp437Glyph(ch)), 0};
  attr_t rendition = A_NORMAL;
  short pair = 0;
  if (term.colors < 8) {
    // A monochrome display: only black, grey and the intensity bit mean anything.
    int fg = attr & 7;
    int bg = (attr >> 4) & 7;
    if (fg == 0 && bg == 0) {
      text[0] = L' ';
    } else if (bg == 7) {
      rendition |= A_REVERSE;
    } else if (fg == 1) {
      rendition |= A_UNDERLINE;
    }
    if ((attr & 8) && bg != 7) rendition |= A_BOLD;
    if ((attr & 0x80) && blink) rendition |= A_BLINK;
  } else {
    int fg = attr & 15;
    int bg = (attr >> 4) & (blink ? 7 : 15);
    if (blink && (attr & 0x80)) rendition |= A_BLINK;
    int cfg, cbg;
    if (term.sixteen) {
      cfg = kPcToCurses[fg & 7] + (fg & 8);
      cbg = kPcToCurses[bg & 7] + (bg & 8);
    } else {
      cfg = kPcToCurses[fg & 7];
      cbg = kPcToCurses[bg & 7];
      if (fg & 8) rendition |= A_BOLD;
    }
    // With eight colours the intensity bit is bold on the base colour, so bright text on
    // its own base colour (7Fh, 08h, 19h) stays visible; only text truly in its own
    // background colour is invisible.
    if (cfg == cbg && !term.sixteen && (fg & 8) && cbg == COLOR_BLACK) {
      // Dark grey on black: black on black would be pair 0, the terminal's own colours,
      // so it shows as dim white, the nearest grey eight colours have.
      cfg = COLOR_WHITE;
      rendition = (rendition & ~static_cast<attr_t>(A_BOLD)) | A_DIM;
    } else if (cfg == cbg && (term.sixteen || !(fg & 8))) {
      // A blank shows the same, and the pair stays one the table has (never pair 0, the
      // terminal's own colours).
      text[0] = L' ';
      cfg = cbg == COLOR_WHITE ? COLOR_BLACK : COLOR_WHITE;
      rendition &= ~static_cast<attr_t>(A_BOLD);
    }
    pair = PairOf(cfg, cbg);
  }
  setcchar(out, text, rendition, pair, nullptr);
}

std::string CapabilityString(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

void Open() {
  Start();
  if (term.screen == nullptr) {
    RestoreModes();  // curses keeps the modes it finds as the ones to give back
    ConsoleFlush();
    const char* type = std::getenv("TERM");
    for (const char* candidate : {type, "xterm", "vt100"}) {
      if (candidate == nullptr || *candidate == 0) continue;
      term.screen = newterm(candidate, stdout, stdin);
      if (term.screen != nullptr) break;
    }
    if (term.screen == nullptr) return;
    set_term(term.screen);
    if (!has_colors()) term.colors = 0;
    if (Colors() >= 8) {
      start_color();
      // 16 x 16 pairs fit in 256: pair 0 (black on black) is never asked for, since such
      // a cell is drawn as a blank in another pair.
      term.sixteen = COLORS >= 16 && COLOR_PAIRS >= 256;
    }
    term.leaveSequence =
        CapabilityString("sgr0") + CapabilityString("cnorm") + CapabilityString("rmcup");
  } else {
    RestoreModes();
    reset_prog_mode();
    clearok(curscr, TRUE);
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // keys are read here, not by curses: never cut an update short for them
  term.mode = KeyMode::kRaw;  // curses holds the terminal in raw mode now
  term.full = true;
  getmaxyx(stdscr, term.lines, term.cols);
  int rows = 0, columns = 0;
  Measure(&rows, &columns);  // the window may have changed while it was closed
  term.redraw = true;
  term.cursorVisibility = -1;
  term.cursorStyle = -1;
  term.consoleRow = -1;
}

void CloseScreen() {
  if (!term.full) return;
  term.full = false;
  if (term.cursorStyle >= 0 && !CapabilityString("Se").empty()) {
    putp(CapabilityString("Se").c_str());
  }
  curs_set(1);
  endwin();
  term.mode = KeyMode::kCooked;  // endwin put back the modes curses found
  fflush(stdout);
}

void Close() {
  if (term.full) {
    CloseScreen();
  } else if (term.mode == KeyMode::kRaw) {
    RestoreModes();
  }
}

// The normal screen cleared and the cursor home, before a child program starts on it.
void ClearConsole() {
  Start();
  if (term.full) return;
  std::string clear = term.screen != nullptr ? CapabilityString("clear") : std::string();
  if (clear.empty()) clear = "\x1b[H\x1b[2J";
  ConsoleFlush();
  WriteAll(STDOUT_FILENO, clear.data(), clear.size());
  term.consoleRow = -1;
  term.consoleText.clear();
}

void PresentFull(const uint8_t* memory, const VideoBiosState& bios) {
  int rows = std::min(bios.rows, kVideoMaxRows);
  const int columns = bios.columns;
  if (rows != term.shownRows || columns != term.shownColumns || bios.blink != term.shownBlink) {
    term.redraw = true;
  }
  if (term.redraw) {
    // What the terminal shows after a resize is its own reflow of the old picture, not
    // what curses believes: the terminal itself is cleared and every cell drawn again.
    erase();
    clearok(curscr, TRUE);
  }
  int visible_rows = std::min(rows, term.lines);
  int visible_columns = std::min(columns, term.cols);
  const size_t row_bytes = static_cast<size_t>(columns) * 2;
  for (int row = 0; row < visible_rows; ++row) {
    const uint8_t* line = memory + row * row_bytes;
    uint8_t* shown = term.shown + row * row_bytes;
    if (!term.redraw && std::memcmp(line, shown, row_bytes) == 0) continue;
    for (int column = 0; column < visible_columns; ++column) {
      const uint8_t* cell = line + column * 2;
      uint8_t* was = shown + column * 2;
      if (!term.redraw && cell[0] == was[0] && cell[1] == was[1]) continue;
      cchar_t shape;
      RenderCell(cell[0], cell[1], bios.blink, &shape);
      mvwadd_wch(stdscr, row, column, &shape);
    }
    std::memcpy(shown, line, row_bytes);
  }
  term.redraw = false;
  term.shownRows = rows;
  term.shownColumns = columns;
  term.shownBlink = bios.blink;

  bool hidden = (bios.cursorStart & 0x20) != 0 || bios.cursorRow >= visible_rows ||
                bios.cursorColumn >= visible_columns;
  if (!hidden) wmove(stdscr, bios.cursorRow, bios.cursorColumn);
  wnoutrefresh(stdscr);
  int visibility = hidden ? 0 : 1;
  bool block = !hidden && bios.cursorEnd - bios.cursorStart >= 3;
  if (visibility != term.cursorVisibility) {
    curs_set(visibility);
    term.cursorVisibility = visibility;
  }
  doupdate();
  int style = block ? 2 : 4;
  if (!hidden && style != term.cursorStyle) {
    std::string set_style = CapabilityString("Ss");
    if (!set_style.empty()) {
      std::string sequence = tiparm(set_style.c_str(), style);
      WriteAll(STDOUT_FILENO, sequence.data(), sequence.size());
    } else {
      curs_set(block ? 2 : 1);
      doupdate();
    }
    term.cursorStyle = style;
  }
}

// Before the full screen: the cursor's row as a line of the normal screen, its
// characters as the PC shows them (a control code is a glyph, never a terminal control).
void PresentConsole(const uint8_t* memory, const VideoBiosState& bios) {
  if (bios.cursorRow >= kVideoMaxRows) return;
  const uint8_t* line = memory + bios.cursorRow * bios.columns * 2;
  std::string text(bios.columns, ' ');
  for (int column = 0; column < bios.columns; ++column)
    text[column] = static_cast<char>(line[column * 2]);
  size_t length = text.find_last_not_of(std::string(" \0", 2));
  text.resize(length == std::string::npos ? 0 : length + 1);
  if (bios.cursorRow == term.consoleRow && text == term.consoleText) return;
  if (text.empty() && term.consoleText.empty()) return;
  std::string out = "\r";
  for (char c : text) AppendUtf8(&out, Cp437Glyph(static_cast<uint8_t>(c)));
  if (term.consoleRow == bios.cursorRow && term.consoleText.size() > text.size()) {
    out.append(term.consoleText.size() - text.size(), ' ');
  }
  ConsoleFlush();  // what the console wrote before this line comes first
  WriteAll(STDOUT_FILENO, out.data(), out.size());
  term.consoleRow = bios.cursorRow;
  term.consoleText = text;
}

void Present(const uint8_t* memory, const VideoBiosState& bios, bool full_screen) {
  if (full_screen && term.full) {
    PresentFull(memory, bios);
  } else if (!full_screen) {
    PresentConsole(memory, bios);
  }
}

// ---- Keys ---------------------------------------------------------------------------

// A resized window (SIGWINCH interrupts the wait): the full screen is drawn again at
// once for the new size; the program learns the new rows when it next asks for them.
void FollowResize() {
  if (!term.full) return;
  int rows = 0, columns = 0;
  Measure(&rows, &columns);
  if (term.redraw) VideoPresent();
}

// Reads what the terminal has sent, waiting up to timeout_ms (-1 forever). False at the
// end of the input.
bool ReadInput(int timeout_ms) {
  if (term.inputCount == sizeof term.input) return true;
  // A SIGWINCH that came while no wait was under way interrupted nothing: the size is
  // read again before each wait too, so that no resize of a storm is missed.
  FollowResize();
  pollfd wait{term.keyFd, POLLIN, 0};
  int ready = poll(&wait, 1, timeout_ms);
  if (ready < 0 && errno == EINTR) FollowResize();
  if (ready <= 0) return true;
  ssize_t got = read(term.keyFd, term.input + term.inputCount, sizeof term.input - term.inputCount);
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
    term.inputEnded = true;
    return false;
  }
  if (got > 0) term.inputCount += static_cast<size_t>(got);
  return true;
}

// Decodes the bytes read so far into keystrokes; returns how many keys it pushed.
int DecodeInput() {
  int pushed = 0;
  size_t at = 0;
  while (at < term.inputCount) {
    BiosKeystroke key;
    size_t used = 0;
    KeyDecode result = DecodeTerminalKey(term.input + at, term.inputCount - at, false, &key, &used);
    if (result == KeyDecode::kIncomplete) {
      // The rest of a sequence is on its way, or this is a lone Escape.
      std::memmove(term.input, term.input + at, term.inputCount - at);
      term.inputCount -= at;
      at = 0;
      size_t before = term.inputCount;
      ReadInput(kEscapeWaitMs);
      if (term.inputCount == before) {
        result = DecodeTerminalKey(term.input, term.inputCount, true, &key, &used);
      } else {
        continue;
      }
    }
    if (result == KeyDecode::kKey) {
      KeyboardPush(key);
      ++pushed;
    }
    at += used == 0 ? 1 : used;
  }
  term.inputCount = 0;
  return pushed;
}

bool FetchKeys(int timeout_ms) {
  Start();
  if (term.keyFd < 0 || term.inputEnded) return false;
  if (!term.full) SetRaw();
  if (timeout_ms == 0) {
    // A key poll: the terminal stays in raw mode until the next key read, the closing
    // of the (not open) full screen or the end, so that a key pressed during the search
    // is neither echoed nor needs Enter.
    bool alive = ReadInput(0);
    DecodeInput();
    return alive;
  }
  bool alive = true;
  int pushed = 0;
  while (pushed == 0 && alive) {
    alive = ReadInput(timeout_ms);
    pushed = DecodeInput();
    if (timeout_ms > 0) break;
  }
  if (!term.full) RestoreModes();  // before the full screen, raw for the read only
  return alive || pushed > 0;
}

// The full screen needs cursor addressing, and keys from the controlling terminal: a
// terminal type without "cup" (dumb, a printing terminal) would show only its last row,
// and a program in a session of its own cannot read keys or be stopped by them. An
// unknown or unset terminal type is taken for an xterm, as Open does.
std::string Unusable() {
  const char* type = std::getenv("TERM");
  int error = 0;
  TERMINAL* saved = cur_term;
  if (type != nullptr && *type != 0 && setupterm(type, STDOUT_FILENO, &error) == OK) {
    const bool addressable = !CapabilityString("cup").empty() && tigetflag("hc") <= 0;
    del_curterm(cur_term);
    set_curterm(saved);
    if (!addressable) {
      return std::string("the terminal type ") + type + " cannot move the cursor";
    }
  } else {
    set_curterm(saved);
  }
  const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return "there is no controlling terminal to read keys from";
  close(tty);
  return {};
}

}  // namespace

const VideoBackEnd kTerminalBackEnd = {
    "terminal", 10, Adapter, Measure, Grow, Open, Close, ClearConsole, Present, FetchKeys, Unusable,
};
