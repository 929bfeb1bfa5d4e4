// The command bridge: the register and steps, the keys of every start and
// cancel, and the option changes of move, rotate, mirror, stretch and erase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sketchsrv/bridge.h"
#include "sketchsrv/tests/recordedkeys.h"

namespace sketch {
namespace {

// Settings as plain fields, the stored selection mode apart from the word.
struct TFieldSettings final : TBridgeSettings {
  int16_t word = 2, stored = 2, stretch = 1;
  bool moveCopy = false, rotaCopy = false, rotaDrag = false, clockwise = false, mirrCopy = false;
  float angle = 0;
  int16_t SelModeWord() override { return word; }
  void SelModeWordSet(int16_t m) override { word = m; }
  int16_t GetSelectionMode() override { return stored; }
  void SetSelectionMode(int16_t m) override { stored = m; }
  int16_t StretchMode() override { return stretch; }
  void StretchModeSet(int16_t m) override { stretch = m; }
  bool MoveCopy() override { return moveCopy; }
  void MoveCopySet(bool on) override { moveCopy = on; }
  bool RotaCopy() override { return rotaCopy; }
  void RotaCopySet(bool on) override { rotaCopy = on; }
  bool RotaDragFlag() override { return rotaDrag; }
  void RotaDragFlagSet(bool on) override { rotaDrag = on; }
  bool RotaClockwise() override { return clockwise; }
  void RotaClockwiseSet(bool on) override { clockwise = on; }
  float RotaAngle() override { return angle; }
  void RotaAngleSet(float r) override { angle = r; }
  bool MirrCopy() override { return mirrCopy; }
  void MirrCopySet(bool on) override { mirrCopy = on; }
};

class BridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    b.SetKeys(&keys);
    b.SetSettings(&settings);
  }
  TCommandBridge b;
  TRecordedKeys keys;
  TFieldSettings settings;
};

TEST_F(BridgeTest, EveryStartTypesTheBreakKeyAndTheKeysOfItsCommand) {
  struct Case {
    int16_t command, arg;
    std::string keys;
  } cases[] = {
      {kBtMove, 0, "^C B"},
      {kBtRota, 0, "^C D"},
      {kBtMirr, 0, "^C F4"},
      {kBtStretch, 0, "^C F5"},
      {kBtEras, 0, "^C L"},
      {kBtOsnp, 0, "^C vk88"},
      {kBtGrid, 0, "^C SF10 SF1"},
      {kBtTrim, 0, "^C F9 F5"},
      {kBtElement, 0, "^C"},
      {kBtElement, 1, "^C SF5 F1"},
      {kBtElement, 2, "^C SF5 SF1"},
      {kBtElement, 3, "^C SF5 SF6"},
      {kBtElement, 4, "^C SF5 SF6 F1"},
      {kBtHatch, 0, "^C SF10 F5 F9"},
      {kBtMarker, 0, "^C SF10 F6 F1"},
      {kBtMarker, 1, "^C SF10 F7 F2"},
      {kBtTrennlinie, 0, "Esc ^C SF5 SF6"},
      {kBtHatchAdd, 0, "Esc ^C SF5 SF6"},
      {kBtWandlinie, 0, "Esc ^C"},
  };
  for (const Case& c : cases) {
    b.StartKeys(c.command, c.arg);
    EXPECT_EQ(keys.Take(), c.keys) << "command " << c.command << " arg " << c.arg;
    EXPECT_EQ(b.BtGetCommand(), c.command);
    EXPECT_EQ(b.BtGetStep(), 1);
  }
}

TEST_F(BridgeTest, StartsFollowTheRememberedModes) {
  const struct {
    int16_t trim;
    const char* keys;
  } trims[] = {{0, "^C F9 F5"}, {1, "^C F9 F4"}, {2, "^C F9 F2"}, {3, "^C F9 F1"}};
  for (const auto& t : trims) {
    b.TrimModeSet(t.trim);
    b.StartKeys(kBtTrim);
    EXPECT_EQ(keys.Take(), t.keys);
  }
  b.HatchSelTypeSet(1, 3);
  b.StartKeys(kBtHatch);
  EXPECT_EQ(keys.Take(), "^C SF10 F5 F8");
  // Hatch-add on a layer without hatched entities only leaves the input.
  b.StartKeys(kBtHatchAdd, 0, false);
  EXPECT_EQ(keys.Take(), "Esc");
}

TEST_F(BridgeTest, CancelsClearTheRegisterAndBreak) {
  for (int16_t c = 1; c <= kBtLast; ++c) {
    b.StartKeys(c);
    keys.Take();
    b.CancelKeys(c);
    const bool esc = c == kBtTrennlinie || c == kBtWandlinie;
    EXPECT_EQ(keys.Take(), esc ? "^C Esc" : "^C") << c;
    EXPECT_EQ(b.BtGetCommand(), 0);
    EXPECT_EQ(b.StepOf(c), 0);
  }
}

TEST_F(BridgeTest, AStartOverAnotherKeepsTheOldStepUntilReset) {
  b.StartKeys(kBtMirr);
  b.BtSetStep(4);
  b.StartKeys(kBtMove);
  EXPECT_EQ(b.BtGetCommand(), kBtMove);
  EXPECT_EQ(b.StepOf(kBtMirr), 4);
  b.BtSetCommand(0);
  b.BtSetStep(9);
  EXPECT_EQ(b.BtGetStep(), 0);
  b.MoveDragSet(1);
  b.ElementClockwiseSet(true);
  b.BtResetAll();
  EXPECT_EQ(b.StepOf(kBtMirr), 0);
  EXPECT_EQ(b.MoveDragGet(), 0);
  EXPECT_FALSE(b.ElementClockwiseGet());
}

TEST_F(BridgeTest, TheEraseStepSetsTheEraseMode) {
  b.BtSetCommand(kBtEras);
  for (int16_t step = 0; step <= 8; ++step) {
    b.BtSetStep(step);
    EXPECT_EQ(b.ErasModeGet(), step < 6 ? 1 : 4) << step;
  }
}

TEST_F(BridgeTest, SelectionChangesTypeTheKeysOfTheReportedStep) {
  struct Case {
    int16_t step, select;
    std::string keys;
  } cases[] = {
      {2, 1, "F1"},         {2, 3, "F3"},          {3, 1, "SF10 F1"}, {3, 3, "F4"},
      {4, 3, "SF8 F4"},     {5, 1, "SF10 F1"},     {5, 2, ""},        {4, 1, "SF8 F1"},
  };
  for (const Case& c : cases) {
    settings.word = settings.stored = 2;
    b.StartMove(nullptr, nullptr, nullptr);
    keys.Take();
    b.BtSetStep(c.step);
    b.ChangeMoveSelection(c.select, 0, 0);
    EXPECT_EQ(keys.Take(), c.keys) << "step " << c.step << " mode " << c.select;
  }
}

TEST_F(BridgeTest, ChangesWithTheValuesInForceTypeNothing) {
  int16_t select = 0, copy = 0, drag = 0;
  b.StartMove(&select, &copy, &drag);
  keys.Take();
  for (int16_t step = 1; step <= 5; ++step) {
    b.BtSetStep(step);
    b.ChangeMoveSelection(select, copy, drag);
    EXPECT_EQ(keys.Take(), "") << step;
  }
}

TEST_F(BridgeTest, MoveAtStepOneWritesTheValuesAndADragRestartsTheCommand) {
  b.StartMove(nullptr, nullptr, nullptr);
  keys.Take();
  b.ChangeMoveSelection(3, 1, 1);
  EXPECT_EQ(settings.word, 3);
  EXPECT_EQ(settings.stored, 3);
  EXPECT_TRUE(settings.moveCopy);
  EXPECT_EQ(b.MoveDragGet(), 1);
  EXPECT_EQ(keys.Take(), "F1");
  // The selection menu shown: a drag change restarts the move.
  b.BtSetStep(2);
  b.ChangeMoveSelection(3, 1, 0);
  EXPECT_EQ(keys.Take(), "^C B");
  EXPECT_EQ(b.MoveDragGet(), 0);
  EXPECT_EQ(b.BtGetStep(), 1);
  // A copy change at step 4 goes back to the menu first.
  b.BtSetStep(4);
  b.ChangeMoveSelection(3, 0, 0);
  EXPECT_EQ(keys.Take(), "SF8 SF2");
  // A start with drag on begins at step 2.
  b.MoveDragSet(1);
  int16_t drag = 0;
  b.StartMove(nullptr, nullptr, &drag);
  EXPECT_EQ(b.BtGetStep(), 2);
  EXPECT_EQ(drag, 1);
}

TEST_F(BridgeTest, RotateAlwaysStoresAngleAndDirection) {
  settings.angle = 1.5707963f;
  double angle = 0;
  b.StartRota(nullptr, nullptr, nullptr, nullptr, &angle);
  EXPECT_NEAR(angle, 90.0, 1e-4);
  for (int16_t step : {1, 3, 5}) {
    b.BtSetStep(step);
    b.ChangeRotaSelection(2, 0, 0, 1, 45.0);
    EXPECT_TRUE(settings.clockwise);
    EXPECT_NEAR(settings.angle, 0.7853982, 1e-6);
    settings.clockwise = false;
  }
  keys.Take();
  b.BtSetStep(2);
  b.ChangeRotaSelection(2, 0, 1, 0, 45.0);
  EXPECT_EQ(keys.Take(), "SF3");
  b.BtSetStep(3);
  b.ChangeRotaSelection(2, 0, 0, 0, 45.0);
  EXPECT_EQ(keys.Take(), "SF10 SF3");
}

TEST_F(BridgeTest, MirrorAtStepFiveChangesNothing) {
  b.StartMirr(nullptr, nullptr);
  keys.Take();
  b.BtSetStep(5);
  b.ChangeMirrSelection(1, 1);
  EXPECT_EQ(keys.Take(), "");
  EXPECT_EQ(settings.word, 2);
}

TEST_F(BridgeTest, StretchUsesItsOwnModeWord) {
  int16_t select = 0;
  b.StartStretch(&select);
  EXPECT_EQ(select, 2);  // word 1, shown plus one
  b.ChangeStretchSelection(3);
  EXPECT_EQ(settings.stretch, 2);
  keys.Take();
  b.BtSetStep(2);
  b.ChangeStretchSelection(1);
  EXPECT_EQ(keys.Take(), "F1");
  b.BtSetStep(3);
  b.ChangeStretchSelection(1);
  EXPECT_EQ(keys.Take(), "SF10 F1");
  EXPECT_EQ(settings.stored, 2);  // the selection's mode stays
}

TEST_F(BridgeTest, EraseKeepsPartialEraseAcrossStarts) {
  int16_t select = 0;
  b.StartEras(&select);
  EXPECT_EQ(select, 2);
  b.ChangeErasSelection(4);
  EXPECT_EQ(b.ErasModeGet(), 4);
  b.StartEras(&select);
  EXPECT_EQ(select, 4);  // the stored selection mode is 2
  keys.Take();
  // The selection menu: the partial erase key; a window corner: back first.
  b.ErasStepSet(2);
  b.ErasModeSet(1);
  b.ChangeErasSelection(4);
  EXPECT_EQ(keys.Take(), "F9");
  b.ErasStepSet(3);
  b.ErasModeSet(1);
  b.ChangeErasSelection(4);
  EXPECT_EQ(keys.Take(), "SF10 F9");
  // The partial erase runs: back to the selection with mode 1.
  b.ErasStepSet(6);
  b.ChangeErasSelection(1);
  EXPECT_EQ(keys.Take(), "SF10 F1");
  EXPECT_EQ(b.ErasStepGet(), 1);
  EXPECT_EQ(b.ErasModeGet(), 1);
}

}  // namespace
}  // namespace sketch
