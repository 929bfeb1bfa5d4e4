// Dimension points, terminators and the explosion of a linear dimension into
// lines, circles and texts handed to the caller's emitter. The placement
// follows the drawing program's dimension expansion: the text fit, the
// dimension line's direction, readable text angles and the side tests come
// from the geometry core both share; the text is the library's own
// (dimtext.h) in the drawing's unit form.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <numbers>

#include "libs/drawdir/src/dimtext.h"
#include "libs/drawdir/src/planhelp.h"
#include "libs/drawdir/src/records.h"
#include "libs/geomcore/dimgeom.h"

using namespace drawdir;

namespace {

constexpr uint8_t kPlusMinus = 128;

double DirAngle(const DPoint& from, const DPoint& to) { return std::atan2(to.y - from.y, to.x - from.x); }

DPoint Polar(const DPoint& p, double angle, double dist) {
  DPoint q;
  PolarPoint(p, dist, angle, q);
  return q;
}

bool HasTolerance(const VXEntDimPart& d) { return d.dmtol && (d.dmtolp > 1e-12 || d.dmtolm > 1e-12); }
bool TwoTolerances(const VXEntDimPart& d) { return HasTolerance(d) && std::fabs(d.dmtolp - d.dmtolm) > 1e-12; }

int32_t ColourOr(int32_t c, int32_t own) { return c >= 1 && c <= 15 ? c : own; }

// Texts never read upside down: the angle folded into (-89, 91] degrees.
float ReadableAngle(double a) {
  a = std::remainder(a, 2 * std::numbers::pi);
  const double deg = std::numbers::pi / 180;
  if (a > 91 * deg) a -= std::numbers::pi;
  if (a <= -89 * deg) a += std::numbers::pi;
  return float(a);
}

// Everything one explosion works with.
struct Dim {
  const VXEntRec& e;
  const VXEntDimPart& d;
  const VXDimEmitter& em;
  DimUnits u;
  VXFontInfo font{};
  double z = 0;
  int32_t textColour = 0, tickColour = 0;
  double f = 1;                  // size factor (2 with limits)
  DPoint F1, F2, M, T;           // feet, middle of the text box, text point
  double D = 0, ext = 0;         // dimension line and extension directions
  double L = 0;                  // measured length
  double tw = 0, bw = 0;         // text and blank width
  double a = 0;                  // text angle
  bool fits = false, placed = false, ticksInside = true, twoTolerances = false;
  bool ok = true;                // every entity was taken
  Dim(const VXEntRec& rec, const VXDimEmitter& emitter) : e(rec), d(rec.dim), em(emitter) {}
};

void Emit(Dim& s, const VXEntRec& r) {
  if (!s.em.emitEntity || !s.em.emitEntity(&r, s.em.context)) s.ok = false;
}

VXEntRec Base(const VXEntRec& dim, int kind, int32_t colour) {
  VXEntRec r;
  std::memset(&r, 0, sizeof r);
  VXEntInit(&r, kind);
  r.color = colour;
  r.linetype = dim.linetype;
  r.width = dim.width;
  r.layer = dim.layer;
  return r;
}

VXBool LineTo(const VXEntRec& dim, double x1, double y1, double x2, double y2, double z, int32_t width,
              int32_t colour, const VXDimEmitter* em) {
  if (!em || !em->emitEntity) return 0;
  VXEntRec r = Base(dim, VXEntLin, colour);
  if (width > 0) r.width = width;
  r.lin.pt1 = TVec3{float(x1), float(y1), float(z)};
  r.lin.pt2 = TVec3{float(x2), float(y2), float(z)};
  return em->emitEntity(&r, em->context);
}

void LineOut(Dim& s, const DPoint& a, const DPoint& b, int32_t colour, int32_t width = 0) {
  if (!LineTo(s.e, a.x, a.y, b.x, b.y, s.z, width, colour, &s.em)) s.ok = false;
}

double Width(const Dim& s, const std::string& text, double size) {
  return VXDimTextWidth(text.c_str(), size, s.font);
}

std::string LengthText(const Dim& s, double v) {
  char b[128];
  VXDimLengthText(v, b, sizeof b, s.u);
  return b;
}
std::string TolText(const Dim& s, double v) {
  char b[128];
  VXDimTolText(v, b, sizeof b, s.u);
  return b;
}

void TextOut(Dim& s, const std::string& text, const DPoint& at, double angle) {
  VXEntRec t = Base(s.e, VXEntTxt, s.textColour);
  t.width = s.d.dmtxtwt;
  t.txt.start = TVec3{float(at.x), float(at.y), float(s.z)};
  t.txt.base = t.txt.hite = float(s.z);
  t.txt.txtsiz = s.d.dmtxtsz;
  t.txt.ang = ReadableAngle(angle);
  t.txt.slant = s.d.dmslnt;
  t.txt.aspect = s.d.dmaspt;
  std::memcpy(t.txt.font, s.d.dmfont, sizeof t.txt.font);
  std::snprintf(t.txt.txt, sizeof t.txt.txt, "%s", text.c_str());
  Emit(s, t);
}

// The widest tolerance text, with its sign, and half a blank.
double TolWidth(const Dim& s, double blank) {
  return std::max(Width(s, "+" + TolText(s, s.d.dmtolp), s.d.dmtxtsz),
                  Width(s, "-" + TolText(s, s.d.dmtolm), s.d.dmtxtsz)) +
         blank / 2;
}

// The main text and its tolerance texts at the text point.
void TextPlace(Dim& s, const std::string& text, const DPoint& at, double angle) {
  TextOut(s, text, at, angle);
  if (!HasTolerance(s.d)) return;
  const DPoint ts = Polar(Polar(at, angle, Width(s, text, s.d.dmtxtsz)), angle, Width(s, " ", s.d.dmtxtsz) / 2);
  if (TwoTolerances(s.d)) {
    TextOut(s, "-" + TolText(s, s.d.dmtolm), Polar(ts, angle - std::numbers::pi / 2, s.d.dmtxtsz / 2), angle);
    TextOut(s, "+" + TolText(s, s.d.dmtolp), Polar(ts, angle + std::numbers::pi / 2, s.d.dmtxtsz / 2), angle);
  } else {
    TextOut(s, std::string(1, char(kPlusMinus)) + TolText(s, s.d.dmtolp), ts, angle);
  }
}

// The terminators, their lines and circles made like the owner's entities
// (line type, width, layer).
VXEntRec NoOwner() {
  VXEntRec d;
  std::memset(&d, 0, sizeof d);
  SetNil(d.layer);
  return d;
}

VXBool Arrow(const VXEntRec& owner, double x, double y, double z, double dx, double sx, double dy, double sy,
             double size, double ratio, int32_t colour, const VXDimEmitter* em) {
  if (!em) return 0;
  const double bx = x + dx * size * ratio, by = y + dy * size * ratio;
  VXBool a = LineTo(owner, x, y, bx + sx * size, by + sy * size, z, 1, colour, em);
  VXBool b = LineTo(owner, x, y, bx - sx * size, by - sy * size, z, 1, colour, em);
  return a && b ? 1 : 0;
}

VXBool Slash(const VXEntRec& owner, double x, double y, double z, double ax, double bx, double ay, double by,
             double size, int32_t width, int32_t colour, const VXDimEmitter* em) {
  if (!em) return 0;
  const double ox = ax * size + bx * size, oy = ay * size + by * size;
  return LineTo(owner, x + ox, y + oy, x - ox, y - oy, z, width, colour, em);
}

VXBool Circle(const VXEntRec& owner, double x, double y, double z, double radius, int32_t colour,
              const VXDimEmitter* em) {
  if (!em || !em->emitEntity) return 0;
  VXEntRec r = Base(owner, VXEntCrc, colour);
  r.crc.Center = TVec3{float(x), float(y), float(z)};
  r.crc.Radius = float(radius);
  r.crc.base = r.crc.hite = float(z);
  return em->emitEntity(&r, em->context);
}

// A terminator at a foot: the emitter's replacement when asked for and
// given, else the library's own.
void Terminator(Dim& s, const DPoint& foot, int kind, double sign, double size, double ratio, int32_t colour,
                bool builtIn) {
  const double cx = std::cos(s.D), sy = std::sin(s.D);
  const VXDimEmitter& em = s.em;
  const bool rep = !builtIn && em.useReplacements;
  VXBool r = 1;
  if (kind == 0) {
    r = rep && em.drawArrow
            ? em.drawArrow(foot.x, foot.y, s.z, sign * cx, -sy, sign * sy, cx, size, ratio, colour, em.context)
            : Arrow(s.e, foot.x, foot.y, s.z, sign * cx, -sy, sign * sy, cx, size, ratio, colour, &em);
  } else if (kind == 1) {
    r = rep && em.drawSlash
            ? em.drawSlash(foot.x, foot.y, s.z, cx, -sy, sy, cx, size, s.d.ticwgt, colour, em.context)
            : Slash(s.e, foot.x, foot.y, s.z, cx, -sy, sy, cx, size, s.d.ticwgt, colour, &em);
  } else if (kind == 2) {
    r = rep && em.drawCircle ? em.drawCircle(foot.x, foot.y, s.z, size, colour, em.context)
                             : Circle(s.e, foot.x, foot.y, s.z, size, colour, &em);
  }
  if (!r) s.ok = false;
}

TVec3 V(const DPoint& p) { return Vec3Of(p); }

// The leader: lines through the leader points, a shoulder when the last
// segment runs within 15 degrees of the horizontal, the text at the end and
// the library's own arrow at the first point.
void Leader(Dim& s, const std::string& text) {
  const VXEntDimPart& d = s.d;
  float R = geo::DimDirection(int16_t(d.dmtype), d.dmpt1, d.dmpt2, d.dmang);
  geo::DimTextReadable(R);
  const double b = Width(s, " ", d.dmtxtsz);
  double w = Width(s, text, d.dmtxtsz);
  if (HasTolerance(d)) w += TolWidth(s, b);
  const int n = std::clamp<int>(d.dmlpts, 2, 9);
  for (int i = 0; i + 1 < n; ++i)
    LineOut(s, DPointOf(d.dmldrpt[i]), DPointOf(d.dmldrpt[i + 1]), s.e.color, 1);
  const DPoint P = DPointOf(d.dmldrpt[n - 2]), Q = DPointOf(d.dmldrpt[n - 1]);
  double phi = DirAngle(P, Q);
  if (phi < 0) phi += 2 * std::numbers::pi;
  const double tol = 0.2618;
  const bool nearHorizontal = std::fabs(phi) < tol || std::fabs(phi - std::numbers::pi) < tol || std::fabs(phi - 2 * std::numbers::pi) < tol;
  const int side = (Q.x > P.x || (Q.x == P.x && !(Q.y < P.y))) ? 1 : -1;
  const double q = d.dmtoh ? 0.0 : R;
  auto along = [&](const DPoint& p, double dist) {
    return d.dmtoh ? DPoint{p.x + dist, p.y, p.z} : Polar(p, R, dist);
  };
  DPoint tp = Q;
  if (nearHorizontal) {
    const DPoint S{Q.x + side * d.dmarrsz * d.dmtxtsz * d.arratio / 2, Q.y, s.z};
    LineOut(s, Q, S, s.e.color, 1);
    tp = S;
  }
  tp = side > 0 ? along(tp, b) : along(tp, -w);
  tp = Polar(tp, q - std::numbers::pi / 2, d.dmtxtsz / 2);
  if (d.dmlim) tp = Polar(tp, q - std::numbers::pi / 2, d.dmtxtsz / 2);
  TextPlace(s, text, tp, q);
  if (d.dmlim) TextPlace(s, LengthText(s, s.L + d.dmtolp), Polar(tp, q + std::numbers::pi / 2, d.txtoff + d.dmtxtsz), q);
  const double fa = std::atan2(double(d.dmldrpt[1].y) - d.dmldrpt[0].y, double(d.dmldrpt[1].x) - d.dmldrpt[0].x);
  const double saved = s.D;
  s.D = fa;
  Terminator(s, DPointOf(d.dmldrpt[0]), 0, 1, d.dmarrsz * d.dmtxtsz / 2, d.arratio, s.tickColour, true);
  s.D = saved;
  s.T = tp;
  s.a = q;
}

// The feet of the measured points on the dimension line, the line's
// direction and the extension direction (from measured point 1 to its foot).
void Feet(const VXEntRec& e, DPoint& F1, DPoint& F2, double& D, double& ext) {
  const VXEntDimPart& d = e.dim;
  D = geo::DimDirection(int16_t(d.dmtype), d.dmpt1, d.dmpt2, d.dmang);
  const DPoint l1 = DPointOf(d.dmpt3), l2 = Polar(l1, D, 100);
  F1 = DPointOf(d.dmpt1);
  F2 = DPointOf(d.dmpt2);
  PerpFoot(l1, l2, F1);
  PerpFoot(l1, l2, F2);
  const DPoint p1 = DPointOf(d.dmpt1);
  ext = PlanDist(p1, F1) > 1e-6 ? DirAngle(p1, F1) : D + std::numbers::pi / 2;
}

}  // namespace

extern "C" {

VXBool VXDimensionPoints(const VXEntRec* e, VXDimPoints* out, VXBool withMidpoints, VXBool withExtension) {
  if (!e || !out || e->kind != VXEntDim) return 0;
  const VXEntDimPart& d = e->dim;
  DPoint F1, F2;
  double D, ext;
  Feet(*e, F1, F2, D, ext);
  const DPoint p1 = DPointOf(d.dmpt1), p2 = DPointOf(d.dmpt2);
  out->p[0] = d.dmpt1;
  out->p[1] = d.dmpt2;
  out->p[2] = Vec3Of(F1);
  out->p[3] = Vec3Of(F2);
  if (withMidpoints) {
    DPoint m{0, 0, 0};
    PlanMid(p1, p2, m);
    out->p[4] = Vec3Of(m);
    PlanMid(F1, F2, m);
    out->p[5] = Vec3Of(m);
  }
  if (withExtension) {
    out->p[6] = Vec3Of(Polar(p1, ext, d.dmexo1));
    out->p[7] = Vec3Of(Polar(p2, ext, d.dmexo2));
    out->p[8] = Vec3Of(Polar(F1, ext, d.dmexe));
    out->p[9] = Vec3Of(Polar(F2, ext, d.dmexe));
  }
  for (TVec3& p : out->p) p.z = d.base;
  return 1;
}

VXBool VXDimDrawArrow(double x, double y, double z, double dx, double sx, double dy, double sy, double size,
                      double ratio, int32_t colour, const VXDimEmitter* em) {
  return Arrow(NoOwner(), x, y, z, dx, sx, dy, sy, size, ratio, colour, em);
}

VXBool VXDimDrawSlash(double x, double y, double z, double ax, double bx, double ay, double by, double size,
                      int32_t width, int32_t colour, const VXDimEmitter* em) {
  return Slash(NoOwner(), x, y, z, ax, bx, ay, by, size, width, colour, em);
}

VXBool VXDimDrawCircle(double x, double y, double z, double radius, int32_t colour, const VXDimEmitter* em) {
  return Circle(NoOwner(), x, y, z, radius, colour, em);
}

VXBool VXConvertDimension(const VXEntRec* e, const VXDimEmitter* em) {
  if (!e || !em || e->kind != VXEntDim || !em->emitEntity) return 0;
  const VXEntDimPart& d = e->dim;
  Dim s(*e, *em);
  if (em->settings) s.u = DimUnitsOf(*em->settings);
  if (em->getFontInfo) em->getFontInfo(d.dmfont, &s.font, em->context);
  s.z = d.base;
  s.textColour = ColourOr(d.txtclr, e->color);
  s.tickColour = ColourOr(d.ticclr, e->color);
  s.f = d.dmlim ? 2.0 : 1.0;
  s.twoTolerances = TwoTolerances(d);

  // The dimension line, the feet and the extension lines.
  Feet(*e, s.F1, s.F2, s.D, s.ext);
  s.L = PlanDist(s.F1, s.F2);
  if (s.L > 1e-6) s.D = DirAngle(s.F1, s.F2);
  const DPoint x1a = Polar(DPointOf(d.dmpt1), s.ext, d.dmexo1), x1b = Polar(s.F1, s.ext, d.dmexe);
  const DPoint x2a = Polar(DPointOf(d.dmpt2), s.ext, d.dmexo2), x2b = Polar(s.F2, s.ext, d.dmexe);

  // The text (the lower limit with limits) and its widths.
  const std::string text = LengthText(s, d.dmlim ? s.L - d.dmtolm : s.L);
  s.tw = Width(s, text, d.dmtxtsz * s.f);
  s.bw = Width(s, " ", d.dmtxtsz * s.f);
  if (HasTolerance(d)) s.tw += TolWidth(s, s.bw);
  TEntData data;
  EntToData(*e, data);
  s.a = geo::DimTextAngle(data.dim, s.D);
  TVec3 scratch;
  geo::TDimTextFit fit;
  s.fits = geo::DimTextFit(float(s.L), data.dim, V(s.F1), V(s.F2), float(s.D), float(s.a), float(s.tw), float(s.f),
                           float(s.bw), scratch, fit) &&
           !d.dmman;
  s.ticksInside = fit.outside != 0;
  s.M = DPoint{fit.mid.x, fit.mid.y, s.z};
  s.T = DPoint{fit.textX, fit.textY, s.z};
  DPoint G1 = DPointOf(fit.e), G2 = DPointOf(fit.f);

  // Terminators and the dimension line.
  const double tl = d.dmarrsz * d.dmtxtsz / 2;
  if (d.dmarrsz != 0 && s.ticksInside && !d.dmldr) {
    const double r = d.dmtic == 0 ? d.arratio : 1;
    if (!d.nolftmk) Terminator(s, s.F1, d.dmtic, 1, tl, r, s.tickColour, false);
    if (!d.nortmk) Terminator(s, s.F2, d.dmtic, -1, tl, r, s.tickColour, false);
  }
  // The text's place and the dimension line, as the program places them;
  // the line is drawn whole also at ends without terminators.
  geo::TDimPlace pl{V(s.F1), V(s.F2), V(s.M), V(s.T), V(G1), V(G2), s.D, s.ext, float(s.tw), float(s.bw),
                    float(s.f), float(s.a), float(s.z), s.fits, s.twoTolerances, s.placed};
  TVec3 pieces[2][2];
  const int n = geo::DimPlaceText(data.dim, pl, geo::TDimPieces::Always, pieces);
  for (int i = 0; i < n; ++i) LineOut(s, DPointOf(pieces[i][0]), DPointOf(pieces[i][1]), e->color);
  s.T = DPointOf(pl.T);
  s.a = pl.a;
  s.fits = pl.fits;
  s.placed = pl.placed;

  // The leader, or the text at its place.
  if (d.dmldr) {
    Leader(s, text);
  } else {
    if (!s.fits && !s.placed) {
      s.T = DPointOf(d.dmtxtpt);
      s.a = d.dmtang;
    }
    TextPlace(s, text, s.T, s.a);
    if (d.dmlim) TextPlace(s, LengthText(s, s.L + d.dmtolp), Polar(s.T, s.a + std::numbers::pi / 2, d.txtoff + d.dmtxtsz), s.a);
  }

  // Extension lines, or the arrows across the dimension line at the feet.
  if (d.dinstd) {
    if (!d.dmse1) Terminator(s, s.F1, 0, 1, d.dmexe, 0, e->color, true);
    if (!d.dmse2) Terminator(s, s.F2, 0, -1, d.dmexe, 0, e->color, true);
  } else {
    if (!d.dmse1) LineOut(s, x1a, x1b, e->color);
    if (!d.dmse2) LineOut(s, x2a, x2b, e->color);
  }
  return s.ok ? 1 : 0;
}

}  // extern "C"
