// Lengths in edit fields: shown and read back in the drawing's unit format.
#include "kernel/base/editlengths.h"

#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"

namespace {

int16_t Format() { return KernelGlobals ? KernelGlobals->UnitFormat : 0; }
bool NoUnitMarks() { return KernelGlobals && KernelGlobals->NoUnitMarks; }

bool IsMetric(int16_t f) { return f == 3 || (f >= 6 && f <= 10); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Msg(int n) {
  Str255 t;
  GetMsgText(n, t, 255);
  return t.str();
}

std::string Clean(const std::string& text) {
  int16_t f = Format();
  std::string c;
  if (IsMetric(f)) {
    for (char ch : text)
      if (IsDigit(ch) || ch == ' ' || ch == '.' || ch == '+' || ch == '-') c += ch;
    return c;
  }
  bool dash = false, foot = false, inch = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (IsDigit(ch) || ch == '/' || ch == '.' || ch == ' ' || ch == '+') {
      c += ch;
    } else if (ch == '-') {
      c += ch;
      if (i > 0) dash = true;
    } else if (ch == '\'') {
      foot = true;
    } else if (ch == '"') {
      inch = true;
    }
  }
  // The first number counts as zero feet: an inch mark without a foot mark,
  // or no unit marks and no dash between feet and inches.
  if ((f == 0 || f == 1) && ((inch && !foot) || (NoUnitMarks() && !dash))) c = "0 " + c;
  return c;
}

}  // namespace

void LenToEditStr(PStr out, float length, int cap) {
  LenFormatEdit(out, Format(), false, length, cap);
}

void SignedLenToEditStr(PStr out, float length, int cap) {
  Str255 t;
  LenToEditStr(t, length);
  std::string s = t.str();
  if (length < 0) s.insert(s.begin(), '-');
  if (s.size() > 255) s.resize(255);
  StrFromView(out, cap > 255 ? 255 : cap, s);
}

void EditLenClean(PCStr text, PStr out, int cap) {
  StrFromView(out, cap > 255 ? 255 : cap, Clean(StrStd(text)));
}

bool EditStrToLen(PCStr text, double& value) {
  std::string t = StrStd(text);
  Str255 c(Clean(t));
  if (c.str().empty()) return false;
  if (!StrToDis(c, value)) return false;
  if (Format() == 8) {
    // The characters after the last digit or blank name the unit.
    size_t p = t.find_last_of("0123456789 ");
    std::string w = p == std::string::npos ? t : t.substr(p + 1);
    if (w == Msg(93))
      value *= 0.1;
    else if (w == Msg(91))
      value *= 100;
  }
  return true;
}
