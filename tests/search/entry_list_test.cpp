// Entry texts, line templates, sorting and the duplicate finder on a small table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "output/entry_text.h"
#include "output/template.h"
#include "search/duplicates.h"
#include "search/options.h"
#include "search/sort.h"
#include "search/tables.h"

namespace {

// A directory ending in '\' makes the hit a disk file. Any other directory is an archive path
// whose last component names the archive that holds the member.
struct Hit {
  const char* directory;  // ending in "\" for disk files; the archive path for members
  const char* name;
  uint64_t size;
  uint16_t date;
  uint16_t time;
  uint8_t attributes = kAttrArchive;
};

// SetUp resets config, options and sort state and allocates the tables that Add, sorting and
// FindDuplicates work on; TearDown frees them again.
class EntryList : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConfigDefaults(&gConfig);
    SetSearchOptions(SearchOptions());
    ResetSort();
    ASSERT_TRUE(SetUpTables(50, 20));
  }
  void TearDown() override {
    FreeTables();
    SetConfigDefaults(&gConfig);
    SetSearchOptions(SearchOptions());
  }
  static void SetDuplicateMode(int mode) {
    SearchOptions options;
    options.duplicateMode = mode;
    SetSearchOptions(options);
  }
  // Disk files go through AddFoundFile with the search directory set to their own directory.
  // Members go through AddArchiveMember, with the directory cut after the last backslash and the
  // archive's record named by the rest and given the hit's attributes.
  void Add(const std::vector<Hit>& hits) {
    for (const Hit& h : hits) {
      std::string directory = h.directory;
      if (directory.back() == '\\') {
        SetSearchDirectory(directory);
        DosFindRecord found;
        found.name = h.name;
        found.size = h.size;
        found.date = h.date;
        found.time = h.time;
        found.attributes = h.attributes;
        AddFoundFile(found, false);
      } else {
        const size_t slash = directory.rfind('\\');
        SetSearchDirectory(directory.substr(0, slash + 1));
        DosFindRecord archive;
        archive.name = directory.substr(slash + 1);
        archive.attributes = h.attributes;
        MemberRecord member;
        member.name = h.name;
        member.size = h.size;
        member.date = h.date;
        member.time = h.time;
        AddArchiveMember(archive, member);
      }
    }
  }
  // Lists entries in their current order, using the full-name form that BuildEntryName gives with
  // true.
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (int p = 0; p < Tables().storedCount; ++p) names.push_back(BuildEntryName(p, true));
    return names;
  }
  std::vector<std::string> SortedBy(char key, char order) {
    SetSortKey(key);
    SetSortOrder(order);
    SortEntries();
    return Listed();
  }
};

const uint16_t kDate = PackDosDate(1993, 3, 9);
const uint16_t kTime = PackDosTime(6, 0, 0);

// With false, BuildEntryName pads the name and extension into columns and follows them with the
// directory, putting an archive member in parentheses; a name containing a space is kept whole.
// With true, or with the list view setting at 0, it gives the plain path, with a member in
// parentheses after its archive.
TEST_F(EntryList, NameDateTimeAndAttributeTexts) {
  Add({{"C:\\DOS\\", "COMMAND.COM", 1, kDate, kTime},
       {"C:\\DL\\TOOLS.ZIP", "README.TXT", 2, kDate, kTime, kAttrReadOnly | kAttrArchive},
       {"C:\\", "LONGER NAME.TEXT", 3, kDate, kTime}});
  EXPECT_EQ(BuildEntryName(0, false), " COMMAND  COM  C:\\DOS\\");
  EXPECT_EQ(BuildEntryName(1, false), "(README   TXT) C:\\DL\\TOOLS.ZIP");
  EXPECT_EQ(BuildEntryName(2, false), " LONGER NAME TEXT  C:\\");  // kept whole
  EXPECT_EQ(BuildEntryName(1, true), "C:\\DL\\TOOLS.ZIP(README.TXT)");
  EXPECT_EQ(EntryAt(1).attributes, 0x61);
  SetConfigWord(kCfgListView, 0);
  EXPECT_EQ(BuildEntryName(0, false), "C:\\DOS\\COMMAND.COM");

  // A field width of 8 gives hh:mm:ss, and a wider one adds :00. Dates follow the date-order
  // setting and are cut to the field width.
  EXPECT_EQ(FormatDosTime(PackDosTime(13, 5, 42), 8), "13:05:42");
  EXPECT_EQ(FormatDosTime(PackDosTime(13, 5, 42), 20), "13:05:42:00");
  EXPECT_EQ(FormatDosDate(PackDosDate(2003, 1, 2), 8), "01/02/03");
  SetConfigWord(kCfgDateOrder, 1);
  EXPECT_EQ(FormatDosDate(PackDosDate(1996, 1, 2), 8), "02/01/96");
  SetConfigWord(kCfgDateOrder, 2);
  EXPECT_EQ(FormatDosDate(PackDosDate(1996, 1, 2), 5), "96/01");
  SetConfigWord(kCfgDateOrder, 7);  // out of range: read as 0, and left as stored
  EXPECT_EQ(FormatDosDate(PackDosDate(1996, 1, 2), 8), "01/02/96");
  EXPECT_EQ(ConfigWord(kCfgDateOrder), 7);
  // the last years a packed date holds have three digits, cut at the field's width
  EXPECT_EQ(FormatDosDate(PackDosDate(2107, 12, 31), 8), "12/31/10");
  EXPECT_EQ(FormatDosDate(PackDosDate(2107, 12, 31), 9), "12/31/10");
  SetConfigWord(kCfgDateOrder, 2);
  // In year-first order the three-digit year 107 leads, so 8 cells hold "107/12/3".
  EXPECT_EQ(FormatDosDate(PackDosDate(2107, 12, 31), 8), "107/12/3");
  SetConfigWord(kCfgDateOrder, 0);
  EXPECT_EQ(FormatDosTime(PackDosTime(23, 59, 58), 11), "23:59:58:00");
  // R, H, S and A each have a fixed place, with '-' for a bit that is not set; the member bit has
  // no place.
  EXPECT_EQ(AttributeText(kAttrReadOnly | kAttrArchive), "R--A");
  EXPECT_EQ(AttributeText(kAttrHidden | kAttrSystem | kAttrMember), "-HS-");
}

TEST_F(EntryList, LineTemplates) {
  Add({{"C:\\DOS\\", "EDIT.COM", 413, kDate, kTime},
       {"C:\\DL\\TOOLS.ZIP", "README", 5, kDate, kTime},
       {"C:\\", "A~SZ.TXT", 7, kDate, kTime}});
  // $SZ right-aligns the size in eight cells, and $CN is the full name.
  EXPECT_EQ(ExpandLineTemplate(0, "$SZ $DT $TI $AT $CN"),
            "     413 03/09/93 06:00:00 ---A C:\\DOS\\EDIT.COM");
  EXPECT_EQ(ExpandLineTemplate(0, "$fn $FN x"), "EDIT ~FN X");
  // $FF pads name.ext to twelve cells, $N8 pads the name to eight, $X3 pads the extension to
  // three, and $DN is the directory. An entry with no extension gives three blanks for $X3.
  EXPECT_EQ(ExpandLineTemplate(0, "[$FF][$N8][$X3][$FX][$DN]"),
            "[EDIT.COM    ][EDIT    ][COM][COM][C:\\DOS\\]");
  EXPECT_EQ(ExpandLineTemplate(1, "$CN|$FF|$X3|"), "C:\\DL\\TOOLS.ZIP(README)|README      |   |");
  // For this entry $DF yields a full 80-character line.
  EXPECT_EQ(ExpandLineTemplate(0, "$DF").size(), 80u);
  // a value is never expanded again
  EXPECT_EQ(ExpandLineTemplate(2, "$FN $SZ"), "A~SZ        7");
  EXPECT_EQ(ExpandLineTemplate(2, "~~fn"), "~A~SZ");
}

TEST_F(EntryList, SortKeys) {
  Add({{"C:\\DL\\", "B.BAT", 300, PackDosDate(1995, 1, 2), 0},
       {"C:\\DL\\TOOLS.ZIP", "A.COM", 100, PackDosDate(1995, 1, 3), 5},
       {"C:\\DLX\\", "A.BAT", 200, PackDosDate(1995, 1, 3), 9},
       {"C:\\", "NOEXT", 0, PackDosDate(1995, 1, 1), 0}});
  // By extension, the entry with none comes first; ties are broken by name, so A.BAT precedes
  // B.BAT although its directory sorts later.
  EXPECT_EQ(SortedBy('E', 'A'),
            (std::vector<std::string>{"C:\\NOEXT", "C:\\DLX\\A.BAT", "C:\\DL\\B.BAT",
                                      "C:\\DL\\TOOLS.ZIP(A.COM)"}));
  EXPECT_EQ(SortedBy('S', 'A').front(), "C:\\NOEXT");
  EXPECT_EQ(SortedBy('S', 'D').back(), "C:\\NOEXT");
  // Newest first; the two entries of the same day are ordered by time, 9 before 5.
  EXPECT_EQ(SortedBy('D', 'D'),
            (std::vector<std::string>{"C:\\DLX\\A.BAT", "C:\\DL\\TOOLS.ZIP(A.COM)", "C:\\DL\\B.BAT",
                                      "C:\\NOEXT"}));
  // a prefix sorts first, and "X" sorts before "\"
  EXPECT_EQ(SortedBy('P', 'A'),
            (std::vector<std::string>{"C:\\NOEXT", "C:\\DLX\\A.BAT", "C:\\DL\\B.BAT",
                                      "C:\\DL\\TOOLS.ZIP(A.COM)"}));
  // OrderIndex maps list positions to entries, so these flags go to the entries listed fourth and
  // first after the prefix sort. Sorting by flags in descending order then lists the moved entry,
  // then the tagged one, then the rest.
  EntryAt(OrderIndex()[3]).flags = kFlagTagged;  // the member
  EntryAt(OrderIndex()[0]).flags = kFlagMoved;   // NOEXT
  EXPECT_EQ(SortedBy('T', 'D'), (std::vector<std::string>{"C:\\NOEXT", "C:\\DL\\TOOLS.ZIP(A.COM)",
                                                          "C:\\DLX\\A.BAT", "C:\\DL\\B.BAT"}));
  EXPECT_EQ(SortedBy('Q', 'A').size(), 4u);  // an unknown key compares all equal
}

TEST_F(EntryList, DuplicatesByNameAndSize) {
  Add({{"C:\\A\\", "X.DOC", 10, kDate, 0},
       {"C:\\B\\", "X.DOC", 10, kDate, 0},
       {"C:\\C\\", "X.DOC", 20, kDate, 0},
       {"C:\\", "README.TXT", 5, kDate, 0},
       {"C:\\DL\\TOOLS.ZIP", "README.TXT", 5, kDate, 0},
       {"C:\\", "SINGLE.TXT", 1, kDate, 0}});
  SetDuplicateMode(1);
  SetSortKey('S');
  EXPECT_EQ(FindDuplicates(nullptr), 3);
  EXPECT_EQ(gSort.key, 'S');  // the key is put back
  EXPECT_EQ(Tables().storedCount, 5);
  EXPECT_EQ(Tables().bytesFound, 50u);
  std::vector<std::string> names = Listed();
  EXPECT_EQ(names[0].substr(names[0].size() - 10), "README.TXT");
  EXPECT_EQ(names[1].substr(names[1].size() - 11), "README.TXT)");
  for (int p = 0; p < Tables().storedCount; ++p) EXPECT_EQ(EntryAt(OrderIndex()[p]).flags, 0);
}

// Mode 2 also needs equal sizes, so the 20-byte A.TXT is removed and the result is 2 - 1 = 1.
TEST_F(EntryList, DuplicatesOfEqualSizeOnly) {
  Add({{"C:\\A\\", "A.TXT", 10, kDate, 0},
       {"C:\\B\\", "A.TXT", 20, kDate, 0},
       {"C:\\C\\", "A.TXT", 10, kDate, 0}});
  SetDuplicateMode(2);
  EXPECT_EQ(FindDuplicates(nullptr), 1);
  EXPECT_EQ(Tables().storedCount, 2);
  for (int p = 0; p < 2; ++p) EXPECT_EQ(EntryAt(OrderIndex()[p]).size, 10u);
}

// With no duplicate, the result is 0 and the single entry is kept instead of the list being
// emptied.
TEST_F(EntryList, NoDuplicatesLeavesTheList) {
  Add({{"C:\\", "ONE.TXT", 1, kDate, 0}});
  SetDuplicateMode(1);
  EXPECT_EQ(FindDuplicates(nullptr), 0);
  EXPECT_EQ(Tables().storedCount, 1);
}

}  // namespace
