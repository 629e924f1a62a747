// The swap-out spawner: writes the program's far-memory blocks to a swap target
// (extended memory, expanded memory or a disk file), gives their pages back to the host
// while the child runs, re-creates them at their old addresses and reads the image back.
// The launcher calls PrepareSwap (reserve the target), then SpawnSwapped (the rest).
//
// Swap image: the main block's data; then for each further block of the program, in
// address order, its 16-byte descriptor followed by the block's data. Descriptor:
// bytes 0-7 the block's address, 8-11 its size in paragraphs, 12-13 its owner, 14 its
// control-block type ('M' or 'Z'), 15 zero; little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kSwapDescriptorSize = 16;

enum class SwapMethod { kNone, kExtended, kExpanded, kDisk };

// Reserves a target for the program's current blocks, in the order the options give
// (kSwapExtendedFirst: XMS, EMS, disk; otherwise EMS, XMS, disk). A disk file is
// created in `swapDirectory` and reserved at its full size. 0, or -1 when no target
// is available.
int PrepareSwap(uint16_t swapOptions, const std::string& swapDirectory);

// Gives back a target PrepareSwap reserved and SpawnSwapped did not use.
void ReleasePreparedSwap();

// The target PrepareSwap chose (kNone when none is reserved), and the image size.
SwapMethod PreparedSwapMethod();
uint64_t PreparedSwapBytes();

// Swaps out, redirects handles 0-2 to redirections[0..2] (see DosRedirectStandardHandles),
// runs the program (a DOS path) with the command line, restores everything and releases
// the target. `arguments`, when given, are the child's arguments one by one in place of
// the split command line (DosPrepareExec). Everything the child needs is prepared before
// the pages go out. Returns the child's end (type << 8 | exit code), 0300h + DOS error
// when it could not be loaded, 0501h/0502h when swapping out failed, 0600h + DOS error
// when a redirection failed. When the blocks cannot be restored the program ends with 255.
uint16_t SpawnSwapped(uint16_t swapOptions, const std::string& program,
                      const std::string& commandLine, const std::vector<std::string>* environment,
                      const std::string redirections[3],
                      const std::vector<std::string>* arguments = nullptr);

// The descriptor of a further block, as the image stores it.
struct SwapDescriptor {
  uint64_t address = 0;
  uint32_t paragraphs = 0;
  uint16_t owner = 0;
  char type = 'M';
};
void EncodeSwapDescriptor(const SwapDescriptor& descriptor, uint8_t bytes[kSwapDescriptorSize]);
SwapDescriptor DecodeSwapDescriptor(const uint8_t bytes[kSwapDescriptorSize]);
