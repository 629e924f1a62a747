/*
 * Runs a program under a pseudo-terminal and keeps a libvterm screen in step with what it writes,
 * so tests can send key bytes and inspect the resulting cells, colours and cursor. Start forks the
 * child onto the pty master held in State, and Pump is the single reader: it drains the master,
 * feeds libvterm and applies any resize a callback asked for. Send, WaitFor, Settle and WaitExit
 * all drive Pump, so the screen only advances while one of them runs. libvterm callbacks receive
 * the State pointer and update the cursor, mode and resize fields that the const accessors read
 * back.
 */
#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/cp437.h"

extern char** environ;

namespace term_keys {

// n must be 1..10; the table is indexed at n - 1.
std::string F(int n) {
  static const char* const kKeys[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~",
                                      "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~"};
  return kKeys[n - 1];
}

std::string AltF(int n) {
  static const char* const kKeys[] = {"\x1b[1;3P",  "\x1b[1;3Q",  "\x1b[1;3R",  "\x1b[1;3S",
                                      "\x1b[15;3~", "\x1b[17;3~", "\x1b[18;3~", "\x1b[19;3~",
                                      "\x1b[20;3~", "\x1b[21;3~"};
  return kKeys[n - 1];
}

std::string Alt(char key) {
  return std::string("\x1b") + key;
}

std::string Ctrl(char letter) {
  // Keeping the low five bits gives the same control byte for either case: 'c' (0x63) and 'C'
  // (0x43) both give 0x03.
  return std::string(1, static_cast<char>(letter & 0x1F));
}

}  // namespace term_keys

namespace {

using Clock = std::chrono::steady_clock;

// Yields a palette index only for indexed colours; the default colour and any direct RGB colour
// give -1.
int PaletteIndex(const VTermColor& color, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
    return -1;
  }
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  return -1;
}

// The terminal's palette order (red before blue) back to PC colour numbers.
int PcColorOf(int index) {
  static constexpr int kToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (index < 0 || index > 15) return -1;
  // Bit 3 (bright) is kept and the low three bits are remapped: index 9 gives kToPc[1] | 8 = 12;
  // anything outside 0..15, including -1, gives -1.
  return kToPc[index & 7] | (index & 8);
}

}  // namespace

// Held behind a unique_ptr so its address stays fixed; that address is the user pointer every
// libvterm callback receives.
struct PtyTerminal::State {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int master = -1;
  pid_t child = -1;
  int exit_code = -1;
  bool exited = false;
  // Every byte read from the child, whether or not it changed the screen; Settle watches it for
  // silence.
  size_t bytes = 0;
  int rows = 25, columns = 80;
  VTermPos cursor{0, 0};
  bool cursor_visible = true;
  int cursor_shape = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool altscreen = false;
  bool allow_resize = false;
  // Written by OnUnknownCsi during parsing and applied by Pump once the chunk is parsed; a rows
  // value of 0 means no request is pending.
  int pending_rows = 0, pending_columns = 0;  // a resize request, obeyed after parsing
  PtyTerminal* owner = nullptr;
};

namespace {

int OnMoveCursor(VTermPos pos, VTermPos, int visible, void* user) {
  auto* state = static_cast<PtyTerminal::State*>(user);
  state->cursor = pos;
  state->cursor_visible = visible != 0;
  // A nonzero return tells libvterm the callback handled the move.
  return 1;
}

int OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* state = static_cast<PtyTerminal::State*>(user);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      state->cursor_visible = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      state->cursor_shape = value->number;
      break;
    case VTERM_PROP_ALTSCREEN:
      state->altscreen = value->boolean != 0;
      break;
    default:
      break;
  }
  return 1;
}

void OnOutput(const char* bytes, size_t length, void* user) {
  auto* state = static_cast<PtyTerminal::State*>(user);
  // Replies libvterm produces, such as answers to terminal queries, go back to the child as if
  // typed; the write result is discarded.
  if (state->master >= 0) {
    ssize_t ignored = write(state->master, bytes, length);
    (void)ignored;
  }
}

int OnUnknownCsi(const char* leader, const long args[], int argcount, const char*, char command,
                 void* user) {
  auto* state = static_cast<PtyTerminal::State*>(user);
  // Only the window-size form "CSI 8 ; rows ; cols t" with no leader is accepted, and only when
  // the test allowed it; returning 0 leaves any other sequence unhandled.
  if (command == 't' && leader == nullptr && argcount >= 3 && CSI_ARG(args[0]) == 8 &&
      state->allow_resize) {
    state->pending_rows = static_cast<int>(CSI_ARG(args[1]));
    state->pending_columns = static_cast<int>(CSI_ARG(args[2]));
    return 1;
  }
  return 0;
}

// Positional initialisers: only the cursor-move and terminal-property slots are set, the rest stay
// null.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, OnMoveCursor, OnTermProp, nullptr, nullptr, nullptr, nullptr,
};
const VTermParserCallbacks kFallbacks = {
    nullptr, nullptr, nullptr, OnUnknownCsi, nullptr, nullptr, nullptr,
};

}  // namespace

PtyTerminal::PtyTerminal() : state_(std::make_unique<State>()) {
  state_->owner = this;
  // The default 25x80 matches PtyOptions, so a default Start needs no vterm_set_size.
  state_->vt = vterm_new(state_->rows, state_->columns);
  vterm_set_utf8(state_->vt, 1);
  state_->screen = vterm_obtain_screen(state_->vt);
  // Callbacks are set before the reset so the reset's initial cursor and properties already reach
  // State.
  vterm_screen_set_callbacks(state_->screen, &kScreenCallbacks, state_.get());
  vterm_screen_set_unrecognised_fallbacks(state_->screen, &kFallbacks, state_.get());
  vterm_screen_enable_altscreen(state_->screen, 1);
  vterm_screen_reset(state_->screen, 1);
  vterm_output_set_callback(state_->vt, OnOutput, state_.get());
}

PtyTerminal::~PtyTerminal() {
  // The child is killed and reaped only if WaitExit has not already collected it, so no process is
  // left running after the test.
  if (state_->child > 0 && !state_->exited) {
    kill(state_->child, SIGKILL);
    waitpid(state_->child, nullptr, 0);
  }
  if (state_->master >= 0) close(state_->master);
  vterm_free(state_->vt);
}

void PtyTerminal::ShowBeforeStart(std::string_view text) {
  // Goes straight to the parser, not through the pty, so it is not counted in bytes and the
  // program never sees it.
  vterm_input_write(state_->vt, text.data(), text.size());
}

bool PtyTerminal::Start(const std::vector<std::string>& argv, const PtyOptions& options) {
  // A terminal started again runs the next program: the last one is gone first.
  if (state_->child > 0 && !state_->exited) {
    kill(state_->child, SIGKILL);
    waitpid(state_->child, nullptr, 0);
  }
  if (state_->master >= 0) close(state_->master);
  state_->master = -1;
  state_->exited = false;
  state_->exit_code = -1;
  state_->allow_resize = options.allow_resize_request;
  // The vterm screen is resized only when the size changes; the pty itself always gets the
  // requested size through forkpty.
  if (options.rows != state_->rows || options.columns != state_->columns) {
    state_->rows = options.rows;
    state_->columns = options.columns;
    vterm_set_size(state_->vt, options.rows, options.columns);
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);

  // Everything the child needs is prepared before the fork.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    // These inherited variables are dropped so the child's terminal type, size and locale come
    // only from the options and the lines added below.
    if (name == "TERM" || name == "LINES" || name == "COLUMNS" || name == "LANG" ||
        name == "LC_ALL" || name == "LC_CTYPE" || name == "KOB_SCREEN" || name == "NO_COLOR") {
      continue;
    }
    // a variable the test sets replaces the inherited one: some programs read the first
    bool replaced = false;
    // A prefix test on "NAME=": an inherited entry is dropped when options.env sets the same name,
    // keeping one definition of it.
    for (const std::string& own : options.env) replaced |= own.rfind(name + "=", 0) == 0;
    if (replaced) continue;
    env_strings.push_back(entry);
  }
  env_strings.push_back("TERM=" + options.term);
  env_strings.push_back("LANG=C.UTF-8");
  // The test's own entries go last, after TERM and LANG.
  for (const std::string& entry : options.env) env_strings.push_back(entry);
  std::vector<char*> envp;
  // The char* pointers point into env_strings and args, which are not resized after this, so the
  // pointers stay valid through execve.
  for (std::string& entry : env_strings) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& arg : args) argp.push_back(arg.data());
  argp.push_back(nullptr);

  pid_t pid = forkpty(&state_->master, nullptr, nullptr, &size);
  if (pid < 0) return false;
  if (pid == 0) {
    // Exit codes 126 (chdir failed) and 127 (execve failed) are what WaitExit then reports; execve
    // takes argv[0] as a path, with no PATH search.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  state_->child = pid;
  // Non-blocking so Pump's read returns at once instead of stalling when poll reported readiness
  // but no data remains.
  fcntl(state_->master, F_SETFL, fcntl(state_->master, F_GETFL) | O_NONBLOCK);
  return true;
}

void PtyTerminal::Send(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    ssize_t done = write(state_->master, bytes.data() + at, bytes.size() - at);
    if (done > 0) {
      at += static_cast<size_t>(done);
    } else if (done < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      Pump(10);
    }
  }
  // A pause longer than the program's Escape wait keeps keys apart.
  Pump(80);
}

void PtyTerminal::Pump(int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  char buffer[4096];
  for (;;) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    pollfd wait{state_->master, POLLIN, 0};
    // Once the deadline has passed poll gets 0 and returns immediately, but the loop still keeps
    // reading while data is ready, so a steady stream can keep Pump running past timeout_ms.
    int ready = poll(&wait, 1, std::max(left, 0));
    if (ready <= 0) return;
    ssize_t got = read(state_->master, buffer, sizeof buffer);
    if (got <= 0) {
      // The child closed the terminal (it ended); nothing more will come.
      if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 5)));
      // EOF or a hard error ends the pump; EAGAIN and EINTR retry after the short sleep.
      if (got == 0 || (errno != EAGAIN && errno != EINTR)) return;
      continue;
    }
    state_->bytes += static_cast<size_t>(got);
    vterm_input_write(state_->vt, buffer, static_cast<size_t>(got));
    // Flushing damage after every chunk keeps vterm_screen_get_cell in step with the bytes parsed
    // so far.
    vterm_screen_flush_damage(state_->screen);
    if (state_->pending_rows > 0) {
      Resize(state_->pending_rows, state_->pending_columns);
      state_->pending_rows = 0;
    }
  }
}

bool PtyTerminal::WaitFor(const std::function<bool()>& done, int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The condition is checked before any pumping, so one that already holds returns true without
    // reading; the deadline can be overrun by up to one Pump(20).
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    Pump(20);
  }
}

bool PtyTerminal::WaitForText(std::string_view utf8, int timeout_ms) {
  return WaitFor([&] { return Contains(utf8); }, timeout_ms);
}

void PtyTerminal::Settle(int quiet_ms, int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < deadline) {
    size_t before = state_->bytes;
    Pump(quiet_ms);
    // A full quiet_ms Pump without a new byte counts as quiet; any output starts another round
    // until timeout_ms.
    if (state_->bytes == before) return;
  }
}

int PtyTerminal::WaitExit(int timeout_ms) {
  // Once reaped, the cached code is returned every time, as the pid can no longer be waited for.
  if (state_->exited) return state_->exit_code;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Draining output before each waitpid keeps a child blocked on a full pty writing from never
    // exiting.
    Pump(10);
    int status = 0;
    pid_t done = waitpid(state_->child, &status, WNOHANG);
    if (done == state_->child) {
      Pump(20);  // what the program wrote last
      state_->exited = true;
      // An end by signal is reported as -1 here, not as 128 plus the signal number.
      state_->exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return state_->exit_code;
    }
    // A timeout leaves exited false, so the destructor still kills and reaps the child.
    if (Clock::now() >= deadline) return -1;
  }
}

void PtyTerminal::Signal(int signal_number) {
  if (state_->child > 0 && !state_->exited) kill(state_->child, signal_number);
}

std::string PtyTerminal::Row(int row) const {
  std::string text;
  for (int column = 0; column < state_->columns; ++column) {
    // Only each cell's first code point is kept, so any combining characters are dropped; all
    // columns, blank ones included, are emitted.
    AppendUtf8(&text, Cell(row, column).ch);
  }
  return text;
}

TermCell PtyTerminal::Cell(int row, int column) const {
  VTermScreenCell cell{};
  TermCell result;
  // A position off the screen yields the default TermCell: a space with default colours.
  if (!vterm_screen_get_cell(state_->screen, VTermPos{row, column}, &cell)) return result;
  result.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  result.fg = PaletteIndex(cell.fg, true);
  result.bg = PaletteIndex(cell.bg, false);
  result.bold = cell.attrs.bold;
  result.underline = cell.attrs.underline != 0;
  result.reverse = cell.attrs.reverse;
  result.blink = cell.attrs.blink;
  return result;
}

std::string PtyTerminal::ScreenText() const {
  std::string text;
  // Every row ends in "\n", so Contains matches across a row boundary only when the text includes
  // that newline.
  for (int row = 0; row < state_->rows; ++row) text += Row(row) + "\n";
  return text;
}

bool PtyTerminal::Contains(std::string_view utf8) const {
  return ScreenText().find(utf8) != std::string::npos;
}

int PtyTerminal::PcAttribute(int row, int column) const {
  TermCell cell = Cell(row, column);
  int fg = PcColorOf(cell.fg);
  int bg = PcColorOf(cell.bg);
  // For example fg index 1 and bg index 7 give 4 | 7 << 4 = 0x74, and with bold the foreground
  // becomes 12, giving 0x7C.
  if (fg < 0 || bg < 0) return -1;
  if (cell.bold && fg < 8) fg |= 8;  // eight-colour terminals show bright text as bold
  return fg | bg << 4;
}

int PtyTerminal::CursorRow() const {
  return state_->cursor.row;
}

int PtyTerminal::CursorColumn() const {
  return state_->cursor.col;
}

bool PtyTerminal::CursorVisible() const {
  return state_->cursor_visible;
}

bool PtyTerminal::CursorBlock() const {
  return state_->cursor_shape == VTERM_PROP_CURSORSHAPE_BLOCK;
}

bool PtyTerminal::AlternateScreen() const {
  return state_->altscreen;
}

// Also called by Pump for a child's own resize request; before Start only the vterm screen
// changes, as there is no master yet.
void PtyTerminal::Resize(int rows, int columns) {
  state_->rows = rows;
  state_->columns = columns;
  vterm_set_size(state_->vt, rows, columns);
  if (state_->master >= 0) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(state_->master, TIOCSWINSZ, &size);
  }
}

int PtyTerminal::Rows() const {
  return state_->rows;
}

size_t PtyTerminal::BytesReceived() const {
  return state_->bytes;
}

void PtyTerminal::ResetByteCount() {
  // Lets a test count only the output of one later step; Settle compares before and after, so a
  // reset does not disturb it.
  state_->bytes = 0;
}
