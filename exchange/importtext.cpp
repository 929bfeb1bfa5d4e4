// Import of texts: single-line texts, attribute definitions and multi-line
// texts become drawing texts (one line, one font each) with the assigned
// fonts, the file's text notation converted to the program's characters.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "exchange/dwgreader.h"
#include "exchange/dxfsettings.h"
#include "exchange/importctx.h"
#include "exchange/textfactor.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/textfonts.h"
#include "kernel/geometry/entshape.h"
#include "kernel/geometry/matrix.h"
#include "libs/dwgdxfr/dxftext.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {
// Turns the texts of a read DWG or DXF file into drawing text records and hands them to the store.
// ImportText, ImportAttDef and ImportMtext share one path: the style name leads to a font file
// name, that to a drawing font, and the font to size and aspect; only then can widths be measured
// and the point aligned. Notation is converted before measuring, so widths belong to the
// characters stored. Two maps keep the lookups of a run, and ImportTextReset empties them between
// runs.
TVec3 V(const float p[3]) { return TVec3{p[0], p[1], p[2]}; }

// Per run: the font of each text style, as the reader gives it.
std::unordered_map<std::string, std::string> gStyleFonts;
// Per run: the drawing font of each file font (upper-cased, first entry wins).
std::unordered_map<std::string, std::string> gFontMap;
bool gFontMapBuilt = false;

// The name field may fill its whole room without a closing zero, hence strnlen. The reader is
// asked once per style name, and an empty answer is kept too. The reference points into the map
// and holds until ImportTextReset clears it.
const std::string& StyleFont(const char* style) {
  std::string key(style, strnlen(style, DWGDXF_NAME_ROOM));
  auto it = gStyleFonts.find(key);
  if (it != gStyleFonts.end()) return it->second;
  return gStyleFonts[key] = ReaderGetStyleFont(key);
}

std::string PieceText(const TDwgTextChunk* c) {
  std::string s(c->text, strnlen(c->text, sizeof c->text));
  return s;
}

// Font name and number of a record.
void SetFont(TEntRec& e, const TImportFont& f) {
  StrFromView(e.text.font, 8, f.vectorFont);
  ShortStr<8> n(f.vectorFont);
  e.text.fontNum = FontIndex(n);
}

float Width(const std::string& local, const TEntRec& e) {
  ShortStr<255> t(local);
  return TextWidth(t, e.text.fontNum, e.text.aspect, e.text.txtsiz);
}

bool Blank(std::string_view s) { return plat::TrimTextLeftOf(s, " ").empty(); }

// A blank text is dropped. The TrueType mark follows a successful store, so a refused record gets
// no font attribute. The record is changed on the way, so callers pass one they no longer need.
void StoreText(TEntRec& e, const std::string& local, const TImportFont& f) {
  StrFromView(e.text.txt, 255, local);
  if (Blank(local)) return;
  if (!ImportEntityStore(e)) return;
  if (f.trueType) TextMarkTrueType(f.trueTypeText, e);
}
}  // namespace

void ImportTextReset() {
  gStyleFonts.clear();
  gFontMap.clear();
  gFontMapBuilt = false;
}

// The argument is a font name, not a style name. It is upper-cased and looked up in the font map;
// a result with a dot counts as TrueType, any other as a vector font. Without map entries, romans
// gives vector font ROMANS, while arial.ttf gives a TrueType text with ROMAN beside it.
TImportFont ImportTextFont(const std::string& style) {
  if (!gFontMapBuilt) {
    for (const TImportFontMapEntry& m : ImportFontMap) gFontMap.emplace(plat::AnsiUpper(m.style), m.font);
    gFontMapBuilt = true;
  }
  std::string name = plat::AnsiUpper(style);
  if (name.empty()) name = "ROMAN";
  auto it = gFontMap.find(name);
  const std::string font = it != gFontMap.end() ? it->second : name;
  TImportFont f;
  if (font.find('.') != std::string::npos) {
    std::string text = "T" + TrueTypeFaceOfFile(font);
    // The leading T counts towards the 32: a face of 31 letters just fits, one of 32 gives 33 and
    // the file name is used.
    f.trueTypeText = text.size() > 32 ? "T" + font : text;
    f.trueType = true;
    f.vectorFont = "ROMAN";
  } else {
    f.vectorFont = font.size() < 10 ? font : "ROMAN";
  }
  return f;
}

// One pass over caret and double-percent codes; each branch leaves i on the last character it
// used, and the loop steps past it. So 50%%d becomes 50 and the degree sign. A caret at the very
// end, or two percent signs with nothing after them, fail the length tests and stay.
std::string DxfTextToLocal(std::string_view t) {
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    const uint8_t c = uint8_t(t[i]);
    if (c == '^' && i + 1 < t.size()) {
      const uint8_t n = uint8_t(t[i + 1]);
      if (n == ' ') {
        out += '^';
        ++i;
        continue;
      }
      if (n >= 'A' && n <= 'Z') {
        out += char(n - 64);
        ++i;
        continue;
      }
      continue;  // dropped; the next character is read normally
    }
    if (c == '%' && i + 2 < t.size() && t[i + 1] == '%') {
      const char k = t[i + 2];
      if (k == '%') {
        out += '%';
        i += 2;
        continue;
      }
      if (k == 'c' || k == 'C' || k == 'd' || k == 'D' || k == 'p' || k == 'P') {
        // The drawing's own signs, as the reader gives them for the
        // characters themselves.
        const char lk = char(plat::CharLower(plat::kAsciiCase, uint8_t(k)));
        out += char(dwgdxf::DrawingSymbol(plat::OemCodePage(), lk == 'c' ? 0x2300 : lk == 'd' ? 0x00B0 : 0x00B1));
        i += 2;
        continue;
      }
      if (k == 'o' || k == 'O' || k == 'u' || k == 'U') {
        i += 2;
        continue;
      }
      if (k >= '0' && k <= '9') {
        // Up to three digits give a character code: %%065 is 65, the letter A. Values over 255
        // keep their low byte, so %%300 gives 300 - 256 = 44, a comma.
        int v = 0, n = 0;
        size_t j = i + 2;
        while (j < t.size() && n < 3 && t[j] >= '0' && t[j] <= '9') v = v * 10 + (t[j++] - '0'), ++n;
        out += char(uint8_t(v & 0xFF));
        i = j - 1;
        continue;
      }
      ++i;  // both percent signs go; the character is read normally
      continue;
    }
    // The reader gives the text in the drawing's code page already.
    out += c < 32 ? ' ' : char(c);
  }
  return out;
}

void TextMarkTrueType(const std::string& text, TEntRec& e) {
  if (e.kind == VXEntDim)
    e.dim.WinFont = 1;
  else
    e.text.WinFontNum = 1;
  TLogFontA lf;
  LogFontClear(lf);
  lf.height = lf.width = 0;
  lf.weight = 400;
  lf.italic = plat::AnsiUpper(text).find("ITALIC") != std::string::npos ? 1 : 0;
  lf.charSet = 1;
  const std::string face = text.substr(0, 31);
  std::memset(lf.faceName, 0, sizeof lf.faceName);
  std::memcpy(lf.faceName, face.data(), face.size());
  TextFontAttrSet(e, true, "STANDARD", lf, text);
}

// p is the file's alignment point; it is moved back along the baseline to where the text starts.
// With angle 0 and width 10, code 1 takes 5 off x and code 2 takes 10. Code 4 also lowers the
// point by half of sizeOffset; codes 0, 3 and 5 leave it alone.
void TextAlignH(TVec3& p, int16_t just, float angle, float sizeOffset, float width) {
  const float d = width * std::cos(angle), e = width * std::sin(angle);
  switch (just) {
    case 1: p.x -= d / 2, p.y -= e / 2; break;
    case 2: p.x -= d, p.y -= e; break;
    case 4: p.x -= d / 2, p.y -= e / 2 + sizeOffset / 2; break;
    default: break;
  }
}

void TextAlignV(TVec3& p, int16_t just, float offset) {
  if (just == 2) p.y -= offset / 2;
  if (just == 3) p.y -= offset;
}

// The step from a line to the one above it, at right angles to the baseline and leaned by the
// slant. With both angles 0 it is (0, size, 0); callers subtract it to go down.
TVec3 TextLineFeed(float size, float angle, float slant) {
  return TVec3{-size * std::sin(angle - slant), size * std::cos(angle - slant), 0};
}

namespace {
// Point, angle and size of a text record in the drawing plane.
void Placement(const TDwgReaderEntity& r, const float pt[3], float rotation, TVec3& p, float& angle) {
  // The point needs the extrusion matrix only. The angle is read back from rotation and extrusion
  // multiplied together, because a tilted or mirrored text plane changes the angle seen in the
  // drawing.
  TMat4 m;
  ExtrusionMatrixOf(r, m);
  MatrixTransform(V(pt), m, p);
  TMat4 rot;
  MatrixSetRotate(rot, 2, rotation);
  TMat4 full;
  MatrixMultiply(rot, m, full);
  TVec3 d, o;
  float scale = 1;
  MatrixDecomposeDir(full, d, o, angle, scale);
}
}  // namespace

void ImportText(const TDwgReaderEntity& r, TEntRec& e) {
  const auto& t = r.u.text;
  const TImportFont f = ImportTextFont(StyleFont(t.style));
  SetFont(e, f);
  TVec3 p;
  float angle = 0;
  Placement(r, t.pt, t.rotation, p, angle);
  e.text.ang = angle;
  e.text.slant = t.oblique;
  float aspect = t.widthFactor;
  // aspect goes in by address and may come back changed, so it is copied to the record only after
  // this call. A ratio of practically 0 would squeeze the text to nothing and is taken as 1.
  e.text.txtsiz = TextSizeFactor(f.vectorFont, true, f.trueType, &aspect, f.trueTypeText, t.height);
  e.text.aspect = std::fabs(aspect) < 1e-6f ? 1.0f : aspect;
  // The y part of the vector TextLineFeed gives for this size, angle and slant; vertical alignment
  // shifts by it or by half of it.
  const float cosPart = e.text.txtsiz * std::cos(e.text.ang - e.text.slant);
  if (t.hJust != 0) {
    float w = 0;
    // Justification applies to the whole text, so the widths of its chunks are summed before the
    // point is moved.
    for (const TDwgTextChunk* c = t.text; c; c = c->next) w += Width(DxfTextToLocal(PieceText(c)), e);
    TextAlignH(p, t.hJust, e.text.ang, cosPart, w);
  }
  TextAlignV(p, t.vJust, cosPart);
  e.text.base = p.z;
  e.text.hite = p.z + r.thickness;
  for (const TDwgTextChunk* c = t.text; c; c = c->next) {
    TEntRec piece = e;
    piece.text.start = p;
    const std::string local = DxfTextToLocal(PieceText(c));
    StoreText(piece, local, f);
    // A blank chunk is not stored, yet the next one must not close up; it counts as one blank's
    // width, however many blanks it holds.
    const float w = Width(Blank(local) ? std::string(" ") : local, e);
    p.x += w * std::cos(e.text.ang);
    p.y += w * std::sin(e.text.ang);
  }
}

std::vector<std::string> ImportAttDefsLost;

void ImportAttDef(const TDwgReaderEntity& r, TEntRec& e) {
  const auto& t = r.u.text;
  std::string value = t.text ? PieceText(t.text) : std::string();
  const std::string tag(t.tag, strnlen(t.tag, sizeof t.tag));
  // A definition whose value is asked at each placement (not constant) was
  // passed over, even in the drawing's own space where nothing else shows
  // it. Outside blocks it is kept as the drawing keeps a definition: a text
  // marked "VX_ATTDEF" 1 with its tag in "VX_TAG", showing its default value
  // (its tag when it has none). Inside a block body it stays passed over:
  // the references' own values show there. What the drawing cannot keep (a
  // hidden definition, a tag longer than a string attribute) is
  // named in the closing line; the definition's prompt has no place in the
  // drawing and is not kept.
  const bool variable = t.isDefinition == 1 && t.isConstant != 1;
  if (variable && ImportBodyDepth > 0) return;
  if (variable && (t.visible != 1 || tag.size() > size_t(kAtrStringLen))) {
    const std::string name = tag.empty() ? std::string("?") : tag;
    if (std::find(ImportAttDefsLost.begin(), ImportAttDefsLost.end(), name) == ImportAttDefsLost.end())
      ImportAttDefsLost.push_back(name);
    return;
  }
  // One of the three bracketed cases holds for every record that gets here, so in effect
  // visibility decides.
  if (!((t.isDefinition != 1 || t.isConstant == 1 || variable) && t.visible == 1)) return;
  if (variable && Blank(value)) value = tag;
  const TImportFont f = ImportTextFont(StyleFont(t.style));
  SetFont(e, f);
  TVec3 p;
  float angle = 0;
  Placement(r, t.pt, t.rotation, p, angle);
  e.text.ang = t.rotation;
  e.text.slant = t.oblique;
  float aspect = t.widthFactor;
  e.text.txtsiz = TextSizeFactor(f.vectorFont, true, f.trueType, &aspect, f.trueTypeText, t.height);
  e.text.aspect = std::fabs(aspect) < 1e-6f ? 1.0f : aspect;
  const std::string local = DxfTextToLocal(value);
  const float cosPart = e.text.txtsiz * std::cos(e.text.ang - e.text.slant);
  if (t.hJust != 0) TextAlignH(p, t.hJust, e.text.ang, cosPart, Width(local, e));
  TextAlignV(p, t.vJust, cosPart);
  e.text.start = p;
  e.text.base = p.z;
  e.text.hite = p.z + r.thickness;
  StrFromView(e.text.txt, 255, local);
  ImportAttrInt(e, "VX_ATTDEF", t.isDefinition);
  ImportAttrString(e, "VX_TAG", tag);
  if (!ImportEntityStore(e)) return;
  if (f.trueType) TextMarkTrueType(f.trueTypeText, e);
}

// ---- Multi-line texts -----------------------------------------------------------------------

namespace {
struct TMtextPiece {
  std::string text;
  int16_t colour = 0;  // 0: the text's own
  std::string font;    // the file font of the codes, empty: the style's
};

// Splits the text where colour or font really change. {\C1;ab}cd gives ab with colour 1 and cd
// with colour 0: the opening brace saves the format, the code changes it, the closing brace brings
// the saved one back.
std::vector<TMtextPiece> MtextParse(const TDwgTextChunk* chunks) {
  // The chunks are one text: a code may span two of them.
  std::string whole;
  for (const TDwgTextChunk* c = chunks; c; c = c->next) whole += PieceText(c);
  whole.resize(plat::TrimTextRightOf(whole, " ").size());
  std::vector<TMtextPiece> out;
  TMtextPiece cur;
  // The colour and font in force, and those a group's end brings back.
  struct TFormat {
    int16_t colour = 0;
    std::string font;
  };
  TFormat format;
  std::vector<TFormat> groups;
  // Stamps the pending text with the format in force, so it has to run before format is replaced.
  // Empty text makes no piece.
  auto flush = [&] {
    if (!cur.text.empty()) {
      cur.colour = format.colour;
      cur.font = format.font;
      out.push_back(cur);
    }
    cur.text.clear();
  };
  auto append = [&](std::string_view t) {
    for (char ch : t) {
      cur.text += ch;
      if (cur.text.size() > 255) flush();
    }
  };
  auto change = [&](const TFormat& f) {
    if (f.colour == format.colour && f.font == format.font) return;
    flush();
    format = f;
  };
  for (const dwgdxf::TMtextItem& it : dwgdxf::MtextScan(whole)) {
    switch (it.kind) {
      case dwgdxf::TMtextItem::kText: append(it.text); break;
      // A paragraph end becomes a blank, so paragraphs run on in one line. A hard space becomes an
      // ordinary one, at which a line can break.
      case dwgdxf::TMtextItem::kParagraph:
      case dwgdxf::TMtextItem::kHardSpace: append(" "); break;
      case dwgdxf::TMtextItem::kGroupOpen: groups.push_back(format); break;
      case dwgdxf::TMtextItem::kGroupClose:
        if (!groups.empty()) {
          const TFormat f = groups.back();
          groups.pop_back();
          change(f);
        }
        break;
      case dwgdxf::TMtextItem::kCode: {
        TFormat f = format;
        if (it.code == 'C' || it.code == 'c') {
          f.colour = int16_t(std::atoi(std::string(it.text).c_str()));
        } else if (it.code == 'F' || it.code == 'f') {
          f.font = std::string(it.text.substr(0, it.text.find('|')));
        } else if (it.code == 'S') {
          // A stacked fraction or tolerance is written on the line: 1/2.
          std::string stack;
          for (size_t i = 0; i < it.text.size(); ++i) {
            const char ch = it.text[i];
            if (ch == '\\' && i + 1 < it.text.size()) stack += it.text[++i];
            else stack += (ch == '^' || ch == '#') ? '/' : ch;
          }
          append(stack);
        }
        change(f);
        break;
      }
    }
  }
  flush();
  return out;
}
}  // namespace

void ImportMtext(const TDwgReaderEntity& r, TEntRec& e) {
  const auto& t = r.u.mtext;
  std::vector<TMtextPiece> pieces = MtextParse(t.text);
  if (pieces.empty()) return;
  const std::string styleFont = StyleFont(t.style);
  struct Laid {
    TMtextPiece p;
    TImportFont f;
    TEntRec rec;
  };
  std::vector<Laid> laid;
  for (const TMtextPiece& p : pieces) {
    Laid l{p, ImportTextFont(p.font.empty() ? styleFont : p.font), e};
    SetFont(l.rec, l.f);
    float aspect = t.widthFactor;
    l.rec.text.txtsiz = TextSizeFactor(l.f.vectorFont, true, l.f.trueType, &aspect, l.f.trueTypeText, t.height);
    l.rec.text.aspect = std::fabs(aspect) < 1e-6f ? 1.0f : aspect;
    l.rec.text.slant = t.slant;
    l.rec.text.ang = t.rotation;
    if (p.colour > 0) l.rec.color = p.colour;
    laid.push_back(l);
  }
  TMat4 m;
  ExtrusionMatrixOf(r, m);
  TVec3 origin;
  MatrixTransform(V(t.pt), m, origin);
  const float box = std::fabs(t.refWidth);
  const float angle = t.rotation;
  const TEntRec& first = laid.front().rec;
  auto feed = [&](const TEntRec& rec, TVec3& lineOrigin) {
    const TVec3 f = TextLineFeed(rec.text.txtsiz, angle, rec.text.slant);
    lineOrigin = TVec3{lineOrigin.x - f.x, lineOrigin.y - f.y, lineOrigin.z};
  };
  // A single piece without a box is placed like a one-line text, by its justification. Otherwise
  // the point is taken as the top of the text, and the first baseline lies one line feed below it.
  if (laid.size() == 1 && box == 0) {
    const float cosPart = first.text.txtsiz * std::cos(angle - first.text.slant);
    if (t.hJust != 0)
      TextAlignH(origin, t.hJust, angle, cosPart, Width(DxfTextToLocal(laid[0].p.text), first));
    TextAlignV(origin, t.vJust, cosPart);
  } else {
    feed(first, origin);
  }
  TVec3 lineOrigin = origin, at = origin;
  const float unlimited = 1e30f;
  float remaining = box > 0 ? box : unlimited;
  bool lineHasText = false;
  auto store = [&](const Laid& l, const std::string& text) {
    TEntRec rec = l.rec;
    std::string local = DxfTextToLocal(text);
    local = std::string(plat::TrimTextRightOf(plat::TrimTextLeftOf(local, " "), " "));
    if (local.empty()) return;
    rec.text.start = at;
    rec.text.base = at.z;
    rec.text.hite = at.z + r.thickness;
    StoreText(rec, local, l.f);
  };
  // Steps down from the start of the line, not from the current position, so that each line begins
  // under the one before.
  auto newLine = [&](const TEntRec& rec) {
    feed(rec, lineOrigin);
    at = lineOrigin;
    remaining = box > 0 ? box : unlimited;
    lineHasText = false;
  };
  for (const Laid& l : laid) {
    std::string text = l.p.text;
    size_t i = 0;
    std::string line;
    size_t lastBlank = std::string::npos;
    while (i < text.size()) {
      line += text[i];
      if (text[i] == ' ') lastBlank = line.size() - 1;
      const float w = Width(DxfTextToLocal(line), l.rec);
      if (w > remaining) {
        // Breaks at the last blank; what follows it moves to the next line and is measured again.
        // With a box of 10 and characters 1 wide, aaaa bbbbbbb reaches 11 at its sixth b: aaaa is
        // stored, and all seven b start the new line.
        if (lastBlank != std::string::npos) {
          store(l, line.substr(0, lastBlank));
          text = line.substr(lastBlank + 1) + text.substr(i + 1);
          i = 0;
          line.clear();
          lastBlank = std::string::npos;
          newLine(l.rec);
          continue;
        }
        // There is no blank to break at, but an earlier piece stands on this line, so the current
        // piece moves to a new one. Its characters so far stay in line, so i only steps on.
        if (lineHasText) {
          newLine(l.rec);
          ++i;
          continue;
        }
      }
      // A word wider than the whole box is not cut when it has a line to itself; it runs over the
      // edge.
      ++i;
    }
    if (!line.empty()) {
      store(l, line);
      const float w = Width(DxfTextToLocal(line), l.rec);
      remaining -= w;
      lineHasText = true;
      // Below 0 the piece ran past the box, and the next one starts on a new line; otherwise that
      // one follows right behind.
      if (remaining >= 0) {
        at.x += w * std::cos(angle);
        at.y += w * std::sin(angle);
      } else {
        newLine(l.rec);
      }
    }
  }
}
