// Fuzz target of the pen table reader (the station's pen folder, *.PEN): the
// input is a pen file. It is read into the table, every pen and colour line
// is written back, saved and read again; the second read must give the same
// lines. Nothing may crash, read past a line or loop.
//
//   build-fuzz/fuzz/pentable_fuzz -max_len=20000 fuzz/stationtables/seeds/
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "kernel/base/globals.h"
#include "output/penfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!KernelGlobals) KernelGlobalsAlloc();
  const std::string in = FuzzTempName("pentable-in.pen");
  std::ofstream(in, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!LoadPenFile(in)) return 0;
  std::string first;
  for (int n = 1; n <= kPens; ++n) first += PenLineText(PenTable(), n) + "\n";
  const std::string out = FuzzTempName("pentable-out.pen");
  if (!SavePenFile(out) || !LoadPenFile(out)) std::abort();
  std::string second;
  for (int n = 1; n <= kPens; ++n) second += PenLineText(PenTable(), n) + "\n";
  if (first != second) std::abort();
  return 0;
}
