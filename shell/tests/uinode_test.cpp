// The input node tree: pointer tests over overlapping and disabled nodes,
// list surgery, focus and hover events, and the standard screen layout.
#include "shell/uinode.h"

#include <gtest/gtest.h>

#include "kernel/base/globals.h"

namespace {

// Builds small input node trees and checks which node a point hits, how the links change, and
// which events reach the queue. A test adds nodes, calls one tree operation and drains the queue,
// so each drain shows only the events since the last one. The layout tests let the tree build its
// own nodes through replaceable service callbacks. Those callbacks and the kernel globals outlive
// a test unless TearDown resets them.
class UiNodeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(UiTreeAlloc(tree_));
    EventQueueClear(q_);
  }
  void TearDown() override {
    UiTreeFree(tree_);
    // Back to empty services, or callbacks installed by one test would serve the next. The failing
    // layout test depends on this.
    UiLayoutServices() = TUiLayoutServices{};
    KernelGlobalsFree();
  }
  // Appends at the end of the parent's children, or of the top list when `parent` is null, so
  // nodes added first lie in front. All kind bits are set so that no event is filtered out.
  UiNode* Add(UiNode* parent, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    UiNode* n = nullptr;
    EXPECT_TRUE(UiNodeAlloc(n));
    n->id = id;
    RectSet(n->rect, x, y, w, h);
    n->kindMask = 0xFFFF;
    UiNodeAppend(parent, tree_->nodes, n);
    return n;
  }
  std::vector<std::pair<int16_t, int16_t>> Drain(std::vector<UiNode*>* targets = nullptr) {
    std::vector<std::pair<int16_t, int16_t>> out;
    TInputEvent e;
    while (EventQueueGet(q_, e)) {
      out.emplace_back(e.kind, e.code);
      if (targets) targets->push_back(EventTarget(e));
    }
    return out;
  }
  UiTree* tree_ = nullptr;
  TEventQueue q_{};
};

TEST_F(UiNodeTest, EarlierSiblingsLieOnTopAndDisabledNodesHideNothing) {
  UiNode* a = Add(nullptr, 1, 0, 0, 100, 100);
  UiNode* b = Add(nullptr, 2, 50, 50, 100, 100);
  UiNode* child = Add(a, 3, 60, 60, 10, 10);
  UiNode* hit = nullptr;
  // The point lies in both top nodes and in the child. The front node wins, and within it the
  // search goes down to the child. At 80, 80 the child is missed and its parent answers.
  ASSERT_TRUE(UiNodeAtPoint(tree_->nodes, 65, 65, hit));
  EXPECT_EQ(hit, child);
  ASSERT_TRUE(UiNodeAtPoint(tree_->nodes, 80, 80, hit));
  EXPECT_EQ(hit, a);
  // Once b is first it hides the other node together with its child.
  EXPECT_TRUE(UiNodeToFront(tree_->nodes, b));
  ASSERT_TRUE(UiNodeAtPoint(tree_->nodes, 65, 65, hit));
  EXPECT_EQ(hit, b);
  b->flags = 0;
  ASSERT_TRUE(UiNodeAtPoint(tree_->nodes, 65, 65, hit));
  EXPECT_EQ(hit, child);
  // Disabling a parent takes its children out of the search too, and a miss clears the result
  // pointer.
  a->flags = 0;
  EXPECT_FALSE(UiNodeAtPoint(tree_->nodes, 65, 65, hit));
  EXPECT_EQ(hit, nullptr);
}

TEST_F(UiNodeTest, UnlinkFixesHeadsAndNeighbours) {
  UiNode* p = Add(nullptr, 1, 0, 0, 10, 10);
  UiNode* c1 = Add(p, 2, 0, 0, 1, 1);
  UiNode* c2 = Add(p, 3, 0, 0, 1, 1);
  UiNodeUnlink(tree_->nodes, c1);
  EXPECT_EQ(p->firstChild, c2);
  EXPECT_EQ(c2->prev, nullptr);
  EXPECT_EQ(c1->parent, nullptr);
  // An unlinked node no longer belongs to the tree, so the test frees it itself.
  UiNodeFree(c1);
  UiNodeUnlink(tree_->nodes, p);
  EXPECT_EQ(tree_->nodes, nullptr);
  // Linked in again, so that TearDown frees it with the tree.
  UiNodeAppend(nullptr, tree_->nodes, p);
  EXPECT_EQ(tree_->nodes, p);
}

TEST_F(UiNodeTest, FocusAndHoverChangesQueueTheirEvents) {
  UiNode* a = Add(nullptr, 1, 0, 0, 10, 10);
  UiNode* b = Add(nullptr, 2, 20, 0, 10, 10);
  a->flags |= kUiNodeFocus;   // b keeps the initial flags: it cannot take the focus
  UiTreeSetFocus(*tree_, a, q_);
  EXPECT_EQ(Drain(), (std::vector<std::pair<int16_t, int16_t>>{{256, 12}}));
  // Setting the same focus again queues nothing.
  UiTreeSetFocus(*tree_, a, q_);
  EXPECT_TRUE(Drain().empty());
  UiTreeSetFocus(*tree_, b, q_);
  EXPECT_EQ(Drain(), (std::vector<std::pair<int16_t, int16_t>>{{256, 13}}));
  // Clearing queues a second 13 although b never got a 12, so gain and loss events need not come
  // in pairs.
  UiTreeSetFocus(*tree_, nullptr, q_);
  EXPECT_EQ(Drain(), (std::vector<std::pair<int16_t, int16_t>>{{256, 13}}));
  std::vector<UiNode*> to;
  UiTreeSetHover(*tree_, a, q_);
  UiTreeSetHover(*tree_, b, q_);
  // Leaving is queued before entering: a gets 1, then a gets 2, then b gets 1.
  EXPECT_EQ(Drain(&to), (std::vector<std::pair<int16_t, int16_t>>{{32, 1}, {32, 2}, {32, 1}}));
  EXPECT_EQ(to, (std::vector<UiNode*>{a, a, b}));
  UiTreeTrackPointer(*tree_, 5, 5, q_);
  TInputEvent e;
  ASSERT_TRUE(EventQueueGet(q_, e));
  EXPECT_TRUE(EventMatches(e, 128, 1));
  EXPECT_EQ(EventDataNode(e), a);
  // Tracking over a reported that node but left the hover on b, so a point inside b is still
  // quiet.
  UiTreeTrackPointer(*tree_, 25, 5, q_);  // the hover node itself: nothing
  EXPECT_TRUE(EventQueueEmpty(q_));
}

TEST_F(UiNodeTest, TheScreenLayoutFollowsTheScreenAreas) {
  // One static value serves all panels, since the build needs only a record that is not null.
  UiLayoutServices().panelCreate = [](int16_t) -> void* { static int data; return &data; };
  UiLayoutServices().viewAreaRect = [](int slot, TRect32& r) {
    // The rectangle is filled for each slot, but only slot 2 is accepted, so the return value
    // decides which node is enabled.
    RectSet(r, slot * 10, 0, 5, 5);
    return slot == 2;
  };
  ASSERT_TRUE(UiLayoutBuild(*tree_));
  std::vector<int16_t> top;
  for (UiNode* n = tree_->nodes; n; n = n->next) top.push_back(n->id);
  EXPECT_EQ(top, (std::vector<int16_t>{1, 9, 10, 11, 12}));
  UiNode* three = nullptr;
  ASSERT_TRUE(UiNodeFindId(tree_->nodes, 3, three));
  std::vector<int16_t> slots;
  for (UiNode* n = three->firstChild; n; n = n->next) slots.push_back(n->id);
  EXPECT_EQ(slots, (std::vector<int16_t>{16, 15, 14, 13}));
  KernelGlobals->ScreenAreas[0] = {0, 0, 799, 599};
  KernelGlobals->ScreenAreas[2] = {100, 50, 699, 549};
  UiLayoutUpdate(*tree_, q_);
  UiNode* n = nullptr;
  ASSERT_TRUE(UiNodeFindId(tree_->nodes, 1, n));
  // The corners are inclusive: 799 - 0 + 1 = 800.
  EXPECT_EQ(n->rect.width, 800);
  ASSERT_TRUE(UiNodeFindId(tree_->nodes, 14, n));
  // Slot 2 gives 20, and the left edge of area 2 adds 100.
  EXPECT_EQ(n->rect.x, 120);  // offset by its parent's corner
  EXPECT_TRUE(n->flags & kUiNodeEnabled);
  ASSERT_TRUE(UiNodeFindId(tree_->nodes, 13, n));
  EXPECT_FALSE(n->flags & kUiNodeEnabled);
  ASSERT_TRUE(UiNodeFindId(tree_->nodes, 11, n));
  EXPECT_FALSE(n->flags & kUiNodeEnabled);  // no pixel zoom window
}

TEST_F(UiNodeTest, LayoutFailsWhenAPanelRecordCannotBeMade) {
  // No service makes panel records here, so the build reports failure; TearDown then frees
  // whatever the tree holds.
  EXPECT_FALSE(UiLayoutBuild(*tree_));
}

}  // namespace
