// The list commands' own state. Their handlers are declared with the command table in
// browser/commands.h.
#pragma once

#include <string>

// Where Alt+P prints: a file name or a device (LPT1 - LPT9, PRN). "lpt1" until the user
// changes it; kept for the whole run. Owned by browser/list_commands.cpp.
extern std::string gPrintLocation;
