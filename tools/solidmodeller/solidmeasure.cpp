// Volume, surface and centre of gravity of plane faces (solidmeasure.h).
#include "tools/solidmodeller/solidmeasure.h"

#include <cmath>

namespace {

struct V {
  double x, y, z;
};
V Of(const TVec3& p) { return {p.x, p.y, p.z}; }
V Sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

// The first pass takes the mean of all face points as the reference point mid. The second pass
// sums areas, signed tetrahedra and their moments relative to mid. A list without any points
// returns the zero measure, which also avoids dividing by n = 0.
TSolidMeasure MeasureFaces(const std::vector<TSolidFace>& faces) {
  TSolidMeasure m;
  V mid{0, 0, 0};
  size_t n = 0;
  for (const TSolidFace& f : faces)
    for (const TVec3& p : f.points) {
      mid = {mid.x + p.x, mid.y + p.y, mid.z + p.z};
      ++n;
    }
  if (n == 0) return m;
  mid = {mid.x / double(n), mid.y / double(n), mid.z / double(n)};
  double volume = 0;
  V moment{0, 0, 0};
  for (const TSolidFace& f : faces) {
    if (f.points.size() < 3) continue;
    // The face's area vector (Newell) and its centre decide its orientation.
    V normal{0, 0, 0}, centre{0, 0, 0};
    const size_t k = f.points.size();
    for (size_t i = 0; i < k; ++i) {
      const V a = Of(f.points[i]), b = Of(f.points[(i + 1) % k]);
      // Summed round the outline, these terms give a vector square to the face whose length is
      // twice its area, for concave outlines as well.
      normal = {normal.x + (a.y - b.y) * (a.z + b.z), normal.y + (a.z - b.z) * (a.x + b.x),
                normal.z + (a.x - b.x) * (a.y + b.y)};
      centre = {centre.x + a.x, centre.y + a.y, centre.z + a.z};
    }
    centre = {centre.x / double(k), centre.y / double(k), centre.z / double(k)};
    const double twiceArea = std::sqrt(Dot(normal, normal));
    m.area += twiceArea / 2;
    const double sign = Dot(normal, Sub(centre, mid)) < 0 ? -1 : 1;
    // Tetrahedra from the vertex centre over the face's fan of triangles.
    const V p0 = Sub(Of(f.points[0]), mid);
    for (size_t i = 1; i + 1 < k; ++i) {
      const V p1 = Sub(Of(f.points[i]), mid), p2 = Sub(Of(f.points[i + 1]), mid);
      // The fourth corner is mid, the origin here, so the tetrahedron's centre is the sum of the
      // other three over 4. For a cube of side 2 each face adds 4/3, together 8.
      const double v = sign * Dot(p0, Cross(p1, p2)) / 6;
      volume += v;
      moment = {moment.x + v * (p0.x + p1.x + p2.x) / 4, moment.y + v * (p0.y + p1.y + p2.y) / 4,
                moment.z + v * (p0.z + p1.z + p2.z) / 4};
    }
  }
  m.volume = std::fabs(volume);
  // Volume and moment carry the same sign, so it cancels in the quotient. The threshold avoids
  // dividing by almost nothing.
  const V c = std::fabs(volume) > 1e-9 ? V{moment.x / volume, moment.y / volume, moment.z / volume} : V{0, 0, 0};
  m.centre = TVec3{float(mid.x + c.x), float(mid.y + c.y), float(mid.z + c.z)};
  return m;
}
