// The internal commands that show or set state: FOR (the loop over a set of names, with
// wildcards expanded), BREAK and VERIFY, DATE and TIME (shown; the host's clock is not
// changed), PROMPT, TRUENAME (the qualified form of a path) and VOL.
#pragma once

#include <string>

bool ForCommand(const std::string& arguments);
bool BreakCommand(const std::string& arguments);
bool VerifyCommand(const std::string& arguments);
bool DateCommand(const std::string& arguments);
bool TimeCommand(const std::string& arguments);
bool PromptCommand(const std::string& arguments);
bool TrueNameCommand(const std::string& arguments);
bool VolumeCommand(const std::string& arguments);
