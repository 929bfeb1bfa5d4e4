#pragma once
// As while the kernel waits for input: what is posted runs through the gate
// with the Qt pump, and the key codes it queued come back in order.

#include <cstdint>
#include <vector>

#include "shell/eventgate.h"
#include "app/ui/qtpump.h"
#include "kernel/base/eventqueue.h"

inline std::vector<int16_t> PumpedKeys(TEventGate& gate, TQtGatePump& pump) {
  gate.SetPump(&pump);
  gate.PumpEvents(kIcAll, 0);
  gate.SetPump(nullptr);
  std::vector<int16_t> keys;
  TInputEvent e;
  while (EventQueueGet(InputEventQueue(), e))
    if (e.kind == kEvKey) keys.push_back(e.Word(1));
  return keys;
}
