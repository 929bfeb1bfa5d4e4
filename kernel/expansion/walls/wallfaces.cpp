// The wall face walker (wallfaces.h).
#include "kernel/expansion/walls/wallfaces.h"

#include <cmath>
#include <cstring>
#include <new>

#include "kernel/base/strings.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/walls/wallsymbols.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/wacotracer.h"
#include "kernel/geometry/walldimupdate.h"
#include "kernel/geometry/wallparts.h"
#include "kernel/geometry/wallroof.h"

namespace {

constexpr float kUnit = 1.0f;       // faces and differences not above one unit do not count
constexpr int kChainGuard = 65536;  // a damaged part chain that loops ends here
constexpr int kPickGuard = 4096;    // the room search's round of picks

// Bundles the output references of WallFaceWalk, so what NextSideFace and NextEndFace write lands
// directly in the caller's variables. name1 takes the room, name2 the wall and name3 the element
// the face belongs to. It must not outlive the call that made it.
struct TOut {
  TVec3& point;
  PStr name1;
  PStr name2;
  TFaceArea& face;
  int16_t& partCode;
  PStr name3;
};

// Kind -1 and polygon user word -1 are the answer for "no face". WallFaceWalk clears the face
// before every mode, so the walkers can return early without filling it.
void ClearFace(TFaceArea& f) {
  f.area = 0;
  f.kind = -1;
  f.width = f.height = 0;
  std::memset(&f.polygon, 0, sizeof f.polygon);
  f.polygon.kind = VXEntPly;
  f.polygon.user0 = -1;
}

// Returns a reference on purpose: NextSideFace assigns through it to advance the range kept in the
// walk state. Any side other than 0 is taken as the right one, so end faces (2 and 3) must not
// come here.
float& SideStart(TWaCoBox& b, int16_t side) { return side == 0 ? b.BackLeft : b.BackRight; }
float& SideEnd(TWaCoBox& b, int16_t side) { return side == 0 ? b.FrontLeft : b.FrontRight; }
float SideX(const TWaCoBox& b, int16_t side) { return side == 0 ? b.XLeft : b.XRight; }

// The state keeps only the wall's address, so the wall is read afresh on each call, and an entity
// there that is no longer a wall stops the walk.
bool ReadWall(const TWallWalk& s, TEntRec& wall) { return EntGet(wall, s.wall) && wall.kind == VXEntWall; }

// A junction of kind 2 that leaves part of its end face uncovered.
bool JuncOpensEnd(const TEntRec& junc, const TEntRec& wall) {
  // With a wall 300 wide, a junction running 200 leaves a difference of 100 and the end counts as
  // open; one running 299.5 is within a unit and closes it.
  const TWaCo& j = junc.junc.Bound;
  return junc.junc.Kind == 2 && std::fabs(std::fabs(j.Front - j.Back) - wall.wall.Bound.Width) > kUnit;
}

// Whether an opening shows on a side: through the wall, or on the side of its hinge.
bool OpeningOnSide(const TEntRec& o, int16_t side) {
  const int16_t k = o.wopen.Kind;
  if (k >= 1 && k <= 3) return true;
  if (k < 4 || k > 6) return false;
  // A depth equal to the width within a unit goes through the wall and shows on both sides. Width
  // 300, depth 120 and Hinge bit 0 set shows on side 1 alone. StepNiche and StepPassage in
  // walllines.cpp are chosen by the same comparison.
  return std::fabs(o.wopen.Depth - o.wopen.Bound.Width) < kUnit || int16_t(o.wopen.Bound.Hinge & 1) == side;
}

void WaCoFaceRect(const TWaCo& W, bool chord, TFaceArea& f) {
  const float len = std::fabs(W.Front - W.Back);
  f.width = chord ? WaCoLen2Sek(W, len) : len;
  f.height = std::fabs(W.Hite - W.Base);
  f.area = f.width * f.height;
  f.kind = 1;
}

// The wall face of the box's side range: false when it is not longer than a unit.
bool WallFaceRect(const TEntRec& wall, TWaCoBox& box, int16_t side, TFaceArea& f) {
  const float s = SideStart(box, side), e = SideEnd(box, side);
  // Written as a negated "greater than" so that a length that is not a number is refused too. The
  // face is left untouched in that case.
  if (!(std::fabs(e - s) > kUnit)) return false;
  const TWaCo& W = wall.wall.Bound;
  uint8_t roofed = 0;
  float area = 0, height = 0;
  f.width = std::fabs(e - s);
  // The area is taken as WallFaceArea returns it and need not equal width times height, so do not
  // recompute it from those two. When the function gives no result, the plain rectangle stands in.
  if (WallFaceArea(wall, s, e, roofed, area, height)) {
    f.area = area;
    f.kind = roofed ? 2 : 1;
    f.height = roofed ? height : std::fabs(W.Hite - W.Base);
  } else {
    f.kind = 1;
    f.height = std::fabs(W.Hite - W.Base);
    f.area = f.width * f.height;
  }
  return true;
}

bool FaceMidpoint(const TWaCoBox& box, int16_t side, const TWaCo& W, TVec3& P) {
  // The copy is needed because SideStart and SideEnd want a box they may change. For a range 0 to
  // 4000 and heights 0 to 2500 the point lies on the side's face at 2000 along and 1250 up.
  TWaCoBox b = box;
  const float s = SideStart(b, side), e = SideEnd(b, side);
  if (!(std::fabs(e - s) > kUnit)) return false;
  WaCo2Wrld(W, TVec3{SideX(b, side), (s + e) / 2, (W.Base + W.Hite) / 2}, P);
  return true;
}

bool PointNearRoom(const TLglAddr& room, const TVec3& P, float tol) {
  TEntRec r;
  if (!EntGet(r, room) || r.kind != VXEntPln) return false;
  // The distance is compared with the squared tolerance, as in RoomSearch; pass the tolerance
  // itself, not its square.
  return PolyvertListDistance(r.file, r.pln.firstVert, P, r.pln.pclos) < tol * tol;
}

// The first area polyline of the zone's room layer near the point whose
// outline runs within `reach` of it; cached.
bool RoomSearch(TWallWalk& s, const TVec3& P, float reach, TEntRec& room) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetLayer(scan, s.zoneLayer);
  ScanAddType(scan, VXEntPln);
  TLglAddr last = kNilAddr, first = kNilAddr;
  for (int n = 0; n < kPickGuard; ++n) {
    if (!EntPickAfter(room, P, scan, last, false, s.zoneFlag)) return false;
    // The first pick is remembered because the picks go round: meeting it again means that every
    // candidate has been seen. Without this test the loop would run on to kPickGuard.
    if (IsNil(first))
      first = room.own;
    else if (LglAddrEqual(first, room.own))
      return false;
    if (room.pln.Typ == 1 && PolyvertListDistance(room.file, room.pln.firstVert, P, room.pln.pclos) < reach * reach) {
      s.room = room.own;
      s.roomKnown = 1;
      return true;
    }
  }
  return false;
}

// The room a face at P looks into: the cached one while P still lies on it.
void FaceRoom(TWallWalk& s, const TVec3& P, float reach, PStr name1) {
  // Without a room layer name1 simply stays empty, as WallFaceWalk cleared it. The cached room is
  // held to one unit, stricter than the search's reach, so a face that moves on to another room
  // starts a new search.
  if (!s.zoneKnown) return;
  TEntRec room;
  if (s.roomKnown && PointNearRoom(s.room, P, kUnit) && EntGet(room, s.room)) {
    ElementName(room, name1);
    return;
  }
  if (RoomSearch(s, P, reach, room)) ElementName(room, name1);
}

// Half the thickness keeps the search on its own side: in a wall 300 thick the reach is 150, and a
// room outline along the opposite face, 300 away, is not taken.
float Reach(const TWaCoBox& b) { return std::fabs(b.XRight - b.XLeft) / 2; }

// Finds the next opening on the side or kind-4 junction of the side; the
// walk's part advances past every part read.
bool WalkNextPart(TWallWalk& s, const TEntRec& wall, TEntRec& part) {
  for (int n = 0; n < kChainGuard && !IsNil(s.part); ++n) {
    if (!EntGetAt(part, s.part, wall.file)) {
      SetNil(s.part);
      return false;
    }
    // Advanced before the part is judged, so the next call resumes after the part returned here
    // and skipped parts are not read again.
    s.part = part.next;
    if (part.kind == VXEntWallOpen && OpeningOnSide(part, s.side)) return true;
    if (part.kind == VXEntWallJunc && part.junc.Kind == 4 && int16_t(part.junc.Bound.Hinge & 1) == s.side &&
        std::fabs(part.junc.Bound.Back - SideStart(s.box, s.side)) > kUnit)
      return true;
  }
  return false;
}

// Openings and kind-4 junctions come first with result 0, the rest of the wall face last with 1.
// That last face changes nothing in the state, so a further call would give it again: callers stop
// at 1.
int16_t NextSideFace(TWallWalk& s, const TEntRec& wall, TOut& o) {
  ElementName(wall, o.name2);
  TEntRec part;
  if (IsNil(s.part) || !WalkNextPart(s, wall, part)) {
    // Openings are not cut out of the wall face; their negative areas do that in the sum. A side
    // of 5000 by 2500 gives 12500000, an opening of 1000 by 2000 gives -2000000, together
    // 10500000.
    if (!WallFaceRect(wall, s.box, s.side, o.face)) return -1;
    if (FaceMidpoint(s.box, s.side, wall.wall.Bound, o.point)) FaceRoom(s, o.point, Reach(s.box), o.name1);
    ElementName(wall, o.name3);
    o.partCode = 0;
    return 1;
  }
  if (part.kind == VXEntWallOpen) {
    TWaCoBox ob;
    WaCoCutBox(part.wopen.Bound, ob, 0, 0);
    if (FaceMidpoint(ob, s.side, part.wopen.Bound, o.point)) FaceRoom(s, o.point, Reach(ob), o.name1);
    OpeningFaceArea(part, o.face);
    o.face.area = -o.face.area;
    ElementName(part, o.name3);
    o.partCode = part.wopen.Kind;
    return 0;
  }
  // A kind-4 junction: the wall face up to it; the side goes on after it.
  TWaCoBox cut = s.box;
  // Only the copy is shortened. WalkNextPart has already checked that the junction starts more
  // than a unit after the range's start, so the result of WallFaceRect needs no test.
  SideEnd(cut, s.side) = part.junc.Bound.Back;
  WallFaceRect(wall, cut, s.side, o.face);
  if (FaceMidpoint(cut, s.side, wall.wall.Bound, o.point)) FaceRoom(s, o.point, Reach(cut), o.name1);
  // On a side from 0 to 6000 with a junction from 2000 to 2300, the first face covers 0 to 2000
  // and this leaves 2300 to 6000 for the next call. It relies on junctions being chained in order
  // along the side.
  SideStart(s.box, s.side) = part.junc.Bound.Front;
  ElementName(wall, o.name3);
  o.partCode = 0;
  return 0;
}

bool EndJuncFind(const TEntRec& wall, bool front, TEntRec& junc) {
  TLglAddr at = wall.wall.firstChild;
  for (int n = 0; n < kChainGuard && !IsNil(at) && EntGetAt(junc, at, wall.file); ++n) {
    if (junc.kind == VXEntWallJunc && junc.junc.Kind == 2 && ((junc.junc.Bound.Hinge & kHingeFront) != 0) == front)
      return true;
    at = junc.next;
  }
  return false;
}

// Height and area of an end face strip at P (z: the wall's base), raised
// to the middle of its height: under a wall roof the roof's height there.
void EndFaceArea(const TEntRec& wall, TVec3& P, float width, TFaceArea& f) {
  const TWaCo& W = wall.wall.Bound;
  TVec3 local;
  // P must arrive at the wall's base height, since half the face height is added to it at the end.
  // The first roof in the chain that spans this place and yields a height wins; without one the
  // full wall height counts.
  Wrld2WaCo(W, P, local);
  f.kind = 1;
  f.height = std::fabs(W.Hite - W.Base);
  TEntRec part;
  TLglAddr at = wall.wall.firstChild;
  for (int n = 0; n < kChainGuard && !IsNil(at) && EntGetAt(part, at, wall.file); ++n) {
    float h = 0;
    if (part.kind == VXEntWallRoof && IsBetween(local.y, part.roof.Bound.Back, part.roof.Bound.Front) &&
        WallRoofHeightAt(part, local, W.Base, h)) {
      f.kind = 2;
      f.height = h;
      break;
    }
    at = part.next;
  }
  f.width = width;
  f.area = width * f.height;
  P.z += f.height / 2;
}

// Strip 1 or 2 of an end face covered in part by the junction: its middle and width.
bool EndFaceStrip(const TEntRec& wall, bool front, const TEntRec& junc, int strip, TVec3& P, float& width) {
  const TWaCo& W = wall.wall.Bound;
  const TWaCo& J = junc.junc.Bound;
  const float y = front ? W.Front : W.Back;
  TVec3 a, b;
  // Strip 1 lies between the wall's corner at Axis - Width / 2 and the junction's Back, strip 2
  // between its Front and the other corner. A wall 300 wide with the junction over 50 to 200 gives
  // strips of 50 and 100.
  if (strip == 1) {
    WaCo2Wrld(W, TVec3{W.Axis - W.Width / 2, y, W.Base}, a);
    WaCo2Wrld(J, TVec3{J.Axis, J.Back, W.Base}, b);
  } else {
    WaCo2Wrld(J, TVec3{J.Axis, J.Front, W.Base}, a);
    WaCo2Wrld(W, TVec3{W.Axis + W.Width / 2, y, W.Base}, b);
  }
  width = float(std::hypot(double(a.x) - b.x, double(a.y) - b.y));
  P = TVec3{(a.x + b.x) / 2, (a.y + b.y) / 2, W.Base};
  return width > kUnit;
}

int16_t NextEndFace(TWallWalk& s, const TEntRec& wall, TOut& o) {
  const bool front = s.side == 3;
  const TWaCo& W = wall.wall.Bound;
  ElementName(wall, o.name2);
  // P is taken by value because EndFaceArea raises it to mid-height, and the room search needs
  // that raised point.
  auto give = [&](TVec3 P, float width) {
    EndFaceArea(wall, P, width, o.face);
    o.point = P;
    if (s.zoneKnown) FaceRoom(s, P, Reach(s.box), o.name1);
    ElementName(wall, o.name3);
    o.partCode = 0;
  };
  TEntRec junc;
  if (!EndJuncFind(wall, front, junc)) {
    if (s.secondStrip != 0) return -1;
    s.secondStrip = 2;
    TVec3 Q, P;
    WaCoGetPoint(W, Q, 0, front ? 1.0f : -1.0f, 0);
    WaCo2Wrld(W, Q, P);
    P.z = W.Base;
    give(P, W.Width);
    return 1;
  }
  const TWaCo& J = junc.junc.Bound;
  if (!(std::fabs(W.Width - std::fabs(J.Front - J.Back)) > kUnit)) return -1;
  TVec3 P1, P2;
  float w1 = 0, w2 = 0;
  const bool has1 = EndFaceStrip(wall, front, junc, 1, P1, w1), has2 = EndFaceStrip(wall, front, junc, 2, P2, w2);
  // With two strips secondStrip goes 0, 1, 2 and the results are 0, then 1. If only strip 2 is
  // wide enough, the first call falls through to the branch below and returns 1 at once.
  if (s.secondStrip == 0 && has1) {
    s.secondStrip = has2 ? 1 : 2;
    give(P1, w1);
    return has2 ? 0 : 1;
  }
  if (s.secondStrip <= 1 && has2) {
    s.secondStrip = 2;
    give(P2, w2);
    return 1;
  }
  s.secondStrip = 2;
  return -1;
}

bool WalkStart(TWallWalk& s, const TLglAddr& wallAddr) {
  s.wall = wallAddr;
  TEntRec wall;
  if (!ReadWall(s, wall)) return false;
  // The room layer of the wall's zone.
  s.zoneKnown = 0;
  s.roomKnown = 0;
  TLyrRec l, rl;
  ShortStr<255> zone, group, suffix, rom;
  if (GetLyr(wall.layer, l) && LyrZoneParts(l, zone.b, group.b, suffix.b)) {
    ZoneGroupROM(rom.b);
    if (ZoneLyrGet(zone.b, rom.b, false, rl)) {
      s.zoneLayer = rl.own;
      s.zoneFlag = rl.lyrByte;
      s.zoneKnown = 1;
    }
  }
  // Both ends count as open until a junction says otherwise. Any junction not of kind 4 sets its
  // end's flag, and if an end has several, the last in the chain decides.
  s.backOpen = s.frontOpen = 1;
  WaCoCutBox(wall.wall.Bound, s.box, 0, 0);
  TEntRec part;
  TLglAddr at = wall.wall.firstChild;
  for (int n = 0; n < kChainGuard && !IsNil(at); ++n) {
    if (!EntGetAt(part, at, wall.file)) return false;
    if (part.kind == VXEntWallJunc) {
      WaCoBoxJuncCut(s.box, part);
      if (part.junc.Kind != 4) {
        const uint8_t open = JuncOpensEnd(part, wall) ? 1 : 0;
        ((part.junc.Bound.Hinge & kHingeFront) ? s.frontOpen : s.backOpen) = open;
      }
    }
    at = part.next;
  }
  SetNil(s.part);
  return true;
}

}  // namespace

void OpeningFaceArea(const TEntRec& o, TFaceArea& f) {
  const TWaCo& W = o.wopen.Bound;
  const int16_t k = o.wopen.Kind;
  if (k >= 1 && k <= 3) {
    TEntRec poly;
    float area = 0;
    if (WallPartSymbolPolygon(o, poly) && EntPolygonArea(poly, area, false)) {
      // fabs drops the sign of the polygon's area, since NextSideFace negates the result and needs
      // it positive. Width and height are those of the opening's system, so their product may
      // differ from the area.
      f.kind = 0;
      f.area = std::fabs(area);
      f.width = std::fabs(W.Front - W.Back);
      f.height = std::fabs(W.Hite - W.Base);
      f.polygon = poly;
      f.polygon.user0 = 0;
      return;
    }
  }
  WaCoFaceRect(W, false, f);
}

void ElementName(const TEntRec& e, PStr name) {
  name[0] = 0;
  TLglAddr layer = e.layer;
  TEntRec wall;
  if (e.kind == VXEntWallOpen && EntGet(wall, e.wopen.wall)) layer = wall.layer;
  TLyrRec l;
  std::string s;
  if (!IsNil(layer) && GetLyr(layer, l)) s.assign(l.name, 8);
  ShortStr<12> n;
  LongIntToStr(e.index, n.b, n.cap);
  s += ":" + n.str();
  StrFromView(name, 255, s);
}

int16_t PartCode(const TEntRec& e) {
  switch (e.kind) {
    case VXEntWall:
      return 0;
    case VXEntWallOpen:
      return e.wopen.Kind;
    case VXEntWallJunc:
      // The offset keeps junctions apart from openings: a junction of kind 4 gives 14, while
      // opening kind 4 stays 4.
      return int16_t(e.junc.Kind + 10);
    default:
      return -1;
  }
}

int16_t WallFaceWalk(int16_t mode, TWallWalk*& state, const TLglAddr& wall, TVec3& point, PStr name1,
                     PStr name2, TFaceArea& face, int16_t& partCode, PStr name3, int16_t side) {
  // Outputs are cleared before the mode is looked at, so a failed call leaves empty names, part
  // code -1 and face kind -1 instead of the previous face.
  name1[0] = name2[0] = name3[0] = 0;
  point = TVec3{0, 0, 0};
  partCode = -1;
  ClearFace(face);
  switch (mode) {
    case 0:
      // Mode 0 overwrites the pointer without freeing what it held, so a state in use must go
      // through mode 4 first. Mode 4 on a null state is harmless.
      state = new (std::nothrow) TWallWalk{};
      return state ? 0 : -1;
    case 4:
      delete state;
      state = nullptr;
      return 0;
    default:
      break;
  }
  if (!state) return -1;
  TWallWalk& s = *state;
  if (mode == 1) return WalkStart(s, wall) ? 0 : -1;
  TEntRec w;
  if (!ReadWall(s, w)) return -1;
  if (mode == 2) {
    // An end is refused when a junction covers it, so mode 3 should follow only a mode 2 that
    // returned 0.
    if (side < 0 || side > 3 || (side == 2 && !s.backOpen) || (side == 3 && !s.frontOpen)) return -1;
    s.side = side;
    s.part = w.wall.firstChild;
    s.secondStrip = 0;
    return 0;
  }
  if (mode != 3) return -1;
  TOut o{point, name1, name2, face, partCode, name3};
  return s.side <= 1 ? NextSideFace(s, w, o) : NextEndFace(s, w, o);
}
