// Measure tags in label texts.
#include "kernel/base/measuretags.h"

#include <cmath>
#include <string>

#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"

namespace {

const TKernelGlobals& G() {
  static const TKernelGlobals kNone{};
  return KernelGlobals ? *KernelGlobals : kNone;
}

void Put(PStr out, int cap, const std::string& s) { StrFromView(out, cap > 255 ? 255 : cap, s); }

// The value text of a tag. Metric formats use the two-decimal tag
// formatters when the view state asks for them.
std::string ValueText(bool area, double value) {
  int16_t f = G().UnitFormat;
  bool tagFormat = f != 0 && f != 1 && f != 4 && G().TagDecimals2;
  Str255 t;
  if (area) {
    if (tagFormat)
      TagAreaFormat(t, false, float(value));
    else
      AreaToStr(t, float(value));
  } else {
    if (tagFormat)
      TagLenFormat(t, f, float(value));
    else
      LenToStr(t, float(value));
  }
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
