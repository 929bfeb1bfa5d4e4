// Reading one input event for a waiting command: the event machine over the
// input gate's queue, the cursor state and figure, and the cursor
// constraint (grid snap, ratio, orthogonal and angle locks).
#include "shell/inputread.h"

#include <cmath>
#include <numbers>

#include "shell/eventgate.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

TCursorState g_cursor;
TInputNodeRouter* g_router = nullptr;
TCursorPainter* g_painter = nullptr;
TScreenToWorldProc g_toWorld = nullptr;
TEventGate* g_gate = nullptr;
int16_t g_style = 1;   // the cursor figure's style
bool g_follow = false; // the plain system cursor: moves only update the drawing position
bool g_drawn = false;
// The pointer has left the window (and not come back): the figure stays
// hidden. A new wait shows the figure where it was, and after a leave that
// is the window's centre: the cross-hairs stood there after an Escape or a
// resize with the pointer outside.
bool g_outside = false;

constexpr double kTol = 1e-6;
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kKeyExitMenu = 349;
constexpr int16_t kRightButton = 3;

TKernelGlobals* G() { return KernelGlobals; }

void Post(int16_t kind, int16_t code) {
  TInputEvent e;
  EventInit(e, kind, code);
  EventQueuePut(InputEventQueue(), e);
}

void PostCursor(int16_t shift, int16_t button, int16_t x, int16_t y) {
  TInputEvent e;
  EventInit(e, kEvCursor, 1);
  e.SetWord(0, shift);
  e.SetWord(1, button);
  e.SetWord(2, x);
  e.SetWord(3, y);
  EventQueuePut(InputEventQueue(), e);
}

void PostKey(int16_t key) {
  TInputEvent e;
  EventInit(e, kEvKey, 1);
  e.SetWord(1, key);
  EventQueuePut(InputEventQueue(), e);
}

bool DirectOrTablet() {
  return G() && (G()->TabletValue != 0 || G()->DigitizerOn);
}

// The working view's mapping unless a caller set another.
void ToWorld(int16_t sx, int16_t sy, float& x, float& y) {
  if (g_toWorld) g_toWorld(sx, sy, x, y);
  else ScreenToDwgPoint(sx, sy, x, y);
}

// ---- Kind handlers: each gives the routing value ----

int KeyEvent(const TInputEvent& e) {
  g_cursor.keyShift = e.Word(0);
  g_cursor.key = e.Word(1);
  g_cursor.resultKind = 2;
  if (g_cursor.key == kKeyEnter && g_cursor.enterAsClick) {
    if (g_router && g_router->HoverNode() != 0) {
      PostCursor(0, 1, g_cursor.x, g_cursor.y);
      return 6;
    }
    g_cursor.key = 0;
    g_cursor.resultKind = 1;
  }
  if (!(g_router && g_router->NodeTakesKeys())) Post(kEvNotify, 1);
  return 6;
}

int CursorEvent(const TInputEvent& e) {
  switch (e.code) {
    case 1: {
      CursorMoveTo(e.Word(2), e.Word(3));
      g_cursor.key = 0;
      g_cursor.buttonShift = e.Word(0);
      g_cursor.button = e.Word(1);
      g_cursor.resultKind = 1;
      if (g_cursor.button == kRightButton) {
        PostKey(kKeyExitMenu);
        return 0;
      }
      if (g_cursor.button == 1 && DirectOrTablet()) {
        Post(kEvNotify, 1);
        return 0;
      }
      if (!g_router) {
        // No screen nodes: the whole screen is the drawing area.
        Post(kEvNotify, 1);
        return 0;
      }
      if (g_cursor.button == 1) {
        TInputEvent op;
        EventInit(op, kEvNodeOp, 2);
        op.SetLong(0, g_router->CaptureNodeAt(g_cursor.x, g_cursor.y));
        EventQueuePut(InputEventQueue(), op);
      }
      return 2;
    }
    case 10: CursorHide(); return 0;
    case 11: CursorShow(); return 0;
    case 12: {
      g_follow = false;
      const int16_t style = g_painter ? g_painter->StyleAt(g_cursor.x, g_cursor.y) : 1;
      CursorSetStyle(style);
      g_follow = style == 0 || (style >= 7 && style <= 10);
      return 0;
    }
    case 22:
      CursorSetStyle(0);
      g_follow = true;
      return 0;
    default: return 2;
  }
}

int ButtonEvent(const TInputEvent& e) {
  const int16_t shift = e.Word(0), button = e.Word(1), x = e.Word(2), y = e.Word(3);
  CursorMoveTo(x, y);
  g_cursor.buttonShift = shift;
  g_cursor.button = button;
  if (e.code == 2) {
    g_cursor.pressShift = shift;
    g_cursor.pressButton = button;
    g_cursor.pressX = x;
    g_cursor.pressY = y;
    g_cursor.pressed = true;
    g_cursor.pressedNode = g_router ? g_router->HoverNode() : 0;
    if (button == 1 && DirectOrTablet()) return 0;
    return 2;
  }
  if (e.code == 1) {
    if (g_cursor.pressButton == 1 && DirectOrTablet()) {
      g_cursor.pressed = false;
      return 0;
    }
    if (g_cursor.pressed && (!g_router || g_cursor.pressedNode == g_router->HoverNode()))
      PostCursor(g_cursor.pressShift, g_cursor.pressButton, x, y);
    g_cursor.pressed = false;
    g_cursor.pressedNode = 0;
  }
  return 2;
}

int MoveEvent(const TInputEvent& e) {
  CursorMoveTo(e.Word(0), e.Word(1));
  if (g_router) g_router->HoverCheck(g_cursor.x, g_cursor.y);
  return 2;
}

// The pointer left the window: the cursor's figure goes, and its place
// becomes the window's centre, so that the zoom keys of the bars (which
// first centre the window on the cursor) zoom about the centre, not about
// the place where the pointer left. The next move shows the figure again.
int LeaveEvent() {
  if (!g_follow) CursorHide();
  g_outside = true;
  if (G()) {
    g_cursor.x = int16_t(G()->WorkWidth / 2);
    g_cursor.y = int16_t(G()->WorkHeight / 2);
    ViewCentre(G()->CursorRaw[0], G()->CursorRaw[1]);
  }
  return 2;
}

void DispatchEvent(const TInputEvent& e) {
  if (e.header[1] != 0) {
    if (g_router) g_router->DeliverToNode(e);
    return;
  }
  int routing = 0;
  switch (e.kind) {
    case kEvKey: routing = e.code == 1 ? KeyEvent(e) : 6; break;
    case kEvCursor: routing = CursorEvent(e); break;
    case kEvButton: routing = ButtonEvent(e); break;
    case kEvMove: routing = e.code == 1 ? MoveEvent(e) : e.code == 2 ? LeaveEvent() : 2; break;
    case kEvTimer: routing = 1; break;
    case kEvNodeOp:
      if (g_router) g_router->NodeOperation(e);
      break;
    case kEvNotify: routing = 6; break;
    default: break;
  }
  if (routing && g_router) g_router->Route(e, routing);
}

bool FigureVisible() { return g_cursor.enabled != 0; }

}  // namespace

TCursorState& CursorState() { return g_cursor; }
void SetInputNodeRouter(TInputNodeRouter* router) { g_router = router; }
void SetCursorPainter(TCursorPainter* painter) { g_painter = painter; }
void SetInputScreenToWorld(TScreenToWorldProc proc) { g_toWorld = proc; }
void SetInputReaderGate(TEventGate* gate) { g_gate = gate; }

void SetInputScreenMap(float left, float bottom, float right, float top, float strip) {
  if (!G()) return;
  G()->ScreenMapLeft = left;
  G()->ScreenMapBottom = bottom;
  G()->ScreenMapRight = right;
  G()->ScreenMapTop = top;
  G()->ScreenMapStrip = strip;
}

bool PostInputEvent(const TInputEvent& e) { return EventQueuePut(InputEventQueue(), e); }

// ---- Cursor figure ----

void CursorHide() {
  if (!FigureVisible() || !g_drawn) return;
  if (g_painter) g_painter->Erase(g_style, g_cursor.x, g_cursor.y);
  g_drawn = false;
}

void CursorShow() {
  if (!FigureVisible() || g_drawn || g_outside) return;
  if (g_painter) g_painter->Draw(g_style, g_cursor.x, g_cursor.y);
  g_drawn = true;
}

bool CursorDrawn() { return FigureVisible() && g_drawn; }

void CursorMoveTo(int16_t x, int16_t y) {
  if (!g_follow) CursorHide();
  g_outside = false;
  g_cursor.x = x;
  g_cursor.y = y;
  if (g_follow) {
    if (G()) ToWorld(x, y, G()->CursorRaw[0], G()->CursorRaw[1]);
    ConstrainCursor();
  } else {
    // The figure is drawn where a click would land.
    if (G()) ToWorld(x, y, G()->CursorRaw[0], G()->CursorRaw[1]);
    ConstrainCursor();
    CursorShow();
  }
}

void CursorSetStyle(int16_t style) {
  if (style == g_style) return;
  CursorHide();
  g_style = style;
  CursorShow();
}

// ---- The wait ----

int16_t WaitInputEvent(int16_t& key, int16_t& x, int16_t& y, int16_t& button, uint8_t keysOnly, uint8_t waitFlag) {
  TEventQueue& q = InputEventQueue();
  g_cursor.key = 0;
  g_cursor.button = 0;
  g_cursor.resultKind = 0;
  g_cursor.enterAsClick = keysOnly ^ 1;
  g_cursor.waitFlag = waitFlag;
  g_cursor.keysWereWaiting = KeyBufWaiting() ? 1 : 0;
  if (!g_cursor.keysWereWaiting) {
    // In front of the queue: a re-layout, then the cursor shown with the
    // style of its position.
    TInputEvent e;
    if (g_cursor.enabled) {
      EventInit(e, kEvCursor, 12);
      EventQueuePutFront(q, e);
      EventInit(e, kEvCursor, 11);
      EventQueuePutFront(q, e);
    }
    EventInit(e, kEvNodeOp, 5);
    EventQueuePutFront(q, e);
  }
  // One key answers one wait: keys queued behind the one taken (a menu item
  // types its whole path at once, keys typed while the kernel was busy) are
  // held and put back in front of the queue for the next waits, in order.
  TInputEvent held[kEventQueueSlots];
  int heldCount = 0;
  bool keyTaken = false, holdKeys = true;
  bool complete = false;
  while (!complete) {
    TInputEvent e;
    if (EventQueueGet(q, e)) {
      if (e.kind == kEvNotify && e.code == 1 && e.header[1] == 0) {
        complete = true;
        break;
      }
      const bool key = e.kind == kEvKey && e.code == 1 && e.header[1] == 0;
      if (key && keyTaken && holdKeys && heldCount < kEventQueueSlots) {
        held[heldCount++] = e;
        continue;
      }
      keyTaken = keyTaken || key;
      DispatchEvent(e);
      continue;
    }
    if (keyTaken && holdKeys) {
      // The key taken did not end the wait (a node keeps keys): the held
      // keys go on as they came.
      holdKeys = false;
      for (int i = 0; i < heldCount; ++i) EventQueuePut(q, held[i]);
      heldCount = 0;
      continue;
    }
    if (KeyBufWaiting()) {
      EventInit(e, kEvKey, 1);
      e.SetWord(1, KeyBufGet());
      EventQueuePutFront(q, e);
      continue;
    }
    TEventGate* gate = g_gate ? g_gate : EventGate();
    if (gate) gate->PumpAll(true);
    if (!gate || (EventQueueEmpty(q) && !KeyBufWaiting())) {
      // No more input will come (the window system quits): the break key,
      // so that the loop leaves its commands.
      g_cursor.key = 3;
      g_cursor.resultKind = 2;
      break;
    }
  }
  for (int i = heldCount - 1; i >= 0; --i) EventQueuePutFront(q, held[i]);
  if (g_cursor.enabled && !g_cursor.keysWereWaiting) CursorHide();
  if (G()) {
    ToWorld(g_cursor.x, g_cursor.y, G()->CursorRaw[0], G()->CursorRaw[1]);
    ConstrainCursor();
    G()->LastInputPoint = G()->CursorPoint;
    G()->LastButton = g_cursor.button;
  }
  key = g_cursor.key;
  x = g_cursor.x;
  y = g_cursor.y;
  button = g_cursor.button;
  return g_cursor.resultKind;
}

// ---- Reading and the cursor constraint ----

void GetInputEvent(TCmdInputRec* rec) {
  int16_t saved = 0;
  RefreshCursorState(saved);
  int16_t key = 0, x = 0, y = 0, button = 0;
  const int16_t kind = WaitInputEvent(key, x, y, button, rec->enterMode, 1);
  FillInputRec(rec, saved, kind, key, x, y, button);
}

void RefreshCursorState(int16_t& savedArea) {
  savedArea = 1;
  TKernelGlobals* g = G();
  if (!g) return;
  // The work window's extent comes from the working view once it has one.
  const TWorkingView& view = WorkingView();
  if (!g_toWorld && view.winMax.x > view.winMin.x && view.winMax.y > view.winMin.y)
    SetInputScreenMap(view.winMin.x, view.winMin.y, view.winMax.x, view.winMax.y,
                      view.altWindow ? view.altXMax : view.winMax.x);
  g->CursorPoint.z = 0;
  g->CursorMarkPoint.z = 0;
  TOpenDrawing* d = Dwg();
  TLyrRec lyr{};
  const bool haveLayer = d && d->open && d->layerCount > 0 && GetCurrentLyr(lyr);
  float cursorAngle = 0;
  if (!haveLayer) {
    g->SnapOn = 0;
    g->AngleLockOn = 0;
  } else {
    g->SnapOn = lyr.snapgrid != 0 && std::fabs(lyr.snapdivs.x) > kTol && std::fabs(lyr.snapdivs.y) > kTol;
    g->GridOrigin[0] = lyr.gridorg.x;
    g->GridOrigin[1] = lyr.gridorg.y;
    if (g->UserDirOn && g->UserDirCount > 0) {
      g->LockStart = g->UserDirAngle;
      g->LockStep = float(2 * std::numbers::pi / g->UserDirCount);
      g->PureOrtho = 0;
      BuildLockDirections(g->UserDirCount);
      cursorAngle = g->UserDirAngle;
    } else {
      const int16_t n = lyr.lyrCount > 0 ? lyr.lyrCount : 4;
      g->LockStart = lyr.lyrReal;
      g->LockStep = float(2 * std::numbers::pi / n);
      if (std::fabs(lyr.lyrReal) < kTol && n == 4) {
        g->PureOrtho = 1;
        g->DirCount = 4;
      } else {
        g->PureOrtho = 0;
        BuildLockDirections(n);
      }
      cursorAngle = lyr.lyrReal;
    }
    const TDragState& drag = DragState();
    g->AngleLockOn = d->oMode && (g->RefPointValid || drag.DragMode == 7 || drag.DragMode < 0);
    if (g->SnapOn) {
      g->SnapSpacing[0] = lyr.snapdivs.x;
      g->SnapSpacing[1] = lyr.snapdivs.y;
      g->SnapSpacing[2] = 0;
    }
  }
  g->GridCos = std::cos(cursorAngle);
  g->GridSin = std::sin(cursorAngle);
  SetCursorArms(g->LongCursor ? 10000.0f : float(g->CursorSize), cursorAngle);
}

void FillInputRec(TCmdInputRec* rec, int16_t, int16_t kind, int16_t key, int16_t sx, int16_t sy, int16_t button) {
  if (kind == 2) {
    rec->kind = 0;
    rec->key = key;
  } else {
    rec->kind = 1;
    rec->key = 0;
  }
  TKernelGlobals* g = G();
  if (!g) return;
  if (g->DigitizerOn) {
    if (button != 1) {
      const float u = float(g->TabletPos[0] - g->TabletOrigin[0]);
      const float v = float(g->TabletPos[1] - g->TabletOrigin[1]);
      g->CursorRaw[0] = u * g->DigA11 + v * g->DigA12 + g->DigB1;
      g->CursorRaw[1] = u * g->DigA21 + v * g->DigA22 + g->DigB2;
    }
  } else if (g->TabletValue == 0 || button != 1) {
    ToWorld(sx, sy, g->CursorRaw[0], g->CursorRaw[1]);
  }
  ConstrainCursor();
  rec->x = g->CursorPoint.x;
  rec->y = g->CursorPoint.y;
  rec->z = g->CursorPoint.z;
  rec->button = button;
}

void BuildLockDirections(int16_t n) {
  TKernelGlobals* g = G();
  if (!g) return;
  g->DirCount = n;
  for (int i = 0; i < n && i < 72; ++i) {
    const double a = double(g->LockStart) + i * double(g->LockStep);
    g->DirTable[i][0] = float(std::cos(a));
    g->DirTable[i][1] = float(std::sin(a));
  }
}

void SetCursorArms(float length, float angle) {
  TKernelGlobals* g = G();
  if (!g) return;
  g->CursorArm[0] = std::cos(angle) * length * g->PixelSize;
  g->CursorArm[1] = std::sin(angle) * length * g->PixelSize;
}

void ConstrainCursor() {
  TKernelGlobals* g = G();
  if (!g) return;
  const float rx = g->CursorRaw[0], ry = g->CursorRaw[1];
  if (g->DigitizerOn || g->TabletValue != 0) {
    g->InWindow = 1;
    g->CursorInStrip = 0;
  } else {
    // Until a view has given the window its bounds, every point is inside.
    const bool noMap = g->ScreenMapLeft == g->ScreenMapRight && g->ScreenMapBottom == g->ScreenMapTop;
    g->InWindow = noMap || (g->ScreenMapLeft <= rx && rx <= g->ScreenMapRight && g->ScreenMapBottom <= ry &&
                            ry <= g->ScreenMapTop);
    g->CursorInStrip = g->SymPageShown && rx > g->ScreenMapStrip;
  }
  float w[2] = {rx, ry};
  TOpenDrawing* d = Dwg();
  const bool haveLayers = d && d->open && d->layerCount > 0;
  if (haveLayers) {
    if (g->SnapOn && g->InWindow && !g->CursorInStrip) {
      // Into grid space, rounded to whole spacings, and back.
      const float dx = w[0] - g->GridOrigin[0], dy = w[1] - g->GridOrigin[1];
      float gx = dx * g->GridCos + dy * g->GridSin;
      float gy = -dx * g->GridSin + dy * g->GridCos;
      // However many spacings away: a drawing far from the grid's origin or
      // of many spacings (an import in metres) keeps its cursor where it is.
      auto snap = [](float v, float s) {
        const double k = std::nearbyint(double(v) / s);
        return std::isfinite(k) ? float(k * s) : v;
      };
      gx = snap(gx, g->SnapSpacing[0]);
      gy = snap(gy, g->SnapSpacing[1]);
      w[0] = g->GridOrigin[0] + gx * g->GridCos - gy * g->GridSin;
      w[1] = g->GridOrigin[1] + gx * g->GridSin + gy * g->GridCos;
    }
    const float ref[2] = {g->RefPoint.x, g->RefPoint.y};
    if (g->RatioLock && g->Ratio != 0) {
      const float r = g->Ratio;
      const float dx = w[0] - ref[0], dy = w[1] - ref[1];
      if (std::fabs(dx - dx / r) > std::fabs(dy - dy * r)) w[0] = ref[0] + (dx >= 0 ? 1 : -1) * std::fabs(dy * r);
      else w[1] = ref[1] + (dy >= 0 ? 1 : -1) * std::fabs(dx / r);
    }
    if (g->AngleLockOn && g->InWindow && !g->CursorInStrip) {
      const float dx = w[0] - ref[0], dy = w[1] - ref[1];
      if (g->PureOrtho) {
        if (std::fabs(dx) >= std::fabs(dy)) w[1] = ref[1];
        else w[0] = ref[0];
      } else if (g->DirCount > 0 && g->LockStep != 0) {
        const int n = g->DirCount;
        const double a = std::atan2(dy, dx);
        const int16_t k = int16_t(std::nearbyint((a - g->LockStart) / g->LockStep));
        const int idx = ((k + 2 * n) % n + n) % n;
        const float c = g->DirTable[idx < 72 ? idx : 71][0], s = g->DirTable[idx < 72 ? idx : 71][1];
        float t = c * dx + s * dy;
        if (g->SnapOn && std::fabs(g->SnapSpacing[0]) >= kTol)
          t = float(std::nearbyint(t / g->SnapSpacing[0]) * g->SnapSpacing[0]);
        w[0] = ref[0] + t * c;
        w[1] = ref[1] + t * s;
      }
    }
  }
  g->CursorPoint.x = w[0];
  g->CursorPoint.y = w[1];
  g->CursorMarkPoint.x = g->RawDisplay ? rx : w[0];
  g->CursorMarkPoint.y = g->RawDisplay ? ry : w[1];
}
