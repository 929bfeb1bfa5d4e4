// Solid steps triangulated through the renderer's tessellator.
#include "massivstufe.h"

#include <cstdint>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"

namespace fitout {
namespace {

// Frees the tessellator's buffers on every way out.
struct Tessel {
  TesselPunkt* buffer = nullptr;
  TesselAusgabePunkt* punkte = nullptr;
  TesselDreieck* dreiecke = nullptr;
  ~Tessel() {
    DeallocateTesselPol(&buffer);
    DeallocateTesselPntsAndTris(&punkte, &dreiecke);
  }
};

}  // namespace

int MassivStufe::MassivStufeErzeugen(int i, TreppenKurve& e1, TreppenKurve& e2) {
  if (!UmrissErzeugen(i, e1, e2)) {
    UmrissFreigeben();
    return 0;
  }
  const int32_t n = umrissCount;
  const int q = bPolygonUmlaufsinnSetzen(0, umrissX, umrissY, n) ? 1 : 2;
  Tessel t;
  if (!AllocateTesselPol(n, &t.buffer)) {
    kq_message("Chyba pam\xECti!", 0, 0, "TreppenStufeMassiv", 60);
    UmrissFreigeben();
    return 0;
  }
  // Each point carries its index into the outline.
  std::vector<int32_t> index(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    index[size_t(k)] = k;
    t.buffer[k].x = static_cast<float>(umrissX[k]);
    t.buffer[k].y = static_cast<float>(umrissY[k]);
    t.buffer[k].z = 0;
    t.buffer[k].user = &index[size_t(k)];
  }
  int32_t punktAnzahl = 0, dreieckAnzahl = 0;
  if (!BeginPolygon(n, 0, 0, t.buffer) ||
      !EndPolygon(&punktAnzahl, &t.punkte, &dreieckAnzahl, &t.dreiecke)) {
    UmrissFreigeben();
    return 0;
  }
  // A corner the tessellator made (where the outline crosses itself) lies
  // on an outline edge: it is taken from the outline's own coordinates.
  auto ecke = [&](int32_t v, double* x, double* y) {
    if (v < 0 || v >= punktAnzahl) return false;
    const TesselAusgabePunkt& p = t.punkte[v];
    if (p.user) {
      const int32_t k = *static_cast<const int32_t*>(p.user);
      *x = umrissX[k];
      *y = umrissY[k];
      return true;
    }
    if (!p.user1 || !p.user2) return false;
    const int32_t a = *static_cast<const int32_t*>(p.user1), b = *static_cast<const int32_t*>(p.user2);
    *x = umrissX[a] + p.t * (umrissX[b] - umrissX[a]);
    *y = umrissY[a] + p.t * (umrissY[b] - umrissY[a]);
    return true;
  };
  if (dreieckAnzahl < 1 || !KonturenAnlegen(dreieckAnzahl)) {
    UmrissFreigeben();
    return 0;
  }
  const double zt = e1.dStufenHoehe(i) - dicke;
  for (int32_t k = 0; k < dreieckAnzahl; ++k) {
    if (!KonturEckenAnlegen(k, 3)) {
      KonturenAnlegen(0);  // a failed body keeps no contours
      UmrissFreigeben();
      return 0;
    }
    for (int j = 0; j < 3; ++j) {
      double x = 0, y = 0;
      if (!ecke(t.dreiecke[k].vertex[j], &x, &y)) {
        KonturenAnlegen(0);
        UmrissFreigeben();
        return 0;
      }
      KonturObenSetzen(k, j, x, y, zt);
      KonturUntenSetzen(k, j, x, y, dProfilHoeheBeiPunkt(x, y, e1, e2) - dicke);
    }
    KonturPlatzieren(k, 0, q, zt);
  }
  UmrissFreigeben();
  return 1;
}

}  // namespace fitout
