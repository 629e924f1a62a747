// The CRC-32 of ZIP, ARJ and RAR (polynomial EDB88320h, reflected, inverted), for the
// header and name checks some readers make.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const uint8_t* data, size_t length);
