// Directory listings as getdents64(2) gives them. Included by platform/host_system.h,
// which describes it.
#pragma once

#include <dirent.h>

#include <cstdint>

template <typename Use>
void HostForEachListed(const char* piece, long length, Use&& use) {
  for (long at = 0; at < length;) {
    const auto* entry = reinterpret_cast<const dirent64*>(piece + at);
    at += entry->d_reclen;
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    use(name, static_cast<uint8_t>(entry->d_type));
  }
}
