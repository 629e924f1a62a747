// The command prompts of R and Ctrl+R: the edit window with its instructions, the last
// command both prompts share, the "!" rule applied to it, and the COMMAND ERROR window.
// The windows are drawn over the Browser's saved screen; the caller puts it back.
#pragma once

#include <string>

enum class CommandPrompt {
  kCurrent,  // R: against the highlighted entry
  kTagged,   // Ctrl+R: against every tagged entry
};

// Offers the last command (ten blanks when there is none) for editing. On Enter the text,
// without leading and trailing blanks, becomes the last command and true is returned;
// any other ending returns false and keeps the last command.
bool AskForCommand(CommandPrompt kind);

// How putting a path into a command went (ExpandBangRule's results).
enum class Expansion { kDone = 0, kNoMark = 1, kUnquotable = 2, kTooLong = 3 };

// The command with its first "!" replaced by the path; *command is set only for kDone.
Expansion ExpandCommand(const std::string& templ, const std::string& path, std::string* command);

// The COMMAND ERROR window on rows 15 to 21 saying why the command was not run; returns
// after a key. For kNoMark the text is "The command you entered did not contain a !
// character.".
void ShowCommandError(Expansion problem);

// The same reason as one console line, for a tagged file passed over while the commands'
// output is on the screen.
std::string ExpansionProblemLine(Expansion problem, const std::string& path);
