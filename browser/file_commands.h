// Helpers shared by the file actions on the current and the tagged entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_types.h"

// The attribute pick list: the chosen set (01h read-only, 02h hidden, 04h system, 20h
// archive) in *set, or false when the user cancelled with Esc. The items keep their
// tags from one use to the next; they do not show the file's present attributes.
bool ChooseAttributes(uint8_t* set);

// The positions of the tagged entries, in Browser order.
std::vector<int> TaggedPositions();

// The host files a command on the tagged entries has acted on, so that it acts on each
// once, also when two entries name one file (two members of one archive, or one file
// seen through two drives).
class HandledFiles {
 public:
  // True the first time the file at path is offered; false when it was acted on already
  // (or its identity cannot be read: the file is gone).
  bool First(const std::string& path);

 private:
  std::vector<DosFileId> ids_;
};
