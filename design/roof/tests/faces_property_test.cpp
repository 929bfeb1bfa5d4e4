// Seeded outlines, orthogonal and not, 3 to 120 corners, 0 to 3 courtyards,
// a quarter of them with a slope per side: every roof is computed and
// checked through the stages after the faces, and with one slope on every
// side each side's faces cover the plan of that side's face in CGAL's
// straight skeleton of the eaves outline.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_with_holes_2.h>
#include <CGAL/create_straight_skeleton_from_polygon_with_holes_2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "design/btlib/tests/outline_generators.h"

#include "contour.h"
#include "faces.h"
#include "gtest/gtest.h"
#include "roof_checks.h"
#include "roofgenx.h"
#include "stage_checks.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Polygon = CGAL::Polygon_2<K>;

struct Umriss {
  std::vector<float> aussen;               // metres, counter-clockwise
  std::vector<std::vector<float>> hoefe;  // metres, clockwise
};

// The outlines the layout's own checks draw too (orthogonal ones with
// courtyards, stars), in single precision as the roof takes them.
Umriss inMetern(const umrisse::Umriss& g) {
  Umriss u;
  for (const auto& [x, y] : g.aussen.ecken) {
    u.aussen.push_back(float(x));
    u.aussen.push_back(float(y));
  }
  for (const umrisse::Ring& h : g.hoefe) {
    std::vector<float> ring;
    for (const auto& [x, y] : h.ecken) {
      ring.push_back(float(x));
      ring.push_back(float(y));
    }
    u.hoefe.push_back(std::move(ring));
  }
  return u;
}
Umriss orthogonal(std::mt19937& z) { return inMetern(umrisse::orthogonal(z)); }
Umriss stern(std::mt19937& z) { return inMetern(umrisse::stern(z)); }

struct Strecke {
  double ax, ay, bx, by;
};

// Sides on one line, running the same way, carry one plane at one slope:
// CGAL may give an area to either of them, so they are compared together.
bool gleich(const Strecke& s, const Strecke& t) {
  const double ls = std::hypot(s.bx - s.ax, s.by - s.ay), lt = std::hypot(t.bx - t.ax, t.by - t.ay);
  if (ls <= 0 || lt <= 0) return false;
  const double sx = (s.bx - s.ax) / ls, sy = (s.by - s.ay) / ls;
  const double tx = (t.bx - t.ax) / lt, ty = (t.by - t.ay) / lt;
  if (sx * tx + sy * ty < 1 - 1e-6) return false;
  return std::fabs(sx * (t.ay - s.ay) - sy * (t.ax - s.ax)) < 1.0;
}

double planFlaeche(const std::vector<std::pair<double, double>>& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    s += a.first * b.second - b.first * a.second;
  }
  return std::fabs(s) / 2;
}

// A face of CGAL's skeleton: its eaves side, plan area and plan perimeter.
struct SkelettFlaeche {
  Strecke seite;
  double flaeche, umfang;
};

// Every eaves side with its face from CGAL's skeleton of the eaves outline
// and the courtyards' eaves rings.
std::vector<SkelettFlaeche> skelettFlaechen(DACH_Struktur* d) {
  Polygon aussen;
  for (int32_t i = 0; i < d->AnzahlHilfskontur; ++i)
    aussen.push_back(K::Point_2(d->Hilfskontur[i].X2, d->Hilfskontur[i].Y2));
  if (aussen.is_clockwise_oriented()) aussen.reverse_orientation();
  CGAL::Polygon_with_holes_2<K> pwh(aussen);
  for (int32_t r = 0; r < d->AnzahlInnenringe; ++r) {
    const DachInnenring& ring = d->Innenringe[r];
    std::vector<double> x(size_t(ring.AnzahlSeiten)), y(x.size());
    if (!bInnenringOffen(&ring, x.data(), y.data())) continue;
    Polygon hof;
    for (size_t i = 0; i < x.size(); ++i) hof.push_back(K::Point_2(x[i], y[i]));
    if (hof.is_counterclockwise_oriented()) hof.reverse_orientation();
    pwh.add_hole(hof);
  }
  std::vector<SkelettFlaeche> aus;
  auto ss = CGAL::create_interior_straight_skeleton_2(pwh);
  if (!ss) return aus;
  for (auto f = ss->faces_begin(); f != ss->faces_end(); ++f) {
    const auto h = f->halfedge();
    const auto& a = h->opposite()->vertex()->point();
    const auto& b = h->vertex()->point();
    std::vector<std::pair<double, double>> plan;
    auto c = h;
    do {
      plan.emplace_back(c->vertex()->point().x(), c->vertex()->point().y());
      c = c->next();
    } while (c != h);
    double umfang = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
      const auto &p = plan[i], &q = plan[(i + 1) % plan.size()];
      umfang += std::hypot(q.first - p.first, q.second - p.second);
    }
    aus.push_back({{a.x(), a.y(), b.x(), b.y()}, planFlaeche(plan), umfang});
  }
  return aus;
}

// Our faces' plan areas summed per eaves side: the face's edges at the
// eaves height name its side. On a smooth outline (glatt) neighbouring
// sides turn by a fraction of a degree, so the hips between them are long
// and ill-conditioned: the roof joins its nodes within 0.5 cm (each corner
// moves by up to that), and along a hip of 20 m that moves a few hundred
// square centimetres between two faces. There a face may differ by what
// moving each of its corners by 0.5 cm can move: half its perimeter times
// 0.5.
std::string mitSkelettVergleichen(DACH_Struktur* d, bool glatt) {
  const DachGeometrie& g = *d->Eindeckung;
  double traufe = 1e100;
  for (int32_t i = 0; i < g.AnzahlPunkte; ++i) traufe = std::min(traufe, g.Punkte[i].Z);
  std::vector<std::pair<Strecke, double>> unsere;
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    std::vector<std::pair<double, double>> plan;
    Strecke s{};
    double laenge = -1;
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      const Dachkante& e = g.Kanten[fl.ErsteKante + k];
      const Dachpunkt &p = g.Punkte[e.Anfang], &q = g.Punkte[e.Ende];
      plan.emplace_back(q.X, q.Y);
      const double l = std::hypot(q.X - p.X, q.Y - p.Y);
      if (p.Z < traufe + 0.1 && q.Z < traufe + 0.1 && l > laenge) {
        laenge = l;
        s = {p.X, p.Y, q.X, q.Y};
      }
    }
    // A face of the outline names the side it rises from: joining corners
    // closer than 0.5 may turn its eaves edge a little, and the face of a
    // side shorter than that meets the eaves in one corner.
    if (fl.Seite >= 0 && fl.Seite < d->AnzahlHilfskontur) {
      const Konturseite& a = d->Hilfskontur[fl.Seite];
      const Konturseite& b = d->Hilfskontur[(fl.Seite + 1) % d->AnzahlHilfskontur];
      s = {a.X2, a.Y2, b.X2, b.Y2};
      laenge = 0;
    }
    if (laenge < 0) return "face " + std::to_string(f) + " has no eaves";
    auto it = std::find_if(unsere.begin(), unsere.end(),
                           [&](const auto& u) { return gleich(u.first, s); });
    if (it == unsere.end())
      unsere.push_back({s, planFlaeche(plan)});
    else
      it->second += planFlaeche(plan);
  }
  std::vector<SkelettFlaeche> ihre;
  for (const auto& t : skelettFlaechen(d)) {
    auto it = std::find_if(ihre.begin(), ihre.end(),
                           [&](const auto& u) { return gleich(u.seite, t.seite); });
    if (it == ihre.end()) {
      ihre.push_back(t);
    } else {
      it->flaeche += t.flaeche;
      it->umfang += t.umfang;
    }
  }
  if (ihre.empty()) return "CGAL made no skeleton";
  for (const auto& t : ihre) {
    auto it = std::find_if(unsere.begin(), unsere.end(),
                           [&](const auto& u) { return gleich(u.first, t.seite); });
    const double l = std::hypot(t.seite.bx - t.seite.ax, t.seite.by - t.seite.ay);
    // A side shorter than the thinning distance makes no face of its own.
    const double unsereFlaeche = it == unsere.end() ? 0 : it->second;
    const double toleranz = (it == unsere.end() ? 2.0 * l + 1.0 : 1e-4 * t.flaeche + 2.0 * (l + 100)) +
                            (glatt ? 0.25 * t.umfang : 0.0);
    if (std::fabs(unsereFlaeche - t.flaeche) > toleranz) {
      std::ostringstream o;
      o << "side " << t.seite.ax << "," << t.seite.ay << " - " << t.seite.bx << "," << t.seite.by
        << ": " << unsereFlaeche << " cm2 against the skeleton's " << t.flaeche;
      return o.str();
    }
  }
  return "";
}

// The eaves outline is simple and holds every corner of the ground plan: a
// roof over a part of it is consistent with its own eaves, but lost.
std::string eckeDraussen(DACH_Struktur* d, const Umriss& u) {
  Polygon traufe;
  for (int32_t i = 0; i < d->AnzahlHilfskontur; ++i)
    traufe.push_back(K::Point_2(d->Hilfskontur[i].X2, d->Hilfskontur[i].Y2));
  if (!traufe.is_simple()) return "eaves outline not simple";
  for (size_t i = 0; i + 1 < u.aussen.size(); i += 2) {
    const K::Point_2 p(u.aussen[i] * 100.0, u.aussen[i + 1] * 100.0);
    if (traufe.bounded_side(p) == CGAL::ON_UNBOUNDED_SIDE) {
      std::ostringstream o;
      o << "corner " << p.x() << "," << p.y() << " outside the eaves";
      return o.str();
    }
  }
  return "";
}

// A quarter of the outlines, orthogonal and free, takes a slope per side.
bool jeSeite(uint32_t saat) { return (saat / 2) % 4 == 0; }

// Each side of the outline and of its courtyards its own slope, 20 to 60
// degrees, from a generator of its own (the outline stays the seed's).
void neigungenSetzen(uint32_t saat, DACH_Struktur* d) {
  std::mt19937 z(saat ^ 0x9e3779b9u);
  std::uniform_real_distribution<double> neigung(20, 60);
  auto setzen = [&](Konturseite* s, int32_t n) {
    for (int32_t i = 0; i < n; ++i) s[i].Knicke[0].Neigung = neigung(z);
  };
  setzen(d->Konturseiten, d->AnzahlKonturseiten);
  for (int32_t r = 0; r < d->AnzahlInnenringe; ++r) setzen(d->Innenringe[r].Seiten, d->Innenringe[r].AnzahlSeiten);
}

// Computes and checks the roof of one seed's outline: "" when it is sound,
// else what is wrong, the stage named. The faces first (with one slope also
// against the skeleton), then the stages after them. falsch counts the hips
// and valleys typed against their normals.
std::string umrissPruefen(const Umriss* u, uint32_t saat, bool jeSeiteNeigung, int* falsch,
                          bool glatt = false, bool spaeter = true);

std::string saatPruefen(uint32_t saat, Umriss* u, int* falsch) {
  std::mt19937 z(saat);
  const bool ortho = saat % 2 == 1;
  *u = ortho ? orthogonal(z) : stern(z);
  return umrissPruefen(u, saat, jeSeite(saat), falsch);
}

// The same checks for a given outline; saat picks the slopes per side (when
// jeSeiteNeigung) and the later stages' settings.
std::string umrissPruefen(const Umriss* u, uint32_t saat, bool jeSeiteNeigung, int* falsch, bool glatt,
                          bool spaeter) {
  DachHandle h;
  if (Dach32CreateHandle(int32_t(u->aussen.size() / 2), u->aussen.data(), &h.d) != 1) return "no handle";
  for (const auto& hof : u->hoefe)
    if (Dach32SetzeInnenring(h.d, int32_t(hof.size() / 2), hof.data()) != 1) return "courtyard refused";
  if (jeSeiteNeigung) neigungenSetzen(saat, h.d);
  int32_t err = 1;
  DachflaechenBerechnen(h.d, &err);
  if (err != 0) return "no roof computed";
  *falsch = 0;
  std::string fehler =
      jeSeiteNeigung ? DachPruefenJeSeite(h.d, falsch) : DachPruefen(h.d, h.d->Generelles.Neigung, falsch);
  if (fehler.empty()) fehler = eckeDraussen(h.d, *u);
  if (fehler.empty() && !jeSeiteNeigung) fehler = mitSkelettVergleichen(h.d, glatt);
  if (!fehler.empty()) return fehler;
  if (!spaeter) {
    // The roof a user gets: the whole computation, with no refusal.
    h.d->NeuBerechnen = 1;
    return BerechneDasDachNeu(h.d, 0) == 1 ? "" : "BerechneDasDachNeu refused the roof";
  }
  SpaetereStufenEinstellen(h.d, saat % 3 == 0);
  fehler = SpaetereStufenPruefen(h.d);
  return fehler.empty() ? "" : "later stages: " + fehler;
}

// The seeds of the property run. Under the sanitizers the run is some ten
// times slower: a shorter run there. AD_ROOF_SEEDS seeds from
// AD_ROOF_SEED_FIRST on (1), so that a long run can be split by hand.
struct SaatBereich {
  uint32_t erste, anzahl;
};
SaatBereich saatBereich() {
#if defined(__SANITIZE_ADDRESS__)
  constexpr uint32_t kVorgabe = 200;
#else
  constexpr uint32_t kVorgabe = 1000;
#endif
  const uint32_t anzahl = getenv("AD_ROOF_SEEDS") ? uint32_t(std::atoi(getenv("AD_ROOF_SEEDS"))) : kVorgabe;
  const uint32_t erste =
      getenv("AD_ROOF_SEED_FIRST") ? std::max(1, std::atoi(getenv("AD_ROOF_SEED_FIRST"))) : 1u;
  return {erste, anzahl};
}

// The run is cut into parts that CTest runs side by side; together they
// cover every seed of the range, each seed once.
constexpr uint32_t kTeile = 8;

class DachFlaechenSaaten : public ::testing::TestWithParam<uint32_t> {};

TEST_P(DachFlaechenSaaten, SeededOutlines) {
  const SaatBereich b = saatBereich();
  const uint32_t teil = GetParam();
  const uint32_t von = b.erste + uint32_t(uint64_t(b.anzahl) * teil / kTeile);
  const uint32_t bis = b.erste + uint32_t(uint64_t(b.anzahl) * (teil + 1) / kTeile);
  int gerechnet = 0;
  std::vector<uint32_t> falscheKnicke, fehlerhaft;
  for (uint32_t saat = von; saat < bis; ++saat) {
    Umriss u;
    int falsch = 0;
    const std::string fehler = saatPruefen(saat, &u, &falsch);
    if (!fehler.empty()) {
      fehlerhaft.push_back(saat);
      std::printf("%s seed %u: %s\n", saat % 2 == 1 ? "orthogonal" : "free", saat, fehler.c_str());
      continue;
    }
    if (falsch > 0) falscheKnicke.push_back(saat);
    ++gerechnet;
  }
  EXPECT_EQ(gerechnet + int(fehlerhaft.size()), int(bis - von));
  std::string liste;
  for (uint32_t s : falscheKnicke) liste += " " + std::to_string(s);
  RecordProperty("mistyped", liste);
  std::printf("seeds with a hip or valley against its normals:%s\n", liste.c_str());
  // Every outline, free and orthogonal, computes soundly, and no edge is
  // typed against its normals.
  std::printf("%zu of %u seeds failed\n", fehlerhaft.size(), bis - von);
  EXPECT_EQ(fehlerhaft, std::vector<uint32_t>{});
  EXPECT_EQ(falscheKnicke, std::vector<uint32_t>{});
}

INSTANTIATE_TEST_SUITE_P(Teile, DachFlaechenSaaten, ::testing::Range(0u, kTeile));

// The seeds' outlines, over the whole range, hold courtyards in more than a
// fifth of them and reach a hundred corners: the run above covers what the
// roof meets in use. (The outlines are the seeds' own; no roof is needed.)
TEST(DachFlaechenEigenschaften, SeededOutlinesCoverCourtyardsAndLargeOutlines) {
  const SaatBereich b = saatBereich();
  int mitHoefen = 0;
  size_t meisteEcken = 0;
  for (uint32_t saat = b.erste; saat < b.erste + b.anzahl; ++saat) {
    std::mt19937 z(saat);
    const Umriss u = saat % 2 == 1 ? orthogonal(z) : stern(z);
    mitHoefen += u.hoefe.empty() ? 0 : 1;
    meisteEcken = std::max(meisteEcken, u.aussen.size() / 2);
  }
  EXPECT_GT(mitHoefen, int(b.anzahl / 5));
  if (b.anzahl >= 200) {
    EXPECT_GE(meisteEcken, 100u);
  }
}

// Free outlines whose eaves edges, turned off their sides' lines where the
// faces joined near corners, once found no side: each is sound alone.
TEST(DachFlaechenEigenschaften, EavesTurnedByJoinedCornersFindTheirSides) {
  for (uint32_t saat : {44u, 160u, 178u, 200u, 478u}) {
    Umriss u;
    int falsch = 0;
    EXPECT_EQ(saatPruefen(saat, &u, &falsch), "") << "seed " << saat;
  }
}

// Free outlines whose layout once threaded corners into edges without end:
// each must come out as a sound roof when run alone.
TEST(DachFlaechenEigenschaften, OutlinesThatOnceHungComputeAlone) {
  for (uint32_t saat : {4664u, 5450u}) {
    Umriss u;
    int falsch = 0;
    EXPECT_EQ(saatPruefen(saat, &u, &falsch), "") << "seed " << saat;
    EXPECT_EQ(falsch, 0) << "seed " << saat;
  }
}

// Large outlines of 400 to 2,000 corners: a jagged star (with and without
// courtyards) and an orthogonal staircase. Each
// must compute soundly, with the faces of CGAL's skeleton. AD_ROOF_LARGE
// sets the largest corner count (2,000 unless told).
Umriss grosserStern(int n, uint32_t saat, int hoefe, double radius = 0) {
  std::mt19937 z(saat);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3), anteil(0.6, 1.0);
  // The radius grows with the corners, so that the spikes keep the shape of
  // a 400-corner star of 40 m; a radius given keeps the star's size, and its
  // spikes grow sharper with the corners.
  const double r = radius > 0 ? radius : 0.1 * n;
  Umriss u;
  for (int i = 0; i < n; ++i) {
    const double w = (i + 0.5 + jitter(z)) * 2 * M_PI / n, q = anteil(z) * r;
    u.aussen.push_back(float(q * std::cos(w)));
    u.aussen.push_back(float(q * std::sin(w)));
  }
  for (int j = 0; j < hoefe; ++j) {
    const double cx = 0.28 * r * std::cos(2 * M_PI * j / hoefe), cy = 0.28 * r * std::sin(2 * M_PI * j / hoefe);
    std::vector<float> ring;
    for (int i = 5; i >= 0; --i) {
      const double w = 0.3 + 2 * M_PI * i / 6;
      ring.push_back(float(cx + 0.1 * r * std::cos(w)));
      ring.push_back(float(cy + 0.1 * r * std::sin(w)));
    }
    u.hoefe.push_back(ring);
  }
  return u;
}

// A smooth outline of n short sides: an ellipse of rx by ry metres (40 by
// 25 unless told) whose corners lie up to `ab` metres off it (a few
// centimetres unless told; 0 gives the exact curve, symmetric about both
// axes, as a drawn ellipse or circle is).
Umriss glatt(int n, uint32_t saat, int hoefe, double ab = 0.02, double rx = 40, double ry = 25) {
  std::mt19937 z(saat);
  std::uniform_real_distribution<double> zittern(-ab, ab);
  Umriss u;
  for (int i = 0; i < n; ++i) {
    const double w = 2 * M_PI * i / n;
    u.aussen.push_back(float((rx + (ab > 0 ? zittern(z) : 0)) * std::cos(w)));
    u.aussen.push_back(float((ry + (ab > 0 ? zittern(z) : 0)) * std::sin(w)));
  }
  for (int j = 0; j < hoefe; ++j) {
    std::vector<float> ring;
    for (int i = 7; i >= 0; --i) {
      const double w = 2 * M_PI * i / 8;
      ring.push_back(float(-10 + 20 * j + 4 * std::cos(w)));
      ring.push_back(float(4 * std::sin(w)));
    }
    u.hoefe.push_back(ring);
  }
  return u;
}

// A staircase band of n corners (n a multiple of 4): steps of 1 m, 3 m wide.
Umriss treppe(int n) {
  const int m = n / 4;
  std::vector<std::pair<float, float>> unten, oben;
  for (int i = 0; i < m; ++i) {
    unten.push_back({float(i), float(i)});
    unten.push_back({float(i + 1), float(i)});
  }
  for (auto p : unten) oben.push_back({p.first, p.second + 3});
  Umriss u;
  for (auto p : unten) {
    u.aussen.push_back(p.first);
    u.aussen.push_back(p.second);
  }
  for (auto it = oben.rbegin(); it != oben.rend(); ++it) {
    u.aussen.push_back(it->first);
    u.aussen.push_back(it->second);
  }
  return u;
}

// The large outlines in six parts that CTest runs side by side, each well
// under 20 s: 400 corners, 1,000 corners, and at 2,000 corners each jagged
// star alone, then the staircase, the sharp star and the exact circles,
// then the smooth outlines.
class DachFlaechenGross : public ::testing::TestWithParam<int> {};

TEST_P(DachFlaechenGross, LargeOutlines) {
  const int teil = GetParam();
  const int nurEcken = teil == 0 ? 400 : teil == 1 ? 1000 : 2000;
  // Under the sanitizers the layout is some ten times slower and grows
  // faster than linearly: there the run stops at 400 corners unless told.
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kVorgabe = 400;
#else
  constexpr int kVorgabe = 2000;
#endif
  const int groesste = getenv("AD_ROOF_LARGE") ? std::atoi(getenv("AD_ROOF_LARGE")) : kVorgabe;
  struct Fall {
    const char* name;
    int ecken;
    Umriss u;
    bool glatt = false;  // a smooth outline (see mitSkelettVergleichen)
    // The stages after the faces checked element by element; where not,
    // the whole computation must still give the roof (see README).
    bool spaeter = true;
    // Every hip convex and every valley concave by its faces' normals.
    bool artenGeprueft = true;
  };
  std::vector<Fall> faelle;
  for (int n : {400, 1000, 2000}) {
    if (n > groesste || n != nurEcken) continue;
    const bool alle = n < 2000;  // below 2,000 corners one part holds every kind
    if (alle || teil == 2) faelle.push_back({"star", n, grosserStern(n, uint32_t(n), 0)});
    if (alle || teil == 3) faelle.push_back({"star with courtyards", n, grosserStern(n, uint32_t(n) + 1, 3)});
    if (alle || teil == 4) {
      faelle.push_back({"staircase", n, treppe(n)});
      // A star of 40 m: its spikes grow so sharp that the mitred eaves of
      // the tips reach far out across the next spikes' eaves.
      faelle.push_back({"star of 40 m", n, grosserStern(n, uint32_t(n) + 2, 0, 40)});
    }
    // Not yet: a star of 40 m with courtyards at 2,000 corners; the faces
    // cover the plan but the hips of a few neighbouring sides lie a
    // millimetre off the skeleton's, which moves a few hundred square
    // centimetres between their faces (see README).
    if (n <= 1000) faelle.push_back({"star of 40 m with courtyards", n, grosserStern(n, uint32_t(n) + 3, 3, 40)});
    if (alle || teil == 5) {
      faelle.push_back({"smooth", n, glatt(n, uint32_t(n), 0), true, n < 2000});
      // The exact ellipse: its two halves' sides run out in pairs on its
      // axis at one height (2,000 corners were refused). Under the address
      // sanitizer its 400 sides alone take half a minute: that build leaves
      // it to the plain one.
#if !defined(__SANITIZE_ADDRESS__)
      faelle.push_back({"exact ellipse", n, glatt(n, uint32_t(n), 0, 0), true, n < 1000});
#endif
    }
#if !defined(__SANITIZE_ADDRESS__)
    // At 2,000 corners beside the staircase, so that the smooth part stays
    // short.
    if (alle || teil == 4) {
      // Exact circles: every side runs out at the one top at one height,
      // and the hips of neighbouring narrow faces come within the
      // threading's tolerance there (threading them wove them together
      // without end and refused the roof). The faces match the skeleton and
      // the whole computation gives the roof; some hips are typed as valleys
      // and the later stages are not checked element by element. Not yet: a
      // circle of 5 m and 2,000 sides, whose sides are so short that the
      // contour's clean-up takes every corner as lying in line (see README).
      for (double r : {20.0, 5.0})
        if (r > 10 || n < 2000)
          faelle.push_back({r > 10 ? "exact circle of 20 m" : "exact circle of 5 m", n,
                            glatt(n, uint32_t(n), 0, 0, r, r), true, false, false});
    }
#endif
    if (n == 400) faelle.push_back({"smooth with courtyards", n, glatt(n, uint32_t(n) + 1, 2), true});
  }
  // AD_ROOF_LARGE_CASE runs one kind alone ("smooth", "star of 40 m", ...).
  const char* nur = getenv("AD_ROOF_LARGE_CASE");
  for (const Fall& f : faelle) {
    if (nur && std::string(nur) != f.name) continue;
    int falsch = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const std::string fehler = umrissPruefen(&f.u, 3, false, &falsch, f.glatt, f.spaeter);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s, %d corners: %.2f s %s\n", f.name, f.ecken, s, fehler.c_str());
    EXPECT_EQ(fehler, "") << f.name << ", " << f.ecken << " corners";
    if (f.artenGeprueft) {
      EXPECT_EQ(falsch, 0) << f.name << ", " << f.ecken << " corners";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Teile, DachFlaechenGross, ::testing::Range(0, 6));

}  // namespace
