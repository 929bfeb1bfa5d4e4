// The face layout cuts a level over the corners that meet at it and carries
// the rest of the piece on; cut whole at every level, the same outlines must
// give the same roof: the same faces on every edge, of the same area.
// Generated outlines: orthogonal ones of up to 120 corners with courtyards,
// a slope per side and mansard kinks, and stars with courtyards at one
// slope. The window is opened from 8 wave edges on, so that small pieces go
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

namespace {

struct Fall {
  RingSpec aussen;
  std::vector<RingSpec> hoefe;
};

// An x-monotone orthogonal outline: columns of random widths, bottoms and
// tops on a 50 cm grid, next columns overlapping; rectangular courtyards in
// wide columns. Every fourth one takes a slope per side, every eighth a
// mansard kink on its long sides.
Fall orthogonal(unsigned saat) {
  std::mt19937 z(saat);
  std::uniform_int_distribution<int> spalten(1, 30), breite(2, 12), unten(0, 10), hoehe(6, 30), hoefe(0, 3);
  std::uniform_real_distribution<double> neigung(25, 60);
  const int n = spalten(z);
  std::vector<int> x = {0}, b, t;
  for (int i = 0; i < n; ++i) {
    x.push_back(x.back() + breite(z));
    int bi = unten(z), ti = bi + hoehe(z);
    if (i > 0) {
      bi = std::min(bi, t.back() - 2);
      ti = std::max(ti, b.back() + 2);
    }
    b.push_back(bi);
    t.push_back(ti);
  }
  std::vector<std::pair<int, int>> ecken;
  auto an = [&](int px, int py) {
    if (ecken.empty() || ecken.back() != std::make_pair(px, py)) ecken.emplace_back(px, py);
  };
  for (int i = 0; i < n; ++i) {
    an(x[size_t(i)], b[size_t(i)]);
    an(x[size_t(i) + 1], b[size_t(i)]);
  }
  for (int i = n - 1; i >= 0; --i) {
    an(x[size_t(i) + 1], t[size_t(i)]);
    an(x[size_t(i)], t[size_t(i)]);
  }
  const bool proSeite = saat % 4 == 0, knick = saat % 8 == 4;
  auto ecke = [&](double px, double py, bool lang) {
    Corner c = eck(px, py, proSeite ? neigung(z) : 45);
    if (knick && lang) c.segs = {{AUSM_ABSCHNITT_TRAUFE, 0, 60}, {AUSM_ABSCHNITT_KNICK, 120, 30}};
    return c;
  };
  Fall f;
  for (size_t i = 0; i < ecken.size(); ++i) {
    const auto &p = ecken[(i + ecken.size() - 1) % ecken.size()], &q = ecken[i], &r = ecken[(i + 1) % ecken.size()];
    if ((p.first == q.first && q.first == r.first) || (p.second == q.second && q.second == r.second)) continue;
    f.aussen.push_back(ecke(q.first * 50.0, q.second * 50.0, std::abs(r.first - q.first) >= 6));
  }
  int h = hoefe(z);
  for (int i = 0; i < n && h > 0; ++i) {
    if (x[size_t(i) + 1] - x[size_t(i)] < 8 || t[size_t(i)] - b[size_t(i)] < 14) continue;
    const double x0 = (x[size_t(i)] + 3) * 50.0, x1 = (x[size_t(i) + 1] - 3) * 50.0;
    const double y0 = (b[size_t(i)] + 3) * 50.0, y1 = (t[size_t(i)] - 3) * 50.0;
    f.hoefe.push_back({ecke(x0, y0, false), ecke(x0, y1, false), ecke(x1, y1, false), ecke(x1, y0, false)});
    --h;
  }
  return f;
}

// A star of 3 to 120 corners at rising angles, radii 0.6 to 1 times r, with
// up to three regular courtyards near its centre; one slope.
Fall stern(unsigned saat) {
  std::mt19937 z(saat);
  std::uniform_int_distribution<int> anzahl(3, 120), hoefe(0, 3), hofEcken(3, 8);
  std::uniform_real_distribution<double> radius(800, 4000), jitter(-0.3, 0.3), anteil(0.6, 1.0),
      phase(0, 2 * M_PI);
  const int n = anzahl(z);
  const double r = radius(z);
  Fall f;
  for (int i = 0; i < n; ++i) {
    const double w = (i + 0.5 + jitter(z)) * 2 * M_PI / n, q = anteil(z) * r;
    f.aussen.push_back(eck(q * std::cos(w), q * std::sin(w)));
  }
  const int k = n >= 10 ? hoefe(z) : 0;
  const double p0 = phase(z);
  for (int j = 0; j < k; ++j) {
    const double cx = k == 1 ? 0 : 0.28 * r * std::cos(p0 + 2 * M_PI * j / k);
    const double cy = k == 1 ? 0 : 0.28 * r * std::sin(p0 + 2 * M_PI * j / k);
    const int m = hofEcken(z);
    const double ph = phase(z);
    RingSpec ring;
    for (int i = m - 1; i >= 0; --i) {
      const double w = ph + 2 * M_PI * i / m;
      ring.push_back(eck(cx + 0.1 * r * std::cos(w), cy + 0.1 * r * std::sin(w)));
    }
    f.hoefe.push_back(ring);
  }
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
  for (const RingSpec& h : f.hoefe) kanten += h.size();
  d.flaeche.assign(kanten, 0);
  for (int32_t i = 0; i < out.lAnzahl; ++i) {
    const tAusmittlungFlaeche& fl = out.pFlaechen[i];
    double n[3] = {0, 0, 0};
    for (int32_t c = 0; c < fl.lAnzahl; ++c) {
      const double *a = fl.pPunkte[c], *b = fl.pPunkte[(c + 1) % fl.lAnzahl];
      n[0] += a[1] * b[2] - a[2] * b[1];
      n[1] += a[2] * b[0] - a[0] * b[2];
      n[2] += a[0] * b[1] - a[1] * b[0];
    }
    const double flaeche = 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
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
    const Fall f = saat % 2 ? stern(saat) : orthogonal(saat);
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
