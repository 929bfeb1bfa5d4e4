// The editor's tree of input regions over the program's layout.
#include "sketchsrv/inputnodes.h"

#include "shell/screennodes.h"
#include "kernel/base/eventqueue.h"

namespace sketch {
namespace {

UiTree* g_tree = nullptr;

}  // namespace

bool UiNodeTreeBuild(UiTree& tree) { return UiLayoutBuildNodes(tree, false, PictureSlotCount()); }

void UiNodeTreeLayout(UiTree& tree, TEventQueue& q) {
  // The editor has no pop-up area: node 9 stays empty.
  TUiLayoutServices& services = UiLayoutServices();
  // UiLayoutServices returns a reference, so the two callbacks are cleared for this one update
  // only; the copy puts them back for whoever uses the layout next.
  const TUiLayoutServices kept = services;
  services.popupRect = nullptr;
  services.viewAreaRect = nullptr;
  UiLayoutUpdate(tree, q);
  services = kept;
  for (int slot = 1; slot <= PictureSlotCount(); ++slot) {
    UiNode* n = nullptr;
    // Slot 1 has node 13, slot 2 node 14; a slot without a node is skipped.
    if (!UiNodeFindId(tree.nodes, int16_t(12 + slot), n)) continue;
    int32_t x = 0, y = 0, h = 0, w = 0;
    bool shown = false;
    if (PictureSlotScreenRect(slot, x, y, shown, h, w)) {
      n->rect = TRect32{x, y, w, h};
    } else {
      n->rect = TRect32{};
      shown = false;
    }
    // Both branches write the bit, so a slot hidden since the last layout stops being enabled,
    // while the node's other flags stay.
    if (shown) n->flags |= kUiNodeEnabled;
    else n->flags &= uint16_t(~kUiNodeEnabled);
  }
}

UiTree* EditorInputTree() { return g_tree; }

bool EditorInputTreeMake() {
  // An earlier tree goes first, so a repeated call does not leave two.
  EditorInputTreeFree();
  if (!UiTreeAlloc(g_tree)) return false;
  if (!UiNodeTreeBuild(*g_tree)) {
    UiTreeFree(g_tree);
    return false;
  }
  return true;
}

void EditorInputTreeLayout() {
  // Does nothing while no tree exists.
  if (g_tree) UiNodeTreeLayout(*g_tree, InputEventQueue());
}

void EditorInputTreeFree() { UiTreeFree(g_tree); }

}  // namespace sketch
