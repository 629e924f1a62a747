// vavari, run as a user runs it: shows, creates and sets KOB.CFG fields by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "config/config.h"
#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own empty directory from mkdtemp, and the whole tree is removed afterwards.
class Vavari : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kob-vavari-XXXXXX";
    root_ = mkdtemp(name);
  }
  void TearDown() override { fs::remove_all(root_); }
  // The directory is both drive C and the working directory, so C:\KOB\KOB.CFG and a bare KOB.CFG
  // both land inside it.
  ProgramResult Run(const std::vector<std::string>& args) {
    return RunBuiltProgram("vavari", args, {{"KOB_DRIVES", "C=" + root_.string()}}, root_);
  }
  // A wrong size is recorded as a failure, and std::min keeps the copy within the block.
  ConfigBlock Read(const char* name) {
    ConfigBlock block;
    const std::string bytes = ReadWholeFile(root_ / name);
    EXPECT_EQ(bytes.size(), kConfigSize);
    std::memcpy(block.bytes, bytes.data(), std::min(bytes.size(), kConfigSize));
    return block;
  }
  fs::path root_;
};

TEST_F(Vavari, SetCreatesWithDefaultsAndShowPrintsEveryField) {
  ProgramResult run = Run({"set", "KOB.CFG", "max_files=10", "list_colour=0x4e", "sort_key=n",
                           "list_format=$CN $SZ", "editor=C:\\UTIL\\VI.EXE"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ConfigBlock block = Read("KOB.CFG");
  EXPECT_TRUE(ConfigMagicValid(block));
  EXPECT_EQ(ConfigWord(block, kCfgMaxFiles), 10);
  EXPECT_EQ(ConfigWord(block, kCfgListColour), 0x4E);
  EXPECT_EQ(ConfigWord(block, kCfgMaxDirectories), 32767);  // untouched: the default
  EXPECT_EQ(ConfigText(block, kCfgSortKey), "N");
  EXPECT_EQ(ConfigText(block, kCfgListFormat), "$CN $SZ");
  EXPECT_EQ(block.bytes[516], 1);

  // With no file name, show is expected to print the KOB.CFG just written; 0x4e comes back as
  // 0x4E.
  run = Run({"show"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Each line is searched anywhere in the output, so field order is not checked; fields never
  // assigned show their defaults.
  for (const char* line :
       {"max_files=10\n", "list_colour=0x4E\n", "sort_key=N\n", "editor=C:\\UTIL\\VI.EXE\n",
        "magic=KOB-CONFIG\n", "association_3_command=\n", "print_line_length=80\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
}

TEST_F(Vavari, BadAssignmentsChangeNothing) {
  ASSERT_EQ(Run({"set", "KOB.CFG", "max_files=10"}).exitCode, 0);
  const std::string before = ReadWholeFile(root_ / "KOB.CFG");
  const struct {
    const char* assignment;
    const char* message;
  } cases[] = {
      {"max_file=10", "no such field"},
      {"max_files=0", "must be from 1 to 32767"},
      {"max_files=ten", "not a number"},
      {"screen_lines=24", "must be one of 0, 25, 43, 50"},
      {"excluded_drives=ABCDEFGHIJKLMNO", "at most 14 letters"},
      {"list_format=", ""},  // valid on its own; the next one spoils the whole call
  };
  for (const auto& c : cases) {
    // Every call pairs one faulty assignment with sort_key=Q. Both messages must appear, so every
    // bad assignment is reported, not only the first.
    const ProgramResult run = Run({"set", "KOB.CFG", c.assignment, "sort_key=Q"});
    EXPECT_EQ(run.exitCode, 1) << c.assignment;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("sort_key=Q"), std::string::npos) << run.err;
  }
  // After six failed calls the file must be byte for byte as before.
  EXPECT_EQ(ReadWholeFile(root_ / "KOB.CFG"), before);
  // An assignment without '=' exits with 1; a missing or unknown command exits with 2.
  EXPECT_EQ(Run({"set", "KOB.CFG", "novalue"}).exitCode, 1);
  EXPECT_EQ(Run({}).exitCode, 2);
  EXPECT_EQ(Run({"frobnicate"}).exitCode, 2);
  // no temporary file is left behind
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(Vavari, DosPathsAndCodePageText) {
  fs::create_directory(root_ / "KOB");
  // The é is stored as the single byte 82h, and show turns it back into é.
  ProgramResult run = Run({"set", "C:\\KOB\\KOB.CFG", "word_processor=café.exe"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ConfigBlock block = Read("KOB/KOB.CFG");
  EXPECT_EQ(ConfigText(block, kCfgWordProcessor), "caf\x82.exe");
  run = Run({"show", "C:\\KOB\\KOB.CFG"});
  EXPECT_NE(run.out.find("word_processor=café.exe\n"), std::string::npos) << run.out;

  run = Run({"show", "MISSING.CFG"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no such file"), std::string::npos);
}

}  // namespace
