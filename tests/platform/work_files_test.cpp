// Work directories of the companion programs: where they are made, that each is new and
// only the user's own, and that removing one removes nothing else.
#include "platform/work_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/dos_types.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform_fixture.h"
#include "support/environment_guard.h"

namespace {

class WorkFiles : public TwoDrives {
 protected:
  void SetUp() override {
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) unsetenv(name);
    TwoDrives::SetUp();
  }
  EnvironmentGuard saved_{"TMP", "TEMP", "TMPDIR"};
};

TEST_F(WorkFiles, MadeInTheFirstPlaceACommandLineCanName) {
  Directory("c/MY TMP");
  Directory("c/TEMP");
  Directory("tmp");  // the host's temporary directory, outside every drive
  setenv("TMPDIR", (base_ + "/tmp").c_str(), 1);
  struct Case {
    const char* tmp;  // nullptr: not set
    const char* temp;
    std::string host;  // where the directory is made, under the base
  } cases[] = {
      {"C:\\TEMP", "C:\\MY TMP", "c/TEMP"},
      {"C:\\MY TMP", "C:\\TEMP", "c/TEMP"},  // a blank would split the command line
      {"C:\\NONE", nullptr, "tmp"},
      {nullptr, nullptr, "tmp"},
  };
  for (const Case& c : cases) {
    for (const auto& [name, value] : {std::pair{"TMP", c.tmp}, std::pair{"TEMP", c.temp}}) {
      if (value) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
    InitDrives(true);  // the environment is read again with the drives
    std::string directory, host;
    ASSERT_EQ(DosMakeWorkDirectory(&directory), kDosOk) << c.host;
    ASSERT_TRUE(HostPathOf(directory, &host)) << directory;
    EXPECT_EQ(host.substr(0, host.rfind('/')), base_ + "/" + c.host) << directory;
    struct stat status;
    ASSERT_EQ(stat(host.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << directory;
    DosRemoveWorkDirectory(directory);
    EXPECT_NE(stat(host.c_str(), &status), 0) << directory;
  }
}

TEST_F(WorkFiles, EachIsNewAndOnlyWhatWasMadeIsRemoved) {
  Directory("tmp");
  setenv("TMPDIR", (base_ + "/tmp").c_str(), 1);
  InitDrives(true);
  std::string first, second;
  ASSERT_EQ(DosMakeWorkDirectory(&first), kDosOk);
  ASSERT_EQ(DosMakeWorkDirectory(&second), kDosOk);
  EXPECT_NE(first, second);
  // The temporary directory lies outside every drive: it has a drive of its own.
  EXPECT_EQ(first.substr(1, 2), ":\\");
  EXPECT_NE(first[0], 'C');
  EXPECT_NE(first[0], 'D');
  DosHandle handle;
  ASSERT_EQ(DosCreate((first + "\\zidid.lst").c_str(), 0, &handle), kDosOk);
  DosClose(handle);
  Write("tmp/mine.txt", "mine");
  const std::string parent = first.substr(0, first.rfind('\\'));
  DosRemoveWorkDirectory(parent);  // not one of the work directories: it stays
  DosRemoveWorkDirectory(first);
  EXPECT_FALSE(DosDirectoryExists(first.c_str()));
  EXPECT_TRUE(DosDirectoryExists(second.c_str()));
  EXPECT_EQ(Read("tmp/mine.txt"), "mine");
  DosRemoveAllWorkDirectories();
  EXPECT_FALSE(DosDirectoryExists(second.c_str()));
  EXPECT_TRUE(HostExists("tmp"));
}

}  // namespace
