#include "platform/pending_file.h"

#include <pthread.h>
#include <unistd.h>

#include <iterator>

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written only while the ending signals are held back, read by the handler.
std::string pendingPath;
volatile sig_atomic_t pending = 0;
struct sigaction previous[std::size(kEndingSignals)];
bool installed[std::size(kEndingSignals)] = {};

// Async-signal-safe: removes the file, puts the previous handler back and lets the
// signal go on to it.
void OnEndingSignal(int number) {
  if (pending) unlink(pendingPath.c_str());
  pending = 0;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] != number || !installed[i]) continue;
    sigaction(number, &previous[i], nullptr);
    installed[i] = false;
  }
  raise(number);
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int number : kEndingSignals) sigaddset(&held, number);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void HoldPendingFile(const std::string& hostPath) {
  EndingSignalsHeld held;
  pendingPath = hostPath;
  pending = 1;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (installed[i]) continue;
    struct sigaction current;
    sigaction(kEndingSignals[i], nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;  // the program does not end by it
    struct sigaction action = {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (int number : kEndingSignals) sigaddset(&action.sa_mask, number);
    sigaction(kEndingSignals[i], &action, &previous[i]);
    installed[i] = true;
  }
}

void ReleasePendingFile() {
  EndingSignalsHeld held;
  pending = 0;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (!installed[i]) continue;
    sigaction(kEndingSignals[i], &previous[i], nullptr);
    installed[i] = false;
  }
}
