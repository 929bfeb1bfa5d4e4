// The pixel-zoom window and its rectangle command.

#include "pictures/pixzoom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/screenport.h"
#include "pictures/placecmd.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

namespace {

// Keeps, draws and places a square magnifier window on the drawing area. Load and save move its
// record from and to a station file. Corners dragged with the command go through PixelZoomSetRect
// at once, those from the file when PixelZoomRevalidate is called. The background is saved before
// the window is drawn, and has to be restored or discarded before another can be saved, because a
// buffer that is not empty counts as a kept screen.
constexpr int16_t kDefLeft = 150, kDefBottom = 120, kDefRight = 250, kDefTop = 220;
constexpr int kSizeLimit = 340;
constexpr const char* kRoot = "ROOT";

// A whole number with blanks after it passes, "12a" does not. The range is that of int16_t, to
// which the callers cast: 40000 is refused instead of wrapping. On failure v keeps its value.
bool ReadInt(plat::IniFile& ini, const char* key, int& v) {
  const std::string s = ini.ReadString(kRoot, key, "");
  if (s.empty()) return false;
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (!end || *end || n < -32768 || n > 32767) return false;
  v = int(n);
  return true;
}

}  // namespace

PixelZoomRec& PixelZoom() {
  static PixelZoomRec z;
  return z;
}

void PixelZoomLoad(PixelZoomRec& z, const std::string& stationFile) {
  z = PixelZoomRec{};
  z.sizeLimit = true;
  plat::IniFile ini(stationFile);
  int v[4];
  const char* keys[4] = {"PIXELZOOM_LEFT", "PIXELZOOM_BOTTOM", "PIXELZOOM_RIGHT", "PIXELZOOM_TOP"};
  // One missing or unreadable corner gives up the rest of the file, scale and on-switch included,
  // so corners from the file do not mix with default ones. The corners are not checked against the
  // screen here; that takes PixelZoomRevalidate.
  for (int i = 0; i < 4; ++i)
    if (!ReadInt(ini, keys[i], v[i])) return;  // the defaults, scale 1, off
  z.left = int16_t(v[0]), z.bottom = int16_t(v[1]), z.right = int16_t(v[2]), z.top = int16_t(v[3]);
  int scale;
  z.zoomScale = int16_t(ReadInt(ini, "PIXELZOOM_ZOOMSCALE", scale) ? scale : 1);
  std::string on = ini.ReadString(kRoot, "PIXELZOOM_ON", "FALSE");
  on = plat::UpperText(plat::kAsciiCase, on);
  z.on = on == "TRUE";
}

bool PixelZoomSave(const PixelZoomRec& z, const std::string& stationFile) {
  plat::IniFile ini(stationFile);
  bool ok = ini.WriteString(kRoot, "PIXELZOOM_LEFT", std::to_string(z.left));
  // The write stands before && ok, so the remaining keys are still tried after one has failed.
  ok = ini.WriteString(kRoot, "PIXELZOOM_BOTTOM", std::to_string(z.bottom)) && ok;
  ok = ini.WriteString(kRoot, "PIXELZOOM_RIGHT", std::to_string(z.right)) && ok;
  ok = ini.WriteString(kRoot, "PIXELZOOM_TOP", std::to_string(z.top)) && ok;
  ok = ini.WriteString(kRoot, "PIXELZOOM_ZOOMSCALE", std::to_string(z.zoomScale)) && ok;
  ok = ini.WriteString(kRoot, "PIXELZOOM_ON", z.on ? "TRUE" : "FALSE") && ok;
  return ok;
}

void PixelZoomSetRect(PixelZoomRec& z, int l, int b, int r, int t, int screenWidth, int screenHeight) {
  if (!(0 <= l && l < r && r <= screenWidth && 0 <= b && b < t && t <= screenHeight))
    l = kDefLeft, b = kDefBottom, r = kDefRight, t = kDefTop;
  if (z.sizeLimit) {
    // The limit leaves a side of at most 339: l = 100, r = 500 becomes r = 439.
    if (r - l >= kSizeLimit) r = l + kSizeLimit - 1;
    if (t - b >= kSizeLimit) t = b + kSizeLimit - 1;
  }
  // The longer side shrinks, from the right or the top, so a rectangle inside the screen stays
  // inside: 339 by 100 at l = 100 ends at r = 200.
  if (r - l < t - b) t = b + (r - l);
  else r = l + (t - b);
  z.left = int16_t(l), z.bottom = int16_t(b), z.right = int16_t(r), z.top = int16_t(t);
}

void PixelZoomRevalidate(PixelZoomRec& z, int screenWidth, int screenHeight) {
  PixelZoomSetRect(z, z.left, z.bottom, z.right, z.top, screenWidth, screenHeight);
}

void PixelZoomDraw(IScreenPort& port, int16_t px, int16_t py, PixelZoomRec& z, int16_t frameColour,
                   int16_t cursorColour) {
  const int s = std::min<int>(z.zoomScale, kPixelZoomMaxScale);
  if (s < 1) return;
  const int w = z.right - z.left, h = z.top - z.bottom;
  if (w <= 0 || h <= 0) return;
  port.Box(int16_t(z.left - 1), int16_t(z.bottom - 1), int16_t(z.right + 1), int16_t(z.top + 1), frameColour);
  port.Box(int16_t(z.left - 2), int16_t(z.bottom - 2), int16_t(z.right + 2), int16_t(z.top + 2), frameColour);
  int16_t aw = 0, ah = 0;
  port.AreaSize(aw, ah);
  // The source pixels, read whole before anything is drawn over them.
  const int cw = (w + s - 1) / s, ch = (h + s - 1) / s;
  // Puts the pointer's pixel in the middle cell, for odd and even counts alike: w = 100 and s = 8
  // give cw = 13, px = 200 gives sx0 = 194, and cell 13 / 2 = 6 is pixel 200.
  const int sx0 = px - cw / 2, sy0 = py - ch / 2;
  std::vector<uint8_t> src(size_t(cw) * size_t(ch), 0);
  const int vx0 = std::max(0, sx0), vx1 = std::min<int>(aw - 1, sx0 + cw - 1);
  std::vector<uint8_t> row(size_t(std::max(0, vx1 - vx0 + 1)));
  for (int j = 0; j < ch && vx0 <= vx1; ++j) {
    const int sy = sy0 + j;
    if (sy < 0 || sy >= ah) continue;
    port.GetBits(int16_t(vx0), int16_t(sy), int16_t(vx1), int16_t(sy), row.data());
    // A row cut at the left edge of the area lands further right in src: sx0 = -4 gives vx0 = 0
    // and an offset of 4; the cells before it keep colour 0.
    std::copy(row.begin(), row.end(), src.begin() + std::ptrdiff_t(j * cw + (vx0 - sx0)));
  }
  const int midCol = cw / 2, midRow = ch / 2;
  std::vector<uint8_t> out(static_cast<size_t>(w));
  for (int j = 0; j < h; ++j) {
    const int sj = j / s;
    for (int i = 0; i < w; ++i) {
      const int si = i / s;
      // The cross-hair takes whole cells, so it is s pixels thick.
      out[size_t(i)] = si == midCol || sj == midRow ? uint8_t(cursorColour) : src[size_t(sj * cw + si)];
    }
    const int16_t y = int16_t(z.bottom + j);
    port.PutBits(z.left, y, int16_t(z.right - 1), y, out.data());
  }
}

void PixelZoomSaveBackground(IScreenPort& port, PixelZoomRec& z) {
  // A second call while something is kept must not read the screen again, or it could store the
  // magnifier's own pixels as background.
  if (!z.background.empty()) return;
  // The margin of 2 takes in both frames that PixelZoomDraw puts around the window.
  const int l = z.left - 2, b = z.bottom - 2, r = z.right + 2, t = z.top + 2;
  const size_t w = size_t(r - l + 1), h = size_t(t - b + 1);
  z.background.assign(w * h, 0);
  for (size_t j = 0; j < h; ++j) {
    const int16_t y = int16_t(t - int(j));
    port.GetBits(int16_t(l), y, int16_t(r), y, z.background.data() + j * w);
  }
  // The rectangle is kept with the pixels, as restoring needs the old place even after the window
  // has been given new corners.
  z.bgLeft = int16_t(l), z.bgBottom = int16_t(b), z.bgRight = int16_t(r), z.bgTop = int16_t(t);
}

void PixelZoomRestoreBackground(IScreenPort& port, PixelZoomRec& z) {
  if (z.background.empty()) return;
  const size_t w = size_t(z.bgRight - z.bgLeft + 1);
  for (int y = z.bgTop, j = 0; y >= z.bgBottom; --y, ++j)
    port.PutBits(z.bgLeft, int16_t(y), z.bgRight, int16_t(y), z.background.data() + size_t(j) * w);
  PixelZoomDiscardBackground(z);
}

void PixelZoomDiscardBackground(PixelZoomRec& z) {
  z.background.clear();
  z.background.shrink_to_fit();
}

// ---- 1094 -----------------------------------------------------------------------------

namespace {

constexpr int16_t kMenuPixelZoom = 805, kMsgExit = 3480, kPromptFirst = 2095, kPromptSecond = 2096;
constexpr int16_t kKeyExit = 349;

struct TZoomRectState {
  int32_t state;
  uint8_t entered;
  float x1, y1, x2, y2;
  int32_t left, top, right, bottom;
  TPointArgRec point;
};

int16_t Ask(TZoomRectState& s, int32_t state) {
  s.state = state;
  ShowMenuName(kMenuPixelZoom);
  ClearFunctionKeys();
  SetFunctionKeyMsg(20, kMsgExit, true);
  PictureCommandPrompt(state == 10 ? kPromptFirst : kPromptSecond);
  int16_t r = kResultDone;
  CallGetPoint(5, s.point, r);
  return r;
}

// Both corners to a square at the drag's left and top edges.
void Place(TZoomRectState& s) {
  s.left = int32_t(std::lround(std::min(s.x1, s.x2))), s.right = int32_t(std::lround(std::max(s.x1, s.x2)));
  s.bottom = int32_t(std::lround(std::min(s.y1, s.y2))), s.top = int32_t(std::lround(std::max(s.y1, s.y2)));
  const int32_t w = s.right - s.left, h = s.top - s.bottom;
  // With corners (100, 300) and (300, 250), w = 200 and h = 50, so right becomes 150. Two clicks
  // on one pixel give an empty square, for which PixelZoomSetRect takes the default rectangle.
  if (w >= h) s.right = s.left + h;
  else s.bottom = s.top - w;
  int16_t aw = 0, ah = 0;
  ScreenPort().AreaSize(aw, ah);
  PixelZoomRec& z = PixelZoom();
  // The kept pixels belong to the old place; they are dropped, not drawn back.
  PixelZoomDiscardBackground(z);
  PixelZoomSetRect(z, s.left, s.bottom, s.right, s.top, aw, ah);
}

}  // namespace

int16_t CmdPixelZoomRect(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TZoomRectState> kPrompts{
      [](TZoomRectState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.entered = 1;
        return Ask(s, 10);
      },
      [](TZoomRectState& s) -> int16_t {
        const bool point = s.point.resultKind == 0;
        if (s.state == 10) {
          if (!point) {
            if (s.point.keyCode == kKeyExit) {
              s.state = 0;
              return kResultDone;
            }
            return Ask(s, 10);
          }
          WorldToScreen(s.point.point.x, s.point.point.y, s.x1, s.y1);
          return Ask(s, 20);
        }
        if (s.state == 20) {
          // The exit key steps back to the first corner here; there it ends the command.
          if (!point) return Ask(s, s.point.keyCode == kKeyExit ? 10 : 20);
          WorldToScreen(s.point.point.x, s.point.point.y, s.x2, s.y2);
          Place(s);
          return Ask(s, 10);
        }
        return kResultDone;
      },
      [](TZoomRectState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
