// Text and attribute records: texts, attribute definitions an import left
// as marked texts, the attributes of room and statics blocks; the style
// name handed with them and the writer's character notation.
#include <cctype>
#include <cstring>

#include "exchange/exportsettings.h"
#include "exchange/textfactor.h"
#include "exchange/exportrec.h"
#include "kernel/database/textfonts.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

std::string TrimRight(const std::string& s) { return std::string(plat::TrimTextRight(s)); }
std::string Trim(const std::string& s) { return std::string(plat::TrimText(s)); }

void PutField(char* field, size_t size, const std::string& s) {
  std::memset(field, 0, size);
  std::memcpy(field, s.data(), std::min(s.size(), size - 1));
}

// Style names of the exchange file: ASCII letters folded only, as the
// readers of the format fold them.
std::string Upper(const std::string& s) { return plat::UpperText(plat::kAsciiCase, s); }

// Steps 2 to 5 of the style name from a starting name: the TrueType file of
// a face, the exchange style assigned to it, the length rule and the font
// file extension dropped.
std::string StyleFromName(std::string name) {
  name = ExportFontStyle(name);
  if (name.empty() || name.size() > 33) name = "ROMAN";
  static const char* const kExt[] = {".ttf", ".TTF", ".shx", ".SHX", ".FON", ".fon"};
  for (const char* x : kExt) {
    const size_t at = name.find(x);
    if (at != std::string::npos) {
      name.erase(at, 4);
      break;
    }
  }
  return name;
}

std::string VectorFont(const TEntRec& e) { return TrimRight(StrStd(e.text.font)); }

}  // namespace

std::string ExportStyleName(const TEntRec& e) {
  std::string name = VectorFont(e);
  for (unsigned char c : name)
    if (c < 32 || c > 127) {
      name = "ROMAN";
      break;
    }
  if (e.text.WinFontNum != 0) {
    std::string face;
    if (EntAtrString(e, "WFFontName", face)) {
      name = TrueTypeFileOfFace(face.empty() ? face : face.substr(1));
    } else if (ExportRun().fontOverride) {
      name = TrueTypeFileOfFace(ExportRun().overrideFont);
    }
  }
  return StyleFromName(name);
}

namespace {
// A letter of the drawing's code page: one with a partner in the other case.
bool DrawingLetter(unsigned char c) {
  if (c < 0x80) return std::isalpha(c) != 0;
  const int cp = plat::OemCodePage();
  return plat::CharUpper(cp, c) != c || plat::CharLower(cp, c) != c;
}

// The sign a drawing character stands for ('d' degree, 'p' plus-minus, 'c'
// diameter), 0 for none: the code page's own signs, and the drawing's sign
// codes (127 and 248 degree, 128 and 241 plus-minus, 176 diameter, and 130,
// the diameter of drawings from before it moved there). Where a
// sign code is a letter of the code page ("é" is 130 in code page 852) it is
// the sign before a digit, else the letter next to a letter, else the sign.
char SignAt(PCStr text, int i) {
  const unsigned char c = text[i];
  const char16_t u = plat::ByteToUnicode(plat::OemCodePage(), c);
  if (u == 0x00B0) return 'd';
  if (u == 0x00B1) return 'p';
  if (u == 0x2300 || u == 0x2205) return 'c';
  const char sign = c == 127 || c == 248 ? 'd' : c == 128 || c == 241 ? 'p' : c == 130 || c == 176 ? 'c' : 0;
  if (!sign || !DrawingLetter(c)) return sign;
  if (i < text[0] && std::isdigit(text[i + 1])) return sign;
  const bool letterBefore = i > 1 && DrawingLetter(text[i - 1]);
  const bool letterAfter = i < text[0] && DrawingLetter(text[i + 1]);
  return letterBefore || letterAfter ? 0 : sign;
}
}  // namespace

void ExportTextChars(PCStr text, int maxLen, std::string& out) {
  out.clear();
  const int n = text[0];
  for (int i = 1; i <= n; ++i) {
    const unsigned c = text[i];
    if (c == 37) {
      out += "%%%";
    } else if (const char sign = SignAt(text, i)) {
      out += "%%";
      out += sign;
    } else if (c >= 200 && c <= 209) {
      out += char('0' + c % 10);  // the raised digits
    } else if (c < 32) {
      out += "%%" + std::to_string(c);
    } else {
      // The writer spells the drawing's characters in the file's coding.
      out += char(c);
    }
  }
  if (int(out.size()) > maxLen) out.resize(size_t(maxLen));
}

TExportEntityRecord* BuildText(TEntRec& e, TExportEntityRecord* r) {
  const TEntTextPart& t = e.text;
  TAtrRec attdef;
  const bool isDef = EntAtr(e, "VX_ATTDEF", attdef);
  r->type = isDef ? DXFW_ATTDEF : DXFW_TEXT;
  r->thickness = Scaled(t.hite - t.base);
  // Text and attribute-definition fields share the leading layout.
  TExportTextFields& f = r->u.text;
  f.x = Scaled(t.start.x);
  f.y = Scaled(t.start.y);
  f.elevation = Scaled(t.base);
  f.rotation = t.ang;
  f.slant = t.slant;
  float aspect = t.aspect;
  std::string winFont;
  if (t.WinFontNum == 1)
    winFont = (!isDef && ExportRun().fontOverride) ? ExportRun().overrideFont : EntFontName(e);
  std::string vector = VectorFont(e);
  if (!isDef && vector.empty()) vector = "ROMAN";
  const float h = TextSizeFactor(vector, false, t.WinFontNum == 1, &aspect, winFont, t.txtsiz);
  f.aspect = aspect;
  f.height = Scaled(h);
  const std::string style = Upper(Trim(ExportStyleName(e)));
  if (!isDef) {
    std::string chars;
    ExportTextChars(t.txt, 255, chars);
    PutField(f.text, sizeof f.text, TrimRight(chars));
    PutField(f.style, sizeof f.style, style);
    return r;
  }
  TExportAttribFields& a = r->u.attrib;
  const std::string text = TrimRight(StrStd(t.txt));
  std::string tag;
  const bool hasTag = EntAtrString(e, "VX_TAG", tag);
  const bool valueFirst = attdef.kind == kAtrInt && attdef.ival == 1;
  if (valueFirst) {
    PutField(a.value, sizeof a.value, text);
    PutField(a.tag, sizeof a.tag, hasTag ? tag : text);
  } else {
    PutField(a.tag, sizeof a.tag, text);
    PutField(a.value, sizeof a.value, hasTag ? tag : text);
  }
  PutField(a.style, sizeof a.style, style);
  return r;
}

void BuildAttributeRecord(TExportEntityRecord& r, const TEntRec& text, const std::string& tag, int16_t flags,
                          const std::string& value) {
  const TEntTextPart& t = text.text;
  r.type = DXFW_ATTRIB;
  TExportAttribFields& a = r.u.attrib;
  a.x = Scaled(t.start.x);
  a.y = Scaled(t.start.y);
  a.z = Scaled(t.start.z);
  r.thickness = Scaled(t.hite - t.base);
  a.rotation = t.ang;
  a.slant = t.slant;
  float aspect = t.aspect;
  std::string style = TrimRight(StrStd(t.font));
  if (style.empty()) style = "ROMAN";
  a.height = Scaled(TextSizeFactor(style, false, false, &aspect, "", t.txtsiz));
  a.aspect = aspect;
  PutField(a.style, sizeof a.style, Upper(Trim(style)));
  std::string conv;
  ExportTextChars(Str255(tag), 255, conv);
  PutField(a.tag, sizeof a.tag, Trim(conv));
  ExportTextChars(Str255(value), 255, conv);
  PutField(a.value, sizeof a.value, Trim(conv));
  a.flags = flags;
}

void AttributeStyle(TExportEntityRecord& r, const TEntRec& text, const TEntRec& source, const char* fontAtr) {
  std::string font;
  const bool found = EntAtrString(source, fontAtr, font);
  font = found && !font.empty() ? font.substr(1) : std::string("ROMAN");
  float aspect = r.u.attrib.aspect;
  r.u.attrib.height = Scaled(TextSizeFactor(font, false, found, &aspect, font, text.text.txtsiz));
  r.u.attrib.aspect = aspect;
  PutField(r.u.attrib.style, sizeof r.u.attrib.style, Upper(StyleFromName(TrueTypeFileOfFace(font))));
}
