// The duplicate finder (/d: same name, /D: same name and size). Called once, before the
// hits are first shown, when a duplicate mode is set: it keeps only the duplicates at
// the front of the OrderIndex, grouped by name, and shortens the table to them.
#pragma once

#include <string>

// The number of adjacent equal pairs; 0 leaves the list as it was (the program then
// ends with "No duplicates found."). Its message goes to showProgress, when given.
int FindDuplicates(void (*showProgress)(const std::string& line));
