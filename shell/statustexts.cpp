// The status texts of the state bar.
#include "shell/statustexts.h"

#include <cmath>

#include "shell/panelport.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/palette.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "platform/text/trim.h"

namespace {

std::string Msg(int16_t n) { return MsgTextTrimmed(n); }

constexpr int16_t kMsgOverLarge = 2555, kMsgOverSmall = 2556, kMsgRatioPrefix = 2557,
                  kMsgRatioSuffix = 2558, kMsgUnitG = 2559, kMsgUnitM = 2560, kMsgUnitK = 2561,
                  kMsgUnitPoint = 2562;

}  // namespace

// The copy goes through a fixed buffer of 255 characters, so no text from here is longer than
// that.
std::string MsgTextTrimmed(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return std::string(plat::TrimTextRight(t.view()));
}

// The cut comes before the trim: leading blanks count towards the eight, so two blanks and
// "ABCDEFGH" give "ABCDEF".
std::string TrimName8(const std::string& s) {
  return std::string(plat::TrimText(std::string_view(s).substr(0, 8)));
}

std::string ScaleText(double value) {
  const double a = std::fabs(value);
  std::string prefix, suffix;
  double q;
  if (a >= 1) {
    suffix = Msg(kMsgRatioSuffix);
    q = a;
  } else if (a > 0) {
    q = 1 / a;
    prefix = Msg(kMsgRatioPrefix);
  } else {
    q = 1;
    prefix = Msg(kMsgOverSmall);
  }
  // The nudge keeps a ratio that came out just below a whole number from losing one in the floor
  // of the first digit step. It also lifts an exact 1000 over the limit below, so it shows as 1k.
  q *= 1 + 1.0 / 1000000;
  std::string unit = Msg(kMsgUnitPoint);
  static const int16_t kUnits[3] = {kMsgUnitK, kMsgUnitM, kMsgUnitG};
  for (int i = 0; i < 3 && q > 1000; ++i) {
    q /= 1000;
    unit = Msg(kUnits[i]);
  }
  // Still above 1000 after the G step: the prefix reports the overflow and the digits are all
  // zeros.
  if (q > 1000) {
    prefix = Msg(a < 1 ? kMsgOverSmall : kMsgOverLarge);
    q = 0;
  }
  // A digit step: the whole part, then q keeps the next decimal digit.
  auto digits = [&q](std::string& t) {
    const double whole = std::floor(q);
    t += std::to_string(static_cast<long long>(whole));
    q = (q - whole) * 10;
  };
  std::string t = prefix;
  digits(t);
  t += unit;
  while (t.size() + suffix.size() < 8) digits(t);
  return t + suffix;
}

std::string ZoomNameOf(int16_t step) {
  TOpenDrawing* d = Dwg();
  if (!d) return {};
  if (step > 0 && step <= kZoomSteps) return TrimName8(std::string(d->window.names[step - 1], 8));
  float z = d->window.values[2].get();
  // A zoom that is zero, negative or not finite counts as 1, so the scale text always gets a
  // usable number.
  if (!(z > 0) || !std::isfinite(z)) z = 1;
  std::string t = ScaleText(double(z) * ViewPixelFactor());
  t.resize(8, ' ');
  return TrimName8(t);
}

void ShowZoomName() {
  if (TOpenDrawing* d = Dwg()) ShellStatus().measure = ZoomNameOf(d->window.zoomStep.get());
}

void ShowCurrentLayer() {
  TLyrRec l;
  // Without a current layer the name and colour shown before stay.
  if (!GetCurrentLyr(l)) return;
  ShellStatus().layer = TrimName8(std::string(l.name, sizeof l.name));
  if (Palette && l.color >= 0 && l.color <= 255) {
    const TPaletteEntry& c = Palette->c[l.color];
    ShellStatus().layerColour = (c.red << 16) | (c.green << 8) | c.blue;
  }
}

void ShowSetName() {
  if (!KernelGlobals) return;
  const unsigned low = KernelGlobals->ActiveSets & 0xFFu;
  ShellStatus().set.clear();
  // low & (low - 1) drops the lowest set bit, so a remainder means several sets. 0x04 passes and
  // gives "Set 3"; 0x06 leaves 0x04 and shows none. The name was cleared before this test, so no
  // old one remains.
  if (low == 0 || (low & (low - 1)) != 0) return;
  int bit = 0;
  while (!(low & (1u << bit))) ++bit;
  // The drawing keeps no names for its sets: the set is named by its number.
  ShellStatus().set = "Set " + std::to_string(bit + 1);
}
