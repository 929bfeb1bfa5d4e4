// The 3D settings and diagnostics: what the display switches do to the
// drawing options and to a Bezier surface's expansion, the switches and
// surface and contour settings kept with the drawing, the settings menu's
// keys through the input gate, the point-in-polyline test, the debug
// command's tolerance, and the hidden-line options that exclude each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/change3d.h"
#include "commands/draw3d/contour.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/debug3d.h"
#include "commands/view3d/hiddenline.h"
#include "commands/draw3d/settings3d.h"
#include "commands/draw3d/tests/draw3d_session.h"
#include "kernel/base/globals.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/redraw/display3d.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/redraw/viewsetup.h"
#include "kernel/expansion/tests/line_sink.h"
#include "kernel/geometry/lengthtol.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int16_t kF1 = 315, kSF1 = 340, kSF10 = 349;

struct TCounts {
  int lines = 0, marks = 0;
};
thread_local TCounts* g_counts = nullptr;
void CountLine(TDrawOpts&, const TVec3&, const TVec3&, int16_t, const TLineAttr&, const TMat4&) { ++g_counts->lines; }
void CountMark(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) { ++g_counts->marks; }

TCounts ExpandSurface(const TDrawOpts& opts) {
  TEntRec e{};
  EntInit(e, VXEntSrf);
  for (int i = 0; i < 16; ++i) e.srf.bez[i] = TVec3{float(i / 4), float(i % 4), 0};
  e.srf.sdiv = e.srf.tdiv = 2;
  TDrawOpts o = opts;
  TMat4 m;
  MatrixUnit(m);
  TCounts c;
  g_counts = &c;
  ExpandBezSurf(o, e, 1, m, CountLine, CountMark);
  g_counts = nullptr;
  return c;
}

TEST(Display3D, NetPointsAndSurfaceLinesFollowTheirSwitches) {
  // A 2 x 2 division draws 12 lines of its own; the net has 24, the points 16.
  struct Case {
    uint8_t net, points, surfaceOff;
    int lines, marks;
  } cases[] = {{0, 0, 0, 12, 0}, {1, 0, 0, 36, 0}, {0, 1, 0, 12, 16}, {1, 1, 0, 36, 16}, {1, 0, 1, 24, 0},
               {0, 1, 1, 0, 16}};
  for (const Case& c : cases) {
    TDrawOpts o;
    DrawOptsDefaults(o);
    o.bezierNet = c.net;
    o.bezierPoints = c.points;
    o.surfaceOff = c.surfaceOff;
    const TCounts n = ExpandSurface(o);
    EXPECT_EQ(n.lines, c.lines) << int(c.net) << int(c.points) << int(c.surfaceOff);
    EXPECT_EQ(n.marks, c.marks) << int(c.net) << int(c.points) << int(c.surfaceOff);
  }
}

void SixteenAndEight(int16_t& a, int16_t& b) {
  a = 16;
  b = 8;
}

TEST(Display3D, TheInitialisersTakeTheSwitches) {
  TDisplay3DSwitches& d = Display3DSwitches();
  const TDisplay3DSwitches saved = d;
  d = TDisplay3DSwitches{};
  d.showNet = 0;
  d.slabMarks = 1;
  d.displaySegments = 1;
  Display3DSetSegmentsSource(&SixteenAndEight);
  TDrawOpts o;
  DrawOptsInitView(o);
  EXPECT_EQ(o.bezierNet, 0);
  EXPECT_EQ(o.bezierPoints, 1);
  EXPECT_EQ(o.slabVertexMarks, 1);
  EXPECT_EQ(o.useFixedDiv, 1);
  EXPECT_EQ(o.fixedDiv, 16);
  EXPECT_EQ(o.fixedDiv2, 8);
  EXPECT_EQ(o.specialPoints, 0);
  // Selections see key points only with the key-point pick switch; the
  // key-point switch puts them into every drawing.
  DrawOptsInitSelect(o);
  EXPECT_EQ(o.specialPoints, 0);
  d.keyPointPick = 1;
  DrawOptsInitSelect(o);
  EXPECT_EQ(o.specialPoints, 1);
  d.keyPoints = 1;
  DrawOptsInit(o);
  EXPECT_EQ(o.specialPoints, 1);
  Display3DSetSegmentsSource(nullptr);
  d = saved;
}

TEST(PolyPointTest, RayCastCasesOfSquareLShapeAndNotch) {
  const TVec3 square[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const TVec3 ell[] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0}, {5, 10, 0}, {0, 10, 0}};
  const TVec3 notch[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {7, 10, 0}, {5, 5, 0}, {3, 10, 0}, {0, 10, 0}};
  struct Case {
    const char* what;
    const TVec3* outline;
    int n;
    TVec3 p;
    int32_t want;
  } cases[] = {
      {"inside the square", square, 4, {5, 5, 0}, kPolyInside},
      {"on the square's edge, not strictly inside its box", square, 4, {10, 5, 0}, kPolyOutside},
      {"right of the square", square, 4, {15, 5, 0}, kPolyOutside},
      {"on an edge of the L", ell, 6, {5, 7, 0}, kPolyOnOutline},
      {"in the notch of the L", ell, 6, {7, 7, 0}, kPolyOutside},
      {"ray along the L's inner edge", ell, 6, {2, 5, 0}, kPolyInside},
      {"ray touching a vertex", notch, 7, {1, 5, 0}, kPolyInside},
  };
  const float pixel = PixelSize();
  SetPixelSize(0.01f);
  for (const Case& c : cases) {
    std::vector<TPolyTestVertex> v;
    for (int i = 0; i < c.n; ++i) v.push_back({0, c.outline[i]});
    EXPECT_EQ(PolyPointTestList(c.p, v, TVec3{0, 0, 0}, TVec3{10, 10, 0}), c.want) << c.what;
  }
  SetPixelSize(pixel);
}

using Settings3DTest = Draw3DSessionTest;

TEST_F(Settings3DTest, TheSwitchesAndSurfaceSettingsComeBackFromTheDrawing) {
  TDisplay3DSwitches& d = Display3DSwitches();
  d.keyPointPick = 1;
  d.showNet = 0;
  d.displaySegments = 1;
  d.slabMarks = 1;
  ScanSetLayerSearch(true);
  BezSurfSettings().heightSource = 2;
  BezSurfSettings().divU = 20;
  ContourSettings().mode = 1;
  ContourSettings().factor = 0.25f;
  Debug3DSettings().switches[3] = 1;
  HiddenLineSettings().hiddenAsVisible = 1;
  HiddenLineSettings().dropShort = 1;
  DwgKeptPut(*Dwg());
  HiddenLineSettings() = THiddenLineSettings{};
  d = TDisplay3DSwitches{};
  BezSurfSettings() = TBezSurfSettings{};
  ContourSettings() = TContourSettings{};
  Debug3DSettings() = TDebug3DSettings{};
  ScanSetLayerSearch(false);
  DwgKeptGet(*Dwg());
  EXPECT_EQ(d.keyPointPick, 1);
  EXPECT_EQ(d.showNet, 0);
  EXPECT_EQ(d.showPoints, 1);
  EXPECT_EQ(d.displaySegments, 1);
  EXPECT_EQ(d.slabMarks, 1);
  EXPECT_TRUE(ScanLayerSearchOn());
  EXPECT_EQ(BezSurfSettings().heightSource, 2);
  EXPECT_EQ(BezSurfSettings().divU, 20);
  EXPECT_EQ(ContourSettings().mode, 1);
  EXPECT_FLOAT_EQ(ContourSettings().factor, 0.25f);
  EXPECT_EQ(Debug3DSettings().switches[3], 1);
  EXPECT_EQ(HiddenLineSettings().hiddenAsVisible, 1);
  EXPECT_EQ(HiddenLineSettings().dropShort, 1);
  EXPECT_EQ(HiddenLineSettings().drawingPen, 0);
  // Damaged values read as their defaults.
  uint8_t raw[27];
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kDisplay3DKeptBlock, raw, sizeof raw, version));
  const int16_t bad = 77;
  const float nan = std::nanf("");
  std::memcpy(raw + 3, &bad, 2);   // height source
  std::memcpy(raw + 13, &bad, 2);  // contour mode
  std::memcpy(raw + 17, &nan, 4);  // contour factor
  ASSERT_TRUE(IdBlockPut(kDisplay3DKeptBlock, raw, sizeof raw, 1));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(BezSurfSettings().heightSource, TBezSurfSettings{}.heightSource);
  EXPECT_EQ(ContourSettings().mode, TContourSettings{}.mode);
  EXPECT_FLOAT_EQ(ContourSettings().factor, TContourSettings{}.factor);
  EXPECT_EQ(BezSurfSettings().divU, 20) << "a good value stays";
  // A drawing without the block takes the defaults.
  ASSERT_TRUE(IdBlockPut(kDisplay3DKeptBlock, raw, sizeof raw, 9));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(d.showNet, 1);
  EXPECT_EQ(d.keyPointPick, 0);
  EXPECT_FALSE(ScanLayerSearchOn());
}

TEST_F(Settings3DTest, ExplodeModePointToleranceAndViewFlagComeBackFromTheDrawing) {
  Explode3DMode() = kExplodePolygons;
  Create3DSettings().pointTol = 2.5f;
  KernelGlobals->ShadeOptBits = 4 | 1;
  DwgKeptPut(*Dwg());
  Explode3DMode() = kExplodeLines;
  Create3DSettings().pointTol = 0;
  KernelGlobals->ShadeOptBits = 1;
  DwgKeptGet(*Dwg());
  EXPECT_EQ(Explode3DMode(), kExplodePolygons);
  EXPECT_FLOAT_EQ(Create3DSettings().pointTol, 2.5f);
  EXPECT_EQ(KernelGlobals->ShadeOptBits, 4 | 1) << "the shaded view's own bit is left alone";

  uint8_t raw[34];
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kDisplay3DKeptBlock, raw, sizeof raw, version));
  ASSERT_EQ(version, 1);
  const auto reread = [&](int size) {
    Explode3DMode() = kExplodePolygons;
    Create3DSettings().pointTol = 7;
    KernelGlobals->ShadeOptBits = 4;
    ASSERT_TRUE(IdBlockPut(kDisplay3DKeptBlock, raw, size, 1));
    DwgKeptGet(*Dwg());
  };
  // A block written before these values were kept: the rest as it was, the
  // new values at their defaults.
  BezSurfSettings().divU = 20;
  DwgKeptPut(*Dwg());
  ASSERT_TRUE(IdBlockGet(kDisplay3DKeptBlock, raw, sizeof raw, version));
  reread(27);
  EXPECT_EQ(BezSurfSettings().divU, 20);
  EXPECT_EQ(Explode3DMode(), kExplodeLines);
  EXPECT_FLOAT_EQ(Create3DSettings().pointTol, 0);
  EXPECT_EQ(KernelGlobals->ShadeOptBits & 4, 0);
  // Damaged values read as their defaults.
  const int16_t mode = 9;
  const float nan = std::nanf(""), negative = -3;
  std::memcpy(raw + 27, &mode, 2);
  std::memcpy(raw + 29, &nan, 4);
  raw[33] = 0xC7;
  reread(34);
  EXPECT_EQ(Explode3DMode(), kExplodeLines);
  EXPECT_FLOAT_EQ(Create3DSettings().pointTol, 0);
  EXPECT_EQ(KernelGlobals->ShadeOptBits & 4, 0);
  std::memcpy(raw + 29, &negative, 4);
  reread(34);
  EXPECT_FLOAT_EQ(Create3DSettings().pointTol, 0);
  EXPECT_EQ(BezSurfSettings().divU, 20) << "a good value stays";
  // A drawing without the block takes the defaults.
  ASSERT_TRUE(IdBlockPut(kDisplay3DKeptBlock, raw, sizeof raw, 9));
  Explode3DMode() = kExplodePolygons;
  KernelGlobals->ShadeOptBits = 4;
  DwgKeptGet(*Dwg());
  EXPECT_EQ(Explode3DMode(), kExplodeLines);
  EXPECT_EQ(KernelGlobals->ShadeOptBits & 4, 0);
}

// What reaches the screen (lines and marks), counted by mode, and whether
// any of it lies right of x = 5.
class TScreenCounter : public TLineRecorder {
 public:
  int erased = 0, drawn = 0;
  bool right = false;
  void ScreenLine(int16_t, int16_t mode, float x1, float, float x2, float) override { Count(mode, std::max(x1, x2)); }
  void ScreenMarker(int16_t, int16_t, int16_t mode, float x, float) override { Count(mode, x); }

 private:
  void Count(int16_t mode, float x) {
    (mode == 0 ? erased : drawn) += 1;
    right = right || x > 5;
  }
};

// A working window of -100..100 (the marks are drawn only inside it).
class TWindowPort : public IDrawViewPort {
 public:
  TWindowPort() : before_(DrawViewPort()) { DrawViewSetPort(this); }
  ~TWindowPort() override { DrawViewSetPort(before_); }
  void State(TDrawViewState& s) override {
    s.winMin = TVec3{-100, -100, 0};
    s.winMax = TVec3{100, 100, 0};
  }
  bool DwgToScreen(const TVec3&, int32_t&, int32_t&) override { return false; }
  void SetPickBox(int32_t, int32_t, int32_t, int32_t) override {}

 private:
  IDrawViewPort* before_;
};

TEST_F(Settings3DTest, SlabMarksRedrawOnlyTheSlabsOfTheSearchedLayers) {
  TWindowPort window;
  // A slab on the current layer (x 0..4) and one on another layer that is
  // on (x 6..10), both inside the view.
  TCreate3DSettings k;
  k.shape = 2;
  TEntRec here{}, there{};
  ASSERT_TRUE(Rect3DBuild({0, 0, 0}, {4, 4, 0}, k, 0, 5, 0.001f, nullptr, here));
  ASSERT_TRUE(Rect3DBuild({6, 0, 0}, {10, 4, 0}, k, 0, 5, 0.001f, nullptr, there));
  ASSERT_TRUE(EntAdd(here, Dwg()->pen, DwgCurLayer()));
  TLyrRec other{};
  ASSERT_EQ(LyrAddNew(-1, other), 0);
  ASSERT_TRUE(EntAdd(there, Dwg()->pen, other.own));
  // What one slab puts on the screen without and with its marks.
  const auto output = [&](uint8_t marks) {
    TScreenCounter sink;
    DrawSinkSet(&sink);
    TDrawOpts o{};
    DrawOptsInitView(o);
    o.slabVertexMarks = marks;
    DrawEntOpts(o, here, 1, 0);
    DrawSinkSet(nullptr);
    return sink.drawn;
  };
  const int plain = output(0), marked = output(1);
  ASSERT_GT(plain, 0);
  ASSERT_GT(marked, plain) << "the marks add to the slab's lines";
  struct Case {
    const char* what;
    bool allLayers;
    uint8_t marksNow;
    int slabs;
  } cases[] = {
      {"marks on, current layer only", false, 1, 1},
      {"marks off, current layer only", false, 0, 1},
      {"marks on, all layers", true, 1, 2},
      {"marks off, all layers", true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanSetLayerSearch(c.allLayers);
    Display3DSwitches().slabMarks = c.marksNow;
    TScreenCounter sink;
    DrawSinkSet(&sink);
    RedrawSlabMarks();
    DrawSinkSet(nullptr);
    // On: each slab drawn as it was, then with its marks; off: erased with
    // its marks, then drawn without them.
    EXPECT_EQ(sink.erased, c.marksNow ? 0 : c.slabs * marked);
    EXPECT_EQ(sink.drawn, c.slabs * (c.marksNow ? plain + marked : plain));
    EXPECT_EQ(sink.right, c.slabs == 2) << "the other layer's slab is redrawn only when all layers are searched";
  }
}

TEST_F(Settings3DTest, EveryMenuSwitchFlipsWithItsMessage) {
  ScriptedSession s;
  s.Start(1024);
  ASSERT_TRUE(s.Run());
  TDisplay3DSwitches& d = Display3DSwitches();
  struct Case {
    int16_t slot;
    int16_t info;
    std::function<bool()> on;
  } cases[] = {
      {1, 5251, [&] { return ScanLayerSearchOn(); }},
      {2, 5225, [&] { return d.keyPointPick != 0; }},
      {3, 5468, [&] { return Dwg()->SnapAllLayers != 0; }},
      {4, 5484, [&] { return Dwg()->SnapSolidPoints != 0; }},
      {5, 5223, [&] { return d.keyPoints != 0; }},
      {7, 5183, [&] { return d.showPoints == 0; }},
      {8, 5253, [&] { return d.displaySegments != 0; }},
      {9, 5571, [&] { return Dwg()->settings[kDsRubberBand] != 0; }},
      {10, 5600, [&] { return d.slabMarks != 0; }},
  };
  for (const Case& c : cases) {
    s.Key(int16_t(kF1 + c.slot - 1)).Run();
    EXPECT_TRUE(c.on()) << "F" << c.slot;
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(c.info)) << "F" << c.slot;
  }
  // Segment counts are clamped to the minimum and 36.
  s.Key(kSF1 + 3).Line("50").Run();
  EXPECT_EQ(Create3DSettings().segments2, 36);
  s.Key(kSF1 + 3).Line("1").Run();
  int16_t least = 1;
  ClampCount36(least);
  EXPECT_EQ(Create3DSettings().segments2, least);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Settings3DTest, DebugToleranceSquaresAndTheMissingCommandKeyGoesOn) {
  ScriptedSession s;
  s.Start(1035);
  ASSERT_TRUE(s.Run());
  s.Key(kF1 + 2).Run();  // F3: debug switch 3, no message
  EXPECT_EQ(Debug3DSettings().switches[2], 1);
  s.Key(kSF1 + 1).Line("0.001").Run();
  EXPECT_FLOAT_EQ(LengthTolerance(), 0.001f);
  EXPECT_NEAR(LengthToleranceSq(), 1e-6f, 1e-12f);
  s.Key(kSF1 + 4).Run();  // Shift+F5: the command it named does not exist
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5358)) << "the command goes on";
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Settings3DTest, TheToleranceOf1035SteersTheKernelTestsThatFollowIt) {
  // An arc whose ends lie 0.0015 apart, a perspective eye 0.0005 from its
  // target, and a point 0.0005 below the top edge of a square: each decided
  // by the length tolerance, at start-up and after 1035 set it to 0.001.
  const auto fullArc = [] { return BetweenAngle(3.0f, 0.0f, 0.0015f); };
  const auto perspective = [] {
    TViewRec v{};
    v.kind = 1;
    TVec3 target{0.0005f, 0, 0};
    ViewSetPerspective(v, TVec3{0, 0, 0}, target, 0.8f, TVec3{0, 0, 0}, 1);
    return v.kind == 3;
  };
  const auto onEdge = [] {
    const std::vector<TPolyTestVertex> square{
        {0, {0, 0, 0}}, {0, {10, 0, 0}}, {0, {10, 10, 0}}, {0, {0, 10, 0}}};
    return PolyPointTestList(TVec3{5, 9.9995f, 0}, square, TVec3{0, 0, 0}, TVec3{10, 10, 0});
  };
  EXPECT_FALSE(fullArc());
  EXPECT_TRUE(perspective());
  const float pixel = PixelSize();
  SetPixelSize(1e-5f);
  EXPECT_EQ(onEdge(), kPolyInside);
  ScriptedSession s;
  s.Start(1035);
  ASSERT_TRUE(s.Run());
  s.Key(kSF1 + 1).Line("0.001").Run();
  EXPECT_TRUE(fullArc()) << "ends within twice the tolerance make a full circle";
  EXPECT_FALSE(perspective()) << "eye and target within the tolerance leave the view";
  EXPECT_EQ(onEdge(), kPolyOnOutline) << "the ray now runs along the top edge";
  SetPixelSize(pixel);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Settings3DTest, PointTestStepsThroughTheInputGate) {
  // A closed square polyline 0..100.
  TEntRec square;
  EntInit(square, VXEntPln);
  square.pln.pclos = 1;
  for (const TVec3& p : {TVec3{0, 0, 0}, TVec3{100, 0, 0}, TVec3{100, 100, 0}, TVec3{0, 100, 0}}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    ASSERT_TRUE(PolyvertAddTo(v, square.pln.firstVert, square.pln.lastVert, CurDwgFile()));
  }
  ASSERT_TRUE(EntAdd(square, Dwg()->pen, DwgCurLayer()));
  const auto msg = [](int n) { return ScriptedSession::Msg(n); };
  ScriptedSession s;
  s.Start(1038);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), msg(5300));
  // The two points of steps 1 and 2 alternate; the values come back to the
  // step they were asked from.
  s.Click(300, 300).Run();
  EXPECT_EQ(s.Prompt(), msg(5301));
  s.Key(kF1).Run();  // F1: angle B
  EXPECT_EQ(s.Prompt(), msg(366));
  s.Line("30").Run();
  EXPECT_EQ(s.Prompt(), msg(5301)) << "back in the second point's step";
  s.Click(400, 400).Run();
  EXPECT_EQ(s.Prompt(), msg(5300));
  s.Key(kF1 + 2).Line("2.5").Run();  // F3: the real value
  EXPECT_EQ(s.Prompt(), msg(5300));
  // F5: picking with test mode 0, a miss stays, a polyline picked stays too.
  s.Key(kF1 + 4).Run();
  EXPECT_EQ(s.Prompt(), msg(5680));
  s.Click(300, 300).Run();
  EXPECT_EQ(s.Prompt(), msg(5680)) << "no polyline there";
  s.Click(100, 50).Run();
  EXPECT_EQ(s.Prompt(), msg(5680)) << "test mode 0 picks again";
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), msg(5300));
  // F6: test mode 2, the picked polyline takes test points.
  s.Key(kF1 + 5).Click(100, 50).Run();
  EXPECT_EQ(s.Prompt(), msg(5679));
  struct Case {
    float x, y;
    const char* shown;
  } cases[] = {{50, 50, "1"}, {150, 50, "-1"}, {100, 50, "-1"}, {50, 100, "-1"}};
  for (const Case& c : cases) {
    s.Click(c.x, c.y).Run();
    std::string shown = s.Info();
    shown.erase(0, shown.find_first_not_of(' '));
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, c.shown) << c.x << "," << c.y;
    EXPECT_EQ(s.Prompt(), msg(5679));
  }
  // Shift+F10 goes back to picking, again to the points, again ends.
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), msg(5680));
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), msg(5300));
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Settings3DTest, HiddenStyleAndOwnPenNeverTogether) {
  ScriptedSession s;
  s.Start(1092);
  ASSERT_TRUE(s.Run());
  THiddenLineSettings& o = HiddenLineSettings();
  s.Key(kF1 + 3).Run();  // F4: the hidden style
  EXPECT_EQ(o.drawHidden, 1);
  s.Key(kF1 + 4).Run();  // F5: the own pen switches the style off
  EXPECT_EQ(o.hiddenAsVisible, 1);
  EXPECT_EQ(o.drawHidden, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5764));
  s.Key(kF1 + 3).Run();
  EXPECT_EQ(o.hiddenAsVisible, 0);
  EXPECT_EQ(o.drawHidden, 1);
  s.Key(kSF1 + 7).Line("50").Run();  // Shift+F8: segments per circle
  EXPECT_EQ(Create3DSettings().segments, 36);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Settings3DTest, ViewFlagOfTheHiddenLineMenuIsTheShadedViewsBit) {
  KernelGlobals->ShadeOptBits = 0;
  ScriptedSession s;
  s.Start(1033);
  ASSERT_TRUE(s.Run());
  s.Key(kF1 + 9).Run();
  EXPECT_EQ(KernelGlobals->ShadeOptBits & 4, 4);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5769));
  s.Key(kF1 + 9).Run();
  EXPECT_EQ(KernelGlobals->ShadeOptBits & 4, 0);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

}  // namespace
