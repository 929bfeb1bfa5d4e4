// The menus an automation client starts, with a test client: the identify
// pick (1119) tells each pick and the leaving of the menu, the selection
// for the client (3022) the box round what was selected, in centimetres.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/autoclient.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/database/selsets.h"

namespace {

// Shift+F8 closes the collected selection of 3022; Shift+F10 leaves either menu.
constexpr int16_t kSF8 = 347, kSF10 = 349;

// Holds only picks that came with an entity; a null entity raises gCancelled instead, so picks and
// leavings are checked apart.
std::vector<TLglAddr> gClicked;  // nil: left
int gCancelled = 0;
struct TSelection {
  int16_t set;
  TVec3 min, max;
};
std::vector<TSelection> gSelections;
// The client's lambdas read both flags at each call, so a test can change them after SetUp, before
// it starts the menu.
bool gListening = true, gContinue = false;

class ClientMenusTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    // The lambdas capture nothing and write to these globals, so what one test recorded would
    // otherwise count in the next.
    gClicked.clear();
    gSelections.clear();
    gCancelled = 0;
    gListening = true;
    gContinue = false;
    TAutomationClient c;
    c.listening = [] { return gListening; };
    c.selectContinue = [] { return gContinue; };
    c.entityClicked = [](const TEntRec* e) {
      if (e) gClicked.push_back(e->own);
      else ++gCancelled;
    };
    c.selectionFinished = [](int16_t set, const TVec3& mn, const TVec3& mx) { gSelections.push_back({set, mn, mx}); };
    SetAutomationClient(c);
  }
  void TearDown() override {
    // An empty client goes in first, so the fixture's own teardown can no longer reach the
    // recording lambdas.
    SetAutomationClient(TAutomationClient{});
    EditFixture::TearDown();
  }
};

// Centimetres per drawing unit, 0.079375: a line of 400 units is 31.75 cm long.
constexpr float kCm = 0.79375f / 10.0f;

TEST_F(ClientMenusTest, TheIdentifyPickTellsEveryPickAndTheLeaving) {
  const TEntRec a = Line(100, 0, 100, 400);
  const TEntRec b = Line(100, 0, 100, 400);  // over the first one
  const TEntRec c = Line(300, 0, 300, 400);
  ScriptedSession s;
  s.Start(1119);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(580));
  s.Click(300, 200).Run();
  ASSERT_EQ(gClicked.size(), 1u);
  EXPECT_TRUE(LglAddrEqual(gClicked[0], c.own));
  EXPECT_EQ(SelSetCount(10), 1) << "the picked line is highlighted";
  // Picks at one place step through the entities there.
  s.Click(100, 200).Click(100, 200).Run();
  // One pick from before plus two here. Which of the two coinciding lines comes first is left
  // open; only that the picks differ is required.
  ASSERT_EQ(gClicked.size(), 3u);
  EXPECT_FALSE(LglAddrEqual(gClicked[1], gClicked[2]));
  for (size_t i : {1u, 2u}) EXPECT_TRUE(LglAddrEqual(gClicked[i], a.own) || LglAddrEqual(gClicked[i], b.own));
  EXPECT_EQ(SelSetCount(10), 1) << "only the last pick stays highlighted";
  // Where one entity lies alone it is picked again and again.
  s.Click(300, 200).Click(300, 200).Run();
  ASSERT_EQ(gClicked.size(), 5u);
  EXPECT_TRUE(LglAddrEqual(gClicked[3], c.own));
  EXPECT_TRUE(LglAddrEqual(gClicked[4], c.own));
  EXPECT_EQ(SelSetCount(10), 1);
  EXPECT_FALSE(s.Key(kSF10).Run()) << "the menu is left";
  EXPECT_EQ(gCancelled, 1);
  EXPECT_EQ(SelSetCount(10), 0);
}

TEST_F(ClientMenusTest, WithoutAListeningClientTheIdentifyPickTellsNothing) {
  Line(100, 0, 100, 400);
  gListening = false;
  ScriptedSession s;
  s.Start(1119);
  s.Click(100, 200).Key(kSF10).Run();
  EXPECT_TRUE(gClicked.empty());
  EXPECT_EQ(gCancelled, 0);
}

TEST_F(ClientMenusTest, TheSelectionTellsTheWidenedBoxInCentimetres) {
  struct Case {
    bool withContinue;
  } cases[] = {{false}, {true}};
  Line(100, 0, 100, 400);
  Line(300, 100, 300, 500);
  for (const Case& k : cases) {
    // SetUp runs once for both cases, so the first case's report has to be cleared here.
    gSelections.clear();
    gContinue = k.withContinue;
    ScriptedSession s;
    s.Start(3022);
    ASSERT_TRUE(s.Run());
    // A pick is a selection.
    bool running = s.Click(100, 200).Run();
    if (k.withContinue) {
      EXPECT_TRUE(running);
      EXPECT_TRUE(gSelections.empty()) << "the user goes on selecting";
      EXPECT_EQ(SelSetCount(15), 1);
      s.Click(300, 200).Run();
      EXPECT_EQ(SelSetCount(15), 2);
      running = s.Key(kSF8).Run();
    }
    EXPECT_FALSE(running) << "the menu ended";
    ASSERT_EQ(gSelections.size(), 1u) << k.withContinue;
    const TSelection& got = gSelections[0];
    // The box of what was selected, widened by a fiftieth of its larger side.
    const float x1 = k.withContinue ? 300 : 100, y1 = k.withContinue ? 500 : 400;
    // The lower line starts at y = 0, so y1 is also the box height. One line: max(0, 400) / 50 =
    // 8, giving x from 92 to 108 units although the line has no width. Both lines: max(200, 500) /
    // 50 = 10, giving x from 90 to 310 and y from -10 to 510.
    const float m = std::max(x1 - 100, y1) / 50;
    EXPECT_NEAR(got.min.x, (100 - m) * kCm, 1e-3) << k.withContinue;
    EXPECT_NEAR(got.min.y, -m * kCm, 1e-3) << k.withContinue;
    EXPECT_NEAR(got.max.x, (x1 + m) * kCm, 1e-3) << k.withContinue;
    EXPECT_NEAR(got.max.y, (y1 + m) * kCm, 1e-3) << k.withContinue;
    // Without continuing, the set number is left open; it must only differ from -1, which reports
    // leaving.
    if (k.withContinue) EXPECT_EQ(got.set, 15);
    else EXPECT_NE(got.set, -1);
    // The second case counts set 15 from one, so a leftover entity would break it.
    EXPECT_EQ(SelSetCount(15), 0) << "the collected set is emptied at the end";
    EXPECT_EQ(SelSetCount(10), 0) << "no highlight stays";
  }
}

TEST_F(ClientMenusTest, LeavingTheSelectionTellsMinusOneAndZeros) {
  Line(100, 0, 100, 400);
  ScriptedSession s;
  s.Start(3022);
  s.Key(kSF10).Run();
  // Leaving without a pick still sends one report, so the client is not left waiting for an
  // answer.
  ASSERT_EQ(gSelections.size(), 1u);
  EXPECT_EQ(gSelections[0].set, -1);
  EXPECT_EQ(float(gSelections[0].min.x), 0);
  EXPECT_EQ(float(gSelections[0].max.y), 0);
}

}  // namespace
