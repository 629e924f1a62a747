// The yes/no question and the message box.
#include "screen/dialogs.h"

#include <vector>

#include "screen/keys.h"
#include "screen/windows.h"
#include "screen_fixture.h"

namespace {

using Dialogs = ScreenTest;

// Row 6 gets text before the dialog opens so the last check can show AskYesNo puts back what it
// covered. In the last case Enter, Esc, 'x' and Down come first, and AskYesNo must read each
// without answering until 'y'. A HeadlessKeysLeft of 0 proves every scripted key was read.
TEST_F(Dialogs, AskYesNoWaitsForOneOfTheFourLetters) {
  struct Case {
    std::vector<int> keys;
    int answer;
  } cases[] = {
      {{'y'}, 0}, {{'Y'}, 0}, {{'n'}, 1}, {{'N'}, 1}, {{kKeyEnter, kKeyEsc, 'x', kKeyDown, 'y'}, 0},
  };
  for (const Case& c : cases) {
    PutText(6, 2, 0x07, "UNDERNEATH");
    HeadlessPushKeys(c.keys);
    std::string shown;
    // The callback runs at each key wait, so `shown` holds rows 5 and 6 as they were at the last
    // wait, while the box was still up.
    HeadlessOnKeyWait([&] { shown = RowText(5, 0, 80) + RowText(6, 0, 80); });
    EXPECT_EQ(AskYesNo("DELETE C:\\X.TXT"), c.answer);
    HeadlessOnKeyWait(nullptr);
    EXPECT_EQ(HeadlessKeysLeft(), 0);
    EXPECT_NE(shown.find("[DELETE C:\\X.TXT]"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Enter Y or N==>"), std::string::npos);
    EXPECT_EQ(RowText(6, 2, 10), "UNDERNEATH");  // what it covered is back
  }
}

// With no keys scripted, AskYesNo returns 1, the same result as N.
TEST_F(Dialogs, AskYesNoWithoutAnyMoreInputAnswersNo) {
  EXPECT_EQ(AskYesNo("Q"), 1);
}

// The 70-character first line shows as its first 60 characters on row 11 from column 3, followed
// by a blank. The nullptr second line leaves row 12 blank. Row 13 holds the footer, and the text
// underneath comes back after the key.
TEST_F(Dialogs, ShowMessageShowsTwoLinesCutTo60) {
  const std::string longLine(70, 'L');
  PutText(11, 3, 0x07, "UNDERNEATH");
  HeadlessPushKeys({'x'});
  std::vector<std::string> rows;
  HeadlessOnKeyWait([&] {
    for (int row = 10; row <= 13; ++row) rows.push_back(RowText(row));
  });
  ShowMessage(longLine.c_str(), nullptr);
  HeadlessOnKeyWait(nullptr);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].substr(3, 61), std::string(60, 'L') + " ");
  EXPECT_EQ(rows[2].substr(3, 60), std::string(60, ' '));
  EXPECT_NE(rows[3].find("[PRESS ANY KEY TO CONTIUNE]"), std::string::npos);
  EXPECT_EQ(RowText(11, 3, 10), "UNDERNEATH");
}

}  // namespace
