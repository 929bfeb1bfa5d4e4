// Holes of polylines: the routines that find, add, delete and release inner
// polylines, and command 20 that works them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyedit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plinecross.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

namespace {
// Stored along with the mode. PlineHoleModeGet takes a block with another version for mode 0, so
// raise it when the stored layout changes.
constexpr uint8_t kHoleModeVersion = 1;
// Selection set 9 holds the picked polyline from one step to the next. The steps read the polyline
// back from it instead of relying on the record in the state.
constexpr int16_t kHostSet = 9;
constexpr int16_t kMsgHostLost = 1602, kMsgNoPline = 5861, kMsgNoHole = 5870, kMsgHasHoles = 5867;
constexpr int16_t kMsgHolesAdded = 5862, kMsgOneHole = 5863, kMsgDeleted = 5864, kMsgReleased = 5865;
constexpr int16_t kMsgClosed = 5866, kMsgNoFit = 6519;
constexpr int16_t kMenuHoles = 4385, kMenuMode = 1079;
constexpr int16_t kLabelAdd = 5858, kLabelDelete = 5859, kLabelRelease = 5860, kLabelView = 4377, kLabelExit = 3480;
constexpr int16_t kUndoDelete = 4481, kUndoRelease = 4482;
constexpr int16_t kPromptPick = 5887, kPromptSelect = -434, kPromptDelete = 5310, kPromptRelease = 5311;
constexpr int16_t kKeyView = 348, kKeyExit = 349;
// Cap on the steps of a list walk: 65536 links, after which the walk ends even if damaged links
// form a ring.
constexpr int kListGuard = 1 << 16;

float PickDistance() { return PickApertureLength(ScanPickAperture()); }
}  // namespace

// ---- The hole mode ---------------------------------------------------------------------

int16_t PlineHoleModeGet() {
  int16_t mode = 0;
  uint8_t version = 0;
  if (!IdBlockGet(kHoleModeBlock, &mode, int(sizeof mode), version) || version != kHoleModeVersion || mode < 0 ||
      mode > 2)
    mode = 0;
  return mode;
}

void PlineHoleModePut(int16_t mode) { IdBlockPut(kHoleModeBlock, &mode, int(sizeof mode), kHoleModeVersion); }

// ---- Routines ------------------------------------------------------------------------

bool SelSetSingleEnt(int16_t n, TEntRec& e) {
  if (SelSetCount(n) != 1) return false;
  TSelSetIter it{};
  const TLglAddr at = SelSetFirst(n, it);
  return !IsNil(at) && EntGet(e, at);
}

// Walks the vertices of the parent's inner polylines and keeps the hole whose segment lies nearest
// to the point. The outline is not looked at. When false is returned, hole has not been written.
bool PlineHoleNearest(const TEntRec& parent, TEntRec& hole, const TVec3& point) {
  if (parent.kind != VXEntPln) return false;
  const float pick = PickDistance();
  // The limit is squared, as PolyvertDistance is compared with it directly: an aperture of 3
  // admits values below 9. Without an aperture the limit is so large that in practice the nearest
  // hole is taken at any distance.
  float best = pick > 0 ? pick * pick : 1e30f;
  bool found = false;
  TEntRec h{};
  int guard = 0;
  for (TLglAddr at = parent.pln.firstHole; !IsNil(at) && guard++ < kListGuard; at = h.next) {
    if (!PlineGetFrom(h, at, parent.file)) break;
    TPolyvertRec v{};
    int vg = 0;
    for (TLglAddr va = h.pln.firstVert; !IsNil(va) && vg++ < kListGuard; va = v.next) {
      if (!PolyvertGetFrom(v, va, h.pln.firstVert, parent.file)) break;
      const float d = PolyvertDistance(v, point);
      // best carries on from hole to hole, so the result is the nearest of them all. On equal
      // distances the one found first stays.
      if (d < best) {
        best = d;
        hole = h;
        found = true;
      }
    }
  }
  return found;
}

// Deletes the hole together with its place in the parent's list. The parent is erased here and not
// drawn again, so the caller has to draw it, as WorkHole does through PlineMeasureLabelsRefresh.
// The change must be noted for undo before PlineDelete alters the stored data.
void PlineHoleRemove(TEntRec& parent, TEntRec& hole, bool undo) {
  EditDraw(parent, 0);
  if (undo) UndoNoteChanged(parent);
  PlineDelete(parent, hole);
  EntUpdate(parent);
  EntGet(parent, parent.own);
}

// Turns a hole into a polyline of its own, with the parent's pen, layer and levels. The new
// polyline is completed first, and the hole is deleted from the parent only afterwards, because
// its vertices and attributes are the source of the copies. False means that the new entity could
// not be added, and the hole then stays where it is.
bool PlineHoleRelease(TEntRec& parent, TEntRec& hole, bool undo, int16_t set, bool addToSet) {
  // The parent is erased only when it has attributes. WorkHole takes the same condition before the
  // call and passes it on as the draw flag, so that the parent comes back on the screen exactly
  // when it was erased here.
  const bool attrs = !IsNil(parent.firstAtr);
  if (attrs) EditDraw(parent, 0);
  if (undo) UndoNoteChanged(parent);
  TEntRec pl;
  EntInit(pl, VXEntPln);
  PlineInitFrom(parent, pl);
  pl.pln.base = parent.pln.base;
  pl.pln.hite = parent.pln.hite;
  pl.pln.pclos = 1;
  // The record starts as a copy of the parent's properties, so the list heads are emptied here.
  // Otherwise the new polyline could point to vertices, holes and attributes that belong to the
  // parent.
  SetNil(pl.pln.firstHole);
  SetNil(pl.pln.lastHole);
  SetNil(pl.pln.firstVert);
  SetNil(pl.pln.lastVert);
  SetNil(pl.firstAtr);
  SetNil(pl.lastAtr);
  TLineAttr pen;
  EntGetProps(parent, pen);
  if (!EntAdd(pl, pen, parent.layer)) {
    ReportAddFailed();
    return false;
  }
  EntGet(pl, pl.own);
  // Copies: the undo journal gives back every entity's own storage as it was.
  PolyvertCopyList(hole.pln.firstVert, hole.pln.lastVert, pl.pln.firstVert, pl.pln.lastVert, parent.file, pl.file);
  if (!IsNil(hole.firstAtr)) AtrCopyList(parent.file, hole.firstAtr, pl.file, pl.firstAtr, pl.lastAtr);
  pl.index = hole.index;
  pl.pln.Typ = hole.pln.Typ;
  EntUpdate(pl);
  EditDraw(pl, 1);
  if (addToSet) SelSetAdd(set, pl);
  if (undo) UndoNoteAdded(pl);
  // Parent and hole are both read again before the deletion, so that it works on the list links as
  // they are stored now and not on the caller's older records.
  TEntRec h{};
  EntGet(parent, parent.own);
  if (PlineGetFrom(h, hole.own, parent.file)) PlineDelete(parent, h);
  EntUpdate(parent);
  EntGet(parent, parent.own);
  return true;
}

// Moves the selected polylines into the parent as holes and counts those taken. The parent comes
// from set 9, whatever the caller passed in. Refused members stay in the drawing and the loop goes
// on with the next. The routine notes its changes for undo but opens no step itself; AddHoles puts
// the step around it.
bool PlineHolesAddSelected(TEntRec& parent, TEntScan& scan, int16_t& count) {
  count = 0;
  bool changed = false;
  SetGaugeUsedColour(true);
  if (!SelSetSingleEnt(kHostSet, parent)) {
    EditInfo(kMsgHostLost);
    SetGaugeUsedColour(false);
    return false;
  }
  ScanAddType(scan, VXEntPln);
  // The members first: every one taken leaves the drawing.
  std::vector<TLglAddr> members;
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    if (e.kind == VXEntPln) members.push_back(at);
  }
  if (members.empty()) {
    EditInfo(kMsgHasHoles);
    SetGaugeUsedColour(false);
    return false;
  }
  EditDraw(parent, 0);
  UndoNoteChanged(parent);
  for (const TLglAddr& at : members) {
    TEntRec q{};
    // Each member is read afresh, as the address was collected before the loop began to change the
    // drawing.
    if (!EntGet(q, at) || q.kind != VXEntPln) continue;
    // The parent can be among the selected polylines and must not become its own hole.
    if (LglAddrEqual(q.own, parent.own)) continue;
    // Holes are kept one level deep: a polyline that has holes itself is refused, and it is erased
    // and drawn once to show which one was meant.
    if (!IsNil(q.pln.firstHole)) {
      EditInfo(kMsgHasHoles);
      EditDraw(q, 0);
      EditDraw(q, 1);
      continue;
    }
    // A polyline that would not lie inside the parent as a hole is refused.
    if (PlineSameAsHole(parent, q) != 0 || PlineHoleFitTest(parent, q) != 0) {
      EditInfo(kMsgNoFit);
      continue;
    }
    TEntRec hole{};
    EntInit(hole, VXEntPln);
    if (!PlineAddTo(parent, hole)) {
      ReportAddFailed();
      EntGet(parent, parent.own);
      continue;
    }
    // The hole takes copies of q's vertices and attributes, and q goes as a
    // whole, so that undo gives it back as it was.
    PolyvertCopyList(q.pln.firstVert, q.pln.lastVert, hole.pln.firstVert, hole.pln.lastVert, q.file, parent.file);
    if (!IsNil(q.firstAtr)) AtrCopyList(q.file, q.firstAtr, parent.file, hole.firstAtr, hole.lastAtr);
    hole.index = q.index;
    hole.pln.Typ = q.pln.Typ;
    hole.pln.pclos = 1;
    // The copying filled in the list ends in the record in memory only. PlinePut stores them,
    // together with the index, type and closed flag set above.
    PlinePut(hole);
    UndoNoteDeleted(q);
    EditDraw(q, 0);
    EntDelete(q);
    // The next member is tested against the parent as it is now. Of two identical polylines
    // selected together, the first becomes a hole and PlineSameAsHole then refuses the second with
    // 5.
    EntGet(parent, parent.own);
    ++count;
    changed = true;
    // The break is looked at after a member is finished, so no hole is left half moved. Holes
    // taken up to then stay, and the parent is still read, measured and drawn below.
    if (CheckUserBreak()) break;
  }
  EntGet(parent, parent.own);
  PlineMeasureLabelsRefresh(parent, true);
  SetGaugeUsedColour(false);
  return changed;
}

// ---- Tests of a hole candidate -----------------------------------------------------------

namespace {

// The segments of a closed vertex list (the last runs back to the first).
void ListSegments(TPageFile* file, const TLglAddr& first, std::vector<TPolyvertRec>& out) {
  TPolyvertRec v{};
  int guard = 0;
  for (TLglAddr a = first; !IsNil(a) && guard++ < kListGuard; a = v.next) {
    if (!PolyvertGetFrom(v, a, first, file)) break;
    v.tag = 0;  // the crossing search reads tags as marks of its own runs
    out.push_back(v);
    if (v.last) break;
  }
}

// Every loop of a polyline: the outline first, then its inner polylines.
void PlineSegmentLoops(const TEntRec& pl, std::vector<std::vector<TPolyvertRec>>& loops) {
  loops.emplace_back();
  ListSegments(pl.file, pl.pln.firstVert, loops.back());
  TEntRec h{};
  int guard = 0;
  for (TLglAddr at = pl.pln.firstHole; !IsNil(at) && guard++ < kListGuard; at = h.next) {
    if (!PlineGetFrom(h, at, pl.file)) break;
    loops.emplace_back();
    ListSegments(pl.file, h.pln.firstVert, loops.back());
  }
}

// A loop's signature: the sums of the signed square roots of its points
// (an arc's middle point counted too) and the absolute sum of its area terms.
struct TLoopSignature {
  double sx = 0, sy = 0, area = 0;
};
// Sums do not depend on which vertex comes first, and the absolute value drops the direction, so
// the same loop drawn from another corner or the other way round gives the same signature. The
// area is doubled: the square (0,0), (4,0), (4,4), (0,4) gives sx 4, sy 4 and area 32.
TLoopSignature LoopSignature(const std::vector<TPolyvertRec>& loop) {
  TLoopSignature s;
  double terms = 0;
  for (const TPolyvertRec& v : loop) {
    s.sx += SignedSqrt(v.point.x);
    s.sy += SignedSqrt(v.point.y);
    terms += double(v.point.x) * v.nextPoint.y - double(v.nextPoint.x) * v.point.y;
    if (PolyvertIsArc(v)) {
      TVec3 mid{};
      PolyvertMidPoint(v, mid);
      s.sx += SignedSqrt(mid.x);
      s.sy += SignedSqrt(mid.y);
      // Twice the circular segment's area, on the bulge's side.
      const double sweep = 4 * std::atan(double(v.bulge));
      const double chord = std::hypot(double(v.nextPoint.x) - v.point.x, double(v.nextPoint.y) - v.point.y);
      const double half = std::sin(std::fabs(sweep) / 2);
      const double r = half > 0 ? chord / 2 / half : 0;
      const double seg = r * r * (std::fabs(sweep) - std::sin(std::fabs(sweep)));
      terms += v.bulge > 0 ? seg : -seg;
    }
  }
  s.area = std::fabs(terms);
  return s;
}

// Some vertex or segment middle of the loop lies outside the polyline.
bool LoopOutside(const TEntRec& pl, const std::vector<TPolyvertRec>& loop, bool withHoles) {
  for (const TPolyvertRec& v : loop) {
    TVec3 mid{};
    PolyvertMidPoint(v, mid);
    if (PlinePointInside(pl, v.point, withHoles) < 0 || PlinePointInside(pl, mid, withHoles) < 0) return true;
  }
  return false;
}

// Two loops cross: a crossing point of two of their segments that lies at
// no segment end (within the view tolerance).
bool LoopsCross(const std::vector<TPolyvertRec>& a, const std::vector<TPolyvertRec>& b) {
  // The tolerance follows the zoom but is never more than one drawing unit: a squared scale of
  // 0.25 gives 0.5, and one of 4 gives 1.
  const float t = std::sqrt(std::min(1.0f, ViewScaleSquared()));
  for (const TPolyvertRec& u : a)
    for (const TPolyvertRec& w : b) {
      TVec3 p[2];
      const int n = PolyvertSegCrossings(u, w, p[0], p[1]);
      for (int k = 0; k < n; ++k) {
        const TVec3& c = p[k];
        if (PointsNear2D(c, u.point, t) || PointsNear2D(c, u.nextPoint, t) || PointsNear2D(c, w.point, t) ||
            PointsNear2D(c, w.nextPoint, t))
          continue;
        return true;
      }
    }
  return false;
}

}  // namespace

// Returns 0 when the candidate matches no existing hole, 5 when it repeats one, 1 or 2 when the
// room or the candidate can't be read, 3 when one of them is no polyline and 4 when the candidate
// has holes. Both records are read again from the drawing, so the caller's copies may be out of
// date.
int16_t PlineSameAsHole(const TEntRec& roomIn, const TEntRec& candIn) {
  TEntRec room{}, cand{};
  if (!EntGet(room, roomIn.own)) return 1;
  if (!EntGet(cand, candIn.own)) return 2;
  if (room.kind != VXEntPln || cand.kind != VXEntPln) return 3;
  if (!IsNil(cand.pln.firstHole)) return 4;
  if (IsNil(room.pln.firstHole)) return 0;
  std::vector<TPolyvertRec> own;
  ListSegments(cand.file, cand.pln.firstVert, own);
  const TLoopSignature c = LoopSignature(own);
  const float tol = std::sqrt(std::min(1.0f, ViewScaleSquared())) / 10;
  std::vector<std::vector<TPolyvertRec>> loops;
  PlineSegmentLoops(room, loops);
  for (size_t i = 1; i < loops.size(); ++i) {
    const TLoopSignature h = LoopSignature(loops[i]);
    // Signature areas are doubled, so a difference below 10 means that the true areas differ by
    // less than 5 square units. The point sums must agree as well, to a tenth of a unit or finer.
    if (PointsNear2D(TVec3{float(c.sx), float(c.sy), 0}, TVec3{float(h.sx), float(h.sy), 0}, tol) &&
        std::fabs(c.area - h.area) < 10)
      return 5;
  }
  return 0;
}

// Returns 0 when the candidate fits as a hole. Otherwise 1 to 3 mean unusable input, 4 that it
// lies partly outside the room or in a hole, 5 that it encloses the room, and 6 that it crosses a
// loop or encloses an existing hole.
int16_t PlineHoleFitTest(const TEntRec& roomIn, const TEntRec& candIn) {
  TEntRec room{}, cand{};
  if (!EntGet(room, roomIn.own)) return 1;
  if (!EntGet(cand, candIn.own)) return 2;
  if (room.kind != VXEntPln || cand.kind != VXEntPln) return 3;
  std::vector<std::vector<TPolyvertRec>> roomLoops;
  PlineSegmentLoops(room, roomLoops);
  std::vector<TPolyvertRec> own;
  ListSegments(cand.file, cand.pln.firstVert, own);
  // Both loops must have segments, because LoopOutside finds nothing outside for an empty one and
  // the tests below would draw the wrong conclusion.
  if (own.empty() || roomLoops[0].empty()) return 2;
  // The inside tests need a closed outline, but the candidate may still be open. A copy is closed
  // for them and the stored polyline stays untouched.
  TEntRec closedCand = cand;
  closedCand.pln.pclos = 1;
  SetNil(closedCand.pln.firstHole);
  // The candidate encloses the room: no part of the room's outline outside it.
  if (!LoopOutside(closedCand, roomLoops[0], false)) return 5;
  // Part of the candidate outside the room, or inside one of its holes.
  if (LoopOutside(room, own, true)) return 4;
  // The point tests look at vertices and segment middles only. A narrow corner of the room can cut
  // through a segment between those points, and this search finds it.
  for (const auto& loop : roomLoops)
    if (LoopsCross(own, loop)) return 6;
  // An existing hole inside the candidate would be counted twice.
  for (size_t i = 1; i < roomLoops.size(); ++i)
    if (!roomLoops[i].empty() && !LoopOutside(closedCand, roomLoops[i], false)) return 6;
  return 0;
}

// Area and length are taken net of sign, as the direction of the outline can make them negative.
// The labels change only if both could be measured. The polyline is read again afterwards in
// either case, so pl is current when the routine returns.
void PlineMeasureLabelsRefresh(TEntRec& pl, bool draw) {
  float area = 0, length = 0;
  if (PlineArea(pl, area, true) && PlineLength(pl, length, true)) RoomLabelsRefresh(pl, std::fabs(length), std::fabs(area));
  EntGet(pl, pl.own);
  if (draw) EditDraw(pl, 1);
}

// Silent for a count of zero, since the reasons for refusing were already shown one by one.
void HoleCountInfo(int16_t count) {
  if (count == 1) EditInfo(kMsgOneHole);
  else if (count > 1) EditInfoText(std::to_string(count) + EditMsg(kMsgHolesAdded));
}

// ---- Command 20 ---------------------------------------------------------------------------

namespace {

// SetUp asks for the input of the current step, and Step then works on the answer and chooses the
// next step. Both switch on the same value, so a new step needs a case in each.
enum : int16_t { kStEnd = 0, kStPick = 1, kStAdd = 2, kStView = 3, kStHole = 4 };

// Everything that must outlast a wait for input lives here: the select and point records are
// filled while the user answers and read by Step afterwards.
struct THolesState {
  int16_t step, savedStep;
  TEntRec pline;
  TEntRec hole;
  TEntScan scan;
  TVec3 fence[36];
  TVec3 point;
  uint8_t savedHatch;
  int16_t count;
  TPointArgRec pt;
  TSelectMsgArgRec select;
  int16_t result;
};

void ModeMenu(const THolesState& s) {
  const int16_t mode = PlineHoleModeGet();
  ClearFunctionKeys();
  SetMenuTitleMsg(kMenuMode);
  SetToggleKeyMsg(8, kLabelAdd, mode == 0, true);
  SetToggleKeyMsg(9, kLabelDelete, mode == 1, true);
  SetToggleKeyMsg(10, kLabelRelease, mode == 2, true);
  SetFunctionKeyMsg(19, kLabelView, true);
  SetFunctionKeyMsg(20, kLabelExit, true);
  if (s.step != kStAdd) RedrawFunctionKeys();
  SetMenuTitleMsg(kMenuHoles);
}

void HostHighlightOff() {
  TEntRec host{};
  if (SelSetSingleEnt(kHostSet, host)) EntHighlight(false, host, true, true);
}

// A mode key stores the new mode and moves to the step that serves it: adding needs a selection,
// deleting and releasing need a point. The key of the current mode changes nothing, and the same
// step asks again.
void HolesKey(THolesState& s, int16_t key) {
  const int16_t mode = PlineHoleModeGet();
  switch (key) {
    case kKeyF8:
      if (mode != 0) PlineHoleModePut(0), s.step = kStAdd;
      break;
    case kKeyF9:
      if (mode != 1) PlineHoleModePut(1), s.step = kStHole;
      break;
    case kKeyF10:
      if (mode != 2) PlineHoleModePut(2), s.step = kStHole;
      break;
    case kKeyView:
      // View is an excursion: the present step is remembered and Step goes back to it when the
      // view command is done.
      s.savedStep = s.step;
      s.step = kStView;
      break;
    case kKeyExit:
      HostHighlightOff();
      // The exit key here leads back to picking another polyline. It takes the exit key in the
      // pick step to end the command.
      s.step = kStPick;
      break;
    default: break;
  }
}

// Leaves the step unchanged when nothing is hit or the set can't take the polyline, so the user is
// asked again.
void PickPolyline(THolesState& s) {
  s.point = s.pt.point;
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, VXEntPln);
  TEntRec pl{};
  if (!EntPick(pl, s.point, scan, false, false)) {
    SignalAlert(4);
    EditInfo(kMsgNoPline);
    return;
  }
  // Holes need a closed outline, so an open polyline is closed on the spot. That is an undo step
  // of its own, separate from the work on holes that follows.
  if (!pl.pln.pclos) {
    UndoBeginStep();
    EntGet(pl, pl.own);
    UndoNoteChanged(pl);
    EditDraw(pl, 0);
    pl.pln.pclos = 1;
    EntUpdate(pl);
    EditDraw(pl, 1);
    UndoEndStep(kMenuHoles);
    EditInfo(kMsgClosed);
  }
  s.pline = pl;
  EntHighlight(true, pl, true, true);
  SelSetClear(kHostSet);
  if (!SelSetAdd(kHostSet, pl)) {
    ReportAddFailed();
    return;
  }
  const int16_t mode = PlineHoleModeGet();
  s.step = mode == 1 || mode == 2 ? kStHole : kStAdd;
}

void AddHoles(THolesState& s) {
  UndoBeginStep();
  ScanUsableLayersOnly(s.scan);
  if (PlineHolesAddSelected(s.pline, s.scan, s.count) && s.count > 0) HoleCountInfo(s.count);
  UndoEndStep(kLabelAdd);
  TEntRec host{};
  if (SelSetSingleEnt(kHostSet, host)) EntHighlight(true, host, true, false);
}

// Reads the polyline from set 9 first, so that the search runs over the holes it has now. The step
// stays the same, and further holes can be picked one after the other.
void WorkHole(THolesState& s) {
  s.point = s.pt.point;
  if (!SelSetSingleEnt(kHostSet, s.pline)) {
    EditInfo(kMsgHostLost);
    return;
  }
  if (!PlineHoleNearest(s.pline, s.hole, s.point)) {
    SignalAlert(4);
    EditInfo(kMsgNoHole);
    return;
  }
  if (PlineHoleModeGet() == 1) {
    UndoBeginStep();
    PlineHoleRemove(s.pline, s.hole, true);
    PlineMeasureLabelsRefresh(s.pline, true);
    UndoEndStep(kUndoDelete);
    EditInfo(kMsgDeleted);
  } else {
    UndoBeginStep();
    const bool attrs = !IsNil(s.pline.firstAtr);
    const bool released = PlineHoleRelease(s.pline, s.hole, true, 0, false);
    PlineMeasureLabelsRefresh(s.pline, attrs);
    UndoEndStep(kUndoRelease);
    if (released) EditInfo(kMsgReleased);
  }
  EntHighlight(true, s.pline, true, false);
}

int16_t AskPoint(THolesState& s) {
  // The record is emptied so that a key or point from the previous question can't be taken for the
  // new answer.
  s.pt = TPointArgRec{};
  CallGetPoint(5, s.pt, s.result);
  return s.result;
}

int16_t SetUp(THolesState& s) {
  switch (s.step) {
    case kStPick:
      SelSetClear(kHostSet);
      HighlightClearAll(true, true);
      ClearFunctionKeys();
      SetFunctionKeyMsg(19, kLabelView, true);
      SetExitKey();
      SetMenuTitleMsg(kMenuHoles);
      EditPrompt(kPromptPick);
      return AskPoint(s);
    case kStAdd:
      ModeMenu(s);
      // Hatches are switched off while the user selects. Step puts the saved value back before it
      // handles the answer, so the value saved here is the user's own each time this step is
      // entered again.
      s.savedHatch = Dwg()->hatchDisplay;
      Dwg()->hatchDisplay = 0;
      s.select = TSelectMsgArgRec{};
      ScanInitDefault(s.scan);
      CallSelectEntities(kPromptSelect, &s.scan, s.fence, s.result, s.select);
      s.select.option[0] = 1;  // keys come back to this command
      return s.result;
    case kStView:
      // When the view command can't run, the remembered step is set up at once. That step is never
      // the view step itself, so this goes one level deep.
      if (!CommandBuilt(kCmdView)) {
        ShowCommandUnavailable(kCmdView);
        s.step = s.savedStep;
        return SetUp(s);
      }
      CallCmd1001(s.result);
      return s.result;
    case kStHole:
      ModeMenu(s);
      EditPrompt(PlineHoleModeGet() == 1 ? kPromptDelete : kPromptRelease);
      return AskPoint(s);
    default:
      // Reached when Step has chosen the end: the hatch display, set 9 and the highlighting are
      // put back before the command reports that it is done.
      Dwg()->hatchDisplay = s.savedHatch;
      SelSetClear(kHostSet);
      HighlightClearAll(true, true);
      s.step = kStEnd;
      return kResultDone;
  }
}

void Step(THolesState& s) {
  switch (s.step) {
    case kStPick:
      if (s.pt.resultKind == 0) PickPolyline(s);
      else if (s.pt.keyCode == kKeyView) s.savedStep = kStPick, s.step = kStView;
      else if (s.pt.keyCode == kKeyExit) s.step = kStEnd;
      break;
    case kStAdd:
      Dwg()->hatchDisplay = s.savedHatch;
      if (s.select.resultKind == 0) AddHoles(s);
      else HolesKey(s, s.select.key);
      break;
    case kStView: s.step = s.savedStep; break;
    case kStHole:
      if (s.pt.resultKind == 0) WorkHole(s);
      else HolesKey(s, s.pt.keyCode);
      break;
    default: s.step = kStEnd; break;
  }
}

}  // namespace

int16_t CmdPlineHoles(uint8_t mode, void* state, void*) {
  // Leaving needs no drawing; the hatch display it changed is put back.
  static constexpr TCmdSteps<THolesState> kSteps{[](THolesState& s) {
                                                   s.step = kStPick;
                                                   // Saved at the start as well, because the end of the
                                                   // command writes savedHatch back even if the add
                                                   // step was never entered.
                                                   s.savedHatch = Dwg()->hatchDisplay;
                                                 },
                                                 Step, SetUp,
                                                 [](THolesState& s) {
                                                   if (s.step != kStEnd && Dwg()) Dwg()->hatchDisplay = s.savedHatch;
                                                   s.step = kStEnd;
                                                 },
                                                 [] { return Dwg() && CurDwgFile(); }, true};
  return RunCmdSteps(kSteps, mode, state);
}
