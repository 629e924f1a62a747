/*
 * Reads the whole of /proc/self/mountinfo, parses each line into its mount point, filesystem type
 * and device major:minor, and keeps only the last mount on each point. It then drops pseudo
 * filesystems, mounts under /proc, /sys or /dev, and points the probe does not find to be
 * directories. What is left is sorted with "/" first and then by path, and given letters from C:
 * on. A device met again after its first mount becomes a substituted drive; any other is classed
 * by its type and by the probe's answer on removable media, which is asked only when removable is
 * set.
 */
#include "platform/linux/mount_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/host_system.h"

namespace {

// Matched whole against the type field that follows "-", so "fuse.lxcfs" needs its own entry next
// to plain "fuse" types.
const std::set<std::string>& PseudoFilesystems() {
  static const std::set<std::string> names = {
      "proc",       "sysfs",         "devtmpfs",   "devpts", "cgroup",          "cgroup2",
      "securityfs", "debugfs",       "tracefs",    "bpf",    "mqueue",          "hugetlbfs",
      "configfs",   "fusectl",       "pstore",     "autofs", "binfmt_misc",     "nsfs",
      "efivarfs",   "selinuxfs",     "rpc_pipefs", "nfsd",   "fuse.gvfsd-fuse", "fuse.portal",
      "fuse.lxcfs", "overlay.lower", "rootfs"};
  return names;
}

const std::set<std::string>& NetworkFilesystems() {
  static const std::set<std::string> names = {
      "nfs",   "nfs4",        "cifs",        "smb3",           "smbfs",    "9p",    "ceph",
      "afs",   "fuse.sshfs",  "glusterfs",   "fuse.glusterfs", "lustre",   "ncpfs", "coda",
      "davfs", "fuse.davfs2", "fuse.rclone", "virtiofs",       "fuse.s3fs"};
  return names;
}

// The order of the tests decides: a removable disk holding udf is kCdrom and an NFS mount is
// kNetwork, whatever removable says.
DriveClass ClassOfFilesystem(const std::string& type, bool removable) {
  if (type == "iso9660" || type == "udf") return DriveClass::kCdrom;
  if (NetworkFilesystems().count(type)) return DriveClass::kNetwork;
  if (type == "tmpfs" || type == "ramfs") return DriveClass::kRam;
  if (removable) return DriveClass::kRemovable;
  return DriveClass::kLocal;
}

// "\040" and the other octal escapes of mountinfo paths.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a backslash followed by three octal digits is decoded, e.g. "\040" gives 4*8+0 = 32, a
    // space; any other backslash is copied as it stands.
    if (text[i] == '\\' && i + 3 < text.size() &&
        std::all_of(text.begin() + i + 1, text.begin() + i + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      out.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                      (text[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

struct Mount {
  std::string point, type;
  unsigned major = 0, minor = 0;
};

// Fields by position: parts[2] is major:minor and parts[4] the mount point, and the type is the
// first field after "-". A line with fewer than seven fields, no "-", nothing after it or an
// unreadable device number is skipped.
std::vector<Mount> ParseMountInfo(const std::string& mountInfo) {
  std::vector<Mount> mounts;
  std::vector<std::string> parts;
  size_t lineStart = 0;
  while (lineStart < mountInfo.size()) {
    size_t lineEnd = mountInfo.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = mountInfo.size();
    // the fields of the line, between blanks
    parts.clear();
    const auto blank = [&](size_t at) { return mountInfo[at] == ' ' || mountInfo[at] == '\t'; };
    for (size_t at = lineStart; at < lineEnd;) {
      while (at < lineEnd && blank(at)) ++at;
      const size_t from = at;
      while (at < lineEnd && !blank(at)) ++at;
      if (at > from) parts.emplace_back(mountInfo, from, at - from);
    }
    lineStart = lineEnd + 1;
    const auto dash = std::find(parts.begin(), parts.end(), "-");
    if (parts.size() < 7 || dash == parts.end() || dash + 1 == parts.end()) continue;
    Mount mount;
    if (std::sscanf(parts[2].c_str(), "%u:%u", &mount.major, &mount.minor) != 2) continue;
    mount.point = Unescape(parts[4]);
    mount.type = *(dash + 1);
    // A later mount on the same point covers the earlier one.
    std::erase_if(mounts, [&](const Mount& m) { return m.point == mount.point; });
    mounts.push_back(mount);
  }
  return mounts;
}

// The "/" appended to top means "/procfs" is not below "/proc".
bool Below(const std::string& path, const std::string& top) {
  return path == top || path.compare(0, top.size() + 1, top + "/") == 0;
}

// The whole of a small file of the kernel's (its size is not known before it is read).
bool ReadFile(const std::string& path, std::string* text) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  text->clear();
  char buffer[8192];
  ssize_t got;
  while ((got = read(descriptor, buffer, sizeof buffer)) > 0)
    text->append(buffer, static_cast<size_t>(got));
  close(descriptor);
  // Only a read that reached the end counts; a failed read leaves false even when part of the text
  // came in.
  return got == 0;
}

}  // namespace

MountProbe HostMountProbe() {
  MountProbe probe;
  probe.removable = [](unsigned major, unsigned minor) {
    // The link names the device's directory; a partition's disk is the directory above
    // it, which ".." reaches through the link.
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/block/%u:%u", major, minor);
    const std::string device = link;
    std::string text;
    // The byte after "1" is ignored; an unreadable removable file means not removable.
    const bool partition = access((device + "/partition").c_str(), F_OK) == 0;
    return ReadFile(device + (partition ? "/../removable" : "/removable"), &text) &&
           text.compare(0, 1, "1") == 0;
  };
  probe.isDirectory = [](const std::string& point) {
    struct stat status;
    return stat(point.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  };
  return probe;
}

std::vector<DriveMapEntry> DrivesFromMountInfo(const std::string& mountInfo,
                                               const MountProbe& probe) {
  std::vector<Mount> mounts = ParseMountInfo(mountInfo);
  std::erase_if(mounts, [&](const Mount& m) {
    return PseudoFilesystems().count(m.type) || m.point.empty() || m.point[0] != '/' ||
           Below(m.point, "/proc") || Below(m.point, "/sys") || Below(m.point, "/dev") ||
           (probe.isDirectory && !probe.isDirectory(m.point));
  });
  // Points are compared bytewise, so "/home" comes before "/mnt" and "/mnt" before "/mnt/usb".
  std::stable_sort(mounts.begin(), mounts.end(), [](const Mount& a, const Mount& b) {
    if ((a.point == "/") != (b.point == "/")) return a.point == "/";
    return a.point < b.point;
  });
  std::vector<DriveMapEntry> drives;
  std::set<std::pair<unsigned, unsigned>> devicesShown;
  char letter = 'C';
  for (const Mount& m : mounts) {
    // Only the 24 letters C to Z exist; later mounts get no drive.
    if (letter > 'Z') break;
    DriveClass driveClass;
    // The first mount of a device in sorted order keeps its real class; a bind mount of it later
    // in the order becomes kSubst.
    if (!devicesShown.insert({m.major, m.minor}).second) {
      driveClass = DriveClass::kSubst;
    } else {
      // Major 0 is an anonymous device with no block entry under /sys/dev/block, so the probe is
      // not asked.
      const bool removable = m.major != 0 && probe.removable && probe.removable(m.major, m.minor);
      driveClass = ClassOfFilesystem(m.type, removable);
    }
    drives.push_back({letter++, m.point, driveClass});
  }
  return drives;
}

std::vector<DriveMapEntry> HostMountedDrives() {
  std::string text;
  // An unreadable table gives an empty drive map.
  if (!ReadFile("/proc/self/mountinfo", &text)) return {};
  return DrivesFromMountInfo(text, HostMountProbe());
}
