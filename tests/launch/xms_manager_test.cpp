/*
 * Tests the extended memory manager whose size, in kilobytes, comes from KOB_XMS. XmsReset reads
 * that variable again. Use sets the size and resets the manager. TearDown removes the variable and
 * resets, so later tests start with no extended memory. The cases cover absence, allocating,
 * moving through a block and freeing with the free totals, and the error code of each refused
 * request.
 */
#include "platform/xms_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

namespace {

class XmsManagerTest : public ::testing::Test {
 protected:
  void Use(const char* kilobytes) {
    setenv("KOB_XMS", kilobytes, 1);
    XmsReset();
  }
  void TearDown() override {
    unsetenv("KOB_XMS");
    XmsReset();
  }
};

TEST_F(XmsManagerTest, AbsentWhenUnsetOrZero) {
  Use("0");
  EXPECT_FALSE(XmsInstalled());
  uint16_t handle = 0;
  // With a size of zero, every call reports the driver as absent instead of out of memory.
  EXPECT_EQ(XmsAllocate(1, &handle), kXmsNotImplemented);
}

TEST_F(XmsManagerTest, MovesToABlockAndBackAndCountsFreeMemory) {
  Use("64");
  ASSERT_TRUE(XmsInstalled());
  uint16_t handle = 0;
  ASSERT_EQ(XmsAllocate(16, &handle), kXmsOk);
  uint32_t largest = 0, total = 0;
  ASSERT_EQ(XmsQueryFree(&largest, &total), kXmsOk);
  // A 64 KB pool minus the 16 KB block leaves 48 KB free in total.
  EXPECT_EQ(total, 48u);

  char out[64], in[64] = {};
  for (int i = 0; i < 64; ++i) out[i] = static_cast<char>(i * 7);
  // Fields are length, source handle, source offset, destination handle and destination offset.
  // Handle 0 means a conventional address from XmsConventional. The offset places the 64 bytes
  // flush against the end of the 16 KB block.
  XmsMove toBlock{64, 0, XmsConventional(out), handle, 16 * 1024 - 64};
  ASSERT_EQ(XmsMoveBlock(toBlock), kXmsOk);
  XmsMove back{64, handle, 16 * 1024 - 64, 0, XmsConventional(in)};
  ASSERT_EQ(XmsMoveBlock(back), kXmsOk);
  EXPECT_EQ(memcmp(in, out, sizeof in), 0);

  ASSERT_EQ(XmsFree(handle), kXmsOk);
  ASSERT_EQ(XmsQueryFree(&largest, &total), kXmsOk);
  EXPECT_EQ(total, 64u);
}

TEST_F(XmsManagerTest, FailuresComeBackAsTheDriverReportsThem) {
  Use("32");
  uint16_t handle = 0, second = 0;
  ASSERT_EQ(XmsAllocate(20, &handle), kXmsOk);
  // 20 KB of a 32 KB pool is taken, so a second 20 KB request does not fit.
  EXPECT_EQ(XmsAllocate(20, &second), kXmsOutOfMemory);
  char buffer[16] = {};
  // An odd length of 15 is refused before any copy.
  EXPECT_EQ(XmsMoveBlock({15, 0, XmsConventional(buffer), handle, 0}), kXmsInvalidLength);
  // 20*1024-8 plus 16 bytes runs 8 bytes past the end of the block.
  EXPECT_EQ(XmsMoveBlock({16, 0, XmsConventional(buffer), handle, 20 * 1024 - 8}),
            kXmsInvalidDestOffset);
  EXPECT_EQ(XmsMoveBlock({16, 9, 0, 0, XmsConventional(buffer)}), kXmsInvalidSourceHandle);
  EXPECT_EQ(XmsMoveBlock({16, 0, XmsConventional(buffer), 9, 0}), kXmsInvalidDestHandle);
  ASSERT_EQ(XmsFree(handle), kXmsOk);
  // Freeing the same handle twice reports the handle as invalid.
  EXPECT_EQ(XmsFree(handle), kXmsInvalidHandle);
}

}  // namespace
