// Erase (566) and partial erase (581).
#include "commands/edit2d/transform/erasecmds.h"

#include <cmath>
#include <new>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/hoststep.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/editorvariant.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dwglink.h"
#include "kernel/base/globals.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {
// Deletes whole selections or cuts a piece out of one entity. The erase command measures the area
// of set 8, deletes the set and redraws what lay under it; F9 calls the partial erase as a
// sub-command. That one keeps the picked entity in set 15 while it asks for two cut points and,
// for curves, a third point, then reads the entity again and cuts it in one undo step. The
// geometry helpers shorten, open or split by kind, and a split makes its second piece before the
// source changes. In the editor build the erase step shared with the host also decides whether
// Exit ends a command.
constexpr float kTwoPi = float(2 * std::numbers::pi);
constexpr int16_t kSetPrivate = 15;
constexpr int16_t kMsgEraseLabel = 3403;
constexpr int16_t kMsgNoRoom = 5041;

// The angle comes from atan2 and may be negative, so callers bring it into range before comparing.
float Dir(const TVec3& c, const TVec3& p) { return std::atan2(p.y - c.y, p.x - c.x); }

void Redraw(TEntRec& e) { EditDraw(e, 1); }

// A copy of the entity on its own layer, given its geometry by `shape`, made
// before the source changes; false (nothing made) when it cannot be had.
template <typename F>
bool SecondPiece(const TEntRec& e, TEntRec& copy, F shape) {
  if (!EntCopy(e, copy, 0)) return false;
  shape(copy);
  if (!EntUpdate(copy)) {
    EntDelete(copy);
    return false;
  }
  return true;
}

// The source as stored now: making the copy may have changed its links.
void Reread(TEntRec& e) {
  TEntRec fresh{};
  if (EntGet(fresh, e.own)) e = fresh;
}

// The copy joins the source's group behind it and is noted as added.
void SecondPieceLink(TEntRec& copy, TEntRec& source) {
  EntInheritCadid(copy, source);
  EntAddToGroup(copy, source);
  UndoNoteAdded(copy);
  HostEntityChanged(copy, true);  // a copy carries no mirror link
  Redraw(copy);
}

// The caller has already drawn the entity off, so it is drawn again here. The fixed false lets a
// caller return this call directly.
bool SplitFailed(TEntRec& e) {
  EditInfo(kMsgNoRoom);
  Redraw(e);
  return false;
}

// Both cut points are dropped onto the line first, so they need not be picked exactly on it. With
// neither foot inside the segment, the entity stays as it is and the result is still true.
bool PartialEraseLine(TEntRec& e, TVec3 c1, TVec3 c2) {
  const TVec3 E1 = e.lin.pt1, E2 = e.lin.pt2;
  PerpFootInPlace(c1, E1, E2);
  PerpFootInPlace(c2, E1, E2);
  const int16_t c = ClassifyPointOnSegment(E1, E2, c1);
  const int16_t b = ClassifyPointOnSegment(E1, E2, c2);
  if (c != 0 && b != 0) return true;
  const bool is3D = e.kind == 8;
  // The feet are found in the plan, so z is set separately. A 3D line gets it by interpolation
  // along the original segment; in a plain line the z values of pt1 and pt2 belong to their place
  // in the record, so a new first point takes E1.z and a new second point E2.z.
  auto fixZ = [&](TVec3& p, float z) {
    if (is3D) LineInterpolateZ(E1, E2, p);
    else p.z = z;
  };
  EditDraw(e, 0);
  if (c != 0 || b != 0) {
    UndoNoteChanged(e);
    TVec3 a = E1, z = E2;
    // Class 2 lies on the pt2 side and class 1 on the pt1 side; the piece towards the outside cut
    // goes. On a line from 0 to 100 with cuts at 120 and 70, the part from 0 to 70 stays.
    if (std::abs(c) == 2) z = c2;
    else if (std::abs(c) == 1) a = c2;
    else if (std::abs(b) == 2) z = c1;
    else a = c1;
    fixZ(a, E1.z);
    fixZ(z, E2.z);
    e.lin.pt1 = a;
    e.lin.pt2 = z;
    StoreChangedEnt(e);
    Redraw(e);
    return true;
  }
  // N is the cut nearer to pt1 and F the farther one, whatever the picking order. Cuts at 70 and
  // 30 on a line from 0 to 100 leave 0 to 30 in the source and 70 to 100 in the copy.
  TVec3 N = c1, F = c2;
  if (DistanceSquared2D(c2, E1) < DistanceSquared2D(c1, E1)) {
    N = c2;
    F = c1;
  }
  fixZ(N, E2.z);
  fixZ(F, E1.z);
  // Noted before the copy is made, with the links it has now; a failed copy
  // leaves the entity as the note holds it.
  UndoNoteChanged(e);
  TEntRec copy{};
  if (!SecondPiece(e, copy, [&](TEntRec& r) {
        r.lin.pt1 = F;
        r.lin.pt2 = E2;
      }))
    return SplitFailed(e);
  // The re-read replaces the whole record, so the shortened geometry must be set after it.
  Reread(e);
  e.lin.pt1 = E1;
  e.lin.pt2 = N;
  StoreChangedEnt(e);
  SecondPieceLink(copy, e);
  Redraw(e);
  return true;
}

// Directions c1, c2 of the removed piece (counter-clockwise, containing the
// third point's direction a3).
void RemovedPiece(float& c1, float& c2, float a3) {
  // Two cuts bound two pieces of a curve; the third point tells which one goes. In degrees, cuts
  // 10 and 350 with a third point at 0 are swapped to 350 and 10, and the end is raised to 370 so
  // that it does not lie below the start.
  if (!BetweenAngle(a3, c1, c2)) std::swap(c1, c2);
  while (c2 < c1) c2 += kTwoPi;
}

bool PartialEraseCircle(TEntRec& e, const TVec3& p1, const TVec3& p2, const TVec3& p3) {
  float a1 = Dir(e.arc.Center, p1), a2 = Dir(e.arc.Center, p2);
  const float a3 = Dir(e.arc.Center, p3);
  while (a1 < 0) a1 += kTwoPi;
  while (a2 < 0) a2 += kTwoPi;
  RemovedPiece(a1, a2, a3);
  EditDraw(e, 0);
  // The entity changes its kind, so undo gets a deletion of the circle and an addition of the arc.
  // The first note must therefore come before kind is overwritten.
  UndoNoteDeleted(e);
  e.kind = 4;
  // What stays runs from the end of the removed piece round to its start: removing 30 to 90
  // degrees leaves an arc from 90 to 390.
  e.arc.Startang = a2;
  e.arc.Endang = a1;
  ArcAnglesNormalize(e.arc.Startang, e.arc.Endang);
  StoreChangedEnt(e);
  UndoNoteAdded(e);
  Redraw(e);
  return true;
}

// The arc rules on a pair of start and end angles; `copyWith` makes the
// second piece (start, end) before the pair changes.
template <typename MakeCopy>
bool CutAngles(TEntRec& e, float& start, float& end, float c1, float c2, float a3, MakeCopy copyWith) {
  // start and end are references into e itself, so writing them changes the entity. The cases
  // depend on how many cuts fall strictly inside the curve; a cut exactly on an end counts as
  // outside, and with none inside nothing changes.
  c1 = AngleNormalize(c1);
  c2 = AngleNormalize(c2);
  RemovedPiece(c1, c2, a3);
  auto inside = [&](float c) { return BetweenAngle(c, start, end) && c != start && c != end; };
  // RemovedPiece may have raised c2 by a full turn, so it is brought back into range for this
  // test.
  const bool in1 = inside(c1), in2 = inside(AngleNormalize(c2));
  if (!in1 && !in2) return true;
  EditDraw(e, 0);
  if (in1 && in2) {
    // Both cuts are inside, but the removed piece runs over the curve's end and the gap, so the
    // middle survives and no copy is needed. For an arc from 0 to 270 degrees, removing 200 to 410
    // leaves 50 to 200.
    if (BetweenAngle(end, c1, c2)) {
      UndoNoteChanged(e);
      start = c2;
      end = c1;
    } else {
      // The removed piece lies within the curve, leaving two ends: an arc from 0 to 270 degrees
      // cut from 90 to 180 becomes 0 to 90 and a copy of 180 to 270. Locals hold the copy's angles
      // so that e stays unchanged if the copy fails.
      float s2 = c2, e2 = end;
      ArcAnglesNormalize(s2, e2);
      TEntRec copy{};
      UndoNoteChanged(e);
      if (!copyWith(copy, s2, e2)) return SplitFailed(e);
      // Re-reading e also refreshes start and end, so the new end has to be written afterwards.
      Reread(e);
      end = c1;
      ArcAnglesNormalize(start, end);
      StoreChangedEnt(e);
      SecondPieceLink(copy, e);
      Redraw(e);
      return true;
    }
  } else {
    UndoNoteChanged(e);
    // One cut inside shortens the curve at one end: an arc from 0 to 180 degrees with 120 to 240
    // removed keeps 0 to 120.
    if (in1) end = c1;
    else start = c2;
  }
  ArcAnglesNormalize(start, end);
  StoreChangedEnt(e);
  Redraw(e);
  return true;
}

bool PartialEraseArc(TEntRec& e, const TVec3& p1, const TVec3& p2, const TVec3& p3) {
  const TVec3 c = e.arc.Center;
  return CutAngles(e, e.arc.Startang, e.arc.Endang, Dir(c, p1), Dir(c, p2), Dir(c, p3),
                   [&](TEntRec& copy, float s, float en) {
                     return SecondPiece(e, copy, [&](TEntRec& r) {
                       r.arc.Startang = s;
                       r.arc.Endang = en;
                     });
                   });
}

bool PartialEraseEllipse(TEntRec& e, TVec3 p1, TVec3 p2, TVec3 p3) {
  // A flat ellipse would make the scale below divide by almost zero, so it is left unchanged.
  if (std::abs(e.ell.rads.y) < 1e-6f) return true;
  TMat4 m;
  TVec3 centre = e.ell.cent;
  centre.z = 0;
  // Turns the ellipse onto the x axis and stretches y until it is a circle, so that directions
  // from the centre can be compared with the stored angles. With radii 40 and 20, y is doubled and
  // the point at the end of the short axis comes out at 90 degrees.
  MatrixSetRotateAbout(m, centre, 2, -e.ell.ang3);
  MatrixCatScaleAbout(m, centre, 1, e.ell.rads.x / e.ell.rads.y, 1);
  MatrixTransformPoint2D(p1, p1, m);
  MatrixTransformPoint2D(p2, p2, m);
  MatrixTransformPoint2D(p3, p3, m);
  const float d1 = Dir(centre, p1), d2 = Dir(centre, p2), d3 = Dir(centre, p3);
  // A full ellipse has no ends for CutAngles to work with. Opening it changes just the two angles
  // and not the kind, so undo gets a plain change, unlike the circle.
  const bool full = std::abs(e.ell.ang1) < 1e-6f && std::abs(e.ell.ang2 - kTwoPi) < 1e-6f;
  if (full) {
    float a1 = d1, a2 = d2;
    while (a1 < 0) a1 += kTwoPi;
    while (a2 < 0) a2 += kTwoPi;
    RemovedPiece(a1, a2, d3);
    EditDraw(e, 0);
    UndoNoteChanged(e);
    e.ell.ang1 = a2;
    e.ell.ang2 = a1;
    ArcAnglesNormalize(e.ell.ang1, e.ell.ang2);
    StoreChangedEnt(e);
    Redraw(e);
    return true;
  }
  return CutAngles(e, e.ell.ang1, e.ell.ang2, d1, d2, d3, [&](TEntRec& copy, float s, float en) {
    return SecondPiece(e, copy, [&](TEntRec& r) {
      r.ell.ang1 = s;
      r.ell.ang2 = en;
    });
  });
}

// The only member of set n read into the record; message 1602 otherwise.
bool SelSetOnlyMember(int16_t n, TEntRec& e) {
  TSelSetIter it{};
  const TLglAddr a = SelSetFirst(n, it);
  if (SelSetCount(n) == 1 && !IsNil(a) && EntGet(e, a)) return true;
  EditInfo(1602);
  return false;
}

}  // namespace

// Adds whole turns until the angle is no longer below floor: 1 with a floor of 7 becomes about
// 7.28. A value already above the floor is not lowered.
void AngleRaiseTo(float& a, float value, float floor) {
  a = value;
  while (a < floor) a += kTwoPi;
}

// Leaves start in [0, 2 pi) and end at or above it by less than a turn: 300 and 60 degrees become
// 300 and 420. A full turn from 0 to 2 pi comes out with no span, so full curves need their own
// handling.
void ArcAnglesNormalize(float& start, float& end) {
  start = AngleNormalize(start);
  end = AngleNormalize(end);
  while (end < start) end += kTwoPi;
}

// The share of the way is measured along x, or along y when the segment has no extent in x; a
// segment that is a point in the plan gives a.z. From z 10 at x 0 to z 30 at x 100, a point at x
// 25 gets 15.
void LineInterpolateZ(const TVec3& a, const TVec3& b, TVec3& p) {
  float t;
  if (std::abs(b.x - a.x) >= 1e-12f) t = (p.x - a.x) / (b.x - a.x);
  else if (std::abs(b.y - a.y) >= 1e-12f) t = (p.y - a.y) / (b.y - a.y);
  else {
    p.z = a.z;
    return;
  }
  p.z = a.z + (b.z - a.z) * t;
}

// The second cut comes before the first in this parameter list, while the helpers take the first
// cut first. Kinds without a case are left unchanged and give true.
bool PartialEraseEntity(TEntRec& e, const TVec3& p2, const TVec3& p1, const TVec3& p3) {
  switch (e.kind) {
    case 1:
    case 8: return PartialEraseLine(e, p1, p2);
    case 2: return PartialEraseCircle(e, p1, p2, p3);
    case 4: return PartialEraseArc(e, p1, p2, p3);
    case 6: return PartialEraseEllipse(e, p1, p2, p3);
    default: return true;
  }
}

// ---- 566 ---------------------------------------------------------------------------------

namespace {
struct TEraseState {
  int32_t state;  // 0 done, 1 selecting, 3 partial erase
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
};
}  // namespace

namespace {
// Erasing draws the entities in the background colour, which blanks the
// parts of other entities under them as well: the box of what is erased
// (a few pixels wider, for the width of the lines), taken before, and the
// entities of the shown layers that reach into it drawn again after.
struct TDamage {
  bool any = false;
  TVec3 min{}, max{};
};

TDamage DamageOfSet(int16_t n) {
  TDamage d;
  ForEachInSet(n, [&](TEntRec& e) {
    // The last argument is 1 for the first entity, which starts the box, and 0 for those that
    // widen it.
    EntExtentsMerge(e, d.min, d.max, d.any ? 0 : 1);
    d.any = true;
  });
  return d;
}

void RedrawDamage(const TDamage& d) {
  if (!d.any) return;
  // Four pixels in drawing units: a pixel size of 0.5 widens the box by 2 on each side. Without a
  // usable pixel size, one unit per pixel is assumed.
  const float pad = 4 * (KernelGlobals && KernelGlobals->PixelSize > 0 ? KernelGlobals->PixelSize : 1.0f);
  TEntScan around;
  ScanInit(around);
  around.kind = kScanLayersOn;
  ScanSetWindow(around, TVec3{d.min.x - pad, d.min.y - pad, 0}, TVec3{d.max.x + pad, d.max.y + pad, 0});
  ScanSetCrossing(around);
  TEntRec e;
  for (TLglAddr a = ScanFirst(around); !IsNil(a); a = ScanNext(e, around)) {
    if (!ScanReadEnt(around.file, a, e)) break;
    EditDraw(e, 1);
  }
}

void AnswerErase(TEraseState& s) {
  // Tested first because sel still holds the F9 that led to the partial erase; reading it again
  // would start that command once more instead of returning to the selection.
  if (s.state == 3) {
    s.state = 1;
  } else if (s.sel.resultKind == 0) {
    const TDamage damage = DamageOfSet(8);
    SelSetDeleteEnts(8);
    RedrawDamage(damage);
  } else if (s.sel.key == kKeyF9) {
    s.state = 3;
  } else if (s.sel.key == kKeyExit) {
    s.state = 0;
  }
}

int16_t ShowErase(TEraseState& s) {
  // The editor build ends only when its host has no erase step under way.
  if (s.state == 0 && EditorBuild() && ErasStepGet() >= 1) {
    s.state = 1;
    ErasStepSet(1);
  }
  int16_t result = kResultDone;
  if (s.state == 1) {
    ClearFunctionKeys();
    SetFunctionKeyMsg(9, 3403, true);
    EditMenuName(32);
    ScanInitDefault(s.scan);
    CallSelectEntities(323, &s.scan, s.fence, result, s.sel);
    for (uint8_t& o : s.sel.option) o = 1;
    return result;
  }
  if (s.state == 3) {
    // When 581 ends, control comes back through AnswerErase with the state still 3.
    CallCmd(581, result);
    return result;
  }
  return kResultDone;
}
}  // namespace

int16_t CmdErase(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TEraseState> kSteps{
      [](TEraseState& s) { s.state = EditorBuild() && ErasModeGet() == 4 ? 3 : 1; }, AnswerErase, ShowErase};
  return RunCmdSteps(kSteps, mode, state);
}

// ---- 581 ---------------------------------------------------------------------------------

namespace {
struct TPartialState {
  int32_t state;  // 0 done, 1 pick, 2 first cut, 3 second cut, 4 third point
  TVec3 p2, p1, p3;
  int32_t kind;
  TPointArgRec pt;
};

// Shift+F10 at a cut point in the editor build: an erase step of exactly 1
// ends the command and leaves step 2.
bool EditorEndsCut() {
  if (!EditorBuild() || ErasStepGet() != 1) return false;
  ErasStepSet(2);
  return true;
}

void PartialOff() {
  HighlightClearAll(true, true);
  SelSetClear(kSetPrivate);
}

// Goes back to the pick whatever the outcome, ready for the next entity. The highlight is taken
// off while the record still has the shape it was drawn with.
void PartialRun(TPartialState& s) {
  TEntRec e{};
  if (!SelSetOnlyMember(kSetPrivate, e)) {
    s.state = 1;
    return;
  }
  EntHighlight(false, e, true, false);
  UndoBeginStep();
  PartialEraseEntity(e, s.p2, s.p1, s.p3);
  UndoEndStep(kMsgEraseLabel);
  SelSetClear(kSetPrivate);
  s.state = 1;
}

void PartialPick(TPartialState& s, const TVec3& p) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanUsableLayersOnly(scan);
  TEntRec e{};
  if (!EntPick(e, p, scan, true, false)) return;
  if (e.user0 == 100) {
    EditInfo(2245);
    return;
  }
  // The accepted kinds are those PartialEraseEntity has cases for; a new kind must be added in
  // both places.
  if (e.kind != 1 && e.kind != 2 && e.kind != 4 && e.kind != 6 && e.kind != 8) {
    EditInfo(319);
    return;
  }
  EntHighlight(true, e, true, true);
  SelSetClear(kSetPrivate);
  if (SelSetAdd(kSetPrivate, e)) s.state = 2;
}

void AnswerPartial(TPartialState& s) {
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  switch (s.state) {
    case 1:
      if (point) {
        if (EditorBuild() && ErasStepGet() > 0) ErasStepSet(6);
        PartialPick(s, s.pt.point);
      } else if (key == kKeyF6) {
        EditToggleLayerSearch();
      } else if (key == kKeyExit) {
        // Outside the editor build, or with no host step under way, Exit ends the command. Step 1
        // becomes 2 and ends it as well; another positive step is set to 6 and the pick goes on.
        if (!EditorBuild() || ErasStepGet() <= 0) {
          s.state = 0;
        } else if (ErasStepGet() == 1) {
          ErasStepSet(2);
          s.state = 0;
        } else {
          ErasStepSet(6);
        }
      }
      break;
    case 2:
      if (point) {
        s.p1 = s.pt.point;
        s.state = 3;
      } else if (key == kKeyExit) {
        HighlightClearAll(true, true);
        SelSetClear(kSetPrivate);
        s.state = EditorEndsCut() ? 0 : 1;
      }
      break;
    case 3:
      if (point) {
        s.p2 = s.pt.point;
        TEntRec e{};
        if (!SelSetOnlyMember(kSetPrivate, e)) {
          s.state = 1;
        } else if (e.kind == 2 || e.kind == 4 || e.kind == 6) {
          // On a curve two cuts do not say which side is to go, so a third point is asked for. A
          // line is cut at once. The kind is kept for the choice of the prompt.
          s.kind = e.kind;
          s.state = 4;
        } else {
          PartialRun(s);
        }
      } else if (key == kKeyExit) {
        PartialOff();
        s.state = EditorEndsCut() ? 0 : 1;
      }
      break;
    case 4:
      if (point) {
        s.p3 = s.pt.point;
        PartialRun(s);
      } else if (key == kKeyExit) {
        // At the third point Exit returns to the pick without consulting the host's step, unlike
        // at the two cut points.
        PartialOff();
        s.state = 1;
      }
      break;
    default: break;
  }
}

int16_t ShowPartial(TPartialState& s) {
  if (s.state < 1 || s.state > 4) {
    PartialOff();
    return kResultDone;
  }
  EditMenuName(156);
  // Each return to the pick sets a running host step to 6, so Exit there ends the command only if
  // the step has since become 1 or is no longer positive.
  if (s.state == 1 && EditorBuild() && ErasStepGet() > 0) ErasStepSet(6);
  ClearFunctionKeys();
  if (s.state == 1) SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
  SetExitKey();
  static constexpr int16_t kPrompts[] = {0, 318, 320, 321, 0};
  // The table is indexed by state; the third point has its own prompts, one for ellipses and one
  // for circles and arcs.
  EditPrompt(s.state == 4 ? (s.kind == 6 ? 1494 : 674) : kPrompts[s.state]);
  int16_t result = kResultDone;
  CallGetPoint(0, s.pt, result);
  return result;
}
}  // namespace

int16_t CmdPartialErase(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TPartialState> kSteps{[](TPartialState& s) { s.state = 1; }, AnswerPartial, ShowPartial,
                                                   [](TPartialState&) { PartialOff(); }};
  return RunCmdSteps(kSteps, mode, state);
}
