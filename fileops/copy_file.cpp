#include "fileops/copy_file.h"

#include <cstdint>

#include "platform/files.h"

namespace {

constexpr size_t kCopyBlock = 4096;

// The directory part of a destination, where its temporary file is made: up to the last
// backslash, "X:" alone for a name in a drive's current directory, "." for one in the
// current directory.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('\\');
  if (slash != std::string::npos) return path.substr(0, slash + 1);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return ".";
}

// Holds the handles and the temporary file until the copy is put in place; anything
// left open or unfinished is closed and removed when it goes.
struct CopyJob {
  DosHandle in = kNoHandle;
  DosHandle out = kNoHandle;
  std::string temporary;
  bool placed = false;
  ~CopyJob() {
    if (in != kNoHandle) DosClose(in);
    if (out != kNoHandle) DosClose(out);
    if (!temporary.empty() && !placed) DosDelete(temporary.c_str());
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

  error = DosCreateUnique(DirectoryOf(destination).c_str(), 0, &job.out, &job.temporary);
  if (error != kDosOk) {
    job.out = kNoHandle;
    job.temporary.clear();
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
  error = DosClose(job.out);
  job.out = kNoHandle;
  if (error != kDosOk) return Fail(CopyFailure::kSpace, error);
  DosClose(job.in);
  job.in = kNoHandle;

  error = DosReplaceByRename(job.temporary.c_str(), destination.c_str(), source.c_str());
  if (error != kDosOk) return Fail(CopyFailure::kDestination, error);
  job.placed = true;
  return CopyResult{};
}
