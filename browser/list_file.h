// A list file or printer being written by the list commands. Lines are given in code
// page 437 and end in "\n"; a file receives them as host text (UTF-8, "\n" as the line
// end), a device (PRN, LPTn, CON, NUL) the bytes with CR LF line ends, as a printer
// takes them. Every write is checked: the first failure is kept, later writes are
// skipped, and CloseListFile reports it, so that a full disk never passes for a written
// list. A list that fails is never worse than none: a file it replaces stays as it was,
// and a file it appends to is cut back to where the append began.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

struct ListFile {
  DosHandle handle = kNoHandle;
  bool device = false;
  int error = 0;            // the first DOS error of a write; 0 while every write succeeded
  std::string replaces;     // the name a new file takes once it is whole; empty: none
  int64_t appendFrom = -1;  // where an append began; -1: not an append
};

// Opens path for writing: replaced (the new list takes the name when it is closed
// whole), or with append set, extended at its end (created when it does not exist).
// Returns 0 or the DOS error.
int OpenListFile(const char* path, bool append, ListFile* list);

// Writes the text (code page 437); returns the first error of the file so far.
int ListWrite(ListFile* list, const std::string& text);

// Closes the file, putting a new list in place of the old one; returns the first error of
// its writes, else that of putting it in place or of the close.
int CloseListFile(ListFile* list);

// The text of a DOS error for the error boxes: "INSUFFICIENT DISK SPACE" for a full
// disk, as the copy dialog shows it, else the copy's text for the error.
const char* ListErrorText(int error);
