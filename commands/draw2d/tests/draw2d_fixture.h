#pragma once
// Shared set-up of the drawing input tests: an open temporary drawing, a
// recording draw sink and info line, the screen transform one pixel per
// drawing unit, and small helpers that add entities.

#include <gtest/gtest.h>

#include <string>

#include "app/shell/gdtcall.h"
#include "commands/draw2d/snapmark.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/dragprev.h"
#include "kernel/expansion/tests/line_sink.h"
#include "testing/infopanels.h"

class Draw2dTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg",
                                 DwgTexts({{1057, "nothing"}, {1220, "no point"}, {1221, "no kinds"},
                                           {1062, "line"}, {1063, "circle"}, {1064, "arc"},
                                           {6155, "nearest "}, {6156, "end "}, {6157, "mid "},
                                           {6158, "centre "}, {6159, "quadrant "}, {6160, "cross "},
                                           {6161, "perp "}, {6162, "tangent "}, {6163, "division "},
                                           {6167, "."}, {6168, " x "}, {6169, " of "}}),
                                 7000));
    ASSERT_EQ(Open("Snap"), kDwgOk);
    SetInfoPromptPort(&panels_);
    DrawSinkSet(&sink_);
    GdtCallReset();
    KernelGlobals->PixelSize = 1.0f;
    DragClear();
    DragState().DragBase = TVec3{0, 0, 0};
    SnapPointFree();
  }
  void TearDown() override {
    SnapPointFree();
    DragClear();
    DrawSinkSet(nullptr);
    SetInfoPromptPort(nullptr);
    DrawingDbTest::TearDown();
  }

  TEntRec Line(float x1, float y1, float x2, float y2, int16_t kind = 1) {
    TEntRec e;
    EntInit(e, kind);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    return e;
  }
  TEntRec Circle(float x, float y, float r) {
    TEntRec e;
    EntInit(e, 2);
    e.arc.Center = {x, y, 0};
    e.arc.Radius = r;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    return e;
  }
  TEntRec Arc(float x, float y, float r, float start, float end) {
    TEntRec e;
    EntInit(e, 4);
    e.arc.Center = {x, y, 0};
    e.arc.Radius = r;
    e.arc.Startang = start;
    e.arc.Endang = end;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    return e;
  }
  std::string LastInfo() const { return panels_.info.empty() ? "" : panels_.info.back(); }

  InfoPanelsDouble panels_;
  TLineRecorder sink_;
};
