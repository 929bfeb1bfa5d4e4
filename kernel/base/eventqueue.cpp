// Input event records and their ring queue.

#include "kernel/base/eventqueue.h"

#include <new>

namespace {

TEventQueue gInputQueue{};

// Data bytes of each kind.
int DataBytes(int16_t kind) {
  switch (kind) {
    case 1: case 2: case 16: return 4;
    case 4: case 8: return 8;
    case 32: return 16;
    case 64: case 256: return 4;
    case 128: return 8;
    case 512: return 2;
    default: return -1;
  }
}

}  // namespace

void EventClear(TInputEvent& e) {
  e.header[0] = e.header[1] = e.header[2] = 0;
  e.code = 0;
  e.kind = 0;
}

void EventInit(TInputEvent& e, int16_t kind, int16_t code) {
  EventClear(e);
  const int n = DataBytes(kind);
  if (n < 0) return;
  e.kind = kind;
  e.code = code;
  std::memset(e.data, 0, size_t(n));
}

bool EventMatches(const TInputEvent& e, int16_t kind, int16_t code) { return e.kind == kind && e.code == code; }

bool EventInMask(const TInputEvent& e, uint16_t mask) {
  if (mask == 0 || DataBytes(e.kind) < 0) return false;
  return (mask & uint16_t(e.kind)) != 0;
}

bool EventQueueAlloc(TEventQueue*& q) {
  q = new (std::nothrow) TEventQueue{};
  return q != nullptr;
}

void EventQueueFree(TEventQueue*& q) {
  delete q;
  q = nullptr;
}

void EventQueueClear(TEventQueue& q) {
  q.count = 0;
  q.start = 0;
}

bool EventQueueEmpty(const TEventQueue& q) { return q.count <= 0; }
bool EventQueueFull(const TEventQueue& q) { return q.count >= kEventQueueSlots; }

bool EventQueuePut(TEventQueue& q, const TInputEvent& e) {
  if (EventQueueFull(q)) return false;
  if (q.count < 0) q.count = 0;
  q.slot[(q.start + q.count) % kEventQueueSlots] = e;
  ++q.count;
  return true;
}

bool EventQueuePutFront(TEventQueue& q, const TInputEvent& e) {
  if (EventQueueFull(q)) return false;
  if (q.count < 0) q.count = 0;
  q.start = int16_t((q.start + kEventQueueSlots - 1) % kEventQueueSlots);
  q.slot[q.start] = e;
  ++q.count;
  return true;
}

bool EventQueueGet(TEventQueue& q, TInputEvent& e) {
  if (EventQueueEmpty(q)) {
    EventClear(e);
    std::memset(e.data, 0, sizeof e.data);
    return false;
  }
  e = q.slot[q.start];
  q.start = int16_t((q.start + 1) % kEventQueueSlots);
  --q.count;
  return true;
}

bool EventSlotWrap(int16_t& slot) {
  if (slot < -kEventQueueSlots) return false;
  slot = int16_t((slot + kEventQueueSlots) % kEventQueueSlots);
  return true;
}

bool EventQueueSlotUsed(const TEventQueue& q, int16_t slot) {
  if (EventQueueEmpty(q) || slot < 0 || slot >= kEventQueueSlots) return false;
  const int offset = (slot - q.start + kEventQueueSlots) % kEventQueueSlots;
  return offset < q.count;
}

bool EventQueueGetSlot(const TEventQueue& q, int16_t slot, TInputEvent& e) {
  if (!EventSlotWrap(slot) || !EventQueueSlotUsed(q, slot)) {
    EventClear(e);
    std::memset(e.data, 0, sizeof e.data);
    return false;
  }
  e = q.slot[slot];
  return true;
}

bool EventQueueSetSlot(TEventQueue& q, int16_t slot, const TInputEvent& e) {
  if (!EventSlotWrap(slot) || !EventQueueSlotUsed(q, slot)) return false;
  q.slot[slot] = e;
  return true;
}

bool EventQueueFind(const TEventQueue& q, int16_t kind, int16_t code, int16_t& slot) {
  for (int i = 0; i < q.count; ++i) {
    const int s = (q.start + i) % kEventQueueSlots;
    if (EventMatches(q.slot[s], kind, code)) {
      slot = int16_t(s);
      return true;
    }
  }
  slot = -1;
  return false;
}

void EventDone() {}

TEventQueue& InputEventQueue() { return gInputQueue; }
