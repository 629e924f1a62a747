#include "platform/keyboard.h"

#include <chrono>

#include "platform/video.h"

namespace {

constexpr int kQueueSize = 64;
BiosKeystroke queue[kQueueSize];
int head = 0;
int count = 0;
uint8_t shift = 0;
bool inputEnded = false;
std::chrono::steady_clock::time_point lastPoll;

BiosKeystroke Pop() {
  BiosKeystroke key = queue[head];
  head = (head + 1) % kQueueSize;
  --count;
  return key;
}

}  // namespace

void KeyboardPush(const BiosKeystroke& key) {
  if (count == kQueueSize) return;  // a full buffer drops the key, as the BIOS does
  queue[(head + count) % kQueueSize] = key;
  ++count;
}

void KeyboardReset() {
  head = 0;
  count = 0;
  shift = 0;
  inputEnded = false;
}

BiosKeystroke KeyboardRead() {
  const VideoBackEnd* back_end = VideoActiveBackEnd();
  VideoPresent();
  while (count == 0) {
    if (!back_end->fetch_keys(-1) && count == 0) {
      shift = 0;
      inputEnded = true;
      return {0x1B, 0x01, 0};
    }
  }
  BiosKeystroke key = Pop();
  shift = key.shift;
  return key;
}

bool KeyboardPeek(BiosKeystroke* key) {
  if (count == 0) {
    // Polling a terminal costs a system call and a search asks for every file, so the
    // back end is asked no more often than it says.
    const VideoBackEnd* back_end = VideoActiveBackEnd();
    auto now = std::chrono::steady_clock::now();
    if (now - lastPoll >= std::chrono::milliseconds(back_end->poll_interval_ms)) {
      lastPoll = now;
      VideoPresent();
      back_end->fetch_keys(0);
    }
  }
  if (count == 0) return false;
  if (key != nullptr) *key = queue[head];
  return true;
}

bool KeyboardWait(int timeout_ms) {
  if (count > 0) return true;
  VideoPresent();
  if (!VideoActiveBackEnd()->fetch_keys(timeout_ms) && count == 0) return true;
  return count > 0;
}

bool KeyboardInputEnded() {
  return inputEnded;
}

uint8_t KeyboardShiftFlags() {
  return shift;
}
