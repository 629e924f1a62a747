// Stand-ins for the host layer's far memory until its branch lands; dropped then.
#include <cstdlib>

#include "platform/far_memory.h"

void* FarAllocateBytes(size_t bytes) {
  return std::calloc(1, bytes == 0 ? 1 : bytes);
}
int FarFree(void* block) {
  std::free(block);
  return 0;
}
uint32_t FarLargestFree() {
  return 1 << 20;
}
