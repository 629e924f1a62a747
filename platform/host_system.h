// What the host layer asks of the host system beyond POSIX: the status of a file, a
// directory opened without crossing a mount point, a directory's listing, notices of
// changes to directories, the mounted filesystems, renaming without replacing, files
// without a name, copying in the host, files in memory, the user attribute that keeps
// DOS attributes, the program's own file and the processors it may run on. One folder
// below platform/ answers all of it for one host (platform/linux/); the DOS services call
// only what is declared here, so another host is another folder. Only platform/ includes
// this header.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/drive_map.h"

// ---- File status ------------------------------------------------------------------------

// An instant as the host's filesystem keeps it.
struct HostTime {
  int64_t seconds = 0;
  uint32_t nanoseconds = 0;
};

// Whether a status of a symbolic link is that of the file it leads to or its own.
enum class HostLink : uint8_t { kFollowed, kItself };

// HostFileStatus, what the services read of a file's status, is the host's own record,
// read through inline members so that a walk pays nothing for the seam:
//   Mode() (type and permission bits: S_ISDIR, S_IWUSR, ...), Size(), Device() (of the
//   filesystem that holds it), Inode(), Modified(), Changed(), BornKnown() (the
//   filesystem keeps a birth time for it) and Born();
// kHostNoDirectory, the directory argument of the ...At services that names none (the
// name is a full path), a negative number; and HostStatusAt, which fills the record:
//   bool HostStatusAt(int directory, const char* name, HostLink link,
//                     HostFileStatus* status);
// the status of the entry name of the open directory `directory` (kHostNoDirectory: name
// is a full path); false, with errno set, when it cannot be read. Safe on any thread.
//
// HostForEachListed, which walks a piece of a directory's listing (HostReadDirectoryPiece),
// is inline too:
//   template <typename Use> void HostForEachListed(const char* piece, long length, Use&& use);
// calls use(const char* name, uint8_t type) for each entry of the piece but "." and "..",
// in the order listed; type is a DT_ value of <dirent.h>, DT_UNKNOWN where the
// filesystem does not tell.
#if defined(__linux__)
#include "platform/linux/directory_listing.h"
#include "platform/linux/file_status.h"
#else
#error "platform/ has no folder for this host"
#endif

// ---- Directories and mounts -------------------------------------------------------------

// Reads the next piece of the listing of the open directory `directory` into buffer, as
// many entries as fit in one call: the bytes read (for HostForEachListed), 0 at the end
// of the listing, -1 with errno set when it cannot be read.
long HostReadDirectoryPiece(int directory, char* buffer, size_t size);

// Notices of changes to directories. HostOpenChangeNotices opens the program's one source
// of them: a descriptor, non-blocking and closed on exec, or -1 where the host gives none.
int HostOpenChangeNotices();
// True when every change to the filesystem that holds the host directory is made
// through this host, so that a notice reports it; false on filesystems others change
// too (network, user-space, overlays) or when it cannot tell.
bool HostNotifiesEveryChange(const char* directory);
// Watches the open directory `directory` for entries made, removed or renamed and for
// its own removal or renaming: the watch, or -1 with errno set. A directory that is
// already watched is refused.
int HostWatchDirectory(int notices, int directory);
void HostUnwatchDirectory(int notices, int watch);
// Appends to *watches the watch of each notice pending, without waiting; true when
// notices were lost, so that any watched directory may have changed.
bool HostTakeChanges(int notices, std::vector<int>* watches);

// True when every directory of one mount of the filesystem that holds the open directory
// `directory` (whose device is `device`) has that mount's device number: there a
// directory opened without crossing a mount point is on its parent's filesystem, and
// needs no status to tell. Safe on any thread.
bool HostOneDevicePerMount(int directory, dev_t device);

// Opens the entry name of the open directory parent with the open(2) flags `flags`, in
// one call that fails rather than cross a mount point; -1 when it fails for any reason,
// the host's lack of such a call included, which the caller then finds out the long way.
// Safe on any thread.
int HostOpenWithinMount(int parent, const char* name, int flags);

// The drives of the host's table of mounted filesystems: "/" is C:, then every real
// filesystem in the order of its mount point path, up to Z:. Empty when the table cannot
// be read.
std::vector<DriveMapEntry> HostMountedDrives();

// ---- Names ------------------------------------------------------------------------------

// Renames the host file `from` to `to` unless `to` exists: 0, or the errno of the
// failure (EEXIST when `to` exists).
int HostRenameNoReplace(const std::string& from, const std::string& to);

// A new file without a name in the host directory `directory`, opened with the open(2)
// flags `flags` and made with the permissions `mode`; -1 with errno set, EOPNOTSUPP
// where the host or the directory's filesystem cannot make one (the caller then makes
// a named file and unlinks it).
int HostOpenNamelessFile(const char* directory, int flags, mode_t mode);
// Gives the file without a name open as `descriptor` (HostOpenNamelessFile) the host
// path `path`, which must be free: 0, or the errno of the failure (EEXIST when the name
// is taken).
int HostNameNamelessFile(int descriptor, const char* path);

// ---- Data ------------------------------------------------------------------------------

// Copies up to `count` bytes of the open file `in` from *inOffset onto the open file
// `out` at *outOffset in the host, without passing them through the program, and moves
// both offsets past what it copied: the bytes copied, 0 at the end of `in`, -1 with errno
// set. EXDEV, EOPNOTSUPP, ENOSYS and EINVAL: the host cannot copy between these files
// (the caller reads and writes); a full disk is ENOSPC, EDQUOT or EFBIG.
long HostCopyRange(int in, int64_t* inOffset, int out, int64_t* outOffset, uint64_t count);

// ---- Memory -----------------------------------------------------------------------------

// A new, empty file in memory that no name reaches, closed on exec; `name` shows only in
// the host's views of the process. -1 with errno set when it cannot be made.
int HostMemoryFile(const char* name);
// Gives the storage of `length` bytes of the open file from `offset` back to the host;
// the range reads as zeros afterwards and the file keeps its size.
void HostDropFileRange(int descriptor, uint64_t offset, uint64_t length);
// Gives the storage of the whole pages [at, at + length) of the program's private
// anonymous memory back to the host; they read as zeros afterwards. False, with the pages
// unchanged, where the host cannot.
bool HostZeroPages(void* at, size_t length);

// ---- User attributes --------------------------------------------------------------------

// The value of the user attribute `attribute` of the entry name of the open directory
// `directory`, read without a lookup from the root: its length, or -1 with errno set.
// errno ENOSYS: the host cannot read an attribute relative to a directory (the caller
// reads it by path, HostReadUserAttribute). Safe on any thread.
ssize_t HostReadUserAttributeAt(int directory, const char* name, const char* attribute, char* value,
                                size_t size);
// The same of the host file at path.
ssize_t HostReadUserAttribute(const char* path, const char* attribute, char* value, size_t size);
// Sets the user attribute; false, with errno set (ENOTSUP where the filesystem keeps
// none), when it cannot.
bool HostWriteUserAttribute(const char* path, const char* attribute, const char* value);

// ---- The program ------------------------------------------------------------------------

// The running program's own file, an absolute host path; empty when the host cannot tell.
std::string HostExecutablePath();

// The processors this process may run on; 0 when the host cannot tell.
int HostUsableProcessors();

// Keeps the thread `other`, just started, off the processor the calling thread runs on,
// where the process may use another: a new thread starts on its parent's processor, and
// the scheduler may take many milliseconds to move it. Does nothing where it cannot.
void HostKeepOffThisProcessor(std::thread& other);
// Gives the calling thread the lowest share of the processors among the process's
// threads, for work that only helps others along. Does nothing where it cannot.
void HostLowerThisThreadsPriority();
// The blocks the calling thread has read from disks so far; 0 where the host cannot tell
// (a count that never rises says only that nothing was seen to come from a disk).
long HostBlocksReadByThisThread();
