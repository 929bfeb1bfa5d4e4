// The host's identify pick and distance measure with the editor's command
// loop running: what the user then picks or measures reaches the host.
#include <gtest/gtest.h>

#include <string>

#include "kernel/database/drawing.h"
#include "sketchsrv/tests/editorhost.h"

namespace {

using namespace edit2d;
using editortest::EditorHost;

// A line drawn at the root in colour 5, line type 3; then the pen is
// changed and the identify pick, started while the host's command runs (or
// none), takes the line's pen back.
TEST_F(EditorHost, TheIdentifyPickMakesAPickedLinesPenCurrentAndTellsTheHost) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  struct Case {
    const char* name;
    bool element;
  } cases[] = {{"at the root", false}, {"in the element command", true}};
  int16_t colour[2] = {}, lineType[2] = {}, notified[2] = {};
  int i = 0;
  std::vector<std::function<void()>> steps = {
      [&] { Dwg()->pen.color = 5, Dwg()->pen.linetype = 3; click(100, 300); },
      [&] { click(400, 300); },
      [&] { main_->e2D_KeyPress(27); },
  };
  for (const Case& c : cases) {
    steps.push_back([&, c] {
      Dwg()->pen.color = 9, Dwg()->pen.linetype = 1;
      if (c.element) {
        int16_t n = 0, t = 0, col = 0, cw = 0;
        double f = 0;
        zz_->bt2D_StartElement(1, &n, &t, &col, &cw, &f);
      }
    });
    steps.push_back([&] {
      notified[i] = int16_t(sink_.Count(kNotifyProperties));
      zz_->bt2D_GetProperties();
    });
    steps.push_back([&] { click(250, 300); });
    steps.push_back([&, c] {
      colour[i] = Dwg()->pen.color, lineType[i] = Dwg()->pen.linetype;
      notified[i] = int16_t(sink_.Count(kNotifyProperties) - notified[i]);
      ++i;
      if (c.element) zz_->bt2D_CancelElement();
    });
  }
  steps.push_back([&] { main_->e2D_Close(0); });
  steps.push_back([&] { main_->e2D_KeyPress('N'); });
  Run(steps);
  main_->e2D_Deinit();
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(colour[k], 5) << cases[k].name;
    EXPECT_EQ(lineType[k], 3) << cases[k].name;
    EXPECT_GE(notified[k], 1) << cases[k].name;
  }
}

TEST_F(EditorHost, TheDistanceMeasuredInTheGridCommandReachesTheHostAsItsLine) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  std::string line, second, gridPrompt, afterMeasure;
  int16_t snap = 0, show = 0, ang = 0, div = 0, unit = 0;
  std::string dist;
  int heard = 0;
  Run({
      [&] { zz_->bt2D_StartGrid(&snap, &show, &ang, &div, &unit, dist); },
      [&] { gridPrompt = Prompt(); zz_->bt2D_pressDistMeas(); },
      [&] { click(100, 300); },
      [&] { click(400, 300); },
      [&] {
        heard = sink_.Count(kNotifyDistance);
        main_->e2D_GetDistLine(line);
      },
      [&] { afterMeasure = Prompt(); zz_->bt2D_pressDistMeas(); },
      [&] { click(100, 300); },
      [&] { click(100, 450); },
      [&] { main_->e2D_GetDistLine(second); zz_->bt2D_CancelGrid(); },
      [&] { main_->e2D_Close(0); },
      [&] { main_->e2D_KeyPress('N'); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(heard, 1);
  ASSERT_EQ(line.rfind("Distanz: ", 0), 0u) << line;
  EXPECT_GT(line.size(), std::string("Distanz: ").size());
  // After the measure the grid command is back, as its dialog expects.
  EXPECT_EQ(afterMeasure, gridPrompt);
  ASSERT_EQ(second.rfind("Distanz: ", 0), 0u) << second;
  EXPECT_NE(second, line) << "the second measure replaces the line";
}

}  // namespace
