// Fuzz target of the palette readers: the input is a palette file (256
// lines "R G B", written by the display colours form) or, by its first byte,
// the display colour table. A bad file gives the defaults; nothing may crash,
// read past a line or loop, and every colour stays a colour.
//
//   build-fuzz/fuzz/palette_fuzz -max_len=20000 fuzz/stationtables/seeds/
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "kernel/base/globals.h"
#include "output/penfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (!KernelGlobals) KernelGlobalsAlloc();
  const std::string in = FuzzTempName("palette-in.pal");
  std::ofstream(in, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  if (data[0] & 1) {
    LoadDisplayColours(in);
    SaveDisplayColours(FuzzTempName("palette-out.pal"));
  } else {
    LoadPaletteFileFrom(in);
  }
  return 0;
}
