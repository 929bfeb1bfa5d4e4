// A computed roof's 3D output: the stages to the host's callback, the
// one-shot object, the openings' holes and reveals, the materials.
#include <cmath>
#include <vector>

#include "dormer_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"
#include "roof_output.h"

namespace {

struct Gesehen {
  int32_t anzahl = 0;
  std::vector<int32_t> ecken, material, flags, loecher;
};
Gesehen gGesehen;
int32_t merken(void* benutzer, const void* p) {
  EXPECT_EQ(benutzer, &gGesehen);
  const auto* s = static_cast<const DachSlap*>(p);
  ++gGesehen.anzahl;
  gGesehen.ecken.push_back(s->count);
  gGesehen.material.push_back(s->material);
  gGesehen.flags.push_back(s->flags);
  gGesehen.loecher.push_back(s->holeCount);
  return 1;
}

struct Rueckruf {
  Rueckruf() {
    gGesehen = Gesehen{};
    DachSetSlapCallback(&gGesehen, merken);
  }
  ~Rueckruf() { DachSetSlapCallback(nullptr, nullptr); }
};

// An opening with its four outlines, x, y, z and an unread word per point
// (metres).
struct Oeffnung {
  std::vector<float> p1, p2, p3, p4;
  DachOeffnungsUmriss u1{}, u2{}, u3{}, u4{};
  DACH_Oeffnung o{};
  Oeffnung(int32_t flaeche, int32_t futter, int32_t n1 = 4, int32_t n2 = 4) {
    auto fuellen = [](std::vector<float>& v, int32_t n, float z) {
      for (int32_t k = 0; k < n; ++k) {
        const float x = 4 + (k == 1 || k == 2 ? 1.f : 0.f), y = 1 + (k >= 2 ? 1.f : 0.f);
        v.insert(v.end(), {x, y, z, 0});
      }
    };
    fuellen(p1, n1, 3.1f);
    fuellen(p2, n2, 3.0f);
    fuellen(p3, n1, 2.8f);
    fuellen(p4, n2, 2.7f);
    u1 = {n1, p1.data()};
    u2 = {n2, p2.data()};
    u3 = {n1, p3.data()};
    u4 = {n2, p4.data()};
    o = DACH_Oeffnung{flaeche, futter, 1, &u1, &u2, &u3, &u4, 0};
  }
};

TEST(DachSlapsStufen, StagesBeforeAnyStartDoNothing) {
  Rueckruf r;
  Walmdach d;
  EXPECT_EQ(DachMitOeffnungenErzeugenEindeckung(d.d(), 0, nullptr), 0);
  EXPECT_EQ(DachMitOeffnungenErzeugenFensterLaibung(d.d(), 0, nullptr), 0);
  EXPECT_EQ(gGesehen.anzahl, 0);
}

// A roof with a shed dormer and one opening: the covering stage hands over
// the dormer's layers, the reveal stage the opening's reveal (material 1,
// four corners); without timber the timber stage has nothing. The dormer
// goes back to the caller with the roof as its owner.
TEST(DachSlapsStufen, EachStageItsKinds) {
  Rueckruf r;
  Dach sammler;
  Walmdach d;
  GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 500, 50);
  GAUBE* gauben[] = {&g};
  Oeffnung o(2, -1);
  int32_t kopiert = 0;
  uint32_t flags = 7;
  ASSERT_EQ(DachMitOeffnungenErzeugenStart(d.d(), 1, &o.o, 1, gauben, &kopiert, 0, 0, &flags), 1);
  EXPECT_EQ(kopiert, 1);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(g.pDach, nullptr);
  EXPECT_EQ(DachMitOeffnungenErzeugenEindeckung(d.d(), 1, &o.o), 1);
  const int32_t deckung = gGesehen.anzahl;
  EXPECT_GT(deckung, 0);
  EXPECT_EQ(DachMitOeffnungenErzeugenHolzkonstruktion(d.d(), 1, &o.o), 1);
  EXPECT_EQ(gGesehen.anzahl, deckung);
  EXPECT_EQ(DachMitOeffnungenErzeugenFensterLaibung(d.d(), 1, &o.o), 1);
  ASSERT_EQ(gGesehen.anzahl, deckung + 1);
  EXPECT_EQ(gGesehen.ecken.back(), 4);
  EXPECT_EQ(gGesehen.material.back(), 1);
  EXPECT_EQ(gGesehen.flags.back(), 0);
  EXPECT_EQ(gGesehen.loecher.back(), 0);
  EXPECT_EQ(DachMitOeffnungenErzeugenEnde(d.d(), kopiert, 1, gauben), 1);
  EXPECT_EQ(g.pDach, d.d());
  EXPECT_EQ(g.lFehler, 0);
  EXPECT_EQ(DachMitOeffnungenErzeugenEindeckung(d.d(), 1, &o.o), 0);
}

// The one-shot output makes one designvis object; mode 5 outputs the roof as
// last computed and keeps the output kind.
TEST(DachSlapsStufen, OneShotObjectAndModeFive) {
  Dach sammler;
  Walmdach d;
  GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 500, 50);
  GAUBE* gauben[] = {&g};
  lmobjtyp* o = nullptr;
  uint32_t flags = 0;
  ASSERT_EQ(DachMitOeffnungenErzeugen(d.d(), &o, nullptr, 0, nullptr, 1, gauben, 0, 0, &flags), 1);
  ASSERT_NE(o, nullptr);
  LmObjInfo info{};
  ASSERT_NE(lmGetObjInfo(o, &info), 0);
  EXPECT_GT(info.faces, 0);
  lmDelObj(&o);
  d.d()->Generelles.Ausgabeart = 1;
  ASSERT_EQ(DachMitOeffnungenErzeugen(d.d(), &o, nullptr, 0, nullptr, 1, gauben, 0, 5, &flags), 1);
  EXPECT_EQ(d.d()->Generelles.Ausgabeart, 1);
  EXPECT_EQ(d.d()->NeuBerechnen, 0);
  if (o) lmDelObj(&o);
}

// Holes from the host's openings, matched on the element's number: covering
// kinds by the covering face, the lining by the lining face.
TEST(DachSlapsStufen, HolesFromOpenings) {
  struct Fall {
    const char* was;
    int32_t typ, nummer, flaeche, futter, n1, n2, anzahl;
    int32_t loecher, ecken;  // hole entries, corners of the first
  };
  const Fall faelle[] = {
      {"covering", 21, 2, 2, -1, 4, 4, 1, 1, 4},
      {"battens", 34, 2, 2, -1, 4, 4, 1, 1, 4},
      {"other face", 21, 3, 2, -1, 4, 4, 1, 0, 0},
      {"counts differ", 21, 2, 2, -1, 3, 4, 1, 1, 0},
      {"lining by its face", 22, 5, 2, 5, 4, 4, 1, 1, 4},
      {"lining of an empty record", 22, 5, -1, 5, 4, 4, 1, 1, 0},
      {"gutter", 23, 2, 2, -1, 4, 4, 1, 0, 0},
      {"no number", 21, -1, -1, -1, 4, 4, 1, 0, 0},
      {"201 openings", 21, 2, 2, -1, 4, 4, 201, 200, 4},
  };
  for (const Fall& c : faelle) {
    Oeffnung o(c.flaeche, c.futter, c.n1, c.n2);
    const std::vector<DACH_Oeffnung> feld(size_t(c.anzahl), o.o);
    tPolyElement e{};
    e.lTyp = c.typ;
    e.lNummer = c.nummer;
    for (int k = 0; k < 3; ++k) e.tTrans.dR[4 * k] = 1;
    DachSlap s{};
    int32_t err = 0;
    SlapLoecherAusOeffnungen(c.anzahl, feld.data(), &e, &s, 0.01f, 0.01f, &err);
    EXPECT_EQ(err, 0) << c.was;
    EXPECT_EQ(s.holeCount, c.loecher) << c.was;
    if (s.holeCount > 0) {
      EXPECT_EQ(s.holes[0].count, c.ecken) << c.was;
      if (c.ecken > 0) {
        EXPECT_FLOAT_EQ(s.holes[0].points[1].a[0], 5) << c.was;
        EXPECT_FLOAT_EQ(s.holes[0].points[1].uvA[0], 5) << c.was;  // 500 cm times 0.01
      }
    }
    SlapFreigeben(&s);
  }
}

// A stage whose slab cannot be built keeps its failure, callback or not.
TEST(DachSlapsStufen, AFailedSlabStaysAFailure) {
  Rueckruf r;
  Dach sammler;
  Walmdach d;
  int32_t ne = 0, nk = 0;
  tPolyElement* e = nullptr;
  tPolyKoor* k = nullptr;
  ASSERT_NE(pPolyKoorZeiger(0, &k), nullptr);
  nk = 1;
  tPolyElement* el = pPolyElementAnlegen(21, nullptr, 1, 1, 1, &ne, &e);
  ASSERT_NE(el, nullptr);
  el->lErsterPunkt = 0;
  el->lAnzahlPunkte = 5;  // four beyond the pool
  int32_t err = 0;
  DachSlapsEindeckungErzeugen(&ne, &e, &nk, &k, 0, nullptr, d.d(), &err);
  EXPECT_NE(err, 0);
  PolyElementeFreigeben(&nk, &k, &ne, &e);
}

TEST(DachSlapsStufen, UsedMaterialFollowsTheCovering) {
  struct Fall {
    int32_t transparent, vereinfacht;
    float durchsicht;
  };
  for (const Fall& c : {Fall{0, 0, 0}, Fall{1, 0, 0.4f}, Fall{1, 1, 0}}) {
    Walmdach d;
    d.d()->Generelles.EindeckungTransparent = c.transparent;
    d.d()->OhneGaubenOeffnungen = c.vereinfacht;
    int32_t n = 0;
    const LmMaterial* m = nullptr;
    ASSERT_EQ(DachGetUsedMaterial(d.d(), &n, &m), 1);
    ASSERT_EQ(n, 7);
    EXPECT_FLOAT_EQ(m[0].transparency, c.durchsicht);
  }
}

}  // namespace

namespace {

// An element with fewer than three coordinates still gives a slab with
// that many corners.
TEST(DachSlapsStufen, ShortElementsGiveShortSlabs) {
  Rueckruf r;
  Walmdach d;
  int32_t ne = 0, nk = 0;
  tPolyElement* e = nullptr;
  tPolyKoor* k = nullptr;
  for (int32_t j = 0; j < 2; ++j) ASSERT_NE(pPolyKoorZeiger(j, &k), nullptr);
  nk = 2;
  tPolyElement* el = pPolyElementAnlegen(21, nullptr, 1, 1, 1, &ne, &e);
  ASSERT_NE(el, nullptr);
  el->lErsterPunkt = 0;
  el->lAnzahlPunkte = 2;
  int32_t err = 0;
  DachSlapsEindeckungErzeugen(&ne, &e, &nk, &k, 0, nullptr, d.d(), &err);
  EXPECT_EQ(err, 0);
  ASSERT_EQ(gGesehen.anzahl, 1);
  EXPECT_EQ(gGesehen.ecken[0], 2);
  EXPECT_EQ(gGesehen.flags[0], 0x11);
  PolyElementeFreigeben(&nk, &k, &ne, &e);
}

}  // namespace
