#include "fileops/copy_file.h"

#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/copy_data.h"
#include "platform/files.h"
#include "platform/name_map.h"

namespace {

// A piece of a copy between two reports to its watcher and two checks for a stop: small
// enough for a few reports a second from a slow disk.
constexpr uint64_t kCopyPiece = uint64_t{4} << 20;

// Holds the handles until the copy is put in place; a copy closed unplaced is gone.
struct CopyJob {
  std::vector<DosHandle> in;  // the sources opened so far, each closed once copied
  DosHandle out = kNoHandle;
  ~CopyJob() {
    for (DosHandle& source : in) CloseSource(source);
    if (out != kNoHandle) DosClose(out);
  }
  static void CloseSource(DosHandle& source) {
    if (source != kNoHandle) DosClose(source);
    source = kNoHandle;
  }
  // Opens the source as the next of `in`.
  int OpenSource(const std::string& path) {
    DosHandle handle = kNoHandle;
    const int error = DosOpen(path.c_str(), kOpenRead, &handle);
    if (error == kDosOk) in.push_back(handle);
    return error;
  }
};

CopyResult Fail(CopyFailure failure, int error, size_t part = 0) {
  return CopyResult{failure, error, part};
}

// The bytes of every source written to a device as they come: a device has no name to
// give later and nothing to replace.
CopyResult CopyToDevice(const CopyOrder& order) {
  CopyJob job;
  int error = DosCreate(order.destination.c_str(), 0, &job.out);
  if (error != kDosOk) {
    job.out = kNoHandle;
    return Fail(CopyFailure::kDestination, error);
  }
  static char buffer[1 << 16];
  for (size_t part = 0; part < order.sources.size(); ++part) {
    error = job.OpenSource(order.sources[part]);
    if (error != kDosOk) return Fail(CopyFailure::kSource, error, part);
    for (;;) {
      size_t got = 0, written = 0;
      error = DosRead(job.in.back(), buffer, sizeof buffer, &got);
      if (error != kDosOk) return Fail(CopyFailure::kSource, error, part);
      if (got == 0) break;
      error = DosWrite(job.out, buffer, got, &written);
      if (error != kDosOk || written != got) return Fail(CopyFailure::kSpace, kDosDiskFull);
    }
    CopyJob::CloseSource(job.in.back());
  }
  return CopyResult{};
}

bool NamesDevice(const std::string& path) {
  const size_t last = path.find_last_of("\\:/");
  return IsDeviceName(AsciiUpper(last == std::string::npos ? path : path.substr(last + 1)));
}

CopyResult Copy(const CopyOrder& request, const CopyWatch& watch) {
  CopyJob job;
  std::vector<uint64_t> sizes;
  uint64_t total = 0;
  for (const std::string& source : request.sources) {
    // every source opened and measured first, so that the watcher knows the whole from
    // the start and each file is copied at the size it had then
    const int error = job.OpenSource(source);
    if (error != kDosOk) return Fail(CopyFailure::kSource, error, sizes.size());
    uint64_t size = 0;
    DosGetFileSize(job.in.back(), &size);
    sizes.push_back(size);
    total += size;
  }
  // the copy has no name while it is made, and the first source's permission bits from
  // the start
  int error =
      DosCreateUnnamed(request.destination.c_str(), request.sources.front().c_str(), &job.out);
  if (error != kDosOk) {
    job.out = kNoHandle;
    return Fail(CopyFailure::kDestination, error);
  }
  uint16_t date = 0, time = 0;
  uint64_t written = 0;
  for (size_t part = 0; part < request.sources.size(); ++part) {
    DosHandle& in = job.in[part];
    DosGetFileTime(in, &date, &time);
    // A disk too small for a single file is found before its first byte is written.
    if (request.sources.size() == 1 && DosReserveSpaceFor(job.out, in) == kDosDiskFull)
      return Fail(CopyFailure::kSpace, kDosDiskFull);
    uint64_t offset = 0;
    do {  // an empty source still ends the copy where its data would end
      error = DosCopyFileData(in, job.out, written, sizes[part], &offset, kCopyPiece);
      if (error == kDosDiskFull) return Fail(CopyFailure::kSpace, error);
      if (error != kDosOk) return Fail(CopyFailure::kSource, error, part);
      if (watch && !watch(written + offset, total)) return Fail(CopyFailure::kStopped, kDosOk);
    } while (offset < sizes[part]);
    written += sizes[part];
    CopyJob::CloseSource(in);
  }
  // The copy is whole only once it has its time stamp and is on the disk.
  error = request.keepTime ? DosSetFileTime(job.out, date, time) : kDosOk;
  if (error == kDosOk) error = DosCommitFile(job.out);
  if (error != kDosOk) return Fail(CopyFailure::kSpace, error);

  error = DosPlaceUnnamed(job.out, request.destination.c_str(), request.spellingOf);
  if (error != kDosOk) return Fail(CopyFailure::kDestination, error);
  // committed above: the close has nothing left to write
  DosClose(job.out);
  job.out = kNoHandle;
  return CopyResult{};
}

}  // namespace

CopyResult CopyFileReplacing(const std::string& source, const std::string& destination,
                             const CopyWatch& watch) {
  return Copy(CopyOrder{{source}, destination, source.c_str(), true}, watch);
}

CopyResult CopyFiles(const CopyOrder& order, const CopyWatch& watch) {
  if (order.sources.empty()) return Fail(CopyFailure::kSource, kDosFileNotFound);
  if (NamesDevice(order.destination)) return CopyToDevice(order);
  return Copy(order, watch);
}
