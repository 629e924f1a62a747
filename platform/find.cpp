#include "platform/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

#include "platform/ascii.h"
#include "platform/attributes.h"
#include "platform/clock.h"
#include "platform/name_map.h"
#include "platform/open_directory.h"
#include "platform/resolve.h"
#include "platform/walk_ahead.h"

struct DosFindState {
  // a walk's subdirectory scan: its open directory. Released after map, so that the
  // listing goes with it, to the thread that made it (see walk_ahead.cpp).
  std::shared_ptr<ListedDirectory> listed;
  WalkAheadPlace ahead;  // a walk's scan with the read-ahead on: its place in it
  std::shared_ptr<const DirectoryMap> map;
  std::string hostDirectory;
  std::string spec;  // upper case
  uint8_t attributes = 0;
  bool withDots = false;
  bool everySubdirectory = false;  // offered whatever the spec
  bool deferDetails = false;       // plain files come as names, completed on demand
  int64_t dotSeconds[2] = {0, 0};  // the modification times of "." and ".."
  size_t next = 0;                 // 0 and 1 are "." and ".." when offered, then the map's entries

  int Descriptor() const {
    return listed && listed->directory ? listed->directory->descriptor : -1;
  }
};

namespace {

struct NameParts {
  std::string_view name, extension;
};

NameParts Split(std::string_view text) {
  if (text == "." || text == "..") return {text, ""};
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return {text, ""};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

// One part: "*" matches the rest, "?" one character or the end, others themselves.
bool PartMatches(std::string_view pattern, std::string_view text) {
  size_t at = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (at < text.size()) ++at;
      continue;
    }
    if (at >= text.size() || text[at] != p) return false;
    ++at;
  }
  return at == text.size();
}

// spec upper case.
bool Matches(const std::string& spec, const std::string& name) {
  if (spec == "*.*") return true;  // a walk's spec: every name
  const NameParts pattern = Split(spec), parts = Split(name);
  return PartMatches(pattern.name, parts.name) && PartMatches(pattern.extension, parts.extension);
}

void Fill(DosFindRecord* record, const std::string& name, uint8_t attributes,
          const HostFileStatus& status) {
  record->name = name;
  record->attributes = attributes;
  record->complete = true;
  record->id = IdentityOf(status);
  record->size = S_ISDIR(status.Mode()) ? 0 : status.Size();
  UnixTimeToDos(status.Modified().seconds, &record->date, &record->time);
}

// The status of host itself, a link not followed.
bool LinkStatus(const std::string& host, HostFileStatus* status) {
  return HostStatusAt(kHostNoDirectory, host.c_str(), HostLink::kItself, status);
}

// False when the listing's type rules a subdirectory out: files, links (never followed
// to a directory) and devices.
bool MayBeSubdirectory(uint8_t type) {
  return type == DT_DIR || type == DT_UNKNOWN;
}

// The status of a listed entry, a link to a file standing for the file; false when it is
// gone or a link to anything else.
bool StatusOf(const std::string& host, HostFileStatus* status) {
  if (!LinkStatus(host, status)) return false;
  // A link to a file is that file; a link to a directory is never followed.
  if (S_ISLNK(status->Mode())) return HostStatus(host, status) && S_ISREG(status->Mode());
  return true;
}

bool Selected(uint8_t attributes, uint8_t asked) {
  return (attributes & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~asked) == 0;
}

// True for a file the read-ahead found to be of no use to the walk.
bool PassedOver(const DosFindState& state, size_t listingIndex) {
  return state.listed && !state.listed->details.empty() &&
         state.listed->details[listingIndex].state == DetailsReadAhead::kUnused;
}

// The next answer of the record's scan; the files it passes over are added to
// record->passedOver, which every find call sets to 0 first.
int Step(DosFindRecord* record) {
  DosFindState& state = *record->state;
  const DirectoryMap& map = *state.map;
  while (true) {
    const size_t index = state.next++;
    if (index < 2) {
      if (!state.withDots) continue;
      const std::string name = index == 0 ? "." : "..";
      if (!Matches(state.spec, name)) continue;
      // Both directories were checked against their listings by this find-first.
      record->name = name;
      record->attributes = kAttrDirectory;
      record->complete = true;
      record->size = 0;
      UnixTimeToDos(state.dotSeconds[index], &record->date, &record->time);
      return kDosOk;
    }
    if (index - 2 >= map.entries.size()) return kDosNoMoreFiles;
    const NameMapEntry& entry = map.entries[index - 2];
    if (PassedOver(state, index - 2)) {
      ++record->passedOver;
      continue;
    }
    const std::string& dosName = DosNameOf(map, entry, &record->name);
    // The name and the listing's type decide first: only a candidate costs a system call.
    const bool named = Matches(state.spec, dosName);
    if (!named && !(state.everySubdirectory && MayBeSubdirectory(entry.type))) continue;
    if (entry.type == DT_DIR && !(state.attributes & kAttrDirectory)) continue;
    record->listingIndex = index - 2;
    record->sizeAndTimeKnown = false;
    if (state.deferDetails && state.everySubdirectory && entry.type == DT_DIR) {
      // Entering it checks what a status would: that it is still a directory of this
      // filesystem.
      if (&dosName != &record->name) record->name = dosName;
      record->attributes = kAttrDirectory;
      record->time = record->date = 0;
      record->size = 0;
      record->id = {};
      record->complete = false;
      return kDosOk;
    }
    if (named && state.deferDetails && entry.type == DT_REG) {
      // Its attributes can only be read-only, hidden, system and archive, all of them
      // selected: nothing here needs its status yet.
      if (&dosName != &record->name) record->name = dosName;
      record->attributes = 0;
      record->time = record->date = 0;
      record->size = 0;
      record->id = {};
      record->complete = false;
      return kDosOk;
    }
    const std::string host = JoinHost(state.hostDirectory, entry.hostName);
    HostFileStatus status;
    if (!StatusOf(host, &status)) continue;
    if (S_ISDIR(status.Mode())) {
      if (status.Device() != map.device) continue;  // another filesystem: another drive
    } else if (!S_ISREG(status.Mode())) {
      continue;  // pipes, sockets and host devices are not DOS files
    } else if (!named) {
      continue;  // looked at only as a possible subdirectory
    }
    const uint8_t attributes = HostAttributes(host, entry.hostName, status.Device(), status.Mode());
    if (!Selected(attributes, state.attributes)) continue;
    Fill(record, dosName, attributes, status);
    return kDosOk;
  }
}

}  // namespace

bool MatchesFindSpec(const std::string& spec, const std::string& name) {
  return Matches(AsciiUpper(spec), name);
}

bool MatchesUpperSpec(const std::string& spec, const std::string& name) {
  return Matches(spec, name);
}

namespace {

// Offers the first entry of a scan whose state is set but for deferring details, which
// only a scan that selects every plain file may do.
int Begin(std::shared_ptr<DosFindState> state, DosFindRecord* record) {
  constexpr uint8_t kEveryFileBit = kAttrHidden | kAttrSystem;
  state->deferDetails =
      record->deferDetails && (state->attributes & kEveryFileBit) == kEveryFileBit;
  record->state = std::move(state);
  const int result = Step(record);
  return result == kDosNoMoreFiles ? kDosFileNotFound : result;
}

int StartFind(const char* spec, uint8_t attributes, bool everySubdirectory, DosFindRecord* record) {
  record->state.reset();
  record->passedOver = 0;
  std::string text = spec;
  size_t cut = text.find_last_of("\\/");
  if (cut == std::string::npos && text.size() >= 2 && text[1] == ':') cut = 1;
  const std::string directory = cut == std::string::npos ? "." : text.substr(0, cut + 1);
  const std::string last = cut == std::string::npos ? text : text.substr(cut + 1);
  ResolvedPath resolved;
  if (ResolveDosPath(directory, &resolved) != kDosOk || !IsHostDirectory(resolved))
    return kDosPathNotFound;
  // Drives carry no volume label.
  if (attributes == kAttrVolume || last.empty()) return kDosFileNotFound;
  auto state = std::make_shared<DosFindState>();
  state->map = ListDirectory(resolved.hostPath,
                             resolved.type == DT_DIR ? resolved.parentMap.get() : nullptr);
  if (!state->map) return kDosPathNotFound;
  state->hostDirectory = resolved.hostPath;
  state->spec = AsciiUpper(last);
  state->attributes = attributes;
  state->everySubdirectory = everySubdirectory;
  state->withDots = !everySubdirectory && !resolved.isRoot && (attributes & kAttrDirectory);
  if (state->withDots) {
    state->dotSeconds[0] = state->map->modifiedNanoseconds / 1'000'000'000;
    state->dotSeconds[1] = resolved.parentMap->modifiedNanoseconds / 1'000'000'000;
  }
  if (everySubdirectory) {
    state->ahead = BeginWalkAhead(resolved.hostPath, state->map, state->spec);
  }
  return Begin(std::move(state), record);
}

}  // namespace

int DosFindFirst(const char* spec, uint8_t attributes, DosFindRecord* record) {
  return StartFind(spec, attributes, false, record);
}

int DosFindFilesAndSubdirectories(const char* spec, uint8_t attributes, DosFindRecord* record) {
  return StartFind(spec, attributes | kAttrDirectory, true, record);
}

namespace {

// The status of a deferred plain file, a link to a file standing for the file; false when
// it is gone or no longer a plain file. Asked relative to the open directory where the
// scan holds one.
bool FileStatus(const DosFindState& state, const NameMapEntry& entry, HostFileStatus* status) {
  std::string host;
  const char* path = entry.hostName.data();  // the map keeps a NUL after it
  int directory = state.Descriptor();
  if (directory < 0) {
    host = JoinHost(state.hostDirectory, entry.hostName);
    path = host.c_str();
    directory = kHostNoDirectory;
  }
  return PlainFileStatus(directory, path, status);
}

// What the walk's read-ahead found of a deferred record's file; null when it read nothing.
const DetailsReadAhead* ReadAhead(const DosFindRecord& record) {
  const DosFindState& state = *record.state;
  if (!state.listed || state.listed->details.empty()) return nullptr;
  const DetailsReadAhead& details = state.listed->details[record.listingIndex];
  const bool read =
      details.state != DetailsReadAhead::kUnread && details.state != DetailsReadAhead::kUnused;
  return read ? &details : nullptr;
}

void TakeDetails(const EntryDetails& details, DosFindRecord* record) {
  record->size = details.size;
  record->id = details.id;
  record->date = details.date;
  record->time = details.time;
  record->attributes = details.attributes;
  record->sizeAndTimeKnown = true;
}

}  // namespace

int DosCompleteSizeAndTime(DosFindRecord* record) {
  if (record->complete || record->sizeAndTimeKnown) return kDosOk;
  if (!record->state) return kDosFileNotFound;
  const DosFindState& state = *record->state;
  const NameMapEntry& entry = state.map->entries[record->listingIndex];
  if (record->attributes & kAttrDirectory) return DosCompleteFindRecord(record);
  if (const DetailsReadAhead* ahead = ReadAhead(*record)) {
    if (ahead->state == DetailsReadAhead::kGone) return kDosFileNotFound;
    TakeDetails(ahead->details, record);
    return kDosOk;
  }
  HostFileStatus status;
  if (!FileStatus(state, entry, &status)) return kDosFileNotFound;
  TakeDetails(DetailsOf(status, entry.hostName), record);
  return kDosOk;
}

int DosCompleteFindRecord(DosFindRecord* record) {
  if (record->complete) return kDosOk;
  if (!record->state) return kDosFileNotFound;
  const DosFindState& state = *record->state;
  const NameMapEntry& entry = state.map->entries[record->listingIndex];
  if (record->attributes & kAttrDirectory) {
    const std::string host = JoinHost(state.hostDirectory, entry.hostName);
    HostFileStatus status;
    if (!LinkStatus(host, &status) || !S_ISDIR(status.Mode()) ||
        status.Device() != state.map->device)
      return kDosFileNotFound;
    std::string scratch;
    Fill(record, DosNameOf(*state.map, entry, &scratch),
         HostAttributes(host, entry.hostName, status.Device(), status.Mode()), status);
    return kDosOk;
  }
  if (DosCompleteSizeAndTime(record) != kDosOk) return kDosFileNotFound;
  if (const DetailsReadAhead* ahead = ReadAhead(*record);
      ahead && ahead->state == DetailsReadAhead::kAll) {
    record->attributes = ahead->storedAttributes;
    record->complete = true;
    return kDosOk;
  }
  record->attributes =
      WithStoredAttributesAt(state.Descriptor(), state.hostDirectory, entry.hostName.data(),
                             state.map->device, record->attributes);
  record->complete = true;
  return kDosOk;
}

int DosFindInSubdirectory(const DosFindRecord& directory, const char* spec, uint8_t attributes,
                          DosFindRecord* record) {
  record->state.reset();
  record->passedOver = 0;
  if (!directory.state || !(directory.attributes & kAttrDirectory)) return kDosPathNotFound;
  const DosFindState& parent = *directory.state;
  const NameMapEntry& entry = parent.map->entries[directory.listingIndex];
  std::string host = JoinHost(parent.hostDirectory, entry.hostName);
  auto state = std::make_shared<DosFindState>();
  std::shared_ptr<ListedDirectory> listed;
  if (parent.ahead.walk)
    listed = TakeSubdirectory(parent.ahead, directory.listingIndex, &state->ahead);
  if (!listed) {
    listed = std::make_shared<ListedDirectory>();
    EnterDirectory(parent.listed ? parent.listed->directory.get() : nullptr, entry.hostName.data(),
                   host, parent.map->device, listed.get());
  }
  if (!listed->map) return kDosPathNotFound;
  state->map = listed->map;
  state->listed = std::move(listed);
  state->hostDirectory = std::move(host);
  state->spec = AsciiUpper(spec);
  state->attributes = attributes | kAttrDirectory;
  state->everySubdirectory = true;
  return Begin(std::move(state), record);
}

void DosFilesAfter(const DosFindRecord& record, size_t most, std::vector<DosFindRecord>* files) {
  if (!record.state || !record.state->deferDetails || (record.attributes & kAttrDirectory)) return;
  const DosFindState& state = *record.state;
  const DirectoryMap& map = *state.map;
  std::string scratch;
  size_t added = 0;
  for (size_t index = record.listingIndex + 1; index < map.entries.size() && added < most;
       ++index) {
    const NameMapEntry& entry = map.entries[index];
    if (entry.type != DT_REG || PassedOver(state, index)) continue;
    const std::string& dosName = DosNameOf(map, entry, &scratch);
    if (!Matches(state.spec, dosName)) continue;
    DosFindRecord file;
    file.name = dosName;
    file.deferDetails = true;
    file.complete = false;
    file.state = record.state;
    file.listingIndex = index;
    files->push_back(std::move(file));
    ++added;
  }
}

bool FoundFilePlace(const DosFindRecord& record, int* directory, std::string* name) {
  if (!record.state || (record.attributes & kAttrDirectory)) return false;
  const DosFindState& state = *record.state;
  if (record.listingIndex >= state.map->entries.size()) return false;
  const NameMapEntry& entry = state.map->entries[record.listingIndex];
  std::string scratch;
  if (DosNameOf(*state.map, entry, &scratch) != record.name) return false;
  *directory = state.Descriptor();
  if (*directory >= 0) {
    name->assign(entry.hostName);
  } else {
    *directory = kHostNoDirectory;
    *name = JoinHost(state.hostDirectory, entry.hostName);
  }
  return true;
}

int DosFindNext(DosFindRecord* record) {
  record->passedOver = 0;
  if (!record->state) return kDosNoMoreFiles;
  return Step(record);
}
