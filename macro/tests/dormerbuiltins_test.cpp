// The dormer and roof opening built-ins as a macro calls them: a dormer
// fitted to a gable roof and written back, a refused fit that leaves the
// variable alone, a dormer cut, and a quadrilateral opening cut into a face.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commands/model3d/dormerfit.h"
#include "commands/model3d/tests/polykern_entries.h"
#include "kernel/base/ckern.h"
#include "kernel/database/attributes.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"
#include "macro/tests/builtin_fixture.h"

namespace {

using enum VmTable;

constexpr int16_t kFaces = 3, kTrace = 4, kLines = 5;

class DormerBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    table_ = PolykernEntries();
    CKernSetEntries(&table_);
    SetPixelSize(0.01f);
  }
  void TearDown() override {
    CKernSetEntries(nullptr);
    BuiltinTest::TearDown();
  }
  // A closed polyline whose vertex k (from 1) stands at height k.
  TEntRec Outline(const std::vector<std::pair<float, float>>& xy) {
    TEntRec e;
    EntInit(e, VXEntPln);
    e.pln.pclos = 1;
    for (size_t k = 0; k < xy.size(); ++k) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = TVec3{xy[k].first, xy[k].second, float(k + 1)};
      EXPECT_TRUE(PolyvertAddTo(v, e.pln.firstVert, e.pln.lastVert, CurDwgFile()));
    }
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    return e;
  }
  void AddAttr(TEntRec& e, TAtrRec& a) {
    ASSERT_TRUE(AtrAddTo(e.file, a, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdate(e));
  }
  TEntRec Dormer(float eaves) {
    TEntRec d = Outline({{400, 100}, {600, 100}, {600, 400}, {400, 400}});
    if (eaves < 1e15f) {
      TAtrRec a;
      AtrInit(a, 1);
      AtrSetName(a, "&HghtEve", 8);
      a.rl = eaves;
      AddAttr(d, a);
    }
    for (int k = 1; k <= 4; ++k) {
      TAtrRec a;
      AtrInit(a, 2);
      const std::string name = DormerVertexKey(float(k));
      AtrSetName(a, name.data(), int(name.size()));
      AddAttr(d, a);
    }
    return d;
  }
  TEntRec Face(const std::vector<TVec3>& pts, int16_t set) {
    TEntRec e;
    EntInit(e, VXEntPly);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) e.ply.poly[i] = pts[i], e.ply.isln[i] = 1;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    e.user0 = 5135, e.user1 = 7, e.user2 = 9, e.user3 = 1;
    EXPECT_TRUE(EntUpdate(e));
    if (set >= 0) {
      EXPECT_TRUE(SelSetAdd(set, e));
    }
    return e;
  }
  int32_t EntVar(const TEntRec& e) {
    const int32_t at = Var(kVmEntSize);
    VmPokeEnt(at, e);
    return at;
  }
  PkEntryTable table_{};
};

TEST_F(DormerBuiltinTest, ADormerFittedAndWrittenBackOrLeftAlone) {
  TEntRec roof = Outline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  roof.user0 = 5135, roof.user1 = 7, roof.user2 = 9;
  ASSERT_TRUE(EntUpdate(roof));
  Face({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 500}, {0, 500, 500}}, -1);
  const int32_t roofVar = EntVar(roof);
  const auto fit = [&](int32_t dormer) {
    PushAddr(DwgCurLayer());
    VmPushLong(roofVar);
    VmPushLong(dormer);
    Call(B, 252);
    return VmPopInt16();
  };
  // Without an eaves height: 6, and the variable keeps what it held.
  const int32_t bare = EntVar(Dormer(1e15f));
  const TEntRec bareBefore = Ent(bare);
  EXPECT_EQ(fit(bare), kDormerNoEaves);
  EXPECT_TRUE(LglAddrEqual(Ent(bare).lastAtr, bareBefore.lastAtr));
  // A line in the variable is no dormer outline.
  EXPECT_EQ(fit(LineVar(3000)), kDormerNoOutline);
  // Fitted: the variable holds the outline as stored now, with its profile.
  const int32_t dormer = EntVar(Dormer(200));
  const TEntRec before = Ent(dormer);
  EXPECT_EQ(fit(dormer), kDormerFitted);
  EXPECT_FALSE(LglAddrEqual(Ent(dormer).lastAtr, before.lastAtr));
  EXPECT_EQ(DormerProfileRead(Ent(dormer), "#DEF0001").size(), 2u);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DormerBuiltinTest, ADormerCutAndAQuadrilateralOpening) {
  SetPixelSize(0.1f);
  const TEntRec roof = Face({{0, 100, 50}, {1000, 100, 50}, {1000, 1000, 500}, {0, 1000, 500}}, kFaces);
  TEntRec r = roof;
  ASSERT_TRUE(SelSetAdd(kTrace, r));
  const auto cut = [&](int32_t dormer, int16_t faceSet) {
    PushAddr(DwgCurLayer());
    PushAddr(DwgCurLayer());
    VmPushLong(dormer);
    VmPushInt(faceSet);
    VmPushInt(kLines);
    Call(B, 253);
    return VmPopBool();
  };
  // A dormer without a top edge mark cuts nothing; a set beyond 15 is refused.
  const int32_t dormer = EntVar(Dormer(200));
  EXPECT_TRUE(cut(dormer, kFaces));
  EXPECT_FALSE(cut(dormer, 40));
  TEntRec now;
  ASSERT_TRUE(EntGet(now, roof.own));
  EXPECT_EQ(now.ply.npnts, 4);

  TVec3 q[36] = {};
  q[0] = {200, 300, 0}, q[1] = {200, 1200, 0}, q[2] = {400, 1200, 0}, q[3] = {400, 300, 0};
  const int32_t poly = Var(kVmPolygonSize);
  VmPokePolygon(poly, q);
  VmPushInt(kFaces);
  VmPushInt(kTrace);
  VmPushInt(kLines);
  VmPushLong(poly);
  Call(B, 250);
  EXPECT_TRUE(VmPopBool());
  ASSERT_TRUE(EntGet(now, roof.own));
  EXPECT_EQ(now.ply.npnts, 8);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
