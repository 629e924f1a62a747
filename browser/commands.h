// The Browser's command contract: every key of the command table (browser/command_table.h)
// runs one handler with the position of the entry under the cursor (top - 1 + cursor
// row - 1), and the handler tells the key loop how to go on. Handlers read and set the
// Browser's state (browser/browser_state.h) and draw through screen/.
//
// A handler that shows more than a one-line prompt saves the whole screen first
// (SaveBrowserScreen) and puts it back before it returns kStatus. A handler that acts on
// a file takes its path from EntryFilePath (browser/entry_file.h), never from the list
// line.
#pragma once

#include "screen/keys.h"

enum class CommandEnd {
  kStatus,         // refresh the position field, the scroll bar and the bar only
  kRedrawKeepRow,  // redraw the list, the bar staying on its row
  kRedrawTop,      // redraw the list with the bar on row 1
  kRestart,        // draw everything again for the rows the screen has now (line modes)
};

using CommandHandler = CommandEnd (*)(int position);

// ---- browser/navigation.cpp: movement, tagging and leaving --------------------------
CommandEnd BarDown(int position);          // Down
CommandEnd BarUp(int position);            // Up
CommandEnd PageDown(int position);         // PgDn
CommandEnd PageUp(int position);           // PgUp
CommandEnd BarHome(int position);          // Home (twice: Ctrl+Home)
CommandEnd BarEnd(int position);           // End (twice: Ctrl+End)
CommandEnd FirstPage(int position);        // Ctrl+Home
CommandEnd LastPage(int position);         // Ctrl+End
CommandEnd ShiftLeftOne(int position);     // Right: the lines move left by one
CommandEnd ShiftLeftEight(int position);   // Ctrl+Right
CommandEnd ShiftRightOne(int position);    // Left
CommandEnd ShiftRightEight(int position);  // Ctrl+Left
CommandEnd ToggleTag(int position);        // T, Space
CommandEnd UntagAll(int position);         // U, Ctrl+U
CommandEnd TagAll(int position);           // Ctrl+Space
CommandEnd QuitBrowser(int position);      // Esc, Alt+Q, Alt+X
CommandEnd ExitToDirectory(int position);  // G
CommandEnd ExitAndRun(int position);       // E
CommandEnd EnterAction(int position);      // Enter, by the configured Enter action

// ---- browser/browser_menu.cpp --------------------------------------------------------
// "/": the menu bar; the chosen item's key becomes the pending key.
CommandEnd OpenMenu(int position);

// ---- browser/narrow.cpp --------------------------------------------------------------
// F3: the filter field; the list narrows as the words are typed.
CommandEnd FilterList(int position);

// ---- browser/sort_command.cpp --------------------------------------------------------
CommandEnd SortList(int position);  // F9

// ---- browser/info_commands.cpp: information, line modes, descriptions ----------------
CommandEnd ShowInformation(int position);  // Alt+I
CommandEnd Lines25(int position);          // Alt+2
CommandEnd Lines43(int position);          // Alt+4
CommandEnd Lines50(int position);          // Alt+5
CommandEnd ShowDescription(int position);  // "4"

// ---- browser/program_commands.cpp: running programs ---------------------------------
CommandEnd RunAgainstCurrent(int position);  // R
CommandEnd RunAgainstTagged(int position);   // Ctrl+R
CommandEnd RunArchiveShell(int position);    // S
CommandEnd EditCurrent(int position);        // Alt+E
CommandEnd ListCurrent(int position);        // Alt+L
CommandEnd RunWordProcessor(int position);   // Alt+W
CommandEnd SmartLaunch(int position);        // Ctrl+Enter
CommandEnd ShellToDos(int position);         // Alt+S
CommandEnd ShowHelp(int position);           // F1

// ---- browser/file_commands.cpp: file actions ----------------------------------------
CommandEnd DeleteCurrent(int position);            // Alt+D
CommandEnd DeleteTagged(int position);             // Ctrl+D
CommandEnd ChangeAttributesCurrent(int position);  // Alt+A
CommandEnd ChangeAttributesTagged(int position);   // Ctrl+A
CommandEnd CopyCurrent(int position);              // Alt+C, Alt+O
CommandEnd CopyTagged(int position);               // Ctrl+C, Ctrl+O
CommandEnd MoveCurrent(int position);              // Alt+V
CommandEnd MoveTagged(int position);               // Ctrl+V

// ---- browser/tagged_programs.cpp: tagged files handed to outside programs ------------
CommandEnd SearchTaggedText(int position);  // Ctrl+G
CommandEnd ZipTagged(int position);         // Alt+Z

// ---- browser/list_commands.cpp: writing and printing lists --------------------------
CommandEnd WriteFileList(int position);         // Alt+T
CommandEnd PrintFileList(int position);         // Alt+P
CommandEnd WriteTaggedList(int position);       // Ctrl+T
CommandEnd PrintTaggedList(int position);       // Ctrl+P
CommandEnd EditWriteFormat(int position);       // Alt+F2
CommandEnd EditPrintLine1Format(int position);  // Alt+F3
CommandEnd EditPrintLine2Format(int position);  // Alt+F4
CommandEnd EditPrintLineLength(int position);   // Alt+F5
