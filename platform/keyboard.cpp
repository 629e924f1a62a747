#include "platform/keyboard.h"

#include <chrono>

#include "platform/video.h"

namespace {

constexpr int kQueueSize = 64;
BiosKeystroke gQueue[kQueueSize];
int gHead = 0;
int gCount = 0;
uint8_t gShift = 0;
bool gInputEnded = false;
std::chrono::steady_clock::time_point gLastPoll;

BiosKeystroke Pop() {
  BiosKeystroke key = gQueue[gHead];
  gHead = (gHead + 1) % kQueueSize;
  --gCount;
  return key;
}

}  // namespace

void KeyboardPush(const BiosKeystroke& key) {
  if (gCount == kQueueSize) return;  // a full buffer drops the key, as the BIOS does
  gQueue[(gHead + gCount) % kQueueSize] = key;
  ++gCount;
}

void KeyboardReset() {
  gHead = 0;
  gCount = 0;
  gShift = 0;
  gInputEnded = false;
}

BiosKeystroke KeyboardRead() {
  const VideoBackEnd* back_end = VideoActiveBackEnd();
  VideoPresent();
  while (gCount == 0) {
    if (!back_end->fetch_keys(-1) && gCount == 0) {
      gShift = 0;
      gInputEnded = true;
      return {0x1B, 0x01, 0};
    }
  }
  BiosKeystroke key = Pop();
  gShift = key.shift;
  return key;
}

bool KeyboardPeek(BiosKeystroke* key) {
  if (gCount == 0) {
    // Polling a terminal costs a system call and a search asks for every file, so the
    // back end is asked no more often than it says.
    const VideoBackEnd* back_end = VideoActiveBackEnd();
    auto now = std::chrono::steady_clock::now();
    if (now - gLastPoll >= std::chrono::milliseconds(back_end->poll_interval_ms)) {
      gLastPoll = now;
      VideoPresent();
      back_end->fetch_keys(0);
    }
  }
  if (gCount == 0) return false;
  if (key != nullptr) *key = gQueue[gHead];
  return true;
}

bool KeyboardWait(int timeout_ms) {
  if (gCount > 0) return true;
  VideoPresent();
  if (!VideoActiveBackEnd()->fetch_keys(timeout_ms) && gCount == 0) return true;
  return gCount > 0;
}

bool KeyboardInputEnded() {
  return gInputEnded;
}

uint8_t KeyboardShiftFlags() {
  return gShift;
}
