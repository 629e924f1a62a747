// Two drives on temporary directories (C: and D:) for the host-layer tests, with the
// process's working directory put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/drives.h"

class TwoDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    savedCwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    char pattern[] = "/tmp/kob-platform-XXXXXX";
    base_ = mkdtemp(pattern);
    c_ = base_ + "/c";
    d_ = base_ + "/d";
    mkdir(c_.c_str(), 0755);
    mkdir(d_.c_str(), 0755);
    setenv("KOB_DRIVES", ("C=" + c_ + ":local;D=" + d_ + ":net").c_str(), 1);
    InitDrives(true);
  }
  void TearDown() override {
    if (chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << savedCwd_;
    system(("chmod -R u+w '" + base_ + "' && rm -rf '" + base_ + "'").c_str());
    unsetenv("KOB_DRIVES");
    InitDrives(true);
  }
  // Writes a host file (relative to the base directory) with the given content.
  void Write(const std::string& relative, const std::string& content = "") {
    std::ofstream(base_ + "/" + relative, std::ios::binary) << content;
  }
  void Directory(const std::string& relative) { mkdir((base_ + "/" + relative).c_str(), 0755); }
  std::string Read(const std::string& relative) {
    std::ifstream in(base_ + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool HostExists(const std::string& relative) {
    struct stat status;
    return lstat((base_ + "/" + relative).c_str(), &status) == 0;
  }

  std::string savedCwd_, base_, c_, d_;
};
