#include "launch/spawner.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "drive_fixture.h"
#include "launch/launcher.h"
#include "platform/ems_manager.h"
#include "platform/far_memory.h"
#include "platform/files.h"
#include "platform/swap_pages.h"
#include "platform/xms_manager.h"

namespace {

constexpr uint32_t kBlockParagraphs = 1024;  // 16 KB: whole pages to give back

class SpawnerTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    MakeDirectory('D', "SWAP");
    DosSetEnv("PATH", "U:\\");
    InitFarMemory(true);
    for (int i = 0; i < 3; ++i) {
      blocks_[i] = static_cast<uint8_t*>(FarAllocate(kBlockParagraphs * (i + 1)));
      ASSERT_NE(blocks_[i], nullptr);
      memset(blocks_[i], 'a' + i, kBlockParagraphs * (i + 1) * kParagraph);
    }
  }
  void TearDown() override {
    SetSwapReleaseHookForTest(nullptr);
    ReleasePreparedSwap();
    for (uint8_t* block : blocks_) FarFree(block);
    DriveFixture::TearDown();
  }
  bool BlocksIntact() const {
    for (int i = 0; i < 3; ++i) {
      for (uint32_t at = 0; at < kBlockParagraphs * (i + 1) * kParagraph; ++at) {
        if (blocks_[i][at] != 'a' + i) return false;
      }
    }
    return true;
  }
  uint16_t Spawn(const char* program, const std::string& line, const char* output = "") {
    std::string redirections[3] = {"", output, ""};
    return SpawnSwapped(kSwapDisk, program, line, nullptr, redirections);
  }

  uint8_t* blocks_[3] = {};
};

// The blocks of the program as the image must hold them: the main block's data, then
// descriptor and data of every further block.
std::string ExpectedImage() {
  std::string image;
  MemoryBlockInfo info{};
  bool first = true;
  for (bool more = FarFirstBlock(&info); more; more = FarNextBlock(&info)) {
    if (info.owner == 0) continue;
    if (!first) {
      SwapDescriptor descriptor{reinterpret_cast<uintptr_t>(info.data), info.paragraphs, info.owner,
                                info.type};
      uint8_t bytes[kSwapDescriptorSize];
      EncodeSwapDescriptor(descriptor, bytes);
      image.append(reinterpret_cast<char*>(bytes), kSwapDescriptorSize);
    }
    image.append(static_cast<char*>(info.data), info.paragraphs * kParagraph);
    first = false;
  }
  return image;
}

// The descriptor of the program's open swap file: the one that lies in the host
// directory and has no name left. -1 when there is none.
std::string swapHostDirectory;
int OpenSwapFile() {
  for (auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.rfind(swapHostDirectory + "/", 0) == 0 &&
        target.find(" (deleted)") != std::string::npos) {
      return std::stoi(entry.path().filename().string());
    }
  }
  return -1;
}

std::string swapImage;
bool swapDirectoryEmpty = false;

void ReadSwapFile(const SwapPageRange&) {
  swapDirectoryEmpty = std::filesystem::is_empty(swapHostDirectory);
  swapImage.clear();
  int descriptor = OpenSwapFile();
  char buffer[65536];
  ssize_t got;
  for (off_t at = 0; descriptor >= 0 && (got = pread(descriptor, buffer, sizeof buffer, at)) > 0;
       at += got) {
    swapImage.append(buffer, static_cast<size_t>(got));
  }
}

TEST_F(SpawnerTest, DiskImageHoldsTheMainBlockThenDescriptorAndDataOfEachFurtherBlock) {
  std::string expected = ExpectedImage();
  ASSERT_EQ(PrepareSwap(kSwapDisk | kSwapUniqueFile, "D:\\SWAP\\"), 0);
  ASSERT_EQ(PreparedSwapMethod(), SwapMethod::kDisk);
  EXPECT_EQ(PreparedSwapBytes(), expected.size());
  // The swap file is read while the program is swapped out: it has no name, so the
  // directory stays as it was.
  swapHostDirectory = Host('D', "SWAP");
  const auto before = std::filesystem::last_write_time(swapHostDirectory);
  SetSwapReleaseHookForTest(ReadSwapFile);
  EXPECT_EQ(Spawn("U:\\TRUE.EXE", ""), 0);
  EXPECT_TRUE(swapImage == expected) << "image of " << swapImage.size() << " bytes";
  // The three blocks appear in it with their own contents, the swap file is gone and
  // the program's memory is whole again.
  EXPECT_GE(swapImage.size(),
            (1u + 2u + 3u) * kBlockParagraphs * kParagraph + 2 * kSwapDescriptorSize);
  EXPECT_TRUE(swapDirectoryEmpty);
  EXPECT_TRUE(std::filesystem::last_write_time(swapHostDirectory) == before);
  EXPECT_EQ(OpenSwapFile(), -1);
  EXPECT_TRUE(BlocksIntact());
}

bool releasedButReserved = false;

void CheckReleased(const SwapPageRange& first) {
  // The pages are gone (none resident), the range is still mapped, and nothing else can
  // be mapped there.
  std::vector<unsigned char> resident(first.bytes / 4096, 1);
  bool mapped = first.bytes > 0 && mincore(first.start, first.bytes, resident.data()) == 0;
  bool empty = std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return !r; });
  void* other =
      mmap(first.start, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  releasedButReserved = mapped && empty && other == MAP_FAILED;
  if (other != MAP_FAILED) munmap(other, 4096);
}

TEST_F(SpawnerTest, PagesGoBackToTheHostWhileTheChildRunsAndComeBackAtTheirAddresses) {
  SetSwapReleaseHookForTest(CheckReleased);
  ASSERT_EQ(PrepareSwap(kSwapDisk, "D:\\SWAP\\"), 0);
  EXPECT_EQ(Spawn("U:\\TRUE.EXE", ""), 0);
  EXPECT_TRUE(releasedButReserved);
  EXPECT_TRUE(BlocksIntact());
}

void DamageSwapFile(const SwapPageRange&) {
  int descriptor = OpenSwapFile();
  if (descriptor >= 0 && ftruncate(descriptor, 0) != 0) descriptor = -1;
}

TEST_F(SpawnerTest, AnImageThatCannotBeReadBackEndsTheProgramWith255) {
  swapHostDirectory = Host('D', "SWAP");
  EXPECT_EXIT(
      {
        SetSwapReleaseHookForTest(DamageSwapFile);
        if (PrepareSwap(kSwapDisk, "D:\\SWAP\\") == 0) Spawn("U:\\TRUE.EXE", "");
        std::exit(0);
      },
      ::testing::ExitedWithCode(255), "");
}

// Large blocks are out while the child's path arguments are looked up in directories
// no listing has been cached for: nothing may take the released addresses meanwhile.
TEST_F(SpawnerTest, LargeBlocksAndAnUncachedDirectoryComeBackWhole) {
  for (int directory = 0; directory < 4; ++directory) {
    const std::string name = "BIG" + std::to_string(directory);
    MakeDirectory('C', name);
    for (int i = 0; i < 6000; ++i) WriteFile('C', name + "/F" + std::to_string(i) + ".TXT", "");
  }
  EXPECT_EXIT(
      {
        uint8_t* large[3];
        for (uint8_t*& block : large) {
          block = static_cast<uint8_t*>(FarAllocate((8u << 20) / kParagraph));
          if (!block) std::exit(2);
          memset(block, 'L', 8u << 20);
        }
        for (int directory = 0; directory < 4; ++directory) {
          if (PrepareSwap(kSwapDisk, "D:\\SWAP\\") != 0) std::exit(3);
          std::string argument = "C:\\BIG" + std::to_string(directory) + "\\F4321.TXT";
          if (Spawn("U:\\TEST.EXE", "-f " + argument) != 0) std::exit(4);
        }
        for (uint8_t* block : large) {
          for (size_t at = 0; at < (8u << 20); ++at) {
            if (block[at] != 'L') std::exit(5);
          }
        }
        std::exit(BlocksIntact() ? 0 : 6);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(SpawnerTest, TargetOrderFollowsTheOptions) {
  setenv("KOB_XMS", "4096", 1);
  setenv("KOB_EMS", "4096", 1);
  XmsReset();
  InitEmsManager(true);
  ASSERT_EQ(PrepareSwap(kSwapNormal, "D:\\SWAP\\"), 0);
  EXPECT_EQ(PreparedSwapMethod(), SwapMethod::kExtended);
  ASSERT_EQ(PrepareSwap(kSwapWordProcessor, "D:\\SWAP\\"), 0);
  EXPECT_EQ(PreparedSwapMethod(), SwapMethod::kExpanded);
  EXPECT_EQ(Spawn("U:\\TRUE.EXE", ""), 0);
  EXPECT_TRUE(BlocksIntact());
  // Too little extended memory: the next target in the order.
  setenv("KOB_XMS", "1", 1);
  XmsReset();
  ASSERT_EQ(PrepareSwap(kSwapExtended | kSwapDisk | kSwapExtendedFirst, "D:\\SWAP\\"), 0);
  EXPECT_EQ(PreparedSwapMethod(), SwapMethod::kDisk);
  unsetenv("KOB_XMS");
  unsetenv("KOB_EMS");
  XmsReset();
  InitEmsManager(true);
}

TEST_F(SpawnerTest, AFullDiskFailsAtTheReservation) {
  struct rlimit saved, small = {32 * 1024, 0};
  getrlimit(RLIMIT_FSIZE, &saved);
  small.rlim_max = saved.rlim_max;
  setrlimit(RLIMIT_FSIZE, &small);
  int prepared = PrepareSwap(kSwapDisk, "D:\\SWAP\\");
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(prepared, -1);
  EXPECT_TRUE(std::filesystem::is_empty(Host('D', "SWAP")));
}

TEST_F(SpawnerTest, RedirectionAppendsCreatesAndFailsBeforeAnythingRuns) {
  WriteFile('C', "LOG.TXT", "one\n");
  ASSERT_EQ(PrepareSwap(kSwapDisk, "D:\\SWAP\\"), 0);
  EXPECT_EQ(Spawn("U:\\ECHO.EXE", "two", ">C:\\LOG.TXT"), 0);
  EXPECT_EQ(ReadFile('C', "LOG.TXT"), "one\ntwo\n");
  ASSERT_EQ(PrepareSwap(kSwapDisk, "D:\\SWAP\\"), 0);
  EXPECT_EQ(Spawn("U:\\ECHO.EXE", "new", ">C:\\NEW.TXT"), 0);
  EXPECT_EQ(ReadFile('C', "NEW.TXT"), "new\n");
  // An input that does not exist: 0600h + file not found, nothing ran, target released.
  ASSERT_EQ(PrepareSwap(kSwapDisk, "D:\\SWAP\\"), 0);
  std::string redirections[3] = {"C:\\NONE.TXT", "C:\\RAN.TXT", ""};
  EXPECT_EQ(SpawnSwapped(kSwapDisk, "U:\\TRUE.EXE", "", nullptr, redirections), 0x0602);
  EXPECT_FALSE(Exists('C', "RAN.TXT"));
  EXPECT_TRUE(std::filesystem::is_empty(Host('D', "SWAP")));
}

TEST_F(SpawnerTest, TheChildInheritsNoHandleBeyondTheStandardOnes) {
  WriteFile('C', "OPEN.DAT", "kept by the program");
  DosHandle open[4];
  for (DosHandle& handle : open) ASSERT_EQ(DosOpen("C:\\OPEN.DAT", kOpenRead, &handle), 0);
  ASSERT_EQ(PrepareSwap(kSwapDisk, "D:\\SWAP\\"), 0);
  // ls lists its own descriptors: 0-4 (AUX and PRN as the program has them), and one
  // more for the directory it reads; never a file the program has open.
  EXPECT_EQ(Spawn("U:\\LS.EXE", "-l /proc/self/fd", "C:\\FD.TXT"), 0);
  std::string listing = ReadFile('C', "FD.TXT");
  EXPECT_EQ(listing.find("OPEN.DAT"), std::string::npos) << listing;
  EXPECT_EQ(listing.find(" 6 -> "), std::string::npos) << listing;
  for (DosHandle handle : open) DosClose(handle);
}

TEST_F(SpawnerTest, LoadFailureAndExitCodeAreReported) {
  WriteFile('C', "DATA.EXE", "not a program", true);
  ASSERT_EQ(PrepareSwap(kSwapDisk, "D:\\SWAP\\"), 0);
  EXPECT_EQ(Spawn("C:\\DATA.EXE", "") & 0xFF00, kRunLoadFailed);
  ASSERT_EQ(PrepareSwap(kSwapDisk, "D:\\SWAP\\"), 0);
  EXPECT_EQ(Spawn("U:\\FALSE.EXE", ""), 1);
  EXPECT_TRUE(BlocksIntact());
}

}  // namespace
