// Where a copy goes and how its bytes get there: the destination worked out from what
// was typed, and the copy that replaces a file only once it is whole.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "fileops/copy_file.h"
#include "fileops/file_transfer.h"
#include "fileops/transfer_paths.h"
#include "platform/copy_data.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/headless_screen.h"
#include "platform/platform_fixture.h"
#include "screen/keys.h"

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

namespace {

// The bytes of a host file at `offset`, `count` of them.
std::string HostBytes(const std::string& path, off_t offset, size_t count) {
  std::string bytes(count, '\0');
  const int fd = open(path.c_str(), O_RDONLY);
  const ssize_t got = pread(fd, bytes.data(), count, offset);
  close(fd);
  bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return bytes;
}

// Writes `text` at `offset` of a host file, creating it; `size` sets its length.
void WriteAt(const std::string& path, off_t offset, const std::string& text, off_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, text.data(), text.size(), offset), static_cast<ssize_t>(text.size()));
  ASSERT_EQ(ftruncate(fd, size), 0);
  close(fd);
}

int gRefusal = 0;
int gCopyCalls = 0;
long RefusingCopyRange(int, int64_t*, int, int64_t*, uint64_t) {
  ++gCopyCalls;
  errno = gRefusal;
  return -1;
}

struct CopyRangeRestored {
  ~CopyRangeRestored() { SetCopyRangeCallForTest(nullptr); }
};

}  // namespace

TEST_F(Transfer, FilesWithHolesKeepSizeContentAndHolesAlsoWhenTheKernelCopyIsRefused) {
  constexpr off_t kMiB = 1 << 20;
  constexpr off_t kGiB = off_t{1} << 30;
  struct Piece {
    off_t offset;
    std::string text;
  };
  struct Case {
    const char* name;
    off_t size;
    std::vector<Piece> pieces;
    int refusal;  // what copy_file_range answers; 0: the host's own
  };
  const std::string middle(3 * kMiB, 'm');
  const std::vector<Case> cases = {
      {"holes between and after", 40 * kMiB, {{0, "head"}, {17 * kMiB, middle}}, 0},
      {"only a hole", 8 * kMiB, {}, 0},
      {"5 GB sparse", 5 * kGiB, {{4096, "near"}, {4 * kGiB + 7, "far"}, {5 * kGiB - 3, "end"}}, 0},
      {"another filesystem", 40 * kMiB, {{0, "head"}, {17 * kMiB, middle}}, EXDEV},
      {"no kernel copy", 5 * kGiB, {{4096, "near"}, {4 * kGiB + 7, "far"}}, EOPNOTSUPP},
      {"no such call", 3 * kMiB + 5, {{0, std::string(3 * kMiB + 5, 'f')}}, ENOSYS},
  };
  CopyRangeRestored restored;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink((c_ + "/S.DAT").c_str());
    unlink((d_ + "/S.DAT").c_str());
    Write("d/S.DAT", "the old file");
    for (const Piece& piece : c.pieces) WriteAt(c_ + "/S.DAT", piece.offset, piece.text, c.size);
    if (c.pieces.empty()) WriteAt(c_ + "/S.DAT", 0, "", c.size);
    gRefusal = c.refusal;
    gCopyCalls = 0;
    SetCopyRangeCallForTest(c.refusal ? RefusingCopyRange : nullptr);
    ASSERT_EQ(CopyFileReplacing("C:\\S.DAT", "D:\\S.DAT").failure, CopyFailure::kNone);
    SetCopyRangeCallForTest(nullptr);
    if (c.refusal && !c.pieces.empty()) {
      EXPECT_GT(gCopyCalls, 0);  // asked, refused, and copied the plain way
    }
    struct stat source, copy;
    ASSERT_EQ(stat((c_ + "/S.DAT").c_str(), &source), 0);
    ASSERT_EQ(stat((d_ + "/S.DAT").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_size, c.size);
    // no more disk than the source takes, a little more where extents are rounded
    EXPECT_LE(copy.st_blocks, source.st_blocks + 2 * 4096 / 512);
    for (const Piece& piece : c.pieces) {
      EXPECT_EQ(HostBytes(d_ + "/S.DAT", piece.offset, piece.text.size()) == piece.text, true)
          << "at " << piece.offset;
      // the bytes beside each piece are the hole's zeros
      if (piece.offset > 0) {
        EXPECT_EQ(HostBytes(d_ + "/S.DAT", piece.offset - 1, 1), std::string(1, '\0'));
      }
    }
    EXPECT_EQ(EntriesIn(d_), 1);
  }
  unlink((c_ + "/S.DAT").c_str());
  unlink((d_ + "/S.DAT").c_str());
}

TEST_F(Transfer, ACopyStoppedByItsWatcherChangesNothing) {
  Write("c/BIG.DAT", std::string(40 << 20, 'b'));
  Write("d/BIG.DAT", "the old file");
  std::vector<std::pair<uint64_t, uint64_t>> reports;
  const CopyResult result =
      CopyFileReplacing("C:\\BIG.DAT", "D:\\BIG.DAT", [&](uint64_t copied, uint64_t total) {
        reports.emplace_back(copied, total);
        return reports.size() < 2;
      });
  EXPECT_EQ(result.failure, CopyFailure::kStopped);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].second, uint64_t{40} << 20);
  EXPECT_LT(reports[0].first, reports[1].first);
  EXPECT_EQ(Read("d/BIG.DAT"), "the old file");
  EXPECT_EQ(EntriesIn(d_), 1);
}

namespace {

// A copy that takes its time: each call of the kernel copy waits 20 ms and moves at most
// 256 KiB. Once the dialog shows the progress line, the user presses Esc.
struct SlowCopy {
  static inline std::string to;        // the TO: line when the copy began
  static inline std::string progress;  // the progress line the user saw
  static inline bool pressed = false;
  static long Call(int in, int64_t* inOffset, int out, int64_t* outOffset, uint64_t count) {
    if (to.empty()) to = HeadlessRow(12);
    if (!pressed && HeadlessRow(13).find("BYTES") != std::string::npos) {
      progress = HeadlessRow(13);
      HeadlessPushKeys({kKeyEsc});
      pressed = true;
    }
    usleep(20000);
    loff_t from = *inOffset, at = *outOffset;
    const ssize_t copied =
        copy_file_range(in, &from, out, &at, std::min<uint64_t>(count, 256 << 10), 0);
    if (copied > 0) *inOffset = from, *outOffset = at;
    return copied;
  }
};

}  // namespace

TEST_F(Transfer, ALongCopyShowsItsProgressAndEscStopsItLeavingTheOldFileWhole) {
  HeadlessStart(25);
  Write("c/BIG.DAT", std::string(20 << 20, 'b'));
  Write("d/BIG.DAT", "the old file");
  CopyRangeRestored restored;
  SetCopyRangeCallForTest(SlowCopy::Call);
  std::string box;
  HeadlessOnKeyWait([&] {
    for (int row = 0; row < 25; ++row) box += HeadlessRow(row) + "\n";
  });
  HeadlessPushKeys({'x'});  // typed ahead: the dialog discards it
  HeadlessPushKeys({'D', ':', '\\', 'B', 'I', 'G', '.', 'D', 'A', 'T', kKeyEnter});
  HeadlessPushKeys({'Y'});
  EXPECT_EQ(FileTransfer("C:\\BIG.DAT", kTransferCopy), kTransferStopped);
  HeadlessOnKeyWait(nullptr);
  EXPECT_NE(SlowCopy::to.find("D:\\BIG.DAT"), std::string::npos) << SlowCopy::to;
  EXPECT_NE(SlowCopy::progress.find(" OF 20,971,520 BYTES ("), std::string::npos)
      << SlowCopy::progress;
  EXPECT_NE(box.find("STOPPED - NO FILE WAS CHANGED"), std::string::npos) << box;
  EXPECT_EQ(Read("d/BIG.DAT"), "the old file");
  EXPECT_EQ(EntriesIn(d_), 1);
  struct stat source;
  ASSERT_EQ(stat((c_ + "/BIG.DAT").c_str(), &source), 0);
  EXPECT_EQ(source.st_size, 20 << 20);
}
