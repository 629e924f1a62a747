// Copying one file's bytes for a copy or a move: the new file is written whole without a
// name in the destination's directory, stamped with the source's date and time,
// committed to the disk, and only then put in place of the destination. A copy that
// fails at any point, is stopped by its watcher, or is ended by a signal, leaves no
// partial file, and a destination it would have replaced stays as it was. A new file has
// the source's permission bits less the umask; a replaced one keeps its owner, group
// and permission bits. The host copies in large pieces (in the kernel where it can), and
// holes of a sparse source stay holes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class CopyFailure {
  kNone,
  kSource,       // the source could not be opened or read: subject the source
  kDestination,  // the new file could not be created or put in place: subject the destination
  kSpace,        // writing it failed (a full disk): "INSUFFICIENT DISK SPACE"
  kStopped,      // the watcher stopped it: nothing changed
};

struct CopyResult {
  CopyFailure failure = CopyFailure::kNone;
  int error = 0;    // the DOS error behind the failure
  size_t part = 0;  // for kSource, the source that failed (its place in the list)
};

// Told how far a copy has come, after every piece of it (a few megabytes) with the bytes
// copied and the total; returns false to stop the copy.
using CopyWatch = std::function<bool(uint64_t copied, uint64_t total)>;

// Copies source onto destination. A destination name that is the source's DOS name takes
// the source's exact host spelling when no file of that name exists yet.
CopyResult CopyFileReplacing(const std::string& source, const std::string& destination,
                             const CopyWatch& watch = nullptr);

// A copy of one or more sources, joined in order, into one new file that then replaces
// the destination (which may itself be the first source: its old bytes come first).
struct CopyOrder {
  std::vector<std::string> sources;
  std::string destination;
  // the file whose exact host spelling a new destination of its DOS name takes; none:
  // the name as written
  const char* spellingOf = nullptr;
  // the last source's date and time, else the time the copy is made
  bool keepTime = true;
};
// A destination that is a device (NUL, CON, PRN, LPTn) takes the bytes as they come.
CopyResult CopyFiles(const CopyOrder& order, const CopyWatch& watch = nullptr);
