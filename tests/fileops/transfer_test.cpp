// Where a copy goes and how its bytes get there: the destination worked out from what
// was typed, and the copy that replaces a file only once it is whole.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>

#include "fileops/copy_file.h"
#include "fileops/transfer_paths.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/platform_fixture.h"

namespace {

using Transfer = TwoDrives;

TEST_F(Transfer, DestinationsTakeWhatIsMissingFromTheSource) {
  Directory("d/BAK");
  struct Case {
    const char* typed;
    const char* destination;
    char drive;
    const char* directory;
  };
  const Case cases[] = {
      {"D:", "D:\\DATA.TAR.GZ", 'D', "\\"},  // drive D's current directory, in full
      {"D:\\", "D:\\DATA.TAR.GZ", 'D', "\\"},
      {"D:\\BAK\\", "D:\\BAK\\DATA.TAR.GZ", 'D', "\\BAK\\"},
      {"D:\\BAK\\X.*", "D:\\BAK\\X.GZ", 'D', "\\BAK\\"},
      {"D:\\BAK\\*.ZIP", "D:\\BAK\\DATA.TAR.ZIP", 'D', "\\BAK\\"},  // the name ends at the last dot
      {"D:\\A VERY LONG NAME INDEED", "D:\\A VERY LONG NAME INDEED.GZ", 'D', "\\"},  // never cut
      {"\\TMP", "\\TMP.GZ", 0, "\\"},
  };
  for (const Case& c : cases) {
    RememberedPlace place;
    EXPECT_EQ(ResolveDestination(c.typed, "C:\\DOC\\DATA.TAR.GZ", &place), c.destination)
        << c.typed;
    EXPECT_EQ(place.drive, c.drive) << c.typed;
    EXPECT_EQ(place.directory, c.directory) << c.typed;
  }
  // a current directory below the root shows where the copy goes
  ASSERT_EQ(DosChangeDirectory("D:\\BAK"), kDosOk);
  ASSERT_EQ(DosChangeDirectory("C:\\"), kDosOk);
  for (const char* typed : {"D:", "D:."}) {
    RememberedPlace place;
    EXPECT_EQ(ResolveDestination(typed, "C:\\DOC\\A.TXT", &place), "D:\\BAK\\A.TXT") << typed;
    EXPECT_EQ(place.directory, "\\BAK\\") << typed;
  }
}

int EntriesIn(const std::string& host) {
  int count = 0;
  DIR* dir = opendir(host.c_str());
  while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
  closedir(dir);
  return count;
}

TEST_F(Transfer, CopyReplacesOnlyWhenWholeAndLeavesNothingBehindOnFailure) {
  Write("c/Notes.txt", "new text");
  Write("d/NOTES.TXT", "old");
  utimensat(AT_FDCWD, (c_ + "/Notes.txt").c_str(),
            std::array<timespec, 2>{{{826806600, 0}, {826806600, 0}}}.data(), 0);
  ASSERT_EQ(CopyFileReplacing("C:\\NOTES.TXT", "D:\\NOTES.TXT").failure, CopyFailure::kNone);
  EXPECT_EQ(Read("d/NOTES.TXT"), "new text");  // the replaced entry keeps its name
  EXPECT_EQ(EntriesIn(d_), 1);
  struct stat status;
  ASSERT_EQ(stat((d_ + "/NOTES.TXT").c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, 826806600);

  // a new name taken from the source keeps its spelling
  Directory("d/new");
  ASSERT_EQ(CopyFileReplacing("C:\\NOTES.TXT", "D:\\NEW\\NOTES.TXT").failure, CopyFailure::kNone);
  EXPECT_EQ(Read("d/new/Notes.txt"), "new text");

  CopyResult result = CopyFileReplacing("C:\\NONE.TXT", "D:\\NONE.TXT");
  EXPECT_EQ(result.failure, CopyFailure::kSource);
  EXPECT_EQ(result.error, kDosFileNotFound);
  result = CopyFileReplacing("C:\\NOTES.TXT", "D:\\NODIR\\NOTES.TXT");
  EXPECT_EQ(result.failure, CopyFailure::kDestination);
  EXPECT_EQ(result.error, kDosPathNotFound);
  // a read-only file is not replaced, and the copy made for it goes again
  ASSERT_EQ(DosSetAttributes("D:\\NOTES.TXT", kAttrReadOnly), kDosOk);
  result = CopyFileReplacing("C:\\NOTES.TXT", "D:\\NOTES.TXT");
  EXPECT_EQ(result.failure, CopyFailure::kDestination);
  EXPECT_EQ(result.error, kDosAccessDenied);
  EXPECT_EQ(EntriesIn(d_), 2);  // NOTES.TXT and new
}

TEST_F(Transfer, NewCopiesTakeTheSourcesBitsAndReplacedFilesKeepTheirOwnersAndBits) {
  struct Case {
    mode_t source;
    mode_t umask;
    bool replaces;  // D:\F.TXT exists, mode 0640, owned by 1234:5678
    mode_t result;
  };
  const Case cases[] = {
      {0600, 022, false, 0600},  // never readable by others on the way
      {0644, 077, false, 0600}, {0755, 022, false, 0755}, {0444, 022, false, 0444},
      {0600, 022, true, 0640},  {0644, 077, true, 0640},
  };
  const bool root = geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.source << " umask " << c.umask
                                    << (c.replaces ? " replacing" : ""));
    unlink((d_ + "/F.TXT").c_str());
    Write("c/F.TXT", "data");
    chmod((c_ + "/F.TXT").c_str(), c.source);
    uid_t owner = geteuid();
    gid_t group = getegid();
    if (c.replaces) {
      Write("d/F.TXT", "old");
      chmod((d_ + "/F.TXT").c_str(), 0640);
      if (root && chown((d_ + "/F.TXT").c_str(), 1234, 5678) == 0) owner = 1234, group = 5678;
    }
    const mode_t saved = umask(c.umask);
    const CopyResult result = CopyFileReplacing("C:\\F.TXT", "D:\\F.TXT");
    umask(saved);
    ASSERT_EQ(result.failure, CopyFailure::kNone);
    struct stat status;
    ASSERT_EQ(stat((d_ + "/F.TXT").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.result);
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
    EXPECT_EQ(Read("d/F.TXT"), "data");
    chmod((c_ + "/F.TXT").c_str(), 0644);
  }
}

// Stops this process at its first attempt to write past the file-size limit: the
// copy is then under way, with its file open in the destination's directory.
void StopAtTheLimit(int) {
  raise(SIGSTOP);
}

TEST_F(Transfer, ACopyEndedBySignalLeavesNothingAndTheOldFileStays) {
  Write("c/BIG.DAT", std::string(1 << 20, 'b'));
  for (const bool replaces : {false, true}) {
    SCOPED_TRACE(replaces ? "replacing D:\\BIG.DAT" : "a new D:\\BIG.DAT");
    if (replaces) Write("d/BIG.DAT", "the old file");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, StopAtTheLimit);
      const rlimit small = {64 * 1024, 64 * 1024};
      setrlimit(RLIMIT_FSIZE, &small);
      CopyFileReplacing("C:\\BIG.DAT", "D:\\BIG.DAT");
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the copy ended before it was stopped";
    kill(child, SIGTERM);
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(EntriesIn(d_), replaces ? 1 : 0);
    if (replaces) {
      EXPECT_EQ(Read("d/BIG.DAT"), "the old file");
    }
    EXPECT_EQ(Read("c/BIG.DAT"), std::string(1 << 20, 'b'));
  }
}

}  // namespace
