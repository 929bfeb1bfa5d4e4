// Joining walls at corners, tees and ends, and repairing the junctions of
// joined walls after one of them changed.
#include "kernel/geometry/walljoin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/walljunc.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"

namespace {

// Bounds the walks over parts and layers at 65536 steps, so a chain whose next addresses run in a
// circle still ends.
constexpr int kPartWalkLimit = 1 << 16;
// Plan tolerance of the joins: one internal unit.
constexpr float kJoinTol = 1.0f;
// Height ranges that differ by less than this still match.
constexpr float kHeightTol = 1e-3f;

// Stays silent when reporting is off or no user-interface port is installed, so the joins can also
// run without a user interface.
void Info(bool report, int16_t n) {
  if (!report || !DbUi()) return;
  const unsigned char none[1] = {0};
  DbUi()->InfoMsg(n, none);
}

// The kinds that sit at an end of their own wall. Kind 4 lies along the side, so it is not counted
// when an end is searched or cleared.
bool IsEndKind(int16_t k) { return k >= 1 && k <= 3; }
// Meaningful for kinds 1 to 3. A kind 4 junction is made without the front bit, so it reads as the
// back end whatever its position.
int16_t JuncEnd(const TEntRec& j) {
  return (j.junc.Bound.Hinge & kHingeFront) ? kWallEndFront : kWallEndBack;
}

// In wall-local points x is the position across and y the position along the wall. The joins
// therefore compare y with Back and Front, and x with Axis.
TVec3 ToWorld(const TWaCo& w, const TVec3& q) {
  TVec3 p;
  WaCo2Wrld(w, q, p);
  return p;
}
TVec3 ToLocal(const TWaCo& w, const TVec3& p) {
  TVec3 q;
  Wrld2WaCo(w, p, q);
  return q;
}
// The world point of the axis at an end, at the wall's base.
TVec3 EndPoint(const TWaCo& w, int16_t end) {
  TVec3 q;
  WaCoGetPoint(w, q, 0, float(end), 0);
  return ToWorld(w, q);
}
// Distance in plan; z is left out so that walls with different base heights still compare by their
// plan position.
float Dist2D(const TVec3& a, const TVec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }
// A point equally far from both ends counts as the back end.
int16_t NearEnd(const TWaCo& w, const TVec3& at) {
  return Dist2D(EndPoint(w, kWallEndBack), at) <= Dist2D(EndPoint(w, kWallEndFront), at)
             ? kWallEndBack
             : kWallEndFront;
}
// The side line of a wall: s -1 left, +1 right.
TWaCo SideLine(const TWaCo& w, float s) {
  TWaCo r;
  WaCoMoveSidewards(w, r, s * std::fabs(w.Width) * 0.5f);
  WaCoGetErr();
  return r;
}

// The crossing of two axes nearest a reference point; false when they do
// not cross.
bool Crossing(const TWaCo& a, const TWaCo& b, const TVec3& ref, TVec3& p) {
  bool found = false;
  float best = 0;
  for (float side : {1.0f, -1.0f}) {
    // For two straight axes the sign of the cross product of (Nx, Ny) selects the one side value
    // to try. With a at (1, 0) and b at (0, 1) it is 1, so the pass for -1 is skipped. Nearly
    // parallel axes, at most 1e-6, give up at once.
    if (!a.IsArc && !b.IsArc) {
      double cross = double(a.Nx) * b.Ny - double(a.Ny) * b.Nx;
      if (std::fabs(cross) <= 1e-6) return false;
      if ((cross > 0) != (side > 0)) continue;
    }
    // The error state is cleared before each attempt, so an earlier failure is not taken for a
    // missing crossing. When an arc takes part both side values are tried, and the crossing nearer
    // to ref wins.
    WaCoClearErr();
    TVec3 q;
    WaCoIntrsPoint(a, b, q, side);
    if (WaCoGetErr() != 0) continue;
    float d = Dist2D(q, ref);
    if (!found || d < best) found = true, best = d, p = q;
  }
  return found;
}

// Intersects the two height ranges, accepting Base above Hite. Ranges 0..100 and 20..140 share
// 20..100; ranges 0..50 and 50..90 just touch, give 50 for both values and count as not shared.
bool SharedHeight(const TEntRec& a, const TEntRec& b, float& base, float& hite) {
  const TWaCo &A = a.wall.Bound, &B = b.wall.Bound;
  base = std::max(std::min(A.Base, A.Hite), std::min(B.Base, B.Hite));
  hite = std::min(std::max(A.Base, A.Hite), std::max(B.Base, B.Hite));
  return hite > base;
}

// Both records must be stored walls of the same file and must differ, so a wall cannot be joined
// to itself.
bool WallPair(const TEntRec& a, const TEntRec& b) {
  return a.kind == VXEntWall && b.kind == VXEntWall && a.file && a.file == b.file && !IsNil(a.own) &&
         !IsNil(b.own) && !LglAddrEqual(a.own, b.own);
}

// Carries a wall's end to an along-position; false when the wall would
// lose its length.
bool SetEnd(TWaCo& w, int16_t end, float y) {
  // The wall must stay longer than kJoinTol. With Back at 0 a Front of 1 is refused and 1.5 is
  // accepted; on refusal w is unchanged.
  if (end == kWallEndFront) {
    if (y <= w.Back + kJoinTol) return false;
    w.Front = y;
  } else {
    if (y >= w.Front - kJoinTol) return false;
    w.Back = y;
  }
  return true;
}

// Hinge of an end junction whose left side's cut lies at yl and right side's at yr.
uint16_t EndHinge(int16_t end, float yl, float yr) {
  uint16_t h = end == kWallEndFront ? kHingeFront : 0;
  // At the front end, cuts at yl 97 and yr 103 leave the side bit clear; at the back end, yl -3
  // and yr 3 set it. Equal cuts leave it clear at both ends.
  bool bit0 = end == kWallEndFront ? yl > yr : yl < yr;
  return uint16_t(h | (bit0 ? kHingeRight : 0));
}

// A junction record of its wall (not stored yet).
TEntRec MakeJunc(const TEntRec& owner, int16_t kind, float lo, float hi, uint16_t hinge,
                 const TVec3& s1, const TVec3& s2, float base, float hite) {
  TEntRec j;
  EntInit(j, VXEntWallJunc);
  j.color = owner.color;
  // Bound is copied from the wall as it is now, so the joins put the carried end into the owner
  // before they call this. Back and Front are then narrowed to the range of the cut.
  j.junc.Bound = owner.wall.Bound;
  j.junc.Bound.Back = std::min(lo, hi);
  j.junc.Bound.Front = std::max(lo, hi);
  j.junc.Bound.Base = base;
  j.junc.Bound.Hite = hite;
  j.junc.Bound.Hinge = hinge;
  j.junc.Kind = kind;
  WaCoInit(j.junc.Surf);
  TVec3 a = s1, b = s2;
  // The cut line is laid flat at the shared base, whatever height the crossing points came with.
  a.z = b.z = base;
  WaCoSetLine(j.junc.Surf, a, b);
  WaCoGetErr();
  j.junc.Surf.Width = 0;
  j.junc.Surf.Base = base;
  j.junc.Surf.Hite = hite;
  std::memset(j.junc.LyrNm, ' ', 8);
  j.junc.Index = 0;
  return j;
}

// Reads the wall's parts.
bool ReadParts(const TEntRec& wall, std::vector<TEntRec>& parts) {
  parts.clear();
  TEntRec p;
  // Follows the next addresses from the first child. A failed read gives false and leaves the
  // parts read so far in the list.
  TLglAddr at = wall.wall.firstChild;
  for (int g = 0; !IsNil(at) && g < kPartWalkLimit; ++g) {
    if (!EntGetAt(p, at, wall.file)) return false;
    parts.push_back(p);
    at = p.next;
  }
  return true;
}

// Removes a junction from its wall and the partner's junction that joins
// back. The partner is the record `other` when it is that wall; any other
// partner is written back here.
void RemoveJuncPair(TEntRec& j, TEntRec& wall, TEntRec* other) {
  TEntRec partner, pj;
  // The partner is looked up while j is still stored, before the removal takes it out of the
  // wall's parts.
  bool paired = WallJuncGetPartner(j, partner, pj);
  WallPartRemove(j, wall);
  if (!paired || LglAddrEqual(partner.own, wall.own)) return;
  // The caller holds `other` in memory and writes it later, so the half is taken out of that very
  // record. Changing a separately read copy would let the caller's later write bring the old part
  // list back.
  if (other && LglAddrEqual(partner.own, other->own)) {
    WallPartRemove(pj, *other);
  } else {
    // The undo note comes before the change, so that it sees the partner in its old state.
    UndoNoteChanged(partner);
    WallPartRemove(pj, partner);
    EntUpdate(partner);
  }
}

// Junctions of kinds 1 to 3 at one end of the wall.
std::vector<TEntRec> EndJuncs(const TEntRec& wall, int16_t end) {
  // Works on whatever parts could be read, since the result of ReadParts is not checked here.
  std::vector<TEntRec> parts, out;
  ReadParts(wall, parts);
  for (const TEntRec& p : parts)
    if (p.kind == VXEntWallJunc && IsEndKind(p.junc.Kind) && JuncEnd(p) == end) out.push_back(p);
  return out;
}

int RemoveEndJuncs(TEntRec& wall, int16_t end, TEntRec* other) {
  // The junctions are collected first and then removed, because each removal changes the part list
  // that the search walks.
  std::vector<TEntRec> js = EndJuncs(wall, end);
  for (TEntRec& j : js) RemoveJuncPair(j, wall, other);
  return int(js.size());
}

// Stores the two halves of a join; when the second cannot be stored the
// first is taken out again.
bool StorePair(TEntRec& w1, TEntRec& j1, TEntRec& w2, TEntRec& j2) {
  // Both halves are given their partner wall before either is stored, so a failure here leaves
  // both part lists as they were.
  if (!WallJuncSetWall(j1, w2) || !WallJuncSetWall(j2, w1)) return false;
  if (!WallPartAdd(j1, w1)) return false;
  if (!WallPartAdd(j2, w2)) {
    WallPartRemove(j1, w1);
    return false;
  }
  return true;
}

// A wall of the same layer whose plan box holds the point, nearest its axis.
bool FindWallAt(const TEntRec& wall, const TVec3& p, int16_t msg, float key, TEntRec& found) {
  TEntScan scan;
  ScanInitFile(scan, wall.file, wall.layer);
  ScanAddType(scan, VXEntWall);
  // The reach grows with the width of the wall being joined. For a wall 6 wide tol is 4, so a
  // partner 4 wide is accepted up to 6 from its axis and up to 4 beyond its ends.
  const float tol = std::fabs(wall.wall.Bound.Width) * 0.5f + kJoinTol;
  unsigned char name[16];
  if (msg) GetMsgText(msg, name, 12);
  bool have = false;
  float best = 0;
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!ScanReadEnt(wall.file, a, e)) break;
    // The wall's own record is passed over; its end point lies on its own axis and would otherwise
    // win the search.
    if (e.kind != VXEntWall || LglAddrEqual(e.own, wall.own)) continue;
    const TWaCo& b = e.wall.Bound;
    TVec3 q = ToLocal(b, p);
    float dx = std::fabs(q.x - b.Axis);
    float lo = std::min(b.Back, b.Front), hi = std::max(b.Back, b.Front);
    if (dx > std::fabs(b.Width) * 0.5f + tol || q.y < lo - tol || q.y > hi + tol) continue;
    if (msg) {
      TAtrRec atr;
      // With a message given, the candidate needs the named attribute of kind 5 and exactly the
      // same x value; there is no tolerance.
      if (!AtrFindFrom(e.file, e.firstAtr, name, atr) || atr.kind != 5 || atr.Pnt.x != key) continue;
    }
    // On equal distances the wall met first in the scan is kept.
    if (!have || dx < best) have = true, best = dx, found = e;
  }
  found.file = wall.file;
  return have;
}

// The end join of WallJoinAtEnd*: tee first, else corner.
bool JoinAtEnd(TEntRec& wall, int16_t end, bool report, bool replace, int16_t msg) {
  if (wall.kind != VXEntWall) return false;
  float key = 0;
  // A wall without the point attribute leaves here, before the search, so its present junctions
  // stay. This differs from finding no partner, which clears the end.
  if (msg) {
    unsigned char name[16];
    GetMsgText(msg, name, 12);
    TAtrRec atr;
    if (!AtrFindFrom(wall.file, wall.firstAtr, name, atr) || atr.kind != 5) return false;
    key = atr.Pnt.x;
  }
  const TVec3 p = EndPoint(wall.wall.Bound, end);
  TEntRec other;
  if (!FindWallAt(wall, p, msg, key, other)) {
    // No partner: the end is left free.
    RemoveEndJuncs(wall, end, nullptr);
    return false;
  }
  const TWaCo& b = other.wall.Bound;
  TVec3 q = ToLocal(b, p);
  // Half of the greater width plus kJoinTol counts as the corner zone. With widths 6 and 4 it is
  // 4: on a partner running from 0 to 100, a point at 2 or 98 goes straight to the corner join,
  // one at 50 tries the tee first.
  const float corner = std::max(std::fabs(wall.wall.Bound.Width), std::fabs(b.Width)) * 0.5f + kJoinTol;
  const bool nearEnd = q.y < std::min(b.Back, b.Front) + corner || q.y > std::max(b.Back, b.Front) - corner;
  // Tee joins move the joined wall's end, so the point that chooses it is
  // taken a little inside the wall.
  bool joined = false;
  if (!nearEnd) joined = WallJoinTee(wall, other, p, report, replace);
  if (!joined) joined = WallJoinCorner(wall, other, p, report);
  if (joined) EntUpdate(other);
  return joined;
}

}  // namespace

bool WallJoinCorner(TEntRec& w1, TEntRec& w2, const TVec3& at, bool report) {
  float base, hite;
  if (!WallPair(w1, w2) || !SharedHeight(w1, w2, base, hite)) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  // A and B are working copies. The walls themselves are not touched until the geometry has passed
  // its tests, so a refusal before that leaves ends and junctions as they were.
  TWaCo A = w1.wall.Bound, B = w2.wall.Bound;
  const int16_t e1 = NearEnd(A, at), e2 = NearEnd(B, at);
  if (WaCoParallel(A, B)) {
    if (A.IsArc || B.IsArc || !WaCoAligned(A, B, kJoinTol)) {
      Info(report, kMsgWallJoinFailed);
      return false;
    }
    // One wall runs on from the other: a straight cut at the middle of the
    // two ends across the width they share.
    TVec3 p1 = EndPoint(A, e1), p2 = EndPoint(B, e2);
    TVec3 m{(p1.x + p2.x) * 0.5f, (p1.y + p2.y) * 0.5f, base};
    // The same middle point is measured in both systems, as each has its own along-coordinate. If
    // w1 ends at 100 and w2 starts 4 further on at its own 0, the cut lies at 102 in w1 and at -2
    // in w2.
    const float y1 = ToLocal(A, m).y, y2 = ToLocal(B, m).y;
    // The narrower wall sets the length of the cut: widths 6 and 4 give 2 to each side of the
    // axis.
    const float half = std::min(std::fabs(A.Width), std::fabs(B.Width)) * 0.5f;
    if (!SetEnd(A, e1, y1) || !SetEnd(B, e2, y2)) {
      Info(report, kMsgWallJoinFailed);
      return false;
    }
    // Old junctions go only once both new ends are accepted. Each call passes the other wall, so a
    // half that the two walls shared is removed from the record in memory.
    RemoveEndJuncs(w1, e1, &w2);
    RemoveEndJuncs(w2, e2, &w1);
    w1.wall.Bound = A;
    w2.wall.Bound = B;
    TVec3 n1, n2;
    WaCoNormal(A, m, n1);
    WaCoNormal(B, m, n2);
    WaCoGetErr();
    // Equal Back and Front mark a straight cut, which covers no length along the wall.
    TEntRec j1 = MakeJunc(w1, 2, y1, y1, e1 == kWallEndFront ? kHingeFront : 0,
                          TVec3{m.x - n1.x * half, m.y - n1.y * half, base},
                          TVec3{m.x + n1.x * half, m.y + n1.y * half, base}, base, hite);
    TEntRec j2 = MakeJunc(w2, 2, y2, y2, e2 == kWallEndFront ? kHingeFront : 0,
                          TVec3{m.x - n2.x * half, m.y - n2.y * half, base},
                          TVec3{m.x + n2.x * half, m.y + n2.y * half, base}, base, hite);
    if (!StorePair(w1, j1, w2, j2)) {
      Info(report, kMsgWallJoinFailed);
      return false;
    }
    Info(report, kMsgWallJoinedStraight);
    return true;
  }
  // A mitred corner: the left sides meet where a chain of the two walls
  // keeps its sense (one wall ends at the corner, the other starts there).
  TVec3 p;
  if (!Crossing(A, B, at, p)) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  // Different ends, such as front of w1 to back of w2, keep the direction through the corner, so
  // left meets left. With two fronts or two backs the directions oppose and left meets right. The
  // axis crossing p serves as reference, so that with arcs the side crossings nearest the corner
  // are taken.
  const bool chain = e1 != e2;
  TWaCo l1 = SideLine(A, -1), r1 = SideLine(A, 1), l2 = SideLine(B, -1), r2 = SideLine(B, 1);
  TVec3 qa, qb;  // on w1's left and right side
  if (!Crossing(l1, chain ? l2 : r2, p, qa) || !Crossing(r1, chain ? r2 : l2, p, qb)) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  // The same two points named from w2's side; without a chain its left and right are swapped
  // against those of w1.
  const TVec3 &ql2 = chain ? qa : qb, &qr2 = chain ? qb : qa;  // on w2's left and right side
  const float ya = ToLocal(A, qa).y, yb = ToLocal(A, qb).y;
  const float za = ToLocal(B, ql2).y, zb = ToLocal(B, qr2).y;
  // The end is carried to the farther of the two cuts, so the wall's range covers the whole mitre.
  // Cuts at 97 and 103 give a Front of 103; at a back end cuts at 3 and -3 give a Back of -3.
  auto outer = [](int16_t end, float u, float v) { return end == kWallEndFront ? std::max(u, v) : std::min(u, v); };
  if (!SetEnd(A, e1, outer(e1, ya, yb)) || !SetEnd(B, e2, outer(e2, za, zb))) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  // Removal waits until all crossings and both ends are accepted. The new bounds are then assigned
  // before MakeJunc copies them.
  RemoveEndJuncs(w1, e1, &w2);
  RemoveEndJuncs(w2, e2, &w1);
  w1.wall.Bound = A;
  w2.wall.Bound = B;
  TEntRec j1 = MakeJunc(w1, 1, ya, yb, EndHinge(e1, ya, yb), qa, qb, base, hite);
  TEntRec j2 = MakeJunc(w2, 1, za, zb, EndHinge(e2, za, zb), ql2, qr2, base, hite);
  if (!StorePair(w1, j1, w2, j2)) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  Info(report, kMsgWallJoinedCorner);
  return true;
}

bool WallJoinTee(TEntRec& w1, TEntRec& w2, const TVec3& at, bool report, bool replace) {
  float base, hite;
  if (!WallPair(w1, w2) || !SharedHeight(w1, w2, base, hite) ||
      WaCoParallel(w1.wall.Bound, w2.wall.Bound)) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  // The end of w1 moves, so A is a copy; w2 keeps its ends and gains just a junction, so B can
  // refer to its record directly.
  TWaCo A = w1.wall.Bound;
  const TWaCo& B = w2.wall.Bound;
  const int16_t e1 = NearEnd(A, at);
  // The face of w2 that looks towards the body of w1.
  const TVec3 far = EndPoint(A, int16_t(-e1));
  const float s = ToLocal(B, far).x < B.Axis ? -1.0f : 1.0f;
  const TWaCo face = SideLine(B, s);
  TVec3 qa, qb;
  if (!Crossing(SideLine(A, -1), face, at, qa) || !Crossing(SideLine(A, 1), face, at, qb)) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  const float ya = ToLocal(A, qa).y, yb = ToLocal(A, qb).y;
  // The same two points measured along w2 give the stretch of its side that w1 covers. It may pass
  // w2's ends by no more than kJoinTol.
  const float za = ToLocal(B, qa).y, zb = ToLocal(B, qb).y;
  const float lo2 = std::min(za, zb), hi2 = std::max(za, zb);
  if (lo2 < std::min(B.Back, B.Front) - kJoinTol || hi2 > std::max(B.Back, B.Front) + kJoinTol) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  std::vector<TEntRec> parts;
  // Unreadable parts refuse the join, since an opening in the way could then go unnoticed.
  if (!ReadParts(w2, parts)) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  for (const TEntRec& o : parts) {
    if (o.kind != VXEntWallOpen) continue;
    float ob = std::min(o.wopen.Bound.Back, o.wopen.Bound.Front);
    float of = std::max(o.wopen.Bound.Back, o.wopen.Bound.Front);
    // Strict comparison lets an opening touch the meeting range. For a range of 40..46 an opening
    // at 46..80 is accepted, while one at 45..80 refuses the join.
    if (of > lo2 && ob < hi2) {
      Info(report, kMsgWallJoinAtOpening);
      return false;
    }
  }
  // The test covers junctions of kinds 1 to 3 at this end, corners included, and not just earlier
  // tees.
  const bool hadJunc = !EndJuncs(w1, e1).empty();
  if (hadJunc && !replace) {
    Info(report, kMsgWallJuncExists);
    return false;
  }
  // As at a corner, the end goes to the farther cut, so that a wall meeting the face at a slant
  // reaches it with both sides.
  if (!SetEnd(A, e1, e1 == kWallEndFront ? std::max(ya, yb) : std::min(ya, yb))) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  if (hadJunc) {
    RemoveEndJuncs(w1, e1, &w2);
    Info(report, kMsgWallJuncReplaced);
  }
  w1.wall.Bound = A;
  TEntRec j1 = MakeJunc(w1, 3, ya, yb, EndHinge(e1, ya, yb), qa, qb, base, hite);
  // The half on w2 takes the sorted range along w2, and its side bit names the face that w1 meets.
  // Both halves share the points qa and qb as their cut line.
  TEntRec j2 = MakeJunc(w2, 4, lo2, hi2, s > 0 ? kHingeRight : 0, qa, qb, base, hite);
  if (!StorePair(w1, j1, w2, j2)) {
    Info(report, kMsgWallJoinFailed);
    return false;
  }
  return true;
}

bool WallJoinAtEndQuick(TEntRec& wall, int16_t end, bool report) {
  // Negative values mean the back end; 0 and above mean the front.
  return JoinAtEnd(wall, end < 0 ? kWallEndBack : kWallEndFront, report, true, 0);
}

bool WallFoundAtEnd(const TEntRec& wall, int16_t end) {
  TEntRec other;
  return WallFoundAtEnd(wall, end, other);
}

bool WallFoundAtEnd(const TEntRec& wall, int16_t end, TEntRec& other) {
  if (wall.kind != VXEntWall) return false;
  // Message 0 switches the attribute test off, so any wall of the layer within reach counts.
  return FindWallAt(wall, EndPoint(wall.wall.Bound, end < 0 ? kWallEndBack : kWallEndFront), 0, 0, other);
}

bool WallJoinAtEndDirect(TEntRec& wall, float d, bool report, bool replace) {
  return JoinAtEnd(wall, d < 0 ? kWallEndBack : kWallEndFront, report, replace, 0);
}

bool WallJoinAtEndSameAtr(TEntRec& wall, int16_t end, int16_t msg, bool report) {
  // Refused here because JoinAtEnd takes message 0 as no restriction, which would join with any
  // wall found.
  if (msg == 0) return false;
  return JoinAtEnd(wall, end < 0 ? kWallEndBack : kWallEndFront, report, true, msg);
}

std::vector<TLglAddr> LayerWalls(TPageFile* file, const TLglAddr& layer) {
  std::vector<TLglAddr> walls;
  TEntScan scan;
  ScanInitFile(scan, file, layer);
  ScanAddType(scan, VXEntWall);
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    // A failed read ends the scan, and the addresses gathered until then are returned.
    if (!ScanReadEnt(file, a, e)) break;
    if (e.kind == VXEntWall) walls.push_back(a);
  }
  return walls;
}

int WallJoinMarkedLayers(int16_t layerMsg, int16_t atrMsg) {
  TPageFile* file = Dwg() ? Dwg()->file : nullptr;
  if (!file) return 0;
  int joined = 0;
  TLyrRec l;
  TLglAddr at = ScanFirstLayer(file);
  for (int g = 0; !IsNil(at) && g < kPartWalkLimit && ScanReadLayer(file, at, l); ++g, at = l.next) {
    unsigned char text[82];
    // Having the attribute is what marks the layer; its text is not looked at.
    if (!LyrGetTextAtr(at, layerMsg, text, 80)) continue;
    // The layer's walls first: joining rewrites walls of the layer.
    for (const TLglAddr& a : LayerWalls(file, at)) {
      for (int16_t end : {kWallEndBack, kWallEndFront}) {
        TEntRec w;
        // The wall is read anew for each end, since joins made before may have rewritten it as a
        // partner. If it cannot be read, the work goes on with the next wall.
        if (!EntGetFrom(w, a, file)) break;
        bool ok = atrMsg ? WallJoinAtEndSameAtr(w, end, atrMsg, false) : WallJoinAtEndQuick(w, end, false);
        if (ok) {
          EntUpdate(w);
          // Counts successful joins per wall end. A corner between two walls of the layer can
          // count twice, as each wall takes its turn.
          ++joined;
        }
      }
    }
  }
  return joined;
}

int WallJoinMarkedAsk() {
  TPageFile* file = Dwg() ? Dwg()->file : nullptr;
  if (!file) return 0;
  TLyrRec l;
  bool marked = false;
  TLglAddr at = ScanFirstLayer(file);
  for (int g = 0; !IsNil(at) && g < kPartWalkLimit && ScanReadLayer(file, at, l); ++g, at = l.next) {
    unsigned char text[82];
    // One marked layer is enough to ask the question, so the walk stops there; the join itself
    // goes through all layers again.
    if (LyrGetTextAtr(at, kMsgLayerJoinMarker, text, 80)) {
      marked = true;
      break;
    }
  }
  // Without a user-interface port nobody can be asked, and nothing is joined.
  if (!marked || !DbUi() || !DbUi()->AskYesNo(kMsgWallJoinAskMarked, kMsgWallJoinAskDetail)) return 0;
  return WallJoinMarkedLayers(kMsgLayerJoinMarker, 0);
}

void WallFixJunctions(TEntRec& wall, int16_t level, bool noteUndo, bool report) {
  if (wall.kind != VXEntWall) return;
  std::vector<TEntRec> parts;
  if (!ReadParts(wall, parts)) return;
  // Joins are noted by address first and carried out later, because each join removes and adds
  // junctions in the part lists.
  struct TJoin {
    int16_t kind, end;
    TLglAddr partner;
    TLglAddr partnerJunc;
  };
  std::vector<TJoin> joins;
  std::vector<TEntRec> lost;
  for (const TEntRec& j : parts) {
    // Kinds outside 1 to 4 are skipped, so the cross joints stay as they are.
    if (j.kind != VXEntWallJunc || j.junc.Kind < 1 || j.junc.Kind > 4) continue;
    TEntRec partner, pj;
    if (!WallJuncGetPartner(j, partner, pj)) {
      lost.push_back(j);
      continue;
    }
    // Level 0 leaves a junction alone while its range equals the shared height. If a junction
    // covers 0..100 and the partner's base rises to 20, the bases differ and it is joined again.
    // Walls that no longer share a height are listed too, and the failing join below removes their
    // halves.
    if (level == 0) {
      float base, hite;
      bool shared = SharedHeight(wall, partner, base, hite);
      if (shared && std::fabs(j.junc.Bound.Base - base) <= kHeightTol &&
          std::fabs(j.junc.Bound.Hite - hite) <= kHeightTol)
        continue;
    }
    joins.push_back({j.junc.Kind, JuncEnd(j), partner.own, pj.own});
  }
  if (joins.empty() && lost.empty()) return;
  if (noteUndo) UndoNoteChanged(wall);
  // Index 0 stands for the back end and 1 for the front.
  bool lostEnd[2] = {false, false};
  for (TEntRec& j : lost) {
    if (IsEndKind(j.junc.Kind)) lostEnd[JuncEnd(j) > 0] = true;
    WallPartRemove(j, wall);
  }
  for (const TJoin& jn : joins) {
    TEntRec partner;
    // Read at this point, not in the first pass, because an earlier join in this loop may have
    // written the same partner.
    if (!EntGetFrom(partner, jn.partner, wall.file) || partner.kind != VXEntWall) continue;
    if (noteUndo) UndoNoteChanged(partner);
    bool ok;
    if (jn.kind == 4) {
      // The partner's end meets this wall's side.
      TEntRec pj;
      if (!EntGetAt(pj, jn.partnerJunc, wall.file) || pj.kind != VXEntWallJunc) continue;
      // For kind 4 the roles are swapped: the partner is the wall whose end is carried, and this
      // wall offers its side. Replacing is allowed here and for kind 3, as the end still holds the
      // junction being renewed.
      ok = WallJoinTee(partner, wall, EndPoint(partner.wall.Bound, JuncEnd(pj)), report, true);
    } else if (jn.kind == 3) {
      ok = WallJoinTee(wall, partner, EndPoint(wall.wall.Bound, jn.end), report, true);
    } else {
      ok = WallJoinCorner(wall, partner, EndPoint(wall.wall.Bound, jn.end), report);
    }
    if (!ok) {
      // The walls no longer meet: both halves go.
      std::vector<TEntRec> now;
      // The parts are read again because the joins before may have replaced them. As one side can
      // carry several kind 4 junctions, the partner's address picks the right one.
      ReadParts(wall, now);
      for (TEntRec& j : now)
        if (j.kind == VXEntWallJunc && j.junc.Kind == jn.kind &&
            (jn.kind == 4 || JuncEnd(j) == jn.end)) {
          TEntRec p2, pj2;
          if (WallJuncGetPartner(j, p2, pj2) && LglAddrEqual(p2.own, partner.own)) {
            RemoveJuncPair(j, wall, &partner);
            if (IsEndKind(jn.kind)) lostEnd[jn.end > 0] = true;
            break;
          }
        }
    }
    // Written after a failed join as well, since its half of the junction may have been taken out
    // in memory.
    EntUpdate(partner);
  }
  // An end that lost its partner is joined anew provided no other junction has taken its place
  // meanwhile.
  if (level >= 4) {
    for (int16_t end : {kWallEndBack, kWallEndFront})
      if (lostEnd[end > 0] && EndJuncs(wall, end).empty()) JoinAtEnd(wall, end, report, true, 0);
  }
  // The wall is written once at the end, with the changes that the steps above gathered in memory.
  EntUpdate(wall);
}

void WallsFixJunctionsInSet(int16_t set) {
  TPageFile* file = Dwg() ? Dwg()->file : nullptr;
  if (!file) return;
  // Addresses are collected before any repair, since repairs rewrite walls. Each wall is then read
  // fresh, as it may have changed as a partner of an earlier one.
  std::vector<TLglAddr> walls;
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, set);
  ScanAddType(scan, VXEntWall);
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!ScanReadEnt(file, a, e)) break;
    if (e.kind == VXEntWall) walls.push_back(a);
  }
  for (const TLglAddr& a : walls) {
    TEntRec w;
    if (EntGetFrom(w, a, file)) WallFixJunctions(w, 4, true, false);
  }
}

// Level 1 joins again even where the heights still match, which is needed when a wall has moved or
// changed its width.
void WallUpdatePartners(TEntRec& wall) { WallFixJunctions(wall, 1, false, false); }

bool DimLinkAdd(TEntRec& ent, TEntRec& wall) {
  if (wall.kind != VXEntWall) return false;
  // An index of 0 means that the entity has no CADID yet. It must get one before the layer name
  // and id are read, as the link refers to the entity by these two.
  if (ent.index == 0 && !EntAssignCadid(ent)) return false;
  char name[8];
  int32_t id = 0;
  if (!EntGetLayerCadid(ent, name, id)) return false;
  TEntRec link;
  EntInit(link, VXEntDimLink);
  std::memcpy(link.dlink.LyrNm, name, 8);
  link.dlink.Index = id;
  // The wall is written only after the link has been added to its parts; a failure of either step
  // gives false.
  return WallPartAdd(link, wall) && EntUpdate(wall);
}
