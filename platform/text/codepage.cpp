// Code page tables 437, 852, 1250 and 1252 and the conversions over them.
#include "platform/text/codepage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <unordered_map>

namespace plat {

namespace {

// Upper halves (0x80..0xFF). 0 marks a code the page leaves undefined; it
// maps to U+0080 + low bits, as the system the program was written for does.
constexpr char16_t kCp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Entry i is byte 0x80 + i, so 0xFD is entry 125, U+0159. MakePage derives decoding, encoding and
// both case tables from this one list, so a changed entry alters all four together.
constexpr char16_t kCp852[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // A0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // B0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // D0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // E0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // E8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // F8
};

// The zeros stand at 0x81, 0x83, 0x88, 0x90 and 0x98. MakePage gives 0x81 the code point U+0081
// and enters it in the reverse map too, so such bytes survive a round trip through Unicode.
constexpr char16_t kCp1250[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// 1252: 0x80..0x9F below, 0xA0..0xFF are Latin-1 (same code point).
constexpr char16_t kCp1252Low[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// Best fits for characters a page lacks: letters of U+00C0..U+017F without
// their accents ('.' = none).
constexpr char kBaseC0[] =
    "AAAAAA.CEEEEIIIIDNOOOOOxOUUUUY.."
    "aaaaaa.ceeeeiiiidnooooo.ouuuuy.y";
// Indexed by u - 0x100 in groups of 16, so a dropped or added character would shift every letter
// after it. U+0159 is entry 0x59, 'r'.
constexpr char kBase100[] =
    "AaAaAaCcCcCcCcDd" "DdEeEeEeEeEeGgGg" "GgGgHhHhIiIiIiIi" "Ii..JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo" "Oo..RrRrRrSsSsSs" "SsTtTtTtUuUuUuUu" "UuUuWwYyYZzZzZzs";

// Returns an ASCII code, or -1 when nothing resembles u. ASCII results need no further lookup,
// because the lower 128 codes are the same in all four pages. ToByte asks here only after the page
// itself turned out to lack u.
int BestFit(char32_t u) {
  // Box drawing: lines become "-" and "|", corners, tees and crosses "+".
  if (u >= 0x2500 && u <= 0x257F) {
    switch (u) {
      case 0x2500: case 0x2501: case 0x2504: case 0x2505: case 0x2508: case 0x2509:
      case 0x254C: case 0x254D: case 0x2550: return '-';
      case 0x2502: case 0x2503: case 0x2506: case 0x2507: case 0x250A: case 0x250B:
      case 0x254E: case 0x254F: case 0x2551: return '|';
      default: return '+';
    }
  }
  // The '.' is a marker here and must become -1, or U+00C6 would be written as a full stop instead
  // of reaching ToByte's '?'.
  if (u >= 0xC0 && u <= 0xFF) return kBaseC0[u - 0xC0] == '.' ? -1 : kBaseC0[u - 0xC0];
  if (u >= 0x100 && u <= 0x17F) return kBase100[u - 0x100] == '.' ? -1 : kBase100[u - 0x100];
  switch (u) {
    case 0x00A0: return ' ';
    case 0x00AD: case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: return '-';
    case 0x2018: case 0x2019: case 0x201B: case 0x00B4: return '\'';
    case 0x201A: case 0x00B8: return ',';
    case 0x201C: case 0x201D: case 0x201E: case 0x00A8: return '"';
    case 0x2039: case 0x00AB: return '<';
    case 0x203A: case 0x00BB: return '>';
    case 0x02C6: return '^';
    case 0x02DC: return '~';
    case 0x2022: case 0x00B7: return '.';
    case 0x00A9: return 'c';
    case 0x00AE: return 'R';
    case 0x00D7: return 'x';
    default: return -1;
  }
}

// Unicode upper and lower case for the letters these pages hold.
char32_t UpperOf(char32_t u) {
  if (u >= 'a' && u <= 'z') return u - 32;
  // In Latin-1 the two cases lie 32 apart. U+00F7 is the division sign, whose partner U+00D7 is
  // the multiplication sign, so it is left out; U+00DF lies below the range and stays as it is.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return u - 32;
  // The capital of U+00FF lies outside Latin-1, so the 32 rule would wrongly give U+00DF.
  if (u == 0xFF) return 0x178;
  // Here capitals are even and the small letter follows: U+0159 with its low bit cleared is
  // U+0158.
  if ((u >= 0x100 && u <= 0x137) || (u >= 0x14A && u <= 0x177)) return u & ~char32_t(1);
  // In these two runs the parity is reversed and capitals are odd: U+017E is even and becomes
  // U+017D. Treating them like the runs above would pair unrelated letters.
  if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) return (u & 1) ? u : u - 1;
  // U+03C2, the final sigma, is skipped because 32 below it there is no letter.
  if (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2) return u - 32;  // Greek
  return u;
}
// Mirrors UpperOf range by range, with the same exceptions. A range changed in one must be changed
// in the other, or UpperText and LowerText stop agreeing on which letters form a pair.
char32_t LowerOf(char32_t u) {
  if (u >= 'A' && u <= 'Z') return u + 32;
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return u + 32;
  if (u == 0x178) return 0xFF;
  if ((u >= 0x100 && u <= 0x137) || (u >= 0x14A && u <= 0x177)) return u | 1;
  if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) return (u & 1) ? u + 1 : u;
  if (u >= 0x391 && u <= 0x3A9 && u != 0x3A2) return u + 32;
  return u;
}

// Everything known about one code page, filled by MakePage and only read afterwards. The case
// tables map byte to byte, so changing case needs no trip through Unicode and keeps the length of
// a text.
struct Page {
  int cp = 0;
  std::array<char16_t, 256> toU{};
  std::unordered_map<char32_t, unsigned char> fromU;
  std::array<unsigned char, 256> upper{}, lower{};
};

// The argument high needs 128 entries, or just 32 when latin1High is set, since bytes from 0xA0 up
// then stand for themselves and the table is not read for them.
Page MakePage(int cp, const char16_t* high, bool latin1High) {
  Page p;
  p.cp = cp;
  for (int c = 0; c < 128; ++c) p.toU[c] = char16_t(c);
  for (int c = 128; c < 256; ++c) {
    char16_t u;
    if (latin1High)
      u = c >= 0xA0 ? char16_t(c) : high[c - 128];
    else
      u = high[c - 128];
    p.toU[c] = u ? u : char16_t(c);  // undefined: U+0080..U+009F of the same low bits
  }
  // Runs downwards so that, should two bytes share a code point, the lower byte is written last
  // and wins.
  for (int c = 255; c >= 0; --c) p.fromU[p.toU[c]] = static_cast<unsigned char>(c);
  // Needs the finished fromU. A letter whose other case is missing from the page keeps its own
  // byte: in 437 byte 0x98 is U+00FF, its capital U+0178 is not there, so upper[0x98] stays 0x98.
  // In 1252 the same letter, 0xFF, becomes 0x9F.
  for (int c = 0; c < 256; ++c) {
    p.upper[c] = p.lower[c] = static_cast<unsigned char>(c);
    auto up = p.fromU.find(UpperOf(p.toU[c]));
    if (up != p.fromU.end()) p.upper[c] = up->second;
    auto lo = p.fromU.find(LowerOf(p.toU[c]));
    if (lo != p.fromU.end()) p.lower[c] = lo->second;
  }
  return p;
}

// The first call builds all four pages, and the language makes that initialisation happen once
// even with several threads. The pages last until the program ends, so callers may keep the
// pointers. An unknown number gives nullptr.
const Page* FindPage(int cp) {
  static const Page p437 = MakePage(437, kCp437, false);
  static const Page p852 = MakePage(852, kCp852, false);
  static const Page p1250 = MakePage(1250, kCp1250, false);
  static const Page p1252 = MakePage(1252, kCp1252Low, true);
  switch (cp) {
    case 437: return &p437;
    case 852: return &p852;
    case 1250: return &p1250;
    case 1252: return &p1252;
    default: return nullptr;
  }
}

// The setters refuse a number FindPage does not know, so these two hold a supported page at all
// times. Each conversion reads them afresh, so text converted before a change must not be
// converted back after it.
std::atomic<int> gOem{852};
std::atomic<int> gAnsi{1250};

// The fallback has to be one of the four supported numbers, because its lookup is dereferenced
// without a test.
const Page& PageOr(int cp, int fallback) {
  const Page* p = FindPage(cp);
  return p ? *p : *FindPage(fallback);
}

// Tries the exact byte, then a look-alike, then '?'. The flag is raised for a look-alike too, and
// it is not cleared here, so one flag can gather the result of a whole text if the caller starts
// it at false.
unsigned char ToByte(const Page& p, char32_t u, bool* lossy) {
  auto it = p.fromU.find(u);
  if (it != p.fromU.end()) return it->second;
  if (lossy) *lossy = true;
  int fit = BestFit(u);
  if (fit >= 0) return static_cast<unsigned char>(fit);
  return '?';
}

// Lets the UTF-8 conversions return such text unchanged, which holds because bytes below 0x80 mean
// the same in all pages and in UTF-8.
bool AllAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

int OemCodePage() { return gOem.load(); }
int AnsiCodePage() { return gAnsi.load(); }
bool CodePageSupported(int cp) { return FindPage(cp) != nullptr; }
bool SetOemCodePage(int cp) {
  if (!FindPage(cp)) return false;
  gOem = cp;
  return true;
}
bool SetAnsiCodePage(int cp) {
  if (!FindPage(cp)) return false;
  gAnsi = cp;
  return true;
}

// Covers all 256 bytes, not just the upper half, and points into the static page, so the caller
// must not free it. Unlike the conversions it does not fall back to 1252 but returns nullptr.
const char16_t* CodePageTable(int cp) {
  const Page* p = FindPage(cp);
  return p ? p->toU.data() : nullptr;
}

char16_t ByteToUnicode(int cp, unsigned char c) { return PageOr(cp, 1252).toU[c]; }

// A look-alike counts as success here: U+2013 in 852 gives '-' and true. False means that '?' had
// to stand in; a real '?' is found in the page, leaves lossy unset and gives true.
bool UnicodeToByte(int cp, char32_t u, unsigned char* out) {
  bool lossy = false;
  unsigned char b = ToByte(PageOr(cp, 1252), u, &lossy);
  if (out) *out = b;
  return !lossy || b != '?';
}

std::u16string SingleByteToUtf16(int cp, std::string_view s) {
  const Page& p = PageOr(cp, 1252);
  std::u16string r;
  r.reserve(s.size());
  for (unsigned char c : s) r.push_back(p.toU[c]);
  return r;
}

std::string Utf16ToSingleByte(int cp, std::u16string_view s, bool* lossy) {
  const Page& p = PageOr(cp, 1252);
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t u = s[i];
    // Joins a surrogate pair so that it yields one byte, not two: D83D DE00 gives 0x10000 + 0xF400
    // + 0x200 = U+1F600, written as a single '?'. A lone surrogate goes to ToByte as it is and
    // also ends as '?'.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    r.push_back(static_cast<char>(ToByte(p, u, lossy)));
  }
  return r;
}

std::string SingleByteToUtf8(int cp, std::string_view s) {
  if (AllAscii(s)) return std::string(s);
  const Page& p = PageOr(cp, 1252);
  std::string r;
  // Just an estimate: accented letters take two bytes and box drawing three, and the string grows
  // if that is not enough.
  r.reserve(s.size() + s.size() / 2);
  for (unsigned char c : s) AppendUtf8(&r, p.toU[c]);
  return r;
}

std::string Utf8ToSingleByte(int cp, std::string_view s, bool* lossy) {
  if (AllAscii(s)) return std::string(s);
  const Page& p = PageOr(cp, 1252);
  std::string r;
  r.reserve(s.size());
  // DecodeUtf8 moves i itself, hence no step in the loop header. Malformed input arrives as
  // U+FFFD, which no page holds, so it becomes '?' and raises the flag.
  for (size_t i = 0; i < s.size();) r.push_back(static_cast<char>(ToByte(p, DecodeUtf8(s, &i), lossy)));
  return r;
}

std::string OemToUtf8(std::string_view s) { return SingleByteToUtf8(OemCodePage(), s); }
std::string AnsiToUtf8(std::string_view s) { return SingleByteToUtf8(AnsiCodePage(), s); }
std::string Utf8ToOem(std::string_view s, bool* lossy) { return Utf8ToSingleByte(OemCodePage(), s, lossy); }
std::string Utf8ToAnsi(std::string_view s, bool* lossy) { return Utf8ToSingleByte(AnsiCodePage(), s, lossy); }
std::u16string OemToUtf16(std::string_view s) { return SingleByteToUtf16(OemCodePage(), s); }
std::u16string AnsiToUtf16(std::string_view s) { return SingleByteToUtf16(AnsiCodePage(), s); }

namespace {
// Each byte is read before the same position is written, and one byte gives one byte, so src and
// dst may be the same buffer. From 852 to 1250, 0xFD goes through U+0159 to 0xF8. Losses are not
// reported.
void Recode(const Page& from, const Page& to, const char* src, char* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(src[i]);
    dst[i] = static_cast<char>(c < 0x80 ? c : ToByte(to, from.toU[c], nullptr));
  }
}
}  // namespace

void OemToCharBuff(const char* src, char* dst, size_t n) {
  Recode(PageOr(OemCodePage(), 852), PageOr(AnsiCodePage(), 1250), src, dst, n);
}
void CharToOemBuff(const char* src, char* dst, size_t n) {
  Recode(PageOr(AnsiCodePage(), 1250), PageOr(OemCodePage(), 852), src, dst, n);
}
std::string OemToChar(std::string_view s) {
  std::string r(s);
  OemToCharBuff(r.data(), r.data(), r.size());
  return r;
}
std::string CharToOem(std::string_view s) {
  std::string r(s);
  CharToOemBuff(r.data(), r.data(), r.size());
  return r;
}


namespace {
// The case tables of a code page; nullptr for kAsciiCase. The current code
// pages fall back as CharUpper does.
const Page* CaseTable(int cp) { return cp == kAsciiCase ? nullptr : &PageOr(cp, 1252); }

// Without a page only a to z change, and bytes from 0x80 up pass through untouched.
unsigned char UpperByte(const Page* p, unsigned char c) {
  if (p) return p->upper[c];
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
unsigned char LowerByte(const Page* p, unsigned char c) {
  if (p) return p->lower[c];
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
}  // namespace

unsigned char CharUpper(int cp, unsigned char c) { return UpperByte(CaseTable(cp), c); }
unsigned char CharLower(int cp, unsigned char c) { return LowerByte(CaseTable(cp), c); }

std::string UpperText(int cp, std::string_view s) {
  const Page* p = CaseTable(cp);
  std::string r(s);
  for (char& c : r) c = static_cast<char>(UpperByte(p, static_cast<unsigned char>(c)));
  return r;
}
std::string LowerText(int cp, std::string_view s) {
  const Page* p = CaseTable(cp);
  std::string r(s);
  for (char& c : r) c = static_cast<char>(LowerByte(p, static_cast<unsigned char>(c)));
  return r;
}
// Orders by the upper-cased byte values, not by a language's alphabet: in 1250 byte 0xC8 sorts
// after 'Z'. Folding upwards also puts '_' (0x5F) after the letters A to Z. When one text begins
// with the other, the shorter comes first.
int CompareText(int cp, std::string_view a, std::string_view b) {
  const Page* p = CaseTable(cp);
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = UpperByte(p, static_cast<unsigned char>(a[i]));
    const int cb = UpperByte(p, static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
bool SameText(int cp, std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(cp, a, b) == 0;
}

std::string OemUpper(std::string_view s) { return UpperText(OemCodePage(), s); }
int OemCompareText(std::string_view a, std::string_view b) { return CompareText(OemCodePage(), a, b); }
bool OemSameText(std::string_view a, std::string_view b) { return SameText(OemCodePage(), a, b); }
std::string AnsiUpper(std::string_view s) { return UpperText(AnsiCodePage(), s); }
std::string AnsiLower(std::string_view s) { return LowerText(AnsiCodePage(), s); }
int AnsiCompareText(std::string_view a, std::string_view b) { return CompareText(AnsiCodePage(), a, b); }
bool AnsiSameText(std::string_view a, std::string_view b) { return SameText(AnsiCodePage(), a, b); }

// Expects *i to be inside s. Each path moves *i on by at least one byte, so callers' loops end. An
// error consumes one byte only: E2 82 41 gives U+FFFD twice and then 'A', so the valid letter is
// not swallowed.
char32_t DecodeUtf8(std::string_view s, size_t* i) {
  size_t k = *i;
  unsigned char c = static_cast<unsigned char>(s[k]);
  if (c < 0x80) {
    *i = k + 1;
    return c;
  }
  // Stray continuation bytes 0x80 to 0xBF and the leads 0xC0 and 0xC1, which could only begin
  // overlong forms, get length 0. The test for 3 also catches 0xF5 and above, which the next line
  // takes back.
  int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5) len = 0;
  if (len == 0 || k + len > s.size()) {
    *i = k + 1;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for length 2, 3 or 4.
  // For C5 99 that leaves 5, and the loop makes (5 << 6) | 0x19 = U+0159.
  char32_t u = c & (0x7F >> len);
  for (int j = 1; j < len; ++j) {
    unsigned char d = static_cast<unsigned char>(s[k + j]);
    if ((d & 0xC0) != 0x80) {
      *i = k + 1;
      return 0xFFFD;
    }
    u = (u << 6) | (d & 0x3F);
  }
  // Overlong forms, surrogates and values above U+10FFFF are invalid.
  if ((len == 3 && u < 0x800) || (len == 4 && (u < 0x10000 || u > 0x10FFFF)) ||
      (u >= 0xD800 && u <= 0xDFFF)) {
    *i = k + 1;
    return 0xFFFD;
  }
  *i = k + len;
  return u;
}

void AppendUtf8(std::string* out, char32_t u) {
  // Surrogates have no valid UTF-8 form, and DecodeUtf8 would reject them when the text is read
  // back.
  if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
  if (u < 0x80) {
    out->push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (u >> 6)));
    out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (u >> 12)));
    out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u <= 0x10FFFF) {
    out->push_back(static_cast<char>(0xF0 | (u >> 18)));
    out->push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    // Goes one level deep only, since U+FFFD fits the three-byte branch.
    AppendUtf8(out, 0xFFFD);
  }
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t u = DecodeUtf8(s, &i);
    if (u >= 0x10000) {
      // Taking off 0x10000 leaves 20 bits, ten for each half: U+1F600 leaves 0xF600, giving D83D
      // and DE00.
      u -= 0x10000;
      r.push_back(char16_t(0xD800 + (u >> 10)));
      r.push_back(char16_t(0xDC00 + (u & 0x3FF)));
    } else {
      r.push_back(char16_t(u));
    }
  }
  return r;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t u = s[i];
    // The bound on i + 1 comes before the look at the next unit, so a high surrogate at the very
    // end is treated as a lone one.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(&r, u);  // a lone surrogate becomes U+FFFD
  }
  return r;
}

}  // namespace plat
