/*
 * Checks the 1200-byte configuration image: its built-in defaults byte by byte, how signed words
 * and bounded texts are stored, that the field table names every non-reserved byte exactly once,
 * and that SetConfigField checks and normalises values before storing them. Every test works on
 * its own copy built by SetConfigDefaults. Only the first test also compares against the
 * program-wide gConfig.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "config/config_fields.h"

namespace {

// Returns a fresh copy of the defaults, so each test can change its block freely.
ConfigBlock Defaults() {
  ConfigBlock block;
  SetConfigDefaults(&block);
  return block;
}

TEST(ConfigBlock, BuiltInDefaultsByteForByte) {
  const ConfigBlock block = Defaults();
  EXPECT_EQ(sizeof block, 1200u);
  EXPECT_TRUE(ConfigMagicValid(block));
  // The image opens with the magic text and then the launcher name, each ending in NUL. It closes
  // with a second copy of the magic at offset 1189: 11 bytes with its NUL, filling the block
  // exactly to 1200.
  EXPECT_EQ(std::memcmp(block.bytes, "KOB-CONFIG\0KOB.EXE\0", 19), 0);
  EXPECT_EQ(std::memcmp(block.bytes + 1189, "KOB-CONFIG\0", 11), 0);
  // little-endian words at their offsets
  EXPECT_EQ(block.bytes[549], 32767 & 0xFF);
  EXPECT_EQ(block.bytes[550], 32767 >> 8);
  EXPECT_EQ(block.bytes[516], 1);  // the one set byte of the reserved area
  EXPECT_EQ(block.bytes[515], 0);
  EXPECT_EQ(block.bytes[517], 0);

  // Each word field is paired with its default, so a failure message names the field's offset.
  const struct {
    ConfigWordField field;
    int value;
  } words[] = {{kCfgScreenLines, 0},
               {kCfgLauncher, 1},
               {kCfgListView, 1},
               {kCfgMaxFiles, 32767},
               {kCfgMaxDirectories, 32767},
               {kCfgEnterAction, 4},
               {kCfgListColour, 0x1F},
               {kCfgColourAttribute, 0x78},
               {kCfgHelpColour, 0x3F},
               {kCfgHighlightColour, 0x0F},
               {kCfgMenuHighlightColour, 0x4F},
               {kCfgPrintLineLength, 80},
               {kCfgDateOrder, 0},
               {kCfgBatchConfirmation, 1}};
  for (const auto& w : words) EXPECT_EQ(ConfigWord(block, w.field), w.value) << w.field.offset;

  EXPECT_EQ(ConfigText(block, kCfgTextSearcher), "ZIDID.COM");
  EXPECT_EQ(ConfigText(block, kCfgEditor), "q.exe");
  EXPECT_EQ(ConfigText(block, kCfgWordProcessor), "");
  EXPECT_EQ(ConfigText(block, kCfgListFormat), "$SZ $DT $TI $AT $CN");
  EXPECT_EQ(ConfigText(block, kCfgSortKey), "E");
  EXPECT_EQ(ConfigText(block, kCfgSortDirection), "D");
  EXPECT_EQ(ConfigText(block, CfgAssociationCommand(2)), "");

  // the program-wide block starts with the same defaults
  EXPECT_EQ(std::memcmp(gConfig.bytes, block.bytes, kConfigSize), 0);
}

TEST(ConfigBlock, WordsAreSignedAndTextsStayInTheirField) {
  ConfigBlock block = Defaults();
  SetConfigWord(&block, kCfgMaxFiles, -2);
  EXPECT_EQ(ConfigWord(block, kCfgMaxFiles), -2);
  // Words are signed 16-bit and little-endian: -2 is 0xFFFE, stored as 0xFE at offset 549 and 0xFF
  // at 550.
  EXPECT_EQ(block.bytes[549], 0xFE);
  EXPECT_EQ(block.bytes[550], 0xFF);

  // A field without its NUL reads to the field's end, not into the next field.
  std::memset(block.bytes + kCfgSortKey.offset, 'N', 2);
  EXPECT_EQ(ConfigText(block, kCfgSortKey), "NN");

  // A text must leave room for its NUL. Two characters do not fit the two-byte sort key, so the
  // call fails and "NN" stays. In the same way, excluded drives takes 14 letters but not 15.
  EXPECT_FALSE(SetConfigText(&block, kCfgSortKey, "NE"));
  EXPECT_EQ(ConfigText(block, kCfgSortKey), "NN");
  EXPECT_TRUE(SetConfigText(&block, kCfgExcludedDrives, "ABCDEFGHIJKLMN"));
  EXPECT_FALSE(SetConfigText(&block, kCfgExcludedDrives, "ABCDEFGHIJKLMNO"));
  EXPECT_TRUE(SetConfigText(&block, kCfgLister, "L"));
  EXPECT_EQ(block.bytes[kCfgLister.offset + 2], 0);  // the old tail is cleared

  // One changed letter in the trailing magic makes ConfigMagicValid reject the block.
  block.bytes[1189 + 5] = 'c';
  EXPECT_FALSE(ConfigMagicValid(block));
}

// Rejects duplicate names, fields ending past byte 1200, and any byte claimed by two fields. The
// bytes left unclaimed must then equal the reserved areas exactly.
TEST(ConfigFields, EveryFieldNamedOnceInsideTheImage) {
  std::set<std::string> names;
  std::set<int> used;
  for (const auto& field : ConfigFields()) {
    EXPECT_TRUE(names.insert(field.name).second) << field.name;
    EXPECT_LE(field.offset + field.size, 1200) << field.name;
    for (int b = field.offset; b < field.offset + field.size; ++b) {
      EXPECT_TRUE(used.insert(b).second) << field.name << " overlaps at " << b;
    }
  }
  // every byte but the reserved ones has a name
  EXPECT_EQ(used.size(), 1200u - 17 - 29 - 5 - 2 - 10);
  EXPECT_NE(FindConfigField("max_files"), nullptr);
  // Lookup is by exact name, so a prefix such as max_file finds nothing.
  EXPECT_EQ(FindConfigField("max_file"), nullptr);
}

// Each case starts from the defaults. A rejected value must set an error and leave the default
// shown. An accepted value is shown normalised, as upper-case letters or as hex with a 0x prefix:
// "255" becomes 0xFF and "0x4e" becomes 0x4E.
TEST(ConfigFields, ValuesAreCheckedBeforeTheyAreStored) {
  const ConfigBlock before = Defaults();
  struct {
    const char* name;
    const char* value;
    bool accepted;
    const char* shown;
  } cases[] = {
      {"max_files", "10", true, "10"},
      {"max_files", "0", false, "32767"},
      {"max_files", "40000", false, "32767"},
      {"max_files", "12x", false, "32767"},
      {"list_colour", "0x4e", true, "0x4E"},
      {"list_colour", "255", true, "0xFF"},
      {"list_colour", "256", false, "0x1F"},
      {"screen_lines", "43", true, "43"},
      {"screen_lines", "30", false, "0"},
      {"print_line_length", "132", true, "132"},
      {"print_line_length", "79", false, "80"},
      {"sort_key", "n", true, "N"},
      {"sort_key", "X", false, "E"},
      {"sort_key", "ND", false, "E"},
      {"sort_direction", "a", true, "A"},
      {"excluded_drives", "ab", true, "AB"},
      {"excluded_drives", "A1", false, ""},
      {"editor", "C:\\UTIL\\VI.EXE", true, "C:\\UTIL\\VI.EXE"},
      {"editor", "", true, ""},
      {"editor", "a\tb", false, "q.exe"},
  };
  for (const auto& c : cases) {
    ConfigBlock block = before;
    std::string error;
    const ConfigFieldInfo* field = FindConfigField(c.name);
    ASSERT_NE(field, nullptr) << c.name;
    EXPECT_EQ(SetConfigField(&block, *field, c.value, &error), c.accepted)
        << c.name << "=" << c.value;
    EXPECT_EQ(error.empty(), c.accepted) << c.name << "=" << c.value;
    EXPECT_EQ(ConfigFieldValue(block, *field), c.shown) << c.name << "=" << c.value;
  }

  ConfigBlock block = before;
  std::string error;
  const ConfigFieldInfo& format = *FindConfigField("list_format");
  // list_format takes at most 69 characters, and the error text names that limit.
  EXPECT_TRUE(SetConfigField(&block, format, std::string(69, 'x'), &error));
  EXPECT_FALSE(SetConfigField(&block, format, std::string(70, 'x'), &error));
  EXPECT_EQ(error, "longer than 69 characters");
}

}  // namespace
