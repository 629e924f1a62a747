#include "platform/name_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <list>
#include <map>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/host_system.h"

namespace {

// A few dozen directories cover a walk's levels and the paths resolved beside it; a
// bound on their entries keeps a tree of huge directories from filling memory.
constexpr size_t kCacheDirectories = 64;
constexpr size_t kCacheEntries = 400'000;
// A listing whose directory changed this close to the moment it was read may have missed
// that change (mtime granularity): it is read again next time.
constexpr int64_t kRacyNanoseconds = 50'000'000;

struct CacheSlot {
  std::string hostDirectory;
  std::shared_ptr<const DirectoryMap> map;
  int watch = -1;             // the watch on the directory, or -1: check by stat
  bool changed = false;       // a notification reported a change since the listing
  uint64_t parentSerial = 0;  // the parent listing the directory was last found under
};
std::list<CacheSlot>& Cache() {
  static std::list<CacheSlot> cache;
  return cache;
}

// Change notifications: one descriptor for the program, a watch per cached directory,
// once the program has asked for them (DosWatchDirectoryChanges); -1 before.
bool watchChanges = false;
int NotifyDescriptor() {
  if (!watchChanges) return -1;
  static const int descriptor = HostOpenChangeNotices();
  return descriptor;
}

// Filesystems whose every change goes through this kernel, so that a notification
// reports it; on the others (network, FUSE, overlays) the modification time decides.
bool NotifiesEveryChange(dev_t device, const std::string& hostDirectory) {
  static std::map<dev_t, bool> known;
  const auto found = known.find(device);
  if (found != known.end()) return found->second;
  const bool local = HostNotifiesEveryChange(hostDirectory.c_str());
  known.emplace(device, local);
  return local;
}

void Unwatch(CacheSlot& slot) {
  if (slot.watch >= 0) HostUnwatchDirectory(NotifyDescriptor(), slot.watch);
  slot.watch = -1;
}

// Marks the directories the pending notifications name as changed.
void TakeNotifications() {
  const int descriptor = NotifyDescriptor();
  if (descriptor < 0) return;
  static std::vector<int> watches;
  watches.clear();
  const bool lost = HostTakeChanges(descriptor, &watches);
  for (CacheSlot& slot : Cache()) {
    if (lost || std::find(watches.begin(), watches.end(), slot.watch) != watches.end())
      slot.changed = true;
  }
}

void Drop(std::list<CacheSlot>::iterator slot) {
  Unwatch(*slot);
  Cache().erase(slot);
}

int64_t Nanoseconds(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int64_t NowNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

// Where a tail goes: before the last dot, unless that dot opens the name.
size_t TailPosition(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

bool EqualUpper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// A listing's names are read eight bytes at a time: its names buffer ends in this many
// NULs, so that a word read within any name stays inside the buffer.
constexpr size_t kNamePadding = 8;

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Eight bytes of a name, the first in the lowest byte.
uint64_t LoadWord(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Eight bytes of a name as a number that orders as the bytes do: the first in the
// highest byte.
uint64_t OrderKey(const char* at) {
  return __builtin_bswap64(LoadWord(at));
}

// A word whose bytes past the first `used` are replaced by 'A', a plain letter.
uint64_t FirstBytes(uint64_t word, size_t used) {
  if (used >= 8) return word;
  const uint64_t kept = (uint64_t{1} << (8 * used)) - 1;
  return (word & kept) | (kOnes * 'A' & ~kept);
}

// True when some byte of word is zero.
bool HasZeroByte(uint64_t word) {
  return ((word - kOnes) & ~word & kHighBits) != 0;
}

// True when every byte is printable ASCII but the backslash.
bool PlainWord(uint64_t word) {
  if (word & kHighBits) return false;
  const bool control = ((word - kOnes * 0x20) & ~word & kHighBits) != 0;
  return !control && !HasZeroByte(word ^ (kOnes * 0x7F)) && !HasZeroByte(word ^ (kOnes * '\\'));
}

// An ASCII word with a-z upper-cased.
uint64_t UpperWord(uint64_t word) {
  const uint64_t fromA = word + kOnes * (0x80 - 'a');      // high bit: at least 'a'
  const uint64_t pastZ = word + kOnes * (0x80 - 'z' - 1);  // high bit: past 'z'
  return word - ((fromA & ~pastZ & kHighBits) >> 2);
}

// A name of a walk's listing whose names need no tails, upper-cased into *out.
void UpperPlainNameInto(std::string_view name, std::string* out) {
  out->resize(name.size());
  char* to = out->data();
  size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    const uint64_t upper = UpperWord(LoadWord(name.data() + at));
    std::memcpy(to + at, &upper, 8);
  }
  for (; at < name.size(); ++at) to[at] = AsciiUpper(name[at]);
}

// Whether the name may be a device's: its part before the last dot has three or four
// characters. A dot or the end at the fourth or fifth place comes first, as a quick test.
bool MayNameDevice(std::string_view name) {
  const size_t size = name.size();
  if (size < 3) return false;
  if (size > 4 && name[3] != '.' && name[4] != '.') return false;
  const size_t tail = TailPosition(name);
  return tail == 3 || tail == 4;
}

// True when every name is plain, none names a device and no two differ in case alone:
// each DOS name is then its host name upper-cased, with no tail. The names, in a padded
// buffer, are tested and hashed a word at a time; equal upper-case forms are found
// through a small hash table.
bool NeedNoTails(const std::vector<NameMapEntry>& entries) {
  thread_local std::vector<uint32_t> table;  // entry index + 1; 0 for a free slot
  thread_local std::vector<uint64_t> hashes;
  hashes.resize(entries.size());
  std::string upper;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string_view name = entries[i].hostName;
    uint64_t hash = name.size();
    for (size_t at = 0; at < name.size(); at += 8) {
      const uint64_t word = FirstBytes(LoadWord(name.data() + at), name.size() - at);
      if (!PlainWord(word)) return false;
      hash = (hash ^ UpperWord(word)) * 0x9E3779B97F4A7C15ull;
      hash ^= hash >> 29;
    }
    hashes[i] = hash;
    if (MayNameDevice(name)) {
      NaturalDosNameInto(name, &upper);
      if (IsDeviceName(upper)) return false;
    }
  }
  size_t slots = 16;
  while (slots < entries.size() * 2) slots *= 2;
  table.assign(slots, 0);
  for (uint32_t i = 0; i < entries.size(); ++i) {
    for (size_t slot = hashes[i] & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
      if (table[slot] == 0) {
        table[slot] = i + 1;
        break;
      }
      if (EqualUpper(entries[table[slot] - 1].hostName, entries[i].hostName)) return false;
    }
  }
  return true;
}

// Where a listed name lies in its map's names, and how it sorts.
struct ListedName {
  uint64_t key;  // its first eight bytes, in order
  uint32_t offset, length;
  uint8_t type;
};

// Sorts names into the byte order of their host names: by key first, which a NUL ends
// within any shorter name, so that only names alike in their first eight bytes are
// compared whole.
void SortByHostName(const std::string& buffer, std::vector<ListedName>* names) {
  for (ListedName& name : *names) name.key = OrderKey(buffer.data() + name.offset);
  std::sort(names->begin(), names->end(), [&](const ListedName& a, const ListedName& b) {
    if (a.key != b.key) return a.key < b.key;
    return std::string_view(buffer.data() + a.offset, a.length) <
           std::string_view(buffer.data() + b.offset, b.length);
  });
}

// Reads the open directory descriptor, whose status is given; the descriptor stays open.
// With indexed false the map gets no byDosName index unless names collide: a walk looks
// its entries up by position alone.
std::shared_ptr<DirectoryMap> ReadDirectory(int descriptor, const struct stat& status,
                                            int64_t listedAt, bool indexed = true) {
  static std::atomic<uint64_t> serials{0};  // a walk lists on two threads
  auto map = std::make_shared<DirectoryMap>();
  map->serial = ++serials;
  map->device = status.st_dev;
  map->inode = status.st_ino;
  map->modifiedNanoseconds = Nanoseconds(status.st_mtim);
  map->listedNanoseconds = listedAt;
  alignas(8) char buffer[32768];
  // The names go into the map's one buffer; each entry's view is set once it stops
  // growing. Each piece of the listing is measured before it is copied.
  thread_local std::vector<ListedName> listed;
  listed.clear();
  long got;
  while ((got = HostReadDirectoryPiece(descriptor, buffer, sizeof buffer)) > 0) {
    const size_t first = listed.size();
    size_t bytes = map->names.size();
    HostForEachListed(buffer, got, [&](const char* name, uint8_t type) {
      const size_t length = std::strlen(name);
      listed.push_back({0, static_cast<uint32_t>(bytes), static_cast<uint32_t>(length), type});
      bytes += length + 1;
    });
    map->names.reserve(bytes + kNamePadding);
    size_t next = first;
    HostForEachListed(buffer, got, [&](const char* name, uint8_t) {
      map->names.append(name, listed[next++].length + 1);  // with its NUL
    });
  }
  if (got < 0) return nullptr;
  map->names.append(kNamePadding, '\0');
  SortByHostName(map->names, &listed);
  map->entries.reserve(listed.size());
  for (const ListedName& name : listed) {
    map->entries.push_back(
        {std::string_view(map->names.data() + name.offset, name.length), std::string(), name.type});
  }

  if (!indexed && NeedNoTails(map->entries)) {
    map->dosNamesMade = true;
    return map;
  }
  // Natural names first, in byte order; then tails for the rest, lowest free first. An
  // entry waiting for a tail holds its natural name meanwhile.
  for (NameMapEntry& entry : map->entries) entry.dosName = NaturalDosName(entry.hostName);
  std::vector<size_t> pending;
  map->byDosName.reserve(map->entries.size());
  for (size_t i = 0; i < map->entries.size(); ++i) {
    const NameMapEntry& entry = map->entries[i];
    if (IsDeviceName(entry.dosName) || !map->byDosName.emplace(entry.dosName, i).second) {
      pending.push_back(i);
    }
  }
  std::map<std::string, unsigned> nextTail;  // the tails taken only grow: resume the search
  for (size_t i : pending) {
    const std::string& natural = map->entries[i].dosName;
    const size_t at = TailPosition(natural);
    const std::string base = natural.substr(0, at), rest = natural.substr(at);
    unsigned& tail = nextTail.try_emplace(base + '\n' + rest, 1).first->second;
    std::string candidate;
    for (;; ++tail) {
      candidate = base + "~" + std::to_string(tail) + rest;
      if (!map->byDosName.count(candidate)) break;
    }
    map->entries[i].dosName = candidate;
    map->byDosName.emplace(candidate, i);
  }
  return map;
}

}  // namespace

const NameMapEntry* DirectoryMap::FindDos(const std::string& dosName) const {
  if (byDosName.empty()) {
    // a walk's listing, whose names need no tails
    std::string scratch;
    for (const NameMapEntry& entry : entries) {
      if (DosNameOf(*this, entry, &scratch) == dosName) return &entry;
    }
    return nullptr;
  }
  const auto found = byDosName.find(dosName);
  return found == byDosName.end() ? nullptr : &entries[found->second];
}

const NameMapEntry* DirectoryMap::FindHost(const std::string& hostName) const {
  const auto found = std::lower_bound(
      entries.begin(), entries.end(), hostName,
      [](const NameMapEntry& entry, const std::string& name) { return entry.hostName < name; });
  return found == entries.end() || found->hostName != hostName ? nullptr : &*found;
}

std::shared_ptr<const DirectoryMap> ListDirectory(const std::string& hostDirectory,
                                                  const DirectoryMap* parent) {
  auto& cache = Cache();
  if (!parent) TakeNotifications();
  auto slot = cache.begin();
  while (slot != cache.end() && slot->hostDirectory != hostDirectory) ++slot;
  if (slot != cache.end() && slot->changed) {
    Drop(slot);
    slot = cache.end();
  }
  // Listed under the parent listing the lookup stands on, and unchanged since: the name
  // still leads to this directory, whose entries are as they were.
  if (slot != cache.end() && parent && slot->watch >= 0 && slot->parentSerial == parent->serial) {
    cache.splice(cache.begin(), cache, slot);
    return cache.front().map;
  }
  struct stat status;
  if (slot != cache.end()) {
    if (stat(hostDirectory.c_str(), &status) != 0) return nullptr;
    const DirectoryMap& map = *slot->map;
    const bool same = map.device == status.st_dev && map.inode == status.st_ino &&
                      map.modifiedNanoseconds == Nanoseconds(status.st_mtim);
    // A watched listing missed nothing; an unwatched one may have missed a change made
    // within the modification time's granularity of its reading.
    if (same &&
        (slot->watch >= 0 || map.modifiedNanoseconds + kRacyNanoseconds < map.listedNanoseconds)) {
      slot->parentSerial = parent ? parent->serial : 0;
      cache.splice(cache.begin(), cache, slot);
      return cache.front().map;
    }
    Drop(slot);
  }
  const int64_t listed = NowNanoseconds();
  const int descriptor = open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  if (fstat(descriptor, &status) != 0) {
    const int error = errno;
    close(descriptor);
    errno = error;
    return nullptr;
  }
  // Directories that hold others are watched, so that the lookups through them cost
  // nothing; one without subdirectories (two links on the filesystems that count them)
  // is checked by its stat. The watch is set on the open directory itself, before it is
  // read, so that no change made while it is read goes unreported.
  int watch = -1;
  if (NotifyDescriptor() >= 0 && status.st_nlink != 2 &&
      NotifiesEveryChange(status.st_dev, hostDirectory)) {
    watch = HostWatchDirectory(NotifyDescriptor(), descriptor);
  }
  std::shared_ptr<const DirectoryMap> map = ReadDirectory(descriptor, status, listed);
  const int error = errno;  // of a failed read, kept past the close
  close(descriptor);
  if (!map) {
    if (watch >= 0) HostUnwatchDirectory(NotifyDescriptor(), watch);
    errno = error;
    return nullptr;
  }
  cache.push_front({hostDirectory, map, watch, false, parent ? parent->serial : 0});
  size_t entries = 0;
  for (const CacheSlot& cached : cache) entries += cached.map->entries.size();
  while (cache.size() > 1 && (cache.size() > kCacheDirectories || entries > kCacheEntries)) {
    entries -= cache.back().map->entries.size();
    Drop(std::prev(cache.end()));
  }
  return map;
}

std::shared_ptr<const DirectoryMap> ListOpenDirectory(int descriptor, dev_t device) {
  struct stat status {};
  status.st_dev = device;
  return ReadDirectory(descriptor, status, 0, false);
}

void ForgetDirectory(const std::string& hostDirectory) {
  auto& cache = Cache();
  for (auto slot = cache.begin(); slot != cache.end();) {
    const auto next = std::next(slot);
    if (slot->hostDirectory == hostDirectory) Drop(slot);
    slot = next;
  }
}

void DosWatchDirectoryChanges() {
  watchChanges = true;
}

void ForgetAllDirectories() {
  auto& cache = Cache();
  while (!cache.empty()) Drop(cache.begin());
}

std::string JoinHost(const std::string& directory, std::string_view name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  if (directory != "/") path = directory;
  path += '/';
  path += name;
  return path;
}

std::string NaturalDosName(std::string_view hostName) {
  std::string out;
  NaturalDosNameInto(hostName, &out);
  return out;
}

const std::string& DosNameOf(const DirectoryMap& map, const NameMapEntry& entry,
                             std::string* scratch) {
  if (!map.dosNamesMade) return entry.dosName;
  UpperPlainNameInto(entry.hostName, scratch);
  return *scratch;
}

void NaturalDosNameInto(std::string_view hostName, std::string* dosName) {
  // Most names are ASCII: changed in place, without decoding.
  const auto ascii = [](char c) {
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '/') return '_';
    return AsciiUpper(c);
  };
  std::string& out = *dosName;
  out = hostName;
  size_t at = 0;
  while (at < out.size() && static_cast<unsigned char>(out[at]) < 0x80) {
    out[at] = ascii(out[at]);
    ++at;
  }
  if (at == out.size()) return;
  out.resize(at);
  while (at < hostName.size()) {
    const char plain = hostName[at];
    if (static_cast<unsigned char>(plain) < 0x80) {
      out.push_back(ascii(plain));
      ++at;
      continue;
    }
    const int32_t c = DecodeUtf8(hostName, &at);  // -1 or a character past ASCII
    int byte = c < 0 ? -1 : UnicodeToCp437(static_cast<char32_t>(c));
    out.push_back(byte < 0 ? '_' : AsciiUpper(static_cast<char>(byte)));
  }
}

ProbedName ProbeDosName(const std::string& hostDirectory, const std::string& dosName,
                        std::string* hostName) {
  std::vector<size_t> letters;
  bool dotsAlone = true;
  for (size_t i = 0; i < dosName.size(); ++i) {
    const char c = dosName[i];
    if (c < 0x20 || c > 0x7E || c == '_' || c == '~' || c == '\\' || c == '/' ||
        (c >= 'a' && c <= 'z')) {
      return ProbedName::kUnsuited;
    }
    if (c >= 'A' && c <= 'Z') letters.push_back(i);
    dotsAlone &= c == '.';
  }
  if (dotsAlone || letters.size() > kProbedLetters || IsDeviceName(dosName))
    return ProbedName::kUnsuited;
  const int directory = open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return ProbedName::kUnsuited;
  // The spellings in byte order: the first letter is the most significant bit of the
  // count, and a set bit makes its letter lower case.
  std::string spelling = dosName;
  ProbedName result = ProbedName::kAbsent;
  for (unsigned mask = 0; mask < (1u << letters.size()); ++mask) {
    for (size_t j = 0; j < letters.size(); ++j) {
      const bool lower = (mask >> (letters.size() - 1 - j)) & 1;
      spelling[letters[j]] = static_cast<char>(dosName[letters[j]] + (lower ? 'a' - 'A' : 0));
    }
    struct stat status;
    if (fstatat(directory, spelling.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
      *hostName = spelling;
      result = ProbedName::kFound;
      break;
    }
    if (errno != ENOENT) {
      result = ProbedName::kUnsuited;
      break;
    }
  }
  close(directory);
  return result;
}

std::string HostNameOfDosName(const std::string& dosName) {
  std::string out;
  for (char c : dosName) AppendUtf8(&out, Cp437Glyph(static_cast<uint8_t>(c)));
  return out;
}

DeviceKind DeviceOfName(const std::string& dosName) {
  static const struct {
    const char* name;
    DeviceKind kind;
  } kDevices[] = {
      {"NUL", DeviceKind::kNul},      {"CON", DeviceKind::kCon},
      {"PRN", DeviceKind::kPrinter},  {"LPT1", DeviceKind::kPrinter},
      {"LPT2", DeviceKind::kPrinter}, {"LPT3", DeviceKind::kPrinter},
      {"LPT4", DeviceKind::kPrinter}, {"LPT5", DeviceKind::kPrinter},
      {"LPT6", DeviceKind::kPrinter}, {"LPT7", DeviceKind::kPrinter},
      {"LPT8", DeviceKind::kPrinter}, {"LPT9", DeviceKind::kPrinter},
  };
  const size_t at = TailPosition(dosName);
  if (at != 3 && at != 4) return DeviceKind::kNone;  // most names: no table look-up
  for (const auto& device : kDevices) {
    if (dosName.compare(0, at, device.name) == 0 && at == strlen(device.name)) return device.kind;
  }
  return DeviceKind::kNone;
}
