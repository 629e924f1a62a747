#include "platform/find.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform_fixture.h"

namespace {

TEST(FindSpec, WildcardsFollowDosSemanticsOnLongNames) {
  struct Case {
    const char* spec;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "README", true},
      {"*.*", "DATA.TAR.GZ", true},
      {"*.*", ".HIDDEN", true},
      {"*", "README", true},
      {"*", "README.TXT", false},  // "*" names no extension
      {"*.GZ", "DATA.TAR.GZ", true},
      {"*.TAR", "DATA.TAR.GZ", false},
      {"DATA.*", "DATA.TAR.GZ", false},  // the name part is DATA.TAR
      {"DATA.TAR.*", "DATA.TAR.GZ", true},
      {"A*B.TXT", "AXYZ.TXT", true},  // "*" ends its part: the B is never looked at
      {"A?", "A", true},              // "?" matches the end ...
      {"A?", "AB", true},             // ... or one character ...
      {"A?", "ABC", false},           // ... never two
      {"??.C", "X.C", true},
      {"?.C", "XY.C", false},
      {"*.?", "X.", true},
      {"*.?", "X.C", true},
      {"*.?", "X.CC", false},
      {"readme.txt", "README.TXT", true},  // the spec is upper-cased
      {"README.TXT", "README.TX", false},
      {"README", "README.", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"LONG NAME WITH BLANKS.*", "LONG NAME WITH BLANKS.DOC", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFindSpec(c.spec, c.name), c.matches) << c.spec << " / " << c.name;
}

class Find : public TwoDrives {
 protected:
  std::vector<std::string> All(const std::string& spec, uint8_t attributes,
                               int (*first)(const char*, uint8_t, DosFindRecord*) = DosFindFirst) {
    std::vector<std::string> names;
    DosFindRecord record;
    for (int result = first(spec.c_str(), attributes, &record); result == kDosOk;
         result = DosFindNext(&record))
      names.push_back(record.name);
    return names;
  }
};

TEST_F(Find, OffersEntriesInHostByteOrderWithTheAskedAttributes) {
  for (const char* name : {"c/b.txt", "c/B.txt", "c/a.doc", "c/.profile", "c/sub/x.txt"}) {
    if (std::string(name) == "c/sub/x.txt") Directory("c/sub");
    Write(name, "12345");
  }
  ASSERT_EQ(symlink("sub", (c_ + "/linkdir").c_str()), 0);
  ASSERT_EQ(symlink("a.doc", (c_ + "/linkfile.doc").c_str()), 0);
  ASSERT_EQ(symlink("gone", (c_ + "/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo((c_ + "/pipe").c_str(), 0644), 0);

  using Names = std::vector<std::string>;
  EXPECT_EQ(All("C:\\*.*", 0x27 & ~kAttrHidden),
            (Names{"B.TXT", "A.DOC", "B~1.TXT", "LINKFILE.DOC"}));
  EXPECT_EQ(All("C:\\*.*", 0x27), (Names{".PROFILE", "B.TXT", "A.DOC", "B~1.TXT", "LINKFILE.DOC"}));
  // Directories only when asked for; a linked directory never.
  EXPECT_EQ(All("C:\\*.*", kAttrDirectory),
            (Names{"B.TXT", "A.DOC", "B~1.TXT", "LINKFILE.DOC", "SUB"}));
  EXPECT_EQ(All("C:\\SUB\\*.*", kAttrDirectory), (Names{".", "..", "X.TXT"}));
  // A walk's scan: the files the spec names and every subdirectory, without the dots or
  // linked ones.
  Directory("c/sub/deeper");
  EXPECT_EQ(All("C:\\*.TXT", 0, DosFindFilesAndSubdirectories), (Names{"B.TXT", "B~1.TXT", "SUB"}));
  EXPECT_EQ(All("C:\\SUB\\*.DOC", 0, DosFindFilesAndSubdirectories), (Names{"DEEPER"}));
  EXPECT_EQ(All("C:\\*.TXT", 0), (Names{"B.TXT", "B~1.TXT"}));

  DosFindRecord record;
  ASSERT_EQ(DosFindFirst("c:\\a.doc", 0, &record), kDosOk);
  EXPECT_EQ(record.size, 5u);
  EXPECT_EQ(record.attributes, kAttrArchive);
  EXPECT_GE(record.date, PackDosDate(2020, 1, 1));
  EXPECT_EQ(DosFindFirst("C:\\*.XYZ", 0x27, &record), kDosFileNotFound);
  EXPECT_EQ(DosFindFirst("C:\\NOWHERE\\*.*", 0x27, &record), kDosPathNotFound);
  EXPECT_EQ(DosFindFirst("C:\\*.*", kAttrVolume, &record), kDosFileNotFound);
}

// A walk's deferred records carry only names until completed; completion then gives what
// a complete find gives, the host's DOS attributes included, and a file gone meanwhile
// is an error.
TEST_F(Find, DeferredRecordsAreCompletedOnDemand) {
  Write("c/plain.txt", "12345");
  Write("c/marked.txt", "1234567");
  Write("c/gone.txt", "1");
  Directory("c/sub");
  // read-only, hidden and archive where the filesystem takes user attributes
  const bool xattrs = setxattr((c_ + "/marked.txt").c_str(), "user.DOSATTRIB", "0x23", 4, 0) == 0;
  std::vector<DosFindRecord> complete;
  DosFindRecord record;
  for (int result = DosFindFilesAndSubdirectories("C:\\*.TXT", 0x27, &record); result == kDosOk;
       result = DosFindNext(&record))
    complete.push_back(record);

  DosFindRecord deferred;
  deferred.deferDetails = true;
  std::vector<std::string> names;
  for (int result = DosFindFilesAndSubdirectories("C:\\*.TXT", 0x27, &deferred); result == kDosOk;
       result = DosFindNext(&deferred)) {
    names.push_back(deferred.name);
    if (deferred.name == "SUB") {
      EXPECT_FALSE(deferred.complete);  // a subdirectory comes with its name and type
      EXPECT_EQ(deferred.attributes, kAttrDirectory);
      ASSERT_EQ(DosCompleteFindRecord(&deferred), kDosOk);
      EXPECT_EQ(deferred.attributes, kAttrDirectory);
      EXPECT_GE(deferred.date, PackDosDate(2020, 1, 1));
      continue;
    }
    EXPECT_FALSE(deferred.complete) << deferred.name;
    EXPECT_EQ(deferred.attributes, 0) << deferred.name;
    if (deferred.name == "GONE.TXT") {
      ASSERT_EQ(unlink((c_ + "/gone.txt").c_str()), 0);
      EXPECT_EQ(DosCompleteFindRecord(&deferred), kDosFileNotFound);
      continue;
    }
    // size and time first, as the date and size filters want them; the attribute byte
    // stored on the file comes with the rest
    ASSERT_EQ(DosCompleteSizeAndTime(&deferred), kDosOk);
    EXPECT_FALSE(deferred.complete);
    EXPECT_TRUE(deferred.sizeAndTimeKnown);
    EXPECT_EQ(deferred.attributes, kAttrArchive);
    ASSERT_EQ(DosCompleteFindRecord(&deferred), kDosOk);
    ASSERT_EQ(DosCompleteFindRecord(&deferred), kDosOk);  // a second time changes nothing
    const DosFindRecord* same = nullptr;
    for (const DosFindRecord& c : complete)
      if (c.name == deferred.name) same = &c;
    ASSERT_NE(same, nullptr) << deferred.name;
    EXPECT_EQ(deferred.size, same->size);
    EXPECT_EQ(deferred.date, same->date);
    EXPECT_EQ(deferred.time, same->time);
    EXPECT_EQ(deferred.attributes, same->attributes);
    EXPECT_EQ(deferred.id, same->id);
    EXPECT_NE(deferred.id.inode, 0u);
    EXPECT_GE(deferred.date, PackDosDate(2020, 1, 1));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"GONE.TXT", "MARKED.TXT", "PLAIN.TXT", "SUB"}));
  ASSERT_EQ(DosFindFirst("C:\\PLAIN.TXT", 0x27, &record), kDosOk);
  EXPECT_EQ(record.size, 5u);
  EXPECT_EQ(record.attributes, kAttrArchive);
  ASSERT_EQ(DosFindFirst("C:\\MARKED.TXT", 0x27, &record), kDosOk);
  EXPECT_EQ(record.size, 7u);
  EXPECT_EQ(record.attributes, xattrs ? 0x23 : kAttrArchive);

  // Without hidden and system asked for, the selection needs the attributes at once.
  deferred = DosFindRecord();
  deferred.deferDetails = true;
  ASSERT_EQ(DosFindFirst("C:\\PLAIN.TXT", kAttrArchive, &deferred), kDosOk);
  EXPECT_TRUE(deferred.complete);
  EXPECT_EQ(deferred.size, 5u);
}

// A walk enters the subdirectories its scans offer, in byte order and never through a
// link; a subdirectory gone or replaced by a link since its parent
// was listed is not entered.
TEST_F(Find, WalkScansEnterOfferedSubdirectories) {
  for (const char* directory : {"c/a", "c/a/deep", "c/b", "c/gone", "c/swapped", "c/kept"})
    Directory(directory);
  Write("c/a/one.txt", "1");
  Write("c/a/deep/two.txt", "22");
  Write("c/b/x.txt");
  Write("c/gone/y.txt");
  Write("c/swapped/z.txt");
  Write("c/kept/w.txt");
  ASSERT_EQ(symlink((c_ + "/a").c_str(), (c_ + "/link").c_str()), 0);
  DosFindRecord top;
  top.deferDetails = true;
  std::vector<DosFindRecord> subdirectories;
  for (int result = DosFindFilesAndSubdirectories("C:\\*.TXT", 0x27, &top); result == kDosOk;
       result = DosFindNext(&top)) {
    ASSERT_TRUE(top.attributes & kAttrDirectory) << top.name;  // no file here
    subdirectories.push_back(top);
  }
  std::vector<std::string> names;
  for (const DosFindRecord& s : subdirectories) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "GONE", "KEPT", "SWAPPED"}));
  ASSERT_EQ(system(("rm -r " + c_ + "/gone && mv " + c_ + "/swapped " + c_ + "/moved && ln -s " +
                    c_ + "/b " + c_ + "/swapped")
                       .c_str()),
            0);
  std::vector<std::string> found;
  for (const DosFindRecord& s : subdirectories) {
    DosFindRecord inner;
    inner.deferDetails = true;
    const int first = DosFindInSubdirectory(s, "*.TXT", 0x27, &inner);
    if (s.name == "GONE" || s.name == "SWAPPED") {
      EXPECT_EQ(first, kDosPathNotFound) << s.name;
      continue;
    }
    for (int result = first; result == kDosOk; result = DosFindNext(&inner)) {
      found.push_back(s.name + "\\" + inner.name);
      if (inner.name == "DEEP") {
        DosFindRecord deeper;
        ASSERT_EQ(DosFindInSubdirectory(inner, "*.*", 0x27, &deeper), kDosOk);
        EXPECT_EQ(deeper.name, "TWO.TXT");
        EXPECT_TRUE(deeper.complete);  // not deferred: complete at once
        EXPECT_EQ(deeper.size, 2u);
        EXPECT_EQ(DosFindNext(&deeper), kDosNoMoreFiles);
      }
    }
  }
  EXPECT_EQ(found, (std::vector<std::string>{"A\\DEEP", "A\\ONE.TXT", "B\\X.TXT", "KEPT\\W.TXT"}));
  DosFindRecord file;
  ASSERT_EQ(DosFindFirst("C:\\A\\ONE.TXT", 0x27, &file), kDosOk);
  DosFindRecord none;
  EXPECT_EQ(DosFindInSubdirectory(file, "*.*", 0x27, &none), kDosPathNotFound);
}

// A walk's listing below its start makes the DOS names on its own: each name and the
// order must be those of the directory's map, whether a directory's names need tails or
// not (the odd byte sits past the first eight, where names are tested a word at a time).
TEST_F(Find, WalkListingsNameAsTheDirectoryMapDoes) {
  const std::vector<std::vector<std::string>> sets = {
      {"abcdefgh", "abcdefghi", "Abcdefgh.txt", "Abcdefghij.Longer.Name", "a", "ab.c",
       "0123456789abcdef", "0123456789abcdefX", "0123456789abcdeF.z", "with blank.doc"},
      {"LongNameAlike.txt", "longnamealike.TXT", "other"},  // differ in case past byte 8
      {"plainstart\x7F.txt", "plainstart.txt"},
      {"plain_back\\slash", "plain_back_slash"},
      {"abcdefghi\x01", "abcdefghi_"},
      {"abcdefgh\xC3\xA9.txt", "abcdefgh.txt"},
      {"lpt1.doc", "other.doc"},
      {"con", "x"},
  };
  for (size_t set = 0; set < sets.size(); ++set) {
    const std::string directory = "c/set" + std::to_string(set);
    Directory(directory);
    for (const std::string& name : sets[set]) Write(directory + "/" + name);
  }
  DosFindRecord top;
  top.deferDetails = true;
  std::vector<DosFindRecord> subdirectories;
  for (int result = DosFindFilesAndSubdirectories("C:\\*.*", 0x27, &top); result == kDosOk;
       result = DosFindNext(&top))
    subdirectories.push_back(top);
  ASSERT_EQ(subdirectories.size(), sets.size());
  for (const DosFindRecord& subdirectory : subdirectories) {
    const size_t set = std::stoul(subdirectory.name.substr(3));
    std::vector<std::string> hosts = sets[set];
    std::sort(hosts.begin(), hosts.end());  // byte order
    std::vector<std::string> expected, found;
    for (const std::string& host : hosts) {
      std::string dosPath;
      ASSERT_TRUE(DosPathOf(c_ + "/set" + std::to_string(set) + "/" + host, &dosPath)) << host;
      expected.push_back(dosPath.substr(dosPath.rfind('\\') + 1));
    }
    DosFindRecord inner;
    inner.deferDetails = true;
    for (int result = DosFindInSubdirectory(subdirectory, "*.*", 0x27, &inner); result == kDosOk;
         result = DosFindNext(&inner))
      found.push_back(inner.name);
    EXPECT_EQ(found, expected) << subdirectory.name;
  }
}

TEST_F(Find, EachRecordKeepsItsOwnPosition) {
  Directory("c/one");
  Directory("c/two");
  Write("c/one/a");
  Write("c/one/b");
  Write("c/two/c");
  DosFindRecord outer, inner;
  ASSERT_EQ(DosFindFirst("C:\\ONE\\*", 0, &outer), kDosOk);
  EXPECT_EQ(outer.name, "A");
  ASSERT_EQ(DosFindFirst("C:\\TWO\\*", 0, &inner), kDosOk);
  EXPECT_EQ(inner.name, "C");
  EXPECT_EQ(DosFindNext(&inner), kDosNoMoreFiles);
  ASSERT_EQ(DosFindNext(&outer), kDosOk);
  EXPECT_EQ(outer.name, "B");
  EXPECT_EQ(DosFindNext(&outer), kDosNoMoreFiles);
}

// Listings are kept between find-firsts; whatever another program does to the
// directories of a path in between, the next find-first sees the tree as it is.
TEST_F(Find, ListingsFollowEveryChangeOnThePath) {
  Directory("c/a");
  Directory("c/a/b");
  Write("c/a/b/first.txt");
  Directory("c/p");
  Directory("c/p/q");
  Write("c/p/q/old.txt");
  Directory("c/other");
  Directory("c/other/q");
  Write("c/other/q/new.txt");
  usleep(120'000);  // old enough that the listings are kept
  using Names = std::vector<std::string>;
  const auto both = [&](const std::string& spec) {
    Names names = All(spec, 0);
    EXPECT_EQ(All(spec, 0), names) << spec;  // the second time from the kept listings
    return names;
  };
  ASSERT_EQ(both("C:\\A\\B\\*.*"), (Names{"FIRST.TXT"}));
  ASSERT_EQ(both("C:\\P\\Q\\*.*"), (Names{"OLD.TXT"}));

  // A new spelling earlier in byte order takes the plain name from the listed directory.
  Directory("c/A");
  Directory("c/A/b");
  Write("c/A/b/second.txt");
  EXPECT_EQ(both("C:\\A\\B\\*.*"), (Names{"SECOND.TXT"}));
  EXPECT_EQ(both("C:\\A~1\\B\\*.*"), (Names{"FIRST.TXT"}));

  // A directory on the path is replaced by another with the same inner names.
  ASSERT_EQ(rename((c_ + "/p").c_str(), (c_ + "/gone").c_str()), 0);
  ASSERT_EQ(rename((c_ + "/other").c_str(), (c_ + "/p").c_str()), 0);
  EXPECT_EQ(both("C:\\P\\Q\\*.*"), (Names{"NEW.TXT"}));

  // The listed directory itself changes at once, and is replaced.
  Write("c/p/q/added.txt");
  EXPECT_EQ(both("C:\\P\\Q\\*.*"), (Names{"ADDED.TXT", "NEW.TXT"}));
  ASSERT_EQ(rename((c_ + "/p/q").c_str(), (c_ + "/p/r").c_str()), 0);
  Directory("c/p/q");
  DosFindRecord record;
  EXPECT_EQ(DosFindFirst("C:\\P\\Q\\*.*", 0, &record), kDosFileNotFound);
  EXPECT_EQ(both("C:\\P\\R\\*.*"), (Names{"ADDED.TXT", "NEW.TXT"}));
}

}  // namespace
