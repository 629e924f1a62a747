#include "launch/path_analysis.h"

#include "drive_fixture.h"
#include "platform/drives.h"

namespace {

class PathAnalysisTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    MakeDirectory('C', "DOS");
    MakeDirectory('C', "WORK/SUB");
    MakeDirectory('C', "RO");
    WriteFile('C', "WORK/X.EXE", "x");
    chmod(Host('C', "RO").c_str(), 0555);
    ASSERT_EQ(DosChangeDirectory("C:\\WORK\\SUB"), 0);
  }
};

struct AnalysisCase {
  const char* path;
  int mode;
  int result;
  const char* full;
};

TEST_F(PathAnalysisTest, SplitsChecksAndCanonicalises) {
  const AnalysisCase cases[] = {
      // one level up from the drive's current directory, in canonical form
      {"C:..\\X.EXE", kAnalyzeProgram,
       kPathDrive | kPathDirectory | kPathName | kPathExtension | kPathFileExists | kPathArchive,
       "C:\\WORK\\X.EXE"},
      // three dots are two levels up: the root, which is a directory
      {"...", kAnalyzeDirectory, kPathDirectory | kPathIsDirectory, "C:\\"},
      // long names stay whole; the extension follows the last dot
      {"ABCDEFGHIJ.TEXT", kAnalyzeProgram, kPathName | kPathExtension,
       "C:\\WORK\\SUB\\ABCDEFGHIJ.TEXT"},
      {"A.TAR.GZ", kAnalyzeProgram, kPathName | kPathExtension, "C:\\WORK\\SUB\\A.TAR.GZ"},
      // a directory named without a backslash: a directory in mode 0, a name in mode 1
      {"C:\\DOS", kAnalyzeDirectory, kPathDrive | kPathDirectory | kPathIsDirectory, "C:\\DOS\\"},
      {"C:\\DOS", kAnalyzeProgram, kPathDrive | kPathDirectory | kPathName, "C:\\DOS"},
      {"C:\\RO", kAnalyzeDirectory, kPathDrive | kPathDirectory | kPathIsDirectory | kPathReadOnly,
       "C:\\RO\\"},
      {"C:\\", kAnalyzeDirectory, kPathDrive | kPathDirectory | kPathIsDirectory, "C:\\"},
      {"C:/DOS/", kAnalyzeDirectory, kPathDrive | kPathDirectory | kPathIsDirectory, "C:\\DOS\\"},
      {"  *.TXT", kAnalyzeProgram, kPathWildcards | kPathName | kPathExtension,
       "C:\\WORK\\SUB\\*.TXT"},
      {"..X", kAnalyzeProgram, kPathBadDots, ""},
      {"1:X", kAnalyzeProgram, kPathBadDrive, ""},
      {"R:X", kAnalyzeProgram, kPathDriveUnreadable, ""},
      {"C:\\NOPE\\X", kAnalyzeProgram, kPathNoDirectory, ""},
      {"Q:\\X", kAnalyzeProgram, kPathCriticalError, ""},
      {"C:\\AAAAAAAAAAAAAAAAAAAA\\BBBBBBBBBBBBBBBBBBBB\\CCCCCCCCCCCCCCCCCCCC\\DDDD\\X",
       kAnalyzeProgram, kPathTooLong, ""},
  };
  for (const AnalysisCase& c : cases) {
    PathParts parts;
    std::string full = "not touched";
    EXPECT_EQ(AnalyzePath(c.path, c.mode, &parts, &full), c.result) << c.path;
    EXPECT_EQ(full, c.full) << c.path;
  }
  // Every analysis puts the drive's current directory back.
  std::string current;
  ASSERT_EQ(DosGetCurrentDirectory('C', &current), 0);
  EXPECT_EQ(current, "C:\\WORK\\SUB");
}

TEST_F(PathAnalysisTest, TheSameStringMayBePathAndFullPath) {
  std::string path = "..\\X.EXE";
  PathParts parts;
  ASSERT_GT(AnalyzePath(path, kAnalyzeProgram, &parts, &path), 0);
  EXPECT_EQ(path, "C:\\WORK\\X.EXE");
  EXPECT_EQ(parts.drive, "C:");
  EXPECT_EQ(parts.directory, "\\WORK\\");
  EXPECT_EQ(parts.name, "X");
  EXPECT_EQ(parts.extension, ".EXE");
}

TEST_F(PathAnalysisTest, PlainFilesAndHostProgramsWithoutExtension) {
  EXPECT_TRUE(IsPlainFile("C:\\WORK\\X.EXE"));
  EXPECT_FALSE(IsPlainFile("C:\\DOS"));
  EXPECT_FALSE(IsPlainFile("C:\\WORK\\NONE.EXE"));
  // A host executable without extension answers to its name with .EXE; a plain file
  // without extension does not.
  WriteFile('C', "tool", "#!/bin/true\n", true);
  WriteFile('C', "notes", "text");
  EXPECT_TRUE(IsPlainFile("C:\\TOOL.EXE"));
  EXPECT_FALSE(IsPlainFile("C:\\NOTES.EXE"));
  PathParts parts;
  std::string full;
  EXPECT_EQ(AnalyzePath("C:\\TOOL.EXE", kAnalyzeProgram, &parts, &full) & kPathFileExists,
            kPathFileExists);
}

}  // namespace
