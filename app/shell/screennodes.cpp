// Screen nodes: the handlers of the standard tree's node types.
#include "app/shell/screennodes.h"

#include <cmath>
#include <string>

#include "app/shell/gdtcall.h"
#include "app/shell/overview.h"
#include "app/shell/screenpanel.h"
#include "app/shell/shelltexts.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/strings.h"

namespace {

// Callbacks into the window. Any of them may be null, and each use here tests the pointer first,
// so the nodes also work with none installed.
TScreenNodeServices gSvc;

// Dereferences without a test. ScreenNodeEvent returns early while KernelGlobals is null, so the
// handlers may use it; functions callable from outside test the pointer themselves.
TKernelGlobals& G() { return *KernelGlobals; }

// Queues the event instead of calling the receiver, so it is handled after the current handler has
// returned, in the order of the calls.
void Append(TEventQueue& q, int16_t kind, int16_t code, UiNode* to, UiNode* source = nullptr) {
  TInputEvent e;
  EventInit(e, kind, code);
  EventSetTarget(e, to);
  EventSetSource(e, source);
  EventQueuePut(q, e);
}

// The key number travels in word 0. Code 10 tells a node that the pointer came onto the key, 11
// that it left it, and 1 that the key was chosen.
void AppendKey(TEventQueue& q, int16_t code, int16_t key, UiNode* to) {
  TInputEvent e;
  EventInit(e, kEvKey, code);
  e.SetWord(0, key);
  EventSetTarget(e, to);
  EventQueuePut(q, e);
}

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

// Hide and Show bracket direct work on screen pixels, so that the cursor is not caught in a saved
// or restored background.
void Hide() {
  if (gSvc.cursorHide) gSvc.cursorHide();
}
void Show() {
  if (gSvc.cursorShow) gSvc.cursorShow();
}

// The cast is unchecked, so only nodes whose data came from the key track allocators may be
// passed.
TKeyTrack* Track(UiNode* n) { return static_cast<TKeyTrack*>(n->data); }

bool PanelShown() {
  TScreenPanel* p = PanelCurrent();
  return p && p->visible;
}

UiNode* PixelZoomNode() {
  UiNode* n = nullptr;
  if (gSvc.firstNode) UiNodeFindId(gSvc.firstNode(), 11, n);
  return n;
}

// The cursor-display half of the drawing-area move rule.
void CursorDisplay() {
  // A set SavedInfo suppresses one display: the first move clears it and leaves the info text
  // standing, the second shows the position again.
  if (G().CursorInfo <= 0) return;
  if (G().SavedInfo) G().SavedInfo = 0;
  else if (gSvc.showCursorPos) gSvc.showCursorPos();
}

// Shared by the whole-screen node and the panel node; panel: the panel's variant.
bool KeyLikeEvent(UiNode* n, const TInputEvent& e, TEventQueue& q, bool panel) {
  TKeyTrack* t = Track(n);
  if (!t) return false;
  switch (e.kind) {
    case kEvKey: {
      const int16_t k = e.Word(0);
      switch (e.code) {
        case 1: Append(q, kEvState, kEvCodeInputComplete, n); return true;
        case 10:
          // While the button is held only the key it went down on lights up again; other keys
          // passed on the way stay unlit, and the hint stays with the pressed key.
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
    case kEvPointer: {
      if (e.code != 1) return false;
      const int16_t button = e.Word(1), x = e.Word(2), y = e.Word(3);
      if (button == 2) {
        // Button 2 looks the key up at the click itself and ignores the tracked pressed and
        // current keys.
        AppendKey(q, 1, PanelKeyAtPick(x, y), nullptr);
      } else if (button == 1) {
        // Off the keys, a click on the panel completes the input, while the whole-screen node does
        // nothing. On a key it counts only if press and release met the same one: pressed 5 and
        // current 7 sends no key.
        if (panel && t->currentKey == 0) Append(q, kEvState, kEvCodeInputComplete, n);
        else if (t->pressedKey == t->currentKey && t->currentKey != 0) AppendKey(q, 1, t->currentKey, nullptr);
      }
      return true;
    }
    case kEvButton:
      if (e.code == 1) {
        // pressedKey is kept, so a pointer event arriving after the release can still compare it
        // with currentKey.
        n->pressed = 0;
        PanelButtonHighlight(t->pressedKey, 0);
        return true;
      }
      if (e.code == 2) {
        if (e.Word(1) == 1) {
          n->pressed = 1;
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
          Append(q, kEvPointer, 22, n);
          CursorPos(x, y);
          PanelHoverTrack(n, *t, x, y, q);
          // The key events queued by PanelHoverTrack are handled after this line, so they already
          // find the node not pressed.
          n->pressed = 0;
          return true;
        case 2:
          if (n->pressed) PanelButtonHighlight(t->currentKey, 0);
          return true;
        case 10:
          if (!panel) return false;
          // First half of moving the panel: code 10 puts back what lay under it at the old place,
          // and code 11 below draws it at the new one.
          if (TScreenPanel* p = PanelCurrent()) {
            Hide();
            PanelRestoreUnder(*p);
            Show();
          }
          return true;
        case 11:
          if (!panel) return false;
          if (TScreenPanel* p = PanelCurrent()) {
            Hide();
            // The node's rectangle already holds the new place, so the difference is the shift:
            // rect.x 120 with x1 100 moves the panel by 20.
            PanelMove(p, int16_t(n->rect.x - p->x1), int16_t(n->rect.y - p->y1));
            // Must follow the move and precede PanelDraw, otherwise the saved background would
            // belong to the old place or contain the panel itself.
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

bool DrawAreaEvent(UiNode* n, const TInputEvent& e, TEventQueue& q) {
  switch (e.kind) {
    case kEvPointer: {
      if (e.code != 1) return false;
      const int16_t b = e.Word(1);
      // These buttons complete the input; a click with another button is consumed without effect.
      if (b == 1 || b == 2 || b == 5 || b == 6 || b == 9) Append(q, kEvState, kEvCodeInputComplete, n);
      return true;
    }
    case kEvMove: {
      if (e.code != 1) return false;
      int16_t x, y;
      // Reads the cursor afresh instead of using the event's words, so a move that waited in the
      // queue does not bring back an old position.
      CursorPos(x, y);
      float wx = G().CursorRaw[0], wy = G().CursorRaw[1];
      ScreenToWorld(x, y, wx, wy);
      G().CursorRaw[0] = wx, G().CursorRaw[1] = wy;
      // Runs on the CursorRaw just written and before the display, so a change made by the
      // constraint is in place when the position is shown.
      if (gSvc.constrainCursor) gSvc.constrainCursor();
      CursorDisplay();
      return true;
    }
    case kEvHover:
      if (e.code == 1) Append(q, kEvPointer, 12, n);
      return e.code == 1 || e.code == 2;
    default: return false;
  }
}

bool SymbolPageEvent(UiNode* n, const TInputEvent& e, TEventQueue& q) {
  switch (e.kind) {
    case kEvPointer: {
      if (e.code != 1) return false;
      const int16_t b = e.Word(1);
      if (b == 1 || b == 2) {
        G().PagePickFlag = 1;
        Append(q, kEvPointer, 12, n);
        Append(q, kEvState, kEvCodeInputComplete, n);
        // Makes the next CursorDisplay skip its output once, provided CursorInfo is above 0, so
        // the move following the pick does not overwrite the info line.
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
        Append(q, kEvPointer, 12, n);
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

bool OverviewEvent(UiNode* n, const TInputEvent& e, TEventQueue& q) {
  switch (e.kind) {
    case kEvPointer:
      if (e.code != 1) return false;
      // With the overview active the click completes the running input; otherwise it is turned
      // into the key kKeyOverviewPick. While the overview is hidden the click is swallowed.
      if (e.Word(1) == 1 && OverviewShown()) {
        if (G().OverviewActive) Append(q, kEvState, kEvCodeInputComplete, n);
        else AppendKey(q, 1, kKeyOverviewPick, nullptr);
      }
      return true;
    case kEvMove: return e.code == 1;
    case kEvHover:
      if (e.code == 1) Append(q, kEvPointer, 12, n);
      return e.code == 1 || e.code == 2;
    default: return false;
  }
}

bool PixelZoomEvent(UiNode* n, const TInputEvent& e, TEventQueue& q) {
  switch (e.kind) {
    case kEvPointer:
      if (e.code != 1) return false;
      Append(q, kEvState, kEvCodeInputComplete, n);
      return true;
    case kEvMove: {
      if (e.code != 1) return false;
      // PictureEvent sends its moves with the picture node as source. A move without a source
      // belongs to the pointer over the zoom itself and must not shift it.
      if (!EventSource(e)) return true;
      const int16_t x = e.Word(0), y = e.Word(1);
      const bool shown = gSvc.pixelZoomShown && gSvc.pixelZoomShown();
      // Follows the cursor only while it is outside the node's own rectangle.
      if (shown && !RectContains(n->rect, x, y) && gSvc.pixelZoomShow) gSvc.pixelZoomShow(x, y);
      return true;
    }
    case kEvHover:
      if (e.code == 1 && !EventSource(e)) Append(q, kEvPointer, 12, n);
      return e.code == 1 || e.code == 2;
    case kEvState:
      if (e.code == 10) {
        // State 10 enables the node and saves the screen below it; state 11 undoes both. An empty
        // rectangle is not restored.
        n->flags |= kUiNodeEnabled;
        Hide();
        if (gSvc.saveUnder) gSvc.saveUnder(n->rect);
        Show();
        return true;
      }
      if (e.code == 11) {
        n->flags &= uint16_t(~kUiNodeEnabled);
        Hide();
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
    case kEvPointer:
      if (e.code != 1) return false;
      // Queued ahead of the completion, so the zoom is taken off the screen before the input ends.
      if (zoom) Append(q, kEvState, 11, zoom, n);
      Append(q, kEvState, kEvCodeInputComplete, n);
      return true;
    case kEvMove: {
      if (e.code != 1) return false;
      CursorDisplay();
      if (!ViewNotPlan() && zoom) {
        // The copy keeps the coordinates and changes only target and source, the source being what
        // PixelZoomEvent tests for.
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
        Append(q, kEvTree, 8, zoom);
        Append(q, kEvPointer, 12, n);
        CursorPos(x, y);
        // Addressed to the picture itself, this move passes through the kEvMove case above and
        // reaches the zoom from there, so it gets a position without waiting for the pointer to
        // move.
        AppendMove(q, x, y, n, n);
      } else {
        Append(q, kEvTree, 9, zoom);
      }
      return true;
    case kEvState:
      if (e.code != 2) return false;
      if (!ViewNotPlan() && zoom) {
        Append(q, kEvState, 10, zoom, n);
        CursorPos(x, y);
        // Sent straight to the zoom, behind the state event that enables it, and with a source, as
        // it would be ignored without one.
        AppendMove(q, x, y, zoom, n);
      }
      return true;
    default: return false;
  }
}

}  // namespace

TScreenNodeServices& ScreenNodeServices() { return gSvc; }

TKeyTrack* KeyNodeDataAlloc() { return new TKeyTrack{}; }
TKeyTrack* PanelNodeDataAlloc() { return new TKeyTrack{}; }
// Frees the records of both allocators above, as they return the same type.
void KeyNodeDataFree(TKeyTrack* t) { delete t; }

// True means the event was consumed. The two handling bits are independent: with 2 alone the hook
// runs and the answer is still false, with 3 the hook runs before the node's handler.
bool ScreenNodeEvent(const TInputEvent& e, TEventQueue& q) {
  UiNode* n = EventTarget(e);
  if (!n || !KernelGlobals) return false;
  if ((n->handling & 2) && n->hook) n->hook();
  if (!(n->handling & 1)) return false;
  // State codes 12 and 13 are accepted here for the types listed, because their handlers would
  // answer false to them.
  if (e.kind == kEvState && (e.code == 12 || e.code == 13)) {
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

// A visible panel takes precedence even where it has no key at the point; the view's own panel is
// asked only when none is shown.
int16_t PanelKeyAt(int16_t x, int16_t y, int16_t button) {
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
  Hide();
  PanelButtonShow(key, state);
  Show();
}

// Going from key 5 to key 7 queues code 11 with 5, then code 10 with 7, and further moves on 7
// queue nothing. Without a node currentKey is still updated, but lastKey stays, so the change is
// reported by a later call that has one.
void PanelHoverTrack(UiNode* node, TKeyTrack& track, int16_t x, int16_t y, TEventQueue& q) {
  const int16_t key = PanelKeyAtPlain(x, y);
  track.currentKey = key;
  if (key == track.lastKey || !node) return;
  AppendKey(q, 11, track.lastKey, node);
  track.lastKey = key;
  AppendKey(q, 10, key, node);
}

void PanelShowHint(int16_t key) {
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

// True while the overview is inactive; when active, the position goes to OverviewPollDiscard and
// the answer is false.
bool OverviewTrack(int16_t x, int16_t y) {
  if (!KernelGlobals || !KernelGlobals->OverviewActive) return true;
  OverviewPollDiscard(x, y);
  return false;
}

int16_t PictureSlotCount() { return 4; }

// Note that height comes before width. A valid slot answers true even when it is not shown, so
// callers have to look at shown as well.
bool PictureSlotScreenRect(int slot, int32_t& x, int32_t& y, bool& shown, int32_t& height, int32_t& width) {
  if (slot < 1 || slot > 4) return false;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  shown = false;
  if (gSvc.pictureSlot) gSvc.pictureSlot(slot, x1, y1, x2, y2, shown);
  float sx1, sy1, sx2, sy2;
  TransformPoint(x1, y1, sx1, sy1);
  TransformPoint(x2, y2, sx2, sy2);
  x = int32_t(std::lround(sx1)), y = int32_t(std::lround(sy1));
  // The difference is rounded, not the corners: from 10.4 to 20.6 gives x 10 and width 10, where
  // rounded corners would give 11.
  width = int32_t(std::lround(sx2 - sx1));
  height = int32_t(std::lround(sy2 - sy1));
  return true;
}

bool ViewNotPlan() { return gSvc.viewNotPlan && gSvc.viewNotPlan(); }
