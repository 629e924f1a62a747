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

// No expanded memory until the host layer's manager lands.
#include "platform/ems_manager.h"

bool EmsDevicePresent() {
  return false;
}
uint8_t EmsGetStatus() {
  return 0x80;
}
uint8_t EmsGetPageFrame(uint8_t**) {
  return 0x80;
}
uint8_t EmsAllocate(uint16_t, uint16_t*) {
  return 0x80;
}
uint8_t EmsMapPage(int, int, uint16_t) {
  return 0x80;
}
uint8_t EmsRelease(uint16_t) {
  return 0x80;
}
uint8_t EmsGetVersion(uint8_t*) {
  return 0x80;
}
uint8_t EmsSaveMap(uint16_t) {
  return 0x80;
}
uint8_t EmsRestoreMap(uint16_t) {
  return 0x80;
}
uint8_t EmsSetHandleName(uint16_t, const char*) {
  return 0x80;
}
