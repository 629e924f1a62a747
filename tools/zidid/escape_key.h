// The user's way to stop a long search: Esc pressed while the searcher runs. The
// terminal is read only when standard input is a terminal of the foreground job; its
// settings are put back when the program ends.
#pragma once

void StartEscapeWatch();
// True once Esc has been pressed; other keys read meanwhile are dropped.
bool EscapePressed();
void StopEscapeWatch();
