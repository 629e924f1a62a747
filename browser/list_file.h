// A list file or printer being written by the list commands. Lines are given in code
// page 437, as the tables hold names; a file receives them as host text (UTF-8, "\n" as
// the line end), a device (PRN, LPTn, CON, NUL) receives the bytes and converts them
// itself. Every write is checked: the first failure is kept, later writes are skipped,
// and CloseListFile reports it, so that a full disk never passes for a written list.
#pragma once

#include <string>

#include "platform/files.h"

struct ListFile {
  DosHandle handle = kNoHandle;
  bool device = false;
  int error = 0;  // the first DOS error of a write; 0 while every write succeeded
};

// Opens path for writing: replaced, or with append set, extended at its end (created
// when it does not exist). Returns 0 or the DOS error.
int OpenListFile(const char* path, bool append, ListFile* list);

// Writes the text (code page 437); returns the first error of the file so far.
int ListWrite(ListFile* list, const std::string& text);

// Closes the file; returns the first error of its writes, else that of the close.
int CloseListFile(ListFile* list);

// The text of a DOS error for the error boxes: "INSUFFICIENT DISK SPACE" for a full
// disk, as the copy dialog shows it, else the copy's text for the error.
const char* ListErrorText(int error);
