// A host's view of the dormers: the library loaded by name, a roof with one
// dormer of each kind made through its entries, the dormers' 3D objects
// drawn in two fixed views against reviewed pictures, and the dormers kept
// byte for byte through storing and reading back.
#include <dlfcn.h>

#include <QImage>
#include <QString>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "holz.h"
#include "gtest/gtest.h"
#include "loaded_library.h"
#include "roof_fixture.h"
#include "libs/designvis/include/designvis.h"
#include "roofgenx.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"
#include "platform/text/numtext.h"

namespace {

struct Bibliothek : GeladeneBibliothek {
  // The roof and dormer handle entries every host takes.
  struct Griffe {
    int32_t (*dachNeu)(int32_t, const float*, DACH_Struktur**);
    int32_t (*dachFrei)(DACH_Struktur**);
    int32_t (*neu)(const tGaubenSetup*, GAUBE**);
    int32_t (*frei)(GAUBE*);
  };
  Griffe griffe() {
    return {bind<decltype(Griffe::dachNeu)>("Dach32CreateHandle"), bind<decltype(Griffe::dachFrei)>("Dach32FreeHandle"),
            bind<decltype(Griffe::neu)>("GaubenCreateHandle"), bind<decltype(Griffe::frei)>("GaubenFreeHandle")};
  }
};

TEST(GaubenBibliothek, OneDormerOfEachKindThroughTheLoadedLibrary) {
  Bibliothek lib;
  ASSERT_NE(lib.so, nullptr) << dlerror();
  const auto [dachNeu, dachFrei, neu, frei] = lib.griffe();
  auto speichern = lib.bind<int32_t (*)(GAUBE*, void*, uint32_t*)>("GaubenFromHandle");
  auto lesen = lib.bind<int32_t (*)(GAUBE**, const void*, uint32_t, DACH_Struktur*)>("GaubenMakeHandle");
  auto setzen = lib.bind<int32_t (*)(DACH_Struktur*, int32_t, GAUBE* const*)>("Dach32SetzeGauben");
  auto holen = lib.bind<int32_t (*)(DACH_Struktur*, int32_t, GAUBE**)>("Dach32HoleGaube");
  auto erzeugen = lib.bind<int32_t (*)(GAUBE*, DACH_Struktur*, void*, void*, int32_t)>("GaubenErzeugen");
  for (const char* name : {"GaubenSetupHandle", "GaubenCopyHandle", "GaubenTransformHandle", "bGaubenFehler",
                           "GaubenFuelleCursor", "GaubenHeapFreeCursor", "GaubenWaendeBerechnen",
                           "GaubenHeapFreeWaende", "GaubenSetzeAussenwandInfo", "GaubenMsgTeilweiseAusserhalb",
                           "GaubenHoleAnzahlCursorPunkte", "GaubenSetTexture", "GaubenFreeAll"})
    EXPECT_NE(dlsym(lib.so, name), nullptr) << name;
  ASSERT_TRUE(dachNeu && dachFrei && neu && frei && speichern && lesen && setzen && holen && erzeugen);

  // A 30 m × 12 m hip roof: four dormers on its front face, four on its
  // back face, 2 m wide (the bat-wing's wings 2 m more on each side).
  const float xy[] = {0, 0, 30, 0, 30, 12, 0, 12};
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(dachNeu(4, xy, &dach), 1);
  std::vector<GAUBE*> gauben;
  for (int32_t typ = 0; typ < 8; ++typ) {
    const bool vorne = typ < 4;
    const float x = vorne ? 7.0f + 4.5f * float(typ) : 25.0f - 4.5f * float(typ - 4);
    tGaubenSetup s{};
    s.lTyp = typ == 3 ? 6 : typ == 6 ? 3 : typ;  // the bat-wing in front, in the middle
    s.lFlaeche = vorne ? 0 : 2;
    s.lAnzahlPunkte = s.lTyp == 7 ? 3 : 2;
    const float y = vorne ? 0.5f : 11.5f, d = vorne ? 2.0f : -2.0f;
    const float p[6] = {x, y, x + d, y, x, vorne ? 2.0f : 10.0f};
    std::memcpy(s.fPunkte, p, sizeof p);
    s.pDach = dach;
    GAUBE* g = nullptr;
    ASSERT_EQ(neu(&s, &g), 1) << "kind " << s.lTyp;
    gauben.push_back(g);
  }
  ASSERT_EQ(setzen(dach, int32_t(gauben.size()), gauben.data()), 1);

  // The dormers' objects, drawn together.
  std::vector<lmobjtyp*> objekte;
  std::vector<lmiobjtyp*> liste;
  for (GAUBE* g : gauben) {
    lmobjtyp* o = nullptr;
    ASSERT_EQ(erzeugen(g, dach, &o, nullptr, 0), 1);
    ASSERT_NE(o, nullptr);
    objekte.push_back(o);
    lmiobjtyp* i = nullptr;
    ASSERT_NE(lmMakeIObj(o, 0, nullptr, 0, 0, 1, 0, nullptr, &i), 0);
    liste.push_back(i);
  }
  liste.push_back(nullptr);
  TestTempDir dir("dormers");
  const struct {
    const char* name;
    int32_t view, mode;
  } ansichten[] = {{"dormers_axonometric", DV_VIEW_AXONOMETRIC, DV_DRAW_OUTLINED},
                   {"dormers_plan", DV_VIEW_PLAN, DV_DRAW_WIRE}};
  for (const auto& a : ansichten) {
    const std::string out = dir / (std::string(a.name) + ".png");
    ASSERT_EQ(dvis_project_png(liste.data(), a.view, a.mode, 480, 240, out.c_str()), 0) << a.name;
    QImage bild(QString::fromStdString(out));
    ASSERT_FALSE(bild.isNull());
    EXPECT_TRUE(testimage::ImageMatchesReference(bild, std::string(AD_TEST_DATA_DIR) + "/" + a.name + ".png"))
        << a.name;
  }
  for (lmiobjtyp*& i : liste)
    if (i) lmDelIObj(&i, nullptr);
  for (lmobjtyp*& o : objekte) lmDelObj(&o);

  // The roof's dormers stored and read back: the same bytes.
  for (int32_t i = 0; i < 8; ++i) {
    GAUBE* g = nullptr;
    ASSERT_EQ(holen(dach, i, &g), 1);
    std::vector<uint8_t> a(942), b(942);
    uint32_t n = 942;
    ASSERT_EQ(speichern(g, a.data(), &n), 1);
    EXPECT_EQ(n, 942u);
    GAUBE* r = nullptr;
    ASSERT_EQ(lesen(&r, a.data(), n, dach), 1);
    n = 942;
    ASSERT_EQ(speichern(r, b.data(), &n), 1);
    EXPECT_EQ(a, b) << "dormer " << i;
    frei(r);
    frei(g);
  }
  for (GAUBE* g : gauben) EXPECT_EQ(frei(g), 1);
  EXPECT_EQ(dachFrei(&dach), 1);
}

}  // namespace

namespace {

// The roof's covering faces and its plan contour as text: per face its
// kind, parent, dormer and corners (cm, one decimal), then the contour's
// corners.
std::string FlaechenUndKontur(const DACH_Struktur* d) {
  std::string s;
  char z[160];
  const DachGeometrie& g = *d->Eindeckung;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    const Dachflaeche& f = g.Flaechen[i];
    std::snprintf(z, sizeof z, "face %d kind %d parent %d dormer %d corners %d\n", i, f.Typ, f.Vater, f.Gaube,
                  f.AnzahlKanten);
    s += z;
    for (int32_t k = 0; k < f.AnzahlKanten; ++k) {
      const Dachpunkt& p = g.Punkte[g.Kanten[f.ErsteKante + k].Anfang];
      // The reviewed faces' point, whatever the test's locale.
      s += "  " + plat::NumFixed(p.X + 0.0, 1) + " " + plat::NumFixed(p.Y + 0.0, 1) + " " +
           plat::NumFixed(p.Z + 0.0, 1) + "\n";
    }
  }
  std::snprintf(z, sizeof z, "contour %d\n", d->AnzahlGrundriss);
  s += z;
  for (int32_t i = 0; i < d->AnzahlGrundriss; ++i) {
    s += "  " + plat::NumFixed(d->Grundriss[i].X + 0.0, 1) + " " + plat::NumFixed(d->Grundriss[i].Y + 0.0, 1) +
         " overhang " + plat::NumFixed(d->Grundriss[i].Ueberstand + 0.0, 1) + "\n";
  }
  return s;
}

// Two shed dormers (one standing in front of the wall) and a gabled one on
// the front of a 30 m x 12 m hip roof and a terrace on its back, made and
// set through the loaded library's entries: the recomputed roof's faces (the dormers' own, their openings,
// the parents with their holes) and its plan contour match the reviewed
// fixture tests/data/roof_four_dormers.txt.
TEST(GaubenBibliothek, FourDormersCutIntoTheRoofMatchTheReviewedFaces) {
  Bibliothek lib;
  ASSERT_NE(lib.so, nullptr) << dlerror();
  const auto [dachNeu, dachFrei, neu, frei] = lib.griffe();
  auto setzen = lib.bind<int32_t (*)(DACH_Struktur*, int32_t, GAUBE* const*)>("Dach32SetzeGauben");
  auto rechnen = lib.bind<int32_t (*)(DACH_Struktur*, int32_t)>("BerechneDasDachNeu");
  auto anpassen = lib.bind<int32_t (*)(DACH_Struktur*)>("Dach32bTestGaubeAnpassen");
  ASSERT_TRUE(dachNeu && dachFrei && neu && frei && setzen && rechnen && anpassen);
  const float xy[] = {0, 0, 30, 0, 30, 12, 0, 12};
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(dachNeu(4, xy, &dach), 1);
  struct Platz {
    int32_t typ, flaeche;
    float x, y, breite, tiefe;
  };
  // Kind indexes: 0 shed, 1 gabled, 7 terrace (with a depth point).
  const Platz plaetze[] = {{0, 0, 6, -0.3f, 2, 0}, {0, 0, 12, 0.5f, 2.5f, 0}, {1, 0, 19, 0.5f, 2, 0},
                           {7, 2, 17, 11.5f, -3, 2}};
  std::vector<GAUBE*> gauben;
  for (const Platz& p : plaetze) {
    tGaubenSetup s{};
    s.lTyp = p.typ;
    s.lFlaeche = p.flaeche;
    s.lAnzahlPunkte = p.tiefe > 0 ? 3 : 2;
    const float y2 = p.flaeche == 0 ? p.y + p.tiefe : p.y - p.tiefe;
    const float pt[6] = {p.x, p.y, p.x + p.breite, p.y, p.x, y2};
    std::memcpy(s.fPunkte, pt, sizeof pt);
    s.pDach = dach;
    GAUBE* g = nullptr;
    ASSERT_EQ(neu(&s, &g), 1) << "kind " << p.typ;
    gauben.push_back(g);
  }
  ASSERT_EQ(setzen(dach, int32_t(gauben.size()), gauben.data()), 1);
  ASSERT_EQ(rechnen(dach, 0), 1);
  EXPECT_EQ(anpassen(dach), 0);
  for (int32_t i = 0; i < dach->Gauben->Anzahl; ++i) {
    EXPECT_EQ(dach->Gauben->Gauben[i]->lFehler, 0) << i;
    EXPECT_EQ(dach->Gauben->Gauben[i]->bFlaechenOk, 1) << i;
  }
  TextfixturVergleichen(FlaechenUndKontur(dach), std::string(AD_TEST_DATA_DIR) + "/roof_four_dormers.txt");
  for (GAUBE* g : gauben) EXPECT_EQ(frei(g), 1);
  EXPECT_EQ(dachFrei(&dach), 1);
}

}  // namespace

namespace {

int32_t gSlabs[3];  // all, reveals (material 1), with holes
int32_t slabZaehlen(void*, const void* p) {
  const auto* s = static_cast<const DachSlap*>(p);
  ++gSlabs[0];
  gSlabs[1] += s->material == 1 && s->flags == 0;
  gSlabs[2] += s->holeCount > 0;
  return 1;
}

// A host of the loaded library: an L roof (20 m x 12 m with an 8 m wing)
// with a shed dormer and a roof window: its slabs by the staged output to
// the host's callback, with and without the timber, the timber list, and
// the covering faces and their openings through the polygon queries.
TEST(GaubenBibliothek, LRoofWithDormerAndWindowSlabsByCallback) {
  Bibliothek lib;
  ASSERT_NE(lib.so, nullptr) << dlerror();
  const auto [dachNeu, dachFrei, neu, frei] = lib.griffe();
  auto rueckruf = lib.bind<int32_t (*)(void*, int32_t (*)(void*, const void*))>("DachSetSlapCallback");
  auto start = lib.bind<int32_t (*)(DACH_Struktur*, int32_t, const DACH_Oeffnung*, int32_t, GAUBE**, int32_t*,
                                    int32_t, int32_t, uint32_t*)>("DachMitOeffnungenErzeugenStart");
  using Stufe = int32_t (*)(DACH_Struktur*, int32_t, const DACH_Oeffnung*);
  auto deckung = lib.bind<Stufe>("DachMitOeffnungenErzeugenEindeckung");
  auto laibung = lib.bind<Stufe>("DachMitOeffnungenErzeugenFensterLaibung");
  auto ende = lib.bind<int32_t (*)(DACH_Struktur*, int32_t, int32_t, GAUBE**)>("DachMitOeffnungenErzeugenEnde");
  auto flaechen = lib.bind<int32_t (*)(DACH_Struktur*, ExtDachPolygon**, int32_t*)>("ExtHoleDachflaechenPolygone");
  auto oeffnungen = lib.bind<int32_t (*)(DACH_Struktur*, ExtDachPolygon**, int32_t*)>("ExtHoleDachflaechenOeffnungen");
  ASSERT_TRUE(dachNeu && dachFrei && neu && frei && rueckruf && start && deckung && laibung && ende && flaechen &&
              oeffnungen);
  const float xy[] = {0, 0, 20, 0, 20, 12, 8, 12, 8, 20, 0, 20};
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(dachNeu(6, xy, &dach), 1);
  tGaubenSetup s{};
  s.lTyp = 0;
  s.lFlaeche = 0;
  s.lAnzahlPunkte = 2;
  const float p[4] = {9, 0.5f, 11, 0.5f};
  std::memcpy(s.fPunkte, p, sizeof p);
  s.pDach = dach;
  GAUBE* g = nullptr;
  ASSERT_EQ(neu(&s, &g), 1);
  // The window: four corners on the covering's outer and inner side.
  std::vector<float> aussen, innen;
  for (int k = 0; k < 4; ++k) {
    const float x = k == 1 || k == 2 ? 3.0f : 2.0f, y = k >= 2 ? 2.0f : 1.0f;
    aussen.insert(aussen.end(), {x, y, 1.5f, 0});
    innen.insert(innen.end(), {x, y, 1.4f, 0});
  }
  DachOeffnungsUmriss ua{4, aussen.data()}, ui{4, innen.data()};
  const DACH_Oeffnung fenster{0, -1, 1, &ua, &ui, nullptr, nullptr, 0};
  gSlabs[0] = gSlabs[1] = gSlabs[2] = 0;
  ASSERT_EQ(rueckruf(nullptr, slabZaehlen), 1);
  int32_t kopiert = 0;
  uint32_t flags = 0;
  GAUBE* gauben[] = {g};
  ASSERT_EQ(start(dach, 1, &fenster, 1, gauben, &kopiert, 0, 0, &flags), 1);
  EXPECT_EQ(dach->Gauben->Gauben[0]->lFehler, 0);
  EXPECT_EQ(dach->Gauben->Gauben[0]->bFlaechenOk, 1);
  EXPECT_EQ(deckung(dach, 1, &fenster), 1);
  EXPECT_GT(gSlabs[0], 0);
  // The front face's covering and battens take the window as a hole.
  EXPECT_EQ(gSlabs[2], 2);
  EXPECT_EQ(laibung(dach, 1, &fenster), 1);
  EXPECT_EQ(gSlabs[1], 1);
  EXPECT_EQ(ende(dach, kopiert, 1, gauben), 1);
  EXPECT_EQ(g->lFehler, 0);
  EXPECT_EQ(g->pDach, dach);
  // With the timber (output kind 2) the timber stage hands the members'
  // solids over, trimmed round the window, and the timber list is made.
  auto holz = lib.bind<Stufe>("DachMitOeffnungenErzeugenHolzkonstruktion");
  auto liste = lib.bind<int32_t (*)(DACH_Struktur*, Holzliste*)>("DachOcxErzeugeHolzliste");
  auto listeFrei = lib.bind<void (*)(Holzliste*)>("DachOcxLoescheHolzliste");
  ASSERT_TRUE(holz && liste && listeFrei);
  ASSERT_EQ(start(dach, 1, &fenster, 1, gauben, &kopiert, 0, 2, &flags), 1);
  gSlabs[0] = 0;
  EXPECT_EQ(holz(dach, 1, &fenster), 1);
  EXPECT_GT(gSlabs[0], 0);
  EXPECT_EQ(ende(dach, kopiert, 1, gauben), 1);
  Holzliste l{};
  ASSERT_EQ(liste(dach, &l), 1);
  EXPECT_GT(l.Anzahl, 0);
  listeFrei(&l);
  ExtDachPolygon* f = nullptr;
  int32_t n = 0;
  ASSERT_EQ(flaechen(dach, &f, &n), 1);
  EXPECT_GE(n, 7);  // six roof faces and the dormer's own
  ASSERT_EQ(oeffnungen(dach, &f, &n), 1);
  rueckruf(nullptr, nullptr);
  EXPECT_EQ(frei(g), 1);
  EXPECT_EQ(dachFrei(&dach), 1);
}

}  // namespace
