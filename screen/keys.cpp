/*
 * Reads keys through the platform keyboard layer and measures time by the DOS clock in hundredths
 * since midnight. ReadKey folds each keystroke into one KeyCode, and the other key helpers peek at
 * or drain the same queue. Delay and Stopwatch both count with TimeOfDay and HundredthsBetween.
 * Stopwatch keeps its start and end in two file-level values: kind 1 and kind 2 write them, and
 * kind 3 reads them.
 */
#include "screen/keys.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace {

constexpr int32_t kHundredthsPerDay = 8640000;

// 1:02:03.04 gives 360000 + 12000 + 300 + 4 = 372304.
int32_t TimeOfDay() {
  DosDateTime now = DosGetDateTime();
  return now.hours * 360000 + now.minutes * 6000 + now.seconds * 100 + now.hundredths;
}

int32_t stopwatchStart = 0;
int32_t stopwatchEnd = 0;

}  // namespace

KeyCode ReadKey() {
  BiosKeystroke key = KeyboardRead();
  KeyCode code = key.ascii != 0 ? key.ascii : 0x100 + key.scan;
  if (key.scan == 0x1C && key.ascii == 0x0A) code = kKeyCtrlEnter;
  if ((KeyboardShiftFlags() & kShiftCtrl) && key.scan == 0x39) code = kKeyCtrlSpace;
  return code;
}

bool KeyWaiting() {
  return KeyboardPeek();
}

bool KeyArrives(int hundredths) {
  return KeyboardWait(hundredths * 10);
}

void WaitKeyInSet(char* out, char* set) {
  for (char* p = set; *p != 0; ++p) *p = AsciiUpper(*p);
  for (;;) {
    BiosKeystroke key = KeyboardRead();
    if (key.ascii == 0) continue;
    char upper = AsciiUpper(static_cast<char>(key.ascii));
    if (std::strchr(set, upper) != nullptr) {
      *out = upper;
      return;
    }
    if (KeyboardInputEnded()) {  // no key can come any more: the answer is Esc
      *out = 27;
      return;
    }
  }
}

void FlushKeys() {
  while (KeyboardPeek()) KeyboardRead();
}

// With start 8639900 (23:59:59.00) and now 50, now becomes 8640050, so the result is 150.
int32_t HundredthsBetween(int32_t start, int32_t now) {
  if (now < start) now += kHundredthsPerDay;
  return now - start;
}

void Delay(int count) {
  int32_t start = TimeOfDay();
  // A count of zero or less returns at once.
  while (HundredthsBetween(start, TimeOfDay()) < count) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int32_t Stopwatch(int kind) {
  switch (kind) {
    case 1:
      stopwatchStart = TimeOfDay();
      return 0;
    case 2:
      stopwatchEnd = TimeOfDay();
      return 0;
    case 3:  // a search that runs past midnight still has a positive time
      return HundredthsBetween(stopwatchStart, stopwatchEnd);
    default:
      return 0;
  }
}
