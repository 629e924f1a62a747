// A whole file in memory for searching its contents: read whole when it is small or
// cannot be mapped, mapped read-only otherwise. Only regular files are opened; a file that
// cannot be opened or read is no file at all to the caller.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct DosFindRecord;

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // The file a DOS path names (code page 437). False when it cannot be opened or is not
  // a regular file.
  bool Open(const std::string& dosPath);
  // The file a find record offered (found by DosFindFirst, DosFindNext or a walk's scan),
  // opened in the directory its scan listed, with no path to look up. False also for a
  // record of no listing. Safe on any thread while the record is held.
  bool Open(const DosFindRecord& found);
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  friend bool MapHostFile(const std::string& hostPath, MappedFile* file);
  bool OpenHost(const std::string& hostPath);
  // name within the open directory `directory`, or a full path with kHostNoDirectory
  bool OpenHostAt(int directory, const char* name);
  void Close();

  const char* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;
  std::unique_ptr<char[]> buffer_;
};
