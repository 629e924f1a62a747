// Narrowing the Browser's list by typed words: which entries a text keeps (every word,
// case-blind, anywhere in the full form, members by their archive and their own name),
// and that the narrowed list is the list every command sees while the whole one comes
// back intact, tags, marks and a sort included.
#include <string>
#include <vector>

#include "browser/filter_words.h"
#include "browser/fixture.h"
#include "browser/narrow.h"
#include "output/entry_text.h"

namespace {

TEST(FilterWords, AreUpperCasedOnceEachLongestFirst) {
  EXPECT_EQ(FilterWords("  dos  com "), (std::vector<std::string>{"DOS", "COM"}));
  EXPECT_EQ(FilterWords("a readme A"), (std::vector<std::string>{"README", "A"}));
  EXPECT_TRUE(FilterWords("   ").empty());
  EXPECT_TRUE(FilterWords("").empty());
}

TEST(FilterWords, TellWhenTheNewWordsCanOnlyKeepLess) {
  struct Case {
    const char* before;
    const char* now;
    bool further;
  } cases[] = {
      {"rea", "read", true},                           // typing on at a word's end
      {"read", "read me", true},                       // a word added
      {"read me", "me", false},                        // a word taken away
      {"read", "rea", false},                          // Backspace
      {"ead", "read", true},                           // typed before a word
      {"read", "xread", true},   {"a b", "ab", true},  // both old words are in the new one
      {"a b", "a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NarrowsFurther(FilterWords(c.before), FilterWords(c.now)), c.further)
        << c.before << " -> " << c.now;
  }
}

TEST(FilterWords, KeepTheEntriesHoldingEveryWord) {
  EntryTexts texts;
  for (const char* text : {"C:\\DOS\\COMMAND.COM", "C:\\DL\\TOOLS.ZIP(README.TXT)",
                           "C:\\Docs\\readme.txt", "C:\\DL\\"}) {
    AddEntryText(&texts, text);
  }
  EXPECT_EQ(EntryTextOf(texts, 2), "C:\\DOCS\\README.TXT");
  const std::vector<uint32_t> all = {0, 1, 2, 3};
  struct Case {
    const char* text;
    std::vector<uint32_t> kept;
  } cases[] = {
      {"readme", {1, 2}},     {"ReadMe zip", {1}},  // two words, both needed, case-blind
      {"zip readme", {1}},                          // in any order
      {"dos\\command", {0}},                        // across the directory and the name
      {"zip(readme", {1}},                          // across the archive and its member
      {"c:\\", {0, 1, 2, 3}}, {"readme nothing", {}}, {"", {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> kept;
    NarrowEntries(texts, FilterWords(c.text), all.data(), all.size(), &kept);
    EXPECT_EQ(kept, c.kept) << c.text;
  }
  // candidates keep their own order
  const std::vector<uint32_t> backwards = {3, 2, 1, 0};
  std::vector<uint32_t> kept;
  NarrowEntries(texts, FilterWords("txt"), backwards.data(), backwards.size(), &kept);
  EXPECT_EQ(kept, (std::vector<uint32_t>{2, 1}));
}

class NarrowedList : public BrowserUnitTest {
 protected:
  void SetUp() override {
    BrowserUnitTest::SetUp();
    Add("C:\\DOS\\", FoundFile("COMMAND.COM", 1000));
    Add("C:\\DOS\\", FoundFile("EDIT.COM", 200));
    AddMember("C:\\DL\\", "TOOLS.ZIP", "README.TXT", 30);
    Add("C:\\DL\\", FoundFile("TOOLS.ZIP", 4000));
    Add("C:\\DOCS\\", FoundFile("README.TXT", 5));
  }
  void TearDown() override {
    WidenList();
    BrowserUnitTest::TearDown();
  }

  // The full forms the list shows, in order.
  static std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (int p = 0; p < Tables().storedCount; ++p) shown.push_back(BuildEntryName(p, true));
    return shown;
  }
};

TEST_F(NarrowedList, IsTheListEveryCommandSeesAndTheWholeOneComesBack) {
  const std::vector<std::string> whole = Shown();
  NarrowList("readme");
  EXPECT_TRUE(ListNarrowed());
  EXPECT_EQ(NarrowText(), "readme");
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"C:\\DL\\TOOLS.ZIP(README.TXT)", "C:\\DOCS\\README.TXT"}));
  EXPECT_EQ(WholeStoredCount(), 5);
  EXPECT_EQ(Tables().bytesFound, 5235u);  // the stored total stays

  NarrowList("readme DL");  // further: from what "readme" kept
  EXPECT_EQ(Shown(), (std::vector<std::string>{"C:\\DL\\TOOLS.ZIP(README.TXT)"}));
  NarrowList("zip");  // not further: from the whole list again
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"C:\\DL\\TOOLS.ZIP(README.TXT)", "C:\\DL\\TOOLS.ZIP"}));
  NarrowList("nothing");
  EXPECT_EQ(Tables().storedCount, 0);
  EXPECT_TRUE(ListNarrowed());

  NarrowList("  ");  // no words: the whole list
  EXPECT_FALSE(ListNarrowed());
  EXPECT_EQ(Shown(), whole);
  EXPECT_EQ(NarrowText(), "");
}

TEST_F(NarrowedList, TagsAndMarksLiveOnTheEntriesAndTheTotalsCountWhatIsShown) {
  SetEntryTag(0, true);  // COMMAND.COM, 1000 bytes
  SetEntryTag(4, true);  // C:\DOCS\README.TXT, 5 bytes
  NarrowList("readme");
  EXPECT_EQ(gBrowser.taggedCount, 1);
  EXPECT_EQ(gBrowser.taggedBytes, 5u);
  TagEveryEntry();  // Ctrl+Space tags the shown entries only
  EXPECT_EQ(gBrowser.taggedCount, 2);
  EXPECT_FALSE(EntryAt(1).flags & kFlagTagged);
  EntryAt(2).flags |= kFlagDeleted;  // as a delete while narrowed marks it
  ClearAllTags();                    // U: the shown entries only
  EXPECT_EQ(gBrowser.taggedCount, 0);
  EXPECT_TRUE(EntryAt(0).flags & kFlagTagged);

  WidenList();
  EXPECT_EQ(gBrowser.taggedCount, 1);
  EXPECT_EQ(gBrowser.taggedBytes, 1000u);
  EXPECT_TRUE(EntryAt(2).flags & kFlagDeleted);
}

TEST_F(NarrowedList, SortingSortsTheWholeListAndKeepsTheNarrowing) {
  SetSortKey('S');
  SetSortOrder('A');
  NarrowList("com");
  ASSERT_EQ(Shown(), (std::vector<std::string>{"C:\\DOS\\COMMAND.COM", "C:\\DOS\\EDIT.COM"}));
  SortWholeList();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"C:\\DOS\\EDIT.COM", "C:\\DOS\\COMMAND.COM"}));
  EXPECT_EQ(NarrowText(), "com");
  WidenList();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"C:\\DOCS\\README.TXT",
                                               "C:\\DL\\TOOLS.ZIP(README.TXT)", "C:\\DOS\\EDIT.COM",
                                               "C:\\DOS\\COMMAND.COM", "C:\\DL\\TOOLS.ZIP"}));
}

}  // namespace
