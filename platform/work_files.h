// Work files of the companion programs (the name lists of the text search and the
// packer, the searcher's findings): made in a directory of this program's own, created
// fresh for one use in the host's temporary directory, so that no name written there can
// be a file of the user's, and removed with everything in it afterwards. Only this
// program's user may enter it.
// Order: DosMakeWorkDirectory, the files made and used in it, DosRemoveWorkDirectory.
#pragma once

#include <string>

// Makes the directory in TMP, else in TEMP, else in the host's temporary directory
// ($TMPDIR, else /tmp), which has a drive of its own when no drive shows it. A place is
// taken only when it is a directory this program may write in and its DOS path goes onto
// a command line unchanged (no blank, no quote, no redirection or separator character).
// `directory` receives the DOS path ("E:\KOB5GQ2XW0A"). Returns a DOS error.
int DosMakeWorkDirectory(std::string* directory);

// Removes the directory made by DosMakeWorkDirectory and the files in it.
void DosRemoveWorkDirectory(const std::string& directory);

// Removes every work directory still there: for an end by a signal, which runs no
// caller's clean-up.
void DosRemoveAllWorkDirectories();
