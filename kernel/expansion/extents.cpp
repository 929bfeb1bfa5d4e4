// Layer and drawing extents, the box of an expanded entity, and the plan
// polygon utilities.

#include "kernel/expansion/extents.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/database/drawing.h"
#include "kernel/expansion/dbports.h"
#include "kernel/expansion/expand.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

namespace {
// Computes bounding boxes from single entities up to the whole drawing, and brings plan polygons
// into a normal form. An entity's box comes from the installed store, whose default expands the
// entity and collects the transformed points. Layer walks merge those boxes through a callback and
// an accumulator, and the results are stored in the layer records. The drawing box is then built
// from these stored layer boxes, so they must be refreshed first whenever the drawing has changed.
// With no store installed, the drawing database's own store answers.
IEntityStore* g_store = nullptr;
// Upper bounds on the link walks below, so a damaged chain that loops back on itself still ends.
constexpr int kMaxChain = 1 << 22;
constexpr int kMaxLayers = 65536;
}  // namespace

void EntStoreSet(IEntityStore* store) { g_store = store; }
IEntityStore* EntStore() { return g_store ? g_store : &DbEntityStore(); }

// ---- The box of the expanded geometry --------------------------------------------------

namespace {

// The first point sets both corners, so the initial zeros never enter the box. While any is false,
// the zeros mean no geometry rather than a box at the origin.
struct TBoxAcc {
  bool any = false;
  TVec3 min{0, 0, 0}, max{0, 0, 0};
  void Add(const TVec3& p, const TMat4& m) {
    TVec3 q;
    MatrixTransform(p, m, q);
    if (!any) {
      min = max = q;
      any = true;
    } else {
      VecMin(q, min);
      VecMax(q, max);
    }
  }
};
// The expansion procedures are plain function pointers without a data argument, so they find their
// accumulator here. It is kept per thread so that parallel expansions do not mix their points.
thread_local TBoxAcc* g_box = nullptr;

void BoxLine(TDrawOpts&, const TVec3& a, const TVec3& b, int16_t, const TLineAttr&, const TMat4& m) {
  g_box->Add(a, m);
  g_box->Add(b, m);
}
void BoxPoint(TDrawOpts&, const TVec3& p, int16_t, int16_t, const TLineAttr&, const TMat4& m) { g_box->Add(p, m); }

}  // namespace

bool EntExtentExpanded(const TEntRec& e, TVec3& min, TVec3& max) {
  TBoxAcc acc;
  if (e.kind == VXEntAuxLine) {
    // A help line is drawn across whatever window shows it: its extent is
    // that of its two points, or each zoom to the extents would widen it.
    TMat4 unit;
    MatrixUnit(unit);
    const TVec3 a = e.lin.pt1, b = e.lin.pt2;
    acc.Add(a, unit);
    acc.Add(b, unit);
    min = acc.min;
    max = acc.max;
    return acc.any;
  }
  // The previous accumulator is put back after the expansion, so a box computed while another is
  // being collected leaves the outer one intact.
  TBoxAcc* saved = g_box;
  g_box = &acc;
  TDrawOpts o;
  DrawOptsDefaults(o);
  o.showHatches = 1;
  TMat4 unit;
  MatrixUnit(unit);
  // EntExpand may write highlight overrides into the record it is given, so it works on a copy.
  TEntRec copy = e;
  EntExpand(o, copy, 1, 0, unit, BoxLine, BoxPoint);
  g_box = saved;
  min = acc.min;
  max = acc.max;
  return acc.any;
}

bool IEntityStore::EntExtent(const TEntRec& e, TVec3& min, TVec3& max) { return EntExtentExpanded(e, min, max); }

// ---- Extents ------------------------------------------------------------------------------

void VecMin(const TVec3& p, TVec3& min) {
  min.x = MinFloat(min.x, p.x);
  min.y = MinFloat(min.y, p.y);
  min.z = MinFloat(min.z, p.z);
}

void VecMax(const TVec3& p, TVec3& max) {
  max.x = MaxFloat(max.x, p.x);
  max.y = MaxFloat(max.y, p.y);
  max.z = MaxFloat(max.z, p.z);
}

void TChainScan::ForEach(int (*proc)(const TEntRec& e, void* data), void* data) {
  IEntityStore* s = EntStore();
  if (!s) return;
  TLglAddr at = first_;
  TEntRec e;
  for (int n = 0; n < kMaxChain && !IsNil(at); ++n) {
    if (!s->EntGet(at, e)) break;
    if (proc(e, data) != 0) break;
    at = e.next;
  }
}

void TEntScanWalk::ForEach(int (*proc)(const TEntRec& e, void* data), void* data) {
  TEntRec e;
  // The step to the next address uses the record just read into e, so a failed read has to leave
  // the loop before that step runs.
  for (TLglAddr at = ScanFirst(scan_); !IsNil(at); at = ScanNext(e, scan_)) {
    if (!ScanReadEnt(scan_.file, at, e)) break;
    if (proc(e, data) != 0) break;
  }
}

namespace {
// The entity's box joins min..max (or replaces it with first set); false
// when the entity has none.
bool MergeBox(const TEntRec& e, TVec3& min, TVec3& max, bool first) {
  // The box is fetched into locals so that an entity without one leaves the caller's corners
  // untouched.
  TVec3 mn, mx;
  IEntityStore* s = EntStore();
  const bool got = s ? s->EntExtent(e, mn, mx) : EntExtentExpanded(e, mn, mx);
  if (!got) return false;
  if (first) {
    min = mn;
    max = mx;
  } else {
    VecMin(mn, min);
    VecMax(mx, max);
  }
  return true;
}
}  // namespace

void EntExtentsMerge(const TEntRec& e, TVec3& min, TVec3& max, uint8_t first) { MergeBox(e, min, max, first != 0); }

int ExtentsAccumulate(const TEntRec& e, void* data) {
  TExtentsAcc& acc = *static_cast<TExtentsAcc*>(data);
  // The first flag is cleared only once a box was really merged. Leading entities without a box
  // therefore do not pull the origin into the result.
  if (MergeBox(e, acc.min, acc.max, acc.first != 0)) acc.first = 0;
  return 0;
}

void LyrExtents(IEntScan& scan, TVec3& min, TVec3& max) {
  TExtentsAcc acc{1, {0, 0, 0}, {0, 0, 0}};
  scan.ForEach(ExtentsAccumulate, &acc);
  min = acc.min;
  max = acc.max;
}

void LyrExtents(const TEntScan& scan, TVec3& min, TVec3& max) {
  TEntScanWalk walk(scan);
  LyrExtents(walk, min, max);
}

void LyrAllUpdateExtents() {
  IEntityStore* s = EntStore();
  if (!s) return;
  TLglAddr at = s->FirstLayer();
  TLyrRec l;
  for (int n = 0; n < kMaxLayers && !IsNil(at); ++n) {
    if (!s->GetLyr(at, l)) break;
    TChainScan scan(l.firstEnt);
    LyrExtents(scan, l.min, l.max);
    s->PutLyr(l);
    at = l.next;
  }
  s->SetGaugeUsedColour(false);
}

void DwgExtents(TVec3& min, TVec3& max, TVec3& centre, uint8_t recompute) {
  // The stored extents are brought up to date when the drawing changed since
  // they were computed (adds, erases, moves, undo, imports).
  static uint32_t computedAt = 0;
  if (recompute || computedAt != DwgChangeCount()) {
    LyrAllUpdateExtents();
    // The count is taken after the layers are stored, so changes counted during the update do not
    // trigger another one on the next call.
    computedAt = DwgChangeCount();
  }
  min = max = centre = TVec3{0, 0, 0};
  bool first = true;
  IEntityStore* s = EntStore();
  if (!s) return;
  TLglAddr at = s->FirstLayer();
  TLyrRec l;
  for (int n = 0; n < kMaxLayers && !IsNil(at); ++n) {
    if (!s->GetLyr(at, l)) break;
    // Advances before the test below, since its continue would otherwise read the same layer
    // again.
    at = l.next;
    // An empty layer is stored with a box of zeros, which would stretch the drawing's box to the
    // origin.
    if (l.Visible == 0 || l.cnt <= 0) continue;
    if (first) {
      min = l.min;
      max = l.max;
      first = false;
    } else {
      VecMin(l.min, min);
      VecMax(l.max, max);
    }
  }
  s->PicturesWidenExtents(first, min, max);
  MidPoint(min, max, centre);
}

void ExtentsWithMargin(TVec3& min, TVec3& max) {
  constexpr float kShare = 0.03f;
  // A box of 100 by 40 with height 10 gives d = 3, and the heights also grow by 3 because 0.3 is
  // less. With height 200 they grow by 6.
  const float d = kShare * std::max(max.x - min.x, max.y - min.y);
  if (!(d > 0)) return;
  min.x -= d;
  min.y -= d;
  max.x += d;
  max.y += d;
  // Heights too: a 3D view projects them into the window, where the top
  // and the foot of a model need the same room as its sides. The plan
  // does not see them.
  const float dz = std::max(d, kShare * (max.z - min.z));
  min.z -= dz;
  max.z += dz;
}

// ---- Plan polygons ---------------------------------------------------------------------------

namespace {
// Cross product of the edges a-b and b-c in plan: positive for a left turn, negative for a right
// turn. The points (0,0), (4,0), (4,3) give 4 * 3 - 0 * 0 = 12.
float Turn(const TVec3& a, const TVec3& b, const TVec3& c) {
  return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}
}  // namespace

void PolyOrientation(const TVec3* pts, int16_t n, uint8_t& convex, int16_t& orientation) {
  convex = 1;
  orientation = 0;
  if (n < 3) return;
  if (n == 3) {
    const float t = Turn(pts[0], pts[1], pts[2]);
    orientation = std::fabs(t) < 1e-6f ? 0 : (t > 0 ? 1 : -1);
    return;
  }
  int pos = 0, neg = 0, degen = 0;
  for (int k = 0; k < n; ++k) {
    // The indices wrap around, so the corners at the first and last points are judged too.
    const float t = Turn(pts[(k + n - 1) % n], pts[k], pts[(k + 1) % n]);
    if (std::fabs(t) < 1e-6f)
      ++degen;
    else if (t > 0)
      ++pos;
    else
      ++neg;
  }
  // A counter-clockwise L shape has five left turns and one right turn: not convex, orientation
  // +1. The sign follows the majority of turns, and a tie counts as positive.
  convex = (pos > 0 && neg > 0) ? 0 : 1;
  if (degen == n)
    orientation = 0;
  else
    orientation = neg > pos ? -1 : 1;
}

void PolyReverse(TVec3* pts, int16_t n) {
  if (n < 2) return;
  if (n == 3) {
    const TVec3 t = pts[0];
    pts[0] = pts[2];
    pts[2] = t;
    return;
  }
  // Swaps pairs from both ends inwards; with an odd count the middle point stays where it is.
  for (int k = 0; k < n / 2; ++k) {
    const TVec3 t = pts[k];
    pts[k] = pts[n - 1 - k];
    pts[n - 1 - k] = t;
  }
}

void PolyBounds2D(const TVec3* pts, int16_t n, TVec3& min, TVec3& max) {
  if (n < 1) {
    min = max = TVec3{0, 0, 0};
    return;
  }
  min = max = pts[0];
  for (int k = 1; k < n; ++k) {
    // Both corners start as the same point, so a value below the minimum cannot also exceed the
    // maximum and the else branch misses nothing.
    if (pts[k].x < min.x)
      min.x = pts[k].x;
    else if (pts[k].x > max.x)
      max.x = pts[k].x;
    if (pts[k].y < min.y)
      min.y = pts[k].y;
    else if (pts[k].y > max.y)
      max.y = pts[k].y;
  }
}

void PolyNormalize(TVec3* pts, int16_t n, TVec3& min, TVec3& max) {
  // Keeps the rotation below within its fixed buffer; points past the limit are neither reordered
  // nor counted in the box.
  if (n > kPolyMaxPoints) n = kPolyMaxPoints;
  uint8_t convex;
  int16_t orient;
  PolyOrientation(pts, n, convex, orient);
  // Reversal comes before the search for the lowest vertex because it changes the indices.
  if (orient == -1) PolyReverse(pts, n);
  int low = 0;
  for (int k = 1; k < n; ++k)
    if (pts[k].y < pts[low].y || (pts[k].y == pts[low].y && pts[k].x < pts[low].x)) low = k;
  if (low > 0) {
    TVec3 tmp[kPolyMaxPoints];
    // Rotates the ring without changing its sense: with four points and low = 2 the new order is
    // 2, 3, 0, 1. The copy is needed because the source points would be overwritten while still in
    // use.
    for (int k = 0; k < n; ++k) tmp[k] = pts[(low + k) % n];
    std::memcpy(pts, tmp, sizeof(TVec3) * n);
  }
  PolyBounds2D(pts, n, min, max);
}
