// The view-direction command (3023) with a test client: the marker's
// polyline, the one event of a run, the marker removed when the user breaks
// off, and the points reported in drawing units in both modes.
#include "commands/view3d/viewdircmd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/drawfiletexts.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "commands/draw2d/tests/vertex_list.h"
#include "kernel/base/keys.h"
#include "platform/text/codepage.h"

namespace {

// Runs the view-direction command against a client whose callbacks record what is reported. Each
// run is scripted by clicks and keys, after which the tests compare the recorded events with the
// marker polylines left in the drawing. The events and the input mode are globals shared by the
// callbacks and the tests, so SetUp resets them before it installs the client. TearDown installs
// an empty client so that later tests do not report here.
struct TEvent {
  TVec3 eye, target;
  std::string cadid;
};
std::vector<TEvent> gEvents;
int16_t gMode = 1;

class ViewDirTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    gEvents.clear();
    gMode = 1;
    TViewDirClient c;
    c.connected = [] { return true; };
    c.colour = [] { return int16_t(4); };
    // Read when the command asks, so a test can still change gMode after SetUp.
    c.inputMode = [] { return gMode; };
    // Built from the entity's index, which lets a test match an event to the very marker it
    // belongs to.
    c.cadidText = [](const TEntRec& e) { return "T:" + std::to_string(e.index); };
    c.defined = [](const TVec3& p, const TVec3& q, const std::string& id) { gEvents.push_back({p, q, id}); };
    SetViewDirClient(c);
  }
  void TearDown() override {
    SetViewDirClient(TViewDirClient{});
    TextSessionTest::TearDown();
  }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(ViewDirTest, TheArrowRunsToItsTipRoundTheHeadAndBack) {
  TEntRec e{};
  EntInit(e, 25);
  // The second point gives only the direction: it is 200 away, but the length of 100 puts the tip
  // at x = 100.
  ASSERT_TRUE(ViewArrowBuild(true, {0, 0, 5}, {200, 0, 5}, e, 100));
  const auto v = VertexList(e.pln.firstVert);
  ASSERT_EQ(v.size(), 5u);
  ExpectAt(v[0].point, 0, 0);
  ExpectAt(v[1].point, 100, 0);  // the tip, 100 towards the second point
  // The head's corners lie 40 behind the tip and 10 to either side.
  ExpectAt(v[2].point, 60, -10);
  ExpectAt(v[3].point, 60, 10);
  ExpectAt(v[4].point, 100, 0);
  // The last vertex leads back to the start, so the closed outline retraces the shaft.
  ExpectAt(v[4].nextPoint, 0, 0);
  EXPECT_EQ(e.pln.pclos, 1);
  EXPECT_FLOAT_EQ(e.pln.base, 5);
  for (const TPolyvertRec& p : v) EXPECT_FLOAT_EQ(p.point.z, 5) << "every point at A's height";
}

TEST_F(ViewDirTest, FixedModeReportsThePointsAndPutsTheHeadAtTheEye) {
  // Counted before the start, as the whole command must add exactly one step.
  const int steps = UndoStepCount();
  s.Start(3023);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6842));
  s.Click(0, 0).Click(2560, 0).Run();
  ASSERT_EQ(gEvents.size(), 1u);
  ExpectAt(gEvents[0].eye, 0, 0);
  ExpectAt(gEvents[0].target, 2560, 0);
  const auto markers = Ents(VXEntPln);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(gEvents[0].cadid, "T:" + std::to_string(markers[0].index));
  EXPECT_EQ(markers[0].color, 4);
  const auto v = VertexList(markers[0].pln.firstVert);
  ASSERT_EQ(v.size(), 5u);
  // Vertex 1 is the arrow's tip, as in the list built above; here it falls on the first click.
  ExpectAt(v[1].point, 0, 0);  // the head ends at the eye
  EXPECT_EQ(UndoStepCount(), steps + 1) << "one undo step";
}

// Breaking off still sends one event, with the word in place of the marker's text and both points
// at the origin, as none was given.
TEST_F(ViewDirTest, BreakingOffAtTheFirstPointReportsCancelled) {
  s.Start(3023);
  s.Key(kKeyShiftF10).Run();
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].cadid, "CANCELLED");
  ExpectAt(gEvents[0].eye, 0, 0);
  ExpectAt(gEvents[0].target, 0, 0);
}

TEST_F(ViewDirTest, PlacedModeDropsTheArrowAndReportsDrawingUnits) {
  gMode = 2;
  s.Start(3023);
  // The clicks are the eye, the target, the arrow's start and its length. The last one lies 640
  // above the start, but only that distance counts: the direction stays that of eye to target, so
  // the tip is at (0 + 640, 1280).
  s.Click(1280, 0).Click(2560, 0).Click(0, 1280).Click(0, 1280 + 640).Run();
  ASSERT_EQ(gEvents.size(), 1u);
  // The event carries the points as first clicked, not those moved to the arrow's place.
  ExpectAt(gEvents[0].eye, 1280, 0);
  ExpectAt(gEvents[0].target, 2560, 0);
  const auto markers = Ents(VXEntPln);
  ASSERT_EQ(markers.size(), 1u);
  const auto v = VertexList(markers[0].pln.firstVert);
  ASSERT_EQ(v.size(), 5u) << "the temporary vertex list is gone";
  ExpectAt(v[0].point, 0, 1280);
  ExpectAt(v[1].point, 640, 1280);  // the clicked length towards the moved target
  EXPECT_EQ(markers[0].pln.pclos, 1);
}

TEST_F(ViewDirTest, BreakingOffAtTheLengthRemovesTheMarker) {
  gMode = 2;
  RegisterDrawingFileTexts();  // the file menu's texts, as the program has them
  s.Start(3023);
  s.Click(1280, 0).Click(2560, 0).Click(0, 1280).Run();
  // The length is asked with resource text 64886, which no file question
  // takes over.
  EXPECT_EQ(plat::OemToUtf8(s.Prompt()), "ZADÁNÍ: Délku určíte kliknutím myši");
  s.Key(kKeyShiftF10).Run();
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].cadid, "CANCELLED");
  // Unlike a break at the first point, the eye already clicked is reported.
  ExpectAt(gEvents[0].eye, 1280, 0);
  EXPECT_TRUE(Ents(VXEntPln).empty()) << "no marker is left behind";
}

TEST_F(ViewDirTest, WithoutAClientTheCommandRunsAndSendsNothing) {
  SetViewDirClient(TViewDirClient{});
  s.Start(3023);
  // Two clicks are enough without a client, as in fixed mode, and the marker is still drawn.
  s.Click(0, 0).Click(2560, 0).Run();
  EXPECT_TRUE(gEvents.empty());
  EXPECT_EQ(Ents(VXEntPln).size(), 1u);
}

}  // namespace
