#pragma once
// Input events over the editor's screen panels: which panel kind takes an
// event of which class and code, and the kernel events that it queues in
// turn. A panel's callback runs first when its flag bit 1 is set; with
// flag bit 0 its kind's handler decides.
//
// Classes (the input gate's event kinds): 1 button, 4 key, 8 focus,
// 16 cursor move, 32 panel, 256 command.
#include <cstdint>

#include "app/shell/screenpanel.h"
#include "kernel/base/eventqueue.h"

namespace sketch {

enum : uint16_t { kPanelByKind = 1, kPanelCallbackFirst = 2 };

struct TPanelEvent {
  int16_t eventClass = 0, code = 0, subCode = 0;
  TScreenPanel* panel = nullptr;
  int16_t x = 0, y = 0;  // a panel move (class 32, code 11): the new first corner
};

// 1 when the event was taken, 0 when not (no panel, or nothing takes it).
int16_t PanelEvent(const TPanelEvent& e, TEventQueue& queue);
// The handlers of kinds 1, 3, 11 and 12.
int16_t PanelKind1Event(const TPanelEvent& e, TEventQueue& queue);
int16_t PanelKind3Event(const TPanelEvent& e, TEventQueue& queue);
int16_t PanelKind11Event(const TPanelEvent& e, TEventQueue& queue);
int16_t PanelKind12Event(const TPanelEvent& e, TEventQueue& queue);

}  // namespace sketch
