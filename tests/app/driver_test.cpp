// The driver's start, run as the real program: where KOB.CFG is looked for, and what a
// bad one does. Standard output is no terminal here, so messages go to standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/config.h"
#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

class DriverStart : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kob-driver-XXXXXX";
    root_ = mkdtemp(name);
    fs::create_directories(root_ / "c" / "WORK");
    fs::create_directories(root_ / "c" / "CFG");
    SetConfigDefaults(&block_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void WriteConfig(const fs::path& where, size_t length) {
    std::ofstream out(where, std::ios::binary);
    out.write(reinterpret_cast<const char*>(block_.bytes), static_cast<std::streamsize>(length));
  }
  ProgramResult RunKob() {
    return RunBuiltProgram("kob", {"*.TXT"},
                           {{"KOB_DRIVES", "C=" + (root_ / "c").string()},
                            {"PATH", (root_ / "c" / "CFG").string() + ":/usr/bin:/bin"},
                            {"KOB_TODAY", "1996-03-14"},
                            {"KOB_EMS", ""},
                            {"KO", ""}},
                           root_ / "c" / "WORK");
  }

  fs::path root_;
  ConfigBlock block_;
};

constexpr const char* kCorruptMessages =
    "KOB Config file %s is corrupt.\nPlease delete and re-run the VAVARI program.\n";

std::string Corrupt(const std::string& path) {
  std::string text = kCorruptMessages;
  text.replace(text.find("%s"), 2, path);
  return text;
}

TEST_F(DriverStart, CorruptConfigurationInTheCurrentDirectoryEndsTheRun) {
  block_.bytes[1189 + 9] = 'c';  // the second magic differs in one letter
  WriteConfig(root_ / "c" / "WORK" / "KOB.CFG", kConfigSize);
  const ProgramResult run = RunKob();
  EXPECT_EQ(run.err, Corrupt("KOB.CFG"));
  EXPECT_EQ(run.exitCode, 1);
}

TEST_F(DriverStart, ConfigurationIsFoundAlongPath) {
  block_.bytes[0] = 'X';
  WriteConfig(root_ / "c" / "CFG" / "KOB.CFG", kConfigSize);
  const ProgramResult run = RunKob();
  EXPECT_EQ(run.err, Corrupt("C:\\CFG\\KOB.CFG"));
  EXPECT_EQ(run.exitCode, 1);

  // the current directory comes first
  SetConfigDefaults(&block_);
  WriteConfig(root_ / "c" / "WORK" / "KOB.CFG", kConfigSize);
  EXPECT_EQ(RunKob().err.find("KOB Config"), std::string::npos);
}

// Along PATH the file is found by its DOS name, whatever the case of the host name, and a
// directory of that name is no file.
TEST_F(DriverStart, ConfigurationAlongPathIsFoundByItsDosName) {
  fs::create_directories(root_ / "c" / "A" / "KOB.CFG");
  fs::create_directories(root_ / "c" / "B");
  block_.bytes[0] = 'X';
  WriteConfig(root_ / "c" / "B" / "kob.cfg", kConfigSize);
  const ProgramResult run =
      RunBuiltProgram("kob", {"*.TXT"},
                      {{"KOB_DRIVES", "C=" + (root_ / "c").string()},
                       {"PATH", (root_ / "c" / "A").string() + ":" + (root_ / "c" / "B").string() +
                                    ":/usr/bin:/bin"},
                       {"KOB_TODAY", "1996-03-14"},
                       {"KOB_EMS", ""},
                       {"KO", ""}},
                      root_ / "c" / "WORK");
  EXPECT_EQ(run.err, Corrupt("C:\\B\\KOB.CFG"));
  EXPECT_EQ(run.exitCode, 1);
}

TEST_F(DriverStart, ShortOrMissingConfigurationStartsSilently) {
  WriteConfig(root_ / "c" / "WORK" / "KOB.CFG", 600);
  EXPECT_EQ(RunKob().err.find("KOB Config"), std::string::npos);

  fs::remove(root_ / "c" / "WORK" / "KOB.CFG");
  fs::create_directory(root_ / "c" / "WORK" / "KOB.CFG");  // a directory is no file
  EXPECT_EQ(RunKob().err.find("KOB Config"), std::string::npos);
}

}  // namespace
