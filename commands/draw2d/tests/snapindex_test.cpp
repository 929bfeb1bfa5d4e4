// The snap search through the spatial index answers as the plain walk does:
// random drawings of lines, arcs, circles, polylines with arcs and holes,
// ellipses and labelled lines on two layers, changed at random (added,
// moved, deleted, undone and redone), searched at random points for every
// snap kind, with the index and without it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "commands/draw2d/dlines/dlinecmds.h"
#include "commands/draw2d/snap/snapsearch.h"
#include "commands/draw2d/tests/draw2d_fixture.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/pick/spatialindex.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/tests/pline_support.h"

namespace {

class SnapIndexTest : public Draw2dTest {
 protected:
  void TearDown() override {
    SpatialIndexEnable(true);
    UndoJournalsClose();
    Draw2dTest::TearDown();
  }
  float U(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  int I(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // One entity of a random kind near a random place of a 1000 square.
  void AddOne() {
    const float x = U(0, 1000), y = U(0, 1000);
    switch (I(7)) {
      case 0:
      case 1: Line(x, y, x + U(-300, 300), y + U(-300, 300)); break;
      case 2: Circle(x, y, U(1, 80)); break;
      case 3: Arc(x, y, U(1, 80), U(0, 6), U(0, 6)); break;
      case 4: {
        std::vector<TVec3> pts;
        std::vector<float> bulges;
        for (int k = 0, n = 3 + I(4); k < n; ++k) {
          pts.push_back({x + U(-100, 100), y + U(-100, 100), 0});
          bulges.push_back(I(3) == 0 ? U(-1, 1) : 0);
        }
        AddClosedPline(pts, bulges);
        break;
      }
      case 5: {
        TEntRec e;
        EntInit(e, 6);
        e.ell.cent = {x, y, 0};
        e.ell.rads = {U(5, 60), U(2, 30), 0};
        e.ell.ang1 = 0;
        e.ell.ang2 = 6.2831853f;
        e.ell.ang3 = U(0, 3);
        EntAdd(e, Dwg()->pen, DwgCurLayer());
        break;
      }
      default: {
        // A line with a label that may stand far from it.
        TEntRec l = Line(x, y, x + U(-50, 50), y + U(-50, 50));
        TAtrRec a{};
        a.file = l.file;
        AtrNumberedBuild(a, 1, Str255("Příliš"), 0, 1, TVec3{U(0, 1000), U(0, 1000), 0}, Str255("STANDARD"), 1, 0,
                         20);
        if (AtrAdd(a, l.firstAtr, l.lastAtr)) EntUpdate(l);
        break;
      }
    }
  }
  std::vector<TEntRec> All() {
    std::vector<TEntRec> out;
    TEntScan scan;
    ScanInit(scan);
    ScanSetKind(scan, kScanAllLayers);
    TEntRec e;
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan))
      if (EntGet(e, a)) out.push_back(e);
    return out;
  }
  // A random change as one undo step, or an undo or a redo.
  void Change() {
    const int what = I(10);
    if (what == 0) {
      undos_ += UndoStepGlobal();
      return;
    }
    if (what == 1) {
      // A redo needs an undone step: take one back first when there is none.
      if (RedoStepCount() == 0) undos_ += UndoStepGlobal();
      redos_ += RedoStep();
      return;
    }
    UndoBeginStep();
    std::vector<TEntRec> all = All();
    if (what < 5 || all.size() < 3) {
      const TLglAddr cur = DwgCurLayer();
      if (I(4) == 0) LyrSetCurrent(other_, false);
      AddOne();
      TEntRec added{};
      TLyrRec l;
      if (GetLyr(DwgCurLayer(), l) && EntGet(added, l.lastEnt)) UndoNoteAdded(added);
      LyrSetCurrent(cur, false);
    } else if (what == 5 && I(3) == 0) {
      // To the other layer (or back to the current one).
      TEntRec e = all[size_t(I(int(all.size())))];
      UndoNoteChanged(e);
      e.layer = LglAddrEqual(e.layer, other_) ? DwgCurLayer() : other_;
      if (EntUpdate(e)) ++moves_;
    } else if (what < 8) {
      TEntRec e = all[size_t(I(int(all.size())))];
      UndoNoteChanged(e);
      if (e.kind == 1) {
        e.lin.pt1.x += U(-200, 200);
        e.lin.pt2.y += U(-200, 200);
      } else if (e.kind == 2 || e.kind == 4) {
        e.arc.Center.x += U(-200, 200);
        e.arc.Radius = U(1, 90);
      } else {
        EntMove(e, TVec3{U(-200, 200), U(-200, 200), 0});
      }
      EntUpdate(e);
    } else {
      TEntRec e = all[size_t(I(int(all.size())))];
      UndoNoteDeleted(e);
      EntDelete(e);
    }
    UndoEndStep(1);
  }
  // Both ways at one point with one set of kinds: the same answer.
  void Compare(const TVec3& at, uint16_t kinds) {
    Dwg()->SnapKinds = kinds;
    TVec3 a = at, b = at;
    SpatialIndexEnable(false);
    const bool walked = SnapAtPoint(a);
    const int16_t walkedKind = SnapPointGet() ? SnapPointGet()->kind : -1;
    const std::string walkedInfo = LastInfo();
    SpatialIndexEnable(true);
    const bool indexed = SnapAtPoint(b);
    const int16_t indexedKind = SnapPointGet() ? SnapPointGet()->kind : -1;
    ASSERT_EQ(indexed, walked) << at.x << " " << at.y << " kinds " << kinds;
    EXPECT_EQ(indexedKind, walkedKind);
    EXPECT_EQ(LastInfo(), walkedInfo);
    found_ += walked;
    if (walked) {
      EXPECT_EQ(b.x, a.x);
      EXPECT_EQ(b.y, a.y);
    }
  }

  std::mt19937 rng_{20261228};
  int undos_ = 0, redos_ = 0, found_ = 0, moves_ = 0;
  TLglAddr other_{};
};

TEST_F(SnapIndexTest, AnswersAsThePlainWalkAfterRandomChangesUndoAndRedo) {
  TLyrRec l;
  ASSERT_EQ(LyrAddNew(-1, l), 0);
  other_ = l.own;
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO1.JNL").string(), (dir_ / "REDO1.JNL").string()));
  for (int i = 0; i < 150; ++i) AddOne();
  const uint16_t kindSets[] = {
      1 << kSnapEnd,
      1 << kSnapMid,
      1 << kSnapNearest,
      1 << kSnapCentre | 1 << kSnapQuadrant,
      1 << kSnapEnd | 1 << kSnapIntersection,
      1 << kSnapIntersection,
      1 << kSnapEnd | 1 << kSnapFirstOnly,
  };
  uint32_t walks = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) walks = SpatialIndexWalks();  // both layers' grids made once
    Change();
    Dwg()->SnapAllLayers = uint8_t(round % 3 == 0);
    Dwg()->SnapAperture = int16_t(5 + I(40));
    for (int k = 0; k < 12; ++k) {
      Compare(TVec3{U(-50, 1050), U(-50, 1050), 0}, kindSets[size_t(I(int(std::size(kindSets))))]);
      if (HasFatalFailure()) return;
    }
  }
  // The run met what it is meant to: undo, redo, points found, and scans
  // the index answered.
  EXPECT_GT(undos_, 0);
  EXPECT_GT(redos_, 0);
  EXPECT_GT(found_, 200);
  // The grids followed the changes: walked again only where an entity
  // moved to the other layer (both layers at most).
  EXPECT_GT(moves_, 0);
  EXPECT_LE(SpatialIndexWalks() - walks, uint32_t(2 * moves_));
  TEntScan scan;
  ScanInit(scan);
  std::vector<TLglAddr> near;
  EXPECT_TRUE(SpatialIndexQuery(scan, TVec3{0, 0, 0}, TVec3{100, 100, 0}, near));
  EXPECT_FALSE(near.empty());
}

// Adds, updates, deletes, undo and redo are followed without a walk of the
// list; a change the database does not tell of makes the grid again.
TEST_F(SnapIndexTest, ToldChangesAreFollowedWithoutAWalk) {
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO1.JNL").string(), (dir_ / "REDO1.JNL").string()));
  for (int i = 0; i < 40; ++i) Line(float(i * 20), 0, float(i * 20), 100);
  TEntScan scan;
  ScanInit(scan);
  std::vector<TLglAddr> near;
  auto nearCount = [&](float x) {
    EXPECT_TRUE(SpatialIndexQuery(scan, TVec3{x - 1, 40, 0}, TVec3{x + 1, 60, 0}, near));
    return near.size();
  };
  ASSERT_EQ(nearCount(100), 1u);
  const uint32_t walks = SpatialIndexWalks();
  UndoBeginStep();
  TEntRec added = Line(95, 50, 105, 50);
  UndoNoteAdded(added);
  UndoEndStep(1);
  EXPECT_EQ(nearCount(100), 2u);
  EXPECT_TRUE(LglAddrEqual(near.back(), added.own));  // list order: the new line last
  UndoBeginStep();
  TEntRec moved = added;
  UndoNoteChanged(moved);
  moved.lin.pt1.x = 395, moved.lin.pt2.x = 405;
  ASSERT_TRUE(EntUpdate(moved));
  UndoEndStep(1);
  EXPECT_EQ(nearCount(100), 1u);
  EXPECT_EQ(nearCount(400), 2u);
  ASSERT_TRUE(UndoStepGlobal());  // the move taken back
  EXPECT_EQ(nearCount(100), 2u);
  ASSERT_TRUE(UndoStepGlobal());  // the add taken back
  EXPECT_EQ(nearCount(100), 1u);
  ASSERT_TRUE(RedoStep());
  EXPECT_EQ(nearCount(100), 2u);
  TEntRec first;
  ASSERT_TRUE(EntGet(first, near.front()));
  UndoBeginStep();
  UndoNoteDeleted(first);
  ASSERT_TRUE(EntDelete(first));
  UndoEndStep(1);
  EXPECT_EQ(nearCount(100), 1u);
  ASSERT_TRUE(UndoStepGlobal());  // back in its place: before the added line again
  ASSERT_EQ(nearCount(100), 2u);
  EXPECT_TRUE(LglAddrEqual(near.back(), added.own));
  EXPECT_EQ(SpatialIndexWalks(), walks);
  DwgNoteChange(CurDwgFile());  // a change no entity was told with
  EXPECT_EQ(nearCount(100), 2u);
  EXPECT_EQ(SpatialIndexWalks(), walks + 1);
}

// The opening search for a wall's two lines finds the same lines with the
// index as by the walk: random double lines, a few other kinds between
// them, picks on walls and beside them, after random changes.
TEST_F(SnapIndexTest, TheOpeningSearchFindsTheSameWallLines) {
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO1.JNL").string(), (dir_ / "REDO1.JNL").string()));
  struct TPick {
    TVec3 p1, p2;
  };
  std::vector<TPick> picks;
  for (int i = 0; i < 120; ++i) {
    const float a = I(3) == 0 ? 1.5707963f : (I(5) == 0 ? U(-0.5f, 0.5f) : 0);
    const TVec3 u{std::cos(a), std::sin(a), 0}, n{-u.y, u.x, 0};
    const TVec3 s{U(0, 5000), U(0, 5000), 0};
    const float l = U(50, 1500), w = U(10, 60);
    Line(s.x, s.y, s.x + l * u.x, s.y + l * u.y);
    Line(s.x + w * n.x, s.y + w * n.y, s.x + w * n.x + l * u.x, s.y + w * n.y + l * u.y);
    if (I(4) == 0) Circle(s.x, s.y, U(5, 50));
    const float off = I(2) == 0 ? U(-900, 900) : w / 2;
    picks.push_back({{s.x + 0.3f * l * u.x + off * n.x, s.y + 0.3f * l * u.y + off * n.y, 0},
                     {s.x + 0.6f * l * u.x + off * n.x, s.y + 0.6f * l * u.y + off * n.y, 0}});
  }
  picks.push_back({{-3000, -3000, 0}, {-2990, -3000, 0}});  // far from every wall
  int found = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    for (int c = 0; c < 5; ++c) Change();
    for (const TPick& p : picks) {
      TEntRec a1{}, a2{}, b1{}, b2{};
      SpatialIndexEnable(false);
      const bool walked = CutFindLines(p.p1, p.p2, a1, a2);
      SpatialIndexEnable(true);
      const bool indexed = CutFindLines(p.p1, p.p2, b1, b2);
      ASSERT_EQ(indexed, walked) << p.p1.x << " " << p.p1.y;
      found += walked;
      if (!walked) continue;
      EXPECT_TRUE(LglAddrEqual(a1.own, b1.own));
      EXPECT_TRUE(LglAddrEqual(a2.own, b2.own));
    }
  }
  EXPECT_GT(found, 100);
}

// A layer switched off leaves the search of the layers that are on, and a
// grid of a layer whose list changed is made again.
TEST_F(SnapIndexTest, LayersSwitchedOffAndChangedListsAreFollowed) {
  TLyrRec l;
  ASSERT_EQ(LyrAddNew(-1, l), 0);
  Dwg()->SnapAllLayers = 1;
  Dwg()->SnapAperture = 10;
  Dwg()->SnapKinds = 1 << kSnapEnd;
  const TLglAddr cur = DwgCurLayer();
  ASSERT_TRUE(LyrSetCurrent(l.own, false));
  Line(100, 100, 200, 100);
  ASSERT_TRUE(LyrSetCurrent(cur, false));
  TVec3 p{198, 101, 0};
  ASSERT_TRUE(SnapAtPoint(p));
  EXPECT_EQ(p.x, 200);
  ASSERT_TRUE(LyrSetOn(l.own, false, false));
  p = TVec3{198, 101, 0};
  EXPECT_FALSE(SnapAtPoint(p));
  ASSERT_TRUE(LyrSetOn(l.own, true, false));
  Line(300, 300, 400, 300);  // on the current layer
  p = TVec3{398, 301, 0};
  ASSERT_TRUE(SnapAtPoint(p));
  EXPECT_EQ(p.x, 400);
}

}  // namespace
