// Corner and fillet geometry of lines and circles.
#include "commands/edit2d/trim/cornergeom.h"

#include <cmath>
#include <utility>
#include <numbers>

#include "commands/edit2d/editkit.h"
#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/lineattr.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/dwgcheck.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {
constexpr float kTwoPi = float(2 * std::numbers::pi);
// A block stored under another version counts as absent in TrimSettingsGet, so changing this
// number puts existing drawings back on the defaults.
constexpr uint8_t kBlockVersion = 1;
constexpr int16_t kMsgNoCorner = 451;

float Dir(const TVec3& from, const TVec3& to) { return DirAngle(to.x - from.x, to.y - from.y); }

// Loops until the angle is in 0 to below 2 pi, so it also takes values several turns out;
// AngleReduce2Pi shifts by one turn at most.
float Reduce(float a) {
  while (a < 0) a += kTwoPi;
  while (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// Steps r sideways from p, square to the direction `angle`. With angle 0 and r 2, right gives (x,
// y - 2) and left (x, y + 2).
TVec3 Offset(const TVec3& p, float angle, float r, bool right) {
  const float s = std::sin(angle), c = std::cos(angle);
  return right ? TVec3{p.x + r * s, p.y - r * c, p.z} : TVec3{p.x - r * s, p.y + r * c, p.z};
}

void TrimOne(TEntRec& line, bool atEnd, const TVec3& target) {
  EditDraw(line, 0);
  TEntRec fresh{};
  // Read again so that the update does not write back a stale copy; if the read fails, the
  // caller's copy is used. Only x and y move below, because a line's z values hold its base and
  // height.
  if (EntGet(fresh, line.own)) line = fresh;
  TVec3& p = atEnd ? line.lin.pt2 : line.lin.pt1;
  p.x = target.x;
  p.y = target.y;
  EntUpdateIfSound(line);
  EditDraw(line, 1);
}
}  // namespace

// ---- Settings ---------------------------------------------------------------------------

TTrimSettings TrimSettingsGet() {
  TTrimSettings s{};
  uint8_t version = 0;
  if (!IdBlockGet(kTrimSettingsBlock, &s, int(sizeof s), version) || version != kBlockVersion) {
    s = TTrimSettings{};
    s.filletTrim = 1;
  }
  // NaN, infinite and negative lengths become 0, so the geometry code can take the three values as
  // finite and not negative.
  auto sane = [](float& f) {
    if (!std::isfinite(f) || f < 0) f = 0;
  };
  sane(s.filletRadius);
  sane(s.chamfer1);
  sane(s.chamfer2);
  return s;
}

bool TrimSettingsPut(const TTrimSettings& s) {
  return IdBlockPut(kTrimSettingsBlock, &s, int(sizeof s), kBlockVersion);
}

// ---- Angles -----------------------------------------------------------------------------

float DirAngle(float dx, float dy) {
  float a = std::atan2(dy, dx);
  if (a < 0) a += kTwoPi;
  return a;
}

float AngleReduce2Pi(float a) {
  if (a < 0) a += kTwoPi;
  else if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

void AngleLiftAbove(float& angle, float base) {
  if (base - 0.001f > angle) angle += kTwoPi;
}

// Differs from AngleLiftAbove for nearly equal angles: with angle and base both 1.0, this one adds
// a full turn and the other leaves the angle alone.
void AngleLiftAboveLoose(float& angle, float base) {
  if (base + 0.001f > angle) angle += kTwoPi;
}

int16_t PointSegmentSide(const TVec3& P, const TVec3& A, const TVec3& B) {
  const float v2 = ViewScaleSquared();
  if (DistanceSquared2D(P, B) <= v2) return -1;
  if (DistanceSquared2D(A, B) <= v2) return 1;
  // h is the dot product of PB and PA. With P (0,0) and A (10,0), B (4,3) gives 40, below 100, so
  // 0; B (12,0) gives 120, so 2; B (-2,0) gives -20, so -2. A B square to PA at P has h 0 and
  // counts as ahead.
  const float h = (B.x - P.x) * (A.x - P.x) + (B.y - P.y) * (A.y - P.y);
  if (h > 0 && h < DistanceSquared2D(A, P)) return 0;
  return h >= 0 ? 2 : -2;
}

bool EntStillSame(const TEntRec& e) {
  TEntRec copy{};
  return EntGet(copy, e.own) && LglAddrEqual(copy.layer, e.layer);
}

// ---- Line with line ---------------------------------------------------------------------

bool CornerLineLine(const TEntRec& line1, const TEntRec& line2, const TVec3& pick1, const TVec3& pick2,
                    TLineCorner& out) {
  const TVec3 S1 = line1.lin.pt1, E1 = line1.lin.pt2, S2 = line2.lin.pt1, E2 = line2.lin.pt2;
  if (DistanceSquared2D(S1, E1) <= 1.0f || DistanceSquared2D(S2, E2) <= 1.0f) return false;
  const float px = PixelSize();
  TVec3 X{};
  if (!LinesIntersect(S1, E1, S2, X, E2) || LinesParallel(S1, E1, S2, E2, px * px)) {
    EditInfo(kMsgNoCorner);
    return false;
  }
  out.corner = X;
  const float q = AngleOfXY(E1.x - S1.x, E1.y - S1.y), p = AngleOfXY(E2.x - S2.x, E2.y - S2.y);
  // The angle between the line's own direction and the way from X to the pick. More than a quarter
  // turn either way means the pick is on the start side: for a line from (0,0) to (10,0) with X at
  // (10,0), a pick at (3,0) gives pi, so the start is kept.
  float d1 = q - Dir(X, pick1), d2 = p - Dir(X, pick2);
  while (d1 < 0) d1 += kTwoPi;
  while (d2 < 0) d2 += kTwoPi;
  out.side1 = d1 > std::numbers::pi_v<float> / 2 && d1 < 3 * std::numbers::pi_v<float> / 2;
  out.side2 = d2 > std::numbers::pi_v<float> / 2 && d2 < 3 * std::numbers::pi_v<float> / 2;
  out.kept1 = out.side1 ? S1 : E1;
  out.angle1 = out.side1 ? Dir(S1, E1) : Dir(E1, S1);
  out.kept2 = out.side2 ? S2 : E2;
  out.angle2 = out.side2 ? Dir(S2, E2) : Dir(E2, S2);
  return true;
}

// Mind the argument order: target2 comes before target1, and `on` stands between the side flags. A
// set side flag keeps the start point, so it is the end point that moves.
void CornerTrimLines(TEntRec& line1, TEntRec& line2, bool side1, bool on, const TVec3& target2,
                     const TVec3& target1, bool side2) {
  if (!on) return;
  TrimOne(line1, side1, target1);
  TrimOne(line2, side2, target2);
}

int16_t FilletLineLine(TEntRec& line1, TEntRec& line2, const TVec3& pick1, int16_t set, bool add,
                       const TVec3& pick2) {
  TLineCorner c{};
  if (!CornerLineLine(line1, line2, pick1, pick2, c)) return kFilletNoCorner;
  const TTrimSettings ts = TrimSettingsGet();
  const float R = ts.filletRadius;
  const TVec3 A1 = c.kept1, A2 = c.kept2;
  // e and f tell on which side of each line the other kept end lies; above pi is the right. Both
  // lines are shifted by R to that side and meet in the arc's center. Kept ends (0,0) and (10,10)
  // with corner (10,0) and R 2 give center (8,2) and tangent points (8,0) and (10,2).
  const float e = Reduce(Dir(A1, A2) - c.angle1), f = Reduce(Dir(A2, A1) - c.angle2);
  const TVec3 O1 = Offset(A1, c.angle1, R, e > std::numbers::pi_v<float>), O2 = Offset(A2, c.angle2, R, f > std::numbers::pi_v<float>);
  TVec3 C{};
  if (!LineLineIntersectAng(O1, O2, C, c.angle1, c.angle2)) return kFilletNoCorner;
  TVec3 T1 = C, T2 = C;
  PerpFootInPlace(T1, line1.lin.pt1, line1.lin.pt2);
  PerpFootInPlace(T2, line2.lin.pt1, line2.lin.pt2);
  TEntRec arc;
  const bool makeArc = R != 0;
  if (makeArc) {
    EntInit(arc, 4);
    arc.arc.Center = {C.x, C.y, 0};
    arc.arc.Radius = R;
    arc.arc.Startang = Dir(C, T1);
    arc.arc.Endang = Dir(C, T2);
    // The arc runs counter-clockwise, so the ends are swapped unless it passes the side facing the
    // corner; otherwise the long way round would be drawn.
    if (!BetweenAngle(Dir(C, c.corner), arc.arc.Startang, arc.arc.Endang))
      std::swap(arc.arc.Startang, arc.arc.Endang);
    arc.arc.base = line1.lin.pt1.z;
    arc.arc.hite = line1.lin.pt2.z;
    if (EntCheck(arc) != 0) return kFilletUnsound;
    TLineAttr pen;
    EntPenGet(line1, pen);
    // Added before any trimming, so a refused arc leaves both lines as they were. It takes the
    // first line's pen but the current layer.
    if (!EntAdd(arc, pen, DwgCurLayer())) return kFilletNotAdded;
    if (add) SelSetAdd(set, arc);
    UndoNoteAdded(arc);
  }
  if (ts.filletTrim) {
    // With radius 0 both feet are the corner itself.
    if (!makeArc) T1 = T2 = c.corner;
    CornerTrimLines(line1, line2, c.side1, true, T2, T1, c.side2);
  }
  if (makeArc) EditDraw(arc, 1);
  return kFilletDone;
}

bool FilletArcArc(const TEntRec& e1, const TEntRec& e2, const TVec3& pick) {
  const float R = TrimSettingsGet().filletRadius;
  const TVec3 C1 = e1.arc.Center, C2 = e2.arc.Center;
  const double r1 = e1.arc.Radius, r2 = e2.arc.Radius;
  const double d = std::sqrt(double(DistanceSquared2D(C1, C2)));
  if (d <= 0.001) {
    EditInfo(kMsgNoCorner);
    return false;
  }
  // Law of cosines in the triangle of both centers and the fillet center, with sides r1 + R, r2 +
  // R and d. k1 belongs to the angle at C2 and k2 to the one at C1. Radii 3 and 3, R 2 and d 6
  // give 0.6 for both, which puts the center 3 along and 4 to either side.
  const double k1 = ((r2 + R) * (r2 + R) + d * d - (r1 + R) * (r1 + R)) / (2 * d * (R + r2));
  const double k2 = ((r1 + R) * (r1 + R) + d * d - (r2 + R) * (r2 + R)) / (2 * d * (R + r1));
  // Out of range means the triangle cannot close, as with d 12 in that example, where both are
  // 1.2. The negated form also catches NaN.
  if (!(k1 >= -1 && k1 <= 1 && k2 >= -1 && k2 <= 1)) {
    EditInfo(kMsgNoCorner);
    return false;
  }
  const float a2 = float(std::acos(k2)), a1 = float(std::acos(k1));
  const float g = Dir(C1, C2), h = Dir(C2, C1);
  TVec3 M1{}, M2{};
  if (!LineLineIntersectAng(C1, C2, M1, g + a2, h - a1)) return false;
  if (!LineLineIntersectAng(C1, C2, M2, g - a2, h + a1)) return false;
  // M1 and M2 mirror each other across the line of centers; the pick decides, and a tie goes to
  // M1.
  const TVec3 M = DistanceSquared2D(M2, pick) < DistanceSquared2D(M1, pick) ? M2 : M1;
  TEntRec arc;
  EntInit(arc, 4);
  arc.arc.Center = {M.x, M.y, 0};
  arc.arc.Radius = R;
  // The tangent point lies on the line from M to the circle's center, so the direction to the
  // center serves as the arc's end angle.
  arc.arc.Startang = Dir(M, C1);
  arc.arc.Endang = Dir(M, C2);
  const TVec3 mid{(C1.x + C2.x) / 2, (C1.y + C2.y) / 2, 0};
  if (!BetweenAngle(Dir(M, mid), arc.arc.Startang, arc.arc.Endang)) std::swap(arc.arc.Startang, arc.arc.Endang);
  arc.arc.base = KernelGlobals ? KernelGlobals->CurBase : 0;
  arc.arc.hite = KernelGlobals ? KernelGlobals->CurHite : 0;
  if (EntCheck(arc) != 0) return false;
  if (!EntAdd(arc, Dwg()->pen, DwgCurLayer())) return false;
  UndoNoteAdded(arc);
  EditDraw(arc, 1);
  return true;
}
