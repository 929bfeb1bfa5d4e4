// The XInput2 tablet device as a tablet source.

#include "libs/tabletdev/xisource.h"

#ifdef TABLETDEV_HAVE_XI2

#include "platform/text/codepage.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Turns the X server's stylus events into calls of tabletPushPacketPD. OpenXi connects, picks a
// device, selects its events and starts a thread in Read, which passes each event to Handle;
// CloseXi ends the thread and then the connection. All of them work on the one gTablet, whose
// fields belong to the reader while it runs, apart from the atomic stop flag.
struct TXiTablet {
  Display* dpy = nullptr;
  int opcode = 0;
  int device = -1;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  // Buttons and position are kept between events, since an event reports only what changed while a
  // packet carries the full state.
  uint32_t buttons = 0;
  int32_t x = 0, y = 0;
  std::atomic<bool> stop{false};
  std::thread reader;
};

TXiTablet gTablet;

bool LooksLikeTablet(const char* name) {
  // Device names of the X server: ASCII words.
  const std::string n = plat::LowerText(plat::kAsciiCase, name ? name : "");
  // The space before "pen", or its place at the start, keeps words such as "open" from matching.
  return n.find("tablet") != std::string::npos || n.find("stylus") != std::string::npos ||
         n.find(" pen") != std::string::npos || n.rfind("pen", 0) == 0;
}

// The first slave pointer named like a tablet with absolute x and y axes.
bool FindDevice(TXiTablet& t) {
  int n = 0;
  XIDeviceInfo* info = XIQueryDevice(t.dpy, XIAllDevices, &n);
  for (int i = 0; i < n && t.device < 0; ++i) {
    const XIDeviceInfo& d = info[i];
    if (d.use != XISlavePointer || !LooksLikeTablet(d.name)) continue;
    bool hx = false, hy = false;
    for (int c = 0; c < d.num_classes; ++c) {
      if (d.classes[c]->type != XIValuatorClass) continue;
      const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(d.classes[c]);
      if (v->mode != XIModeAbsolute) continue;
      if (v->number == 0) hx = true, t.minX = v->min, t.maxX = v->max;
      if (v->number == 1) hy = true, t.minY = v->min, t.maxY = v->max;
    }
    // Both axes are required, so the ranges a rejected device may have left in t are overwritten
    // by the accepted one.
    if (hx && hy) t.device = d.deviceid;
  }
  if (info) XIFreeDeviceInfo(info);
  return t.device >= 0;
}

void Handle(TXiTablet& t, const XIDeviceEvent* e) {
  const double* v = e->valuators.values;
  for (int bit = 0; bit < e->valuators.mask_len * 8 && bit < 2; ++bit) {
    if (!XIMaskIsSet(e->valuators.mask, bit)) continue;
    // The values are packed: only axes set in the mask have one, so the pointer advances only for
    // those. With axis 1 alone set, its value is the first.
    const double val = *v++;
    if (bit == 0) t.x = int32_t(val - t.minX);
    else t.y = int32_t((t.maxY - t.minY) - (val - t.minY));  // the tablet counts upwards
  }
  // X counts buttons from 1, so button 3 sets bit 2 (mask 4); the range check keeps the shift
  // within 32 bits.
  if (e->evtype == XI_ButtonPress && e->detail >= 1 && e->detail <= 32) t.buttons |= 1u << (e->detail - 1);
  if (e->evtype == XI_ButtonRelease && e->detail >= 1 && e->detail <= 32) t.buttons &= ~(1u << (e->detail - 1));
  tabletPushPacketPD(t.buttons, t.x, t.y);
}

void Read(TXiTablet* t) {
  while (!t->stop) {
    // XPending avoids blocking in XNextEvent, so a stop request is noticed after one short sleep
    // at most.
    while (!t->stop && XPending(t->dpy)) {
      XEvent ev;
      XNextEvent(t->dpy, &ev);
      if (ev.xcookie.type != GenericEvent || ev.xcookie.extension != t->opcode) continue;
      if (!XGetEventData(t->dpy, &ev.xcookie)) continue;
      Handle(*t, static_cast<const XIDeviceEvent*>(ev.xcookie.data));
      XFreeEventData(t->dpy, &ev.xcookie);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void CloseXi(void*) {
  TXiTablet& t = gTablet;
  t.stop = true;
  // The reader uses the connection, so it must have ended before the display is closed.
  if (t.reader.joinable()) t.reader.join();
  if (t.dpy) XCloseDisplay(t.dpy);
  t.dpy = nullptr;
  t.device = -1;
}

int32_t OpenXi(void*, int32_t* ex, int32_t* ey) {
  TXiTablet& t = gTablet;
  // Ends an earlier session first: assigning to a thread object that is still joinable would
  // terminate the program. It also resets device to -1, which FindDevice's loop needs to start.
  CloseXi(nullptr);
  t.dpy = XOpenDisplay(nullptr);
  if (!t.dpy) return 0;
  int ev = 0, err = 0, major = 2, minor = 0;
  if (!XQueryExtension(t.dpy, "XInputExtension", &t.opcode, &ev, &err) ||
      XIQueryVersion(t.dpy, &major, &minor) != Success || !FindDevice(t)) {
    CloseXi(nullptr);
    return 0;
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
  XIEventMask mask{t.device, int(sizeof bits), bits};
  XISetMask(bits, XI_Motion);
  XISetMask(bits, XI_ButtonPress);
  XISetMask(bits, XI_ButtonRelease);
  XISelectEvents(t.dpy, DefaultRootWindow(t.dpy), &mask, 1);
  XFlush(t.dpy);
  *ex = int32_t(t.maxX - t.minX);
  *ey = int32_t(t.maxY - t.minY);
  t.buttons = 0;
  t.stop = false;
  // Started last, so the thread sees every field already set.
  t.reader = std::thread(Read, &t);
  return 1;
}

const TabletSource kXiSource{nullptr, &OpenXi, &CloseXi};

}  // namespace

const TabletSource* XiTabletSource() { return &kXiSource; }

#else

const TabletSource* XiTabletSource() { return nullptr; }

#endif
