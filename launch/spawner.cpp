/*
 * Swaps the program out of memory while a child runs and brings it back afterwards. PrepareSwap
 * walks the far-memory block chain, sizes the image and reserves one target in the file-scope
 * `target`. SpawnSwapped later walks the chain again and checks that the size still matches. It
 * then prepares the exec, writes the image through Transfer, releases the blocks' pages, runs the
 * child, re-creates the pages and reads the image back. `target` is shared by every step, so
 * PrepareSwap must come first, and each return of SpawnSwapped after a target was found releases
 * it.
 */
#include "launch/spawner.h"

#include <cstdlib>
#include <cstring>

#include "launch/launcher.h"
#include "platform/console.h"
#include "platform/dos_types.h"
#include "platform/ems_manager.h"
#include "platform/far_memory.h"
#include "platform/process.h"
#include "platform/swap_pages.h"
#include "platform/xms_manager.h"

namespace {

// The reserved target: set by PrepareSwap, released by SpawnSwapped on every path.
struct SwapTarget {
  SwapMethod method = SwapMethod::kNone;
  // Image size from ImageBytes. Transfer refuses any move reaching past it, and SpawnSwapped
  // compares a fresh count against it to notice a changed chain.
  uint64_t bytes = 0;
  // Each handle holds meaning only while method names its kind; ReleaseTarget resets both to zero.
  uint16_t xmsHandle = 0;
  uint16_t emsHandle = 0;
  SwapFile file;
};
// One file-scope target, so only one swap can be prepared at a time; PrepareSwap drops any earlier
// one.
SwapTarget target;

// One block of the program, as the image records it.
struct ProgramBlock {
  uint8_t* data = nullptr;
  uint32_t paragraphs = 0;
  uint16_t owner = 0;
  char type = 'M';
  // Pages handed back to the host for the child's run. RestoreImage reuses this range only for the
  // main block and recomputes the others from their descriptors.
  SwapPageRange released;
};

// The program's blocks in address order; false when the chain is broken.
bool ProgramBlocks(std::vector<ProgramBlock>* blocks) {
  MemoryBlockInfo info{};
  bool more = FarFirstBlock(&info);
  bool last = false;
  while (more) {
    // A type other than M or Z, or any block after the Z block, ends the walk with false.
    if ((info.type != 'M' && info.type != 'Z') || last) return false;
    last = info.type == 'Z';
    // Blocks with owner 0 are free and are left out of the image.
    if (info.owner != 0) {
      ProgramBlock block;
      block.data = static_cast<uint8_t*>(info.data);
      block.paragraphs = info.paragraphs;
      block.owner = info.owner;
      block.type = info.type;
      blocks->push_back(block);
    }
    more = FarNextBlock(&info);
  }
  return true;
}

uint64_t ImageBytes(const std::vector<ProgramBlock>& blocks) {
  uint64_t bytes = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    bytes += static_cast<uint64_t>(blocks[i].paragraphs) * kParagraph;
    // Every block after the first is preceded by a descriptor. Blocks of 10, 20 and 5 paragraphs
    // take 35 * kParagraph + 2 * kSwapDescriptorSize bytes.
    if (i > 0) bytes += kSwapDescriptorSize;
  }
  return bytes;
}

bool ReserveExtended(uint64_t bytes) {
  if (!XmsInstalled()) return false;
  // XMS is allocated in kilobytes, rounded up: 1025 bytes take 2.
  uint32_t kilobytes = static_cast<uint32_t>((bytes + 1023) / 1024);
  if (XmsAllocate(kilobytes, &target.xmsHandle) != kXmsOk) return false;
  // method is set only after a successful allocation, so ReleaseTarget never frees a handle that
  // was not granted.
  target.method = SwapMethod::kExtended;
  return true;
}

bool ReserveExpanded(uint64_t bytes) {
  if (!EmsDevicePresent()) return false;
  // Rounded up to whole pages; an empty image still takes one page.
  uint64_t pages = (bytes + kEmsPageSize - 1) / kEmsPageSize;
  if (pages == 0) pages = 1;
  // The count is passed as 16 bits, so a larger image cannot use expanded memory.
  if (pages > 0xFFFF) return false;
  if (EmsAllocate(static_cast<uint16_t>(pages), &target.emsHandle) != 0) return false;
  target.method = SwapMethod::kExpanded;
  return true;
}

bool ReserveDisk(uint64_t bytes, const std::string& directory) {
  // The file is created at its full size; on failure method stays kNone.
  if (SwapFileCreate(directory, bytes, &target.file) != kDosOk) return false;
  target.method = SwapMethod::kDisk;
  return true;
}

void ReleaseTarget() {
  switch (target.method) {
    case SwapMethod::kExtended:
      XmsFree(target.xmsHandle);
      break;
    case SwapMethod::kExpanded:
      EmsRelease(target.emsHandle);
      break;
    case SwapMethod::kDisk:
      SwapFileRemove(&target.file);
      break;
    case SwapMethod::kNone:
      break;
  }
  // The default leaves method kNone and bytes 0, so a second call frees nothing and Transfer
  // refuses every nonempty move.
  target = SwapTarget{};
}

// Moves bytes between the program and the image on the target; kDosOk or an error.
int TransferExpanded(uint64_t offset, uint8_t* data, size_t bytes, bool toTarget) {
  uint8_t* frame = nullptr;
  // Every chunk is copied through physical page 0 of this frame.
  if (EmsGetPageFrame(&frame) != 0) return kDosGeneralFailure;
  while (bytes) {
    uint64_t page = offset / kEmsPageSize;
    size_t within = static_cast<size_t>(offset % kEmsPageSize);
    // Splits at page boundaries. With P = kEmsPageSize, offset P-384 and 1000 bytes move 384 bytes
    // at the end of logical page 0, then 616 from the start of page 1.
    size_t chunk = std::min<size_t>(bytes, kEmsPageSize - within);
    // Remapping physical page 0 changes the program's own view of the frame; SpawnSwapped saves
    // and restores the map around this.
    if (EmsMapPage(0, static_cast<int>(page), target.emsHandle) != 0) return kDosGeneralFailure;
    if (toTarget) {
      memcpy(frame + within, data, chunk);
    } else {
      memcpy(data, frame + within, chunk);
    }
    data += chunk;
    offset += chunk;
    bytes -= chunk;
  }
  return kDosOk;
}

int Transfer(uint64_t offset, uint8_t* data, size_t bytes, bool toTarget) {
  // A zero-length move succeeds without touching the target.
  if (bytes == 0) return kDosOk;
  // With no target reserved, bytes is 0, so this refuses every move.
  if (offset + bytes > target.bytes) return kDosGeneralFailure;
  switch (target.method) {
    case SwapMethod::kExtended: {
      // The conventional side names no handle and takes its address from XmsConventional; the
      // target side is the handle plus the image offset.
      XmsMove move;
      move.length = static_cast<uint32_t>(bytes);
      if (toTarget) {
        move.sourceOffset = XmsConventional(data);
        move.destHandle = target.xmsHandle;
        move.destOffset = offset;
      } else {
        move.sourceHandle = target.xmsHandle;
        move.sourceOffset = offset;
        move.destOffset = XmsConventional(data);
      }
      return XmsMoveBlock(move) == kXmsOk ? kDosOk : kDosGeneralFailure;
    }
    case SwapMethod::kExpanded:
      return TransferExpanded(offset, data, bytes, toTarget);
    case SwapMethod::kDisk:
      return toTarget ? SwapFileWrite(target.file, offset, data, bytes)
                      : SwapFileRead(target.file, offset, data, bytes);
    case SwapMethod::kNone:
      break;
  }
  return kDosGeneralFailure;
}

int WriteImage(const std::vector<ProgramBlock>& blocks) {
  uint64_t offset = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const ProgramBlock& block = blocks[i];
    // The main block gets no descriptor, since RestoreImage finds it in the blocks list. Each
    // later block's descriptor lets it be re-created from the image alone.
    if (i > 0) {
      SwapDescriptor descriptor;
      descriptor.address = reinterpret_cast<uintptr_t>(block.data);
      descriptor.paragraphs = block.paragraphs;
      descriptor.owner = block.owner;
      descriptor.type = block.type;
      uint8_t bytes[kSwapDescriptorSize];
      EncodeSwapDescriptor(descriptor, bytes);
      // -1 on the first failed move; the caller then releases the target and the partial image
      // with it.
      if (Transfer(offset, bytes, kSwapDescriptorSize, true) != kDosOk) return -1;
      offset += kSwapDescriptorSize;
    }
    size_t size = static_cast<size_t>(block.paragraphs) * kParagraph;
    if (Transfer(offset, block.data, size, true) != kDosOk) return -1;
    offset += size;
  }
  return 0;
}

// The program cannot go on without its memory: it ends here.
[[noreturn]] void EndUnrestorable() {
  ReleaseTarget();
  ConsoleWrite("\nKOB's memory could not be restored after the program ended.\n");
  ConsoleFlush();
  // _Exit skips destructors and atexit handlers, which could touch blocks that were not brought
  // back.
  std::_Exit(255);
}

// Re-creates every block at its old address and reads the image back. The main block
// comes first; each further block is re-created from the descriptor the image holds.
void RestoreImage(std::vector<ProgramBlock>* blocks) {
  if (blocks->empty()) return;
  ProgramBlock& main = (*blocks)[0];
  // The main block's pages come from the range recorded at release, and its data sits at image
  // offset 0.
  if (SwapRecreatePages(main.released) != kDosOk) EndUnrestorable();
  size_t size = static_cast<size_t>(main.paragraphs) * kParagraph;
  if (Transfer(0, main.data, size, false) != kDosOk) EndUnrestorable();
  uint64_t offset = size;
  // Reads descriptor then data for each later block, in the order WriteImage wrote them; any
  // failure ends the program.
  for (size_t i = 1; i < blocks->size(); ++i) {
    uint8_t bytes[kSwapDescriptorSize];
    if (Transfer(offset, bytes, kSwapDescriptorSize, false) != kDosOk) EndUnrestorable();
    offset += kSwapDescriptorSize;
    SwapDescriptor descriptor = DecodeSwapDescriptor(bytes);
    uint8_t* data = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(descriptor.address));
    size_t blockSize = static_cast<size_t>(descriptor.paragraphs) * kParagraph;
    // Address and size come from the image, and the pages are recomputed from them.
    SwapPageRange pages = SwapPagesInside(data, blockSize);
    if (SwapRecreatePages(pages) != kDosOk) EndUnrestorable();
    if (Transfer(offset, data, blockSize, false) != kDosOk) EndUnrestorable();
    offset += blockSize;
  }
}

}  // namespace

void EncodeSwapDescriptor(const SwapDescriptor& descriptor, uint8_t bytes[kSwapDescriptorSize]) {
  // Byte 15 stays zero. For example, address 12340h gives bytes 40 23 01 00 00 00 00 00.
  memset(bytes, 0, kSwapDescriptorSize);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(descriptor.address >> (8 * i));
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(descriptor.paragraphs >> (8 * i));
  bytes[12] = static_cast<uint8_t>(descriptor.owner);
  bytes[13] = static_cast<uint8_t>(descriptor.owner >> 8);
  bytes[14] = static_cast<uint8_t>(descriptor.type);
}

SwapDescriptor DecodeSwapDescriptor(const uint8_t bytes[kSwapDescriptorSize]) {
  SwapDescriptor descriptor;
  descriptor.address = 0;
  // Reassembled in the same little-endian order, so decoding an encoded descriptor gives it back.
  for (int i = 0; i < 8; ++i) descriptor.address |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  descriptor.paragraphs = 0;
  for (int i = 0; i < 4; ++i)
    descriptor.paragraphs |= static_cast<uint32_t>(bytes[8 + i]) << (8 * i);
  descriptor.owner = static_cast<uint16_t>(bytes[12] | bytes[13] << 8);
  descriptor.type = static_cast<char>(bytes[14]);
  return descriptor;
}

void ReleasePreparedSwap() {
  ReleaseTarget();
}

SwapMethod PreparedSwapMethod() {
  return target.method;
}

uint64_t PreparedSwapBytes() {
  return target.bytes;
}

int PrepareSwap(uint16_t swapOptions, const std::string& swapDirectory) {
  // Released first, so a failed call leaves no target reserved.
  ReleaseTarget();
  std::vector<ProgramBlock> blocks;
  if (!ProgramBlocks(&blocks)) return -1;
  uint64_t bytes = ImageBytes(blocks);
  bool extendedFirst = swapOptions & kSwapExtendedFirst;
  bool reserved = false;
  for (int step = 0; step < 2 && !reserved; ++step) {
    // Step 0 tries extended when extendedFirst is set, else expanded; step 1 tries the other. With
    // kSwapExpanded | kSwapDisk and no extended-first bit, step 0 tries expanded, step 1 skips
    // extended because its bit is clear, and disk follows.
    bool extended = (step == 0) == extendedFirst;
    if (extended) {
      reserved = (swapOptions & kSwapExtended) && ReserveExtended(bytes);
    } else {
      reserved = (swapOptions & kSwapExpanded) && ReserveExpanded(bytes);
    }
  }
  // Disk is tried only after both memory kinds fail, and only when its bit is set.
  if (!reserved && (swapOptions & kSwapDisk)) reserved = ReserveDisk(bytes, swapDirectory);
  if (!reserved) return -1;
  target.bytes = bytes;
  return 0;
}

uint16_t SpawnSwapped(uint16_t swapOptions, const std::string& program,
                      const std::string& commandLine, const std::vector<std::string>* environment,
                      const std::string redirections[3],
                      const std::vector<std::string>* arguments) {
  (void)swapOptions;
  // Returns with the target untouched when PrepareSwap reserved none.
  if (target.method == SwapMethod::kNone) return kRunNoSwapTarget;
  std::vector<ProgramBlock> blocks;
  // The chain may have changed since PrepareSwap; a different size no longer matches the
  // reservation.
  if (!ProgramBlocks(&blocks) || ImageBytes(blocks) != target.bytes) {
    ReleaseTarget();
    return kRunSwapChainBroken;
  }
  // The child's paths, arguments and environment are worked out while the program is
  // whole: finding a host name can read a large directory, and nothing may need memory
  // of the program's once its pages are out.
  DosExecPlan plan;
  int error = DosPrepareExec(program.c_str(), commandLine, arguments, environment, &plan);
  if (error != kDosOk) {
    ReleaseTarget();
    // Load errors come back as kRunLoadFailed plus the DOS error.
    return static_cast<uint16_t>(kRunLoadFailed + error);
  }
  // The expanded-memory mapping is the program's: swapping through the frame must not
  // change what the program sees there afterwards.
  bool expanded = target.method == SwapMethod::kExpanded;
  if (expanded) EmsSaveMap(target.emsHandle);
  // On failure no page has been released yet, so the blocks are still whole; only the map and the
  // target need undoing.
  if (WriteImage(blocks) != 0) {
    if (expanded) EmsRestoreMap(target.emsHandle);
    ReleaseTarget();
    return kRunSwapWriteFailed;
  }

  DosSavedHandles saved;
  // Redirection happens after the image is written, and its failure path undoes the same two
  // things.
  error = DosRedirectStandardHandles(redirections, &saved);
  if (error != kDosOk) {
    if (expanded) EmsRestoreMap(target.emsHandle);
    ReleaseTarget();
    return static_cast<uint16_t>(kRunBadRedirection + error);
  }

  // Only the image holds the blocks now: their pages go back to the host.
  for (ProgramBlock& block : blocks) {
    block.released =
        SwapPagesInside(block.data, static_cast<size_t>(block.paragraphs) * kParagraph);
    SwapReleasePages(block.released);
  }
  // Called once, after every block's pages are gone, with the main block's range.
  if (!blocks.empty()) SwapAfterRelease(blocks[0].released);

  DosExitStatus status;
  error = DosRunExec(plan, &status);
  // Handles are restored whatever the exec returned, before the image is read back.
  DosRestoreStandardHandles(&saved);

  // Runs even when the exec failed, because the pages were already released; it ends the program
  // itself if restoring fails.
  RestoreImage(&blocks);
  if (expanded) EmsRestoreMap(target.emsHandle);
  ReleaseTarget();
  if (error != kDosOk) return static_cast<uint16_t>(kRunLoadFailed + error);
  // Type in the high byte, code in the low: type 0 with code 3 gives 0003h.
  return static_cast<uint16_t>(status.type << 8 | status.code);
}
