// Fonts and text of the drawing layer: faces chosen by fontconfig, text drawn
// and measured by the toolkit in that face, font tables and glyph outlines
// read from the same file through FreeType.
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi_internal.h"

namespace gdi {

// Turns a LOGFONT into a drawable toolkit font and an open FreeType face, then draws, measures and
// reads glyph data with them. Creating a font only stores its description; each function that
// needs the face calls ResolveFont first, which does the lookup once and keeps the result in the
// Font object. Drawing and measuring use the toolkit font, while font tables and outlines come
// from the FreeType face of the file fontconfig picked. When that face can't be opened, text still
// draws, but the table and outline calls return -1.
struct FontFace {
  FT_Face face = nullptr;
};

namespace {

// The static is filled once, on the first call, and shared by every face opened here. If FreeType
// fails to start, the null is kept and ResolveFont then opens no face.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// The face fontconfig picks for a family, weight and slant.
bool MatchFont(const LOGFONT& lf, std::string* file, int* index, std::string* family) {
  // FcInit may be called repeatedly; once fontconfig is loaded, it just reports success.
  if (!FcInit()) return false;
  FcPattern* pat = FcPatternCreate();
  const char* name = lf.faceName[0] ? lf.faceName : "sans-serif";
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
  // Zero or negative means no preference and becomes 400, the normal weight. ResolveFont uses the
  // same rule for the toolkit font, so both ask for one weight.
  int weight = lf.weight > 0 ? std::clamp(lf.weight, 100, 900) : 400;
  FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pat, FC_SLANT, lf.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // Fontconfig requires both substitutions before FcFontMatch: the first applies the configured
  // rules and aliases, the second fills in what the pattern leaves open.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  // The match is the nearest font, not necessarily the requested family. That is why the family
  // found is handed back: the toolkit font is then made from the same name as the file.
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!m) return false;
  FcChar8* f = nullptr;
  FcChar8* fam = nullptr;
  int idx = 0;
  bool ok = FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch;
  if (ok) {
    *file = reinterpret_cast<const char*>(f);
    if (FcPatternGetInteger(m, FC_INDEX, 0, &idx) == FcResultMatch) *index = idx;
    // The strings f and fam belong to the pattern m, so they are copied out before m is destroyed
    // below.
    if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch) *family = reinterpret_cast<const char*>(fam);
  }
  FcPatternDestroy(m);
  return ok;
}

}  // namespace

// FontFace has no destructor of its own, so the FreeType handle is closed here, before the struct
// holding it goes. The inner pointer is null when the font file couldn't be opened.
Font::~Font() {
  if (face) {
    if (face->face) FT_Done_Face(face->face);
    delete face;
  }
}

// Font height rule: a negative height is the em size in pixels, a positive
// one the cell height (ascent + descent of the Windows metrics).
void ResolveFont(Font* f) {
  if (f->resolved) return;
  // Set before the work, so a failed lookup isn't tried again on each call.
  f->resolved = true;
  EnsureApplication();
  std::string family;
  if (MatchFont(f->lf, &f->file, &f->faceIndex, &family)) {
    f->face = new FontFace;
    // On failure the FontFace stays allocated with a null handle, which is why users of the face
    // test both pointers.
    if (!Library() || FT_New_Face(Library(), f->file.c_str(), f->faceIndex, &f->face->face) != 0)
      f->face->face = nullptr;
  }
  int32_t h = f->lf.height;
  double ppem = 16;
  if (h < 0) {
    ppem = -double(h);
  } else if (h > 0) {
    // Without an open face the cell height itself serves as the em size.
    ppem = h;
    if (f->face && f->face->face) {
      FT_Face ft = f->face->face;
      double cell = ft->ascender - ft->descender;
      if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)))
        if (os2->usWinAscent + os2->usWinDescent > 0) cell = os2->usWinAscent + os2->usWinDescent;
      // Scales the wanted cell height to an em size. With 1000 units per em, a cell of 1250 units
      // and h = 20, ppem is 20 * 1000 / 1250 = 16.
      if (cell > 0) ppem = h * double(ft->units_per_EM) / cell;
    }
  }
  f->pixelsPerEm = std::max(ppem, 1.0);
  QFont q(family.empty() ? QString("Sans") : QString::fromStdString(family));
  // The toolkit takes whole pixels, while pixelsPerEm keeps its fraction for the outlines and the
  // leading.
  q.setPixelSize(std::max(1, int(std::lround(f->pixelsPerEm))));
  q.setWeight(QFont::Weight(f->lf.weight > 0 ? std::clamp(f->lf.weight, 100, 900) : 400));
  q.setItalic(f->lf.italic != 0);
  q.setUnderline(f->lf.underline != 0);
  q.setStrikeOut(f->lf.strikeOut != 0);
  // Without antialiasing, drawn pixels take the text colour unmixed. Without merging, missing
  // glyphs aren't borrowed from other fonts, so the text stays with the face whose tables are
  // read.
  q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  q.setHintingPreference(QFont::PreferNoHinting);
  if (f->lf.width > 0) {
    QFontMetricsF fm(q);
    double avg = fm.averageCharWidth();
    // The stretch is a percentage of the natural average width: a wanted width of 6 against an
    // average of 8 gives 75. It has to come last, as the average is measured on the font set up so
    // far.
    if (avg > 0) q.setStretch(std::clamp(int(std::lround(100.0 * f->lf.width / avg)), 1, 4000));
  }
  f->qfont = q;
}

// Packs the arguments into a LOGFONT for CreateFontIndirect, which also terminates the name. A
// null faceName leaves the name as LOGFONT starts out.
HFONT CreateFont(int32_t height, int32_t width, int32_t escapement, int32_t weight, int32_t italic,
                 int32_t underline, int32_t strikeOut, int32_t charSet, int32_t pitchAndFamily,
                 const char* faceName) {
  LOGFONT lf;
  lf.height = height;
  lf.width = width;
  lf.escapement = escapement;
  lf.weight = weight;
  lf.italic = uint8_t(italic);
  lf.underline = uint8_t(underline);
  lf.strikeOut = uint8_t(strikeOut);
  lf.charSet = uint8_t(charSet);
  lf.pitchAndFamily = uint8_t(pitchAndFamily);
  if (faceName) std::strncpy(lf.faceName, faceName, 31);
  return CreateFontIndirect(lf);
}

// No font is looked up here, so an unknown family doesn't make creation fail. Forcing the last
// byte to zero keeps a name that fills the whole array terminated for MatchFont.
HFONT CreateFontIndirect(const LOGFONT& lf) {
  auto* f = new Font;
  f->lf = lf;
  f->lf.faceName[sizeof f->lf.faceName - 1] = 0;
  return f;
}

bool GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
  if (!dc || !tm || !dc->font) return false;
  ResolveFont(dc->font);
  QFontMetricsF fm(dc->font->qfont);
  tm->ascent = int32_t(std::lround(fm.ascent()));
  tm->descent = int32_t(std::lround(fm.descent()));
  // The sum of the rounded parts, as in GetTextExtentPoint32W, so both report one height. For 18.4
  // and 4.4 it is 18 + 4 = 22, where rounding the sum would give 23.
  tm->height = tm->ascent + tm->descent;
  // The part of the cell beyond the em: a height of 23 at 20 pixels per em leaves 3. It is held at
  // 0 for faces whose cell is smaller than their em.
  tm->internalLeading = std::max(0, tm->height - int32_t(std::lround(dc->font->pixelsPerEm)));
  tm->aveCharWidth = int32_t(std::lround(fm.averageCharWidth()));
  tm->maxCharWidth = int32_t(std::lround(fm.maxWidth()));
  tm->weight = dc->font->lf.weight;
  return true;
}

bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int32_t count, SIZE* size) {
  // The count is in UTF-16 units and the text needs no terminator. Negative counts are refused
  // because fromUtf16 takes -1 as a request to search for one. A count of 0 gives width 0 and the
  // full height.
  if (!dc || !size || !dc->font || count < 0 || (count > 0 && !text)) return false;
  ResolveFont(dc->font);
  QFontMetricsF fm(dc->font->qfont);
  QString s = QString::fromUtf16(text, count);
  size->cx = int32_t(std::lround(fm.horizontalAdvance(s)));
  size->cy = int32_t(std::lround(fm.ascent())) + int32_t(std::lround(fm.descent()));
  return true;
}

// Draws with the DC's own painter if it has one, otherwise with a local painter on the DC's image.
// An empty text succeeds without touching the image.
bool TextOutW(HDC dc, int32_t x, int32_t y, const char16_t* text, int32_t count) {
  if (!dc || !dc->font || count < 0 || (count > 0 && !text)) return false;
  if (count == 0) return true;
  ResolveFont(dc->font);
  QPainter local;
  QPainter* p = dc->Painter();
  if (!p) {
    QImage* img = dc->Image();
    if (!img) return false;
    if (!local.begin(img)) return false;
    p = &local;
  }
  // The painter may be in use beyond this call, so its state is saved and restored. Dropping its
  // transform makes x, y and the clip plain device coordinates.
  p->save();
  p->resetTransform();
  if (dc->hasClip) p->setClipRegion(dc->clip);
  p->setFont(dc->font->qfont);
  QFontMetricsF fm(dc->font->qfont);
  QString s = QString::fromUtf16(text, count);
  double base = y;
  // Finds the baseline from the vertical alignment. With y = 50, ascent 18 and descent 5, top
  // alignment puts it at 68 and bottom alignment at 45; for TA_BASELINE it stays at y.
  uint32_t v = dc->textAlign & TA_BASELINE;
  if (v == TA_TOP) base = y + std::lround(fm.ascent());
  else if (v == TA_BOTTOM) base = y - std::lround(fm.descent());
  p->translate(x, base);
  // Escapement counts tenths of a degree counter-clockwise, while the painter turns clockwise: 900
  // becomes rotate(-90). Moving the origin to the baseline point first makes that point the pivot.
  if (dc->font->lf.escapement) p->rotate(-dc->font->lf.escapement / 10.0);
  if (dc->bkMode == OPAQUE) {
    // Filled after the rotation, so the background turns with the text, and before drawText, which
    // would otherwise be covered.
    QRectF box(0, -std::lround(fm.ascent()), fm.horizontalAdvance(s),
               std::lround(fm.ascent()) + std::lround(fm.descent()));
    p->fillRect(box, QColor::fromRgb(dc->Resolve(dc->bkColour)));
  }
  p->setPen(QColor::fromRgb(dc->Resolve(dc->textColour)));
  p->drawText(QPointF(0, 0), s);
  p->restore();
  if (local.isActive()) local.end();
  dc->Touched();
  return true;
}

// Returns the bytes copied, the bytes available from offset on when buffer is null, or -1 on
// failure. The tag goes to FreeType as it is, so its first letter belongs in the high byte.
int64_t GetFontData(HDC dc, uint32_t table, uint32_t offset, void* buffer, uint32_t size) {
  if (!dc || !dc->font) return -1;
  ResolveFont(dc->font);
  if (!dc->font->face || !dc->font->face->face) return -1;
  FT_ULong len = 0;
  if (FT_Load_Sfnt_Table(dc->font->face->face, table, 0, nullptr, &len) != 0) return -1;
  if (offset > len) return -1;
  if (!buffer) return int64_t(len - offset);
  // A read past the end is cut short: for a 100-byte table, offset 90 and size 50 copy 10 bytes.
  FT_ULong want = std::min<FT_ULong>(size, len - offset);
  // FreeType takes a length of 0 as a question for the table's size, so an empty read must end
  // here.
  if (want == 0) return 0;
  if (FT_Load_Sfnt_Table(dc->font->face->face, table, offset, static_cast<FT_Byte*>(buffer), &want) != 0)
    return -1;
  return int64_t(want);
}

namespace {

// Splits a coordinate into a signed whole part and an unsigned fraction to be added to it. One
// pixel, 64, becomes value 1 and fract 0; minus half a pixel, -32, becomes value -1 and fract
// 0x8000.
POINTFX Fx(FT_Pos x26, FT_Pos y26) {
  auto conv = [](FT_Pos v) {
    int32_t f = int32_t(v * 1024);  // 26.6 -> 16.16
    FIXED r;
    r.value = int16_t(f >> 16);
    r.fract = uint16_t(f & 0xFFFF);
    return r;
  };
  return {conv(x26), conv(y26)};
}

// One curve record before it is written out: a line or spline type and its points, the start point
// excluded.
struct Rec {
  uint16_t type;
  std::vector<POINTFX> pts;
};

// The Put functions write the low byte first whatever the host's byte order, and without padding.
void PutU16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  PutU16(out, uint16_t(v));
  PutU16(out, uint16_t(v >> 16));
}
// The fraction goes before the whole part, as in the Windows FIXED structure.
void PutFx(std::vector<uint8_t>* out, const POINTFX& p) {
  PutU16(out, p.x.fract);
  PutU16(out, uint16_t(p.x.value));
  PutU16(out, p.y.fract);
  PutU16(out, uint16_t(p.y.value));
}

// One contour as line and quadratic records; the closing line back to the
// start is implied, a closing spline ends at the start point.
void Contour(const FT_Outline& o, int first, int last, std::vector<uint8_t>* out) {
  int n = last - first + 1;
  if (n < 2) return;
  auto on = [&](int i) { return FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON; };
  auto conic = [&](int i) { return FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_CONIC; };
  // The record must start on the curve. If neither end point is on it, the start is the midpoint
  // between them, which is the on-curve point two neighbouring conic control points imply.
  int start = -1;
  if (on(first)) start = first;
  else if (on(last)) start = last;
  FT_Vector sp;
  if (start >= 0) {
    sp = o.points[start];
  } else {
    sp.x = (o.points[first].x + o.points[last].x) / 2;
    sp.y = (o.points[first].y + o.points[last].y) / 2;
  }
  // Walk the points after the start, cyclically, ending at the start.
  std::vector<std::pair<FT_Vector, int>> seq;  // point, kind: 0 on, 1 conic
  int begin = start >= 0 ? start + 1 : first;
  int count = start >= 0 ? n - 1 : n;
  for (int k = 0; k < count; ++k) {
    // The modulo wraps the walk: when the start is the last point, begin - first equals n and the
    // walk opens at first.
    int i = first + (begin - first + k) % n;
    if (on(i)) seq.push_back({o.points[i], 0});
    else if (conic(i)) seq.push_back({o.points[i], 1});
    // cubic control points are left out: the outline runs straight there
  }
  seq.push_back({sp, 0});
  std::vector<Rec> rs;
  bool inSpline = false;
  for (auto& [pt, kind] : seq) {
    if (kind == 1) {
      if (!inSpline) {
        rs.push_back({TT_PRIM_QSPLINE, {}});
        inSpline = true;
      }
      // Control points in a row share one spline record. The on-curve points between them stay
      // implied, as TT_PRIM_QSPLINE has the same convention as the font.
      rs.back().pts.push_back(Fx(pt.x, pt.y));
    } else if (inSpline) {
      rs.back().pts.push_back(Fx(pt.x, pt.y));
      inSpline = false;
    } else {
      if (rs.empty() || rs.back().type != TT_PRIM_LINE) rs.push_back({TT_PRIM_LINE, {}});
      rs.back().pts.push_back(Fx(pt.x, pt.y));
    }
  }
  // The closing line to the start is implied.
  if (!rs.empty() && rs.back().type == TT_PRIM_LINE) {
    rs.back().pts.pop_back();
    if (rs.back().pts.empty()) rs.pop_back();
  }
  // 16 bytes of header (size, type, start point), then 4 bytes per record and 8 per point. A
  // square of four on-curve points keeps three in one line record: 16 + 4 + 24 = 44.
  size_t bytes = 16;
  for (const Rec& r : rs) bytes += 4 + 8 * r.pts.size();
  PutU32(out, uint32_t(bytes));
  PutU32(out, TT_POLYGON_TYPE);
  PutFx(out, Fx(sp.x, sp.y));
  for (const Rec& r : rs) {
    PutU16(out, r.type);
    PutU16(out, uint16_t(r.pts.size()));
    for (const POINTFX& p : r.pts) PutFx(out, p);
  }
}

}  // namespace

// Takes a glyph index, not a character code. A null buffer asks for the size needed, and gm is
// filled then too. A glyph without contours returns 0, and a buffer that is too small gets nothing
// written.
int64_t GetGlyphOutlineNative(HDC dc, uint32_t glyph, GLYPHMETRICS* gm, void* buffer, uint32_t size) {
  if (!dc || !dc->font) return -1;
  ResolveFont(dc->font);
  if (!dc->font->face || !dc->font->face->face) return -1;
  FT_Face ft = dc->font->face->face;
  // At 72 dots per inch a point is a pixel, so pixelsPerEm passes straight through in 26.6 form:
  // 17.5 becomes 1120. It is set on each call because the size is state of the face.
  if (FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(dc->font->pixelsPerEm * 64)), 72, 72) != 0) return -1;
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return -1;
  FT_GlyphSlot slot = ft->glyph;
  if (gm) {
    gm->cellIncX = int16_t(std::lround(slot->advance.x / 64.0));
    gm->cellIncY = int16_t(std::lround(slot->advance.y / 64.0));
    gm->blackBoxX = uint32_t(std::lround(slot->metrics.width / 64.0));
    gm->blackBoxY = uint32_t(std::lround(slot->metrics.height / 64.0));
    gm->glyphOrigin = {int32_t(slot->metrics.horiBearingX / 64), int32_t(slot->metrics.horiBearingY / 64)};
  }
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return -1;
  std::vector<uint8_t> out;
  const FT_Outline& o = slot->outline;
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    // FreeType stores the index of each contour's last point, so the next contour starts one after
    // it.
    int last = o.contours[c];
    Contour(o, first, last, &out);
    first = last + 1;
  }
  if (!buffer) return int64_t(out.size());
  if (size < out.size()) return -1;
  std::memcpy(buffer, out.data(), out.size());
  return int64_t(out.size());
}

}  // namespace gdi
