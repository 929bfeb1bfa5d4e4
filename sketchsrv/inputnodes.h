#pragma once
// The editor's tree of input regions: the kernel screen's nodes without
// the screen panels of the whole screen (node 1) and the current panel
// (node 12), laid out over the editor's own window.
#include "shell/uinode.h"

namespace sketch {

// Nodes 1 to 12 as the program builds them and one picture node per
// picture slot (13 up to 12 + PictureSlotCount, the highest slot first),
// no record bound to nodes 1 and 12. False when a node cannot be made.
bool UiNodeTreeBuild(UiTree& tree);
// The nodes' rectangles as the program lays them out, except: node 9 is
// always empty, and the picture nodes take the slots' screen rectangles
// and shown flags (an empty rectangle for a slot that answers nothing).
void UiNodeTreeLayout(UiTree& tree, TEventQueue& q);

// The tree the editor keeps while its kernel runs (nil otherwise).
UiTree* EditorInputTree();
bool EditorInputTreeMake();
void EditorInputTreeLayout();
void EditorInputTreeFree();

}  // namespace sketch
