// The menu-action command on the editor's working drawing: each action
// starts its command (with its argument or the view word it sets), or does
// its own small work and says so on the info line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "shell/libstubs.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "sketchsrv/elementoutline.h"
#include "sketchsrv/rootmenu.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace sketch {
namespace {

// The info line's texts while the action runs.
class TInfoRecorder final : public TInfoPromptPort {
 public:
  void ShowInfoText(PCStr text) override { infos.push_back(StrStd(text)); }
  void ShowPromptText(PCStr) override {}
  void SetGaugeUsedColour(bool) override {}
  void WriteLog(PCStr) override {}
  void WaitInputEvent() override {}
  std::vector<std::string> infos;
};

class MenuAction : public WorkingDrawing {
 protected:
  void SetUp() override {
    WorkingDrawing::SetUp();
    kept_ = InfoPromptPort();
    SetInfoPromptPort(&infos_);
    KernelGlobals->QuietMsgs = 0;
  }
  void TearDown() override {
    SetInfoPromptPort(kept_);
    WorkingDrawing::TearDown();
  }
  // Enters the command with the action; its first result.
  int16_t Enter(int16_t action) {
    state_.assign(size_t(StateSize()), 0);
    CmdLoop().pending = nullptr;
    return EditorMenuAction(kModeEnter, state_.data(), &action);
  }
  int16_t Step() { return EditorMenuAction(kModeStep, state_.data(), nullptr); }
  static int StateSize() {
    EditorMenuAction(kModeQuery, nullptr, nullptr);
    return KernelGlobals->CmdStateSize;
  }
  static int32_t LayerEntities() {
    TLyrRec l{};
    return GetCurrentLyr(l) ? l.cnt : -1;
  }

  std::vector<uint8_t> state_;
  TInfoRecorder infos_;
  TInfoPromptPort* kept_ = nullptr;
};

TEST_F(MenuAction, ActionsStartTheirCommandsOrDoTheirWork) {
  const TLglAddr layer = DwgCurLayer();
  const int32_t layerValue = int32_t(uint32_t(layer.page) << 16 | layer.offset);
  struct Case {
    int16_t action;
    bool altSelection;
    int16_t result;
    int16_t variant;          // the view word afterwards (-1: not set)
    int16_t info;             // the info message shown (0: none)
  } cases[] = {
      {1, false, 500, -1, 0},     {4, false, 518, -1, 0},     {13, false, 360, -1, 0},
      {7, false, 0, -1, 0},       {55, false, 0, -1, 0},      {134, false, 0, -1, 0},
      {200, false, 0, -1, 0},     {-4, false, 0, -1, 0},      {11, false, 390, -1, 0},
      {11, true, 1106, -1, 0},    {27, false, 506, -1, 2060}, {71, false, 1007, -1, 0},
      {88, false, 1012, 1, 0},    {89, false, 1012, 2, 0},    {90, false, 1010, 1, 0},
      {91, false, 1010, 2, 0},    {92, false, 1011, 1, 0},    {93, false, 1011, 2, 0},
      {108, false, 506, -1, 6240}, {117, false, 506, -1, 6240}, {112, true, 0, -1, 0},
  };
  for (const Case& c : cases) {
    Dwg()->zak = c.altSelection ? 1 : 0;
    KernelGlobals->CmdVariant = -1;
    KernelGlobals->RootIdle = 1;
    KernelGlobals->PlotCurrent = 0;
    infos_.infos.clear();
    EXPECT_EQ(Enter(c.action), c.result) << c.action;
    EXPECT_EQ(KernelGlobals->CmdVariant, c.variant) << c.action;
    if (c.info) {
      EXPECT_EQ(infos_.infos, std::vector<std::string>{GetMsgString(c.info)}) << c.action;
    } else {
      EXPECT_TRUE(infos_.infos.empty()) << c.action;
    }
    if (c.action == 71) {
      ASSERT_NE(CmdLoop().pending, nullptr);
      // The record is packed: its value is read out, not bound.
      const int32_t value = static_cast<const TByteValueArgRec*>(CmdLoop().pending)->value;
      EXPECT_EQ(value, layerValue);
    }
    // Back from what it started (or from its idle step) it finishes.
    EXPECT_EQ(Step(), 0) << c.action;
  }
}

// The entity pick of action 11 leaves the root's pick switch set once it
// is back, as the root's own pick does.
TEST_F(MenuAction, ThePickOfAction11SetsTheRootPickWhenItIsBack) {
  Dwg()->zak = 0;
  KernelGlobals->RootIdle = 1;
  EXPECT_EQ(Enter(11), 390);
  EXPECT_EQ(KernelGlobals->RootIdle, 0);
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(KernelGlobals->RootIdle, 1);
}

// Whatever the record held before (the loop reuses its stack), entering
// starts it as the drawing program's menu action does: the new-element
// switch set, both vertex addresses nil, the contour answers cleared, the
// current pen's line type and colour taken.
TEST_F(MenuAction, EnteringStartsTheRecordWithTheCurrentPen) {
  const struct {
    int16_t action, lineType, colour;
  } cases[] = {{7, 1, 3}, {126, 5, 12}, {127, 2, 255}, {118, 4, 1}};
  for (const auto& c : cases) {
    Dwg()->pen.linetype = c.lineType;
    Dwg()->pen.color = c.colour;
    state_.assign(size_t(StateSize()), 0xA5);
    CmdLoop().pending = nullptr;
    int16_t action = c.action;
    EditorMenuAction(kModeEnter, state_.data(), &action);
    const auto& s = *reinterpret_cast<const TMenuActionState*>(state_.data());
    EXPECT_EQ(s.state, c.action);
    EXPECT_EQ(s.placement.restart, 1) << c.action;
    EXPECT_EQ(s.placement.first.page, kNilAddr.page) << c.action;
    EXPECT_EQ(s.placement.last.page, kNilAddr.page) << c.action;
    EXPECT_EQ(s.placement.contour.status, 0) << c.action;
    EXPECT_EQ(s.placement.contour.endKey, 0) << c.action;
    EXPECT_EQ(s.lineType, c.lineType) << c.action;
    EXPECT_EQ(s.colour, c.colour) << c.action;
    if (c.action == 118) {
      // The placement ends at the exit key, nothing given.
      auto* rec = static_cast<TContourArgRec*>(CmdLoop().pending);
      ASSERT_NE(rec, nullptr);
      rec->status = 2;
      rec->endKey = 349;
      EXPECT_EQ(Step(), 0);
    }
  }
}

TEST_F(MenuAction, HatchAndFillDisplaySwitchBackAndForth) {
  struct Case {
    int16_t action;
    uint8_t TOpenDrawing::*flag;
    int16_t onMsg, offMsg;
  } cases[] = {{121, &TOpenDrawing::hatchDisplay, 1346, 1347}, {122, &TOpenDrawing::fillDisplay, 6591, 6592}};
  for (const Case& c : cases) {
    Dwg()->*c.flag = 0;
    for (uint8_t expected : {uint8_t(1), uint8_t(0)}) {
      infos_.infos.clear();
      EXPECT_EQ(Enter(c.action), 506) << c.action;
      EXPECT_EQ(Dwg()->*c.flag, expected) << c.action;
      EXPECT_EQ(infos_.infos, std::vector<std::string>{GetMsgString(expected ? c.onMsg : c.offMsg)}) << c.action;
      EXPECT_EQ(Step(), 0) << c.action;
    }
  }
}

TEST_F(MenuAction, Action119TakesTheMirrorBoxOfTheDrawing) {
  AddLineEnt(10, 20, 110, 70);
  ElementMirror() = TElementMirror{};
  EXPECT_EQ(Enter(119), 0);
  EXPECT_FLOAT_EQ(ElementMirror().boxMin.x, 9);
  EXPECT_FLOAT_EQ(ElementMirror().boxMin.y, 19);
  EXPECT_FLOAT_EQ(ElementMirror().boxMax.x, 111);
  EXPECT_FLOAT_EQ(ElementMirror().boxMax.y, 71);
}

// Action 118 asks for contours until Shift+F10; a contour left unfinished
// keeps nothing in the drawing.
TEST_F(MenuAction, Action118AsksForContoursUntilTheExitKey) {
  EXPECT_EQ(Enter(118), 18);  // the contour input
  const int32_t before = LayerEntities();
  // The contour input ended by the exit key, nothing given.
  TContourArgRec* rec = static_cast<TContourArgRec*>(CmdLoop().pending);
  ASSERT_NE(rec, nullptr);
  rec->status = 2;
  rec->endKey = 349;
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(LayerEntities(), before);
}

}  // namespace
}  // namespace sketch
