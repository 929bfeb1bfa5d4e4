// The overview window's state, settings and device requests.
#include "shell/overview.h"

#include <cstring>
#include <new>

#include "shell/gdtcall.h"
#include "shell/stationcfg.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "platform/text/inifile.h"

namespace {

// Keeps one on flag and one rectangle in gState, trades them with the configuration file and packs
// them into 16-bit buffers for gDevice. OverviewAlloc has to run first, since loading, saving and
// the device requests do nothing while gState is null. Open, update and refresh share one path:
// the stored rectangle is fitted into screen area 0 and sent, then the rectangle the device
// answers is fitted and stored. Loading the settings leaves the overview off; OverviewOpen reads
// the on switch itself and keeps it only when the device accepts.
TOverviewState* gState = nullptr;
IOverviewDevice* gDevice = nullptr;

constexpr const char* kKeyOn = "BIRDEYE";
constexpr const char* kKeys[4] = {"BIRDEYE_LEFT", "BIRDEYE_BOTTOM", "BIRDEYE_RIGHT", "BIRDEYE_TOP"};

// Other negative values are no failure here: -2, for example, passes and is left to the caller to
// judge.
bool Failure(int32_t status) { return status == -1 || status == -1000 || status == -1001; }

// Absent device: the request is not sent and answers as a failure.
bool Send(int16_t function, int16_t* buf, int32_t bytes, int32_t& status) {
  if (!gDevice) return false;
  status = gDevice->OverviewRequest(function, buf, bytes);
  return true;
}

// Without KernelGlobals the area is all zeros; no rectangle with left < right fits into it, so
// OverviewRectInside then answers false.
TScreenArea Area(int i) {
  return KernelGlobals ? KernelGlobals->ScreenAreas[i] : TScreenArea{0, 0, 0, 0};
}

void PutRect(int16_t* at, const TScreenArea& a) {
  at[0] = a.x1, at[1] = a.y1, at[2] = a.x2, at[3] = a.y2;
}

// Needs gState, which the callers check first. The state's own members go in by reference, so the
// stored rectangle is corrected before it is sent and stays corrected even if the request fails.
void PutOwnRect(int16_t* at) {
  OverviewFitAndSet(gState->left, gState->bottom, gState->right, gState->top);
  at[0] = gState->left, at[1] = gState->bottom, at[2] = gState->right, at[3] = gState->top;
}

void TakeRect(int16_t* at) {
  int16_t l = at[0], b = at[1], r = at[2], t = at[3];
  OverviewFitAndSet(l, b, r, t);
}

int16_t gColourSets[2][4] = {{0, 15, 0, 15}, {15, 0, 15, 0}};

}  // namespace

int16_t (&OverviewColourSets())[2][4] { return gColourSets; }

void OverviewDeviceSet(IOverviewDevice* device) { gDevice = device; }

TOverviewState* Overview() { return gState; }

bool OverviewAlloc() {
  // Dropping an earlier state first lets a repeated call start from zeros without a leak; pointers
  // taken from Overview() before that are dangling afterwards.
  OverviewFree();
  gState = new (std::nothrow) TOverviewState{};
  return gState != nullptr;
}

void OverviewFree() {
  delete gState;
  gState = nullptr;
}

bool Gdt3DeviceAbsent() { return gState == nullptr; }

bool OverviewRectInside(int16_t left, int16_t bottom, int16_t right, int16_t top) {
  const TScreenArea a = Area(0);
  return left >= a.x1 && bottom >= a.y1 && right <= a.x2 && top <= a.y2 && left < right && bottom < top;
}

void OverviewRectFit(int16_t& left, int16_t& bottom, int16_t& right, int16_t& top) {
  const TScreenArea a = Area(0);
  // The rectangle moves as a whole and keeps its size: first up to the lower limits, then back
  // from the upper ones. With area 0 spanning x 0 to 1000, 950..1050 becomes 900..1000.
  int dx = left < a.x1 ? a.x1 - left : 0, dy = bottom < a.y1 ? a.y1 - bottom : 0;
  left = int16_t(left + dx), right = int16_t(right + dx), bottom = int16_t(bottom + dy), top = int16_t(top + dy);
  dx = right > a.x2 ? a.x2 - right : 0, dy = top > a.y2 ? a.y2 - top : 0;
  left = int16_t(left + dx), right = int16_t(right + dx), bottom = int16_t(bottom + dy), top = int16_t(top + dy);
  // Moving cannot help a rectangle larger than the area or one whose edges are equal or crossed;
  // those are replaced below.
  if (OverviewRectInside(left, bottom, right, top)) return;
  const TScreenArea m = Area(1);
  const int w = m.x2 - m.x1, h = m.y2 - m.y1;
  // A small rectangle around half the width and height of screen area 1: 1000 by 800 gives left
  // 480, bottom 384, right 521, top 417. The + 1 keeps right above left and top above bottom even
  // for an area of zero size.
  left = int16_t(int(double(w) / 2 - double(w) / 50));
  bottom = int16_t(int(double(h) / 2 - double(h) / 50));
  right = int16_t(int(double(w) / 2 + double(w) / 50) + 1);
  top = int16_t(int(double(h) / 2 + double(h) / 50) + 1);
}

// The corners are copies, so a correction made here reaches gState but not the caller;
// OverviewFitAndSet hands it back as well.
void OverviewSetRect(int16_t left, int16_t bottom, int16_t right, int16_t top) {
  if (Gdt3DeviceAbsent()) return;
  if (!OverviewRectInside(left, bottom, right, top)) OverviewRectFit(left, bottom, right, top);
  gState->left = left, gState->bottom = bottom, gState->right = right, gState->top = top;
}

void OverviewFitAndSet(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  if (Gdt3DeviceAbsent()) return;
  if (!OverviewRectInside(x1, y1, x2, y2)) OverviewRectFit(x1, y1, x2, y2);
  OverviewSetRect(x1, y1, x2, y2);
}

void OverviewLoadSettings() {
  if (Gdt3DeviceAbsent()) return;
  gState->on = 0;
  int16_t v[4] = {1, 1, 10, 10};
  int read = 0;
  TIniHandle ini;
  if (CfgFileOpen(ini)) {
    for (int i = 0; i < 4; ++i) {
      int16_t x = 0;
      if (CfgReadRootInt(*ini, kKeys[i], x) == 0) {
        v[i] = x;
        ++read;
      }
    }
    IniClose(ini);
  }
  // A complete set is stored as read; the fit comes later, in PutOwnRect, before the values go to
  // the device.
  if (read == 4) {
    gState->left = v[0], gState->bottom = v[1], gState->right = v[2], gState->top = v[3];
    return;
  }
  // A missing key leaves its default among the values read. If just left = 500 was stored, right
  // stays 10, and in an area from 0 to 1000 the crossed edges lead to the replacement rectangle.
  OverviewRectFit(v[0], v[1], v[2], v[3]);
  gState->left = v[0], gState->bottom = v[1], gState->right = v[2], gState->top = v[3];
}

void OverviewSaveSettings() {
  if (Gdt3DeviceAbsent()) return;
  TIniHandle ini;
  if (CfgFileOpen(ini)) {
    CfgWriteRootBool(*ini, kKeyOn, gState->on != 0);
    const int16_t v[4] = {gState->left, gState->bottom, gState->right, gState->top};
    for (int i = 0; i < 4; ++i) CfgWriteRootInt(*ini, kKeys[i], v[i]);
    IniClose(ini);
  }
  OverviewProbe();
}

bool OverviewShown() { return gState && gState->on; }

bool OverviewHit(int16_t x, int16_t y) {
  if (!OverviewShown()) return false;
  const TOverviewState& s = *gState;
  // Borders count as hits, so without this test the empty rectangle 0, 0, 0, 0 would be hit at
  // point 0, 0.
  if (s.left >= s.right || s.bottom >= s.top) return false;
  return x >= s.left && x <= s.right && y >= s.bottom && y <= s.top;
}

bool OverviewOpen() {
  if (Gdt3DeviceAbsent()) return false;
  bool on = false;
  TIniHandle ini;
  if (CfgFileOpen(ini)) {
    if (CfgReadRootBool(*ini, kKeyOn, on) != 0) on = false;
    IniClose(ini);
  }
  gState->on = on;
  int16_t buf[15] = {};
  const bool set1 = KernelGlobals && KernelGlobals->ColourScheme;
  // With the table's initial values, a set ColourScheme picks row 0 and sends 0 and 15; otherwise
  // row 1 sends 15 and 0.
  const int16_t* set = OverviewColourSets()[set1 ? 0 : 1];
  buf[0] = set[2], buf[1] = set[3];  // the third and fourth value of the set
  PutRect(buf + 2, GdtState().active);
  PutRect(buf + 6, Area(2));
  PutOwnRect(buf + 10);
  buf[14] = on ? 1 : 0;
  int32_t status = -1;
  // Stricter than the other requests: a positive status also counts as refused and turns the
  // overview off.
  bool ok = Send(1, buf, 30, status) && status == 0;
  if (ok) TakeRect(buf + 10);
  if (!ok) gState->on = 0;
  return ok;
}

bool OverviewProbe() {
  if (Gdt3DeviceAbsent()) return false;
  int16_t buf[1] = {};
  int32_t status = -1;
  return Send(5, buf, 2, status) && !Failure(status);
}

bool OverviewUpdate() {
  if (Gdt3DeviceAbsent()) return false;
  int16_t buf[13] = {};
  PutRect(buf, GdtState().active);
  PutRect(buf + 4, Area(2));
  PutOwnRect(buf + 8);
  int32_t status = -1;
  if (!Send(2, buf, 26, status) || Failure(status)) return false;
  TakeRect(buf + 8);
  return true;
}

bool OverviewRefresh() {
  if (Gdt3DeviceAbsent()) return false;
  int16_t buf[13] = {};
  PutRect(buf, GdtState().active);
  // Slots 4 to 7 stay zero so that the rectangle keeps the position it has in OverviewUpdate.
  PutOwnRect(buf + 8);
  int32_t status = -1;
  if (!Send(6, buf, 26, status) || Failure(status)) return false;
  TakeRect(buf + 8);
  return true;
}

bool OverviewQuery(bool& on) {
  on = false;
  if (Gdt3DeviceAbsent()) return false;
  int16_t buf[13] = {};
  int32_t status = -1;
  if (!Send(4, buf, 26, status) || Failure(status)) return false;
  // Stored without a fit and before the status is judged: a status of 2 changes the rectangle
  // although the call answers false.
  gState->left = buf[8], gState->bottom = buf[9], gState->right = buf[10], gState->top = buf[11];
  if (status == 0 || status == 1) {
    gState->on = uint8_t(status);
    on = status == 1;
    return true;
  }
  return false;
}

bool OverviewPoll(int16_t a, int16_t b, int16_t c, TOverviewPoll& out) {
  out = TOverviewPoll{};
  if (Gdt3DeviceAbsent()) return false;
  // a, two further values (0), b, c, then the answer: two corner pairs,
  // three words and two counts.
  int16_t buf[14] = {a, 0, 0, b, c};
  int32_t status = -1;
  if (!Send(3, buf, 28, status) || Failure(status)) return false;
  // Status 0 and unlisted values end in the default branch: the call answers false and out stays
  // cleared.
  switch (status) {
    case 1:
      out.flags[0] = 1;
      ScreenToWorld(buf[5], buf[6], out.corner1.x, out.corner1.y);
      ScreenToWorld(buf[7], buf[8], out.corner2.x, out.corner2.y);
      break;
    case 2: out.flags[1] = 1; break;
    case 3: out.flags[2] = 1; break;
    case 16: out.flags[3] = 1; break;
    case 32:
      out.flags[4] = 1;
      // The three words fill slots 9 to 11, between the corners in 5 to 8 and the counts in 12 and
      // 13.
      std::memcpy(out.words, buf + 9, sizeof out.words);
      break;
    case 48: out.flags[5] = 1; break;
    default: return false;
  }
  for (int i = 0; i < 2; ++i)
    if (buf[12 + i] > 0) out.counts[i] = buf[12 + i];
  return true;
}

void OverviewPollDiscard(int16_t x, int16_t y) {
  TOverviewPoll drop;
  OverviewPoll(x, y, 0, drop);
}
