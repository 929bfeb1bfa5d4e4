// The recomputation's later stages on computed roofs: the eaves repair, the
// lining, the dormers' opening outlines in the plan.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <cmath>
#include <vector>

#include "eaves_repair.h"
#include "edges.h"
#include "faces.h"
#include "gtest/gtest.h"
#include "roof_checks.h"
#include "roof_fixture.h"
#include "roof_geo.h"
#include "roofgenx.h"
#include "testing/tempdir.h"

namespace {

// Eaves repair on the computed L: where eaves of different heights meet at
// the inner corner (plan 450, 650), or one runs past a gable's wall, the
// lower face's verge there is moved out to the wall, by the overhang less
// 0.1; equal eaves and a gable away from the corner change nothing.
TEST(DachTraufenSanieren, VergesAtTheInnerCornerOfAnL) {
  struct Fall {
    const char* was;
    int32_t seite;
    double neigung, dh;
    int32_t bewegt;       // points moved
    double eckeX, eckeY;  // where the eaves point at the inner corner goes
  };
  const Fall faelle[] = {
      {"equal eaves", -1, 45, 0, 0, 450, 650},
      {"a gable at the wing's end", 4, 90, 0, 0, 450, 650},
      {"the wing's eaves 1 cm higher", 3, 45, 1, 2, 400.1, 650},
      {"the body's eaves 1 cm higher", 2, 45, 1, 2, 450, 600.1},
      {"the wing's side a gable", 3, 90, 0, 2, 400.1, 650},
      {"the body's back a gable", 2, 90, 0, 2, 450, 600.1},
  };
  for (const Fall& c : faelle) {
    DachHandle d;
    LDach(d, c.seite, c.neigung, c.dh);
    int32_t err = 1;
    DachflaechenBerechnen(d.d, &err);
    ASSERT_EQ(err, 0) << c.was;
    DachKantenAnalyse(d.d, &err);
    ASSERT_EQ(err, 0) << c.was;
    const DachGeometrie& g = *d.d->Eindeckung;
    const std::vector<Dachpunkt> vorher(g.Punkte, g.Punkte + g.AnzahlPunkte);
    DachTraufenSanieren(d.d, &err);
    EXPECT_EQ(err, 0) << c.was;
    int32_t bewegt = 0;
    bool ecke = c.bewegt == 0;
    for (int32_t i = 0; i < g.AnzahlPunkte; ++i) {
      const Dachpunkt &a = vorher[size_t(i)], &b = g.Punkte[i];
      if (std::hypot(a.X - b.X, a.Y - b.Y) < 1e-9) continue;
      ++bewegt;
      if (std::hypot(a.X - 450, a.Y - 650) < 1e-6)
        ecke = std::hypot(b.X - c.eckeX, b.Y - c.eckeY) < 1e-6 && std::fabs(b.Z - a.Z) < 1e-9;
    }
    EXPECT_EQ(bewegt, c.bewegt) << c.was;
    EXPECT_TRUE(ecke) << c.was;
  }
}

}  // namespace

namespace {

// A 10 m x 6 m hip roof at 45 degrees with the lining computed anew.
struct Walm {
  DachHandle h;
  explicit Walm(double dicke, int32_t bisTraufe = 0, int32_t transparent = 0) {
    const float xy[] = {0, 0, 10, 0, 10, 6, 0, 6};
    EXPECT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
    for (int32_t i = 0; i < 4; ++i) h.d->Konturseiten[i].Knicke[0].Neigung = 45;
    h.d->Generelles.DickeKonstruktion = dicke;
    h.d->Generelles.EindeckungTransparent = transparent;
    h.d->InnenausbauBisTraufe = bisTraufe;
  }
  static double tiefstes(const DachGeometrie& g) {
    double z = 1e30;
    for (int32_t i = 0; i < g.AnzahlPunkte; ++i) z = std::min(z, g.Punkte[i].Z);
    return z;
  }
};

// The lining is the covering lowered by the thickness across the slope
// (20 / cos 45 = 28.284): to the eaves at the eaves line, to the contour
// without the 50 cm overhang, so its foot rises by 50 - 28.284.
TEST(DachUnterbauBerechnen, LiningHeightsAndWhenThereIsNone) {
  struct Fall {
    const char* was;
    double dicke;
    int32_t bisTraufe, transparent;
    bool gebaut;
    double fuss;  // lowest lining point less lowest covering point
  };
  const Fall faelle[] = {
      {"to the eaves", 20, 1, 0, true, -20 / std::cos(M_PI / 4)},
      {"to the contour", 20, 0, 0, true, 50 - 20 / std::cos(M_PI / 4)},
      {"thickness 0.001", 0.001, 1, 0, true, -0.001 / std::cos(M_PI / 4)},
      {"thickness 0.0005", 0.0005, 1, 0, false, 0},
      {"transparent covering", 20, 1, 1, false, 0},
  };
  for (const Fall& c : faelle) {
    Walm w(c.dicke, c.bisTraufe, c.transparent);
    DACH_Struktur* d = w.h.d;
    ASSERT_EQ(BerechneDasDachNeu(d, 0), 1) << c.was;
    const DachGeometrie& u = *d->Innenausbau;
    if (!c.gebaut) {
      EXPECT_EQ(u.AnzahlFlaechen, 0) << c.was;
      continue;
    }
    ASSERT_EQ(u.AnzahlFlaechen, d->Eindeckung->AnzahlFlaechen) << c.was;
    EXPECT_NEAR(Walm::tiefstes(u) - Walm::tiefstes(*d->Eindeckung), c.fuss, 1e-6) << c.was;
    for (int32_t i = 0; i < u.AnzahlFlaechen; ++i) {
      EXPECT_EQ(u.Flaechen[i].Typ, INNENAUSBAU) << c.was;
      EXPECT_EQ(u.Flaechen[i].Flaeche, 0) << c.was;
      EXPECT_EQ(u.Flaechen[i].Seite, -1) << c.was;
    }
    for (int32_t k = 0; k < u.AnzahlKanten; ++k) {
      EXPECT_EQ(u.Kanten[k].Nachbar, -1) << c.was;
      EXPECT_EQ(u.Kanten[k].Partner, -1) << c.was;
    }
  }
}

// A lining that cannot be computed fails the recomputation with its text
// and leaves no stale lining behind.
TEST(DachUnterbauBerechnen, AFailedLiningLeavesNone) {
  Dach meldungen;  // collects the kernel's messages
  Walm w(20);
  DACH_Struktur* d = w.h.d;
  ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
  ASSERT_GT(d->Innenausbau->AnzahlFlaechen, 0);
  Meldungen();
  d->Generelles.DickeKonstruktion = std::nan("");
  d->NeuBerechnen = 1;
  EXPECT_EQ(BerechneDasDachNeu(d, 0), 0);
  EXPECT_EQ(d->Innenausbau->AnzahlFlaechen, 0);
  EXPECT_EQ(d->Innenausbau->Flaechen, nullptr);
  EXPECT_EQ(d->NeuBerechnen, 1);
  const auto m = Meldungen();
  EXPECT_NE(std::find(m.begin(), m.end(), "St\xF8" "e\x9An\xED plochy pro vnit\xF8n\xED obklad nelze vytvo\xF8it!"),
            m.end());
  // Sound again, the next run builds it anew.
  d->Generelles.DickeKonstruktion = 20;
  EXPECT_EQ(BerechneDasDachNeu(d, 0), 1);
  EXPECT_GT(d->Innenausbau->AnzahlFlaechen, 0);
}

}  // namespace

namespace {

float tiefstesZ(const ExtDachPolygon* p, int32_t n) {
  float z = 1e30f;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < p[i].Anzahl; ++k) z = std::min(z, p[i].Punkte[3 * k + 2]);
  return z;
}

// The covering faces are built once and kept until the roof changes: a
// second query hands the same array, a move builds it anew.
TEST(ExtDachPolygone, CachedUntilTheRoofMoves) {
  Walm w(20);
  ExtDachPolygon* a = nullptr;
  int32_t n = 0;
  ASSERT_EQ(ExtHoleDachflaechenPolygone(w.h.d, &a, &n), 1);
  ASSERT_EQ(n, 4);
  ExtDachPolygon* b = nullptr;
  int32_t m = 0;
  ASSERT_EQ(ExtHoleDachflaechenPolygone(w.h.d, &b, &m), 1);
  EXPECT_EQ(a, b);
  EXPECT_EQ(m, n);
  // The front face: eaves along x, rising in y at 45 degrees.
  const ExtDachPolygon& f = a[0];
  EXPECT_NEAR(f.Traufrichtung[0], 1, 1e-6);
  EXPECT_NEAR(f.Traufrichtung[1], 0, 1e-6);
  EXPECT_NEAR(f.Normale[2], std::cos(M_PI / 4), 1e-6);
  EXPECT_FLOAT_EQ(f.Abstand, 0.002f);
  EXPECT_EQ(f.Art, 0);
  EXPECT_EQ(f.Vater, -1);
  for (int32_t k = 0; k < f.Anzahl; ++k) {
    const float* p = f.Punkte + 3 * k;
    EXPECT_NEAR(f.Normale[0] * p[0] + f.Normale[1] * p[1] + f.Normale[2] * p[2], f.Ebene, 1e-5) << k;
  }
  const float x = a[0].Punkte[0];
  ASSERT_EQ(Dach32MoveHandle(w.h.d, 1, 0), 1);
  ASSERT_EQ(ExtHoleDachflaechenPolygone(w.h.d, &b, &m), 1);
  EXPECT_EQ(m, 4);
  EXPECT_NEAR(b[0].Punkte[0], x + 1, 1e-5);
}

// The lining queries: both variants on asking, each from its own lining;
// without a construction thickness the covering faces.
TEST(ExtDachPolygone, LiningVariantsAndWithoutThickness) {
  Walm w(20);
  ExtDachPolygon* deckung = nullptr;
  ExtDachPolygon* kontur = nullptr;
  ExtDachPolygon* traufe = nullptr;
  int32_t nd = 0, nk = 0, nt = 0;
  ASSERT_EQ(ExtHoleDachflaechenPolygone(w.h.d, &deckung, &nd), 1);
  ASSERT_EQ(ExtHoleDachUnterbauPolygone(w.h.d, 0, &kontur, &nk), 1);
  ASSERT_EQ(ExtHoleDachUnterbauPolygone(w.h.d, 1, &traufe, &nt), 1);
  ASSERT_EQ(nk, 4);
  ASSERT_EQ(nt, 4);
  const double t = 0.2 / std::cos(M_PI / 4);
  EXPECT_NEAR(tiefstesZ(traufe, nt) - tiefstesZ(deckung, nd), -t, 1e-5);
  EXPECT_NEAR(tiefstesZ(kontur, nk) - tiefstesZ(deckung, nd), 0.5 - t, 1e-5);
  Walm ohne(0);
  ASSERT_EQ(ExtHoleDachflaechenPolygone(ohne.h.d, &deckung, &nd), 1);
  ASSERT_EQ(ExtHoleDachUnterbauPolygone(ohne.h.d, 1, &traufe, &nt), 1);
  ASSERT_EQ(nt, nd);
  EXPECT_NEAR(tiefstesZ(traufe, nt), tiefstesZ(deckung, nd), 1e-6);
}

}  // namespace

namespace {

// The dumps go only where the user's log folder is: the faces' dump with
// its five sections, the six other files overwritten with "nichts".
TEST(DachDumps, IntoTheUsersLogFolder) {
  TestTempDir dir("roofdump");
  const char* alt = std::getenv("XDG_STATE_HOME");
  const std::string vorher = alt ? alt : "";
  setenv("XDG_STATE_HOME", (dir / "Příliš žluťoučký kůň").c_str(), 1);
  Walm w(20);
  EXPECT_EQ(DachFlaechenInDateiSchreiben(w.h.d), 1);
  EXPECT_EQ(Dach32DeleteDebugFiles(), 1);
  const std::string log = dir / "Příliš žluťoučký kůň/archdesk/log/";
  std::ifstream dump(log + "DachFlae.txt");
  int32_t abschnitte = 0, flaechen = 0;
  for (std::string z; std::getline(dump, z);) {
    abschnitte += z.rfind("******* Dach", 0) == 0;
    flaechen += z.rfind("+++++ Dachflaeche Nr.:", 0) == 0;
  }
  EXPECT_EQ(abschnitte, 5);
  EXPECT_EQ(flaechen, 12);  // four faces in the covering and each lining
  for (const char* name : {"DachMassen.txt", "Dach.txt", "DachTessel.txt", "GrateKehlen.txt", "KonturAchsen.txt",
                           "DachFlaeIndizes.txt"}) {
    std::ifstream f(log + name);
    std::string s;
    std::getline(f, s);
    EXPECT_EQ(s, "nichts") << name;
  }
  if (alt)
    setenv("XDG_STATE_HOME", vorher.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
}

}  // namespace

namespace {

// With the body's back eaves 3 m higher, its verge at the inner corner ends
// below that eaves: after it is moved, of the two ridge edges overlapping at
// its top the shorter becomes the active one.
TEST(DachTraufenSanieren, TheShorterOfTwoOverlappingRidgesStaysActive) {
  DachHandle d;
  LDach(d, 2, 45, 300);
  int32_t err = 1;
  DachflaechenBerechnen(d.d, &err);
  ASSERT_EQ(err, 0);
  DachKantenAnalyse(d.d, &err);
  ASSERT_EQ(err, 0);
  const DachGeometrie& g = *d.d->Eindeckung;
  std::vector<int32_t> vorher;
  for (int32_t k = 0; k < g.AnzahlKanten; ++k) vorher.push_back(g.Kanten[k].Typ);
  DachTraufenSanieren(d.d, &err);
  ASSERT_EQ(err, 0);
  std::vector<int32_t> geaendert;
  for (int32_t k = 0; k < g.AnzahlKanten; ++k)
    if (g.Kanten[k].Typ != vorher[size_t(k)]) geaendert.push_back(k);
  ASSERT_EQ(geaendert.size(), 2u);
  const int32_t a = geaendert[0], b = geaendert[1];
  EXPECT_EQ(g.Kanten[a].Typ, -vorher[size_t(a)]);
  EXPECT_EQ(g.Kanten[b].Typ, -vorher[size_t(b)]);
  EXPECT_EQ(g.Kanten[a].Typ, -g.Kanten[b].Typ);
  EXPECT_EQ(std::abs(g.Kanten[a].Typ), FIRST);
  EXPECT_EQ(bKantenUeberlappen(a, b, d.d, 0.01), 1);
  const int32_t aktiv = g.Kanten[a].Typ == FIRST ? a : b, still = aktiv == a ? b : a;
  EXPECT_LE(dKantenLaenge(aktiv, d.d, &err), dKantenLaenge(still, d.d, &err));
}

}  // namespace
