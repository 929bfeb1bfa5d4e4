// The editor's panel input: kinds 1, 3, 11 and 12 and the dispatch.
#include "sketchsrv/panelinput.h"

#include <array>

#include "shell/gdtcall.h"
#include "shell/inputread.h"
#include "shell/screennodes.h"
#include "kernel/expansion/pictureport.h"

namespace sketch {
namespace {

void Queue(TEventQueue& q, int16_t eventClass, int16_t code) {
  TInputEvent e{};
  EventInit(e, eventClass, code);
  EventQueuePut(q, e);
}

// What kinds 1 and 12 share; twelve adds the panel's redraw and move.
int16_t ButtonPanelEvent(const TPanelEvent& e, TEventQueue& q, bool movable) {
  TScreenPanel& p = *e.panel;
  switch (e.eventClass) {
    case 1:
      if (e.code == 1) return Queue(q, 256, 1), 1;
      return e.code >= 10 && e.code <= 12 ? 1 : 0;
    case 4:
      if (e.code != 1) return 0;
      if (e.subCode == 2) Queue(q, 1, 1);
      else if (movable && e.subCode == 1) Queue(q, 256, 1);
      return 1;
    case 8:
      if (e.code == 1) return p.inputState = 0, 1;
      if (e.code == 2) {
        if (e.subCode == 1) p.inputState = 1;
        return 1;
      }
      return 0;
    case 16: return e.code == 1 ? 1 : 0;
    case 32:
      switch (e.code) {
        case 1:
          Queue(q, 4, 22);
          p.inputState = uint8_t(p.currentElement);
          return 1;
        case 2: return 1;
        case 10:
          if (!movable) return 0;
          PanelDraw(e.under ? *e.under : p);
          return 1;
        case 11: {
          if (!movable) return 0;
          TScreenPanel& moved = e.under ? *e.under : p;
          PanelMove(&moved, int16_t(e.x - moved.x1), int16_t(e.y - moved.y1));
          PanelDraw(moved);
          return 1;
        }
        default: return 0;
      }
    case 256: return e.code == 12 || e.code == 13 ? 1 : 0;
    default: return 0;
  }
}

}  // namespace

int16_t PanelKind1Event(const TPanelEvent& e, TEventQueue& q) { return ButtonPanelEvent(e, q, false); }
int16_t PanelKind12Event(const TPanelEvent& e, TEventQueue& q) { return ButtonPanelEvent(e, q, true); }

int16_t PanelKind3Event(const TPanelEvent& e, TEventQueue& q) {
  switch (e.eventClass) {
    case 4:
      if (e.code != 1) return 0;
      switch (e.subCode) {
        case 1: case 2: case 5: case 6: case 9: Queue(q, 256, 1); break;
        default: break;
      }
      return 1;
    case 16:
      if (e.code != 1) return 0;
      DrawAreaCursorMoved();
      return 1;
    case 32:
      if (e.code == 1) return Queue(q, 4, 12), 1;
      return e.code == 2 ? 1 : 0;
    case 256: return e.code == 12 || e.code == 13 ? 1 : 0;
    default: return 0;
  }
}

int16_t PanelKind11Event(const TPanelEvent& e, TEventQueue& q) {
  if (e.eventClass == 4 && e.code == 1) return Queue(q, 256, 1), 1;
  if (e.eventClass != kPanelZoomTrack || e.code != 1) return 0;
  // The panel's state byte is its tracking flag: the cross-hair is up.
  TScreenPanel& p = *e.panel;
  const TPixelZoomWindow& z = PixelZoomWindow();
  TRect32 r{};
  const bool inside = z.shown && z.shown() && z.rect && z.rect(r) && RectContains(r, e.x, e.y);
  if (inside) {
    if (z.crossHair) z.crossHair(e.x, e.y, r, z.scale ? z.scale() : 1);
    p.inputState = 1;
  } else if (p.inputState) {
    if (z.removeCrossHair) z.removeCrossHair();
    p.inputState = 0;
  }
  return 1;
}

int16_t PanelEvent(const TPanelEvent& e, TEventQueue& q) {
  if (!e.panel) return 0;
  TScreenPanel& p = *e.panel;
  if ((p.inputFlags & kPanelCallbackFirst) && p.callback) p.callback(p, e.eventClass, e.code);
  if (p.inputFlags & kPanelByKind) {
    switch (p.kind) {
      case 1: return PanelKind1Event(e, q);
      case 3: return PanelKind3Event(e, q);
      case 11: return PanelKind11Event(e, q);
      case 12: return PanelKind12Event(e, q);
      case 4: case 13: case 14: case 15: case 16: return e.source && ScreenNodeEvent(*e.source, q) ? 1 : 0;
      case 2: case 5: case 6: case 7: case 8: case 10: return 0;
      default: break;
    }
  }
  // Other kinds: a panel with a callback counts as handled by it.
  return p.callback ? 1 : 0;
}

TPixelZoomWindow& PixelZoomWindow() {
  static TPixelZoomWindow w = [] {
    // The program's window, where a picture unit gives one.
    TPixelZoomWindow d;
    d.shown = [] { return PicturePort() && PicturePort()->PixelZoomAvailable() && PicturePort()->PixelZoomOn(); };
    d.rect = [](TRect32& r) { return UiLayoutServices().pixelZoomRect && UiLayoutServices().pixelZoomRect(r); };
    d.scale = [] {
      const int16_t* s = PicturePort() ? PicturePort()->PixelZoomScale() : nullptr;
      return s ? *s : int16_t(1);
    };
    d.crossHair = [](int16_t x, int16_t y, const TRect32& r, int16_t scale) {
      GdtCrossHair(x, y, int16_t(r.x), int16_t(r.y), int16_t(r.width), int16_t(r.height), scale, 0, 0, 0);
    };
    d.removeCrossHair = [] { GdtRemoveCrossHair(); };
    return d;
  }();
  return w;
}

// ---- The node router -------------------------------------------------------------------

namespace {

constexpr int16_t kRecordCount = 17;  // node ids 0 to 16

// The wait's routing, hover and node operations are the program's; what
// reaches a node goes to the node's panel.
class TPanelRouter final : public TInputNodeRouter {
 public:
  UiTree* tree = nullptr;
  std::array<TScreenPanel, kRecordCount> records{};

  void DeliverToNode(const TInputEvent& e) override {
    UiNode* n = EventTarget(e);
    if (!n || n->id < 0 || n->id >= kRecordCount) return;
    TScreenPanel& p = records[size_t(n->id)];
    p.kind = n->type;
    p.inputFlags = (n->handling & 1) ? kPanelByKind : 0;
    TPanelEvent pe;
    pe.eventClass = e.kind;
    pe.code = e.code;
    pe.panel = &p;
    pe.source = &e;
    switch (e.kind) {
      case 4:  // a click: its button
      case 8:  // a button press or release
        pe.subCode = e.Word(1);
        break;
      case 16:
        // The pointer over the pixel-zoom window is tracked by its panel.
        if (n->type == 11 && e.code == 1) {
          pe.eventClass = kPanelZoomTrack;
          pe.x = e.Word(0), pe.y = e.Word(1);
        }
        break;
      case 32:
        // A moved node takes its panel along (the current screen panel).
        pe.x = int16_t(n->rect.x), pe.y = int16_t(n->rect.y);
        if (n->type == 12) pe.under = PanelCurrent();
        break;
      default: break;
    }
    PanelEvent(pe, InputEventQueue());
  }
  void Route(const TInputEvent& e, int routing) override { ScreenNodeRouter().Route(e, routing); }
  void NodeOperation(const TInputEvent& e) override { ScreenNodeRouter().NodeOperation(e); }
  void HoverCheck(int16_t x, int16_t y) override { ScreenNodeRouter().HoverCheck(x, y); }
  // A press or click before any move still finds the node under the pointer.
  int32_t HoverNode() override {
    if (!tree->hover) {
      UiNode* at = nullptr;
      if (UiNodeAtPoint(tree->nodes, CursorState().x, CursorState().y, at)) UiTreeSetHover(*tree, at, InputEventQueue());
    }
    return ScreenNodeRouter().HoverNode();
  }
  int32_t CaptureNodeAt(int16_t x, int16_t y) override { return ScreenNodeRouter().CaptureNodeAt(x, y); }
  bool NodeTakesKeys() override { return ScreenNodeRouter().NodeTakesKeys(); }
};

TPanelRouter g_router;

}  // namespace

void PanelInputRouterInstall(UiTree* tree) {
  g_router.records = {};
  g_router.tree = tree;
  if (!tree) return PanelInputRouterRemove();
  ScreenNodeRouterInstall(tree);
  SetInputNodeRouter(&g_router);
}

void PanelInputRouterRemove() {
  ScreenNodeRouterRemove();
  g_router.tree = nullptr;
}

TInputNodeRouter& PanelInputRouter() { return g_router; }

}  // namespace sketch
