// Measure tags in label texts.
#include "kernel/base/measuretags.h"

#include <cmath>
#include <string>

#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/base/strings.h"

namespace {

const TKernelGlobals& G() {
  static const TKernelGlobals kNone{};
  return KernelGlobals ? *KernelGlobals : kNone;
}

void Put(PStr out, int cap, const std::string& s) { StrFromView(out, cap > 255 ? 255 : cap, s); }

bool Metric(int16_t f) { return f == 3 || f == 6 || f == 7 || f == 8 || f == 9; }
constexpr int16_t kMetresFormat = 3;

// An area of a label on a metric station: square metres with two decimals
// (the tag formatter's rounding on the metres format) and the station's
// decimal separator, whatever the length unit: a room of a drawing in
// millimetres reads "44,47 m2", not "44467495 mm2". (The measure tags
// followed the length unit and the view state's two-decimal switch; a
// label's area in mm2 or with three decimals is noise to its reader.)
std::string SquareMetres(double internal) {
  if (!KernelGlobals) return {};
  TKernelGlobals& g = *KernelGlobals;
  const int16_t unit = g.UnitFormat;
  g.UnitFormat = kMetresFormat;
  Str255 t;
  TagAreaFormat(t, false, float(internal));
  g.UnitFormat = unit;
  std::string s = t.str();
  const char sep = LocaleDecimalSeparator();
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

// The value text of a tag: areas as TagAreaText gives them; lengths with
// the two-decimal tag formatter when the view state asks for it.
std::string ValueText(bool area, double value) {
  if (area) return TagAreaText(value);
  const int16_t f = G().UnitFormat;
  Str255 t;
  if (f != 0 && f != 1 && f != 4 && G().TagDecimals2)
    TagLenFormat(t, f, float(value));
  else
    LenToStr(t, float(value));
  return t.str();
}

// Expands the tag opened by head; false leaves the text to the caller.
bool ExpandTag(std::string& s, const std::string& head, bool area) {
  size_t p = s.find(head);
  if (p == std::string::npos) return false;
  size_t q = s.find('|');
  if (q == std::string::npos || q < p) return false;
  size_t from = p + head.size();
  Str255 expr(s.substr(from, q - from));
  double value = 0;
  bool isExpr = false;
  if (EvalExpr(expr, G().AngleFormat, value, isExpr) != kExprOk) return false;
  value = TagScale(value, area ? 2 : 1);
  s.insert(q + 1, ValueText(area, value));
  if (s.size() > 255) s.resize(255);
  return true;
}

}  // namespace

std::string TagAreaText(double area) {
  const int16_t f = G().UnitFormat;
  if (Metric(f)) return SquareMetres(area);
  Str255 t;
  if (f != 0 && f != 1 && f != 4 && G().TagDecimals2)
    TagAreaFormat(t, false, float(area));
  else
    AreaToStr(t, float(area));
  return t.str();
}

double TagScale(double value, int power) {
  if (G().UnitFormat == 10) return value;
  return value * std::pow(DisplayUnitFactor(), power);
}

int16_t ExpandDisAreaTag(PCStr text, PStr result, int cap) {
  std::string s = StrStd(text);
  bool done = s.find("{dis:") != std::string::npos ? ExpandTag(s, "{dis:", false)
                                                   : ExpandTag(s, "{area:", true);
  Put(result, cap, done ? s : StrStd(text));
  return done ? 0 : -1;
}

void TagValueClear(PCStr text, PStr out, int cap) {
  std::string s = StrStd(text);
  size_t bar = s.find('|'), close = s.find('}');
  if (bar != std::string::npos && close != std::string::npos && bar < close)
    s.erase(bar + 1, close - bar - 1);
  Put(out, cap, s);
}

void BraceGroupStrip(PCStr text, PStr out, int cap) {
  std::string s = StrStd(text);
  size_t open = s.find('{'), bar = s.find('|'), close = s.find('}');
  if (open != std::string::npos && bar != std::string::npos && close != std::string::npos &&
      open < bar && bar < close) {
    s.erase(close, 1);
    s.erase(open, bar - open + 1);
  }
  Put(out, cap, s);
}
