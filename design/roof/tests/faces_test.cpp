// Face construction: thinning and start corners on layout polygons, the faces
// of a rectangle, and seeded outlines whose faces must tile the eaves outline
// (Clipper) and meet edge to edge.
#include <algorithm>
#include <array>
#include <chrono>
#include <clipper.hpp>
#include <cmath>
#include <map>
#include <string>
#include <random>
#include <vector>

#include "contour.h"
#include "edges.h"
#include "faces.h"
#include "gtest/gtest.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "roof_checks.h"
#include "roof_fixture.h"
#include "roof_geo.h"
#include "roofgenx.h"

namespace {

// One layout polygon through the builder.
struct Ausgabe {
  std::vector<std::array<double, 3>> punkte;
  tAusmittlungFlaeche f{};
  tAusmittlungErgebnis e{};
  explicit Ausgabe(std::vector<std::array<double, 3>> p) : punkte(std::move(p)) {
    f.lAnzahl = int32_t(punkte.size());
    f.pPunkte = reinterpret_cast<double(*)[3]>(punkte.data());
    e.lAnzahl = 1;
    e.pFlaechen = &f;
  }
};

TEST(DachFlaechen, ThinningAndStartCorner) {
  struct Fall {
    const char* was;
    std::array<double, 3> ecke;  // between (0,0,0) and (1000,0,0) of a rising face
    int32_t ecken;
  };
  const Fall faelle[] = {
      {"0.4 from the last kept corner", {0.4, 0, 0}, 4},
      {"0.6 from it, on the line", {0.6, 0, 0}, 4},
      {"1.0 off the line", {500, -1.0, 0}, 5},
      {"0.6 from the last, 0.4 from the next: it stays, the next goes", {999.6, 0, 0}, 4},
  };
  for (const Fall& c : faelle) {
    Dach d;
    Ausgabe a({{0, 0, 0}, c.ecke, {1000, 0, 0}, {1000, 500, 300}, {0, 500, 300}});
    int32_t err = 1;
    DachflaechenAusAusmittlung(&a.e, d.d, &err);
    ASSERT_EQ(err, 0) << c.was;
    ASSERT_EQ(d->Eindeckung->AnzahlFlaechen, 1) << c.was;
    EXPECT_EQ(d->Eindeckung->Flaechen[0].AnzahlKanten, c.ecken) << c.was;
  }
  // The face's first point is kept corner m - c - 1: here the lowest corner
  // c = 0 of four, so the points start at corner 3.
  Dach d;
  Ausgabe a({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 300}, {0, 500, 300}});
  int32_t err = 1;
  DachflaechenAusAusmittlung(&a.e, d.d, &err);
  const DachGeometrie& g = *d->Eindeckung;
  EXPECT_EQ(g.Punkte[0].X, 0);
  EXPECT_EQ(g.Punkte[0].Y, 500);
  EXPECT_EQ(g.Kanten[0].Anfang, 3);
  EXPECT_EQ(g.Kanten[0].Ende, 0);
  EXPECT_NEAR(g.Flaechen[0].Neigung, std::atan2(300, 500) * 180 / M_PI, 1e-9);
  // A face looking down is left out; so is one above the cut.
  Dach unten;
  Ausgabe b({{0, 0, 0}, {0, 500, 300}, {1000, 500, 300}, {1000, 0, 0}});
  DachflaechenAusAusmittlung(&b.e, unten.d, &err);
  EXPECT_EQ(unten->Eindeckung->AnzahlFlaechen, 0);
  Dach schnitt;
  schnitt->Generelles.DachHorizontalBegrenzen = 1;
  schnitt->Generelles.SchnittHoehe = 300;
  Ausgabe hoch({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 300.02}, {0, 500, 300.02}});
  DachflaechenAusAusmittlung(&hoch.e, schnitt.d, &err);
  EXPECT_EQ(schnitt->Eindeckung->AnzahlFlaechen, 0);
  Ausgabe knapp({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 300.005}, {0, 500, 300.005}});
  DachflaechenAusAusmittlung(&knapp.e, schnitt.d, &err);
  EXPECT_EQ(schnitt->Eindeckung->AnzahlFlaechen, 1);
}

// A face rising from its side's eaves takes the side's eaves plane when the
// normal of its corners comes close to it: the layout rounds its corners'
// heights.
TEST(DachFlaechen, EavesFaceTakesItsSidesPlane) {
  struct Fall {
    const char* was;
    double hoehe;    // of the upper corners, over a depth of 400
    double neigung, toleranz;  // the face's slope afterwards
  };
  const double t30 = 400 * std::tan(30 * M_PI / 180);
  const Fall faelle[] = {
      {"one upper corner 0.01 too high", t30, 30, 1e-9},
      {"at 31 degrees over a side at 30", 400 * std::tan(31 * M_PI / 180), 31, 1e-3},
  };
  for (const Fall& c : faelle) {
    Dach d;
    HilfskonturAnhaengen(d.d, 0, 0, 0, 0, 30);
    HilfskonturAnhaengen(d.d, 1000, 0, 1000, 0, 30);
    HilfskonturAnhaengen(d.d, 1000, 500, 1000, 500, 30);
    HilfskonturAnhaengen(d.d, 0, 500, 0, 500, 30);
    Ausgabe a({{0, 0, 0}, {1000, 0, 0}, {1000, 400, c.hoehe + 0.01}, {0, 400, c.hoehe}});
    int32_t err = 1;
    DachflaechenAusAusmittlung(&a.e, d.d, &err);
    ASSERT_EQ(err, 0) << c.was;
    ASSERT_EQ(d->Eindeckung->AnzahlFlaechen, 1) << c.was;
    EXPECT_NEAR(d->Eindeckung->Flaechen[0].Neigung, c.neigung, c.toleranz) << c.was;
  }
}

// Two layout polygons meeting at a ridge, the north one off by `versatz` in
// plan and `hoehe` in height.
struct ZweiFlaechen {
  std::vector<std::array<double, 3>> a, b;
  tAusmittlungFlaeche f[2]{};
  tAusmittlungErgebnis e{};
  ZweiFlaechen(double versatz, bool mitVerworfener, double hoehe = 0) {
    a = {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 300}, {0, 500, 300}};
    if (mitVerworfener) a.insert(a.begin() + 1, {0.3, 0, 0});
    b = {{1000, 1000, 0}, {0, 1000, 0}, {0, 500 + versatz, 300 + hoehe}, {1000, 500 + versatz, 300 + hoehe}};
    f[0] = {int32_t(a.size()), reinterpret_cast<double(*)[3]>(a.data()), 0, 0};
    f[1] = {int32_t(b.size()), reinterpret_cast<double(*)[3]>(b.data()), 2, 0};
    e = {2, f};
  }
};

TEST(DachFlaechen, GapsClosedOnlyAfterThinning) {
  struct Fall {
    double versatz;
    bool verworfen, bewegt;
    double hoehe;
  };
  // The last: the corners 0.8 straight above the ends, a step between the
  // faces (eaves of different heights): moved they would leave their plane
  // by 0.69.
  for (const Fall& c : {Fall{0.8, true, true, 0}, Fall{1.0, true, false, 0}, Fall{0.8, false, false, 0},
                        Fall{0, true, false, 0.8}}) {
    Dach d;
    ZweiFlaechen z(c.versatz, c.verworfen, c.hoehe);
    int32_t err = 1;
    DachflaechenAusAusmittlung(&z.e, d.d, &err);
    ASSERT_EQ(err, 0);
    const DachGeometrie& g = *d->Eindeckung;
    ASSERT_EQ(g.AnzahlFlaechen, 2);
    int an = 0;
    for (int32_t k = 0; k < 4; ++k) {
      const Dachpunkt& q = g.Punkte[g.Flaechen[1].ErsteKante + k];
      if (q.Z == 300) an += q.Y == 500 ? 1 : 0;
    }
    EXPECT_EQ(an, c.bewegt ? 2 : 0) << c.versatz << " " << c.verworfen << " " << c.hoehe;
  }
}

// A node nearly on a face's straight edge is a corner of a neighbour: both
// keep it, and a neighbour's corner within 0.5 of it joins it exactly.
TEST(DachFlaechen, SharedNodesKeptAndJoined) {
  struct Fall {
    const char* was;
    bool nachbar;
    double versatz;  // of the neighbour's corner from the node
    int32_t ecken;
  };
  const Fall faelle[] = {
      {"alone: the node lies on the line and goes", false, 0, 4},
      {"shared: it stays", true, 0, 5},
      {"shared 0.3 away: joined and kept", true, 0.3, 5},
  };
  for (const Fall& c : faelle) {
    std::vector<std::array<double, 3>> a = {
        {0, 0, 0}, {1000, 0, 0}, {1000, 500, 300}, {500, 500, 300.5}, {0, 500, 300}};
    std::vector<std::array<double, 3>> b = {
        {1000, 1000, 0}, {0, 1000, 0}, {500 + c.versatz, 500, 300.5}};
    tAusmittlungFlaeche f[2] = {{int32_t(a.size()), reinterpret_cast<double(*)[3]>(a.data()), 0, 0},
                                {int32_t(b.size()), reinterpret_cast<double(*)[3]>(b.data()), 2, 0}};
    tAusmittlungErgebnis e{c.nachbar ? 2 : 1, f};
    Dach d;
    int32_t err = 1;
    DachflaechenAusAusmittlung(&e, d.d, &err);
    ASSERT_EQ(err, 0) << c.was;
    const DachGeometrie& g = *d->Eindeckung;
    EXPECT_EQ(g.Flaechen[0].AnzahlKanten, c.ecken) << c.was;
    if (!c.nachbar) continue;
    ASSERT_EQ(g.AnzahlFlaechen, 2) << c.was;
    int gleich = 0;
    for (int32_t i = 0; i < g.Flaechen[0].AnzahlKanten; ++i)
      for (int32_t k = 0; k < 3; ++k) {
        const Dachpunkt& p = g.Punkte[g.Flaechen[0].ErsteKante + i];
        const Dachpunkt& q = g.Punkte[g.Flaechen[1].ErsteKante + k];
        gleich += p.X == q.X && p.Y == q.Y && p.Z == q.Z && p.Z > 300 ? 1 : 0;
      }
    EXPECT_EQ(gleich, 1) << c.was;
  }
}

// Close nodes on a ridge at 300: the ridge corners each face keeps, by x.
TEST(DachFlaechen, CloseNodesOnARidge) {
  using Ring = std::vector<std::array<double, 3>>;
  struct Fall {
    const char* was;
    std::vector<Ring> polygone;
    std::vector<std::vector<double>> first;
  };
  const Ring sued = {{0, 0, 0}, {1000, 0, 0}, {500.8, 500, 300}, {500, 500, 300}};
  const Fall faelle[] = {
      // A node joins the first node kept before it within 0.5, and no
      // further: the south face's ridge 0.8 long stays, though the north
      // face has a corner 0.4 from both its ends.
      {"joining does not chain",
       {sued, {{1000, 1000, 0}, {0, 1000, 0}, {500, 500, 300}, {500.4, 500, 300}}},
       {{500, 500.8}, {500, 500.8}}},
      // Closing gaps after thinning (the south face drops a corner) moves no
      // node that other faces share: a ridge 0.7 long keeps both ends.
      {"gap closing leaves shared nodes",
       {{{0, 0, 0}, {0.3, 0, 0}, {1000, 0, 0}, {500.7, 500, 300}, {500, 500, 300}},
        {{1000, 1000, 0}, {0, 1000, 0}, {500, 500, 300}},
        {{1000, 0, 0}, {1000, 1000, 0}, {500.7, 500, 300}}},
       {{500, 500.7}, {500}, {500.7}}},
  };
  for (const Fall& c : faelle) {
    std::vector<Ring> p = c.polygone;
    std::vector<tAusmittlungFlaeche> f;
    for (size_t i = 0; i < p.size(); ++i)
      f.push_back({int32_t(p[i].size()), reinterpret_cast<double(*)[3]>(p[i].data()), int32_t(i), 0});
    tAusmittlungErgebnis e{int32_t(f.size()), f.data()};
    Dach d;
    int32_t err = 1;
    DachflaechenAusAusmittlung(&e, d.d, &err);
    ASSERT_EQ(err, 0) << c.was;
    const DachGeometrie& g = *d->Eindeckung;
    ASSERT_EQ(g.AnzahlFlaechen, int32_t(p.size())) << c.was;
    for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
      std::vector<double> x;
      for (int32_t k = 0; k < g.Flaechen[i].AnzahlKanten; ++k) {
        const Dachpunkt& q = g.Punkte[g.Flaechen[i].ErsteKante + k];
        if (q.Z == 300) x.push_back(q.X);
      }
      std::sort(x.begin(), x.end());
      EXPECT_EQ(x, c.first[size_t(i)]) << c.was << ", face " << i;
    }
  }
}

// A courtyard as wide as its two overhangs, or narrower, closes: the roof
// covers it; a wider one stays open.
TEST(DachFlaechen, CourtyardWhoseOverhangsMeetIsCovered) {
  struct Fall {
    float breite;
    bool offen;
  };
  for (const Fall& c : {Fall{0.8f, false}, Fall{1.0f, false}, Fall{1.2f, true}}) {
    DachHandle h;
    const float xy[] = {0, 0, 16, 0, 16, 12, 0, 12};
    ASSERT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
    const float x0 = 5, x1 = 5 + c.breite;
    const float hof[] = {x0, 4, x1, 4, x1, 8, x0, 8};
    ASSERT_EQ(Dach32SetzeInnenring(h.d, 4, hof), 1);
    int32_t err = 1;
    DachflaechenBerechnen(h.d, &err);
    ASSERT_EQ(err, 0) << c.breite;
    std::vector<double> x(4), y(4);
    EXPECT_EQ(bInnenringOffen(&h.d->Innenringe[0], x.data(), y.data()), c.offen ? 1 : 0);
    DachPruefenOhneFehler(h.d, h.d->Generelles.Neigung, "courtyard");
  }
}

// The messages a computation of the roof's faces gives, its error flag and
// how long it took.
namespace {
struct Berechnung {
  std::vector<std::string> meldungen;
  int32_t err = 0;
  double sekunden = 0;
};
Berechnung mitMeldungenBerechnen(DACH_Struktur* d) {
  static std::vector<std::string>* ziel = nullptr;
  Berechnung b;
  ziel = &b.meldungen;
  kq_set_sink([](int32_t, const char* text, int32_t, int32_t, const char*, int32_t) -> int32_t {
    ziel->emplace_back(text);
    return 1;
  });
  const auto t0 = std::chrono::steady_clock::now();
  DachflaechenBerechnen(d, &b.err);
  b.sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  kq_set_sink(nullptr);
  ziel = nullptr;
  return b;
}
}  // namespace

// A courtyard whose sides cross is refused at once, and the message names
// the courtyard by its number among the roof's courtyards.
TEST(DachFlaechen, CourtyardCrossingItselfIsRefusedByName) {
  struct Fall {
    std::vector<std::vector<float>> hoefe;
    const char* text;
  };
  const Fall faelle[] = {
      {{{5, 4, 11, 8, 11, 4, 5, 8}},
       "Obrys okapů dvora č. 1 protíná sám sebe; střešní plochy nelze vypočítat. Upravte obrys "
       "dvora nebo jeho přesah tak, aby se jeho strany nekřížily."},
      {{{2, 2, 2, 5, 5, 5, 5, 2}, {9, 4, 14, 9, 14, 4, 9, 9}},
       "Obrys okapů dvora č. 2 protíná sám sebe; střešní plochy nelze vypočítat. Upravte obrys "
       "dvora nebo jeho přesah tak, aby se jeho strany nekřížily."},
  };
  for (const Fall& c : faelle) {
    DachHandle h;
    const float xy[] = {0, 0, 16, 0, 16, 12, 0, 12};
    ASSERT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
    for (const auto& hof : c.hoefe)
      ASSERT_EQ(Dach32SetzeInnenring(h.d, int32_t(hof.size() / 2), hof.data()), 1);
    const Berechnung b = mitMeldungenBerechnen(h.d);
    EXPECT_EQ(b.err, 1) << c.text;
    EXPECT_LT(b.sekunden, 1.0) << c.text;
    EXPECT_EQ(b.meldungen, std::vector<std::string>{plat::Utf8ToSingleByte(1250, c.text)});
  }
}

// A courtyard reaching out over the outline leaves no roof to lay out: it is
// refused at once, and the message asks for outlines that do not cross.
TEST(DachFlaechen, CourtyardOverTheOutlineIsRefusedAtOnce) {
  DachHandle h;
  const float xy[] = {0, 0, 16, 0, 16, 12, 0, 12};
  ASSERT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
  const float hof[] = {12, 4, 12, 8, 20, 8, 20, 4};
  ASSERT_EQ(Dach32SetzeInnenring(h.d, 4, hof), 1);
  const Berechnung b = mitMeldungenBerechnen(h.d);
  EXPECT_EQ(b.err, 1);
  EXPECT_LT(b.sekunden, 1.0);
  EXPECT_EQ(b.meldungen, std::vector<std::string>{plat::Utf8ToSingleByte(
                           1250,
                           "Výpočet střešních ploch byl přerušen: obrys dává více úrovní řezu, než jeho velikost "
                           "dovoluje. Zkontrolujte, zda se obrys okapů a obrysy dvorů nekříží.")});
}

TEST(DachFlaechen, RectangleGivesFourFaces) {
  DachHandle h;
  const float xy[] = {0, 0, 10, 0, 10, 6, 0, 6};
  ASSERT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
  int32_t err = 1;
  DachflaechenBerechnen(h.d, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(h.d->Eindeckung->AnzahlFlaechen, 4);
  DachPruefenOhneFehler(h.d, h.d->Generelles.Neigung, "rectangle");
  std::map<int32_t, int> arten;
  for (int32_t i = 0; i < h.d->Eindeckung->AnzahlKanten; ++i) ++arten[h.d->Eindeckung->Kanten[i].Typ];
  const std::map<int32_t, int> erwartet = {{TRAUFE, 4}, {FIRST, 1}, {-FIRST, 1}, {GRAT, 4}, {-GRAT, 4}};
  EXPECT_EQ(arten, erwartet);
}

TEST(DachFlaechen, LShapeHasOneValley) {
  DachHandle h;
  const float xy[] = {0, 0, 12, 0, 12, 6, 6, 6, 6, 12, 0, 12};
  ASSERT_EQ(Dach32CreateHandle(6, xy, &h.d), 1);
  int32_t err = 1;
  DachflaechenBerechnen(h.d, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(h.d->Eindeckung->AnzahlFlaechen, 6);
  DachPruefenOhneFehler(h.d, h.d->Generelles.Neigung, "L");
  std::map<int32_t, int> arten;
  for (int32_t i = 0; i < h.d->Eindeckung->AnzahlKanten; ++i) ++arten[h.d->Eindeckung->Kanten[i].Typ];
  EXPECT_EQ(arten[KEHLE] + arten[-KEHLE] + arten[VERFALLGRAT] + arten[-VERFALLGRAT], 2);
  EXPECT_EQ(arten[TRAUFE], 6);
}

// Where the overhangs of a slot or notch meet, they cover it: its eaves
// corners go and the eaves run on across. That holds wherever the ring of
// corners starts; a slot a little wider stays open.
TEST(DachFlaechen, OverhangsThatMeetCloseASlotOrNotch) {
  struct Fall {
    const char* was;
    std::vector<float> xy;  // metres; overhang 0.5
    int32_t traufecken;
  };
  const Fall faelle[] = {
      {"slot twice the overhang wide, the ring starting inside it",
       {4.5f, 3, 5.5f, 3, 5.5f, 0, 10, 0, 10, 6, 0, 6, 0, 0, 4.5f, 0}, 4},
      {"slot twice the overhang wide",
       {0, 0, 4.5f, 0, 4.5f, 3, 5.5f, 3, 5.5f, 0, 10, 0, 10, 6, 0, 6}, 4},
      {"slot a little wider", {0, 0, 4.5f, 0, 4.5f, 3, 5.6f, 3, 5.6f, 0, 10, 0, 10, 6, 0, 6}, 8},
      // The notch's offset walls cross below its offset bottom: the bottom's
      // eaves make a small loop over the ring's first corner.
      {"notch, the ring starting at its bottom",
       {4.8f, 2, 5.2f, 2, 6, 0, 10, 0, 10, 6, 0, 6, 0, 0, 4, 0}, 7},
  };
  for (const Fall& c : faelle) {
    DachHandle h;
    ASSERT_EQ(Dach32CreateHandle(int32_t(c.xy.size() / 2), c.xy.data(), &h.d), 1) << c.was;
    ASSERT_NEAR(h.d->Generelles.Ueberstand, 50, 1e-9);
    int32_t err = 1;
    DachflaechenBerechnen(h.d, &err);
    EXPECT_EQ(err, 0) << c.was;
    if (err) continue;
    EXPECT_EQ(h.d->AnzahlHilfskontur, c.traufecken) << c.was;
    DachPruefenOhneFehler(h.d, h.d->Generelles.Neigung, c.was);
  }
  // The notch closes where its offset walls cross (the walls' directions are
  // regularised to 0.05 degrees first).
  DachHandle h;
  const float* xy = faelle[3].xy.data();
  ASSERT_EQ(Dach32CreateHandle(8, xy, &h.d), 1);
  int32_t err = 1;
  KonturVorbereiten(1, h.d, &err);
  ASSERT_EQ(err, 0);
  const double spitze = 250 - 50 * std::hypot(80.0, 200.0) / 80;
  int gefunden = 0;
  for (int32_t i = 0; i < h.d->AnzahlHilfskontur; ++i)
    gefunden += std::hypot(h.d->Hilfskontur[i].X2 - 500, h.d->Hilfskontur[i].Y2 - spitze) < 0.05;
  EXPECT_EQ(gefunden, 1);
}

// Seeded orthogonal outlines: unions of a few rectangles on a 0.5 m grid that
// make one outline without holes, every side at the settings' slope.
TEST(DachFlaechen, SeededOrthogonalOutlinesTileTheirEaves) {
  int gerechnet = 0;
  std::vector<uint32_t> abgelehnt;
  for (uint32_t saat = 1; saat <= 1000; ++saat) {
    std::mt19937 z(saat);
    std::uniform_int_distribution<int> lage(0, 40), groesse(6, 24), anzahl(1, 4);
    ClipperLib::Clipper c;
    const int n = anzahl(z);
    for (int r = 0; r < n; ++r) {
      const ClipperLib::cInt x = lage(z), y = lage(z), w = groesse(z), hh = groesse(z);
      c.AddPath({{x, y}, {x + w, y}, {x + w, y + hh}, {x, y + hh}}, ClipperLib::ptSubject, true);
    }
    ClipperLib::Paths umriss;
    c.Execute(ClipperLib::ctUnion, umriss, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    if (umriss.size() != 1) continue;
    std::vector<float> xy;
    for (const auto& p : umriss[0]) {
      xy.push_back(float(p.X) * 0.5f);
      xy.push_back(float(p.Y) * 0.5f);
    }
    DachHandle h;
    ASSERT_EQ(Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &h.d), 1) << saat;
    int32_t err = 1;
    DachflaechenBerechnen(h.d, &err);
    if (err) {
      abgelehnt.push_back(saat);
      continue;
    }
    const std::string was = "seed " + std::to_string(saat);
    DachPruefenOhneFehler(h.d, h.d->Generelles.Neigung, was.c_str());
    if (::testing::Test::HasFailure()) break;
    ++gerechnet;
  }
  EXPECT_GT(gerechnet, 150);
  // Seed 337 has slots exactly twice the overhang wide: their overhangs meet
  // and cover them.
  EXPECT_EQ(abgelehnt, std::vector<uint32_t>{});
}

// Seeded rectangles with one or two rectangular courtyards.
TEST(DachFlaechen, SeededCourtyardsTileTheirEaves) {
  int gerechnet = 0;
  for (uint32_t saat = 1; saat <= 300; ++saat) {
    std::mt19937 z(saat);
    std::uniform_int_distribution<int> seite(24, 60), hoefe(1, 2);
    const int w = seite(z), hh = seite(z);  // half metres
    const float xy[] = {0, 0, w * 0.5f, 0, w * 0.5f, hh * 0.5f, 0, hh * 0.5f};
    DachHandle h;
    ASSERT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
    // Courtyards side by side, at least 3 m from the walls and each other.
    const int n = hoefe(z);
    const int breite = (w - 6 * (n + 1)) / n;
    if (breite < 6 || hh < 18) continue;
    for (int k = 0; k < n; ++k) {
      std::uniform_int_distribution<int> bw(6, breite), bh(6, hh - 12);
      const float x0 = (6 + k * (breite + 6)) * 0.5f, y0 = 3.0f;
      const float x1 = x0 + bw(z) * 0.5f, y1 = y0 + bh(z) * 0.5f;
      const float hof[] = {x0, y0, x1, y0, x1, y1, x0, y1};
      ASSERT_EQ(Dach32SetzeInnenring(h.d, 4, hof), 1);
    }
    int32_t err = 1;
    DachflaechenBerechnen(h.d, &err);
    const std::string was = "courtyard seed " + std::to_string(saat);
    ASSERT_EQ(err, 0) << was;
    DachPruefenOhneFehler(h.d, h.d->Generelles.Neigung, was.c_str());
    if (::testing::Test::HasFailure()) break;
    ++gerechnet;
  }
  EXPECT_GT(gerechnet, 100);
}

}  // namespace

