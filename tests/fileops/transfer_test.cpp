// Where a copy goes and how its bytes get there: the destination worked out from what
// was typed, and the copy that replaces a file only once it is whole.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <array>

#include "fileops/copy_file.h"
#include "fileops/transfer_paths.h"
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
      {"D:", "D:DATA.TAR.GZ", 'D', ""},  // drive D's current directory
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

}  // namespace
