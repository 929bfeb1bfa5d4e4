// Volumes of rooms under their zone's roof faces.
#include <cmath>
#include <vector>

#include "kernel/expansion/roomvolume.h"

#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

namespace {
// Both volume routines prepare the target layer first, then measure, and finish by leaving a copy
// of the room there as the body. The flat one multiplies the polyline's area by a single height.
// The roof one samples cell centres on a grid, tests each against the room's loops and the face
// outlines, and adds up small columns. Faces are reduced beforehand to an outline and plane
// coefficients, so the sampling reads no entities. Since the layer is prepared before faces and
// loops are looked up, a call that returns false may already have emptied it.
constexpr int16_t kMsgRunning = 6407, kMsgNoRoof = 6577, kMsgBroken = 6408;
// Cells per side of the integration grid over the room's extent.
constexpr int kGrid = 160;

using TLoop = std::vector<TVec3>;

// The current layer supplies only the zone: its own group part lands in g and is dropped, and the
// name written by the callback takes its place.
bool ZoneLayer(void (*group)(PStr), TLyrRec& l) {
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> g;
  if (!CurLyrZoneParts(zone, g)) return false;
  ShortStr<kZoneGroupLen> want;
  group(want);
  return ZoneLyrGet(zone, want, true, l);
}

// The "VOL" layer ready for new bodies.
bool VolLayerPrepare(bool clear, TLyrRec& l) {
  if (!ZoneLayer(ZoneGroupVOL, l)) return false;
  if (clear) {
    // Has to run before LyrEmpty, while the layer still has its entities to go through.
    if (l.Visible) LyrDraw(l, 0);
    LyrEmpty(l.own);
  }
  LyrSetOn(l.own, true, false);
  // Read again because the calls above changed the stored layer after l was filled.
  return GetLyr(l.own, l);
}

// Adds only the points strictly between P and N, as LoopPoints has already stored P and stores N
// as the next vertex. The bulge is tan(theta / 4), its sign giving the turn, and h is the signed
// distance of the centre from the chord's midpoint.
void ArcPoints(const TVec3& P, const TVec3& N, float bulge, TLoop& out) {
  const double theta = 4 * std::atan(double(bulge));
  const double dx = N.x - P.x, dy = N.y - P.y, d = std::hypot(dx, dy);
  if (d == 0) return;
  const double h = d / 2 / std::tan(theta / 2);
  const double cx = (P.x + N.x) / 2 - dy / d * h, cy = (P.y + N.y) / 2 + dx / d * h;
  const double r = std::hypot(P.x - cx, P.y - cy), a0 = std::atan2(P.y - cy, P.x - cx);
  // A bulge of about 0.199 gives theta = 45 degrees: ceil(4.5) = 5 steps of 9 degrees, hence four
  // added points.
  const int n = std::max(1, int(std::ceil(std::fabs(theta) / (M_PI / 18))));
  for (int k = 1; k < n; ++k) {
    const double a = a0 + theta * k / n;
    out.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a)), P.z});
  }
}

void LoopPoints(const TLglAddr& first, TLoop& out) {
  TPolyvertRec v{};
  int guard = 0;
  for (TLglAddr a = first; !IsNil(a) && guard < 100000 && PolyvertGet(v, a, first); ++guard) {
    out.push_back(v.point);
    // Comes before the test for the last vertex, so an arc on the closing segment is expanded too.
    if (PolyvertIsArc(v)) ArcPoints(v.point, v.nextPoint, v.bulge, out);
    if (v.last) break;
    a = v.next;
  }
}

// Counts the edges crossed by a ray towards +x; an odd count means inside. An empty loop gives
// false, because the body never runs.
bool InsideLoop(const TLoop& p, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // The strict test on both ends counts a corner shared by two edges once and skips horizontal
    // edges, which also keeps the division away from zero.
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      in = !in;
  }
  return in;
}

// A roof face as its outline and plane z = a x + b y + c.
struct TFace {
  TLoop outline;
  double a, b, c;
};

// Sums the normal over all edges, so slightly warped faces still get a plane, laid through the
// mean of the corners. Corners (0,0,3), (10,0,3), (10,10,8), (0,10,8) give n = (0, -100, 200), so
// a = 0, b = 0.5 and c = 5.5 - 0.5 * 5 = 3. On false the outline may be partly filled, so the
// caller must drop f.
bool FaceFrom(const TEntRec& e, TFace& f) {
  const int n = e.ply.npnts;
  if (n < 3) return false;
  double nx = 0, ny = 0, nz = 0, sx = 0, sy = 0, sz = 0;
  for (int i = 0; i < n; ++i) {
    const TVec3& p = e.ply.poly[i];
    const TVec3& q = e.ply.poly[(i + 1) % n];
    nx += (p.y - q.y) * (p.z + q.z);
    ny += (p.z - q.z) * (p.x + q.x);
    nz += (p.x - q.x) * (p.y + q.y);
    sx += p.x, sy += p.y, sz += p.z;
    f.outline.push_back(p);
  }
  if (std::fabs(nz) < 1e-9 * (std::fabs(nx) + std::fabs(ny) + 1)) return false;  // a vertical face caps nothing
  sx /= n, sy /= n, sz /= n;
  f.a = -nx / nz;
  f.b = -ny / nz;
  f.c = sz - f.a * sx - f.b * sy;
  return true;
}

void RoofFaces(std::vector<TFace>& faces) {
  TLyrRec rof;
  if (!ZoneLayer(ZoneGroupROF, rof)) return;
  TEntRec e{};
  for (TLglAddr a = rof.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) {
    if (e.kind != VXEntPly && e.kind != VXEntSlb) continue;
    TFace f;
    if (FaceFrom(e, f)) faces.push_back(std::move(f));
  }
}

// A copy of the room on the "VOL" layer from base to hite, current pen colour.
bool BodyAdd(const TEntRec& room, const TLyrRec& vol, float base, float hite) {
  TEntRec copy{};
  if (!EntCopy(room, copy, 0)) return false;
  // The copy is already stored at this point, so a failed move has to delete it again.
  if (!EntMoveToLayer(copy, vol.own)) {
    EntDelete(copy);
    return false;
  }
  copy.pln.base = base;
  copy.pln.hite = hite;
  copy.color = Dwg()->pen.color;
  if (!EntUpdate(copy)) return false;
  DrawEnt(copy, 1, 0);
  return true;
}
}  // namespace

void PlineLoops(const TEntRec& pl, std::vector<std::vector<TVec3>>& loops) {
  loops.clear();
  if (pl.kind != VXEntPln) return;
  TLglAddr cursor = pl.own, first, last;
  int guard = 0;
  while (guard++ < 10000 && PlineNextLoop(pl, cursor, first, last)) {
    TLoop l;
    LoopPoints(first, l);
    if (l.size() >= 3) loops.push_back(std::move(l));
  }
}

bool RoomVolumeCheck(const TEntRec& room, bool roof, float t, float b) {
  if (room.kind != VXEntPln) return false;
  if (!roof) return room.pln.base - b <= room.pln.hite - t;
  std::vector<TFace> faces;
  RoofFaces(faces);
  return !faces.empty();
}

bool RoomVolumeFlat(bool clear, const TEntRec& room, float& volume, float t, float b, float& area) {
  volume = 0;
  area = 0;
  TLyrRec vol;
  if (!VolLayerPrepare(clear, vol)) return false;
  float a = 0;
  PlineArea(room, a, true);
  // The sign of the measured area depends on the direction of the outline.
  area = std::fabs(a);
  const float low = room.pln.base - b, high = room.pln.hite - t;
  volume = area * (high - low);
  if (!BodyAdd(room, vol, low, high)) {
    volume = 0;
    return false;
  }
  return true;
}

bool RoomVolumeUnderRoof(bool clear, const TEntRec& room, float& volume, float t, float b, float& area) {
  volume = 0;
  area = 0;
  ShowInfoMsg(kMsgRunning);
  TLyrRec vol;
  if (!VolLayerPrepare(clear, vol)) return false;
  std::vector<TFace> faces;
  RoofFaces(faces);
  if (faces.empty()) {
    ShowInfoMsg(kMsgNoRoof);
    return false;
  }
  std::vector<TLoop> loops;
  PlineLoops(room, loops);
  if (loops.empty()) return false;
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (const TVec3& p : loops[0]) {
    x0 = std::min(x0, double(p.x)), x1 = std::max(x1, double(p.x));
    y0 = std::min(y0, double(p.y)), y1 = std::max(y1, double(p.y));
  }
  const double low = room.pln.base - b, high = room.pln.hite - t;
  const double cw = (x1 - x0) / kGrid, ch = (y1 - y0) / kGrid;
  double v = 0, s = 0;
  for (int i = 0; i < kGrid; ++i) {
    // Polled once per column of 160 cells. Volume and area are still 0 on this exit, as they are
    // assigned after the loops.
    if (CheckUserBreak()) {
      ShowInfoMsg(kMsgBroken);
      return false;
    }
    const double x = x0 + (i + 0.5) * cw;
    for (int j = 0; j < kGrid; ++j) {
      const double y = y0 + (j + 0.5) * ch;
      bool in = false;
      // A point in a hole lies in the outer loop and in the hole, flips twice and ends up outside.
      for (const TLoop& l : loops)
        if (InsideLoop(l, x, y)) in = !in;
      if (!in) continue;
      double top = 1e30;
      for (const TFace& f : faces)
        if (InsideLoop(f.outline, x, y)) top = std::min(top, f.a * x + f.b * y + f.c);
      if (top > 1e29) continue;
      // A covered cell counts towards the area even when the roof there is not above low. With low
      // 0 and high 3, a top of 2.4 adds height 2.4, a top of 5 adds 3 and a top of -1 adds none.
      s += cw * ch;
      const double h = std::min(top, high) - low;
      if (h > 0) v += cw * ch * h;
    }
  }
  volume = float(v);
  area = float(s);
  // The mean is taken over the covered area s, which is 0 when no cell centre lies under a face.
  const float mean = s > 0 ? float(v / s) : 0;
  return BodyAdd(room, vol, float(low), float(low) + mean);
}
