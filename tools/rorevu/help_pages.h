// The help viewer's two pages: the command line ("1") and the Browser's keys ("2"),
// as lines of code page 437 text at most 76 characters wide.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> CommandLineHelp();
std::vector<std::string> BrowserKeysHelp();
