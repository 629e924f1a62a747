// The Browser seen on a terminal: kob runs on a temporary tree, keys go in as a
// terminal sends them, and the screen rows are compared with what the list must show.
#include <string>
#include <vector>

#include "e2e/browser_fixture.h"

namespace browser_e2e {
namespace {

namespace tk = term_keys;

const std::string kDown(tk::kDown), kUp(tk::kUp), kPgDn(tk::kPgDn), kPgUp(tk::kPgUp),
    kHome(tk::kHome), kEnd(tk::kEnd), kCtrlEnd(tk::kCtrlEnd), kCtrlHome(tk::kCtrlHome),
    kEsc(tk::kEsc), kEnter(tk::kEnter);

std::vector<std::string> Repeat(const std::string& key, int times) {
  return std::vector<std::string>(static_cast<size_t>(times), key);
}

// The list of n files F100.TXT, F101.TXT, ... sorted by name, 1000 bytes each.
struct Navigation {
  const char* name;
  int files;
  std::vector<std::string> keys;
  const char* position;  // the position field afterwards
  int bar;               // the list row with the bar
  const char* firstRow;  // the name on list row 1
  int lastFilled;        // the lowest list row that shows an entry
};

class BrowserNavigation : public BrowserTest, public ::testing::WithParamInterface<Navigation> {};

TEST_P(BrowserNavigation, KeysMoveTheBarAndTheList) {
  const Navigation& c = GetParam();
  for (int i = 0; i < c.files; ++i) File("F" + std::to_string(100 + i) + ".TXT", 1000);
  ASSERT_TRUE(StartKob({"*.TXT"})) << term_.ScreenText();
  Keys(c.keys);
  EXPECT_EQ(Position(), c.position) << term_.ScreenText();
  EXPECT_EQ(BarRow(), c.bar) << term_.ScreenText();
  EXPECT_NE(term_.Row(1).find(std::string("C:\\") + c.firstRow), std::string::npos)
      << term_.ScreenText();
  EXPECT_NE(ListRow(c.lastFilled).find("C:\\F"), std::string::npos) << term_.ScreenText();
  if (c.lastFilled < 23) {
    EXPECT_EQ(ListRow(c.lastFilled + 1).find("C:\\"), std::string::npos);
  }
  term_.Send(tk::kEsc);
  EXPECT_EQ(term_.WaitExit(), 0);
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> keys;
  for (auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrowserNavigation,
    ::testing::Values(
        Navigation{"FiveDownStopsOnRow5", 5, Repeat(kDown, 7), "[   5,   5]", 5, "F100", 5},
        Navigation{"FivePageKeysDoNothing", 5, {kDown, kPgDn, kPgUp}, "[   2,   5]", 2, "F100", 5},
        Navigation{"FiveEnd", 5, {kEnd}, "[   5,   5]", 5, "F100", 5},
        Navigation{"FiveCtrlEndKeepsTop", 5, {kCtrlEnd}, "[   5,   5]", 5, "F100", 5},
        Navigation{"FiveUpOnRow1", 5, {kUp}, "[   1,   5]", 1, "F100", 5},
        Navigation{"ThirtyPgDn", 30, {kDown, kPgDn}, "[  24,  30]", 1, "F123", 7},
        Navigation{"ThirtySecondPgDnStays", 30, {kPgDn, kDown, kPgDn}, "[  24,  30]", 1, "F123", 7},
        Navigation{"ThirtyPgDnPgUp", 30, {kPgDn, kPgUp}, "[   1,  30]", 1, "F100", 23},
        Navigation{"ThirtyDownScrollsOneLine", 30, Repeat(kDown, 23), "[  24,  30]", 23, "F101",
                   23},
        Navigation{"ThirtyScrollBackUp", 30, Join({Repeat(kDown, 24), Repeat(kUp, 23)}),
                   "[   2,  30]", 1, "F101", 23},
        Navigation{"ThirtyEndThenEnd", 30, {kEnd, kEnd}, "[  30,  30]", 23, "F107", 23},
        Navigation{"ThirtyCtrlEnd", 30, {kCtrlEnd}, "[  30,  30]", 23, "F107", 23},
        Navigation{
            "ThirtyCtrlEndCtrlHome", 30, {kCtrlEnd, kCtrlHome}, "[   1,  30]", 1, "F100", 23},
        Navigation{
            "ThirtyHomeHome", 30, {kPgDn, kDown, kHome, kHome}, "[   1,  30]", 1, "F100", 23},
        Navigation{"ThirtyHomeTagHome",
                   30,
                   {kPgDn, kDown, kHome, "T", kHome},
                   "[  24,  30]",
                   1,
                   "F123",
                   7},
        Navigation{"ThirtyTagOnTheLastEntry", 30, {kCtrlEnd, "T"}, "[  30,  30]", 23, "F107", 23}),
    [](const ::testing::TestParamInfo<Navigation>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace browser_e2e
