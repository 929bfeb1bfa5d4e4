// Dimension expansion (dimexpand.h).

#include "kernel/expansion/dimexpand.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <numbers>

#include "kernel/base/globals.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr uint8_t kPlusMinus = 128;

// Shared by every expansion. DimTextPlacementUpdate clears the show flag for one run and puts it
// back afterwards.
TDimSwitches g_switches;
// Stays null until DimSetDxfWriter is called, so each use tests it first and drops the piece when
// no writer is set.
TDimDxfWriter g_dxf = nullptr;

float BaseHeight() { return KernelGlobals ? KernelGlobals->CurBase : 0.0f; }

// Shorthand for DimPolar: angle and distance are narrowed to float, and the result takes its z
// from BaseHeight, not from p.
TVec3 Polar(const TVec3& p, double angle, double dist) {
  TVec3 q;
  DimPolar(p, q, float(angle), float(dist));
  return q;
}

// The result lies between -pi and pi, and coincident points give 0. Callers that need a positive
// angle must wrap it themselves.
double DirAngle(const TVec3& from, const TVec3& to) { return std::atan2(double(to.y) - from.y, double(to.x) - from.x); }
double Dist(const TVec3& a, const TVec3& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Everything one expansion of a dimension works with.
struct TDim {
  TDrawOpts& o;
  int16_t mode;
  const TMat4& m;
  TExpLineProc line;
  TExpPointProc point;
  // Refers to the copy made in ExpandDimension. Changes through d() reach the caller's entity only
  // when that method copies the dim part back at its end.
  TEntRec& w;  // the work copy
  TLineAttr pen;
  int16_t font = 0;
  bool winRecord = false;  // the Windows font record is on the dimension
  TLogFontA lf{};
  float f = 1;             // size factor
  int16_t textColour = 0, tickColour = 0;
  // Where the pieces go: 1 adds them to the open drawing, 2 hands them to the DXF writer, 3 adds
  // them like 1 but leaves the texts out (see TextPlace), and other values expand them through the
  // line and point callbacks.
  int16_t outMode = 0;
  TVec3 F1{}, F2{}, M{};
  double D = 0, e = 0;     // dimension line and extension directions
  float L = 0;             // measured length (less the lower limit)
  float tw = 0, bw = 0;    // text and blank width
  float a = 0;             // text angle
  TVec3 T{};               // text point
  bool fits = false, placed = false, ticksInside = true;
  bool twoTolerances = false;
  TEntDimPart& d() { return w.dim; }
};

// One tolerance above 1e-6 is enough. Zero or negative values on both sides count as no tolerance
// even with dmtol set.
bool HasTolerance(const TEntDimPart& d) { return d.dmtol && (d.dmtolp > 1e-6f || d.dmtolm > 1e-6f); }
// Decides between one combined text and two stacked ones. With 0.3 and 0.1 the difference is 0.2,
// so two texts are written; with 0.2 and 0.2 a single one serves both.
bool TwoTolerances(const TEntDimPart& d) { return HasTolerance(d) && std::fabs(d.dmtolp - d.dmtolm) >= 0.001f; }

// The single outlet for lines, circles and stroke texts, which routes each piece by outMode. In
// the adding modes nothing happens without an open drawing, and a piece is noted for undo and
// drawn only after EntAdd has succeeded.
void Emit(TDim& s, TEntRec& e) {
  if (s.outMode == 1 || s.outMode == 3) {
    TLineAttr pen = s.pen;
    if (e.kind == VXEntTxt || e.kind == VXEntCrc) pen.color = e.color;
    if (s.outMode == 1 && e.kind == VXEntTxt) pen.width = e.width;
    if (!Dwg() || !Dwg()->open) return;
    if (EntAdd(e, pen, DwgCurLayer())) {
      UndoNoteAdded(e);
      DrawEnt(e, s.mode, 0);
    }
  } else if (s.outMode == 2) {
    // The font name is a temporary that ends with this call, so a writer that needs it later must
    // copy it.
    if (g_dxf) g_dxf(e, e.kind == VXEntTxt && e.text.WinFontNum == 1 ? EntFontName(s.w).c_str() : "");
  } else if (g_switches.show) {
    EntExpand(s.o, e, s.mode, 0, s.m, s.line, s.point);
  }
}

// Both ends are flattened to the base height whatever z the points carry. A weight of 0 or less
// keeps the width of the dimension's pen.
void LineOut(TDim& s, const TVec3& a, const TVec3& b, int16_t colour, int16_t weight = 0) {
  TEntRec e;
  std::memset(&e, 0, sizeof e);
  e.kind = VXEntLin;
  TLineAttr pen = s.pen;
  pen.color = colour;
  if (weight > 0) pen.width = weight;
  EntSetProps(e, pen);
  e.lin.pt1 = TVec3{a.x, a.y, BaseHeight()};
  e.lin.pt2 = TVec3{b.x, b.y, BaseHeight()};
  SetNil(e.own);
  SetNil(e.firstAtr);
  e.layer = s.w.layer;
  e.file = s.w.file;
  Emit(s, e);
}

void CircleOut(TDim& s, const TVec3& c, float r, int16_t colour) {
  TEntRec e;
  std::memset(&e, 0, sizeof e);
  e.kind = VXEntCrc;
  TLineAttr pen = s.pen;
  pen.color = colour;
  EntSetProps(e, pen);
  e.arc.Center = TVec3{c.x, c.y, BaseHeight()};
  e.arc.Radius = r;
  e.arc.Startang = 0;
  e.arc.Endang = float(2 * std::numbers::pi);
  e.arc.base = e.arc.hite = BaseHeight();
  SetNil(e.own);
  SetNil(e.firstAtr);
  e.layer = s.w.layer;
  e.file = s.w.file;
  Emit(s, e);
}

// The angle is read from the drawing's current text angle, not from the dimension, so the caller
// must set DwgTextAngle first.
void TextEntInit(TEntRec& t, const TEntDimPart& d, int16_t colour, int16_t font) {
  t.text.txtsiz = d.dmtxtsz;
  t.width = d.dmtxtwt;
  t.text.slant = d.dmslnt;
  t.text.aspect = d.dmaspt;
  t.text.ang = DwgTextAngle();
  std::memcpy(t.text.font, d.dmfont, sizeof t.text.font);
  t.text.fontNum = font;
  t.color = colour;
}

// Builds the entity without emitting it, so TextPlace can still measure its box. EntSetProps must
// run before TextEntInit, which then replaces the pen's colour and width with those of the
// dimension text.
TEntRec MakeText(TDim& s, PCStr text, const TVec3& at, int16_t colour, float angle) {
  TEntRec t;
  std::memset(&t, 0, sizeof t);
  t.kind = VXEntTxt;
  EntSetProps(t, s.pen);
  // Byte 0 holds the length, so length + 1 bytes copy the count together with the characters.
  std::memcpy(t.text.txt, text, size_t(text[0]) + 1);
  t.text.start = TVec3{at.x, at.y, BaseHeight()};
  t.text.base = t.text.hite = BaseHeight();
  // This overwrites drawing-wide state. ExpandDimension saves the angle before any text is made
  // and restores it at the end.
  DwgTextAngle() = angle;
  TextEntInit(t, s.d(), colour, s.font);
  SetNil(t.own);
  SetNil(t.firstAtr);
  t.layer = s.w.layer;
  t.file = s.w.file;
  return t;
}

void TextOut(TDim& s, PCStr text, const TVec3& at, int16_t colour, float angle) {
  TEntRec t = MakeText(s, text, at, colour, angle);
  Emit(s, t);
}

// A Windows-font text entity of the dimension (create and DXF modes).
void WinTextOut(TDim& s, PCStr text, const TVec3& at, int16_t colour, float angle) {
  TEntRec t = MakeText(s, text, at, colour, angle);
  t.text.WinFontNum = s.d().WinFont;
  if (s.outMode == 2) {
    if (g_dxf) g_dxf(t, EntFontName(s.w).c_str());
    return;
  }
  if (!Dwg() || !Dwg()->open) return;
  TLineAttr pen = s.pen;
  pen.color = colour;
  if (!EntAdd(t, pen, DwgCurLayer())) return;
  std::string name, face;
  TLogFontA lf;
  LogFontClear(lf);
  // The font attribute is copied only if name, face and record can all be read from the dimension.
  // The new text is then updated, noted for undo and drawn in either case.
  if (TextFontAttrGetName(s.w, name) && TextFontAttrGetText(s.w, face) && TextFontAttrGetRecord(s.w, lf))
    TextFontAttrSet(t, true, name, lf, face);
  EntUpdate(t);
  UndoNoteAdded(t);
  DrawEnt(t, s.mode, 0);
}

// A Windows-font text drawn straight through the TrueType output.
void TextTrueType(TDim& s, PCStr text, const TVec3& at, int16_t colour, float angle) {
  // The angle goes in through a copy because TTParamsFromEntity takes its data from an entity; the
  // work copy's own dmtang stays as it is.
  TEntRec copy = s.w;
  copy.dim.dmtang = angle;
  float dx, dy;
  int16_t c;
  TFontPara p;
  const TVec3 pos{at.x, at.y, BaseHeight()};
  if (!TTParamsFromEntity(s.o, copy, pos, s.o.plotSink != 0, dx, dy, c, p, s.mode, colour)) return;
  TTTextOut(s.o, text, c, s.o.plotSink != 0, p, angle, pos, dx, dy, s.m);
}

float StrokeWidth(const TDim& s, PCStr text) { return TextWidth(text, s.font, s.w.dim.dmaspt, s.w.dim.dmtxtsz); }

// Widens w by the longer of the two signed tolerance texts plus half a blank. With w = 20, texts
// of 6 and 5 and a blank of 2, the result is 20 + 6 + 1 = 27.
void TolWidth(const TDim& s, float& w, float blank) {
  const TEntDimPart& d = s.w.dim;
  ShortStr<255> up, low;
  LenToDimStr(up.b, d.dmtolp);
  StrPrepend(up.b, ShortStr<1>("+").b);
  LenToDimStr(low.b, d.dmtolm);
  StrPrepend(low.b, ShortStr<1>("-").b);
  w += std::max(StrokeWidth(s, up.b), StrokeWidth(s, low.b)) + blank / 2;
}

// Main text and tolerances at the text point.
void TextPlace(TDim& s, PCStr text, const TVec3& at, float angle) {
  if (s.outMode == 3) return;
  const TEntDimPart& d = s.d();
  const bool win = d.WinFont != 0;
  TVec3 ts;
  if (win) {
    if (s.outMode == 1 || s.outMode == 2) WinTextOut(s, text, at, s.textColour, angle);
    TextTrueType(s, text, at, s.textColour, angle);
    // Without the record there are no metrics to find the end of the main text, where the
    // tolerances begin.
    if (!s.winRecord) return;  // no font record: no tolerance texts
    ts = Polar(at, angle, TextWidthAny(text, s.font, true, s.lf, d.dmaspt, d.dmtxtsz));
  } else {
    TEntRec t = MakeText(s, text, at, s.textColour, angle);
    Emit(s, t);
    TVec3 box[4];
    EntTextBox(t, box);
    const unsigned char blank[2] = {1, ' '};
    // Tolerances start half a blank beyond the main text's box, the same gap that TolWidth
    // reserves.
    ts = Polar(box[1], angle, StrokeWidth(s, blank) / 2);
  }
  if (!HasTolerance(d)) return;
  auto out = [&](PCStr t, const TVec3& p) {
    if (win) TextTrueType(s, t, p, s.textColour, angle);
    else TextOut(s, t, p, s.textColour, angle);
  };
  ShortStr<255> v;
  // The two values sit half a text height to either side of the text direction. At angle 0 with
  // size 4, the minus value goes 2 below ts and the plus value 2 above it.
  if (TwoTolerances(d)) {
    DimTolValueText(v.b, d.dmtolm);
    StrPrepend(v.b, ShortStr<1>("-").b);
    out(v.b, Polar(ts, angle - std::numbers::pi / 2, d.dmtxtsz / 2));
    DimTolValueText(v.b, d.dmtolp);
    StrPrepend(v.b, ShortStr<1>("+").b);
    out(v.b, Polar(ts, angle + std::numbers::pi / 2, d.dmtxtsz / 2));
  } else {
    DimTolValueText(v.b, d.dmtolp);
    const unsigned char pm[2] = {1, kPlusMinus};
    StrPrepend(v.b, pm);
    out(v.b, ts);
  }
}

// Draws terminators at the two feet: kind 0 arrows, 1 slashes, 2 circles, any other kind nothing.
// (tx, ty) points along the dimension line and its length is half the terminator's size. The sign
// turns the second arrow round so the two mirror each other.
void Ticks(TDim& s, const TVec3& f1, const TVec3& f2, int16_t colour, int16_t kind, float ratio, double tx,
           double ty, bool skip1, bool skip2) {
  const TEntDimPart& d = s.d();
  // With foot (0,0), tx = 2, ty = 0, ratio 3 and sign 1, p is (6,0) and the strokes run from (6,2)
  // and (6,-2) to the foot. With ratio 0, p is the foot itself and the two strokes form one
  // straight line across the dimension line.
  auto arrow = [&](const TVec3& foot, double sign) {
    const TVec3 p{float(foot.x + sign * ratio * tx), float(foot.y + sign * ratio * ty), foot.z};
    LineOut(s, TVec3{float(p.x - ty), float(p.y + tx), 0}, foot, colour);
    LineOut(s, TVec3{float(p.x + ty), float(p.y - tx), 0}, foot, colour);
  };
  // Always at 45 degrees to the dimension line: with tx = 2 and ty = 0 it runs from (2,2) to
  // (-2,-2) relative to the foot.
  auto slash = [&](const TVec3& foot) {
    LineOut(s, TVec3{float(foot.x + tx - ty), float(foot.y + ty + tx), 0},
            TVec3{float(foot.x - tx + ty), float(foot.y - ty - tx), 0}, colour, d.ticwgt);
  };
  const float r = d.dmarrsz * d.dmtxtsz / 2;
  for (int i = 0; i < 2; ++i) {
    if (i == 0 ? skip1 : skip2) continue;
    const TVec3& foot = i == 0 ? f1 : f2;
    if (kind == 0) arrow(foot, i == 0 ? 1 : -1);
    else if (kind == 1) slash(foot);
    else if (kind == 2) CircleOut(s, foot, r, colour);
  }
}

// Draws the leader polyline, a short shoulder where needed, the text beside its last point and one
// arrow at its first. It leaves the final text point and angle in s.T and s.a, which
// ExpandDimension stores in the entity.
void Leader(TDim& s, PCStr text) {
  TEntDimPart& d = s.d();
  float R = DimDirection(d.dmtype, d.dmpt1, d.dmpt2, d.dmang);
  DimTextReadable(R);
  const unsigned char blank[2] = {1, ' '};
  float w = StrokeWidth(s, text);
  const float b = StrokeWidth(s, blank);
  if (HasTolerance(d)) TolWidth(s, w, b);
  // At least two points are needed because the last segment is read from n - 2 and n - 1; the
  // upper bound keeps the index inside the point array.
  const int n = std::clamp<int>(d.dmlpts, 2, kDimMaxLeaderPoints);
  for (int i = 0; i + 1 < n; ++i) LineOut(s, d.dmldrpt[i], d.dmldrpt[i + 1], s.w.color);
  const TVec3 P = d.dmldrpt[n - 2], Q = d.dmldrpt[n - 1];
  // Wrapped to a positive angle so that directions slightly below horizontal compare with 2 pi:
  // -0.1 becomes about 6.18, which is within tol.
  double phi = DirAngle(P, Q);
  while (phi < 0) phi += 2 * std::numbers::pi;
  const double tol = 0.2618;
  const bool nearHorizontal =
      std::fabs(phi) < tol || std::fabs(phi - std::numbers::pi) < tol || std::fabs(phi - 2 * std::numbers::pi) < tol;
  TVec3 tp;
  int side;
  // A last segment within about 15 degrees of horizontal serves as the shoulder itself when the
  // text is horizontal. Otherwise an extra shoulder is drawn from Q.
  if (nearHorizontal && d.dmtoh) {
    side = Q.x > P.x ? 1 : -1;
    tp = Q;
  } else {
    // A vertical last segment has no left or right: going up, or having no length, puts the text
    // on the positive side, going down on the negative side.
    side = (Q.x > P.x || (Q.x == P.x && !(Q.y < P.y))) ? 1 : -1;
    const double len = side * d.dmarrsz * d.dmtxtsz * d.arratio / 2;
    TVec3 S = d.dmtoh ? TVec3{float(Q.x + len), Q.y, BaseHeight()} : Polar(Q, R, len);
    LineOut(s, S, Q, s.w.color);
    tp = S;
  }
  auto along = [&](const TVec3& p, double dist) {
    return d.dmtoh ? TVec3{float(p.x + dist), p.y, BaseHeight()} : Polar(p, R, dist);
  };
  // Text is placed by its start. On the positive side it begins one blank after the shoulder; on
  // the negative side it begins a full text width before it, so that it ends there.
  tp = side > 0 ? along(tp, b) : along(tp, -w);
  const float q = d.dmtoh ? 0.0f : R;
  // Lowered by half the text height so that the shoulder meets the middle of the text.
  tp = Polar(tp, q - std::numbers::pi / 2, d.dmtxtsz / 2);
  if (!d.dmlim) {
    TextPlace(s, text, tp, q);
  } else {
    tp = Polar(tp, q - std::numbers::pi / 2, d.dmtxtsz / 2);
    TextPlace(s, text, tp, q);
    ShortStr<255> up;
    LenToDimStr(up.b, d.dmdis + d.dmtolp);
    tp = Polar(tp, s.a + std::numbers::pi / 2, d.txtoff + d.dmtxtsz);
    TextPlace(s, up.b, tp, q);
  }
  const double fa = DirAngle(d.dmldrpt[0], d.dmldrpt[1]);
  const double t = d.dmarrsz * d.dmtxtsz / 2;
  // Both feet are the leader's first point and the second is skipped, which leaves one arrow
  // opening towards the next leader point.
  Ticks(s, d.dmldrpt[0], d.dmldrpt[0], s.tickColour, 0, d.arratio, std::cos(fa) * t, std::sin(fa) * t, false,
        true);
  s.T = tp;
  s.a = q;
}

}  // namespace

TDimSwitches& DimSwitches() { return g_switches; }
void DimSetDxfWriter(TDimDxfWriter writer) { g_dxf = writer; }

// The whole result is computed before the assignment, so out may be the same object as p.
void DimPolar(const TVec3& p, TVec3& out, float angle, float dist) {
  out = TVec3{float(p.x + dist * std::cos(double(angle))), float(p.y + dist * std::sin(double(angle))), BaseHeight()};
}

// The result is capped at 255 characters and the tail of s is lost: a full string of 255 with a
// one-character prefix keeps 254 of its own. The buffer behind s must have room for the longer
// result.
void StrPrepend(PStr s, PCStr prefix) {
  const int n = std::min(255, s[0] + prefix[0]);
  const int keep = n - prefix[0];
  std::memmove(s + 1 + prefix[0], s + 1, size_t(std::max(keep, 0)));
  std::memcpy(s + 1, prefix + 1, size_t(std::min<int>(prefix[0], 255)));
  s[0] = uint8_t(n);
}

// Adds the unit mark for the current unit format; formats without a case here get none. Without
// globals, format 3 is assumed, as in DimZeroValueText.
void DimUnitSuffix(PStr out, int cap) {
  const int16_t format = KernelGlobals ? KernelGlobals->UnitFormat : 3;
  switch (format) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
      MsgAddChar(out, cap, 34);
      break;
    case 3:
      MsgAddChar(out, cap, ' ');
      MsgAdd(out, cap, 91);
      break;
    case 6:
      MsgAddChar(out, cap, ' ');
      MsgAdd(out, cap, 92);
      break;
    case 7:
    case 8:
    case 10:
      MsgAddChar(out, cap, ' ');
      MsgAdd(out, cap, 93);
      break;
    default:
      break;
  }
}

// Zero and negative values take the zero text, followed by the unit mark unless NoUnitMarks is
// set.
void DimTolValueText(PStr out, float value) {
  if (value > 0) {
    LenToDimStr(out, value);
    return;
  }
  DimZeroValueText(out);
  if (!(KernelGlobals && KernelGlobals->NoUnitMarks)) DimUnitSuffix(out, 255);
}

// With rounding to 2 digits the text is ".00", or "00" in formats 0 and 4; with 0 digits it is
// "0". Without rounding it is ".0" or "0".
void DimZeroValueText(PStr out) {
  const int16_t format = KernelGlobals ? KernelGlobals->UnitFormat : 3;
  const std::string lead = format == 0 || format == 4 ? "" : ".";
  std::string z;
  if (KernelGlobals && KernelGlobals->DecRound) {
    const int dec = std::clamp<int>(KernelGlobals->DecDigits, 0, 3);
    z = dec == 0 ? "0" : lead + std::string(size_t(dec), '0');
  } else {
    z = lead + "0";
  }
  StrFromView(out, 255, z);
}

// Computes the geometry on a work copy, emits terminators, line pieces, texts and extension lines,
// then writes the resolved placement back into e.dim. When dimension lines are switched off it
// returns after the points and leaves e unchanged.
void ExpandDimension(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                     TExpPointProc point) {
  TEntDimPart& src = e.dim;
  // Only colours 1 to 15 count as set; anything else falls back to the entity's colour.
  const int16_t txtColour = src.txtclr >= 1 && src.txtclr <= 15 ? src.txtclr : e.color;
  const int16_t tickColour = src.ticclr >= 1 && src.ticclr <= 15 ? src.ticclr : e.color;
  if (o.dimPoints) {
    TLineAttr pen;
    DrawGetPen(o, pen, e);
    if (!src.dmse1) point(o, TVec3{src.dmpt1.x, src.dmpt1.y, src.base}, 1, value, pen, m);
    if (!src.dmse2) point(o, TVec3{src.dmpt2.x, src.dmpt2.y, src.base}, 1, value, pen, m);
  }
  if (!o.dimLines) return;
  const float savedAngle = DwgTextAngle();
  TEntRec work = e;
  TDim s{o, value, m, line, point, work, TLineAttr{}};
  s.textColour = txtColour;
  s.tickColour = tickColour;
  s.outMode = ExpandSwitches().explodeOutput;
  if (g_switches.currentPen && Dwg()) {
    s.pen = Dwg()->pen;
    s.pen.linetype = 1;
    s.pen.width = 1;
    s.pen.attr = 0;
    s.pen.ovrshut = 0;
  } else {
    EntGetProps(e, s.pen);
  }
  TEntDimPart& d = work.dim;
  ShortStr<8> fontName;
  StrFromView(fontName.b, 8, StrView(d.dmfont));
  s.font = FontIndex(fontName.b);
  LogFontClear(s.lf);
  s.lf.weight = 400;
  s.lf.charSet = 1;
  s.winRecord = d.WinFont && TextFontAttrGetRecord(e, s.lf);
  // Limits are two texts, one above the other, so the widths are measured and the fit is tested at
  // double size.
  s.f = d.dmlim ? 2.0f : 1.0f;
  s.twoTolerances = TwoTolerances(d);

  // The dimension line and the feet of the measured points on it.
  s.D = DimDirection(d.dmtype, d.dmpt1, d.dmpt2, d.dmang);
  // The distance of 100 only gives the line through dmpt3 a second point; it does not limit the
  // dimension line's length.
  const TVec3 l1 = d.dmpt3, l2 = Polar(d.dmpt3, s.D, 100);
  s.F1 = d.dmpt1;
  s.F2 = d.dmpt2;
  PerpFootInPlace(s.F1, l1, l2);
  PerpFootInPlace(s.F2, l1, l2);
  s.L = float(Dist(s.F1, s.F2));
  // Extension lines follow the direction from the second point to its foot. If that point already
  // lies on the dimension line there is no such direction, and the perpendicular is used.
  s.e = Dist(d.dmpt2, s.F2) > 1e-6 ? DirAngle(d.dmpt2, s.F2) : s.D + std::numbers::pi / 2;
  // Retaken from the feet so that D runs from F1 to F2, which may reverse it. With zero length the
  // earlier direction stays, since atan2 would just give 0.
  if (s.L > 1e-6f) s.D = DirAngle(s.F1, s.F2);
  const TVec3 x1a = Polar(d.dmpt1, s.e, d.dmexo2), x1b = Polar(s.F1, s.e, d.dmexe);
  const TVec3 x2a = Polar(d.dmpt2, s.e, d.dmexo1), x2b = Polar(s.F2, s.e, d.dmexe);

  // The text and its widths.
  d.dmdis = s.L;
  // The lower limit is taken from a local copy, so s.L and d.dmdis keep the full length for the
  // fit and the upper limit. For 100 with dmtolp 0.3 and dmtolm 0.2 the texts show 99.8 and 100.3,
  // subject to the unit format.
  float L = s.L;
  if (d.dmlim) L -= d.dmtolm;
  ShortStr<255> text;
  LenToDimStr(text.b, L);
  const unsigned char blank[2] = {1, ' '};
  const bool win = d.WinFont != 0 && s.winRecord;
  s.tw = TextWidthAny(text.b, s.font, win, s.lf, d.dmaspt * s.f, d.dmtxtsz * s.f);
  s.bw = TextWidthAny(blank, s.font, win, s.lf, d.dmaspt * s.f, d.dmtxtsz * s.f);
  if (HasTolerance(d)) TolWidth(s, s.tw, s.bw);
  s.a = geo::DimTextAngle(d, s.D);

  TVec3 scratch;
  geo::TDimTextFit fit;
  // Manual placement (dmman) counts as not fitting, even where there is room for the text.
  s.fits = geo::DimTextFit(s.L, d, s.F1, s.F2, float(s.D), s.a, s.tw, s.f, s.bw, scratch, fit) && !d.dmman;
  s.ticksInside = fit.outside != 0;
  s.M = fit.mid;
  s.T = TVec3{fit.textX, fit.textY, BaseHeight()};
  TVec3 G1 = fit.e, G2 = fit.f;

  const double tl = d.dmarrsz * d.dmtxtsz / 2;
  if (d.dmarrsz != 0 && s.ticksInside)
    Ticks(s, s.F1, s.F2, s.tickColour, d.dmtic, d.arratio, std::cos(s.D) * tl, std::sin(s.D) * tl, d.nolftmk,
          d.nortmk);

  // The text's place and the pieces of the dimension line (shared with
  // the drawing-file library's explosion).
  geo::TDimPlace pl{s.F1, s.F2, s.M, s.T, G1, G2, s.D, s.e, s.tw, s.bw, s.f, s.a, BaseHeight(),
                    s.fits, s.twoTolerances, s.placed};
  TVec3 pieces[2][2];
  const int n = geo::DimPlaceText(d, pl, geo::TDimPieces::ByTerminators, pieces);
  for (int i = 0; i < n; ++i) LineOut(s, pieces[i][0], pieces[i][1], work.color);
  s.T = pl.T;
  s.a = pl.a;
  s.fits = pl.fits;
  s.placed = pl.placed;

  if (d.dmldr) {
    Leader(s, text.b);
  } else {
    // Neither fitted nor placed: the text keeps the point and angle stored in the dimension.
    if (!s.fits && !s.placed) {
      s.T = d.dmtxtpt;
      s.a = d.dmtang;
    }
    TextPlace(s, text.b, s.T, s.a);
    if (d.dmlim) {
      ShortStr<255> up;
      LenToDimStr(up.b, d.dmdis + d.dmtolp);
      TextPlace(s, up.b, Polar(s.T, s.a + std::numbers::pi / 2, d.txtoff + d.dmtxtsz), s.a);
    }
  }

  if (d.dinstd) {
    // In place of extension lines, a ratio of 0 makes each arrow a straight stroke across the
    // dimension line, reaching dmexe to either side of the foot. The switches that hide extension
    // lines hide these strokes too.
    Ticks(s, s.F1, s.F2, work.color, 0, 0, std::cos(s.D) * d.dmexe, std::sin(s.D) * d.dmexe, d.dmse1, d.dmse2);
  } else {
    if (!d.dmse1) LineOut(s, x1a, x1b, work.color);
    if (!d.dmse2) LineOut(s, x2a, x2b, work.color);
  }

  // F1 lies on the same dimension line as the old dmpt3, so moving the point there keeps the line
  // in place for the next expansion.
  d.dmpt3 = s.F1;
  d.dmtxtpt = s.T;
  d.dmtang = s.a;
  d.dmangl = float(s.D);
  e.dim = d;
  DwgTextAngle() = savedAngle;
}

// Runs a full expansion just for the placement it writes back into e.dim; entities of other kinds
// are left alone.
void DimTextPlacementUpdate(TEntRec& e) {
  if (e.kind != VXEntDim) return;
  TDrawOpts o;
  DrawOptsDefaults(o);
  o.dimPoints = 0;
  // Must be on, because ExpandDimension returns before computing any placement when dimension
  // lines are off.
  o.dimLines = 1;
  TMat4 unit;
  MatrixUnit(unit);
  int16_t& out = ExpandSwitches().explodeOutput;
  const int16_t savedOut = out;
  const uint8_t savedShow = g_switches.show;
  // An output mode left over from an explosion would add the pieces to the drawing, so it is
  // cleared for this run and restored afterwards.
  out = 0;
  g_switches.show = 0;  // the pieces go nowhere
  ExpandDimension(
      o, e, 0, unit, [](TDrawOpts&, const TVec3&, const TVec3&, int16_t, const TLineAttr&, const TMat4&) {},
      [](TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {});
  g_switches.show = savedShow;
  out = savedOut;
}
