// Video line modes: 25, 43 or 50 rows, as wide as the text mode is (80 columns, or as
// many as a wide terminal has). On this machine a line mode uses
// that many rows of the terminal, so it can be set only when the terminal has them (it
// is asked to grow once when it is too low).
//
// Callers: the Browser at its start (configured rows), its line-mode keys and after
// every child program (when GetRowsFromBios differs from VideoState.rows, the rows were
// changed behind the program's back: by the child or by a resized terminal); the exit
// handler restores the start-up rows.
#pragma once

// lines is 25, 43 or 50, or the terminal's own rows (the rows a start on it or a resize
// gave, set again while it has them; else 25); above 100 it means lines - 100 with the
// screen kept (video memory not cleared, the cursor put back). Returns 0 when the mode
// was set and
// VideoState.rows updated; 1 when this adapter or monitor cannot (nothing changed):
// a monochrome display, a CGA (or CGA set), or a terminal too low.
int SetTextLines(int lines);

// The rows the BIOS says the screen has now.
int GetRowsFromBios();

// Takes the BIOS's rows as VideoState.rows (and the columns), for a terminal that was
// made too low for the line mode in use: when SetTextLines cannot bring the mode back,
// the program goes on with the rows the terminal has. Returns the rows.
int UseRowsFromBios();

// The columns the BIOS says the screen has now (a resized terminal changes them).
int GetColumnsFromBios();

// Sets the text mode's columns (80 to 255) and takes them as VideoState.columns, for a
// screen whose width was changed behind the program's back by a child program. Returns
// the columns set.
int SetTextColumns(int columns);

// Takes the BIOS's columns as VideoState.columns, the rows staying. Returns the columns.
int UseColumnsFromBios();
