// The working window's zoom state: conversions, the zero-zoom rule, the zoom
// table, centring, fitting and the zoom choice.
#include "kernel/database/viewhelp.h"

#include <cmath>

#include "kernel/base/infoprompt.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "testing/infopanels.h"

namespace {

using InfoRec = InfoPanelsDouble;

// Answers the zoom question for a test. It copies the choice it is handed into `seen` before
// overwriting it with `give`, so a test can check the starting values as well as the result. With
// `answer` false the caller's choice stays as it was passed in.
struct ChoiceRec : IZoomChoicePort {
  bool answer = true;
  TZoomChoice give{};
  TZoomChoice seen{};
  bool AskZoomChoice(TZoomChoice& c) override {
    seen = c;
    if (answer) c = give;
    return answer;
  }
};

// Every test starts from an 800 x 600 window with an aspect of 1, so the middle of the window lies
// at screen point 400, 300. The centring and fitting numbers below all follow from that.
class ViewHelpTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    MsgFileFree();
    ASSERT_TRUE(LoadTestMessages(dir_ / "view.msg", {{kMsgNoZoomChoice, "NO ZOOM"}}, 200));
    SetInfoPromptPort(&info_);
    KernelGlobals->WorkWidth = 800;
    KernelGlobals->WorkHeight = 600;
    KernelSettings->DeviceAspect = 1.0f;
  }
  // The ports are plain pointers to objects a test owns: `info_` here, and a local ChoiceRec that
  // is already gone when this runs. Both are cleared so that no later test calls through them.
  void TearDown() override {
    ZoomChoiceSetPort(nullptr);
    SetInfoPromptPort(nullptr);
    DrawingDbTest::TearDown();
  }
  // Writes the window record directly: origin x, origin y, zoom, then the step, where 0 means a
  // zoom that belongs to no step. KernelGlobals->PixelSize is not brought up to date here.
  static void SetView(float ox, float oy, float zoom, int16_t step = 0) {
    Dwg()->window.values[0].set(ox);
    Dwg()->window.values[1].set(oy);
    Dwg()->window.values[2].set(zoom);
    Dwg()->window.zoomStep.set(step);
  }
  // Takes at most kZoomSteps values, since the index is not checked. The entries left over are
  // zeroed so that nothing stays from an earlier call. A 0 in the list still counts as a step in
  // use, but an unset one.
  static void SetSteps(std::initializer_list<float> zooms) {
    int i = 0;
    for (float z : zooms) Dwg()->window.zoomFactors[i++].set(z);
    for (; i < kZoomSteps; ++i) Dwg()->window.zoomFactors[i].set(0.0f);
    Dwg()->zoomStepCount = int16_t(zooms.size());
  }
  InfoRec info_;
};

TEST_F(ViewHelpTest, WorldToScreenScalesFromTheOriginWithTheDeviceAspect) {
  SetView(10, 20, 2);
  KernelSettings->DeviceAspect = 1.5f;
  float sx = 0, sy = 0;
  // x is (15 - 10) * 2 = 10 and y is (30 - 20) * 2 * 1.5 = 30: the aspect stretches y alone.
  WorldToScreen(15, 30, sx, sy);
  EXPECT_FLOAT_EQ(sx, 10.0f);
  EXPECT_FLOAT_EQ(sy, 30.0f);
  KernelSettings->DeviceAspect = 0.0f;  // unset: 1
  WorldToScreen(15, 30, sx, sy);
  EXPECT_FLOAT_EQ(sy, 20.0f);
}

TEST_F(ViewHelpTest, ScreenAndDrawingPointsRoundTrip) {
  const struct {
    float ox, oy, zoom, aspect, x, y;
  } cases[] = {
      {0, 0, 1, 1, 123.5f, -40},     {-500, 250, 0.125f, 1, 3000, -12},
      {10, 20, 2, 1.5f, 15, 30},     {1e4f, -1e4f, 8, 0.8f, 10000.5f, -9999.25f},
  };
  for (const auto& c : cases) {
    SetView(c.ox, c.oy, c.zoom);
    KernelSettings->DeviceAspect = c.aspect;
    float sx, sy, x, y;
    WorldToScreen(c.x, c.y, sx, sy);
    ScreenToDwgPoint(sx, sy, x, y);
    // The tolerance grows with the coordinate, because a float near 10000 resolves only about
    // 0.001; the fixed 1e-4 serves values near zero.
    EXPECT_NEAR(x, c.x, 1e-3f * std::fabs(c.x) + 1e-4f) << c.zoom;
    EXPECT_NEAR(y, c.y, 1e-3f * std::fabs(c.y) + 1e-4f) << c.zoom;
  }
  SetView(100, 200, 4);
  KernelSettings->DeviceAspect = 1.0f;
  float x, y;
  // 100 + 40 / 4 = 110 and 200 + 8 / 4 = 202. A length has no origin to add: 16 / 4 = 4.
  ScreenToDwgPoint(40, 8, x, y);
  EXPECT_FLOAT_EQ(x, 110.0f);
  EXPECT_FLOAT_EQ(y, 202.0f);
  EXPECT_FLOAT_EQ(ScreenToDwgLen(16), 4.0f);
}

TEST_F(ViewHelpTest, AZoomOfZeroIsFirstSetToOne) {
  // Negative and NaN zooms count as zero too. The conversion writes the 1 back into the window
  // record, so even a plain length query can change the view.
  for (float zero : {0.0f, -3.0f, NAN}) {
    SetView(5, 5, zero);
    EXPECT_FLOAT_EQ(ScreenToDwgLen(7), 7.0f);
    EXPECT_FLOAT_EQ(Dwg()->window.values[2].get(), 1.0f);
    // The call above has already repaired the zoom, so it must be spoiled again to test the point
    // conversion by itself.
    SetView(5, 5, zero);
    float x, y;
    ScreenToDwgPoint(3, 4, x, y);
    EXPECT_FLOAT_EQ(x, 8.0f);
    EXPECT_FLOAT_EQ(y, 9.0f);
  }
}

// The zoom is the value divided by the pixel factor, 50 / 2 = 25, while the display value ignores
// that factor and falls as the value grows: 0.64 for 50, 0.32 for 100. Entries are numbered from 1
// to 18; a value of 0 or less leaves the zoom at 0 and the display at 1.
TEST_F(ViewHelpTest, ScaleTableEntriesFromScaleValues) {
  Dwg()->pixelFactor = 2.0f;
  const struct {
    int16_t n;
    float value;
    bool set;
    float zoom, display;
  } cases[] = {
      {1, 50, true, 25, 0.64f}, {18, 100, true, 50, 0.32f}, {9, 0, true, 0, 1},
      {5, -4, true, 0, 1},      {0, 50, false, 0, 0},      {19, 50, false, 0, 0},
  };
  for (const auto& c : cases) {
    // A zeroed record for each case, so any zoom written for a refused number would show up in the
    // loop below.
    TWindowRec w{};
    ScaleTableSet(w, c.n, c.value);
    if (!c.set) {
      for (int i = 0; i < kZoomSteps; ++i) EXPECT_EQ(w.zoomFactors[i].get(), 0.0f) << c.n;
      continue;
    }
    EXPECT_FLOAT_EQ(w.zoomFactors[c.n - 1].get(), c.zoom) << c.n;
    EXPECT_FLOAT_EQ(w.scaleTable[c.n - 1].get(), c.display) << c.n;
  }
  // Without a pixel factor the value is the zoom; the open drawing's entry
  // reaches the kernel's copy of the display values.
  Dwg()->pixelFactor = 0.0f;
  SetScaleEntry(3, 40);
  EXPECT_FLOAT_EQ(Dwg()->window.zoomFactors[2].get(), 40.0f);
  EXPECT_FLOAT_EQ(Dwg()->window.scaleTable[2].get(), 0.8f);
  EXPECT_FLOAT_EQ(KernelGlobals->ScaleTable[2], 0.8f);
  SetScaleEntry(19, 40);  // ignored
}

TEST_F(ViewHelpTest, CentringPutsThePointInTheMiddleOfTheWindow) {
  SetView(0, 0, 2);
  // Half the window at zoom 2 covers 400 / 2 = 200 by 300 / 2 = 150 drawing units, so the origin
  // becomes 100 - 200 = -100 and 100 - 150 = -50.
  ViewCentreAt(100, 100);
  EXPECT_FLOAT_EQ(ViewOriginX(), -100.0f);
  EXPECT_FLOAT_EQ(ViewOriginY(), -50.0f);
  float cx, cy;
  ViewCentre(cx, cy);
  EXPECT_FLOAT_EQ(cx, 100.0f);
  EXPECT_FLOAT_EQ(cy, 100.0f);
  float sx, sy;
  WorldToScreen(100, 100, sx, sy);
  EXPECT_FLOAT_EQ(sx, 400.0f);
  EXPECT_FLOAT_EQ(sy, 300.0f);
}

TEST_F(ViewHelpTest, FittingChoosesTheClosestStepThatShowsTheExtent) {
  // The fit is the smaller of 800 / w and 600 / h: for 300 x 100 that is min(2.67, 6). The steps
  // run from the largest zoom down, and the first one not above the fit is taken; one equal to it
  // still shows the extent.
  const struct {
    float w, h;
    int16_t step;
  } cases[] = {
      {300, 100, 3},   // fit 2.67: step 3 (2) is the closest that shows it
      {100, 300, 3},   // fit 2
      {50, 40, 1},     // fit 15: the closest step
      {0, 0, 1},       // no extent: nothing limits
      {1e6f, 10, 5},   // fits no step: the farthest
  };
  for (const auto& c : cases) {
    SetSteps({8, 4, 2, 1, 0.5f});
    SetView(0, 0, 2);
    // An off-origin centre is set before fitting, because a changed zoom needs a new origin to
    // keep the same point in the middle.
    ViewCentreAt(50, -20);
    EXPECT_EQ(ZoomFitKeepCentre(c.w, c.h), c.step) << c.w << "x" << c.h;
    EXPECT_EQ(ViewZoomStep(), c.step);
    EXPECT_FLOAT_EQ(ViewZoom(), Dwg()->window.zoomFactors[c.step - 1].get());
    EXPECT_FLOAT_EQ(KernelGlobals->PixelSize, 1.0f / ViewZoom());
    float cx, cy;
    ViewCentre(cx, cy);
    EXPECT_NEAR(cx, 50.0f, 1e-3f);
    EXPECT_NEAR(cy, -20.0f, 1e-3f);
  }
  // Steps beyond the count in use and unset steps are not chosen; an empty
  // table changes nothing.
  SetSteps({8, 0, 2, 1});
  Dwg()->zoomStepCount = 3;
  // The fit is 600 / 1e6, below every step. The farthest usable one is step 3 with zoom 2: step 2
  // is unset and step 4 lies beyond the count.
  EXPECT_EQ(ZoomFitKeepCentre(1e6f, 1e6f), 3);
  SetSteps({});
  SetView(1, 2, 3, 4);
  EXPECT_EQ(ZoomFitKeepCentre(10, 10), 0);
  EXPECT_FLOAT_EQ(ViewZoom(), 3.0f);
  EXPECT_EQ(ViewZoomStep(), 4);
}

TEST_F(ViewHelpTest, ZoomChoiceSetsStepZoomAndCentreAndRedraws) {
  SetSteps({8, 4, 2});
  SetView(0, 0, 2, 3);
  ChoiceRec choice;
  ZoomChoiceSetPort(&choice);
  // Redraws are compared with this starting count, one more for each accepted choice.
  const int redraws = ui_.redraws;

  // A step above 0 takes its zoom from the table, here 4, and the zoom field of 0 does not matter.
  choice.give = {2, 0, 5, 5};
  EXPECT_TRUE(ViewSetFromChoice());
  EXPECT_EQ(choice.seen.step, 3);  // the choice starts from the current view
  // The centre offered is that of the current view: 0 + 400 / 2 = 200.
  EXPECT_FLOAT_EQ(choice.seen.centreX, 200.0f);
  EXPECT_EQ(ViewZoomStep(), 2);
  EXPECT_FLOAT_EQ(ViewZoom(), 4.0f);
  float cx, cy;
  ViewCentre(cx, cy);
  EXPECT_FLOAT_EQ(cx, 5.0f);
  EXPECT_FLOAT_EQ(cy, 5.0f);

  choice.give = {0, 3, -10, 0};  // a free zoom
  EXPECT_TRUE(ViewSetFromChoice());
  EXPECT_EQ(ViewZoomStep(), 0);
  EXPECT_FLOAT_EQ(ViewZoom(), 3.0f);
  EXPECT_EQ(ui_.redraws, redraws + 2);
  EXPECT_TRUE(info_.info.empty());

  // In turn: neither a step nor a zoom, a step beyond the three in use, a negative step despite a
  // usable zoom, and a centre that is no number despite a valid step.
  const TZoomChoice refused[] = {{0, 0, 0, 0}, {7, 0, 0, 0}, {-1, 5, 0, 0}, {1, 0, NAN, 0}};
  for (const TZoomChoice& r : refused) {
    choice.give = r;
    EXPECT_FALSE(ViewSetFromChoice()) << r.step;
  }
  choice.answer = false;
  EXPECT_FALSE(ViewSetFromChoice());
  ZoomChoiceSetPort(nullptr);
  EXPECT_FALSE(ViewSetFromChoice());
  // Four refused choices, one unanswered question and one call without a port give one message
  // each.
  EXPECT_EQ(info_.info, std::vector<std::string>(6, "NO ZOOM"));
  EXPECT_EQ(ui_.redraws, redraws + 2);
  EXPECT_FLOAT_EQ(ViewZoom(), 3.0f);  // a refused choice changes nothing
}

}  // namespace
