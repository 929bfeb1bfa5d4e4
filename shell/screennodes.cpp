// Screen nodes: the handlers of the standard tree's node types.
#include "shell/screennodes.h"

#include <cmath>
#include <string>

#include "shell/gdtcall.h"
#include "shell/overview.h"
#include "shell/screenpanel.h"
#include "shell/shelltexts.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/strings.h"

namespace {

// Answers the events that reach the nodes of the screen tree. ScreenNodeEvent picks a handler by
// node type, and the handler draws, sets global flags or queues further events for other nodes.
// The router at the end ties this to the input wait: it passes events into the tree and carries
// out the node operations the handlers queue. This record holds the hooks into the rest of the
// program; ScreenNodeRouterInstall sets some of them, and a hook that is not set is skipped, so
// each use tests it first.
TScreenNodeServices gSvc;

// Does not test the pointer. ScreenNodeEvent turns events away while KernelGlobals is null, which
// covers the handlers; other callers must see to it themselves.
TKernelGlobals& G() { return *KernelGlobals; }

void Append(TEventQueue& q, int16_t kind, int16_t code, UiNode* to, UiNode* source = nullptr) {
  TInputEvent e;
  EventInit(e, kind, code);
  EventSetTarget(e, to);
  EventSetSource(e, source);
  EventQueuePut(q, e);
}

void Complete(TEventQueue& q) { Append(q, kEvNotify, kEvCodeInputComplete, nullptr); }

// A node operation of the input wait on the node.
void NodeOp(TEventQueue& q, int16_t code, UiNode* node) {
  // The node travels as its handle, with 0 for none; NodeOperation looks it up again when the
  // event is taken from the queue.
  TInputEvent e;
  EventInit(e, kEvNodeOp, code);
  e.SetLong(0, node ? node->handle : 0);
  EventQueuePut(q, e);
}

void AppendKey(TEventQueue& q, int16_t code, int16_t key, UiNode* to) {
  TInputEvent e;
  EventInit(e, kEvKey, code);
  // Word 1 is where KeyLikeEvent reads the key.
  e.SetWord(1, key);
  EventSetTarget(e, to);
  EventQueuePut(q, e);
}

// The source matters to the receiver: PixelZoomEvent ignores a move that has none.
void AppendMove(TEventQueue& q, int16_t x, int16_t y, UiNode* to, UiNode* source) {
  TInputEvent e;
  EventInit(e, kEvMove, 1);
  e.SetWord(0, x), e.SetWord(1, y);
  EventSetTarget(e, to);
  EventSetSource(e, source);
  EventQueuePut(q, e);
}

void CursorPos(int16_t& x, int16_t& y) {
  x = y = 0;
  if (gSvc.cursorPos) gSvc.cursorPos(x, y);
}

void Hide() {
  if (gSvc.cursorHide) gSvc.cursorHide();
}
void Show() {
  if (gSvc.cursorShow) gSvc.cursorShow();
}

// The data of node types 1 and 12 must be a TKeyTrack or null, as the cast is not checked.
TKeyTrack* Track(UiNode* n) { return static_cast<TKeyTrack*>(n->data); }

bool PanelShown() {
  TScreenPanel* p = PanelCurrent();
  return p && p->visible;
}

// Null when the tree is not available or has no node with id 11; callers have to test it.
UiNode* PixelZoomNode() {
  UiNode* n = nullptr;
  if (gSvc.firstNode) UiNodeFindId(gSvc.firstNode(), 11, n);
  return n;
}

// The cursor-display half of the drawing-area move rule.
void CursorDisplay() {
  if (G().CursorInfo <= 0) return;
  // SavedInfo swallows one display: after a symbol page pick has set it, the next move only clears
  // it, and the position shows again from the move after that.
  if (G().SavedInfo) G().SavedInfo = 0;
  else if (gSvc.showCursorPos) gSvc.showCursorPos();
}

// Shared by the whole-screen node and the panel node; panel: the panel's variant.
bool KeyLikeEvent(UiNode* n, const TInputEvent& e, TEventQueue& q, bool panel) {
  TKeyTrack* t = Track(n);
  if (!t) return false;
  switch (e.kind) {
    case kEvKey: {
      const int16_t k = e.Word(1);
      switch (e.code) {
        case 1: Complete(q); return true;
        case 10:
          // While the button is held, the highlight follows the pointer back onto the pressed key;
          // code 11 below takes it off when the pointer leaves that key. Other keys passed on the
          // way are not highlighted.
          if (n->pressed && k == t->pressedKey) PanelButtonHighlight(k, 1);
          PanelShowHint(n->pressed ? t->pressedKey : t->currentKey);
          return true;
        case 11:
          if (n->pressed && k == t->pressedKey) PanelButtonHighlight(k, 0);
          return true;
        case 12: PanelShowHint(t->currentKey); return true;
        default: return false;
      }
    }
    case kEvCursor: {
      if (e.code != 1) return false;
      const int16_t button = e.Word(1), x = e.Word(2), y = e.Word(3);
      if (button == 2) {
        // Button 2 looks up the key at the event's own position, while button 1 relies on the keys
        // tracked from moves and presses.
        AppendKey(q, 1, PanelKeyAtPick(x, y), nullptr);
      } else if (button == 1) {
        // In the panel a click beside the keys completes the input. Otherwise the key counts only
        // if the pointer is still on the one that was pressed: pressed on 5 and now on 7 sends
        // nothing.
        if (panel && t->currentKey == 0) Complete(q);
        else if (t->pressedKey == t->currentKey && t->currentKey != 0) AppendKey(q, 1, t->currentKey, nullptr);
      }
      return true;
    }
    case kEvButton:
      if (e.code == 1) {
        n->pressed = 0;
        PanelButtonHighlight(t->pressedKey, 0);
        return true;
      }
      if (e.code == 2) {
        if (e.Word(1) == 1) {
          n->pressed = 1;
          // Remembers where the press began, for the highlight and for the comparison when the
          // click arrives.
          t->pressedKey = t->currentKey;
          PanelButtonHighlight(t->pressedKey, 1);
        }
        return true;
      }
      return false;
    case kEvMove:
      if (e.code != 1) return false;
      PanelHoverTrack(n, *t, e.Word(0), e.Word(1), q);
      return true;
    case kEvHover: {
      int16_t x, y;
      switch (e.code) {
        case 1:
          Append(q, kEvCursor, 22, nullptr);
          CursorPos(x, y);
          // Entering the node need not come with a move, so the key under the pointer is worked
          // out at once.
          PanelHoverTrack(n, *t, x, y, q);
          // The key events from the tracking are only queued, so they find the button not pressed
          // and highlight nothing.
          n->pressed = 0;
          return true;
        case 2:
          if (n->pressed) PanelButtonHighlight(t->currentKey, 0);
          return true;
        case 10:
          if (!panel) return false;
          if (TScreenPanel* p = PanelCurrent()) {
            Hide();
            // Code 10 takes the panel off the screen, code 11 puts it back at the node's place.
            // The cursor is hidden around both so that it gets neither into the saved picture nor
            // into the drawing.
            PanelRestoreUnder(*p);
            Show();
          }
          return true;
        case 11:
          if (!panel) return false;
          if (TScreenPanel* p = PanelCurrent()) {
            Hide();
            // PanelMove takes a distance, not a position: a node at x 120 with the panel at 100
            // moves it by 20.
            PanelMove(p, int16_t(n->rect.x - p->x1), int16_t(n->rect.y - p->y1));
            // The background is saved after the move and before the drawing, so that it belongs to
            // the new place and does not contain the panel itself.
            PanelSaveUnder(*p);
            p->visible = 1;
            PanelDraw(*p);
            Show();
          }
          return true;
        default: return false;
      }
    }
    default: return false;
  }
}

}  // namespace

// Turns the screen position into the raw world position, then constrains and shows it. It uses
// KernelGlobals without a test, so the globals must exist.
void DrawAreaCursorMoved() {
  int16_t x, y;
  CursorPos(x, y);
  float wx = G().CursorRaw[0], wy = G().CursorRaw[1];
  ScreenToWorld(x, y, wx, wy);
  G().CursorRaw[0] = wx, G().CursorRaw[1] = wy;
  // Runs after the raw position has been stored, so that the constraint works on the new point.
  if (gSvc.constrainCursor) gSvc.constrainCursor();
  CursorDisplay();
}

namespace {

bool DrawAreaEvent(UiNode*, const TInputEvent& e, TEventQueue& q) {
  switch (e.kind) {
    case kEvCursor: {
      if (e.code != 1) return false;
      const int16_t b = e.Word(1);
      // Other buttons are still reported as handled, but they do not complete the input.
      if (b == 1 || b == 2 || b == 5 || b == 6 || b == 9) Complete(q);
      return true;
    }
    case kEvMove:
      if (e.code != 1) return false;
      DrawAreaCursorMoved();
      return true;
    case kEvHover:
      if (e.code == 1) Append(q, kEvCursor, 12, nullptr);
      return e.code == 1 || e.code == 2;
    default: return false;
  }
}

bool SymbolPageEvent(UiNode*, const TInputEvent& e, TEventQueue& q) {
  switch (e.kind) {
    case kEvCursor: {
      if (e.code != 1) return false;
      const int16_t b = e.Word(1);
      if (b == 1 || b == 2) {
        G().PagePickFlag = 1;
        Append(q, kEvCursor, 12, nullptr);
        Complete(q);
        G().SavedInfo = 1;
      }
      return true;
    }
    case kEvMove:
      if (e.code != 1) return false;
      CursorDisplay();
      return true;
    case kEvHover:
      if (e.code == 1) {
        Append(q, kEvCursor, 12, nullptr);
        // Set while the pointer is on the page; code 2 clears it on leaving.
        G().SymPageFlag = 1;
        return true;
      }
      if (e.code == 2) {
        G().SymPageFlag = 0;
        return true;
      }
      return false;
    default: return false;
  }
}

bool OverviewEvent(UiNode*, const TInputEvent& e, TEventQueue& q) {
  switch (e.kind) {
    case kEvCursor:
      if (e.code != 1) return false;
      if (e.Word(1) == 1 && OverviewShown()) {
        // With the overview already active the click ends the input; otherwise it is turned into
        // the key that starts the overview pick. While the overview is not shown a click is taken
        // without effect.
        if (G().OverviewActive) Complete(q);
        else AppendKey(q, 1, kKeyOverviewPick, nullptr);
      }
      return true;
    case kEvMove: return e.code == 1;
    case kEvHover:
      if (e.code == 1) Append(q, kEvCursor, 12, nullptr);
      return e.code == 1 || e.code == 2;
    default: return false;
  }
}

bool PixelZoomEvent(UiNode* n, const TInputEvent& e, TEventQueue& q) {
  switch (e.kind) {
    case kEvCursor:
      if (e.code != 1) return false;
      Complete(q);
      return true;
    case kEvMove: {
      if (e.code != 1) return false;
      // Only moves passed on by a picture node carry a source. The zoom node's own moves are taken
      // and dropped, so the window does not chase the pointer while it is inside.
      if (!EventSource(e)) return true;
      const int16_t x = e.Word(0), y = e.Word(1);
      const bool shown = gSvc.pixelZoomShown && gSvc.pixelZoomShown();
      // Moves the zoom window only once the pointer has left its present rectangle.
      if (shown && !RectContains(n->rect, x, y) && gSvc.pixelZoomShow) gSvc.pixelZoomShow(x, y);
      return true;
    }
    case kEvHover:
      if (e.code == 1 && !EventSource(e)) Append(q, kEvCursor, 12, nullptr);
      return e.code == 1 || e.code == 2;
    case kEvNotify:
      if (e.code == 10) {
        n->flags |= kUiNodeEnabled;
        Hide();
        // The background is saved with the cursor hidden, and notification 11 puts the same
        // rectangle back.
        if (gSvc.saveUnder) gSvc.saveUnder(n->rect);
        Show();
        return true;
      }
      if (e.code == 11) {
        n->flags &= uint16_t(~kUiNodeEnabled);
        Hide();
        // An empty rectangle has no background to restore.
        if (n->rect.width > 0 && n->rect.height > 0 && gSvc.restoreUnder) gSvc.restoreUnder(n->rect);
        Show();
        return true;
      }
      return false;
    default: return false;
  }
}

bool PictureEvent(UiNode* n, const TInputEvent& e, TEventQueue& q) {
  UiNode* zoom = PixelZoomNode();
  int16_t x, y;
  switch (e.kind) {
    case kEvKey:
    case kEvCursor:
      if (e.code != 1) return false;
      // The zoom window is told to go before the input completes, so its notification stands first
      // in the queue.
      if (zoom) Append(q, kEvNotify, 11, zoom, n);
      Complete(q);
      return true;
    case kEvMove: {
      if (e.code != 1) return false;
      CursorDisplay();
      if (!ViewNotPlan() && zoom) {
        // The move goes on as a copy with the zoom node as target and this node as source, which
        // is what PixelZoomEvent asks for.
        TInputEvent c = e;
        EventSetTarget(c, zoom);
        EventSetSource(c, n);
        EventQueuePut(q, c);
      }
      return true;
    }
    case kEvHover:
      if (e.code != 1 && e.code != 2) return false;
      if (ViewNotPlan() || !zoom) return true;
      if (e.code == 1) {
        // Operation 8 brings the zoom node to the front, and NodeOperation then sends it
        // notification 10, which enables it. The move queued below comes back to this node and is
        // passed on to the zoom node, so the window can appear without the pointer having to move.
        NodeOp(q, 8, zoom);
        Append(q, kEvCursor, 12, nullptr);
        CursorPos(x, y);
        AppendMove(q, x, y, n, n);
      } else {
        NodeOp(q, 9, zoom);
      }
      return true;
    case kEvNotify:
      // NodeOperation code 10 sends this to the picture nodes after a layout update; the zoom node
      // then saves its background again and gets the present pointer position.
      if (e.code != 2) return false;
      if (!ViewNotPlan() && zoom) {
        Append(q, kEvNotify, 10, zoom, n);
        CursorPos(x, y);
        AppendMove(q, x, y, zoom, n);
      }
      return true;
    default: return false;
  }
}

}  // namespace

TScreenNodeServices& ScreenNodeServices() { return gSvc; }

// The tracking starts with all keys 0. The caller owns the object; KeyNodeDataFree releases both
// this kind and the panel's, and accepts null.
TKeyTrack* KeyNodeDataAlloc() { return new TKeyTrack{}; }
TKeyTrack* PanelNodeDataAlloc() { return new TKeyTrack{}; }
void KeyNodeDataFree(TKeyTrack* t) { delete t; }

bool ScreenNodeEvent(const TInputEvent& e, TEventQueue& q) {
  UiNode* n = EventTarget(e);
  if (!n || !KernelGlobals) return false;
  // The hook depends on bit 2 alone, so it also runs for a node whose events are not handled here.
  if ((n->handling & 2) && n->hook) n->hook();
  if (!(n->handling & 1)) return false;
  // Notifications 12 and 13 need no action, but the known node types report them as handled.
  if (e.kind == kEvNotify && (e.code == 12 || e.code == 13)) {
    switch (n->type) {
      case 1: case 3: case 4: case 9: case 11: case 12: case 13: case 14: case 15: case 16: return true;
      default: return false;
    }
  }
  switch (n->type) {
    case 1: return KeyLikeEvent(n, e, q, false);
    case 3: return DrawAreaEvent(n, e, q);
    case 4: return SymbolPageEvent(n, e, q);
    case 9: return OverviewEvent(n, e, q);
    case 11: return PixelZoomEvent(n, e, q);
    case 12: return KeyLikeEvent(n, e, q, true);
    case 13: case 14: case 15: case 16: return PictureEvent(n, e, q);
    default: return false;
  }
}

int16_t PanelKeyAt(int16_t x, int16_t y, int16_t button) {
  // A visible panel takes precedence; without one the view's own key lookup is asked, and 0 means
  // no key.
  if (PanelShown()) {
    uint8_t f1 = 0, f2 = 0;
    return PanelHitTest(*PanelCurrent(), x, y, PanelPickText(), f1, f2, button);
  }
  return gSvc.viewPanelKeyAt ? gSvc.viewPanelKeyAt(x, y) : 0;
}
int16_t PanelKeyAtPlain(int16_t x, int16_t y) { return PanelKeyAt(x, y, 0); }
int16_t PanelKeyAtPick(int16_t x, int16_t y) { return PanelKeyAt(x, y, 2); }

void PanelButtonShow(int16_t key, uint8_t state) {
  if (PanelShown()) PanelSetButtonState(*PanelCurrent(), key, state);
}

void PanelButtonHighlight(int16_t key, uint8_t state) {
  // The cursor is taken away while the button is redrawn, so that its picture is not drawn over.
  Hide();
  PanelButtonShow(key, state);
  Show();
}

void PanelHoverTrack(UiNode* node, TKeyTrack& track, int16_t x, int16_t y, TEventQueue& q) {
  const int16_t key = PanelKeyAtPlain(x, y);
  // The current key is updated even when the function returns early, as the click handling depends
  // on it.
  track.currentKey = key;
  if (key == track.lastKey || !node) return;
  // Leaving comes before entering: going from key 5 to 7 queues code 11 for 5, then code 10 for 7.
  // Movement within one key queues nothing.
  AppendKey(q, 11, track.lastKey, node);
  track.lastKey = key;
  AppendKey(q, 10, key, node);
}

void PanelShowHint(int16_t key) {
  // Hints appear only while the input wait has its flag set; without the hook there are none.
  if (!gSvc.waitFlag || !gSvc.waitFlag()) return;
  Str255 text;
  if (KernelGlobals && KernelGlobals->SavedInfo) {
    std::string s;
    GetResourceString(kResCopyright, s);
    text = s;
    KernelGlobals->SavedInfo = 0;
  }
  if (PanelShown()) PanelButtonHint(*PanelCurrent(), key, text);
  ShowInfoText(text);
}

bool OverviewTrack(int16_t x, int16_t y) {
  // True means the overview is not active and the position was not used; otherwise the position
  // goes to the overview and the result is false.
  if (!KernelGlobals || !KernelGlobals->OverviewActive) return true;
  OverviewPollDiscard(x, y);
  return false;
}

int16_t PictureSlotCount() { return 4; }

// Slots run from 1 to 4, and any other number returns false with the outputs untouched. Note that
// height comes before width in the parameter list.
bool PictureSlotScreenRect(int slot, int32_t& x, int32_t& y, bool& shown, int32_t& height, int32_t& width) {
  if (slot < 1 || slot > 4) return false;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  shown = false;
  if (gSvc.pictureSlot) gSvc.pictureSlot(slot, x1, y1, x2, y2, shown);
  float sx1, sy1, sx2, sy2;
  TransformPoint(x1, y1, sx1, sy1);
  TransformPoint(x2, y2, sx2, sy2);
  x = int32_t(std::lround(sx1)), y = int32_t(std::lround(sy1));
  // The difference is rounded, not the two corners: 10.4 to 20.6 gives a width of 10, while the
  // rounded corners would lie 11 apart.
  width = int32_t(std::lround(sx2 - sx1));
  height = int32_t(std::lround(sy2 - sy1));
  return true;
}

bool ViewNotPlan() { return gSvc.viewNotPlan && gSvc.viewNotPlan(); }

// ---- The input wait's node router -------------------------------------------------------

namespace {

// Joins the input wait to one screen tree. The routing calls use the tree without testing it, so
// the router may be active only between ScreenNodeRouterInstall and ScreenNodeRouterRemove.
class TScreenNodeRouter : public TInputNodeRouter {
 public:
  UiTree* tree = nullptr;

  void DeliverToNode(const TInputEvent& e) override { ScreenNodeEvent(e, InputEventQueue()); }
  void Route(const TInputEvent& e, int routing) override {
    TEventQueue& q = InputEventQueue();
    // The routing bits combine: 1 broadcasts, 2 goes to the hover node and 4 to the focus node.
    if (routing & 1) UiTreeBroadcast(*tree, e, q);
    if (routing & 2) UiTreeToHover(*tree, e, q);
    // When one node has both hover and focus, routing 6 must not deliver the event to it twice.
    if ((routing & 4) && tree->focus != tree->hover) UiTreeToFocus(*tree, e, q);
  }
  void NodeOperation(const TInputEvent& e) override {
    TEventQueue& q = InputEventQueue();
    // The event carries a handle, and the lookup may find no node; the stacking operations below
    // test for that.
    UiNode* n = UiNodeByHandle(e.Long(0));
    switch (e.code) {
      case 1: UiTreeSetHover(*tree, n, q); break;
      case 2: UiTreeSetFocus(*tree, n, q); break;
      case 5: UiLayoutUpdate(*tree, q); break;
      case 8:
        // The zoom node saves its background on this notification, so it is sent only when
        // UiNodeToFront reports success.
        if (n && UiNodeToFront(tree->nodes, n)) Append(q, kEvNotify, 10, n);
        break;
      case 9:
        if (n && UiNodeToBack(tree->nodes, n)) Append(q, kEvNotify, 11, n);
        break;
      case 10: {
        UiLayoutUpdate(*tree, q);
        // The layout may have moved the picture nodes, so each one present among ids 13 to 16 is
        // told to bring the zoom window up to date.
        for (int16_t id = 13; id <= 16; ++id) {
          UiNode* p = nullptr;
          if (UiNodeFindId(tree->nodes, id, p)) Append(q, kEvNotify, 2, p);
        }
        break;
      }
      default: break;
    }
  }
  void HoverCheck(int16_t x, int16_t y) override { UiTreeTrackPointer(*tree, x, y, InputEventQueue()); }
  int32_t HoverNode() override { return tree->hover ? tree->hover->handle : 0; }
  int32_t CaptureNodeAt(int16_t x, int16_t y) override {
    UiNode* n = nullptr;
    // Only a node that can take the focus captures; 0 stands for no node.
    if (!UiNodeAtPoint(tree->nodes, x, y, n) || !(n->flags & kUiNodeFocus)) return 0;
    return n->handle;
  }
  bool NodeTakesKeys() override {
    // Event kinds are bits of the node's mask, so this asks whether the node accepts key events.
    auto takes = [](const UiNode* n) { return n && (n->kindMask & kEvKey); };
    return takes(tree->hover) || takes(tree->focus);
  }
};

TScreenNodeRouter gRouter;
UiTree* gRouterTree = nullptr;

}  // namespace

// Stores the pointer only: the tree stays the caller's and must live until ScreenNodeRouterRemove.
// Hooks not set here, such as those for the zoom window and the picture slots, keep their values.
void ScreenNodeRouterInstall(UiTree* tree) {
  gRouter.tree = tree;
  gRouterTree = tree;
  TScreenNodeServices& s = ScreenNodeServices();
  s.cursorHide = CursorHide;
  s.cursorShow = CursorShow;
  s.waitFlag = [] { return CursorState().waitFlag != 0; };
  s.cursorPos = [](int16_t& x, int16_t& y) {
    x = CursorState().x;
    y = CursorState().y;
  };
  // Reads the variable at each call, so after the router is removed it returns null instead of an
  // old tree.
  s.firstNode = [] { return gRouterTree ? gRouterTree->nodes : nullptr; };
  s.constrainCursor = ConstrainCursor;
  // Comes last, when the tree and hooks are in place, because events can arrive from here on.
  SetInputNodeRouter(&gRouter);
}

TInputNodeRouter& ScreenNodeRouter() { return gRouter; }

void ScreenNodeRouterRemove() {
  // The input wait lets go of the router first, so that no event reaches it once its tree is null.
  // The hooks stay set.
  SetInputNodeRouter(nullptr);
  gRouter.tree = nullptr;
  gRouterTree = nullptr;
}
