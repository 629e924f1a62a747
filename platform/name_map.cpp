#include "platform/name_map.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <map>

#include "platform/cp437.h"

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
};
std::list<CacheSlot>& Cache() {
  static std::list<CacheSlot> cache;
  return cache;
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
size_t TailPosition(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name.size() : dot;
}

std::shared_ptr<DirectoryMap> ReadDirectory(const std::string& hostDirectory,
                                            const struct stat& status) {
  const int64_t listed = NowNanoseconds();
  DIR* dir = opendir(hostDirectory.c_str());
  if (!dir) return nullptr;
  auto map = std::make_shared<DirectoryMap>();
  map->device = status.st_dev;
  map->modifiedNanoseconds = Nanoseconds(status.st_mtim);
  map->listedNanoseconds = listed;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    map->entries.push_back({name, std::string(), entry->d_type});
  }
  const int readError = errno;
  closedir(dir);
  if (readError) {
    errno = readError;
    return nullptr;
  }
  std::sort(map->entries.begin(), map->entries.end(),
            [](const NameMapEntry& a, const NameMapEntry& b) { return a.hostName < b.hostName; });

  // Natural names first, in byte order; then tails for the rest, lowest free first.
  std::vector<std::string> natural(map->entries.size());
  std::vector<size_t> pending;
  for (size_t i = 0; i < map->entries.size(); ++i) {
    natural[i] = NaturalDosName(map->entries[i].hostName);
    if (!IsDeviceName(natural[i]) && map->byDosName.emplace(natural[i], i).second) {
      map->entries[i].dosName = natural[i];
    } else {
      pending.push_back(i);
    }
  }
  std::map<std::string, unsigned> nextTail;  // the tails taken only grow: resume the search
  for (size_t i : pending) {
    const size_t at = TailPosition(natural[i]);
    const std::string base = natural[i].substr(0, at), rest = natural[i].substr(at);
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
  const auto found = byDosName.find(dosName);
  return found == byDosName.end() ? nullptr : &entries[found->second];
}

const NameMapEntry* DirectoryMap::FindHost(const std::string& hostName) const {
  const auto found = std::lower_bound(
      entries.begin(), entries.end(), hostName,
      [](const NameMapEntry& entry, const std::string& name) { return entry.hostName < name; });
  return found == entries.end() || found->hostName != hostName ? nullptr : &*found;
}

std::shared_ptr<const DirectoryMap> ListDirectory(const std::string& hostDirectory) {
  struct stat status;
  if (stat(hostDirectory.c_str(), &status) != 0) return nullptr;
  if (!S_ISDIR(status.st_mode)) {
    errno = ENOTDIR;
    return nullptr;
  }
  auto& cache = Cache();
  for (auto slot = cache.begin(); slot != cache.end(); ++slot) {
    if (slot->hostDirectory != hostDirectory) continue;
    const DirectoryMap& map = *slot->map;
    if (map.device == status.st_dev && map.modifiedNanoseconds == Nanoseconds(status.st_mtim) &&
        map.modifiedNanoseconds + kRacyNanoseconds < map.listedNanoseconds) {
      cache.splice(cache.begin(), cache, slot);
      return cache.front().map;
    }
    cache.erase(slot);
    break;
  }
  std::shared_ptr<const DirectoryMap> map = ReadDirectory(hostDirectory, status);
  if (!map) return nullptr;
  cache.push_front({hostDirectory, map});
  size_t entries = 0;
  for (const CacheSlot& slot : cache) entries += slot.map->entries.size();
  while (cache.size() > 1 && (cache.size() > kCacheDirectories || entries > kCacheEntries)) {
    entries -= cache.back().map->entries.size();
    cache.pop_back();
  }
  return map;
}

void ForgetDirectory(const std::string& hostDirectory) {
  Cache().remove_if([&](const CacheSlot& slot) { return slot.hostDirectory == hostDirectory; });
}

void ForgetAllDirectories() {
  Cache().clear();
}

std::string NaturalDosName(const std::string& hostName) {
  std::string out;
  out.reserve(hostName.size());
  size_t at = 0;
  while (at < hostName.size()) {
    const int32_t c = DecodeUtf8(hostName, &at);
    int byte = c < 0x20 || c == 0x7F || c == '\\' || c == '/'
                   ? -1
                   : UnicodeToCp437(static_cast<char32_t>(c));
    if (byte >= 'a' && byte <= 'z') byte -= 'a' - 'A';
    out.push_back(byte < 0 ? '_' : static_cast<char>(byte));
  }
  return out;
}

std::string HostNameOfDosName(const std::string& dosName) {
  std::string out;
  for (char c : dosName) AppendUtf8(&out, Cp437Glyph(static_cast<uint8_t>(c)));
  return out;
}

bool IsDeviceName(const std::string& dosName) {
  const size_t at = TailPosition(dosName);
  const std::string base = dosName.substr(0, at);
  if (base == "NUL" || base == "CON" || base == "PRN") return true;
  return base.size() == 4 && base.compare(0, 3, "LPT") == 0 && base[3] >= '1' && base[3] <= '9';
}

std::string UpperDos(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return out;
}
