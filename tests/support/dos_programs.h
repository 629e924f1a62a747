// Small real DOS programs, made byte by byte, for the tests that run them in DOSBox.
#pragma once

#include <string>

// A 16-bit .COM that creates the file `name` (a DOS name, in the current directory)
// holding `text`, and ends.
std::string DosFileWriterCom(const std::string& name, const std::string& text);
// The same program as an MZ .EXE.
std::string DosFileWriterExe(const std::string& name, const std::string& text);
// A .COM that writes its command tail (the bytes at PSP 81h that the count at 80h says)
// into the file `name` in the current directory.
std::string DosTailWriterCom(const std::string& name);

// True when `dosbox` is on the host PATH: the tests that run DOS programs skip otherwise.
bool DosBoxInstalled();
