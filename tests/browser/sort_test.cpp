// The sort of a full table: whatever shortcut it takes, the order it leaves is the
// order CompareEntries gives, for every key and both orders.
#include <random>
#include <string>

#include "browser/fixture.h"

namespace {

// Builds tables made to strain the comparison; the tests check the sort against CompareEntries
// rather than against fixed lists.
class SortOrder : public BrowserUnitTest {
 protected:
  void Fill(int count) {
    // A fixed seed of 7 makes every run build the same table.
    std::mt19937 random(7);
    // names that share long prefixes, extensions of every length, bytes above 7Fh
    const char* stems[] = {"README", "READMEFIRST", "A", "AB", "\x82T\x82", "Z", "MAKEFILE"};
    const char* extensions[] = {"", "C", "TXT", "HTML", "HTMLX", "TAR.GZ", "\x9A"};
    for (int i = 0; i < count; ++i) {
      // Each group of 50 entries shares a directory: i=0 and i=100 give C:\DL\, while i=50 gives
      // C:\DL\X1\.
      if (i % 50 == 0) {
        SetSearchDirectory(i % 100 == 0 ? "C:\\DL\\" : "C:\\DL\\X" + std::to_string(i % 7) + "\\");
      }
      std::string name = stems[random() % std::size(stems)];
      if (random() % 2) name += std::to_string(random() % 30);
      const std::string extension = extensions[random() % std::size(extensions)];
      if (!extension.empty()) name += "." + extension;
      // Sizes are 0, 1000, 2000 or 3000, and dates fall on the first of January to March 1996 at
      // midnight, so each key meets many ties.
      DosFindRecord found = FoundFile(name, random() % 4 * 1000,
                                      PackDosDate(1996, 1 + random() % 3, 1), PackDosTime(0, 0, 0));
      AddFoundFile(found, false);
      // About one entry in three gets the flag value 1, so both flag states are present.
      EntryAt(Tables().storedCount - 1).flags = static_cast<uint8_t>(random() % 3 == 0 ? 1 : 0);
    }
  }
};

TEST_F(SortOrder, EveryKeyAndOrderAgreesWithCompareEntries) {
  Fill(2000);
  for (char key : {'N', 'E', 'D', 'S', 'P', 'T', 'X', 'Z'}) {
    for (char order : {'A', 'D'}) {
      SetSortKey(key);
      SetSortOrder(order);
      SortEntries();
      const OrderSlot* index = OrderIndex();
      // Only neighbours are compared, so equal entries may come in any order, and a table of zero
      // or one entry checks nothing.
      for (int p = 0; p + 1 < Tables().storedCount; ++p) {
        ASSERT_LE(CompareEntries(index[p], index[p + 1]), 0)
            << key << order << " at " << p << ": " << EntryName(index[p]) << " "
            << EntryName(index[p + 1]);
      }
    }
  }
}

TEST_F(SortOrder, CasesOfTheKeys) {
  Add("C:\\DL\\", FoundFile("B.BAT", 5, PackDosDate(1996, 1, 1), PackDosTime(10, 0, 0)));
  Add("C:\\DL\\", FoundFile("A.COM", 0, PackDosDate(1996, 1, 1), PackDosTime(11, 0, 0)));
  Add("C:\\DLX\\", FoundFile("NOEXT", 7, PackDosDate(1995, 1, 1)));
  AddMember("C:\\DL\\", "TOOLS.ZIP", "A.BAT", 3);
  // The third entry added, NOEXT, is tagged.
  EntryAt(2).flags = kFlagTagged;
  struct Case {
    char key, order;
    std::vector<std::string> names;
  } cases[] = {
      {'E', 'A', {"NOEXT", "A.BAT", "B.BAT", "A.COM"}},
      {'S', 'A', {"A.COM", "A.BAT", "B.BAT", "NOEXT"}},
      {'S', 'D', {"NOEXT", "B.BAT", "A.BAT", "A.COM"}},
      {'D', 'D', {"A.COM", "B.BAT", "A.BAT", "NOEXT"}},
      {'T', 'D', {"NOEXT", "A.BAT", "A.COM", "B.BAT"}},
  };
  for (const Case& c : cases) {
    SetSortKey(c.key);
    SetSortOrder(c.order);
    SortEntries();
    std::vector<std::string> names;
    // The table holds exactly these four entries, so the first four slots cover all of it.
    for (int p = 0; p < 4; ++p) names.push_back(EntryName(OrderIndex()[p]));
    EXPECT_EQ(names, c.names) << c.key << c.order;
  }
  // by path a prefix sorts first, and X (58h) below the backslash (5Ch)
  SetSortKey('P');
  SetSortOrder('A');
  SortEntries();
  EXPECT_STREQ(EntryDirectory(OrderIndex()[0]), "C:\\DLX\\");
  EXPECT_STREQ(EntryDirectory(OrderIndex()[1]), "C:\\DL\\");
  EXPECT_STREQ(EntryDirectory(OrderIndex()[3]), "C:\\DL\\TOOLS.ZIP");
}

}  // namespace
