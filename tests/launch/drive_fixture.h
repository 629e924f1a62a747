// Drives for the launcher's tests: C: and D: on fresh temporary directories, with the
// current drive C: at its root, and helpers that make files and directories there. U: is
// /usr/bin (the host programs), K: the directory of kob and its companion programs.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/drives.h"
#include "platform/environment.h"
#include "support/temp_tree.h"

class DriveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = cTree_.root();
    d_ = dTree_.root();
    ASSERT_EQ(chdir(c_.c_str()), 0);
    {
      // Q: is mapped, and then its directory goes away: a drive that is not ready.
      TempTree q("kob-launch-q");
      drives_.Map("C=" + c_ + ";D=" + d_ + ";Q=" + q.root() + ";U=/usr/bin;K=" KOB_BIN_DIR);
    }
    ASSERT_EQ(DosSetCurrentDrive('C'), 0);
    DosSetEnv("PATH", "");
    DosSetEnv("COMSPEC", "");
    DosSetEnv("TMP", "");
    DosSetEnv("TEMP", "");
  }
  // Paths relative to the drive's root, with "/" between parts.
  std::string Host(char drive, const std::string& relative) const {
    return Tree(drive).Path(relative);
  }
  void MakeDirectory(char drive, const std::string& relative) { Tree(drive).Directory(relative); }
  void WriteFile(char drive, const std::string& relative, const std::string& content,
                 bool executable = false) {
    Tree(drive).Write(relative, content);
    if (executable) chmod(Host(drive, relative).c_str(), 0755);
  }
  std::string ReadFile(char drive, const std::string& relative) const {
    return Tree(drive).Read(relative);
  }
  bool Exists(char drive, const std::string& relative) const {
    return Tree(drive).Exists(relative);
  }

  std::string c_, d_;

 private:
  TempTree& Tree(char drive) { return drive == 'C' ? cTree_ : dTree_; }
  const TempTree& Tree(char drive) const { return drive == 'C' ? cTree_ : dTree_; }

  TempTree cTree_{"kob-launch-c"};
  TempTree dTree_{"kob-launch-d"};
  DriveMap drives_;  // goes first: the working directory leaves the trees before they go
};
