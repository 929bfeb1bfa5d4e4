// The hidden-line scene: faces of a plan view projected, oriented, started at
// their lowest corner and grouped per entity; edge chains as edge records;
// kinds without faces skipped; grid cells; a full store stopping the build.

#include "kernel/expansion/hidden/hidscene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "kernel/expansion/extents.h"
#include "kernel/expansion/hidden/hidlines.h"
#include "kernel/base/globals.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "testing/infopanels.h"
#include "testing/tempdir.h"

namespace {

// Fixture for building a scene from a list of entity records. SetUp brings up the kernel globals,
// then the page cache, then the store; TearDown undoes them in the reverse order. With a unit view
// and a 0..100 window, world coordinates and picture coordinates are the same numbers, so expected
// corners can be written straight from the input.
class HidScene : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_GT(PageCacheCreate(64), 0);
    ASSERT_TRUE(HidSceneStoreOpen(scene_, ShortStr<255>(dir_.file("scene.tmp"))));
    // The build writes its counts, flags and chain heads into this record, so a test can read them
    // without an open drawing.
    scene_.fields = &fields_;
    ExpandPortSet(nullptr);  // the database's port forwards the scene hooks
    SimplePolygonsInstall();
    view_.view = Unit();
    view_.winMin = {0, 0, 0};
    view_.winMax = {100, 100, 0};
  }
  void TearDown() override {
    HidSceneStoreClose(scene_);
    PageCacheFree();
    KernelGlobalsFree();
  }
  // Builds one cell, then reads both group chains back from the store, so the tests check what was
  // stored and not what was passed in. The boxes are optional; null means that no precomputed
  // boxes are handed over.
  void Build(std::vector<TEntRec> ents, int16_t col = 0, int16_t row = 0, const THidBox* boxes = nullptr) {
    HidBuildScene(scene_, view_, ents.data(), ents.size(), col, row, boxes);
    Read();
  }
  // A failing ASSERT here leaves this helper but not the test that called it, so the tests check
  // group counts themselves, or use at(), before indexing.
  void Read() {
    ASSERT_TRUE(HidSceneGroups(scene_, true, faceGroups_));
    ASSERT_TRUE(HidSceneGroups(scene_, false, edgeGroups_));
  }
  // The counter-clockwise form begins at the upper right corner, so a face that starts at its
  // lowest corner must have been rotated. The clockwise form begins at the lower left and must be
  // reversed instead.
  static TEntRec Square(float x, float y, float s, bool clockwise = false) {
    TEntRec e = clockwise ? Poly(VXEntPly, {{x, y, 0}, {x, y + s, 0}, {x + s, y + s, 0}, {x + s, y, 0}})
                          : Poly(VXEntPly, {{x + s, y + s, 0}, {x, y + s, 0}, {x, y, 0}, {x + s, y, 0}});
    e.user0 = 1;
    return e;
  }
  TestTempDir dir_{"hidscene"};
  THidSceneView view_;
  THidScene scene_;
  THidViewFields fields_{};
  std::vector<THidGroup> faceGroups_, edgeGroups_;
};

// Both windings must end as the same stored face; only the reversed mark tells them apart.
TEST_F(HidScene, PlanSquareIsOneFaceFromItsLowestCorner) {
  for (bool clockwise : {false, true}) {
    Build({Square(10, 20, 5, clockwise)});
    ASSERT_EQ(faceGroups_.size(), 1u) << clockwise;
    const THidGroup& g = faceGroups_[0];
    EXPECT_FALSE(g.flag);
    ASSERT_EQ(g.faces.size(), 1u);
    const THidFace& f = g.faces[0];
    ASSERT_EQ(f.n, 4);
    EXPECT_TRUE(Near(f.p[0], {10, 20, 0})) << clockwise;
    EXPECT_TRUE(Near(f.p[1], {15, 20, 0})) << "reversed to counter-clockwise";
    EXPECT_EQ(f.facing, 1);
    EXPECT_EQ(f.reversed, clockwise ? 1 : 0);
    EXPECT_EQ(f.convex, 1);
    EXPECT_FLOAT_EQ(f.plane[2], 1.0f);
    EXPECT_TRUE(Near(g.min, {10, 20, 0}) && Near(g.max, {15, 25, 0}));
    // Two points share a point block, so a face of n corners takes 2 + n/2 blocks and its group
    // header one more: five for a square.
    EXPECT_EQ(scene_.blocksUsed, 2u + 2u + 1u);  // face blocks A, B, two point blocks; the header
    // In the store: the header at the chain's head names the face record.
    const TChunk* h = BlockPtr(scene_.store, fields_.faceGroups, false);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(IsNil(ChunkGetAddr(*h, 0))) << "the only group";
    // A negative value in this slot reads back as the false g.flag checked above.
    EXPECT_LT(ChunkGetI32(*h, 3), 0) << "the group flag went off";
    // Slot 0 of the header links to the next group and slot 1 to the first face record. These raw
    // slots and the byte positions below pin the stored layout, so a change of the layout fails
    // here even if writer and reader still agree.
    const TChunk* a = BlockPtr(scene_.store, ChunkGetAddr(*h, 1), false);
    ASSERT_NE(a, nullptr);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(a);
    EXPECT_EQ(bytes[28], 2);
    EXPECT_EQ(bytes[29], 4);
    EXPECT_EQ(bytes[30], 2);
    EXPECT_EQ(fields_.faceCount, 1);
  }
}

// Flag k belongs to the edge from corner k to corner k + 1, so reversing the corners must shift
// the flags by one as well. With four corners, new edge k is old edge 3 - k: old edge 0 becomes
// edge 3. Permuting the flags just like the points would leave the hidden mark on edge 0, which is
// (0,0) -> (10,0).
TEST_F(HidScene, FlagsFollowTheirEdgesWhenAFaceIsReversed) {
  TEntRec e = Square(0, 0, 10, true);  // (0,0) (0,10) (10,10) (10,0)
  e.ply.isln[0] = 0;                   // the edge (0,0) -> (0,10) is hidden
  Build({e});
  const THidFace& f = faceGroups_.at(0).faces.at(0);
  // Counter-clockwise from (0,0): (10,0) (10,10) (0,10); the hidden edge is (0,10) -> (0,0).
  EXPECT_TRUE(Near(f.p[3], {0, 10, 0}));
  EXPECT_EQ(f.flag[3], 0);
  EXPECT_EQ(f.flag[0] + f.flag[1] + f.flag[2], 3);
}

// The same entity kind gives an edge or a face depending on its ends: level ends give one edge,
// and a rise of 3 in z gives a vertical face.
TEST_F(HidScene, EdgesEdgeOnFacesAndKindsWithoutFaces) {
  TEntRec line = Ent(VXEntLin);
  line.lin.pt1 = {0, 0, 0};
  line.lin.pt2 = {10, 0, 0};
  TEntRec wall = line;  // a vertical face: seen edge-on from above
  wall.lin.pt2.z = 3;
  TEntRec text = Ent(VXEntTxt);
  Build({line, text, wall});
  // Three entities go in, but the text yields neither faces nor edges and isn't counted.
  EXPECT_EQ(fields_.entityCount, 2);
  ASSERT_EQ(edgeGroups_.size(), 1u);
  ASSERT_EQ(edgeGroups_[0].edges.size(), 1u);
  EXPECT_TRUE(Near(edgeGroups_[0].edges[0].b, {10, 0, 0}));
  // The edge-on face is still stored, marked with facing 0, and not dropped while the scene is
  // built.
  ASSERT_EQ(faceGroups_.size(), 1u);
  EXPECT_EQ(faceGroups_[0].faces.at(0).facing, 0);
}

// An edge chain gives one edge record per edge, joined end to start: a
// line one, an open arc of three steps three, a closed one every step, and
// each of a contour's spans all its steps (its last one too).
TEST_F(HidScene, EdgeChainsGiveOneEdgeRecordPerEdge) {
  // The division counts the steps of a full circle: a quarter of 12 gives 3 edges, a full turn of
  // 36 gives 36. The translation puts the centre at (50, 50), inside the window.
  auto arc = [](float a1, int division) {
    TEntRec e = Solid(VXEntAr3);
    MatrixCatTrans(e.sol.modmat, 50, 50, 0);
    e.sol.rad = 10;
    e.sol.bang = 0;
    e.sol.eang = a1;
    e.sol.division = int16_t(division);
    return e;
  };
  TEntRec line = Ent(VXEntLin);
  line.lin.pt1 = {0, 0, 0};
  line.lin.pt2 = {10, 0, 0};
  TEntRec line3 = Ent(VXEntLn3);
  line3.lin.pt1 = {1, 1, 0};
  line3.lin.pt2 = {4, 5, 0};
  // Knots at (50,50), (60,55) and (70,50) make two spans of 8 steps, hence the 16 edges expected
  // below.
  TEntRec contour = Ent(VXEntCnt);
  for (int i = 0; i < 3; ++i) contour.cnt.cknot[i] = TVec3{50 + 10.0f * i, 50 + 5.0f * (i % 2), 0};
  contour.cnt.cnpnt = 3;
  contour.cnt.cdivs = 8;
  contour.cnt.cstiff = 1;
  const float pi = std::numbers::pi_v<float>;
  const struct {
    const char* name;
    TEntRec e;
    size_t edges;
    bool closed;
  } cases[] = {
      {"line", line, 1, false},
      {"3D line", line3, 1, false},
      {"quarter arc", arc(pi / 2, 12), 3, false},
      {"full arc", arc(2 * pi, 36), 36, true},
      {"contour of two spans", contour, 16, false},
  };
  for (const auto& c : cases) {
    Build({c.e});
    std::vector<THidEdge> e;  // a contour's spans come as groups of their own
    for (const THidGroup& g : edgeGroups_) e.insert(e.end(), g.edges.begin(), g.edges.end());
    EXPECT_EQ(e.size(), c.edges) << c.name;
    // Consecutive edges must meet, also where one span's group ends and the next begins. This
    // holds only if groups and their edges come back in drawing order.
    for (size_t i = 1; i < e.size(); ++i) EXPECT_TRUE(Near(e[i - 1].b, e[i].a)) << c.name << " " << i;
    if (c.closed && !e.empty()) {
      EXPECT_TRUE(Near(e.back().b, e.front().a)) << c.name;
    }
  }
  // edgeGroups_ still holds the last build of the loop, so the contour has to stay the last case.
  ASSERT_FALSE(edgeGroups_.empty());
  EXPECT_TRUE(Near(edgeGroups_.back().edges.back().b, {70, 50, 0}));  // the contour's last knot
}

// Row 0 is the bottom row: cell (1, 0) of the 2 x 2 grid covers x 50..100 and y 0..50. The square
// at (60, 10) belongs there, and the one at (10, 60) to cell (0, 1).
TEST_F(HidScene, GridCellsTakeTheirPartOfTheWindow) {
  view_.grid = true;
  view_.columns = view_.rows = 2;
  TVec3 a, b;
  HidCellWindow(view_, 1, 0, a, b);
  EXPECT_TRUE(Near(a, {50, 0, 0}) && Near(b, {100, 50, 0}));
  const std::vector<TEntRec> ents = {Square(60, 10, 5), Square(10, 60, 5)};
  Build(ents, 1, 0);
  ASSERT_EQ(faceGroups_.size(), 1u);
  EXPECT_TRUE(Near(faceGroups_[0].faces[0].p[0], {60, 10, 0}));
  // The square outside the cell is counted too, though it leaves no face group.
  EXPECT_EQ(fields_.entityCount, 2);
  std::vector<THidBox> boxes;
  HidEntityBoxes(view_, ents.data(), ents.size(), boxes);
  const THidBox* none = nullptr;
  // The boxes may only save work: the cell must hold the same face with and without them. The cast
  // gives both list elements the same type, which the braced list needs.
  for (const THidBox* b : {none, static_cast<const THidBox*>(boxes.data())}) {
    Build(ents, 0, 1, b);
    ASSERT_EQ(faceGroups_.size(), 1u);
    EXPECT_TRUE(Near(faceGroups_[0].faces[0].p[0], {10, 60, 0}));
  }
}

TEST_F(HidScene, AFullStoreStopsTheBuild) {
  // The first square takes five blocks, and the four that the second one's face needs no longer
  // fit.
  scene_.blockCapacity = 6;  // one square and its header
  Build({Square(0, 0, 5), Square(10, 0, 5), Square(20, 0, 5)});
  EXPECT_TRUE(fields_.storeFull);
  EXPECT_TRUE(fields_.breakFlag);
  // What was stored before the store filled up stays readable. The second square is counted as an
  // entity although its group is missing, and the third is never reached.
  EXPECT_EQ(faceGroups_.size(), 1u);
  EXPECT_EQ(fields_.entityCount, 2);
}

// One face ahead of the eye, one behind it and one passing through the near plane: the first is
// kept whole, the second is dropped and the third is cut.
TEST_F(HidScene, PerspectiveFacesAreCutAtTheNearPlane) {
  // Eye coordinates as given; the picture is (x, y) / -z.
  view_.viewKind = 3;
  view_.nearDist = 1;
  // With the rest zeroed, m[11] = -1 makes w equal to -z. The corner (0, 1, -10) gets w = 10 and
  // lands at (0, 0.1, -1).
  std::memset(&view_.projection, 0, sizeof view_.projection);
  view_.projection.m[0] = 1, view_.projection.m[5] = 1, view_.projection.m[10] = 1, view_.projection.m[11] = -1;
  view_.winMin = {-10, -10, 0};
  view_.winMax = {10, 10, 0};
  // All of the polygon's own edges are hidden, so a flag that is set afterwards can only come from
  // the cut.
  auto hiddenEdges = [](TEntRec e) {
    for (int i = 0; i < e.ply.npnts; ++i) e.ply.isln[i] = 0;
    e.user0 = 1;
    return e;
  };
  const TEntRec ahead = hiddenEdges(Poly(VXEntPly, {{0, 1, -10}, {1, 1, -10}, {1, 2, -10}, {0, 2, -10}}));
  const TEntRec behind = hiddenEdges(Poly(VXEntPly, {{0, 1, 5}, {1, 1, 5}, {1, 2, 5}, {0, 2, 5}}));
  const TEntRec crossing = hiddenEdges(Poly(VXEntPly, {{0, 1, -10}, {1, 1, -10}, {1, 1, 10}, {0, 1, 10}}));
  Build({ahead, behind, crossing});
  ASSERT_EQ(faceGroups_.size(), 2u);
  const THidFace& a = faceGroups_[0].faces.at(0);
  ASSERT_EQ(a.n, 4);
  EXPECT_TRUE(Near(a.p[0], {0, 0.1f, -1}));
  const THidFace& c = faceGroups_[1].faces.at(0);
  ASSERT_EQ(c.n, 4);
  int cut = -1;
  for (int i = 0; i < 4; ++i)
    if (c.flag[i]) cut = i;
  ASSERT_GE(cut, 0) << "the cut along the near plane is a visible edge";
  EXPECT_EQ(c.flag[0] + c.flag[1] + c.flag[2] + c.flag[3], 1);
  // The cut runs at z = -1: picture points (1, 1) and (0, 1).
  EXPECT_NEAR(c.p[cut].y, 1, 1e-4);
  // The corner after the cut is taken modulo 4, because the cut edge may be the one that closes
  // the face.
  EXPECT_NEAR(c.p[(cut + 1) % 4].y, 1, 1e-4);
}

// The view moves everything by 100 in x, so a box wrongly tested after the view would reject all
// of it: the first square would lie at x 95..105, far from 0..10. Tested in world coordinates, its
// part 0..5 survives and appears at 100..105. All input lies at z 0, on the box's lower face, so
// the border counts as inside. The grid isn't turned on, and faces right of the window's edge at x
// 100 are still expected.
TEST_F(HidScene, TheClipBoxCutsFacesAndEdges) {
  view_.clipBox = true;
  view_.clipMin = {0, 0, 0};
  view_.clipMax = {10, 10, 10};
  MatrixCatTrans(view_.view, 100, 0, 0);  // the box is tested in world coordinates
  TEntRec line = Ent(VXEntLin);
  line.lin.pt1 = {-5, 2, 0};
  line.lin.pt2 = {5, 2, 0};
  Build({Square(-5, -5, 10), Square(20, 20, 5), Square(2, 2, 3), line});
  ASSERT_EQ(faceGroups_.size(), 2u);  // the square outside is dropped
  const THidFace& cut = faceGroups_[0].faces.at(0);
  ASSERT_EQ(cut.n, 4);
  EXPECT_TRUE(Near(cut.p[0], {100, 0, 0}));
  EXPECT_TRUE(Near(cut.p[2], {105, 5, 0}));
  EXPECT_TRUE(Near(faceGroups_[1].faces.at(0).p[0], {102, 2, 0}));  // inside: unchanged
  ASSERT_EQ(edgeGroups_.size(), 1u);
  const THidEdge& e = edgeGroups_[0].edges.at(0);
  EXPECT_TRUE(Near(e.a, {100, 2, 0}) && Near(e.b, {105, 2, 0}));
}

// The entities of a list as a scan; counts the entities it handed over.
class TListScan : public IEntScan {
 public:
  explicit TListScan(std::vector<TEntRec> ents) : ents_(std::move(ents)) {}
  // A non-zero result from proc ends the walk. The entity that caused it is included in the count,
  // since handed goes up before the call.
  void ForEach(int (*proc)(const TEntRec&, void*), void* data) override {
    for (const TEntRec& e : ents_) {
      ++handed;
      if (proc(e, data) != 0) break;
    }
  }
  int handed = 0;

 private:
  std::vector<TEntRec> ents_;
};

TEST_F(HidScene, AScanIsWalkedUntilTheStoreIsFull) {
  TListScan scan({Square(0, 0, 5), Ent(VXEntTxt), Square(10, 0, 5), Square(20, 0, 5), Square(30, 0, 5)});
  InfoPanelsDouble panels;
  SetInfoPromptPort(&panels);
  HidBuildScene(scene_, view_, scan, 0, 0);
  // The port holds the address of a local object, so it is cleared before the first ASSERT that
  // could leave the test early.
  SetInfoPromptPort(nullptr);
  // The progress in the info line (no message file: the percent alone).
  ASSERT_GE(panels.info.size(), 2u);
  EXPECT_EQ(panels.info.front(), "0");
  EXPECT_EQ(panels.info.back(), "100");
  Read();
  EXPECT_EQ(faceGroups_.size(), 4u);
  // The total covers the text as well, while entityCount below leaves it out: 5 against 4.
  EXPECT_EQ(fields_.entityTotal, 5);
  EXPECT_EQ(fields_.entityCount, 4);
  scene_.blockCapacity = 6;
  TListScan again({Square(0, 0, 5), Square(10, 0, 5), Square(20, 0, 5), Square(30, 0, 5)});
  HidBuildScene(scene_, view_, again, 0, 0);
  EXPECT_TRUE(fields_.storeFull);
  EXPECT_EQ(again.handed, 4 + 2);  // counted first; the build stops at the entity that filled the store
}

// The hidden-line option alone must not divert anything: with no build running, the face still
// reaches the ordinary sink. The collector behind Got() is shared, so it is emptied first.
TEST_F(HidScene, OutsideABuildTheHooksDoNothing) {
  TDrawOpts o = Opts();
  o.hiddenLine = 1;
  TEntRec e = Square(0, 0, 5);
  Got().Clear();
  EntExpandPolygons(o, e, Unit(), FaceSink, 0);
  EXPECT_EQ(Got().faces.size(), 1u);
}

TEST_F(HidScene, AFaceOfThirtySixPointsKeepsThemAndTheirFlagsInTheStore) {
  // A circle of 36 corners from its lowest point, every third edge hidden.
  TEntRec e = Poly(VXEntPly, {{0, 0, 0}});
  // Corners lie 10 degrees apart, counter-clockwise from -90 degrees, which is (50, 30). The list
  // already has the stored start and winding, so corners and flags can be compared index by index.
  for (int i = 0; i < kHidMaxPoints; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 18;
    e.ply.poly[i] = TVec3{float(50 + 20 * std::cos(a)), float(50 + 20 * std::sin(a)), 0};
    e.ply.isln[i] = i % 3 != 0;
  }
  e.ply.npnts = kHidMaxPoints;
  e.user0 = 1;
  Build({e});
  ASSERT_EQ(faceGroups_.size(), 1u);
  const THidFace& f = faceGroups_[0].faces.at(0);
  ASSERT_EQ(f.n, kHidMaxPoints);
  // The 36 points fill 18 point blocks at two to a block.
  EXPECT_EQ(scene_.blocksUsed, 2u + 18u + 1u);
  for (int i = 0; i < kHidMaxPoints; ++i) {
    EXPECT_TRUE(Near(f.p[i], e.ply.poly[i])) << i;
    EXPECT_EQ(f.flag[i], i % 3 != 0 ? 1 : 0) << i;
  }
}

// Kinds 1 and 5 take the active matrix and become scene kind 0; kind 3 takes M1 as its view and M2
// as its projection. M1 is a shift and M2 a scaling, so picking the wrong matrix shows up.
TEST_F(HidScene, TheViewComesFromTheWorkingViewsMatrices) {
  TWorkingView& w = WorkingView();
  // The working view and the hidden-line fields are shared state, copied here and put back at the
  // end. The checks between are EXPECTs, which don't return, so a failure can't skip the
  // restoring.
  const TWorkingView kept = w;
  THidViewFields& f = HidViewFields();
  const THidViewFields keptFields = f;
  MatrixUnit(w.M1);
  MatrixCatTrans(w.M1, 1, 2, 3);
  MatrixUnit(w.M2);
  MatrixCatScale(w.M2, 2, 2, 2);
  w.active = w.M2;
  f.grid = 1, f.columns = 2, f.rows = 3;
  struct Case {
    int16_t kind;
    const TMat4& view;
    int16_t sceneKind;
  } cases[] = {{1, w.active, 0}, {5, w.active, 0}, {3, w.M1, 3}};
  for (const Case& c : cases) {
    w.kind = c.kind;
    THidSceneView v;
    HidSceneViewFromWorking(v);
    EXPECT_EQ(v.viewKind, c.sceneKind) << c.kind;
    EXPECT_EQ(std::memcmp(&v.view, &c.view, sizeof v.view), 0) << c.kind;
    if (c.kind == 3) {
      EXPECT_EQ(std::memcmp(&v.projection, &w.M2, sizeof v.projection), 0);
    }
    EXPECT_TRUE(v.grid);
    EXPECT_EQ(v.columns, 2);
    EXPECT_EQ(v.rows, 3);
  }
  w = kept;
  f = keptFields;
}

// The scene of a layer of the open drawing through the working view: the
// results land in the drawing's hidden-line fields.
class HidSceneOfADrawing : public DrawingTest {};

TEST_F(HidSceneOfADrawing, ALayerIsBuiltThroughTheWorkingView) {
  ExpandPortSet(nullptr);
  SimplePolygonsInstall();
  WorkingViewReset();
  for (float x : {0.0f, 20.0f}) {
    TEntRec sq = Poly(VXEntPly, {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}});
    sq.user0 = 1;
    ASSERT_TRUE(EntAdd(sq, Dwg()->pen, DwgCurLayer()));
  }
  THidScene scene;
  ASSERT_TRUE(HidSceneStoreOpen(scene, Path("scene.tmp")));
  TEntScan scan;
  ScanInit(scan);
  // No view is passed, so the build takes it from the working view. scene.fields was not set
  // either, and the results are read from the drawing's own record below.
  HidBuildScene(scene, scan, 0, 0);
  const THidViewFields& f = Dwg()->hidden;
  EXPECT_EQ(f.entityTotal, 2);
  EXPECT_EQ(f.faceCount, 2);
  EXPECT_FALSE(IsNil(f.faceGroups));
  std::vector<THidGroup> groups;
  ASSERT_TRUE(HidSceneGroups(scene, true, groups));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].file, CurDwgFile());
  // Groups come back in the order in which the entities were added, so the second one is the
  // square at x 20.
  EXPECT_TRUE(Near(groups[1].faces.at(0).p[0], {20, 0, 0}));
  HidSceneStoreClose(scene);
}

TEST_F(HidSceneOfADrawing, APolygonsHoleGoesWithItsFaceAndShowsWhatIsBehind) {
  ExpandPortSet(nullptr);
  SimplePolygonsInstall();
  WorkingViewReset();
  TEntRec sq = Poly(VXEntPly, {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}});
  ASSERT_TRUE(EntAdd(sq, Dwg()->pen, DwgCurLayer()));
  AddSquareHole(sq, 5, 5, 10);
  TEntRec line = Ent(VXEntLin);  // behind the polygon, across it and its hole
  line.lin.pt1 = {-5, 10, -10};
  line.lin.pt2 = {25, 10, -10};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, DwgCurLayer()));
  THidScene scene;
  ASSERT_TRUE(HidSceneStoreOpen(scene, Path("scene.tmp")));
  TEntScan scan;
  ScanInit(scan);
  HidBuildScene(scene, scan, 0, 0);
  std::vector<THidGroup> faces, edges;
  ASSERT_TRUE(HidSceneGroups(scene, true, faces));
  ASSERT_TRUE(HidSceneGroups(scene, false, edges));
  ASSERT_EQ(faces.size(), 1u);
  ASSERT_EQ(faces[0].faces.size(), 1u);
  const THidFace& f = faces[0].faces[0];
  EXPECT_EQ(f.n, 4);
  // The outline alone is a convex square; with a hole the face must not be marked convex.
  EXPECT_EQ(f.convex, 0);
  ASSERT_EQ(f.holes.size(), 1u);
  const THidFace& h = f.holes[0];
  EXPECT_EQ(h.cls, 2);
  ASSERT_EQ(h.n, 4);
  EXPECT_TRUE(Near(h.p[0], {5, 5, 0}));
  EXPECT_TRUE(Near(h.min, {5, 5, 0}) && Near(h.max, {15, 15, 0}));
  // The line is seen left of the face, through the hole and right of it.
  THidRun run;
  struct : IHidLineSink {
    void Line(const THidOutLine&) override {}
  } sink;
  HidComputeCell(faces, edges, THidLineOptions{}, 0.12, {-100, -100, 0}, {100, 100, 0}, 0, 0, run, sink);
  std::vector<std::pair<float, float>> seen;  // the line's visible pieces, x from .. to
  // Only the line has both ends at y 10: the level edges of outline and rim lie at y 0, 5, 15 and
  // 20, and the upright ones end there. A piece may run either way, hence the min and max, and the
  // sort makes the check independent of the order of the pieces.
  for (const THidOutLine& l : HidLiveLines(run))
    if (std::fabs(l.a.y - 10) < 1e-3f && std::fabs(l.b.y - 10) < 1e-3f)
      seen.push_back({std::min(l.a.x, l.b.x), std::max(l.a.x, l.b.x)});
  std::sort(seen.begin(), seen.end());
  ASSERT_EQ(seen.size(), 3u);
  const float want[3][2] = {{-5, 0}, {5, 15}, {20, 25}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(seen[size_t(i)].first, want[i][0], 1e-3) << i;
    EXPECT_NEAR(seen[size_t(i)].second, want[i][1], 1e-3) << i;
  }
  EXPECT_EQ(HidLiveLines(run).size(), 3u + 4u + 4u) << "the outline and the hole's rim are drawn too";
  HidSceneStoreClose(scene);
}

// The left cell covers x 0..50 and the hole x 60..80, so the hole lies outside that cell while its
// face reaches into it. The hole must follow its face and not be tested against the cell by
// itself, so both columns expect the same hole.
TEST_F(HidSceneOfADrawing, AHoleOutsideTheCellStaysWithItsFace) {
  ExpandPortSet(nullptr);
  SimplePolygonsInstall();
  // A face over both cells of a two-column grid, its hole in the right one.
  TEntRec sq = Poly(VXEntPly, {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}});
  ASSERT_TRUE(EntAdd(sq, Dwg()->pen, DwgCurLayer()));
  AddSquareHole(sq, 60, 40, 20);
  // Reads the entity again after the hole was added, so the record given to the build is the one
  // now in the drawing.
  ASSERT_TRUE(EntGet(sq, sq.own));
  THidSceneView view;
  view.view = Unit();
  view.winMin = {0, 0, 0};
  view.winMax = {100, 100, 0};
  view.grid = true;
  view.columns = 2;
  THidScene scene;
  ASSERT_TRUE(HidSceneStoreOpen(scene, Path("scene.tmp")));
  THidViewFields fields{};
  scene.fields = &fields;
  for (int16_t col : {0, 1}) {
    HidBuildScene(scene, view, &sq, 1, col, 0);
    std::vector<THidGroup> groups;
    ASSERT_TRUE(HidSceneGroups(scene, true, groups));
    ASSERT_EQ(groups.size(), 1u) << col;
    ASSERT_EQ(groups[0].faces.size(), 1u) << col;
    ASSERT_EQ(groups[0].faces[0].holes.size(), 1u) << col;
    EXPECT_TRUE(Near(groups[0].faces[0].holes[0].min, {60, 40, 0})) << col;
  }
  HidSceneStoreClose(scene);
}

}  // namespace
