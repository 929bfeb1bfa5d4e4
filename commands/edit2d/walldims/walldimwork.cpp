// The wall dimension command's working steps: walls picked and collected,
// the dimension line over them, wall dimensions made and recomputed from
// their walls, their texts chosen, moved, turned and put back.
#include "commands/edit2d/walldims/walldimstate.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "kernel/expansion/dimsettings.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/walldims/walldims.h"
#include "kernel/base/globals.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/undo.h"
#include "kernel/database/walldimparts.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/walldimgeom.h"
#include "kernel/geometry/walldimupdate.h"
#include "kernel/geometry/walljoin.h"

namespace wdim {

// ---- Picking --------------------------------------------------------------------------

bool WallPickAt(const TVec3& p, TEntRec& wall) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, kScanLayersOn);
  ScanAddType(scan, VXEntWall);
  return EntPick(wall, p, scan, false, false);
}

// The squared distance from the point to what the dimension draws: its
// chains and the boxes of its texts (0 inside one).
class TNearSink : public IWallDimSink {
 public:
  TNearSink(const TEntRec& dim, const TVec3& p, TWallDimTextHit& hit) : dim_(dim), p_(p), hit_(hit) {}
  bool Text(TEntRec& text) override {
    const int16_t before = hit_.Count;
    WallDimTextBoxHit(text, hit_, dim_);
    if (hit_.Count > before) best_ = 0;
    return false;
  }
  void Chain(float d, float y1, float y2) override {
    const int n = dim_.wdim.Bound.IsArc ? 24 : 1;
    TVec3 a = WaCoSidePointOffset(dim_, d, y1);
    for (int i = 1; i <= n; ++i) {
      const TVec3 b = WaCoSidePointOffset(dim_, d, y1 + (y2 - y1) * float(i) / float(n));
      best_ = std::fmin(best_, SegDistSq(a, b));
      a = b;
    }
  }
  float best_ = 1e30f;

 private:
  float SegDistSq(const TVec3& a, const TVec3& b) const {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p_.x - a.x) * dx + (p_.y - a.y) * dy) / l2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double qx = a.x + t * dx - p_.x, qy = a.y + t * dy - p_.y;
    return float(qx * qx + qy * qy);
  }
  const TEntRec& dim_;
  TVec3 p_;
  TWallDimTextHit& hit_;
};

// The wall dimension nearest to the point on the layers that are on: at its
// wall's range, its chains or its texts, within the pick aperture.
bool WallDimPickAt(const TVec3& p, TEntRec& dim) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, kScanLayersOn);
  ScanAddType(scan, VXEntWallDim);
  const float aperture = PickApertureLength(ScanPickAperture());
  float best = aperture * aperture;
  bool found = false;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    TWallDimTextHit hit{};
    hit.Pick = p;
    hit.Wanted = 0;
    TNearSink near(e, p, hit);
    WallDimWalk(e, hit, near);
    const float d = std::fmin(near.best_, EntDistSq2D(p, e));
    if (d <= best) {
      best = d;
      dim = e;
      found = true;
    }
  }
  return found;
}

// ---- Dimension lines -------------------------------------------------------------------

// A record standing for the wall's dimension on the entry's side over its range.
TEntRec SideRecord(const TEntRec& wall, const TWallDimEntry& entry) {
  TEntRec d;
  EntInit(d, VXEntWallDim);
  d.wdim.Bound = wall.wall.Bound;
  d.wdim.Bound.Back = entry.y0;
  d.wdim.Bound.Front = entry.y1;
  d.wdim.Orientation = entry.side ? 0 : 1;
  return d;
}

TVec3 Foot(const TVec3& p, const TVec3& a, float angle) {
  TVec3 b, f = p;
  PolarPoint3(a, b, 100, angle);
  PerpFootInPlace(f, a, b);
  return f;
}

// The line through the range's ends on its side, turned into the direction.
void LineOf(const TEntRec& side, float angle, TVec3& p1, TVec3& p2) {
  p1 = WaCoSidePoint(side, side.wdim.Bound.Back);
  p2 = Foot(WaCoSidePoint(side, side.wdim.Bound.Front), p1, angle);
}

// The line lengthened to cover both points (taken onto it first).
void LineExtend(TVec3& p1, TVec3& p2, const TVec3& a, const TVec3& b) {
  const double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y, l2 = dx * dx + dy * dy;
  if (!(l2 > 0)) return;
  double lo = 0, hi = 1;
  TVec3 from = p1;
  for (const TVec3& q : {a, b}) {
    const double t = ((q.x - from.x) * dx + (q.y - from.y) * dy) / l2;
    lo = std::fmin(lo, t);
    hi = std::fmax(hi, t);
  }
  p1 = TVec3{float(from.x + lo * dx), float(from.y + lo * dy), from.z};
  p2 = TVec3{float(from.x + hi * dx), float(from.y + hi * dy), from.z};
}

// The entry of wall i and, for the first wall, the dimension line over it;
// further walls lengthen the line.
bool WallDimLine(TWallDimState& s, int i, const TEntRec& wall, const TVec3& p) {
  if (!WallDimRange(wall, p, s.walls[i])) return false;
  const TEntRec side = SideRecord(wall, s.walls[i]);
  if (i == 0) {
    s.lineAngle = WallDimDirection(s.set, wall);
    LineOf(side, s.lineAngle, s.line1, s.line2);
    return true;
  }
  const TVec3 a = WaCoSidePoint(side, side.wdim.Bound.Back), b = WaCoSidePoint(side, side.wdim.Bound.Front);
  LineExtend(s.line1, s.line2, a, b);
  return true;
}

// The line over every wall dimension of the group of the picked one.
void WallDimLineOfGroup(TWallDimState& s, const TEntRec& picked) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetGroup(scan, picked);
  ScanAddType(scan, VXEntWallDim);
  bool first = true;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (first) {
      s.lineAngle = WdOn(s.set.b1.parallel) ? float(std::atan2(double(e.wdim.Bound.Nx), -double(e.wdim.Bound.Ny)))
                                          : WallDimDirection(s.set, e);
      LineOf(e, s.lineAngle, s.line1, s.line2);
      first = false;
    } else {
      LineExtend(s.line1, s.line2, WaCoSidePoint(e, e.wdim.Bound.Back), WaCoSidePoint(e, e.wdim.Bound.Front));
    }
  }
  if (first) {
    s.line1 = WaCoSidePoint(picked, picked.wdim.Bound.Back);
    s.line2 = WaCoSidePoint(picked, picked.wdim.Bound.Front);
  }
}

// The direction line through the answer point.
void WallDimDirLine(TWallDimState& s, const TVec3& p) {
  s.lineSet = 1;
  s.linePoint = p;
  if (WdOn(s.set.b1.parallel)) {
    if (s.line1.x != s.line2.x || s.line1.y != s.line2.y) s.lineAngle = WallDimPlanAngle(s.line1, s.line2);
  } else {
    TEntRec none{};
    s.lineAngle = WallDimDirection(s.set, none);
  }
}

// The dimension settings the line drag reads, set for the wall dimension
// and put back afterwards.
void WallDimDragBegin(TWallDimState& s) {
  TDimSettings d = DimSettingsGet();
  s.dragKept = d;
  s.dragOrientation = Dwg()->draw.DimOrientation;
  s.dragFixed = Dwg()->draw.DimFixedDistance;
  int16_t dir = 2;
  if (!On(s.set.b1.parallel)) {
    switch (s.set.b1.dirKind) {
      case 0: dir = 1; break;
      case 1: dir = 0; break;
      default:
        dir = 3;
        d.DimRotAngle = s.set.b1.fixedAngle;
        break;
    }
  }
  d.DimDirection = dir;
  d.DimLineAtIncrement = 0;
  d.DimExtOffset = 0;
  d.DimExtBeyond = d.DimTextSize;
  DimSettingsPut(d);
  Dwg()->draw.DimOrientation = dir;
  Dwg()->draw.DimFixedDistance = 0;
}

void WallDimDragEnd(TWallDimState& s) {
  TDimSettings d = DimSettingsGet();
  d.DimDirection = s.dragKept.DimDirection;
  d.DimRotAngle = s.dragKept.DimRotAngle;
  d.DimLineAtIncrement = s.dragKept.DimLineAtIncrement;
  d.DimExtOffset = s.dragKept.DimExtOffset;
  d.DimExtBeyond = s.dragKept.DimExtBeyond;
  DimSettingsPut(d);
  Dwg()->draw.DimOrientation = s.dragOrientation;
  Dwg()->draw.DimFixedDistance = s.dragFixed;
}

// A key that ended a drag: the exit key goes back to where the collection
// started; any other goes to the global keys and comes back here.
void WallDimDragKey(TWallDimState& s, int16_t key) {
  if (key == kKeyExit) {
    s.step = s.collectReturn;
    return;
  }
  s.escReturn = s.step;
  s.escKey = key;
  s.step = kStEscape;
}

// ---- Making and recomputing ------------------------------------------------------------

// The font of text style 3.
void WallDimFont(TEntRec& dim) {
  TTextSettings ts;
  GetTextSettings(3, ts);
  dim.wdim.WinFont = ts.winFont ? 1 : 0;
  if (ts.winFont) TextFontAttrSet(dim, true, ts.styleName, ts.logFont, ts.fontText);
}

bool ParallelOf(const TWallDimState& s, const TEntRec& dim) { return On(s.set.b1.parallel) || dim.wdim.Bound.IsArc; }

// The direction of a dimension's line: the line placed by hand, else the
// wall's own (parallel) or the settings' direction.
float DirectionOf(const TWallDimState& s, const TEntRec& dim) {
  if (ParallelOf(s, dim) && !dim.wdim.Bound.IsArc)
    return float(std::atan2(double(dim.wdim.Bound.Nx), -double(dim.wdim.Bound.Ny)));
  if (s.lineSet) return s.lineAngle;
  return WallDimDirection(s.set, dim);
}

float LineDistanceOf(const TWallDimState& s, const TEntRec& dim) {
  return s.lineSet ? WallDimLineDistance(dim, s.linePoint) : 0;
}

void WallDimCreate(TWallDimState& s) {
  UndoBeginStep();
  const TLglAddr layer = DwgCurLayer();
  EndGroupNoted(layer);
  for (int i = 0; i < s.count; ++i) {
    const TWallDimEntry& w = s.walls[i];
    const bool first = i == 0;
    TEntRec wall{};
    if (!EntGet(wall, w.wall) || wall.kind != VXEntWall) {
      ReportDbError(kErrWall);
      continue;
    }
    TLyrRec wl;
    if (!GetLyr(wall.layer, wl)) {
      ReportDbError(kErrLayer);
      continue;
    }
    if (wall.index == 0 && !EntAssignCadid(wall)) {
      ReportDbError(kErrWall);
      continue;
    }
    TEntRec d = SideRecord(wall, w);
    d.wdim.InnerType = d.wdim.PartsType = d.wdim.OuterType = 0;
    std::memcpy(d.wdim.WallLyr, wl.name, 8);
    d.wdim.WallIndex = wall.index;
    d.wdim.ManText = 1;
    d.wdim.TextSize = DimSettingsGet().DimTextSize;
    WallDimAxis(d, w.side, DirectionOf(s, d), ParallelOf(s, d));
    WallDimFill(d, s.set, s.scale, LineDistanceOf(s, d), s.count, true);
    // The closing record of the stretch chain names the parts that bound the range.
    SetNil(d.wdim.firstPart), SetNil(d.wdim.lastPart), SetNil(d.wdim.firstInner), SetNil(d.wdim.lastInner);
    TWallDimPart closing;
    WallDimPartInit(closing);
    closing.textFlags[kSlotC] = 1;
    closing.PartCadid = w.firstCadid;
    closing.StopCadid = w.lastCadid;
    if (!WallDimPartAddLast(closing, d.wdim.firstInner, d.wdim.lastInner)) {
      ReportDbError(first ? kErrAddFirst : kErrAddMore);
      continue;
    }
    TLineAttr pen = Dwg()->pen;
    if (!EntAdd(d, pen, layer)) {
      WallDimPartFreeAll(nullptr, d.wdim.firstInner, d.wdim.lastInner);
      ReportDbError(first ? kErrAddFirst : kErrAddMore);
      continue;
    }
    TEntRec back{};
    if (!EntAssignCadid(d) || !EntGet(back, d.own)) {
      ReportDbError(first ? kErrReadFirst : kErrReadMore);
      continue;
    }
    d = back;
    WallDimFont(d);
    uint8_t deleted = 0;
    WallDimRebuild(d, deleted);
    UndoNoteAdded(d);
    if (!deleted) {
      UndoNoteChanged(wall);
      if (!DimLinkAdd(d, wall)) ReportDbError(first ? kErrReadFirst : kErrLinkMore);
      EditDraw(d, 1);
    }
  }
  EndGroupNoted(layer);
  UndoEndStep(kUndoLabel);
  s.collecting = 0;
}

// Recomputes the picked dimension (arc walls) or every wall dimension of its group.
void WallDimRecompute(TWallDimState& s, const TEntRec& picked) {
  std::vector<TLglAddr> members;
  if (picked.wdim.Bound.IsArc) {
    members.push_back(picked.own);
  } else {
    TEntScan scan;
    ScanInit(scan);
    ScanSetGroup(scan, picked);
    ScanAddType(scan, VXEntWallDim);
    TEntRec e{};
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      if (!EntGet(e, a)) break;
      members.push_back(a);
    }
    if (members.empty()) members.push_back(picked.own);
  }
  UndoBeginStep();
  for (const TLglAddr& a : members) {
    TEntRec d{};
    if (!EntGet(d, a)) {
      ReportDbError(kErrMember);
      continue;
    }
    UndoNoteChanged(d);
    EditDraw(d, 0);
    const uint8_t side = (d.wdim.Orientation & 1) ? 0 : 1;
    WallDimAxis(d, side, DirectionOf(s, d), ParallelOf(s, d));
    WallDimFill(d, s.set, s.scale, LineDistanceOf(s, d), int(members.size()), false);
    if (members.size() > 1) WallDimFont(d);
    if (!EntUpdate(d)) {
      ReportDbError(kErrMember);
      continue;
    }
    uint8_t deleted = 0;
    if (WallDimRebuild(d, deleted)) {
      if (!deleted) EditDraw(d, 1);
    } else {
      EditDraw(d, 1);  // its wall is gone: it stays as written
    }
  }
  UndoEndStep(kUndoLabel);
}

// ---- The texts -------------------------------------------------------------------------

int SlotOfKind(int16_t kind) {
  switch (kind) {
    case 2: return kSlotD;
    case 3: return kSlotB;
    case 4: return kSlotS;
    case 5: return kSlotC;
    default: return kSlotA;
  }
}

// The chain holding the part record at `at` (its first address).
bool ChainOf(const TEntRec& dim, const TLglAddr& at, TLglAddr& first) {
  for (const TLglAddr& f : {dim.wdim.firstInner, dim.wdim.firstPart}) {
    TWallDimPart p;
    TLglAddr walk = f;
    for (int guard = 0; !IsNil(walk) && guard < 65536 && WallDimPartGet(p, walk); ++guard) {
      if (LglAddrEqual(walk, at)) {
        first = f;
        return true;
      }
      walk = p.next;
    }
  }
  return false;
}

// Reads or writes the slot of the text being edited: its offset, its extra
// angle and its mode. The overall length's slot is the dimension's own.
bool SlotGet(const TEntRec& dim, const TTextEdit& t, TVec3& ofs, float& ang, int16_t& mode) {
  if (IsNil(t.part)) {
    if (t.kind != 1) return false;
    ofs = dim.wdim.ManPos, ang = dim.wdim.ManAngle, mode = dim.wdim.ManText;
    return true;
  }
  TLglAddr first;
  TWallDimPart p;
  if (!ChainOf(dim, t.part, first) || !WallDimPartGet(p, t.part)) return false;
  const int i = SlotOfKind(t.kind);
  ofs = p.slotOfs[i], ang = p.slotAng[i], mode = p.textFlags[i];
  return true;
}

bool SlotPut(TEntRec& dim, const TTextEdit& t, const TVec3& ofs, float ang, int16_t mode) {
  if (IsNil(t.part)) {
    if (t.kind != 1) return false;
    dim.wdim.ManPos = ofs, dim.wdim.ManAngle = ang, dim.wdim.ManText = mode;
    return EntUpdate(dim);
  }
  TLglAddr first;
  TWallDimPart p;
  if (!ChainOf(dim, t.part, first) || !WallDimPartGet(p, t.part)) return false;
  const int i = SlotOfKind(t.kind);
  p.slotOfs[i] = ofs, p.slotAng[i] = ang, p.textFlags[i] = mode;
  p.own = t.part;
  return WallDimPartPut(p);
}

bool SlotMode(TEntRec& dim, const TTextEdit& t, int16_t mode) {
  TVec3 ofs;
  float ang;
  int16_t old;
  return SlotGet(dim, t, ofs, ang, old) && SlotPut(dim, t, ofs, ang, mode);
}

// Looks up text `index` of the dimension at the picked point and hides it
// while it is placed. False when the dimension has no text there.
bool TextChoose(TWallDimState& s, TEntRec& dim, int16_t index) {
  TTextEdit& t = s.edit;
  TWallDimTextHit hit{};
  hit.Pick = t.pick;
  hit.Wanted = index;
  WallDimTextAt(dim, hit);
  t.count = hit.Count;
  if (hit.Count < index) return false;
  t.index = index;
  t.pos = hit.TextPoint, t.angle = hit.TextAngle;
  t.width = hit.HitWidth, t.height = hit.HitSize;
  t.home = hit.Home, t.base = hit.BaseAngle;
  t.part = hit.HitPart, t.kind = hit.HitKind;
  TVec3 ofs;
  float ang;
  if (!SlotGet(dim, t, ofs, ang, t.oldMode)) return false;
  EditDraw(dim, 0);
  SlotMode(dim, t, 3);
  EditDraw(dim, 1);
  s.moving = 1;
  return true;
}

bool EditedDim(TWallDimState& s, TEntRec& dim) { return EntGet(dim, s.edit.dim) && dim.kind == VXEntWallDim; }

// The text shown again as it was, without an undo step.
void TextRestore(TWallDimState& s, TEntRec& dim) {
  EditDraw(dim, 0);
  SlotMode(dim, s.edit, s.edit.oldMode);
  EntGet(dim, s.edit.dim);
}

void TextPlace(TWallDimState& s, const TVec3& p) {
  TEntRec dim{};
  s.moving = 0;
  if (!EditedDim(s, dim)) return;
  TextRestore(s, dim);
  const TTextEdit& t = s.edit;
  // The position in the dimension's own frame.
  const double c = std::cos(double(t.base)), sn = std::sin(double(t.base));
  const double dx = double(p.x) - t.home.x, dy = double(p.y) - t.home.y;
  const TVec3 ofs{float(dx * c + dy * sn), float(-dx * sn + dy * c), 0};
  UndoBeginStep();
  UndoNoteChanged(dim);
  SlotPut(dim, t, ofs, t.angle - t.base, int16_t(t.oldMode | 4));
  UndoEndStep(kUndoLabel);
  if (EditedDim(s, dim)) EditDraw(dim, 1);
}

void TextAutomatic(TWallDimState& s) {
  TEntRec dim{};
  s.moving = 0;
  if (!EditedDim(s, dim)) return;
  TextRestore(s, dim);
  UndoBeginStep();
  UndoNoteChanged(dim);
  SlotMode(dim, s.edit, 1);
  UndoEndStep(kUndoLabel);
  if (EditedDim(s, dim)) EditDraw(dim, 1);
}

void TextCancel(TWallDimState& s) {
  TEntRec dim{};
  s.moving = 0;
  if (!EditedDim(s, dim)) return;
  TextRestore(s, dim);
  EditDraw(dim, 1);
}


// ---- Points ------------------------------------------------------------------------------

void PointMain(TWallDimState& s, const TVec3& p) {
  TEntRec wall{};
  if (WallPickAt(p, wall)) {
    s.ent = wall;
    if (!On(s.set.b1.byHand)) {
      s.count = 1, s.index = 1;
      if (WallDimRange(wall, p, s.walls[0])) {
        s.lineSet = 0;
        WallDimCreate(s);
      }
    } else if (wall.wall.Bound.IsArc) {
      if (!s.collecting) s.collectReturn = s.step;
      HighlightClearAll(true, true);
      s.collecting = 0;
      s.count = 1, s.index = 1;
      if (WallDimRange(wall, p, s.walls[0])) {
        s.line1 = TVec3{wall.wall.Bound.Nx, wall.wall.Bound.Ny, wall.wall.Bound.Base};
        s.step = kStArcNew;
      }
    } else {
      const bool have = s.collecting || !On(s.set.b1.parallel);
      const float dir = s.collecting ? WallDimPlanAngle(s.line1, s.line2) : WallDimDirection(s.set, wall);
      if (!WallDimWallFits(wall, have, dir)) return;
      if (s.collecting) {
        if (s.count >= kMaxWalls) return;  // a full collection takes no more
        if (WallDimLine(s, s.count, wall, p)) {
          ++s.count;
          EntHighlight(true, wall, true, true);
        }
      } else {
        HighlightClearAll(true, true);
        s.collectReturn = s.step;
        s.collecting = 1;
        s.count = 1, s.index = 1;
        if (!WallDimLine(s, 0, wall, p)) {
          s.collecting = 0;
          return;
        }
        EntHighlight(true, wall, true, true);
        s.step = kStLineNew;
      }
    }
    return;
  }
  if (s.collecting) {
    WallDimDirLine(s, p);
    WallDimCreate(s);
    s.step = s.collectReturn;
    HighlightClearAll(true, true);
    return;
  }
  TEntRec dim{};
  if (!WallDimPickAt(p, dim)) return;
  s.ent = dim;
  s.collectReturn = s.step;
  s.count = 1, s.index = 1;
  s.walls[0].side = (dim.wdim.Orientation & 1) ? 0 : 1;
  if (!On(s.set.b1.byHand)) {
    s.lineSet = 0;
    WallDimRecompute(s, dim);
  } else if (dim.wdim.Bound.IsArc) {
    s.line1 = TVec3{dim.wdim.Bound.Nx, dim.wdim.Bound.Ny, dim.wdim.Bound.Base};
    s.step = kStArcOld;
  } else {
    WallDimLineOfGroup(s, dim);
    s.step = kStLineOld;
  }
}

}  // namespace wdim
