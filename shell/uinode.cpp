// The input node tree: node lists, pointer tests, focus and hover events,
// and the tree of the screen layout.
#include "shell/uinode.h"

#include <cstring>
#include <new>
#include <vector>

#include "kernel/base/globals.h"

namespace {

// Keeps the input nodes in linked sibling lists and numbers them through a handle table, so that
// queued events carry a number instead of a pointer. Pointer tests and id searches walk the lists
// depth first, while broadcasts and changes of focus or hover put a copy of an event into the
// caller's queue for the node concerned. The layout builder creates the fixed nodes, and the
// update later gives them rectangles through the service callbacks, so building comes first. The
// handle table and the callbacks are shared by all trees.
TUiLayoutServices gLayout;
std::vector<UiNode*> gHandles;  // node of handle h at h - 1; nil once freed

// Works on a copy, so a broadcast can send one event to many nodes, each with its own target.
void Queue(TEventQueue& q, const TInputEvent& e, UiNode* to) {
  TInputEvent c = e;
  EventSetTarget(c, to);
  EventQueuePut(q, c);
  EventDone();
}

void QueueRect(TEventQueue& q, int16_t kind, int16_t code, UiNode* to) {
  TInputEvent e;
  EventInit(e, kind, code);
  e.SetLong(0, to->rect.x), e.SetLong(1, to->rect.y), e.SetLong(2, to->rect.width),
      e.SetLong(3, to->rect.height);
  Queue(q, e, to);
}

bool Contains(const UiNode* n, int32_t x, int32_t y) { return RectContains(n->rect, x, y); }

// A node's copy is queued before those of its children. The children are visited even when the
// node itself does not want the kind, and disabled nodes are not left out.
void Broadcast(UiNode* list, const TInputEvent& e, TEventQueue& q) {
  for (UiNode* n = list; n; n = n->next) {
    if (EventInMask(e, n->kindMask)) Queue(q, e, n);
    Broadcast(n->firstChild, e, q);
  }
}

}  // namespace
void UiNodeFree(UiNode* node);
UiNode* UiNodeByHandle(int32_t handle);
namespace {

void FreeList(UiNode* n) {
  while (n) {
    // Read before the node is freed, as the link goes with it.
    UiNode* next = n->next;
    FreeList(n->firstChild);
    UiNodeFree(n);
    n = next;
  }
}

// Returns the head by reference, so that callers can change the parent's first child or the
// top-level list in place.
UiNode*& HeadOf(UiNode* node, UiNode*& head) { return node->parent ? node->parent->firstChild : head; }

void SetRect(UiNode* n, const TRect16& r) {
  // The corners are inclusive, hence the + 1: x from 0 to 639 is a width of 640.
  RectSet(n->rect, r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
}

}  // namespace

TUiLayoutServices& UiLayoutServices() { return gLayout; }

UiNode* UiNodeByHandle(int32_t handle) {
  // Handles start at 1; 0 stands for no node and gives nil here.
  if (handle < 1 || handle > int32_t(gHandles.size())) return nullptr;
  return gHandles[size_t(handle - 1)];
}

UiNode* EventTarget(const TInputEvent& e) { return UiNodeByHandle(e.header[1]); }
void EventSetTarget(TInputEvent& e, UiNode* node) { e.header[1] = node ? node->handle : 0; }
UiNode* EventSource(const TInputEvent& e) { return UiNodeByHandle(e.header[2]); }
void EventSetSource(TInputEvent& e, UiNode* node) { e.header[2] = node ? node->handle : 0; }

bool UiNodeAlloc(UiNode*& out) {
  out = new (std::nothrow) UiNode{};
  if (!out) return false;
  gHandles.push_back(out);
  // The size after the push is the handle, so the node sits at handle - 1.
  out->handle = int32_t(gHandles.size());
  return true;
}

void UiNodeFree(UiNode* node) {
  if (!node) return;
  // The slot is only emptied, since removing it would shift the handles of later nodes. Empty
  // slots at the end can be dropped without that effect.
  if (UiNodeByHandle(node->handle) == node) gHandles[size_t(node->handle - 1)] = nullptr;
  while (!gHandles.empty() && !gHandles.back()) gHandles.pop_back();
  delete node;
}

bool UiNodeAtPoint(UiNode* list, int32_t x, int32_t y, UiNode*& out) {
  out = nullptr;
  for (UiNode* n = list; n; n = n->next) {
    // A disabled node, or one that misses the point, hides its whole subtree: a child reaching
    // outside its parent is not found there.
    if (!(n->flags & kUiNodeEnabled) || !Contains(n, x, y)) continue;
    UiNode* child = nullptr;
    // The deepest hit wins, and the node itself is the answer when no child is hit. Later siblings
    // are not tried, as they lie underneath.
    out = UiNodeAtPoint(n->firstChild, x, y, child) ? child : n;
    return true;
  }
  return false;
}

bool UiNodeFindId(UiNode* list, int16_t id, UiNode*& out) {
  out = nullptr;
  for (UiNode* n = list; n; n = n->next) {
    if (n->id == id) {
      out = n;
      return true;
    }
    // A failed search below sets out back to nil, so out is nil whenever the whole search fails.
    if (UiNodeFindId(n->firstChild, id, out)) return true;
  }
  return false;
}

bool UiNodeFirstSibling(UiNode* node, UiNode*& out) {
  out = node;
  if (!node) return false;
  while (out->prev) out = out->prev;
  return true;
}

bool UiNodeLastSibling(UiNode* node, UiNode*& out) {
  out = node;
  if (!node) return false;
  while (out->next) out = out->next;
  return true;
}

void UiNodeAppend(UiNode* parent, UiNode*& head, UiNode* node) {
  UiNode*& h = parent ? parent->firstChild : head;
  node->parent = parent;
  node->next = nullptr;
  UiNode* last = nullptr;
  // False means that the list is empty, and the node becomes its head.
  if (!UiNodeLastSibling(h, last)) {
    node->prev = nullptr;
    h = node;
    return;
  }
  last->next = node;
  node->prev = last;
}

void UiNodeInsertFirst(UiNode* parent, UiNode*& head, UiNode* node) {
  UiNode*& h = parent ? parent->firstChild : head;
  if (!h) {
    UiNodeAppend(parent, head, node);
    return;
  }
  node->parent = parent;
  node->prev = nullptr;
  node->next = h;
  h->prev = node;
  h = node;
}

void UiNodeUnlink(UiNode*& head, UiNode* node) {
  if (!node) return;
  // Fetched while node->parent is still set, because it decides which head applies.
  UiNode*& h = HeadOf(node, head);
  // The head moves on only when it really is this node, so unlinking a node that is in no list
  // changes nothing. The node keeps its children.
  if (node->prev) node->prev->next = node->next;
  else if (h == node) h = node->next;
  if (node->next) node->next->prev = node->prev;
  node->parent = node->next = node->prev = nullptr;
}

bool UiNodeToFront(UiNode*& head, UiNode* node) {
  if (!node) return false;
  if (!node->prev) return true;
  // Saved first, since unlinking clears it and the node must return to the same list.
  UiNode* parent = node->parent;
  UiNodeUnlink(head, node);
  UiNodeInsertFirst(parent, head, node);
  return true;
}

bool UiNodeToBack(UiNode*& head, UiNode* node) {
  if (!node) return false;
  if (!node->next) return true;
  UiNode* parent = node->parent;
  UiNodeUnlink(head, node);
  UiNodeAppend(parent, head, node);
  return true;
}

bool UiTreeAlloc(UiTree*& out) {
  out = new (std::nothrow) UiTree{};
  return out != nullptr;
}

void UiTreeFree(UiTree*& tree) {
  if (!tree) return;
  FreeList(tree->nodes);
  delete tree;
  tree = nullptr;
}

void UiTreeBroadcast(UiTree& tree, const TInputEvent& e, TEventQueue& q) { Broadcast(tree.nodes, e, q); }

void UiTreeToFocus(UiTree& tree, const TInputEvent& e, TEventQueue& q) {
  if (tree.focus && EventInMask(e, tree.focus->kindMask)) Queue(q, e, tree.focus);
}

void UiTreeToHover(UiTree& tree, const TInputEvent& e, TEventQueue& q) {
  if (tree.hover && EventInMask(e, tree.hover->kindMask)) Queue(q, e, tree.hover);
}

void UiTreeSetFocus(UiTree& tree, UiNode* node, TEventQueue& q) {
  if (tree.focus == node) return;
  // The old node is told before the new one. Its loss event is queued whether or not it has the
  // focus flag.
  if (tree.focus) QueueRect(q, 256, 13, tree.focus);
  tree.focus = node;
  // The focus moves to any node, but only one with the focus flag is told; the default flags of 3
  // do not include it.
  if (node && (node->flags & kUiNodeFocus)) QueueRect(q, 256, 12, node);
}

void UiTreeSetHover(UiTree& tree, UiNode* node, TEventQueue& q) {
  if (tree.hover == node) return;
  if (tree.hover) QueueRect(q, 32, 2, tree.hover);
  tree.hover = node;
  if (node) QueueRect(q, 32, 1, node);
}

// Leaves tree.hover alone and queues an event that carries the handle of the node under the
// pointer, 0 for none, to be read with EventDataNode. Until UiTreeSetHover is called, further
// moves over that node queue the event again.
void UiTreeTrackPointer(UiTree& tree, int32_t x, int32_t y, TEventQueue& q) {
  UiNode* at = nullptr;
  UiNodeAtPoint(tree.nodes, x, y, at);
  if (at == tree.hover) return;
  TInputEvent e;
  EventInit(e, 128, 1);
  e.SetLong(0, at ? at->handle : 0);
  EventQueuePut(q, e);
  EventDone();
}

UiNode* EventDataNode(const TInputEvent& e) { return UiNodeByHandle(e.Long(0)); }

bool UiLayoutBuildNodes(UiTree& tree, bool bindPanels, int pictureSlots) {
  struct NodeDef {
    int16_t id, role;
    uint16_t mask;
    int16_t parent;
  };
  constexpr NodeDef kPicture{0, 1, 53, 3};
  // A parent must stand before its children, because it is looked up by id among the nodes already
  // in the tree. Parent 0 means the top level.
  std::vector<NodeDef> defs = {{1, 2, 124, 0}, {2, 2, 0, 1}, {3, 1, 52, 2}};
  // The picture slots' nodes, from the highest slot down.
  for (int slot = pictureSlots; slot >= 1; --slot) {
    NodeDef p = kPicture;
    p.id = int16_t(12 + slot);
    defs.push_back(p);
  }
  for (const NodeDef& s : {NodeDef{4, 1, 52, 2}, NodeDef{5, 1, 0, 1}, NodeDef{6, 1, 0, 1}, NodeDef{7, 1, 0, 1},
                           NodeDef{8, 1, 0, 1}, NodeDef{9, 2, 52, 0}, NodeDef{10, 2, 4, 0}, NodeDef{11, 2, 52, 0},
                           NodeDef{12, 2, 60, 0}})
    defs.push_back(s);
  for (const NodeDef& s : defs) {
    UiNode* n = nullptr;
    // On failure the nodes made so far stay linked in the tree, where UiTreeFree releases them.
    if (!UiNodeAlloc(n)) return false;
    n->id = s.id;
    n->type = s.id;
    n->handling = 1;
    n->role = s.role;
    n->kindMask = s.mask;
    if (s.id == 12) n->option = 1;
    UiNode* parent = nullptr;
    if (s.parent) UiNodeFindId(tree.nodes, s.parent, parent);
    UiNodeAppend(parent, tree.nodes, n);
    if (bindPanels && (s.id == 1 || s.id == 12)) {
      // With bindPanels, an empty panelCreate slot fails the build just as a nil record does.
      n->data = gLayout.panelCreate ? gLayout.panelCreate(s.id) : nullptr;
      if (!n->data) return false;
    }
  }
  return true;
}

bool UiLayoutBuild(UiTree& tree) { return UiLayoutBuildNodes(tree, true, 4); }

void UiLayoutUpdate(UiTree& tree, TEventQueue& q) {
  UiNode* n = nullptr;
  // Nodes 1 to 4 take screen areas 0 to 3. They come first because the picture slots below are
  // placed relative to node 3.
  for (int16_t id = 1; id <= 4; ++id) {
    if (!UiNodeFindId(tree.nodes, id, n)) continue;
    const TScreenArea& a = KernelGlobals ? KernelGlobals->ScreenAreas[id - 1] : TScreenArea{};
    SetRect(n, TRect16{a.x1, a.y1, a.x2, a.y2});
    if (id == 1) {
      UiNodeToFront(tree.nodes, n);
      if (tree.hover == n) {
        TInputEvent e;
        EventInit(e, 1, 12);
        Queue(q, e, n);
      }
    }
  }
  TRect16 r{};
  if (UiNodeFindId(tree.nodes, 9, n)) {
    if (gLayout.popupRect && gLayout.popupRect(r)) {
      SetRect(n, r);
      UiNodeToFront(tree.nodes, n);
    } else {
      RectClear(n->rect);
    }
  }
  if (UiNodeFindId(tree.nodes, 11, n)) {
    TRect32 z{};
    if (gLayout.pixelZoomRect && gLayout.pixelZoomRect(z)) {
      // Leaves a margin of 2 on every side: x 50 and width 100 become x 48 and width 104.
      RectSet(n->rect, z.x - 2, z.y - 2, z.width + 4, z.height + 4);
      n->flags |= kUiNodeEnabled;
    } else {
      RectClear(n->rect);
      n->flags &= uint16_t(~kUiNodeEnabled);
    }
  }
  if (UiNodeFindId(tree.nodes, 12, n)) {
    if (gLayout.panelRect && gLayout.panelRect(r)) {
      SetRect(n, r);
      // Moved last, so with both shown the top level runs 12, 9, 1 and then the rest: the panel
      // over the pop-up, the pop-up over the screen.
      UiNodeToFront(tree.nodes, n);
    } else {
      RectClear(n->rect);
    }
  }
  UiNode* parent = nullptr;
  UiNodeFindId(tree.nodes, 3, parent);
  for (int slot = 1; slot <= 4; ++slot) {
    if (!UiNodeFindId(tree.nodes, int16_t(12 + slot), n)) continue;
    TRect32 v{};
    bool shown = gLayout.viewAreaRect && gLayout.viewAreaRect(slot, v);
    // Slot rectangles are relative to the draw area: x 10 in an area at x 100 becomes 110.
    if (parent) v.x += parent->rect.x, v.y += parent->rect.y;
    n->rect = v;
    if (shown) n->flags |= kUiNodeEnabled;
    else n->flags &= uint16_t(~kUiNodeEnabled);
  }
}
