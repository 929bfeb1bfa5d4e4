// The selection filter: its blocks in the drawing, the test of one entity,
// its application to a scan, the summary line and the filter files.
#include "commands/edit2d/select/selfilter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "commands/edit2d/editkit.h"
#include "commands/edit2d/editorvariant.h"
#include "commands/draw2d/text/textsearch.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/entities.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/idblocks.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/selsets.h"
#include "kernel/database/textfonts.h"
#include "platform/text/stringlist.h"

namespace {

// Keeps the selection filter in four fixed-size blocks of the drawing and applies it to entities.
// Unpack and Pack translate between those bytes and TSelFilter, and every change reads the blocks,
// alters them and writes all four back, so values that share a block survive. A test runs an
// entity through the criteria that are switched on, and applying the filter walks a scan and
// gathers the passing entities in a selection set. The criteria for texts live in two further
// blocks and a font attribute. Filter files carry the same four blocks as hexadecimal lines.
constexpr int kB4 = 42, kB5 = 78, kB6 = 78, kB8 = 35;
constexpr uint8_t kVersion = 1;
constexpr int16_t kMsgDbAtrPrefix = 2155;

struct TBlocks {
  uint8_t b4[kB4], b5[kB5], b6[kB6], b8[kB8];
};

// The blocks are filled either way: false means that the drawing had none and they hold the
// initial values. Callers that go on to write can therefore ignore the result.
bool BlocksGet(TBlocks& b) {
  if (GetIdBlocks4to8(b.b4, b.b5, b.b6, b.b8)) return true;
  InitIdBlocks4to8(b.b4, b.b5, b.b6, b.b8);
  return false;
}

// Copied bytewise because the fields need not be aligned for their type; the byte order is that of
// the machine.
int16_t I16(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
void PutI16(uint8_t* p, int16_t v) { std::memcpy(p, &v, 2); }
float F32(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutF32(uint8_t* p, float v) { std::memcpy(p, &v, 4); }
uint8_t B(bool on) { return on ? 255 : 0; }

// A short string stored in a field of `cap` characters (length byte first).
std::string FieldStr(const uint8_t* p, int cap) { return std::string(reinterpret_cast<const char*>(p + 1), std::min<int>(p[0], cap)); }
// Cuts the text to the field and stores its length first: "ABCD" in a field of 3 becomes 3, A, B,
// C. Bytes after the text are not touched, so callers start from a zeroed buffer.
void PutFieldStr(uint8_t* p, int cap, std::string_view s) {
  const int n = std::min<int>(int(s.size()), cap);
  p[0] = uint8_t(n);
  if (n > 0) std::memcpy(p + 1, s.data(), size_t(n));
}

void Unpack(const TBlocks& b, TSelFilter& f) {
  f.kindsOn = b.b4[0] != 0;
  f.colourOn = b.b4[1] != 0;
  f.colourMask = uint16_t(I16(b.b4 + 2));
  f.colourMin = I16(b.b4 + 4);
  f.colourMax = I16(b.b4 + 6);
  f.minOn = b.b4[8] != 0;
  f.maxOn = b.b4[9] != 0;
  f.lineTypeOn = b.b4[10] != 0;
  f.lineType = I16(b.b4 + 12);
  f.widthOn = b.b4[14] != 0;
  f.width = I16(b.b4 + 16);
  f.atrOn = b.b4[18] != 0;
  f.spacingOn = b.b4[19] != 0;
  f.spacingMin = F32(b.b4 + 20);
  f.spacingMax = F32(b.b4 + 24);
  f.textOn = b.b4[28] != 0;
  // A pattern of up to 80 characters is split, because its own block holds 77: one of 79 has its
  // last 2 in block 4. Each tail field takes 4 bytes with its length, from 32 and from 36, right
  // up to the active byte at 40.
  f.atrPattern = FieldStr(b.b5, 77) + FieldStr(b.b4 + 32, 3);
  f.textPattern = FieldStr(b.b6, 77) + FieldStr(b.b4 + 36, 3);
  f.active = b.b4[40] != 0;
  std::memcpy(f.kind, b.b8, kB8);
}

void Pack(const TSelFilter& f, TBlocks& b) {
  // The area kind shares block 4 but is not part of TSelFilter, so it is picked out before the
  // blocks are zeroed. The blocks must therefore hold the drawing's current contents on entry.
  const int16_t area = I16(b.b4 + 30);
  std::memset(&b, 0, sizeof b);
  b.b4[0] = B(f.kindsOn);
  b.b4[1] = B(f.colourOn);
  PutI16(b.b4 + 2, int16_t(f.colourMask));
  PutI16(b.b4 + 4, f.colourMin);
  PutI16(b.b4 + 6, f.colourMax);
  b.b4[8] = B(f.minOn);
  b.b4[9] = B(f.maxOn);
  b.b4[10] = B(f.lineTypeOn);
  PutI16(b.b4 + 12, f.lineType);
  b.b4[14] = B(f.widthOn);
  PutI16(b.b4 + 16, f.width);
  b.b4[18] = B(f.atrOn);
  b.b4[19] = B(f.spacingOn);
  PutF32(b.b4 + 20, f.spacingMin);
  PutF32(b.b4 + 24, f.spacingMax);
  b.b4[28] = B(f.textOn);
  PutI16(b.b4 + 30, area);
  const std::string_view ap = f.atrPattern.view(), tp = f.textPattern.view();
  PutFieldStr(b.b5, 77, ap.substr(0, 77));
  PutFieldStr(b.b4 + 32, 3, ap.size() > 77 ? ap.substr(77, 3) : std::string_view());
  PutFieldStr(b.b6, 77, tp.substr(0, 77));
  PutFieldStr(b.b4 + 36, 3, tp.size() > 77 ? tp.substr(77, 3) : std::string_view());
  b.b4[40] = B(f.active);
  std::memcpy(b.b8, f.kind, kB8);
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = char(UpChar(uint8_t(c)));
  return u;
}

bool TextPasses(const TEntRec& e, const TSelFilter& f, bool transfer) {
  TTextSearch t;
  TextSearchGet(t);
  const std::string_view txt = StrView(e.text.txt);
  if (t.flags & kSearchContent) {
    // Without the case flag only the text is turned to capitals; the pattern is used as it stands
    // and can match only if it is in capitals itself.
    const std::string pattern = f.textPattern.str();
    const bool found = (t.flags & kSearchCase) ? txt.find(pattern) != std::string_view::npos
                                               : Upper(txt).find(pattern) != std::string::npos;
    if (!found) return false;
  }
  // The editor build knows no TrueType criteria: every text is compared as
  // a vector text.
  const bool vectorOnly = transfer || EditorBuild();
  const bool trueType = !EditorBuild() && e.text.WinFontNum != 0;
  if (t.flags & kSearchFont) {
    // A vector font name takes precedence, and a TrueType text then fails. With no such name the
    // TrueType font is compared, unless texts are to be treated as vector texts.
    if (!t.font.empty() || vectorOnly) {
      if (trueType && !vectorOnly) return false;
      ShortStr<8> name = t.font.view();
      if (e.text.fontNum != FontIndex(name)) return false;
    } else {
      if (!trueType) return false;
      const std::string tt = t.ttFont.str();
      // The first character of the stored name is not part of the comparison. An empty name is
      // kept apart because substr(1) would throw on it.
      if (EntFontName(e) != (tt.empty() ? tt : tt.substr(1))) return false;
    }
  }
  if ((t.flags & kSearchHeight) && e.text.txtsiz != t.height) return false;
  // A transfer test ends here, so bold and italic play no part in it.
  if (transfer) return true;
  if (t.flags & kSearchBold) {
    // A vector text has no bold or italic font: a width above 1 counts as bold, and below a slant
    // above 0 as italic.
    if (trueType ? !TextFontIsBold(e) : !(e.width > 1)) return false;
  }
  if (t.flags & kSearchItalic) {
    if (trueType ? TextFontIsItalic(e) == 0 : !(e.text.slant > 0)) return false;
  }
  return true;
}

// Follows the entity's chain of attributes until one with the name prefix, of kind 2 or 8, matches
// the pattern. One match is enough; an unreadable attribute fails the entity.
bool AtrPasses(const TEntRec& e, const TSelFilter& f) {
  const std::string prefix = [] {
    Str255 p;
    MsgSet(p, 255, kMsgDbAtrPrefix);
    return p.str();
  }();
  TAtrRec a{};
  int guard = 0;
  // The guard ends the walk after 10000 attributes, even if the chain runs in a circle.
  for (TLglAddr at = e.firstAtr; !IsNil(at) && guard < 10000; at = a.next, ++guard) {
    if (!AtrGetFrom(a, at, e.file ? e.file : CurDwgFile())) return false;
    const std::string_view name = StrView(a.name);
    if (name.substr(0, prefix.size()) != prefix) continue;
    if (a.kind != 2 && a.kind != 8) continue;
    const Str255 value(Upper(StrView(a.s.str)));
    if (WildMatch(f.atrPattern, value, 1) > 0) return true;
  }
  return false;
}

// Every criterion that is on must pass; one that is off is not looked at. With none on, any entity
// passes.
bool Test(const TEntRec& e, const TSelFilter& f, bool transfer) {
  if (f.colourOn) {
    const int16_t c = e.color;
    // The mask covers colours 0 to 15 and the range is an alternative to it: mask 0x0005 passes 0
    // and 2, and a range of 20 to 30 lets 25 through as well. With either range switch on, both
    // limits are compared.
    const bool inMask = c >= 0 && c < 16 && (f.colourMask & (1u << c));
    const bool inRange = (f.minOn || f.maxOn) && c >= f.colourMin && c <= f.colourMax;
    if (!inMask && !inRange) return false;
  }
  // Kinds count from 1 and the table from 0, so kind 7 looks at entry 6. A kind outside 1 to 35
  // fails.
  if (f.kindsOn && !(e.kind >= 1 && e.kind <= 35 && f.kind[e.kind - 1])) return false;
  if (f.widthOn && e.width != f.width) return false;
  if (f.lineTypeOn && e.linetype != f.lineType) return false;
  // The lower limit is included and the upper is not: from 2 to 5, a factor of 2 passes and 5
  // fails.
  if (f.spacingOn && !(f.spacingMin <= e.factor && e.factor < f.spacingMax)) return false;
  // The text criteria apply to kind 7 alone; other entities pass this line untested.
  if (f.textOn && e.kind == 7 && !TextPasses(e, f, transfer)) return false;
  if (f.atrOn && !AtrPasses(e, f)) return false;
  return true;
}

std::string OnOff(bool on) { return EditMsg(on ? 1531 : 22); }

}  // namespace

void SelFilterGet(TSelFilter& f) {
  TBlocks b;
  BlocksGet(b);
  Unpack(b, f);
}

// The blocks are read before packing because Pack carries the area kind over from them.
bool SelFilterPut(const TSelFilter& f) {
  TBlocks b;
  BlocksGet(b);
  Pack(f, b);
  return PutIdBlocks4to8(b.b4, b.b5, b.b6, b.b8);
}

bool SelFilterActiveGet() {
  TBlocks b;
  return BlocksGet(b) && b.b4[40] != 0;
}

void SelFilterActivePut(bool active) {
  TBlocks b;
  BlocksGet(b);
  b.b4[40] = B(active);
  PutIdBlocks4to8(b.b4, b.b5, b.b6, b.b8);
}

int16_t SelAreaKindGet() {
  TBlocks b;
  // A drawing without blocks, like any stored value other than 3, gives 2.
  if (!BlocksGet(b)) return 2;
  const int16_t k = I16(b.b4 + 30);
  return k == 3 ? 3 : 2;
}

void SelAreaKindPut(int16_t kind) {
  TBlocks b;
  BlocksGet(b);
  PutI16(b.b4 + 30, kind);
  PutIdBlocks4to8(b.b4, b.b5, b.b6, b.b8);
}

// The active switch is not counted: it tells whether the filter is applied, not whether it has
// criteria.
bool SelFilterAnyOn(const TSelFilter& f) {
  return f.kindsOn || f.colourOn || f.lineTypeOn || f.widthOn || f.atrOn || f.spacingOn || f.textOn;
}

void TextSearchGet(TTextSearch& t) {
  t = TTextSearch{};
  uint8_t a[79] = {}, v = 0;
  // A missing block or another version leaves the defaults. The 19 bytes are flags at 0, height at
  // 2, the font name from 6 and the last 3 characters of the text from 15.
  if (IdBlockGet(kSearchBlock, a, 19, v) && v == kVersion) {
    t.flags = I16(a);
    t.height = F32(a + 2);
    t.font = FieldStr(a + 6, 8);
    uint8_t c[79] = {};
    std::string text;
    if (IdBlockGet(kSearchTextBlock, c, 78, v) && v == kVersion) text = FieldStr(c, 77);
    t.text = text + FieldStr(a + 15, 3);
  }
  // The Windows font is the search form's drawing attribute.
  std::string tt;
  SrchFontAttrGet(true, tt);
  t.ttFont = tt.substr(0, 63);
}

bool TextSearchPut(const TTextSearch& t) {
  uint8_t a[19] = {}, c[78] = {};
  PutI16(a, t.flags);
  PutF32(a + 2, t.height);
  PutFieldStr(a + 6, 8, t.font.view());
  const std::string_view s = t.text.view();
  PutFieldStr(c, 77, s.substr(0, 77));
  PutFieldStr(a + 15, 3, s.size() > 77 ? s.substr(77, 3) : std::string_view());
  // The Windows font attribute is made when one is chosen, then only updated.
  std::string tt;
  SrchFontAttrGet(true, tt);
  // Worked out before the return, so the font is stored even if a block cannot be written.
  const bool font = t.ttFont.str() == tt || SrchFontAttrSet(t.ttFont.str());
  return IdBlockPut(kSearchBlock, a, 19, kVersion) && IdBlockPut(kSearchTextBlock, c, 78, kVersion) && font;
}

bool SelFilterTest(const TEntRec& e, const TSelFilter& f) { return Test(e, f, false); }
bool SelFilterTestTransfer(const TEntRec& e, const TSelFilter& f) { return Test(e, f, true); }

void SelFilterApply(TEntScan& scan, bool active, int16_t n) {
  TSelFilter f;
  if (active) SelFilterGet(f);
  TEntRec e{};
  // The scan already walks the target set, so clearing it would destroy the source. Entities that
  // fail are removed in place instead, and without an active filter nothing needs doing.
  if (scan.kind == kScanSelSet && scan.selSet == n) {
    if (!active) return;
    TEntScan walk = scan;
    for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
      if (!EntGet(e, a)) break;
      if (!SelFilterTest(e, f)) SelSetRemove(n, e);
    }
    return;
  }
  SelSetClear(n);
  // The walk uses a copy, so the caller's scan stays as it was. An entity that cannot be read or
  // added ends it, leaving the set with what it has so far.
  TEntScan walk = scan;
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    if (!active || SelFilterTest(e, f)) {
      if (!SelSetAdd(n, e)) break;
    }
  }
}

std::string SelFilterSummary(const TSelFilter& f) {
  std::string s = EditMsg(1530) + OnOff(f.kindsOn);
  s += ";" + EditMsg(3210) + OnOff(f.colourOn);
  s += ";" + EditMsg(3211);
  if (f.lineTypeOn) {
    Str255 t;
    AppendLineTypeName(t, 255, f.lineType);
    s += t.str();
  } else {
    s += EditMsg(22);
  }
  s += ";" + EditMsg(3212) + (f.widthOn ? std::to_string(f.width) : EditMsg(22));
  s += ";" + EditMsg(2382) + (f.atrOn ? f.atrPattern.str() : EditMsg(22));
  s += ";" + EditMsg(855) + OnOff(f.spacingOn);
  // Kept to the 132 characters that the description line of a filter file can hold.
  if (s.size() > 132) s.resize(132);
  return s;
}

void SelFilterShowSummary(const TSelFilter& f) { ShowInfoText(Str255(SelFilterSummary(f).substr(0, 80))); }

// Removes kind 33 unless openings are kept and kind 34 unless junctions are. The scan is pointed
// at the set in either case, even when nothing was dropped.
void SelSetDropWallParts(int16_t n, bool keepOpenings, bool keepJunctions, TEntScan& scan) {
  if (!keepOpenings || !keepJunctions) {
    ForEachInSet(n, [&](TEntRec& e) {
      if ((e.kind == 33 && !keepOpenings) || (e.kind == 34 && !keepJunctions)) SelSetRemove(n, e);
    });
  }
  ScanInit(scan);
  ScanSetSelection(scan, n);
}

// ---- Filter files ------------------------------------------------------------------

namespace {
std::string Hex(const uint8_t* p, int n) {
  std::string s;
  char buf[3];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", p[i]);
    s += buf;
  }
  return s;
}
// Wants exactly two digits per byte, in either case: "2A" gives 2 * 16 + 10 = 42. On a bad digit
// the bytes before it are already written, so the target is not to be used after false.
bool Unhex(const std::string& s, uint8_t* p, int n) {
  if (int(s.size()) != 2 * n) return false;
  for (int i = 0; i < n; ++i) {
    auto nib = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    const int hi = nib(s[size_t(2 * i)]), lo = nib(s[size_t(2 * i + 1)]);
    if (hi < 0 || lo < 0) return false;
    p[i] = uint8_t(hi * 16 + lo);
  }
  return true;
}
}  // namespace

// The description must be a single line, since the loader expects the blocks from the second line
// on, in the order written here.
bool FilterFileSave(const std::string& path, const std::string& description) {
  TBlocks b;
  BlocksGet(b);
  // Written whole beside the old file and renamed over it: a failed save
  // leaves the old filter as it was.
  const std::string text = description.substr(0, 132) + "\r\n" +       //
                           "4 1 " + Hex(b.b4, kB4) + "\r\n" +           //
                           "5 1 " + Hex(b.b5, kB5) + "\r\n" +           //
                           "6 1 " + Hex(b.b6, kB6) + "\r\n" +           //
                           "8 1 " + Hex(b.b8, kB8) + "\r\n";
  return plat::WriteFileAtomic(path, text);
}

bool FilterFileLoad(const std::string& path) {
  std::string data;
  if (!plat::ReadWholeFile(path, &data)) return false;
  const std::vector<std::string> lines = plat::SplitLines(data);
  size_t next = 1;  // the description line is not read here
  if (lines.empty()) return false;
  TBlocks b;
  struct {
    int n;
    uint8_t* p;
    int size;
  } want[] = {{4, b.b4, kB4}, {5, b.b5, kB5}, {6, b.b6, kB6}, {8, b.b8, kB8}};
  // The four blocks must come in this order, with their number, version and full length. They
  // reach the drawing only after all have been read, so a bad file changes nothing. Block 4 also
  // brings the file's area kind and active switch.
  for (auto& w : want) {
    if (next >= lines.size()) return false;
    const std::string& line = lines[next++];
    int n = 0, v = 0;
    char hex[200] = {};
    // The longest good line has 160 characters, 4 before the 156 digits of a 78-byte block. The
    // limit of 190 and the field width of 199 keep the text inside the buffer.
    if (line.size() > 190 || std::sscanf(line.c_str(), "%d %d %199s", &n, &v, hex) != 3) return false;
    if (n != w.n || v != kVersion || !Unhex(hex, w.p, w.size)) return false;
  }
  return PutIdBlocks4to8(b.b4, b.b5, b.b6, b.b8);
}

bool FilterFileDescription(const std::string& path, std::string& description) {
  std::string data;
  if (!plat::ReadWholeFile(path, &data)) return false;
  const std::vector<std::string> lines = plat::SplitLines(data);
  if (lines.empty()) return false;
  description = lines.front();
  return true;
}
