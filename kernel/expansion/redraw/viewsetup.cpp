// Zoom levels and the set-up of plan, parallel, oblique and perspective views.

#include "kernel/expansion/redraw/viewsetup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/base/globals.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/lengthtol.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

namespace {


// Fills view records for plan, parallel, oblique and perspective display, and finds the zoom level
// that fits a window. The set-ups reset the record, build matrices around a chosen point where the
// kind needs them, and finish with SetWindow, which derives pan and zoom from centre and level.
// Only the record passed in is changed, so the caller still has to apply it. Sizes are in pixels
// and are 0 while KernelGlobals is missing.
float Width() { return KernelGlobals ? float(KernelGlobals->WorkWidth) : 0.0f; }
float Height() { return KernelGlobals ? float(KernelGlobals->WorkHeight) : 0.0f; }

void SetWindow(TViewRec& v, const TVec3& centre, int16_t level) {
  ViewScaleOrigin(centre, level, v.panX, v.zoom, v.panY);
  // Only the stored level is raised to 0; the origin above was worked out with the level as given.
  v.zoomLevel = uint8_t(level < 0 ? 0 : level);
}

void Trans(TMat4& m, const TVec3& p, float s) { MatrixCatTrans(m, s * p.x, s * p.y, s * p.z); }

}  // namespace

void ViewScaleOrigin(const TVec3& centre, int16_t level, float& x0, float& factor, float& y0) {
  // Level 0 means the present zoom, which also replaces a factor that is not positive. The factor
  // is pixels per drawing unit: 800 pixels at factor 2 show 400 units, so centre x 100 gives x0 =
  // -100.
  factor = level == 0 ? ViewZoom() : ZoomFactorOfLevel(level);
  if (!(factor > 0)) factor = ViewZoom();
  x0 = centre.x - Width() * 0.5f / factor;
  y0 = centre.y - Height() * 0.5f / factor;
}

void ViewScaleCorners(const TVec3& centre, int16_t level, TVec3& lowerLeft, TVec3& upperRight) {
  float x0, f, y0;
  ViewScaleOrigin(centre, level, x0, f, y0);
  const float hx = Width() * 0.5f / f, hy = Height() * 0.5f / f;
  lowerLeft = TVec3{centre.x - hx, centre.y - hy, 0};
  upperRight = TVec3{centre.x + hx, centre.y + hy, 0};
}

// Clears what an earlier kind left behind, such as perspective data; name, links, layer list, pan
// and zoom are not touched.
void ViewReset(TViewRec& v, int16_t kind) {
  v.kind = kind;
  MatrixUnit(v.M1);
  MatrixUnit(v.M2);
  MatrixUnit(v.M3);
  MatrixUnit(v.M4);
  v.target = v.eye = v.clipMin = v.clipMax = TVec3{0, 0, 0};
  v.viewDist = 0;
  v.perspFlag = 0;
  v.clipFlag = 0;
}

void ViewSetPlan(TViewRec& v, const TVec3& centre, int16_t level) {
  // Levels outside 1..18 become 9, so level 0 does not mean the present zoom here.
  if (level < 1 || level > 18) level = 9;
  ViewReset(v, 0);
  SetWindow(v, centre, level);
}

void ViewSetParallel(TViewRec& v, const TVec3& centre, int16_t level, float azimuth, float elevation) {
  ViewReset(v, 1);
  TMat4 m;
  MatrixSetTrans(m, -centre.x, -centre.y, -centre.z);
  // Angles are in radians. Azimuth -pi/2 with elevation pi/2 makes both turns 0, which is the view
  // straight from above.
  MatrixCatRotate(m, 2, -azimuth - std::numbers::pi_v<float> / 2);
  MatrixCatRotate(m, 0, elevation - std::numbers::pi_v<float> / 2);
  Trans(m, centre, 1);
  v.target = centre;
  TLyrRec l;
  // Without a current layer the origin serves as the reference point that is shifted to depth 0.
  const TVec3 L = GetCurrentLyr(l) ? l.refpnt : TVec3{0, 0, 0};
  TVec3 Lm;
  MatrixTransform(L, m, Lm);
  MatrixCatTrans(m, 0, 0, -Lm.z);
  v.M1 = m;
  TVec3 n;
  VectorNormalize(v.target, n);
  const TVec3 d{v.target.x - L.x, v.target.y - L.y, v.target.z - L.z};
  const float k = VectorDot(n, d);
  v.target = TVec3{v.target.x - k * n.x, v.target.y - k * n.y, v.target.z - k * n.z};
  SetWindow(v, centre, level);
}

void ViewSetOblique(TViewRec& v, const TVec3& centre, bool turned, float angleA, float angleB, float factor,
                    int16_t level) {
  ViewReset(v, 2);
  TMat4 m;
  MatrixSetTrans(m, -centre.x, -centre.y, -centre.z);
  // Unturned, angleB rotates the plan and angleA is not used. Turned, angleA rotates it, a quarter
  // turn tilts it, and angleB sets the oblique direction.
  if (!turned) {
    MatrixCatRotate(m, 2, angleB);
    MatrixCatOblique(m, std::numbers::pi_v<float> / 2, factor);
  } else {
    MatrixCatRotate(m, 2, angleA);
    MatrixCatRotate(m, 0, -std::numbers::pi_v<float> / 2);
    MatrixCatOblique(m, angleB - std::numbers::pi_v<float> / 2, factor);
  }
  Trans(m, centre, 1);
  v.M1 = m;
  v.target = centre;
  SetWindow(v, centre, level);
}

void ViewSetPerspective(TViewRec& v, const TVec3& eye, TVec3& target, float lensAngle, const TVec3& centre,
                        int16_t level) {
  // Horizontal distance only: an eye straight above the target also leaves v and target unchanged,
  // whatever the height.
  const float h = std::hypot(target.x - eye.x, target.y - eye.y);
  // Eye and target within the kernel's length tolerance leave the view as it was.
  if (h <= LengthTolerance()) return;
  ViewReset(v, 3);
  TVec3 ll, ur;
  ViewScaleCorners(centre, level, ll, ur);
  const float w = ur.x - ll.x;
  const float a = std::numbers::pi_v<float> / 2 - std::atan2(target.y - eye.y, target.x - eye.x);
  const float e = std::atan2(target.z - eye.z, h);
  const float t = std::tan(lensAngle / 2);
  // The distance at which the lens angle spans the window width: 100 units at 90 degrees give 100
  // / (2 * 1) = 50. A lens angle near 0 uses the width itself instead of dividing by almost
  // nothing. The caller's target is then moved along the line of sight to this distance.
  const float d = std::fabs(t) > 1e-6f ? w / (2 * t) : w;
  const TVec3 dir{target.x - eye.x, target.y - eye.y, target.z - eye.z};
  TVec3 u;
  VectorNormalize(dir, u);
  target = TVec3{eye.x + u.x * d, eye.y + u.y * d, eye.z + u.z * d};
  // Added after the move by target, this brings the target to centre, where SetWindow puts the
  // middle of the window.
  const TVec3 off{centre.x - target.x, centre.y - target.y, centre.z - target.z};
  TMat4 m1;
  MatrixSetTrans(m1, -target.x, -target.y, -target.z);
  MatrixCatRotate(m1, 2, a);
  MatrixCatRotate(m1, 0, -e - std::numbers::pi_v<float> / 2);
  MatrixCatTrans(m1, 0, 0, -d);
  TMat4 m2;
  MatrixSetTrans(m2, 0, 0, d);
  MatrixCatPerspective(m2, d);
  Trans(m2, target, 1);
  Trans(m2, off, 1);
  v.M1 = m1;
  v.M2 = m2;
  v.target = target;
  v.eye = eye;
  v.viewDist = d;
  v.perspFlag = 1;
  SetWindow(v, centre, level);
}

void ViewSetPerspectiveAt(TViewRec& v, const TVec3& target, const TVec3& eye, float extraTurn, float tilt,
                          const TVec3& ref, int16_t level, bool turnFlag) {
  ViewReset(v, 3);
  const TVec3 D{target.x - eye.x, target.y - eye.y, target.z - eye.z};
  const float dist = VectorLen(D), h = std::hypot(D.x, D.y);
  // Subtracted after the move by target, so the target ends at ref. Unlike in ViewSetPerspective,
  // the target keeps its place and the real distance to the eye is used.
  const TVec3 S{target.x - ref.x, target.y - ref.y, target.z - ref.z};
  const float a = std::numbers::pi_v<float> / 2 - std::atan2(D.y, D.x);
  const float e = -std::atan2(D.z, h);
  TMat4 m1;
  MatrixSetTrans(m1, -target.x, -target.y, -target.z);
  MatrixCatRotate(m1, 2, a);
  if (turnFlag) MatrixCatRotate(m1, 2, extraTurn);
  MatrixCatRotate(m1, 0, e + tilt);
  MatrixCatTrans(m1, 0, 0, -dist);
  TMat4 m2;
  MatrixSetTrans(m2, 0, 0, dist);
  MatrixCatPerspective(m2, dist);
  Trans(m2, target, 1);
  Trans(m2, S, -1);
  v.M1 = m1;
  v.M2 = m2;
  v.target = target;
  v.eye = eye;
  v.viewDist = dist;
  SetWindow(v, ref, level);
}

bool ZoomLevelForWindow(const TVec3& a, const TVec3& b, float& x0, int16_t& level, float& factor, float& y0) {
  const float dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
  // About 0.001 units; a window thinner than that in either direction is refused and the outputs
  // stay unset.
  const float tol = std::sqrt(1e-6f);
  if (dx < tol || dy < tol) return false;
  const TWorkingView& w = WorkingView();
  const float sw = std::fabs(w.winMax.x - w.winMin.x), sh = std::fabs(w.winMax.y - w.winMin.y);
  const float rs = sh > 0 ? sw / sh : Width() / std::max(Height(), 1.0f);
  // The side that is tighter for the screen decides: a 40 by 10 window has ratio 4, so on a screen
  // of ratio 1.5 the width counts.
  const bool byWidth = dx / dy > rs;
  const float p = byWidth ? Width() : Height(), measure = byWidth ? dx : dy;
  const int16_t levels = ZoomStepCount();
  level = levels;
  for (int16_t i = 1; i <= levels; ++i) {
    const float f = ZoomFactorOfLevel(i);
    // Takes the first level that shows more than the measured side: for 300 units on 800 pixels,
    // factor 4 shows 200 and is passed over, factor 2 shows 400 and fits. If none fits, the last
    // level stays.
    if (f > 0 && p / f > measure) {
      level = i;
      break;
    }
  }
  const TVec3 centre{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
  ViewScaleOrigin(centre, level, x0, factor, y0);
  return true;
}
