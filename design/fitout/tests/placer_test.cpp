// The placer of ready-made stair parts and the object pass over a pool,
// against a host table that records its calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fitout_fixture.h"
#include "libs/designvis/include/designvis.h"
#include "placer.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

struct Host {
  std::vector<std::string> calls;
  float size[3] = {0.5f, 0.4f, 0.8f};
  int32_t loadResult = 1, checkResult = 1;
  std::vector<float> matrix;
  int cords = 0;
};
Host* g_host = nullptr;
int g_object = 0;

TREPPE_OBJEKTFUNKTIONEN Table() {
  TREPPE_OBJEKTFUNKTIONEN t{};
  t.Laden = [](int32_t host, int32_t klasse, const char* name, void** object, void* info,
               int32_t*, int32_t*, int32_t*, int32_t*) -> int32_t {
    g_host->calls.push_back("load " + std::to_string(host) + " " + std::to_string(klasse) + " " +
                            name);
    std::memcpy(static_cast<uint8_t*>(info) + 36, g_host->size, sizeof g_host->size);
    *object = &g_object;
    return g_host->loadResult;
  };
  t.Platzieren = [](void*, const float* m) -> int32_t {
    g_host->calls.push_back("place");
    g_host->matrix.assign(m, m + 16);
    return 1;
  };
  t.Pruefen = [](void*, void**) -> int32_t {
    g_host->calls.push_back("check");
    return g_host->checkResult;
  };
  t.Uebernehmen = [](int32_t, int32_t mode, void* object, const void*, void**) -> int32_t {
    g_host->calls.push_back("adopt " + std::to_string(mode));
    ++g_host->cords;
    auto* o = static_cast<lmobjtyp*>(object);
    lmDelObj(&o);  // the host owns it now
    return 1;
  };
  return t;
}

class PlacerTest : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    g_host = &host_;
    TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  }
  void TearDown() override {
    g_host = nullptr;
    FitoutTest::TearDown();
  }
  Host host_;
  TREPPE_OBJEKTFUNKTIONEN table_ = Table();
};


// The cord (139) is an object placement whatever its coordinate count: with
// its points it is bent into one cylinder along them and never reaches the
// slab build; without them its tenth field counts its path.
TEST_F(PlacerTest, ACordWithItsPointsIsBentAndNeverASlab) {
  for (bool counted : {true, false}) {
    int32_t n = 0, k = 0;
    tPolyElement* elems = nullptr;
    tPolyKoor* koor = nullptr;
    tPolyElement* cord = pPolyElementAnlegen(139, nullptr, 1, 1, 2, &n, &elems);
    ASSERT_NE(cord, nullptr);
    const double pts[3][3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 50}};
    cord->lErsterPunkt = 0;
    for (const auto& q : pts) {
      tPolyKoor* c = pPolyKoorZeiger(k, &koor);
      ASSERT_NE(c, nullptr);
      std::memcpy(c->tPunkt1, q, sizeof q);
      ++k;
    }
    elems[0].lAnzahlPunkte = counted ? 3 : 0;
    elems[0].lNummer = counted ? 0 : 3;
    host_.calls.clear();
    int32_t status = 0;
    TreppeObjekteErzeugen(&n, &elems, &k, &koor, 5, &table_, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"adopt 1"})) << counted;
    static int g_groups;
    g_groups = 0;
    Treppen32SetSlapCallback(0, [](int32_t, const void*) { ++g_groups; });
    TreppeSlapsErzeugen(&n, &elems, &k, &koor, nullptr, nullptr, &status);
    Treppen32SetSlapCallback(0, nullptr);
    EXPECT_EQ(g_groups, 0) << "no slab group of the cord";
    PolyElementeFreigeben(&k, &koor, &n, &elems);
  }
}

}  // namespace

TEST_F(PlacerTest, SameNameAndClassLoadOnce) {
  ObjektPlatzierer p(9, &table_);
  EXPECT_EQ(p.Holen("pfosten.obj", 3), 1);
  EXPECT_EQ(p.Holen("pfosten.obj", 3), 1);
  EXPECT_EQ(p.Holen("pfosten.obj", 2), 1);
  const std::vector<std::string> want = {"load 9 3 pfosten.obj", "check", "load 9 2 pfosten.obj"};
  EXPECT_EQ(host_.calls, want);

  // Sizes: 80.05 cm reuses an object 0.8 m high, 80.2 loads again.
  host_.calls.clear();
  const double near[3] = {50, 40, 80.05}, off[3] = {50, 40, 80.2};
  EXPECT_EQ(p.HolenMitGroesse(near, "pfosten.obj", 2), 1);
  EXPECT_EQ(p.HolenMitGroesse(off, "pfosten.obj", 2), 1);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"check", "load 9 2 pfosten.obj"}));

  // A failed load is not retried for the same request.
  host_.loadResult = 0;
  host_.calls.clear();
  EXPECT_EQ(p.Holen("fehlt.obj", 1), 0);
  EXPECT_EQ(p.Holen("fehlt.obj", 1), 0);
  EXPECT_EQ(host_.calls.size(), 1u);

  // Without a host every load fails.
  ObjektPlatzierer none(0, nullptr);
  EXPECT_EQ(none.Holen("pfosten.obj", 3), 0);
}

TEST_F(PlacerTest, PlacementScalesAndAligns) {
  ObjektPlatzierer p(1, &table_);
  tPolyElement e{};
  GeoMatEinheit(&e.tTrans);
  e.tTrans.dT[0] = 100;
  EXPECT_EQ(p.Platzieren(&e), 0);  // nothing loaded: the host is not called
  EXPECT_TRUE(host_.calls.empty());
  ASSERT_EQ(p.Holen("pfosten.obj", 3), 1);
  p.GroesseSetzen(100, 0, 0);  // 0.5 m wide: x doubled only
  e.lMerkmal1 = 3;             // moved up by half its height
  ASSERT_EQ(p.Platzieren(&e), 1);
  ASSERT_EQ(host_.matrix.size(), 16u);
  EXPECT_FLOAT_EQ(host_.matrix[0], 2.0f);
  EXPECT_FLOAT_EQ(host_.matrix[5], 1.0f);
  EXPECT_FLOAT_EQ(host_.matrix[10], 1.0f);
  EXPECT_FLOAT_EQ(host_.matrix[12], 1.0f);
  EXPECT_FLOAT_EQ(host_.matrix[14], 0.4f);
  EXPECT_FLOAT_EQ(host_.matrix[15], 1.0f);
  // The scale holds for one placement only.
  ASSERT_EQ(p.Platzieren(&e), 1);
  EXPECT_FLOAT_EQ(host_.matrix[0], 1.0f);
}

TEST_F(PlacerTest, PoolObjectsAndCordsReachTheHost) {
  int32_t n = 0, k = 0;
  tPolyElement* elems = nullptr;
  tPolyKoor* koor = nullptr;
  // Two posts of one name (loaded once), one unnamed (skipped), a cord with
  // a point 0.005 from the one before (left out).
  for (const char* name : {"pfosten.obj", "pfosten.obj", ""})
    ASSERT_NE(pPolyElementAnlegen(128, name, 1, 1, 60, &n, &elems), nullptr);
  tPolyElement* cord = pPolyElementAnlegen(139, nullptr, 1, 1, 2, &n, &elems);
  ASSERT_NE(cord, nullptr);
  const double pts[4][3] = {{0, 0, 0}, {0.005, 0, 0}, {100, 0, 0}, {100, 100, 50}};
  cord->lErsterPunkt = k;
  for (const auto& q : pts) {
    tPolyKoor* c = pPolyKoorZeiger(k, &koor);
    ASSERT_NE(c, nullptr);
    std::memcpy(c->tPunkt1, q, sizeof q);
    ++k;
  }
  elems[3].lAnzahlPunkte = 0;
  // The cord's points are walked through its own list.
  int32_t status = 0;
  TreppeObjekteErzeugen(&n, &elems, &k, &koor, 5, &table_, &status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> want = {"load 5 3 pfosten.obj", "place", "check", "place"};
  EXPECT_EQ(host_.calls, want);
  // The 0.8 m post is scaled to the element's 60 cm.
  EXPECT_FLOAT_EQ(host_.matrix[10], 0.6f / 0.8f);

  host_.calls.clear();
  ObjektPlatzierer p(5, &table_);
  cord = &elems[3];
  cord->lAnzahlPunkte = 4;
  EXPECT_EQ(p.KordelErzeugen(cord, 1, 0, &koor, k), 1);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"adopt 1"}));
  PolyElementeFreigeben(&k, &koor, &n, &elems);
}
