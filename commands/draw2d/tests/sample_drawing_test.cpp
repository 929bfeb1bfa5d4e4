// The sample drawing of the text and double-line commands, saved and opened
// again: every entity it holds keeps its fields.
#include <gtest/gtest.h>

#include "commands/draw2d/tests/sample_drawing.h"

namespace {

bool Near(const TVec3& p, float x, float y) { return std::fabs(p.x - x) < 0.05f && std::fabs(p.y - y) < 0.05f; }

int CountLines(const std::vector<TEntRec>& lines, float x1, float y1, float x2, float y2) {
  int n = 0;
  for (const TEntRec& e : lines)
    if ((Near(e.lin.pt1, x1, y1) && Near(e.lin.pt2, x2, y2)) || (Near(e.lin.pt1, x2, y2) && Near(e.lin.pt2, x1, y1))) ++n;
  return n;
}

TEST_F(SampleDrawingTest, EveryEntityKeepsItsFieldsThroughSaveAndOpen) {
  DrawSample();
  const auto before = Ents();
  SaveAndReopen();
  const auto after = Ents();
  ASSERT_EQ(after.size(), before.size());

  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Txt(texts[0]), "ARCHDESK");
  EXPECT_EQ(Txt(texts[1]), "Plan 1:50");
  EXPECT_TRUE(Near(texts[0].text.start, 256, 1152));
  EXPECT_TRUE(Near(texts[1].text.start, 256, 1152 - TextLineDistance()));
  for (const TEntRec& t : texts) {
    EXPECT_FLOAT_EQ(t.text.txtsiz, 128);
    EXPECT_FLOAT_EQ(t.text.aspect, 1);
    EXPECT_FLOAT_EQ(t.text.ang, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.text.font + 1), t.text.font[0]), "roman");
    EXPECT_EQ(t.text.WinFontNum, 0);
  }

  const auto lines = Ents(VXEntLin);
  // The wall: both faces cut at the cut-out, the window and the door.
  EXPECT_EQ(CountLines(lines, 0, 0, 256, 0), 1);
  EXPECT_EQ(CountLines(lines, 0, 256, 256, 256), 1);
  EXPECT_EQ(CountLines(lines, 512, 0, 768, 0), 1);
  EXPECT_EQ(CountLines(lines, 1280, 256, 1792, 256), 1);
  EXPECT_EQ(CountLines(lines, 2304, 0, 2560, 0), 1);
  // Jambs of the three openings, one each (no duplicates).
  for (float x : {256.0f, 512.0f, 768.0f, 1280.0f, 1792.0f, 2304.0f}) EXPECT_EQ(CountLines(lines, x, 0, x, 256), 1) << x;
  // The window's outer sill below the wall, 64 out, at the sill heights.
  bool sill = false;
  for (const TEntRec& e : lines)
    if (CountLines({e}, 736, -64, 1312, -64) == 1) {
      sill = true;
      EXPECT_FLOAT_EQ(e.lin.pt1.z, 1280 - 96);
      EXPECT_FLOAT_EQ(e.lin.pt2.z, 1280);
    }
  EXPECT_TRUE(sill);
  // The door leaf opens to the inside with its swing arc.
  const auto arcs = Ents(VXEntArc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_TRUE(Near(arcs[0].arc.Center, 1792, 256));
  EXPECT_NEAR(arcs[0].arc.Radius, 512, 0.05f);
  EXPECT_EQ(arcs[0].attr, 4);
  EXPECT_EQ(CountLines(lines, 1792, 256, 1792, 768), 1);
  // Two markers: the window's and the door's.
  const auto marks = Ents(VXEntMrk);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_TRUE(Near(marks[0].mrk.mrkpnt, 1024, 0) || Near(marks[0].mrk.mrkpnt, 1024, 256));
  // The leader: two segments and the two wings of its arrow at the tip.
  EXPECT_EQ(CountLines(lines, 1536, 1152, 2048, 896), 1);
  EXPECT_EQ(CountLines(lines, 2048, 896, 2048, 640), 1);
  int wings = 0;
  for (const TEntRec& e : lines)
    if (e.attr == 6 && Near(e.lin.pt1, 2048, 640)) ++wings;
  EXPECT_EQ(wings, 2);
}

TEST_F(SampleDrawingTest, TheCommandsSettingsAreStoredWithTheDrawing) {
  DoubleLineSettings().sillHeight = 900;
  DoubleLineSettings().doorKind = 2;
  DoubleLineSettings().openingLayerOn = 1;
  TextCmdSettings().justify = 2;
  TextCmdSettings().lineSpacing = 2.5f;
  TextCmdSettings().arrowStyle = 1;
  Dwg()->doubleLineWidth = 300;
  ASSERT_EQ(DwgSave(), kDwgOk);
  UndoJournalsClose();
  CloseDrawingOnExit();
  Draw2dSettingsDefaults();
  ASSERT_EQ(Open("Session"), kDwgOk);
  EXPECT_FLOAT_EQ(DoubleLineSettings().sillHeight, 900);
  EXPECT_EQ(DoubleLineSettings().doorKind, 2);
  EXPECT_EQ(DoubleLineSettings().openingLayerOn, 1);
  EXPECT_EQ(TextCmdSettings().justify, 2);
  EXPECT_FLOAT_EQ(TextCmdSettings().lineSpacing, 2.5f);
  EXPECT_EQ(TextCmdSettings().arrowStyle, 1);
  EXPECT_FLOAT_EQ(Dwg()->doubleLineWidth, 300);
}

}  // namespace
