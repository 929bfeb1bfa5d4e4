// Picture file images of any content: the reader takes or refuses them and
// every pixel it took can be read back.
#include <cstddef>
#include <cstdint>

#include "design/dialogs/base/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDibBitmap dib;
  if (dib.LoadFromMemory(data, size)) {
    // The height's size in 64 bits: a header may hold the lowest 32-bit number.
    const int64_t w = dib.Width(), h = dib.Height() < 0 ? -int64_t(dib.Height()) : dib.Height();
    for (int32_t y = 0; y < h && y < 64; ++y)
      for (int32_t x = 0; x < w && x < 64; ++x) (void)dib.Pixel(x, y);
  }
  return 0;
}
