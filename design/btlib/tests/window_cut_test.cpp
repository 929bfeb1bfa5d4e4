// The face layout cuts a level over the corners that meet at it and carries
// the rest of the piece on; cut whole at every level, the same outlines must
// give the same roof: the same faces on every edge, of the same area.
// Generated outlines (those of the roof's property run): orthogonal ones
// with courtyards, a slope per side and mansard kinks, and stars of up to
// 120 corners with courtyards at one slope. The window is opened from 8 wave edges on, so that small pieces go
// through it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "btlib.h"
#include "design/btlib/src/btlib_intern.h"
#include "layout_builder.h"
#include "outline_generators.h"

namespace {

struct Fall {
  RingEcken aussen;
  std::vector<RingEcken> hoefe;
};

// The generated outlines in centimetres. Every fourth orthogonal one takes a
// slope per side, every eighth a mansard kink on its long sides; the stars
// keep one slope.
Fall inZentimetern(const umrisse::Umriss& g, unsigned saat, bool orthogonal) {
  std::mt19937 z(saat + 7);
  std::uniform_real_distribution<double> neigung(25, 60);
  const bool proSeite = orthogonal && saat % 4 == 0, knick = orthogonal && saat % 8 == 4;
  auto ring = [&](const umrisse::Ring& r, bool aussen) {
    RingEcken ecken;
    for (size_t i = 0; i < r.ecken.size(); ++i) {
      const auto [x, y] = r.ecken[i];
      Corner c = eck(x * 100, y * 100, proSeite ? neigung(z) : 45);
      const double naechstesX = r.ecken[(i + 1) % r.ecken.size()].first;
      if (knick && aussen && std::fabs(naechstesX - x) >= 3)
        c.segs = {{AUSM_ABSCHNITT_TRAUFE, 0, 60}, {AUSM_ABSCHNITT_KNICK, 120, 30}};
      ecken.push_back(c);
    }
    return ecken;
  };
  Fall f;
  f.aussen = ring(g.aussen, true);
  for (const umrisse::Ring& h : g.hoefe) f.hoefe.push_back(ring(h, false));
  return f;
}

struct Dach {
  int ok = 0;
  std::vector<double> flaeche;  // the faces' area on each input edge
  double summe = 0;
};

Dach auslegen(const Fall& f, size_t fensterAb) {
  btLayoutFensterAb(fensterAb);
  tAusmittlungEingabe in = eingabeBauen(f.aussen, f.hoefe);
  tAusmittlungErgebnis out{};
  Dach d;
  d.ok = bDachflaechenAusmitteln(&in, &out);
  size_t kanten = f.aussen.size();
  for (const RingEcken& h : f.hoefe) kanten += h.size();
  d.flaeche.assign(kanten, 0);
  for (int32_t i = 0; i < out.lAnzahl; ++i) {
    const tAusmittlungFlaeche& fl = out.pFlaechen[i];
    const double flaeche = umrisse::raumFlaeche(fl.pPunkte, fl.lAnzahl);
    if (fl.lKante >= 0 && size_t(fl.lKante) < kanten) d.flaeche[size_t(fl.lKante)] += flaeche;
    d.summe += flaeche;
  }
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
  btLayoutFensterAb(0);
  return d;
}

TEST(LayoutWindow, CutsTheRoofOfTheWholeCut) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr unsigned kSaaten = 60;
#else
  constexpr unsigned kSaaten = 250;
#endif
  int gefenstert = 0;
  for (unsigned saat = 0; saat < 2 * kSaaten; ++saat) {
    std::mt19937 z(saat);
    const bool ortho = saat % 2 == 0;
    const Fall f = inZentimetern(ortho ? umrisse::orthogonal(z) : umrisse::stern(z), saat, ortho);
    const std::string name = std::string(saat % 2 ? "star " : "orthogonal ") + std::to_string(saat);
    const Dach ganz = auslegen(f, SIZE_MAX), fenster = auslegen(f, 8);
    ASSERT_EQ(fenster.ok, ganz.ok) << name;
    gefenstert += f.aussen.size() >= 8;
    for (size_t k = 0; k < ganz.flaeche.size(); ++k)
      EXPECT_NEAR(fenster.flaeche[k], ganz.flaeche[k], 1e-6 * std::max(1.0, ganz.summe)) << name << ", edge " << k;
  }
  EXPECT_GT(gefenstert, int(kSaaten));
}

}  // namespace
