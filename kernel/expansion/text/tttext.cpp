// TrueType text (tttext.h): font parameters, widths, superscript runs and
// the outline output with its cache.

#include "kernel/expansion/text/tttext.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include <numbers>

#include "kernel/base/charconv.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"

namespace {

// Measuring height for a text of size 1000, using the same factor of 1.25 that FontParams applies
// to a text size.
constexpr int32_t kDesignHeight = 1250;

// Not owned here, and null until TTPortSet installs one. SelectFont, CachedChar and ToDevice use
// it unchecked, so their callers must test it first.
ITrueTypePort* g_port = nullptr;

// Clamps before converting, because std::lround followed by a cast to 32 bits gives no usable
// value for numbers outside that range. Halves round away from zero.
int32_t Round(double v) {
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return int32_t(std::lround(v));
}

// ---- Outline cache ------------------------------------------------------------------

struct TCachedChar {
  uint16_t code = 0;
  // 0 for a character with nothing to draw or one whose outline failed; it still advances the
  // text.
  int32_t contours = 0;
  // Points in each contour; the contours lie one after another in points.
  std::vector<int32_t> counts;
  std::vector<int32_t> points;  // x y pairs
  int32_t advX = 0, advY = 0;
};

// One font key with its characters.
struct TChrPnt {
  TFontPara key;
  std::vector<TCachedChar> chars;
  int32_t lastX = 0, lastY = 0;
};

// Held by pointer so that a reference to an entry stays good when the vector grows.
std::vector<std::unique_ptr<TChrPnt>> g_cache;  // in insertion order

// superHeight is left out on purpose: TTOutline stores the height of the run itself in key.height,
// so raised and ordinary runs get separate entries. Escapement counts because the outlines are
// flattened in the turned font.
bool SameKey(const TFontPara& a, const TFontPara& b) {
  return a.height == b.height && a.width == b.width && a.escapement == b.escapement && a.weight == b.weight &&
         a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut &&
         a.charSet == b.charSet && a.pitchAndFamily == b.pitchAndFamily && a.face == b.face;
}

// Finds the entry by a linear search or makes one. Once the cache is full, each new key overwrites
// the last entry, while the earlier ones stay until TChrPntCacheClear.
TChrPnt& CacheObject(const TFontPara& p) {
  for (auto& c : g_cache)
    if (SameKey(c->key, p)) return *c;
  if (int(g_cache.size()) < kTTCacheFonts) {
    g_cache.push_back(std::make_unique<TChrPnt>());
  } else {
    // Without this the outlines of the previous font would be found under the new key.
    g_cache.back()->chars.clear();  // the last object is reused
  }
  TChrPnt& c = *g_cache.back();
  c.key = p;
  return c;
}

// The font of obj.key must already be selected, since a miss flattens the character in whatever
// font the port has current. The reference holds only until the next call, which may grow the
// vector or overwrite its last slot.
const TCachedChar& CachedChar(TChrPnt& obj, uint16_t code) {
  for (const TCachedChar& c : obj.chars)
    if (c.code == code) return c;
  TCachedChar c;
  c.code = code;
  std::vector<int32_t> counts(kTTMaxContours), pts(2 * kTTMaxPoints);
  int32_t contours = 0;
  const int32_t n = g_port->CalcPoly(contours, kTTMaxContours, counts.data(), kTTMaxPoints, pts.data(), code,
                                     c.advX, c.advY);
  // A failed or empty outline is stored too, with no contours, so it is not requested again while
  // it keeps its slot.
  if (n > 0 && contours > 0) {
    c.contours = contours;
    c.counts.assign(counts.begin(), counts.begin() + contours);
    c.points.assign(pts.begin(), pts.begin() + 2 * n);
  }
  if (int(obj.chars.size()) < kTTCacheChars) obj.chars.push_back(std::move(c));
  else obj.chars.back() = std::move(c);  // the last slot is reused
  for (const TCachedChar& k : obj.chars)
    if (k.code == code) return k;
  return obj.chars.back();
}

// Height and escapement are separate from p so that callers can pick the raised height, or measure
// a turned text with escapement 0.
void SelectFont(const TFontPara& p, int32_t height, int32_t escapement) {
  g_port->SetWindowsFont(height, p.width, escapement, p.weight, p.italic, p.underline, p.strikeOut, p.charSet,
                         p.pitchAndFamily, p.face);
}

// Where the outline points go: device points (screen in plan), or drawing
// units that go through the matrix to the screen or to the plot sink.
struct TOutlineTarget {
  TDrawOpts& o;
  const TMat4& m;
  bool print;
  bool transformed;  // points are drawing units under the matrix
  int16_t colour;
  int16_t mode;
};

// On the screen in plan the points are already device units and are only rounded. In plot output
// the result is view, and dx and dy stay untouched. Otherwise the point goes through the matrix
// and then the screen transform. False means that DrawXformPoint rejected the point.
bool ToDevice(const TOutlineTarget& t, double x, double y, TVec3& view, int32_t& dx, int32_t& dy) {
  view = TVec3{float(x), float(y), 0};
  if (t.transformed || t.print) {
    if (!DrawXformPoint(t.o, view, t.m, false)) return false;
    if (t.print) return true;
  } else {
    dx = Round(x);
    dy = Round(y);
    return true;
  }
  float sx, sy, ox, oy;
  g_port->ScreenTransform(sx, sy, ox, oy);
  dx = Round(view.x * sx + ox);
  dy = Round(view.y * sy + oy);
  return true;
}

// Draws one run of characters from (x, y); true when something was output.
bool TTOutline(TOutlineTarget& t, double x, double y, const TFontPara& p, int32_t height,
               const std::u16string& text) {
  if (!g_port || text.empty()) return false;
  TFontPara key = p;
  key.height = height;
  TChrPnt& obj = CacheObject(key);
  g_port->BeginDraw();
  // Must come before the CachedChar calls below. The escapement is included, so outlines and
  // advances come back already turned.
  SelectFont(p, height, p.escapement);
  g_port->EndDraw();
  IPlotSink* plot = t.print ? static_cast<IPlotSink*>(t.o.sink) : nullptr;
  const bool fill = t.print ? plot != nullptr : g_port->CanFill();
  // Sum of the advances so far; ay counts downwards.
  double ax = 0, ay = 0;
  std::vector<int32_t> dev;
  std::vector<TVec3> view;
  for (char16_t code : text) {
    const TCachedChar& c = CachedChar(obj, uint16_t(code));
    // The character's points on the device (screen) or in view coordinates (plot).
    dev.clear();
    view.clear();
    bool ok = true;
    for (size_t at = 0; 2 * at + 1 < c.points.size() && ok; ++at) {
      TVec3 v;
      int32_t ix = 0, iy = 0;
      // Outline points have y up but the advance counts down, hence the minus: with ax = 30 and ay
      // = -10 the next character sits 30 to the right and 10 higher.
      ok = ToDevice(t, x + c.points[2 * at] + ax, y + c.points[2 * at + 1] - ay, v, ix, iy);
      dev.push_back(ix);
      dev.push_back(iy);
      view.push_back(v);
    }
    // One rejected point drops the whole character, because its contours would be incomplete.
    if (ok && c.contours > 0) {
      bool filled = false;
      if (fill && t.print) filled = plot->PlotSinkFill(c.contours, c.counts.data(), view.data(), t.colour);
      else if (fill) g_port->FillContours(c.contours, c.counts.data(), dev.data(), t.colour), filled = true;
      // Also reached when the plot sink declines the fill.
      if (!filled) {
        // Each contour as its closed edges.
        size_t first = 0;
        for (int32_t k = 0; k < c.contours; ++k) {
          const size_t n = size_t(c.counts[size_t(k)]);
          for (size_t i = 0; n > 1 && i < n && first + i < view.size(); ++i) {
            // The modulo closes the contour: with n = 4, the edge from point 3 returns to point 0
            // of the same contour.
            const size_t a = first + i, b = first + (i + 1) % n;
            if (b >= view.size()) break;
            if (t.print) {
              if (plot) plot->PlotSinkLine(view[a], view[b], t.mode, t.colour);
            } else {
              g_port->DeviceLine(dev[2 * a], dev[2 * a + 1], dev[2 * b], dev[2 * b + 1], t.colour);
            }
          }
          first += n;
        }
      }
    }
    // Added even when nothing was drawn, so blanks and dropped characters keep their space.
    ax += c.advX;
    ay += c.advY;
  }
  obj.lastX = Round(x + ax);
  obj.lastY = Round(y - ay);
  return true;
}

class TTextMeasures : public TFontStorePort {
 public:
  // Returns -1 without a port, whereas TTTextWidth returns 0.
  float WinTextWidth(const TEntRec& t) override {
    if (!g_port) return -1.0f;
    TLogFontA lf;
    LogFontClear(lf);
    lf.weight = 400;
    lf.charSet = 1;
    // The entity's font name steps in when there is no font record or it names no face.
    if (!TextFontAttrGetRecord(t, lf) || lf.faceName[0] == 0) {
      const std::string face = EntFontName(t);
      std::strncpy(lf.faceName, face.c_str(), sizeof lf.faceName - 1);
    }
    return TextWidthAny(t.text.txt, t.text.fontNum, true, lf, t.text.aspect, t.text.txtsiz);
  }
};

TTextMeasures g_measures;

}  // namespace

void TTPortSet(ITrueTypePort* port) {
  // Clearing comes before the switch, so the old port releases its font and its outlines are not
  // drawn for the new one. Setting the same port again keeps the cache.
  if (g_port != port) TChrPntCacheClear();
  g_port = port;
}

ITrueTypePort* TTPort() { return g_port; }

void TChrPntCacheClear() {
  g_cache.clear();
  if (g_port) g_port->ReleaseWindowsFont();
}

// A result of 0 makes TextWidthAny and FontParams ask for width 0, the font's own, instead of
// dividing by it. A font of height 32 and width 16 gives 0.79375 x 2 = 1.5875.
float WinFontRatio(const std::string& faceIn, bool skipFirst) {
  const std::string face = skipFirst && !faceIn.empty() ? faceIn.substr(1) : faceIn;
  TLogFontA lf;
  LogFontClear(lf);
  if (!g_port || !g_port->WinFontLookup(face, lf)) return 1.0f;
  if (lf.height == 0 || lf.width == 0) return 0.0f;
  return 0.79375f * float(lf.height) / float(lf.width);
}

// Raised 1..9 are 201..209, the raised zero 180 (210 is D caron in 852).
bool IsSuperscriptCode(uint8_t c) { return (c >= 201 && c <= 209) || c == 180; }

// text[0] holds the length, so characters occupy positions 1 to text[0]; a start below 1 is taken
// as 1.
int FindSuperscriptRun(PCStr text, int start, int& length) {
  length = 0;
  for (int i = start < 1 ? 1 : start; i <= text[0]; ++i) {
    if (!IsSuperscriptCode(text[i])) continue;
    int j = i;
    while (j <= text[0] && IsSuperscriptCode(text[j])) ++j;
    length = j - i;
    return i;
  }
  return 0;
}

// Other characters are copied unchanged. out needs room for cap + 1 bytes, and cap may not exceed
// 255, as the length is stored in one byte.
void SuperscriptToDigits(PCStr text, PStr out, int cap) {
  int n = text[0] < cap ? text[0] : cap;
  for (int i = 1; i <= n; ++i) {
    const uint8_t c = text[i];
    out[i] = c >= 201 && c <= 209 ? uint8_t('1' + (c - 201)) : c == 180 ? uint8_t('0') : c;
  }
  out[0] = uint8_t(n);
}

int32_t SuperscriptHeight(int32_t height) { return Round(height * 0.7); }

namespace {

// The text cut into runs of ordinary and of superscript characters.
template <class F>
void EachRun(PCStr text, F f) {
  int i = 1;
  while (i <= text[0]) {
    int len = 0;
    const int at = FindSuperscriptRun(text, i, len);
    // For "10", code 202, " kg" (length 6) the passes give "10" up to position 3, then the raised
    // "2", then " kg" with plainEnd = 7 because no superscript follows.
    const int plainEnd = at == 0 ? text[0] + 1 : at;
    if (plainEnd > i) {
      ShortStr<255> run;
      run.b[0] = uint8_t(plainEnd - i);
      std::memcpy(run.b + 1, text + i, size_t(plainEnd - i));
      f(OemToWideStr(run.b), false);
      i = plainEnd;
      continue;
    }
    ShortStr<255> run, digits;
    run.b[0] = uint8_t(len);
    std::memcpy(run.b + 1, text + at, size_t(len));
    SuperscriptToDigits(run.b, digits.b, 255);
    f(OemToWideStr(digits.b), true);
    i = at + len;
  }
}

}  // namespace

// Measures each run at its own height with escapement 0, so the extents add up along the baseline.
// A run whose extent fails adds nothing.
int32_t TTTextWidth(PCStr text, const TFontPara& p) {
  if (!g_port) return 0;
  int32_t sum = 0;
  EachRun(text, [&](const std::u16string& run, bool super) {
    SelectFont(p, super ? p.superHeight : p.height, 0);
    int32_t cx = 0, cy = 0;
    if (g_port->GetTextExtent(run, cx, cy)) sum += cx;
  });
  return sum;
}

float TextWidthAny(PCStr text, int16_t font, bool winFont, const TLogFontA& lf, float aspect, float size) {
  if (!winFont) return TextWidth(text, font, aspect, size);
  TFontPara p;
  p.height = kDesignHeight;
  p.superHeight = 875;
  const float x = aspect * WinFontRatio(std::string(lf.faceName, strnlen(lf.faceName, sizeof lf.faceName)), false);
  // Same rule as the s / c of FontParams for a size of 1000: aspect 1 and ratio 1.5875 give width
  // 630.
  p.width = std::fabs(x) < 1e-6f ? 0 : Round(1000.0 / x);
  p.escapement = lf.escapement;
  p.weight = lf.weight;
  p.italic = lf.italic;
  p.underline = lf.underline;
  p.strikeOut = lf.strikeOut;
  p.charSet = lf.charSet;
  p.pitchAndFamily = lf.pitchAndFamily;
  p.face = std::string(lf.faceName, strnlen(lf.faceName, sizeof lf.faceName));
  // Scales from size 1000 to the real one: an extent of 3000 at size 2.5 is 7.5 drawing units.
  return size * float(TTTextWidth(text, p)) / 1000.0f;
}

namespace {

// Height, width, escapement, font and device position of a text of size s,
// aspect a and angle ang in a face; the colour by draw mode.
void FontParams(const TDrawOpts& o, float s, float a, float ang, const std::string& face, int32_t weight,
                int32_t italic, int32_t charSet, const TVec3& pos, bool print, float& dx, float& dy,
                int16_t& colour, TFontPara& p, int16_t mode, int16_t penColour) {
  float sx = 1, sy = 1, ox = 0, oy = 0;
  if (g_port) g_port->ScreenTransform(sx, sy, ox, oy);
  const bool transformed = o.viewKind != 0 || o.entMatrixSwitch;
  // Transformed and plotted texts stay in drawing units because ToDevice carries each outline
  // point through the matrix; scaling here as well would count twice. With s = 200 and sy = 0.5
  // the height is 250 there, but 125 on the screen in plan.
  p.height = transformed || print ? Round(s * 1.25) : Round(s * 1.25 * sy);
  // Limited before superHeight is derived, so both heights keep their proportion.
  if (p.height > 1000000) p.height = 1000000;
  p.superHeight = SuperscriptHeight(p.height);
  const double c = WinFontRatio(face, false) * a;
  if (std::fabs(c) < 1e-6) p.width = 0;
  else if (transformed || print) p.width = Round(s / c);
  else p.width = Round(s / c * sx);
  // Rounded to whole degrees, then given in tenths: 0.5236 radians becomes 30 and then 300.
  p.escapement = Round(std::nearbyint(ang * 180.0 / std::numbers::pi)) * 10;
  p.weight = weight;
  p.italic = italic;
  p.underline = p.strikeOut = p.pitchAndFamily = 0;
  p.charSet = charSet;
  p.face = face;
  if (transformed || print) {
    dx = pos.x;
    dy = pos.y;
  } else {
    dx = float(Round(pos.x * sx + ox));
    dy = float(Round(pos.y * sy + oy));
  }
  const int16_t back = g_port ? g_port->BackgroundColour() : 0;
  // Mode 0 draws in the background colour. Mode 1 replaces a pen equal to the background with
  // colour 0; other modes keep the pen.
  if (mode == 0) colour = back;
  else colour = (mode == 1 && penColour == back) ? int16_t(0) : penColour;
}

}  // namespace

bool TTParamsFromEntity(const TDrawOpts& o, const TEntRec& e, const TVec3& pos, bool print, float& dx, float& dy,
                        int16_t& colour, TFontPara& p, int16_t mode, int16_t penColour) {
  float s, a, ang;
  if (e.kind == VXEntTxt) {
    s = e.text.txtsiz, a = e.text.aspect, ang = e.text.ang;
  } else if (e.kind == VXEntDim) {
    s = e.dim.dmtxtsz, a = e.dim.dmaspt, ang = e.dim.dmtang;
  } else if (e.kind == VXEntWallDim) {
    s = e.wdim.TextSize, a = e.wdim.TextRatio, ang = DwgTextAngle();
  } else {
    // The outputs are not set in this case, so callers must stop on false.
    return false;
  }
  FontParams(o, s, a, ang, EntFontName(e), TextFontWeight(e), TextFontIsItalic(e), TextFontCharset(e), pos, print,
             dx, dy, colour, p, mode, penColour);
  return true;
}

bool TTLabelCode(const TAtrData& a, int& code) {
  const int n = a.name[0];
  // An empty name gives 0, which matches no label.
  const unsigned char last = n > 0 ? a.name[n] : 0;
  if (last == '1') code = 5;
  else if (last == '2' || last == '3') code = 6;
  else if (last == '4') code = 4;
  else return false;
  return true;
}

bool TTLabelShown(const TEntRec& pline, const TAtrData& a) {
  int code;
  if (!TTLabelCode(a, code)) return false;
  // Font flags of 5 (binary 101) show the labels with codes 4 and 6.
  return (pline.pln.WinFontFlag >> (code - 4)) & 1;
}

bool TTParamsFromLabel(const TDrawOpts& o, const TEntRec& owner, const TAtrData& a, bool print, TVec3& pos,
                       float& dx, float& dy, TFontPara& p, int16_t mode, int16_t& colour, int16_t penColour) {
  int code;
  if (!TTLabelCode(a, code)) return false;
  const char suffix = code == 4 ? '3' : code == 5 ? '1' : '2';
  std::string text;
  // The first character of the stored text is not part of the face name.
  std::string face = TextFontAttrGetText(owner, text, suffix) && !text.empty() ? text.substr(1) : "Courier New";
  TLogFontA lf;
  LogFontClear(lf);
  lf.weight = 400;
  lf.charSet = 1;
  TextFontAttrGetRecord(owner, lf, suffix);
  pos = a.positn;
  FontParams(o, a.txtsize, a.txtaspect, a.txtang, face, lf.weight, lf.italic, lf.charSet, pos, print, dx, dy,
             colour, p, mode, penColour);
  return true;
}

// Cuts the text with EachRun, draws each run through TTOutline and moves dx, dy along the baseline
// by the measured width, so the caller gets the end position back. They must start out as
// FontParams left them, in the units that t.transformed and print imply.
void TTTextOut(TDrawOpts& o, PCStr text, int16_t colour, bool print, const TFontPara& p, float angle,
               const TVec3& pos, float& dx, float& dy, const TMat4& m) {
  (void)pos;
  if (!g_port) return;
  TOutlineTarget t{o, m, print, o.viewKind != 0 || o.entMatrixSwitch != 0, colour, 1};
  const double c = std::cos(angle), s = std::sin(angle);
  EachRun(text, [&](const std::u16string& run, bool super) {
    const int32_t h = super ? p.superHeight : p.height;
    double x = dx, y = dy;
    // Shifts at right angles to the baseline and only in the local x, y, so the next run returns
    // to the baseline. At angle 0 a superHeight of 875 raises the run by 437.5.
    if (super) {
      x += -s * p.superHeight / 2.0;
      y += c * p.superHeight / 2.0;
    }
    if (!TTOutline(t, x, y, p, h, run)) return;
    // TTOutline left the turned font selected; the width is taken unturned and then split by the
    // angle. A width of 100 at 30 degrees moves dx by 87 and dy by 50.
    SelectFont(p, h, 0);
    int32_t cx = 0, cy = 0;
    g_port->GetTextExtent(run, cx, cy);
    dx = float(dx + std::nearbyint(cx * c));
    dy = float(dy + std::nearbyint(cx * s));
  });
}

void TTEntityOut(TDrawOpts& o, TEntRec& e, const TVec3& pos, TExpLineProc, TExpPointProc, const TMat4& m,
                 int16_t mode, const TLineAttr& pen) {
  float dx, dy;
  int16_t colour;
  TFontPara p;
  if (!TTParamsFromEntity(o, e, pos, false, dx, dy, colour, p, mode, pen.color)) return;
  TTTextOut(o, e.text.txt, colour, false, p, e.text.ang, pos, dx, dy, m);
}

// Differs from TTEntityOut in passing print as true, which keeps the parameters in drawing units
// and sends the outlines to o.sink.
void TTEntityPrint(TDrawOpts& o, TEntRec& e, const TVec3& pos, const TMat4& m, const TLineAttr& pen, int16_t mode,
                   TExpLineProc) {
  float dx, dy;
  int16_t colour;
  TFontPara p;
  if (!TTParamsFromEntity(o, e, pos, true, dx, dy, colour, p, mode, pen.color)) return;
  TTTextOut(o, e.text.txt, colour, true, p, e.text.ang, pos, dx, dy, m);
}

// g_measures has static storage, so the registered pointer stays valid while the program runs.
void TTInstallTextMeasures() { TextFontSetPort(&g_measures); }
