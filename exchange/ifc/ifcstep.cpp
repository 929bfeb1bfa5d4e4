// The ISO 10303-21 text (see ifcstep.h).
#include "exchange/ifc/ifcstep.h"
#include "platform/text/numtext.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace ifc {

namespace {

// One code point from UTF-8; a broken sequence gives U+FFFD and moves on one byte.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const uint8_t c = uint8_t(s[i]);
  // n counts the continuation bytes that follow the lead byte; -1 marks a stray continuation byte
  // or an invalid lead.
  const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (n <= 0) {
    ++i;
    return n == 0 ? c : 0xFFFD;
  }
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits for n = 1, 2, 3. C5 99 gives 5, then (5
  // << 6) | 0x19 = 0x159.
  uint32_t cp = c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    if (i + k >= s.size() || (uint8_t(s[i + k]) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
  }
  i += size_t(n) + 1;
  return cp;
}

// The mask keeps the value to four digits, so callers split larger code points first.
void AddHex4(std::string& out, uint32_t u) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", unsigned(u & 0xFFFF));
  out += buf;
}

// FNV-1a over the key, seeded.
uint64_t Hash64(std::string_view key, uint64_t seed) {
  // The seed lets one key give two different halves in GlobalIdOf. Changing a constant here or a
  // seed there changes the ids of existing keys.
  uint64_t h = 1469598103934665603ull ^ seed;
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Final mixing so that near keys spread over all bits.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

}  // namespace

std::string StepString(std::string_view utf8) {
  std::string out = "'";
  bool wide = false;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x20 && cp < 0x7F) {
      if (wide) out += "\\X0\\", wide = false;
      if (cp == '\'') out += "''";
      else if (cp == '\\') out += "\\\\";
      else out += char(cp);
      continue;
    }
    if (!wide) out += "\\X2\\", wide = true;
    if (cp >= 0x10000) {
      // \X2\ holds UTF-16 code units: a pair for the letters beyond them.
      const uint32_t v = cp - 0x10000;
      // U+1F600 leaves v = 0xF600, written as D83D DE00.
      AddHex4(out, 0xD800 + (v >> 10));
      AddHex4(out, 0xDC00 + (v & 0x3FF));
    } else {
      AddHex4(out, cp);
    }
  }
  if (wide) out += "\\X0\\";
  out += "'";
  return out;
}

std::string StepReal(double v) {
  if (!std::isfinite(v)) v = 0;
  // This also turns negative zero into plain 0.
  if (std::fabs(v) < 1e-12) v = 0;
  std::string s = plat::NumGeneral(v, 10);
  // Without a point the value would read as an integer: 3 becomes "3.", and an exponent form gets
  // its point before the e.
  if (s.find_first_of(".eE") == std::string::npos) s += ".";
  else if (s.find('.') == std::string::npos) s.insert(s.find_first_of("eE"), ".");
  return s;
}

std::string GlobalIdOf(std::string_view key) {
  static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
  const uint64_t hi = Hash64(key, 0x9E3779B97F4A7C15ull), lo = Hash64(key, 0x2545F4914F6CDD1Dull);
  // 128 bits as 2 + 21 x 6 bits: the first character holds the top two.
  std::string id(22, '0');
  id[0] = kAlphabet[hi >> 62];
  for (int k = 0; k < 21; ++k) {
    // k = 0 covers bits 120 to 125 and k = 20 bits 0 to 5. The group at k = 10 spans bits 60 to
    // 65, across both words, so bits are picked singly.
    const int bit = 126 - 6 * (k + 1);  // lowest bit of this group
    uint32_t g = 0;
    for (int j = 5; j >= 0; --j) {
      const int b = bit + j;
      const uint64_t word = b >= 64 ? hi : lo;
      g = (g << 1) | uint32_t((word >> (b % 64)) & 1);
    }
    id[k + 1] = kAlphabet[g];
  }
  return id;
}

// args goes in as given, so strings and reals must already be encoded. The size after the push is
// the instance number, matching i + 1 in Text.
int TStepFile::Add(std::string_view type, std::string_view args) {
  lines_.push_back(std::string(type) + "(" + std::string(args) + ");");
  types_.emplace_back(type);
  return int(lines_.size());
}

int TStepFile::CountOf(std::string_view type) const {
  int n = 0;
  for (const std::string& t : types_) n += t == type;
  return n;
}

std::string TStepFile::Text(std::string_view fileName, std::string_view timeStamp) const {
  std::string out;
  out += "ISO-10303-21;\nHEADER;\n";
  out += "FILE_DESCRIPTION(('ViewDefinition [ReferenceView]'),'2;1');\n";
  out += "FILE_NAME(" + StepString(fileName) + "," + StepString(timeStamp) + ",(''),(''),'archdesk','archdesk','');\n";
  out += "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
  for (size_t i = 0; i < lines_.size(); ++i) out += "#" + std::to_string(i + 1) + "=" + lines_[i] + "\n";
  out += "ENDSEC;\nEND-ISO-10303-21;\n";
  return out;
}

}  // namespace ifc
