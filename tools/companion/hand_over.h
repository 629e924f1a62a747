// What the lister BRZ.COM and the editor Q.EXE share: each hands the files it is given
// (DOS paths) to the user's host tool named by an environment variable, with defaults.
#pragma once

// Runs the tool of the first variable that is set (its value split at blanks: a program
// and its options), else the first of the `fallbacks` (a null-ended list) that is
// installed, on the host paths of the files named on the command line. A tool named by a
// variable that is not installed gives way to the fallbacks. Returns the tool's exit
// code, or 1 after a message.
int HandFilesToHostTool(int argc, char** argv, const char* const variables[], int count,
                        const char* const fallbacks[], const char* usage);
