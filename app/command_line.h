// The command line: reads the arguments into gSearchOptions and turns each pattern into
// the start directory and name test of its walks. The driver calls, in this order:
// ApplyDisplayLineOptions on the real arguments, ReadArgumentLine when the first one is
// /@, ReadArguments, then PrepareSearch for each pattern just before its walks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/options.h"

// What the configuration and the start-up supply to the reading of the options.
struct CommandLineSettings {
  int dateOrder = 0;                       // 0 month-day-year, 1 day-month-year, 2 year-month-day
  std::string searcherPath = "ZIDID.COM";  // the outside text searcher, checked for /T
  int displayLines = 0;
  bool networkDrives = false;  // the configuration's switch
  long todaySerial = 0;        // today's day serial number
  char currentDrive = 'C';
};

// The display-line options (/2, /43, /5) of the real command line, read before /@; host
// paths are not options.
void ApplyDisplayLineOptions(const std::vector<std::string>& arguments);

// True when an argument asks for the host paths in place of the list lines (--paths,
// -0, --print0): the list is then written whatever standard output is.
bool AsksForPathList(const std::vector<std::string>& arguments);

// Splits a /@ line: blanks, tabs, carriage returns, line feeds and double quotes
// separate; an argument that begins after a double quote runs to the next one.
std::vector<std::string> SplitArgumentLine(const std::string& line);

// Replaces the arguments by one line of standard input (at most 159 characters),
// prompting first when standard input is the console.
void ReadArgumentLine(std::vector<std::string>* arguments);

// Reads every argument (in the host's UTF-8, as the shell gave it) into gSearchOptions
// (which it first resets), then tests the conflicts. A host path ("/usr/include/*.h",
// "./src") becomes the DOS path of its place; a directory given on its own is where the
// patterns without a directory or drive search, and is searched whole when there is none.
// Unknown and unreadable options and unmapped drives are warned of on standard error.
// False when the program must end with exit code 1 (a host path outside every drive, a
// conflict); the message has been written to the console.
bool ReadArguments(const std::vector<std::string>& arguments, const CommandLineSettings& settings);

// A /G, /L or /= value as a DOS packed date in the configured field order; 0 when it is
// not three fields. A year below 80 is 20xx, other two- or three-digit years 19xx; a
// year of four digits or more is taken as written.
uint16_t ParseOptionDate(const std::string& value, int dateOrder);

// Prepares the pattern; with phonetic names on it also sets the search key.
PreparedPattern PrepareSearch(const std::string& pattern, const std::string& hostName = "");
