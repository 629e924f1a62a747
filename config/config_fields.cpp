/*
 * Describes every named field of the configuration block in one table, kFields, and converts
 * between a field's text form and its bytes. The constexpr builders Text, Letters, Number and
 * Colour take offsets and sizes from the named fields in config.h; screen_lines is spelled out so
 * that it can carry its list of choices. FindConfigField looks a name up in table order.
 * ConfigFieldValue renders a field according to its kind. SetConfigField checks the text first and
 * writes through SetConfigWord or SetConfigText only once every check has passed, so each error
 * return leaves the block as it was.
 */
#include "config/config_fields.h"

#include <charconv>

#include "platform/ascii.h"

namespace {

using Kind = ConfigFieldKind;

// The only values screen_lines accepts; because choices are present, SetConfigField ignores that
// entry's 0 to 50 range.
constexpr int kScreenLines[] = {0, 25, 43, 50};

constexpr ConfigFieldInfo Text(const char* name, ConfigTextField f, const char* meaning) {
  return {name, Kind::kText, f.offset, f.size, 0, 0, nullptr, {}, meaning};
}
constexpr ConfigFieldInfo Letters(const char* name, ConfigTextField f, const char* letters,
                                  const char* meaning) {
  return {name, Kind::kLetters, f.offset, f.size, 0, 0, letters, {}, meaning};
}
// Words take size 2; minimum and maximum bound what SetConfigField accepts for them.
constexpr ConfigFieldInfo Number(const char* name, ConfigWordField f, int minimum, int maximum,
                                 const char* meaning) {
  return {name, Kind::kNumber, f.offset, 2, minimum, maximum, nullptr, {}, meaning};
}
// Colours are words bounded 0 to 255 that differ from numbers only in being shown in hexadecimal.
constexpr ConfigFieldInfo Colour(const char* name, ConfigWordField f, const char* meaning) {
  return {name, Kind::kColour, f.offset, 2, 0, 255, nullptr, {}, meaning};
}

// Table order is both the order ConfigFields returns and the order FindConfigField searches.
constexpr ConfigFieldInfo kFields[] = {
    Text("magic", kCfgMagic, "must read KOB-CONFIG"),
    Text("program_name", kCfgProgramName, "program file name (not read)"),
    Text("text_searcher", kCfgTextSearcher, "path of the outside text searcher"),
    Text("lister", kCfgLister, "file lister program"),
    Text("editor", kCfgEditor, "editor program"),
    Text("word_processor", kCfgWordProcessor, "word processor program"),
    Text("archive_shell", kCfgArchiveShell, "archive shell program"),
    Number("always_current_drive", kCfgAlwaysCurrentDrive, 0, 1,
           "1: always search the current drive too"),
    Number("network_drives", kCfgNetworkDrives, 0, 1, "1: also search network drives"),
    {"screen_lines", Kind::kNumber, kCfgScreenLines.offset, 2, 0, 50, nullptr, kScreenLines,
     "Browser lines: 25, 43 or 50; 0 keeps the current number"},
    Number("launcher", kCfgLauncher, 0, 1,
           "1: run programs through the launcher, 0: through COMMAND.COM"),
    Number("pause_after_command", kCfgPauseAfterCommand, 0, 1, "1: pause after an outside command"),
    Number("list_view", kCfgListView, 0, 1, "1: name and extension columns, 0: full paths"),
    Number("max_files", kCfgMaxFiles, 1, 32767, "capacity of the file table"),
    Number("max_directories", kCfgMaxDirectories, 0, 32767, "highest directory table index"),
    Number("enter_action", kCfgEnterAction, 0, 4,
           "Enter: 0 none, 1 exit to the directory, 2 archive shell, 3 smart launch, 4 list"),
    Colour("list_colour", kCfgListColour, "list colour"),
    Colour("colour_attribute", kCfgColourAttribute, "colour examined by the bright test"),
    Colour("help_colour", kCfgHelpColour, "help colour, passed to the help viewer"),
    Text("association_1_extensions", CfgAssociationExtensions(0), "extensions, such as .TXT.DOC"),
    Text("association_1_command", CfgAssociationCommand(0), "command for those extensions"),
    Text("association_2_extensions", CfgAssociationExtensions(1), "extensions, such as .TXT.DOC"),
    Text("association_2_command", CfgAssociationCommand(1), "command for those extensions"),
    Text("association_3_extensions", CfgAssociationExtensions(2), "extensions, such as .TXT.DOC"),
    Text("association_3_command", CfgAssociationCommand(2), "command for those extensions"),
    Letters("excluded_drives", kCfgExcludedDrives, "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
            "drive letters never searched"),
    Colour("highlight_colour", kCfgHighlightColour, "current line of the Browser"),
    Colour("frame_text_colour", kCfgFrameTextColour, "frame text colour"),
    Colour("menu_colour", kCfgMenuColour, "menu colour"),
    Colour("menu_highlight_colour", kCfgMenuHighlightColour, "menu colour, highlighted"),
    Number("batch_confirmation", kCfgBatchConfirmation, 0, 1,
           "0: no confirmation after the first copy or move of tagged files"),
    Text("list_format", kCfgListFormat, "line format of the written file list"),
    Text("print_line_1_format", kCfgPrintLine1Format, "print line 1 format"),
    Text("print_line_2_format", kCfgPrintLine2Format, "print line 2 format"),
    Number("print_line_length", kCfgPrintLineLength, 80, 132, "longest print line"),
    Letters("sort_key", kCfgSortKey, "NEDSPT", "default sort key: N, E, D, S, P or T"),
    Letters("sort_direction", kCfgSortDirection, "AD", "default sort direction: A or D"),
    Number("cdrom_drives", kCfgCdromDrives, 0, 1, "1: also search CD-ROM drives"),
    Number("date_order", kCfgDateOrder, 0, 2, "0 month-day-year, 1 day-month-year, 2 y-m-d"),
    Text("second_magic", kCfgSecondMagic, "must read KOB-CONFIG"),
};

// A "0x" or "0X" prefix switches to base 16 only when digits follow, so "0x" alone stays decimal,
// reads "0" and fails on the leftover x. from_chars takes no leading plus sign or spaces, and a
// value beyond int gives an error code rather than wrapping.
bool ParseNumber(std::string_view text, int* value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, base);
  // Both conditions are needed: "12ab" parses as 12, but its end falls short, so it is rejected.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::span<const ConfigFieldInfo> ConfigFields() {
  return kFields;
}

const ConfigFieldInfo* FindConfigField(std::string_view name) {
  for (const auto& field : kFields) {
    // An exact, case-sensitive comparison: "Max_Files" finds nothing and the caller gets nullptr.
    if (name == field.name) return &field;
  }
  return nullptr;
}

std::string ConfigFieldValue(const ConfigBlock& block, const ConfigFieldInfo& field) {
  switch (field.kind) {
    case Kind::kNumber:
      return std::to_string(ConfigWord(block, {field.offset}));
    case Kind::kColour: {
      // Two hexadecimal digits, as colour attributes are written: 0x1F.
      static const char kHex[] = "0123456789ABCDEF";
      // The word passes through uint16_t, so a stored -1 shows as 0xFFFF rather than as a negative
      // number.
      const unsigned v = static_cast<uint16_t>(ConfigWord(block, {field.offset}));
      std::string hex = "0x";
      // Values above 0xFF get their two high digits first: 0x1234 shows in full, while 0x1F keeps
      // two digits.
      if (v > 0xFF) hex += {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15]};
      return hex + kHex[(v >> 4) & 15] + kHex[v & 15];
    }
    case Kind::kText:
    case Kind::kLetters:
      return ConfigText(block, {field.offset, field.size});
  }
  return {};
}

bool SetConfigField(ConfigBlock* block, const ConfigFieldInfo& field, std::string_view value,
                    std::string* error) {
  // Used by the letter and text cases; the word cases need only the offset.
  const ConfigTextField text{field.offset, field.size};
  switch (field.kind) {
    case Kind::kNumber:
    case Kind::kColour: {
      int number = 0;
      if (!ParseNumber(value, &number)) {
        *error = "not a number";
        return false;
      }
      // For screen_lines, "43" passes, while "30" fails with "must be one of 0, 25, 43, 50"
      // although it lies in 0 to 50.
      if (!field.choices.empty()) {
        bool allowed = false;
        std::string list;
        for (int choice : field.choices) {
          allowed = allowed || choice == number;
          list += (list.empty() ? "" : ", ") + std::to_string(choice);
        }
        if (!allowed) {
          *error = "must be one of " + list;
          return false;
        }
      } else if (number < field.minimum || number > field.maximum) {
        *error = "must be from " + std::to_string(field.minimum) + " to " +
                 std::to_string(field.maximum);
        return false;
      }
      // Written only after parsing and range checks, so a rejected number leaves the old word in
      // place.
      SetConfigWord(block, {field.offset}, number);
      return true;
    }
    case Kind::kLetters: {
      std::string upper;
      // Each character is upper-cased and must be one of the allowed letters: "nd" for
      // excluded_drives is stored as "ND", and a space or digit is refused. Repeated letters are
      // kept.
      for (char c : value) {
        const char u = AsciiUpper(c);
        if (std::string_view(field.letters).find(u) == std::string_view::npos) {
          *error = std::string("letters allowed: ") + field.letters;
          return false;
        }
        upper += u;
      }
      // Two-byte fields (sort key, sort direction) need exactly one letter, so an empty value is
      // refused there. excluded_drives (15 bytes) may be empty or hold up to 14 letters, a limit
      // SetConfigText enforces.
      if (field.size == 2 && upper.size() != 1) {
        *error = std::string("one letter of ") + field.letters;
        return false;
      }
      if (!SetConfigText(block, text, upper)) {
        *error = "at most " + std::to_string(field.size - 1) + " letters";
        return false;
      }
      return true;
    }
    case Kind::kText:
      // The cast keeps bytes from 0x80 up from reading as negative under a signed char, so only
      // bytes below 0x20, NUL included, are refused.
      for (char c : value) {
        if (static_cast<unsigned char>(c) < 0x20) {
          *error = "control characters are not allowed";
          return false;
        }
      }
      // In an 80-byte field, an 80-character value fails with "longer than 79 characters" and the
      // field keeps its old text.
      if (!SetConfigText(block, text, value)) {
        *error = "longer than " + std::to_string(field.size - 1) + " characters";
        return false;
      }
      return true;
  }
  return false;
}
