// A whole file in memory for searching its contents: read whole when it is small or
// cannot be mapped, mapped read-only otherwise. Only regular files are opened; a file that
// cannot be opened or read is no file at all to the caller.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // The file a DOS path names (code page 437). False when it cannot be opened or is not
  // a regular file.
  bool Open(const std::string& dosPath);
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  friend bool MapHostFile(const std::string& hostPath, MappedFile* file);
  bool OpenHost(const std::string& hostPath);
  void Close();

  const char* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;
  std::unique_ptr<char[]> buffer_;
};
