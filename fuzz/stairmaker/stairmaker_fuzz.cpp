// Fuzz target of the catalogue stair's model file reader: the input is a
// model file. A damaged file must stop with a catalogue error, never read
// past its end or crash; what a sound file gives is then built into plan
// edges, the reference box and the stair line, once as drawn and once
// mirrored.
//
//   build-fuzz/fuzz/stairmaker_fuzz -max_len=20000 fuzz/stairmaker/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "stairmaker/kg_modell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fitout;
  const std::string path = FuzzTempName("stairmaker") + ".ini";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  for (int32_t mirrored : {0, 1}) {
    KgModell m;
    m.gespiegelt = mirrored;
    m.hoehe = 280;
    m.handlaufArt = mirrored ? 1 : 0;
    try {
      m.ModellDateiLesen(path);
      m.GrundrissKantenBilden();
      m.BezugspunkteBilden();
      m.TreppenlinieBilden();
      for (const KgPunkt& p : m.staebe) {
        double h = 0, r = 0;
        m.HoeheUndRichtung(p.x, p.y, &h, &r);
      }
    } catch (const KgFehler& e) {
      if (e.code < 2 || e.code > 13) __builtin_trap();
    }
  }
  std::remove(path.c_str());
  return 0;
}
