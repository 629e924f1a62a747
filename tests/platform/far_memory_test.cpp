#include "platform/far_memory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/dos_types.h"

namespace {

class FarMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KOB_MEMORY", "256", 1);  // 256 KB
    InitFarMemory(true);
    page_ = static_cast<uint32_t>(sysconf(_SC_PAGESIZE)) / kParagraph;
  }
  void TearDown() override {
    unsetenv("KOB_MEMORY");
    InitFarMemory(true);
  }
  std::vector<MemoryBlockInfo> Blocks() {
    std::vector<MemoryBlockInfo> blocks;
    MemoryBlockInfo info;
    for (bool more = FarFirstBlock(&info); more; more = FarNextBlock(&info)) blocks.push_back(info);
    return blocks;
  }
  uint32_t page_ = 256;
};

TEST_F(FarMemory, BlocksArePageSpannedFirstFitAndMergeWhenFreed) {
  EXPECT_EQ(FarPoolParagraphs(), 256u * 1024 / kParagraph);
  EXPECT_EQ(FarLargestFree(), FarPoolParagraphs() - 1);
  char* a = static_cast<char*>(FarAllocate(1));
  char* b = static_cast<char*>(FarAllocateBytes(5000));
  char* c = static_cast<char*>(FarAllocate(page_));  // needs a second page for its control block
  ASSERT_TRUE(a && b && c);
  const uintptr_t pageBytes = page_ * kParagraph;
  for (char* block : {a, b, c})
    EXPECT_EQ((reinterpret_cast<uintptr_t>(block) - kParagraph) % pageBytes, 0u);

  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].data, a);
  EXPECT_EQ(blocks[0].paragraphs, page_ - 1);
  EXPECT_EQ(blocks[1].paragraphs, 2 * page_ - 1);
  EXPECT_EQ(blocks[2].paragraphs, 2 * page_ - 1);
  EXPECT_EQ(blocks[2].owner, kOwnerProgram);
  EXPECT_EQ(blocks[3].type, 'Z');
  EXPECT_EQ(blocks[3].owner, kOwnerFree);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(blocks[i].type, 'M');

  // Freed memory comes back zero-filled, first fit.
  std::memset(b, 0x5A, 5000);
  ASSERT_EQ(FarFree(b), kDosOk);
  EXPECT_EQ(FarFree(b), kDosInvalidBlock);
  EXPECT_EQ(FarFree(b + 16), kDosInvalidBlock);
  char* again = static_cast<char*>(FarAllocate(10));
  ASSERT_EQ(again, b);
  for (uint32_t i = 0; i < (page_ - 1) * kParagraph; ++i) ASSERT_EQ(again[i], 0) << i;

  // Free neighbours merge: a, then the block after it, then c leave one free block.
  ASSERT_EQ(FarFree(a), kDosOk);
  ASSERT_EQ(FarFree(again), kDosOk);
  ASSERT_EQ(Blocks().size(), 3u);
  ASSERT_EQ(FarFree(c), kDosOk);
  ASSERT_EQ(Blocks().size(), 1u);
  EXPECT_EQ(FarLargestFree(), FarPoolParagraphs() - 1);
}

TEST_F(FarMemory, LimitsResizeAndABrokenChain) {
  EXPECT_EQ(FarAllocate(FarPoolParagraphs()), nullptr);
  char* all = static_cast<char*>(FarAllocate(FarLargestFree()));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(FarLargestFree(), 0u);
  EXPECT_EQ(FarAllocate(1), nullptr);
  ASSERT_EQ(FarResize(all, 1), kDosOk);  // shrinking gives the rest back
  EXPECT_EQ(FarLargestFree(), FarPoolParagraphs() - page_ - 1);

  char* next = static_cast<char*>(FarAllocate(1));
  EXPECT_EQ(FarResize(all, 2 * page_), kDosInsufficientMemory);  // its neighbour is in use
  ASSERT_EQ(FarFree(next), kDosOk);
  all[100] = 7;
  ASSERT_EQ(FarResize(all, 3 * page_), kDosOk);  // grows in place, the new part zero
  EXPECT_EQ(all[100], 7);
  EXPECT_EQ(all[3 * page_ * kParagraph - 1], 0);

  std::memset(all - kParagraph, 0xFF, kParagraph);  // a stray write over the control block
  EXPECT_EQ(FarFree(all), kDosArenaTrashed);
  EXPECT_EQ(FarAllocate(1), nullptr);
}

TEST_F(FarMemory, ABlocksPagesCanLeaveAndComeBackAtTheSameAddress) {
  char* keep = static_cast<char*>(FarAllocate(1));
  char* swapped = static_cast<char*>(FarAllocateBytes(20000));
  ASSERT_TRUE(keep && swapped);
  for (int i = 0; i < 20000; ++i) swapped[i] = static_cast<char>(i * 7);
  MemoryBlockInfo info;
  ASSERT_TRUE(FarFirstBlock(&info));
  ASSERT_TRUE(FarNextBlock(&info));
  ASSERT_EQ(info.data, swapped);
  const uint32_t paragraphs = info.paragraphs;
  const size_t bytes = (paragraphs + 1) * kParagraph;
  char* control = swapped - kParagraph;

  // Written out with its control block, its pages given back, and mapped again.
  std::vector<char> image(control, control + bytes);
  ASSERT_EQ(munmap(control, bytes), 0);
  void* back = mmap(control, bytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  ASSERT_EQ(back, control);
  std::memcpy(control, image.data(), bytes);
  EXPECT_EQ(FarFree(keep), kDosOk);  // the chain is whole again
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(swapped[i], static_cast<char>(i * 7)) << i;

  // Freed and re-created at its old address, unless something took the place.
  ASSERT_EQ(FarFree(swapped), kDosOk);
  // A block of another owner, two pages long, reaches into the old place.
  char* resident = static_cast<char*>(FarAllocateOwned(page_, 2));
  ASSERT_NE(resident, nullptr);
  EXPECT_EQ(FarAllocateAt(swapped, paragraphs, kOwnerProgram), nullptr);
  ASSERT_EQ(FarFree(resident), kDosOk);
  EXPECT_EQ(FarAllocateAt(swapped, paragraphs, kOwnerProgram), swapped);
  ASSERT_TRUE(FarFirstBlock(&info));
  EXPECT_EQ(info.owner, kOwnerFree);  // the memory in front stays free
  ASSERT_TRUE(FarNextBlock(&info));
  EXPECT_EQ(info.data, swapped);
  EXPECT_EQ(info.paragraphs, paragraphs);
}

}  // namespace
