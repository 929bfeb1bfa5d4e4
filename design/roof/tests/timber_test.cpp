// The roof timber construction: rafters on gable and hipped roofs, hips and
// valleys, collar beams, purlins with their ends fitted into the ground plan,
// trimming at openings, the member solids and the timber list.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "recompute.h"
#include "roof_checks.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

// A roof over the corners (m) with the slope of every side (90: a gable).
struct Holzdach {
  DachHandle h;
  Holzdach(std::vector<float> xy, std::vector<double> neigungen, double ueberstand = 50) {
    EXPECT_EQ(Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &h.d), 1);
    for (int32_t i = 0; i < h.d->AnzahlKonturseiten; ++i) {
      Konturseite& s = h.d->Konturseiten[i];
      const double n = neigungen[size_t(i) % neigungen.size()];
      s.Ueberstand = n >= 90 ? 0 : ueberstand;
      for (int32_t k = 0; k < s.AnzahlKnicke; ++k) s.Knicke[k].Neigung = n;
    }
    h.d->NeuBerechnen = 1;
    EXPECT_EQ(BerechneDasDachNeu(h.d, 0), 1);
  }
  DACH_Struktur* d() { return h.d; }
  int32_t verlegen() {
    int32_t err = 0;
    HolzkonstruktionVerlegen(h.d, &err);
    return err;
  }
  std::vector<DACH_Balken> balken(int32_t art) {
    std::vector<DACH_Balken> r;
    for (int32_t i = 0; i < h.d->AnzahlBalken; ++i)
      if (h.d->Balken[i].Wort[0] == art) r.emplace_back(&h.d->Balken[i]);
    return r;
  }
};

void alleAus(DACH_Struktur* d) {
  DachGenerelles& g = d->Generelles;
  g.MitSparren = g.MitGratsparren = g.MitFusspfetten = 0;
  g.MitMittelpfetten = g.MitFirstpfetten = g.MitKehlbalken = 0;
}

std::string beschreiben(DACH_Struktur* d) {
  std::ostringstream o;
  for (int32_t i = 0; i < d->AnzahlBalken; ++i) {
    DACH_Balken b(&d->Balken[i]);
    double a[3], e[3];
    b.anfang(a);
    b.ende(e);
    char t[256];
    std::snprintf(t, sizeof t, "%d f%d (%.1f %.1f %.1f)-(%.1f %.1f %.1f) L%.1f r%.1f n%.1f\n", b.lArt(),
                  b.lFlaeche(), a[0], a[1], a[2], e[0], e[1], e[2], b.fLaenge(), b.fRichtung(),
                  b.fNeigung());
    o << t;
  }
  return o.str();
}

TEST(Holz, Probe) {
  Holzdach sattel({0, 0, 10, 0, 10, 6, 0, 6}, {40, 90});
  ASSERT_EQ(sattel.verlegen(), 0);
  std::printf("%s", beschreiben(sattel.d()).c_str());
  Holzdach walm({0, 0, 10, 0, 10, 6, 0, 6}, {40});
  ASSERT_EQ(walm.verlegen(), 0);
  std::printf("%s", beschreiben(walm.d()).c_str());
}

}  // namespace
