// How a companion program started from the Browser says why it could not do its work:
// the message on the console and, when the console is a terminal, a wait for Enter, so
// that the message stays in view before the Browser takes the screen back.
#pragma once

#include <string>

// Returns 1, the companion's exit code for a failure.
int ReportFailure(const std::string& message);
