// The directories of a walk below its start: each opened from its parent's open
// descriptor and listed once, and the details a file's status gives the walk. Only
// platform/ includes this header.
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

// What a walk reads of a file's status for its details, its identity included.
constexpr unsigned kDetailsMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_BTIME | STATX_CTIME;

// The identity of a file from its status, read with kDetailsMask (see DosFileId).
DosFileId IdentityOf(const struct statx& status);
// The host status of path with kDetailsMask, symbolic links followed.
bool HostStatus(const std::string& path, struct statx* status);

// What a file's status gives the walk.
struct EntryDetails {
  uint8_t attributes = 0;
  uint16_t date = 0, time = 0;
  uint64_t size = 0;
  DosFileId id;
};

// The status of the entry name of the open directory `directory` (AT_FDCWD: name is a
// full path), a link to a file standing for the file; false when it is gone or not a
// plain file.
bool PlainFileStatus(int directory, const char* name, struct statx* status);

// The details a file's status gives: size, date, time, identity, and the
// attributes its mode and host name give, user.DOSATTRIB left unread.
EntryDetails DetailsOf(const struct statx& status, std::string_view hostName);

// A file's details as a walk's read-ahead found them.
struct DetailsReadAhead {
  enum State : uint8_t {
    kUnread,
    kSizeAndTime,  // details without user.DOSATTRIB
    kAll,          // details with user.DOSATTRIB
    kGone,         // vanished, or no longer a plain file
    kUnused,       // of no use to the walk: its scan passes over it
  };
  State state = kUnread;
  EntryDetails details;          // the attributes as DetailsOf gives them
  uint8_t storedAttributes = 0;  // in kAll: with user.DOSATTRIB where the file has one
};

// One directory of a walk, as entered below its parent.
struct ListedDirectory {
  std::string hostPath;
  std::shared_ptr<OpenDirectory> directory;  // null when it could not be entered
  std::shared_ptr<const DirectoryMap> map;   // null when it could not be entered
  std::vector<DetailsReadAhead> details;     // by map entry; empty when none was read ahead
};

// Enters hostPath, a subdirectory of the open directory parent (or, without one, by its
// full path): never through a link, never onto another filesystem than device's. Fills
// *listed, whose directory and map stay null when it cannot be entered.
void EnterDirectory(const OpenDirectory* parent, const char* hostName, const std::string& hostPath,
                    dev_t device, ListedDirectory* listed);
