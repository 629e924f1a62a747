#include "escape_key.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

namespace {

bool watching = false;
bool pressed = false;
termios saved;

void Restore() {
  if (watching) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  watching = false;
}

// The terminal's modes come back, then the signal ends the program as it would have
// without this handler: the caller sees an end by SIGINT as Ctrl+Break.
void RestoreAndEnd(int signal) {
  if (watching) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void StartEscapeWatch() {
  if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
  watching = true;
  std::atexit(Restore);
  std::signal(SIGINT, RestoreAndEnd);
  std::signal(SIGTERM, RestoreAndEnd);
  std::signal(SIGHUP, RestoreAndEnd);
}

bool EscapePressed() {
  if (!watching || pressed) return pressed;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) != 1 || !(input.revents & POLLIN)) return false;
  char keys[64];
  const ssize_t got = read(STDIN_FILENO, keys, sizeof keys);
  // a lone Esc, not the start of a cursor key's sequence (Esc [ A)
  for (ssize_t i = 0; i < got; ++i) {
    if (keys[i] == 27 && (i + 1 == got || keys[i + 1] == 27)) pressed = true;
  }
  return pressed;
}

void StopEscapeWatch() {
  Restore();
}
