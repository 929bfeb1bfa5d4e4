// Reading the hatch pattern file.
#include "kernel/database/hatchfile.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"

namespace {

// Pattern files name their patterns in ASCII; only 'a'..'z' are folded, so
// a byte of the upper half reads the same whatever code page wrote it.
std::string UpperAz(std::string_view s) { return plat::UpperText(plat::kAsciiCase, s); }

// Clears the line before reading; any status other than kFcOk, the end of the file included, gives
// false and so ends the callers' loops.
bool ReadLine(FileCtl& f, Str255& line, int size) {
  line = "";
  return FileCtlReadLine(f, line, Str255::cap, size) == kFcOk;
}

// Field n (0-based) of a comma-separated text; empty beyond the last.
std::string_view Field(std::string_view s, int n) {
  // Drops one leading field per turn: for "a,,b", n = 1 gives an empty text and n = 2 gives "b".
  // An empty field and a missing one look the same to the caller.
  for (int i = 0; i < n; ++i) {
    const size_t c = s.find(',');
    if (c == std::string_view::npos) return {};
    s.remove_prefix(c + 1);
  }
  return s.substr(0, s.find(','));
}

bool FieldReal(std::string_view t, float& v) {
  if (t.empty()) return false;
  ShortStr<80> s(t);
  return StrToReal(s, v) == 0;
}

}  // namespace

void HatchFileName(PStr out, int cap) {
  Str255 path, name;
  GetPath(6, path);
  MsgSet(name, Str255::cap, kMsgHatchFile);
  StrFromView(out, cap, std::string(StrView(path)) + std::string(StrView(name)));
}

int16_t HatchFileOpen(FileCtl& f) {
  Str255 name;
  HatchFileName(name, Str255::cap);
  return FileCtlOpen(f, name, true, 0);
}

int16_t HatchFileClose(FileCtl& f) { return FileCtlClose(f); }

// Searches forward from the current read position without rewinding. On success the file stands at
// the pattern's first line, ready for HatchFileReadLine.
bool HatchFileFind(FileCtl& f, PCStr name) {
  const std::string want = UpperAz(StrView(name));
  Str255 line;
  while (ReadLine(f, line, 132)) {
    const std::string_view s = StrView(line);
    if (s.empty() || s[0] != '*') continue;
    std::string_view n = s.substr(1);
    n = n.substr(0, n.find(','));
    if (UpperAz(n) == want) return true;
  }
  return false;
}

bool HatchFileNextName(FileCtl& f, char name[8]) {
  Str255 line;
  while (ReadLine(f, line, 255)) {
    std::string s(StrView(line));
    if (s.empty() || s[0] != '*') continue;
    // Pads short headers so that the copy always has 8 bytes behind the "*": "*AB" gives "AB" and
    // six blanks. No terminator is written to name.
    if (s.size() < 9) s.resize(9, ' ');
    std::memcpy(name, s.data() + 1, 8);
    return true;
  }
  return false;
}

bool HatchFileReadLine(FileCtl& f, THatchLine& line) {
  Str255 text;
  if (!ReadLine(f, text, 255)) return false;
  // text[0] is the length byte, so the first character is text[1].
  if (text[0] == 0 || text[1] == '*') return false;
  HatchPatternLineParse(text, Str255::cap, line);
  return true;
}

void HatchPatternLineParse(PStr line, int cap, THatchLine& out) {
  std::string s;
  for (char c : StrView(line))
    if (c != ' ') s += c;
  StrFromView(line, cap, s);
  std::memset(&out, 0, sizeof out);
  float v[7] = {};
  for (int i = 0; i < 7; ++i) {
    const std::string_view t = Field(s, i);
    if (i < 2) {
      int16_t n = 0;
      ShortStr<80> f(t);
      StrToShort(f, n);  // read and ignored
      continue;
    }
    // A missing or unreadable number counts as 0 and doesn't reject the line.
    if (!FieldReal(t, v[i])) v[i] = 0;
  }
  out.LineAngle.set(float(v[2] * std::numbers::pi / 180.0));
  out.LineOrigin.x.set(v[3]);
  out.LineOrigin.y.set(v[4]);
  out.LineOffset.x.set(v[5]);
  out.LineOffset.y.set(v[6]);
  int n = 0;
  // Dashes start at field 7 and end at the first empty or unreadable field, or at kHatchMaxDashes.
  // "0,0,45,0,0,0,3,2,-1" gives an angle of about 0.785 rad, offset (0, 3), dashes 2 and 1 with
  // PenDown 1 and 0, and DashCount 2. The length is stored without its sign, which survives only
  // in PenDown.
  for (float d; n < kHatchMaxDashes && FieldReal(Field(s, 7 + n), d); ++n) {
    out.Dashes[n].set(std::fabs(d));
    out.PenDown[n] = d >= 0 ? 1 : 0;
  }
  out.DashCount.set(int16_t(n));
}
