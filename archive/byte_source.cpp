#include "archive/byte_source.h"

#include <algorithm>
#include <cstring>

namespace {

// One block of the file per host read: large enough that a listing costs few system
// calls, small enough for many archives in a row.
constexpr size_t kBlockSize = 128 * 1024;
constexpr uint64_t kFarthest = uint64_t{1} << 63;

// Makes the block that holds `position` the window. Blocks are aligned, so that a walk
// backwards (the ZIP end-record scan) reads each block once, as a walk forwards does.
bool FillWindow(ByteSource* source, uint64_t position) {
  if (source->memory != nullptr || position >= source->size) return false;
  uint64_t start = position - position % kBlockSize;
  int64_t at = 0;
  if (DosSeek(source->handle, static_cast<int64_t>(start), kSeekStart, &at) != kDosOk) {
    return false;
  }
  size_t done = 0;
  if (DosRead(source->handle, source->buffer.data(), source->buffer.size(), &done) != kDosOk) {
    done = 0;
  }
  source->window = source->buffer.data();
  source->windowStart = start;
  source->windowLength = done;
  return position < start + done;
}

}  // namespace

bool OpenFileSource(const char* dosPath, ByteSource* source) {
  *source = ByteSource{};
  if (DosOpen(dosPath, kOpenRead, &source->handle) != kDosOk) {
    source->handle = kNoHandle;
    return false;
  }
  if (DosGetFileSize(source->handle, &source->size) != kDosOk) {
    DosClose(source->handle);
    source->handle = kNoHandle;
    return false;
  }
  // A small archive gets a buffer of its own size: listing thousands costs no more.
  source->buffer.resize(static_cast<size_t>(std::min<uint64_t>(kBlockSize, source->size)));
  return true;
}

void OpenMemorySource(const uint8_t* data, size_t size, ByteSource* source) {
  *source = ByteSource{};
  source->memory = data;
  source->size = size;
  source->window = data;
  source->windowLength = size;
}

void CloseSource(ByteSource* source) {
  if (source->handle != kNoHandle) DosClose(source->handle);
  *source = ByteSource{};
}

size_t ReadBytes(ByteSource* source, void* out, size_t count) {
  auto* to = static_cast<uint8_t*>(out);
  size_t delivered = 0;
  while (delivered < count && source->position < source->size) {
    uint64_t at = source->position;
    if (at < source->windowStart || at >= source->windowStart + source->windowLength) {
      if (!FillWindow(source, at)) break;
    }
    size_t offset = static_cast<size_t>(at - source->windowStart);
    size_t take = std::min(count - delivered, source->windowLength - offset);
    std::memcpy(to + delivered, source->window + offset, take);
    delivered += take;
    source->position += take;
  }
  return delivered;
}

void SeekTo(ByteSource* source, uint64_t position) {
  source->position = position;
}

bool SkipForward(ByteSource* source, uint64_t distance) {
  if (source->position >= kFarthest || distance >= kFarthest - source->position) return false;
  source->position += distance;
  return true;
}
