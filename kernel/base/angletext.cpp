// Angle texts: display and editor forms in the six angle modes, and the
// reader of typed degrees-minutes-seconds and bearings.
#include "kernel/base/angletext.h"

#include <cctype>
#include <cmath>
#include <string>
#include <numbers>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/strings.h"

namespace {

constexpr double kBearingTol = 0.001;  // the square root of the kernel tolerance

std::string Msg(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  return t.str();
}

// The character whose code the text of message n gives.
std::string UnitSign(int16_t n) {
  int16_t code = 0;
  if (StrToShort(Str255(Msg(n)), code) != 0 || code <= 0 || code > 255) return std::string();
  return std::string(1, char(code));
}

struct TDms {
  long d, m, s;
};

TDms Dms(float angle) {
  NormalizeAngle(angle);
  const double x = double(angle) * 180.0 / std::numbers::pi;
  long d = long(x);
  long m = long((x - d) * 60.0);
  long s = std::lround(((x - d) - m / 60.0) * 3600.0);
  if (s >= 60) {
    s = 0;
    ++m;
  }
  if (m >= 60) {
    m = 0;
    ++d;
  }
  return {d, m, s};
}

std::string DmsDisplay(float angle, bool unitSign) {
  const TDms v = Dms(angle);
  std::string t = std::to_string(v.d);
  if (unitSign) t += UnitSign(1318);
  t += "-" + std::to_string(v.m) + "'";
  if (v.s != 0) t += "-" + std::to_string(v.s) + "\"";
  return t;
}

std::string DmsEdit(float angle) {
  const TDms v = Dms(angle);
  return std::to_string(v.d) + "." + std::to_string(v.m) + "." + std::to_string(v.s);
}

// value x 1000 rounded, at least 4 digits, "." before the last three.
std::string Decimal3(double v) {
  long n = std::lround(v * 1000.0);
  const bool neg = n < 0;
  std::string t = std::to_string(neg ? -n : n);
  while (t.size() < 4) t.insert(t.begin(), '0');
  t.insert(t.size() - 3, ".");
  return neg ? "-" + t : t;
}

double DecimalUnits(float angle, int16_t mode) {
  NormalizeAngle(angle);
  if (mode == 4) return angle;
  return double(angle) * (mode == 3 ? 180.0 : 200.0) / std::numbers::pi;
}

bool Near(double a, double b) { return std::fabs(a - b) <= kBearingTol; }

void Put(PStr out, int cap, const std::string& t) { StrFromView(out, cap, t); }

}  // namespace

void NormalizeAngle(float& a) {
  // A huge angle would not change by a turn, so the steps below would never
  // end: those are reduced first; a non-finite one reads as 0.
  if (!std::isfinite(a)) {
    a = 0;
    return;
  }
  if (a < -kTwoPi || a >= 2 * kTwoPi) a = float(std::fmod(double(a), double(kTwoPi)));
  while (a < 0) a += kTwoPi;
  while (a >= kTwoPi) a -= kTwoPi;
}

int16_t AngleMode() { return KernelGlobals ? KernelGlobals->AngleFormat : 0; }

void FormatAngle(PStr out, int cap, bool relative, bool unitSign, float angle) {
  int16_t mode = AngleMode();
  if (relative && mode == 1) mode = 0;
  if (!relative && KernelGlobals) {
    angle -= KernelGlobals->BaseAngle;
    if (KernelGlobals->AngleClockwise && mode != 1) angle = kTwoPi - angle;
  }
  NormalizeAngle(angle);
  std::string t;
  switch (mode) {
    case 0: t = DmsDisplay(angle, unitSign); break;
    case 1:
      if (Near(angle, 0)) t = Msg(50);
      else if (Near(angle, std::numbers::pi)) t = Msg(51);
      else if (Near(angle, 1.5 * std::numbers::pi)) t = Msg(52);
      else if (Near(angle, std::numbers::pi / 2)) t = Msg(53);
      else if (angle <= std::numbers::pi / 2) t = "N " + DmsDisplay(angle, unitSign) + "W";
      else if (angle < std::numbers::pi) t = "S " + DmsDisplay(std::numbers::pi_v<float> - angle, unitSign) + "W";
      else if (angle < 1.5 * std::numbers::pi) t = "S " + DmsDisplay(angle - std::numbers::pi_v<float>, unitSign) + "E";
      else t = "N " + DmsDisplay(kTwoPi - angle, unitSign) + "E";
      break;
    case 2: t = DmsDisplay(relative ? -angle : angle, unitSign); break;
    case 3:
    case 4:
    case 5:
      t = Decimal3(DecimalUnits(angle, mode));
      if (unitSign) t += UnitSign(mode == 3 ? 1318 : mode == 4 ? 84 : 85);
      break;
    default: break;
  }
  Put(out, cap, t);
}

void AngleToEditText(PStr out, int cap, float angle, bool relative) {
  NormalizeAngle(angle);
  const int16_t mode = AngleMode();
  std::string t;
  switch (mode) {
    case 0: t = DmsEdit(angle); break;
    case 2: t = DmsEdit(relative ? -angle : std::numbers::pi_v<float> / 2 - angle); break;
    case 1:
      if (relative) t = DmsEdit(-angle);
      else if (Near(angle, 0)) t = "N";
      else if (Near(angle, std::numbers::pi)) t = "S";
      else if (Near(angle, 1.5 * std::numbers::pi)) t = "E";
      else if (Near(angle, std::numbers::pi / 2)) t = "W";
      else if (angle <= std::numbers::pi / 2) t = "N" + DmsEdit(angle) + "W";
      else if (angle <= std::numbers::pi) t = "S" + DmsEdit(std::numbers::pi_v<float> - angle) + "W";
      else if (angle <= 1.5 * std::numbers::pi) t = "S" + DmsEdit(angle - std::numbers::pi_v<float>) + "E";
      else t = "N" + DmsEdit(kTwoPi - angle) + "E";
      break;
    case 3:
    case 4:
    case 5: t = Decimal3(DecimalUnits(angle, mode)); break;
    default: break;
  }
  Put(out, cap, t);
}

bool ParseAngleText(PCStr text, bool relative, float& angle) {
  std::string t = StrStd(text);
  const int16_t mode = AngleMode();
  bool neg = false;
  if (!t.empty() && t[0] == '-') {
    neg = true;
    t.erase(0, 1);
  }
  int code = 100;
  bool letterOnly = false;
  if (mode == 1 && !relative && !t.empty()) {
    t.front() = char(std::toupper((unsigned char)t.front()));
    t.back() = char(std::toupper((unsigned char)t.back()));
    const std::string firsts = "NSEW";
    const size_t f = firsts.find(t.front());
    if (f != std::string::npos) {
      static const int kCodes[4] = {0, 2, 4, 5};
      code = kCodes[f];
      t.erase(0, 1);
      if (t.empty()) {
        letterOnly = true;
      } else if (t.back() == 'E') {
        t.pop_back();
      } else if (t.back() == 'W') {
        t.pop_back();
        ++code;
      } else {
        code = 100;
      }
    }
  }
  double v = 0;
  if (!letterOnly) {
    long part[3] = {0, 0, 0};
    int i = 0;
    for (char c : t) {
      if (c == '.') {
        if (++i > 2) return false;
      } else if (c >= '0' && c <= '9') {
        part[i] = part[i] * 10 + (c - '0');
        if (part[i] > 100000000) return false;
      } else {
        return false;
      }
    }
    if (part[1] >= 60) {
      InfoMsg(kMsgMinutesBelow60);
      return false;
    }
    if (part[2] >= 60) {
      InfoMsg(kMsgSecondsBelow60);
      return false;
    }
    v = (part[0] + part[1] / 60.0 + part[2] / 3600.0) / 180.0 * std::numbers::pi;
    if (neg) v = -v;
  }
  if (mode == 1 && !relative) {
    switch (code) {
      case 0: v = std::numbers::pi / 2 - v; break;
      case 1: v = v + std::numbers::pi / 2; break;
      case 2: v = 1.5 * std::numbers::pi + v; break;
      case 3: v = 1.5 * std::numbers::pi - v; break;
      case 4: break;
      case 5: v = std::numbers::pi - v; break;
      default: v = std::numbers::pi / 2 - v; break;
    }
    v -= std::numbers::pi / 2;
  } else if ((mode == 1 || mode == 2) && relative) {
    v = -v;
  } else if (mode == 2) {
    v = std::numbers::pi / 2 - v;
  }
  angle = float(v);
  NormalizeAngle(angle);
  return true;
}
