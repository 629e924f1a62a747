// The DOS environment: the host environment with PATH, TMP and TEMP in DOS form (PATH
// starts with the directory that holds kob; entries, TMP and TEMP outside every drive
// are dropped) and COMSPEC naming the companion command interpreter (COMMAND.COM in the
// kob directory) when the host sets none. Text is code page 437. Changes stay in the
// program and its children: the launcher hands a child HostEnvironment() (host_paths.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

// The variable's DOS value; nullopt when it is not set. Names are case-sensitive as
// DOS stores them upper case; callers pass upper case.
std::optional<std::string> DosGetEnv(const char* name);
// Sets (or with an empty value removes) a variable of the program's environment.
void DosSetEnv(const char* name, const char* value);
// Looks for the file `name` (a DOS file name without a directory) in each directory of
// the PATH in turn; true with its DOS path in *dosPath ("C:\USR\BIN\KOB.CFG") for the
// first directory that holds it as a regular file.
bool DosSearchPath(const std::string& name, std::string* dosPath);
// Every "NAME=value" of the DOS environment, in order.
std::vector<std::string> DosEnvironment();

// The DOS directory where the companion programs live ("C:\OPT\KOB"): the one that
// holds the running kob executable, or the installed companion directory beside it
// (bin/kob finds libexec/kob/). KOB_HOME (a host directory) names it instead, for
// programs that run from elsewhere (tests). It always lies on a drive: the drive map
// gives it a letter of its own when no drive shows it.
std::string ProgramDirectory();

// The host PATH a child gets for the DOS PATH it is given. The program's own PATH, as
// long as nobody changed it, is the host PATH the program was started with, with the
// companions' host directory in front (once); any other is its entries in host form
// followed by the host PATH's entries that no drive shows, so that a child never loses
// the host's programs to a PATH rebuilt from the drives alone.
std::string HostPathForChild(const std::string& dosPath);
