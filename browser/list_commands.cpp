// Writing and printing the list (Alt+T, Alt+P, Ctrl+T, Ctrl+P) and editing the three
// line formats and the print-line length for this run (Alt+F2 to Alt+F5). The formats
// live in gConfig and are never written back to KOB.CFG.

#include <cstdlib>
#include <cstring>
#include <string>

#include "browser/commands.h"
#include "browser/list_file.h"
#include "browser/screen_save.h"
#include "config/config.h"
#include "output/entry_text.h"
#include "output/template.h"
#include "platform/ascii.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/windows.h"
#include "search/tables.h"

namespace {

// Where Alt+P prints: a file name or a device (LPT1 - LPT9, PRN). "lpt1" until the user
// changes it; kept for the whole run.
std::string printLocation = "lpt1";

constexpr const char* kListFileName = "kob.lst";
constexpr int kPrintLengthMin = 80;
constexpr int kPrintLengthMax = 132;
constexpr DosHandle kPrinterHandle = 4;  // PRN, open from the start
constexpr int kTextAttr = 0x0F;

const FileEntry& EntryAtPosition(int position) {
  return EntryAt(OrderIndex()[position]);
}

bool PositionTagged(int position) {
  return (EntryAtPosition(position).flags & kFlagTagged) != 0;
}

// The error box for a list that could not be written in full: the file and the reason.
void ReportListError(const std::string& name, int error) {
  const std::string line = "UNABLE TO WRITE " + name;
  ErrorBox(line.c_str(), ListErrorText(error));
}

// "O" to overwrite kob.lst, "A" to append, or 0 when the user cancelled with Esc.
char AskOverwriteOrAppend() {
  DrawWindow(5, 10, 7, 63, kTextAttr, kTextAttr, 1, "KOB.LST Exists. Overwrite or Append?",
             "Press ENTER to ACCEPT -- ESC to CANCEL");
  PrintAt(6, 11, kTextAttr, "O or A->");
  for (;;) {
    char answer[2] = {0, 0};
    const KeyCode ending = EditLine(6, 19, answer, 1, kTextAttr, 1);
    const char choice = AsciiUpper(answer[0]);
    if (choice == 'O' || choice == 'A') return choice;
    if (ending == kKeyEsc) return 0;
  }
}

// The print-line length in force: an unusable stored value becomes 80.
int PrintLineLength() {
  const int length = ConfigWord(kCfgPrintLineLength);
  if (length < kPrintLengthMin || length > kPrintLengthMax) {
    SetConfigWord(kCfgPrintLineLength, kPrintLengthMin);
    return kPrintLengthMin;
  }
  return length;
}

// One print line: the expanded format cut to length - 1 characters, written with its
// line end unless it holds nothing but blanks.
void WritePrintLine(ListFile* file, int position, ConfigTextField format, int length) {
  std::string line = ExpandLineTemplate(position, ConfigText(format));
  if (line.size() > static_cast<size_t>(length - 1)) line.resize(length - 1);
  if (line.find_first_not_of(' ') == std::string::npos) return;
  ListWrite(file, line + "\n");
}

// The fixed line of the tagged list: size, date, time, attributes and the full form.
std::string TaggedListLine(int position) {
  const FileEntry& entry = EntryAtPosition(position);
  return FormatToString("%8ld  %-8.8s  %-8.8s %-4.4s %s\n", entry.size,
                        FormatDosDate(entry.date, 8), FormatDosTime(entry.time, 8),
                        AttributeText(entry.attributes), BuildEntryName(position, true));
}

// The window listing the template variables, shown while a format is edited.
void ShowTemplateVariables() {
  static const char* const kLines[] = {
      "$FF  filename.file-extension (12 chars)", "$FN  filename                (variable)",
      "$FX  file-extension          (variable)", "$N8  filename                (8  chars)",
      "$X3  file-extension          (3  chars)", "$DN  dir-name                (variable)",
      "$DF  dir_name                (80 chars)", "$CN  full-file-name          (variable)",
      "$SZ  file-size               (8  chars)", "$DT  file-date               (8  chars)",
      "$TI  file-time               (8  chars)", "$AT  file-attr               (4  chars)",
      "$HP  host-path               (variable)",
  };
  DrawWindow(9, 0, 23, 42, kTextAttr, kTextAttr, 0,
             "Allowable Substitution Variable are:", nullptr);
  int row = 10;
  for (const char* line : kLines) PrintAt(row++, 1, kTextAttr, "%s", line);
}

CommandEnd EditFormat(const char* title, ConfigTextField field) {
  SaveBrowserScreen();
  ShowTemplateVariables();
  DrawWindow(5, 0, 7, 79, kTextAttr, kTextAttr, 0, title, "Press ENTER to accept -- ESC to CANCEL");
  const std::string before = ConfigText(field);
  char buffer[70] = {};
  std::strncpy(buffer, before.c_str(), sizeof buffer - 1);
  const KeyCode ending = EditLine(6, 1, buffer, 69, kTextAttr, 66);
  // Esc puts the format back as it was; every other ending keeps the edit
  SetConfigText(field, ending == kKeyEsc ? before : std::string(buffer));
  RestoreBrowserScreen();
  return CommandEnd::kStatus;
}

}  // namespace

CommandEnd WriteFileList(int) {
  SaveBrowserScreen();
  bool append = true;  // a list that is not there yet is simply created
  if (DosFileExists(kListFileName)) {
    const char answer = AskOverwriteOrAppend();
    if (answer == 0) {
      RestoreBrowserScreen();
      return CommandEnd::kStatus;
    }
    append = answer == 'A';
  }
  ListFile file;
  int error = OpenListFile(kListFileName, append, &file);
  if (error == kDosOk) {
    DrawWindow(5, 10, 7, 63, kTextAttr, kTextAttr, 1, "Writing list..Please wait", nullptr);
    const std::string format = ConfigText(kCfgListFormat);
    const int count = Tables().storedCount;
    for (int position = 0; position < count && file.error == kDosOk; ++position) {
      PrintAt(6, 11, kTextAttr, "Writing item %,5.5ld", position);
      ListWrite(&file, ExpandLineTemplate(position, format) + "\n");
    }
    error = CloseListFile(&file);
  }
  RestoreBrowserScreen();
  if (error != kDosOk) ReportListError("KOB.LST", error);
  return CommandEnd::kStatus;
}

CommandEnd PrintFileList(int) {
  const int length = PrintLineLength();
  SaveBrowserScreen();
  DrawWindow(5, 10, 7, 63, kTextAttr, kTextAttr, 1, "Enter print location, FILENAME or LPT1 - LPT9",
             "Press ENTER to accept -- ESC to CANCEL");
  char location[80] = {};
  std::strncpy(location, printLocation.c_str(), sizeof location - 1);
  if (EditLine(6, 11, location, 79, kTextAttr, 52) != kKeyEnter) {
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  printLocation = location;

  ListFile file;
  int error = OpenListFile(location, false, &file);
  if (error != kDosOk) {
    DrawWindow(5, 0, 7, 79, kTextAttr, kTextAttr, 1,
               "UNABLE TO OPEN PRINT LOCATION:", "Press ANY EKY TO ABORT");
    PrintAt(6, 1, kTextAttr, "%-77.77s", location);
    ReadKey();
    RestoreBrowserScreen();
    return CommandEnd::kStatus;
  }
  DrawWindow(5, 10, 7, 63, kTextAttr, kTextAttr, 1, "Writing list..Please wait", nullptr);
  const int count = Tables().storedCount;
  for (int position = 0; position < count && file.error == kDosOk; ++position) {
    PrintAt(6, 11, kTextAttr, "Printing item %,5.5ld", position);
    WritePrintLine(&file, position, kCfgPrintLine1Format, length);
    WritePrintLine(&file, position, kCfgPrintLine2Format, length);
  }
  ListWrite(&file, "\f");
  error = CloseListFile(&file);
  RestoreBrowserScreen();
  if (error != kDosOk) ReportListError(location, error);
  return CommandEnd::kStatus;
}

CommandEnd WriteTaggedList(int) {
  ListFile file;
  int error = OpenListFile(kListFileName, false, &file);
  if (error == kDosOk) {
    const int count = Tables().storedCount;
    for (int position = 0; position < count && file.error == kDosOk; ++position)
      if (PositionTagged(position)) ListWrite(&file, TaggedListLine(position));
    error = CloseListFile(&file);
  }
  if (error != kDosOk) ReportListError("KOB.LST", error);
  return CommandEnd::kStatus;
}

CommandEnd PrintTaggedList(int) {
  // the printer is handle 4 as the program inherited it; it stays open afterwards
  ListFile printer;
  printer.handle = kPrinterHandle;
  printer.device = true;
  const int count = Tables().storedCount;
  for (int position = 0; position < count && printer.error == kDosOk; ++position) {
    if (!PositionTagged(position)) continue;
    const FileEntry& entry = EntryAtPosition(position);
    ListWrite(&printer, BuildEntryName(position, true) + "\r\n");
    ListWrite(&printer, FormatToString("     %8ld  %-8.8s  %-8.8s  %-4.4s\r\n", entry.size,
                                       FormatDosDate(entry.date, 8), FormatDosTime(entry.time, 8),
                                       AttributeText(entry.attributes)));
  }
  ListWrite(&printer, "\f");
  if (printer.error != kDosOk) ReportListError("PRN", printer.error);
  return CommandEnd::kStatus;
}

CommandEnd EditWriteFormat(int) {
  return EditFormat("Edit line format used when writing out file list", kCfgListFormat);
}

CommandEnd EditPrintLine1Format(int) {
  return EditFormat("Edit print line 1 format", kCfgPrintLine1Format);
}

CommandEnd EditPrintLine2Format(int) {
  return EditFormat("Edit print line 2 format", kCfgPrintLine2Format);
}

CommandEnd EditPrintLineLength(int) {
  SaveBrowserScreen();
  ShowTemplateVariables();
  DrawWindow(5, 0, 7, 79, kTextAttr, kTextAttr, 0, "Edit maximum length of print line: (80 - 132)",
             "Press ENTER to accept -- ESC to CANCEL");
  char text[4] = {};
  FormatToBuffer(text, "%d", ConfigWord(kCfgPrintLineLength));
  if (EditLine(6, 1, text, 3, kTextAttr, 3) == kKeyEnter) {
    int length = std::atoi(text);
    if (length < kPrintLengthMin) length = kPrintLengthMin;
    if (length > kPrintLengthMax) length = kPrintLengthMax;
    SetConfigWord(kCfgPrintLineLength, length);
  }
  RestoreBrowserScreen();
  return CommandEnd::kStatus;
}
