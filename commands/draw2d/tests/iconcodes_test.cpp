// The icon code dispatcher through the input gate: plain codes push their
// command and end with it, commands not in this build and the building
// element codes say so, switches flip at once, and code 118 draws closed
// polylines one after another, each one undo step. Also the call stubs of
// commands without an argument record.
#include "commands/draw2d/iconcodes.h"

#include <gtest/gtest.h>

#include "shell/commandstubs.h"
#include "commands/draw2d/input/contourinput.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/globalescape.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/geometry/polyvert.h"

namespace {

int g_entered = 0, g_stepped = 0;

// A command that ends at once and counts its entries.
int16_t Counted(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter) ++g_entered;
  return kResultDone;
}

// A caller of the 3D move through its stub, stepped again after it.
int16_t MoveCaller(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(int16_t));
  auto& result = *static_cast<int16_t*>(state);
  if (mode == kModeEnter) {
    Call3DMove(result);
    return result;
  }
  ++g_stepped;
  return kResultDone;
}

class IconCodeTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterGlobalEscape();
    RegisterContourInput();
    RegisterPolylineAndZoomCommands();
    g_entered = g_stepped = 0;
  }
  void Run(int16_t code) {
    rec.number = code;
    s.Start(3003, &rec);
    s.Run();
  }
  TNumberArgRec rec{};
  ScriptedSession s;
};

TEST_F(IconCodeTest, PlainCodesPushTheirCommandAndEndWithIt) {
  for (int16_t code : {21, 62, 70}) EXPECT_EQ(IconCodeCommand(code), 536) << code;
  EXPECT_EQ(IconCodeCommand(18), 512);
  EXPECT_EQ(IconCodeCommand(98), 1027);
  EXPECT_EQ(IconCodeCommand(118), 0) << "polylines are drawn by the dispatcher";
  RegisterCommand(536, Counted);
  Run(62);
  EXPECT_EQ(g_entered, 1);
  EXPECT_EQ(CmdLoop().depth, 0) << "the dispatcher ended after the command";
}

TEST_F(IconCodeTest, CodesWithoutTheirCommandSaySoAndPushNothing) {
  Run(98);  // the 3D move is not in this build
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(6997), 0), 0u);
  EXPECT_EQ(s.Info().substr(s.Info().size() - 4), "1027");
  Run(110);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6240));
  for (int16_t code : {0, 136, -3}) {
    s.Start(3003, &rec);
    rec.number = code;
    EXPECT_FALSE(s.Run()) << code;
  }
}

TEST_F(IconCodeTest, TheHatchSwitchFlipsAtOnce) {
  const uint8_t before = Dwg()->hatchDisplay;
  Run(121);
  EXPECT_NE(Dwg()->hatchDisplay, before);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(Dwg()->hatchDisplay ? 1346 : 1347));
}

TEST_F(IconCodeTest, PolylinesAreDrawnOneAfterAnotherEachOneUndoStep) {
  const int steps = UndoStepCount();
  rec.number = 118;
  s.Start(3003, &rec);
  s.Click(0, 0).Click(512, 0).Click(512, 512).Key(kKeyShiftF10).Run();
  auto plines = Ents(VXEntPln);
  ASSERT_EQ(plines.size(), 1u);
  EXPECT_EQ(plines[0].pln.pclos, 1) << "a new polyline starts closed";
  EXPECT_EQ(PolyvertCount(plines[0].pln.firstVert), 3);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  // The next one starts empty; the exit key with one point leaves nothing.
  s.Click(1024, 0).Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  EXPECT_EQ(CmdLoop().depth, 0);
  EXPECT_EQ(Ents(VXEntPln).size(), 1u);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Ents(VXEntPln).empty());
}

TEST_F(IconCodeTest, ACallerOfAStubIsSteppedAgainAfterTheCommand) {
  int16_t r = 0;
  Call3DErase(r);
  EXPECT_EQ(r, 1026);
  CallCommand1044(r);
  EXPECT_EQ(r, 1044);
  RegisterCommand(1027, Counted);
  RegisterCommand(1997, MoveCaller);
  s.Start(1997);
  s.Run();
  EXPECT_EQ(g_entered, 1);
  EXPECT_EQ(g_stepped, 1);
}

}  // namespace
