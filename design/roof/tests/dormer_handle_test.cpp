// The dormer handle interface (create, place, copy, transform, store, read
// back, free), the placing outline, the walls for the plan and the 3D output
// through designvis.
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dormer_fixture.h"
#include "gaube_poly.h"
#include "gaube_schnittstelle.h"
#include "gtest/gtest.h"
#include "platform/text/codepage.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"
#include "roof_geo.h"
#include "slaps.h"

namespace {

// The covering face of the roof whose plan direction is 0 (the front).
int32_t vorderflaeche(DACH_Struktur* d) {
  for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen; ++i) {
    if (d->Eindeckung->Flaechen[i].Typ != EINDECKUNG) continue;
    double r = 500;
    int32_t err = 0;
    DachFlaecheRichtung(i, d, &r, &err);
    if (!err && std::fabs(r) < 1e-6) return i;
  }
  return -1;
}

// A placement record for kind index typ by two points along the front (the
// terrace also by a third for its depth), in metres.
tGaubenSetup setup(int32_t typ, DACH_Struktur* d, double x = 5.0, double breite = 3.2) {
  tGaubenSetup s{};
  s.lTyp = typ;
  s.lFlaeche = d ? vorderflaeche(d) : -1;
  s.lAnzahlPunkte = typ == 7 ? 3 : 2;
  const float p[6] = {float(x), 0.5f, float(x + breite), 0.5f, float(x), 2.5f};
  std::memcpy(s.fPunkte, p, sizeof p);
  s.pDach = d;
  return s;
}

struct Handle {
  GAUBE* g = nullptr;
  ~Handle() {
    if (g) GaubenFreeHandle(g);
  }
};

std::vector<uint8_t> gespeichert(GAUBE* g) {
  uint32_t n = 0;
  EXPECT_EQ(GaubenFromHandle(g, nullptr, &n), 1);
  std::vector<uint8_t> b(n);
  EXPECT_EQ(GaubenFromHandle(g, b.data(), &n), 1);
  return b;
}

// Every kind through the handle entries: created by a placement, copied,
// mirrored, stored and read back.
TEST(GaubenHandle, EveryKindThroughTheEntries) {
  for (int32_t typ = 0; typ < 8; ++typ) {
    Dach sammler;
    Walmdach dach;
    const std::string was = "kind " + std::to_string(typ);
    tGaubenSetup s = setup(typ, dach.d());
    ASSERT_GE(s.lFlaeche, 0);
    Handle h;
    ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1) << was;
    ASSERT_NE(h.g, nullptr);
    EXPECT_EQ(h.g->lTyp, typ + 1) << was;
    EXPECT_EQ(h.g->pDach, dach.d());
    EXPECT_EQ(h.g->lVaterFlaeche, s.lFlaeche);
    EXPECT_EQ(h.g->lReserviertIndex, -1);
    const double x = h.g->dPosX, y = h.g->dPosY, breite = h.g->dBreite;
    EXPECT_NEAR(x, 500, 1e-3) << was;
    EXPECT_NEAR(y, 50, 1e-3) << was;
    EXPECT_NEAR(breite, 320, 1e-3) << was;
    if (typ == 7) {
      const double tiefe = h.g->dTiefe;
      EXPECT_NEAR(tiefe, 200, 1e-3);
    }
    // Placed and corrected: it fits its face.
    EXPECT_EQ(h.g->lFehler, 0) << was;
    char titel[GAUBE_TEXT_GROESSE] = "x", text[GAUBE_TEXT_GROESSE] = "x";
    EXPECT_EQ(bGaubenFehler(h.g, 61000, titel, text), 0) << was;
    EXPECT_STREQ(text, "");
    EXPECT_STREQ(titel, "");
    EXPECT_EQ(GaubenMsgTeilweiseAusserhalb(h.g), 0) << was;

    Handle k;
    ASSERT_EQ(GaubenCopyHandle(h.g, &k.g), 1);
    EXPECT_EQ(std::memcmp(k.g, h.g, sizeof(GAUBE)), 0);
    // Mirrored about x = 0 and moved 20 m along x.
    ASSERT_EQ(GaubenTransformHandle(k.g, -1, 0, 0, 1, 20, 0), 1);
    EXPECT_EQ(k.g->lSpiegeln, 2);
    const double rx = k.g->dPosX, richtung = k.g->dDachRichtung;
    EXPECT_NEAR(rx, 1500, 1e-3);
    EXPECT_EQ(richtung, 500.0);
    // A rotation leaves the mirror mark alone.
    k.g->lSpiegeln = 0;
    ASSERT_EQ(GaubenTransformHandle(k.g, 0, 1, -1, 0, 0, 0), 1);
    EXPECT_EQ(k.g->lSpiegeln, 0);

    // Stored and read back: the same bytes, the roof pointer written as 0;
    // the name keeps its Czech letters.
    const char* czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    std::memset(h.g->cName, 0, sizeof h.g->cName);
    std::memcpy(h.g->cName, czech, std::strlen(czech));
    const std::vector<uint8_t> b = gespeichert(h.g);
    ASSERT_EQ(b.size(), 942u);
    EXPECT_EQ(std::memcmp(b.data(), "GAUBEN-V01.00", 14), 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b[14 + 720 + size_t(i)], 0) << i;
    Handle r;
    ASSERT_EQ(GaubenMakeHandle(&r.g, b.data(), uint32_t(b.size()), dach.d()), 1);
    EXPECT_EQ(r.g->pDach, dach.d());
    EXPECT_EQ(gespeichert(r.g), b) << was;
    EXPECT_STREQ(r.g->cName, czech);
    GAUBE a = *h.g, c = *r.g;
    EXPECT_EQ(std::memcmp(&a, &c, sizeof a), 0) << was;
  }
}

// A roof moved and mirrored takes its dormers and the dormer handles given
// along, by the library's own dormer unit.
TEST(GaubenHandle, RoofTransformationMovesTheDormers) {
  Dach sammler;
  Walmdach dach;
  tGaubenSetup s = setup(1, dach.d());
  Handle h;
  ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
  ASSERT_EQ(Dach32SetzeGauben(dach.d(), 1, &h.g), 1);
  Dach32SetzeDienste(nullptr);
  GAUBE fremd = *h.g;
  GAUBE* liste[] = {h.g, &fremd};
  ASSERT_EQ(Dach32TransformHandle(dach.d(), 2, liste, -1, 0, 0, 1, 20, 0), 1);
  const GAUBE& eigen = Gaube(dach.d(), 0);
  const double x = eigen.dPosX, xg = h.g->dPosX, xf = fremd.dPosX;
  EXPECT_NEAR(x, 1500, 1e-3);
  EXPECT_EQ(eigen.lSpiegeln, 2);
  EXPECT_NEAR(xg, 1500, 1e-3);
  EXPECT_NEAR(xf, 500, 1e-3);  // not a handle of the library: left alone
  // Recomputed, the mirrored dormer finds its face again and fits.
  ASSERT_EQ(BerechneDasDachNeu(dach.d(), 0), 1);
  EXPECT_EQ(Gaube(dach.d(), 0).lFehler, 0);
  EXPECT_EQ(Gaube(dach.d(), 0).bFlaechenOk, 1);
}

// Blocks that are not a serialised dormer, and values that are not dormers
// of this library, are refused.
TEST(GaubenHandle, RefusesDamagedBlocksAndForeignValues) {
  Dach sammler;
  Walmdach dach;
  tGaubenSetup s = setup(0, dach.d());
  Handle h;
  ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
  std::vector<uint8_t> b = gespeichert(h.g);
  struct Fall {
    const char* was;
    std::vector<uint8_t> block;
  };
  std::vector<Fall> faelle;
  faelle.push_back({"cut short", std::vector<uint8_t>(b.begin(), b.end() - 1)});
  faelle.push_back({"too long", b});
  faelle.back().block.push_back(0);
  faelle.push_back({"empty", {}});
  faelle.push_back({"other version", b});
  faelle.back().block[11] = '2';
  faelle.push_back({"no terminator in the version", b});
  faelle.back().block[13] = 'x';
  faelle.push_back({"unknown kind", b});
  faelle.back().block[14] = 9;
  for (const Fall& c : faelle) {
    GAUBE* g = reinterpret_cast<GAUBE*>(1);
    EXPECT_EQ(GaubenMakeHandle(&g, c.block.data(), uint32_t(c.block.size()), dach.d()), 0) << c.was;
    EXPECT_EQ(g, nullptr) << c.was;
  }
  GAUBE* g = nullptr;
  EXPECT_EQ(GaubenMakeHandle(&g, nullptr, 942, dach.d()), 0);
  // A name without its terminator and a window count past the limit are
  // put right.
  std::memset(b.data() + 14 + 16, 'A', 128);
  const int32_t viele = 1 << 30;
  std::memcpy(b.data() + 14 + 484, &viele, 4);
  Handle r;
  ASSERT_EQ(GaubenMakeHandle(&r.g, b.data(), uint32_t(b.size()), nullptr), 1);
  EXPECT_EQ(r.g->cName[127], 0);
  EXPECT_EQ(r.g->lAnzahlFenster, GAUBE_MAX_FENSTER);
  EXPECT_EQ(r.g->pDach, nullptr);
  // Foreign values: a record of the caller's, a freed handle.
  GAUBE fremd = *h.g;
  GAUBE* kopie = nullptr;
  uint32_t n = 942;
  std::vector<uint8_t> puffer(942);
  EXPECT_EQ(GaubenFreeHandle(&fremd), 0);
  EXPECT_EQ(GaubenCopyHandle(&fremd, &kopie), 0);
  EXPECT_EQ(kopie, nullptr);
  EXPECT_EQ(GaubenFromHandle(&fremd, puffer.data(), &n), 0);
  EXPECT_EQ(GaubenTransformHandle(&fremd, 1, 0, 0, 1, 0, 0), 0);
  EXPECT_EQ(GaubenSetupHandle(&s, &fremd), 0);
  EXPECT_EQ(GaubenSetzeAussenwandInfo(0.3f, 1, &fremd), 0);
  EXPECT_EQ(GaubenFreeHandle(nullptr), 0);
  GAUBE* weg = nullptr;
  ASSERT_EQ(GaubenCopyHandle(h.g, &weg), 1);
  EXPECT_EQ(GaubenFreeHandle(weg), 1);
  EXPECT_EQ(GaubenFreeHandle(weg), 0);
  // A buffer smaller than the block is refused.
  n = 941;
  EXPECT_EQ(GaubenFromHandle(h.g, puffer.data(), &n), 0);
  // A kind index outside 0..7 makes nothing.
  tGaubenSetup falsch = setup(8, dach.d());
  GAUBE* neu = reinterpret_cast<GAUBE*>(1);
  EXPECT_EQ(GaubenCreateHandle(&falsch, &neu), 0);
  EXPECT_EQ(neu, nullptr);
  int32_t mn = 0, mx = 0;
  EXPECT_EQ(GaubenHoleAnzahlCursorPunkte(-1, &mn, &mx), 0);
  EXPECT_EQ(GaubenHoleAnzahlCursorPunkte(7, &mn, &mx), 1);
  EXPECT_EQ(mx, 3);
  EXPECT_EQ(GaubenHoleAnzahlCursorPunkte(6, &mn, &mx), 1);
  EXPECT_EQ(mx, 2);
}

// Placement by points: the second point to the left of the first, two
// coincident points, no roof; a copy made from a record (index -1).
TEST(GaubenHandle, PlacementByPoints) {
  Dach sammler;
  Walmdach dach;
  tGaubenSetup s = setup(0, dach.d(), 8.2, -3.2);
  Handle h;
  ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
  const double x = h.g->dPosX, breite = h.g->dBreite;
  EXPECT_NEAR(x, 500, 1e-3);
  EXPECT_NEAR(breite, 320, 1e-3);
  tGaubenSetup t = setup(1, dach.d(), 5, 0);
  Handle k;
  ASSERT_EQ(GaubenCreateHandle(&t, &k.g), 1);
  const double b2 = k.g->dBreite;
  EXPECT_EQ(b2, 50.0);
  // Without a roof nothing is constructed.
  tGaubenSetup ohne = setup(2, nullptr);
  Handle o;
  ASSERT_EQ(GaubenCreateHandle(&ohne, &o.g), 1);
  const double neigung = o.g->dDachneigung;
  EXPECT_EQ(neigung, 38.0);
  EXPECT_EQ(o.g->lVaterFlaeche, -1);
  // Index -1: a copy of the record handed in, which stays as it was.
  tGaubenSetup kopie = setup(-1, dach.d());
  GAUBE* vorlage = h.g;
  const GAUBE vorher = *h.g;
  GAUBE* ziel = vorlage;
  ASSERT_EQ(GaubenCreateHandle(&kopie, &ziel), 1);
  EXPECT_NE(ziel, vorlage);
  EXPECT_EQ(std::memcmp(&vorher, vorlage, sizeof vorher), 0);
  EXPECT_EQ(ziel->lTyp, 1);
  GaubenFreeHandle(ziel);
  GAUBE* leer = nullptr;
  EXPECT_EQ(GaubenCreateHandle(&kopie, &leer), 0);
}

// The dormer check names a rejected input with its text; the outer wall
// info marks the roof.
TEST(GaubenHandle, CheckReportsTheRejection) {
  Dach sammler;
  Walmdach dach;
  tGaubenSetup s = setup(0, dach.d());
  Handle h;
  ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
  h.g->lAnzahlFenster = 4;
  char titel[GAUBE_TEXT_GROESSE], text[GAUBE_TEXT_GROESSE];
  EXPECT_EQ(bGaubenFehler(h.g, 61000, titel, text), 1);
  EXPECT_EQ(h.g->lFehler, 4);
  EXPECT_EQ(std::string(text), plat::Utf8ToSingleByte(1250, "Okna se svou šířkou do vikýře nevejdou!"));
  h.g->lAnzahlFenster = 1;
  h.g->dFensterBreite = 400;
  EXPECT_EQ(bGaubenFehler(h.g, 61000, titel, text), 1);
  EXPECT_EQ(std::string(text), plat::Utf8ToSingleByte(1250, "Okno se svou šířkou do vikýře nevejde! "));
  EXPECT_EQ(lGaubenFehlerTextId(4, 1), 61864);
  EXPECT_EQ(lGaubenFehlerTextId(4, 2), 61865);
  EXPECT_EQ(lGaubenFehlerTextId(17, 0), 61884);
  EXPECT_EQ(lGaubenFehlerTextId(10, 0), 0);
  dach.d()->NeuBerechnen = 0;
  EXPECT_EQ(GaubenSetzeAussenwandInfo(0.365f, 1, h.g), 1);
  const double dicke = h.g->dAussenwanddicke;
  EXPECT_NEAR(dicke, 36.5, 1e-4);
  EXPECT_EQ(h.g->lAussenwandInfo, 1);
  EXPECT_EQ(dach.d()->NeuBerechnen, 1);
}

// Degenerate sizes and values that are no numbers build nothing and say why,
// for every kind; the placing outline then gives nothing.
TEST(GaubenHandle, DegenerateSizesGiveClearErrors) {
  struct Fall {
    const char* was;
    void (*setzen)(GAUBE&);
  };
  const Fall faelle[] = {
      {"no width", [](GAUBE& g) { g.dBreite = g.lTyp == GAUBE_TERRASSE ? std::nan("") : 0; }},
      {"negative width", [](GAUBE& g) { g.dBreite = g.lTyp == GAUBE_TERRASSE ? -INFINITY : -320; }},
      {"width not a number", [](GAUBE& g) { g.dBreite = std::nan(""); }},
      {"height not a number", [](GAUBE& g) { g.dHoehe = std::nan(""); }},
      {"infinite overhang", [](GAUBE& g) { g.dUeberstand = INFINITY; }},
      {"huge slope", [](GAUBE& g) { g.dNeigung = 1e300; }},
  };
  for (int32_t typ = 0; typ < 8; ++typ) {
    for (const Fall& c : faelle) {
      Dach sammler;
      Walmdach dach;
      tGaubenSetup s = setup(typ, dach.d());
      Handle h;
      ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
      c.setzen(*h.g);
      char titel[GAUBE_TEXT_GROESSE], text[GAUBE_TEXT_GROESSE];
      EXPECT_EQ(bGaubenFehler(h.g, 0, titel, text), 1) << typ << " " << c.was;
      EXPECT_EQ(h.g->lFehler, 15) << typ << " " << c.was;
      EXPECT_EQ(text, plat::Utf8ToSingleByte(1250, "Nepřípustné zadání, zadejte hodnotu větší než 0!"));
      GaubenSetzen(dach.d(), {*h.g});
      ASSERT_EQ(BerechneDasDachNeu(dach.d(), 0), 1);
      for (int32_t art : {GAUBE_FLAECHE, OEFFNUNG_EINDECKUNG, OEFFNUNG_KONSTRUKTION})
        EXPECT_TRUE(GaubenFlaechen(dach.d(), art, 0).empty()) << typ << " " << c.was;
      lmobjtyp* o = nullptr;
      EXPECT_EQ(GaubenErzeugen(h.g, dach.d(), &o, nullptr, 0), 0) << typ << " " << c.was;
      EXPECT_EQ(o, nullptr);
      tGaubenWaende W{};
      EXPECT_EQ(GaubenWaendeBerechnen(h.g, &W), 1);
      EXPECT_EQ(W.Front.lAnzahl, 0);
      GaubenHeapFreeWaende(&W);
    }
  }
  // A cursor outline of a dormer without width gives nothing to draw.
  Dach sammler;
  Walmdach dach;
  tGaubenSetup s = setup(0, dach.d());
  Handle h;
  ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
  tGaubenSetup c = setup(0, dach.d(), 6, 3);
  c.lAnzahlPunkte = 1;
  h.g->dBreite = 0;
  int32_t np = 0, ns = 0, ok = -1;
  int32_t* zahlen = nullptr;
  float* punkte = nullptr;
  EXPECT_EQ(GaubenFuelleCursor(&c, h.g, &np, &ns, &zahlen, &punkte, &ok), 0);
  EXPECT_EQ(zahlen, nullptr);
  EXPECT_EQ(ok, 1);
}

// Texture names per kind, Czech text kept byte for byte.
TEST(GaubenHandle, TextureNames) {
  const char* czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  const char* namen[2] = {czech, "tasky.bmp"};
  GaubenSetTexture(3, namen, 2);
  ASSERT_NE(cGaubenTextur(3, 0), nullptr);
  EXPECT_STREQ(cGaubenTextur(3, 0), czech);
  EXPECT_STREQ(cGaubenTextur(3, 1), "tasky.bmp");
  const char* jeden[1] = {"x"};
  GaubenSetTexture(3, jeden, 1);
  EXPECT_STREQ(cGaubenTextur(3, 0), czech);
  GaubenSetTexture(8, namen, 2);
  EXPECT_EQ(cGaubenTextur(8, 0), nullptr);
  GaubenFreeAll();
  EXPECT_EQ(cGaubenTextur(3, 0), nullptr);
}

// The placing outline: segments of the outline faces less the edges the
// kind leaves out, the record as it was afterwards.
TEST(GaubenHandle, PlacingOutline) {
  for (int32_t typ = 0; typ < 8; ++typ) {
    Dach sammler;
    Walmdach dach;
    tGaubenSetup s = setup(typ, dach.d());
    Handle h;
    ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
    const GAUBE vorher = *h.g;
    tGaubenSetup cursor = setup(typ, dach.d(), 6.0, 3.0);
    int32_t np = -1, ns = -1, ok = -1;
    int32_t* zahlen = nullptr;
    float* punkte = nullptr;
    ASSERT_EQ(GaubenFuelleCursor(&cursor, h.g, &np, &ns, &zahlen, &punkte, &ok), 1) << typ;
    EXPECT_EQ(ok, 0) << typ;
    EXPECT_EQ(np, 2 * ns) << typ;
    EXPECT_GT(ns, 2) << typ;
    for (int32_t i = 0; i < ns; ++i) EXPECT_EQ(zahlen[i], 2);
    // The outline lies around the cursor's place, in metres.
    for (int32_t i = 0; i < np; ++i) {
      EXPECT_GT(punkte[2 * i], 3.0f) << typ;
      EXPECT_LT(punkte[2 * i], 12.0f) << typ;
      EXPECT_TRUE(std::isfinite(punkte[2 * i + 1])) << typ;
    }
    EXPECT_EQ(std::memcmp(&vorher, h.g, sizeof vorher), 0) << typ << ": the outline changed the record";
    EXPECT_EQ(GaubenHeapFreeCursor(&np, ns, &zahlen, &punkte), 1);
    EXPECT_EQ(np, 0);
    EXPECT_EQ(zahlen, nullptr);
    EXPECT_EQ(punkte, nullptr);
  }
  // The shed dormer's outline: the roof face (4 edges) and the hole (4
  // edges), less edge 2 of its second face.
  Dach sammler;
  Walmdach dach;
  tGaubenSetup s = setup(0, dach.d());
  Handle h;
  ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
  int32_t np = 0, ns = 0, ok = -1;
  int32_t* zahlen = nullptr;
  float* punkte = nullptr;
  ASSERT_EQ(GaubenFuelleCursor(&s, h.g, &np, &ns, &zahlen, &punkte, &ok), 1);
  EXPECT_EQ(ns, 7);
  GaubenHeapFreeCursor(&np, ns, &zahlen, &punkte);
  // No roof: nothing, the flag untouched.
  tGaubenSetup ohne = setup(0, nullptr);
  ok = 7;
  EXPECT_EQ(GaubenFuelleCursor(&ohne, h.g, &np, &ns, &zahlen, &punkte, &ok), 0);
  EXPECT_EQ(ok, 7);
  // Across the eaves the flag says it does not fit.
  tGaubenSetup vorne = setup(0, dach.d());
  vorne.fPunkte[1] = vorne.fPunkte[3] = -1.0f;
  ASSERT_EQ(GaubenFuelleCursor(&vorne, h.g, &np, &ns, &zahlen, &punkte, &ok), 1);
  EXPECT_EQ(ok, 1);
  GaubenHeapFreeCursor(&np, ns, &zahlen, &punkte);
  np = 0;
  EXPECT_EQ(GaubenHeapFreeCursor(&np, 0, &zahlen, &punkte), 1);
}

// The walls: left, right and front with the window data, in metres from
// the dormer's base; a dormer across the eaves has its side walls trimmed
// at the eaves line.
TEST(GaubenHandle, WallsForThePlan) {
  Dach sammler;
  Walmdach dach;
  tGaubenSetup s = setup(0, dach.d());
  Handle h;
  ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
  tGaubenWaende W{};
  ASSERT_EQ(GaubenWaendeBerechnen(h.g, &W), 1);
  EXPECT_EQ(W.Links.lAnzahl, 3);
  EXPECT_EQ(W.Rechts.lAnzahl, 3);
  EXPECT_GE(W.Front.lAnzahl, 4);
  EXPECT_EQ(W.lAnzahlFenster, 2);
  EXPECT_NEAR(W.fFensterBreite, 1.1f, 1e-6);
  EXPECT_NEAR(W.fFensterRand, 1.0f / 3, 1e-6);
  EXPECT_NEAR(W.fUrsprungX, 5.0f, 1e-4);
  EXPECT_NEAR(W.fUrsprungY, 0.5f, 1e-4);
  EXPECT_NEAR(W.fAchseX, 1.0f, 1e-6);
  // The left wall stands at x = 5 m, the right one at 8.2 m.
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(W.Links.pAussen[3 * k], 5.0f, 1e-4);
    EXPECT_NEAR(W.Rechts.pAussen[3 * k], 8.2f, 1e-4);
  }
  EXPECT_EQ(GaubenHeapFreeWaende(&W), 1);
  EXPECT_EQ(W.Front.pAussen, nullptr);
  EXPECT_EQ(GaubenHeapFreeWaende(nullptr), 0);
  // Windows not allowed: none reported, whatever the count says.
  h.g->bMitFenster = 0;
  h.g->dWanddicke = 0;
  ASSERT_EQ(GaubenWaendeBerechnen(h.g, &W), 1);
  EXPECT_EQ(W.lAnzahlFenster, 0);
  GaubenHeapFreeWaende(&W);
  // A gabled dormer reaching 60 cm over the eaves (at y = -50 cm).
  GAUBE g = GaubeNeu(GAUBE_STEHEND, 500, -60);
  g.lVaterFlaeche = vorderflaeche(dach.d());
  g.pDach = dach.d();
  GAUBE* vorn = nullptr;
  std::vector<uint8_t> b(942);
  std::memcpy(b.data(), "GAUBEN-V01.00", 14);
  std::memcpy(b.data() + 14, &g, sizeof g);
  ASSERT_EQ(GaubenMakeHandle(&vorn, b.data(), 942, dach.d()), 1);
  ASSERT_EQ(GaubenWaendeBerechnen(vorn, &W), 1);
  ASSERT_EQ(W.Links.lAnzahl, 3);
  EXPECT_NEAR(W.Links.pAussen[1], -0.5f, 1e-4);
  EXPECT_NEAR(W.Rechts.pAussen[3 * 2 + 1], -0.5f, 1e-4);
  GaubenHeapFreeWaende(&W);
  GaubenFreeHandle(vorn);
  EXPECT_EQ(GaubenWaendeBerechnen(nullptr, &W), 0);
}

// Each kind's 3D object in the roof and as a preview: closed slabs with
// finite corners, one object with the seven dormer materials.
TEST(GaubenAusgabe, EveryKindAsClosedSlabs) {
  for (int32_t typ = 0; typ < 8; ++typ) {
    Dach sammler;
    Walmdach dach;
    tGaubenSetup s = setup(typ, dach.d());
    Handle h;
    ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1) << typ;
    for (int32_t vorschau = 0; vorschau < 2; ++vorschau) {
      const std::string was = "kind " + std::to_string(typ) + (vorschau ? " preview" : "");
      Pools p;
      int32_t err = 0;
      if (vorschau)
        GaubePolyBerechnen(h.g, nullptr, &p.nk, &p.k, &p.ne, &p.e, &err);
      else
        GaubenPolygoneErzeugen(h.g, 0, dach.d(), &p.nk, &p.k, &p.ne, &p.e, &err);
      ASSERT_EQ(err, 0) << was;
      EXPECT_GE(p.ne, vorschau ? 3 : 1) << was;
      std::set<int32_t> arten;
      for (int32_t i = 0; i < p.ne; ++i) {
        arten.insert(p.e[i].lTyp);
        EXPECT_EQ(ElementGeschlossen(p, i), "") << was << " element " << i << " of type " << p.e[i].lTyp;
      }
      // The covering: curved bands, a terrace's edge strips (in the roof) or
      // its turned-over opening (preview), or the roof faces.
      const int32_t deckung = typ == 5 || typ == 6 ? 57 : typ == 7 && vorschau ? 78 : 21;
      EXPECT_TRUE(arten.count(deckung)) << was;
      if (vorschau) {
        EXPECT_TRUE(arten.count(54)) << was;
      }
    }
    dvis_record(1);
    lmobjtyp* objekt = nullptr;
    EXPECT_EQ(GaubenErzeugen(h.g, dach.d(), &objekt, nullptr, 0), 1) << typ;
    const std::string log = dvis_recorded();
    dvis_record(0);
    EXPECT_NE(log.find("lmGenSlapsObjExt("), std::string::npos) << log;
    EXPECT_NE(log.find("7 materials) = 1"), std::string::npos) << log;
    ASSERT_NE(objekt, nullptr) << typ;
    LmObjInfo info{};
    EXPECT_EQ(lmGetObjInfo(objekt, &info), 1);
    EXPECT_NE(info.hasGeometry, 0);
    lmDelObj(&objekt);
    lmobjtyp* probe = nullptr;
    EXPECT_EQ(GaubenErzeugen(h.g, nullptr, &probe, nullptr, 1), 1) << typ;
    EXPECT_NE(probe, nullptr);
    lmDelObj(&probe);
  }
}

// The preview of a steep shed dormer shows a roof of 80 degrees and leaves
// the user's slope alone; designvis refusing the slabs is a failure.
TEST(GaubenAusgabe, PreviewKeepsTheRecordAndFailuresAreReported) {
  Dach sammler;
  Walmdach dach;
  tGaubenSetup s = setup(0, dach.d());
  Handle h;
  ASSERT_EQ(GaubenCreateHandle(&s, &h.g), 1);
  h.g->dNeigung = 70;
  const GAUBE vorher = *h.g;
  lmobjtyp* o = nullptr;
  EXPECT_EQ(GaubenErzeugen(h.g, nullptr, &o, nullptr, 1), 1);
  lmDelObj(&o);
  const double n = h.g->dNeigung;
  EXPECT_EQ(n, 70.0);
  GAUBE nachher = *h.g;
  nachher.pDach = vorher.pDach;
  EXPECT_EQ(std::memcmp(&vorher, &nachher, sizeof vorher), 0);
  // An element whose corners are not numbers: designvis makes no object.
  Pools p;
  tPolyElement* e = pPolyElementAnlegen(21, nullptr, 1, 1, 1, &p.ne, &p.e);
  ASSERT_NE(e, nullptr);
  GeoMatEinheit(&p.e[0].tTrans);
  p.e[0].lAnzahlPunkte = 3;
  for (int k = 0; k < 3; ++k) {
    tPolyKoor* c = pPolyKoorZeiger(k, &p.k);
    ASSERT_NE(c, nullptr);
    const double x = k == 1 ? std::nan("") : double(k);
    *c = tPolyKoor{{x, double(k == 2), 0}, {x, double(k == 2), 1}, 1, 1};
  }
  p.nk = 3;
  Meldungen();
  int32_t err = 0;
  GaubeSlapsErzeugen(&p.ne, &p.e, &p.nk, &p.k, 0, nullptr, h.g, nullptr, nullptr, &err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(Meldungen(), std::vector<std::string>{"Tvorba desek: chyba lmGenSlapsObj"});
  // No record: nothing.
  EXPECT_EQ(GaubenErzeugen(nullptr, dach.d(), nullptr, nullptr, 0), 0);
}

// The dormer materials as handed over, and the covering of a transparent
// dormer.
TEST(GaubenAusgabe, MaterialsAndSlabValues) {
  LmMaterial m[7];
  int32_t marken[7] = {1, 1, 1, 1, 1, 1, 1};
  SlapMaterialListe l{7, m, marken};
  EXPECT_EQ(GaubenGetMaterials(0, &l), 7);
  EXPECT_EQ(m[4].transparency, 0.35f);
  EXPECT_EQ(m[4].factors[1], 0.99f);
  EXPECT_EQ(m[0].textureSwitch, 1);
  EXPECT_EQ(m[2].texture, 2);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(marken[i], 0);
  SlapMaterialListe zaehlen{0, nullptr, nullptr};
  EXPECT_EQ(GaubenGetMaterials(1, &zaehlen), 7);
  EXPECT_EQ(zaehlen.lAnzahl, 7);
  const LmMaterial t = SlapTransparenteEindeckung();
  EXPECT_EQ(t.color[0], 0.9f);
  EXPECT_EQ(t.transparency, 0.4f);
  EXPECT_EQ(t.exponent, 3.0f);
  EXPECT_EQ(t.textureSwitch, 1);
  GaubenSlapWerte v;
  lGaubenSlapArt(60, &v);
  EXPECT_EQ(v.bUmgekehrt, 1);
  lGaubenSlapArt(21, &v);
  EXPECT_EQ(v.lFlags, 0x11);
  EXPECT_EQ(v.fSv, -0.015f);
  lGaubenSlapArt(4711, &v);
  EXPECT_EQ(v.lFlags, 3);
  EXPECT_EQ(v.lMaterial, 0);
}

}  // namespace
