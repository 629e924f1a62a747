/*
 * Tests the emulated expanded-memory manager, which takes its size in kilobytes from KOB_EMS and
 * an optional version from KOB_EMS_VERSION whenever InitEmsManager(true) rebuilds it. The
 * fixture's Start sets those variables and then reinitialises. TearDown clears both variables and
 * reinitialises, so every test begins with no device and no leftover handles. The tests cover
 * presence, mapping logical pages through the page frame, saving and restoring the map, the status
 * code of each failure, version-dependent handle names and the handle limit.
 */
#include "platform/ems_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

namespace {

class Ems : public ::testing::Test {
 protected:
  // With a null version, KOB_EMS_VERSION is left as it is. InitEmsManager runs after setenv so the
  // new size and version take effect.
  void Start(const char* kilobytes, const char* version = nullptr) {
    setenv("KOB_EMS", kilobytes, 1);
    if (version) setenv("KOB_EMS_VERSION", version, 1);
    InitEmsManager(true);
  }
  void TearDown() override {
    unsetenv("KOB_EMS");
    unsetenv("KOB_EMS_VERSION");
    InitEmsManager(true);
  }
};

TEST_F(Ems, AbsentUnlessKobEmsGivesASize) {
  unsetenv("KOB_EMS");
  InitEmsManager(true);
  EXPECT_FALSE(EmsDevicePresent());
  uint16_t handle;
  EXPECT_NE(EmsAllocate(4, &handle), kEmsOk);
  Start("0");
  EXPECT_FALSE(EmsDevicePresent());
}

TEST_F(Ems, MappingReallyMovesDataBetweenLogicalPages) {
  Start("256");  // 16 pages
  ASSERT_TRUE(EmsDevicePresent());
  EXPECT_EQ(EmsGetStatus(), kEmsOk);
  uint8_t* frame;
  ASSERT_EQ(EmsGetPageFrame(&frame), kEmsOk);
  uint16_t freePages, total, handle;
  ASSERT_EQ(EmsGetPageCounts(&freePages, &total), kEmsOk);
  EXPECT_EQ(total, 16);
  ASSERT_EQ(EmsAllocate(6, &handle), kEmsOk);
  ASSERT_EQ(EmsGetPageCounts(&freePages, &total), kEmsOk);
  EXPECT_EQ(freePages, 10);

  // Each logical page keeps its own bytes while another one is in the frame.
  for (int logical = 0; logical < 6; ++logical) {
    ASSERT_EQ(EmsMapPage(0, logical, handle), kEmsOk);
    std::memset(frame, 'a' + logical, kEmsPageSize);
  }
  // Reading back in reverse order makes every page except the last written come back through a
  // fresh mapping.
  for (int logical = 5; logical >= 0; --logical) {
    ASSERT_EQ(EmsMapPage(0, logical, handle), kEmsOk);
    EXPECT_EQ(frame[0], 'a' + logical);
    EXPECT_EQ(frame[kEmsPageSize - 1], 'a' + logical);
  }
  // Two physical pages showing one logical page show the same bytes.
  ASSERT_EQ(EmsMapPage(3, 2, handle), kEmsOk);
  ASSERT_EQ(EmsMapPage(1, 2, handle), kEmsOk);
  // Physical page 3 starts 3 * kEmsPageSize into the frame. Reading the same offset in physical
  // page 1 shows that both are views of logical page 2.
  frame[3 * kEmsPageSize + 10] = 'Z';
  EXPECT_EQ(frame[kEmsPageSize + 10], 'Z');

  // Saving and restoring the map brings the program's pages back after a stranger's.
  ASSERT_EQ(EmsSaveMap(handle), kEmsOk);
  // A handle holds one saved map, so a second save before a restore is refused.
  EXPECT_EQ(EmsSaveMap(handle), kEmsSaveAreaUsed);
  uint16_t other;
  ASSERT_EQ(EmsAllocate(1, &other), kEmsOk);
  ASSERT_EQ(EmsMapPage(1, 0, other), kEmsOk);
  std::memset(frame + kEmsPageSize, 'x', kEmsPageSize);
  // Release is refused while the handle still has a saved map.
  EXPECT_EQ(EmsRelease(handle), kEmsSavedContext);
  ASSERT_EQ(EmsRestoreMap(handle), kEmsOk);
  EXPECT_EQ(EmsRestoreMap(handle), kEmsNoSavedMap);
  EXPECT_EQ(frame[kEmsPageSize + 10], 'Z');
  // Physical page 0 got logical page 0 last in the reverse loop, so after the restore it shows 'a'
  // again.
  EXPECT_EQ(frame[0], 'a');

  // A released handle's pages come back zero-filled to the next owner.
  ASSERT_EQ(EmsRelease(handle), kEmsOk);
  EXPECT_EQ(EmsRelease(handle), kEmsBadHandle);
  // Of the 16 pages, 1 is held by other, so 15 takes every free page, including the 6 just
  // released.
  ASSERT_EQ(EmsAllocate(15, &handle), kEmsOk);
  for (int logical = 0; logical < 15; ++logical) {
    ASSERT_EQ(EmsMapPage(2, logical, handle), kEmsOk);
    ASSERT_EQ(frame[2 * kEmsPageSize + 10], 0) << logical;
  }
}

TEST_F(Ems, EveryFailureHasItsStatus) {
  Start("64");  // 4 pages
  uint16_t handle, second;
  // With 4 pages: 0 pages is refused, 5 exceeds the total, and after taking 3 only 1 is left, so 2
  // exceeds the free count.
  EXPECT_EQ(EmsAllocate(0, &handle), kEmsZeroPages);
  EXPECT_EQ(EmsAllocate(5, &handle), kEmsMoreThanTotal);
  ASSERT_EQ(EmsAllocate(3, &handle), kEmsOk);
  EXPECT_EQ(EmsAllocate(2, &second), kEmsMoreThanFree);
  // A handle with 3 pages has logical pages 0..2 and the frame has physical pages 0..3, so 3 and 4
  // (or -1) are out of range.
  EXPECT_EQ(EmsMapPage(0, 3, handle), kEmsBadLogicalPage);
  EXPECT_EQ(EmsMapPage(4, 0, handle), kEmsBadPhysicalPage);
  EXPECT_EQ(EmsMapPage(-1, 0, handle), kEmsBadPhysicalPage);
  EXPECT_EQ(EmsMapPage(0, 0, 77), kEmsBadHandle);
  EXPECT_EQ(EmsMapPage(0, -1, handle), kEmsOk);  // unmaps
  EXPECT_EQ(EmsSaveMap(99), kEmsBadHandle);
  EXPECT_EQ(EmsRestoreMap(handle), kEmsNoSavedMap);

  uint8_t version;
  ASSERT_EQ(EmsGetVersion(&version), kEmsOk);
  EXPECT_EQ(version, 0x40);
  ASSERT_EQ(EmsSetHandleName(handle, "KOB     "), kEmsOk);
  char name[8];
  ASSERT_EQ(EmsGetHandleName(handle, name), kEmsOk);
  EXPECT_EQ(std::memcmp(name, "KOB     ", 8), 0);
  ASSERT_EQ(EmsAllocate(1, &second), kEmsOk);
  EXPECT_EQ(EmsSetHandleName(second, "KOB     "), kEmsNameExists);

  EXPECT_EQ(EmsRelease(second), kEmsOk);
  EXPECT_EQ(EmsRelease(handle), kEmsOk);
  Start("64", "32");  // an EMS 3.2 manager has no handle names
  ASSERT_EQ(EmsGetVersion(&version), kEmsOk);
  EXPECT_EQ(version, 0x32);
  ASSERT_EQ(EmsAllocate(4, &handle), kEmsOk);
  EXPECT_EQ(EmsSetHandleName(handle, "KOB     "), kEmsBadFunction);
  // In version 3.2, logical page -1 is not an unmap request, so it is reported as a bad logical
  // page.
  EXPECT_EQ(EmsMapPage(0, -1, handle), kEmsBadLogicalPage);
}

TEST_F(Ems, HandlesRunOut) {
  Start("8192");  // 512 pages, more than there are handles
  uint16_t handle;
  int given = 0;
  while (EmsAllocate(1, &handle) == kEmsOk) ++given;
  // The 512 pages are never the limit: allocation stops after 254 handles.
  EXPECT_EQ(given, 254);
  EXPECT_EQ(EmsAllocate(1, &handle), kEmsNoHandles);
}

}  // namespace
