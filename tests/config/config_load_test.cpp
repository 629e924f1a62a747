// LoadConfig on files of the drive map: messages, exit status and what reaches gConfig.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "config/config.h"
#include "platform/console.h"
#include "platform/drives.h"

namespace fs = std::filesystem;

namespace {

class ConfigLoad : public ::testing::Test {
 protected:
  // Drive C points at a fresh temporary directory before InitDrives, so DOS paths such as
  // C:\KOB.CFG reach files written by Write. gConfig is reset so that values from an earlier test
  // cannot leak in.
  void SetUp() override {
    char name[] = "/tmp/kob-config-XXXXXX";
    root_ = mkdtemp(name);
    setenv("KOB_DRIVES", ("C=" + root_.string()).c_str(), 1);
    InitDrives(true);
    SetConfigDefaults(&gConfig);
  }
  void TearDown() override {
    // LoadConfig writes into the global gConfig, so it is reset again after every test.
    SetConfigDefaults(&gConfig);
    fs::remove_all(root_);
  }
  // Only the first length bytes are written, which lets a test produce a file shorter than the
  // full image.
  void Write(const char* name, const ConfigBlock& block, size_t length) {
    std::ofstream out(root_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.bytes), static_cast<std::streamsize>(length));
  }
  // Loads and returns the console text it printed.
  std::string Load(const char* dosPath, int* status) {
    ::testing::internal::CaptureStdout();
    *status = LoadConfig(dosPath);
    // The console is flushed before the capture ends, so buffered messages land in the returned
    // text.
    ConsoleFlush();
    return ::testing::internal::GetCapturedStdout();
  }

  fs::path root_;
};

TEST_F(ConfigLoad, FullFileReplacesEveryField) {
  ConfigBlock block;
  SetConfigDefaults(&block);
  SetConfigWord(&block, kCfgMaxFiles, 10);
  SetConfigText(&block, kCfgListFormat, "$CN");
  Write("KOB.CFG", block, kConfigSize);
  int status = -1;
  EXPECT_EQ(Load("C:\\KOB.CFG", &status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ConfigWord(kCfgMaxFiles), 10);
  EXPECT_EQ(ConfigText(kCfgListFormat), "$CN");
}

TEST_F(ConfigLoad, ShortFileKeepsTheDefaultsBehindIt) {
  ConfigBlock block;
  std::memset(block.bytes, 0, sizeof block.bytes);  // no magic at all: not checked
  SetConfigWord(&block, kCfgMaxFiles, 10);
  block.bytes[kCfgListFormat.offset] = 'X';  // past byte 600: never read
  // Only the first 600 bytes reach the file. The word and the zeroed magic inside them replace
  // gConfig's values, while fields past that point keep their defaults.
  Write("SHORT.CFG", block, 600);
  int status = -1;
  EXPECT_EQ(Load("C:\\SHORT.CFG", &status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ConfigWord(kCfgMaxFiles), 10);
  EXPECT_EQ(ConfigText(kCfgMagic), "");
  EXPECT_EQ(ConfigText(kCfgListFormat), "$SZ $DT $TI $AT $CN");
  EXPECT_EQ(ConfigText(kCfgSecondMagic), "KOB-CONFIG");
}

TEST_F(ConfigLoad, WrongMagicOrMissingFileEndsWithItsMessages) {
  ConfigBlock block;
  SetConfigDefaults(&block);
  // Changing one byte of the trailing magic at offset 1189 is enough for LoadConfig to print the
  // two-line corrupt message and return 1.
  block.bytes[1189 + 3] = '_';
  Write("BAD.CFG", block, kConfigSize);
  int status = -1;
  EXPECT_EQ(Load("C:\\BAD.CFG", &status),
            "KOB Config file C:\\BAD.CFG is corrupt.\n"
            "Please delete and re-run the VAVARI program.\n");
  EXPECT_EQ(status, 1);

  SetConfigDefaults(&block);
  std::memcpy(block.bytes, "KOB-CONFIGX", 11);  // no NUL: the text runs on
  Write("NONUL.CFG", block, kConfigSize);
  EXPECT_NE(Load("C:\\NONUL.CFG", &status), "");
  EXPECT_EQ(status, 1);

  // A file that cannot be opened gets its own one-line message, also with status 1.
  EXPECT_EQ(Load("C:\\NOPE.CFG", &status), "Unable to open KOB Config file C:\\NOPE.CFG\n");
  EXPECT_EQ(status, 1);
}

}  // namespace
