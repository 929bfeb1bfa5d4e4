// Fuzz target of the plot parameter file reader: the input is a parameter
// file, read line by line with keywords of the shipped kind (a name, a
// scale, the base value, sections of layers and pens). Nothing may crash,
// read past a line or loop; every line gets a code of the list.
//
//   build-fuzz/fuzz/plotparam_fuzz -max_len=20000 fuzz/stationtables/seeds/
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "kernel/base/globals.h"
#include "output/plotparam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!KernelGlobals) KernelGlobalsAlloc();
  static const PlotParamKeywords kw = [] {
    PlotParamKeywords k;
    const char* words[20] = {"NAZEV",     "MERITKO",  "ZAKLAD",   "STRED_X",  "STRED_Y", "FORMAT", "OTOCENI",
                             "PERA",      "BARVY",    "[VYKRES",  "TEXT_VELIKOST", "MERITKO_TEXTU", "K12",
                             "K13",       "K14",      "K15",      "K16",      "K17",     "K18",    "[HLADINY"};
    for (int i = 0; i < 20; ++i) k.k[i] = words[i];
    k.scaleTexts = "#TEXTY";
    k.scaleDims = "#KOTY";
    k.penSection = "[PERA";
    k.end = "[KONEC";
    k.plotFirst = "[NEJDRIV";
    return k;
  }();
  const std::string in = FuzzTempName("plotparam.txt");
  std::ofstream(in, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  PlotParamReader r(kw);
  if (!r.Open(in)) return 0;
  // Every line gives a code; the end comes within one call a line.
  for (size_t n = 0; n <= size + 1; ++n)
    if (r.Next().code == kPpEnd) return 0;
  std::abort();
}
