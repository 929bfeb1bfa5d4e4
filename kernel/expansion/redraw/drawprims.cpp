// Entity drawing primitives: styled lines, point marks, the view
// transformation with its clipping, and the entity entry points.

#include "kernel/expansion/redraw/drawprims.h"

#include <cmath>
#include <cstring>

#include "kernel/base/bits.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/database/linetypes.h"
#include "kernel/expansion/expand.h"
#include "kernel/geometry/clip.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

namespace {

// Turns an entity's lines and points into finished view segments and sends them to the screen or a
// plot job. The entity entry points take options and matrices from the installed sink, and Walk
// passes the line and point procedures to EntExpand. Those procedures filter by colour, transform
// and clip, then emit through DrawSegOut or DrawMarkOut. The current sink and the default pen are
// shared by the whole program, while clipping, pen and break state travel in TDrawOpts. A sink has
// to be installed before an entry point is called, or its screen output goes nowhere.
constexpr int16_t kBelowZeroColour = 9;
constexpr int16_t kHighlightSet = 10;

// Stands in until a sink is installed, so gSink is never null and callers need no test. The option
// and matrix calls still fill their arguments, because callers read them straight afterwards.
class TNullDrawSink : public IDrawSink {
 public:
  void ScreenLine(int16_t, int16_t, float, float, float, float) override {}
  void ScreenMarker(int16_t, int16_t, int16_t, float, float) override {}
  void DplStartLayer(int32_t) override {}
  void BeginDraw() override {}
  void EndDraw() override {}
  void DplStopLayer() override {}
  void DrawOptsInitView(TDrawOpts& o) override { DrawOptsDefaults(o); }
  void ViewMatrix(TMat4& m) override { MatrixUnit(m); }
  void ActiveMatrix(TMat4& m) override { MatrixUnit(m); }
};

TNullDrawSink gNullSink;
IDrawSink* gSink = &gNullSink;
TLineAttr gDefaultPen{1, 1, 1, 0, 1.0f, 0.0f};

bool ColourPasses(const TDrawOpts& o, int16_t colour) {
  if (!o.colourFilter) return true;
  // The copy takes exactly sizeof set.w bytes, so the option's colour set must be at least that
  // large.
  TWordSet set;
  std::memcpy(set.w, o.colourSet, sizeof set.w);
  return WordSetHas(set, colour);
}

void ToPlane(TVec3& p, const TMat4& m) {
  // The input is copied because p receives the result; reading and writing the same point could
  // mix old and new coordinates.
  TVec3 q = p;
  MatrixTransformTo2D(q, m, p);
}

void To3D(TVec3& p, const TMat4& m) {
  TVec3 q = p;
  MatrixTransform(q, m, p);
}

// By the matrix, in 3D with keep-z, else only x and y.
void ByMatrix(TVec3& p, const TMat4& m, bool keepZ) {
  if (keepZ) To3D(p, m);
  else ToPlane(p, m);
}

void DivideByW(TVec3& p, float w, bool keepZ) {
  // A zero w leaves the point undivided instead of producing infinities.
  if (w == 0.0f) return;
  p.x /= w;
  p.y /= w;
  if (keepZ) p.z /= w;
}

TVec3 Add(const TVec3& a, double dx, double dy) {
  return TVec3{float(a.x + dx), float(a.y + dy), a.z};
}

void PollBreak(TDrawOpts& o) {
  // Once a break is recorded it is not polled again, so a later zero answer cannot clear it.
  if (o.pollBreak && o.breakResult == 0) o.breakResult = CheckUserBreak();
}

double PlaneLength(const TVec3& a, const TVec3& b) {
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// One pen move of a stored pattern, already rotated to the line's direction and scaled to drawing
// units.
struct TPatternElem {
  bool down;
  double dx, dy;
};

// One stroke a-b in the line type t with period P, step (sx, sy) and, for
// stored patterns, n repeats of the elements.
void DrawStroke(TDrawOpts& o, const TVec3& a, const TVec3& b, int t, double L, double P,
                double sx, double sy, long n, const TPatternElem* elems, int count, int16_t mode,
                int16_t colour) {
  switch (t) {
    case 1:
      DrawSegOut(o, a, b, mode, colour);
      return;
    case 2: {  // dots
      // With L 10 and P 4 the dots fall at 0, 4 and 8. The loop needs a positive P to end.
      for (long j = 0; j * P < L; ++j) {
        if (o.breakResult) break;
        TVec3 d = Add(a, j * sx, j * sy);
        DrawSegOut(o, d, d, mode, colour);
        PollBreak(o);
      }
      return;
    }
    case 3: {  // dashes of a period / 1.7
      long j = 0;
      // The last dash is left to the code below, so that it can be cut at b. With L 10 and P 4 the
      // loop draws from 0 and 4, and the dash from 8 would reach 10.35, so it stops at b.
      for (; (j + 1) * P < L; ++j) {
        if (o.breakResult) break;
        DrawSegOut(o, Add(a, j * sx, j * sy), Add(a, (j + 1 / 1.7) * sx, (j + 1 / 1.7) * sy), mode,
                   colour);
        PollBreak(o);
      }
      TVec3 s = Add(a, j * sx, j * sy);
      if (j * P + P / 1.7 < L) DrawSegOut(o, s, Add(s, sx / 1.7, sy / 1.7), mode, colour);
      else DrawSegOut(o, s, b, mode, colour);
      return;
    }
    case 4: {  // dash and dot
      long j = 0;
      // A repeat is drawn here only if its dot, at 0.8 of the period, lies before the end. With L
      // 10 and P 4 that gives dots at 3.2 and 7.2, and the tail starts at 8.
      for (; (j + 0.8) * P < L; ++j) {
        if (o.breakResult) break;
        DrawSegOut(o, Add(a, j * sx, j * sy), Add(a, (j + 0.6) * sx, (j + 0.6) * sy), mode,
                   colour);
        TVec3 dot = Add(a, (j + 0.8) * sx, (j + 0.8) * sy);
        DrawSegOut(o, dot, dot, mode, colour);
        PollBreak(o);
      }
      // The tail may be empty: with L 7.5 and P 4 the second dot is at 7.2 and the next dash would
      // start at 8, past the end.
      if (j * P < L) {
        TVec3 s = Add(a, j * sx, j * sy);
        if (j * P + 0.6 * P < L) DrawSegOut(o, s, Add(s, 0.6 * sx, 0.6 * sy), mode, colour);
        else DrawSegOut(o, s, b, mode, colour);
      }
      return;
    }
    default: {  // stored pattern
      for (long r = 0; r < n; ++r) {
        if (o.breakResult) break;
        // Each repeat starts from a, not from where the last one ended, so rounding in the
        // elements does not build up along the line.
        TVec3 pen = Add(a, r * sx, r * sy);
        for (int i = 0; i < count; ++i) {
          TVec3 next = Add(pen, elems[i].dx, elems[i].dy);
          if (elems[i].down) DrawSegOut(o, pen, next, mode, colour);
          pen = next;
        }
        PollBreak(o);
      }
      // What the whole repeats leave over is drawn solid up to b; with n 0 that is the entire
      // stroke.
      if (!o.breakResult) DrawSegOut(o, Add(a, n * sx, n * sy), b, mode, colour);
      return;
    }
  }
}

}  // namespace

// The pointer is kept, not owned, so the sink must outlive its use here or be replaced first.
void DrawSinkSet(IDrawSink* sink) { gSink = sink ? sink : &gNullSink; }
IDrawSink& DrawSink() { return *gSink; }
TLineAttr& DrawDefaultPen() { return gDefaultPen; }

// ---- Clipping ------------------------------------------------------------------------------

bool SegMayCrossWindow(const TVec3& a, const TVec3& b, const TVec3& min, const TVec3& max) {
  // A quick reject only: a segment passing diagonally outside a corner still gives true.
  if (a.x < min.x && b.x < min.x) return false;
  if (a.x > max.x && b.x > max.x) return false;
  if (a.y < min.y && b.y < min.y) return false;
  if (a.y > max.y && b.y > max.y) return false;
  return true;
}

int16_t DrawClipZLevel(TVec3& a, TVec3& b, float level, TVec3& cutA, TVec3& cutB) {
  if (a.z < level && b.z < level) {
    cutA = a, cutB = b;
    return kZClipNone;
  }
  // An end less than the tolerance below the level counts as on it. Since both ends below was
  // handled above, exactly one end is low past the next line, and the division cannot be by zero.
  bool aLow = a.z < level - 1e-6f, bLow = b.z < level - 1e-6f;
  if (!aLow && !bLow) return kZClipWhole;
  const TVec3& upper = aLow ? b : a;
  const TVec3& lower = aLow ? a : b;
  // Fraction of the way from the upper to the lower end: with level 0 and ends at z 3 and -1 it is
  // 0.75.
  double t = (double(level) - upper.z) / (double(lower.z) - upper.z);
  TVec3 cut{float(upper.x + (lower.x - upper.x) * t), float(upper.y + (lower.y - upper.y) * t),
            level};
  // The order matters because upper and lower refer to a and b themselves. The lower end must be
  // saved before a is overwritten, and a must be set before b. The kept segment may come out
  // reversed.
  cutA = cut;
  cutB = lower;
  a = upper;
  b = cut;
  return kZClipCut;
}

namespace {
// Keeps the part of A-B at or below the level (the mirror of DrawClipZLevel):
// the segment becomes the cut point and the lower end.
bool ClipBelowLevel(TVec3& a, TVec3& b, float level) {
  // Negating z turns "below" into "above". For level 5 and ends at z 8 and 2, the call sees -8 and
  // -2 with level -5, keeps the -2 end and cuts at -5, which becomes 5 again.
  TVec3 ma{a.x, a.y, -a.z}, mb{b.x, b.y, -b.z}, ca, cb;
  int16_t r = DrawClipZLevel(ma, mb, -level, ca, cb);
  if (r == kZClipNone) return false;
  if (r == kZClipCut) {
    a = TVec3{mb.x, mb.y, -mb.z};  // the cut point
    b = TVec3{ma.x, ma.y, -ma.z};  // the lower end
  }
  return true;
}
}  // namespace

bool DrawSplitBelowZero(TDrawOpts& o, TVec3& a, TVec3& b, int16_t mode) {
  TVec3 ca, cb;
  int16_t r = DrawClipZLevel(a, b, 0.0f, ca, cb);
  // The cut-off part is filled both for a cut and when nothing remains, so either case can be
  // drawn here. It goes out as one plain segment, without weight or line type.
  if (r != kZClipWhole) DrawSegOut(o, ca, cb, mode, kBelowZeroColour);
  return r != kZClipNone;
}

bool DrawXformLine(const TDrawOpts& o, TVec3& a, TVec3& b, bool keepZ, const TMat4& m) {
  // Only the first matching branch runs: perspective, then clip box, then z range, then the plain
  // matrix.
  if (o.viewKind == 3) {
    TVec3 pa, pb;
    float wa, wb;
    MatrixTransform4(a, 1.0f, m, pa, wa);
    MatrixTransform4(b, 1.0f, m, pb, wb);
    // The near plane is applied before the division by w, because an end behind the viewpoint
    // would otherwise be projected to the wrong side.
    if (ClipSegNearPlane(pa, pb, wa, o.nearDist, wb) == kNearNone) return false;
    float va, vb;
    MatrixTransform4(pa, wa, o.projection, a, va);
    MatrixTransform4(pb, wb, o.projection, b, vb);
    DivideByW(a, va, keepZ);
    DivideByW(b, vb, keepZ);
    return true;
  }
  if (o.clipSwitch) {
    if (o.entMatrixSwitch) {
      To3D(a, m);
      To3D(b, m);
    }
    // The box is tested before the projection, so its limits are in the coordinates the points
    // have after the entity matrix.
    if (!ClipLine(a, b, o.clipMin, true, o.clipMax)) return false;
    if (o.viewKind != 0) {
      ByMatrix(a, o.projection, keepZ);
      ByMatrix(b, o.projection, keepZ);
    }
    return true;
  }
  if (o.zRangeFlags != 0) {
    // The full 3D transformation is used even without keepZ, as the level tests need the
    // transformed z.
    To3D(a, m);
    To3D(b, m);
    // Flag 2 keeps what is at or above clipMin.z and flag 4 what is at or below clipMax.z; with
    // both set, the second works on what the first left. Flag 1 is handled by DrawLineStyled.
    if (o.zRangeFlags & 2) {
      TVec3 ca, cb;
      if (DrawClipZLevel(a, b, o.clipMin.z, ca, cb) == kZClipNone) return false;
    }
    if (o.zRangeFlags & 4) {
      if (!ClipBelowLevel(a, b, o.clipMax.z + 1e-6f)) return false;
    }
    return true;
  }
  if (o.viewKind != 0 || o.entMatrixSwitch) {
    ByMatrix(a, m, keepZ);
    ByMatrix(b, m, keepZ);
  }
  return true;
}

bool DrawXformPoint(const TDrawOpts& o, TVec3& p, const TMat4& m, bool keepZ) {
  if (o.viewKind == 3) {
    TVec3 q;
    float w;
    MatrixTransform4(p, 1.0f, m, q, w);
    // Visible points have negative z: with nearDist 1, z -5 is kept and z -0.5 dropped. The
    // negated test also drops a NaN.
    if (!(q.z < -o.nearDist)) return false;
    float v;
    MatrixTransform4(q, w, o.projection, p, v);
    DivideByW(p, v, keepZ);
    return true;
  }
  if (o.clipSwitch) {
    if (o.entMatrixSwitch) To3D(p, m);
    if (!(p.x >= o.clipMin.x && p.x <= o.clipMax.x && p.y >= o.clipMin.y && p.y <= o.clipMax.y &&
          p.z >= o.clipMin.z && p.z <= o.clipMax.z))
      return false;
    ByMatrix(p, o.projection, keepZ);
    return true;
  }
  if (o.viewKind != 0 || o.entMatrixSwitch) ByMatrix(p, m, keepZ);
  return true;
}

// ---- Output ------------------------------------------------------------------------------

void DrawSegOut(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t mode, int16_t colour) {
  // The sink field is untyped and the nearest-distance walk stores another type in it, so this
  // switch may be on only while it holds an IPlotSink pointer. With the switch on and no sink, the
  // segment is dropped and does not reach the screen.
  if (o.plotSink) {
    if (o.sink) static_cast<IPlotSink*>(o.sink)->PlotSinkLine(a, b, mode, colour);
    return;
  }
  gSink->ScreenLine(colour, mode, a.x, a.y, b.x, b.y);
}

void DrawMarkOut(TDrawOpts& o, const TVec3& p, int16_t kind, int16_t mode, int16_t colour) {
  if (kind < 0 || kind > 4) return;
  if (!o.plotSink && o.driverMarks) {
    gSink->ScreenMarker(kind, colour, mode, p.x, p.y);
    return;
  }
  // Marks built from segments are sized in pixels: the square is 2 across, the cross 6 and the
  // diamond 4.
  const double s = o.pixelX;
  auto side = [&](double x1, double y1, double x2, double y2) {
    DrawSegOut(o, Add(p, x1, y1), Add(p, x2, y2), mode, colour);
  };
  switch (kind) {
    case 0:
    case 1:
      side(-s, -s, s, -s);
      side(s, -s, s, s);
      side(s, s, -s, s);
      side(-s, s, -s, -s);
      break;
    case 2:
      side(-3 * s, -3 * s, 3 * s, 3 * s);
      side(-3 * s, 3 * s, 3 * s, -3 * s);
      break;
    case 3:
      side(2 * s, 0, 0, 2 * s);
      side(0, 2 * s, -2 * s, 0);
      side(-2 * s, 0, 0, -2 * s);
      side(0, -2 * s, 2 * s, 0);
      break;
    default:
      DrawSegOut(o, p, p, mode, colour);
      break;
  }
}

// ---- Line and point procedures -----------------------------------------------------------

void DrawLineStyled(TDrawOpts& o, const TVec3& A, const TVec3& B, int16_t mode,
                    const TLineAttr& pen, const TMat4& m) {
  if (!ColourPasses(o, pen.color)) return;
  TVec3 a = A, b = B;
  if (o.viewKind == 3 || o.clipSwitch || o.zRangeFlags != 0) {
    if (!DrawXformLine(o, a, b, false, m)) return;
    // This follows the transformation because it tests the resulting z. Only the part at or above
    // zero goes on to overshoot, weight and line type.
    if ((o.zRangeFlags & 1) && !DrawSplitBelowZero(o, a, b, mode)) return;
  } else if (o.viewKind != 0 || o.entMatrixSwitch) {
    ToPlane(a, m);
    ToPlane(b, m);
  }

  const double px = o.pixelX;
  double L = PlaneLength(a, b);
  // The length tests also protect the division by L. A line of 10 with overshoot 2 grows to 14,
  // and L is measured again because the pattern is laid out over the new length.
  if (o.overshootSwitch && pen.ovrshut > px && L >= px && L > 0) {
    double v = pen.ovrshut, ux = (b.x - a.x) / L, uy = (b.y - a.y) / L;
    a = Add(a, -v * ux, -v * uy);
    b = Add(b, v * ux, v * uy);
    L = PlaneLength(a, b);
  }
  int w = o.weightSwitch && pen.width > 0 ? pen.width : 1;

  int t = 1;
  const TLineTypeDef* def = nullptr;
  if (o.linetypeSwitch) {
    t = pen.linetype;
    int stored = KernelGlobals ? KernelGlobals->LineTypeCount : 0;
    // Stored types start at 5, so with 3 stored the highest valid number is 7. A period under
    // three pixels would not be readable and is drawn solid.
    if (t < 1 || t - 4 > stored || 3.0 * px > pen.spacing) t = 1;
    if (t >= 5) {
      TLineTypeDef* d = nullptr;
      if (LineTypeGet(int16_t(t), d, false) && d) def = d;
      else t = 1;
    }
  }

  // Besides being the short way out for plain lines, this keeps zero length away from the
  // divisions below.
  if ((w == 1 && t == 1) || L < px || L <= 0) {
    DrawSegOut(o, a, b, mode, pen.color);
    return;
  }

  const double spacing = pen.spacing;
  double P = spacing;
  long n = 1;
  bool fit = def && def->Fit.get() == 1;
  if (t >= 5) {
    // A fitted pattern is stretched to a whole number of periods: L 11 with spacing 4 gives 3
    // periods of 3.67, while L 3 or less is drawn solid. Without fitting, the same L 11 gives 2
    // periods of 4 and a solid rest of 3.
    if (fit && spacing * 0.75 >= L) {
      n = 0;
    } else if (fit) {
      double k = std::nearbyint(L / spacing);
      if (k < 1) k = 1;
      P = L / k;
      n = long(std::nearbyint(L / P));
    } else {
      n = long(std::trunc(L / spacing));
    }
  }

  if (!SegMayCrossWindow(a, b, o.winMin, o.winMax)) return;

  const double ux = (b.x - a.x) / L, uy = (b.y - a.y) / L;
  const double sx = ux * P, sy = uy * P;
  TPatternElem elems[kLineTypeMaxSegments];
  int count = 0;
  if (def) {
    count = def->Count.get();
    if (count < 0) count = 0;
    // The stored count is limited to the size of the local array.
    if (count > kLineTypeMaxSegments) count = kLineTypeMaxSegments;
    for (int i = 0; i < count; ++i) {
      double mv = def->X[i].get(), off = def->Y[i].get();
      // A pen-up move is stored with 100 added to X, so 100.25 means a quarter period with the pen
      // up. X scales with the fitted period but Y with the pen's spacing, so fitting does not
      // change the pattern's height.
      bool down = !(mv > 50);
      if (!down) mv -= 100;
      elems[i] = {down, mv * sx - off * uy * spacing, mv * sy + off * ux * spacing};
    }
  }

  const double Y = o.pixelY;
  // Draws 2w - 1 parallel strokes one pixel apart, centred on the line: weight 3 gives offsets -2
  // to 2.
  for (int k = -(w - 1); k <= w - 1; ++k) {
    TVec3 sa = Add(a, -k * uy * Y, k * ux * Y), sb = Add(b, -k * uy * Y, k * ux * Y);
    DrawStroke(o, sa, sb, t, L, P, sx, sy, n, elems, count, mode, pen.color);
  }
}

void DrawLineSeg(TDrawOpts& o, const TVec3& A, const TVec3& B, int16_t mode, const TLineAttr& pen,
                 const TMat4& m) {
  if (!ColourPasses(o, pen.color)) return;
  TVec3 a = A, b = B;
  if (o.viewKind == 3 || o.clipSwitch) {
    if (!DrawXformLine(o, a, b, false, m)) return;
  } else if (o.viewKind != 0 || o.entMatrixSwitch) {
    ToPlane(a, m);
    ToPlane(b, m);
  }
  DrawSegOut(o, a, b, mode, pen.color);
}

void DrawPointMark(TDrawOpts& o, const TVec3& P, int16_t kind, int16_t mode, const TLineAttr& pen,
                   const TMat4& m) {
  if (!ColourPasses(o, pen.color)) return;
  TVec3 p = P;
  if (o.viewKind == 3 || o.clipSwitch) {
    if (!DrawXformPoint(o, p, m, false)) return;
  } else if (o.viewKind != 0 || o.entMatrixSwitch) {
    ToPlane(p, m);
  }
  // With the point as both ends this becomes a point-in-window test, so the centre alone decides
  // whether the mark is drawn.
  if (!SegMayCrossWindow(p, p, o.winMin, o.winMax)) return;
  DrawMarkOut(o, p, kind, mode, pen.color);
}

// ---- Pens ----------------------------------------------------------------------------------

void DrawHilitePen(const TDrawOpts& o, TLineAttr& pen) {
  int16_t colour = KernelSettings ? KernelSettings->HiliteColor : 8;
  pen.color = colour < 0 || colour > 255 ? int16_t(8) : colour;
  pen.linetype = KernelSettings ? KernelSettings->HiliteLineType : 1;
  pen.width = 1;
  pen.ovrshut = 0.0f;
  // Sixteen pixels is also well above the three-pixel limit under which DrawLineStyled falls back
  // to solid.
  pen.spacing = 16.0f * o.pixelX;
}

// ---- Entities ------------------------------------------------------------------------------

int32_t DrawLayerId(const TEntRec& e) {
  // Page 2 with offset 100 gives 65634, and an offset of 0xFFFF counts as -1.
  return int32_t(int16_t(e.layer.page)) * 32767 + int32_t(int16_t(e.layer.offset));
}

namespace {
// The walk of one entity under the matrix; the highlight switch makes the
// highlight pen the fixed pen of the walk.
void Walk(TDrawOpts& o, TEntRec& e, int16_t mode, uint8_t pick, const TMat4& m) {
  // Pen and fixed-pen switch are restored after the walk, so the caller can use the same options
  // for the next entity.
  uint8_t fixed = o.fixedPen;
  TLineAttr keep = o.pen;
  if (o.highlight) {
    o.pen.attr = e.attr;
    DrawHilitePen(o, o.pen);
    o.fixedPen = 1;
  }
  EntExpand(o, e, mode, pick, m, DrawLineStyled, DrawPointMark);
  o.fixedPen = fixed;
  o.pen = keep;
}
}  // namespace

void DrawEntExpand(TDrawOpts& o, TEntRec& e, int16_t mode, uint8_t pick, const TMat4& m) {
  Walk(o, e, mode, pick, m);
}

void DrawEntOpts(TDrawOpts& o, TEntRec& e, int16_t mode, uint8_t pick) {
  TMat4 m;
  gSink->ViewMatrix(m);
  gSink->DplStartLayer(DrawLayerId(e));
  Walk(o, e, mode, pick, m);
  gSink->DplStopLayer();
}

void DrawEnt(TEntRec& e, int16_t mode, uint8_t pick) {
  TDrawOpts o;
  gSink->DrawOptsInitView(o);
  // Membership is read from the entity's own selection-set bits, without searching the set.
  o.highlight = TestBit(uint16_t(e.ss), kHighlightSet) ? 1 : 0;
  DrawEntOpts(o, e, mode, pick);
}

void DrawEntNoHatch(TEntRec& e, int16_t mode, uint8_t pick) {
  TDrawOpts o;
  gSink->DrawOptsInitView(o);
  o.showHatches = 0;
  DrawEntOpts(o, e, mode, pick);
}

void DrawEntPlain(TEntRec& e, int16_t mode) {
  TDrawOpts o;
  gSink->DrawOptsInitView(o);
  // These settings must follow DrawOptsInitView, which fills the options from the view.
  o.viewKind = 0;
  o.clipSwitch = 0;
  o.curveDivisor = 1.0f;
  o.overshootSwitch = 0;
  TMat4 m;
  MatrixUnit(m);
  Walk(o, e, mode, 0, m);
}

void DrawLineDefault(const TVec3& a, const TVec3& b, int16_t mode) {
  TDrawOpts o;
  gSink->DrawOptsInitView(o);
  o.viewKind = 0;
  o.clipSwitch = 0;
  TMat4 m;
  MatrixUnit(m);
  DrawLineSeg(o, a, b, mode, gDefaultPen, m);
}

void DrawMarkAt(const TVec3& p, int16_t mode, bool plain) { DrawMarkKindAt(p, 1, mode, plain); }

void DrawMarkKindAt(const TVec3& p, int16_t kind, int16_t mode, bool plain) {
  TDrawOpts o;
  gSink->DrawOptsInitView(o);
  o.clipSwitch = 0;
  TMat4 m;
  if (plain) {
    o.viewKind = 0;
    MatrixUnit(m);
  } else {
    gSink->ActiveMatrix(m);
  }
  DrawPointMark(o, p, kind, mode, gDefaultPen, m);
}

// ---- Nearest distance ----------------------------------------------------------------------

void NearestKeepMin(TNearestRec& r, float d) {
  // The flag lets the first distance in whatever minSq holds, so the caller must set it before the
  // walk.
  if (r.first || d < r.minSq) {
    r.first = 0;
    r.minSq = d;
  }
}

void NearestLineCallback(TDrawOpts& o, const TVec3& A, const TVec3& B, int16_t, const TLineAttr&,
                         const TMat4& m) {
  auto* r = static_cast<TNearestRec*>(o.sink);
  if (!r || !r->ref) return;
  TVec3 a = A, b = B;
  // Distances are measured after the view transformation, so the reference point must be in view
  // coordinates, and parts clipped away do not count.
  if (!DrawXformLine(o, a, b, false, m)) return;
  NearestKeepMin(*r, DistanceSquaredToSegment2D(a, b, *r->ref));
}

void NearestPointCallback(TDrawOpts& o, const TVec3& P, int16_t, int16_t, const TLineAttr&,
                          const TMat4& m) {
  auto* r = static_cast<TNearestRec*>(o.sink);
  if (!r || !r->ref) return;
  TVec3 p = P;
  if (!DrawXformPoint(o, p, m, false)) return;
  NearestKeepMin(*r, DistanceSquared2D(p, *r->ref));
}
