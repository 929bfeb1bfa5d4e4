#pragma once
// The input node tree: the kernel screen (the work area, its view areas,
// message lines and pop-up panels) described to the input side as a tree of
// rectangular nodes. The tree tells which node lies under the pointer, keeps
// the node that has the focus and the one under the pointer, and turns
// changes of either into input events (eventqueue.h) for the screen nodes.
//
// Sibling lists run through next and previous; a list's head is a parent's
// first child or, at the top level, the tree's node list. Earlier siblings
// lie on top of later ones.
//
// The standard tree of the screen layout (UiLayoutBuild), ids and kind masks:
//   1  whole screen, 124         top level (data: key track)
//     2   area 1, 0              child of 1
//       3   draw area, 52        child of 2
//         16, 15, 14, 13  picture slots 4..1, 53 each
//       4   symbol page, 52      child of 2
//     5, 6, 7, 8  0              children of 1
//   9  overview, 52             top level
//   10 4                         top level
//   11 pixel zoom window, 52    top level
//   12 current panel, 60        top level, option 1 (data: key track)

#include <cstdint>

#include "kernel/base/eventqueue.h"
#include "kernel/base/bits.h"

struct UiNode {
  UiNode* parent = nullptr;
  UiNode* next = nullptr;
  UiNode* prev = nullptr;
  UiNode* firstChild = nullptr;
  void* data = nullptr;       // a record attached by the owner
  int16_t owner = 1;          // not used by the tree
  int16_t id = 0;             // unique within a tree
  uint16_t flags = 3;         // bit 0 enabled (pointer tests), bit 2 can take the focus
  TRect32 rect{};             // screen coordinates
  uint16_t kindMask = 0;      // event kinds the node wants
  int16_t option = 0;
  int16_t role = 0;
  // Used by the screen nodes (screennodes.h).
  int16_t type = 0;           // handler type; the standard tree sets it to the id
  uint16_t handling = 0;      // bit 0 handled by type, bit 1 the hook runs first
  void (*hook)() = nullptr;
  uint8_t pressed = 0;        // the left button went down on the node
  int32_t handle = 0;         // the node's number in events (set by UiNodeAlloc)
};
using TUiNode = UiNode;

constexpr uint16_t kUiNodeEnabled = 1;
constexpr uint16_t kUiNodeFocus = 4;

struct UiTree {
  UiNode* focus = nullptr;
  UiNode* hover = nullptr;
  UiNode* nodes = nullptr;    // the top-level list
};
using TUiTree = UiTree;

// Events name nodes by handle (their header words are 32 bits wide).
bool UiNodeAlloc(UiNode*& out);
void UiNodeFree(UiNode* node);  // an unlinked node
UiNode* UiNodeByHandle(int32_t handle);
bool UiNodeAtPoint(UiNode* list, int32_t x, int32_t y, UiNode*& out);
bool UiNodeFindId(UiNode* list, int16_t id, UiNode*& out);
bool UiNodeFirstSibling(UiNode* node, UiNode*& out);
bool UiNodeLastSibling(UiNode* node, UiNode*& out);
void UiNodeAppend(UiNode* parent, UiNode*& head, UiNode* node);
void UiNodeInsertFirst(UiNode* parent, UiNode*& head, UiNode* node);
void UiNodeUnlink(UiNode*& head, UiNode* node);
bool UiNodeToFront(UiNode*& head, UiNode* node);
bool UiNodeToBack(UiNode*& head, UiNode* node);

bool UiTreeAlloc(UiTree*& out);
// Frees every node of the tree and the tree (the nodes' data stays the owner's).
void UiTreeFree(UiTree*& tree);
void UiTreeBroadcast(UiTree& tree, const TInputEvent& e, TEventQueue& q);
void UiTreeToFocus(UiTree& tree, const TInputEvent& e, TEventQueue& q);
void UiTreeToHover(UiTree& tree, const TInputEvent& e, TEventQueue& q);
void UiTreeSetFocus(UiTree& tree, UiNode* node, TEventQueue& q);
void UiTreeSetHover(UiTree& tree, UiNode* node, TEventQueue& q);
void UiTreeTrackPointer(UiTree& tree, int32_t x, int32_t y, TEventQueue& q);

// An event's target and source node (header words 1 and 2, as handles).
UiNode* EventTarget(const TInputEvent& e);
void EventSetTarget(TInputEvent& e, UiNode* node);
UiNode* EventSource(const TInputEvent& e);
void EventSetSource(TInputEvent& e, UiNode* node);
// The node an event of kind 128 code 1 carries in its data.
UiNode* EventDataNode(const TInputEvent& e);

// What the layout builder and its refresh take from the rest of the screen
// code; empty slots leave their nodes empty.
struct TUiLayoutServices {
  // The records attached to nodes 1 and 12 (nil: failure).
  void* (*panelCreate)(int16_t id) = nullptr;
  // The pop-up area (corners) and whether it is shown.
  bool (*popupRect)(TRect16& out) = nullptr;
  // The current screen panel's rectangle (corners) while it is shown.
  bool (*panelRect)(TRect16& out) = nullptr;
  // The pixel zoom window's rectangle while it is shown.
  bool (*pixelZoomRect)(TRect32& out) = nullptr;
  // Picture slot 1..4: its rectangle and whether it is shown.
  bool (*viewAreaRect)(int slot, TRect32& out) = nullptr;
};
TUiLayoutServices& UiLayoutServices();

bool UiLayoutBuild(UiTree& tree);
// The same nodes with picture nodes 13 .. 12 + pictureSlots; records are
// attached to nodes 1 and 12 only with bindPanels.
bool UiLayoutBuildNodes(UiTree& tree, bool bindPanels, int pictureSlots);
void UiLayoutUpdate(UiTree& tree, TEventQueue& q);
