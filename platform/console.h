// The DOS console before and after the full screen: standard output as DOS function 02h
// writes it (code page 437 text converted to the host's UTF-8), and standard input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// One character of code page 437 to the console; a line feed goes out as the host's
// line end. Output is buffered and flushed before any wait for input and at exit.
void ConsoleWriteChar(char c);
void ConsoleWrite(const std::string& text);
void ConsoleFlush();
// Host text (UTF-8, such as a host path) exactly as it stands, after the code page 437
// text written before it.
void ConsoleWriteHostText(std::string_view bytes);

// One line of standard input (without its line end), for /@; nullopt at end of input.
std::optional<std::string> ConsoleReadLine();

// True when standard output is a terminal (otherwise there is no screen: the program
// writes its list instead of opening the Browser).
bool ConsoleIsTerminal();

// The handle the console writes to: 1 (standard output, the default) or 2. The list
// mode sends its messages to standard error, so that the list alone reaches standard
// output. Pending text goes to the old handle first.
void ConsoleUseHandle(int handle);
// The handle the console writes to now.
int ConsoleHandle();
// True when the handle (1 or 2) is a terminal.
bool ConsoleHandleIsTerminal(int handle);

// The DOS error of the first write to the handle (1 or 2) that failed (kDosDiskFull for
// a full disk); 0 while every write went through. Text still buffered has not been tried yet
// (ConsoleFlush first); text for a handle that failed is dropped. A closed pipe ends the program
// through SIGPIPE before a write fails, unless SIGPIPE is ignored.
int ConsoleWriteError(int handle);
