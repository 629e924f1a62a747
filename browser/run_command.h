// Running one command line from the Browser (and the outside text search): through the
// launcher with the program swapped out, or through the command interpreter, with the
// screen handed to the child and taken back around it.
// Order around every child: SuspendScreen, RunCommandLine, ResumeScreen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Owned by browser/run_command.cpp. The driver sets swapOptions at start-up (0017h);
// every command runs with them, and the word processor command changes them around its
// one run. The Browser sets blinkOff when it switches attribute bit 7 to bright
// backgrounds.
struct CommandRunner {
  uint16_t swapOptions = 0x0017;
  bool blinkOff = false;
  bool problemShown = false;  // the last RunCommandLine wrote why its program could not run
};
extern CommandRunner gCommandRunner;

// Runs the command: "~" first asks for a key press afterwards. With the launcher switch
// of the configuration on, the program is run by RunProgram (a program that is not
// found runs again as "/c " + the command through the interpreter, so that internal
// commands work); with it off, the interpreter named by COMSPEC runs "/c " + command
// (an empty command starts the interpreter itself). Returns the launcher's or the
// interpreter's result. The command is never handed to a host shell. When the program
// could not be started for a reason only a message tells (a DOS program that DOSBox
// cannot run), the message goes to the console and problemShown is set.
int RunCommandLine(const char* command);

// Hands the screen to a child: clears it when asked, shows the normal cursor, lets
// attribute bit 7 blink, puts the expanded-memory mapping aside and gives the terminal
// back to the user's screen, which is cleared too when asked, with the cursor at the top.
void SuspendScreen(bool clear);
// Takes the screen back: the full screen again, the Browser's line mode when the child
// changed the rows, the hidden cursor, bright backgrounds when the Browser had them,
// and the expanded-memory mapping with the program's four pages.
void ResumeScreen();

// One child on the screen it is handed: SuspendScreen(clear), RunCommandLine, with pause
// the wait of WaitToReturn, then ResumeScreen.
void RunChild(const std::string& command, bool clear, bool pause = false);

// The command buffer of the Browser's commands: a template or a configured program with
// a path put in. A command that does not fit is refused whole, never cut.
constexpr size_t kCommandBufferSize = 1024;

// A path as a command line passes it on as one argument: in double quotes when it holds
// a blank or a character the command line treats specially (< > | & , ; = + tab), so
// that it never turns into a redirection, a pipe or a second argument. False when the
// path holds a double quote itself: no quoting keeps such a path whole.
bool QuoteCommandPath(const std::string& path, std::string* quoted);

// The "!" rule: replaces the first "!" of the command (in a buffer of `capacity` bytes)
// by the path as QuoteCommandPath gives it, or by the path as it is when the "!" stands
// inside the command's own double quotes; a later "!" stays. Returns 0 when done, 1
// when the command has no "!", 2 when the path holds a double quote, 3 when the result
// does not fit; the command is unchanged unless 0 is returned.
int ExpandBangRule(char* command, size_t capacity, const char* path);

// The pause after a command: "[Press any key to return to KOB]" on the console and a
// key.
void WaitToReturn();
