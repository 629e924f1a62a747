// A full-screen view of lines of text for the companion programs: a framed window the
// user pages through (arrows, PgUp, PgDn, Home, End; Left and Right for long lines) and
// leaves with Esc, Enter or Q.
#pragma once

#include <string>
#include <vector>

// The lines are code page 437 text. The view takes the terminal and gives it back.
void ViewPages(const std::vector<std::string>& lines, const char* title, int colour);
