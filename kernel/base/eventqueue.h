#pragma once
// Input event records and the ring queue of 32 events through which the
// input gate hands mouse, key, timer and window events to the kernel.
//
// An event is a 12-byte header (three words, cleared on initialisation),
// a 16-bit code, a 16-bit kind (one of the single-bit values 1 .. 512, 0 for
// an empty event) and up to 28 data bytes, by kind:
//   1, 2   two 16-bit values        4, 8   four 16-bit values
//   16     two 16-bit values        32     four 32-bit values
//   64     one 32-bit value         128    two 32-bit values
//   256    one 32-bit value         512    one 16-bit value
// The queue holds count events in the slots start, start + 1, ... (modulo
// 32), oldest first.

#include <cstdint>
#include <cstring>

constexpr int kEventQueueSlots = 32;
constexpr int kEventDataBytes = 28;

#pragma pack(push, 1)
struct TInputEvent {
  int32_t header[3];
  int16_t code;
  int16_t kind;
  uint8_t data[kEventDataBytes];

  int16_t Word(int i) const {
    int16_t v;
    std::memcpy(&v, data + 2 * i, 2);
    return v;
  }
  void SetWord(int i, int16_t v) { std::memcpy(data + 2 * i, &v, 2); }
  int32_t Long(int i) const {
    int32_t v;
    std::memcpy(&v, data + 4 * i, 4);
    return v;
  }
  void SetLong(int i, int32_t v) { std::memcpy(data + 4 * i, &v, 4); }
};
#pragma pack(pop)
// The record's text gives it 48 bytes, but its own fields (three header
// words, code, kind and 28 data bytes) add up to 44; it lives only in
// memory and is never stored, so it keeps the size its fields make.
static_assert(sizeof(TInputEvent) == 44);

struct TEventQueue {
  TInputEvent slot[kEventQueueSlots];
  int16_t count;
  int16_t start;
};

// Header, code and kind 0 (data untouched).
void EventClear(TInputEvent& e);
// EventClear, kind and code stored and the kind's data zeroed; any other
// kind leaves kind and code 0.
void EventInit(TInputEvent& e, int16_t kind, int16_t code);
bool EventMatches(const TInputEvent& e, int16_t kind, int16_t code);
// True when the mask is not 0 and holds the bit of the event's kind.
bool EventInMask(const TInputEvent& e, uint16_t mask);

bool EventQueueAlloc(TEventQueue*& q);  // an empty queue; false when out of memory
void EventQueueFree(TEventQueue*& q);
void EventQueueClear(TEventQueue& q);
bool EventQueueEmpty(const TEventQueue& q);
bool EventQueueFull(const TEventQueue& q);
// Appends a copy after the newest; false (nothing stored) when full.
bool EventQueuePut(TEventQueue& q, const TInputEvent& e);
// Puts a copy before the oldest; false when full.
bool EventQueuePutFront(TEventQueue& q, const TInputEvent& e);
// Takes the oldest; false and a cleared event when empty.
bool EventQueueGet(TEventQueue& q, TInputEvent& e);
// Brings a slot of -32 or more into 0..31; false (unchanged) below -32.
bool EventSlotWrap(int16_t& slot);
bool EventQueueSlotUsed(const TEventQueue& q, int16_t slot);
bool EventQueueGetSlot(const TEventQueue& q, int16_t slot, TInputEvent& e);
bool EventQueueSetSlot(TEventQueue& q, int16_t slot, const TInputEvent& e);
// The slot of the oldest event with that kind and code; -1 and false when none.
bool EventQueueFind(const TEventQueue& q, int16_t kind, int16_t code, int16_t& slot);
void EventDone();

// The kernel's input queue, filled by the input gate and read by the event wait.
TEventQueue& InputEventQueue();
