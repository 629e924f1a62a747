/*
 * Draws the command prompt of R and Ctrl+R, keeps the accepted text as the Browser's last command,
 * fills a path into a command through ExpandBangRule, and reports a failed fill either as the
 * COMMAND ERROR window or as one console line. The windows stay on the screen when these functions
 * return.
 */
#include "browser/command_prompt.h"

#include <cstring>

#include "browser/browser_state.h"
#include "browser/run_command.h"
#include "platform/string_utilities.h"
#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/windows.h"

namespace {

constexpr int kPromptAttr = 0x70;
constexpr int kEditAttr = 0x0F;
// Cells the edit field shows; the buffer itself takes up to kLastCommandMax characters.
constexpr int kEditWidth = 59;

const char* const kCurrentInstructions[] = {
    "Enter the command you wish to execute against the",
    "highlighted entry. Use the ! char to mark the place",
    "in the command where you want the highlighted entry",
    "to be placed. Then press the enter key",
    "I.E.  COPY ! A:\\",
};

const char* const kTaggedInstructions[] = {
    "Enter the command you wish to execute against all",
    "tagged entries. Use the ! char to mark the place",
    "in the command where you want the highlighted entry",
    "to be placed. Then press the enter key",
    "Place a ~ as first character to pause after running.",
    "I.E.  COPY ! A:\\",
};

}  // namespace

bool AskForCommand(CommandPrompt kind) {
  const bool tagged = kind == CommandPrompt::kTagged;
  char buffer[kLastCommandMax + 1];
  const std::string& last = gBrowser.lastCommand;
  if (last.empty()) {
    // Ten blanks fill the empty field; if accepted unchanged they are stripped, leaving an empty
    // last command.
    std::strcpy(buffer, "          ");
  } else {
    std::strncpy(buffer, last.c_str(), kLastCommandMax);
    // strncpy leaves no terminator when the last command has kLastCommandMax characters or more,
    // so one is set here.
    buffer[kLastCommandMax] = 0;
  }
  DrawWindow(10, 2, 12, 70, kPromptAttr, kPromptAttr, 1,
             tagged ? "ENTER COMMAND TO EXECUTE AGAINST ALL TAGGED FILE"
                    : "ENTER COMMAND TO EXECUTE AGAINST HIGHLIGHTED FILE",
             "ESC=EXIT  ENTER=ACCEPT");
  // Six lines for Ctrl+R and five for R, matching the arrays; the instruction window ends on row
  // 22 or 21.
  const int lines = tagged ? 6 : 5;
  const char* const* text = tagged ? kTaggedInstructions : kCurrentInstructions;
  DrawWindow(15, 2, 16 + lines, 60, kPromptAttr, kPromptAttr, 1,
             "INSTRUCTIONS FOR ENTERING A COMMAND", nullptr);
  for (int i = 0; i < lines; ++i) PrintAt(16 + i, 3, kPromptAttr, "%s", text[i]);
  // Any ending but Enter, such as Esc, returns with the last command unchanged.
  if (EditLine(11, 3, buffer, static_cast<int>(kLastCommandMax), kEditAttr, kEditWidth) !=
      kKeyEnter) {
    return false;
  }
  StripLeading(buffer);
  StripTrailing(buffer);
  gBrowser.lastCommand = buffer;
  return true;
}

Expansion ExpandCommand(const std::string& templ, const std::string& path, std::string* command) {
  char buffer[kCommandBufferSize];
  // The copy needs room for the terminator, so a template of kCommandBufferSize characters or more
  // is too long before any path goes in.
  if (templ.size() >= sizeof buffer) return Expansion::kTooLong;
  std::strcpy(buffer, templ.c_str());
  // ExpandBangRule works in place within the buffer's size; its int result is read as an
  // Expansion, whose values are numbered to match.
  const auto result = static_cast<Expansion>(ExpandBangRule(buffer, sizeof buffer, path.c_str()));
  if (result == Expansion::kDone) *command = buffer;
  return result;
}

void ShowCommandError(Expansion problem) {
  DrawWindow(15, 2, 21, 60, kPromptAttr, kPromptAttr, 1, "COMMAND ERROR",
             "PRESS ANY KEY TO CONTINUE");
  switch (problem) {
    case Expansion::kNoMark:
      PrintAt(16, 3, kPromptAttr, "The command you entered did not contain a ! character.");
      break;
    case Expansion::kUnquotable:
      PrintAt(16, 3, kPromptAttr, "The file's name holds a \" character, which no command");
      PrintAt(17, 3, kPromptAttr, "line can pass on whole. Nothing was run.");
      break;
    case Expansion::kTooLong:
      PrintAt(16, 3, kPromptAttr, "The command with the file's path in it is longer");
      PrintAt(17, 3, kPromptAttr, "than %d characters. Nothing was run.",
              static_cast<int>(kCommandBufferSize - 1));
      break;
    case Expansion::kDone:
      break;
  }
  ReadKey();
}

std::string ExpansionProblemLine(Expansion problem, const std::string& path) {
  switch (problem) {
    case Expansion::kUnquotable:
      return path + " - the name holds a \" character: not run";
    case Expansion::kTooLong:
      return path + " - the command with this path is too long: not run";
    case Expansion::kNoMark:
      return "The command you entered did not contain a ! character.";
    case Expansion::kDone:
      break;
  }
  return "";
}
