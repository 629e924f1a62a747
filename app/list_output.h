// The list on standard output: when there is no screen to browse, every stored entry in
// OrderIndex order, one line each, as the Browser writes kob.lst.
#pragma once

#include <string>

// Writes the expansion of format for positions 0 to stored count - 1, each followed by a
// line end, to standard output. False, after one message on standard error, when the
// list could not be written (a full disk, a broken pipe): the run then ends with 1.
bool WriteEntryList(const std::string& format);
