#include "platform/host_paths.h"

#include <dirent.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/name_map.h"
#include "platform_fixture.h"

namespace {

// Every host entry below a directory, depth first.
void Walk(const std::string& directory, const std::function<void(const std::string&)>& visit) {
  DIR* dir = opendir(directory.c_str());
  ASSERT_NE(dir, nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = directory + "/" + name;
    visit(path);
    if (entry->d_type == DT_DIR) Walk(path, visit);
  }
  closedir(dir);
}

class HostPaths : public TwoDrives {
 protected:
  void SetUp() override {
    TwoDrives::SetUp();
    for (const char* name :
         {"c/Makefile", "c/makefile", "c/MAKEFILE~1", "c/Report.pdf", "c/report.pdf",
          "c/with blank.txt", "c/caf\xC3\xA9.txt", "c/bad\xFF.txt", "c/bad\xFE.txt", "c/nul.txt",
          "c/con", "c/\xE4\xB8\xAD.txt", "c/\xE6\x96\x87.txt", "c/.hidden", "c/back\\slash",
          "c/data.tar.gz"})
      Write(name, name);
    Directory("c/Sub Dir");
    Write("c/Sub Dir/inner.TXT", "inner");
    Directory("d/other");
    Write("d/other/x", "x");
  }
};

TEST_F(HostPaths, DosNamesAreUpperCaseWholeAndUnique) {
  const std::map<std::string, std::string> expected = {
      {"MAKEFILE~1", "MAKEFILE~1"},  // the host name itself keeps it, ...
      {"Makefile", "MAKEFILE"},      // ... the first in byte order keeps the plain name, ...
      {"makefile", "MAKEFILE~2"},    // ... the rest take the lowest free tail
      {"Report.pdf", "REPORT.PDF"},
      {"report.pdf", "REPORT~1.PDF"},
      {"with blank.txt", "WITH BLANK.TXT"},
      {"caf\xC3\xA9.txt", "CAF\x82.TXT"},
      {"bad\xFE.txt", "BAD_.TXT"},
      {"bad\xFF.txt", "BAD_~1.TXT"},
      {"nul.txt", "NUL~1.TXT"},  // a device name would hide the file
      {"con", "CON~1"},
      {"\xE4\xB8\xAD.txt", "_.TXT"},
      {"\xE6\x96\x87.txt", "_~1.TXT"},
      {".hidden", ".HIDDEN"},
      {"back\\slash", "BACK_SLASH"},
      {"data.tar.gz", "DATA.TAR.GZ"},
      {"Sub Dir", "SUB DIR"},
  };
  for (const auto& [host, dos] : expected) {
    std::string dosPath, hostPath;
    ASSERT_TRUE(DosPathOf(c_ + "/" + host, &dosPath)) << host;
    EXPECT_EQ(dosPath, "C:\\" + dos) << host;
    ASSERT_TRUE(HostPathOf("c:\\" + dos, &hostPath)) << dos;
    EXPECT_EQ(hostPath, c_ + "/" + host) << dos;
  }
}

// Trying a name's spellings finds the entry the directory's listing gives that DOS name,
// and leaves to the listing the names other host names or a tail could give.
TEST_F(HostPaths, ProbingSpellingsFindsWhatTheListingNames) {
  Directory("probe");
  for (const char* name : {"probe/kOB.CFG", "probe/Kob.cfg", "probe/a.b", "probe/_.txt"})
    Write(name, name);
  ASSERT_EQ(symlink("nowhere", (base_ + "/probe/ln.txt").c_str()), 0);
  const std::string directory = base_ + "/probe";
  const struct {
    const char* dosName;
    ProbedName probed;
    const char* hostName;
  } cases[] = {
      {"KOB.CFG", ProbedName::kFound, "Kob.cfg"},  // the first spelling in byte order
      {"A.B", ProbedName::kFound, "a.b"},
      {"LN.TXT", ProbedName::kFound, "ln.txt"},  // a link to nothing is an entry too
      {"NONE.X", ProbedName::kAbsent, ""},
      {"_.TXT", ProbedName::kUnsuited, ""},      // "_" may stand for any character
      {"KOB~1.CFG", ProbedName::kUnsuited, ""},  // a tail
      {"NUL.CFG", ProbedName::kUnsuited, ""},    // a device
      {"SEVENLT", ProbedName::kUnsuited, ""},    // too many spellings
      {"..", ProbedName::kUnsuited, ""},
  };
  const std::shared_ptr<const DirectoryMap> map = ListDirectory(directory);
  ASSERT_NE(map, nullptr);
  for (const auto& c : cases) {
    std::string hostName;
    EXPECT_EQ(ProbeDosName(directory, c.dosName, &hostName), c.probed) << c.dosName;
    if (c.probed == ProbedName::kUnsuited) continue;
    EXPECT_EQ(hostName, c.hostName) << c.dosName;
    const NameMapEntry* listed = map->FindDos(c.dosName);
    EXPECT_EQ(listed ? std::string(listed->hostName) : "", hostName) << c.dosName;
  }
}

TEST_F(HostPaths, EveryEntryOfATreeComesBackAsTheSameFile) {
  int entries = 0;
  for (const std::string& root : {c_, d_}) {
    Walk(root, [&](const std::string& host) {
      std::string dos, back;
      ASSERT_TRUE(DosPathOf(host, &dos)) << host;
      ASSERT_TRUE(HostPathOf(dos, &back)) << dos;
      EXPECT_EQ(back, host);
      ++entries;
    });
  }
  EXPECT_EQ(entries, 20);
}

TEST_F(HostPaths, PathsResolveRelativeToEachDrivesCurrentDirectory) {
  std::string host;
  ASSERT_EQ(DosChangeDirectory("C:\\sub dir"), kDosOk);
  ASSERT_EQ(DosSetCurrentDrive('C'), kDosOk);
  ASSERT_TRUE(HostPathOf("INNER.TXT", &host));
  EXPECT_EQ(host, c_ + "/Sub Dir/inner.TXT");
  ASSERT_TRUE(HostPathOf("..\\Sub Dir\\.\\inner.txt", &host));
  EXPECT_EQ(host, c_ + "/Sub Dir/inner.TXT");
  ASSERT_TRUE(HostPathOf("D:other/X", &host));
  EXPECT_EQ(host, d_ + "/other/x");
  // A last part that does not exist is the name to create, as written.
  ASSERT_TRUE(HostPathOf("C:\\New.Txt", &host));
  EXPECT_EQ(host, c_ + "/New.Txt");
  EXPECT_FALSE(HostPathOf("C:\\missing\\x", &host));
  EXPECT_FALSE(HostPathOf("C:\\MAKEFILE\\x", &host));  // a file is no directory
  EXPECT_FALSE(HostPathOf("Q:\\x", &host));
  EXPECT_FALSE(HostPathOf("C:\\..", &host));
  ASSERT_TRUE(HostPathOf("C:\\SUB DIR\\NUL.TXT", &host));
  EXPECT_EQ(host, "/dev/null");
  std::string dos;
  EXPECT_FALSE(DosPathOf("/proc/self", &dos));
}

TEST_F(HostPaths, AMapFollowsChangesMadeBehindTheProgramsBack) {
  // Old enough that the listing is kept: only the directory's changed time can tell.
  usleep(120'000);
  std::string host;
  ASSERT_TRUE(HostPathOf("C:\\REPORT~1.PDF", &host));
  ASSERT_TRUE(HostPathOf("C:\\REPORT~1.PDF", &host));
  EXPECT_EQ(host, c_ + "/report.pdf");
  // Another program removes the first spelling: the survivor takes the plain name.
  ASSERT_EQ(unlink((c_ + "/Report.pdf").c_str()), 0);
  ASSERT_TRUE(HostPathOf("C:\\REPORT.PDF", &host));
  EXPECT_EQ(host, c_ + "/report.pdf");
}

// Descriptors of this process that are change-notification instances.
int NotificationDescriptors() {
  int count = 0;
  DIR* fds = opendir("/proc/self/fd");
  while (dirent* entry = readdir(fds)) {
    char target[64] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    if (readlink(link.c_str(), target, sizeof target - 1) > 0 &&
        std::string(target) == "anon_inode:inotify")
      ++count;
  }
  closedir(fds);
  return count;
}

TEST_F(HostPaths, OnlyAProgramThatAsksWatchesDirectoriesAndBothFollowChanges) {
  // the Browser asks; a search that only lists its hits never does, and its exit stays
  // as quick as a program's that set no watch
  for (const bool watching : {false, true}) {
    SCOPED_TRACE(watching ? "watching" : "not watching");
    if (watching) DosWatchDirectoryChanges();
    Write("c/Twice.txt");
    Write("c/twice.TXT");
    usleep(120'000);  // old enough that an unwatched listing is kept
    std::string host;
    ASSERT_TRUE(HostPathOf("C:\\SUB DIR\\NUL.TXT", &host));
    ASSERT_TRUE(HostPathOf("C:\\TWICE~1.TXT", &host));
    EXPECT_EQ(host, c_ + "/twice.TXT");
    EXPECT_EQ(NotificationDescriptors(), watching ? 1 : 0);
    ASSERT_EQ(unlink((c_ + "/Twice.txt").c_str()), 0);
    ASSERT_TRUE(HostPathOf("C:\\TWICE.TXT", &host));
    EXPECT_EQ(host, c_ + "/twice.TXT");
    unlink(host.c_str());
  }
}

}  // namespace
