/*
 * Tests how the drive map is built from mount table text and from KOB_DRIVES-style settings, how
 * host paths are cleaned, and how each drive's current directory is tracked. DrivesFromMountInfo
 * asks a MountProbe, not the system, about removable devices and directories. On TwoDrives, C is
 * local and D is network. Each drive remembers its own directory, and the host's working directory
 * follows only the current drive.
 */
#include "platform/drives.h"

#include <limits.h>
#include <unistd.h>

#include <map>

#include "platform/drive_map.h"
#include "platform/host_paths.h"
#include "platform/linux/mount_table.h"
#include "platform_fixture.h"

namespace {

// Returns an empty string when getcwd fails.
std::string HostCwd() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(DriveMap, MountTableGivesLettersAndClasses) {
  // sysfs, proc and /dev/shm get no letter. /etc/hosts is a single file, and the probe says it is
  // not a directory. "\040" in the mount point is unescaped to a space. /home mounts part of the
  // root device again, so it becomes substituted. For /mnt/later, the later btrfs mount covers the
  // ext4 one.
  const std::string mountInfo =
      "21 1 0:20 / /sys rw - sysfs sysfs rw\n"
      "22 1 0:5 / /proc rw - proc proc rw\n"
      "25 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "30 25 8:17 / /srv/data rw - xfs /dev/sdb1 rw\n"
      "31 25 8:1 /home /home rw - ext4 /dev/sda1 rw\n"  // the root filesystem again
      "32 25 0:40 / /run rw - tmpfs tmpfs rw\n"
      "33 25 11:0 / /media/cd\\040rom ro - iso9660 /dev/sr0 ro\n"
      "34 25 0:50 / /mnt/share rw - nfs4 server:/x rw\n"
      "35 25 8:33 / /media/stick rw - vfat /dev/sdc1 rw\n"
      "36 25 0:60 / /dev/shm rw - tmpfs tmpfs rw\n"
      "37 25 8:1 /etc/hosts /etc/hosts rw - ext4 /dev/sda1 rw\n"  // a single file
      "38 25 0:70 / /mnt/later rw - ext4 /dev/sdd1 rw\n"
      "39 25 0:71 / /mnt/later rw - btrfs /dev/sde1 rw\n";  // covers the one before
  MountProbe probe;
  probe.removable = [](unsigned major, unsigned minor) { return major == 8 && minor == 33; };
  probe.isDirectory = [](const std::string& point) { return point != "/etc/hosts"; };
  const std::vector<DriveMapEntry> drives = DrivesFromMountInfo(mountInfo, probe);
  // Drives are sorted by root path and lettered from C in that order.
  const std::vector<std::pair<std::string, DriveClass>> expected = {
      {"/", DriveClass::kLocal},
      {"/home", DriveClass::kSubst},
      {"/media/cd rom", DriveClass::kCdrom},
      {"/media/stick", DriveClass::kRemovable},
      {"/mnt/later", DriveClass::kLocal},
      {"/mnt/share", DriveClass::kNetwork},
      {"/run", DriveClass::kRam},
      {"/srv/data", DriveClass::kLocal}};
  ASSERT_EQ(drives.size(), expected.size());
  for (size_t i = 0; i < drives.size(); ++i) {
    EXPECT_EQ(drives[i].letter, 'C' + static_cast<int>(i));
    EXPECT_EQ(drives[i].root, expected[i].first);
    EXPECT_EQ(drives[i].driveClass, expected[i].second) << drives[i].root;
  }
}

TEST(DriveMap, HostPathsAreMadeAbsoluteAndClean) {
  // Repeated slashes and "." go away, and ".." above the root stays at "/". A relative path is
  // joined to the host working directory.
  const std::pair<std::string, std::string> cases[] = {
      {"/", "/"},
      {"//a//b/./c/", "/a/b/c"},
      {"/a/../b", "/b"},
      {"/a/b/../../..", "/"},
      {"/..", "/"},
      {"/a/.../b", "/a/.../b"},  // three dots are a name
      {"x/../y", HostCwd() == "/" ? "/y" : HostCwd() + "/y"},
  };
  for (const auto& [path, clean] : cases) EXPECT_EQ(CleanHostPath(path), clean) << path;
}

TEST(DriveMap, SettingNamesLettersAndClasses) {
  // Letters are sorted and upper-cased. Only a trailing ":class" that names a known class is split
  // off, so D keeps "/srv/a:b" as its root. "bad" and "G=" give no drive.
  const auto drives = DrivesFromSetting("c=/;E=/mnt/iso:cdrom;D=/srv/a:b:net;F=rel:subst;bad;G=");
  ASSERT_EQ(drives.size(), 4u);
  EXPECT_EQ(drives[0].letter, 'C');
  EXPECT_EQ(drives[0].driveClass, DriveClass::kLocal);
  EXPECT_EQ(drives[1].root, "/srv/a:b");
  EXPECT_EQ(drives[1].driveClass, DriveClass::kNetwork);
  EXPECT_EQ(drives[2].driveClass, DriveClass::kCdrom);
  EXPECT_EQ(drives[3].root[0], '/');  // relative roots are made absolute
  EXPECT_EQ(drives[3].driveClass, DriveClass::kSubst);
}

TEST(DriveMap, UnusableSettingEntriesAreWarnedAboutOneByOne) {
  std::vector<std::string> warnings;
  const auto drives =
      DrivesFromSetting("C=/;bad;1=/tmp;E=/mnt/iso:cdrm;G=;;F=/srv/a:b:net", &warnings);
  ASSERT_EQ(drives.size(), 2u);
  const std::vector<std::string> expected = {
      "KOB_DRIVES: \"bad\" ignored: not a drive (LETTER=directory)",
      "KOB_DRIVES: \"1=/tmp\" ignored: not a drive (LETTER=directory)",
      "KOB_DRIVES: \"E=/mnt/iso:cdrm\" ignored: unknown drive class \"cdrm\"",
      "KOB_DRIVES: \"G=\" ignored: not a drive (LETTER=directory)"};
  EXPECT_EQ(warnings, expected);
}

using Drives = TwoDrives;

TEST_F(Drives, EachDriveKeepsItsDirectoryAndTheHostFollowsTheCurrentOne) {
  Directory("c/Util");
  Directory("c/Util/bin");
  Directory("d/data");
  EXPECT_EQ(GetDriveClass('c'), DriveClass::kLocal);
  EXPECT_EQ(GetDriveClass('D'), DriveClass::kNetwork);
  EXPECT_EQ(GetDriveClass('Q'), DriveClass::kNone);
  EXPECT_EQ(DosSetCurrentDrive('Q'), kDosInvalidDrive);

  ASSERT_EQ(DosSetCurrentDrive('C'), kDosOk);
  // Names match without regard to case, since "\UTIL\BIN" reaches Util/bin, and are reported in
  // upper case.
  ASSERT_EQ(DosChangeDirectory("\\UTIL\\BIN"), kDosOk);
  EXPECT_EQ(HostCwd(), c_ + "/Util/bin");
  // Changing another drive's directory records it for D but leaves the host where C put it.
  ASSERT_EQ(DosChangeDirectory("D:data"), kDosOk);  // another drive: the host stays
  EXPECT_EQ(HostCwd(), c_ + "/Util/bin");
  std::string directory;
  ASSERT_EQ(DosGetCurrentDirectory('d', &directory), kDosOk);
  EXPECT_EQ(directory, "D:\\DATA");
  ASSERT_EQ(DosChangeDirectory(".."), kDosOk);
  ASSERT_EQ(DosGetCurrentDirectory(0, &directory), kDosOk);
  EXPECT_EQ(directory, "C:\\UTIL");
  // Switching to D moves the host into D's remembered directory.
  ASSERT_EQ(DosSetCurrentDrive('D'), kDosOk);
  EXPECT_EQ(DosGetCurrentDrive(), 'D');
  EXPECT_EQ(HostCwd(), d_ + "/data");
  // Failed changes return their DOS error, and C keeps \UTIL.
  EXPECT_EQ(DosChangeDirectory("C:\\NOWHERE"), kDosPathNotFound);
  EXPECT_EQ(DosChangeDirectory("Q:\\"), kDosInvalidDrive);
  ASSERT_EQ(DosGetCurrentDirectory('C', &directory), kDosOk);
  EXPECT_EQ(directory, "C:\\UTIL");
}

TEST_F(Drives, StartsInTheDriveThatHoldsTheWorkingDirectory) {
  Directory("d/Work");
  ASSERT_EQ(chdir((d_ + "/Work").c_str()), 0);
  // InitDrives picks the drive whose root holds the host working directory, and its path becomes
  // that drive's current directory.
  InitDrives(true);
  EXPECT_EQ(DosGetCurrentDrive(), 'D');
  std::string directory;
  ASSERT_EQ(DosGetCurrentDirectory(0, &directory), kDosOk);
  EXPECT_EQ(directory, "D:\\WORK");

  // Outside every drive, the working directory becomes a substituted drive of its own.
  Directory("elsewhere");
  ASSERT_EQ(chdir((base_ + "/elsewhere").c_str()), 0);
  // A working directory outside every drive gets a substituted drive at E or later. DosPathOf maps
  // host paths under it to that letter.
  InitDrives(true);
  const char letter = DosGetCurrentDrive();
  EXPECT_GE(letter, 'E');
  EXPECT_EQ(GetDriveClass(letter), DriveClass::kSubst);
  std::string dos;
  ASSERT_TRUE(DosPathOf(base_ + "/elsewhere/x", &dos));
  EXPECT_EQ(dos, std::string(1, letter) + ":\\X");
}

}  // namespace
