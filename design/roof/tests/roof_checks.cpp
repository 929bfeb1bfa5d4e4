// Checks of a computed roof shared by the face tests.
#include "roof_checks.h"

#include <clipper.hpp>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "contour.h"
#include "edges.h"
#include "fault_text.h"
#include "gtest/gtest.h"
#include "roof_geo.h"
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
// product along the edge as its face runs it, counter-clockwise.
double knick(const DachGeometrie& g, int32_t a, int32_t b, const Dachpunkt& p, const Dachpunkt& q) {
  const double* m = g.Flaechen[a].Normale;
  const double* n = g.Flaechen[b].Normale;
  const double k[3] = {m[1] * n[2] - m[2] * n[1], m[2] * n[0] - m[0] * n[2], m[0] * n[1] - m[1] * n[0]};
  const double d[3] = {q.X - p.X, q.Y - p.Y, q.Z - p.Z};
  const Dachflaeche& fa = g.Flaechen[a];
  double umlauf = 0;
  for (int32_t i = 0; i < fa.AnzahlKanten; ++i) {
    const Dachkante& e = g.Kanten[fa.ErsteKante + i];
    umlauf += g.Punkte[e.Anfang].X * g.Punkte[e.Ende].Y - g.Punkte[e.Ende].X * g.Punkte[e.Anfang].Y;
  }
  const double r = (k[0] * d[0] + k[1] * d[1] + k[2] * d[2]) / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  return umlauf < 0 ? -r : r;
}

}  // namespace


namespace {

// The first section's slope of side s (the outlines checked so have one
// section a side); a negative value when there is no such side.
double seitenNeigung(DACH_Struktur* d, int32_t s) {
  const Konturseite* k = pSeiteZeiger(s, d);
  if (!k || !k->Knicke || k->AnzahlKnicke < 1) return -1;
  return k->Knicke[0].Neigung;
}

// Whether the plan segment p-q runs along side t's eaves: the same way,
// within 1.0 of its line, and overlapping it.
bool laengsTraufe(DACH_Struktur* d, int32_t t, const Dachpunkt& p, const Dachpunkt& q) {
  int32_t i = t, vor = -1, nach = -1, err = 0;
  double ax = 0, ay = 0, bx = 0, by = 0;
  if (!KonturNachbarn(&i, &vor, &nach, d, &err) || err || !bSeitenTraufecke(t, d, &ax, &ay) ||
      !bSeitenTraufecke(nach, d, &bx, &by))
    return false;
  const double vx = bx - ax, vy = by - ay, m = std::hypot(vx, vy);
  const double ux = q.X - p.X, uy = q.Y - p.Y, l = std::hypot(ux, uy);
  if (m < 1e-6 || l < 1e-6 || (ux * vx + uy * vy) / (l * m) < 0.99) return false;
  auto lot = [&](double x, double y) { return std::fabs((x - ax) * vy - (y - ay) * vx) / m; };
  if (lot(p.X, p.Y) > 1.0 || lot(q.X, q.Y) > 1.0) return false;
  const double t0 = ((p.X - ax) * vx + (p.Y - ay) * vy) / m, t1 = ((q.X - ax) * vx + (q.Y - ay) * vy) / m;
  return std::min(m, std::max(t0, t1)) - std::max(0.0, std::min(t0, t1)) > 1e-6;
}

// With a slope per side: a face that rises from eaves is at the slope of a
// side whose eaves one of its eaves edges runs along (a side nearly in line with its
// neighbour and steeper has a face thinner than the faces' joining distance,
// and the neighbour's face runs over its eaves), and every face is at the
// slope of some side (a run of edges that come to lie on one line, touching,
// carries on at one slope). Needs the edge analysis.
std::string seitenNeigungenPruefen(DACH_Struktur* d) {
  const DachGeometrie& g = *d->Eindeckung;
  std::vector<double> neigungen;
  for (int32_t s = 0; s < lSeitenAnzahl(d); ++s) neigungen.push_back(seitenNeigung(d, s));
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    bool eine = false;
    for (double n : neigungen) eine = eine || std::fabs(fl.Neigung - n) <= 1e-3;
    FEHLER(!eine, "face " << f << " at slope " << fl.Neigung << ", no side's");
    int32_t traufen = 0, seite = -1;
    bool passt = false;
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      const int32_t e = fl.ErsteKante + k;
      if (g.Kanten[e].Typ != TRAUFE) continue;
      int32_t err = 0;
      const int32_t s = lKonturseiteUnterTraufe(e, d, &err);
      FEHLER(err || s < 0, "face " << f << ": eaves edge " << e << " over no side");
      ++traufen;
      seite = s;
      // Any side whose eaves the edge runs along (joined corners give one
      // edge over the eaves of sides nearly in line).
      for (int32_t t = 0; t < lSeitenAnzahl(d) && !passt; ++t)
        passt = std::fabs(fl.Neigung - seitenNeigung(d, t)) <= 1e-3 && laengsTraufe(d, t, g.Punkte[g.Kanten[e].Anfang],
                                                                                    g.Punkte[g.Kanten[e].Ende]);
    }
    FEHLER(traufen > 0 && !passt,
           "face " << f << " at slope " << fl.Neigung << " over side " << seite << " at " << seitenNeigung(d, seite));
  }
  return "";
}

// neigung: every face's slope; NaN: each face at its side's slope.
std::string pruefen(DACH_Struktur* d, double neigung, int* falsch) {
  const DachGeometrie& g = *d->Eindeckung;
  *falsch = 0;
  FEHLER(g.AnzahlFlaechen <= 0, "no faces");
  ClipperLib::Paths plaene;
  double summe = 0;
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    FEHLER(neigung >= 0 && std::fabs(fl.Neigung - neigung) > 1e-3, "face " << f << " at slope " << fl.Neigung);
    ClipperLib::Path p;
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      const Dachpunkt& q = g.Punkte[g.Kanten[fl.ErsteKante + k].Ende];
      // Planar: every corner on the plane of the face's normal.
      const Dachpunkt& o = g.Punkte[g.Kanten[fl.ErsteKante].Anfang];
      FEHLER(std::fabs((q.X - o.X) * fl.Normale[0] + (q.Y - o.Y) * fl.Normale[1] +
                       (q.Z - o.Z) * fl.Normale[2]) > 0.5,
             "face " << f << " not planar");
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
    FEHLER(!bInnenringTraufecken(&ring, x.data(), y.data()), "courtyard " << r << " without eaves");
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
  FEHLER(std::fabs(flaeche - soll) > toleranz,
         "the faces cover " << flaeche * 1e-8 << " m2 of the eaves outline's " << soll * 1e-8);
  FEHLER(std::fabs(summe - soll) > toleranz, "the faces overlap: " << summe * 1e-8 << " m2 in all");
  int32_t err = 1;
  DachKantenAnalyse(d, &err);
  FEHLER(err, "the edge analysis failed");
  if (std::isnan(neigung)) {
    const std::string n = seitenNeigungenPruefen(d);
    if (!n.empty()) return n;
  }
  for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
    const Dachkante& k = g.Kanten[i];
    // Edges on the eaves outline have no partner: eaves, and eaves that run
    // against their face's lowest eaves.
    const int32_t t = std::abs(k.Typ);
    if (t == TRAUFE || t == PULTDACHFIRST || t == 0) continue;
    // Nor has a verge: it borders a gable wall, which is no face.
    if (t == ORTGANG) continue;
    FEHLER(k.Partner < 0, "inner edge " << i << " of kind " << t << " at "
                                        << g.Punkte[k.Anfang].X << " " << g.Punkte[k.Anfang].Y
                                        << " - " << g.Punkte[k.Ende].X << " "
                                        << g.Punkte[k.Ende].Y << " has no partner");
    const Dachpunkt& p = g.Punkte[k.Anfang];
    const Dachpunkt& q = g.Punkte[k.Ende];
    if (std::hypot(q.X - p.X, q.Y - p.Y) < 1.0) continue;
    if (t == FIRST) {
      FEHLER(std::fabs(p.Z - q.Z) > 1.0, "ridge " << i << " not level");
    }
    const int32_t a = flaecheDerKante(g, i), b = flaecheDerKante(g, k.Partner);
    if (a < 0 || b < 0) continue;
    const double h = knick(g, a, b, p, q);
    // Hips and valleys against the bend of the normals (ridges are
    // level by the analysis' own tolerance).
    if (t == GRAT && h < -1e-3) ++*falsch;
    if (t == KEHLE && h > 1e-3) ++*falsch;
  }
  return "";
}

}  // namespace

std::string DachPruefen(DACH_Struktur* d, double neigung, int* falsch) { return pruefen(d, neigung, falsch); }

std::string DachPruefenJeSeite(DACH_Struktur* d, int* falsch) { return pruefen(d, std::nan(""), falsch); }

void DachPruefenOhneFehler(DACH_Struktur* d, double neigung, const char* was) {
  int falsch = 0;
  EXPECT_EQ(DachPruefen(d, neigung, &falsch), "") << was;
  EXPECT_EQ(falsch, 0) << was << ": hips or valleys against their normals";
}

void LDach(DachHandle& d, int32_t seite, double neigung, double dh) {
  const float xy[] = {0, 0, 10, 0, 10, 6, 4, 6, 4, 10, 0, 10};
  ASSERT_EQ(Dach32CreateHandle(6, xy, &d.d), 1);
  for (int32_t i = 0; i < d.d->AnzahlKonturseiten; ++i) {
    Knick& k = d.d->Konturseiten[i].Knicke[0];
    k.Neigung = i == seite ? neigung : 45;
    if (i == seite) k.Hoehe += dh;
  }
}
