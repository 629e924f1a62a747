// Fuzz target of the ZIP reader: any input is listed without a crash, a leak or a hang.
#include "fuzz/archive_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::WalkArchive(ListZipMembers, data, size);
}
