// Reviewed pictures of a computed L roof: the slabs the output stage gives
// (covering, battens and boxes), drawn as a wireframe in a fixed axonometric
// view. Renewed with AD_UPDATE_REFERENCES=1: then look at it.
#include <QImage>
#include <QString>
#include <string>

#include "dormer_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

// An L of 10 m by 10 m, legs 4 m and 6 m wide (the notch at the near
// corner, so that no hip runs along the line of sight), 40 degrees on every side:
// four hips, two ridges, one valley at the inner corner.
struct LWalmdach {
  DachHandle h;
  LWalmdach() {
    const float xy[] = {0, 0, 4, 0, 4, 4, 10, 4, 10, 10, 0, 10};
    EXPECT_EQ(Dach32CreateHandle(6, xy, &h.d), 1);
    h.d->Generelles.Neigung = 40;
    for (int32_t i = 0; i < h.d->AnzahlKonturseiten; ++i)
      for (int32_t k = 0; k < h.d->Konturseiten[i].AnzahlKnicke; ++k) h.d->Konturseiten[i].Knicke[k].Neigung = 40;
    h.d->NeuBerechnen = 1;
    EXPECT_EQ(BerechneDasDachNeu(h.d, 0), 1);
  }
};

TEST(RoofPictures, LRoofSlabsAsWireframeInAxonometricView) {
  Dach meldungen;
  LWalmdach r;
  lmobjtyp* o = nullptr;
  uint32_t flags = 0;
  ASSERT_EQ(DachMitOeffnungenErzeugen(r.h.d, &o, nullptr, 0, nullptr, 0, nullptr, 0, 0, &flags), 1);
  ASSERT_NE(o, nullptr);
  lmiobjtyp* i = nullptr;
  ASSERT_NE(lmMakeIObj(o, 0, nullptr, 0, 0, 1, 0, nullptr, &i), 0);
  lmiobjtyp* liste[] = {i, nullptr};
  TestTempDir dir("roofslabs");
  const std::string out = dir / "roof_slabs_l_wireframe.png";
  ASSERT_EQ(dvis_project_png(liste, DV_VIEW_AXONOMETRIC, DV_DRAW_WIRE, 480, 320, out.c_str()), 0);
  QImage bild(QString::fromStdString(out));
  ASSERT_FALSE(bild.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(bild, std::string(AD_TEST_DATA_DIR) + "/roof_slabs_l_wireframe.png"));
  lmDelIObj(&i, nullptr);
  lmDelObj(&o);
}

}  // namespace
