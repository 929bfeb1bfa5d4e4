// A wall with a window and a recess gets a wall dimension whose chains are
// rebuilt from the wall's parts; it is drawn through the whole path into
// the work window's picture (compared with a reviewed reference), every
// text it draws is found at its box centre, the wall is lengthened in one
// undo step whose end brings the dimension up to date (drawn again), the
// step is undone and redone with the dimension, and the drawing is saved
// and reopened with the dimension unchanged.

#include <gtest/gtest.h>

#include "testing/packed.h"

#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/tests/shell_support.h"
#include "app/ui/tests/programtexts.h"
#include "app/ui/tests/workpicture.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/undo.h"
#include "kernel/database/walldimparts.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/expansion/tests/walldim_recorder.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walldimgeom.h"
#include "kernel/geometry/walldimupdate.h"
#include "kernel/geometry/wallparts.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

constexpr int kW = 700, kH = 300;


class WallDimRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PathTablesAlloc());
    std::filesystem::create_directories(tmp_.path() + "/work");
    SetConfigPath(0, tmp_.path());
    SetConfigPath(kPathTemp, tmp_.path() + "/work");
    ASSERT_GT(PageCacheCreate(64), 0);
    ProgramTextsStart(tmp_.file("defs.tmp"));
    ASSERT_TRUE(DwgSettingsAlloc());
    ASSERT_EQ(Open(), kDwgOk);
    WallExpandInstall();
    UndoSetWallDimUpdate(WallDimUpdate);
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), tmp_.file("U.JNL"), tmp_.file("R.JNL")));

    // Ten drawing units a pixel.
    ASSERT_NO_FATAL_FAILURE(
        picture_.Start(kW, kH, 10, {{255, 255, 255}, {90, 220, 255}, {255, 160, 60}, {120, 255, 120}}));
  }
  void TearDown() override {
    picture_.Stop();
    UndoSetWallDimUpdate(nullptr);
    UndoJournalsClose();
    if (Dwg() && Dwg()->open) CloseDrawingOnExit();
    DwgSettingsFree();
    ProgramTextsStop();
    PageCacheFree();
    PathTablesFree();
  }

  int16_t Open() {
    DwgSetName(ShortStr<255>(tmp_.path()), ShortStr<255>("WALLDIM"));
    return DwgOpenNamed(false);
  }

  TEntRec Wall() {
    TEntRec e;
    EntInit(e, VXEntWall);
    WaCoInit(e.wall.Bound);
    WaCoSetLine(e.wall.Bound, TVec3{500, 1500, 0}, TVec3{4500, 1500, 2800});
    e.wall.Bound.Width = 300;
    e.wall.Bound.Base = 0;
    e.wall.Bound.Hite = 2800;
    SetNil(e.wall.firstChild), SetNil(e.wall.lastChild);
    EXPECT_TRUE(EntAdd(e, TLineAttr{9, 1, 1, 0, 314.96f, 0}, DwgCurLayer()));
    EXPECT_TRUE(EntAssignCadid(e));
    return e;
  }
  void Opening(TEntRec& wall, int16_t kind, float back, float front, float base, float hite, float depth) {
    TEntRec o;
    EntInit(o, VXEntWallOpen);
    o.wopen.Bound = wall.wall.Bound;
    o.wopen.Bound.Back = wall.wall.Bound.Back + back;
    o.wopen.Bound.Front = wall.wall.Bound.Back + front;
    o.wopen.Bound.Base = base, o.wopen.Bound.Hite = hite;
    o.wopen.Bound.Hinge = 0;
    o.wopen.Kind = kind;
    o.wopen.Depth = depth;
    o.color = 10;
    o.linetype = 1;
    o.width = 1;
    ASSERT_TRUE(WallPartAdd(o, wall));
    ASSERT_TRUE(EntUpdate(wall));
  }
  // A dimension of the whole wall on the side away from its normal's
  // start, its three chains 400 apart, in the vector font "roman".
  TEntRec Dimension(const TEntRec& wall) {
    TEntRec d;
    EntInit(d, VXEntWallDim);
    TEntWallDimPart& w = d.wdim;
    w.Bound = wall.wall.Bound;
    w.Orientation = 1;
    const TVec3 side = WaCoSidePoint(d, w.Bound.Back);
    TVec3 axis;
    WaCo2Wrld(w.Bound, TVec3{w.Bound.Axis, w.Bound.Back, 0}, axis);
    const float n = std::hypot(side.x - axis.x, side.y - axis.y);
    w.Normal = TVec3{(side.x - axis.x) / n, (side.y - axis.y) / n, 0};
    w.Typ = 1;
    w.InnerType = w.PartsType = w.OuterType = 1;
    w.InnerDist = w.PartsDist = w.OuterDist = 400;
    w.Size = 1, w.ExtExtend = 100;
    w.TextSize = 120, w.TextRatio = 1, w.TextOffset = 30;
    w.WidthColor = 9, w.HeightColor = 10, w.BRHColor = 11, w.RecessColor = 12, w.DelimColor = 11;
    w.WallAlign = 0x71;
    w.ExtType = 0xC;
    w.DelimSize = 120;
    StrFromView(w.Font, 8, "roman");
    StrFromView(w.BRHString, 8, "P");
    StrFromView(w.NormRecStr, 7, "N"), StrFromView(w.HorzRecStr, 7, "H"), StrFromView(w.VertRecStr, 7, "V");
    StrFromView(w.VoidRecStr, 7, "O"), StrFromView(w.LowRecStr, 7, "+"), StrFromView(w.HighRecStr, 7, "-");
    StrFromView(w.CeilRecStr, 7, "S"), StrFromView(w.FlorRecStr, 11, "");
    TLyrRec l;
    EXPECT_TRUE(GetLyr(DwgCurLayer(), l));
    std::memcpy(w.WallLyr, l.name, 8);
    w.WallIndex = wall.index;
    SetNil(w.firstPart), SetNil(w.lastPart), SetNil(w.firstInner), SetNil(w.lastInner);
    TWallDimPart closing;
    WallDimPartInit(closing);
    EXPECT_TRUE(WallDimPartAddLast(closing, w.firstInner, w.lastInner));
    d.color = 13;
    d.linetype = 1;
    d.width = 1;
    TLineAttr pen;
    EntGetProps(d, pen);
    EXPECT_TRUE(EntAdd(d, pen, DwgCurLayer()));
    EXPECT_TRUE(EntAssignCadid(d));
    uint8_t deleted = 9;
    EXPECT_TRUE(WallDimRebuild(d, deleted));
    EXPECT_EQ(deleted, 0);
    return d;
  }
  void Draw(const TLglAddr& at) {
    TEntRec e;
    ASSERT_TRUE(EntGet(e, at));
    TDrawOpts o;
    DrawSink().DrawOptsInitView(o);
    DrawEntOpts(o, e, 1, 0);
  }
  static std::vector<std::array<float, 6>> Chain(const TLglAddr& first) {
    std::vector<std::array<float, 6>> out;
    TWallDimPart p;
    for (TLglAddr at = first; !IsNil(at) && out.size() < 50; at = p.next) {
      EXPECT_TRUE(WallDimPartGet(p, at));
      out.push_back({p.EdgeNear, p.EdgeFar, p.Bottom, p.Top, float(p.PartKind), float(p.RecessKind)});
    }
    return out;
  }
  static std::vector<std::string> Texts(const TEntRec& d) {
    WallDimRecorder r;
    TWallDimTextHit hit{};
    WallDimWalk(d, hit, r);
    std::vector<std::string> out;
    for (const TEntRec& t : r.texts) out.push_back(StrStd(t.text.txt));
    return out;
  }

  shelltest::KernelEnv env_;
  TestTempDir tmp_{"walldimrender"};
  TWorkPicture picture_;
};

TEST_F(WallDimRenderTest, DimensionDrawnFoundUpdatedSavedAndReopened) {
  TEntRec wall = Wall();
  // The drawing's texts are 60 high: new part records offset their recess
  // texts by twice that.
  DwgTextParams(0).size = 60;
  Opening(wall, 3, 1000, 2200, 900, 2100, 150);  // a window
  Opening(wall, 5, 2500, 3100, 0, 1200, 100);   // a recess
  ASSERT_TRUE(EntGet(wall, wall.own));
  TEntRec dim = Dimension(wall);
  ASSERT_EQ(Chain(dim.wdim.firstPart).size(), 3u);  // window, recess, closing record
  Draw(wall.own);
  Draw(dim.own);
  EXPECT_TRUE(testimage::ImageMatchesReference(picture_.Picture(), std::string(AD_TEST_DATA_DIR) + "/walldim_plan.png"));

  // Every text drawn is found at the centre of its box.
  WallDimRecorder drawn;
  TWallDimTextHit none{};
  WallDimWalk(dim, none, drawn);
  ASSERT_GT(drawn.texts.size(), 6u);
  for (const TEntRec& t : drawn.texts) {
    TLogFontA lf;
    LogFontClear(lf);
    const float w = TextWidthAny(t.text.txt, t.text.fontNum, false, lf, t.text.aspect, t.text.txtsiz);
    const float c = std::cos(t.text.ang), s = std::sin(t.text.ang), v = t.text.txtsiz / 2;
    TWallDimTextHit hit{};
    hit.Pick = TVec3{t.text.start.x + w / 2 * c - v * s, t.text.start.y + w / 2 * s + v * c, 0};
    bool found = false;
    for (int16_t k = 1; !found && (k == 1 || k <= hit.Count); ++k) {
      hit.Wanted = k;
      WallDimTextAt(dim, hit);
      found = hit.Count >= k && std::fabs(hit.TextAngle - t.text.ang) < 1e-5f &&
              (std::fabs(hit.TextPoint.x - t.text.start.x) < 0.01f || hit.HitKind == 4);
    }
    EXPECT_TRUE(found) << StrStd(t.text.txt);
  }

  // The wall is lengthened by 1500 in one undo step; its end brings the
  // dimension up to date.
  const std::vector<std::string> before = Texts(dim);
  const int steps = UndoStepCount();
  UndoBeginStep();
  UndoNoteChanged(wall);
  wall.wall.Bound.Front += 1500;
  ASSERT_TRUE(EntUpdate(wall));
  UndoWallPendingAdd(dim.wdim.WallLyr, dim.index, 1);
  UndoEndStepText(ShortStr<8>("Prodl"));
  EXPECT_EQ(UndoStepCount(), steps + 1);
  TEntRec after;
  ASSERT_TRUE(WallDimFind(after, dim.wdim.WallLyr, dim.index));
  EXPECT_EQ(after.wdim.Bound.Front, wall.wall.Bound.Front);
  const std::vector<std::string> now = Texts(after);
  EXPECT_NE(before, now);
  picture_.Clear();
  Draw(wall.own);
  Draw(after.own);
  EXPECT_TRUE(
      testimage::ImageMatchesReference(picture_.Picture(), std::string(AD_TEST_DATA_DIR) + "/walldim_plan_lengthened.png"));

  // Undone in one step: the wall and its dimension as they were.
  ASSERT_TRUE(UndoStepGlobal());
  TEntRec undone;
  ASSERT_TRUE(WallDimFind(undone, dim.wdim.WallLyr, dim.index));
  EXPECT_EQ(undone.wdim.Bound.Front, dim.wdim.Bound.Front);
  EXPECT_EQ(Texts(undone), before);
  ASSERT_TRUE(RedoStep());
  ASSERT_TRUE(WallDimFind(after, dim.wdim.WallLyr, dim.index));
  EXPECT_EQ(Texts(after), now);

  // Saved and reopened: the same dimension, chains and texts.
  const auto parts = Chain(after.wdim.firstPart), inner = Chain(after.wdim.firstInner);
  UndoJournalsClose();
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  ASSERT_EQ(Open(), kDwgOk);
  TEntRec back;
  ASSERT_TRUE(WallDimFind(back, after.wdim.WallLyr, after.index));
  EXPECT_EQ(std::memcmp(&back.wdim.Bound, &after.wdim.Bound, sizeof back.wdim.Bound), 0);
  EXPECT_EQ(Val(back.wdim.Typ), Val(after.wdim.Typ));
  EXPECT_EQ(Val(back.wdim.Normal.x), Val(after.wdim.Normal.x));
  EXPECT_EQ(Chain(back.wdim.firstPart), parts);
  EXPECT_EQ(Chain(back.wdim.firstInner), inner);
  EXPECT_EQ(Texts(back), now);
}

}  // namespace
