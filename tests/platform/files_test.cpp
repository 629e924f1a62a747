/*
 * Tests the DOS-style file calls on the two-drive fixture, where drives C: and D: are the host
 * directories c_ and d_. The fixture's Write, Read, Directory and HostExists work directly on host
 * paths. WriteText and ReadText go only through the DOS calls, so each test can check on the host
 * side what those calls actually did. The cases cover case-blind name lookup with tailed names
 * such as MAKEFILE~1, the rules of rename and replace, copies that keep the host spelling, device
 * names, printer commands, redirection of the standard handles, attributes from mode bits and from
 * user.DOSATTRIB, and packed DOS timestamps.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

#include "platform/clock.h"
#include "platform/host_paths.h"
#include "platform_fixture.h"

namespace {

using Files = TwoDrives;

// Returns the first failure among create, write and close. The handle is closed even when the
// write fails, and a write error takes precedence over the close result.
int WriteText(const char* path, const std::string& text) {
  DosHandle handle;
  if (int error = DosCreate(path, 0, &handle)) return error;
  size_t done;
  const int error = DosWrite(handle, text.data(), text.size(), &done);
  const int closed = DosClose(handle);
  return error ? error : closed;
}

// Reads at most 4096 bytes with a single DosRead. A failed open yields the marker text, and a read
// that sets nothing leaves done at 0, which yields an empty string.
std::string ReadText(const char* path) {
  DosHandle handle;
  if (DosOpen(path, kOpenRead, &handle) != kDosOk) return "<cannot open>";
  std::string text(4096, '\0');
  size_t done = 0;
  DosRead(handle, text.data(), text.size(), &done);
  DosClose(handle);
  return text.substr(0, done);
}

TEST_F(Files, CreateWriteSeekReadAndTheCaseOfNewNames) {
  ASSERT_EQ(WriteText("C:\\kob.lst", "hello world"), kDosOk);
  EXPECT_EQ(Read("c/kob.lst"), "hello world");           // created as the program wrote it
  ASSERT_EQ(WriteText("C:\\KOB.LST", "again"), kDosOk);  // the same file, whatever the case
  EXPECT_EQ(ReadText("c:\\KOB.lst"), "again");
  // The open matched the existing kob.lst, so no second host file with the upper-case spelling
  // appears.
  EXPECT_FALSE(HostExists("c/KOB.LST"));

  DosHandle handle;
  ASSERT_EQ(DosOpen("c:\\Kob.Lst", kOpenReadWrite, &handle), kDosOk);
  // File handles come after the five predefined DOS handles.
  EXPECT_GE(handle, 5);
  int64_t position;
  // "again" is 5 bytes, so -2 from the end gives position 3.
  ASSERT_EQ(DosSeek(handle, -2, kSeekEnd, &position), kDosOk);
  EXPECT_EQ(position, 3);
  size_t done;
  // The file is now "aga!!". Seeking to 1 and writing zero bytes then cuts it to 1 byte.
  ASSERT_EQ(DosWrite(handle, "!!", 2, &done), kDosOk);
  ASSERT_EQ(DosSeek(handle, 1, kSeekStart, &position), kDosOk);
  ASSERT_EQ(DosWrite(handle, "", 0, &done), kDosOk);  // a write of nothing cuts the file
  uint64_t size;
  ASSERT_EQ(DosGetFileSize(handle, &size), kDosOk);
  EXPECT_EQ(size, 1u);
  ASSERT_EQ(DosClose(handle), kDosOk);
  // The first close freed the handle, so a second close fails.
  EXPECT_EQ(DosClose(handle), kDosInvalidHandle);

  EXPECT_EQ(DosCreateNew("C:\\KOB.LST", 0, &handle), kDosFileExists);
  EXPECT_EQ(DosOpen("C:\\NONE.TXT", kOpenRead, &handle), kDosFileNotFound);
  EXPECT_EQ(DosOpen("C:\\NODIR\\NONE.TXT", kOpenRead, &handle), kDosPathNotFound);
  // A directory such as the root cannot be opened as a file.
  EXPECT_EQ(DosOpen("C:\\", kOpenRead, &handle), kDosAccessDenied);
  EXPECT_EQ(DosOpen("Q:\\X", kOpenRead, &handle), kDosInvalidDrive);
  ASSERT_EQ(DosOpen("C:\\KOB.LST", kOpenRead, &handle), kDosOk);
  EXPECT_EQ(DosWrite(handle, "x", 1, &done), kDosAccessDenied);
  DosClose(handle);
}

TEST_F(Files, DeleteAndRenameHitExactlyTheFileTheNameMapsTo) {
  Write("c/Makefile", "upper");
  Write("c/makefile", "lower");
  // Both host names map to MAKEFILE. The one earlier in byte order ("Makefile") keeps the plain
  // name and the other gets the ~1 tail, so only makefile is deleted.
  ASSERT_EQ(DosDelete("C:\\MAKEFILE~1"), kDosOk);
  EXPECT_TRUE(HostExists("c/Makefile"));
  EXPECT_FALSE(HostExists("c/makefile"));

  Directory("c/sub");
  // A new name given in capitals keeps the source's host spelling, while an explicit new name such
  // as Rules.mk is used as written.
  ASSERT_EQ(DosRename("C:\\MAKEFILE", "C:\\SUB\\MAKEFILE"), kDosOk);  // keeps its spelling
  EXPECT_EQ(Read("c/sub/Makefile"), "upper");
  ASSERT_EQ(DosRename("C:\\SUB\\MAKEFILE", "C:\\SUB\\Rules.mk"), kDosOk);
  EXPECT_TRUE(HostExists("c/sub/Rules.mk"));
  Write("c/other");
  // RULES.MK matches Rules.mk whatever the case, and an existing target makes the rename fail.
  EXPECT_EQ(DosRename("C:\\OTHER", "C:\\SUB\\RULES.MK"), kDosAccessDenied);  // never replaces
  EXPECT_EQ(DosRename("C:\\OTHER", "D:\\OTHER"), kDosNotSameDevice);
  EXPECT_EQ(DosRename("C:\\NONE", "C:\\X"), kDosFileNotFound);
  EXPECT_EQ(DosDelete("C:\\SUB"), kDosAccessDenied);
  EXPECT_EQ(DosDelete("C:\\NONE"), kDosFileNotFound);

  // Read-only blocks both deleting and re-creating the file. Setting only archive lifts it again.
  ASSERT_EQ(DosSetAttributes("C:\\OTHER", kAttrReadOnly), kDosOk);
  EXPECT_EQ(DosDelete("C:\\OTHER"), kDosAccessDenied);
  DosHandle handle;
  EXPECT_EQ(DosCreate("C:\\OTHER", 0, &handle), kDosAccessDenied);
  ASSERT_EQ(DosSetAttributes("C:\\OTHER", kAttrArchive), kDosOk);
  EXPECT_EQ(DosDelete("C:\\OTHER"), kDosOk);
}

TEST_F(Files, ReplaceByRenameCrossesDrivesOfOneFilesystemAndReplacesOnlyFiles) {
  Write("c/Makefile", "rules");
  Write("c/new", "new");
  Write("d/OLD.TXT", "old");
  // D: lies on the same host filesystem: a rename, whatever the drive letters say
  ASSERT_EQ(DosReplaceByRename("C:\\MAKEFILE", "D:\\MAKEFILE", "C:\\MAKEFILE"), kDosOk);
  EXPECT_EQ(Read("d/Makefile"), "rules");  // the source's spelling
  // The lower-case target matches the existing OLD.TXT, which keeps its host spelling.
  ASSERT_EQ(DosReplaceByRename("C:\\NEW", "D:\\old.txt", nullptr), kDosOk);
  EXPECT_EQ(Read("d/OLD.TXT"), "new");  // the existing entry, replaced in one step
  EXPECT_FALSE(HostExists("c/new"));
  Write("c/third", "3");
  Directory("d/dir");
  // A directory target and a read-only target are both refused, and lines below check that neither
  // source nor target changed.
  EXPECT_EQ(DosReplaceByRename("C:\\THIRD", "D:\\DIR", nullptr), kDosAccessDenied);
  ASSERT_EQ(DosSetAttributes("D:\\OLD.TXT", kAttrReadOnly), kDosOk);
  EXPECT_EQ(DosReplaceByRename("C:\\THIRD", "D:\\OLD.TXT", nullptr), kDosAccessDenied);
  EXPECT_EQ(Read("d/OLD.TXT"), "new");
  EXPECT_EQ(Read("c/third"), "3");
  EXPECT_EQ(DosReplaceByRename("C:\\NONE", "D:\\X", nullptr), kDosFileNotFound);
}

TEST_F(Files, CopiesKeepTheSourceSpellingAndUniqueNamesAreNew) {
  Write("c/ReadMe.md", "text");
  DosHandle handle;
  // The new file takes the source's host spelling, ReadMe.md, not the upper-case target name.
  ASSERT_EQ(DosCreateKeepingName("D:\\README.MD", "C:\\README.MD", 0, &handle), kDosOk);
  DosClose(handle);
  EXPECT_TRUE(HostExists("d/ReadMe.md"));
  std::string first, second;
  // "D:\\" and "D:" both name the root of D:. Each call creates a different new file, and the
  // returned name is fully qualified.
  ASSERT_EQ(DosCreateUnique("D:\\", 0, &handle, &first), kDosOk);
  DosClose(handle);
  ASSERT_EQ(DosCreateUnique("D:", 0, &handle, &second), kDosOk);
  DosClose(handle);
  EXPECT_NE(first, second);
  EXPECT_TRUE(DosFileExists(first.c_str()));
  EXPECT_EQ(first.compare(0, 3, "D:\\"), 0);
}

TEST_F(Files, CopiesKeepTheExactHostNameWhereDosNamesCollide) {
  // Both names convert to SNOW_.TXT: the second is SNOW_~1.TXT. Names code page 437
  // lacks and control characters keep their exact bytes in the new directory.
  struct Case {
    std::string first, second;
  } cases[] = {
      {"snow\u2603.txt", "snow\u2708.txt"},
      {"tab\x01.txt", "tab\x02.txt"},
  };
  for (const Case& c : cases) {
    Write("c/" + c.first, "first");
    Write("c/" + c.second, "second");
    std::string dosName;
    // dosName is the tailed DOS path of the second name. last is its final component, so it
    // carries the ~1 tail.
    ASSERT_TRUE(DosPathOf(c_ + "/" + c.second, &dosName));
    const std::string last = dosName.substr(dosName.rfind('\\') + 1);
    DosHandle handle;
    // The same directory: the source itself is never truncated.
    EXPECT_EQ(DosCreateKeepingName(dosName.c_str(), dosName.c_str(), 0, &handle), kDosAccessDenied);
    EXPECT_EQ(Read("c/" + c.second), "second");
    // Another directory that holds only the other name: a new file beside it.
    Write("d/" + c.first, "other");
    const std::string target = "D:\\" + last;
    ASSERT_EQ(DosCreateKeepingName(target.c_str(), dosName.c_str(), 0, &handle), kDosOk) << last;
    size_t done;
    DosWrite(handle, "copy", 4, &done);
    DosClose(handle);
    EXPECT_EQ(Read("d/" + c.first), "other") << last;
    EXPECT_EQ(Read("d/" + c.second), "copy") << last;
  }
}

TEST_F(Files, SameFileComparesHostFilesNotNames) {
  Write("c/a2.txt", "data");
  Write("c/other.txt", "else");
  ASSERT_EQ(symlink((c_ + "/a2.txt").c_str(), (c_ + "/link2.txt").c_str()), 0);
  ASSERT_EQ(link((c_ + "/a2.txt").c_str(), (d_ + "/hard.txt").c_str()), 0);
  struct Case {
    const char *first, *second;
    bool same;
  } cases[] = {
      {"C:\\A2.TXT", "C:\\LINK2.TXT", true},  // a symbolic link
      {"C:\\A2.TXT", "D:\\HARD.TXT", true},   // a hard link on another drive
      {"C:\\A2.TXT", "c:\\x\\..\\a2.txt", true},
      {"C:\\A2.TXT", "C:\\OTHER.TXT", false},
      {"C:\\A2.TXT", "C:\\NEW.TXT", false},  // does not exist
      {"NUL", "C:\\A2.TXT", false},
  };
  // A device name such as NUL never counts as the same file as a host file.
  for (const Case& c : cases) EXPECT_EQ(DosSameFile(c.first, c.second), c.same) << c.second;
}

TEST_F(Files, ReadOnlyFilesAreNotOpenedForWriting) {
  Write("c/locked.txt", "keep");
  // Mode 0444 is what makes the file read-only here, with no DOS attribute set.
  chmod((c_ + "/locked.txt").c_str(), 0444);
  DosHandle handle;
  EXPECT_EQ(DosOpen("C:\\LOCKED.TXT", kOpenWrite, &handle), kDosAccessDenied);
  EXPECT_EQ(DosOpen("C:\\LOCKED.TXT", kOpenReadWrite, &handle), kDosAccessDenied);
  EXPECT_EQ(DosCreate("C:\\LOCKED.TXT", 0, &handle), kDosAccessDenied);
  ASSERT_EQ(DosOpen("C:\\LOCKED.TXT", kOpenRead, &handle), kDosOk);
  DosClose(handle);
  EXPECT_EQ(Read("c/locked.txt"), "keep");
}

TEST_F(Files, DirectoriesExistenceAndQualifiedPaths) {
  ASSERT_EQ(DosMakeDirectory("C:\\New Dir"), kDosOk);
  EXPECT_TRUE(HostExists("c/New Dir"));
  // The directory already exists in another case, so making it again is refused, and it still
  // tests as a directory and not as a file.
  EXPECT_EQ(DosMakeDirectory("C:\\NEW DIR"), kDosAccessDenied);
  EXPECT_TRUE(DosDirectoryExists("C:\\NEW DIR"));
  EXPECT_FALSE(DosFileExists("C:\\NEW DIR"));
  ASSERT_EQ(DosChangeDirectory("C:\\NEW DIR"), kDosOk);
  // The current directory cannot be removed, so the test changes back to the root before removing
  // it.
  EXPECT_EQ(DosRemoveDirectory("C:\\NEW DIR"), kDosCurrentDirectory);
  ASSERT_EQ(DosChangeDirectory("C:\\"), kDosOk);
  Write("c/New Dir/x");
  EXPECT_EQ(DosRemoveDirectory("C:\\NEW DIR"), kDosAccessDenied);  // not empty
  ASSERT_EQ(DosDelete("C:\\NEW DIR\\X"), kDosOk);
  EXPECT_EQ(DosRemoveDirectory("C:\\NEW DIR"), kDosOk);
  EXPECT_FALSE(HostExists("c/New Dir"));

  std::string full;
  ASSERT_EQ(DosSetCurrentDrive('C'), kDosOk);
  // The current directory of C: is the root after the change above, and the name comes back
  // upper-cased.
  ASSERT_EQ(DosQualifyPath("x.txt", &full), kDosOk);
  EXPECT_EQ(full, "C:\\X.TXT");
  // Forward slashes count as separators. "." is dropped, "b\\.." cancels out, and the trailing
  // backslash goes, all relative to the root of D:.
  ASSERT_EQ(DosQualifyPath("D:a/./b\\..\\c\\", &full), kDosOk);
  EXPECT_EQ(full, "D:\\A\\C");
  // Climbing above the root is reported as path not found.
  EXPECT_EQ(DosQualifyPath("C:\\..", &full), kDosPathNotFound);
  EXPECT_EQ(DosQualifyPath("Q:X", &full), kDosInvalidDrive);
  uint64_t free = 0;
  ASSERT_EQ(DosGetFreeSpace('D', &free), kDosOk);
  EXPECT_GT(free, 0u);
}

TEST_F(Files, DevicesAnswerInEveryDirectory) {
  DosHandle handle;
  size_t done;
  // NUL with an extension, reached through a path that passes through the missing ANY, is still
  // the device, so no host file is created.
  ASSERT_EQ(DosCreate("C:\\ANY\\..\\nul.txt", 0, &handle), kDosOk);
  EXPECT_TRUE(DosIsDevice(handle));
  EXPECT_FALSE(DosIsConsoleInput(handle));  // no prompt is shown to NUL
  ASSERT_EQ(DosWrite(handle, "gone", 4, &done), kDosOk);
  EXPECT_EQ(done, 4u);
  DosClose(handle);
  EXPECT_FALSE(HostExists("c/nul.txt"));

  // Printing goes to the printer command, as UTF-8.
  setenv("KOB_PRINTER", ("cat > '" + base_ + "/printed'").c_str(), 1);
  ASSERT_EQ(DosOpen("LPT2", kOpenWrite, &handle), kDosOk);
  ASSERT_EQ(DosWrite(handle, "caf\x82\r\n", 6, &done), kDosOk);
  ASSERT_EQ(DosClose(handle), kDosOk);
  EXPECT_EQ(Read("printed"), "caf\xC3\xA9\r\n");
  // Standard output put onto a printer: what a child writes to it is printed too.
  DosHandle printer, savedOutput;
  ASSERT_EQ(DosOpen("LPT1", kOpenWrite, &printer), kDosOk);
  // Standard output is saved, replaced by the printer, and the printer handle is closed. A host
  // write to descriptor 1 then still goes to the job.
  ASSERT_EQ(DosDuplicateHandle(1, &savedOutput), kDosOk);
  ASSERT_EQ(DosForceDuplicate(printer, 1), kDosOk);
  ASSERT_EQ(DosClose(printer), kDosOk);  // handle 1 keeps the job going
  ASSERT_EQ(write(1, "child\n", 6), 6);
  // Restoring handle 1 closes the last printer handle and ends the job, so the file is complete
  // before it is read back.
  ASSERT_EQ(DosForceDuplicate(savedOutput, 1), kDosOk);  // the last printer handle goes
  DosClose(savedOutput);
  EXPECT_EQ(Read("printed"), "child\n");

  // The command's nonzero exit status comes back when the handle is closed.
  setenv("KOB_PRINTER", "exit 3", 1);
  ASSERT_EQ(DosOpen("PRN", kOpenWrite, &handle), kDosOk);
  EXPECT_EQ(DosClose(handle), kDosWriteFault);  // a failed print is reported
  // Without a printer command and without lpr, opening a printer fails.
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("KOB_PRINTER", "", 1);
  setenv("PATH", "/nonexistent", 1);
  EXPECT_NE(DosOpen("PRN", kOpenWrite, &handle), kDosOk);
  setenv("PATH", path.c_str(), 1);
  unsetenv("KOB_PRINTER");
}

TEST_F(Files, HandlesDuplicateAndRedirectTheStandardOnes) {
  Write("c/in.txt", "input");
  DosHandle file, saved;
  ASSERT_EQ(DosOpen("C:\\IN.TXT", kOpenRead, &file), kDosOk);
  ASSERT_EQ(DosDuplicateHandle(0, &saved), kDosOk);
  ASSERT_EQ(DosForceDuplicate(file, 0), kDosOk);  // standard input now reads the file
  DosClose(file);
  char buffer[16];
  // Forcing handle 0 also redirects host descriptor 0, so a raw read returns the 5 bytes of
  // "input".
  EXPECT_EQ(read(0, buffer, sizeof buffer), 5);  // the host descriptor 0 follows
  ASSERT_EQ(DosForceDuplicate(saved, 0), kDosOk);
  DosClose(saved);
  // After restoring, DOS handle 0 maps to host descriptor 0 again. An unknown handle maps to -1.
  EXPECT_EQ(HostDescriptorOf(0), 0);
  EXPECT_EQ(HostDescriptorOf(99), -1);
}

TEST_F(Files, AttributesComeFromTheHostUnlessUserDosattribSaysOtherwise) {
  Write("c/plain.txt");
  Write("c/.dot");
  Directory("c/dir");
  uint8_t attributes;
  // Host-derived attributes: a plain file is archive, a dot name adds hidden, a directory is only
  // directory, and mode 0444 adds read-only.
  ASSERT_EQ(DosGetAttributes("C:\\PLAIN.TXT", &attributes), kDosOk);
  EXPECT_EQ(attributes, kAttrArchive);
  ASSERT_EQ(DosGetAttributes("C:\\.DOT", &attributes), kDosOk);
  EXPECT_EQ(attributes, kAttrArchive | kAttrHidden);
  ASSERT_EQ(DosGetAttributes("C:\\DIR", &attributes), kDosOk);
  EXPECT_EQ(attributes, kAttrDirectory);
  chmod((c_ + "/plain.txt").c_str(), 0444);
  ASSERT_EQ(DosGetAttributes("C:\\PLAIN.TXT", &attributes), kDosOk);
  EXPECT_EQ(attributes, kAttrArchive | kAttrReadOnly);
  // Setting archive alone clears read-only through the mode bits and leaves the contents
  // untouched. The directory bit cannot be set on a file.
  ASSERT_EQ(DosSetAttributes("C:\\PLAIN.TXT", kAttrArchive), kDosOk);  // needs no xattr
  EXPECT_EQ(Read("c/plain.txt"), "");
  EXPECT_EQ(DosSetAttributes("C:\\PLAIN.TXT", kAttrDirectory), kDosAccessDenied);

  const std::string path = c_ + "/plain.txt";
  // Sets a throwaway xattr to find out whether the filesystem accepts user xattrs at all.
  if (setxattr(path.c_str(), "user.test", "1", 1, 0) != 0) {
    // A filesystem without user xattrs: setting hidden must fail and change nothing.
    EXPECT_EQ(DosSetAttributes("C:\\PLAIN.TXT", kAttrHidden | kAttrReadOnly), kDosNotSupported);
    ASSERT_EQ(DosGetAttributes("C:\\PLAIN.TXT", &attributes), kDosOk);
    EXPECT_EQ(attributes, kAttrArchive);
    GTEST_SKIP() << "the temporary filesystem refuses user xattrs";
  }
  ASSERT_EQ(DosSetAttributes("C:\\PLAIN.TXT", kAttrHidden | kAttrSystem | kAttrReadOnly), kDosOk);
  char value[16] = {};
  // Hidden, system and read-only are stored as the hex text "0x7".
  ASSERT_GT(getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value - 1), 0);
  EXPECT_STREQ(value, "0x7");
  ASSERT_EQ(DosGetAttributes("C:\\PLAIN.TXT", &attributes), kDosOk);
  EXPECT_EQ(attributes, kAttrHidden | kAttrSystem | kAttrReadOnly);
  // Samba's own form wins too, with its binary tail.
  ASSERT_EQ(setxattr(path.c_str(), "user.DOSATTRIB", "0x22\0\3\0", 7, 0), 0);
  ASSERT_EQ(DosGetAttributes("C:\\PLAIN.TXT", &attributes), kDosOk);
  EXPECT_EQ(attributes, kAttrHidden | kAttrArchive);
  // A directory marked hidden keeps its directory bit.
  ASSERT_EQ(DosSetAttributes("C:\\DIR", kAttrHidden), kDosOk);
  ASSERT_EQ(DosGetAttributes("C:\\DIR", &attributes), kDosOk);
  EXPECT_EQ(attributes, kAttrDirectory | kAttrHidden);
}

TEST_F(Files, MalformedUserDosattribIsIgnored) {
  Write("c/plain.txt");
  const std::string path = c_ + "/plain.txt";
  if (setxattr(path.c_str(), "user.test", "1", 1, 0) != 0) GTEST_SKIP() << "no user xattrs";
  // Each value is rejected: it exceeds a byte, has a non-hex digit, has no digits, has trailing
  // text, or lacks the 0x prefix. Each one falls back to the host-derived archive.
  for (const char* value : {"0x127", "0x2g", "0x", "0x22h", "22", "0x1234"}) {
    ASSERT_EQ(setxattr(path.c_str(), "user.DOSATTRIB", value, strlen(value), 0), 0);
    uint8_t attributes = 0;
    ASSERT_EQ(DosGetAttributes("C:\\PLAIN.TXT", &attributes), kDosOk);
    EXPECT_EQ(attributes, kAttrArchive) << value;
  }
  ASSERT_EQ(setxattr(path.c_str(), "user.DOSATTRIB", "0x3", 3, 0), 0);
  uint8_t attributes = 0;
  ASSERT_EQ(DosGetAttributes("C:\\PLAIN.TXT", &attributes), kDosOk);
  EXPECT_EQ(attributes, kAttrHidden | kAttrReadOnly);
}

TEST_F(Files, TimeStampsArePackedInLocalTime) {
  // With TZ set to UTC, local time equals UTC, so the stored mtime is a fixed number.
  setenv("TZ", "UTC", 1);
  tzset();
  DosHandle handle;
  ASSERT_EQ(DosCreate("C:\\T.TXT", 0, &handle), kDosOk);
  // DOS time counts seconds in steps of two, so 58 round-trips exactly.
  ASSERT_EQ(DosSetFileTime(handle, PackDosDate(1999, 12, 31), PackDosTime(23, 59, 58)), kDosOk);
  uint16_t date, time;
  ASSERT_EQ(DosGetFileTime(handle, &date, &time), kDosOk);
  EXPECT_EQ(date, PackDosDate(1999, 12, 31));
  EXPECT_EQ(time, PackDosTime(23, 59, 58));
  DosClose(handle);
  struct stat status;
  ASSERT_EQ(stat((c_ + "/T.TXT").c_str(), &status), 0);
  // 946684800 is 2000-01-01 00:00:00 UTC, and two seconds before it is 1999-12-31 23:59:58.
  EXPECT_EQ(status.st_mtime, 946684798);
  // Clears TZ and calls tzset so that later tests use the host's zone again.
  unsetenv("TZ");
  tzset();
}

}  // namespace
