// Windows-font attributes of entities and the text-style blocks (textfonts.h).

#include "kernel/database/textfonts.h"

#include <algorithm>
#include <cstring>

#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"

namespace {

// Keeps font choices in two stored forms, both converted to and from the same logical font record.
// For entities, the readers and TextFontAttrSet build a message-based attribute name, look it up
// in the entity's chain and carry the value as a short string. For styles, GetTextSettings and
// PutTextSettings unpack and pack two byte blocks at matching offsets, so a layout change must be
// made in both.
constexpr int16_t kMsgStyleName = 6787, kMsgFontText = 6788, kMsgFontRecord = 6789;
constexpr const char* kDefaultFace = "Courier New";
constexpr const char* kDefaultStyle = "STANDARD";
constexpr int kRecordText = 80;

void AttrName(PStr name, int16_t msg, char suffix) {
  unsigned char s[2] = {uint8_t(suffix ? 1 : 0), uint8_t(suffix)};
  AtrNameFromMsg(name, msg, s);
}

// An entity without a file of its own is looked up in the current drawing; a found attribute that
// is not a string counts as absent.
bool FindAttr(const TEntRec& e, int16_t msg, char suffix, TAtrRec& a) {
  ShortStr<kAtrNameLen> name;
  AttrName(name.b, msg, suffix);
  if (IsNil(e.firstAtr)) return false;
  TPageFile* f = e.file ? e.file : CurDwgFile();
  return f && AtrFindFrom(f, e.firstAtr, name.b, a) && a.kind == kAtrString;
}

// Replaces the value of the entity's attribute of that name, or appends one.
bool EntAttrSetString(TEntRec& e, int16_t msg, const uint8_t* value, int len) {
  TAtrRec a;
  const bool found = FindAttr(e, msg, 0, a);
  if (!found) {
    AtrInit(a, kAtrString);
    AttrName(a.name, msg, 0);
  }
  // Clearing first keeps the tail of a longer old value out of the record.
  std::memset(a.s.str, 0, sizeof a.s.str);
  if (len > kRecordText) len = kRecordText;
  a.s.str[0] = uint8_t(len);
  std::memcpy(a.s.str + 1, value, size_t(len));
  if (found) return AtrUpdate(a);
  if (!AtrAdd(a, e.firstAtr, e.lastAtr)) return false;
  return EntUpdate(e);
}

bool StringOf(const TEntRec& e, int16_t msg, char suffix, std::string& out) {
  TAtrRec a;
  if (!FindAttr(e, msg, suffix, a)) return false;
  out = StrStd(a.s.str);
  return true;
}

// The block offsets are not aligned for their types (an int32 sits at 1), so values go through
// memcpy, in the machine's byte order.
template <class T>
void Put(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}
template <class T>
T Get(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// 131 (0x83) loses bit 7 and gives 3; 9 gives 0, and -1 becomes 127 and so 0 as well.
int16_t StyleIndex(int16_t n) {
  n = int16_t(n & 0x7F);
  return n >= 1 && n <= 6 ? n : 0;
}

}  // namespace

void LogFontClear(TLogFontA& lf) { std::memset(&lf, 0, sizeof lf); }

bool TextFontAttrGetName(const TEntRec& e, std::string& out, char suffix) {
  return StringOf(e, kMsgStyleName, suffix, out);
}

bool TextFontAttrGetText(const TEntRec& e, std::string& out, char suffix) {
  return StringOf(e, kMsgFontText, suffix, out);
}

bool TextFontAttrGetRecord(const TEntRec& e, TLogFontA& lf, char suffix) {
  TAtrRec a;
  if (!FindAttr(e, kMsgFontRecord, suffix, a)) return false;
  // Any other length leaves lf as the caller filled it while the result is still true, which is
  // why the field readers below preset their defaults.
  if (a.s.str[0] == kRecordText) std::memcpy(&lf, a.s.str + 1, sizeof lf);
  return true;
}

bool TextFontAttrSet(TEntRec& e, bool withFont, const std::string& styleName, const TLogFontA& lf,
                     const std::string& face) {
  bool ok = EntAttrSetString(e, kMsgStyleName, reinterpret_cast<const uint8_t*>(styleName.data()),
                             int(styleName.size()));
  if (withFont) {
    // The call stands before "&& ok" so that it runs even after an earlier failure.
    ok = EntAttrSetString(e, kMsgFontText, reinterpret_cast<const uint8_t*>(face.data()), int(face.size())) && ok;
    // The 60 record bytes are padded with zeros to 80, the one length TextFontAttrGetRecord copies
    // from.
    uint8_t rec[kRecordText] = {};
    std::memcpy(rec, &lf, sizeof lf);
    ok = EntAttrSetString(e, kMsgFontRecord, rec, kRecordText) && ok;
  }
  return ok;
}

std::string EntFontName(const TEntRec& e) {
  std::string text;
  if (!TextFontAttrGetText(e, text) || text.empty()) return kDefaultFace;
  return text.substr(1);
}

int32_t TextFontCharset(const TEntRec& e) {
  TLogFontA lf;
  LogFontClear(lf);
  lf.charSet = 1;
  return TextFontAttrGetRecord(e, lf) ? lf.charSet : 1;
}

int32_t TextFontWeight(const TEntRec& e) {
  TLogFontA lf;
  LogFontClear(lf);
  lf.weight = 400;
  return TextFontAttrGetRecord(e, lf) ? lf.weight : 400;
}

bool TextFontIsBold(const TEntRec& e) { return TextFontWeight(e) == 700; }

int32_t TextFontIsItalic(const TEntRec& e) {
  TLogFontA lf;
  LogFontClear(lf);
  return TextFontAttrGetRecord(e, lf) ? lf.italic : 0;
}

void GetTextSettings(int16_t style, TTextSettings& s) {
  const int16_t n = StyleIndex(style);
  uint8_t a[kTextStyleSizeA], b[kTextStyleSizeB];
  s = TTextSettings{};
  if (!TextStyleAttrGet(n, a, b)) {
    s.styleName = kDefaultStyle;
    s.fontText = "S" + DwgTextParams(0).font.str();
    s.logFont.charSet = 1;
    std::strcpy(s.logFont.faceName, kDefaultFace);
    return;
  }
  s.winFont = a[0] ? 1 : 0;
  TLogFontA& lf = s.logFont;
  lf.height = Get<int32_t>(a + 1);
  lf.width = Get<int32_t>(a + 5);
  lf.escapement = Get<int32_t>(a + 9);
  lf.orientation = Get<int32_t>(a + 13);
  lf.weight = Get<int32_t>(a + 17);
  // Eight one-byte fields, italic to pitchAndFamily, lie side by side in the packed record and
  // fill offsets 21 to 28.
  std::memcpy(&lf.italic, a + 21, 8);
  s.settingA = a[30] ? 1 : 0;
  s.settingB = a[31] ? 1 : 0;
  s.settingC = Get<int16_t>(a + 32);
  s.settingD = Get<float>(a + 34);
  s.settingE = Get<int32_t>(a + 38);
  s.settingF = Get<float>(a + 42);
  s.settingG = a[46] ? 1 : 0;
  const std::string face = StrStd(b);
  const std::string name = StrStd(b + 33);
  std::memset(lf.faceName, 0, sizeof lf.faceName);
  std::memcpy(lf.faceName, face.data(), std::min<size_t>(face.size(), 31));
  s.styleName = name;
  // The stored kind letter is put back only for a Windows font: 'T' and Arial give TArial. A
  // vector style ignores the stored letter and face and takes its font from the drawing's text
  // parameters, index 1 for styles 1 to 3 and index 0 otherwise.
  if (s.winFont) s.fontText = std::string(1, char(a[29])) + face;
  else s.fontText = "S" + DwgTextParams(n >= 1 && n <= 3 ? 1 : 0).font.str();
}

bool PutTextSettings(int16_t style, const TTextSettings& s) {
  const int16_t n = StyleIndex(style);
  uint8_t a[kTextStyleSizeA] = {}, b[kTextStyleSizeB] = {};
  const TLogFontA& lf = s.logFont;
  a[0] = s.winFont ? 0xFF : 0;
  Put(a + 1, lf.height);
  Put(a + 5, lf.width);
  Put(a + 9, lf.escapement);
  Put(a + 13, lf.orientation);
  Put(a + 17, lf.weight);
  std::memcpy(a + 21, &lf.italic, 8);
  a[29] = s.fontText.empty() ? 0 : uint8_t(s.fontText[0]);
  a[30] = s.settingA ? 1 : 0;
  a[31] = s.settingB ? 1 : 0;
  Put(a + 32, s.settingC);
  Put(a + 34, s.settingD);
  Put(a + 38, s.settingE);
  Put(a + 42, s.settingF);
  a[46] = s.settingG ? 0xFF : 0;
  // The array may be full with no closing zero, so strnlen stops at its 32 bytes.
  std::string face(lf.faceName, strnlen(lf.faceName, sizeof lf.faceName));
  StrFromView(b, 32, face);
  StrFromView(b + 33, 32, s.styleName);
  return TextStyleAttrPut(n, a, b);
}
