// The list on standard output: when there is no screen to browse, every stored entry in
// OrderIndex order, one line each, as the Browser writes kob.lst; or, for other tools,
// each hit's host path.
#pragma once

#include <string>

#include "search/options.h"

// Writes, for positions 0 to stored count - 1, the expansion of format followed by a line
// end (host paths of $HP as the host spells them), or with a path list each hit's host
// path ended by a line end or a NUL: an archive's path once however many of its members
// hit. False, after one message on standard error, when the list could not be written
// (a full disk, a broken pipe): the run then ends with 1.
bool WriteEntryList(const std::string& format, PathList pathList = PathList::kOff);
