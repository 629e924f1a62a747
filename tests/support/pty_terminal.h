// The end-to-end harness: runs a real program in a pseudo-terminal, feeds it keys as a
// terminal sends them and reads the screen back through libvterm, so a test can assert
// characters, colours, the cursor and what the user's screen looks like afterwards.
//
//   PtyTerminal term;                                   // 80x25, TERM=xterm-256color
//   ASSERT_TRUE(term.Start({KOB_BIN_DIR "/kob", "*.TXT"}, {.env = {"KOB_DRIVES=C=/tmp/x"}}));
//   ASSERT_TRUE(term.WaitForText("FILES FOUND"));
//   term.Send(term_keys::kDown);
//   ASSERT_TRUE(term.WaitFor([&] { return term.PcAttribute(2, 0) == 0x70; }));
//   term.Send("\x1b");                                  // Esc
//   EXPECT_EQ(term.WaitExit(), 0);
//
// Every wait has a timeout (3 s unless given) and returns false when it passes; the
// child is killed when the PtyTerminal goes away. Tests need no standard input: the
// child's standard input, output and error are the pseudo-terminal.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What xterm sends for the keys the program knows (PC names; xterm's normal cursor
// mode). Alt is the Escape prefix.
namespace term_keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kCtrlEnter = "\n";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kCtrlSpace = std::string_view("\0", 1);
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kInsert = "\x1b[2~";
inline constexpr std::string_view kDelete = "\x1b[3~";
inline constexpr std::string_view kCtrlHome = "\x1b[1;5H";
inline constexpr std::string_view kCtrlEnd = "\x1b[1;5F";
inline constexpr std::string_view kCtrlLeft = "\x1b[1;5D";
inline constexpr std::string_view kCtrlRight = "\x1b[1;5C";
inline constexpr std::string_view kCtrlPgUp = "\x1b[5;5~";
inline constexpr std::string_view kCtrlPgDn = "\x1b[6;5~";
// F1-F10 (n = 1..10), plain or with Alt.
std::string F(int n);
std::string AltF(int n);
// Alt with a letter or digit; Ctrl with a letter.
std::string Alt(char key);
std::string Ctrl(char letter);
}  // namespace term_keys

struct PtyOptions {
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  std::vector<std::string> env;       // "NAME=value", on top of the inherited environment
  std::string directory;              // the child's working directory; empty: the current one
  bool allow_resize_request = false;  // obey xterm's "CSI 8 ; rows ; cols t"
};

// One cell as the terminal shows it.
struct TermCell {
  char32_t ch = U' ';
  int fg = -1, bg = -1;  // palette index (0-255), -1 for the terminal's default colour
  bool bold = false, underline = false, reverse = false, blink = false;
};

class PtyTerminal {
 public:
  PtyTerminal();
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Shows text on the terminal before the program starts, as a shell would have left it.
  void ShowBeforeStart(std::string_view text);
  // Starts argv[0] with the arguments; false when the pseudo-terminal cannot be made.
  bool Start(const std::vector<std::string>& argv, const PtyOptions& options = {});

  // Bytes as the terminal sends them for keys (term_keys:: has the sequences). A short
  // pause follows each send, so that a lone Esc is not taken for an Alt prefix.
  void Send(std::string_view bytes);

  // Reads the program's output until `done` holds or the time is up.
  bool WaitFor(const std::function<bool()>& done, int timeout_ms = 3000);
  bool WaitForText(std::string_view utf8, int timeout_ms = 3000);
  // Reads output until none has come for quiet_ms (or timeout_ms passed).
  void Settle(int quiet_ms = 150, int timeout_ms = 3000);
  // Waits for the program to end; its exit code, or -1 on timeout or a signal.
  int WaitExit(int timeout_ms = 3000);
  // Sends a signal to the program (SIGTERM, SIGHUP, ...).
  void Signal(int signal_number);

  // The screen: a row as UTF-8 (trailing blanks kept), one cell, the whole screen.
  std::string Row(int row) const;
  TermCell Cell(int row, int column) const;
  std::string ScreenText() const;
  bool Contains(std::string_view utf8) const;
  // A cell's colours as a PC attribute (foreground | background << 4); -1 when a colour
  // is not one of the 16 PC colours (the terminal's default, for example).
  int PcAttribute(int row, int column) const;

  // The cursor: position, visibility and shape (true = block, false = underline).
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const;
  bool CursorBlock() const;
  bool AlternateScreen() const;

  // Changes the terminal's size, as a user resizing the window (the child gets SIGWINCH).
  void Resize(int rows, int columns);
  int Rows() const;

  // Bytes the program wrote to the terminal since the start or the last reset.
  size_t BytesReceived() const;
  void ResetByteCount();

  struct State;  // the harness's own; opaque to tests

 private:
  std::unique_ptr<State> state_;
  void Pump(int timeout_ms);
};
