// Commands as objects: a test object driven through command 1098, and the
// edit frame's handles, hit codes and exclusive-or picture.
#include "shell/custommenu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "shell/cmdstate.h"
#include "shell/editframe.h"
#include "kernel/base/globals.h"

namespace {

// Counts its calls; waits for one input in step 1, then is done.
class TTestMenu : public TCustomMenu {
 public:
  std::vector<std::string> calls;
  // -1 means that Leave has not run; Leave replaces it with the step number it finds.
  int16_t stepAtLeave = -1;
  void Enter() override {
    calls.push_back("enter");
    SetStep(1);
  }
  void Step() override {
    calls.push_back("step");
    SetStep(int16_t(StepNumber() + 1));
  }
  void Leave() override {
    calls.push_back("leave");
    stepAtLeave = StepNumber();
  }
  // The answer depends on the step number alone: 1 waits for input, 2 pushes command 512, and
  // anything else, 0 included, is done. That is why the call after Leave, with the step back at 0,
  // also reports done.
  int16_t GetResult() override { return StepNumber() == 1 ? kResultWait : StepNumber() == 2 ? 512 : kResultDone; }
};

class CustomMenuTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(KernelGlobalsAlloc()); }
  void TearDown() override { KernelGlobalsFree(); }
};

TEST_F(CustomMenuTest, TheCommandDrivesTheObjectStepByStep) {
  TTestMenu m;
  // A value other than 0, so that the query is seen to write the size.
  KernelGlobals->CmdStateSize = 99;
  EXPECT_EQ(CustomMenuCommand(kModeQuery, nullptr, &m), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, 0) << "no state record";
  EXPECT_EQ(CustomMenuCommand(kModeEnter, nullptr, &m), kResultWait);
  // Enter left the object in step 1. Step raises the number to 2 first and the result is asked for
  // afterwards, so this call already gives the answer of step 2.
  EXPECT_EQ(CustomMenuCommand(kModeStep, nullptr, &m), 512) << "step 2 pushes a command";
  EXPECT_EQ(CustomMenuCommand(kModeStep, nullptr, &m), kResultDone);
  EXPECT_EQ(CustomMenuCommand(kModeLeave, nullptr, &m), kResultDone);
  EXPECT_EQ(m.stepAtLeave, 0) << "the step is 0 before Leave runs";
  // The query is absent from the list: it is answered without calling the object.
  EXPECT_EQ(m.calls, (std::vector<std::string>{"enter", "step", "step", "leave"}));
  int16_t result = 0;
  CallCmd1098(m, result);
  EXPECT_EQ(result, kCmdCustomMenu);
}

// The screen as exclusive-or segments: a segment drawn twice is gone.
std::set<std::tuple<float, float, float, float>> gScreen;
// The key keeps the order of the end points, so a segment is removed only by drawing it again in
// the same direction with exactly the same coordinates. Drawn from b to a it would count as a
// second segment.
void XorRecord(const TVec3& a, const TVec3& b) {
  const auto k = std::make_tuple(float(a.x), float(a.y), float(b.x), float(b.y));
  if (!gScreen.erase(k)) gScreen.insert(k);
}

class EditFrameTest : public CustomMenuTest {
 protected:
  void SetUp() override {
    // The base allocates the globals, so it has to run before the pixel size is set. TearDown goes
    // the other way and unhooks the line procedure before the globals are freed.
    CustomMenuTest::SetUp();
    KernelGlobals->PixelSize = 1;
    // The recorded screen is shared by the tests, so each starts by emptying it.
    gScreen.clear();
    EditFrameSetLineProc(XorRecord);
  }
  void TearDown() override {
    EditFrameSetLineProc(nullptr);
    CustomMenuTest::TearDown();
  }
};

TEST_F(EditFrameTest, HandlesAndTheirHitCodes) {
  TEditFrame f;
  // The middle handles lie halfway between these corners, at x = 50 and y = 30.
  f.SetArea({0, 0, 0}, {100, 60, 0});
  struct Case {
    const char* name;
    TVec3 point;
    int16_t code;
    TVec3 moved;
  } cases[] = {
      {"corner 2", {100, 60, 0}, 2, {100, 60, 0}},
      {"corner 1, within the tolerance", {3, -4, 0}, 3, {0, 0, 0}},
      {"the middle of the lower edge", {50, 0, 0}, 8, {50, 0, 0}},
      {"the middle of the left edge", {1, 30, 0}, 5, {0, 30, 0}},
      {"the corner (x1, y2)", {0, 60, 0}, 1, {0, 60, 0}},
      {"the corner (x2, y1)", {100, 0, 0}, 4, {100, 0, 0}},
      {"farther than the tolerance", {6, 6, 0}, 0, {6, 6, 0}},
      {"inside the frame", {50, 30, 0}, 0, {50, 30, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A hit moves the point onto the handle itself, so a copy is passed. With one unit per pixel,
    // (3, -4) is near enough to corner 1 and becomes (0, 0), while (6, 6) is too far, gives code 0
    // and stays as it was.
    TVec3 p = k.point;
    EXPECT_EQ(f.HitHandle(p), k.code);
    EXPECT_FLOAT_EQ(p.x, k.moved.x);
    EXPECT_FLOAT_EQ(p.y, k.moved.y);
  }
  EXPECT_FLOAT_EQ(f.Handle(8).x, f.Handle(0).x) << "point 8 closes the outline";
}

TEST_F(EditFrameTest, ThePictureIsDrawnOnceAndMovesWithTheArea) {
  {
    TEditFrame f;
    EXPECT_EQ(EditFrameCursorFlag(), 1) << "the frame cursor while a frame exists";
    f.SetArea({0, 0, 0}, {100, 60, 0});
    EXPECT_TRUE(gScreen.empty()) << "a hidden frame draws nothing";
    f.Show();
    EXPECT_EQ(gScreen.size(), 4u + 8u * 4u) << "the outline and eight handle squares";
    f.Show();
    EXPECT_EQ(gScreen.size(), 36u) << "showing twice draws once";
    // A visible frame has to erase its old picture with the old corners before taking the new
    // ones. In the other order the old 36 segments would stay and the count would be 72.
    f.SetArea({10, 10, 0}, {50, 50, 0});
    EXPECT_EQ(gScreen.size(), 36u);
    EXPECT_TRUE(gScreen.count(std::make_tuple(10.0f, 10.0f, 10.0f, 50.0f))) << "at the new place";
    EXPECT_FALSE(gScreen.count(std::make_tuple(0.0f, 0.0f, 0.0f, 60.0f))) << "the old picture is gone";
    // Leaving the handle mode takes away 8 * 4 = 32 segments and keeps the four of the outline.
    f.SetMode(false);
    EXPECT_EQ(gScreen.size(), 4u) << "the outline only";
  }
  EXPECT_TRUE(gScreen.empty()) << "a frame that goes takes its picture away";
  EXPECT_EQ(EditFrameCursorFlag(), 0);
}

}  // namespace
