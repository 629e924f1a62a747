#include "fileops/copy_file.h"

#include <cstdint>

#include "platform/files.h"

namespace {

constexpr size_t kCopyBlock = 4096;

// Holds the handles until the copy is put in place; a copy closed unplaced is gone.
struct CopyJob {
  DosHandle in = kNoHandle;
  DosHandle out = kNoHandle;
  ~CopyJob() {
    if (in != kNoHandle) DosClose(in);
    if (out != kNoHandle) DosClose(out);
  }
};

CopyResult Fail(CopyFailure failure, int error) {
  return CopyResult{failure, error};
}

}  // namespace

CopyResult CopyFileReplacing(const std::string& source, const std::string& destination) {
  CopyJob job;
  int error = DosOpen(source.c_str(), kOpenRead, &job.in);
  if (error != kDosOk) {
    job.in = kNoHandle;
    return Fail(CopyFailure::kSource, error);
  }
  uint16_t date = 0, time = 0;
  uint64_t size = 0;
  DosGetFileTime(job.in, &date, &time);
  DosGetFileSize(job.in, &size);

  // the copy has no name while it is made, and the source's permission bits from the start
  error = DosCreateUnnamed(destination.c_str(), source.c_str(), &job.out);
  if (error != kDosOk) {
    job.out = kNoHandle;
    return Fail(CopyFailure::kDestination, error);
  }
  // A disk too small for the whole file is found before the first byte is written.
  error = DosReserveSpace(job.out, size);
  if (error == kDosDiskFull) return Fail(CopyFailure::kSpace, error);

  static char buffer[kCopyBlock];
  for (;;) {
    size_t got = 0;
    error = DosRead(job.in, buffer, sizeof buffer, &got);
    if (error != kDosOk) return Fail(CopyFailure::kSource, error);
    if (got == 0) break;
    size_t written = 0;
    error = DosWrite(job.out, buffer, got, &written);
    if (error != kDosOk || written != got)
      return Fail(CopyFailure::kSpace, error ? error : kDosDiskFull);
  }
  // The copy is whole only once it has the source's time stamp and is on the disk.
  error = DosSetFileTime(job.out, date, time);
  if (error == kDosOk) error = DosCommitFile(job.out);
  if (error != kDosOk) return Fail(CopyFailure::kSpace, error);
  DosClose(job.in);
  job.in = kNoHandle;

  error = DosPlaceUnnamed(job.out, destination.c_str(), source.c_str());
  if (error != kDosOk) return Fail(CopyFailure::kDestination, error);
  // committed above: the close has nothing left to write
  DosClose(job.out);
  job.out = kNoHandle;
  return CopyResult{};
}
