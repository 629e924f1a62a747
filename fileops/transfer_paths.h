// Paths as the copy dialog takes them apart and puts them together: a drive letter, a
// directory up to its last backslash, a name and an extension split at the name's last
// dot. Long names stay whole: nothing is cut to 8.3.
#pragma once

#include <string>

struct TransferPathParts {
  char drive = 0;         // upper-case letter, or 0 when the path names none
  std::string directory;  // up to and including the last backslash; may be empty
  std::string name;       // after the last backslash, up to the last dot
  std::string extension;  // after the last dot of the name, without the dot
};

TransferPathParts SplitTransferPath(const std::string& path);
// The drive with ":", the directory, the name and "." with the extension when it is
// not empty.
std::string BuildTransferPath(char drive, const std::string& directory, const std::string& name,
                              const std::string& extension);

// The destination the dialog remembers from one transfer to the next.
struct RememberedPlace {
  char drive = 0;
  std::string directory;  // with its trailing backslash; empty: none
  bool Known() const { return drive != 0 || !directory.empty(); }
};

// Works out the full destination from what the user typed (upper-cased): a directory
// takes the source's name and extension; otherwise a name or an extension that is empty
// or starts with "*" is the source's, and an empty directory part means the root. The
// drive and directory of the result become the remembered place.
std::string ResolveDestination(std::string typed, const std::string& source,
                               RememberedPlace* remembered);
