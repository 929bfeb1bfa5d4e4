// Wall-dimension texts: every text the drawing places is found at its box
// centre, overlapping texts are counted and cycled, and the chain walk's
// edge cases (hidden slots, texts wider than their segment, parts that do
// not end a segment, chains of one record or none, unreadable records, arc
// chains that reach the centre); the store mode and the points that
// window selections test.
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/expansion/tests/walldim_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstring>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/dberror.h"
#include "kernel/database/entities.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/walldimparts.h"
#include "kernel/database/tests/open_dwg_fixture.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/tests/font_fixture.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/geometry/walldimgeom.h"
#include "kernel/geometry/waco.h"

namespace {

struct ErrSites : IDbErrorPort {
  std::vector<std::string> boxes;
  void ShowInfo(PCStr) override {}
  void WriteLog(PCStr) override {}
  void ErrorBox(PCStr t) override { boxes.push_back(StrStd(t)); }
};


void SetStr(unsigned char* s, int cap, const char* text) { StrFromView(s, cap, text); }

class WallDimTextsTest : public DwgTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = DwgTest::Messages();
    for (const auto& kv : FontStoreTexts()) m.insert(kv);
    return m;
  }
  void SetUp() override {
    DwgTest::SetUp();
    ASSERT_TRUE(PathTablesAlloc());
    std::filesystem::create_directories(dir_ / "fonts");
    std::vector<TGlyphDef> glyphs;
    for (int c = 32; c < 128; ++c) glyphs.push_back({c, 6, {0x44, 0}});
    WriteTestFont((dir_ / "fonts" / "wd.chr").string(), 8, 2, glyphs);
    FontStoreStart((dir_ / "fonts/").string(), (dir_ / "defs.tmp").string());
    KernelGlobals->DbErrorPort = &errors_;
    KernelGlobals->UnitFormat = 7;
    TextExpandInstall();
    WallExpandInstall();
    Got().Clear();
  }
  void TearDown() override {
    KernelGlobals->DbErrorPort = nullptr;
    FontTableFree();
    PathTablesFree();
    DwgTest::TearDown();
  }

  // A dimension over a straight wall from (0, 0) to (4000, 0), 300 wide,
  // with its three chains 500, 1000 and 1500 from the side it dimensions.
  static TEntRec Dim() {
    TEntRec d;
    EntInit(d, VXEntWallDim);
    TEntWallDimPart& w = d.wdim;
    WaCoInit(w.Bound);
    WaCoSetLine(w.Bound, TVec3{0, 0, 0}, TVec3{4000, 0, 2500});
    w.Bound.Width = 300;
    w.Bound.Base = 0;
    w.Bound.Hite = 2500;
    const TVec3 side = WaCoSidePoint(d, 0);
    TVec3 axis;
    WaCo2Wrld(w.Bound, TVec3{w.Bound.Axis, 0, 0}, axis);
    const float n = std::hypot(side.x - axis.x, side.y - axis.y);
    w.Normal = TVec3{(side.x - axis.x) / n, (side.y - axis.y) / n, 0};
    w.Typ = 1;
    w.InnerType = w.PartsType = w.OuterType = 1;
    w.InnerDist = 500, w.PartsDist = 500, w.OuterDist = 500;
    w.Size = 1, w.ExtExtend = 100;
    w.TextSize = 100, w.TextRatio = 1, w.TextOffset = 20;
    w.WidthColor = 1, w.HeightColor = 2, w.BRHColor = 3, w.RecessColor = 4;
    w.WallAlign = 0x71;
    w.DelimSize = 60;
    SetStr(w.Font, 8, "wd");
    SetStr(w.BRHString, 8, "S");
    SetStr(w.VertRecStr, 7, "V"), SetStr(w.HorzRecStr, 7, "H"), SetStr(w.NormRecStr, 7, "N");
    SetStr(w.VoidRecStr, 7, "X"), SetStr(w.LowRecStr, 7, "L"), SetStr(w.HighRecStr, 7, "U");
    SetStr(w.CeilRecStr, 7, "C"), SetStr(w.FlorRecStr, 11, "F");
    SetNil(w.firstPart), SetNil(w.lastPart), SetNil(w.firstInner), SetNil(w.lastInner);
    return d;
  }
  static TWallDimPart Part(int16_t kind, float near, float far, float bottom, float top) {
    TWallDimPart p;
    WallDimPartInit(p);
    p.PartKind = kind;
    p.EdgeNear = near, p.EdgeFar = far, p.Bottom = bottom, p.Top = top;
    p.Shown = 1;
    for (int16_t& f : p.textFlags) f = 1;
    return p;
  }
  static TLglAddr Add(TEntRec& d, bool inner, TWallDimPart p) {
    EXPECT_TRUE(inner ? WallDimPartAddLast(p, d.wdim.firstInner, d.wdim.lastInner)
                      : WallDimPartAddLast(p, d.wdim.firstPart, d.wdim.lastPart));
    return p.own;
  }
  static void Close(TEntRec& d) {
    Add(d, true, Part(0, 0, 0, 0, 0));
    Add(d, false, Part(0, 0, 0, 0, 0));
  }
  static WallDimRecorder Walk(const TEntRec& d) {
    WallDimRecorder r;
    TWallDimTextHit hit{};
    WallDimWalk(d, hit, r);
    return r;
  }
  static TWallDimTextHit At(const TEntRec& d, TVec3 pick, int16_t wanted = 1) {
    TWallDimTextHit hit{};
    hit.Pick = pick;
    hit.Wanted = wanted;
    WallDimTextAt(d, hit);
    return hit;
  }
  // The centre of a text's box (no slant).
  static TVec3 BoxCentre(const TEntRec& t) {
    TLogFontA lf;
    LogFontClear(lf);
    const float w = TextWidthAny(t.text.txt, t.text.fontNum, false, lf, t.text.aspect, t.text.txtsiz);
    const float c = std::cos(t.text.ang), s = std::sin(t.text.ang);
    const float u = w / 2, v = t.text.txtsiz / 2;
    return TVec3{t.text.start.x + u * c - v * s, t.text.start.y + u * s + v * c, 0};
  }
  static bool Same(const TVec3& a, const TVec3& b) { return std::fabs(a.x - b.x) < 1e-2f && std::fabs(a.y - b.y) < 1e-2f; }

  // Every text of the walk is found at its box centre among the hits there.
  static void ExpectEveryTextFound(const TEntRec& d) {
    const WallDimRecorder r = Walk(d);
    ASSERT_FALSE(r.texts.empty());
    for (const TEntRec& t : r.texts) {
      const TVec3 c = BoxCentre(t);
      const TWallDimTextHit first = At(d, c);
      bool found = false;
      for (int16_t k = 1; k <= first.Count && !found; ++k) {
        const TWallDimTextHit h = At(d, c, k);
        // A recess label's first line reports the label's anchor, its second line.
        bool anchor = false;
        for (const TEntRec& o : r.texts) anchor = anchor || (h.HitKind == 4 && Same(h.TextPoint, o.text.start));
        found = (Same(h.TextPoint, t.text.start) || anchor) && std::fabs(h.TextAngle - t.text.ang) < 1e-5f;
      }
      EXPECT_TRUE(found) << StrStd(t.text.txt) << " at " << t.text.start.x << " " << t.text.start.y;
    }
  }

  ErrSites errors_;
};

TEST_F(WallDimTextsTest, EveryPlacedTextIsFoundAtItsBoxCentreAndIsDrawn) {
  struct Case {
    const char* name;
    bool arc;
    int16_t midType, typ;
  } cases[] = {{"straight, along", false, 0, 1}, {"straight, mid texts", false, 1, 2}, {"arc", true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEntRec d = Dim();
    d.wdim.MidType = c.midType;
    d.wdim.Typ = c.typ;
    if (c.arc) {
      WaCoSetArc(d.wdim.Bound, TVec3{0, 0, 0}, 3000, 0, float(M_PI / 2));
      d.wdim.Bound.Width = 300;
      d.wdim.Normal = TVec3{1, 0, 0};
    }
    const float b = d.wdim.Bound.Back, L = d.wdim.Bound.Front - b;
    // A junction, a door with its sill text, a window and a recess with
    // both label lines.
    Add(d, true, Part(1, b + 0.1f * L, b + 0.15f * L, 0, 2500));
    TWallDimPart door = Part(1, b + 0.2f * L, b + 0.35f * L, 100, 2100);
    door.FloorLevel = 0;
    Add(d, false, door);
    Add(d, false, Part(3, b + 0.45f * L, b + 0.6f * L, 900, 2100));
    TWallDimPart recess = Part(5, b + 0.7f * L, b + 0.8f * L, 300, 1200);
    recess.RecessKind = 16 | 64;
    recess.PartDepth = 120;
    recess.CrossOffset = recess.DepthShift = 40;
    Add(d, false, recess);
    Close(d);
    ExpectEveryTextFound(d);

    // The drawing places the same texts: stroked in their colours, and the
    // chains drawn in the dimension's pen.
    Got().Clear();
    TDrawOpts o = Opts();
    EntExpand(o, d, 1, 0, Unit(), LineSink, MarkSink);
    EXPECT_GT(Got().segs.size(), Walk(d).steps.size() * 2);
    // Hidden dimensions draw nothing.
    Got().Clear();
    DimSwitches().show = 0;
    EntExpand(o, d, 1, 0, Unit(), LineSink, MarkSink);
    DimSwitches().show = 1;
    EXPECT_TRUE(Got().segs.empty());
  }
}

TEST_F(WallDimTextsTest, OverlappingTextsAreCountedInWalkOrder) {
  // Typ 0 puts every chain on the dimensioned side: the inner chain's one
  // segment and the overall length lie on each other.
  TEntRec d = Dim();
  d.wdim.Typ = 0;
  d.wdim.PartsType = 0;
  const TLglAddr closing = Add(d, true, Part(0, 0, 0, 0, 0));
  const WallDimRecorder r = Walk(d);
  ASSERT_EQ(r.texts.size(), 2u);
  const TVec3 c = BoxCentre(r.texts[0]);
  const TWallDimTextHit first = At(d, c, 1);
  EXPECT_EQ(first.Count, 2);
  EXPECT_EQ(first.HitKind, 5);  // the inner chain's segment to Front
  EXPECT_TRUE(LglAddrEqual(first.HitPart, closing));
  const TWallDimTextHit second = At(d, c, 2);
  EXPECT_EQ(second.HitKind, 1);  // the overall length
  EXPECT_TRUE(IsNil(second.HitPart) || (second.HitPart.page == 0 && second.HitPart.offset == 0));
  // Past the last hit: the count, and no answer.
  TWallDimTextHit third{};
  third.Pick = c;
  third.Wanted = 3;
  third.HitKind = -7;
  WallDimTextAt(d, third);
  EXPECT_EQ(third.Count, 2);
  EXPECT_EQ(third.HitKind, -7);
  // Nowhere near a text.
  EXPECT_EQ(At(d, TVec3{-5000, -5000, 0}).Count, 0);
}

TEST_F(WallDimTextsTest, TheOverallLengthAndTheBoxMargin) {
  TEntRec d = Dim();
  d.wdim.InnerType = d.wdim.PartsType = 0;
  const WallDimRecorder r = Walk(d);
  ASSERT_EQ(r.texts.size(), 1u);
  const TEntRec& t = r.texts[0];
  const TWallDimTextHit h = At(d, BoxCentre(t));
  EXPECT_EQ(h.Count, 1);
  EXPECT_EQ(h.HitKind, 1);
  EXPECT_EQ(h.HitChain, 0);
  EXPECT_TRUE(h.HitPart.page == 0 && h.HitPart.offset == 0);
  EXPECT_EQ(StrStd(t.text.txt).empty(), false);
  // A quarter of the size before the text's start counts; a little more does not.
  const float size = t.text.txtsiz, c = std::cos(t.text.ang), s = std::sin(t.text.ang);
  auto along = [&](float u) {
    return TVec3{t.text.start.x + u * c - size / 2 * s, t.text.start.y + u * s + size / 2 * c, 0};
  };
  EXPECT_EQ(At(d, along(-size / 4 + 0.01f)).Count, 1);
  EXPECT_EQ(At(d, along(-size / 4 - 1)).Count, 0);
}

TEST_F(WallDimTextsTest, ChainWalkEdgeCases) {
  // A hidden segment text: never hit, but its part moves the chain on.
  {
    TEntRec d = Dim();
    d.wdim.PartsType = d.wdim.OuterType = 0;
    TWallDimPart j = Part(1, 1000, 1200, 0, 2500);
    j.textFlags[kSlotC] = 2;
    Add(d, true, j);
    Add(d, true, Part(0, 0, 0, 0, 0));
    const WallDimRecorder r = Walk(d);
    ASSERT_EQ(r.texts.size(), 2u);  // 1000..1200 and 1200..4000
    ASSERT_EQ(r.steps.size(), 3u);
    EXPECT_EQ(r.steps[0][2], 1000);
    EXPECT_EQ(r.steps[1][1], 1000);
    EXPECT_EQ(r.steps[2][1], 1200);
    // Where the hidden text would stand, on the chain's middle, nothing is found.
    EXPECT_EQ(At(d, WaCoSidePointOffset(d, 500, 500)).Count, 0);
  }
  // A text wider than its segment stands beyond the segment's end.
  {
    TEntRec d = Dim();
    d.wdim.PartsType = d.wdim.OuterType = 0;
    Add(d, true, Part(1, 100, 100, 0, 2500));  // a segment 100 long
    Add(d, true, Part(0, 0, 0, 0, 0));
    const WallDimRecorder r = Walk(d);
    ASSERT_EQ(r.texts.size(), 2u);
    const TEntRec& t = r.texts[0];
    const float h = d.wdim.TextSize, f = d.wdim.TextOffset * d.wdim.Size;
    const TVec3 M = WaCoSidePointOffset(d, 500, 50);
    const float a = t.text.ang, c = std::cos(a), s = std::sin(a);
    const TVec3 want{M.x - 3 * f * s + (50 + h / 2) * c, M.y + 3 * f * c + (50 + h / 2) * s, 0};
    EXPECT_TRUE(Same(t.text.start, want));
  }
  // Parts not shown and recesses do not end a segment.
  {
    TEntRec d = Dim();
    d.wdim.InnerType = d.wdim.OuterType = 0;
    TWallDimPart hidden = Part(3, 1000, 1500, 900, 2100);
    hidden.Shown = 0;
    Add(d, false, hidden);
    TWallDimPart recess = Part(5, 2000, 2200, 0, 2500);
    recess.textFlags[kSlotA] = recess.textFlags[kSlotD] = 0;
    recess.textFlags[kSlotS] = 2;
    Add(d, false, recess);
    Add(d, false, Part(0, 0, 0, 0, 0));
    const WallDimRecorder r = Walk(d);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0][1], 0);
    EXPECT_EQ(r.steps[0][2], 4000);
  }
  // A chain of one record: one segment with that record's slot C; and a
  // chain of none closes shown and unmoved.
  {
    TEntRec d = Dim();
    d.wdim.PartsType = d.wdim.OuterType = 0;
    TWallDimPart one = Part(0, 0, 0, 0, 0);
    one.textFlags[kSlotC] = 4;
    one.slotOfs[kSlotC] = TVec3{30, 40, 0};
    Add(d, true, one);
    WallDimRecorder r = Walk(d);
    ASSERT_EQ(r.texts.size(), 1u);
    TEntRec none = Dim();
    none.wdim.PartsType = none.wdim.OuterType = 0;
    const WallDimRecorder plain = Walk(none);
    ASSERT_EQ(plain.texts.size(), 1u);
    EXPECT_TRUE(Same(r.texts[0].text.start,
                     TVec3{plain.texts[0].text.start.x + 30, plain.texts[0].text.start.y + 40, 0}));
  }
  // An unreadable record is reported and ends its chain: nothing after it.
  {
    TEntRec d = Dim();
    d.wdim.PartsType = d.wdim.OuterType = 0;
    d.wdim.firstInner = TLglAddr{3000, 64};
    const WallDimRecorder r = Walk(d);
    EXPECT_TRUE(r.texts.empty());
    ASSERT_FALSE(errors_.boxes.empty());
    EXPECT_NE(errors_.boxes.back().find("77"), std::string::npos);
  }
  // An arc chain that would reach the centre has no texts.
  {
    TEntRec d = Dim();
    WaCoSetArc(d.wdim.Bound, TVec3{0, 0, 0}, 400, 0, float(M_PI / 2));
    d.wdim.Bound.Width = 300;
    d.wdim.Normal = TVec3{-1, 0, 0};
    d.wdim.PartsType = d.wdim.InnerType = 0;
    EXPECT_TRUE(Walk(d).texts.empty());
    d.wdim.Normal = TVec3{1, 0, 0};
    EXPECT_EQ(Walk(d).texts.size(), 1u);
  }
}

TEST_F(WallDimTextsTest, AnglesAndChainDistances) {
  struct AngleCase {
    float a, b;
    bool alike;
  } angles[] = {{0.1f, 6.2f, true}, {0.0f, float(M_PI), false}, {-0.5f, 0.5f, true}, {1.0f, 2.7f, false}};
  for (const AngleCase& c : angles) EXPECT_EQ(AnglesAlike(c.a, c.b), c.alike) << c.a << " " << c.b;
  float x = -1;
  AngleInto2Pi(x);
  EXPECT_NEAR(x, 2 * M_PI - 1, 1e-5);

  struct DistCase {
    int16_t typ, inner, parts, outer, extDin;
    float dI, dP, dO;
  } dists[] = {
      {1, 1, 1, 1, 0, 500, 1000, 1500},  // by the type words, each on the last
      {1, 2, 0, 1, 0, 500, 0, 1000},     // no parts chain: the outer stands on the inner
      {2, 1, 1, 1, 0, 1000, 500, 1500},  // the parts chain first
      {3, 1, 1, 1, 0, 0, 0, 500},        // only the outer chain
      {0, 1, 1, 1, 0, 0, 0, 0},
      {1, 1, 0, 0, 1, 500, 0, 0},        // ExtDIN: e2 = 2 L = 200 below 500
  };
  for (const DistCase& c : dists) {
    TEntRec d = Dim();
    d.wdim.Typ = c.typ, d.wdim.InnerType = c.inner, d.wdim.PartsType = c.parts, d.wdim.OuterType = c.outer;
    d.wdim.ExtDIN = c.extDin;
    float L, e2, dI, dP, dO, h, s;
    WallDimTextHeight(d, h, s);
    WallDimExtLengths(d, L, e2);
    WallDimChainOffsets(d, h, e2, dI, dP, dO);
    EXPECT_EQ(dI, c.dI) << c.typ;
    EXPECT_EQ(dP, c.dP) << c.typ;
    EXPECT_EQ(dO, c.dO) << c.typ;
  }
  // A minimum distance above the chain's own: type 1 takes the larger.
  TEntRec d = Dim();
  d.wdim.ExtExtend = 400;
  d.wdim.ExtDIN = 1;
  float L, e2, dI, dP, dO;
  WallDimExtLengths(d, L, e2);
  EXPECT_EQ(e2, 800);
  WallDimChainOffsets(d, 100, e2, dI, dP, dO);
  EXPECT_EQ(dI, 800);
}

}  // namespace

namespace {

struct PointCount {
  static int& N() {
    static int n = 0;
    return n;
  }
  static void Take(TDrawOpts&, const TVec3&, const TMat4&, int16_t) { ++N(); }
};

TEST_F(WallDimTextsTest, TheStoreModeMakesEntitiesAndSelectionsSeeItsPoints) {
  TEntRec d = Dim();
  Add(d, false, Part(3, 1000, 2000, 900, 2100));
  Close(d);
  const WallDimRecorder r = Walk(d);
  auto kinds = [] {
    std::map<int16_t, int> n;
    TEntScan s;
    ScanInit(s);
    TEntRec e;
    for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s))
      if (ScanReadEnt(s.file, a, e)) ++n[e.kind];
    return n;
  };
  for (int16_t mode : {3, 1}) {
    std::map<int16_t, int> before = kinds();
    ExpandSwitches().explodeOutput = mode;
    DimSwitches().show = 0;  // stored even while dimensions are hidden
    TDrawOpts o = Opts();
    EntExpand(o, d, 1, 0, Unit(), LineSink, MarkSink);
    DimSwitches().show = 1;
    ExpandSwitches().explodeOutput = 0;
    std::map<int16_t, int> after = kinds();
    EXPECT_GT(after[VXEntLin] - before[VXEntLin], int(r.steps.size())) << mode;
    EXPECT_EQ(after[VXEntTxt] - before[VXEntTxt], mode == 1 ? int(r.texts.size()) : 0) << mode;
  }
  // The characteristic points: both ends of every stretch, every text's place.
  PointCount::N() = 0;
  TDrawOpts o = Opts();
  EntExpandPoints(o, d, 1, Unit(), PointCount::Take);
  EXPECT_EQ(PointCount::N(), int(2 * r.steps.size() + r.texts.size()));
}

}  // namespace
