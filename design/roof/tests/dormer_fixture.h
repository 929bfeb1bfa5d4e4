#pragma once
// Roofs with dormers for the dormer tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "roof_fixture.h"
#include "roof_checks.h"
#include "recompute.h"
#include "roofgenx.h"
#include "gtest/gtest.h"
#include "gaube.h"

// A dormer of the kind with its defaults, placed at (x, y) cm in the plan.
GAUBE GaubeNeu(int32_t typ, double x, double y);
// Replaces the roof's dormers by copies of these and marks it out of date.
void GaubenSetzen(DACH_Struktur* d, const std::vector<GAUBE>& gauben);
// The roof's dormer i (its own copy).
GAUBE& Gaube(DACH_Struktur* d, int32_t i);
// Faces of a roof kind that belong to dormer i.
std::vector<int32_t> GaubenFlaechen(DACH_Struktur* d, int32_t art, int32_t gaube);
// The first fault of a dormer face in the roof: "" when each corner lies in
// the plane through its first corners within 1e-6 of the face's size.
std::string FlaecheEben(DACH_Struktur* d, int32_t flaeche);

// A 14 m × 10 m hip roof at 45 degrees; the front face (plan direction 0)
// runs along y = -50 cm.
struct Walmdach {
  DachHandle h;
  Walmdach(double neigung = 45) {
    const float xy[] = {0, 0, 14, 0, 14, 10, 0, 10};
    EXPECT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
    h.d->Generelles.Neigung = neigung;
    for (int32_t i = 0; i < h.d->AnzahlKonturseiten; ++i)
      for (int32_t k = 0; k < h.d->Konturseiten[i].AnzahlKnicke; ++k) h.d->Konturseiten[i].Knicke[k].Neigung = neigung;
    EXPECT_EQ(BerechneDasDachNeu(h.d, 0), 1);
  }
  DACH_Struktur* d() { return h.d; }
};

// The roof with one dormer at (x, y), recomputed.
struct DachMitGaube : Walmdach {
  explicit DachMitGaube(const GAUBE& g, double neigung = 45) : Walmdach(neigung) {
    GaubenSetzen(d(), {g});
    ok = BerechneDasDachNeu(d(), 0);
  }
  int32_t ok = 0;
  GAUBE& g() { return Gaube(d(), 0); }
  tGaubenFlaechen& w() { return *d()->Gauben->Arbeit[0]; }
  int32_t anzahl(int32_t art) {
    int32_t n = 0;
    for (int32_t i = 0; i < w().lAnzahl; ++i) n += w().pFlaechen[i].lArt == art && w().pFlaechen[i].lAnzahlPunkte > 0;
    return n;
  }
};


// Pools of one element output run, freed at the end.
struct Pools {
  int32_t nk = 0, ne = 0;
  tPolyKoor* k = nullptr;
  tPolyElement* e = nullptr;
  ~Pools() { PolyElementeFreigeben(&nk, &k, &ne, &e); }
};
// "" when every edge of element i's slab (its near and far faces, its sides,
// its holes' rings and their sides) is shared by exactly two of its faces
// and every corner is finite.
std::string ElementGeschlossen(const Pools& p, int32_t i);
