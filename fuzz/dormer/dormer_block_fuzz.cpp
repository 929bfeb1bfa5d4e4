// Fuzz target of the serialised dormer (942 bytes). An input of exactly 942
// bytes is the block itself; any other input is laid over the record of a
// dormer of kind data[0] % 8 with its defaults (a mutated valid block). A
// block that reads is placed on a fixed roof, checked, outlined, given its
// walls and its 3D elements, and stored again: the stored block must read
// back to the same bytes.
//
//   build-fuzz/fuzz/dormer_block_fuzz -max_len=2000 fuzz/dormer/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gaube.h"
#include "gaube_poly.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"

namespace {

int32_t still(int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; }

DACH_Struktur* dach() {
  static DACH_Struktur* d = [] {
    kq_set_sink(still);
    const float xy[] = {0, 0, 14, 0, 14, 10, 0, 10};
    DACH_Struktur* r = nullptr;
    if (!Dach32CreateHandle(4, xy, &r)) std::abort();
    return r;
  }();
  return d;
}

std::vector<uint8_t> block(const uint8_t* data, size_t size) {
  std::vector<uint8_t> b(942);
  if (size == 942) {
    std::memcpy(b.data(), data, 942);
    return b;
  }
  GAUBE g{};
  g.lTyp = (size > 0 ? data[0] % 8 : 0) + 1;
  int32_t err = 0;
  GaubeStandardwerte(&g, &err);
  g.dPosX = 500;
  g.dPosY = 50;
  g.lVaterFlaeche = 0;
  std::memcpy(b.data(), "GAUBEN-V01.00", 14);
  std::memcpy(b.data() + 14, &g, sizeof g);
  for (size_t i = 1; i < size; ++i) b[14 + (i * 7) % 928] ^= data[i];
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DACH_Struktur* d = dach();
  const std::vector<uint8_t> b = block(data, size);
  GAUBE* g = nullptr;
  if (!GaubenMakeHandle(&g, b.data(), uint32_t(b.size()), d)) return 0;
  std::vector<uint8_t> a(942), c(942);
  uint32_t n = 942;
  if (!GaubenFromHandle(g, a.data(), &n) || n != 942) std::abort();
  GAUBE* r = nullptr;
  if (!GaubenMakeHandle(&r, a.data(), n, d)) std::abort();
  n = 942;
  if (!GaubenFromHandle(r, c.data(), &n) || a != c) std::abort();
  GaubenFreeHandle(r);
  char titel[512], text[512];
  bGaubenFehler(g, 0, titel, text);
  tGaubenSetup s{};
  s.lTyp = -1;
  s.lFlaeche = g->lVaterFlaeche;
  s.lAnzahlPunkte = 2;
  s.fPunkte[0] = float(g->dPosX / 100);
  s.fPunkte[1] = float(g->dPosY / 100);
  s.fPunkte[2] = s.fPunkte[0] + 3.2f;
  s.fPunkte[3] = s.fPunkte[1];
  s.pDach = d;
  int32_t np = 0, ns = 0, ok = 0;
  int32_t* zahlen = nullptr;
  float* punkte = nullptr;
  if (GaubenFuelleCursor(&s, g, &np, &ns, &zahlen, &punkte, &ok)) GaubenHeapFreeCursor(&np, ns, &zahlen, &punkte);
  tGaubenWaende w{};
  GaubenWaendeBerechnen(g, &w);
  GaubenHeapFreeWaende(&w);
  int32_t nk = 0, ne = 0, err = 0;
  tPolyKoor* k = nullptr;
  tPolyElement* e = nullptr;
  GaubenPolygoneErzeugen(g, 0, d, &nk, &k, &ne, &e, &err);
  PolyElementeFreigeben(&nk, &k, &ne, &e);
  GaubenFreeHandle(g);
  return 0;
}
