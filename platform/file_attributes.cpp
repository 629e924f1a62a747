// Attributes by DOS path (DOS 43h), with user.DOSATTRIB where the file carries one.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/attributes.h"
#include "platform/files.h"
#include "platform/host_system.h"
#include "platform/name_map.h"
#include "platform/resolve.h"

namespace {

constexpr char kXattrName[] = "user.DOSATTRIB";
constexpr uint8_t kSettable = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// Filesystems that refused a user attribute once: none of their files carries one, so
// they are not asked again. A walk's read-ahead thread reads and adds to it too.
struct WithoutUserAttributes {
  std::mutex lock;
  std::vector<dev_t> devices;

  bool Has(dev_t device) {
    std::lock_guard<std::mutex> hold(lock);
    return std::find(devices.begin(), devices.end(), device) != devices.end();
  }
  void Add(dev_t device) {
    std::lock_guard<std::mutex> hold(lock);
    if (std::find(devices.begin(), devices.end(), device) == devices.end()) {
      devices.push_back(device);
    }
  }
};
WithoutUserAttributes& withoutUserAttributes = *new WithoutUserAttributes;

// The attribute of the entry name of the open directory `directory`, whose path is
// directoryPath; with directory -1 and no directoryPath, name is a full path.
ssize_t ReadXattrAt(int directory, const std::string* directoryPath, const char* name, char* value,
                    size_t size) {
  if (directory >= 0) {
    const ssize_t length = HostReadUserAttributeAt(directory, name, kXattrName, value, size);
    if (length >= 0 || errno != ENOSYS) return length;
  }
  if (!directoryPath) return HostReadUserAttribute(name, kXattrName, value, size);
  return HostReadUserAttribute(JoinHost(*directoryPath, name).c_str(), kXattrName, value, size);
}

// The value of user.DOSATTRIB: "0x" and one or two hex digits, ended by the end of the
// value or a NUL (Samba's newer binary form begins with the same text); -1 when absent,
// unreadable or malformed ("0x127" is no attribute byte, "0x2g" no number). The file is
// named as for ReadXattrAt.
int ReadDosAttributeXattr(int directory, const std::string* directoryPath, const char* name,
                          dev_t device) {
  if (withoutUserAttributes.Has(device)) return -1;
  char value[64];
  const ssize_t length = ReadXattrAt(directory, directoryPath, name, value, sizeof value - 1);
  if (length < 0 && errno == ENOTSUP) withoutUserAttributes.Add(device);
  if (length < 3) return -1;
  value[length] = 0;
  if (value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return -1;
  unsigned parsed = 0;
  int digits = 0;
  for (const char* p = value + 2; *p; ++p, ++digits) {
    const char c = *p;
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return -1;
    }
    parsed = (parsed << 4) | static_cast<unsigned>(digit);
    if (parsed > 0xFF) return -1;
  }
  return digits ? static_cast<int>(parsed) : -1;
}

}  // namespace

uint8_t DerivedAttributes(std::string_view hostName, mode_t mode) {
  uint8_t attributes = 0;
  if (!(mode & S_IWUSR)) attributes |= kAttrReadOnly;
  if (!hostName.empty() && hostName[0] == '.') attributes |= kAttrHidden;
  if (S_ISDIR(mode)) {
    attributes |= kAttrDirectory;
  } else {
    attributes |= kAttrArchive;
  }
  return attributes;
}

uint8_t WithStoredAttributes(const std::string& hostPath, dev_t device, uint8_t derived) {
  const int stored = ReadDosAttributeXattr(-1, nullptr, hostPath.c_str(), device);
  if (stored < 0) return derived;
  return static_cast<uint8_t>((stored & kSettable) | (derived & kAttrDirectory));
}

uint8_t WithStoredAttributesAt(int directory, const std::string& directoryPath,
                               const char* hostName, dev_t device, uint8_t derived) {
  const int stored = ReadDosAttributeXattr(directory, &directoryPath, hostName, device);
  if (stored < 0) return derived;
  return static_cast<uint8_t>((stored & kSettable) | (derived & kAttrDirectory));
}

uint8_t HostAttributes(const std::string& hostPath, std::string_view hostName, dev_t device,
                       mode_t mode) {
  return WithStoredAttributes(hostPath, device, DerivedAttributes(hostName, mode));
}

uint8_t HostAttributes(const std::string& hostPath, std::string_view hostName,
                       const struct stat& status) {
  return HostAttributes(hostPath, hostName, status.st_dev, status.st_mode);
}

bool WriteDosAttributeXattr(const std::string& hostPath, uint8_t attributes) {
  char value[8];
  std::snprintf(value, sizeof value, "0x%x", attributes);
  return HostWriteUserAttribute(hostPath.c_str(), kXattrName, value);
}

int DosGetAttributes(const char* path, uint8_t* attributes) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  if (resolved.device != DeviceKind::kNone || !resolved.exists) return kDosFileNotFound;
  struct stat status;
  if (stat(resolved.hostPath.c_str(), &status) != 0) return kDosFileNotFound;
  *attributes = HostAttributes(resolved.hostPath, resolved.hostName, status);
  return kDosOk;
}

int DosSetAttributes(const char* path, uint8_t attributes) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, &resolved);
  if (error != kDosOk) return error;
  if (resolved.device != DeviceKind::kNone || !resolved.exists) return kDosFileNotFound;
  // The directory and volume bits are not the caller's to set.
  if (attributes & ~kSettable) return kDosAccessDenied;
  struct stat status;
  if (stat(resolved.hostPath.c_str(), &status) != 0) return kDosFileNotFound;
  const bool directory = S_ISDIR(status.st_mode);

  // Hidden, system and archive live in user.DOSATTRIB, needed only where they differ
  // from what the host name and type already say. It is written first, so that a
  // filesystem that refuses it leaves the file as it was.
  // A directory's read-only bit lives in user.DOSATTRIB only: as in DOS, it does not stop
  // files being created in it.
  mode_t mode = status.st_mode & 07777;
  if (!directory && (attributes & kAttrReadOnly)) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else if (!directory && !(mode & S_IWUSR)) {
    mode |= S_IWUSR;
  }
  struct stat future = status;
  future.st_mode = (status.st_mode & ~static_cast<mode_t>(07777)) | mode;
  const uint8_t wanted = static_cast<uint8_t>(attributes | (directory ? kAttrDirectory : 0));
  const bool carries =
      ReadDosAttributeXattr(-1, nullptr, resolved.hostPath.c_str(), status.st_dev) >= 0;
  if (carries || DerivedAttributes(resolved.hostName, future.st_mode) != wanted) {
    if (!WriteDosAttributeXattr(resolved.hostPath, attributes))
      return errno == ENOTSUP ? kDosNotSupported : kDosAccessDenied;
  }
  if (mode != (status.st_mode & 07777) && chmod(resolved.hostPath.c_str(), mode) != 0)
    return kDosAccessDenied;
  return kDosOk;
}
