// Fuzz target of the picture readers: the input is a picture file, tried
// as POF (both the reader and the bitmap class), BMP, ICO, JPEG, PNG and
// TIFF. A reader gives a status; on success its picture must be whole.
//
//   build-fuzz/fuzz/picture_fuzz -max_len=20000 fuzz/pictures/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "pictures/pof/pof.h"
#include "platform/image/image.h"

namespace {
void CheckWhole(image::TStatus s, const image::TRaster& r) {
  if (s == image::kOk) {
    if (int64_t(r.pixels.size()) != r.RowBytes() * r.height || r.width <= 0) std::abort();
  } else if (!r.pixels.empty()) {
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  image::TStatus (*const readers[])(const uint8_t*, size_t, image::TRaster&) = {
      pof::PofRead, image::ReadBmp, image::ReadIco, image::ReadJpeg, image::ReadPng, image::ReadTiff};
  for (auto* read : readers) {
    image::TRaster r;
    CheckWhole(read(data, size, r), r);
  }
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  pof::TPofBitmap b;
  if (b.LoadFromStream(in) == image::kOk) {
    image::TRaster r;
    CheckWhole(b.ToRaster(r), r);
  }
  return 0;
}
