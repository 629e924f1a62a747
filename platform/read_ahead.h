// The walk's read-ahead: a second thread lists the directories a walk will enter, in the
// walk's own depth-first order, and reads the status of the files it will ask about,
// while the walk matches and stores. Only platform/ includes this header.
// The walk takes each listing in turn; a listing that is not the one it asks for (the
// tree changed between the two looks) stops the read-ahead, and the walk goes on reading
// for itself. Listings waiting to be taken are bounded in number and in entries.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_types.h"
#include "platform/name_map.h"

// An open directory, closed with its last holder.
struct OpenDirectory {
  int descriptor = -1;

  explicit OpenDirectory(int open) : descriptor(open) {}
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  ~OpenDirectory();
};

// What a walk reads of a file's status for its details.
constexpr unsigned kDetailsMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_INO;

// What was read of one listed file ahead of the walk.
struct EntryDetails {
  enum : uint8_t { kUnread, kRead, kGone } state = kUnread;
  bool attributesRead = false;  // user.DOSATTRIB taken into attributes
  uint8_t attributes = 0;
  uint16_t date = 0, time = 0;
  uint64_t size = 0;
  DosFileId id;
};

// The details a file's status gives (state kRead): size, date, time, identity, and the
// attributes its mode and host name give, user.DOSATTRIB left unread.
EntryDetails DetailsOf(const struct statx& status, const std::string& hostName);

// One directory of a walk, as entered below its parent.
struct ListedDirectory {
  std::string hostPath;
  std::shared_ptr<OpenDirectory> directory;  // null when it could not be entered
  std::shared_ptr<const DirectoryMap> map;   // null when it could not be entered
  std::vector<EntryDetails> details;         // empty, or one for each entry of the map
};

// Enters hostPath, a subdirectory of the open directory parent (or, without one, by its
// full path): never through a link, never onto another filesystem than device's.
std::shared_ptr<ListedDirectory> EnterDirectory(const OpenDirectory* parent,
                                                const std::string& hostName,
                                                const std::string& hostPath, dev_t device);

// How much of a file named dosName the walk will read: 0 nothing, 1 size, date and time,
// 2 the attribute byte as well. Called on the read-ahead thread.
using DetailsWanted = int (*)(const std::string& dosName);

// Starts reading ahead below the start directory root (listed at hostPath) to levels
// levels below it, for scans of spec (upper case); no thread when KOB_WALK_READ_AHEAD is 0.
// Stops any read-ahead before.
void StartReadAhead(std::shared_ptr<const DirectoryMap> root, const std::string& hostPath,
                    const std::string& spec, int levels, DetailsWanted wanted);
// The next listing when it is hostPath's; null when there is no read-ahead or it went
// another way (it is stopped then).
std::shared_ptr<ListedDirectory> TakeReadAhead(const std::string& hostPath);
void StopReadAhead();
