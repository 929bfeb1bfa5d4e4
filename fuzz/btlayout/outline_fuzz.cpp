// Fuzz target of the layout probe's outline reader: the input is read as an
// outline text and, when it is one of modest size, laid out.
//
//   build-fuzz/fuzz/btlayout_outline_fuzz -max_len=4000 fuzz/btlayout/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "design/btlib/include/btlib.h"
#include "design/btlib/tools/outline_text.h"
#include "fuzz/fuzz_tempfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzTempName("btlayoutfuzz");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  tAusmittlungEingabe in{};
  std::string fehler;
  if (!umrissLesen(path.c_str(), &in, &fehler)) return 0;
  int32_t ecken = in.lAnzahl;
  for (int32_t h = 0; h < in.lAnzahlHoefe; ++h) ecken += in.pHoefe[h].lAnzahl;
  if (ecken <= 40) {
    tAusmittlungErgebnis out{};
    bDachflaechenAusmitteln(&in, &out);
    AusmittlungErgebnisFreigeben(&out);
  }
  AusmittlungEingabeFreigeben(&in);
  return 0;
}
