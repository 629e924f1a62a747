// The directories of a walk below its start: each opened from its parent's open
// descriptor and listed once, and the details a file's status gives the walk. Only
// platform/ includes this header.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_types.h"
#include "platform/host_system.h"
#include "platform/name_map.h"

struct DosFindRecord;  // platform/find.h

// An open directory, closed with its last holder.
struct OpenDirectory {
  int descriptor = -1;

  explicit OpenDirectory(int open) : descriptor(open) {}
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  ~OpenDirectory();
};

// The identity of a file from its status (see DosFileId).
DosFileId IdentityOf(const HostFileStatus& status);
// The host status of path, symbolic links followed.
bool HostStatus(const std::string& path, HostFileStatus* status);

// What a file's status gives the walk.
struct EntryDetails {
  uint8_t attributes = 0;
  uint16_t date = 0, time = 0;
  uint64_t size = 0;
  DosFileId id;
};

// The status of the entry name of the open directory `directory` (kHostNoDirectory: name
// is a full path), a link to a file standing for the file; false when it is gone or not a
// plain file.
bool PlainFileStatus(int directory, const char* name, HostFileStatus* status);

// The details a file's status gives: size, date, time, identity, and the
// attributes its mode and host name give, user.DOSATTRIB left unread.
EntryDetails DetailsOf(const HostFileStatus& status, std::string_view hostName);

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

// Where the file a find record names stands: the open directory its scan holds and the
// entry's host name, or kHostNoDirectory and its full host path. False for a record that
// names no plain file of a listing. Safe on any thread while the record is held.
bool FoundFilePlace(const DosFindRecord& record, int* directory, std::string* name);

// Enters hostPath, a subdirectory of the open directory parent (or, without one, by its
// full path): never through a link, never onto another filesystem than device's. Fills
// *listed, whose directory and map stay null when it cannot be entered.
void EnterDirectory(const OpenDirectory* parent, const char* hostName, const std::string& hostPath,
                    dev_t device, ListedDirectory* listed);
