// The interpreter's output: DOS text on handle 1 (code page 437, converted by the
// console), raw bytes for TYPE, and the yes/no question of DEL.
#pragma once

#include <string>

void Say(const std::string& text);
void SayLine(const std::string& text);
void WriteRaw(const char* data, size_t bytes);
// Asks a question and reads the answer from standard input; false without one.
bool AskYesNo(const std::string& question);
// Reads a line (PAUSE); false at the end of input.
bool WaitForLine();
