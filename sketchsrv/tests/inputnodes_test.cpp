// The editor's tree of input regions: the program's nodes without panel
// records, node 9 always empty, and the picture nodes on the slots' screen
// rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "shell/screennodes.h"
#include "kernel/base/globals.h"
#include "sketchsrv/inputnodes.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace sketch {
namespace {

class InputNodes : public WorkingDrawing {
 protected:
  void TearDown() override {
    UiLayoutServices().popupRect = nullptr;
    ScreenNodeServices().pictureSlot = nullptr;
    WorkingDrawing::TearDown();
  }
  UiNode* Node(int16_t id) {
    UiNode* n = nullptr;
    return UiNodeFindId(EditorInputTree()->nodes, id, n) ? n : nullptr;
  }
};

TEST_F(InputNodes, TheEditorsTreeHasTheProgramsNodesWithoutPanels) {
  ASSERT_NE(EditorInputTree(), nullptr);
  std::vector<int16_t> top;
  for (UiNode* n = EditorInputTree()->nodes; n; n = n->next) top.push_back(n->id);
  // Node 1 was moved to the front by the layout; node 12 holds no panel.
  EXPECT_EQ(top, (std::vector<int16_t>{1, 9, 10, 11, 12}));
  // The four picture slots' nodes, the highest first.
  ASSERT_EQ(PictureSlotCount(), 4);
  std::vector<int16_t> pictures;
  for (UiNode* n = Node(3)->firstChild; n; n = n->next) pictures.push_back(n->id);
  EXPECT_EQ(pictures, (std::vector<int16_t>{16, 15, 14, 13}));
  EXPECT_EQ(Node(1)->data, nullptr);
  EXPECT_EQ(Node(12)->data, nullptr);
  // Node 1 covers the editor's window.
  const TScreenArea& a = KernelGlobals->ScreenAreas[0];
  EXPECT_EQ(Node(1)->rect.width, a.x2 - a.x1 + 1);
  EXPECT_GT(Node(1)->rect.width, 0);
}

TEST_F(InputNodes, NodeNineStaysEmptyAndPictureNodesFollowTheirSlots) {
  UiLayoutServices().popupRect = [](TRect16& r) {
    r = TRect16{10, 10, 50, 50};
    return true;
  };
  // Slot 2 shown over the drawing's first 100 by 50 units.
  ScreenNodeServices().pictureSlot = [](int slot, float& x1, float& y1, float& x2, float& y2, bool& shown) {
    x1 = 0, y1 = 0, x2 = 100, y2 = 50;
    shown = slot == 2;
    return true;
  };
  EditorInputTreeLayout();
  EXPECT_EQ(Node(9)->rect.width, 0);
  EXPECT_EQ(Node(9)->rect.height, 0);
  const UiNode* two = Node(14);
  EXPECT_TRUE(two->flags & kUiNodeEnabled);
  EXPECT_NE(two->rect.width, 0);
  EXPECT_NE(two->rect.height, 0);
  for (int16_t id : {13, 15, 16}) EXPECT_FALSE(Node(id)->flags & kUiNodeEnabled) << id;
}

}  // namespace
}  // namespace sketch
