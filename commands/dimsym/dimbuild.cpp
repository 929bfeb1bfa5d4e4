// The construction shared by the dimensioning commands.
#include "commands/dimsym/dimbuild.h"

#include "commands/dimsym/dimmarks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/base/globals.h"
#include "kernel/base/measures.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/layers.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

namespace {
// Slack past 270 degrees in DimTextAngleNorm, so a line drawn almost straight down still gets its
// text turned.
constexpr double kOneDegree = 0.017453292;

float Dist(const TVec3& a, const TVec3& b) { return DimDist(a, b); }
float Dir(const TVec3& a, const TVec3& b) { return DimDir(a, b); }
TVec3 Moved(const TVec3& p, float angle, float d) { return DimPolarAt(p, angle, d); }
// The distance of p from the line through a and b (0 for a line of no length).
float LineDist(const TVec3& p, const TVec3& a, const TVec3& b) {
  const float l = Dist(a, b);
  // Points this close give no usable direction, so the distance to a stands in and the division
  // below never sees a zero length.
  if (l < 1e-6f) return Dist(p, a);
  // The cross product of a-b and a-p is the parallelogram's area; divided by the base length it
  // leaves the height, which is the distance.
  return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / l;
}

// The feet of the measured points on the dimension line, its direction and
// the direction of the extension lines, as the dimension's drawing has them.
struct TDimFrame {
  TVec3 f1, f2;
  float d, e;
};
// Both feet start as the measured points and are then dropped onto the line through dmpt3. The 100
// units only supply a second point for that line; its length does not matter.
TDimFrame FrameOf(const TEntDimPart& m) {
  TDimFrame f{m.dmpt1, m.dmpt2, DimDirection(m.dmtype, m.dmpt1, m.dmpt2, m.dmang), 0};
  const TVec3 far = Moved(m.dmpt3, f.d, 100);
  PerpFootInPlace(f.f1, m.dmpt3, far);
  PerpFootInPlace(f.f2, m.dmpt3, far);
  // The direction is taken again from the feet so that it runs from the first to the second: for a
  // horizontal dimension picked right to left, 0 becomes pi. Coinciding feet keep the direction of
  // the type.
  if (Dist(f.f1, f.f2) > 1e-6f) f.d = Dir(f.f1, f.f2);
  // A second point lying on the dimension line gives no extension direction, so the perpendicular,
  // a quarter turn counter-clockwise from d, is used.
  f.e = Dist(m.dmpt2, f.f2) > 1e-6f ? Dir(m.dmpt2, f.f2) : float(f.d + std::numbers::pi / 2);
  return f;
}
}  // namespace

float DimDist(const TVec3& a, const TVec3& b) { return std::hypot(b.x - a.x, b.y - a.y); }
float DimDir(const TVec3& a, const TVec3& b) { return std::atan2(b.y - a.y, b.x - a.x); }
TVec3 DimPolarAt(const TVec3& p, float angle, float d) {
  return TVec3{p.x + d * std::cos(angle), p.y + d * std::sin(angle), p.z};
}

void DimSeriesReset(TDimSeries& s) {
  s = TDimSeries{};
  // Zero would mean a baseline series, so clearing the record is not enough.
  s.kind = -1;
}

float DimTextAngleNorm(float a) {
  const double twoPi = 2 * std::numbers::pi;
  double v = std::fmod(double(a), twoPi);
  // fmod keeps the sign, and DimDir gives negative angles for lines running downward. Thus -90
  // degrees becomes 270 here and 450 below, which reads like 90.
  if (v < 0) v += twoPi;
  if (v > std::numbers::pi / 2 && v <= 3 * std::numbers::pi / 2 + kOneDegree) v += std::numbers::pi;
  return float(v);
}

int DimPointListClean(TVec3* points, int count, float minDist) {
  if (minDist <= 0) minDist = 0.001f;
  if (count <= 0) return 0;
  int kept = 1;
  // Each point is compared with the last one kept, not with its neighbour in the list: with
  // minDist 1, positions 0, 0.6 and 1.2 leave 0 and 1.2. The array is compacted in place.
  for (int i = 1; i < count; ++i)
    if (Dist(points[kept - 1], points[i]) >= minDist) points[kept++] = points[i];
  return kept;
}

bool DimSeriesNext(TDimSeries& s, const TVec3* points, int16_t& index, int16_t last, float increment) {
  // last is itself a valid index, and index starts at 1 because the pair reaches back to index -
  // 1. With three points and last 2, a chain gives 0-1 and 1-2, a baseline 0-1 and 0-2.
  if (index > last || index < 1) return false;
  s.pairA = s.kind == 0 && increment != 0 ? points[0] : points[index - 1];
  s.pairB = points[index];
  ++index;
  return true;
}

void DimBaselineStep(TDimSeries& s, TDimSettings& set, TVec3& p1, TVec3& p2) {
  p1 = s.first;
  p2 = s.last;
  // Measured before the line moves below; afterwards the increment would be counted in the offsets
  // too. Distances of 5 and 8 raise an offset of 1 to 9. The caller's settings are changed.
  const float d1 = LineDist(p1, s.line1, s.line2), d2 = LineDist(p2, s.line1, s.line2);
  const float grow = std::max(d1, d2);
  s.line1 = Moved(s.line1, s.extAngle, set.DimLineIncrement);
  s.line2 = Moved(s.line2, s.extAngle, set.DimLineIncrement);
  s.linePoint = Moved(s.linePoint, s.extAngle, set.DimLineIncrement);
  set.DimExtOffset += grow;
  set.DimExtOffset2 += grow;
}

bool DimOnSeriesLine(const TDimSeries& s, const TVec3& p, bool moved, float pickSize) {
  if (s.kind != 1 || moved) return true;
  const float len = Dist(s.line1, s.line2);
  if (len < pickSize || len < 1e-6f) return false;
  // The foot's position along the line, 0 at its first end and len at the other.
  const float t = ((p.x - s.line1.x) * (s.line2.x - s.line1.x) + (p.y - s.line1.y) * (s.line2.y - s.line1.y)) / len;
  // On a line from (0,0) to (10,0), the point (12,3) gives 12 and is taken, while (4,3) gives 4
  // and is refused. A foot exactly on an end is taken.
  return t <= 0 || t >= len;
}

float DimLineDirection(const TDimSettings& set, const TVec3& p1, const TVec3& p2) {
  switch (set.DimDirection) {
    case 1: return float(std::numbers::pi / 2);
    case 2: return Dir(p1, p2);
    case 3: return set.DimRotAngle;
    default: return 0;
  }
}

float DimMeasured(const TDimSettings& set, const TVec3& p1, const TVec3& p2) {
  // Projects the distance onto the dimension line; the absolute value makes the order of the
  // points irrelevant. For (0,0) and (3,4) measured horizontally, 5 times cos 53.13 degrees gives
  // 3.
  return Dist(p1, p2) * std::fabs(std::cos(DimLineDirection(set, p1, p2) - Dir(p1, p2)));
}

TDimTextPlan DimPlanText(const TEntRec& e) {
  const TEntDimPart& m = e.dim;
  const TDimFrame f = FrameOf(m);
  const float len = Dist(f.f1, f.f2);
  const float k = m.dmlim ? 2.0f : 1.0f;
  ShortStr<8> fontName;
  StrFromView(fontName.b, 8, StrView(m.dmfont));
  const int16_t font = FontIndex(fontName.b);
  TLogFontA lf;
  LogFontClear(lf);
  auto width = [&](PCStr t) { return TextWidthAny(t, font, false, lf, m.dmaspt * k, m.dmtxtsz * k); };
  ShortStr<255> text;
  LenToDimStr(text.b, m.dmlim ? len - m.dmtolm : len);
  const unsigned char blank[2] = {1, ' '};
  const float bw = width(blank);
  float tw = width(text.b);
  if (m.dmtol && (m.dmtolp > 1e-6f || m.dmtolm > 1e-6f)) {
    ShortStr<255> plus, minus;
    DimTolValueText(plus.b, m.dmtolp);
    DimTolValueText(minus.b, m.dmtolm);
    StrPrepend(plus.b, ShortStr<8>("+").b);
    StrPrepend(minus.b, ShortStr<8>("-").b);
    // Only the wider tolerance counts, plus half a blank as a gap: a value 20 wide, tolerances 6
    // and 8 wide and a blank of 2 give 29.
    tw += std::max(width(plus.b), width(minus.b)) + bw / 2;
  }
  TDimTextPlan plan{tw, m.dmtih ? 0.0f : DimTextAngleNorm(f.d), false};
  TVec3 scratch{};
  geo::TDimTextFit fit{};
  plan.fits = geo::DimTextFit(len, m, f.f1, f.f2, f.d, plan.angle, tw, k, bw, scratch, fit);
  return plan;
}

bool DimFinish(TEntRec& e, bool asEntity, TDimSeries& series, bool pointList, PCStr text) {
  if (!Dwg()) return false;
  TEntDimPart& m = e.dim;
  m.dminc = series.number;
  // Taken before anything is stored or exploded; the series update at the end relies on this same
  // frame.
  const TDimFrame f = FrameOf(m);
  // Only EntAdd can turn this off, so the exploded forms count as stored.
  bool stored = true;
  UndoBeginStep();
  if (asEntity) {
    TLineAttr pen = Dwg()->pen;
    pen.linetype = 1;
    pen.width = 1;
    stored = EntAdd(e, pen, DwgCurLayer());
    if (stored) {
      UndoNoteAdded(e);
      DrawEnt(e, 1, 0);
    }
  } else if (text) {
    // The lines as drawn, then the user's text where the drawing put the value.
    DimExplodeInto(e, false);
    // A local copy: the entity's own tolerance flags replace the current settings for this text
    // only. The explosion must come first, since the text point, angle and measure are read from
    // the entity after it.
    TDimSettings s = DimSettingsGet();
    s.DimTolerances = e.dim.dmtol;
    s.DimLimits = e.dim.dmlim;
    DimTextBuild(text, e.dim.dmtxtpt, Dwg()->pen, s, e.dim.dmtang, e.dim.dmdis);
  } else {
    DimExplodeInto(e);
  }
  UndoEndStep(kUndoLabelDim);
  // The undo step is already closed here, so a refused entity leaves neither an open step nor a
  // changed series.
  if (!stored) return false;
  series.lineAngle = f.d;
  series.extAngle = f.e;
  series.p1 = m.dmpt1;
  series.p2 = m.dmpt2;
  series.line1 = f.f1;
  series.line2 = f.f2;
  // A baseline series remembers its line already moved out by dmdli, so DimBaselineStep adds its
  // own increment on top of that. linePoint stays at the unmoved dmpt3.
  if (series.kind == 0) {
    series.line1 = Moved(f.f1, f.e, m.dmdli);
    series.line2 = Moved(f.f2, f.e, m.dmdli);
  }
  series.linePoint = m.dmpt3;
  // Set by the first dimension only, while last is overwritten each time; together they span the
  // whole series for DimBaselineStep.
  if (!series.firstDone) series.first = m.dmpt1;
  series.firstDone = 1;
  series.last = m.dmpt2;
  series.canContinue = 1;
  series.lastValid = 1;
  if (!pointList) LyrEndLastGroup(DwgCurLayer());
  return true;
}

void DimExplodeInto(TEntRec& e, bool texts) {
  const int16_t savedOut = ExpandSwitches().explodeOutput;
  DrawStoreModeSet(3);
  ExpandSwitches().explodeOutput = texts ? 1 : 3;
  TDrawOpts o;
  DrawOptsDefaults(o);
  TMat4 unit;
  MatrixUnit(unit);
  DrawEntExpand(o, e, 1, 0, unit);
  // The switch is shared state, so the value found on entry is put back; the store mode is simply
  // left at 0.
  ExpandSwitches().explodeOutput = savedOut;
  DrawStoreModeSet(0);
}
