// Handles: open, create, read, write, seek, close and duplication (DOS 3Ch-46h, 5Bh).
// DOS handles 0, 1 and 2 are host descriptors 0, 1 and 2, so that children inherit what
// the program redirected; every other handle holds a descriptor with FD_CLOEXEC.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ascii.h"
#include "platform/attributes.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/host_system.h"
#include "platform/name_map.h"
#include "platform/pending_file.h"
#include "platform/resolve.h"

namespace {

constexpr int kMaxHandles = 255;

struct OpenFile {
  bool used = false;
  // The host descriptor: /dev/null for NUL and AUX, the terminal for CON. A printer's
  // pipe belongs to its job; a printer handle holds a copy only as a standard handle 0-2.
  int fd = -1;
  DeviceKind device = DeviceKind::kNone;
  std::string printerName;              // "PRN", "LPT1", ...: started on first write
  std::shared_ptr<PrinterJob> printer;  // shared by the duplicates of one open
  // A file of DosCreateUnnamed not yet placed: its temporary host name where it has one
  // (removed when it is closed unplaced), empty where it has none.
  bool unnamed = false;
  std::string pendingHost;
  // Whether reads give what is there now (a terminal, a pipe) rather than fill the
  // buffer: asked of the host at the first read, not at every one.
  enum class Reads { kUnknown, kFill, kWhatIsThere } reads = Reads::kUnknown;
};

// Owned here; every handle service reads and writes it.
std::vector<OpenFile>& Handles() {
  static std::vector<OpenFile> handles = [] {
    // A host started with a standard descriptor closed would hand that number to the
    // next open: keep all three taken.
    for (int fd = 0; fd < 3; ++fd) {
      if (fcntl(fd, F_GETFD) < 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
          dup2(null, fd);
          close(null);
        }
      }
    }
    std::vector<OpenFile> table(kMaxHandles);
    for (int fd = 0; fd < 3; ++fd)
      table[fd] = {true, fd, DeviceKind::kNone, "", nullptr, false, ""};
    const int aux = open("/dev/null", O_RDWR | O_CLOEXEC);
    table[3] = {true, aux, DeviceKind::kNul, "", nullptr, false, ""};        // AUX
    table[4] = {true, -1, DeviceKind::kPrinter, "PRN", nullptr, false, ""};  // started when written
    return table;
  }();
  return handles;
}

OpenFile* Find(DosHandle handle) {
  auto& handles = Handles();
  if (handle < 0 || handle >= kMaxHandles || !handles[handle].used) return nullptr;
  return &handles[handle];
}

// Gives `file` the lowest free handle; a handle below 3 moves its descriptor onto the
// host's standard descriptor of that number.
int Install(OpenFile file, DosHandle* handle) {
  auto& handles = Handles();
  for (int i = 0; i < kMaxHandles; ++i) {
    if (handles[i].used) continue;
    const int source = file.fd >= 0 ? file.fd : file.printer ? file.printer->fd : -1;
    if (i < 3 && source >= 0) {
      const bool moved = dup2(source, i) >= 0;
      const int error = errno;
      if (file.fd >= 0) close(file.fd);
      if (!moved) return DosErrorOf(error);
      file.fd = i;
    }
    file.used = true;
    handles[i] = std::move(file);
    *handle = i;
    return kDosOk;
  }
  if (file.fd >= 0) close(file.fd);
  return kDosTooManyOpenFiles;
}

// Releases a handle's descriptor. The standard descriptors stay taken (by /dev/null). A
// file that never got its name goes with it.
void Release(DosHandle handle, OpenFile* file) {
  if (file->unnamed && !file->pendingHost.empty()) {
    unlink(file->pendingHost.c_str());
    ReleasePendingFile();
    ForgetDirectory(file->pendingHost.substr(0, file->pendingHost.rfind('/')));
  }
  if (file->fd >= 0) {
    if (handle < 3) {
      const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
      if (null >= 0) {
        dup2(null, handle);
        close(null);
      }
    } else {
      close(file->fd);
    }
  }
  *file = OpenFile();
}

int OpenDevice(const ResolvedPath& resolved, DosHandle* handle) {
  OpenFile file;
  file.device = resolved.device;
  if (resolved.device == DeviceKind::kNul) {
    file.fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  } else if (resolved.device == DeviceKind::kCon) {
    // The user's terminal, even while standard output goes elsewhere; without one, the
    // standard output.
    file.fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) file.fd = fcntl(1, F_DUPFD_CLOEXEC, 3);
  } else if (resolved.device == DeviceKind::kPrinter) {
    const std::string name = resolved.dosPath.substr(resolved.dosPath.rfind('\\') + 1);
    file.printerName = name.substr(0, name.find('.'));
    file.printer = StartPrinterJob(file.printerName);
    if (!file.printer) return kDosNotReady;
  }
  return Install(std::move(file), handle);
}

// Opens an existing regular file; pipes and host devices are refused, so that no open
// can wait forever.
int OpenRegular(const std::string& hostPath, int flags, DosHandle* handle) {
  const int fd = open(hostPath.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return DosErrorOf(errno);
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return kDosAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  OpenFile file;
  file.fd = fd;
  return Install(std::move(file), handle);
}

// A second handle on the same open file or device: its own descriptor (printers share
// their job and hold none).
int Duplicate(const OpenFile* file, OpenFile* duplicate) {
  *duplicate = *file;
  duplicate->fd = -1;
  duplicate->unnamed = false;  // only the handle that made it places or discards it
  duplicate->pendingHost.clear();
  if (file->fd >= 0 && !(file->device == DeviceKind::kPrinter)) {
    duplicate->fd = fcntl(file->fd, F_DUPFD_CLOEXEC, 3);
    if (duplicate->fd < 0) return DosErrorOf(errno);
  }
  return kDosOk;
}

enum class CreateKind { kTruncate, kNew };

int CreateFile(const char* path, uint8_t attributes, CreateKind kind, const char* spellingOf,
               DosHandle* handle) {
  if (attributes & (kAttrVolume | kAttrDirectory)) return kDosAccessDenied;
  // Another process may create the same name between the look-up and the create: the
  // look-up is then made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ResolvedPath resolved;
    int error = ResolveDosPath(path, &resolved);
    if (error != kDosOk) return error;
    if (resolved.device != DeviceKind::kNone) return OpenDevice(resolved, handle);
    // A name taken from the source is the source's exact host spelling in the new
    // directory, whichever DOS name that entry has there: another file whose name
    // converts to the same DOS text is never the one written.
    std::string hostPath = resolved.hostPath;
    bool keepSpelling = false;
    struct stat sourceStatus = {};
    if (spellingOf) {
      ResolvedPath source;
      const std::string upper =
          AsciiUpper(resolved.dosPath.substr(resolved.dosPath.rfind('\\') + 1));
      if (ResolveDosPath(spellingOf, &source) == kDosOk && source.exists && !source.isRoot &&
          source.device == DeviceKind::kNone &&
          AsciiUpper(source.dosPath.substr(source.dosPath.rfind('\\') + 1)) == upper &&
          stat(source.hostPath.c_str(), &sourceStatus) == 0) {
        keepSpelling = true;
        hostPath = JoinHost(resolved.hostParent, source.hostName);
      }
    }
    struct stat status;
    const bool exists = keepSpelling ? stat(hostPath.c_str(), &status) == 0 : resolved.exists;
    if (exists) {
      if (kind == CreateKind::kNew) return kDosFileExists;
      if (!keepSpelling && stat(hostPath.c_str(), &status) != 0) return DosErrorOf(errno);
      if (!S_ISREG(status.st_mode)) return kDosAccessDenied;
      const std::string name = hostPath.substr(hostPath.rfind('/') + 1);
      if (HostAttributes(hostPath, name, status) & kAttrReadOnly) return kDosAccessDenied;
      // Never truncate the file being copied: the copy would be lost with it.
      if (keepSpelling && status.st_dev == sourceStatus.st_dev &&
          status.st_ino == sourceStatus.st_ino)
        return kDosAccessDenied;
      return OpenRegular(hostPath, O_RDWR | O_TRUNC, handle);
    }
    const mode_t mode = (attributes & kAttrReadOnly) ? 0444 : 0666;
    const int fd = open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    ForgetDirectory(resolved.hostParent);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return DosErrorOf(errno);
    const uint8_t extra = attributes & (kAttrHidden | kAttrSystem);
    const std::string name = hostPath.substr(hostPath.rfind('/') + 1);
    const bool hiddenByName = name[0] == '.';
    if ((extra & ~(hiddenByName ? kAttrHidden : 0)) &&
        !WriteDosAttributeXattr(hostPath, static_cast<uint8_t>(attributes | kAttrArchive))) {
      close(fd);
      unlink(hostPath.c_str());
      return kDosAccessDenied;
    }
    OpenFile file;
    file.fd = fd;
    error = Install(std::move(file), handle);
    if (error != kDosOk) unlink(hostPath.c_str());
    return error;
  }
  return kDosAccessDenied;
}

}  // namespace

int DosOpen(const char* path, DosOpenMode mode, DosHandle* handle) {
  static const int kFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  if (mode < kOpenRead || mode > kOpenReadWrite) return kDosInvalidAccess;
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  if (resolved.device != DeviceKind::kNone) return OpenDevice(resolved, handle);
  if (!resolved.exists) return kDosFileNotFound;
  if (IsHostDirectory(resolved)) return kDosAccessDenied;
  // A read-only file is not opened for writing, even where the host would let it be
  // (root may write anything): DOS refuses it, as DEL refuses to delete it.
  struct stat status;
  if (mode != kOpenRead && stat(resolved.hostPath.c_str(), &status) == 0 &&
      (HostAttributes(resolved.hostPath, resolved.hostName, status) & kAttrReadOnly))
    return kDosAccessDenied;
  return OpenRegular(resolved.hostPath, kFlags[mode], handle);
}

int DosCreate(const char* path, uint8_t attributes, DosHandle* handle) {
  return CreateFile(path, attributes, CreateKind::kTruncate, nullptr, handle);
}

int DosCreateNew(const char* path, uint8_t attributes, DosHandle* handle) {
  return CreateFile(path, attributes, CreateKind::kNew, nullptr, handle);
}

int DosCreateKeepingName(const char* path, const char* source, uint8_t attributes,
                         DosHandle* handle) {
  return CreateFile(path, attributes, CreateKind::kTruncate, source, handle);
}

namespace {

// Eight hexadecimal digits that change from call to call and from process to process.
std::string UniqueName() {
  static unsigned counter = 0;
  const unsigned value = static_cast<unsigned>(ClockHundredths()) * 2654435761u +
                         static_cast<unsigned>(getpid()) + ++counter;
  char name[16];
  snprintf(name, sizeof name, "%08X", value);
  return name;
}

}  // namespace

int DosCreateUnique(const char* directory, uint8_t attributes, DosHandle* handle,
                    std::string* fullPath) {
  std::string base = directory;
  if (!base.empty() && base.back() != '\\' && base.back() != '/' && base.back() != ':')
    base += '\\';
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = base + UniqueName();
    const int error = DosCreateNew(candidate.c_str(), attributes, handle);
    if (error == kDosFileExists) continue;
    if (error == kDosOk) DosQualifyPath(candidate.c_str(), fullPath);
    return error;
  }
  return kDosAccessDenied;
}

int DosCreateUnnamed(const char* path, const char* like, DosHandle* handle) {
  ResolvedPath resolved;
  int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  if (resolved.device != DeviceKind::kNone || resolved.isRoot) return kDosAccessDenied;
  mode_t mode = 0666;
  ResolvedPath model;
  struct stat status;
  if (like && ResolveDosPath(like, &model) == kDosOk && model.exists &&
      model.device == DeviceKind::kNone && stat(model.hostPath.c_str(), &status) == 0)
    mode = status.st_mode & 0777;
  OpenFile file;
  file.unnamed = true;
  file.fd = HostOpenNamelessFile(resolved.hostParent.c_str(), O_RDWR | O_CLOEXEC, mode);
  if (file.fd < 0 && errno != EOPNOTSUPP) return DosErrorOf(errno);
  for (int attempt = 0; file.fd < 0 && attempt < 100; ++attempt) {
    // this filesystem has no unnamed files: a name of our own, removed if a signal
    // ends the program before the file is placed
    const std::string candidate = JoinHost(resolved.hostParent, UniqueName());
    EndingSignalsHeld held;
    file.fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (file.fd < 0 && errno == EEXIST) continue;
    if (file.fd < 0) return DosErrorOf(errno);
    HoldPendingFile(candidate);
    file.pendingHost = candidate;
    ForgetDirectory(resolved.hostParent);
  }
  if (file.fd < 0) return kDosAccessDenied;
  const std::string pending = file.pendingHost;
  error = Install(std::move(file), handle);
  if (error != kDosOk && !pending.empty()) {
    unlink(pending.c_str());
    ReleasePendingFile();
  }
  return error;
}

int DosPlaceUnnamed(DosHandle handle, const char* to, const char* spellingOf) {
  OpenFile* file = Find(handle);
  if (!file || !file->unnamed) return kDosInvalidHandle;
  ResolvedPath target;
  std::string hostTarget;
  struct stat existing;
  int error = ResolveReplaceTarget(to, spellingOf, &target, &hostTarget, &existing);
  if (error != kDosOk) return error;
  if (target.exists) {
    // the replaced file's owner and group first: a change of owner clears set-user-ID
    struct stat own;
    if (fstat(file->fd, &own) != 0) return DosErrorOf(errno);
    if ((own.st_uid != existing.st_uid || own.st_gid != existing.st_gid) &&
        fchown(file->fd, existing.st_uid, existing.st_gid) != 0)
      return kDosAccessDenied;
    if (fchmod(file->fd, existing.st_mode & 07777) != 0) return DosErrorOf(errno);
  }
  // no signal ends the program between the steps that give the file its name
  EndingSignalsHeld held;
  int result = 0;
  if (!file->pendingHost.empty()) {
    if (target.exists) {
      result = rename(file->pendingHost.c_str(), hostTarget.c_str()) == 0 ? 0 : errno;
    } else {
      result = HostRenameNoReplace(file->pendingHost, hostTarget);
    }
    if (result == 0) {
      ForgetDirectory(file->pendingHost.substr(0, file->pendingHost.rfind('/')));
      file->pendingHost.clear();
      ReleasePendingFile();
    }
  } else if (!target.exists) {
    result = HostNameNamelessFile(file->fd, hostTarget.c_str());
  } else {
    // a link cannot replace: the file gets a name of its own beside the old one and
    // is renamed over it
    std::string beside;
    for (int attempt = 0; attempt < 100; ++attempt) {
      beside = JoinHost(target.hostParent, UniqueName());
      result = HostNameNamelessFile(file->fd, beside.c_str());
      if (result != EEXIST) break;
    }
    if (result == 0 && rename(beside.c_str(), hostTarget.c_str()) != 0) {
      result = errno;
      unlink(beside.c_str());
    }
  }
  ForgetDirectory(target.hostParent);
  if (result == EISDIR || result == ENOTEMPTY || result == EEXIST) return kDosAccessDenied;
  if (result != 0) return DosErrorOf(result);
  file->unnamed = false;
  return kDosOk;
}

int DosRead(DosHandle handle, void* buffer, size_t count, size_t* done) {
  *done = 0;
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  if (file->device == DeviceKind::kNul) return kDosOk;
  if (file->device == DeviceKind::kPrinter) return kDosAccessDenied;
  if (handle == 0 || file->device == DeviceKind::kCon) ConsoleFlush();
  const int fd = file->device == DeviceKind::kCon && !isatty(file->fd) ? 0 : file->fd;
  if (file->reads == OpenFile::Reads::kUnknown) {
    // A terminal or a pipe gives what it has: one read, as DOS reads a device.
    struct stat status;
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    file->reads = regular ? OpenFile::Reads::kFill : OpenFile::Reads::kWhatIsThere;
  }
  char* out = static_cast<char*>(buffer);
  while (*done < count) {
    const ssize_t got = read(fd, out + *done, count - *done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return *done ? kDosOk : DosErrorOf(errno == EBADF ? EACCES : errno);
    if (got == 0) break;
    *done += static_cast<size_t>(got);
    if (file->reads == OpenFile::Reads::kWhatIsThere) break;
  }
  if (file->device == DeviceKind::kCon) {
    const std::string text = Utf8ToCp437(std::string(out, *done));
    std::memcpy(out, text.data(), text.size());
    *done = text.size();
  }
  return kDosOk;
}

int DosWrite(DosHandle handle, const void* buffer, size_t count, size_t* done) {
  *done = 0;
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  switch (file->device) {
    case DeviceKind::kNul:
      *done = count;
      return kDosOk;
    case DeviceKind::kCon: {
      ConsoleFlush();
      const std::string text = Cp437ToUtf8(std::string(static_cast<const char*>(buffer), count));
      for (size_t at = 0; at < text.size();) {
        const ssize_t written = write(file->fd, text.data() + at, text.size() - at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return DosErrorOf(written < 0 ? errno : EIO);
        at += static_cast<size_t>(written);
      }
      *done = count;
      return kDosOk;
    }
    case DeviceKind::kPrinter:
      if (!file->printer) file->printer = StartPrinterJob(file->printerName);
      if (!file->printer) return kDosNotReady;
      if (!WritePrinterJob(file->printer.get(), buffer, count)) return kDosWriteFault;
      *done = count;
      return kDosOk;
    case DeviceKind::kNone:
      break;
  }
  if (handle == 1 || handle == 2) ConsoleFlush();  // console text written earlier goes first
  if (count == 0) {
    // DOS: a write of nothing cuts the file at the current position.
    const off_t position = lseek(file->fd, 0, SEEK_CUR);
    if (position >= 0 && ftruncate(file->fd, position) != 0) return DosErrorOf(errno);
    return kDosOk;
  }
  const char* data = static_cast<const char*>(buffer);
  while (*done < count) {
    const ssize_t written = write(file->fd, data + *done, count - *done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return DosErrorOf(errno == EBADF ? EACCES : errno);
    *done += static_cast<size_t>(written);
  }
  return kDosOk;
}

int DosSeek(DosHandle handle, int64_t offset, DosSeekOrigin origin, int64_t* position) {
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  if (origin < kSeekStart || origin > kSeekEnd) return kDosInvalidFunction;
  if (file->device != DeviceKind::kNone) {
    *position = 0;
    return kDosOk;
  }
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t result = lseek(file->fd, static_cast<off_t>(offset), kWhence[origin]);
  if (result < 0) return errno == ESPIPE ? (*position = 0, kDosOk) : DosErrorOf(errno);
  *position = result;
  return kDosOk;
}

int DosClose(DosHandle handle) {
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  if (handle == 1 || handle == 2) ConsoleFlush();
  // The handle's own descriptor goes first: a printer's command sees the end of its input
  // only when no copy of the pipe is left open.
  const std::shared_ptr<PrinterJob> job = file->printer;
  Release(handle, file);
  if (job && job.use_count() == 1 && !FinishPrinterJob(job.get())) return kDosWriteFault;
  return kDosOk;
}

int DosDuplicateHandle(DosHandle handle, DosHandle* copy) {
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  OpenFile duplicate;
  const int error = Duplicate(file, &duplicate);
  if (error != kDosOk) return error;
  return Install(std::move(duplicate), copy);
}

int DosForceDuplicate(DosHandle handle, DosHandle target) {
  OpenFile* file = Find(handle);
  if (!file || target < 0 || target >= kMaxHandles) return kDosInvalidHandle;
  if (handle == target) return kDosOk;
  OpenFile duplicate;
  int error = Duplicate(file, &duplicate);
  if (error != kDosOk) return error;
  // A standard handle on a printer holds a copy of its pipe, for the children.
  if (target < 3 && duplicate.fd < 0 && duplicate.device == DeviceKind::kPrinter) {
    if (!duplicate.printer) duplicate.printer = file->printer = StartPrinterJob(file->printerName);
    if (!duplicate.printer) return kDosNotReady;
    duplicate.fd = fcntl(duplicate.printer->fd, F_DUPFD_CLOEXEC, 3);
    if (duplicate.fd < 0) return DosErrorOf(errno);
  }
  if (Find(target)) DosClose(target);
  auto& handles = Handles();
  if (target < 3 && duplicate.fd >= 0) {
    if (dup2(duplicate.fd, target) < 0) {
      error = errno;
      close(duplicate.fd);
      return DosErrorOf(error);
    }
    close(duplicate.fd);
    duplicate.fd = target;
  }
  duplicate.used = true;
  handles[target] = std::move(duplicate);
  return kDosOk;
}

bool DosIsDevice(DosHandle handle) {
  OpenFile* file = Find(handle);
  if (!file) return false;
  if (file->device != DeviceKind::kNone) return true;
  struct stat status;
  return fstat(file->fd, &status) == 0 && S_ISCHR(status.st_mode);
}

bool DosIsConsoleInput(DosHandle handle) {
  OpenFile* file = Find(handle);
  if (!file) return false;
  if (file->device != DeviceKind::kNone) return file->device == DeviceKind::kCon;
  return file->fd >= 0 && isatty(file->fd) == 1;
}

int DosGetFileTime(DosHandle handle, uint16_t* date, uint16_t* time) {
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  struct stat status;
  if (file->fd < 0 || fstat(file->fd, &status) != 0) return kDosInvalidFunction;
  UnixTimeToDos(status.st_mtim.tv_sec, date, time);
  return kDosOk;
}

int DosSetFileTime(DosHandle handle, uint16_t date, uint16_t time) {
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  if (file->fd < 0) return kDosInvalidFunction;
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(DosToUnixTime(date, time)), 0}};
  if (futimens(file->fd, times) != 0) return DosErrorOf(errno);
  return kDosOk;
}

int DosCommitFile(DosHandle handle) {
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  if (file->fd < 0) return kDosOk;  // a device has nothing to commit
  if (fsync(file->fd) != 0 && errno != EINVAL) return DosErrorOf(errno);
  return kDosOk;
}

int DosGetFileSize(DosHandle handle, uint64_t* size) {
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  struct stat status;
  if (file->fd < 0 || fstat(file->fd, &status) != 0) {
    *size = 0;
    return kDosOk;
  }
  *size = S_ISREG(status.st_mode) ? static_cast<uint64_t>(status.st_size) : 0;
  return kDosOk;
}

int DosReserveSpace(DosHandle handle, uint64_t bytes) {
  OpenFile* file = Find(handle);
  if (!file) return kDosInvalidHandle;
  if (file->fd < 0) return kDosInvalidFunction;
  const int error = posix_fallocate(file->fd, 0, static_cast<off_t>(bytes));
  return error ? DosErrorOf(error) : kDosOk;
}

int HostDescriptorOf(int handle) {
  OpenFile* file = Find(handle);
  if (!file) return -1;
  if (file->fd < 0 && file->printer) return file->printer->fd;
  return file->fd;
}
