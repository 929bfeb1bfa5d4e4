/*
 * Puts the process-wide kernel state into a known condition around each test and detaches it
 * afterwards. The base fixture comes up first and goes down last, since the drawing is opened on
 * top of it; the info port and draw sink point at members of the fixture in between.
 */
#pragma once
// Shared set-up of the drawing input tests: an open temporary drawing, a
// recording draw sink and info line, the screen transform one pixel per
// drawing unit, and small helpers that add entities.

#include <gtest/gtest.h>

#include <string>

#include "shell/gdtcall.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/snap/snapmark.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/tests/line_sink.h"
#include "testing/infopanels.h"

class Draw2dTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    // A failed ASSERT leaves only this SetUp: gtest skips the test body, but a derived SetUp runs
    // on unless it checks HasFatalFailure.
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
    // A derived fixture may put its own recorder here after this SetUp; sink_ then receives no
    // lines.
    DrawSinkSet(&sink_);
    GdtCallReset();
    KernelGlobals->PixelSize = 1.0f;
    DragClear();
    DragState().DragBase = TVec3{0, 0, 0};
    SnapPointFree();
  }
  // Runs even after a failed SetUp, so each step must bear a half-made state. The globals are set
  // to null before panels_ and sink_ are destroyed with the fixture.
  void TearDown() override {
    SnapPointFree();
    DragClear();
    DrawSinkSet(nullptr);
    SetInfoPromptPort(nullptr);
    DrawingDbTest::TearDown();
  }

  TEntRec Line(float x1, float y1, float x2, float y2, int16_t kind = 1) { return AddLineEnt(x1, y1, x2, y2, kind); }
  TEntRec Circle(float x, float y, float r) { return AddCircleEnt(x, y, r); }
  TEntRec Arc(float x, float y, float r, float start, float end) { return AddArcEnt(x, y, r, start, end); }
  // Empty while nothing has been reported, as back() on an empty list is undefined.
  std::string LastInfo() const { return panels_.info.empty() ? "" : panels_.info.back(); }

  InfoPanelsDouble panels_;
  TLineRecorder sink_;
};
