// Copying one file's bytes for a copy or a move: the new file is written whole without a
// name in the destination's directory, stamped with the source's date and time,
// committed to the disk, and only then put in place of the destination. A copy that
// fails at any point, or is ended by a signal, leaves no partial file, and a destination
// it would have replaced stays as it was. A new file has the source's permission bits
// less the umask; a replaced one keeps its owner, group and permission bits.
#pragma once

#include <string>

enum class CopyFailure {
  kNone,
  kSource,       // the source could not be opened or read: subject the source
  kDestination,  // the new file could not be created or put in place: subject the destination
  kSpace,        // writing it failed (a full disk): "INSUFFICIENT DISK SPACE"
};

struct CopyResult {
  CopyFailure failure = CopyFailure::kNone;
  int error = 0;  // the DOS error behind the failure
};

// Copies source onto destination. A destination name that is the source's DOS name takes
// the source's exact host spelling when no file of that name exists yet.
CopyResult CopyFileReplacing(const std::string& source, const std::string& destination);
