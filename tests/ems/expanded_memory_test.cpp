// Expanded memory with a manager present (this program's environment asks for one):
// the page frame holds the screen buffers and 650 directories, whatever KOB.CFG says.
#include "ems/expanded_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/search_stage.h"
#include "platform/ems_manager.h"
#include "search/tables.h"

namespace {

// Before anything asks the manager: 1 MB of expanded memory.
const int kManager = setenv("KOB_EMS", "1024", 1);

DosFindRecord Found(const char* name) {
  DosFindRecord record;
  record.name = name;
  record.size = 1;
  return record;
}

class ExpandedMemoryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FreeTables();
    ReleaseExpandedMemory();
  }
};

TEST_F(ExpandedMemoryTest, FrameHoldsScreensAndSixHundredFiftyDirectories) {
  ASSERT_EQ(kManager, 0);
  gRun.maxFiles = 3000;
  gRun.maxDirectories = 300;
  ASSERT_TRUE(SetUpRunMemory());
  ASSERT_TRUE(gExpandedMemory.inUse);
  EXPECT_EQ(gRun.maxDirectories, 650);
  EXPECT_EQ(gScreenBuffers.first, gExpandedMemory.frame);
  EXPECT_EQ(gScreenBuffers.second, gExpandedMemory.frame + 8000);

  for (int d = 0; d < 651; ++d) {
    SetSearchDirectory("C:\\D" + std::to_string(d) + "\\");
    AddFoundFile(Found("F"), false);
    EXPECT_EQ(Tables().directoryTableExceeded, d == 650) << d;
  }
  EXPECT_EQ(Tables().lastDirectory, 649);
  EXPECT_STREQ(EntryDirectory(649), "C:\\D649\\");
  // the strings lie in the frame's string area, the table in front of it
  const char* first = EntryDirectory(0);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(first), gExpandedMemory.frame + kFrameDirStrings);
}

TEST_F(ExpandedMemoryTest, StringAreaEndsAtTheFrameEnd) {
  gRun.maxFiles = 3000;
  gRun.maxDirectories = 300;
  ASSERT_TRUE(SetUpRunMemory());
  const std::string longName(250, 'L');  // 256 bytes a string with "C:\", "\" and NUL
  int stored = 0;
  while (!Tables().directoryTableExceeded && stored < 650) {
    SetSearchDirectory("C:\\" + longName + std::to_string(stored % 10) + "\\");
    AddFoundFile(Found("F"), false);
    if (!Tables().directoryTableExceeded) ++stored;
  }
  EXPECT_EQ(stored, (65536 - 18600) / 256);
}

// A screen wider than 80 columns does not fit the frame's 8000 bytes: its buffers lie
// outside the frame, and a whole screen of the widest mode leaves the directories whole.
TEST_F(ExpandedMemoryTest, WideScreensAreSavedOutsideTheFrame) {
  gRun.maxFiles = 10;
  ASSERT_TRUE(SetUpRunMemory());
  SetSearchDirectory("C:\\KEEP\\");
  AddFoundFile(Found("F"), false);
  EXPECT_EQ(StartupScreenBuffer(80 * 50 * 2), gExpandedMemory.frame + kFrameFirstScreen);
  EXPECT_EQ(BrowserScreenBuffer(80 * 50 * 2), gExpandedMemory.frame + kFrameSecondScreen);
  uint8_t* const wide[] = {StartupScreenBuffer(255 * 50 * 2), BrowserScreenBuffer(132 * 50 * 2)};
  for (uint8_t* buffer : wide) {
    ASSERT_NE(buffer, nullptr);
    const bool inFrame = buffer + kWideScreenBufferSize > gExpandedMemory.frame &&
                         buffer < gExpandedMemory.frame + kFrameSize;
    EXPECT_FALSE(inFrame);
  }
  EXPECT_NE(wide[0], wide[1]);
  std::memset(wide[0], 'A', kWideScreenBufferSize);
  std::memset(wide[1], 'B', kWideScreenBufferSize);
  EXPECT_EQ(wide[0][kWideScreenBufferSize - 1], 'A');
  EXPECT_STREQ(EntryDirectory(0), "C:\\KEEP\\");
}

TEST_F(ExpandedMemoryTest, OutsideProgramsCannotDisturbTheFrame) {
  gRun.maxFiles = 10;
  ASSERT_TRUE(SetUpRunMemory());
  std::memset(gScreenBuffers.first, 'S', kScreenBufferSize);
  SetSearchDirectory("C:\\KEEP\\");
  AddFoundFile(Found("F"), false);
  const uint16_t handle = gExpandedMemory.handle;

  // what an outside program may do: map pages of its own into the frame
  EXPECT_EQ(SaveMap(handle), 0);
  uint16_t other = 0;
  ASSERT_EQ(EmsAllocate(4, &other), 0);
  for (int page = 0; page < 4; ++page) EXPECT_EQ(EmsMapPage(page, page, other), 0);
  std::memset(gExpandedMemory.frame, 0, 65536);
  EXPECT_EQ(EmsRelease(other), 0);

  EXPECT_EQ(RestoreMap(handle), 0);
  EXPECT_EQ(MapFour(0, 1, 2, 3, handle), 0);
  EXPECT_EQ(gScreenBuffers.first[0], 'S');
  EXPECT_EQ(gScreenBuffers.first[kScreenBufferSize - 1], 'S');
  EXPECT_STREQ(EntryDirectory(0), "C:\\KEEP\\");
  EXPECT_EQ(MapFour(-1, -1, -1, -1, handle), 0);
  EXPECT_NE(MapFour(0, 1, 2, 4, handle), 0);  // the program owns four pages only
}

}  // namespace
