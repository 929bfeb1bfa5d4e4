// The tessellation entries: one polygon at a time, per thread.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "libs/designvis/include/designvis.h"
#include "libs/designvis/src/model.h"
#include "libs/designvis/src/tessellator.h"

namespace {
// Gathers one polygon per thread as a list of contours and turns it into heap arrays of points and
// triangles. BeginPolygon stores the outline, AddHolePolygon appends holes, and EndPolygon
// tessellates the lot and closes the polygon, so the calls belong in that order on one thread.
// Contours are copied on entry, so the caller's buffer need not outlive the call. What EndPolygon
// hands out goes back through DeallocateTesselPntsAndTris.
struct Pending {
  bool open = false;
  std::vector<std::vector<dv::TessVertex>> contours;
};
thread_local Pending tPending;

std::vector<dv::TessVertex> Contour(int32_t n, const TesselPunkt* buffer) {
  std::vector<dv::TessVertex> c(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    c[size_t(i)].p[0] = buffer[i].x;
    c[size_t(i)].p[1] = buffer[i].y;
    c[size_t(i)].p[2] = buffer[i].z;
    c[size_t(i)].user = buffer[i].user;
  }
  return c;
}
}  // namespace

extern "C" {

int32_t AllocateTesselPol(int32_t n, TesselPunkt** buffer) {
  if (!buffer) return 0;
  *buffer = nullptr;
  if (n < 1 || n > (1 << 24)) return 0;
  *buffer = static_cast<TesselPunkt*>(std::calloc(size_t(n), sizeof(TesselPunkt)));
  return *buffer != nullptr;
}

int32_t BeginPolygon(int32_t n, int32_t, int32_t, const TesselPunkt* buffer) {
  // Cleared before the arguments are checked: a refused outline also drops the polygon pending
  // until then.
  tPending = Pending{};
  if (!buffer || n < 3) return 0;
  tPending.open = true;
  tPending.contours.push_back(Contour(n, buffer));
  return 1;
}

int32_t AddHolePolygon(int32_t n, const TesselPunkt* buffer) {
  if (!tPending.open || !buffer || n < 0) return 0;
  // A hole of 0 to 2 points encloses nothing; it is skipped and still counts as success.
  if (n >= 3) tPending.contours.push_back(Contour(n, buffer));
  return 1;
}

int32_t EndPolygon(int32_t* pointCount, TesselAusgabePunkt** points, int32_t* triangleCount,
                   TesselDreieck** triangles) {
  if (pointCount) *pointCount = 0;
  if (points) *points = nullptr;
  if (triangleCount) *triangleCount = 0;
  if (triangles) *triangles = nullptr;
  // A null output pointer returns before the polygon is taken, so it stays open and can be ended
  // again.
  if (!tPending.open || !pointCount || !points || !triangleCount || !triangles) return 0;
  // Taken before tessellating, so a failure below also closes the polygon.
  Pending p = std::move(tPending);
  tPending = Pending{};
  dv::TessResult r;
  const double up[3] = {0, 0, 1};
  if (!dv::Tessellate(p.contours, up, &r)) return 0;
  // One spare element keeps calloc from being asked for zero bytes, where a null result would look
  // like lack of memory.
  auto* pts = static_cast<TesselAusgabePunkt*>(std::calloc(r.points.size() + 1, sizeof(TesselAusgabePunkt)));
  auto* tris = static_cast<TesselDreieck*>(std::calloc(r.triangles.size() + 1, sizeof(TesselDreieck)));
  if (!pts || !tris) {
    std::free(pts);
    std::free(tris);
    return 0;
  }
  size_t i = 0;
  for (const dv::TessVertex& v : r.points) {
    TesselAusgabePunkt& o = pts[i++];
    o.x = float(v.p[0]);
    o.y = float(v.p[1]);
    o.z = float(v.p[2]);
    if (v.made) {
      o.user1 = v.end1 ? v.end1->user : nullptr;
      o.user2 = v.end2 ? v.end2->user : nullptr;
      o.t = v.t;
    } else {
      o.user = v.user;
      o.user1 = o.user2 = v.user;
    }
  }
  if (!r.triangles.empty()) std::memcpy(tris, r.triangles.data(), r.triangles.size() * sizeof(TesselDreieck));
  *pointCount = int32_t(r.points.size());
  *points = pts;
  *triangleCount = int32_t(r.triangles.size());
  *triangles = tris;
  return 1;
}

void DeallocateTesselPol(TesselPunkt** buffer) {
  if (!buffer) return;
  std::free(*buffer);
  *buffer = nullptr;
}

void DeallocateTesselPntsAndTris(TesselAusgabePunkt** points, TesselDreieck** triangles) {
  if (points) {
    std::free(*points);
    *points = nullptr;
  }
  if (triangles) {
    std::free(*triangles);
    *triangles = nullptr;
  }
}

}  // extern "C"
