// The command table: every key the Browser acts on, and the menu bar as a second way
// of pressing them.
#include "browser/browser_state.h"
#include "browser/commands.h"
#include "config/config.h"
#include "screen/menu_bar.h"

const CommandKey kCommandTable[] = {
    {kKeyCtrlA, ChangeAttributesTagged},
    {kKeyCtrlC, CopyTagged},
    {kKeyCtrlD, DeleteTagged},
    {kKeyCtrlG, SearchTaggedText},
    {kKeyEnter, EnterAction},
    {kKeyCtrlO, CopyTagged},
    {kKeyCtrlP, PrintTaggedList},
    {kKeyCtrlR, RunAgainstTagged},
    {kKeyCtrlT, WriteTaggedList},
    {kKeyCtrlU, UntagAll},
    {kKeyCtrlV, MoveTagged},
    {kKeyEsc, QuitBrowser},
    {kKeySpace, ToggleTag},
    {'/', OpenMenu},
    {'4', ShowDescription},
    {'E', ExitAndRun},
    {'G', ExitToDirectory},
    {'R', RunAgainstCurrent},
    {'S', RunArchiveShell},
    {'T', ToggleTag},
    {'U', UntagAll},
    {kKeyCtrlEnter, SmartLaunch},
    {kKeyAltQ, QuitBrowser},
    {kKeyAltW, RunWordProcessor},
    {kKeyAltE, EditCurrent},
    {kKeyAltT, WriteFileList},
    {kKeyAltI, ShowInformation},
    {kKeyAltO, CopyCurrent},
    {kKeyAltP, PrintFileList},
    {kKeyAltA, ChangeAttributesCurrent},
    {kKeyAltS, ShellToDos},
    {kKeyAltD, DeleteCurrent},
    {kKeyAltL, ListCurrent},
    {kKeyAltZ, ZipTagged},
    {kKeyAltX, QuitBrowser},
    {kKeyAltC, CopyCurrent},
    {kKeyAltV, MoveCurrent},
    {kKeyCtrlSpace, TagAll},
    {kKeyF1, ShowHelp},
    {kKeyF9, SortList},
    {kKeyHome, BarHome},
    {kKeyUp, BarUp},
    {kKeyPgUp, PageUp},
    {kKeyLeft, ShiftRightOne},
    {kKeyRight, ShiftLeftOne},
    {kKeyEnd, BarEnd},
    {kKeyDown, BarDown},
    {kKeyPgDn, PageDown},
    {kKeyAltF2, EditWriteFormat},
    {kKeyAltF3, EditPrintLine1Format},
    {kKeyAltF4, EditPrintLine2Format},
    {kKeyAltF5, EditPrintLineLength},
    {kKeyCtrlLeft, ShiftRightEight},
    {kKeyCtrlRight, ShiftLeftEight},
    {kKeyCtrlEnd, LastPage},
    {kKeyCtrlHome, FirstPage},
    {kKeyAlt2, Lines25},
    {kKeyAlt4, Lines43},
    {kKeyAlt5, Lines50},
};
const int kCommandCount = static_cast<int>(sizeof kCommandTable / sizeof kCommandTable[0]);
static_assert(sizeof kCommandTable / sizeof kCommandTable[0] == 59);

CommandHandler FindCommand(KeyCode key) {
  for (const CommandKey& command : kCommandTable) {
    if (command.key == key) return command.handler;
  }
  return nullptr;
}

CommandEnd OpenMenu(int) {
  const MenuItem* chosen =
      MenuBar(gBrowserMenu, ConfigWord(kCfgMenuColour), ConfigWord(kCfgMenuHighlightColour));
  if (chosen != nullptr) gBrowserRun.pendingKey = chosen->key;
  return CommandEnd::kStatus;
}
