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

class DriveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char c[] = "/tmp/kob-launch-c-XXXXXX";
    char d[] = "/tmp/kob-launch-d-XXXXXX";
    ASSERT_NE(mkdtemp(c), nullptr);
    ASSERT_NE(mkdtemp(d), nullptr);
    c_ = c;
    d_ = d;
    ASSERT_EQ(chdir(c_.c_str()), 0);
    // Q: is mapped, and then its directory goes away: a drive that is not ready.
    char q[] = "/tmp/kob-launch-q-XXXXXX";
    ASSERT_NE(mkdtemp(q), nullptr);
    std::string map = "C=" + c_ + ";D=" + d_ + ";Q=" + q + ";U=/usr/bin;K=" KOB_BIN_DIR;
    setenv("KOB_DRIVES", map.c_str(), 1);
    InitDrives(true);
    rmdir(q);
    ASSERT_EQ(DosSetCurrentDrive('C'), 0);
    DosSetEnv("PATH", "");
    DosSetEnv("COMSPEC", "");
    DosSetEnv("TMP", "");
    DosSetEnv("TEMP", "");
  }
  void TearDown() override {
    chdir("/");
    for (const std::string& root : {c_, d_}) {
      // Read-only directories of a test must not keep their contents.
      std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add);
      for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_directory()) {
          std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                       std::filesystem::perm_options::add);
        }
      }
      std::filesystem::remove_all(root);
    }
  }
  // Paths relative to the drive's root, with "/" between parts.
  std::string Host(char drive, const std::string& relative) const {
    return (drive == 'C' ? c_ : d_) + "/" + relative;
  }
  void MakeDirectory(char drive, const std::string& relative) {
    std::filesystem::create_directories(Host(drive, relative));
  }
  void WriteFile(char drive, const std::string& relative, const std::string& content,
                 bool executable = false) {
    std::ofstream(Host(drive, relative), std::ios::binary) << content;
    if (executable) chmod(Host(drive, relative).c_str(), 0755);
  }
  std::string ReadFile(char drive, const std::string& relative) const {
    std::ifstream in(Host(drive, relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(char drive, const std::string& relative) const {
    return std::filesystem::exists(Host(drive, relative));
  }

  std::string c_, d_;
};
