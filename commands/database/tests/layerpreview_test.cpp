// The layer preview: the window around the contents at a fill percentage,
// an empty layer refused, the view (kind, zoom step, scale, centre) the same
// after a zoomed preview, and the command's keys through the input gate:
// the percentage key only while the margin switch is on, a typed value
// outside 1..100 ignored.
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/database/dbcmds.h"
#include "commands/database/layerpreview.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

TEST(LayerPreviewWindow, FillPercentageWidensTheWindow) {
  struct Case {
    float percent, lox, hix, loy, hiy;
  } cases[] = {
      {50, -10, 30, -5, 15},  // half: the contents take the middle half
      {100, 0, 20, 0, 10},    // the contents' extents
      {0.5f, 0, 20, 0, 10},   // below 1: unchanged
      {90, -2, 22, -1, 11},
  };
  for (const Case& c : cases) {
    TVec3 lo{0, 0, 0}, hi{20, 10, 0};
    PreviewWindow(lo, hi, c.percent);
    EXPECT_FLOAT_EQ(lo.x, c.lox) << c.percent;
    EXPECT_FLOAT_EQ(hi.x, c.hix) << c.percent;
    EXPECT_FLOAT_EQ(lo.y, c.loy) << c.percent;
    EXPECT_FLOAT_EQ(hi.y, c.hiy) << c.percent;
  }
}

class LayerPreviewTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    LayerPreviewSettings() = TLayerPreviewSettings{};
  }
  ScriptedSession s;
};

TEST_F(LayerPreviewTest, AnEmptyLayerIsRefusedAndTheViewComesBack) {
  TLyrRec l;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  EXPECT_FALSE(DrawLayerAlone(l, true, true, 100));
  const auto& infos = s.InfoLog();
  EXPECT_NE(std::find(infos.begin(), infos.end(), ScriptedSession::Msg(1610)), infos.end());

  TEntRec e;
  EntInit(e, VXEntLin);
  e.lin.pt1 = TVec3{1000, 1000, 0};
  e.lin.pt2 = TVec3{9000, 5000, 0};
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  const int16_t step = ViewZoomStep(), kind = WorkingView().kind;
  const float x = ViewOriginX(), y = ViewOriginY(), zoom = ViewZoom();
  EXPECT_TRUE(DrawLayerAlone(l, true, false, 50));
  EXPECT_EQ(std::find(infos.begin(), infos.end(), ScriptedSession::Msg(294)), infos.end());  // zoomed
  EXPECT_EQ(ViewZoomStep(), step);
  EXPECT_EQ(WorkingView().kind, kind);
  EXPECT_FLOAT_EQ(ViewOriginX(), x);
  EXPECT_FLOAT_EQ(ViewOriginY(), y);
  EXPECT_FLOAT_EQ(ViewZoom(), zoom);
}

TEST_F(LayerPreviewTest, PercentageKeyOnlyWithTheMarginAndOnlyValuesFrom1To100) {
  s.Start(580);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5749));
  ASSERT_TRUE(s.Key(kKeyF1 + 6).Run());  // F7 while the margin is off: nothing
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5749));
  ASSERT_TRUE(s.Key(kKeyF1 + 5).Run());  // F6: the margin on
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5740));
  EXPECT_EQ(LayerPreviewSettings().margin, 1);
  struct Case {
    const char* typed;
    float kept;
  } cases[] = {{"150", 90}, {"0", 90}, {"50", 50}, {"100", 100}};
  for (const Case& c : cases) {
    ASSERT_TRUE(s.Key(kKeyF1 + 6).Run());
    EXPECT_EQ(s.Prompt().rfind(ScriptedSession::Msg(5631), 0), 0u) << s.Prompt();
    for (int i = 0; i < 10; ++i) s.Key(8);
    ASSERT_TRUE(s.Text(c.typed).Key(13).Run());
    EXPECT_FLOAT_EQ(LayerPreviewSettings().fillPercent, c.kept) << c.typed;
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5749));
  }
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

}  // namespace
