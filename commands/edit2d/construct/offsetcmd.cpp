// Offset (551): parallel copies of lines, 3D lines, circles, arcs and
// ellipses, at the set distance on the side of a picked point or through the
// picked point. Each copy is one undo step, related to its source by CADID.
#include <algorithm>
#include <cmath>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/drag/offsetprev.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plangeom.h"

namespace {
// Runs an interactive command as a step machine: ShowOffset asks for the input of the current
// step, and OffsetStep reads the answer and chooses the next step. Both share one TOffsetState,
// while the through flag and the last distance live in the construct settings. A picked source
// goes through PickToOffset into the placing step, where OffsetCopy has OffsetGeometry compute the
// new shape before it touches the drawing. Whether a copy keeps the set distance or runs through
// the point is decided by the settings flag, not by the step.
constexpr int16_t kMenuOffset = 583, kLabelOffset = 3830;
constexpr int16_t kMsgWrongKind = 1418, kMsgInward = 1419;

enum : int32_t {
  kOfDone = 0, kOfMain = 1, kOfPickThrough = 2, kOfTyped = 3, kOfPlace = 4, kOfPick = 5, kOfMeasure = 6,
  kOfEscape = 7,
};

// savedKey and savedStep carry a foreign key through kOfEscape and back. p1 is first the start of
// a measured distance and later the point at which the source was picked. refDistSq and refAngle
// matter only for ellipses in through mode and are handed to the preview in StartPreview.
struct TOffsetState {
  int16_t savedKey;
  int32_t savedStep;
  int32_t step;
  float distance;
  TVec3 p1, p2;
  TEntRec ent;
  uint8_t highlighted;
  float refDistSq, refAngle;
  TPointArgRec pt;
  TGetLengthKeysArgs len;
  TEscapeArgRec esc;
};

bool Through() { return ConstructSettingsGet().through != 0; }
void SetThrough(bool on) {
  TConstructSettings cs = ConstructSettingsGet();
  // Comparing as bool first means the settings are put back only on a real change.
  if ((cs.through != 0) == on) return;
  cs.through = on ? 1 : 0;
  ConstructSettingsPut(cs);
}
void StoreDistance(float d) {
  TConstructSettings cs = ConstructSettingsGet();
  if (cs.offsetDistance == d) return;
  cs.offsetDistance = d;
  ConstructSettingsPut(cs);
}

float PlanDist(const TVec3& a, const TVec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A kind added here also needs its case in OffsetGeometry, OffsetCopy and StartPreview; the
// default branch in OffsetCopy writes arc.Radius and would be wrong for other shapes.
bool Offsettable(int16_t kind) {
  return kind == VXEntLin || kind == VXEntLn3 || kind == VXEntCrc || kind == VXEntArc || kind == VXEntEll;
}

// The copy's geometry for the point p; false (with a message where it is
// the user's to know) when no copy is made.
bool OffsetGeometry(TOffsetState& s, const TVec3& p, TEntRec& e) {
  const bool through = Through();
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3: {
      TVec3 f = p;
      PerpFootInPlace(f, e.lin.pt1, e.lin.pt2);
      const float gap = PlanDist(p, f);
      if (!(gap > 0)) return false;  // on the line: no side to go to
      // In through mode the gap replaces the distance, so the shift ends exactly at p. With a
      // fixed distance only the side comes from p: for a line along y = 0, p = (4, 3) and distance
      // 2, the unit vector is (0, 1) and the copy lies at y = 2. The overwritten distance is also
      // what OffsetEnd stores later.
      if (through) s.distance = gap;
      const float ux = (p.x - f.x) / gap, uy = (p.y - f.y) / gap;
      e.lin.pt1.x += s.distance * ux, e.lin.pt1.y += s.distance * uy;
      e.lin.pt2.x += s.distance * ux, e.lin.pt2.y += s.distance * uy;
      return true;
    }
    case VXEntCrc:
    case VXEntArc: {
      const float r = std::fabs(e.arc.Radius), d = PlanDist(e.arc.Center, p);
      // nr stays 0 when an inward offset would use up the radius, and the test below then refuses
      // it. With r = 5 and distance 2, a point at 6 from the centre gives 7 and one at 3 gives 3;
      // with distance 5 the inner point is refused. A point exactly on the curve counts as
      // outside.
      float nr = 0;
      if (through) {
        nr = d;
      } else if (d >= r) {
        nr = r + s.distance;
      } else if (s.distance < r) {
        nr = r - s.distance;
      }
      if (!(nr > 0)) {
        EditInfo(kMsgInward);
        return false;
      }
      // A negative radius keeps its sign; only the size changes.
      e.arc.Radius = e.arc.Radius < 0 ? -nr : nr;
      return true;
    }
    case VXEntEll: {
      if (through) {
        // The reference values come from the preview, so StartPreview must have run for this
        // source before a point is placed.
        if (!(s.refDistSq > 0)) return false;
        TVec3 ray{e.ell.cent.x + std::cos(s.refAngle), e.ell.cent.y + std::sin(s.refAngle), e.ell.cent.z};
        TVec3 f = p;
        PerpFootInPlace(f, e.ell.cent, ray);
        // Both radii grow by the same factor, which keeps the ellipse's proportions. With
        // refDistSq = 4 and the foot 3 away from the centre, k = sqrt(9 / 4) = 1.5, and radii 10
        // and 6 become 15 and 9.
        const float k = std::sqrt(DistanceSquared2D(f, e.ell.cent) / s.refDistSq);
        if (!(k > 0)) return false;
        e.ell.rads.x *= k, e.ell.rads.y *= k;
        return true;
      }
      bool refuse = false;
      const int16_t side = EllipseSide(e, p, refuse, s.distance);
      if (refuse) {
        EditInfo(kMsgInward);
        return false;
      }
      // Here the distance is added to both radii instead, so the proportions change: 10 and 6 with
      // distance 2 become 12 and 8 outward, or 8 and 4 inward.
      e.ell.rads.x += float(side) * s.distance;
      e.ell.rads.y += float(side) * s.distance;
      return true;
    }
    default: return false;
  }
}

// Works from the source as stored now, read again at its address, not from the record kept at the
// pick. The geometry is settled before the undo step opens, so a refused offset returns without an
// empty step.
void OffsetCopy(TOffsetState& s, const TVec3& p) {
  s.highlighted = 0;
  if (!Through()) HighlightClearAll(true, true);
  TEntRec src{};
  if (!EntGetChecked(src, s.ent.own)) return;
  TEntRec geom = src;
  if (!OffsetGeometry(s, p, geom)) return;
  // The copy joins the collect set by hand below, not on its own.
  const int16_t defaultSet = Dwg()->defaultSelSet;
  Dwg()->defaultSelSet = -1;
  UndoBeginStep();
  // Ellipses go to the current layer, the other kinds to their source's.
  const uint8_t toCurrent = src.kind == VXEntEll ? 1 : 0;
  // Must agree with the toCurrent flag given to EntCopy, since the group is ended on this layer
  // before and after the copy.
  const TLglAddr target = toCurrent ? DwgCurLayer() : src.layer;
  EndGroupNoted(target);  // the copy is a group of its own
  TEntRec copy{};
  const bool made = EntCopy(src, copy, toCurrent);
  if (made) {
    switch (src.kind) {
      case VXEntLin:
      case VXEntLn3: copy.lin = geom.lin; break;
      case VXEntEll: copy.ell.rads = geom.ell.rads; break;
      default: copy.arc.Radius = geom.arc.Radius; break;
    }
    EntUpdate(copy);
    EditDraw(copy, 1);
    EntInheritCadid(copy, src);
    UndoNoteAdded(copy);
    EndGroupNoted(target);
  }
  UndoEndStep(kLabelOffset);
  // Restored before the test of made, so that a failed copy does not leave the drawing without its
  // default set.
  Dwg()->defaultSelSet = defaultSet;
  if (!made) return;
  if (defaultSet >= 0 && defaultSet < 16) SelSetAdd(defaultSet, copy);
  const int16_t collect = EditCollectSet(EditSettingsGet());
  if (collect >= 0) SelSetAdd(collect, copy);
}

void PickToOffset(TOffsetState& s, const TVec3& p) {
  TEntScan scan;
  ScanInitDefault(scan);
  TEntRec e{};
  if (!EntPick(e, p, scan, true, false)) return;
  if (!Offsettable(e.kind)) {
    EditInfo(kMsgWrongKind);
    return;
  }
  EntHighlight(true, e, true, true);
  s.highlighted = 1;
  s.ent = e;
  // Kept because the ellipse preview takes the pick point as its reference.
  s.p1 = p;
  s.step = kOfPlace;
}

void OffsetEnd(TOffsetState& s) {
  StoreDistance(s.distance);
  s.step = kOfDone;
}

// A resultKind of 0 means a point was given; otherwise keyCode decides. Keys that a step does not
// handle leave it unchanged, so the same prompt returns, except in kOfPlace, which passes them on.
void OffsetStep(TOffsetState& s) {
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  switch (s.step) {
    case kOfMain:
      if (point) {
        s.p1 = s.pt.point;
        s.step = kOfMeasure;
      } else if (key == kKeyF1) {
        SetThrough(!Through());
        s.step = kOfPickThrough;
      } else if (key == kKeyF2) {
        SetThrough(false);
        s.step = kOfTyped;
      } else if (key == kKeyF5) {
        SetThrough(false);
        s.step = kOfPick;
      } else if (key == kKeyExit) {
        OffsetEnd(s);
      }
      break;
    case kOfMeasure:
      if (point) {
        s.p2 = s.pt.point;
        s.distance = PlanDist(s.p1, s.p2);
        StoreDistance(s.distance);
        s.step = kOfPick;
      } else if (key == kKeyExit) {
        OffsetEnd(s);
      }
      break;
    case kOfTyped:
      // The sign of a typed length is dropped, because the side is chosen by the placing point.
      s.distance = std::fabs(s.distance);
      StoreDistance(s.distance);
      s.step = kOfPick;
      break;
    case kOfPickThrough:
    case kOfPick:
      if (point) {
        PickToOffset(s, s.pt.point);
      } else if (key == kKeyF6) {
        TrimFlipLayerSearch();
      } else if (key == kKeyF8) {
        SetThrough(false);
        s.step = kOfMain;
      } else if (key == kKeyF2 && s.step == kOfPick) {
        // F2 works only in kOfPick, matching the key label that ShowOffset sets for that step
        // alone.
        SetThrough(false);
        s.step = kOfTyped;
      } else if (key == kKeyExit) {
        OffsetEnd(s);
      }
      break;
    case kOfPlace:
      if (point) {
        OffsetCopy(s, s.pt.point);
        // With a fixed distance one placing point ends the work on this source, even if the copy
        // was refused. In through mode the step stays, so further points make more copies of the
        // same source.
        if (!Through()) s.step = kOfPickThrough;
      } else if (key == kKeyExit) {
        HighlightClearAll(true, true);
        s.highlighted = 0;
        s.step = kOfPickThrough;
      } else {
        // Any other key goes to the global escape, after which kOfEscape returns to placing with
        // the source still chosen.
        s.savedKey = key;
        s.savedStep = s.step;
        s.step = kOfEscape;
      }
      break;
    case kOfEscape: s.step = s.savedStep; break;
    default: s.step = kOfDone; break;
  }
}

void StartPreview(TOffsetState& s) {
  TEntRec e{};
  if (!EntGet(e, s.ent.own)) return;
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3: DragParallelLineInit(e.lin.pt1, e.lin.pt2); break;
    case VXEntCrc: DragConcentricCircleInit(e.arc.Center); break;
    case VXEntArc: DragConcentricArcInit(e.arc.Center, e.arc.Startang, e.arc.Endang); break;
    case VXEntEll:
      DragScaledEllipseInit(e.ell.cent, s.p1, e.ell.ang1, e.ell.ang2, e.ell.ang3, e.ell.rads.x, e.ell.rads.y,
                            s.refAngle, s.refDistSq);
      break;
    default: break;
  }
}
}  // namespace

// Turns p into the ellipse's own axes and stretches v by rx / ry, so the ellipse becomes a circle
// of radius rx. With radii 10 and 5 and no rotation, an offset of (0, 6) from the centre gives v =
// 12 and returns 1; (0, 4) gives 8 and returns -1. refuse is written only on the inward path, so
// the caller must set it to false first.
int16_t EllipseSide(const TEntRec& ellipse, const TVec3& p, bool& refuse, float distance) {
  const float rx = ellipse.ell.rads.x, ry = ellipse.ell.rads.y;
  const float dx = p.x - ellipse.ell.cent.x, dy = p.y - ellipse.ell.cent.y;
  const float c = std::cos(ellipse.ell.ang3), s = std::sin(ellipse.ell.ang3);
  const float u = dx * c + dy * s;
  float v = -dx * s + dy * c;
  if (ry != 0) v *= rx / ry;
  if (std::hypot(u, v) >= rx) return 1;
  // Inward: the copy would lose its smaller radius.
  refuse = distance >= std::min(std::fabs(rx), std::fabs(ry));
  return -1;
}

namespace {
int16_t ShowOffset(TOffsetState& s) {
  int16_t result = kResultDone;
  // Each prompt starts without the previous drag image; the steps that need one set it up again
  // below.
  DragClear();
  EditMenuName(kMenuOffset);
  switch (s.step) {
    case kOfMain:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 4812, true);
      SetFunctionKeyMsg(2, 3810, true);
      SetFunctionKeyMsg(5, 3870, true);
      SetExitKey();
      EditPrompt(1414);
      CallGetPoint(0, s.pt, result);
      return result;
    case kOfMeasure:
      ResetFunctionKeys();
      EditPrompt(1415);
      DragState().DragBase = s.p1;
      DragState().DragRubberLine = 1;
      CallGetPoint(0, s.pt, result);
      return result;
    case kOfTyped:
      CallGetLengthKeys(1421, &s.distance, 1, s.len, result);
      return result;
    case kOfPickThrough:
    case kOfPick:
      ClearFunctionKeys();
      if (s.step == kOfPick) SetFunctionKeyMsg(2, 3810, true);
      SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
      SetFunctionKeyMsg(8, 4310, true);
      SetExitKey();
      EditPrompt(1416);
      CallGetPoint(0, s.pt, result);
      return result;
    case kOfPlace:
      ResetFunctionKeys();
      // Set up anew for each placing prompt, which also renews the ellipse reference values that
      // OffsetGeometry reads.
      if (Through()) StartPreview(s);
      EditPrompt(1417);
      CallGetPoint(0, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    case kOfEscape:
      CallGlobalEscape(s.savedKey, s.esc, result);
      return result;
    default:
      HighlightSetEmpty();
      return kResultDone;
  }
}
}  // namespace

int16_t CmdOffset(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TOffsetState> kSteps{[](TOffsetState& s) {
                                                    s.distance = ConstructSettingsGet().offsetDistance;
                                                    // The flag is kept in the settings, so it is cleared
                                                    // here to make each start begin with the fixed
                                                    // distance.
                                                    SetThrough(false);
                                                    s.step = kOfMain;
                                                  },
                                                  OffsetStep, ShowOffset,
                                                  [](TOffsetState& s) {
                                                    if (s.highlighted) HighlightClearAll(true, true);
                                                    HighlightSetEmpty();
                                                    DragClear();
                                                    OffsetEnd(s);
                                                  }};
  return RunCmdSteps(kSteps, mode, state);
}
