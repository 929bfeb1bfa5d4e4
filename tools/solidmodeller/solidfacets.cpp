// The plane faces of the curved solids the solid modeller combines, made
// by the drawing program's own face generators.
#include "tools/solidmodeller/solidfacets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/expansion/faces/faces.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr int kMaxSteps = 36;  // a rim's room
constexpr int kKindCyl = 16, kKindCone = 17, kKindTorus = 19, kKindDome = 20, kKindTrunc = 24;

bool Finite(float v) { return std::isfinite(v); }

// The largest stretch of the model matrix (the longest of its axes), and
// whether it keeps volume at all.
double Stretch(const TMat4& m, bool& flat) {
  double axes[3][3];
  double longest = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) axes[r][c] = m.m[r * 4 + c];
  for (const auto& a : axes) longest = std::max(longest, std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]));
  const double det = axes[0][0] * (axes[1][1] * axes[2][2] - axes[1][2] * axes[2][1]) -
                     axes[0][1] * (axes[1][0] * axes[2][2] - axes[1][2] * axes[2][0]) +
                     axes[0][2] * (axes[1][0] * axes[2][1] - axes[1][1] * axes[2][0]);
  flat = !std::isfinite(det) || !(std::fabs(det) > 1e-9 * longest * longest * longest);
  return longest;
}

bool MatrixFinite(const TMat4& m) {
  for (float v : m.m)
    if (!std::isfinite(v)) return false;
  return true;
}

// Collects the faces (user0 1) that a generator hands over, in drawing
// coordinates; holes and edge chains carry no surface.
void Collect(TDrawOpts& o, const TEntRec& face, const TEntRec&, uint8_t, const TMat4& m) {
  if (face.user0 != 1 || face.ply.npnts < 3) return;
  auto& out = *static_cast<std::vector<TSolidFace>*>(o.sink);
  TSolidFace f;
  for (int i = 0; i < face.ply.npnts; ++i) {
    TVec3 p;
    MatrixTransform(face.ply.poly[i], m, p);
    f.points.push_back(p);
  }
  out.push_back(std::move(f));
}

TMat4 Unit() {
  TMat4 m;
  MatrixUnit(m);
  return m;
}

}  // namespace

int ChordSteps(double radius, double tolerance, int own) {
  int steps = std::max(own, 3);
  if (!(tolerance > 0) || !(radius > 0)) return kMaxSteps;
  if (tolerance < radius) {
    const double need = std::ceil(std::numbers::pi / std::acos(1 - tolerance / radius) - 1e-9);
    steps = need > kMaxSteps ? kMaxSteps : std::max(steps, int(need));
  }
  return std::min(steps, kMaxSteps);
}

TFacetsResult CurvedSolidFaces(const TEntData& data, double tolerance, std::vector<TSolidFace>& out) {
  out.clear();
  const TEntSolidPart& s = data.sol;
  const int kind = data.kind;
  if (kind != kKindCyl && kind != kKindCone && kind != kKindTorus && kind != kKindDome && kind != kKindTrunc)
    return TFacetsResult::kNotCurved;
  if (!MatrixFinite(s.modmat)) return TFacetsResult::kDegenerate;
  for (float v : {s.rad, s.rad1, s.rad2, s.len, s.cent.x, s.cent.y, s.cent.z, s.bang, s.eang, s.bang1, s.eang1,
                  s.bang2, s.eang2})
    if (!Finite(v)) return TFacetsResult::kDegenerate;
  bool flat = false;
  const double stretch = Stretch(s.modmat, flat);
  if (flat) return TFacetsResult::kDegenerate;

  TEntRec e{};
  static_cast<TEntData&>(e) = data;
  e.file = nullptr;
  TDrawOpts o{};
  o.sink = &out;
  o.useFixedDiv = 1;
  using Gen = void (*)(TDrawOpts&, TEntRec&, const TMat4&, TPolygonProc, uint8_t);
  Gen gen = nullptr;
  // The size across the solid, against which "no height" is measured.
  double size = 0;
  switch (kind) {
    case kKindCyl:
      if (!(s.rad > 0) || s.len == 0) return TFacetsResult::kDegenerate;
      o.fixedDiv = int16_t(ChordSteps(s.rad * stretch, tolerance, s.division));
      gen = CylinderPolygons;
      break;
    case kKindCone:
      size = s.rad;
      if (!(s.rad > 0) || !(std::fabs(s.cent.z) > 1e-6 * size)) return TFacetsResult::kDegenerate;
      o.fixedDiv = int16_t(ChordSteps(s.rad * stretch, tolerance, s.division));
      gen = ConePolygons;
      break;
    case kKindTrunc:
      size = std::max(s.rad1, s.rad2);
      if (s.rad1 < 0 || s.rad2 < 0 || !(size > 0) || !(std::fabs(s.cent.z) > 1e-6 * size))
        return TFacetsResult::kDegenerate;
      o.fixedDiv = int16_t(ChordSteps(size * stretch, tolerance, s.division));
      gen = TruncConePolygons;
      break;
    case kKindTorus:
      // A tube wider than the ring would cut itself.
      if (!(s.rad2 > 0) || !(s.rad1 > s.rad2)) return TFacetsResult::kDegenerate;
      o.fixedDiv = int16_t(ChordSteps((s.rad1 + s.rad2) * stretch, tolerance, s.division1));
      o.minTubeDiv = int16_t(ChordSteps(s.rad2 * stretch, tolerance, s.division2));
      gen = TorusPolygons;
      break;
    case kKindDome:
      if (!(s.rad > 0)) return TFacetsResult::kDegenerate;
      o.fixedDiv = int16_t(ChordSteps(s.rad * stretch, tolerance, s.division1));
      o.fixedDiv2 = int16_t(ChordSteps(s.rad * stretch, tolerance, s.division2));
      o.fixedDiv2 += o.fixedDiv2 % 2;  // an even count, so that the half turn ends on a step
      gen = DomePolygons;
      break;
  }
  gen(o, e, Unit(), Collect, 0);
  return out.empty() ? TFacetsResult::kDegenerate : TFacetsResult::kDone;
}
