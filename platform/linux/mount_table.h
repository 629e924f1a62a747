// The mount table of Linux, /proc/self/mountinfo, read as the drive map. Only the Linux
// host's files and the tests of the mount table include this header.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/drive_map.h"

// What the mount table's reading asks of the host: whether the block device major:minor
// has removable media, and whether a mount point is a directory (mounts of single files
// are never drives).
struct MountProbe {
  std::function<bool(unsigned major, unsigned minor)> removable;
  std::function<bool(const std::string& mountPoint)> isDirectory;
};
MountProbe HostMountProbe();
// The drives of a mount table in /proc/self/mountinfo form: "/" is C:, then every real
// filesystem in the order of its mount point path, up to Z:.
std::vector<DriveMapEntry> DrivesFromMountInfo(const std::string& mountInfo,
                                               const MountProbe& probe);
