// The internal commands that work on files: COPY, DEL, REN, TYPE and DIR. Each takes
// the command's arguments and reports its failures with the usual DOS messages.
#pragma once

#include <string>

bool CopyCommand(const std::string& arguments);
bool DeleteCommand(const std::string& arguments);
bool RenameCommand(const std::string& arguments);
bool TypeCommand(const std::string& arguments);
bool DirectoryCommand(const std::string& arguments);
