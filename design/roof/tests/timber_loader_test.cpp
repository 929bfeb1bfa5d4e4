// A host's view of the roof timber: the library loaded by name lays the
// timber of a 12 × 8 m hip roof with a shed dormer; the members read back
// through the flat interface are compared with a reviewed member table
// (tests/data/timber_hip_dormer.txt) and their solids, drawn in one fixed
// axonometric view, with a reviewed picture. Both are renewed by running
// with AD_UPDATE_REFERENCES=1 (the test then fails once: look at them).
#include <dlfcn.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "loaded_library.h"
#include "roof_fixture.h"
#include "holz.h"
#include "libs/designvis/include/designvis.h"
#include "roofgenx.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"
#include "platform/text/numtext.h"

namespace {

using Bibliothek = GeladeneBibliothek;

using P3 = std::array<double, 3>;

// A slab point in world coordinates (metres): p x R + T.
P3 welt(const BalkenSlap& s, const float* p) {
  P3 r;
  for (int j = 0; j < 3; ++j) r[j] = p[0] * s.Lage[j] + p[1] * s.Lage[3 + j] + p[2] * s.Lage[6 + j] + s.Lage[9 + j];
  return r;
}

// A member's axis ends (world, metres): each slab's section centre at its
// least and greatest length coordinate (local x), averaged over the slabs
// (a hip is two halves side by side).
std::array<P3, 2> achse(const DachOcxBalken& r) {
  std::array<P3, 2> ende{};
  for (int32_t j = 0; j < r.AnzahlSlaps; ++j) {
    const BalkenSlap& s = r.Slaps[j];
    double lo = 1e300, hi = -1e300, y = 0, z = 0;
    for (const float* p : {s.PunkteA, s.PunkteB})
      for (int32_t q = 0; q < s.AnzahlPunkte; ++q) {
        lo = std::min(lo, double(p[3 * q])), hi = std::max(hi, double(p[3 * q]));
        y += p[3 * q + 1] / (2.0 * s.AnzahlPunkte), z += p[3 * q + 2] / (2.0 * s.AnzahlPunkte);
      }
    const float a[3] = {float(lo), float(y), float(z)}, b[3] = {float(hi), float(y), float(z)};
    const P3 wa = welt(s, a), wb = welt(s, b);
    for (int t = 0; t < 3; ++t) ende[0][t] += wa[t] / r.AnzahlSlaps, ende[1][t] += wb[t] / r.AnzahlSlaps;
  }
  return ende;
}

// One member as read back: its table line, its end points and its solid.
struct Glied {
  int32_t art;
  double breite, dicke, laenge, neigung;
  P3 a, e;
  std::vector<std::vector<SlapEcke>> slaps;
};

// Values rounded to 0.1 mm (angles to 0.01°); "-0.0000" written as "0.0000".
std::string zahl(double v, int stellen) {
  const double f = std::pow(10.0, stellen);
  double r = std::round(v * f) / f;
  if (r == 0) r = 0;
  return plat::NumFixed(r, stellen);  // the reviewed tables' point, whatever the locale
}

std::string tabelle(const std::vector<Glied>& glieder) {
  std::ostringstream o;
  o << "# kind width thickness length slope | start x y z | end x y z (metres, degrees)\n";
  for (const Glied& g : glieder) {
    o << g.art << ' ' << zahl(g.breite, 4) << ' ' << zahl(g.dicke, 4) << ' ' << zahl(g.laenge, 4) << ' '
      << zahl(g.neigung, 2) << " |";
    if (g.slaps.empty()) {
      o << " no solid\n";
      continue;
    }
    for (double v : g.a) o << ' ' << zahl(v, 4);
    o << " |";
    for (double v : g.e) o << ' ' << zahl(v, 4);
    o << '\n';
  }
  return o.str();
}

TEST(HolzBibliothek, HipRoofWithDormerMatchesTheReviewedMembers) {
  Bibliothek lib;
  ASSERT_NE(lib.so, nullptr) << dlerror();
  auto dachNeu = lib.bind<int32_t (*)(int32_t, const float*, DACH_Struktur**)>("Dach32CreateHandle");
  auto dachFrei = lib.bind<int32_t (*)(DACH_Struktur**)>("Dach32FreeHandle");
  auto gaubeNeu = lib.bind<int32_t (*)(const tGaubenSetup*, GAUBE**)>("GaubenCreateHandle");
  auto gaubeFrei = lib.bind<int32_t (*)(GAUBE*)>("GaubenFreeHandle");
  auto setzen = lib.bind<int32_t (*)(DACH_Struktur*, int32_t, GAUBE* const*)>("Dach32SetzeGauben");
  auto holen = lib.bind<int32_t (*)(DACH_Struktur*, int32_t, GAUBE**)>("Dach32HoleGaube");
  auto fehler = lib.bind<int32_t (*)(GAUBE*, int32_t, char*, char*)>("bGaubenFehler");
  auto oeffnen = lib.bind<DachOcxKontext* (*)(DACH_Struktur*)>("DachOcxOeffnen");
  auto holz = lib.bind<int32_t (*)(DachOcxKontext*)>("DachOcxBerechneHolzkonstruktion");
  auto anzahl = lib.bind<int32_t (*)(DachOcxKontext*)>("DachOcxGetAnzahlBalken");
  auto balken = lib.bind<int32_t (*)(DachOcxKontext*, int32_t, DachOcxBalken*)>("DachOcxGetBalken");
  auto frei = lib.bind<void (*)(DachOcxBalken*)>("DachOcxFreeSlaps");
  auto schliessen = lib.bind<int32_t (*)(DachOcxKontext**, DACH_Struktur**)>("DachOcxSchliessen");
  ASSERT_TRUE(dachNeu && dachFrei && gaubeNeu && gaubeFrei && setzen && holen && fehler && oeffnen && holz && anzahl && balken &&
              frei && schliessen);

  // The hip roof over 12 × 8 m, a 2 m shed dormer in the middle of its
  // front face.
  const float xy[] = {0, 0, 12, 0, 12, 8, 0, 8};
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(dachNeu(4, xy, &dach), 1);
  tGaubenSetup s{};
  s.lTyp = 1;
  s.lFlaeche = 0;
  s.lAnzahlPunkte = 2;
  const float p[4] = {5, 0.5f, 7, 0.5f};
  std::copy(p, p + 4, s.fPunkte);
  s.pDach = dach;
  GAUBE* gaube = nullptr;
  ASSERT_EQ(gaubeNeu(&s, &gaube), 1);
  ASSERT_EQ(setzen(dach, 1, &gaube), 1);
  EXPECT_EQ(gaubeFrei(gaube), 1);
  // The placed dormer read back and checked, as a host does: the check
  // computes the roof with it (the context lays the timber on the faces
  // as they are).
  ASSERT_EQ(holen(dach, 0, &gaube), 1);
  char titel[256], text[256];
  EXPECT_EQ(fehler(gaube, 0, titel, text), 0) << text;
  EXPECT_EQ(gaubeFrei(gaube), 1);
  ASSERT_EQ(dach->NeuBerechnen, 0);

  DachOcxKontext* k = oeffnen(dach);
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(holz(k), 1);
  const int32_t n = anzahl(k);
  std::vector<Glied> glieder;
  int32_t aufGaube = 0;  // rafters on the dormer's roof
  for (int32_t i = 0; i < n; ++i) {
    DachOcxBalken r{};
    ASSERT_EQ(balken(k, i, &r), 1) << i;
    if (r.Art == 0) continue;
    if (r.Art == 1 && dach->Eindeckung->Flaechen[r.FlaechenIndex].Typ == GAUBE_FLAECHE) ++aufGaube;
    // A stub shorter than its end cuts has no solid (and so no ends).
    if (r.AnzahlSlaps == 0) {
      EXPECT_LT(r.Laenge, 0.3) << "member " << i << " kind " << r.Art << " has no solid";
      glieder.push_back({r.Art, r.Breite, r.Dicke, r.Laenge, r.Neigung, {}, {}, {}});
      continue;
    }
    const std::array<P3, 2> ende = achse(r);
    Glied g{r.Art, r.Breite, r.Dicke, r.Laenge, r.Neigung, ende[0], ende[1], {}};
    for (int32_t j = 0; j < r.AnzahlSlaps; ++j) {
      const BalkenSlap& sl = r.Slaps[j];
      std::vector<SlapEcke> ecken;
      for (int32_t q = 0; q < sl.AnzahlPunkte; ++q) {
        SlapEcke c{};
        const P3 a = welt(sl, sl.PunkteA + 3 * q), b = welt(sl, sl.PunkteB + 3 * q);
        for (int t = 0; t < 3; ++t) c.a[t] = float(a[t]), c.b[t] = float(b[t]);
        c.material = r.Art - 1;
        ecken.push_back(c);
      }
      g.slaps.push_back(std::move(ecken));
    }
    glieder.push_back(std::move(g));
    frei(&r);
  }
  const double abstand = dach->Generelles.MaxSparrenAbstand * 0.01;
  const double ueberstand = dach->Konturseiten[0].Ueberstand * 0.01;
  DACH_Struktur* h = nullptr;
  EXPECT_EQ(schliessen(&k, &h), 1);

  // What the table must show whatever its numbers: rafters all round, four
  // hips, one ridge purlin, wall plates all round; rafters on the long faces
  // no further apart than the largest spacing; every end within the roof.
  std::map<int32_t, int32_t> arten;
  for (const Glied& g : glieder) ++arten[g.art];
  EXPECT_GT(arten[1], 30);
  EXPECT_EQ(arten[4], 4);
  EXPECT_EQ(arten[10], 1);
  EXPECT_EQ(arten[8], 4);
  double platten = 0;  // the wall plates go all round, also past the dormer
  for (const Glied& g : glieder)
    if (g.art == 8) platten += g.laenge;
  EXPECT_NEAR(platten, 2 * (11.78 + 7.78), 1e-3);
  EXPECT_GT(aufGaube, 0);
  std::vector<double> vorne;  // x of the front face's rafters standing on the eaves
  for (const Glied& g : glieder) {
    if (g.slaps.empty()) continue;
    for (const P3& q : {g.a, g.e}) {
      EXPECT_GE(q[0], -ueberstand - 0.3) << g.art;
      EXPECT_LE(q[0], 12 + ueberstand + 0.3) << g.art;
      EXPECT_GE(q[1], -ueberstand - 0.3) << g.art;
      EXPECT_LE(q[1], 8 + ueberstand + 0.3) << g.art;
      EXPECT_GE(q[2], -1.0) << g.art;
      EXPECT_LE(q[2], 4 + 1.0) << g.art;
    }
    // The front face's rafters (running up y): those beside the dormer run
    // unbroken from the eaves; only those over its hole are trimmed.
    if (g.art == 1 && std::fabs(g.e[0] - g.a[0]) < 1e-3 && g.e[1] > g.a[1] && g.a[1] < 4) {
      if (g.a[1] < 0) vorne.push_back(g.a[0]);
      if (g.a[0] < 5 || g.a[0] > 7) {
        EXPECT_LT(g.a[1], -ueberstand + 0.1) << "rafter at x " << g.a[0] << " cut";
      }
    }
  }
  std::sort(vorne.begin(), vorne.end());
  ASSERT_GT(vorne.size(), 8u);
  for (size_t i = 1; i < vorne.size(); ++i) EXPECT_LE(vorne[i] - vorne[i - 1], abstand + 1e-6) << vorne[i];

  TextfixturVergleichen(tabelle(glieder), std::string(AD_TEST_DATA_DIR) + "/timber_hip_dormer.txt");

  // The solids in one object, a colour per kind, drawn shaded with their
  // visible edges.
  std::vector<SLAP_GRUPPE> gruppen;
  for (const Glied& g : glieder)
    for (const std::vector<SlapEcke>& e : g.slaps)
      gruppen.push_back({int32_t(e.size()), e.data(), g.art - 1, g.art - 1, {0, 0}, 0x33});
  auto farbe = [](float r, float g, float b) {
    LmMaterial m{};
    m.color[0] = r, m.color[1] = g, m.color[2] = b;
    return m;
  };
  const LmMaterial farben[11] = {
      farbe(0.86f, 0.66f, 0.40f), farbe(0.70f, 0.50f, 0.30f), farbe(0.60f, 0.75f, 0.45f),
      farbe(0.85f, 0.35f, 0.25f), farbe(0.40f, 0.55f, 0.85f), farbe(0.75f, 0.45f, 0.75f),
      farbe(0.55f, 0.80f, 0.80f), farbe(0.95f, 0.80f, 0.30f), farbe(0.50f, 0.65f, 0.90f),
      farbe(0.90f, 0.55f, 0.20f), farbe(0.65f, 0.65f, 0.65f)};
  lmobjtyp* objekt = nullptr;
  ASSERT_NE(lmGenSlapsObj(int32_t(gruppen.size()), gruppen.data(), 11, farben, nullptr, &objekt, nullptr), 0);
  lmiobjtyp* instanz = nullptr;
  ASSERT_NE(lmMakeIObj(objekt, 0, nullptr, 0, 0, 1, 0, nullptr, &instanz), 0);
  lmiobjtyp* liste[2] = {instanz, nullptr};
  TestTempDir dir("timber");
  const std::string out = dir / "timber_axonometric.png";
  ASSERT_EQ(dvis_project_png(liste, DV_VIEW_AXONOMETRIC, DV_DRAW_OUTLINED, 640, 400, out.c_str()), 0);
  QImage bild(QString::fromStdString(out));
  ASSERT_FALSE(bild.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(bild, std::string(AD_TEST_DATA_DIR) + "/timber_axonometric.png"));
  lmDelIObj(&instanz, nullptr);
  lmDelObj(&objekt);
  EXPECT_EQ(dachFrei(&dach), 1);
}

}  // namespace
