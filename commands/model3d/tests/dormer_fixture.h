#pragma once
// A gable roof over the outline (0,0)-(1000,1000) for the dormer tests: the
// front face z = y up to the ridge y = z = 500, the back face falling to
// y = 1000, both tagged with the roof's identity; dormer outlines whose
// vertex z holds the vertex's position and that carry the eaves height and
// vertex data records.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/draw2d/tests/text_fixture.h"
#include "commands/model3d/dormerfit.h"
#include "commands/model3d/tests/polykern_entries.h"
#include "kernel/base/ckern.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

class RoofDormerTest : public TextSessionTest {
 protected:
  static constexpr int16_t kUser1 = 7, kUser2 = 9;
  void SetUp() override {
    TextSessionTest::SetUp();
    table_ = PolykernEntries();
    CKernSetEntries(&table_);
    SetPixelSize(0.01f);
    roof_ = Outline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    roof_.user0 = 5135, roof_.user1 = kUser1, roof_.user2 = kUser2;
    ASSERT_TRUE(EntUpdate(roof_));
  }
  void TearDown() override {
    CKernSetEntries(nullptr);
    TextSessionTest::TearDown();
  }
  TEntRec Face(const std::vector<TVec3>& pts, int16_t user3, int16_t kind = VXEntPly, int16_t user1 = kUser1) {
    TEntRec e;
    EntInit(e, kind);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) e.ply.poly[i] = pts[i], e.ply.isln[i] = 1;
    e.ply.thick = kind == VXEntSlb ? TVec3{pts[0].x, pts[0].y, pts[0].z - 20} : pts[0];
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    e.user0 = 5135, e.user1 = user1, e.user2 = kUser2, e.user3 = user3;
    EXPECT_TRUE(EntUpdate(e));
    return e;
  }
  void GableRoof() {
    front_ = Face({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 500}, {0, 500, 500}}, 1);
    back_ = Face({{0, 500, 500}, {1000, 500, 500}, {1000, 1000, 0}, {0, 1000, 0}}, 3);
  }
  static void AddVertices(TEntRec& e, const std::vector<TVec3>& pts) {
    for (const TVec3& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = p;
      ASSERT_TRUE(PolyvertAddTo(v, e.pln.firstVert, e.pln.lastVert, CurDwgFile()));
    }
  }
  // A closed polyline; vertex k (from 1) at height k.
  TEntRec Outline(const std::vector<std::pair<float, float>>& xy) {
    TEntRec e;
    EntInit(e, VXEntPln);
    e.pln.pclos = 1;
    std::vector<TVec3> pts;
    for (size_t k = 0; k < xy.size(); ++k) pts.push_back(TVec3{xy[k].first, xy[k].second, float(k + 1)});
    AddVertices(e, pts);
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    return e;
  }
  void AddAttr(TEntRec& e, TAtrRec& a) {
    ASSERT_TRUE(AtrAddTo(e.file, a, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdate(e));
  }
  void AddEaves(TEntRec& e, float h) {
    TAtrRec a;
    AtrInit(a, 1);
    AtrSetName(a, "&HghtEve", 8);
    a.rl = h;
    AddAttr(e, a);
  }
  // Vertex data "~0000k" for every vertex: angle 0.5, stored height 10, distance 2.
  void AddVertexData(TEntRec& e, int count) {
    for (int k = 1; k <= count; ++k) {
      TAtrRec a;
      AtrInit(a, 2);
      const std::string name = DormerVertexKey(float(k));
      AtrSetName(a, name.data(), int(name.size()));
      const float v[3] = {0.5f, 10, 2};
      std::memcpy(a.s.str + 1, v, sizeof v);
      AddAttr(e, a);
    }
  }
  // A dormer with eaves height and vertex data (when asked).
  TEntRec Dormer(const std::vector<std::pair<float, float>>& xy, float eaves, bool data = true) {
    TEntRec d = Outline(xy);
    if (eaves < 1e15f) AddEaves(d, eaves);
    if (data) AddVertexData(d, int(xy.size()));
    return d;
  }
  std::vector<TPolyvertRec> Vertices(const TEntRec& e) {
    TEntRec now;
    EXPECT_TRUE(EntGet(now, e.own));
    std::vector<TPolyvertRec> out;
    TPolyvertRec v;
    for (TLglAddr a = now.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, now.pln.firstVert); a = v.next)
      out.push_back(v);
    return out;
  }
  TEntRec Again(const TEntRec& e) {
    TEntRec now;
    EXPECT_TRUE(EntGet(now, e.own));
    return now;
  }
  PkEntryTable table_{};
  TEntRec roof_{}, front_{}, back_{};
};
