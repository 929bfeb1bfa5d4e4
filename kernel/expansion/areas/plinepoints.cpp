// Polyline loops as point arrays, at the fixed circle resolution or at the
// pixel tolerance of a view.

#include "kernel/expansion/areas/plinepoints.h"

#include <cmath>
#include <numbers>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int kMaxVertices = 1 << 22;   // a longer vertex chain is taken as damaged
// Bounds the stepping loops even when the step is so small that adding it no longer changes the
// float angle.
constexpr int32_t kMaxArcPoints = 1 << 20;

// With 36 divisions the step is 2 pi / 36, about 0.1745. A setting below 1 counts as 1, which
// avoids a division by zero.
float FixedStep() {
  int n = DisplaySettings().circleDivs;
  if (n < 1) n = 1;
  return kTwoPi / float(n);
}

// Number of stepped angles of an arc at step s: a0 + k s below a1 (ccw) or
// a0 - k s above a1 - 2 pi (clockwise), k >= 0, with the running angle in
// float as the conversion has it.
int32_t SteppedAngles(float a0, float a1, bool ccw, float s) {
  // Written as a negated comparison so that a NaN step is turned away along with zero and negative
  // ones.
  if (!(s > 0)) return 0;
  int32_t n = 0;
  if (ccw) {
    // The angle is summed just as in ArcChordPoints. Computing a0 + n * s instead could round
    // differently near a1 and leave the count one point off.
    for (float a = a0; a < a1 && n < kMaxArcPoints; a += s) ++n;
  } else {
    // From a0 = 0 with a1 = 4.712 the end is -1.571, so a step of 0.5 visits 0, -0.5, -1.0 and
    // -1.5: four angles.
    const float end = a1 - kTwoPi;
    for (float a = a0; a > end && n < kMaxArcPoints; a -= s) ++n;
  }
  return n;
}

// False for a straight vertex and also for an arc that BulgeToArc refuses. Callers then treat
// either one as a single point.
bool ArcOf(const TPolyvertRec& v, TVec3& c, float& r, float& a0, float& a1, bool& ccw) {
  if (v.kind != kVertArc) return false;
  return BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, a0, a1, ccw);
}

// Walks a vertex list; count(v) gives one vertex's contribution.
template <class F>
void EachVertex(const TLglAddr& first, TPageFile* file, F f) {
  TPolyvertRec v;
  TLglAddr at = first;
  for (int n = 0; n < kMaxVertices && !IsNil(at); ++n) {
    // An unreadable vertex ends the walk without an error. Counting and converting both walk this
    // way, so they stop at the same vertex.
    if (!PolyvertGetFrom(v, at, first, file)) return;
    f(v);
    at = v.next;
  }
}

TPageFile* FileOf(const TEntRec& e) { return e.file ? e.file : CurDwgFile(); }

// Writes one list's points at the step of step(r), at most capacity.
template <class StepFn>
void ListToPoints(const TLglAddr& first, TPageFile* file, int32_t capacity, float z, StepFn step,
                  std::vector<TVec3>& pts, std::vector<uint8_t>& flags) {
  pts.clear();
  pts.reserve(size_t(capacity));
  // Refuses points beyond the counted capacity. ArcChordPoints passes the refusal on by ending its
  // arc.
  auto put = [&](const TVec3& p) {
    if (int32_t(pts.size()) >= capacity) return false;
    pts.push_back(p);
    return true;
  };
  EachVertex(first, file, [&](const TPolyvertRec& v) {
    TVec3 c;
    float r, a0, a1;
    bool ccw;
    if (ArcOf(v, c, r, a0, a1, ccw)) {
      const float s = step(r);
      // A lambda without captures converts to the plain function pointer wanted here. It reaches
      // put through the user pointer, which stays valid because put outlives the call.
      ArcChordPoints(c, r, a0, a1, ccw, s, z,
                     [](void* u, const TVec3& p) { return (*static_cast<decltype(put)*>(u))(p); }, &put);
      // An arc's end is normally written as the start of the next vertex, so only a vertex marked
      // last has to add it itself.
      if (v.last) put(TVec3{v.nextPoint.x, v.nextPoint.y, z});
    } else {
      put(TVec3{v.point.x, v.point.y, z});
    }
  });
  flags.assign(pts.size(), 1);
}

// Walks the inner polylines of a record.
template <class F>
void EachInner(const TEntRec& pline, F f) {
  TPageFile* file = FileOf(pline);
  TEntRec inner;
  TLglAddr at = pline.pln.firstHole;
  // The limit ends the walk if damaged links form a ring.
  for (int n = 0; n < 65536 && !IsNil(at); ++n) {
    if (!EntGetFrom(inner, at, file)) return;
    f(inner);
    at = inner.next;
  }
}

int32_t Sat(int64_t v) { return v > INT32_MAX ? INT32_MAX : int32_t(v); }

}  // namespace

// A point that out refuses is not counted. A step that is not above zero hands on nothing.
int32_t ArcChordPoints(const TVec3& c, float r, float a0, float a1, bool ccw, float s, float z,
                       bool (*out)(void* user, const TVec3& p), void* user) {
  int32_t n = 0;
  if (!(s > 0)) return n;
  if (ccw) {
    for (float a = a0; a < a1 && n < kMaxArcPoints; a += s, ++n)
      if (!out(user, TVec3{c.x + r * std::cos(a), c.y + r * std::sin(a), z})) return n;
  } else {
    const float end = a1 - kTwoPi;
    for (float a = a0; a > end && n < kMaxArcPoints; a -= s, ++n)
      if (!out(user, TVec3{c.x + r * std::cos(a), c.y + r * std::sin(a), z})) return n;
  }
  return n;
}

// ---- Fixed resolution ----------------------------------------------------------------

int32_t PlineLoopCountPoints(const TEntRec& pline) {
  // Must follow the same lower limit as FixedStep, or the capacity would not match the step used
  // for the points.
  const int n = DisplaySettings().circleDivs < 1 ? 1 : DisplaySettings().circleDivs;
  int64_t total = 0;
  EachVertex(pline.pln.firstVert, FileOf(pline), [&](const TPolyvertRec& v) {
    TVec3 c;
    float r, a0, a1;
    bool ccw;
    if (!ArcOf(v, c, r, a0, a1, ccw)) {
      ++total;
      return;
    }
    // The share of a full turn that the arc covers. A clockwise arc runs the other way round
    // between the same angles, so it covers the rest of the circle.
    float f = (a1 - a0) / kTwoPi;
    if (!ccw) f = 1 - f;
    // Has to come before the cast below, because converting a NaN or an infinity to an integer is
    // undefined.
    if (!std::isfinite(f) || f < 0) f = 0;  // a damaged bulge gives its end points only
    if (f > 1) f = 1;
    // An arc of 0.3 turn at 36 divisions gives trunc(10.8) + 2 = 12: eleven stepped angles, from 0
    // to 10 steps, and the end point.
    total += int64_t(std::trunc(double(f) * n)) + 2;
  });
  return Sat(total);
}

void PlineCountPoints(const TEntRec& pline, int32_t& holes, int32_t& points) {
  holes = 0;
  int64_t total = PlineLoopCountPoints(pline);
  EachInner(pline, [&](const TEntRec& inner) {
    ++holes;
    total += PlineLoopCountPoints(inner);
  });
  points = Sat(total);
}

bool PlineToPoints(const TEntRec& pline, std::vector<TVec3>& points, std::vector<uint8_t>& flags, float z) {
  points.clear();
  flags.clear();
  // The count becomes the limit in ListToPoints, so both have to read the same list from the same
  // file.
  const int32_t cap = PlineLoopCountPoints(pline);
  if (cap <= 0) return false;
  const float s = FixedStep();
  ListToPoints(pline.pln.firstVert, FileOf(pline), cap, z, [s](float) { return s; }, points, flags);
  return true;
}

// ---- Tolerance driven ----------------------------------------------------------------

void PlineTolOptions(TDrawOpts& o, int16_t mode) {
  if (mode == 1)
    DrawOptsInitPlot(o, nullptr);
  else
    DrawOptsInitView(o);
}

namespace {
// The pixel size is divided by the projection's scale, so that a radius divided by the result is
// in pixels. A scale near zero is left out of the division.
float Tolerance(const TDrawOpts& o) {
  const float scale = MatrixScaleFactor(o.projection, false);
  return scale > 1e-6f ? o.pixelX / scale : o.pixelX;
}
float StepAt(float r, float tol, float divisor) {
  // Without a usable tolerance the step is 0, which SteppedAngles and ArcChordPoints both take as
  // no stepped points.
  if (!(tol > 0)) return 0;
  float s = std::fabs(PowerScaleFactor(r / tol));
  // By the formula in the header a radius of 100 pixels gives a step of about 0.29, and a divisor
  // of 2 halves it to about 0.15. A divisor near zero is ignored.
  if (divisor > 1e-6f) s /= divisor;
  return s;
}
int32_t ArcCountTol(const TPolyvertRec& v, float tol, float divisor) {
  TVec3 c;
  float r, a0, a1;
  bool ccw;
  if (!ArcOf(v, c, r, a0, a1, ccw)) return 1;
  // 2 + the stepped angles after the first: one more than the stepped angles.
  const int32_t stepped = SteppedAngles(a0, a1, ccw, StepAt(r, tol, divisor));
  // Four stepped angles give 5, which leaves room for the end point that a last vertex adds. An
  // arc with no stepped angle still gets 2.
  return 1 + (stepped > 0 ? stepped : 1);
}
}  // namespace

float ArcStepTol(float r, const TDrawOpts& o) { return StepAt(r, Tolerance(o), o.curveDivisor); }

int32_t PolyvertArcCountTol(const TPolyvertRec& v, const TDrawOpts& o) {
  return ArcCountTol(v, Tolerance(o), o.curveDivisor);
}

int32_t PolyvertListCountPointsTol(const TLglAddr& first, TPageFile* file, int16_t mode) {
  TDrawOpts o;
  PlineTolOptions(o, mode);
  const float tol = Tolerance(o);
  int64_t total = 0;
  EachVertex(first, file, [&](const TPolyvertRec& v) { total += ArcCountTol(v, tol, o.curveDivisor); });
  return Sat(total);
}

void PlineCountPointsTol(const TEntRec& pline, int32_t& holes, int32_t& points, int16_t mode) {
  holes = 0;
  TPageFile* file = FileOf(pline);
  int64_t total = PolyvertListCountPointsTol(pline.pln.firstVert, file, mode);
  EachInner(pline, [&](const TEntRec& inner) {
    ++holes;
    total += PolyvertListCountPointsTol(inner.pln.firstVert, file, mode);
  });
  points = Sat(total);
}

bool PlineToPointsTol(const TLglAddr& first, TPageFile* file, std::vector<TVec3>& points,
                      std::vector<uint8_t>& flags, int16_t mode, float z) {
  points.clear();
  flags.clear();
  // Count and conversion must use the same mode, since the mode sets the tolerance and with it the
  // number of chords.
  const int32_t cap = PolyvertListCountPointsTol(first, file, mode);
  if (cap <= 0) return false;
  TDrawOpts o;
  PlineTolOptions(o, mode);
  const float tol = Tolerance(o), div = o.curveDivisor;
  ListToPoints(first, file, cap, z, [tol, div](float r) { return StepAt(r, tol, div); }, points, flags);
  return true;
}
