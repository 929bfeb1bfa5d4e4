// The editor's panel input: kinds 1, 3, 11 and 12 and the dispatch.
#include "sketchsrv/panelinput.h"

#include "app/shell/screennodes.h"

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
          PanelDraw(p);
          return 1;
        case 11:
          if (!movable) return 0;
          PanelMove(&p, int16_t(e.x - p.x1), int16_t(e.y - p.y1));
          PanelDraw(p);
          return 1;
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
  return 0;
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
      case 2: case 5: case 6: case 7: case 8: case 10: return 0;
      default: break;
    }
  }
  // Other kinds: a panel with a callback counts as handled by it.
  return p.callback ? 1 : 0;
}

}  // namespace sketch
