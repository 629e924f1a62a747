// The text searcher that comes with kob (ZIDID.COM beside it) is not started as a
// program: when the configured searcher is that very file, kob runs the same searches
// (textsearch/) in its own process, with no swap-out and no process per file. The
// answers are the searcher's exit codes, read by the same rule: 0 no hit, 27 stopped,
// 2 a command it cannot take, any other a hit. Any other searcher is started as before.
#pragma once

#include <string>
#include <vector>

#include "search/handler.h"

// True when program, found as the launcher finds a program (the current directory, then
// PATH, trying .COM, .EXE and .BAT), is the ZIDID.COM that came with kob: the same host
// file, not only the same name.
bool IsBundledTextSearcher(const std::string& program);

// The call of TextSearchCommand, run here. Esc, Ctrl+C and Ctrl+Break stop it as they
// stop the searcher (27); with watchKeys, any other key read meanwhile stops the walk as
// a key between directories does, and the file is no hit. The keyboard is looked at about
// every 2 hundredths of a second, between files and within large ones.
int RunBundledTextSearch(const TextSearchCall& call, bool watchKeys);

// The list search of the tagged files ("-flox TEXT @LIST", with regex "-floxr"), run here
// over names (full DOS paths) with its findings written to the file output; text as the
// user typed it (code page 437). Esc, Ctrl+C and Ctrl+Break stop it (27); other keys read
// meanwhile are dropped.
int RunBundledListSearch(const std::string& text, bool regex, const std::vector<std::string>& names,
                         const std::string& output);
