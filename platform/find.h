// Find-first/find-next with a caller-owned find record (DOS 4Eh, 4Fh).
// The spec's last part is a DOS wildcard with 8.3 semantics ("*" ends its part, "?"
// matches one character or the end); names are tested before any stat, so only matching
// entries cost a system call. Entries come in the byte order of their host names.
// Directories are never offered when they lie on another filesystem than their drive or
// are symbolic links: a walk stays on its drive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_types.h"

struct DosFindState;  // the platform's listing and position; opaque above platform/

struct DosFindRecord {
  uint8_t attributes = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint64_t size = 0;
  std::string name;  // the DOS name, upper case, long names whole
  DosFileId id;      // the host file this name named when it was found (with the details)
  // Set by the caller before find-first: a plain file the listing already types as one may
  // then come with only its name and attributes 0, its size, date, time and attributes
  // left for DosCompleteSizeAndTime and DosCompleteFindRecord; in a walk's scan a
  // subdirectory so typed comes with its name and the directory bit alone. Only a walk
  // that tests most names before it needs anything else asks for this; every other find
  // gets complete records.
  bool deferDetails = false;
  bool complete = true;           // false until DosCompleteFindRecord has filled a deferred record
  bool sizeAndTimeKnown = false;  // a deferred record's size, date and time are filled
  std::shared_ptr<DosFindState> state;
  size_t listingIndex = 0;  // of a deferred record's entry in the state's listing
  // In a walk's scan: the files passed over unoffered (see DosWalkPlan) before this answer
  // of find-first or find-next, kDosNoMoreFiles and kDosFileNotFound included.
  size_t passedOver = 0;
};

// attributes: the DOS selection: normal files always; hidden, system and directories
// only when their bit is asked for; kAttrVolume alone asks for the volume label.
// Returns kDosOk, kDosFileNotFound / kDosNoMoreFiles when nothing (more) matches,
// kDosPathNotFound when the directory does not exist.
// "." and ".." come first in a directory other than a root when directories are asked
// for. Symbolic links to files are offered as the files; pipes, sockets and host devices
// never. Drives carry no volume label.
int DosFindFirst(const char* spec, uint8_t attributes, DosFindRecord* record);
int DosFindNext(DosFindRecord* record);
// A walk's scan of one directory, so that one listing serves both: the files DosFindFirst
// offers for spec and attributes, and every subdirectory whatever its name ("." and ".."
// never), each as DosFindFirst with kAttrDirectory would give it. Entries whose name does
// not match and that the listing types as files, links or devices cost no system call.
// DosFindNext continues it.
int DosFindFilesAndSubdirectories(const char* spec, uint8_t attributes, DosFindRecord* record);

// What a walk will read of a file it is offered, by the file's DOS name.
enum class DosDetailsWanted : uint8_t {
  kNone,         // the name alone decides
  kSizeAndTime,  // DosCompleteSizeAndTime
  kAll,          // DosCompleteFindRecord
  kUnused,       // nothing: the walk has no use for the file
};

// A walk's plan, which lets the scans read ahead: while the walker handles one directory,
// a second thread lists the subdirectories it will enter next, in the order it will enter
// them, and reads the details of the files that detailsWanted names. What the walker gets
// is what it would get without the read-ahead, but for the files detailsWanted calls
// unused: a scan may pass over those, and counts them in its next answer's passedOver;
// the walk treats an unused file that is offered all the same as it would any other. A
// file changed between the read-ahead and its offer is seen as it was when read.
struct DosWalkPlan {
  // False for a walk that runs a program for its files, which may change the tree: each
  // directory is then listed when the walk comes to it, and nothing is read before.
  bool readAhead = true;
  int deepestLevel = 0;  // of the subdirectories entered; the start directory is level 0
  // Asked on any thread, for the plain files the find spec offers: it reads nothing that
  // changes during the walk. Null: nothing is read ahead but the listings.
  DosDetailsWanted (*detailsWanted)(const std::string& dosName) = nullptr;
};

// The plan of the walks that DosFindFilesAndSubdirectories starts from now on. The
// read-ahead runs when the machine has more than one processor, or always with
// KOB_WALK_READ_AHEAD=1, never with KOB_WALK_READ_AHEAD=0; KOB_WALK_READ_AHEAD=2 also
// starts its cache warmer at once, as a cold cache does; a walk whose start directory
// has no subdirectory starts no thread. It stops when the start directory's scan is
// released.
void DosPlanWalk(const DosWalkPlan& plan);

// The same scan in a subdirectory that a walk's scan offered (directory), entered without
// following a link and only on the filesystem of its parent. The subdirectory is listed
// for this scan alone: nothing is cached or watched for it. Returns kDosPathNotFound when
// it cannot be entered (gone, no longer a directory, a link, another filesystem,
// unreadable).
int DosFindInSubdirectory(const DosFindRecord& directory, const char* spec, uint8_t attributes,
                          DosFindRecord* record);

// Fills a deferred record's size, date, time and attributes from the file as it is now;
// a complete record is left as it stands (kDosOk). Returns kDosFileNotFound when the file
// vanished or is no longer a plain file since it was listed: the caller drops it (a
// deferred subdirectory: when it is no longer a directory of the same filesystem).
int DosCompleteFindRecord(DosFindRecord* record);
// The part of it that date and size tests need: size, date and time, and the attributes
// the file's mode and name give; user.DOSATTRIB is read only by DosCompleteFindRecord.
int DosCompleteSizeAndTime(DosFindRecord* record);

// The plain files that the walk's scan which offered record will offer after it, in the
// order it will offer them, as the deferred records it would give: at most `most` of
// them, appended to *files. Only files the listing types as plain files are named (the
// scan may still drop one that is gone by then); none after a record of another find.
void DosFilesAfter(const DosFindRecord& record, size_t most, std::vector<DosFindRecord>* files);

// The find-first name test on its own: `spec` is one DOS wildcard (either case), `name` an
// upper-case DOS name. Both split at their last dot into name and extension; in each part
// "*" matches the rest, "?" one character or the end. "*.*" matches every name, "*" only
// names without an extension, "*.GZ" matches DATA.TAR.GZ.
bool MatchesFindSpec(const std::string& spec, const std::string& name);
