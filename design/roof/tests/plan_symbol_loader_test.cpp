// A host's view of the roof's plan symbol: the library loaded by name
// computes an L hip roof and gives its plan lines (eaves, hips, valley,
// ridges, and in blue the lining's line at 1 m); drawn at a fixed scale they are compared with a reviewed picture
// (renewed with AD_UPDATE_REFERENCES=1: then look at it).
#include <dlfcn.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <string>

#include "dach_modell.h"
#include "gtest/gtest.h"
#include "loaded_library.h"
#include "roofgenx.h"
#include "testing/imagecompare.h"

namespace {

using Bibliothek = GeladeneBibliothek;

// The library's L hip roof, 40 degrees on every side, freed at the end.
struct GeladenesDach {
  Bibliothek& b;
  DACH_Struktur* d = nullptr;
  explicit GeladenesDach(Bibliothek& bib) : b(bib) {
    const float xy[] = {0, 0, 4, 0, 4, 4, 10, 4, 10, 10, 0, 10};
    if (b.bind<decltype(&Dach32CreateHandle)>("Dach32CreateHandle")(6, xy, &d) != 1) return;
    for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i)
      for (int32_t k = 0; k < d->Konturseiten[i].AnzahlKnicke; ++k) d->Konturseiten[i].Knicke[k].Neigung = 40;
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

}  // namespace
