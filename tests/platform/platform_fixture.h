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
#include "support/temp_tree.h"

class TwoDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = tree_.root();
    c_ = base_ + "/c";
    d_ = base_ + "/d";
    tree_.Directory("c");
    tree_.Directory("d");
    drives_.Map("C=" + c_ + ":local;D=" + d_ + ":net");
  }
  // Writes a host file (relative to the base directory) with the given content.
  void Write(const std::string& relative, const std::string& content = "") {
    tree_.Write(relative, content);
  }
  void Directory(const std::string& relative) { tree_.Directory(relative); }
  std::string Read(const std::string& relative) { return tree_.Read(relative); }
  bool HostExists(const std::string& relative) { return tree_.Exists(relative); }

  std::string base_, c_, d_;

 private:
  TempTree tree_{"kob-platform"};
  DriveMap drives_;  // goes first: the working directory leaves the tree before it goes
};
