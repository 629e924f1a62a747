// Which file a command acts on. Every command that acts on the entry at a position
// (delete, attributes, copy, move, running a program on it, leaving to it) takes its path
// from here; the lists handed to outside programs and written to list files use the
// full form uncut (BuildEntryName).
#pragma once

#include <string>

#include "platform/dos_types.h"

// The full form of the entry, cut for an archive member (attribute bit 40h) before the
// "(" that opens its member part, which leaves the archive's path: C:\DL\TOOLS.ZIP for
// C:\DL\TOOLS.ZIP(README.TXT). A disk file's own name may hold "(" and is kept whole:
// C:\DOCS\NOTES (OLD).TXT.
std::string CommandPath(int position);

// The DOS path that names the entry's file now (a member's archive), checked against
// the identity the entry kept when it was stored: the entry's own path while it still
// names that file, or the name the same file has now in its directory. Returns 0 with
// *path set; kDosFileNotFound (2) when the file is gone or its name now belongs to
// another file, kDosPathNotFound (3) when its directory is gone. *path holds
// CommandPath in every case, for the message.
int EntryFilePath(int position, std::string* path);

// EntryFilePath for a command about to act on the file: true with *path set, or false
// after a message with the path and "NO LONGER EXISTS, OR IS ANOTHER FILE NOW".
bool EntryFileToActOn(int position, std::string* path);

// The same check once more after the user answered a question about path, which may have
// taken minutes: true while path still names the entry's file, else false after the
// message.
bool EntryFileStillAt(int position, const std::string& path);

// The identity the entry's file must have for an action that asks the user first and
// checks it once more afterwards (copy and move), or null when the entry kept none.
const DosFileId* EntryIdentity(int position);

// After the Browser itself changed the status of the entry's file at path (its
// attributes, which move the change time that stands in for a birth time where the
// filesystem keeps none), every entry of that file takes the identity the file has now,
// so that the Browser's own change does not make it another file.
void RenewEntryIdentity(int position, const std::string& path);
