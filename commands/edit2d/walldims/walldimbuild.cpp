// Wall dimensions: the settings blocks and their defaults, what a new or
// refilled dimension takes from them, the range of a wall around a picked
// point, the dimension's direction and line distance, and the dissolving of
// wall dimensions into plain lines and texts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <numbers>

#include "kernel/expansion/dimsettings.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/walldims/walldims.h"
#include "kernel/base/bits.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/walldimgeom.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walldimupdate.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int16_t kMsgUnitText = 3031, kMsgFirstName = 3032, kMsgLastName = 3039;
constexpr int16_t kUndoLabel = 6131;
constexpr uint8_t kBlockVersion = 1;

// A length-prefixed text of up to cap characters from message n.
void TextFromMsg(uint8_t* dst, int cap, int16_t n) {
  Str255 t;
  GetMsg(n, t.b);
  std::memset(dst, 0, size_t(cap) + 1);
  StrFromView(dst, cap, t.view().substr(0, size_t(cap)));
}

void Block123Defaults(TWallDimSettings& s, float textSize) {
  s.b1 = TWallDimBlock1{};
  s.b1.unusedA = 1.0f;
  s.b1.unusedB = s.b1.unusedC = textSize;
  s.b1.dirKind = 2;
  s.b1.unitColour = 10;
  s.b1.nameColour = 15;
  s.b1.extOptions = 96;
  s.b1.unitSwitch = kWdOn;
  s.b1.parallel = kWdOn;
  s.b2 = TWallDimBlock2{};
  for (int i = 0; i < 7; ++i) TextFromMsg(s.b2.names[i], 7, int16_t(kMsgFirstName + i));
  TextFromMsg(s.b2.lastName, 11, kMsgLastName);
  s.b3 = TWallDimBlock3{};
  TextFromMsg(s.b3.unitText, 8, kMsgUnitText);
  s.b3.row[0] = s.b3.row[1] = s.b3.row[2] = kWdOn;
  s.b3.secondForm = kWdOn;
  for (uint8_t& o : s.b3.rowOption) o = kWdOn;
  for (float& d : s.b3.dist) d = 5 * textSize;
}

float PlanAngle(const TVec3& a, const TVec3& b) { return float(std::atan2(double(b.y) - a.y, double(b.x) - a.x)); }

// The running direction of a straight wall system.
float WaCoAngle(const TWaCo& w) { return float(std::atan2(double(w.Nx), -double(w.Ny))); }

// The angle brought into -pi..pi.
double Wrapped(double a) {
  while (a > std::numbers::pi) a -= 2 * std::numbers::pi;
  while (a < -std::numbers::pi) a += 2 * std::numbers::pi;
  return a;
}

}  // namespace

// ---- Settings --------------------------------------------------------------------------

void WallDimSettingsDefaults(TWallDimSettings& s) {
  const float textSize = DimSettingsGet().DimTextSize;
  Block123Defaults(s, textSize);
  s.b20 = TWallDimBlock20{};
}

void WallDimSettingsLoad(TWallDimSettings& s) {
  WallDimSettingsDefaults(s);
  TWallDimSettings read{};
  if (GetIdBlocks1to3(&read.b1, &read.b2, &read.b3)) {
    s.b1 = read.b1;
    s.b2 = read.b2;
    s.b3 = read.b3;
  }
  if (GetIdBlock20(&read.b20)) s.b20 = read.b20;
}

bool WallDimSettingsStore(const TWallDimSettings& s) {
  const bool a = PutIdBlocks1to3(&s.b1, &s.b2, &s.b3);
  const bool b = PutIdBlock20(&s.b20);
  return a && b;
}

void WallDimFlipRow(TWallDimSettings& s, int row) {
  if (row < 0 || row > 2) return;
  uint8_t* r = s.b3.row;
  r[row] = WdOn(r[row]) ? kWdOff : kWdOn;
  if (!WdOn(r[1]) && !WdOn(r[2])) r[0] = kWdOn;
}

// ---- The entity's settings -----------------------------------------------------------------

void WallDimFill(TEntRec& dim, const TWallDimSettings& s, float scale, float lineDist, int walls, bool fresh) {
  TEntWallDimPart& w = dim.wdim;
  const TDimSettings d = DimSettingsGet();
  const float k = scale > 0 ? 1 / scale : 1;
  const TWallDimBlock1& b1 = s.b1;
  const TWallDimBlock3& b3 = s.b3;
  const bool r1 = WdOn(b3.row[0]), r2 = WdOn(b3.row[1]), r3 = WdOn(b3.row[2]);
  const bool second = WdOn(b3.secondForm), byHand = WdOn(b1.byHand), parallel = WdOn(b1.parallel);
  const float dist1 = b3.dist[0] * k, dist2 = b3.dist[1] * k, dist3 = b3.dist[2] * k;

  // The rows: the slots are the stretch, opening and overall distances.
  float inner = 0, parts = 0, outer = dist3;
  int16_t typ = 1;
  if (second) {
    typ = 2;
    inner = dist2;
  } else {
    parts = dist2;
  }
  if (!r2 && r1) {
    typ = 2;
    outer = dist2;
  } else if (!r1 && !r2) {
    typ = 3;
  } else if (r2 && !r1) {
    typ = 1;
    outer = dist2;
  }
  // The row nearest the wall stands at the line placed by hand, else at
  // distance 1. In the second form the openings come first and the
  // stretches keep distance 2 beyond them.
  const float nearest = lineDist != 0 ? lineDist : dist1;
  if (!second) inner = nearest;
  if (!r2 || second) parts = nearest;
  if (!r1 && !r2) outer = nearest;
  const int16_t rowKind = byHand ? 2 : 1;
  w.Typ = typ;
  w.PartsType = r1 ? rowKind : 0;
  w.InnerType = r2 ? rowKind : 0;
  w.OuterType = r3 ? rowKind : 0;
  w.InnerDist = inner;
  w.PartsDist = parts;
  w.OuterDist = outer;

  // The flag words.
  int16_t align = 0;
  if (parallel || w.Bound.IsArc) align |= 1;
  if (fresh ? (walls > 1 && parallel) : (w.WallAlign & 2) != 0) align |= 2;
  if (WdOn(b3.rowOption[4])) align |= 4;
  if (WdOn(b3.rowOption[3])) align |= 8;
  if (WdOn(b3.rowOption[0])) align |= 16;
  if (WdOn(b3.rowOption[1])) align |= 32;
  if (WdOn(b3.rowOption[2])) align |= 64;
  if (WdOn(s.b20.flagA)) align |= 128;
  w.WallAlign = align;
  int16_t mid = int16_t(b1.options & ~(1 | 16));
  if (WdOn(b3.optionSwitch)) mid |= 1;
  if (WdOn(s.b20.flagB)) mid |= 16;
  w.MidType = mid;

  // Extension lines, unit and name texts.
  const int16_t extKind = b1.extKind == 2 ? 2 : 0;
  w.ExtDIN = int16_t((extKind == 0 ? 1 : 0) | b1.extOptions);
  int16_t ext = extKind == 0 ? 0 : (WdOn(b1.extSwitch) ? 2 : 1);
  if (WdOn(b1.unitSwitch)) ext |= 4;
  if (WdOn(b3.nameSwitch)) ext |= 8;
  w.ExtType = ext;

  // Values. The mark's size is a length: the mark size times the text
  // size, as the dimension commands take it.
  w.DelimType = int16_t(d.DimMarkKind | b1.markVariant);
  w.TextType = b1.textMode;
  // Texts without a colour of their own take the dimension's.
  const int16_t own = dim.color > 0 ? dim.color : (Dwg() ? Dwg()->pen.color : int16_t(15));
  w.WidthColor = w.HeightColor = d.DimTextColour >= 1 && d.DimTextColour <= 15 ? d.DimTextColour : own;
  w.DelimColor = d.DimMarkColour;
  w.BRHColor = b1.unitColour;
  w.RecessColor = b1.nameColour;
  w.Size = 1;
  w.ExtDist = d.DimExtOffset * k;
  w.ExtExtend = d.DimExtBeyond * k;
  w.TextRatio = d.DimTextAspect;
  w.TextSlant = d.DimTextSlant;
  w.TextWeight = float(d.DimTextWeight);
  w.TextOffset = d.DimTextOffset * k;
  w.DelimSize = d.DimMarkSize * d.DimTextSize * k;
  w.ArrowFactor = d.DimArrowRatio;
  w.Overshut = d.DimLineOvershoot * k;
  w.ManAngle = b1.fixedAngle;
  w.ExtensionGap = s.b20.gap;
  auto text = [](unsigned char* dst, int cap, const uint8_t* src) {
    std::memset(dst, 0, size_t(cap) + 1);
    StrFromView(dst, cap, StrView(src).substr(0, size_t(cap)));
  };
  text(w.BRHString, 8, b3.unitText);
  unsigned char* names[7] = {w.VertRecStr, w.HorzRecStr, w.NormRecStr, w.VoidRecStr,
                             w.LowRecStr,  w.HighRecStr, w.CeilRecStr};
  for (int i = 0; i < 7; ++i) text(names[i], 7, s.b2.names[i]);
  text(w.FlorRecStr, 11, s.b2.lastName);
  // A drawing without a dimension font writes in the current text font.
  text(w.Font, 8, d.DimFont.empty() ? DwgTextParams(0).font.b : d.DimFont.b);
}

// ---- Ranges, directions, distances ---------------------------------------------------------

// Whether a junction bounds the stretch of the face on `side` (1 the right
// face, x above the axis; 0 the left). Bit 0 of a junction's hinge names
// the face the other wall meets: the inner face of a corner (whose cut
// there lies inside the wall's end) and the face a tee's stem stands on.
// Only that face ends or is broken at the junction; the other face runs on
// through it, to the outer corner point at a corner and past a tee. A
// straight joint (kind 2) bounds no stretch.
//
// The hinge is read geometrically here (bit 0 set: the right face), as the
// walls' drawing and joins read it, and as the rebuild's side match does:
// that one holds for the parts of the face opposite the dimensioned one
// (see WallPartSideMatch), which is the face a tee is carried across from
// and a recess's depth is measured from.
namespace {
bool JunctionBoundsSide(const TEntRec& junc, uint8_t side) {
  const int16_t kind = junc.junc.Kind;
  if (kind < 1 || kind > 6 || kind == 2) return false;
  return ((junc.junc.Bound.Hinge & kHingeRight) != 0 ? 1 : 0) == side;
}
}  // namespace

bool WallDimRange(const TEntRec& wall, const TVec3& point, TWallDimEntry& entry) {
  if (wall.kind != VXEntWall) return false;
  const TWaCo& b = wall.wall.Bound;
  entry.wall = wall.own;
  TVec3 q;
  Wrld2WaCo(b, point, q);
  entry.side = q.x >= b.Axis ? 1 : 0;
  entry.y0 = b.Back, entry.y1 = b.Front;
  SetNil(entry.first), SetNil(entry.last);
  entry.firstCadid = entry.lastCadid = 0;
  if (q.y > b.Back && q.y < b.Front) {
    // The neighbouring junctions of the face bound the stretch around the point.
    TEntRec p;
    TLglAddr at = wall.wall.firstChild;
    for (int guard = 0; !IsNil(at) && guard < 65536 && EntGetAt(p, at, wall.file); ++guard) {
      const TLglAddr here = at;
      at = p.next;
      if (p.kind != VXEntWallJunc || !JunctionBoundsSide(p, entry.side)) continue;
      const TWaCo& j = p.junc.Bound;
      if (j.Front <= q.y && j.Front > entry.y0) {
        entry.y0 = j.Front;
        entry.first = here;
        entry.firstCadid = p.index;
      } else if (j.Back >= q.y && j.Back < entry.y1) {
        entry.y1 = j.Back;
        entry.last = here;
        entry.lastCadid = p.index;
      }
    }
  }
  return entry.y0 < entry.y1;
}

float WallDimDirection(const TWallDimSettings& s, const TEntRec& wall) {
  if (WdOn(s.b1.parallel) && wall.kind == VXEntWall && !wall.wall.Bound.IsArc) return WaCoAngle(wall.wall.Bound);
  switch (s.b1.dirKind) {
    case 0: return float(std::numbers::pi / 2);
    case 1: return 0;
    default: return s.b1.fixedAngle;
  }
}

bool WallDimWallFits(const TEntRec& wall, bool haveDirection, float direction) {
  if (TestBit(uint16_t(wall.ss), kHighlightSetNo)) return false;
  if (!haveDirection || wall.wall.Bound.IsArc) return true;
  const double a = std::fabs(Wrapped(double(WaCoAngle(wall.wall.Bound)) - direction));
  return std::fabs(a - std::numbers::pi / 2) > (std::numbers::pi / 2) / 90;
}

void WallDimAxis(TEntRec& dim, uint8_t side, float direction, bool parallel) {
  TEntWallDimPart& w = dim.wdim;
  const TWaCo& b = w.Bound;
  w.Orientation = int16_t((w.Orientation & ~1) | (side ? 0 : 1));
  if (b.IsArc) {
    const bool outer = (side != 0) == (b.Axis > 0);
    w.Normal = TVec3{outer ? 1.0f : -1.0f, 0, 0};
    return;
  }
  const float sx = side ? b.Nx : -b.Nx, sy = side ? b.Ny : -b.Ny;  // away from the wall
  if (parallel) {
    w.Normal = TVec3{sx, sy, 0};
    return;
  }
  float nx = -std::sin(direction), ny = std::cos(direction);
  const float dot = nx * sx + ny * sy;
  if (std::fabs(dot) < 1e-6f) {
    nx = sx, ny = sy;
  } else if (dot < 0) {
    nx = -nx, ny = -ny;
  }
  w.Normal = TVec3{nx, ny, 0};
}

float WallDimLineDistance(const TEntRec& dim, const TVec3& linePoint) {
  const TEntWallDimPart& w = dim.wdim;
  const TVec3 s = WaCoSidePoint(dim, w.Bound.Back);
  if (w.Bound.IsArc) {
    const double cx = w.Bound.Nx, cy = w.Bound.Ny;
    const double r = std::hypot(linePoint.x - cx, linePoint.y - cy), rs = std::hypot(s.x - cx, s.y - cy);
    return float((r - rs) * (w.Normal.x < 0 ? -1 : 1));
  }
  return float((double(linePoint.x) - s.x) * w.Normal.x + (double(linePoint.y) - s.y) * w.Normal.y);
}

// ---- Dissolving --------------------------------------------------------------------------

int32_t WallDimExplodeAll(TEntScan& scan, const TLglAddr& layer) {
  if (!Dwg() || !CurDwgFile()) return 0;
  std::vector<TLglAddr> dims;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind == VXEntWallDim) dims.push_back(a);
  }
  if (dims.empty()) return 0;
  UndoBeginStep();
  int32_t count = 0;
  for (const TLglAddr& a : dims) {
    if (CheckUserBreak() != 0) break;  // the dimensions done so far stay dissolved
    TEntRec d{};
    if (!EntGet(d, a)) continue;
    EndGroupNoted(layer);  // the pieces of one dimension are a group of their own
    WallDimExplode(d, layer, true);
    EndGroupNoted(layer);
    ++count;
  }
  UndoEndStep(kUndoLabel);
  TLyrRec l;
  if (GetLyr(layer, l)) LyrDraw(l, 1);
  return count;
}

float WallDimPlanAngle(const TVec3& a, const TVec3& b) { return PlanAngle(a, b); }
