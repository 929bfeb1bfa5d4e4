// Checks of a computed roof's stages after the faces, shared by the
// courtyard tests and the seeded outlines.
#include "stage_checks.h"

#include <clipper.hpp>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "contour.h"
#include "details.h"
#include "dormer_fixture.h"
#include "eaves_repair.h"
#include "elemente.h"
#include "fault_text.h"
#include "gesims.h"
#include "libs/designvis/include/designvis.h"
#include "lining.h"
#include "plan_symbol.h"
#include "roof_geo.h"
#include "roofgenx.h"

namespace {


// Coordinates in cm become whole hundredths, as Clipper works on integers: 450.126 gives 45013. An
// area from these paths is therefore in 1e-4 cm², and 1e8 of its units make one square metre.
ClipperLib::cInt ganz(double v) { return ClipperLib::cInt(std::llround(v * 100)); }

// The plans of a skin's faces, their summed area and the area of their
// union (square 1/100 cm).
struct Plaene {
  double summe = 0, vereint = 0;
};
// Comparing the two results tells whether faces overlap: they agree when no two faces share plan
// area, and summe is the larger where some do. Only faces of the given Typ count.
Plaene plaene(const DachGeometrie& g, int32_t typ) {
  ClipperLib::Paths p;
  Plaene r;
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    if (fl.Typ != typ) continue;
    ClipperLib::Path q;
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      // Taking just the end point of each edge gives every corner once, since the next edge starts
      // there.
      const Dachpunkt& a = g.Punkte[g.Kanten[fl.ErsteKante + k].Ende];
      q.emplace_back(ganz(a.X), ganz(a.Y));
    }
    // The absolute value makes the sum independent of the direction a face runs in.
    r.summe += std::fabs(ClipperLib::Area(q));
    p.push_back(q);
  }
  ClipperLib::Clipper c;
  c.AddPaths(p, ClipperLib::ptSubject, true);
  ClipperLib::Paths u;
  c.Execute(ClipperLib::ctUnion, u, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  // Here the sign has to stay: Clipper returns holes of the union with negative area, so a
  // courtyard is taken off instead of added.
  for (const auto& q : u) r.vereint += ClipperLib::Area(q);
  return r;
}

// Area and perimeter of a ring of sides at their wall corners.
std::pair<double, double> wandRing(const Konturseite* s, int32_t n) {
  // The two results differ in unit: a square of 100 cm gives an area of 1e8 (hundredths of a cm,
  // squared) but a perimeter of 400 (cm). The tolerance in futter relies on this.
  ClipperLib::Path p;
  double umfang = 0;
  for (int32_t i = 0; i < n; ++i) {
    p.emplace_back(ganz(s[i].X), ganz(s[i].Y));
    umfang += std::hypot(s[(i + 1) % n].X - s[i].X, s[(i + 1) % n].Y - s[i].Y);
  }
  return {std::fabs(ClipperLib::Area(p)), umfang};
}

// Measures each corner's distance from the plane through the start of the face's first edge, along
// the stored normal. More than 0.5 cm off is a fault, so a wrong normal shows up here as well as a
// moved corner.
std::string flaechenEben(const DachGeometrie& g, const char* was) {
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    const Dachpunkt& a = g.Punkte[g.Kanten[fl.ErsteKante].Anfang];
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      const Dachpunkt& q = g.Punkte[g.Kanten[fl.ErsteKante + k].Ende];
      const double ab = (q.X - a.X) * fl.Normale[0] + (q.Y - a.Y) * fl.Normale[1] + (q.Z - a.Z) * fl.Normale[2];
      FEHLER(std::fabs(ab) > 0.5, was << " face " << f << " (slope " << fl.Neigung << ") not planar: corner " << k
                                      << " of " << fl.AnzahlKanten << " " << ab << " off its plane");
    }
  }
  return "";
}

// Every eaves edge of a covering face lies over a side, and that side's
// eaves lead back to a covering face.
std::string traufenMitSeite(DACH_Struktur* d) {
  const DachGeometrie& g = *d->Eindeckung;
  for (int32_t e = 0; e < g.AnzahlKanten; ++e) {
    if (g.Kanten[e].Typ != TRAUFE) continue;
    const Dachpunkt &a = g.Punkte[g.Kanten[e].Anfang], &b = g.Punkte[g.Kanten[e].Ende];
    // Edges under 1 cm in plan are passed over; neither direction of the lookup is asked of them.
    if (std::hypot(b.X - a.X, b.Y - a.Y) < 1.0) continue;
    int32_t err = 0;
    const int32_t s = lKonturseiteUnterTraufe(e, d, &err);
    FEHLER(err || s < 0, "eaves edge " << e << " at " << a.X << "," << a.Y << " - " << b.X << "," << b.Y
                                       << " lies over no side");
    // The way back only has to find some face. The edge it reports in kante is not compared with
    // e.
    int32_t kante = -1;
    const int32_t f = lTraufeUeberKonturseite(1, s, d, &kante, &err);
    FEHLER(err || f < 0, "side " << s << " under eaves edge " << e << " finds no face");
  }
  return "";
}

// Builds the lining anew into d->Innenausbau and compares its plan with an expected area, which
// depends on how far down the lining reaches.
std::string futter(DACH_Struktur* d) {
  // Starting at 1 makes a call that never writes its result count as failed.
  int32_t err = 1;
  DachUnterbauBerechnen(d, &err);
  FEHLER(err, "the lining failed");
  const DachGeometrie& u = *d->Innenausbau;
  FEHLER(u.AnzahlFlaechen <= 0, "no lining faces");
  const std::string eben = flaechenEben(u, "lining");
  if (!eben.empty()) return eben;
  const Plaene ist = plaene(u, INNENAUSBAU);
  double soll = 0, umfang = 0;
  if (d->InnenausbauBisTraufe == 1) {
    const Plaene deckung = plaene(*d->Eindeckung, EINDECKUNG);
    // The union is the measure, not the sum, because repaired covering faces may overlap and would
    // count twice.
    soll = deckung.vereint;
    for (int32_t i = 0; i < d->AnzahlHilfskontur; ++i) {
      const Konturseite &s = d->Hilfskontur[i], &t = d->Hilfskontur[(i + 1) % d->AnzahlHilfskontur];
      umfang += std::hypot(t.X2 - s.X2, t.Y2 - s.Y2);
    }
  } else {
    // To the walls the expected area is the outline less the courtyards. The perimeters are added
    // all the same, since every border, inner or outer, may contribute some deviation.
    auto [a, l] = wandRing(d->Konturseiten, d->AnzahlKonturseiten);
    soll = a, umfang = l;
    for (int32_t r = 0; r < d->AnzahlInnenringe; ++r) {
      auto [h, m] = wandRing(d->Innenringe[r].Seiten, d->Innenringe[r].AnzahlSeiten);
      soll -= h, umfang += m;
    }
  }
  // In units of 1e-4 cm² this allows a millionth of the area, 1 cm², and a strip 1 cm wide along
  // all borders. For walls of 10 m x 6 m that is 6e3 + 1e4 + 3.2e7, about 0.32 m².
  const double toleranz = soll * 1e-6 + 1e4 + umfang * 1e4;
  FEHLER(std::fabs(ist.vereint - soll) > toleranz,
         "the lining covers " << ist.vereint * 1e-8 << " m2 of " << soll * 1e-8);
  // To the eaves the lining's eaves heights differ by the slopes, and the
  // eaves repair moves verges out under higher eaves: those faces overlap by
  // design. To the walls nothing is repaired.
  FEHLER(d->InnenausbauBisTraufe != 1 && std::fabs(ist.summe - ist.vereint) > toleranz, "the lining's faces overlap");
  return "";
}

// The staged slab output's slabs: corners and holes.
struct Slabs {
  int32_t anzahl = 0;
  std::string fehler;
};
// The callback reports through this global, so it must be reset before each run; otherwise counts
// and the first fault of an earlier roof would remain.
Slabs gSlabs;
// Called once per slab. It counts each one but examines no more after the first fault, so the text
// kept names the earliest bad slab. It returns 1 even for a bad slab; the fault is read from
// gSlabs afterwards.
int32_t slabPruefen(void*, const void* p) {
  const auto* s = static_cast<const DachSlap*>(p);
  ++gSlabs.anzahl;
  if (!gSlabs.fehler.empty()) return 1;
  std::ostringstream o;
  if (s->count < 3) {
    o << "slab " << gSlabs.anzahl << " with " << s->count << " corners";
  } else {
    // Sums the normal over the edges of side a (Newell's method); its length is twice the area, so
    // a unit square gives 2 and corners on one line give 0. Side b is only checked for finite
    // values.
    double n[3] = {0, 0, 0};
    bool endlich = true;
    for (int32_t i = 0; i < s->count; ++i) {
      const float* a = s->corners[i].a;
      const float* b = s->corners[(i + 1) % s->count].a;
      for (int k = 0; k < 3; ++k) endlich = endlich && std::isfinite(a[k]) && std::isfinite(s->corners[i].b[k]);
      n[0] += (double(a[1]) - b[1]) * (double(a[2]) + b[2]);
      n[1] += (double(a[2]) - b[2]) * (double(a[0]) + b[0]);
      n[2] += (double(a[0]) - b[0]) * (double(a[1]) + b[1]);
    }
    if (!endlich)
      o << "slab " << gSlabs.anzahl << " with a corner not finite";
    else if (!(std::hypot(n[0], n[1], n[2]) > 1e-12))
      o << "slab " << gSlabs.anzahl << " without area";
    // A hole with no corners is accepted as empty; one or two corners are a fault.
    for (int32_t h = 0; h < s->holeCount && o.str().empty(); ++h)
      if (s->holes[h].count != 0 && s->holes[h].count < 3) o << "slab " << gSlabs.anzahl << " with a hole of two corners";
  }
  gSlabs.fehler = o.str();
  return 1;
}

std::string elementeUndSlabs(DACH_Struktur* d) {
  {
    Pools p;
    int32_t err = 0;
    DachElementeErzeugen(d, &p.nk, &p.k, &p.ne, &p.e, &err);
    FEHLER(err, "the element build failed");
    int32_t kasten = 0, rinne = 0;
    for (int32_t i = 0; i < p.ne; ++i) {
      const std::string g = ElementGeschlossen(p, i);
      FEHLER(!g.empty(), "element " << i << " of kind " << p.e[i].lTyp << ": " << g);
      kasten += p.e[i].lTyp == GESIMS_ELEMENT;
      rinne += p.e[i].lTyp == ELEMENT_DACHRINNE;
    }
    FEHLER(kasten == 0, "no eaves boxes");
    FEHLER(rinne == 0, "no gutters");
  }
  gSlabs = Slabs{};
  DachSetSlapCallback(nullptr, slabPruefen);
  int32_t kopiert = 0;
  uint32_t flags = 0;
  // A stage that fails keeps the following ones from running, but the closing call is made
  // regardless, with the kopiert the start call filled in. The callback is removed before the
  // first check that can leave the function, so it never stays set.
  bool ok = DachMitOeffnungenErzeugenStart(d, 0, nullptr, 0, nullptr, &kopiert, 0, -1, &flags) == 1;
  ok = ok && DachMitOeffnungenErzeugenEindeckung(d, 0, nullptr) == 1;
  ok = ok && DachMitOeffnungenErzeugenGesimskasten(d, 0, nullptr) == 1;
  ok = ok && DachMitOeffnungenErzeugenRinne(d, 0, nullptr) == 1;
  DachMitOeffnungenErzeugenEnde(d, kopiert, 0, nullptr);
  DachSetSlapCallback(nullptr, nullptr);
  FEHLER(!ok, "the slab output failed");
  FEHLER(gSlabs.anzahl == 0, "no slabs");
  return gSlabs.fehler;
}

// The plan symbol's outline holds every eaves edge of the covering.
std::string planSymbol(DACH_Struktur* d) {
  static const int32_t attribut = 1;
  DachErsatz2D r{};
  r.lUmriss = 1;
  r.pUmrissAttribut = &attribut;
  const int32_t ok = DachErsatz2D_Erzeugen(d, &r);
  // Line ends are kept in whole millimetres (the symbol is in metres), which lets eaves corners be
  // looked up without comparing floats.
  std::set<std::pair<long, long>> enden;
  for (int32_t i = 0; i < r.lAnzahlLinien; ++i)
    for (int e = 0; e < 2; ++e) {
      // Each line is four floats, x and y of one end and then of the other; e picks the end.
      const float* l = r.pLinien + 4 * i + 2 * e;
      enden.insert({std::lround(l[0] * 1e3), std::lround(l[1] * 1e3)});
    }
  // Freed before the check below, which may return early; the ends needed later are already in the
  // set.
  DachErsatz2D_HeapFree(&r);
  FEHLER(ok != 1, "no plan symbol");
  const DachGeometrie& g = *d->Eindeckung;
  // Converts a roof point from cm to m in float and then to mm, 450 becoming 4500, and also
  // accepts neighbours 1 mm away, as a value near half a millimetre can round either way.
  auto da = [&](const Dachpunkt& p) {
    const long x = std::lround(float(p.X) * 0.01f * 1e3), y = std::lround(float(p.Y) * 0.01f * 1e3);
    for (long dx = -1; dx <= 1; ++dx)
      for (long dy = -1; dy <= 1; ++dy)
        if (enden.count({x + dx, y + dy})) return true;
    return false;
  };
  for (int32_t e = 0; e < g.AnzahlKanten; ++e) {
    if (g.Kanten[e].Typ != TRAUFE) continue;
    const Dachpunkt &a = g.Punkte[g.Kanten[e].Anfang], &b = g.Punkte[g.Kanten[e].Ende];
    // Both ends must occur among the line ends; that one line joins them is not checked.
    FEHLER(!da(a) || !da(b), "the plan symbol lacks eaves edge " << e << " at " << a.X << "," << a.Y);
  }
  return "";
}

}  // namespace

// Only sets fields and computes nothing. bisTraufe also decides which expected area futter uses.
void SpaetereStufenEinstellen(DACH_Struktur* d, bool bisTraufe) {
  DachGenerelles& g = d->Generelles;
  g.DickeKonstruktion = 20;
  g.EindeckungTransparent = 0;
  g.Ausgabeart = 0;
  g.TraufdetailSchalter = 2;
  g.TraufdetailArt1 = 0;
  g.TraufdetailArt = 202;
  g.GesimsHoeheStirn = 12;
  g.GesimsNeigungStirn = 45;
  g.MitDachrinne = 1;
  g.DachrinnenDurchmesser = 15;
  d->InnenausbauBisTraufe = bisTraufe ? 1 : 0;
  d->MitKonstruktion = 0;
}

// The order matters: the repair moves points of the covering, and all later checks read the
// repaired covering. The first fault stops the sequence, so later stages are not run on a roof
// already found bad.
std::string SpaetereStufenPruefen(DACH_Struktur* d) {
  int32_t err = 1;
  DachTraufenSanieren(d, &err);
  FEHLER(err, "the eaves repair failed");
  std::string f = traufenMitSeite(d);
  if (f.empty()) f = flaechenEben(*d->Eindeckung, "repaired");
  if (f.empty()) f = futter(d);
  if (f.empty()) f = elementeUndSlabs(d);
  if (f.empty()) f = planSymbol(d);
  return f;
}
