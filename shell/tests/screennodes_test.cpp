// Screen nodes and screen panels: a panel's hit test and element texts, its
// save-under name, and the clicks, presses and hover moves that reach the
// panel, the whole screen, the picture slots and the overview.
#include "shell/screennodes.h"

#include <gtest/gtest.h>

#include "shell/overview.h"
#include "shell/screenpanel.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "testing/infopanels.h"

namespace {

struct Seen {
  int16_t kind, code, key;
  int16_t target;
  bool operator==(const Seen& o) const {
    return kind == o.kind && code == o.code && key == o.key && target == o.target;
  }
};
std::ostream& operator<<(std::ostream& s, const Seen& e) {
  return s << "{" << e.kind << "," << e.code << "," << e.key << ",#" << e.target << "}";
}

class ScreenNodeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(UiTreeAlloc(tree_));
    UiLayoutServices().panelCreate = [](int16_t) -> void* { return KeyNodeDataAlloc(); };
    ASSERT_TRUE(UiLayoutBuild(*tree_));
    gTree = tree_;
    ScreenNodeServices().firstNode = [] { return gTree->nodes; };
    ScreenNodeServices().waitFlag = [] { return true; };
    ScreenNodeServices().viewPanelKeyAt = [](int16_t x, int16_t) -> int16_t { return x > 500 ? 6003 : 0; };
    SetInfoPromptPort(&panels_);
    EventQueueClear(q_);
    // A panel at (100, 100)-(300, 200) with one button and one element.
    PanelButtonSet(button_, 1, 110, 110, ShortStr<20>("hint one"), ShortStr<20>("Button-label"));
    PanelElementInitYesNo(element_, 110, 150, true, 4, ShortStr<20>("On"), 3);
    PanelInit(panel_, 100, 100, 300, 200, 1, &button_, 0, nullptr, 1, &element_);
    PanelSetCurrent(&panel_);
  }
  void TearDown() override {
    for (int16_t id : {1, 12}) {
      UiNode* n = Node(id);
      KeyNodeDataFree(static_cast<TKeyTrack*>(n->data));
    }
    UiTreeFree(tree_);
    PanelSetCurrent(nullptr);
    SetInfoPromptPort(nullptr);
    ScreenNodeServices() = TScreenNodeServices{};
    UiLayoutServices() = TUiLayoutServices{};
    KernelGlobalsFree();
  }
  UiNode* Node(int16_t id) {
    UiNode* n = nullptr;
    UiNodeFindId(tree_->nodes, id, n);
    return n;
  }
  // Hands the event to its node, then every event it appended while the
  // appended ones are for nodes (as the input wait does); returns what
  // reached no node or a node that did not take it.
  std::vector<Seen> Run(TInputEvent e) {
    std::vector<Seen> out;
    ScreenNodeEvent(e, q_);
    TInputEvent x;
    for (int guard = 0; guard < 64 && EventQueueGet(q_, x); ++guard) {
      UiNode* t = EventTarget(x);
      const bool forNode = t && ((x.kind == kEvKey && x.code != 1) || x.kind == kEvMove);
      if (forNode && ScreenNodeEvent(x, q_)) continue;
      if (x.kind == kEvCursor && (x.code == 12 || x.code == 22)) continue;  // cursor-style requests
      if (x.kind == kEvNodeOp) t = UiNodeByHandle(x.Long(0));
      out.push_back(Seen{x.kind, x.code, x.kind == kEvKey ? x.Word(1) : int16_t(0), t ? t->id : int16_t(0)});
    }
    return out;
  }
  TInputEvent Ev(int16_t kind, int16_t code, int16_t id, std::initializer_list<int16_t> words = {}) {
    TInputEvent e;
    EventInit(e, kind, code);
    int i = 0;
    for (int16_t w : words) e.SetWord(i++, w);
    EventSetTarget(e, Node(id));
    return e;
  }
  TInputEvent Click(int16_t id, int16_t button, int16_t x, int16_t y) {
    return Ev(kEvCursor, 1, id, {0, button, x, y});
  }

  static inline UiTree* gTree = nullptr;
  UiTree* tree_ = nullptr;
  TEventQueue q_{};
  TScreenPanel panel_{};
  TMenuButton button_{};
  TPanelElement element_{};
  InfoPanelsDouble panels_;
};

TEST_F(ScreenNodeTest, PanelHitTestGivesButtonsBeforeElementsAndPicksWithTheRightButton) {
  ShortStr<8> pick;
  uint8_t f1 = 0, f2 = 0;
  EXPECT_EQ(PanelHitTest(panel_, button_.x1, button_.y1, pick, f1, f2, 1), 4001);
  EXPECT_EQ(PanelHitTest(panel_, button_.x1 + 1, button_.y1 + 1, pick, f1, f2, 2), 350);
  EXPECT_EQ(pick.str(), "Button-l");
  EXPECT_EQ(f1 + f2, 2);
  EXPECT_EQ(PanelHitTest(panel_, element_.x2, element_.y2, pick, f1, f2, 1), 4201);  // the border
  EXPECT_EQ(PanelHitTest(panel_, 290, 105, pick, f1, f2, 1), 0);
  PanelMove(&panel_, 10, -5);
  EXPECT_EQ(panel_.x1, 110);
  EXPECT_EQ(element_.valueX, 110 + 4 + 3 * PanelLook().charWidth + 10);
}

TEST_F(ScreenNodeTest, SaveUnderNamesAreEightCharactersBeforeTheExtension) {
  SetMsecClock([] { return int32_t(5000); });
  PanelInit(panel_, 0, 0, 10, 10, 0, nullptr, 0, nullptr, 0, nullptr);
  EXPECT_EQ(panel_.saveName.str(), "5000____.TMP");
  SetMsecClock([] { return int32_t(kMsecPerDay - 1); });
  PanelInit(panel_, 0, 0, 10, 10, 0, nullptr, 0, nullptr, 0, nullptr);
  EXPECT_EQ(panel_.saveName.str(), "86399999.TMP");
  SetMsecClock(nullptr);
  // A panel never saved is left alone by the restore.
  panel_.visible = 1;
  PanelRestoreUnder(panel_);
  EXPECT_EQ(panel_.visible, 1);
}

TEST_F(ScreenNodeTest, PressMoveOffAndReleaseGivesNoKeyMovingBackGivesIt) {
  const int16_t bx = button_.x1 + 2, by = button_.y1 + 2;
  Run(Ev(kEvMove, 1, 12, {bx, by}));
  Run(Ev(kEvButton, 2, 12, {0, 1}));
  EXPECT_EQ(button_.selected, 1);
  Run(Ev(kEvMove, 1, 12, {290, 190}));
  EXPECT_EQ(button_.selected, 0);
  Run(Ev(kEvButton, 1, 12, {0, 1}));
  EXPECT_EQ(Run(Click(12, 1, 290, 190)), (std::vector<Seen>{{kEvNotify, 1, 0, 0}}));  // the background
  // Again, moving back onto the button before the release.
  Run(Ev(kEvMove, 1, 12, {bx, by}));
  Run(Ev(kEvButton, 2, 12, {0, 1}));
  Run(Ev(kEvMove, 1, 12, {290, 190}));
  Run(Ev(kEvMove, 1, 12, {bx, by}));
  EXPECT_EQ(button_.selected, 1);
  Run(Ev(kEvButton, 1, 12, {0, 1}));
  EXPECT_EQ(Run(Click(12, 1, bx, by)), (std::vector<Seen>{{kEvKey, 1, 4001, 0}}));
  EXPECT_EQ(panels_.info.back(), "hint one");
}

TEST_F(ScreenNodeTest, ClicksByPlaceAndButton) {
  // Panel background: the click completes the input as a pointer input.
  Run(Ev(kEvMove, 1, 12, {290, 190}));
  EXPECT_EQ(Run(Click(12, 1, 290, 190)), (std::vector<Seen>{{kEvNotify, 1, 0, 0}}));
  // A right click on the button: key 350 and the pick text.
  EXPECT_EQ(Run(Click(12, 2, button_.x1 + 1, button_.y1 + 1)), (std::vector<Seen>{{kEvKey, 1, 350, 0}}));
  EXPECT_EQ(PanelPickText().str(), "Button-l");
  // The whole screen outside any key: nothing.
  Run(Ev(kEvMove, 1, 1, {50, 50}));
  EXPECT_TRUE(Run(Click(1, 1, 50, 50)).empty());
  // A visible panel answers even where the quick-view panel lies; without it the quick view does.
  EXPECT_EQ(PanelKeyAtPlain(600, 50), 0);
  panel_.visible = 0;
  EXPECT_EQ(PanelKeyAtPlain(600, 50), 6003);
  // The draw area completes the input for buttons 1, 2, 5, 6 and 9 only.
  EXPECT_EQ(Run(Click(3, 5, 10, 10)).size(), 1u);
  EXPECT_TRUE(Run(Click(3, 3, 10, 10)).empty());
}

TEST_F(ScreenNodeTest, PictureSlotsForwardToThePixelZoomOnlyInThePlan) {
  bool plan = true;
  static bool* gPlan = nullptr;
  gPlan = &plan;
  ScreenNodeServices().viewNotPlan = [] { return !*gPlan; };
  auto seen = Run(Ev(kEvHover, 1, 13));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), (Seen{kEvNodeOp, 8, 0, 11}));
  plan = false;
  EXPECT_TRUE(Run(Ev(kEvHover, 1, 13)).empty());
  // A click on a slot sends the zoom window to the back and completes the input.
  EXPECT_EQ(Run(Click(13, 1, 5, 5)), (std::vector<Seen>{{kEvNotify, 11, 0, 11}, {kEvNotify, 1, 0, 0}}));
}

TEST_F(ScreenNodeTest, OverviewClickAsksForTheOverviewCommandOnlyWhileItIsOn) {
  ASSERT_TRUE(OverviewAlloc());
  EXPECT_TRUE(Run(Click(9, 1, 5, 5)).empty());
  Overview()->on = 1;
  EXPECT_EQ(Run(Click(9, 1, 5, 5)), (std::vector<Seen>{{kEvKey, 1, 257, 0}}));
  KernelGlobals->OverviewActive = 1;
  EXPECT_EQ(Run(Click(9, 1, 5, 5)), (std::vector<Seen>{{kEvNotify, 1, 0, 0}}));
  OverviewFree();
}

// The input wait's side: moves make the node under the cursor the hover
// node, and a click there reaches it and completes the input.
TEST_F(ScreenNodeTest, ThroughTheRouterAClickInTheDrawAreaCompletesTheInput) {
  KernelGlobals->ScreenAreas[0] = {0, 0, 799, 599};
  KernelGlobals->ScreenAreas[1] = {0, 0, 799, 599};
  KernelGlobals->ScreenAreas[2] = {0, 0, 699, 599};
  panel_.visible = 0;
  PanelSetCurrent(nullptr);
  TEventQueue& q = InputEventQueue();
  EventQueueClear(q);
  UiLayoutUpdate(*tree_, q);
  ScreenNodeRouterInstall(tree_);
  TInputNodeRouter& r = ScreenNodeRouter();
  // The wait's dispatch: targeted events to their node, node operations to the router.
  auto pump = [&] {
    bool complete = false;
    TInputEvent e;
    for (int guard = 0; guard < 64 && EventQueueGet(q, e); ++guard) {
      if (e.header[1] != 0) r.DeliverToNode(e);
      else if (e.kind == kEvNodeOp) r.NodeOperation(e);
      else if (e.kind == kEvNotify && e.code == 1) complete = true;
    }
    return complete;
  };
  r.HoverCheck(300, 300);
  EXPECT_FALSE(pump());
  EXPECT_EQ(r.HoverNode(), Node(3)->handle);
  EXPECT_FALSE(r.NodeTakesKeys());
  TInputEvent click;
  EventInit(click, kEvCursor, 1);
  click.SetWord(1, 1), click.SetWord(2, 300), click.SetWord(3, 300);
  r.Route(click, 2);
  EXPECT_TRUE(pump());
  // Right of the draw area the cursor is over screen area 1 only.
  r.HoverCheck(750, 300);
  pump();
  EXPECT_EQ(r.HoverNode(), Node(2)->handle);
  ScreenNodeRouterRemove();
  EventQueueClear(q);
}

TEST_F(ScreenNodeTest, UnknownEventsAndNodesAreNotHandled) {
  EXPECT_FALSE(ScreenNodeEvent(Ev(512, 1, 12), q_));
  EXPECT_FALSE(ScreenNodeEvent(Ev(kEvMove, 1, 5), q_));
  EXPECT_TRUE(ScreenNodeEvent(Ev(kEvNotify, 12, 12), q_));
  TInputEvent none;
  EventInit(none, kEvKey, 1);
  EXPECT_FALSE(ScreenNodeEvent(none, q_));
  EXPECT_TRUE(EventQueueEmpty(q_));
}

}  // namespace
