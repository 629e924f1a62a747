// Temporary trees and drives for tests: a directory made fresh for one test and removed
// with everything in it, and the drive letters of the host layer mapped onto such
// directories for as long as a test needs them.
//
//   TempTree tree;                                   // /tmp/kob-XXXXXX
//   tree.File("DOCS/REPORT.TXT", 300, 1996, 3, 14);  // 300 bytes, dated 14 March 1996
//   DriveMap drives;
//   drives.Map("C=" + tree.root());                  // C:\DOCS\REPORT.TXT is that file
#pragma once

#include <string>

class TempTree {
 public:
  // The directory is /tmp/<prefix>-XXXXXX.
  explicit TempTree(const std::string& prefix = "kob");
  // Removes the tree, directories a test made unreadable or read-only included.
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  // Paths relative to the root, with "/" between parts.
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  // Creates the file (and its directories) with size bytes of content or the given
  // text, dated at the local (the runs set TZ=UTC) time given.
  void File(const std::string& relative, size_t size, int year = 1995, int month = 6, int day = 15,
            int hour = 12, int minute = 0, int second = 0);
  void Text(const std::string& relative, const std::string& text, int year = 1995, int month = 6,
            int day = 15);
  // Writes the file (its directory must exist) with the content, dated now.
  void Write(const std::string& relative, const std::string& content = "");
  void Directory(const std::string& relative);
  // The whole content of a file; empty when it cannot be read.
  std::string Read(const std::string& relative) const;
  // Whether the name exists; a symbolic link whose target is missing does.
  bool Exists(const std::string& relative) const;

 private:
  std::string root_;
};

// Drive letters mapped for this process (KOB_DRIVES, read again by InitDrives). Once
// Map has run, the variable and the working directory as they were when the object was
// made come back, with the drives read again, when it goes.
class DriveMap {
 public:
  DriveMap();
  ~DriveMap();
  DriveMap(const DriveMap&) = delete;
  DriveMap& operator=(const DriveMap&) = delete;

  // drives as KOB_DRIVES takes them: "C=/tmp/a;D=/tmp/b:net".
  void Map(const std::string& drives);

 private:
  bool mapped_ = false;
  bool hadDrives_ = false;
  std::string savedDrives_;
  std::string savedDirectory_;
};
