#include "launch/spawner.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>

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

TEST_F(SpawnerTest, DiskImageHoldsTheMainBlockThenDescriptorAndDataOfEachFurtherBlock) {
  std::string expected = ExpectedImage();
  ASSERT_EQ(PrepareSwap(kSwapDisk | kSwapUniqueFile, "D:\\SWAP\\"), 0);
  ASSERT_EQ(PreparedSwapMethod(), SwapMethod::kDisk);
  EXPECT_EQ(PreparedSwapBytes(), expected.size());
  // The child copies the swap directory while the program is swapped out.
  EXPECT_EQ(Spawn("U:\\CP.EXE", "-r D:\\SWAP C:\\COPY"), 0);
  std::vector<std::filesystem::path> copies;
  for (auto& entry : std::filesystem::directory_iterator(Host('C', "COPY"))) {
    copies.push_back(entry.path());
  }
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream in(copies[0], std::ios::binary);
  std::string image((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(image == expected) << "image of " << image.size() << " bytes";
  // The three blocks appear in it with their own contents, the swap file is gone and
  // the program's memory is whole again.
  EXPECT_GE(image.size(), (1u + 2u + 3u) * kBlockParagraphs * kParagraph + 2 * kSwapDescriptorSize);
  EXPECT_TRUE(std::filesystem::is_empty(Host('D', "SWAP")));
  EXPECT_TRUE(BlocksIntact());
}

SwapPageRange releasedRange;
bool rangeWasUnmapped = false;

void CheckReleased(const SwapPageRange& first) {
  releasedRange = first;
  unsigned char resident = 0;
  rangeWasUnmapped = first.bytes > 0 && mincore(first.start, 4096, &resident) != 0;
}

TEST_F(SpawnerTest, PagesGoBackToTheHostWhileTheChildRunsAndComeBackAtTheirAddresses) {
  SetSwapReleaseHookForTest(CheckReleased);
  ASSERT_EQ(PrepareSwap(kSwapDisk, "D:\\SWAP\\"), 0);
  EXPECT_EQ(Spawn("U:\\TRUE.EXE", ""), 0);
  EXPECT_TRUE(rangeWasUnmapped);
  EXPECT_TRUE(BlocksIntact());
}

void OccupyReleasedPages(const SwapPageRange& first) {
  // A program left resident where the main block was.
  mmap(first.start, first.bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1,
       0);
}

TEST_F(SpawnerTest, BlocksThatCannotBeRecreatedEndTheProgramWith255) {
  for (uint16_t options : {kSwapDisk, kSwapExtended}) {
    EXPECT_EXIT(
        {
          setenv("KOB_XMS", "4096", 1);
          XmsReset();
          SetSwapReleaseHookForTest(OccupyReleasedPages);
          if (PrepareSwap(options, "D:\\SWAP\\") == 0) Spawn("U:\\TRUE.EXE", "");
          std::exit(0);
        },
        ::testing::ExitedWithCode(255), "");
  }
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
