#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/host_paths.h"
#include "platform/host_system.h"
#include "platform/open_directory.h"

MappedFile::~MappedFile() {
  Close();
}

void MappedFile::Close() {
  if (mapping_) munmap(mapping_, size_);
  mapping_ = nullptr;
  data_ = nullptr;
  size_ = 0;
  buffer_.reset();
}

bool MappedFile::Open(const std::string& dosPath) {
  std::string host;
  return HostPathOf(dosPath, &host) && OpenHost(host);
}

bool MapHostFile(const std::string& hostPath, MappedFile* file) {
  return file->OpenHost(hostPath);
}

bool MappedFile::Open(const DosFindRecord& found) {
  int directory;
  std::string name;
  return FoundFilePlace(found, &directory, &name) && OpenHostAt(directory, name.c_str());
}

bool MappedFile::OpenHost(const std::string& hostPath) {
  return OpenHostAt(kHostNoDirectory, hostPath.c_str());
}

bool MappedFile::OpenHostAt(int directory, const char* name) {
  Close();
  const int fd = openat(directory == kHostNoDirectory ? AT_FDCWD : directory, name,
                        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  size_ = static_cast<size_t>(info.st_size);
  if (size_ == 0) {
    close(fd);
    return true;
  }
  // a small file is read: cheaper than a mapping, which costs its set-up, a fault per
  // page and its removal
  constexpr size_t kReadWhole = 1u << 20;
  void* mapping =
      size_ <= kReadWhole ? MAP_FAILED : mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapping != MAP_FAILED) {
    madvise(mapping, size_, MADV_SEQUENTIAL);
    mapping_ = mapping;
    data_ = static_cast<const char*>(mapping);
    close(fd);
    return true;
  }
  // a file that cannot be mapped is read whole in large blocks
  buffer_.reset(new (std::nothrow) char[size_]);
  if (!buffer_) {
    close(fd);
    size_ = 0;
    return false;
  }
  // a file cut short meanwhile is what is left of it; a read error is no file at all
  size_t done = 0;
  while (done < size_) {
    const ssize_t got = read(fd, buffer_.get() + done, size_ - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      Close();
      return false;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  close(fd);
  size_ = done;
  data_ = buffer_.get();
  return true;
}
