// The wall dimension command (1123): its menus and the settings they change,
// walls picked and collected, the dimension line dragged over them, wall
// dimensions made and recomputed, their texts moved, turned, put back and
// dissolved. New wall dimensions go to the "DIM" layer of the current zone;
// while the command runs the current text settings are the dimension ones.
//
// Steps: 1 main menu; 11, 12 direction; 21..31 texts; 41..45 marks; 51..53
// extension lines; 60, 61 the dimension line of a new or an existing
// dimension; 70, 71 the same on arc walls; 81 options; 99 a global key;
// 101..103 unit text; 111..120 name texts; 131..135 rows; 141..144 editing
// texts; 150 the zone question; 0 finished.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell/callstubs.h"
#include "app/shell/dbstubs.h"
#include "app/shell/dispatch.h"
#include "app/shell/fnkeys.h"
#include "app/shell/heapframe.h"
#include "commands/dimsym/dimsettings.h"
#include "commands/draw2d/curvecmds.h"
#include "commands/edit2d/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/walldims.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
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
#include "kernel/database/zones.h"
#include "kernel/expansion/dragprev.h"
#include "kernel/expansion/highlight.h"
#include "kernel/expansion/walldimtexts.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/walldimgeom.h"
#include "kernel/geometry/walldimupdate.h"
#include "kernel/geometry/walljoin.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int16_t kUndoLabel = 6131, kPromptMenu = 6075;
// Size of the walls array in the state. PointMain refuses a further wall once count reaches it, so
// WallDimLine is not handed an index past the end.
constexpr int16_t kMaxWalls = 20;
// The codes within kF1..kF10 and kS1..kS9 must stay consecutive, because the key handlers compute
// with them (key - kF1, key - kF3). Menu slot n answers with the n-th F key, and slot 10 + n with
// the n-th S key: slot 12 comes back as kS2, slot 19 as kS9.
constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF4 = 318, kF5 = 319, kF6 = 320, kF7 = 321, kF8 = 322,
                  kF9 = 323, kF10 = 324, kS1 = 340, kS2 = 341, kS3 = 342, kS4 = 343, kS5 = 344, kS6 = 345,
                  kS7 = 346, kS8 = 347, kS9 = 348;
// Database error sites of making wall dimensions.
constexpr int16_t kErrWall = 82, kErrLayer = 83, kErrAddFirst = 84, kErrReadFirst = 85, kErrAddMore = 86,
                  kErrReadMore = 87, kErrLinkMore = 88, kErrMember = 89;

// Several runs must stay unbroken: the name steps, the distance steps and the mark inputs are
// tested as ranges or used as indexes. The fifth name, for instance, is step 112 + 4 = 116 and
// reads names[4].
enum : int16_t {
  kStDone = 0, kStMain = 1, kStDir = 11, kStDirAngle = 12, kStText = 21, kStTextOffset = 26,
  kStTextColour = 27, kStTextStyle = 31, kStMark = 41, kStMarkSize = 42, kStArrowRatio = 43,
  kStTickWeight = 44, kStMarkColour = 45, kStExt = 51, kStExtBeyond = 52, kStExtOffset = 53,
  kStLineNew = 60, kStLineOld = 61, kStArcNew = 70, kStArcOld = 71, kStOptions = 81, kStEscape = 99,
  kStUnit = 101, kStUnitText = 102, kStUnitColour = 103, kStNames = 111, kStName1 = 112, kStName8 = 119,
  kStNameColour = 120, kStRows = 131, kStDist1 = 132, kStDist3 = 134, kStOvershoot = 135, kStEdit = 141,
  kStExplode = 142, kStPlace = 143, kStTurn = 144, kStZone = 150,
};

// The steps before which the blocks are read again (a global key may have
// changed them).
constexpr int16_t kReloadSteps[] = {1, 11, 21, 41, 51, 60, 61, 70, 71, 81, 101, 111, 131, 141, 142, 150};

// The text being placed, kept from one call of the command to the next. The dimension is held by
// address and read again through EditedDim before use, so no stale copy of its record is written
// back.
struct TTextEdit {
  TLglAddr dim;       // the dimension whose text moves
  TVec3 pick;         // where it was picked
  int16_t index;      // 1..count
  int16_t count;
  TVec3 pos;          // the text's insertion point as placed
  float angle;        // its angle as placed, then as turned
  float width, height;
  TVec3 home;         // the frame: the text's own place and angle
  float base;
  TLglAddr part;      // the record that holds the text's slot (nil: the dimension itself)
  int16_t kind;       // the finder's kind of the text
  int16_t oldMode;    // the slot's mode before it was hidden
};

// Everything that must outlive one call of the command. Ask starts an input and returns, and
// Handle reads the answer on the next call, so the answer records and the values passed by pointer
// have to live here and not on the stack.
struct TWallDimState {
  TWallDimSettings set;
  float scale;
  int16_t step;
  int16_t zoneReturn, escReturn, collectReturn;
  int16_t escKey;
  TEntRec ent;                // the wall or wall dimension picked last
  uint8_t buf[133];           // text inputs
  TWallDimEntry walls[kMaxWalls];
  // Tells DirectionOf and LineDistanceOf whether linePoint and lineAngle count. It is cleared when
  // a dimension is made without a hand-placed line, so that an earlier line does not carry over.
  uint8_t lineSet;            // the dimension line was placed by hand
  TVec3 linePoint;            // a point of it
  float lineAngle;            // and its direction
  uint8_t moving, collecting;
  // The number of filled entries in walls. It is raised after WallDimLine has succeeded, so a wall
  // that was refused leaves its entry to be overwritten by the next one.
  int16_t count, index;
  // On arc walls no line is drawn, and line1 holds the centre of the arc for the circle drag
  // instead.
  TVec3 line1, line2;         // the dimension line over the collected walls
  // The dimension settings of the line drag, kept while it runs.
  int16_t dragOrientation;
  uint8_t dragFixed;
  TDimSettings dragKept;
  // The drawing's settings while the command runs.
  float placeTextSize;        // DimTextSize while a text is placed (0: not saved)
  TTextParamSet text;
  float textAngle, height;
  int16_t lineType, unitSystem;
  // Filled by the entity selection of the dissolve step and read by WallDimExplode on the
  // following call.
  TEntScan scan;
  TVec3 fence[36];
  TTextEdit edit;
  // Values handed to the inputs.
  float valueF;
  int16_t valueI;
  // The answer records.
  TPointArgRec pt;
  TAngleKeysArgRec angle;
  TGetLengthKeysArgs length;
  TRealKeysArgRec real;
  TIntegerKeysArgRec integer;
  TColorArgRec colour;
  TStringArgRec str;
  TSelectMsgArgRec sel;
  TZoneArgRec zone;
  TEscapeArgRec esc;
  TDimTextPointArgRec textPoint;
  TDimLinePointArgRec linePt;
};

bool On(uint8_t v) { return WdOn(v); }
// Any value that On does not accept counts as off and becomes kWdOn, so after a flip the byte
// holds one of the two proper values.
void Flip(uint8_t& v) { v = On(v) ? kWdOff : kWdOn; }
void Set(uint8_t& v, bool on) { v = on ? kWdOn : kWdOff; }

void Store(TWallDimState& s) { WallDimSettingsStore(s.set); }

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
  // A hit is recognised by the count going up, since the box test adds to hit_ when the point lies
  // in the text's box. The distance then drops to 0, which no chain can beat.
  bool Text(TEntRec& text) override {
    const int16_t before = hit_.Count;
    WallDimTextBoxHit(text, hit_, dim_);
    if (hit_.Count > before) best_ = 0;
    return false;
  }
  // An arc chain is measured as 24 straight pieces and a straight one as a single piece. The
  // distance to an arc is therefore a close approximation.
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
    // t is the position of the foot along the piece, clamped to 0..1 so that beyond an end the
    // distance to that end counts. A piece of no length takes t = 0, which avoids a division by
    // zero and measures to its point.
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
  // Distances are compared squared, so the aperture is squared too. Starting best at this limit
  // rejects whatever lies farther away without a separate test.
  float best = aperture * aperture;
  bool found = false;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    // A record that cannot be read ends the search, and the best dimension found up to then is
    // still returned.
    if (!EntGet(e, a)) break;
    TWallDimTextHit hit{};
    hit.Pick = p;
    hit.Wanted = 0;
    TNearSink near(e, p, hit);
    WallDimWalk(e, hit, near);
    const float d = std::fmin(near.best_, EntDistSq2D(p, e));
    // With equal distances the later dimension in scan order wins, because the test accepts
    // equality. This matters when the point lies in the text boxes of two dimensions, both at
    // distance 0.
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
  // Used in two ways: as a throwaway record for measuring the line over a wall, and in
  // WallDimCreate as the start of the real dimension. It is not added to the drawing here.
  TEntRec d;
  EntInit(d, VXEntWallDim);
  d.wdim.Bound = wall.wall.Bound;
  d.wdim.Bound.Back = entry.y0;
  d.wdim.Bound.Front = entry.y1;
  // Side and the orientation bit are opposites: side 1 is stored as 0 and side 0 as 1.
  // WallDimRecompute and PointMain undo this with the reverse test, so all three places must
  // change together.
  d.wdim.Orientation = entry.side ? 0 : 1;
  return d;
}

// Drops p at a right angle onto the line through a in the given direction. The point b, 100 units
// along, is there just to give that line its direction.
TVec3 Foot(const TVec3& p, const TVec3& a, float angle) {
  TVec3 b, f = p;
  PolarPoint3(a, b, angle, 100);
  PerpFootInPlace(f, a, b);
  return f;
}

// The line through the range's ends on its side, turned into the direction.
void LineOf(const TEntRec& side, float angle, TVec3& p1, TVec3& p2) {
  // The first end stays where it is and the second is projected, so the length is that of the
  // range seen along the direction. A range 400 long at 60 degrees to it gives a line of 200, and
  // one at right angles gives a line of no length.
  p1 = WaCoSidePoint(side, side.wdim.Bound.Back);
  p2 = Foot(WaCoSidePoint(side, side.wdim.Bound.Front), p1, angle);
}

// The line lengthened to cover both points (taken onto it first).
void LineExtend(TVec3& p1, TVec3& p2, const TVec3& a, const TVec3& b) {
  // Both points are expressed as fractions of the present line. For a line from (0,0) to (100,0)
  // and the points (150,30) and (-20,5) these are 1.5 and -0.2, so the result runs from (-20,0) to
  // (150,0).
  const double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y, l2 = dx * dx + dy * dy;
  // A line of no length has no direction to extend along, and the division by l2 would fail, so it
  // is left as it is.
  if (!(l2 > 0)) return;
  // Starting from the whole line, 0 to 1, means that it can grow but never shrink.
  double lo = 0, hi = 1;
  // The old start is copied because p1 is overwritten before p2 is worked out from it.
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
  // Fills walls[i] as a side effect. On false the caller must not count the entry.
  if (!WallDimRange(wall, p, s.walls[i])) return false;
  const TEntRec side = SideRecord(wall, s.walls[i]);
  if (i == 0) {
    // The first wall fixes the direction for the collection. Later walls only stretch the line
    // along it, so wall 0 has to be handled before any other.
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
      // This angle belongs to the vector (-Ny, Nx), which is (Nx, Ny) turned by a quarter. With Nx
      // = 1 and Ny = 0 it is 90 degrees.
      s.lineAngle = WdOn(s.set.b1.parallel) ? float(std::atan2(double(e.wdim.Bound.Nx), -double(e.wdim.Bound.Ny)))
                                          : WallDimDirection(s.set, e);
      LineOf(e, s.lineAngle, s.line1, s.line2);
      first = false;
    } else {
      LineExtend(s.line1, s.line2, WaCoSidePoint(e, e.wdim.Bound.Back), WaCoSidePoint(e, e.wdim.Bound.Front));
    }
  }
  // No member of the group could be read, so the line falls back to the range of the picked
  // dimension itself and the drag still has two points. lineAngle keeps its former value in that
  // case.
  if (first) {
    s.line1 = WaCoSidePoint(picked, picked.wdim.Bound.Back);
    s.line2 = WaCoSidePoint(picked, picked.wdim.Bound.Front);
  }
}

// The direction line through the answer point.
void WallDimDirLine(TWallDimState& s, const TVec3& p) {
  // From here on DirectionOf and LineDistanceOf use the placed line, so this must run before
  // WallDimCreate or WallDimRecompute.
  s.lineSet = 1;
  s.linePoint = p;
  if (WdOn(s.set.b1.parallel)) {
    // Coinciding ends give no direction, so the angle found when the line was started is kept.
    if (s.line1.x != s.line2.x || s.line1.y != s.line2.y) s.lineAngle = WallDimPlanAngle(s.line1, s.line2);
  } else {
    // There is no wall to go by here: the record is empty and the direction has to come from the
    // settings.
    TEntRec none{};
    s.lineAngle = WallDimDirection(s.set, none);
  }
}

// The dimension settings the line drag reads, set for the wall dimension
// and put back afterwards.
void WallDimDragBegin(TWallDimState& s) {
  // Ask calls this right before it starts the line drag, and Handle calls WallDimDragEnd first
  // thing on the answer. The kept copy has room for one drag, so a second begin without an end
  // would save the drag's own values as the user's.
  TDimSettings d = DimSettingsGet();
  s.dragKept = d;
  s.dragOrientation = Dwg()->draw.DimOrientation;
  s.dragFixed = Dwg()->draw.DimFixedDistance;
  // The drag numbers its directions differently from dirKind: dirKind 0 becomes 1, dirKind 1
  // becomes 0, anything else becomes 3 with the fixed angle, and 2 stands for parallel to the
  // wall.
  int16_t dir = 2;
  if (!On(s.set.b1.parallel)) {
    switch (s.set.b1.dirKind) {
      case 0: dir = 1; break;
      case 1: dir = 0; break;
      default:
        dir = 3;
        d.rotAngle = s.set.b1.fixedAngle;
        break;
    }
  }
  d.direction = dir;
  d.lineAtIncrement = 0;
  d.extOffset = 0;
  d.extBeyond = d.textSize;
  DimSettingsPut(d);
  Dwg()->draw.DimOrientation = dir;
  Dwg()->draw.DimFixedDistance = 0;
}

void WallDimDragEnd(TWallDimState& s) {
  // The current settings are read again and just the fields that the drag changed are put back, so
  // a change to any other setting in the meantime is kept.
  TDimSettings d = DimSettingsGet();
  d.direction = s.dragKept.direction;
  d.rotAngle = s.dragKept.rotAngle;
  d.lineAtIncrement = s.dragKept.lineAtIncrement;
  d.extOffset = s.dragKept.extOffset;
  d.extBeyond = s.dragKept.extBeyond;
  DimSettingsPut(d);
  Dwg()->draw.DimOrientation = s.dragOrientation;
  Dwg()->draw.DimFixedDistance = s.dragFixed;
}

// A key that ended a drag: the exit key goes back to where the collection
// started; any other goes to the global keys and comes back here.
void WallDimDragKey(TWallDimState& s, int16_t key) {
  // collectReturn was noted when the first wall or the dimension was picked, so the exit key leads
  // back to that step and not to the drag.
  if (key == kKeyExit) {
    s.step = s.collectReturn;
    return;
  }
  // The drag step itself is the return step, so once the global key is done Ask starts the same
  // drag again.
  s.escReturn = s.step;
  s.escKey = key;
  s.step = kStEscape;
}

// ---- Making and recomputing ------------------------------------------------------------

// The font of text style 3.
void WallDimFont(TEntRec& dim) {
  TTextSettings ts;
  GetTextSettings(3, ts);
  // The font attributes are attached for a Windows font alone. For other fonts clearing the flag
  // is all that happens.
  dim.wdim.WinFont = ts.winFont ? 1 : 0;
  if (ts.winFont) TextFontAttrSet(dim, true, ts.styleName, ts.logFont, ts.fontText);
}

// An arc dimension follows its arc whatever the menu says, since one straight direction cannot
// serve it.
bool ParallelOf(const TWallDimState& s, const TEntRec& dim) { return On(s.set.b1.parallel) || dim.wdim.Bound.IsArc; }

// The direction of a dimension's line: the line placed by hand, else the
// wall's own (parallel) or the settings' direction.
float DirectionOf(const TWallDimState& s, const TEntRec& dim) {
  // Arcs are left out because their Nx and Ny hold the centre and not a direction. They go on to
  // the placed angle or to the settings.
  if (ParallelOf(s, dim) && !dim.wdim.Bound.IsArc)
    return float(std::atan2(double(dim.wdim.Bound.Nx), -double(dim.wdim.Bound.Ny)));
  if (s.lineSet) return s.lineAngle;
  return WallDimDirection(s.set, dim);
}

float LineDistanceOf(const TWallDimState& s, const TEntRec& dim) {
  // 0 stands for no line placed by hand. Otherwise the distance is measured with dim as it is now,
  // so the callers set its axis first.
  return s.lineSet ? WallDimLineDistance(dim, s.linePoint) : 0;
}

void WallDimCreate(TWallDimState& s) {
  // One undo step encloses the whole collection, so a single undo takes back the dimensions of all
  // its walls. A wall that fails is reported and skipped with continue, so the step is still
  // closed at the end.
  UndoBeginStep();
  const TLglAddr layer = DwgCurLayer();
  // Ending the group before and after the loop keeps the new dimensions together and apart from
  // their neighbours. WallDimRecompute and WallDimLineOfGroup later find them through that group.
  EndGroupNoted(layer);
  for (int i = 0; i < s.count; ++i) {
    const TWallDimEntry& w = s.walls[i];
    const bool first = i == 0;
    TEntRec wall{};
    // The wall was stored by address when it was picked, so it is read again and its kind is
    // checked before use.
    if (!EntGet(wall, w.wall) || wall.kind != VXEntWall) {
      ReportDbError(kErrWall);
      continue;
    }
    TLyrRec wl;
    if (!GetLyr(wall.layer, wl)) {
      ReportDbError(kErrLayer);
      continue;
    }
    // Index 0 means the wall has no number yet. It needs one before the dimension is filled,
    // because WallIndex and the layer name are how the dimension refers to it.
    if (wall.index == 0 && !EntAssignCadid(wall)) {
      ReportDbError(kErrWall);
      continue;
    }
    TEntRec d = SideRecord(wall, w);
    d.wdim.InnerType = d.wdim.PartsType = d.wdim.OuterType = 0;
    std::memcpy(d.wdim.WallLyr, wl.name, 8);
    d.wdim.WallIndex = wall.index;
    // 1 is the mode of a text in its automatic place, the same value that TextAutomatic writes.
    d.wdim.ManText = 1;
    d.wdim.TextSize = DimSettingsGet().textSize;
    // The axis comes before the fill, because LineDistanceOf in the next call measures with the
    // record that this one has set up.
    WallDimAxis(d, w.side, DirectionOf(s, d), ParallelOf(s, d));
    WallDimFill(d, s.set, s.scale, LineDistanceOf(s, d), s.count, true);
    // The closing record of the stretch chain names the parts that bound the range.
    SetNil(d.wdim.firstPart), SetNil(d.wdim.lastPart), SetNil(d.wdim.firstInner), SetNil(d.wdim.lastInner);
    TWallDimPart closing;
    WallDimPartInit(closing);
    closing.textFlags[kSlotC] = 1;
    closing.PartCadid = w.firstCadid;
    closing.StopCadid = w.lastCadid;
    // The part is written before the dimension, whose record has to contain the chain's addresses
    // when it is added.
    if (!WallDimPartAppend(closing, d.wdim.firstInner, d.wdim.lastInner)) {
      ReportDbError(first ? kErrAddFirst : kErrAddMore);
      continue;
    }
    TLineAttr pen = Dwg()->pen;
    if (!EntAdd(d, pen, layer)) {
      // The dimension was not added, so nothing would refer to the part just written. It is
      // deleted here to leave no orphan in the drawing.
      WallDimChainDelete(d.wdim.firstInner, d.wdim.lastInner);
      ReportDbError(first ? kErrAddFirst : kErrAddMore);
      continue;
    }
    TEntRec back{};
    // The stored record is read back after it has its number, so the steps below work on what the
    // drawing holds and not on the local draft.
    if (!EntAssignCadid(d) || !EntGet(back, d.own)) {
      ReportDbError(first ? kErrReadFirst : kErrReadMore);
      continue;
    }
    d = back;
    WallDimFont(d);
    // WallDimRebuild can report that the dimension was deleted. It must then be neither linked to
    // the wall nor drawn.
    uint8_t deleted = 0;
    WallDimRebuild(d, deleted);
    UndoNoteAdded(d);
    if (!deleted) {
      // The wall is noted for undo before the link is added, so that the saved state is the one
      // without the link.
      UndoNoteChanged(wall);
      if (!DimLinkAdd(d, wall)) ReportDbError(first ? kErrReadFirst : kErrLinkMore);
      EditDraw(d, 1);
    }
  }
  EndGroupNoted(layer);
  UndoEndStep(kUndoLabel);
  // Ends the collection. The step is left alone, and the callers that came from a drag set it to
  // collectReturn themselves.
  s.collecting = 0;
}

// Recomputes the picked dimension (arc walls) or every wall dimension of its group.
void WallDimRecompute(TWallDimState& s, const TEntRec& picked) {
  // The addresses are gathered first and the records changed afterwards, so the scan does not run
  // over a group that is being rewritten.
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
    // If the scan yields nothing, the picked dimension alone is recomputed.
    if (members.empty()) members.push_back(picked.own);
  }
  UndoBeginStep();
  for (const TLglAddr& a : members) {
    TEntRec d{};
    if (!EntGet(d, a)) {
      ReportDbError(kErrMember);
      continue;
    }
    // The undo note and the erasing both need the old contents, so they come before any field
    // changes. Erasing after the axis call would miss what is on the screen.
    UndoNoteChanged(d);
    EditDraw(d, 0);
    // The side is taken from each member's own record, so the members of one group may lie on
    // different sides of their walls.
    const uint8_t side = (d.wdim.Orientation & 1) ? 0 : 1;
    WallDimAxis(d, side, DirectionOf(s, d), ParallelOf(s, d));
    WallDimFill(d, s.set, s.scale, LineDistanceOf(s, d), int(members.size()), false);
    // A dimension recomputed alone keeps its font, while the members of a larger group are all
    // brought to the font of text style 3.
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
    // Kind 1 ends up here as well. When it comes without a part record, SlotGet and SlotPut deal
    // with it before this is asked.
    default: return kSlotA;
  }
}

// The chain holding the part record at `at` (its first address).
bool ChainOf(const TEntRec& dim, const TLglAddr& at, TLglAddr& first) {
  // The part functions want the first address of the chain besides that of the record, so the
  // inner chain and then the part chain are walked until the record turns up.
  for (const TLglAddr& f : {dim.wdim.firstInner, dim.wdim.firstPart}) {
    TWallDimPart p;
    TLglAddr walk = f;
    // The count of 65536 ends the walk even if damaged links form a loop.
    for (int guard = 0; !IsNil(walk) && guard < 65536 && WallDimPartGet(p, walk, f); ++guard) {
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
  // Without a part record the slot lies in the dimension itself, which holds one for kind 1 alone.
  // Any other kind is refused.
  if (IsNil(t.part)) {
    if (t.kind != 1) return false;
    ofs = dim.wdim.ManPos, ang = dim.wdim.ManAngle, mode = dim.wdim.ManText;
    return true;
  }
  TLglAddr first;
  TWallDimPart p;
  if (!ChainOf(dim, t.part, first) || !WallDimPartGet(p, t.part, first)) return false;
  const int i = SlotOfKind(t.kind);
  ofs = p.slotOfs[i], ang = p.slotAng[i], mode = p.textFlags[i];
  return true;
}

bool SlotPut(TEntRec& dim, const TTextEdit& t, const TVec3& ofs, float ang, int16_t mode) {
  if (IsNil(t.part)) {
    if (t.kind != 1) return false;
    dim.wdim.ManPos = ofs, dim.wdim.ManAngle = ang, dim.wdim.ManText = mode;
    // This writes the whole dimension record, so dim must be freshly read or newer changes would
    // be lost.
    return EntUpdate(dim);
  }
  TLglAddr first;
  TWallDimPart p;
  if (!ChainOf(dim, t.part, first) || !WallDimPartGet(p, t.part, first)) return false;
  const int i = SlotOfKind(t.kind);
  p.slotOfs[i] = ofs, p.slotAng[i] = ang, p.textFlags[i] = mode;
  // The address is set explicitly so that the update goes to the record that was read.
  p.own = t.part;
  return WallDimPartUpdate(p);
}

bool SlotMode(TEntRec& dim, const TTextEdit& t, int16_t mode) {
  TVec3 ofs;
  float ang;
  int16_t old;
  // Offset and angle are read and written back unchanged. A text switched to another mode
  // therefore keeps its stored place.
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
  // Leaves before anything is hidden or redrawn. Only the count has changed, so the caller has no
  // drawing to repair on this path.
  if (hit.Count < index) return false;
  t.index = index;
  t.pos = hit.TextPoint, t.angle = hit.TextAngle;
  t.width = hit.HitWidth, t.height = hit.HitSize;
  t.home = hit.Home, t.base = hit.BaseAngle;
  t.part = hit.HitPart, t.kind = hit.HitKind;
  TVec3 ofs;
  float ang;
  // The old mode must be saved before mode 3 goes into the slot, because TextRestore has no other
  // source for it.
  if (!SlotGet(dim, t, ofs, ang, t.oldMode)) return false;
  // Erase, hide, draw: the first call removes the picture with the text, the last one shows the
  // dimension without it.
  EditDraw(dim, 0);
  SlotMode(dim, t, 3);
  EditDraw(dim, 1);
  // From now on the drawing holds a hidden text. Leave looks at this flag to bring the text back
  // if the command ends in the middle.
  s.moving = 1;
  return true;
}

// The kind is checked too, since the address was stored in an earlier call and may no longer lead
// to a wall dimension.
bool EditedDim(TWallDimState& s, TEntRec& dim) { return EntGet(dim, s.edit.dim) && dim.kind == VXEntWallDim; }

// The text shown again as it was, without an undo step.
void TextRestore(TWallDimState& s, TEntRec& dim) {
  // Leaves the dimension erased from the screen and read afresh into dim. Each caller must draw it
  // again or hide another text, which draws it.
  EditDraw(dim, 0);
  SlotMode(dim, s.edit, s.edit.oldMode);
  EntGet(dim, s.edit.dim);
}

void TextPlace(TWallDimState& s, const TVec3& p) {
  TEntRec dim{};
  s.moving = 0;
  if (!EditedDim(s, dim)) return;
  // The hidden mode is undone before the undo step begins. Otherwise the undo note would save the
  // text as hidden and an undo would make it vanish.
  TextRestore(s, dim);
  const TTextEdit& t = s.edit;
  // The position in the dimension's own frame.
  const double c = std::cos(double(t.base)), sn = std::sin(double(t.base));
  // The move from home is turned back by the base angle. With base 90 degrees, home (100,100) and
  // the point (100,150) the stored offset is (50,0), that is 50 along the dimension's own
  // direction.
  const double dx = double(p.x) - t.home.x, dy = double(p.y) - t.home.y;
  const TVec3 ofs{float(dx * c + dy * sn), float(-dx * sn + dy * c), 0};
  UndoBeginStep();
  UndoNoteChanged(dim);
  // Bit 4 marks a text placed by hand and is added to the old mode, so 1 becomes 5. The angle is
  // stored relative to the base, just like the offset.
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
  // Mode 1 drops the bit that TextPlace set. The stored offset and angle stay in the slot but the
  // text counts as automatic again.
  SlotMode(dim, s.edit, 1);
  UndoEndStep(kUndoLabel);
  if (EditedDim(s, dim)) EditDraw(dim, 1);
}

void TextCancel(TWallDimState& s) {
  TEntRec dim{};
  s.moving = 0;
  if (!EditedDim(s, dim)) return;
  // No undo step is opened, because the drawing ends up as it was before the text was chosen.
  TextRestore(s, dim);
  EditDraw(dim, 1);
}

// ---- Menus -----------------------------------------------------------------------------

void Title(int16_t msg) { SetMenuTitleMsg(msg); }
void Key(int16_t slot, int16_t msg) { SetFunctionKeyMsg(slot, msg, true); }
void Toggle(int16_t slot, int16_t msg, bool on) { SetToggleKeyMsg(slot, msg, on, true); }

std::string Num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", double(v));
  return b;
}

std::string Dis(float v) {
  Str255 t;
  MsgAddDisScaled(t.b, 255, v);
  return t.str();
}

void ShowTextInfo() {
  const TDimSettings d = DimSettingsGet();
  EditInfoText(EditMsg(219) + Dis(d.textSize) + EditMsg(220) + std::to_string(d.textWeight) + EditMsg(848) +
               Num(d.textSlant) + EditMsg(847) + Num(d.textAspect) + EditMsg(1320) + Dis(d.textOffset));
}

void ShowMarkInfo() {
  const TDimSettings d = DimSettingsGet();
  std::string t = EditMsg(219) + Num(d.markSize);
  // The arrow ratio is shown for mark kind 0 and the tick weight for kind 1, matching what F6
  // edits in the mark menu.
  if (d.markKind == 0) t += EditMsg(847) + Num(d.arrowRatio);
  if (d.markKind == 1) t += EditMsg(220) + std::to_string(d.tickWeight);
  EditInfoText(t);
}

int16_t AskPoint(TWallDimState& s, int16_t prompt) {
  SetExitKey();
  EditPrompt(prompt);
  // Kind and key are cleared before asking, so that Handle does not act on a key left from the
  // previous question. The function keys must already be set up by the menu that calls this.
  s.pt.resultKind = 0;
  s.pt.keyCode = 0;
  int16_t result = kResultDone;
  CallGetPoint(0, s.pt, result);
  return result;
}

// The keys of the place-by-hand switch, the option switch and the text
// settings carry labels 2878, 2879 and 2883: the numbers 2838, 2839 and
// 2841 are the DXF export's messages.
int16_t MenuMain(TWallDimState& s) {
  const TWallDimBlock1& b1 = s.set.b1;
  const TWallDimBlock3& b3 = s.set.b3;
  Title(6131);
  ClearFunctionKeys();
  // Slots 4 and 5 show the two states of one switch, so exactly one of them is lit.
  Toggle(4, 2832, On(b1.parallel));
  Toggle(5, 2833, !On(b1.parallel));
  Toggle(7, 2834, On(b3.row[0]));
  Toggle(8, 2835, On(b3.row[1]));
  Toggle(9, 2836, On(b3.row[2]));
  Toggle(10, 2837, On(b3.secondForm));
  Toggle(12, 2878, On(b1.byHand));
  Toggle(13, 2879, On(b3.optionSwitch));
  // The key to the options appears only while their switch is on, and KeyMain tests the same
  // switch before it opens the menu.
  if (On(b3.optionSwitch)) Key(14, 2840);
  Key(15, 2883);
  Key(16, 2842);
  Key(17, 2843);
  Key(18, 6176);
  Key(19, 6521);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuDir(TWallDimState& s) {
  Title(6132);
  ClearFunctionKeys();
  Toggle(1, 2847, s.set.b1.dirKind == 0);
  Toggle(2, 2848, s.set.b1.dirKind == 1);
  Key(3, 2849);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuOptions(TWallDimState& s) {
  Title(6133);
  ClearFunctionKeys();
  // Keys 1 to 3 stand for bits 1 to 3 of the options, values 2, 4 and 8. Bit 0 has no key here,
  // and KeyOptions uses the same shift.
  for (int i = 0; i < 3; ++i) Toggle(int16_t(1 + i), int16_t(6070 + i), (s.set.b1.options >> (i + 1)) & 1);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuText(TWallDimState& s) {
  Title(6134);
  ShowTextInfo();
  ClearFunctionKeys();
  Key(6, 2857);
  Key(7, 2860);
  Key(9, 6151);
  Key(12, 2858);
  Key(15, 6820);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuUnit(TWallDimState& s) {
  Title(6136);
  ClearFunctionKeys();
  const bool on = On(s.set.b1.unitSwitch);
  Toggle(1, 2855, on);
  if (on) {
    Key(3, 2856);
    Key(12, 2859);
  }
  return AskPoint(s, kPromptMenu);
}

int16_t MenuNames(TWallDimState& s) {
  Title(6137);
  ClearFunctionKeys();
  const bool on = On(s.set.b3.nameSwitch);
  Toggle(1, 6140, on);
  if (on) {
    // The eight names take slots 3 to 10, which KeyNames turns back into steps by subtracting kF3.
    for (int i = 0; i < 8; ++i) Key(int16_t(3 + i), int16_t(6141 + i));
    Key(12, 6149);
  }
  return AskPoint(s, kPromptMenu);
}

int16_t MenuMark(TWallDimState& s) {
  const int16_t kind = DimSettingsGet().markKind;
  Title(6135);
  ShowMarkInfo();
  ClearFunctionKeys();
  Toggle(1, 2866, kind == 0);
  Toggle(2, 2867, kind == 1);
  Toggle(3, 2868, kind == 2);
  Toggle(4, 6150, s.set.b1.markVariant == 4);
  Key(5, 2870);
  if (kind == 0) Key(6, 2871);
  if (kind == 1) Key(6, 2872);
  Key(10, 2869);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuExt(TWallDimState& s) {
  TWallDimBlock1& b1 = s.set.b1;
  // The menu tells 2 from the rest, so kind 1 is treated as 0 here.
  if (b1.extKind == 1) b1.extKind = 0;
  Title(6139);
  ClearFunctionKeys();
  Toggle(2, 2846, b1.extKind != 2);
  Toggle(3, 2865, b1.extKind == 2);
  if (b1.extKind == 2) {
    Toggle(4, 2874, On(b1.extSwitch));
    Toggle(5, 2875, !On(b1.extSwitch));
  }
  Key(6, 2876);
  if (b1.extKind == 2) Key(7, 2877);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuRows(TWallDimState& s) {
  const uint8_t* o = s.set.b3.rowOption;
  Title(6176);
  ClearFunctionKeys();
  Key(1, 6177);
  Key(2, 6178);
  Key(3, 6179);
  Toggle(5, 6180, On(o[0]));
  Toggle(6, 6181, On(o[1]));
  Toggle(7, 6182, On(o[2]));
  // Slots 9 and 10 show the two states of option 3, and slots 11 and 12 those of option 4. The
  // first three options have one key each and flip.
  Toggle(9, 6278, On(o[3]));
  Toggle(10, 6279, !On(o[3]));
  Toggle(11, 6280, On(o[4]));
  Toggle(12, 6281, !On(o[4]));
  Key(14, 2844);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuEdit(TWallDimState& s) {
  Title(6521);
  ClearFunctionKeys();
  Key(1, 2845);
  return AskPoint(s, 6580);
}

// ---- The dimension settings behind the inputs ----------------------------------------------

// Which dimension setting a value input edits.
float* DimFloat(TDimSettings& d, int16_t step) {
  // The pointer leads into the caller's copy of the settings, so a change takes effect after
  // DimSettingsPut. A null result tells the caller that the step edits something else.
  switch (step) {
    case kStTextOffset: return &d.textOffset;
    case kStMarkSize: return &d.markSize;
    case kStArrowRatio: return &d.arrowRatio;
    case kStExtBeyond: return &d.extBeyond;
    case kStExtOffset: return &d.extOffset;
    case kStOvershoot: return &d.lineOvershoot;
    default: return nullptr;
  }
}

int16_t* DimInt(TDimSettings& d, int16_t step) {
  switch (step) {
    case kStTextColour: return &d.textColour;
    case kStTickWeight: return &d.tickWeight;
    case kStMarkColour: return &d.markColour;
    default: return nullptr;
  }
}

// The text of a text input: the unit text and the name texts.
uint8_t* TextField(TWallDimState& s, int16_t step, int& cap) {
  // cap counts characters. The fields begin with a length byte, so each takes cap + 1 bytes.
  if (step == kStUnitText) return cap = 8, s.set.b3.unitText;
  if (step >= kStName1 && step < kStName8) return cap = 7, s.set.b2.names[step - kStName1];
  if (step == kStName8) return cap = 11, s.set.b2.lastName;
  return nullptr;
}

// The value an input edited goes back where it belongs.
void TakeInput(TWallDimState& s, int16_t step) {
  // Runs for any answer to an input step, whichever key ended it. AskInput loaded the value from
  // the same setting, so an input that leaves it untouched writes the old value back.
  TDimSettings d = DimSettingsGet();
  // Mark size and arrow ratio are stored without their sign, so an entry of -3 becomes 3. The
  // other lengths keep it, and a negative offset stays negative.
  if (float* f = DimFloat(d, step)) {
    *f = (step == kStMarkSize || step == kStArrowRatio) ? std::fabs(s.valueF) : s.valueF;
    DimSettingsPut(d);
  } else if (int16_t* i = DimInt(d, step)) {
    *i = s.valueI;
    DimSettingsPut(d);
  } else if (step == kStUnitColour) {
    s.set.b1.unitColour = s.valueI;
  } else if (step == kStNameColour) {
    s.set.b1.nameColour = s.valueI;
  } else if (step >= kStDist1 && step <= kStDist3) {
    s.set.b3.dist[step - kStDist1] = s.valueF;
  } else if (step == kStDirAngle) {
    s.set.b1.fixedAngle = s.valueF;
  } else {
    int cap = 0;
    if (uint8_t* t = TextField(s, step, cap)) {
      // The whole field is cleared first, length byte included, so a shorter text leaves no tail
      // of the longer one behind it.
      std::memset(t, 0, size_t(cap) + 1);
      StrFromView(t, cap, StrView(s.buf).substr(0, size_t(cap)));
    }
  }
  Store(s);
}

// The step an input returns to.
int16_t MenuOfInput(int16_t step) {
  // Must cover each step that IsInputStep accepts, because Handle goes to the result right after
  // TakeInput. A step not listed here would fall back to the main menu.
  if (step == kStDirAngle) return kStDir;
  if (step == kStTextOffset || step == kStTextColour || step == kStTextStyle) return kStText;
  if (step >= kStMarkSize && step <= kStMarkColour) return kStMark;
  if (step == kStExtBeyond || step == kStExtOffset) return kStExt;
  if (step == kStUnitText || step == kStUnitColour) return kStUnit;
  if (step >= kStName1 && step <= kStNameColour) return kStNames;
  if (step >= kStDist1 && step <= kStOvershoot) return kStRows;
  return kStMain;
}

bool IsInputStep(int16_t step) {
  // A step added here needs its question in AskInput, its storing in TakeInput and its menu in
  // MenuOfInput. Ask and Handle both consult this test before their own switch.
  return step == kStDirAngle || step == kStTextOffset || step == kStTextColour ||
         (step >= kStMarkSize && step <= kStMarkColour) || step == kStExtBeyond || step == kStExtOffset ||
         step == kStUnitText || step == kStUnitColour || (step >= kStName1 && step <= kStNameColour) ||
         (step >= kStDist1 && step <= kStOvershoot);
}

int16_t AskInput(TWallDimState& s) {
  const int16_t step = s.step;
  int16_t result = kResultDone;
  TDimSettings d = DimSettingsGet();
  ClearFunctionKeys();
  SetExitKey();
  if (float* f = DimFloat(d, step)) {
    // The value is copied into the state because d ends with this function, while the input keeps
    // the address it was given.
    s.valueF = *f;
    switch (step) {
      case kStTextOffset: CallGetLengthKeys(6152, &s.valueF, 1, s.length, result); break;
      case kStMarkSize: CallGetRealKeys(6456, 0, &s.valueF, 1, s.real, result); break;
      case kStArrowRatio: CallGetRealKeys(6457, 0, &s.valueF, 1, s.real, result); break;
      case kStExtBeyond: CallGetLengthKeys(6461, &s.valueF, 1, s.length, result); break;
      case kStExtOffset: CallGetLengthKeys(6462, &s.valueF, 1, s.length, result); break;
      default: CallGetLengthKeys(6460, &s.valueF, 1, s.length, result); break;
    }
    return result;
  }
  if (step == kStTickWeight) {
    s.valueI = d.tickWeight;
    CallGetIntegerKeys(6458, &s.valueI, 2, 1, s.integer, result);
    return result;
  }
  if (step == kStTextColour || step == kStMarkColour || step == kStUnitColour || step == kStNameColour) {
    if (step == kStTextColour) {
      s.valueI = d.textColour;
      // A text colour outside 1..15 is not offered as it stands. The input then starts from the
      // pen's colour.
      if (s.valueI < 1 || s.valueI > 15) s.valueI = Dwg()->pen.color;
    } else if (step == kStMarkColour) {
      s.valueI = d.markColour;
    } else {
      s.valueI = step == kStUnitColour ? s.set.b1.unitColour : s.set.b1.nameColour;
    }
    CallGetColor(2947, &s.valueI, s.colour, result);
    return result;
  }
  if (step >= kStDist1 && step <= kStDist3) {
    s.valueF = s.set.b3.dist[step - kStDist1];
    CallGetLengthKeys(6459, &s.valueF, 1, s.length, result);
    return result;
  }
  if (step == kStDirAngle) {
    s.valueF = s.set.b1.fixedAngle;
    CallGetAngleKeys(6450, &s.valueF, 0, s.angle, result);
    return result;
  }
  int cap = 0;
  if (const uint8_t* t = TextField(s, step, cap)) {
    // The buffer serves all text inputs, so it is emptied before the present text is copied in.
    std::memset(s.buf, 0, sizeof s.buf);
    StrFromView(s.buf, cap, StrView(t).substr(0, size_t(cap)));
    EditPrompt(6455);
    CallGetString(s.buf, int16_t(cap), s.str, result);
    return result;
  }
  return kResultDone;
}

// ---- Keys of the menus ------------------------------------------------------------------

// A key no menu takes goes to the global keys and comes back to its menu.
void Escape(TWallDimState& s, int16_t key) {
  // Must be called while step is still the menu's own, since that is where the global key returns.
  // The key handlers leave right after it, without storing the settings.
  s.escReturn = s.step;
  s.escKey = key;
  s.step = kStEscape;
}

void KeyMain(TWallDimState& s, int16_t key) {
  TWallDimBlock1& b1 = s.set.b1;
  TWallDimBlock3& b3 = s.set.b3;
  switch (key) {
    case kF4: Set(b1.parallel, true); break;
    // A direction of its own goes together with a line placed by hand, so this key turns both on.
    // The place-by-hand key keeps the rule from the other side: switching it off makes the
    // dimension parallel again.
    case kF5:
      Set(b1.parallel, false);
      Set(b1.byHand, true);
      s.step = kStDir;
      break;
    case kF7: WallDimFlipRow(s.set, 0); break;
    case kF8: WallDimFlipRow(s.set, 1); break;
    case kF9: WallDimFlipRow(s.set, 2); break;
    case kF10: Flip(b3.secondForm); break;
    case kS2:
      Flip(b1.byHand);
      if (!On(b1.byHand)) Set(b1.parallel, true);
      break;
    case kS3: Flip(b3.optionSwitch); break;
    // With the switch off the key does nothing, and it is not passed to the global keys either.
    case kS4:
      if (On(b3.optionSwitch)) s.step = kStOptions;
      break;
    case kS5: s.step = kStText; break;
    case kS6: s.step = kStMark; break;
    case kS7: s.step = kStExt; break;
    case kS8: s.step = kStRows; break;
    case kS9: s.step = kStEdit; break;
    case kKeyExit: s.step = kStDone; break;
    default: Escape(s, key); return;
  }
  Store(s);
}

void KeyDir(TWallDimState& s, int16_t key) {
  switch (key) {
    case kF1: s.set.b1.dirKind = 0; break;
    case kF2: s.set.b1.dirKind = 1; break;
    case kF3:
      // The kind is set to the fixed angle before the angle is asked for. The input then returns
      // to this menu.
      s.set.b1.dirKind = 2;
      s.step = kStDirAngle;
      break;
    case kKeyExit: s.step = kStMain; break;
    default: Escape(s, key); return;
  }
  Store(s);
}

void KeyOptions(TWallDimState& s, int16_t key) {
  if (key >= kF1 && key <= kF3) {
    // Flips one bit and leaves the others: F2 gives a shift of 2, so it toggles the value 4.
    s.set.b1.options = int16_t(s.set.b1.options ^ (1 << (key - kF1 + 1)));
  } else if (key == kKeyExit) {
    s.step = kStMain;
  } else {
    Escape(s, key);
    return;
  }
  Store(s);
}

void KeyText(TWallDimState& s, int16_t key) {
  switch (key) {
    case kF6: s.step = kStUnit; break;
    case kF7: s.step = kStNames; break;
    case kF9: s.step = kStTextOffset; break;
    case kS2: s.step = kStTextColour; break;
    case kS5: EditInfo(6997); break;  // the text style form is not in this build
    case kKeyExit: s.step = kStMain; break;
    default: Escape(s, key); return;
  }
  Store(s);
}

void KeyUnit(TWallDimState& s, int16_t key) {
  // While the switch is off the text and colour keys are not in the menu, so they count as foreign
  // keys and go to the global ones.
  const bool on = On(s.set.b1.unitSwitch);
  if (key == kF1) {
    Flip(s.set.b1.unitSwitch);
  } else if (key == kF3 && on) {
    s.step = kStUnitText;
  } else if (key == kS2 && on) {
    s.step = kStUnitColour;
  } else if (key == kKeyExit) {
    s.step = kStText;
  } else {
    Escape(s, key);
    return;
  }
  Store(s);
}

void KeyNames(TWallDimState& s, int16_t key) {
  const bool on = On(s.set.b3.nameSwitch);
  if (key == kF1) {
    Flip(s.set.b3.nameSwitch);
  } else if (key >= kF3 && key <= kF10 && on) {
    // F3 leads to the first name and F10 to the eighth. F5, for example, gives step 112 + 2 = 114.
    s.step = int16_t(kStName1 + (key - kF3));
  } else if (key == kS2 && on) {
    s.step = kStNameColour;
  } else if (key == kKeyExit) {
    s.step = kStText;
  } else {
    Escape(s, key);
    return;
  }
  Store(s);
}

void KeyMark(TWallDimState& s, int16_t key) {
  TDimSettings d = DimSettingsGet();
  if (key >= kF1 && key <= kF3) {
    // The mark kind belongs to the dimension settings and is put there at once, while the variant
    // below lives in the command's own blocks and is saved by Store.
    d.markKind = int16_t(key - kF1);
    DimSettingsPut(d);
  } else if (key == kF4) {
    s.set.b1.markVariant = s.set.b1.markVariant == 4 ? 0 : 4;
  } else if (key == kF5) {
    s.step = kStMarkSize;
  } else if (key == kF6 && d.markKind == 0) {
    s.step = kStArrowRatio;
  } else if (key == kF6 && d.markKind == 1) {
    s.step = kStTickWeight;
  } else if (key == kF10) {
    s.step = kStMarkColour;
  } else if (key == kKeyExit) {
    s.step = kStMain;
  } else if (key != kF6) {
    Escape(s, key);
    return;
  }
  Store(s);
}

void KeyExt(TWallDimState& s, int16_t key) {
  TWallDimBlock1& b1 = s.set.b1;
  // The switch pair and the offset apply to kind 2 alone, the same condition under which MenuExt
  // shows their keys.
  const bool two = b1.extKind == 2;
  if (key == kF2) {
    b1.extKind = 0;
  } else if (key == kF3) {
    b1.extKind = 2;
  } else if ((key == kF4 || key == kF5) && two) {
    Set(b1.extSwitch, key == kF4);
  } else if (key == kF6) {
    s.step = kStExtBeyond;
  } else if (key == kF7 && two) {
    s.step = kStExtOffset;
  } else if (key == kKeyExit) {
    s.step = kStMain;
  } else {
    Escape(s, key);
    return;
  }
  Store(s);
}

void KeyRows(TWallDimState& s, int16_t key) {
  uint8_t* o = s.set.b3.rowOption;
  switch (key) {
    case kF1:
    case kF2:
    case kF3: s.step = int16_t(kStDist1 + (key - kF1)); break;
    case kF5:
    case kF6:
    case kF7: Flip(o[key - kF5]); break;
    case kF9: Set(o[3], true); break;
    case kF10: Set(o[3], false); break;
    case kS1: Set(o[4], true); break;
    case kS2: Set(o[4], false); break;
    case kS4: s.step = kStOvershoot; break;
    case kKeyExit: s.step = kStMain; break;
    default: Escape(s, key); return;
  }
  Store(s);
}

// ---- Points ------------------------------------------------------------------------------

void PointMain(TWallDimState& s, const TVec3& p) {
  // The order decides what a point means: a wall comes first, then the place of the line if walls
  // are being collected, and an existing dimension last. A line point that hits a wall therefore
  // adds this wall to the collection.
  TEntRec wall{};
  if (WallPickAt(p, wall)) {
    s.ent = wall;
    if (!On(s.set.b1.byHand)) {
      s.count = 1, s.index = 1;
      if (WallDimRange(wall, p, s.walls[0])) {
        // Clearing the flag before WallDimCreate makes it use the settings' direction and distance
        // 0.
        s.lineSet = 0;
        WallDimCreate(s);
      }
    } else if (wall.wall.Bound.IsArc) {
      // During a collection the step is the line drag, and noting that would send the command back
      // into the drag. The step noted at the first wall is kept instead.
      if (!s.collecting) s.collectReturn = s.step;
      HighlightClearAll(true, true);
      // An arc wall cannot share a straight line, so a collection in progress is dropped and the
      // arc is dimensioned alone.
      s.collecting = 0;
      s.count = 1, s.index = 1;
      if (WallDimRange(wall, p, s.walls[0])) {
        s.line1 = TVec3{wall.wall.Bound.Nx, wall.wall.Bound.Ny, wall.wall.Bound.Base};
        s.step = kStArcNew;
      }
    } else {
      // A wall has to fit a direction that is already settled: that of the line during a
      // collection, or the chosen one when not parallel. The first wall of a parallel dimension
      // sets the direction itself, so none is given as binding.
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
          // The flag was raised before the range was known, so it is taken back here. Left on, the
          // next point would count as the place of a line that does not exist.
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
    // Places the line first, because WallDimCreate reads the point and the direction from the
    // state. The highlights go last, after the step has left the drag.
    WallDimDirLine(s, p);
    WallDimCreate(s);
    s.step = s.collectReturn;
    HighlightClearAll(true, true);
    return;
  }
  TEntRec dim{};
  if (!WallDimPickAt(p, dim)) return;
  s.ent = dim;
  // Noted before the step changes to one of the drags, so that both a finished and an abandoned
  // drag return here.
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

// ---- Steps -------------------------------------------------------------------------------

bool Reloads(int16_t step) {
  for (int16_t r : kReloadSteps)
    if (r == step) return true;
  return false;
}

void StepPlace(TWallDimState& s) {
  TDimSettings d = DimSettingsGet();
  // Restored before any branch, since the dimension text size was replaced by the height of the
  // moved text for the drag. 0 means there is nothing to put back, and it is set again so that
  // Leave does not restore twice.
  if (s.placeTextSize != 0) {
    d.textSize = s.placeTextSize;
    DimSettingsPut(d);
    s.placeTextSize = 0;
  }
  DragClear();
  const TDimTextPointArgRec& r = s.textPoint;
  if (r.resultKind == 0) {
    TextPlace(s, r.point);
    s.step = kStEdit;
    return;
  }
  // With any other kind of answer the step stays as it is and Ask starts the placing again.
  if (r.resultKind != 2) return;
  TEntRec dim{};
  switch (r.key) {
    // The text stays hidden while it is turned, and the turning step leads back to the placing.
    case kF2: s.step = kStTurn; break;
    case kF5:
      if (!EditedDim(s, dim)) {
        s.moving = 0;
        s.step = kStEdit;
        break;
      }
      // The present text must be shown again before the next one is hidden, because edit remembers
      // the old mode of a single slot.
      TextRestore(s, dim);
      // Goes round the texts under the point: with three of them 1, 2, 3 and back to 1. A count of
      // 0 is replaced by 1 so that the remainder is defined.
      if (!TextChoose(s, dim, int16_t(s.edit.index % (s.edit.count > 0 ? s.edit.count : 1) + 1))) {
        s.moving = 0;
        // TextRestore left the dimension erased and TextChoose drew nothing, so it is drawn here
        // before the step returns to the edit menu.
        EditDraw(dim, 1);
        s.step = kStEdit;
      }
      break;
    case kF7:
      TextAutomatic(s);
      s.step = kStEdit;
      break;
    case kKeyExit:
      TextCancel(s);
      s.step = kStEdit;
      break;
    default: break;
  }
}

void Handle(TWallDimState& s) {
  // Loaded before the key is handled, because the handlers change single fields and then store
  // whole blocks. With an old copy they would overwrite what a global key had changed.
  if (Reloads(s.step)) WallDimSettingsLoad(s.set);
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  // Inputs are handled apart, since they do not fill the point record that the switch below relies
  // on.
  if (IsInputStep(s.step)) {
    TakeInput(s, s.step);
    s.step = MenuOfInput(s.step);
    return;
  }
  switch (s.step) {
    case kStMain:
      if (point)
        PointMain(s, s.pt.point);
      else if (s.pt.resultKind == 2)
        KeyMain(s, key);
      break;
    case kStDir: if (!point) KeyDir(s, key); break;
    case kStOptions: if (!point) KeyOptions(s, key); break;
    case kStText: if (!point) KeyText(s, key); break;
    case kStUnit: if (!point) KeyUnit(s, key); break;
    case kStNames: if (!point) KeyNames(s, key); break;
    case kStMark: if (!point) KeyMark(s, key); break;
    case kStExt: if (!point) KeyExt(s, key); break;
    case kStRows: if (!point) KeyRows(s, key); break;
    case kStLineNew:
    case kStLineOld: {
      // The drag's temporary settings must go before PointMain or WallDimRecompute uses the
      // dimension settings, and before the same step begins another drag.
      WallDimDragEnd(s);
      const TDimLinePointArgRec& r = s.linePt;
      if (r.resultKind == 2) {
        HighlightClearAll(true, true);
        s.collecting = 0;
        WallDimDragKey(s, r.key);
      } else if (r.resultKind == 0) {
        if (s.step == kStLineNew) {
          // While walls are collected, a point on a wall adds it and keeps the step, so the drag
          // starts again with the longer line. A point elsewhere makes the dimensions.
          PointMain(s, r.point);
        } else {
          WallDimDirLine(s, r.point);
          // s.ent is the dimension picked before the drag. Its group is looked up again from it.
          WallDimRecompute(s, s.ent);
          s.step = s.collectReturn;
        }
      }
      break;
    }
    case kStArcNew:
    case kStArcOld:
      DragClear();
      if (s.pt.resultKind == 2) {
        WallDimDragKey(s, key);
      } else if (point) {
        // An arc needs just the point, which gives the distance. lineAngle is not set here.
        s.lineSet = 1;
        s.linePoint = s.pt.point;
        if (s.step == kStArcNew)
          WallDimCreate(s);
        else
          WallDimRecompute(s, s.ent);
        s.step = s.collectReturn;
      }
      break;
    case kStEscape: s.step = s.escReturn; break;
    case kStEdit:
      if (point) {
        TEntRec dim{};
        if (WallDimPickAt(s.pt.point, dim)) {
          // Starts from an empty record so that nothing of a text edited earlier remains, then
          // takes the dimension and the point that TextChoose looks at.
          s.edit = TTextEdit{};
          s.edit.dim = dim.own;
          s.edit.pick = s.pt.point;
          if (TextChoose(s, dim, 1)) s.step = kStPlace;
        }
      } else if (key == kF1) {
        s.step = kStExplode;
      } else if (key == kKeyExit) {
        s.step = kStMain;
      } else if (s.pt.resultKind == 2) {
        Escape(s, key);
      }
      break;
    case kStExplode:
      // After a selection the step does not change, so further dimensions can be dissolved until
      // the exit key is pressed.
      if (s.sel.resultKind == 0)
        WallDimExplode(s.scan, DwgCurLayer());
      else if (s.sel.key == kKeyExit)
        s.step = kStEdit;
      break;
    case kStPlace: StepPlace(s); break;
    case kStTurn:
      DragClear();
      if (point) {
        const TVec3& c = s.edit.pos;
        // The angle runs from the text's insertion point to the answer. With the text at (10,10) a
        // point at (10,30) gives 90 degrees. A key in place of a point keeps the former angle.
        s.edit.angle = float(std::atan2(double(s.pt.point.y) - c.y, double(s.pt.point.x) - c.x));
      }
      s.step = kStPlace;
      break;
    case kStZone:
      if (s.zone.answer != 0) {
        s.step = kStDone;
      } else if (ZoneLyrSetCurrentCON(s.zone.zone.b)) {
        ZoneLyrsHideOthers(true);
        Str255 dim;
        ZoneGroupDIM(dim.b);
        ZoneLyrSetCurrent(dim.b);
        s.step = s.zoneReturn;
      }
      break;
    default: s.step = kStDone; break;
  }
}

int16_t Ask(TWallDimState& s) {
  int16_t result = kResultDone;
  if (IsInputStep(s.step)) return AskInput(s);
  switch (s.step) {
    case kStMain: return MenuMain(s);
    case kStDir: return MenuDir(s);
    case kStOptions: return MenuOptions(s);
    case kStText: return MenuText(s);
    case kStUnit: return MenuUnit(s);
    case kStNames: return MenuNames(s);
    case kStMark: return MenuMark(s);
    case kStExt: return MenuExt(s);
    case kStRows: return MenuRows(s);
    case kStLineNew:
    case kStLineOld:
      ClearFunctionKeys();
      SetExitKey();
      // Changes the dimension settings for the drag. Handle takes this back at the start of its
      // answer.
      WallDimDragBegin(s);
      EditPrompt(s.step == kStLineNew ? 6073 : 6074);
      s.linePt = TDimLinePointArgRec{};
      CallCmd316(s.line1, s.line2, s.linePt, result);
      return result;
    case kStArcNew:
    case kStArcOld:
      ClearFunctionKeys();
      // line1 holds the arc's centre in these steps, as PointMain left it.
      DragCircleCentre(s.line1, false, false, 8);
      return AskPoint(s, 6074);
    case kStEscape:
      CallGlobalEscape(s.escKey, s.esc, result);
      return result;
    case kStEdit: return MenuEdit(s);
    case kStExplode:
      ClearFunctionKeys();
      SetExitKey();
      ScanInitDefault(s.scan);
      s.sel = TSelectMsgArgRec{};
      CallSelectEntities(6520, &s.scan, s.fence, result, s.sel);
      return result;
    case kStPlace: {
      ClearFunctionKeys();
      Key(2, 6578);
      // The key for the next text is offered only if several texts lie under the picked point.
      if (s.edit.count > 1) Key(5, 6579);
      Key(7, 6584);
      SetExitKey();
      EditPrompt(6582);
      KernelGlobals->RefPoint = s.edit.pos;
      KernelGlobals->RefPointValid = 1;
      DragState().DragBase = s.edit.pos;
      TDimSettings d = DimSettingsGet();
      // Keeps the true dimension text size and sets the height of the moved text for the drag.
      // StepPlace or Leave puts it back, whichever comes first.
      s.placeTextSize = d.textSize;
      d.textSize = s.edit.height;
      DimSettingsPut(d);
      s.textPoint = TDimTextPointArgRec{};
      CallCmd315(s.edit.width, s.edit.angle, s.textPoint, result);
      return result;
    }
    case kStTurn: {
      ClearFunctionKeys();
      const TVec3& c = s.edit.pos;
      // The box starts at the insertion point, which is also the centre of the turning, and has
      // the width and height of the text.
      DragRectRotated(c, c, TVec3{c.x + s.edit.width, c.y + s.edit.height, c.z}, Dwg()->pen.color);
      return AskPoint(s, 6581);
    }
    case kStZone:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(3105);
      s.zone = TZoneArgRec{};
      s.zone.flag = 1;
      ZoneGroupDIM(s.zone.group.b);
      CallZoneCmd(s.zone, result);
      return result;
    default: return kResultDone;
  }
}

void Enter(TWallDimState& s) {
  s.placeTextSize = 0;
  s.moving = 0;
  s.step = kStMain;
  s.scale = 1;
  // Without a current zone there is no layer to draw on, so the zone is asked for first and the
  // main menu follows from zoneReturn.
  if (ZoneLyrSetCurrentCON(ShortStr<1>().b)) {
    Str255 dim;
    ZoneGroupDIM(dim.b);
    ZoneLyrSetCurrent(dim.b);
  } else {
    s.zoneReturn = kStMain;
    s.step = kStZone;
  }
  TDimSettings d = DimSettingsGet();
  // A text aspect of practically zero would give texts without width, so it is replaced by 1 in
  // the dimension settings.
  if (d.textAspect < 1e-6f) {
    d.textAspect = 1.0f;
    DimSettingsPut(d);
  }
  // t refers to the live settings and not to a copy, so they must be saved in s.text before the
  // lines below change them.
  TTextParamSet& t = DwgTextParams(0);
  s.text = t;
  s.textAngle = DwgTextAngle();
  s.height = KernelGlobals->CurHite;
  s.lineType = Dwg()->pen.linetype;
  s.unitSystem = KernelGlobals->UnitFormat;
  t.size = d.textSize;
  DwgTextAngle() = 0;
  t.weight = 1;
  t.slant = 0;
  t.aspect = 1.0f;
  KernelGlobals->CurHite = KernelGlobals->CurBase;
  WallDimSettingsLoad(s.set);
  // Both fields are set at each start, whatever was stored before.
  s.set.b1.textMode = 0;
  s.set.b1.extOptions = 96;
  Store(s);  // the steps read the blocks again
  s.lineSet = 0;
  s.collecting = 0;
}

void Leave(TWallDimState& s) {
  // Put back before TextCancel, which redraws the dimension and should find the proper settings.
  if (s.placeTextSize != 0) {
    TDimSettings d = DimSettingsGet();
    d.textSize = s.placeTextSize;
    DimSettingsPut(d);
    s.placeTextSize = 0;
  }
  if (s.moving) TextCancel(s);
  HighlightClearAll(true, true);
  DragClear();
  Store(s);
  DwgTextParams(0) = s.text;
  DwgTextAngle() = s.textAngle;
  KernelGlobals->CurHite = s.height;
  Dwg()->pen.linetype = s.lineType;
  KernelGlobals->UnitFormat = s.unitSystem;
  // Marks the state as finished, so that a later leave call finds kStDone and does not restore the
  // settings a second time.
  s.step = kStDone;
}

}  // namespace

int16_t CmdWallDim(uint8_t mode, void* state, void*) {
  // Answered before the state is touched, as the query just wants to know how much memory to
  // provide.
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TWallDimState));
  auto& s = StateOf<TWallDimState>(state);
  // Without a drawing the command ends at once. Both entering and leaving read and write the
  // drawing's settings.
  if (!Dwg() || !CurDwgFile() || !KernelGlobals) return kResultDone;
  if (mode == kModeEnter) {
    s = TWallDimState{};
    Enter(s);
  } else if (mode == kModeLeave) {
    // A command that already finished by itself has restored everything, so this covers the case
    // of being ended from outside.
    if (s.step != kStDone) Leave(s);
    return kResultDone;
  } else {
    // Any other mode brings the answer to the question that Ask put last. The step still names
    // that question.
    Handle(s);
  }
  // Steps that need no input go on at once.
  for (int guard = 0; guard < 8; ++guard) {
    if (s.step == kStDone) {
      Leave(s);
      return kResultDone;
    }
    if (s.step == kStTextStyle) {
      s.step = kStText;
      continue;
    }
    break;
  }
  // Puts the question for the step that is now current and passes its result on. The answer is
  // handled in the next call.
  return Ask(s);
}

void RegisterWallDimCommand() { RegisterCommand(1123, OnHeap<CmdWallDim>); }
