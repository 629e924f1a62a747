#include "platform/environment.h"

#include <algorithm>

#include "platform/host_paths.h"
#include "platform_fixture.h"
#include "support/environment_guard.h"

namespace {

class Environment : public TwoDrives {
 protected:
  void SetUp() override {
    TwoDrives::SetUp();
    Directory("c/kob");
    Directory("c/bin");
    Directory("c/tmp");
    setenv("PATH", (c_ + "/bin:/usr/bin::" + c_ + "/kob").c_str(), 1);
    setenv("TMP", (c_ + "/tmp").c_str(), 1);
    setenv("TEMP", "/outside/every/drive", 1);
    setenv("KOB_TEST_TEXT", "caf\xC3\xA9", 1);
    setenv("KOB_HOME", (c_ + "/kob").c_str(), 1);
    unsetenv("COMSPEC");
    InitDrives(true);
  }
  bool HostHas(const std::string& entry) {
    const auto all = HostEnvironment();
    return std::find(all.begin(), all.end(), entry) != all.end();
  }
  EnvironmentGuard saved_{"PATH", "TMP", "TEMP", "COMSPEC", "KOB_HOME", "KOB_TEST_TEXT"};
};

TEST_F(Environment, PathsCrossIntoDosFormAndBack) {
  EXPECT_EQ(ProgramDirectory(), "C:\\KOB");
  EXPECT_EQ(DosGetEnv("PATH"), "C:\\KOB;C:\\BIN");  // kob first, outside entries dropped
  EXPECT_EQ(DosGetEnv("TMP"), "C:\\TMP");
  EXPECT_EQ(DosGetEnv("TEMP"), std::nullopt);
  EXPECT_EQ(DosGetEnv("COMSPEC"), "C:\\KOB\\COMMAND.COM");
  EXPECT_EQ(DosGetEnv("KOB_TEST_TEXT"), "caf\x82");
  const auto all = DosEnvironment();
  EXPECT_NE(std::find(all.begin(), all.end(), "TMP=C:\\TMP"), all.end());

  // A child gets what the program never changed exactly as the host gave it.
  EXPECT_TRUE(HostHas("PATH=" + c_ + "/bin:/usr/bin::" + c_ + "/kob"));
  EXPECT_TRUE(HostHas("TEMP=/outside/every/drive"));
  EXPECT_TRUE(HostHas("KOB_TEST_TEXT=caf\xC3\xA9"));
  EXPECT_TRUE(HostHas("COMSPEC=" + c_ + "/kob/COMMAND.COM"));

  DosSetEnv("PATH", "C:\\BIN;Q:\\NONE");
  DosSetEnv("PROMPT", "Type EXIT to return to KOB$_$P$G");
  DosSetEnv("TMP", "");
  EXPECT_EQ(DosGetEnv("TMP"), std::nullopt);
  EXPECT_TRUE(HostHas("PATH=" + c_ + "/bin:/usr/bin"));  // entries no drive shows stay
  EXPECT_TRUE(HostHas("PROMPT=Type EXIT to return to KOB$_$P$G"));
  for (const std::string& entry : HostEnvironment()) EXPECT_NE(entry.rfind("TMP=", 0), 0u);
}

// A child gets the host PATH the program was started with, the companions' directory in
// front, whether it is handed the program's own environment or a DOS copy of it; a PATH
// the program changed keeps the host's entries that no drive shows.
TEST_F(Environment, ChildrenKeepTheHostPath) {
  setenv("PATH", (c_ + "/bin:/usr/bin:/opt/none").c_str(), 1);
  InitDrives(true);
  const std::string started = c_ + "/kob:" + c_ + "/bin:/usr/bin:/opt/none";
  EXPECT_TRUE(HostHas("PATH=" + started));
  EXPECT_EQ(HostPathForChild(*DosGetEnv("PATH")), started);
  // any other DOS PATH: its entries, then those outside every drive, once each
  EXPECT_EQ(HostPathForChild("C:\\BIN;C:\\KOB"), c_ + "/bin:" + c_ + "/kob:/usr/bin:/opt/none");
  DosSetEnv("PATH", "C:\\KOB");
  EXPECT_TRUE(HostHas("PATH=" + c_ + "/kob:/usr/bin:/opt/none"));
}

}  // namespace
