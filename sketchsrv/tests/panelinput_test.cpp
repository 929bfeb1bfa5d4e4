// The editor's panel input: which kind takes which event and what it
// queues, the callback and flag bits, and the cursor marker's rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/screennodes.h"
#include "kernel/base/globals.h"
#include "sketchsrv/cursormarker.h"
#include "sketchsrv/inputnodes.h"
#include "sketchsrv/panelinput.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace sketch {
namespace {

// The queued events as "class/code".
std::vector<std::string> Drain(TEventQueue& q) {
  std::vector<std::string> out;
  TInputEvent e{};
  while (EventQueueGet(q, e)) out.push_back(std::to_string(e.kind) + "/" + std::to_string(e.code));
  return out;
}

struct TCase {
  int16_t kind, eventClass, code, subCode;
  int16_t result;
  std::vector<std::string> queued;
};

TEST(PanelInput, EachKindTakesItsEventsAndQueuesWhatTheyStandFor) {
  const std::vector<TCase> cases = {
      {1, 1, 1, 0, 1, {"256/1"}},  {3, 1, 1, 0, 0, {}},        {12, 1, 1, 0, 1, {"256/1"}},
      {1, 1, 11, 0, 1, {}},        {3, 1, 11, 0, 0, {}},       {1, 4, 1, 2, 1, {"1/1"}},
      {1, 4, 1, 1, 1, {}},         {12, 4, 1, 1, 1, {"256/1"}}, {12, 4, 1, 2, 1, {"1/1"}},
      {3, 4, 1, 5, 1, {"256/1"}},  {3, 4, 1, 3, 1, {}},        {1, 8, 1, 0, 1, {}},
      {3, 8, 1, 0, 0, {}},         {1, 32, 1, 0, 1, {"4/22"}}, {3, 32, 1, 0, 1, {"4/12"}},
      {1, 32, 10, 0, 0, {}},       {1, 256, 12, 0, 1, {}},     {3, 256, 13, 0, 1, {}},
      {11, 4, 1, 0, 1, {"256/1"}}, {11, 1, 1, 0, 0, {}},       {1, 64, 1, 0, 0, {}},
      {5, 1, 1, 0, 0, {}},
  };
  TEventQueue q{};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.eventClass) + "/" + std::to_string(c.code));
    TScreenPanel p{};
    p.kind = c.kind;
    p.inputFlags = kPanelByKind;
    EXPECT_EQ(PanelEvent({c.eventClass, c.code, c.subCode, &p}, q), c.result);
    EXPECT_EQ(Drain(q), c.queued);
  }
}

TEST(PanelInput, FocusEventsKeepTheStateByte) {
  TEventQueue q{};
  TScreenPanel p{};
  p.kind = 1;
  p.inputFlags = kPanelByKind;
  EXPECT_EQ(PanelEvent({8, 2, 1, &p}, q), 1);
  EXPECT_EQ(p.inputState, 1);
  EXPECT_EQ(PanelEvent({8, 1, 0, &p}, q), 1);
  EXPECT_EQ(p.inputState, 0);
}

// A movable panel (kind 12) goes to the event's corner with its labels;
// a kind-1 panel does not move.
TEST(PanelInput, AKindTwelvePanelMovesWithItsLabels) {
  TEventQueue q{};
  for (const int16_t kind : {int16_t(12), int16_t(1)}) {
    TPanelLabel label{};
    label.x = 15, label.y = 25;
    TScreenPanel p{};
    PanelInit(p, 10, 20, 110, 70, 0, nullptr, 1, &label, 0, nullptr);
    p.visible = 0;  // nothing to draw on
    p.kind = kind;
    p.inputFlags = kPanelByKind;
    TPanelEvent e{32, 11, 0, &p};
    e.x = 40, e.y = 60;
    EXPECT_EQ(PanelEvent(e, q), kind == 12 ? 1 : 0);
    const bool moved = kind == 12;
    EXPECT_EQ(p.x1, moved ? 40 : 10);
    EXPECT_EQ(p.y2, moved ? 110 : 70);
    EXPECT_EQ(label.x, moved ? 45 : 15);
  }
}

int g_calls = 0;
int16_t Callback(TScreenPanel&, int16_t, int16_t) { return ++g_calls, 1; }

TEST(PanelInput, TheCallbackRunsFirstButTheKindDecides) {
  TEventQueue q{};
  struct {
    int16_t kind;
    uint16_t flags;
    int16_t result;
    int calls;
  } cases[] = {
      {5, kPanelByKind | kPanelCallbackFirst, 0, 1},  // kind 5 takes nothing
      {1, kPanelByKind | kPanelCallbackFirst, 1, 1},
      {20, kPanelByKind, 1, 0},                        // another kind: the callback's panel
      {20, 0, 1, 0},
  };
  for (const auto& c : cases) {
    g_calls = 0;
    TScreenPanel p{};
    p.kind = c.kind;
    p.inputFlags = c.flags;
    p.callback = &Callback;
    EXPECT_EQ(PanelEvent({1, 1, 0, &p}, q), c.result) << c.kind;
    EXPECT_EQ(g_calls, c.calls) << c.kind;
    Drain(q);
  }
  EXPECT_EQ(PanelEvent({1, 1, 0, nullptr}, q), 0);
}

TEST(CursorMarker, TheRectangleTurnsWithTheCursorDirection) {
  TCursorMarker m;
  m.halfA = 4, m.halfB = 2;
  m.dirCos = 0, m.dirSin = 1;  // a quarter turn
  TVec3 c[4];
  CursorRectangleCorners(TVec3{10, 20, 0}, m, c);
  const float want[4][2] = {{8, 24}, {8, 16}, {12, 16}, {12, 24}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[i].x, want[i][0], 1e-5) << i;
    EXPECT_NEAR(c[i].y, want[i][1], 1e-5) << i;
  }
}

// A cursor move over the drawing area's panel (kind 3) becomes the kernel's
// cursor point and shows on the coordinate display, unless the display is
// off or the info line keeps its text once.
class CoordinatePanel : public WorkingDrawing {};

TEST_F(CoordinatePanel, ACursorMoveUpdatesThePointAndTheCoordinateDisplay) {
  static int shown = 0;
  TScreenNodeServices& svc = ScreenNodeServices();
  const TScreenNodeServices kept = svc;
  svc.cursorPos = [](int16_t& x, int16_t& y) { x = 40, y = 30; };
  svc.constrainCursor = nullptr;
  svc.showCursorPos = [] { ++shown; };
  struct Case {
    int16_t cursorInfo;
    uint8_t savedInfo;
    int shows;
  } const cases[] = {{1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
  TEventQueue q{};
  TScreenPanel p{};
  p.kind = 3;
  p.inputFlags = kPanelByKind;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursorInfo) + " " + std::to_string(c.savedInfo));
    shown = 0;
    KernelGlobals->CursorInfo = c.cursorInfo;
    KernelGlobals->SavedInfo = c.savedInfo;
    KernelGlobals->CursorRaw[0] = KernelGlobals->CursorRaw[1] = -1;
    EXPECT_EQ(PanelEvent({16, 1, 0, &p}, q), 1);
    EXPECT_EQ(shown, c.shows);
    EXPECT_EQ(KernelGlobals->SavedInfo, 0) << "the one-shot flag is used up";
    EXPECT_NE(KernelGlobals->CursorRaw[0], -1.0f) << "the point follows the cursor";
    EXPECT_TRUE(Drain(q).empty());
  }
  svc = kept;
}


// Input over the editor's regions: each node's event reaches the panel of
// its kind, and what that panel queues is what the input wait hears.
class PanelRouting : public WorkingDrawing {
 protected:
  void SetUp() override {
    WorkingDrawing::SetUp();
    zoom_ = PixelZoomWindow();
  }
  void TearDown() override {
    PixelZoomWindow() = zoom_;
    PanelSetCurrent(nullptr);
    WorkingDrawing::TearDown();
  }
  TPixelZoomWindow zoom_;
  static UiNode* Node(int16_t id) {
    UiNode* n = nullptr;
    return UiNodeFindId(EditorInputTree()->nodes, id, n) ? n : nullptr;
  }
  // The event of a kind and code with two words, sent to the node.
  static void Send(int16_t id, int16_t kind, int16_t code, int16_t w0 = 0, int16_t w1 = 0) {
    TInputEvent e{};
    EventInit(e, kind, code);
    e.SetWord(0, w0);
    e.SetWord(1, w1);
    EventSetTarget(e, Node(id));
    PanelInputRouter().DeliverToNode(e);
  }
  // The queued events as "class/code", with "@id" for those sent to a node.
  static std::vector<std::string> Queued() {
    std::vector<std::string> out;
    TInputEvent e{};
    while (EventQueueGet(InputEventQueue(), e)) {
      std::string s = std::to_string(e.kind) + "/" + std::to_string(e.code);
      if (UiNode* to = EventTarget(e)) s += "@" + std::to_string(to->id);
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(PanelRouting, EachRegionsPanelTakesItsEvents) {
  struct Case {
    int16_t node, kind, code, word1;
    std::vector<std::string> queued;
  } const cases[] = {
      {3, 4, 1, 1, {"256/1"}},           // a click in the drawing completes the input
      {3, 4, 1, 9, {"256/1"}},
      {3, 4, 1, 3, {}},
      {3, 32, 1, 0, {"4/12"}},           // entering it: the cursor style of the place
      {1, 4, 1, 2, {"1/1"}},             // the whole window: a right-button pick is a key
      {1, 4, 1, 1, {}},
      {1, 32, 1, 0, {"4/22"}},           // the plain cursor
      {12, 4, 1, 1, {"256/1"}},
      {12, 1, 1, 0, {"256/1"}},
      {11, 4, 1, 1, {"256/1"}},          // the pixel-zoom window
      {4, 4, 1, 1, {"4/12", "256/1"}},   // the symbol page: the program's own handler
      {13, 4, 1, 1, {"256/11@11", "256/1"}},  // a picture: the program's handler
      {9, 4, 1, 1, {}},                  // kinds that take nothing
      {10, 4, 1, 1, {}},
      {2, 4, 1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.node) + ": " + std::to_string(c.kind) + "/" + std::to_string(c.code) + " " +
                 std::to_string(c.word1));
    ASSERT_NE(Node(c.node), nullptr);
    Send(c.node, c.kind, c.code, 0, c.word1);
    EXPECT_EQ(Queued(), c.queued);
  }
}

// A click that comes before any move still lands on the region under it:
// the drawing area takes the middle of the window.
TEST_F(PanelRouting, AClickBeforeAnyMoveFindsTheDrawingArea) {
  EditorInputTree()->hover = nullptr;
  CursorState().x = 200, CursorState().y = 150;
  EXPECT_EQ(PanelInputRouter().HoverNode(), Node(3)->handle);
  Queued();
}

// The current panel goes where its node was moved, with its labels.
TEST_F(PanelRouting, TheCurrentPanelFollowsItsNode) {
  TPanelLabel label{};
  label.x = 15, label.y = 25;
  TScreenPanel p{};
  PanelInit(p, 10, 20, 110, 70, 0, nullptr, 1, &label, 0, nullptr);
  p.visible = 0;
  PanelSetCurrent(&p);
  Node(12)->rect.x = 40, Node(12)->rect.y = 60;
  Send(12, 32, 11);
  EXPECT_EQ(p.x1, 40);
  EXPECT_EQ(p.y2, 110);
  EXPECT_EQ(label.x, 45);
  EXPECT_TRUE(Queued().empty());
}

// The pointer over the pixel-zoom window shows the device's cross-hair
// while it is inside the shown window, and takes it away once on leaving.
TEST_F(PanelRouting, ThePixelZoomWindowTracksThePointerWithTheCrossHair) {
  static bool shown = false;
  static std::vector<std::string> device;
  device.clear();
  TPixelZoomWindow& z = PixelZoomWindow();
  z.shown = [] { return shown; };
  z.rect = [](TRect32& r) {
    r = TRect32{100, 100, 50, 50};
    return true;
  };
  z.scale = [] { return int16_t(3); };
  z.crossHair = [](int16_t x, int16_t y, const TRect32& r, int16_t scale) {
    device.push_back("cross " + std::to_string(x) + "," + std::to_string(y) + " in " + std::to_string(r.x) + " x" +
                     std::to_string(scale));
  };
  z.removeCrossHair = [] { device.push_back("remove"); };
  struct Step {
    bool shown;
    int16_t x, y;
    std::vector<std::string> device;
  } const steps[] = {
      {true, 120, 120, {"cross 120,120 in 100 x3"}},
      {true, 140, 130, {"cross 140,130 in 100 x3"}},
      {true, 10, 10, {"remove"}},
      {true, 20, 10, {}},
      {false, 120, 120, {}},
      {true, 149, 149, {"cross 149,149 in 100 x3"}},
      {false, 149, 149, {"remove"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y) + (s.shown ? " shown" : ""));
    shown = s.shown;
    device.clear();
    Send(11, 16, 1, s.x, s.y);
    EXPECT_EQ(device, s.device);
    EXPECT_TRUE(Queued().empty());
  }
  // Other events over the window are not taken.
  TEventQueue q{};
  TScreenPanel p{};
  p.kind = 11;
  p.inputFlags = kPanelByKind;
  EXPECT_EQ(PanelEvent({kPanelZoomTrack, 2, 0, &p}, q), 0);
  EXPECT_EQ(PanelEvent({8, 1, 0, &p}, q), 0);
}

// Without a picture unit the editor has no pixel-zoom window: the pointer
// over its region shows no cross-hair.
TEST_F(PanelRouting, WithoutAPictureUnitThereIsNoPixelZoomWindow) {
  static int crosses = 0;
  crosses = 0;
  PixelZoomWindow().crossHair = [](int16_t, int16_t, const TRect32&, int16_t) { ++crosses; };
  Send(11, 16, 1, 0, 0);
  EXPECT_EQ(crosses, 0);
}

}  // namespace
}  // namespace sketch
