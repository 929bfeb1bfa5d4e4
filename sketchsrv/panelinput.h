#pragma once
// Input events over the editor's screen panels: which panel kind takes an
// event of which class and code, and the kernel events that it queues in
// turn. A panel's callback runs first when its flag bit 1 is set; with
// flag bit 0 its kind's handler decides.
//
// Classes (the input gate's event kinds): 1 button, 4 key, 8 focus,
// 16 cursor move, 32 panel, 256 command.
#include <cstdint>

#include "shell/inputread.h"
#include "shell/screenpanel.h"
#include "shell/uinode.h"
#include "kernel/base/eventqueue.h"

namespace sketch {

enum : uint16_t { kPanelByKind = 1, kPanelCallbackFirst = 2 };

// Class 12, code 1 (the editor's own): the pointer at x, y over the
// pixel-zoom window's panel.
enum : int16_t { kPanelZoomTrack = 12 };

struct TPanelEvent {
  int16_t eventClass = 0, code = 0, subCode = 0;
  TScreenPanel* panel = nullptr;
  // A panel move (class 32, code 11): the new first corner; class 12: the
  // pointer.
  int16_t x = 0, y = 0;
  // The panel a kind-12 redraw or move acts on (nil: the event's panel).
  TScreenPanel* under = nullptr;
  // The input event the panel's node received (the kernel's handlers of
  // kinds 4 and 13 to 16 take it; without it they take nothing).
  const TInputEvent* source = nullptr;
};

// 1 when the event was taken, 0 when not (no panel, or nothing takes it).
int16_t PanelEvent(const TPanelEvent& e, TEventQueue& queue);
// The handlers of kinds 1, 3, 11 and 12.
int16_t PanelKind1Event(const TPanelEvent& e, TEventQueue& queue);
int16_t PanelKind3Event(const TPanelEvent& e, TEventQueue& queue);
int16_t PanelKind11Event(const TPanelEvent& e, TEventQueue& queue);
int16_t PanelKind12Event(const TPanelEvent& e, TEventQueue& queue);

// The pixel-zoom window as kind 11 tracks the pointer in it: shown, its
// rectangle (window pixels) and its scale; empty slots: no window. By
// default the picture unit's window (none without one).
// The cross-hair is the device's (it follows the pointer while shown).
struct TPixelZoomWindow {
  bool (*shown)() = nullptr;
  bool (*rect)(TRect32& out) = nullptr;
  int16_t (*scale)() = nullptr;
  void (*crossHair)(int16_t x, int16_t y, const TRect32& window, int16_t scale) = nullptr;
  void (*removeCrossHair)() = nullptr;
};
TPixelZoomWindow& PixelZoomWindow();

// The input wait's node router over a tree of the editor's input regions:
// each node stands for a panel of its type's kind, handled by its kind when
// the node is, and an event that reaches a node goes to PanelEvent.
void PanelInputRouterInstall(UiTree* tree);
void PanelInputRouterRemove();
TInputNodeRouter& PanelInputRouter();

}  // namespace sketch
