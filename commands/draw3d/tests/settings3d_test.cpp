// The 3D settings and diagnostics: what the display switches do to the
// drawing options and to a Bezier surface's expansion, the switches and
// surface and contour settings kept with the drawing, the settings menu's
// keys through the input gate, the point-in-polyline test, the debug
// command's tolerance, and the hidden-line options that exclude each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/contour.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/debug3d.h"
#include "commands/draw3d/hiddenline.h"
#include "commands/draw3d/settings3d.h"
#include "commands/draw3d/tests/draw3d_session.h"
#include "kernel/base/globals.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/dwglink.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/redraw/display3d.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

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
  EXPECT_FLOAT_EQ(Debug3DSettings().lengthTol, 0.001f);
  EXPECT_NEAR(Debug3DSettings().lengthTolSq, 1e-6f, 1e-12f);
  s.Key(kSF1 + 4).Run();  // Shift+F5: the command it named does not exist
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5358)) << "the command goes on";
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
