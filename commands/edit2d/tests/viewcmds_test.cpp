// Zoom steps and stored views through the input gate: a zoom step keeps the
// screen centre and leaves the old view on the history only when it changed;
// views are stored under names (empty and used names refused, an overwrite
// asked), renamed, and gone to with or without the layers' on/off state and
// current layer; a view whose layers cannot be applied brings the previous
// view back; the switch is kept with the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/edit2d/aids/viewcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/layers.h"
#include "kernel/database/storedviews.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/expansion/redraw/workview.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int16_t kCmdSetZoomStep = 535, kCmdStoredViews = 536, kCmdGoToView = 537;
int16_t SlotKey(int slot) { return int16_t(slot <= 10 ? 314 + slot : 329 + slot); }

std::vector<std::string> g_boxes;
int g_answer = plat::IDYES;
int RecordBox(const std::string& text, const std::string&, unsigned) {
  g_boxes.push_back(text);
  return g_answer;
}

class ViewCmdsTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    old_ = plat::SetMessageBoxHandler(RecordBox);
    g_boxes.clear();
    g_answer = plat::IDYES;
    KernelGlobals->WorkWidth = 800;
    KernelGlobals->WorkHeight = 600;
    TWindowRec& w = Dwg()->window;
    Dwg()->zoomStepCount = 12;
    for (int n = 1; n <= 12; ++n) {
      w.zoomFactors[n - 1].set(float(n));
      std::string name = "K" + std::to_string(n);
      name.resize(8, ' ');
      std::copy_n(name.data(), 8, w.names[n - 1]);
    }
    w.zoomFactors[1].set(2.0f);
    w.zoomFactors[3].set(4.0f);
    WorkViewSetPanZoom(0, 0, 2.0f, 2);
    int16_t st;
    float x, y;
    while (PopViewHistory(st, x, y)) {
    }
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(old_);
    EditFixture::TearDown();
  }
  static int HistoryCount() { return Dwg()->window.historyCount.get(); }
  // Three layers: A on, B off, C on and current.
  void ThreeLayers() {
    a_ = NewLayer("A");
    b_ = NewLayer("B");
    c_ = NewLayer("C");
    ASSERT_TRUE(LyrSetOn(b_, false, false));
    ASSERT_TRUE(LyrSetCurrent(c_, false));
  }
  // Stores the working view into slot `slot` under the name (typed in the ANSI code page).
  void Store(int slot, const std::string& name) {
    s.Start(kCmdStoredViews);
    ASSERT_TRUE(s.Key(SlotKey(12)).Key(SlotKey(slot)).Run());
    ASSERT_EQ(s.Prompt(), ScriptedSession::Msg(290));
    for (int i = 0; i < 12; ++i) s.Key(8);
    ASSERT_TRUE(s.Text(name).Key(13).Run());
    EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  }
  plat::MessageBoxHandler old_ = nullptr;
  TLglAddr a_, b_, c_;
  ScriptedSession s;
};

TEST_F(ViewCmdsTest, ZoomStepKeepsTheScreenCentreAndRemembersTheViewOnce) {
  s.Start(kCmdSetZoomStep);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(295));
  EXPECT_EQ(s.KeyLabel(4), "K4");
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3301, 8));
  ASSERT_TRUE(s.Key(SlotKey(4)).Run());  // scale 2 to scale 4
  EXPECT_EQ(ViewZoomStep(), 4);
  EXPECT_FLOAT_EQ(ViewZoom(), 4.0f);
  EXPECT_FLOAT_EQ(ViewOriginX(), 100.0f);  // (1/2 - 1/4) * 400
  EXPECT_FLOAT_EQ(ViewOriginY(), 75.0f);   // (1/2 - 1/4) * 300
  ASSERT_TRUE(s.Key(SlotKey(4)).Run());    // the same step again: nothing
  EXPECT_FLOAT_EQ(ViewOriginX(), 100.0f);
  ASSERT_TRUE(s.Key(SlotKey(15)).Run());   // not a step: ignored
  EXPECT_EQ(ViewZoomStep(), 4);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  ASSERT_EQ(HistoryCount(), 1);
  int16_t step;
  float x, y;
  ASSERT_TRUE(PopViewHistory(step, x, y));
  EXPECT_EQ(step, 2);
  EXPECT_FLOAT_EQ(x, 0.0f);

  s.Start(kCmdSetZoomStep);  // choosing the current step pushes nothing
  ASSERT_TRUE(s.Key(SlotKey(4)).Run());
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(HistoryCount(), 0);
}

TEST_F(ViewCmdsTest, StoredViewCarriesTheLayersAndGoingThereRestoresThem) {
  ThreeLayers();
  const std::string czech = plat::Utf8ToOem("Příliš žluť");  // 11 characters: stored whole
  Store(3, plat::Utf8ToAnsi("Příliš žluť"));
  EXPECT_EQ(StoredViewGet(3).name, czech);
  EXPECT_EQ(StoredViewGet(3).step, 2);
  EXPECT_EQ(StoredViewGet(3).layerPos, LyrPosition(c_));
  s.Start(kCmdStoredViews);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(3), czech.substr(0, 8));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());

  // Elsewhere, other layers on, another current layer.
  WorkViewSetPanZoom(500, 600, 4.0f, 4);
  ASSERT_TRUE(LyrSetOn(b_, true, false));
  ASSERT_TRUE(LyrSetOn(c_, false, false));
  ASSERT_TRUE(LyrSetCurrent(a_, false));
  Dwg()->ViewsWithLayers = 1;
  TViewArgRec go{3};
  s.Start(kCmdGoToView, &go);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(ViewZoomStep(), 2);
  EXPECT_FLOAT_EQ(ViewOriginX(), 0.0f);
  EXPECT_TRUE(LyrIsOn(a_));
  EXPECT_FALSE(LyrIsOn(b_));
  EXPECT_TRUE(LyrIsOn(c_));
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), c_));
  EXPECT_EQ(HistoryCount(), 1);

  // With the switch off only the zoom and the window change.
  WorkViewSetPanZoom(500, 600, 4.0f, 4);
  ASSERT_TRUE(LyrSetOn(b_, true, false));
  Dwg()->ViewsWithLayers = 0;
  s.Start(kCmdGoToView, &go);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(ViewZoomStep(), 2);
  EXPECT_TRUE(LyrIsOn(b_));
}

TEST_F(ViewCmdsTest, ViewWhoseLayersWereAllOffBringsThePreviousViewBack) {
  ThreeLayers();
  ASSERT_TRUE(LyrSetOn(a_, false, false));
  TLyrRec l;
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next) LyrSetOn(at, false, false);
  Store(4, "NOC");
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next) LyrSetOn(at, true, false);
  WorkViewSetPanZoom(500, 600, 4.0f, 4);
  Dwg()->ViewsWithLayers = 1;
  TViewArgRec go{4};
  s.Start(kCmdGoToView, &go);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6353));
  EXPECT_EQ(ViewZoomStep(), 4);
  EXPECT_FLOAT_EQ(ViewOriginX(), 500.0f);
  EXPECT_FLOAT_EQ(ViewZoom(), 4.0f);
  EXPECT_TRUE(LyrIsOn(b_));
}

TEST_F(ViewCmdsTest, NamesEmptyTakenOverwrittenAndRenamed) {
  for (int n = 1; n <= kStoredViews; ++n) StoredViewPut(n, TStoredView{0, 0, 0, "V" + std::to_string(n), -1});
  s.Start(kCmdStoredViews);
  // An empty name is refused and the editor stays.
  ASSERT_TRUE(s.Key(SlotKey(12)).Key(SlotKey(3)).Key(8).Key(8).Key(13).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6565));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(290));
  // The name of slot 5, answered no: said, the editor again; yes: stored into 5.
  g_answer = plat::IDNO;
  ASSERT_TRUE(s.Text("V5").Key(13).Run());
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("Situace V5"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6675));
  EXPECT_EQ(StoredViewGet(5).step, 0);
  g_answer = plat::IDYES;
  ASSERT_TRUE(s.Key(13).Run());  // the refused name is still in the editor
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(StoredViewGet(5).step, 2);
  EXPECT_EQ(StoredViewGet(3).step, 0);
  EXPECT_EQ(StoredViewGet(3).name, "V3");
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(287));
  // A rename to a name in use says so and changes nothing; a new one is taken.
  ASSERT_TRUE(s.Key(SlotKey(13)).Key(SlotKey(2)).Key(8).Key(8).Text("V7").Key(13).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6675));
  EXPECT_EQ(StoredViewGet(2).name, "V2");
  EXPECT_EQ(StoredViewGet(7).name, "V7");
  ASSERT_TRUE(s.Key(8).Key(8).Text("Dvorek").Key(13).Run());
  EXPECT_EQ(StoredViewGet(2).name, "Dvorek");
  EXPECT_EQ(g_boxes.size(), 2u);
  // The exit key leaves the editor unchanged.
  ASSERT_TRUE(s.Key(SlotKey(13)).Key(SlotKey(2)).Text("x").Key(kKeyShiftF10).Run());
  EXPECT_EQ(StoredViewGet(2).name, "Dvorek");
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(ViewCmdsTest, StoringNeedsAZoomStepAndTheSwitchIsKept) {
  WorkViewSetPanZoom(0, 0, 2.5f, 0);
  s.Start(kCmdStoredViews);
  ASSERT_TRUE(s.Key(SlotKey(12)).Key(SlotKey(1)).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2069));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(287));
  Dwg()->ViewsWithLayers = 0;
  ASSERT_TRUE(s.Key(SlotKey(16)).Run());
  EXPECT_EQ(Dwg()->ViewsWithLayers, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(644));
  EXPECT_TRUE(FnKeyBar().slot[16].on);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  DwgKeptPut(*Dwg());
  Dwg()->ViewsWithLayers = 0;
  DwgKeptGet(*Dwg());
  EXPECT_EQ(Dwg()->ViewsWithLayers, 1);
}

TEST_F(ViewCmdsTest, NeverFilledOrDamagedSlotCentresTheDrawingOriginAtStepTen) {
  const TStoredView slots[] = {{0, 0, 0, "X", -1}, {std::nanf(""), 0, 3, "NaN", -1}, {0, 0, 40, "Big", -1}};
  for (const TStoredView& v : slots) {
    SCOPED_TRACE(v.name);
    WorkViewSetPanZoom(7, 7, 2.0f, 2);
    StoredViewPut(6, v);
    TViewArgRec go{6};
    s.Start(kCmdGoToView, &go);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(ViewZoomStep(), 10);
    EXPECT_FLOAT_EQ(ViewOriginX(), -400.0f / 10);
    EXPECT_FLOAT_EQ(ViewOriginY(), -300.0f / 10);
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(2094));
  }
}

}  // namespace
