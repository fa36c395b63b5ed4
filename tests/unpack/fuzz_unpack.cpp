// libFuzzer entry: any bytes as a block, unpacked into an area with guard bytes
// on both sides. The sanitizers catch reads outside the block; the guards
// catch writes outside the output area.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sphereintro/unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0xFFFF + 1) return 0;
  // The first byte picks the output area's size, in 16-byte steps.
  const uint16_t output_size = static_cast<uint16_t>(data[0] * 16);
  static uint8_t area[32 + 256 * 16 + 32];
  std::memset(area, 0xA5, sizeof area);
  UnpackBlock(data + 1, static_cast<uint16_t>(size - 1), area + 32, output_size);
  for (size_t i = 0; i < 32; ++i) {
    if (area[i] != 0xA5 || area[32 + output_size + i] != 0xA5) std::abort();
  }
  return 0;
}
