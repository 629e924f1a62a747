// The bundled searcher's answers for a walk's files, found ahead of the walk: while the
// walker handles one file, a thread ahead (two where the machine has four processors or
// more, none where it has one) searches the files its scan will offer next in the same
// directory, and the walker, while it waits for an answer, searches the next file nobody
// has taken. The walker still takes the answers one file at a time, in its own
// order, so the hits, their order and the stops are those of a search file by file; an
// answer is FileHoldsText's for the file as it was when searched.
#pragma once

#include <functional>
#include <string>

#include "platform/find.h"
#include "platform/mapped_file.h"
#include "textsearch/file_search.h"

// FileHoldsText's answer for found, a file a walk's scan offered, with text as the
// searcher takes it. open opens the file when the search runs on the caller's thread.
// stop is asked as FileHoldsText asks it, and every 2 hundredths of a second while the
// answer is awaited: kTextStopped when it said so first.
int TextAheadAnswer(const DosFindRecord& found, const std::string& text,
                    const std::function<bool(MappedFile*)>& open, const TextSearchStop& stop);

// Ends the searches ahead when the search is over: what was found ahead is dropped, and
// the threads finish their files and end. The next answer starts them again.
void EndTextAhead();
