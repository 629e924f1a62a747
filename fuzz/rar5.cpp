// Fuzz target of the RAR 5 lister: any input after the signature is listed without a
// crash, a leak or a hang.
#include <vector>

#include "fuzz/archive_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x01, 0x00};
  std::vector<uint8_t> archive(kSignature, kSignature + sizeof kSignature);
  archive.insert(archive.end(), data, data + size);
  return fuzz::WalkArchive(ListRarMembers, archive.data(), archive.size());
}
