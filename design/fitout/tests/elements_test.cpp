// Material lists, slab handles and the openings of stairs.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"

TEST_F(FitoutTest, MaterialListsQueryFillAndRegister) {
  SLAP_MATERIALLISTE q{};
  Slap32MatFensterGetMaterials(1, &q);
  EXPECT_EQ(q.lAnzahl, 8);
  Slap32MatTreppenGetMaterials(1, &q);
  EXPECT_EQ(q.lAnzahl, 7);
  SLAP_MATERIAL m[8];
  int32_t used[8];
  std::memset(used, 0x55, sizeof used);
  SLAP_MATERIALLISTE l{8, m, used};
  Slap32MatFensterGetMaterials(0, &l);
  EXPECT_EQ(m[3].texture, 3);
  EXPECT_EQ(m[3].textureSwitch, 1);
  EXPECT_FLOAT_EQ(m[7].transparency, 0.4f);
  EXPECT_FLOAT_EQ(m[6].exponent, 3.0f);
  EXPECT_EQ(used[7], 0);
  struct Case {
    const char* name;
    SLAP_MATERIALLISTE list;
    int32_t want;
  } cases[] = {{"full", {8, m, used}, 1},
               {"shorter than the defaults", {6, m, used}, 0},
               {"negative count", {-1, m, used}, 0},
               {"no materials", {8, nullptr, used}, 0},
               {"no flags", {8, m, nullptr}, 0}};
  for (Case& c : cases) {
    Slap32MatDaecherSetMaterials(&cases[0].list);
    EXPECT_EQ(Slap32MatDaecherSetMaterials(&c.list), c.want) << c.name;
    EXPECT_EQ(Slap32MatGetDaecherListPtr(), c.want ? &c.list : nullptr) << c.name;
  }
  EXPECT_EQ(Slap32MatGaubenSetMaterials(nullptr), 0);
  EXPECT_EQ(Slap32MatGetGaubenListPtr(), nullptr);
  // Without roofgen the roof defaults leave the list as it is.
  SLAP_MATERIALLISTE roof{3, m, used};
  Slap32MatDaecherGetMaterials(1, &roof);
  EXPECT_EQ(roof.lAnzahl, 3);
  // With it, the call goes through.
  using Getter = int32_t (*)(int32_t, SLAP_MATERIALLISTE*);
  Getter fake = [](int32_t mode, SLAP_MATERIALLISTE* list) -> int32_t {
    if (mode) list->lAnzahl = 7;
    return 7;
  };
  dc_bind_override(dclib::kRoofGen, "GaubenGetMaterials", reinterpret_cast<void*>(fake));
  EXPECT_EQ(Slap32MatGaubenGetMaterials(1, &roof), 7);
  EXPECT_EQ(roof.lAnzahl, 7);
  dc_bind_override(dclib::kRoofGen, "GaubenGetMaterials", nullptr);
}

TEST_F(FitoutTest, SlabHandlesStoreAndRebuild) {
  SLAPHND* h = nullptr;
  ASSERT_EQ(SlapCreateHandle(&h), 1);
  int32_t size = 0;
  ASSERT_EQ(SlapFromHandle(h, nullptr, &size), 1);
  EXPECT_EQ(size, 44);
  h->lAnzahl = 5;
  h->pPunkte = static_cast<double(*)[2]>(heap_malloc(5 * 16));
  const double sq[5][2] = {{0, 0}, {3, 0}, {3, 4}, {0, 4}, {0, 0}};
  std::memcpy(h->pPunkte, sq, sizeof sq);
  h->dDicke = 2;
  h->dWinkel = 30;
  ASSERT_EQ(SlapFromHandle(h, nullptr, &size), 1);
  ASSERT_EQ(size, 44 + 80);
  std::vector<uint8_t> b(static_cast<size_t>(size), 0);
  int32_t shortSize = size - 1;
  EXPECT_EQ(SlapFromHandle(h, b.data(), &shortSize), 0);
  EXPECT_EQ(b[0], 0);
  ASSERT_EQ(SlapFromHandle(h, b.data(), &size), 1);
  SLAPHND* r = nullptr;
  ASSERT_EQ(SlapMakeHandle(&r, b.data(), size), 1);
  EXPECT_EQ(r->lAnzahl, 5);
  EXPECT_EQ(std::memcmp(r->pPunkte, sq, sizeof sq), 0);
  EXPECT_EQ(r->dDicke, 2);
  EXPECT_EQ(r->dWinkel, 30);
  SLAPHND* c = nullptr;
  ASSERT_EQ(SlapCopyHandle(r, &c), 1);
  EXPECT_EQ(std::memcmp(c->pPunkte, sq, sizeof sq), 0);
  EXPECT_EQ(SlapCopyHandle(nullptr, &c), 0);
  // Refused blocks leave no handle.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {{"other version", b}, {"one byte short", b}, {"negative count", b},
                             {"count past the end", b}};
  cases[0].bytes[19] = '1';
  cases[1].bytes.pop_back();
  const int32_t neg = -1, big = 100;
  std::memcpy(cases[2].bytes.data() + 24, &neg, 4);
  std::memcpy(cases[3].bytes.data() + 24, &big, 4);
  for (const Case& k : cases) {
    SLAPHND* x = reinterpret_cast<SLAPHND*>(1);
    EXPECT_EQ(SlapMakeHandle(&x, k.bytes.data(), static_cast<int32_t>(k.bytes.size())), 0) << k.name;
    EXPECT_EQ(x, nullptr) << k.name;
  }
  SLAPHND* none = reinterpret_cast<SLAPHND*>(1);
  EXPECT_EQ(SlapMakeHandle(&none, nullptr, 0), 0);
  EXPECT_EQ(none, nullptr);
  // The renderer gets one closed group of n - 1 side edges.
  dvis_record(1);
  lmobjtyp* obj = nullptr;
  ASSERT_EQ(Slap32Erzeugen(c, &obj, nullptr), 1);
  EXPECT_NE(std::string(dvis_recorded()).find("lmGenSlapsObj(1 groups, 1 materials) = 1"),
            std::string::npos)
      << dvis_recorded();
  dvis_record(0);
  LmObjInfo info{};
  ASSERT_EQ(lmGetObjInfo(obj, &info), 1);
  EXPECT_NEAR(info.max[0] - info.min[0], 3 * std::cos(M_PI / 6) + 2 * std::sin(M_PI / 6), 1e-4);
  lmDelObj(&obj);
  EXPECT_EQ(Slap32Erzeugen(nullptr, &obj, nullptr), 0);
  SlapFreeHandle(&h);
  SlapFreeHandle(&r);
  SlapFreeHandle(&c);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(SlapFreeHandle(&h), 1);
}

namespace {

TREPPE Stair(int32_t kind) {
  TREPPE t;
  std::memset(&t, 0, sizeof t);
  t.lTreppenart = kind;
  return t;
}
void Put(TREPPE* t, int32_t off, double v) { std::memcpy(reinterpret_cast<uint8_t*>(t) + off, &v, 8); }

}  // namespace

TEST_F(FitoutTest, StairOpeningsByKind) {
  TREPPE straight = Stair(1);
  Put(&straight, 200, 300);
  straight.dGesamtbreite = 100;
  OEFFNUNG o{};
  ASSERT_EQ(HoleTreppenOeffnung(&straight, &o), 1);
  ASSERT_EQ(o.lAnzahl, 4);
  const float want[4][2] = {{0, 0}, {300, 0}, {300, 100}, {0, 100}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(o.pPunkte[i].x, want[i][0]);
    EXPECT_EQ(o.pPunkte[i].y, want[i][1]);
    EXPECT_EQ(o.pPunkte[i].lMarke, 0);
  }
  EXPECT_EQ(o.fTiefe, 0);
  EndeOeffnung(&o);

  TREPPE ramp = Stair(8);
  ramp.dLaufbreite = 100;
  Put(&ramp, 192, 45);
  ASSERT_EQ(HoleTreppenOeffnung(&ramp, &o), 1);
  EXPECT_NEAR(o.pPunkte[3].x, -100, 1e-3);
  EndeOeffnung(&o);
  Put(&ramp, 192, 0.000001);
  ASSERT_EQ(HoleTreppenOeffnung(&ramp, &o), 1);
  EXPECT_EQ(o.pPunkte[3].x, 0);
  EndeOeffnung(&o);

  TREPPE spiral = Stair(6);
  ASSERT_EQ(HoleTreppenOeffnung(&spiral, &o), 1);
  ASSERT_EQ(o.lAnzahl, 14);
  EXPECT_EQ(o.pPunkte[12].lMarke, 1);
  EXPECT_EQ(o.pPunkte[13].lMarke, 0);
  EndeOeffnung(&o);

  TREPPE curved = Stair(7);
  Put(&curved, 256, 12);
  Put(&curved, 280, 200);
  Put(&curved, 248, 100);
  Put(&curved, 288, 90);
  ASSERT_EQ(HoleTreppenOeffnung(&curved, &o), 1);
  ASSERT_EQ(o.lAnzahl, 22);
  EXPECT_EQ(o.pPunkte[0].lMarke, 0);
  EXPECT_EQ(o.pPunkte[1].lMarke, 1);
  EXPECT_EQ(o.pPunkte[10].lMarke, 0);
  EXPECT_EQ(o.pPunkte[11].lMarke, 0);
  EXPECT_EQ(o.pPunkte[21].lMarke, 0);
  EndeOeffnung(&o);

  // A damaged corner count gives an empty outline.
  Put(&curved, 256, 1e12);
  ASSERT_EQ(HoleTreppenOeffnung(&curved, &o), 1);
  EXPECT_EQ(o.lAnzahl, 0);

  TREPPE uw = Stair(5);
  Put(&uw, 328, 20);
  Put(&uw, 208, 200);
  Put(&uw, 224, 100);
  ASSERT_EQ(HoleTreppenOeffnung(&uw, &o), 1);
  EXPECT_EQ(o.lAnzahl, 6);
  EndeOeffnung(&o);

  TREPPE bad = Stair(11);
  EXPECT_EQ(HoleTreppenOeffnung(&bad, &o), 0);
  EXPECT_TRUE(Shown("Nezn\xE1m\xFD typ schodi\x9At\xEC!"));
}
