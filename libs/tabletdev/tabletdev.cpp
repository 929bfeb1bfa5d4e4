// The tablet library: two contexts, packets queued by serial number and
// read back into five cursor records.

#include "libs/tabletdev/tabletdev.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "libs/tabletdev/xisource.h"

// Takes tablet packets from a source, queues them under serial numbers and hands them out as
// cursor records. initPD opens the source and enables the contexts; tabletPushPacketPD then queues
// a packet and tells the sink its serial and context, and QxPD_getEvent uses that pair to move the
// packet into a record whose slot number the QxPD getters take. The device state is one TDevice
// behind one mutex. That mutex is not recursive, so the source and the sink are called with it
// released.
#define TD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A packet as the contexts report it: the buttons word (low 16 bits the
// button number, high 16 bits the transition: 0 none, 1 released, 2
// pressed), then x and y.
struct TPacket {
  uint32_t buttons;
  int32_t x, y;
};

struct TCursor {
  int32_t x = 0, y = 0, z = 0, button = 0, transition = 0;
};

// Context handles; a handle less one is its index in open and enabled, and 0 in current means no
// context.
constexpr uintptr_t kDigitizing = 1, kRelative = 2;
// When packets are not fetched the oldest are dropped beyond this number, and asking for a dropped
// serial finds nothing.
constexpr size_t kQueueMax = 512;

// Both forms are worked out when the packet arrives; the context handle given to QxPD_getEvent
// picks one of them.
struct TQueued {
  uint32_t serial;
  TPacket abs, rel;
};

struct TDevice {
  std::mutex m;
  bool initialised = false;
  int32_t kind = 0;
  bool open[2] = {false, false};
  bool enabled[2] = {false, false};
  uintptr_t current = 0;
  uintptr_t window = 0;
  std::vector<TCursor> cursors;
  size_t next = 0;
  std::deque<TQueued> queue;
  uint32_t serial = 0;
  // Buttons already reported, which can lag behind the source while several changes are sent one
  // by one.
  uint32_t prevButtons = 0;
  int32_t lastX = 0, lastY = 0;
  int32_t extX = 0, extY = 0;
  const TabletSource* source = nullptr;
  // The source that initPD opened, kept apart from source so that deinitPD closes the right one
  // after setTabletSourcePD has set another.
  const TabletSource* opened = nullptr;
  TabletPacketSink sink = nullptr;
  std::string error;
};

TDevice& Dev() {
  static TDevice d;
  return d;
}

struct TAppObject {
  std::string name = "libtabletdev.so";
};
TAppObject* gApp = nullptr;

}  // namespace

TD_EXPORT void setPacketSinkPD(TabletPacketSink sink) {
  std::lock_guard<std::mutex> l(Dev().m);
  Dev().sink = sink;
}

TD_EXPORT void setTabletSourcePD(const TabletSource* source) {
  std::lock_guard<std::mutex> l(Dev().m);
  Dev().source = source;
}

TD_EXPORT void lastErrorPD(char* buf, int32_t cap) {
  if (!buf || cap <= 0) return;
  std::lock_guard<std::mutex> l(Dev().m);
  // strncpy writes no zero when the text fills the space, so the last byte is set separately.
  std::strncpy(buf, Dev().error.c_str(), size_t(cap - 1));
  buf[cap - 1] = 0;
}

TD_EXPORT int32_t initPD(uintptr_t window) {
  TDevice& d = Dev();
  const TabletSource* src;
  {
    std::lock_guard<std::mutex> l(d.m);
    d.initialised = true;
    d.window = window;
    d.error.clear();
    src = d.source ? d.source : XiTabletSource();
  }
  int32_t ex = 0, ey = 0;
  // Opened without the lock, since a source that pushed a packet from inside open would otherwise
  // wait for itself.
  if (!src || !src->open(src->user, &ex, &ey)) {
    std::lock_guard<std::mutex> l(d.m);
    d.error = "no tablet device found";
    return 0;
  }
  std::lock_guard<std::mutex> l(d.m);
  d.opened = src;
  d.extX = ex, d.extY = ey;
  d.open[0] = d.open[1] = true;
  d.enabled[0] = d.enabled[1] = true;
  // Buttons held down at this moment are therefore reported as pressed by the first packets.
  d.prevButtons = 0;
  d.queue.clear();
  d.kind = 0;
  d.current = kDigitizing;
  d.cursors.resize(d.cursors.size() + 5);
  d.next = 0;
  return 1;
}

TD_EXPORT void deinitPD() {
  TDevice& d = Dev();
  const TabletSource* src = nullptr;
  {
    std::lock_guard<std::mutex> l(d.m);
    if (!d.initialised) return;
    d.initialised = false;
    d.open[0] = d.open[1] = false;
    d.enabled[0] = d.enabled[1] = false;
    d.current = 0;
    d.queue.clear();
    src = d.opened;
    d.opened = nullptr;
  }
  if (src) src->close(src->user);  // outside the lock: its reader may be pushing
}

TD_EXPORT void switchContextPD(int32_t kind) {
  TDevice& d = Dev();
  std::lock_guard<std::mutex> l(d.m);
  d.kind = kind;
  if (kind == 2) {
    // The current context stays set, but with both disabled the packets are dropped on arrival
    // until another kind is chosen.
    d.enabled[0] = d.enabled[1] = false;
    return;
  }
  d.current = kind == 1 ? kRelative : kDigitizing;
  for (int i = 0; i < 2; ++i) d.enabled[i] = d.open[i];
}

TD_EXPORT void getOutExtPD(int32_t* xExtent, int32_t* yExtent) {
  std::lock_guard<std::mutex> l(Dev().m);
  if (xExtent) *xExtent = Dev().extX;
  if (yExtent) *yExtent = Dev().extY;
}

TD_EXPORT void tabletPushPacketPD(uint32_t buttons, int32_t x, int32_t y) {
  TDevice& d = Dev();
  TabletPacketSink sink;
  uintptr_t window, ctx;
  uint32_t serial;
  {
    std::lock_guard<std::mutex> l(d.m);
    // The test for 0 has to come before the index, which is current - 1.
    if (!d.initialised || !d.current || !d.enabled[d.current - 1]) return;
    const uint32_t changed = buttons ^ d.prevButtons;
    uint32_t number = 0, transition = 0;
    if (changed) {
      // Takes the lowest changed button. Going from 0 to 5, bits 0 and 2 change: this packet
      // reports button 0 pressed, word 0x20000, and the next call button 2, word 0x20002.
      // Releasing button 2 alone gives 0x10002.
      number = uint32_t(__builtin_ctz(changed));
      transition = (buttons >> number) & 1 ? 2 : 1;
      d.prevButtons ^= 1u << number;  // one transition per packet
    } else if (buttons) {
      number = uint32_t(__builtin_ctz(buttons));
    }
    const uint32_t word = (transition << 16) | (number & 0xFFFF);
    TQueued q{++d.serial, {word, x, y}, {word, x - d.lastX, y - d.lastY}};
    d.lastX = x, d.lastY = y;
    d.queue.push_back(q);
    while (d.queue.size() > kQueueMax) d.queue.pop_front();
    // Copied under the lock for the call below, during which the sink may fetch the packet through
    // QxPD_getEvent.
    sink = d.sink, window = d.window, ctx = d.current, serial = q.serial;
  }
  if (sink) sink(window, serial, ctx);
  // A second change in the same packet goes out as a packet of its own.
  std::unique_lock<std::mutex> l(d.m);
  const bool more = d.initialised && (buttons ^ d.prevButtons);
  l.unlock();
  // Each pass settles one bit of prevButtons, so the calls come to an end. The position is the
  // same, so the relative form of the extra packet is 0, 0 unless another packet came between.
  if (more) tabletPushPacketPD(buttons, x, y);
}

TD_EXPORT int32_t QxPD_getEvent(int32_t* slot, uint32_t wParam, uintptr_t lParam) {
  TDevice& d = Dev();
  std::lock_guard<std::mutex> l(d.m);
  if (d.cursors.empty()) {
    if (slot) *slot = 0;
    return 0;
  }
  if (d.next >= d.cursors.size()) d.next = 0;
  // The slot advances even when no packet is found; the record then keeps what it held before.
  const size_t s = d.next++;
  if (slot) *slot = int32_t(s);
  if (lParam != kDigitizing && lParam != kRelative) return 0;
  for (auto it = d.queue.begin(); it != d.queue.end(); ++it) {
    if (it->serial != wParam) continue;
    const TPacket& p = lParam == kDigitizing ? it->abs : it->rel;
    const uint32_t t = p.buttons >> 16;
    TCursor& c = d.cursors[s];
    c.transition = t == 1 || t == 2 ? int32_t(t) : 0;
    c.button = int32_t(p.buttons & 0xFFFF);
    c.x = p.x, c.y = p.y, c.z = 0;
    // A packet can be fetched once, in one of its two forms. The reference p is not used after
    // this.
    d.queue.erase(it);
    return 1;
  }
  return 0;
}

namespace {
// The caller must hold the lock, also while it uses the pointer, because initPD resizes the vector
// and can move the records.
const TCursor* At(int32_t slot) {
  TDevice& d = Dev();
  return slot >= 0 && size_t(slot) < d.cursors.size() ? &d.cursors[size_t(slot)] : nullptr;
}
}  // namespace

TD_EXPORT int32_t QxPD_getXPosition(int32_t slot) {
  std::lock_guard<std::mutex> l(Dev().m);
  const TCursor* c = At(slot);
  return c ? c->x : 0;
}
TD_EXPORT int32_t QxPD_getYPosition(int32_t slot) {
  std::lock_guard<std::mutex> l(Dev().m);
  const TCursor* c = At(slot);
  return c ? c->y : 0;
}
TD_EXPORT int32_t QxPD_getZPosition(int32_t slot) {
  std::lock_guard<std::mutex> l(Dev().m);
  const TCursor* c = At(slot);
  return c ? c->z : 0;
}
TD_EXPORT int32_t QxPD_getButtonNumber(int32_t slot) {
  std::lock_guard<std::mutex> l(Dev().m);
  const TCursor* c = At(slot);
  return c ? c->button : 0;
}
TD_EXPORT int32_t QxPD_isButtonPressed(int32_t slot) {
  std::lock_guard<std::mutex> l(Dev().m);
  const TCursor* c = At(slot);
  // Counts a transition either way; the two functions below tell press from release.
  return c && (c->transition == 1 || c->transition == 2);
}
TD_EXPORT int32_t QxPD_isButtonDown(int32_t slot) {
  std::lock_guard<std::mutex> l(Dev().m);
  const TCursor* c = At(slot);
  return c && c->transition == 2;
}
TD_EXPORT int32_t QxPD_isButtonUp(int32_t slot) {
  std::lock_guard<std::mutex> l(Dev().m);
  const TCursor* c = At(slot);
  return c && c->transition == 1;
}

// The stream entries accept their arguments and write nothing.
TD_EXPORT void QxStream_print(const char*) {}
TD_EXPORT void QxStream_write(const char*) {}
TD_EXPORT void QxStream_writeInteger4(int32_t) {}
TD_EXPORT void QxStream_writeFloat(float) {}

TD_EXPORT void* openPtDev() {
  // Repeated opens return the same object until closePtDev deletes it; the next open then makes a
  // new one.
  if (!gApp) gApp = new TAppObject;
  return gApp;
}
TD_EXPORT void closePtDev() {
  delete gApp;
  gApp = nullptr;
}
