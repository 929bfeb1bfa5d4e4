// Polyline vertex records and bulge arcs: reading, writing and linking
// vertices, and the arc of each segment.
#include "kernel/geometry/polyvert.h"

#include <cmath>
#include <numbers>

#include "kernel/base/infoprompt.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/vertex.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

enum : int16_t {
  kTraceLink = 71,
  kTraceAlloc = 72,
  kTraceRead = 73,
  kTraceReadNext = 74,
  kTraceWrite = 75,
  kTraceUnlinkPrev = 76,
  kTraceUnlinkNext = 77,
  kTraceReadFirst = 79,
};
enum : int16_t { kSiteInsert = 55, kSiteAppend = 56, kSiteChecked = 57 };

TVertexChunk* VertChunk(TPageFile* file, const TLglAddr& a, bool write) {
  return reinterpret_cast<TVertexChunk*>(BlockPtr(file, a, write));
}

bool ReadPoint(TPageFile* file, const TLglAddr& a, TVec3& p) {
  if (IsNil(a)) return false;
  const TVertexChunk* c = VertChunk(file, a, false);
  if (!c) return false;
  p = {c->point.x.get(), c->point.y.get(), c->point.z.get()};
  return true;
}

// Sets neither v.own nor v.file, nextPoint or last: the caller knows the address it read from, and
// PolyvertGetFrom fills in the rest. Only the low byte of kind counts, here and in ToData.
void FromData(const TVertexData& d, TPolyvertRec& v) {
  v.next = d.next;
  v.prev = d.prev;
  v.kind = int16_t(d.kind & 0xFF);
  v.tag = d.tag;
  v.bulge = d.bulge;
  v.point = d.point;
}

TVertexData ToData(const TPolyvertRec& v) {
  TVertexData d{};
  d.own = v.own;
  d.next = v.next;
  d.prev = v.prev;
  d.kind = int16_t(v.kind & 0xFF);
  d.tag = v.tag;
  d.bulge = v.bulge;
  d.point = v.point;
  return d;
}

// The arc of an arc vertex as a counter-clockwise range (start, end).
bool ArcRange(const TPolyvertRec& v, TVec3& c, float& r, float& start, float& end, bool& ccw) {
  if (!BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, start, end, ccw)) return false;
  // BulgeToArc measures counter-clockwise from P to N, which for a clockwise segment is the part
  // of the circle not drawn. Swapping gives the drawn part, and FixAngs puts the pair in order
  // again. A clockwise quarter from (0,1) to (1,0) about the origin comes back as pi/2 and 2 pi;
  // swapped and fixed it is 0 to pi/2.
  if (!ccw) SwapFloat(start, end);
  FixAngs(start, end);
  return true;
}

}  // namespace

// ---- Lists ----------------------------------------------------------------------------

void PolyvertInit(TPolyvertRec& v) {
  v.file = DwgPortFile();
  SetNil(v.own), SetNil(v.next), SetNil(v.prev);
  v.kind = kVertStraight;
  v.point = {0, 0, 0};
  v.nextPoint = {0, 0, 0};
  v.bulge = 0;
  v.last = 0;
  v.tag = 0;
}

bool PolyvertGetFrom(TPolyvertRec& v, const TLglAddr& at, const TLglAddr& head, TPageFile* file) {
  const TLglAddr addr = at, first = head;  // either may be a field of v
  SetDbTrace(kTraceRead);
  if (IsNil(addr) || !file) return false;
  const TChunk* c = BlockPtr(file, addr, false);
  if (!c) return false;
  TVertexData d;
  VertexUnpack(*c, d);
  FromData(d, v);
  v.file = file;
  v.own = addr;
  if (IsNil(v.next)) {
    SetDbTrace(kTraceReadFirst);
    v.last = 1;
    // The last vertex's segment ends at the list's first point. If that point cannot be read, or
    // head is nil, the segment shrinks to zero length and the read still succeeds.
    if (!ReadPoint(file, first, v.nextPoint)) v.nextPoint = v.point;
  } else {
    SetDbTrace(kTraceReadNext);
    v.last = 0;
    if (!ReadPoint(file, v.next, v.nextPoint)) v.nextPoint = v.point;
  }
  return true;
}

bool PolyvertGet(TPolyvertRec& v, const TLglAddr& addr, const TLglAddr& first) {
  return PolyvertGetFrom(v, addr, first, DwgPortFile());
}

bool PolyvertGetChecked(TPolyvertRec& v, const TLglAddr& addr, const TLglAddr& first) {
  if (PolyvertGet(v, addr, first)) return true;
  ReportDbError(kSiteChecked);
  return false;
}

// Writes the whole record, links included, so v must carry the links as they now stand in the
// file; an older copy would undo a relinking done since. nextPoint and last are not part of the
// stored data.
bool PolyvertUpdate(const TPolyvertRec& v) {
  SetDbTrace(kTraceWrite);
  TChunk* c = v.file ? BlockPtr(v.file, v.own, true) : nullptr;
  if (!c) return false;
  VertexPack(ToData(v), *c);
  return true;
}

bool PolyvertAddTo(TPolyvertRec& v, TLglAddr& first, TLglAddr& last, TPageFile* file) {
  SetDbTrace(kTraceAlloc);
  TLglAddr own = kNilAddr;
  if (!file || !BlockChainAlloc(file, own, 1, true)) return false;
  v.file = file;
  v.own = own;
  if (IsNil(first)) {
    first = own;
  } else {
    TPolyvertRec old;
    // The old tail is read back in full because PolyvertUpdate rewrites the whole record; only its
    // next link changes.
    if (PolyvertGetFrom(old, last, first, file)) {
      old.next = own;
      PolyvertUpdate(old);
    } else {
      ReportDbError(kSiteAppend);
    }
  }
  // In an empty list last must be nil as well as first, since it becomes the new vertex's prev.
  // Links that v brought along are overwritten, but v.nextPoint is not refreshed, so read v again
  // before measuring its segment.
  v.prev = last;
  SetNil(v.next);
  last = own;
  v.last = 1;
  return PolyvertUpdate(v);
}

bool PolyvertAdd(TPolyvertRec& v, TLglAddr& first, TLglAddr& last) {
  return PolyvertAddTo(v, first, last, DwgPortFile());
}

namespace {
// Links v (already allocated) behind the vertex at `after`; false when that
// vertex cannot be read.
bool PolyvertInsertLink(TPolyvertRec& v, const TLglAddr& after, TLglAddr& first, TLglAddr& last) {
  // Needs v.file and v.own set by the caller. The list's first address cannot change here because
  // v always goes behind an existing vertex; first only serves the reads.
  SetDbTrace(kTraceLink);
  TPolyvertRec a;
  if (!PolyvertGetFrom(a, after, first, v.file)) {
    ReportDbError(kSiteInsert);
    return false;
  }
  TPolyvertRec b;
  if (!IsNil(a.next) && PolyvertGetFrom(b, a.next, first, v.file)) {
    // Four links change between a and b: both of v's, a.next and b.prev. All are set in memory
    // before the three records are written.
    v.prev = a.own;
    v.next = b.own;
    a.next = v.own;
    b.prev = v.own;
    PolyvertUpdate(a);
    PolyvertUpdate(b);
    PolyvertUpdate(v);
  } else {
    // With a as the tail, v becomes the new tail and the owner's last address moves to it.
    a.next = v.own;
    PolyvertUpdate(a);
    v.prev = a.own;
    SetNil(v.next);
    PolyvertUpdate(v);
    last = v.own;
  }
  return true;
}
}  // namespace

bool PolyvertInsertAfter(TPolyvertRec& v, const TLglAddr& after, TLglAddr& first, TLglAddr& last) {
  SetDbTrace(kTraceAlloc);
  TPageFile* file = DwgPortFile();
  TLglAddr own = kNilAddr;
  if (!file || !BlockChainAlloc(file, own, 1, true)) return false;
  v.file = file;
  v.own = own;
  if (!PolyvertInsertLink(v, after, first, last)) {
    // The predecessor is unreadable: give the chunk back rather than leave
    // an unlinked vertex in the file.
    BlockChainFree(file, own);
    SetNil(v.own);
    return false;
  }
  v.last = IsNil(v.next) ? 1 : 0;
  return PolyvertUpdate(v);
}

// Takes the neighbours from v's own links, not from the file, so v must have been read after the
// latest change to the list. Deleting the only vertex leaves first and last nil, as both links are
// nil.
bool PolyvertDelete(TPolyvertRec& v, TLglAddr& first, TLglAddr& last) {
  if (!v.file || IsNil(v.own)) return false;
  SetDbTrace(kTraceUnlinkPrev);
  if (IsNil(v.prev)) {
    first = v.next;
  } else if (TVertexChunk* p = VertChunk(v.file, v.prev, true)) {
    p->next.set(v.next);
  }
  SetDbTrace(kTraceUnlinkNext);
  if (IsNil(v.next)) {
    last = v.prev;
  } else if (TVertexChunk* n = VertChunk(v.file, v.next, true)) {
    n->prev.set(v.prev);
  }
  // By now the neighbours are already joined past v, so a false result from here on does not mean
  // the list is unchanged.
  if (!BlockInUse(v.file, v.own)) return false;
  return BlockFree(v.file, v.own);
}

void PolyvertDeleteAll(TPageFile* file, TLglAddr& first, TLglAddr& last) {
  TPolyvertRec v;
  // A damaged list that loops back ends at the first chunk already freed.
  while (!IsNil(first) && BlockInUse(file, first) && PolyvertGetFrom(v, first, first, file)) {
    // Deleting the head moves first on to the next vertex, so each pass works on a new head until
    // first is nil.
    if (!PolyvertDelete(v, first, last)) break;
  }
  SetNil(first);
  SetNil(last);
}

// Appends to whatever the destination list holds, so both destination addresses must start nil for
// a plain copy. If a vertex cannot be added, those copied before it stay linked there.
bool PolyvertCopyList(const TLglAddr& srcFirst, const TLglAddr& /*srcLast*/, TLglAddr& dstFirst,
                      TLglAddr& dstLast, TPageFile* srcFile, TPageFile* dstFile) {
  TPolyvertRec v;
  TLglAddr a = srcFirst;
  int guard = 0;
  // The guard stops after 1 << 20 (1048576) vertices, so a source list that loops back cannot fill
  // the destination file without end.
  while (!IsNil(a) && PolyvertGetFrom(v, a, srcFirst, srcFile) && guard++ < 1 << 20) {
    const TLglAddr next = v.next;
    TPolyvertRec copy = v;
    if (!PolyvertAddTo(copy, dstFirst, dstLast, dstFile)) return false;
    a = next;
  }
  return true;
}

int PolyvertCountIn(TPageFile* file, const TLglAddr& first) {
  int n = 0;
  TPolyvertRec v;
  // The step reads v.next after v has been loaded for this round. An unreadable vertex ends the
  // count, and the bound ends it for a looping list.
  for (TLglAddr a = first; !IsNil(a) && n < 1 << 20 && PolyvertGetFrom(v, a, first, file); a = v.next)
    ++n;
  return n;
}

int PolyvertCount(const TLglAddr& first) { return PolyvertCountIn(DwgPortFile(), first); }

// ---- Geometry --------------------------------------------------------------------------

bool BulgeToArc(const TVec3& P, const TVec3& N, float bulge, TVec3& centre, float& radius,
                float& angleP, float& angleN, bool& ccw) {
  const double dx = double(N.x) - P.x, dy = double(N.y) - P.y;
  ccw = bulge > 0;
  // A zero bulge must leave here, because q below divides by 4 b.
  if (bulge == 0.0f) {
    centre = {float(P.x + 0.5 * dx), float(P.y + 0.5 * dy), P.z};
    radius = 0;
    angleP = angleN = float(std::atan2(dy, dx));
    return false;
  }
  const double b = bulge;
  // The centre lies on the chord's perpendicular bisector, q chord lengths to the left of P -> N;
  // a negative q puts it on the right. For P (0,0), N (2,0) and bulge 1, q is 0, the centre (1,0)
  // and the radius 2 * 0.5 = 1; the angles pi and 2 pi take the arc through (1,-1). A bulge beyond
  // 1 in size turns q's sign, which gives arcs longer than a half circle.
  const double q = (1 - b * b) / (4 * b);
  radius = float(std::sqrt(dx * dx + dy * dy) * std::sqrt(q * q + 0.25));
  centre = {float(P.x + 0.5 * dx - q * dy), float(P.y + 0.5 * dy + q * dx), P.z};
  angleP = float(std::atan2(double(P.y) - centre.y, double(P.x) - centre.x));
  angleN = float(std::atan2(double(N.y) - centre.y, double(N.x) - centre.x));
  FixAngs(angleP, angleN);
  return true;
}

void ArcToBulge(const TVec3& centre, float radius, float angle0, float angle1, bool ccw, TVec3& P,
                TVec3& N, float& bulge) {
  FixAngs(angle0, angle1);
  const double s = double(angle1) - angle0;
  // s is the counter-clockwise sweep, so t is tan(s / 4), the bulge of the counter-clockwise arc.
  const double t = std::sin(s / 4) / std::cos(s / 4);
  P = {float(centre.x + radius * std::cos(double(angle0))), float(centre.y + radius * std::sin(double(angle0))),
       centre.z};
  N = {float(centre.x + radius * std::cos(double(angle1))), float(centre.y + radius * std::sin(double(angle1))),
       centre.z};
  if (ccw) bulge = float(std::fabs(t));
  else bulge = t == 0 ? 0.0f : float(-std::fabs(1 / t));
}

void PolyvertToEnt(const TPolyvertRec& v, TEntRec& ent) {
  if (v.kind == kVertStraight || (v.kind == kVertArc && !PolyvertIsArc(v))) {
    DwgEntInit(ent, VXEntLin);
    ent.lin.pt1 = v.point;
    ent.lin.pt2 = v.nextPoint;
  } else if (v.kind == kVertArc) {
    DwgEntInit(ent, VXEntArc);
    TVec3 c;
    float r, a0, a1;
    bool ccw;
    BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, a0, a1, ccw);
    c.z = v.point.z;
    ent.arc.Center = c;
    ent.arc.Radius = r;
    ent.arc.base = v.nextPoint.z;
    ent.arc.hite = v.nextPoint.z;
    // The record's arc runs counter-clockwise from Startang to Endang. For a clockwise segment the
    // angles change places, so the record starts at nextPoint and the segment's direction is lost.
    if (!ccw) SwapFloat(a0, a1);
    FixAngs(a0, a1);
    ent.arc.Startang = a0;
    ent.arc.Endang = a1;
    ent.arc.CCW = 1;
  }
}

void EntToPolyvert(const TEntRec& ent, TPolyvertRec& v, bool ccw) {
  switch (ent.kind) {
    case VXEntLin:
    case VXEntLn3:
      v.kind = kVertStraight;
      v.bulge = 0;
      v.point = ent.lin.pt1;
      v.nextPoint = ent.lin.pt2;
      break;
    case VXEntArc:
      // The vertex starts at Startang in both cases. With ccw false it therefore covers the rest
      // of the circle, not the same arc run backwards.
      ArcToBulge(ent.arc.Center, ent.arc.Radius, ent.arc.Startang, ent.arc.Endang, ccw, v.point,
                 v.nextPoint, v.bulge);
      // ArcToBulge gave both ends the centre's z; the record's base replaces it.
      v.point.z = v.nextPoint.z = ent.arc.base;
      v.kind = kVertArc;
      break;
    // A mark has only one point, so nextPoint keeps its former value.
    case VXEntMrk:
      v.kind = kVertStraight;
      v.bulge = 0;
      v.point = ent.mrk.mrkpnt;
      v.last = 1;
      break;
    default:
      break;
  }
}

void PolyvertArcBySide(const TVec3& centre, const TVec3& side, const TVec3& P1, const TVec3& P2,
                       float radius, TPolyvertRec& v) {
  PolyvertInit(v);
  v.point = P1;
  v.nextPoint = P2;
  v.kind = kVertArc;
  float a1 = float(std::atan2(double(P1.y) - centre.y, double(P1.x) - centre.x));
  float a2 = float(std::atan2(double(P2.y) - centre.y, double(P2.x) - centre.x));
  if (a1 < 0) a1 += float(kTwoPi);
  if (a2 < 0) a2 += float(kTwoPi);
  // A counter-clockwise arc bows to the right of P1 -> P2, so a side point on the left asks for a
  // clockwise one. A side point on the chord's line counts as counter-clockwise.
  const bool ccw = !(CrossZ(P1, P2, side) > 0);
  TVec3 p, n;
  // Only the bulge is wanted. p and n are dropped so that v keeps P1 and P2 exactly as given, and
  // since radius affects only p and n, the bulge depends on the two angles alone.
  ArcToBulge(centre, radius, a1, a2, ccw, p, n, v.bulge);
}

// ---- Distances --------------------------------------------------------------------------

float PolyvertDistance(const TPolyvertRec& v, const TVec3& Q) {
  TVec3 c;
  float r, s, e;
  bool ccw;
  if (v.kind == kVertStraight || !ArcRange(v, c, r, s, e, ccw))
    return DistanceSquaredToSegment2D(v.point, v.nextPoint, Q);
  return DistSqToArc(c, Q, s, e, r);
}

float PolyvertListDistance(TPageFile* file, const TLglAddr& first, const TVec3& Q, uint8_t closed) {
  float best = 2147483648.0f;
  TPolyvertRec v;
  int guard = 0;
  for (TLglAddr a = first; !IsNil(a) && guard++ < 1 << 20 && PolyvertGetFrom(v, a, first, file); a = v.next) {
    // last is 0 or 1, so only bit 0 of closed counts: 1 includes the closing segment, 2 would not.
    if (v.last && !(v.last & closed)) continue;
    const float d = PolyvertDistance(v, Q);
    if (d < best) best = d;
  }
  return best;
}

bool PlineNearestSegment(const TEntRec& ent, const TVec3& Q, TPolyvertRec& vOut, int& indexOut,
                         float& distOut) {
  // Switched on for the length of the search; each return below switches it off again, and a new
  // exit must do the same.
  SetGaugeUsedColour(true);
  if (ent.kind != VXEntPln) {
    SetGaugeUsedColour(false);
    return false;
  }
  TPageFile* file = DwgPortFile();
  const TLglAddr first = ent.pln.firstVert;
  TPolyvertRec v;
  // Marks whether a candidate exists yet, so distOut needs no value on entry and the first
  // measured segment is taken whatever its distance.
  bool have = false;
  int index = 0;
  for (TLglAddr a = first; !IsNil(a) && index < 1 << 20 && PolyvertGetFrom(v, a, first, file); a = v.next) {
    // Counted before the open polyline's closing segment is skipped, so the index matches the
    // vertex's place in the list: 1 for the first. It also bounds the loop.
    ++index;
    if (v.last && !ent.pln.pclos) continue;
    const float d = PolyvertDistance(v, Q);
    if (!have || d < distOut) {
      vOut = v;
      indexOut = index;
      distOut = d;
      have = true;
    }
  }
  SetGaugeUsedColour(false);
  return true;
}
