// Bringing wall dimensions up to date with their walls.
#include "kernel/geometry/walldimupdate.h"

#include <cmath>
#include <string>
#include <numbers>

#include "kernel/database/cadidindex.h"
#include "kernel/database/dberror.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/walljunc.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"
#include "platform/text/trim.h"

namespace {

constexpr int kChainGuard = 65536;  // a damaged chain that loops ends here

bool DimSideFlag(const TEntRec& dim) { return (dim.wdim.Orientation & 1) == 0; }

// |angle| is a right angle within one degree, bounds included.
bool RightAngle(float angle) {
  const double d = std::fabs(double(angle)) - std::numbers::pi / 2;
  return d >= -(std::numbers::pi / 2) / 90 && d <= (std::numbers::pi / 2) / 90;
}

void Draw(TEntRec& e, int16_t mode) {
  if (TDwgPort* port = DwgPort()) port->DrawEnt(e, mode, false);
}

// A fresh record for a wall part that had none.
void FreshPart(TWallDimPart& p, int32_t cadid) {
  WallDimPartInit(p);
  p.Shown = 1;
  for (int16_t& f : p.textFlags) f = 1;
  p.PartCadid = cadid;
  p.RecessKind = 0;
  p.CrossOffset = p.DepthShift = 2 * DwgTextParams(0).size;
}

// The last record of a chain as a copy with its links nil; a fresh record
// with flag word C set when it cannot be read.
void ClosingRecord(TWallDimPart& p, const TLglAddr& first, const TLglAddr& last) {
  (void)first;  // the last address alone names the record
  if (IsNil(last) || !WallDimPartGet(p, last)) {
    WallDimPartInit(p);
    p.textFlags[kSlotC] = 1;
  }
  SetNil(p.own), SetNil(p.next), SetNil(p.prev);
}

struct TChains {
  TLglAddr partsFirst, partsLast, innerFirst, innerLast;
};

TChains ChainsOf(const TEntRec& d) {
  return {d.wdim.firstPart, d.wdim.lastPart, d.wdim.firstInner, d.wdim.lastInner};
}

void SetChains(TEntRec& d, const TChains& c) {
  d.wdim.firstPart = c.partsFirst, d.wdim.lastPart = c.partsLast;
  d.wdim.firstInner = c.innerFirst, d.wdim.lastInner = c.innerLast;
}

// Both ends of a part's along-range lie within the dimensioned range.
bool WithinRange(const TWaCo& part, const TWaCo& range) {
  return IsBetween(part.Back, range.Front, range.Back) && IsBetween(part.Front, range.Front, range.Back);
}

// The edges, heights, kind and CADID of the wall part a record stands for.
void TakeGeometry(TWallDimPart& p, const TWaCo& b, int16_t kind, int32_t cadid) {
  p.EdgeFar = b.Front;
  p.EdgeNear = b.Back;
  p.Bottom = b.Base;
  p.Top = b.Hite;
  p.PartKind = kind;
  p.PartCadid = cadid;
}

void DeleteChains(TChains c) {
  WallDimPartFreeAll(nullptr, c.innerFirst, c.innerLast);
  WallDimPartFreeAll(nullptr, c.partsFirst, c.partsLast);
}

}  // namespace

bool IsBetween(float v, float b1, float b2) {
  return b1 <= b2 ? (v >= b1 && v <= b2) : (v >= b2 && v <= b1);
}

// One reading of the hinge for all the wall dimension's uses: bit 0 set is
// the right face (x above the axis), as the joins give a tee's and a
// corner's junction and the opening's click a recess's, and as the range
// walk reads it (JunctionBoundsSide). The flag is set for a dimension on the
// right face (its orientation bit 0 clear), so the result holds when the
// part lies on the face opposite the dimensioned one:
//   bit 0 set (right), flag clear (left face dimensioned): true;
//   bit 0 clear (left), flag set (right face dimensioned): true;
//   bit 0 equal to the flag (the part on the dimensioned face): false.
// Both callers want exactly that face: a tee there is carried across the
// wall's thickness onto the dimensioned face (WallDimJuncAccept), and a
// recess there is measured from that face, a positive depth (a recess on
// the dimensioned face is measured from it inwards, a negative one).
bool WallPartSideMatch(const TEntRec& part, uint8_t flag) {
  const bool bit = (part.wall.Bound.Hinge & 1) != 0;  // every wall part starts with its Bound
  return bit ? flag == 0 : flag != 0;
}

TLglAddr WallPartFindByCadid(int32_t cadid, const TEntRec& wall) {
  TEntRec p;
  TLglAddr at = wall.wall.firstChild;
  for (int guard = 0; !IsNil(at) && guard < kChainGuard && EntGetAt(p, at, wall.file); ++guard) {
    if (p.index == cadid) return at;
    at = p.next;
  }
  return kNilAddr;
}

bool WallDimPartTakeOver(TWallDimPart& part, int32_t cadid, int16_t kind,
                         const TLglAddr& partsFirst, const TLglAddr& innerFirst, TPageFile* file) {
  (void)file;  // the records live in the current drawing
  TLglAddr first;
  if (kind == VXEntWallJunc)
    first = innerFirst;
  else if (kind == VXEntWallOpen)
    first = partsFirst;
  else
    return false;
  TWallDimPart p;
  TLglAddr at = first;
  for (int guard = 0; !IsNil(at) && guard < kChainGuard && WallDimPartGet(p, at); ++guard) {
    if (p.PartCadid == cadid) {
      part = p;
      SetNil(part.own), SetNil(part.next), SetNil(part.prev);
      return true;
    }
    at = p.next;
  }
  return false;
}

bool WallJuncAngle(const TEntRec& junc, float& angle) {
  TEntRec partner, partnerJunc;
  if (!WallJuncGetPartner(junc, partner, partnerJunc)) return false;
  const TWaCo& s = junc.junc.Surf;
  TVec3 m, d1, d2;
  WaCo2Wrld(s, TVec3{s.Axis, (s.Back + s.Front) / 2, s.Base}, m);
  WaCoDirection(junc.junc.Bound, m, d1);
  WaCoDirection(partner.wall.Bound, m, d2);
  double a = double(ArcTan2(d2.y, d2.x)) - ArcTan2(d1.y, d1.x);
  if (a > std::numbers::pi)
    a -= 2 * std::numbers::pi;
  else if (a < -std::numbers::pi)
    a += 2 * std::numbers::pi;
  angle = float(a);
  return true;
}

bool WallDimJuncAccept(TEntRec& junc, const TEntRec& dim) {
  float angle = 0;
  if (junc.junc.Bound.IsArc) return WallJuncAngle(junc, angle) && RightAngle(angle);
  if (!WallPartSideMatch(junc, DimSideFlag(dim))) return true;
  const TWaCo& b = dim.wdim.Bound;
  TVec3 A, B;
  WaCo2Wrld(b, TVec3{b.Axis, b.Back, b.Base}, A);
  WaCo2Wrld(b, TVec3{b.Axis, b.Front, b.Base}, B);
  const double L = std::hypot(double(B.x) - A.x, double(B.y) - A.y);
  double s = 0;  // a range of no length gives no direction: no shift
  if (L > 0) {
    const double ux = -(double(B.y) - A.y) / L, uy = (double(B.x) - A.x) / L;
    s = std::tan(double(ArcTan2(dim.wdim.Normal.y, dim.wdim.Normal.x)) - std::atan2(uy, ux)) *
        b.Width;
    // The rule's shift tan(skew) x width carries a tee's edge along the
    // skewed extension lines from the left face (u's side) across to the
    // right face. Carried the other way, onto a dimensioned left face, the
    // same lines run back along the wall: the shift changes sign. (The rule
    // gives the one sign for either face, which put the tee's edges of a
    // dimension on the left face twice the skew off where its extension
    // lines cross that face.)
    if (!DimSideFlag(dim)) s = -s;
  }
  switch (junc.junc.Kind) {
    case 4:
      junc.junc.Bound.Back = float(junc.junc.Bound.Back + s);
      junc.junc.Bound.Front = float(junc.junc.Bound.Front + s);
      return true;
    case 1:
      return WallJuncAngle(junc, angle) && RightAngle(angle) && std::fabs(s) < 1;
    default:
      return false;
  }
}

void WallDimJuncPart(TEntRec& dim, TEntRec& junc, TWallDimPart& part) {
  const int16_t kind = junc.junc.Kind;
  if (kind != 1 && kind != 4) return;
  if (!WallDimJuncAccept(junc, dim)) return;
  const TWaCo& jb = junc.junc.Bound;
  const TWaCo& db = dim.wdim.Bound;
  if (kind == 4 && !WithinRange(jb, db)) return;
  TakeGeometry(part, jb, kind, junc.index);
  WallDimPartInsertSorted(part, dim.wdim.firstInner, dim.wdim.lastInner);
}

void WallDimOpeningPart(TEntRec& dim, const TEntRec& o, TWallDimPart& p) {
  const TWaCo& ob = o.wopen.Bound;
  const TWaCo& db = dim.wdim.Bound;
  if (!WithinRange(ob, db)) return;
  const int16_t kind = o.wopen.Kind;
  const int16_t extType = dim.wdim.ExtType, extDin = dim.wdim.ExtDIN, align = dim.wdim.WallAlign;
  TakeGeometry(p, ob, kind, o.index);
  p.PartDepth = WallPartSideMatch(o, DimSideFlag(dim)) ? o.wopen.Depth : -o.wopen.Depth;
  const float h = p.Top - p.Bottom;
  TVec3 f, n;
  WaCo2Wrld(db, TVec3{db.Axis, p.EdgeFar, p.Bottom}, f);
  WaCo2Wrld(db, TVec3{db.Axis, p.EdgeNear, p.Bottom}, n);
  const float w = float(std::hypot(double(f.x) - n.x, double(f.y) - n.y));
  if (kind >= 4 && kind <= 6) {
    p.RecessKind = 0;
    if (!(extType & 8)) p.textFlags[kSlotS] = 2;
    if (o.wopen.Depth >= db.Width) {
      p.RecessKind |= 8;
    } else if (4 * w < h && (p.Bottom == db.Base || p.Top == db.Hite)) {
      p.RecessKind |= 2;
      if (p.Bottom != db.Base)
        p.RecessKind |= 0x40;
      else if (p.Top != db.Hite)
        p.RecessKind |= 0x80;
    } else {
      p.RecessKind |= 4 * h >= w ? 16 : 4;
    }
    if (p.RecessKind != 2 && !(p.RecessKind & 2)) {
      if (p.Top == db.Hite && (extDin & 0x20))
        p.RecessKind |= 0x20;
      else if (extDin & 0x40)
        p.RecessKind |= 0x40;
      else if (extDin & 0x80)
        p.RecessKind |= 0x80;
    }
  } else if (!(extType & 4)) {
    p.textFlags[kSlotS] = 2;
  }
  if (kind == 3) {
    p.FloorLevel = (align & 8) ? db.Base : db.Base + o.wopen.FloorOffset;
  } else if (kind == 1 || kind == 2) {
    p.FloorLevel = (align & 4) ? db.Base : db.Base + o.wopen.FloorOffset;
    if (p.Bottom <= p.FloorLevel) p.textFlags[kSlotS] = 2;
  }
  p.Shown = ((align & 0x10) && (kind == 1 || kind == 2)) || ((align & 0x20) && kind == 3) ||
                    ((align & 0x40) && kind >= 4 && kind <= 6)
                ? 1
                : 0;
  WallDimPartInsertSorted(p, dim.wdim.firstPart, dim.wdim.lastPart);
}

bool WallDimRebuild(TEntRec& D, uint8_t& deleted) {
  deleted = 0;
  TEntRec W;
  if (!EntFindByLayerCadid(W, D.wdim.WallLyr, D.wdim.WallIndex)) return false;
  TWallDimPart L;
  if (!WallDimPartGet(L, D.wdim.lastInner)) return false;

  // The range: from the start part's front (or the wall's back) to the end
  // part's back (or the wall's front).
  float y0 = W.wall.Bound.Back, y1 = W.wall.Bound.Front;
  TLglAddr walk = W.wall.firstChild, stop = kNilAddr;
  bool gone = false;
  TEntRec part;
  if (L.PartCadid != 0) {
    TLglAddr at = WallPartFindByCadid(L.PartCadid, W);
    if (IsNil(at) || !EntGetAt(part, at, W.file)) {
      gone = true;
    } else {
      y0 = part.wall.Bound.Front;
      walk = part.next;
    }
  }
  if (!gone && L.StopCadid != 0) {
    TLglAddr at = WallPartFindByCadid(L.StopCadid, W);
    if (IsNil(at) || !EntGetAt(part, at, W.file)) {
      gone = true;
    } else {
      y1 = part.wall.Bound.Back;
      stop = at;
    }
  }
  if (gone) {
    UndoNoteDeleted(D);
    EntDelete(D);
    deleted = 1;
    return true;
  }

  const TEntRec before = D;
  const TChains old = ChainsOf(D);
  D.wdim.Bound = W.wall.Bound;
  D.wdim.Bound.Back = y0;
  D.wdim.Bound.Front = y1;
  SetChains(D, TChains{kNilAddr, kNilAddr, kNilAddr, kNilAddr});

  for (int guard = 0; !IsNil(walk) && !LglAddrEqual(walk, stop) && guard < kChainGuard &&
                      EntGetAt(part, walk, W.file);
       ++guard) {
    TWallDimPart p;
    if (!WallDimPartTakeOver(p, part.index, part.kind, old.partsFirst, old.innerFirst, D.file))
      FreshPart(p, part.index);
    if (part.kind == VXEntWallJunc)
      WallDimJuncPart(D, part, p);
    else if (part.kind == VXEntWallOpen)
      WallDimOpeningPart(D, part, p);
    walk = part.next;
  }

  // The closing records, then the dimension; on any failure the new chains
  // go and the dimension stays as it was.
  TWallDimPart ci, cp;
  ClosingRecord(ci, old.innerFirst, old.innerLast);
  ci.PartCadid = L.PartCadid;
  ci.StopCadid = L.StopCadid;
  ClosingRecord(cp, old.partsFirst, old.partsLast);
  bool ok = true;
  if (!WallDimPartAddLast(ci, D.wdim.firstInner, D.wdim.lastInner)) {
    ReportDbError(kDbErrWallDimInnerClose);
    ok = false;
  } else if (!WallDimPartAddLast(cp, D.wdim.firstPart, D.wdim.lastPart)) {
    ReportDbError(kDbErrWallDimPartsClose);
    ok = false;
  }
  if (ok) ok = EntUpdate(D);
  if (!ok) {
    DeleteChains(ChainsOf(D));
    D = before;
    return false;
  }
  DeleteChains(old);
  return true;
}

namespace {
bool FindLayer(const char layerName[8], TLglAddr& la) {
  std::string name(layerName, 8);
  name.resize(plat::TrimTextRightOf(name, std::string_view(" \0", 2)).size());
  return LyrFind(Str255(name), la);
}
}  // namespace

bool WallDimFind(TEntRec& dim, const char layerName[8], int32_t cadid) {
  if (cadid == 0) return false;
  TLglAddr la;
  TLyrRec l;
  if (!FindLayer(layerName, la) || !GetLyr(la, l)) return false;
  TLglAddr hit;
  switch (CadidIndexFind(la, cadid, VXEntWallDim, hit)) {
    case TCadidAnswer::kFound: return EntGet(dim, hit);
    case TCadidAnswer::kAbsent: return false;
    case TCadidAnswer::kWalk: break;
  }
  return WallDimFindWalk(dim, layerName, cadid);
}

bool WallDimFindWalk(TEntRec& dim, const char layerName[8], int32_t cadid) {
  if (cadid == 0) return false;
  TLglAddr la;
  TLyrRec l;
  if (!FindLayer(layerName, la) || !GetLyr(la, l)) return false;
  // The walk reads only the common header of each entity (kind, links and
  // CADID); the dimension itself is read whole.
  TEntRec h;
  TLglAddr at = l.firstEnt;
  for (int guard = 0; !IsNil(at) && guard < 1 << 24 && EntGetHeader(h, at); ++guard) {
    if (h.kind == VXEntWallDim && h.index == cadid) return EntGet(dim, at);
    at = h.next;
  }
  return false;
}

bool WallDimUpdate(const char layerName[8], int32_t cadid, int16_t op) {
  TEntRec D;
  if (!WallDimFind(D, layerName, cadid)) return false;
  TLyrRec l;
  if (!GetLyr(D.layer, l) || !LyrIsUsable(l)) return false;
  const bool on = LyrIsOn(D.layer);
  uint8_t deleted = 0;
  bool rebuilt = false;
  switch (op) {
    case 0:
      if (on) Draw(D, 0);
      UndoNoteDeleted(D);
      EntDelete(D);
      return false;
    case 1:
    case 2:
      if (on) Draw(D, 0);
      if (op == 1) UndoNoteChanged(D);
      rebuilt = WallDimRebuild(D, deleted);
      // A dimension that could not be rebuilt stays as it was, and shown.
      if (!deleted && on) Draw(D, 1);
      break;
    case 3:
      rebuilt = WallDimRebuild(D, deleted);
      break;
    default:
      return false;
  }
  return rebuilt && !deleted;
}
