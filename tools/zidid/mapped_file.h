// A whole file in memory for searching: mapped read-only where the host can, read in
// large blocks otherwise. Only regular files are opened.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // False when the file cannot be opened or is not a regular file.
  bool Open(const std::string& hostPath);
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;
  std::vector<char> buffer_;
};
