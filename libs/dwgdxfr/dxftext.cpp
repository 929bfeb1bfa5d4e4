// Texts of a DXF file on their way into a drawing (dxftext.h).
#include "libs/dwgdxfr/dxftext.h"

#include <cstdio>

#include <cctype>
#include <cstdlib>

#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace dwgdxf {
namespace {

constexpr char32_t kUnknown = 0xFFFD;

// Keywords and code-page names of the format: ASCII.
bool EqualNoCase(std::string_view a, std::string_view b) { return plat::SameText(plat::kAsciiCase, a, b); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of n hex digits at s[at], -1 when they are not all there.
long Hex(std::string_view s, size_t at, size_t n) {
  if (at + n > s.size()) return -1;
  long v = 0;
  for (size_t i = 0; i < n; ++i) {
    int d = HexValue(s[at + i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// Valid UTF-8 holding at least one character above ASCII.
bool LooksUtf8(std::string_view s) {
  bool multi = false;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t before = i;
    if (plat::DecodeUtf8(s, &i) == kUnknown && !(i - before == 3 && c == 0xEF)) return false;
    multi = true;
  }
  return multi;
}

// The characters of the value before its escapes are looked at.
std::u32string Decode(std::string_view bytes, const TFileCoding& coding) {
  std::u32string u;
  u.reserve(bytes.size());
  const bool utf8 = coding.utf8 || (!coding.declared && LooksUtf8(bytes));
  if (utf8) {
    for (size_t i = 0; i < bytes.size();) u.push_back(plat::DecodeUtf8(bytes, &i));
    return u;
  }
  const char16_t* table = coding.codePage ? plat::CodePageTable(coding.codePage) : nullptr;
  for (unsigned char c : bytes) u.push_back(c < 0x80 ? char32_t(c) : table ? char32_t(table[c]) : kUnknown);
  return u;
}

// The value of n hex digits of a decoded text at u[at], -1 when not all there.
long Hex(const std::u32string& u, size_t at, size_t n) {
  if (at + n > u.size()) return -1;
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(u[at + i] < 0x80 ? char(u[at + i]) : 'x');
  return Hex(s, 0, n);
}

// The exact byte of a character in a code page.
bool ExactByte(int cp, char32_t u, unsigned char* out) {
  std::u16string one;
  if (u >= 0x10000) {
    one.push_back(char16_t(0xD800 + ((u - 0x10000) >> 10)));
    one.push_back(char16_t(0xDC00 + ((u - 0x10000) & 0x3FF)));
  } else {
    one.push_back(char16_t(u));
  }
  bool lossy = false;
  const std::string b = plat::Utf16ToSingleByte(cp, one, &lossy);
  if (lossy || b.size() != 1) return false;
  *out = static_cast<unsigned char>(b[0]);
  return true;
}

}  // namespace

int DxfCodePageNumber(std::string_view name) {
  name = plat::TrimTextLeftOf(name, " ");
  name = plat::TrimTextRightOf(name, " ");
  for (std::string_view prefix : {"ANSI_", "DOS", "CP", "ISO"}) {
    if (name.size() > prefix.size() && EqualNoCase(name.substr(0, prefix.size()), prefix)) {
      name.remove_prefix(prefix.size());
      break;
    }
  }
  if (name.empty() || name.size() > 5) return 0;
  int n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

TFileCoding FileCoding(std::string_view acadVer, std::string_view dwgCodePage, int fallback) {
  TFileCoding c;
  // "AC1021" and later: UTF-8 whatever the header's code page says.
  if (acadVer.size() == 6 && EqualNoCase(acadVer.substr(0, 2), "AC")) {
    const int v = std::atoi(std::string(acadVer.substr(2)).c_str());
    c.utf8 = v >= 1021;
  }
  const int n = DxfCodePageNumber(dwgCodePage);
  c.declared = n != 0 || c.utf8;
  if (n != 0)
    c.codePage = plat::CodePageSupported(n) ? n : 0;
  else
    c.codePage = plat::CodePageSupported(fallback) ? fallback : 1252;
  return c;
}

std::string FileTextToUtf8(std::string_view bytes, const TFileCoding& coding, bool mtext) {
  const std::u32string u = Decode(bytes, coding);
  std::string out;
  out.reserve(bytes.size() + 8);
  for (size_t i = 0; i < u.size(); ++i) {
    const char32_t c = u[i];
    if (c != '\\' || i + 1 >= u.size()) {
      plat::AppendUtf8(&out, c);
      continue;
    }
    const char32_t next = u[i + 1];
    if (mtext && next == '\\') {  // one backslash of the text
      out += "\\\\";
      ++i;
      continue;
    }
    if (next == 'U' && i + 2 < u.size() && u[i + 2] == '+') {
      long v = Hex(u, i + 3, 4);
      if (v >= 0) {
        char32_t ch = char32_t(v);
        size_t used = 7;
        // A character beyond the first plane comes as two escapes.
        if (ch >= 0xD800 && ch <= 0xDBFF && u.size() >= i + 14 && u[i + 7] == '\\' &&
            u[i + 8] == 'U' && u[i + 9] == '+') {
          long low = Hex(u, i + 10, 4);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + char32_t(low - 0xDC00);
            used = 14;
          }
        }
        if (ch >= 0xD800 && ch <= 0xDFFF) ch = kUnknown;
        if (ch == 0) ch = kUnknown;
        plat::AppendUtf8(&out, ch);
        i += used - 1;
        continue;
      }
    }
    if (next == 'M' && i + 2 < u.size() && u[i + 2] == '+' && i + 3 < u.size() && u[i + 3] >= '1' &&
        u[i + 3] <= '5' && Hex(u, i + 4, 4) >= 0) {
      // A character of an East Asian double-byte code page: no table here.
      plat::AppendUtf8(&out, kUnknown);
      i += 7;
      continue;
    }
    plat::AppendUtf8(&out, c);
  }
  return out;
}

unsigned char DrawingSymbol(int cp, char32_t u) {
  unsigned char kernel = 0;
  switch (u) {
    case 0x00B0: kernel = 127; break;                 // degree
    case 0x00B1: kernel = 128; break;                 // plus-minus
    case 0x2300: case 0x2205: kernel = 176; break;    // diameter
    default: return 0;
  }
  unsigned char own = 0;
  return ExactByte(cp, u, &own) ? own : kernel;
}

// UTF-8 character by character into a single-byte text: ASCII as it is,
// every other character through `put`.
template <class Put>
std::string MapUtf8(std::string_view utf8, Put put) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(char(c));
      ++i;
      continue;
    }
    put(out, plat::DecodeUtf8(utf8, &i));
  }
  return out;
}

std::string Utf8ToDrawingText(std::string_view utf8, int cp, int* substitutes) {
  return MapUtf8(utf8, [&](std::string& out, char32_t u) {
    unsigned char b = DrawingSymbol(cp, u);
    if (b == 0 && !ExactByte(cp, u, &b)) {
      plat::UnicodeToByte(cp, u, &b);
      if (substitutes) ++*substitutes;
    }
    out.push_back(char(b));
  });
}

std::string Utf8ToAnsiKeepingEscapes(std::string_view utf8, int cp) {
  return MapUtf8(utf8, [&](std::string& out, char32_t u) {
    unsigned char b = 0;
    if (ExactByte(cp, u, &b)) {
      out.push_back(char(b));
      return;
    }
    char esc[16];
    std::snprintf(esc, sizeof esc, u > 0xFFFF ? "\\U+%05X" : "\\U+%04X", unsigned(u));
    out += esc;
  });
}

std::string FileTextToAnsi(std::string_view bytes, const TFileCoding& coding, int cp) {
  if (!NeedsTextConversion(bytes)) return std::string(bytes);
  return Utf8ToAnsiKeepingEscapes(FileTextToUtf8(bytes, coding, false), cp);
}

bool NeedsTextConversion(std::string_view bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80 || c == '\\') return true;
  return false;
}

std::string FileTextToDrawing(std::string_view bytes, const TFileCoding& coding, bool mtext, int cp,
                              int* substitutes) {
  if (!NeedsTextConversion(bytes)) return std::string(bytes);
  return Utf8ToDrawingText(FileTextToUtf8(bytes, coding, mtext), cp, substitutes);
}

std::vector<TMtextItem> MtextScan(std::string_view s) {
  std::vector<TMtextItem> out;
  size_t run = 0;  // start of the text run not yet handed out
  auto flushRun = [&](size_t end) {
    if (end > run) out.push_back({TMtextItem::kText, 0, s.substr(run, end - run)});
  };
  auto item = [&](TMtextItem::Kind k, char code, std::string_view text) { out.push_back({k, code, text}); };
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '{' || c == '}') {
      flushRun(i);
      item(c == '{' ? TMtextItem::kGroupOpen : TMtextItem::kGroupClose, 0, {});
      run = ++i;
      continue;
    }
    if (c != '\\') {
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) break;  // a closing backslash stays text
    const char k = s[i + 1];
    switch (k) {
      case '\\': case '{': case '}':
        flushRun(i);
        item(TMtextItem::kText, 0, s.substr(i + 1, 1));
        i += 2;
        break;
      case 'P': case 'N': case 'X':
        flushRun(i);
        item(TMtextItem::kParagraph, k, {});
        i += 2;
        break;
      case '~':
        flushRun(i);
        item(TMtextItem::kHardSpace, k, {});
        i += 2;
        break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
        flushRun(i);
        item(TMtextItem::kCode, k, {});
        i += 2;
        break;
      case 'A': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h': case 'Q': case 'q':
      case 'T': case 't': case 'W': case 'w': case 'p': case 'S': {
        flushRun(i);
        // The parameter ends at its ';' (in a stack, not at an escaped one);
        // without one it runs to the end of the value.
        size_t j = i + 2;
        while (j < s.size() && s[j] != ';') j += (k == 'S' && s[j] == '\\' && j + 1 < s.size()) ? 2 : 1;
        const size_t end = std::min(j, s.size());
        item(TMtextItem::kCode, k, s.substr(i + 2, end - (i + 2)));
        i = end < s.size() ? end + 1 : end;
        break;
      }
      default:
        i += 2;  // not a code: the backslash and the character are text
        continue;
    }
    run = i;
  }
  flushRun(s.size());
  return out;
}

}  // namespace dwgdxf
