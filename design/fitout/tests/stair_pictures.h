// What the stair tests share: the fixture, a pool of the test's own, the height range of
// an element, and the projection of a generated stair compared with its
// reviewed picture. Tests only.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <map>
#include <string>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"
#include "testing/imagecompare.h"

// A pool of the test's own, freed at the end, with its elements by code.
struct StairPool {
  int32_t elemCount = 0, koorCount = 0;
  tPolyElement* elems = nullptr;
  tPolyKoor* koor = nullptr;
  int32_t error = 0;
  std::map<int32_t, int32_t> byCode;
  ~StairPool() { fitout::TreppenElementeFreigeben(&elemCount, &elems, &koorCount, &koor); }
  const tPolyElement& E(int32_t i) const { return elems[i]; }
  const tPolyKoor& K(int32_t i) const { return koor[i]; }
};

// The world height range of an element.
inline void StairZRange(const StairPool& p, const tPolyElement& e, double* lo, double* hi) {
  *lo = 1e30;
  *hi = -1e30;
  for (int32_t k = 0; k < e.lAnzahlPunkte; ++k)
    for (const double* q : {p.K(e.lErsterPunkt + k).tPunkt1, p.K(e.lErsterPunkt + k).tPunkt2}) {
      double w[3];
      GeoPunktTransformieren(q, &e.tTrans, w);
      *lo = std::min(*lo, w[2]);
      *hi = std::max(*hi, w[2]);
    }
}

// The stair generated all in one and projected in wire frame (320 x 240)
// into folder, compared with the reviewed picture of that name.
inline void ExpectProjectionMatches(TREPPE* t, const std::string& name, int32_t view,
                                    const std::string& folder) {
  lmobjtyp* object = nullptr;
  ASSERT_EQ(Treppen32Erzeugen(t, &object, nullptr), 1);
  ASSERT_NE(object, nullptr);
  lmiobjtyp* instance = nullptr;
  ASSERT_NE(lmMakeIObj(object, 0, nullptr, 0, 0, 0, 0, nullptr, &instance), 0);
  lmiobjtyp* list[2] = {instance, nullptr};
  const std::string out = folder + "/" + name + ".png";
  EXPECT_EQ(dvis_project_png(list, view, DV_DRAW_WIRE, 320, 240, out.c_str()), 0);
  QImage img(QString::fromStdString(out));
  EXPECT_FALSE(img.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(
      img, std::string(AD_TEST_DATA_DIR) + "/" + name + ".png"));
  lmDelIObj(&instance, nullptr);
  lmDelObj(&object);
}

// Stairs made from their type codes with the stairs' state reset around
// every test.
class StairFixture : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    fitout::TreppenZustandZuruecksetzen();
    TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  }
  void TearDown() override {
    fitout::TreppenZustandZuruecksetzen();
    FitoutTest::TearDown();
  }
  TREPPE* New(int32_t typ) {
    TREPPE* t = nullptr;
    EXPECT_EQ(Treppen32CreateHandle(typ, &t, 0, 0, 0), 1);
    return t;
  }
};
