// The edited drawing as the work window shows it: two lines rotated, a
// circle and an arc mirrored, a polyline copied, a wall stretched and a line
// erased through the commands; the picture of every entity drawn afresh is
// checked against a reviewed reference; and the double lines edited
// through the trim menu, drawn enlarged.
#include <vector>

#include "commands/edit2d/editkit.h"
#include "commands/edit2d/tests/dline_session.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/geometry/tests/wall_support.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 240, kH = 160;
constexpr int16_t kSF10 = 349;

class EditShotTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    ASSERT_TRUE(shot_.Start(kW, kH));
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;
    EditSettingsPut(es);
  }
  void TearDown() override {
    shot_.Stop();
    EditFixture::TearDown();
  }
  TWorkShot shot_;
};

TEST_F(EditShotTest, TheEditedDrawing) {
  Dwg()->pen.color = 15;
  Line(20, 20, 60, 20);
  Line(20, 40, 60, 40);
  Line(200, 140, 230, 150);  // erased below
  Circle(120, 120, 10);
  Arc(120, 60, 15, 0, 1.5708f);
  TEntRec pline;
  EntInit(pline, VXEntPln);
  ASSERT_TRUE(EntAdd(pline, Dwg()->pen, CurLayer()));
  for (TVec3 p : {TVec3{160, 20, 0}, TVec3{190, 20, 0}, TVec3{190, 50, 0}}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    ASSERT_TRUE(PolyvertAdd(v, pline.pln.firstVert, pline.pln.lastVert));
  }
  ASSERT_TRUE(EntUpdate(pline));
  AddWall(Dwg()->pen, 20, 100, 80, 100, 8);

  RunCommand(516, [](ScriptedSession& s) { s.Click(40, 30).Click(10, 10).Click(70, 50); });
  RunCommand(518, [](ScriptedSession& s) { s.Click(100, 0).Click(100, 150).Click(105, 40).Click(140, 135); });
  RunCommand(501, [](ScriptedSession& s) { s.Click(0, 0).Click(0, 40).Click(155, 15).Click(195, 55); });
  RunCommand(563, [](ScriptedSession& s) { s.Click(0, 0).Click(30, 0).Click(70, 90).Click(90, 110); });
  RunCommand(566, [](ScriptedSession& s) { s.Click(195, 135).Click(235, 155); });

  shot_.Clear();
  for (TEntRec e : AllEntities()) DrawEntPlain(e, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/edited_drawing.png")));
}

// Erasing a line blanks it on the screen, not the line that crosses it:
// the erase draws again what lies in the erased line's box. The screen
// lines are taken down as the command sends them.
struct TLineLog : TDrawSinkRelay {
  using TDrawSinkRelay::TDrawSinkRelay;
  struct Item {
    int16_t mode;
    float x1, y1, x2, y2;
  };
  std::vector<Item> items;
  void ScreenLine(int16_t colour, int16_t mode, float x1, float y1, float x2, float y2) override {
    items.push_back(Item{mode, x1, y1, x2, y2});
    TDrawSinkRelay::ScreenLine(colour, mode, x1, y1, x2, y2);
  }
};

TEST_F(EditShotTest, ErasingALineDrawsTheLineThatCrossesItAgain) {
  Dwg()->pen.color = 15;
  Line(20, 80, 220, 80);    // stays
  Line(120, 60, 120, 100);  // erased, crossing it at (120, 80)
  IDrawSink& screen = DrawSink();
  TLineLog log(&screen);
  DrawSinkSet(&log);
  RunCommand(566, [](ScriptedSession& s) { s.Click(110, 55).Click(130, 105); });
  DrawSinkSet(&screen);
  ASSERT_EQ(AllEntities().size(), 1u);
  // The erased line in the background colour, then the crossing one drawn.
  int erased = -1, drawn = -1;
  for (int i = 0; i < int(log.items.size()); ++i) {
    const auto& l = log.items[size_t(i)];
    if (l.mode == 0 && l.x1 == 120 && l.x2 == 120) erased = i;
    if (l.mode == 1 && l.y1 == 80 && l.y2 == 80 && erased >= 0) drawn = i;
  }
  ASSERT_GE(erased, 0) << "the erased line was not blanked";
  EXPECT_GT(drawn, erased) << "the line crossing the erased one was not drawn again";
}

TEST_F(EditShotTest, TheDoubleLinesEdited) {
  Dwg()->pen.color = 15;
  dlsession::AddDrawing();
  {
    ScriptedSession s(-20, -20, 0.1f);
    s.Start(540);
    ASSERT_TRUE(s.Run());
    dlsession::Edit(s, [] {});
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
  }
  KernelGlobals->PixelSize = 1;
  // Each entity drawn enlarged into the picture (the stored ones stay).
  constexpr float k = 3.2f, dx = 20, dy = 64;
  auto at = [&](TVec3& p) { p = {dx + k * p.x, dy + k * p.y, 0}; };
  shot_.Clear();
  for (TEntRec e : AllEntities()) {
    if (e.kind == 1) {
      at(e.lin.pt1);
      at(e.lin.pt2);
    } else {
      at(e.arc.Center);
      e.arc.Radius *= k;
    }
    DrawEntPlain(e, 1);
  }
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/edited_double_lines.png")));
}

}  // namespace
