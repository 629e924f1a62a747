// The one file the program is writing under a temporary name of its own, where the
// filesystem cannot make it without a name: SIGTERM, SIGHUP or SIGINT that ends the
// program before the file has its real name removes it first, so that a killed copy
// leaves no half-written file behind. The program makes one such file at a time. Only
// platform/ includes this header (it speaks host paths).
#pragma once

#include <signal.h>

#include <string>

// Removed on those signals from now until ReleasePendingFile. A signal the program
// ignores stays ignored; any other goes on to the handler that was there before.
void HoldPendingFile(const std::string& hostPath);
void ReleasePendingFile();

// Holds SIGTERM, SIGHUP and SIGINT back while it lives, so that the steps that give a
// file its real name are never cut in two; they arrive when it goes.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};
