#include "roof_checks.h"

#include <clipper.hpp>
#include <cmath>
#include <vector>

#include "contour.h"
#include "edges.h"
#include "gtest/gtest.h"
#include "roofgenx.h"

namespace {

ClipperLib::cInt ganz(double v) { return ClipperLib::cInt(std::llround(v * 100)); }

int32_t flaecheDerKante(const DachGeometrie& g, int32_t kante) {
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f)
    if (kante >= g.Flaechen[f].ErsteKante &&
        kante < g.Flaechen[f].ErsteKante + g.Flaechen[f].AnzahlKanten)
      return f;
  return -1;
}

// Positive on a convex edge, negative on a concave one: the normals' cross
// product along the edge as its counter-clockwise face runs it.
double knick(const DachGeometrie& g, int32_t a, int32_t b, const Dachpunkt& p, const Dachpunkt& q) {
  const double* m = g.Flaechen[a].Normale;
  const double* n = g.Flaechen[b].Normale;
  const double k[3] = {m[1] * n[2] - m[2] * n[1], m[2] * n[0] - m[0] * n[2], m[0] * n[1] - m[1] * n[0]};
  const double d[3] = {q.X - p.X, q.Y - p.Y, q.Z - p.Z};
  return (k[0] * d[0] + k[1] * d[1] + k[2] * d[2]) / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

void DachPruefen(DACH_Struktur* d, double neigung, const char* was) {
  const DachGeometrie& g = *d->Eindeckung;
  ASSERT_GT(g.AnzahlFlaechen, 0) << was;
  ClipperLib::Paths plaene;
  double summe = 0;
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    EXPECT_NEAR(fl.Neigung, neigung, 1e-3) << was << " face " << f;
    ClipperLib::Path p;
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      const Dachpunkt& q = g.Punkte[g.Kanten[fl.ErsteKante + k].Ende];
      // Planar: every corner on the plane of the face's normal.
      const Dachpunkt& o = g.Punkte[g.Kanten[fl.ErsteKante].Anfang];
      EXPECT_NEAR((q.X - o.X) * fl.Normale[0] + (q.Y - o.Y) * fl.Normale[1] +
                      (q.Z - o.Z) * fl.Normale[2],
                  0, 0.5)
          << was << ": face " << f << " planar";
      p.emplace_back(ganz(q.X), ganz(q.Y));
    }
    summe += std::fabs(ClipperLib::Area(p));
    plaene.push_back(p);
  }
  ClipperLib::Clipper c;
  c.AddPaths(plaene, ClipperLib::ptSubject, true);
  ClipperLib::Paths vereint;
  c.Execute(ClipperLib::ctUnion, vereint, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  double flaeche = 0;
  for (const auto& p : vereint) flaeche += ClipperLib::Area(p);
  ClipperLib::Path traufe;
  double umfang = 0;
  for (int32_t i = 0; i < d->AnzahlHilfskontur; ++i) {
    const Konturseite& s = d->Hilfskontur[i];
    const Konturseite& t = d->Hilfskontur[(i + 1) % d->AnzahlHilfskontur];
    traufe.emplace_back(ganz(s.X2), ganz(s.Y2));
    umfang += std::hypot(t.X2 - s.X2, t.Y2 - s.Y2);
  }
  double soll = std::fabs(ClipperLib::Area(traufe));
  for (int32_t r = 0; r < d->AnzahlInnenringe; ++r) {
    const DachInnenring& ring = d->Innenringe[r];
    std::vector<double> x(size_t(ring.AnzahlSeiten)), y(x.size());
    ASSERT_EQ(bInnenringTraufecken(&ring, x.data(), y.data()), 1) << was;
    if (!bInnenringOffen(&ring, x.data(), y.data())) continue;
    ClipperLib::Path hof;
    for (size_t i = 0; i < x.size(); ++i) {
      hof.emplace_back(ganz(x[i]), ganz(y[i]));
      umfang += std::hypot(x[(i + 1) % x.size()] - x[i], y[(i + 1) % x.size()] - y[i]);
    }
    soll -= std::fabs(ClipperLib::Area(hof));
  }
  // Thinning may move a corner by up to 1 cm (areas in square 1/100 cm).
  const double toleranz = soll * 1e-6 + 1e4 + umfang * 1e4;
  EXPECT_NEAR(flaeche, soll, toleranz) << was << ": the faces cover the eaves outline";
  EXPECT_NEAR(summe, soll, toleranz) << was << ": without overlaps";
  int32_t err = 1;
  DachKantenAnalyse(d, &err);
  ASSERT_EQ(err, 0) << was;
  for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
    const Dachkante& k = g.Kanten[i];
    // Edges on the eaves outline have no partner: eaves, and eaves that run
    // against their face's lowest eaves.
    const int32_t t = std::abs(k.Typ);
    if (t == TRAUFE || t == PULTDACHFIRST || t == 0) continue;
    EXPECT_GE(k.Partner, 0) << was << ": inner edge " << i << " of kind " << t << " at "
                            << g.Punkte[k.Anfang].X << " " << g.Punkte[k.Anfang].Y << " "
                            << g.Punkte[k.Anfang].Z << " - " << g.Punkte[k.Ende].X << " "
                            << g.Punkte[k.Ende].Y << " " << g.Punkte[k.Ende].Z;
    if (k.Partner < 0) continue;
    const Dachpunkt& p = g.Punkte[k.Anfang];
    const Dachpunkt& q = g.Punkte[k.Ende];
    if (std::hypot(q.X - p.X, q.Y - p.Y) < 1.0) continue;
    if (t == FIRST) {
      EXPECT_NEAR(p.Z, q.Z, 1.0) << was << ": ridge " << i << " level";
    }
    const int32_t a = flaecheDerKante(g, i), b = flaecheDerKante(g, k.Partner);
    if (a < 0 || b < 0) continue;
    const double h = knick(g, a, b, p, q);
    if (t == GRAT || t == FIRST) {
      EXPECT_GT(h, -1e-3) << was << ": hip or ridge " << i << " convex, faces " << a << " " << b
                         << " at " << p.X << " " << p.Y << " " << p.Z << " - " << q.X << " "
                         << q.Y << " " << q.Z;
    } else if (t == KEHLE) {
      EXPECT_LT(h, 1e-3) << was << ": valley " << i << " concave";
    }
  }
}
