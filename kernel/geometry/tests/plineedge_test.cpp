// Polyline edge move: outward and inward moves on both orientations, the
// closing edge, the refusals (short, parallel, two vertices) and the screen.

#include "kernel/geometry/plineedge.h"

#include <vector>

#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/tests/dwg_fixture.h"
#include "testing/packed.h"

namespace {

// Moves single edges of stored polylines and compares the vertices read back from the file with
// the expected corners. Pline stores the outline and notes each vertex address in verts_, which is
// how a test names the edge to move: by the vertex that starts it. Points reads the list again, so
// the checks see what was written and not what is in memory. The fixture's draw records tell
// whether the screen was touched and in what order.
struct Pt {
  float x, y;
  float bulge = 0;
};

class EdgeMoveTest : public DwgTest {
 protected:
  void SetUp() override {
    DwgTest::SetUp();
    // One drawing unit per pixel, so the length limits in the cases can be read directly in units.
    SetPixelSize(1.0f);
  }
  TEntRec Pline(const std::vector<Pt>& pts, bool closed = true) {
    TEntRec e;
    DwgEntInit(e, VXEntPln);
    e.file = file_;
    e.pln.firstVert = e.pln.lastVert = kNilAddr;
    for (const Pt& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      // All vertices lie at height 5, which Points checks again, so a move that loses z fails.
      v.point = {p.x, p.y, 5};
      v.bulge = p.bulge;
      v.kind = p.bulge != 0 ? kVertArc : kVertStraight;
      EXPECT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
      // Addresses pile up over calls, so the indexes match the points only while a test makes a
      // single polyline.
      verts_.push_back(v.own);
    }
    SetNil(e.pln.firstHole), SetNil(e.pln.lastHole);
    e.pln.pclos = closed;
    e.color = 1;
    TLglAddr own = kNilAddr;
    EXPECT_TRUE(BlockChainAlloc(file_, own, 3, true));
    e.own = own;
    EXPECT_TRUE(EntChainWrite(e));
    return e;
  }
  std::vector<Pt> Points(const TEntRec& e) {
    std::vector<Pt> out;
    TPolyvertRec v;
    for (TLglAddr a = e.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, e.pln.firstVert); a = v.next) {
      EXPECT_EQ(Val(v.point.z), 5.0f);
      out.push_back({v.point.x, v.point.y, v.bulge});
    }
    return out;
  }
  std::vector<TLglAddr> verts_;
};

void ExpectPoints(const std::vector<Pt>& got, const std::vector<Pt>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << i;
    // Compared exactly, since a move must leave the bulge as it is.
    EXPECT_EQ(got[i].bulge, want[i].bulge) << i;
  }
}

struct MoveCase {
  const char* name;
  std::vector<Pt> pts;
  bool closed;
  int vertex;  // index of the vertex starting the edge
  float d;
  bool ok;
  // Left empty in refused cases, where the test compares with pts instead.
  std::vector<Pt> after;  // the points afterwards (as before when refused)
};

class EdgeMoveTable : public EdgeMoveTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(EdgeMoveTable, MovesOrRefuses) {
  const MoveCase& c = GetParam();
  TEntRec e = Pline(c.pts, c.closed);
  EXPECT_EQ(PlineMoveEdge(e, verts_[size_t(c.vertex)], c.d), c.ok);
  ExpectPoints(Points(e), c.ok ? c.after : c.pts);
  // A real move draws twice, the old shape and the new one. A distance of 0 succeeds but draws
  // nothing, as does a refusal.
  EXPECT_EQ(dwg_.draws.size(), c.ok && c.d != 0 ? 2u : 0u);
}

const std::vector<Pt> kSquareCcw{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const std::vector<Pt> kSquareCw{{0, 0}, {0, 100}, {100, 100}, {100, 0}};

// A positive distance goes outward for either direction of the outline. The neighbouring edges are
// lengthened or cut to meet the moved line: in CcwOutward x = 100 becomes 110 at both ends. A
// previous edge of 0.5, under one pixel, is refused, while a next edge that short is not. In
// CollinearNeighbourRefused the edge before lies on the same line, so the shifted edge has no
// corner with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeMoveTable,
    testing::Values(
        MoveCase{"CcwOutward", kSquareCcw, true, 1, 10, true, {{0, 0}, {110, 0}, {110, 100}, {0, 100}}},
        MoveCase{"CcwInward", kSquareCcw, true, 1, -10, true, {{0, 0}, {90, 0}, {90, 100}, {0, 100}}},
        MoveCase{"CwOutward", kSquareCw, true, 2, 10, true, {{0, 0}, {0, 100}, {110, 100}, {110, 0}}},
        MoveCase{"ClosingEdgeOfOpenPolyline", kSquareCcw, false, 3, 10, true,
                 {{-10, 0}, {100, 0}, {100, 100}, {-10, 100}}},
        MoveCase{"ZeroDistanceChangesNothing", kSquareCcw, true, 1, 0, true, kSquareCcw},
        MoveCase{"TwoVerticesRefused", {{0, 0}, {100, 0}}, false, 0, 10, false, {}},
        MoveCase{"EdgeOfOnePixelRefused", {{0, 0}, {100, 0}, {100, 1}, {0, 1}}, true, 1, 10, false, {}},
        MoveCase{"ShortPreviousEdgeRefused", {{0, 0}, {100, 0}, {100, 100}, {99.5f, 100}, {0, 50}},
                 true, 3, 10, false, {}},
        MoveCase{"ShortNextEdgeMoves", {{0, 0}, {100, 0}, {100, 100}, {99.5f, 100}, {0, 50}}, true, 1,
                 10, true, {{0, 0}, {110, 0}, {110, 100}, {99.5f, 100}, {0, 50}}},
        MoveCase{"CollinearNeighbourRefused", {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, true,
                 1, 10, false, {}},
        MoveCase{"ArcMovesAsItsChord", {{0, 0}, {100, 0, 0.5f}, {100, 100}, {0, 100}}, true, 1, 10,
                 true, {{0, 0}, {110, 0, 0.5f}, {110, 100}, {0, 100}}}),
    [](const testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST_F(EdgeMoveTest, LayerOffChangesWithoutDrawing) {
  TEntRec e = Pline(kSquareCcw);
  // A hidden layer stops only the drawing; the vertices still have to be changed in the file.
  dwg_.layersOn = false;
  EXPECT_TRUE(PlineMoveEdge(e, verts_[1], 10));
  ExpectPoints(Points(e), {{0, 0}, {110, 0}, {110, 100}, {0, 100}});
  EXPECT_TRUE(dwg_.draws.empty());
}

TEST_F(EdgeMoveTest, ErasesThenDrawsHighlighted) {
  TEntRec e = Pline(kSquareCcw);
  ASSERT_TRUE(PlineMoveEdge(e, verts_[0], 10));
  ASSERT_EQ(dwg_.draws.size(), 2u);
  // Mode 0 has to come first: it takes away the old shape, and mode 1 then shows the moved one.
  EXPECT_EQ(dwg_.draws[0].mode, 0);
  EXPECT_EQ(dwg_.draws[1].mode, 1);
  EXPECT_TRUE(dwg_.draws[0].highlight && dwg_.draws[1].highlight);
  ExpectPoints(Points(e), {{0, -10}, {100, -10}, {100, 100}, {0, 100}});
}

TEST_F(EdgeMoveTest, UnreadableEntityOrVertexFails) {
  TEntRec e = Pline(kSquareCcw);
  TEntRec gone = e;
  gone.own = MakeLglAddr(3000, 0);
  // Distance 0 would succeed on a readable entity, so this also shows that the entity is read
  // before that shortcut is taken.
  EXPECT_FALSE(PlineMoveEdge(gone, verts_[1], 0));
  EXPECT_FALSE(PlineMoveEdge(e, kNilAddr, 10));
  ExpectPoints(Points(e), kSquareCcw);
}

TEST_F(EdgeMoveTest, ShiftWithoutItsSecondCornerWritesNothing) {
  // A state whose next edge runs parallel to the edge (the movable test would
  // refuse it): the first corner is found, the second is not, and nothing is
  // written.
  TEntRec e = Pline({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {0, 200}});
  TPlineEdgeMove s;
  s.ent = e;
  s.dist = 10;
  ASSERT_TRUE(PolyvertGet(s.V, verts_[1], e.pln.firstVert));
  ASSERT_TRUE(PolyvertGet(s.P, verts_[0], e.pln.firstVert));
  ASSERT_TRUE(PolyvertGet(s.N, verts_[3], e.pln.firstVert));
  // Changed only in the copy, giving the line x = 100, parallel to the edge from (100, 0) to (100,
  // 100). The vertices in the file keep their places, so the comparison below detects any write.
  s.N.point = {100, 300, 0};
  s.N.nextPoint = {100, 400, 0};  // on a line parallel to the edge
  EXPECT_FALSE(PlineEdgeShift(s));
  ExpectPoints(Points(e), {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {0, 200}});
}

}  // namespace
