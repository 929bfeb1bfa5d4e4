// A host's view of the plan symbols: the library loaded by name computes an
// L hip roof and gives its plan lines (eaves, hips, valley, ridges, and in
// blue the lining's line at 1 m), and a hip roof with four dormers gives its
// outline and each dormer's lines; drawn at a fixed scale they are compared
// with reviewed pictures (renewed with AD_UPDATE_REFERENCES=1: then look at
// them).
#include <dlfcn.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <cstring>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "face_plan.h"
#include "gaube.h"
#include "gtest/gtest.h"
#include "loaded_library.h"
#include "roofgenx.h"
#include "testing/imagecompare.h"

namespace {

using Bibliothek = GeladeneBibliothek;

// The library's hip roof over a contour (metres; by default an L), one
// slope on every side (40 degrees by default), freed at the end.
struct GeladenesDach {
  Bibliothek& b;
  DACH_Struktur* d = nullptr;
  explicit GeladenesDach(Bibliothek& bib, std::vector<float> xy = {0, 0, 4, 0, 4, 4, 10, 4, 10, 10, 0, 10},
                         double neigung = 40)
      : b(bib) {
    if (b.bind<decltype(&Dach32CreateHandle)>("Dach32CreateHandle")(int32_t(xy.size() / 2), xy.data(), &d) != 1)
      return;
    for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i)
      for (int32_t k = 0; k < d->Konturseiten[i].AnzahlKnicke; ++k) d->Konturseiten[i].Knicke[k].Neigung = neigung;
    d->NeuBerechnen = 1;
    EXPECT_EQ(b.bind<decltype(&BerechneDasDachNeu)>("BerechneDasDachNeu")(d, 0), 1);
  }
  ~GeladenesDach() {
    if (d) b.bind<decltype(&Dach32FreeHandle)>("Dach32FreeHandle")(&d);
  }
};

TEST(RoofPlanSymbol, LRoofPlanLinesThroughTheLoadedLibrary) {
  Bibliothek b;
  ASSERT_NE(b.so, nullptr) << dlerror();
  auto erzeugen = b.bind<decltype(&DachErsatz2D_Erzeugen)>("DachErsatz2D_Erzeugen");
  auto freigeben = b.bind<decltype(&DachErsatz2D_HeapFree)>("DachErsatz2D_HeapFree");
  ASSERT_NE(erzeugen, nullptr);
  ASSERT_NE(freigeben, nullptr);
  GeladenesDach dach(b);
  ASSERT_NE(dach.d, nullptr);

  // Nothing asked for: no lines, 0.
  DachErsatz2D leer{};
  EXPECT_EQ(erzeugen(dach.d, &leer), 0);
  EXPECT_EQ(leer.lAnzahlLinien, 0);
  freigeben(&leer);

  // The outline with attribute 7, the lining's lines at 1 m with 9 (index 0
  // of the levels is not read).
  const int32_t attribut = 7, ebenenAttribute[] = {-1, 9};
  const float hoehen[] = {-1, 1.0f};
  DachErsatz2D r{};
  r.lUmriss = 1;
  r.pUmrissAttribut = &attribut;
  r.lAnzahlEbenen = 1;
  r.pEbenenHoehen = hoehen;
  r.pEbenenAttribute = ebenenAttribute;
  ASSERT_EQ(erzeugen(dach.d, &r), 1);
  EXPECT_EQ(r.lAnzahlPunkte, 2 * r.lAnzahlLinien);
  int32_t umriss = 0, ebene = 0;
  for (int32_t i = 0; i < r.lAnzahlLinien; ++i) {
    EXPECT_EQ(r.pPunkteJeLinie[i], 2) << i;
    umriss += r.pAttribute[i] == attribut;
    ebene += r.pAttribute[i] == 9;
  }
  // Six eaves, five hips, one valley, two ridges and the step between them;
  // at least one level line on each of the six lining faces.
  EXPECT_EQ(umriss, 15);
  EXPECT_GE(ebene, 6);
  EXPECT_EQ(umriss + ebene, r.lAnzahlLinien);

  // 40 px a metre, the plan's y upwards, the 50 cm overhang inside the frame.
  QImage bild(480, 480, QImage::Format_ARGB32);
  bild.fill(Qt::white);
  {
    QPainter p(&bild);
    auto px = [](float x, float y) { return QPointF(20 + 40 * (x + 0.5), 460 - 40 * (y + 0.5)); };
    for (int32_t i = 0; i < r.lAnzahlLinien; ++i) {
      const float* l = r.pLinien + 4 * i;
      p.setPen(QPen(r.pAttribute[i] == attribut ? Qt::black : Qt::blue, 1));
      p.drawLine(px(l[0], l[1]), px(l[2], l[3]));
    }
  }
  EXPECT_TRUE(testimage::ImageMatchesReference(bild, std::string(AD_TEST_DATA_DIR) + "/roof_plan_symbol_l.png"));
  EXPECT_EQ(freigeben(&r), 1);
  EXPECT_EQ(r.pLinien, nullptr);
}

// The face of the library's roof whose plan normal points along (nx, ny)
// and whose plan holds (x, y) metres; -1 for none.
int32_t Flaeche(DACH_Struktur* d, double nx, double ny, double x, double y) {
  const DachGeometrie& g = *d->Eindeckung;
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    if (fl.Typ != EINDECKUNG || fl.Normale[0] * nx + fl.Normale[1] * ny < 0.5) continue;
    if (FlaecheDecktPunkt(g, fl, x, y)) return f;
  }
  return -1;
}

// A 14 m x 10 m hip roof at 45 degrees with a gabled and a shed dormer on
// its front, an arched dormer on its left side and a terrace on its back,
// placed, cut in and drawn through the loaded library: the roof's outline in
// black, each dormer's symbol in red, compared with a reviewed picture.
TEST(RoofPlanSymbol, DormersThroughTheLoadedLibrary) {
  Bibliothek b;
  ASSERT_NE(b.so, nullptr) << dlerror();
  auto erzeugen = b.bind<decltype(&DachErsatz2D_Erzeugen)>("DachErsatz2D_Erzeugen");
  auto gaubeErzeugen = b.bind<decltype(&GaubeErsatz2D_Erzeugen)>("GaubeErsatz2D_Erzeugen");
  auto freigeben = b.bind<decltype(&DachErsatz2D_HeapFree)>("DachErsatz2D_HeapFree");
  auto neu = b.bind<decltype(&GaubenCreateHandle)>("GaubenCreateHandle");
  auto frei = b.bind<decltype(&GaubenFreeHandle)>("GaubenFreeHandle");
  auto setzen = b.bind<decltype(&Dach32SetzeGauben)>("Dach32SetzeGauben");
  auto holen = b.bind<decltype(&Dach32HoleGaube)>("Dach32HoleGaube");
  auto rechnen = b.bind<decltype(&BerechneDasDachNeu)>("BerechneDasDachNeu");
  ASSERT_TRUE(erzeugen && gaubeErzeugen && freigeben && neu && frei && setzen && holen && rechnen);
  GeladenesDach dach(b, {0, 0, 14, 0, 14, 10, 0, 10}, 45);
  ASSERT_NE(dach.d, nullptr);
  struct Platz {
    int32_t typ;
    double nx, ny;
    float p[4];  // two picked points along the eaves (m)
  };
  const Platz plaetze[] = {
      {1, 0, -1, {2.8f, 0.5f, 5.6f, 0.5f}},   // gabled, front
      {0, 0, -1, {7.2f, 0.5f, 9.2f, 0.5f}},   // shed, front
      {5, -1, 0, {0.5f, 6.5f, 0.5f, 3.5f}},   // arched, left side
      {7, 0, 1, {9.0f, 8.5f, 5.5f, 8.5f}},    // terrace, back
  };
  std::vector<GAUBE*> gauben;
  for (const Platz& p : plaetze) {
    tGaubenSetup s{};
    s.lTyp = p.typ;
    s.lFlaeche = Flaeche(dach.d, p.nx, p.ny, p.p[0], p.p[1]);
    ASSERT_GE(s.lFlaeche, 0) << p.typ;
    s.lAnzahlPunkte = 2;
    std::memcpy(s.fPunkte, p.p, sizeof p.p);
    s.pDach = dach.d;
    GAUBE* g = nullptr;
    ASSERT_EQ(neu(&s, &g), 1) << p.typ;
    gauben.push_back(g);
  }
  ASSERT_EQ(setzen(dach.d, int32_t(gauben.size()), gauben.data()), 1);
  for (GAUBE* g : gauben) frei(g);
  ASSERT_EQ(rechnen(dach.d, 0), 1);

  const int32_t schwarz = 1, rot = 2;
  DachErsatz2D r{};
  r.lUmriss = 1;
  r.pUmrissAttribut = &schwarz;
  ASSERT_EQ(erzeugen(dach.d, &r), 1);
  std::vector<DachErsatz2D> symbole(std::size(plaetze));
  for (size_t i = 0; i < symbole.size(); ++i) {
    GAUBE* g = nullptr;
    ASSERT_EQ(holen(dach.d, int32_t(i), &g), 1);
    EXPECT_EQ(g->lFehler, 0) << i;
    EXPECT_EQ(g->bFlaechenOk, 1) << i;
    symbole[i].pUmrissAttribut = &rot;
    EXPECT_EQ(gaubeErzeugen(g, dach.d, &symbole[i]), 1) << i;
    EXPECT_GE(symbole[i].lAnzahlLinien, 4) << i;
    frei(g);
  }

  // 40 px a metre, the plan's y upwards, the 50 cm overhang inside the frame.
  QImage bild(640, 480, QImage::Format_ARGB32);
  bild.fill(Qt::white);
  {
    QPainter p(&bild);
    auto px = [](float x, float y) { return QPointF(20 + 40 * (x + 0.5), 460 - 40 * (y + 0.5)); };
    for (const DachErsatz2D* s : {&r, &symbole[0], &symbole[1], &symbole[2], &symbole[3]})
      for (int32_t i = 0; i < s->lAnzahlLinien; ++i) {
        const float* l = s->pLinien + 4 * i;
        p.setPen(QPen(s->pAttribute[i] == rot ? Qt::red : Qt::black, 1));
        p.drawLine(px(l[0], l[1]), px(l[2], l[3]));
      }
  }
  EXPECT_TRUE(testimage::ImageMatchesReference(bild, std::string(AD_TEST_DATA_DIR) + "/roof_plan_symbol_dormers.png"));
  freigeben(&r);
  for (DachErsatz2D& s : symbole) EXPECT_EQ(freigeben(&s), 1);
}

}  // namespace
