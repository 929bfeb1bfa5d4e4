// The wall-line record, the plain outline of a wall and the state machine
// that yields every line of a wall's plan drawing.
#include "kernel/expansion/walls/walllines.h"

#include <cctype>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <numbers>

#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/symbols.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/wacotracer.h"
#include "kernel/geometry/wallents.h"
#include "kernel/database/walljunc.h"
#include "kernel/geometry/wallparts.h"
#include "kernel/expansion/walls/wallsymbols.h"
#include "platform/text/codepage.h"

// States of WallLinesNext (the record's State and ReturnState). The numbers
// are kept: a walk may be interrupted and resumed from a stored record.
enum TWallLinesState : int16_t {
  // The tens digit of a state picks its step function in kStepPhases. A new state must therefore
  // stay within the ten of the function that handles it.
  kWlDone = 0,                  // finished: every further call returns false
  kWlWalkParts = 1,             // walk the wall's parts (junctions, openings)
  kWlLayersToEnd = 2,           // construction-layer lines after the last part
  kWlGapPiece = 4,              // the piece after a T-junction's gap
  kWlPieceDone = 8,             // the piece's edges (with the outline), then back to the walk
  // The four edge states must stay consecutive: StepPieces computes the edge number as State -
  // kWlPieceEdge1 + 1. The niche edges 80 to 83 rely on the same arithmetic.
  kWlPieceEdge1 = 10,           // edges 1 to 4 of the piece, then ReturnState
  kWlPieceEdge2 = 11,
  kWlPieceEdge3 = 12,
  kWlPieceEdge4 = 13,
  kWlSymbolWalk = 20,           // the opening's plan symbol, entity by entity
  kWlSymbolFarCopy = 21,        // the mirrored copy of the symbol entity just emitted
  kWlSymbolProfileLayers = 22,  // construction-layer lines along the reveal profile
  kWlOpeningLines = 30,         // built-in opening lines by opening kind
  kWlWindowMiddle = 31,         // window (kind 3): middle, far and near lines
  kWlWindowFar = 32,
  kWlWindowNear = 33,
  kWlDoorLeaf = 34,             // door (kind 1): open leaf and swing
  kWlDoorSwing = 35,
  kWlDoubleLeaf1 = 36,          // double door (kind 2): two leaves and swings
  kWlDoubleSwing1 = 37,
  kWlDoubleLeaf2 = 38,
  kWlDoubleSwing2 = 39,
  // Each band state must be followed directly by its layers state, since StepBands moves on by
  // adding one to State. For passages and niches the end state must follow the layers in the same
  // way.
  kWlOpeningBand = 50,          // construction layers banded at the opening
  kWlOpeningLayers = 51,
  kWlLabel = 60,                // the wall's label, then done
  kWlPassageBack = 70,          // passage through the wall: its two edges,
  kWlPassageFront = 71,         // the layers banded at it and the piece before it
  kWlPassageBand = 72,
  kWlPassageLayers = 73,
  kWlPassageEnd = 74,
  kWlNicheEdge1 = 80,           // niche: its four edges, the layers banded at it
  kWlNicheEdge2 = 81,           // and the piece before it
  kWlNicheEdge3 = 82,
  kWlNicheEdge4 = 83,
  kWlNicheBand = 84,
  kWlNicheLayers = 85,
  kWlNicheEnd = 86,
};

namespace {


bool ReadPart(const TEntRec& wall, const TLglAddr& at, TEntRec& part) {
  // A nil address is the normal end of the part chain; returning false for it is what ends the
  // loops over the parts.
  if (IsNil(at)) return false;
  return wall.file ? EntGetAt(part, at, wall.file) : EntGetCur(part, at);
}

// The straight line across an end of the box through its corners, as a
// system: from the left corner at the bottom to the right corner at the top.
void EndCutLine(const TEntRec& wall, const TWaCoBox& b, bool front, TWaCo& out) {
  const TWaCo& W = wall.wall.Bound;
  TVec3 p, q;
  WaCo2Wrld(W, TVec3{b.XLeft, front ? b.FrontLeft : b.BackLeft, b.ZBottom}, p);
  WaCo2Wrld(W, TVec3{b.XRight, front ? b.FrontRight : b.BackRight, b.ZTop}, q);
  WaCoInit(out);
  WaCoSetLine(out, p, q);
}

// Both corner systems of an end from one system; the second one collapsed
// to a point (Back := Front at the back, Front := Back at the front).
void SetEndCut(TWallLines& r, bool front, const TWaCo& s) {
  // Each end has two corner systems, but one straight cut needs only one. For s from 0 to 300 at
  // the front, CutFrontRight runs 0 to 300 and CutFrontLeft shrinks to 0 to 0, so the outline
  // draws it as a point.
  if (front) {
    r.CutFrontRight = s;
    r.CutFrontLeft = s;
    r.CutFrontLeft.Front = s.Back;
  } else {
    r.CutBackLeft = s;
    r.CutBackRight = s;
    r.CutBackRight.Back = s.Front;
  }
}

void InitSwitches(TWallLines& r) {
  // The whole record is overwritten, so a caller's own switches, cut height and layer folder must
  // be set after WallLinesInit or WallLinesInitAt, not before.
  r = TWallLines{};
  r.WithPartSymbols = r.WithOpeningDrawing = r.WithKind3Symbols = r.WithSymbolLines = true;
  r.CutHeight = kWallCutHeight;
  r.OutlineStep = 0;
  r.State = kWlWalkParts;
  SetNil(r.NextPart), SetNil(r.SymbolCursor), SetNil(r.ProfilePolygon);
}

bool PartIsCut(const TEntRec& wall, const TWallLines& r) {
  if (!r.CutTest) return true;
  const float base = wall.wall.Bound.Base;
  // Judges the part held in r.Current, so the answer changes as the walk loads parts. The cut
  // height counts from the wall's base and the limits are included: with a height of 1000, a
  // window from 900 to 2100 is cut and an opening from 2200 to 2500 is not.
  return r.Current.Base - base - r.CutHeight <= 0 && r.Current.Hite - base - r.CutHeight >= 0;
}

void LineEnt(TEntRec& e, const TVec3& a, const TVec3& b) {
  EntInit(e, VXEntLin);
  e.lin.pt1 = a;
  e.lin.pt2 = b;
}

// A box edge of the piece in the wall's pen with a line class.
bool PieceEdge(const TEntRec& wall, const TWallLines& r, int16_t edge, int16_t cls, TEntRec& e) {
  // A false result only means that this edge yields no line; the loop in WallLinesNext then goes
  // on to the next state without returning to the caller.
  if (!WaCoBoxEdgeEntity(r.Piece, wall.wall.Bound, edge, e)) return false;
  EntCopyProps(wall, e);
  e.user0 = cls;
  return true;
}

// The label: the wall's index at its middle, half its width high.
void WallLabel(const TEntRec& wall, TEntRec& e) {
  const TWaCo& W = wall.wall.Bound;
  TVec3 m, p, d;
  WaCoGetPoint(W, m, 0, 0, 0.5f);
  EntInit(e, VXEntTxt);
  WaCo2Wrld(W, TVec3{m.x, m.y, W.Hite}, p);
  WaCoDirection(W, p, d);
  e.width = 1;
  e.text.start = p;
  e.text.txtsiz = W.Width * 0.5f;
  e.text.ang = float(ArcTan2(d.y, d.x));
  e.text.base = e.text.hite = p.z;
  EntIndexText(wall, e.text.txt, 255);
  e.color = wall.color;
}


// The built-in opening lines, in the opening's hinge frame.
void OpeningLine(TWallLines& r, TEntRec& e, float x1, float y1, float x2, float y2) {
  // Coordinates are in the opening's frame: x runs along the opening, y across the wall. The frame
  // must have been set by WalkParts, which does so only when OpeningDraw is on.
  TVec3 a, b;
  MatrixTransform(TVec3{x1, y1, 0}, r.OpeningFrame, a);
  MatrixTransform(TVec3{x2, y2, 0}, r.OpeningFrame, b);
  LineEnt(e, a, b);
  EntPenSet(e, r.OpeningPen);
  e.user0 = 2;
}

void OpeningArc(TWallLines& r, TEntRec& e, float cx, float radius, float a0, float a1) {
  EntInit(e, VXEntArc);
  e.arc.Center = TVec3{cx, 0, 0};
  e.arc.Radius = radius;
  e.arc.Startang = a0;
  e.arc.Endang = a1;
  e.arc.base = e.arc.hite = 0;
  e.arc.CCW = 1;
  // The arc is built around the frame's x axis with angles in radians and only then placed, so the
  // angles given by the callers hold for any wall direction and hinge.
  EntTransform(e, r.OpeningFrame, 0, 0);
  EntPenSet(e, r.OpeningPen);
  e.user0 = 2;
}

// A line of an opening symbol drawn in the cut (colour 2 or an attribute
// "wallline") takes the wall's colour and line class 1 (2 outside the cut);
// any other symbol line is of class 2.
void WallLineClassify(TEntRec& e, const TEntRec& wall, bool cut) {
  TAtrRec atr;
  const bool wallLine =
      e.color == 2 || (!IsNil(e.firstAtr) && AtrFindFrom(CurDwgFile(), e.firstAtr, ShortStr<12>("wallline"), atr));
  if (wallLine) {
    e.color = wall.color;
    e.user0 = cut ? 1 : 2;
  } else {
    // Class 2 is not final: a mirrored copy is changed to 4 by StepSymbol, and WallLinesNext
    // changes the remaining ones to 3 when the part lies outside the cut.
    e.user0 = 2;
  }
}

bool SymbolShapeKind(const TEntRec& s) {
  // Polygons count only when hatched, polylines only when hatched and closed. An unhatched polygon
  // thus reaches the last branch of SymbolWalkStep, where it is compared with the reveal profile.
  return s.kind == VXEntLin || s.kind == VXEntCrc || s.kind == VXEntArc || (s.kind == VXEntPly && s.hatched) ||
         (s.kind == VXEntPln && s.hatched && s.pln.pclos);
}

// A symbol line placed by a frame; a hatched area first continues the hatch
// of its wall layer, a polyline becomes a polygon.
void PlaceSymbolEntity(const TWallLines& r, TEntRec& s, const TMat4& frame) {
  // The hatch must be aligned before the transform, because its origin is taken over from the
  // layer symbol while the entity is still in symbol coordinates.
  if (r.LayersValid) WallHatchAlign(r.Layers, s);
  if (s.kind == VXEntPln) {
    TEntRec g;
    PlineToPolygon36(s, g);
    s = g;
  }
  EntTransformWallPart(s, frame);
}

// Loads the opening's plan symbol and prepares the walk over it, and stops
// the side lines where the reveal profile meets them.
bool OpeningSymbolLoad(const TEntRec& wall, TWallLines& r, const TEntRec& opening) {
  TEntRec prof;
  bool hasProfile = false;
  // False means no plan symbol, and the caller then bands the layers itself. A symbol without a
  // profile returns true and keeps the straight ends that WalkParts has just set.
  if (!OpeningSymbolFrames(wall, r, opening, prof, hasProfile)) return false;
  if (!hasProfile) return true;
  const bool side = wall.wall.Bound.Hinge & kHingeRight;
  const TVec3& first = prof.ply.poly[0];
  const TVec3& last = prof.ply.poly[prof.ply.npnts - 1];
  // On a right-hinged wall the profile's first and last points change sides, so the ends of the
  // two side lines are swapped to match.
  const TVec3& left = side ? last : first;
  const TVec3& right = side ? first : last;
  TVec3 lb, rb, lf, rf;
  SymbolToWallPoint(left, r.Current, side, lb, r.SymbolScale, false);
  SymbolToWallPoint(right, r.Current, side, rb, r.SymbolScale, false);
  r.Piece.FrontLeft = lb.y;
  r.Piece.FrontRight = rb.y;
  r.Piece.FaceFront = false;
  // In the cut, the remaining wall starts where the mirrored profile meets the sides. Outside it,
  // it starts where the piece before ended, so the side lines run on without a gap. The faces
  // there are switched off so that no straight end line crosses the reveal.
  if (PartIsCut(wall, r)) {
    SymbolToWallPoint(left, r.Current, side, lf, r.SymbolScale, true);
    SymbolToWallPoint(right, r.Current, side, rf, r.SymbolScale, true);
    r.Remain.BackLeft = lf.y;
    r.Remain.BackRight = rf.y;
  } else {
    r.Remain.BackLeft = lb.y;
    r.Remain.BackRight = rb.y;
  }
  r.Remain.FaceBack = false;
  return true;
}

// State 20: the next entity of the plan symbol.
void SymbolWalkStep(const TEntRec& wall, TWallLines& r, bool cut, TEntRec& e, bool& produced) {
  TEntRec s;
  // An unreadable or exhausted chain clears SymbolActive and hands over to the built-in opening
  // lines; the walk does not end with the symbol.
  r.SymbolActive = r.SymbolActive && !IsNil(r.SymbolCursor) && EntGetFrom(s, r.SymbolCursor, CurDwgFile());
  if (!r.SymbolActive) {
    r.State = kWlOpeningLines;
    return;
  }
  const TLglAddr here = r.SymbolCursor;
  r.SymbolCursor = s.next;
  r.State = kWlSymbolWalk;
  if (SymbolShapeKind(s)) {
    if (!(r.WithSymbolLines || (r.WithColour2Lines && s.color == 2))) return;
    // The cursor goes back to this entity because state 21 reads it again from the drawing. The
    // copy in s is already transformed and could not serve for the mirrored placing.
    r.SymbolCursor = here;  // state 21 places it a second time, mirrored
    PlaceSymbolEntity(r, s, r.SymbolFrameNear);
    WallLineClassify(s, wall, cut);
    e = s;
    produced = true;
    r.State = kWlSymbolFarCopy;
  } else if (s.kind == VXEntMrk) {
    const bool wanted = (r.OpeningKind == 3 && r.WithKind3Symbols) || (r.OpeningKind == 1 && r.WithPartSymbols);
    if (!wanted || s.user0 == 920 || s.user0 == 4628) return;
    MarkerPen(s);
    const bool side = wall.wall.Bound.Hinge & kHingeRight;
    TVec3 a, b, wa, wb;
    // A marker becomes a line from its own place to its mirrored place on the wall. It needs no
    // far copy, so the state stays at 20 and the cursor has already moved on.
    SymbolToWallPoint(s.mrk.mrkpnt, r.Current, side, a, r.SymbolScale, false);
    SymbolToWallPoint(s.mrk.mrkpnt, r.Current, side, b, r.SymbolScale, true);
    WaCo2Wrld(r.Current, a, wa);
    WaCo2Wrld(r.Current, b, wb);
    LineEnt(e, wa, wb);
    EntCopyProps(s, e);
    e.firstAtr = s.firstAtr;
    WallLineClassify(e, wall, cut);
    produced = true;
  } else if (s.own.page == r.ProfilePolygon.page && s.own.offset == r.ProfilePolygon.offset) {
    TEntRec prof;
    // The profile itself is not drawn. It sets how far each construction layer runs into the
    // reveal, and state 22 then emits those lines before the symbol walk goes on.
    if (r.LayersValid && ProfileFromEntity(CurDwgFile(), here, prof)) {
      WallLayersProfile(r.Layers, r.Current, wall.wall.Bound.Hinge, r.SymbolScale, prof);
      r.State = kWlSymbolProfileLayers;
    }
  }
}

// State 1: the next part of the wall.
void WalkParts(const TEntRec& wall, TWallLines& r, bool alwaysBreak, TEntRec& e, bool& produced) {
  TEntRec p;
  if (!ReadPart(wall, r.NextPart, p)) {
    // What is left after the last part is the final piece. Layers to the wall's end, its edges and
    // the label follow only with the outline on; otherwise the walk ends here.
    r.Piece = r.Remain;
    if (r.SinglePart || !r.WithOutline) {
      r.State = kWlDone;
      return;
    }
    if (r.LayersValid) {
      r.Current = wall.wall.Bound;
      WallLayersToEnd(r.Layers, r.Current);
    }
    r.State = kWlLayersToEnd;
    return;
  }
  // Clearing the address makes the next read fail, and so ends a single-part walk after all lines
  // of this part have been given.
  if (r.SinglePart) SetNil(r.NextPart);
  else r.NextPart = p.next;
  const TWaCo& W = wall.wall.Bound;
  if (p.kind == VXEntWallJunc) {
    const TEntWallJuncPart& j = p.junc;
    // Only a junction as high as the remaining wall, within a unit at base and top, opens a gap in
    // the end line. One that is lower leaves the line whole.
    if (j.Kind == 2 && std::fabs(j.Bound.Base - r.Remain.ZBottom) <= 1 &&
        std::fabs(j.Bound.Hite - r.Remain.ZTop) <= 1) {
      TVec3 l1, l2, w1, w2, p1, p2;
      WaCoGetPoint(j.Surf, l1, 0, -1, 0);
      WaCoGetPoint(j.Surf, l2, 0, 1, 0);
      WaCo2Wrld(j.Surf, l1, w1);
      WaCo2Wrld(j.Surf, l2, w2);
      Wrld2WaCo(W, w1, p1);
      Wrld2WaCo(W, w2, p2);
      // The gap's two edges are found in wall coordinates. For a wall from -150 to 150 across and
      // a gap from -50 to 100, this piece draws the end line from -150 to -50, and GapX keeps 100
      // for the second piece in state 4.
      r.GapX = p2.x;
      r.GapAtBack = !(j.Bound.Hinge & kHingeFront);
      r.Piece = r.Remain;
      r.Piece.XRight = p1.x;
      r.Piece.FaceBack = r.GapAtBack;
      r.Piece.FaceFront = !r.GapAtBack;
      r.Piece.FaceLeft = r.Piece.FaceRight = false;
      r.ReturnState = kWlGapPiece;
      r.State = kWlPieceEdge1;
    } else if (j.Kind == 4) {
      r.Piece = r.Remain;
      const bool right = j.Bound.Hinge & kHingeRight;
      // For a junction from 2000 to 2300 of the wall's own colour, the piece runs to 2300 and the
      // rest starts at 2000, so no gap is left. Another colour, or alwaysBreak, ends the piece at
      // 2000 and resumes at 2300.
      const bool through = p.color == wall.color && !alwaysBreak;
      float& pieceFront = right ? r.Piece.FrontRight : r.Piece.FrontLeft;
      float& remainBack = right ? r.Remain.BackRight : r.Remain.BackLeft;
      pieceFront = through ? j.Bound.Front : j.Bound.Back;
      remainBack = through ? j.Bound.Back : j.Bound.Front;
      r.Piece.FaceFront = false;
      // Only the joined side is drawn with this piece. The other side's start in Remain is
      // untouched, so its line comes later in one stretch.
      r.Piece.FaceLeft = !right;
      r.Piece.FaceRight = right;
      r.Remain.FaceBack = false;
      r.State = kWlPieceDone;
    }
    return;
  }
  if (p.kind != VXEntWallOpen) return;  // roof connections and other parts
  const TEntWallOpenPart& o = p.wopen;
  EntPenGet(p, r.OpeningPen);
  if (o.Kind >= 1 && o.Kind <= 3) {
    r.Piece = r.Remain;
    r.Piece.FrontLeft = r.Piece.FrontRight = o.Bound.Back;
    r.Current = o.Bound;
    r.OpeningKind = o.Kind;
    r.OpeningChord = WaCoLen2Sek(r.Current, WaCoLength(r.Current));
    r.OpeningDepth = o.Depth;
    // An opening from 1000 to 2000 in the cut closes the piece at 1000 and lets the wall go on at
    // 2000.
    if (PartIsCut(wall, r)) {
      r.Piece.FaceFront = true;
      r.Remain.BackLeft = r.Remain.BackRight = o.Bound.Front;
      r.Remain.FaceBack = true;
    } else {
      // The sides run through: no end line closes the piece before it.
      r.Piece.FaceFront = false;
      r.Remain.BackLeft = r.Remain.BackRight = o.Bound.Back;
      r.Remain.FaceBack = false;
    }
    r.SymbolActive = false;
    SetNil(r.SymbolCursor);
    r.OpeningDraw = r.WithOpeningDrawing;
    // A part symbol replaces the built-in lines. It is returned by this very call, while the state
    // set further down makes the next call go on with the plan symbol.
    if (r.WithPartSymbols && OpeningPartSymbol(p, r, e)) {
      r.OpeningDraw = false;
      e.user0 = 2;
      produced = true;
    }
    // Must come after Piece and Remain have been given their straight ends, because
    // OpeningSymbolLoad overwrites those ends when the symbol has a reveal profile.
    if (r.WithSymbolLines || r.WithColour2Lines || (r.WithKind3Symbols && o.Kind == 3))
      r.SymbolActive = OpeningSymbolLoad(wall, r, p);
    if (r.SymbolActive && r.WithKind3Symbols && o.Kind == 3) r.OpeningDraw = false;
    if (r.OpeningDraw) WaCoHingeFrame(o.Bound, false, r.OpeningFrame);
    // These lengths are used when no built-in lines follow, as state 30 then goes straight to the
    // layer lines. With built-in lines, state 50 bands the layers anew before they are drawn.
    if (!r.SymbolActive && r.LayersValid) WallLayersBand(r.Layers, r.Current, r.OpeningDepth);
    r.State = kWlSymbolWalk;
  } else if (o.Kind >= 4 && o.Kind <= 6) {
    r.Current = o.Bound;
    r.OpeningDepth = o.Depth;
    r.NicheLeft = !(r.Current.Hinge & kHingeRight);
    // Width 300 and depth 120 make a niche with four edges; width and depth of 300 each make a
    // passage with two.
    r.State = std::fabs(o.Bound.Width - o.Depth) > 1 ? kWlNicheEdge1 : kWlPassageBack;
  }
}

// The walk over the wall's parts and the pieces between them with their edges.
void StepPieces(const TEntRec& wall, TWallLines& r, bool alwaysBreak, bool, TEntRec& e, bool& produced) {
  switch (r.State) {
    case kWlWalkParts:
      WalkParts(wall, r, alwaysBreak, e, produced);
      return;
    case kWlLayersToEnd:
      // Gives one layer line per call and stays in this state until none is left; only then do the
      // edges of the last piece follow.
      if (r.LayersValid && WallLayerLineNext(r.Layers, r.Current, wall.wall.Bound.Hinge, e)) {
        produced = true;
        return;
      }
      r.ReturnState = r.WithLabel ? kWlLabel : kWlDone;
      r.State = kWlPieceEdge1;
      return;
    case kWlGapPiece:
      r.Piece = r.Remain;
      r.Piece.XLeft = r.GapX;
      r.Piece.FaceBack = r.GapAtBack;
      r.Piece.FaceFront = !r.GapAtBack;
      r.Piece.FaceLeft = r.Piece.FaceRight = false;
      // The end line with the gap has now been dealt with in two pieces, so the remaining wall
      // must not draw it a third time.
      if (r.GapAtBack) r.Remain.FaceBack = false;
      else r.Remain.FaceFront = false;
      r.State = kWlPieceDone;
      return;
    case kWlPieceDone:
      if (r.WithOutline) {
        r.ReturnState = kWlWalkParts;
        r.State = kWlPieceEdge1;
      } else {
        r.State = kWlWalkParts;
      }
      return;
    case kWlPieceEdge1:
    case kWlPieceEdge2:
    case kWlPieceEdge3:
    case kWlPieceEdge4:
      produced = PieceEdge(wall, r, int16_t(r.State - kWlPieceEdge1 + 1), 1, e);
      // Moves on whether or not an edge was produced. After the fourth edge control goes to
      // ReturnState, which must be set by whoever enters state 10.
      r.State = r.State == kWlPieceEdge4 ? r.ReturnState : int16_t(r.State + 1);
      return;
    default:
      r.State = kWlDone;
      return;
  }
}

// An opening's plan symbol, its mirrored copies and the layers along its reveal.
void StepSymbol(const TEntRec& wall, TWallLines& r, bool, bool cut, TEntRec& e, bool& produced) {
  switch (r.State) {
    case kWlSymbolWalk:
      SymbolWalkStep(wall, r, cut, e, produced);
      return;
    case kWlSymbolFarCopy: {
      TEntRec s;
      // Set before the read so that a failure also returns to the walk, which then finds
      // SymbolActive off and goes on to the opening lines.
      r.State = kWlSymbolWalk;
      if (IsNil(r.SymbolCursor) || !EntGetFrom(s, r.SymbolCursor, CurDwgFile())) {
        r.SymbolActive = false;
        return;
      }
      r.SymbolCursor = s.next;
      PlaceSymbolEntity(r, s, r.SymbolFrameFar);
      WallLineClassify(s, wall, cut);
      // Wall lines of class 1 keep their class in the mirrored copy; only the other symbol lines
      // are marked as belonging to the far side.
      if (s.user0 == 2) s.user0 = 4;
      e = s;
      produced = true;
      return;
    }
    case kWlSymbolProfileLayers:
      if (r.LayersValid && WallLayerLineNext(r.Layers, r.Current, wall.wall.Bound.Hinge, e)) {
        produced = true;
        return;
      }
      r.State = kWlSymbolWalk;
      return;
    default:
      r.State = kWlDone;
      return;
  }
}

// The built-in lines of windows, doors and double doors.
void StepOpeningLines(const TEntRec& wall, TWallLines& r, bool, bool, TEntRec& e, bool& produced) {
  const float w = wall.wall.Bound.Width;
  switch (r.State) {
    case kWlOpeningLines:
      // Without built-in lines the layers banded at the opening are emitted
      // before the piece, so that they stop at the opening.
      if (!r.OpeningDraw) r.State = kWlOpeningLayers;
      else r.State = r.OpeningKind == 1 ? kWlDoorLeaf : r.OpeningKind == 2 ? kWlDoubleLeaf1 : r.OpeningKind == 3 ? kWlWindowMiddle : kWlPieceDone;
      return;
    case kWlWindowMiddle:
      // The window is three parallel lines over the opening's chord: at half the wall's width, at
      // the full width and at 0. For a wall of 300 they lie at 150, 300 and 0 in the opening's
      // frame.
      OpeningLine(r, e, 0, w / 2, r.OpeningChord, w / 2);
      produced = true;
      r.State = kWlWindowFar;
      return;
    case kWlWindowFar:
      OpeningLine(r, e, 0, w, r.OpeningChord, w);
      produced = true;
      r.ReturnState = kWlWalkParts;
      r.State = kWlWindowNear;
      return;
    case kWlWindowNear:
      OpeningLine(r, e, 0, 0, r.OpeningChord, 0);
      produced = true;
      r.State = kWlOpeningBand;
      return;
    case kWlDoorLeaf:
      // The leaf is drawn open at a right angle. With a chord of 900 it runs from (0, 0) to (0,
      // -900), and the swing, from 270 to 360 degrees, joins that tip to (900, 0).
      OpeningLine(r, e, 0, 0, 0, -PartChordAt(r.Current, 0));
      produced = true;
      r.State = kWlDoorSwing;
      return;
    case kWlDoorSwing:
      OpeningArc(r, e, 0, PartChordAt(r.Current, 0), 3 * std::numbers::pi_v<float> / 2, 2 * std::numbers::pi_v<float>);
      produced = true;
      r.State = kWlOpeningBand;
      return;
    case kWlDoubleLeaf1:
      // The chord is taken anew here and kept for the three states after it. With 1200 each leaf
      // is 600 long, and the two swings, centred at 0 and at 1200, meet at (600, 0).
      r.OpeningChord = PartChordAt(r.Current, 0);
      OpeningLine(r, e, 0, 0, 0, -r.OpeningChord / 2);
      produced = true;
      r.State = kWlDoubleSwing1;
      return;
    case kWlDoubleSwing1:
      OpeningArc(r, e, 0, r.OpeningChord / 2, 3 * std::numbers::pi_v<float> / 2, 2 * std::numbers::pi_v<float>);
      produced = true;
      r.State = kWlDoubleLeaf2;
      return;
    case kWlDoubleLeaf2:
      OpeningLine(r, e, r.OpeningChord, 0, r.OpeningChord, -r.OpeningChord / 2);
      produced = true;
      r.State = kWlDoubleSwing2;
      return;
    case kWlDoubleSwing2:
      OpeningArc(r, e, r.OpeningChord, r.OpeningChord / 2, std::numbers::pi_v<float>, 3 * std::numbers::pi_v<float> / 2);
      produced = true;
      r.State = kWlOpeningBand;
      return;
    default:
      r.State = kWlDone;
      return;
  }
}

// The construction layers banded at an opening, a passage or a niche.
void StepBands(const TEntRec& wall, TWallLines& r, bool, bool, TEntRec& e, bool& produced) {
  switch (r.State) {
    case kWlOpeningBand:
    case kWlPassageBand:
    case kWlNicheBand:
      // At an opening the band spans the full width of its system, so every layer stops there. A
      // passage or niche uses its depth, and layers behind a niche run on.
      if (r.LayersValid) WallLayersBand(r.Layers, r.Current, r.State == kWlOpeningBand ? r.Current.Width : r.OpeningDepth);
      ++r.State;
      return;
    case kWlOpeningLayers:
    case kWlPassageLayers:
    case kWlNicheLayers:
      if (r.LayersValid && WallLayerLineNext(r.Layers, r.Current, wall.wall.Bound.Hinge, e)) {
        produced = true;
        return;
      }
      r.State = r.State == kWlOpeningLayers ? int16_t(kWlPieceDone) : int16_t(r.State + 1);
      return;
    default:
      r.State = kWlDone;
      return;
  }
}

// The wall's label.
void StepLabel(const TEntRec& wall, TWallLines& r, bool, bool, TEntRec& e, bool& produced) {
  switch (r.State) {
    case kWlLabel:
      if (r.WithLabel) {
        WallLabel(wall, e);
        produced = true;
      }
      r.State = kWlDone;
      return;
    default:
      r.State = kWlDone;
      return;
  }
}

// A passage through the wall: its edges and the piece before it.
void StepPassage(const TEntRec& wall, TWallLines& r, bool, bool cut, TEntRec& e, bool& produced) {
  // Class 1 puts the edge among the wall lines of the cut. Class 2 becomes 3 in WallLinesNext,
  // since the same PartIsCut test fails there.
  const int16_t partClass = cut ? 1 : 2;
  switch (r.State) {
    case kWlPassageBack:
      // The piece is first used as the box of the passage itself, of which only the two end edges,
      // 2 and 4, are wanted. State 74 then rebuilds it from Remain as the wall before the passage,
      // so Remain must stay unchanged until then.
      r.Piece = r.Remain;
      r.Piece.BackLeft = r.Piece.BackRight = r.Current.Back;
      r.Piece.FrontLeft = r.Piece.FrontRight = r.Current.Front;
      r.Piece.FaceBack = r.Piece.FaceFront = true;
      r.Piece.FaceLeft = r.Piece.FaceRight = false;
      produced = PieceEdge(wall, r, 2, partClass, e);
      r.State = kWlPassageFront;
      return;
    case kWlPassageFront:
      produced = PieceEdge(wall, r, 4, partClass, e);
      r.State = kWlPassageBand;
      return;
    case kWlPassageEnd:
      r.Piece = r.Remain;
      r.Piece.FrontLeft = r.Piece.FrontRight = r.Current.Back;
      r.Piece.FaceFront = false;
      // Outside the cut Remain keeps its start, so the wall's sides are drawn on across the
      // passage.
      if (cut) r.Remain.BackLeft = r.Remain.BackRight = r.Current.Front;
      r.State = kWlPieceDone;
      return;
    case kWlPassageBand:
    case kWlPassageLayers:
      // States 72 and 73 carry the passage's tens digit, so the dispatch table sends them here and
      // they have to be passed on to the shared steps.
      StepBands(wall, r, false, cut, e, produced);
      return;
    default:
      r.State = kWlDone;
      return;
  }
}

// A niche: its four edges and the piece before it.
void StepNiche(const TEntRec& wall, TWallLines& r, bool, bool cut, TEntRec& e, bool& produced) {
  const int16_t partClass = cut ? 1 : 2;
  switch (r.State) {
    case kWlNicheEdge1:
      r.Piece = r.Remain;
      if (r.NicheLeft) {
        // The box is turned round so that its left face is the back of the niche. With the wall's
        // left face at -150 and a depth of 120, the line is drawn at -30, and the open mouth at
        // -150 stays without one.
        r.Piece.XRight = r.Remain.XLeft;
        r.Piece.XLeft = r.Remain.XLeft + r.OpeningDepth;
        r.Piece.FaceLeft = true;
        r.Piece.FaceRight = false;
      } else {
        r.Piece.XLeft = r.Remain.XRight;
        r.Piece.XRight = r.Remain.XRight - r.OpeningDepth;
        r.Piece.FaceLeft = false;
        r.Piece.FaceRight = true;
      }
      r.Piece.BackLeft = r.Piece.BackRight = r.Current.Back;
      r.Piece.FrontLeft = r.Piece.FrontRight = r.Current.Front;
      r.Piece.FaceBack = r.Piece.FaceFront = true;
      produced = PieceEdge(wall, r, 1, partClass, e);
      r.State = kWlNicheEdge2;
      return;
    case kWlNicheEdge2:
    case kWlNicheEdge3:
    case kWlNicheEdge4:
      produced = PieceEdge(wall, r, int16_t(r.State - kWlNicheEdge1 + 1), partClass, e);
      ++r.State;
      return;
    case kWlNicheEnd:
      r.Piece = r.Remain;
      r.Piece.FaceFront = false;
      if (r.NicheLeft) {
        // Only the niche's own side is stopped at its back edge and resumed at its front. The
        // opposite side keeps its start in Remain and is drawn later without a break.
        r.Piece.FrontLeft = r.Current.Back;
        r.Piece.FaceLeft = true;
        r.Piece.FaceRight = false;
        if (cut) {
          r.Remain.BackLeft = r.Current.Front;
          r.Remain.FaceBack = false;
        }
      } else {
        r.Piece.FrontRight = r.Current.Back;
        r.Piece.FaceLeft = false;
        r.Piece.FaceRight = true;
        if (cut) {
          r.Remain.BackRight = r.Current.Front;
          r.Remain.FaceBack = false;
        }
      }
      r.State = kWlPieceDone;
      return;
    case kWlNicheBand:
    case kWlNicheLayers:
      StepBands(wall, r, false, cut, e, produced);
      return;
    default:
      r.State = kWlDone;
      return;
  }
}

// The phases of the machine by the tens of its state (0 to 8): each runs the
// steps of its states; a state of no phase ends the machine.
using TStepPhase = void (*)(const TEntRec&, TWallLines&, bool, bool, TEntRec&, bool&);
// States 1 to 8 and 10 to 13 share StepPieces, hence its two entries. No state lies in the
// forties, so that null entry ends the machine.
constexpr TStepPhase kStepPhases[9] = {StepPieces, StepPieces, StepSymbol, StepOpeningLines, nullptr,
                                       StepBands, StepLabel, StepPassage, StepNiche};

// One step of the machine; sets produced when e is the call's result.
void Step(const TEntRec& wall, TWallLines& r, bool alwaysBreak, TEntRec& e, bool& produced) {
  // Worked out before the step, hence for the part already in r.Current. WalkParts replaces
  // Current and therefore asks PartIsCut again itself.
  const bool cut = PartIsCut(wall, r);
  // The upper bound protects the nine-entry table, since 89 / 10 is 8. A state from a stored
  // record that is out of range ends the walk.
  const TStepPhase phase = r.State > 0 && r.State < 90 ? kStepPhases[r.State / 10] : nullptr;
  if (phase) phase(wall, r, alwaysBreak, cut, e, produced);
  else r.State = kWlDone;
}

}  // namespace

// ---- Initialising -----------------------------------------------------------------

void WallLinesInit(const TEntRec& wall, TWallLines& r) {
  InitSwitches(r);
  r.WithColour2Lines = r.WithOutline = true;
  const TWaCo& W = wall.wall.Bound;
  WaCoCutBox(W, r.Remain, 0, 0);
  r.Current = W;
  // An end is closed by a straight line until a junction of kind 2, or a corner or end junction of
  // another colour, says otherwise.
  bool straight[2] = {true, true};  // back, front
  TEntRec p;
  int guard = 0;
  for (TLglAddr a = wall.wall.firstChild; ReadPart(wall, a, p) && guard < 100000; a = p.next, ++guard) {
    if (p.kind != VXEntWallJunc) continue;
    const TEntWallJuncPart& j = p.junc;
    // The box must be cut before the kind-2 branch uses it, as EndCutLine takes its corners from
    // the box as it stands then.
    WaCoBoxJuncCut(r.Remain, p);
    const bool front = j.Bound.Hinge & kHingeFront;
    const bool sameColour = p.color == wall.color;
    if (j.Kind == 2) {
      TWaCo s;
      EndCutLine(wall, r.Remain, front, s);
      SetEndCut(r, front, s);
      straight[front] = false;
    } else if (j.Kind == 1 || j.Kind == 3) {
      SetEndCut(r, front, j.Surf);
      if (!sameColour) straight[front] = false;
    } else if (j.Kind == 5 || j.Kind == 6) {
      // For corner junctions the whole Hinge value names the corner: 0 back left, 1 back right, 2
      // front left, 3 front right. The other corner of that end keeps its own system.
      switch (j.Bound.Hinge) {
        case 0: r.CutBackLeft = j.Surf; if (!sameColour) straight[0] = false; break;
        case 1: r.CutBackRight = j.Surf; if (!sameColour) straight[0] = false; break;
        case 2: r.CutFrontLeft = j.Surf; if (!sameColour) straight[1] = false; break;
        case 3: r.CutFrontRight = j.Surf; if (!sameColour) straight[1] = false; break;
        default: if (!sameColour) straight[1] = false; break;
      }
    }
  }
  r.Remain.FaceBack = straight[0];
  r.Remain.FaceFront = straight[1];
  // Waits until all junctions have cut the box, because only then are its corners final. For an
  // end still straight it also replaces any system stored by a junction of the wall's own colour.
  for (int end = 0; end < 2; ++end) {
    if (!straight[end]) continue;
    TWaCo s;
    EndCutLine(wall, r.Remain, end == 1, s);
    SetEndCut(r, end == 1, s);
  }
  r.NextPart = wall.wall.firstChild;
}

void WallLinesInitAt(const TEntRec& wall, TWallLines& r, const TLglAddr& part) {
  InitSwitches(r);
  r.SinglePart = true;
  // Takes the uncut box, as no junction is looked at here. Only the lines belonging to the given
  // part are wanted, not the wall's ends.
  WaCoGetBox(wall.wall.Bound, r.Remain);
  r.Current = wall.wall.Bound;
  r.NextPart = part;
}

// ---- The plain outline --------------------------------------------------------------

bool WallOutlineNext(const TEntRec& wall, TWallLines& r, TEntRec& e) {
  const TWaCo& W = wall.wall.Bound;
  auto axis = [&](const TWaCo& s, bool reversed) {
    TWaCo t = s;
    // The front cuts are turned round so that the lines follow one another around the outline: one
    // side, the front, the other side, the back.
    if (reversed) WaCoTurnDirection(s, t);
    WaCoToEntity(t, e);
    return true;
  };
  // The step is kept in the record, so each call gives the next of six entities. Only InitSwitches
  // sets it back for another round.
  switch (++r.OutlineStep) {
    case 1: return WaCoBoxEdgeEntity(r.Remain, W, 1, e);
    case 2: return axis(r.CutFrontRight, true);
    case 3: return axis(r.CutFrontLeft, true);
    case 4: return WaCoBoxEdgeEntity(r.Remain, W, 3, e);
    case 5: return axis(r.CutBackLeft, false);
    case 6: return axis(r.CutBackRight, false);
    default: return false;
  }
}

bool WallEndEntity(const TEntRec& wall, int16_t number, TEntRec& e) {
  if (number < 1 || number > 6) return false;
  const TWaCo& W = wall.wall.Bound;
  TEntRec p;
  int guard = 0;
  for (TLglAddr a = wall.wall.firstChild; ReadPart(wall, a, p) && guard < 100000; a = p.next, ++guard) {
    if (p.kind != VXEntWallJunc) continue;
    const int16_t k = p.junc.Kind, h = p.junc.Bound.Hinge;
    const bool corner = k == 5 || k == 6;
    bool match = false;
    // Numbers follow WallOutlineNext: 2 and 3 are the front's corners, 5 and 6 the back's. Numbers
    // 1 and 4, the sides, match no junction and come from the box.
    switch (number) {
      case 2: match = (k == 3 && (h & kHingeFront)) || (corner && h == 3); break;
      case 3: match = corner && h == 2; break;
      case 5: match = (k == 3 && !(h & kHingeFront)) || (corner && h == 0); break;
      case 6: match = corner && h == 1; break;
      default: break;
    }
    if (!match) continue;
    TWaCo s = p.junc.Surf;
    if (number == 2) WaCoTurnDirection(p.junc.Surf, s);
    WaCoToEntity(s, e);
    return true;
  }
  TWaCoBox box;
  WaCoGetBox(W, box);
  // Both corners of an end share one box edge, so 2 and 3 map to edge 2, and 5 and 6 to edge 4.
  // The second of each pair is then shrunk to a point, like the collapsed system in SetEndCut.
  static const int16_t kEdge[7] = {0, 1, 2, 2, 3, 4, 4};
  if (!WaCoBoxEdgeEntity(box, W, kEdge[number], e)) return false;
  if (number == 3) e.lin.pt2 = e.lin.pt1;
  if (number == 6) e.lin.pt1 = e.lin.pt2;
  return true;
}

// ---- Walls passing through others ------------------------------------------------------

bool WallSideTest(const TWaCo& A, const TWaCo& B, const TWaCo& C, bool& flag) {
  flag = false;
  TVec3 a1, a2, b1, b2, c1, c2;
  WaCoGetLine(A, a1, a2);
  WaCoGetLine(B, b1, b2);
  WaCoGetLine(C, c1, c2);
  const float lb = std::hypot(b2.x - b1.x, b2.y - b1.y);
  if (lb <= 0) return false;
  // A signed distance from B's line: the sign tells the side and the size is in drawing units.
  auto dist = [&](const TVec3& p) { return CrossZ(b1, b2, p) / lb; };
  // The far and near ends of A and of C from B's line.
  const bool aSecond = std::fabs(dist(a2)) >= std::fabs(dist(a1)), cSecond = std::fabs(dist(c2)) >= std::fabs(dist(c1));
  const TVec3 &aFar = aSecond ? a2 : a1, &aNear = aSecond ? a1 : a2;
  const TVec3 &cFar = cSecond ? c2 : c1, &cNear = cSecond ? c1 : c2;
  const float da = dist(aFar), dc = dist(cFar);
  // When A or C ends within a unit of B's line, its side cannot be told, and the test gives no
  // answer.
  if (std::fabs(da) < 1 || std::fabs(dc) < 1) return false;
  if ((da > 0) != (dc > 0)) return true;
  // B's direction from its end nearer to C's line.
  const float lc = std::hypot(cFar.x - cNear.x, cFar.y - cNear.y);
  auto distC = [&](const TVec3& p) { return lc > 0 ? std::fabs(CrossZ(cNear, cFar, p)) / lc : 0.0f; };
  const TVec3 &bNear = distC(b1) <= distC(b2) ? b1 : b2, &bFar = distC(b1) <= distC(b2) ? b2 : b1;
  TVec3 va, vc, vb;
  VectorSetLen(TVec3{aFar.x - aNear.x, aFar.y - aNear.y, 0}, 1000, va);
  VectorSetLen(TVec3{cFar.x - cNear.x, cFar.y - cNear.y, 0}, 1000, vc);
  VectorSetLen(TVec3{bFar.x - bNear.x, bFar.y - bNear.y, 0}, 1000, vb);
  // All three vectors have length 1000, so the products compare cosines. With B along x, A at 30
  // degrees gives about 866000 and C at 60 degrees 500000: A lies closer to B and the flag is set.
  flag = va.x * vb.x + va.y * vb.y >= vc.x * vb.x + vc.y * vb.y;
  return true;
}

void WallPassRange(const TEntRec& wallIn, float& back, float& front, bool& extended) {
  // The wall as stored now, when it can be read.
  TEntRec wall = wallIn, fresh;
  if (ReadPart(wallIn, wallIn.own, fresh) && fresh.kind == VXEntWall) wall = fresh;
  TEntRec partners[4];
  int count = 0;
  TEntRec p;
  int guard = 0;
  for (TLglAddr a = wall.wall.firstChild; ReadPart(wall, a, p) && guard < 100000; a = p.next, ++guard) {
    if (p.kind != VXEntWallJunc || p.junc.Kind != 6) continue;
    if (count < 4) {
      EntInit(partners[count], VXEntWall);
      WallJuncGetWall(p, partners[count]);
    }
    // Counts on past the four stored partners on purpose: five kind-6 junctions then match neither
    // 2 nor 4, and the wall is not extended.
    ++count;
  }
  extended = false;
  bool flag = false;
  if (count == 2) {
    // The partners are paired in chain order, the first with the second and the third with the
    // fourth. One pair that can be measured and leaves the flag off is enough to extend the wall.
    extended = WallSideTest(wall.wall.Bound, partners[0].wall.Bound, partners[1].wall.Bound, flag) && !flag;
  } else if (count == 4) {
    extended = WallSideTest(wall.wall.Bound, partners[0].wall.Bound, partners[1].wall.Bound, flag) && !flag;
    if (!extended)
      extended = WallSideTest(wall.wall.Bound, partners[2].wall.Bound, partners[3].wall.Bound, flag) && !flag;
  }
  back = wall.wall.Bound.Back;
  front = wall.wall.Bound.Front;
  if (!extended) return;
  guard = 0;
  for (TLglAddr a = wall.wall.firstChild; ReadPart(wall, a, p) && guard < 100000; a = p.next, ++guard) {
    if (p.kind != VXEntWallJunc || p.junc.Kind != 6) continue;
    TVec3 lp, lq, wp, wq, P, Q;
    WaCoGetPoint(p.junc.Surf, lp, 0, -1, 0);
    WaCoGetPoint(p.junc.Surf, lq, 1, 1, 0);
    WaCo2Wrld(p.junc.Surf, lp, wp);
    WaCo2Wrld(p.junc.Surf, lq, wq);
    Wrld2WaCo(wall.wall.Bound, wp, P);
    Wrld2WaCo(wall.wall.Bound, wq, Q);
    if (!(p.junc.Bound.Hinge & kHingeFront)) {
      // The range can only grow. With back at 0, a junction surface from P.y = -200 to Q.y = 0
      // moves it to -200; one that lies inside the wall changes nothing.
      if (P.y < Q.y && P.y < back) back = P.y;
    } else if (P.y > Q.y && P.y > front) {
      front = P.y;
    }
  }
}

// ---- The state machine ------------------------------------------------------------------

bool OpeningSymbolFrames(const TEntRec& wall, TWallLines& r, const TEntRec& opening, TEntRec& profile,
                         bool& hasProfile) {
  hasProfile = false;
  TSymRec sym;
  if (!OpeningPlanSymbol(opening, r, sym)) return false;
  TWaCo q = opening.wopen.Bound;
  // The symbol is placed by the wall's hinge, not the opening's own, which keeps it in step with
  // the layer offsets that are mirrored by the same flag.
  q.Hinge = wall.wall.Bound.Hinge;
  r.SymbolCursor = sym.firstEnt;
  WaCoHingeFrame(q, false, r.SymbolFrameNear);
  WaCoHingeFrame(q, true, r.SymbolFrameFar);
  r.SymbolScale = 1;
  r.ProfilePolygon = SymbolLastProfile(CurDwgFile(), r.SymbolCursor);
  if (!ProfileFromEntity(CurDwgFile(), r.ProfilePolygon, profile)) return true;
  hasProfile = true;
  float maxY = profile.ply.poly[0].y;
  for (int i = 1; i < profile.ply.npnts; ++i) maxY = std::fmax(maxY, profile.ply.poly[i].y);
  if (maxY > 1) {
    // A profile 250 deep in an opening 300 wide gives a scale of 1.2. Both frames take it, so the
    // near and the mirrored placing still match. A depth of one unit or less leaves the scale at
    // 1.
    r.SymbolScale = q.Width / maxY;
    for (TMat4* f : {&r.SymbolFrameNear, &r.SymbolFrameFar}) {
      TMat4 m;
      MatrixSetScale(m, 1, r.SymbolScale, r.SymbolScale);
      MatrixConcat(m, *f);
      *f = m;
    }
  }
  return true;
}

bool WallLinesNext(const TEntRec& wall, TWallLines& r, TEntRec& e, bool alwaysBreak) {
  bool produced = false;
  while (!produced && r.State > 0) Step(wall, r, alwaysBreak, e, produced);
  if (!produced) return false;
  // The entity is made for the caller and stored nowhere. Nil addresses keep it from passing for
  // the symbol entity it was copied from.
  SetNil(e.own), SetNil(e.next), SetNil(e.prev), SetNil(e.layer);
  if (e.user0 == 2 && !PartIsCut(wall, r)) e.user0 = 3;
  // Comes last, after every line has its final place in plan, and flattens it to the wall's base
  // height.
  EntPlaceAtBase(e, wall.wall.Bound.Base);
  return true;
}

// ---- Construction layers ------------------------------------------------------------------

bool WallLayersLoad(TWallLayerItem* layers, PCStr folder, const TEntRec& wall) {
  const TWaCo& W = wall.wall.Bound;
  for (int i = 0; i < kWallLayerItems; ++i) {
    layers[i] = TWallLayerItem{};
    // Each layer starts out reaching over the whole wall; WallLayersCut later narrows this range
    // at the ends, and WallLayerLineNext moves its start along.
    layers[i].Back = W.Back, layers[i].Front = W.Front;
    SetNil(layers[i].Source);
  }
  TSymRec sym;
  if (!WallLayerSymbol(wall, folder, sym)) return false;
  TPageFile* f = CurDwgFile();
  int used = 0, hatched = 0;
  float q = 0;
  TEntRec e;
  int guard = 0;
  for (TLglAddr at = sym.firstEnt; !IsNil(at) && guard < 100000 && EntGetFrom(e, at, f); at = e.next, ++guard) {
    if (e.kind == VXEntLin) {
      if (used < kWallLayerItems) {
        TWallLayerItem& it = layers[used++];
        it.Kind = 1;
        it.Source = e.own;
        it.Across = (e.lin.pt1.y + e.lin.pt2.y) / 2;
      }
    } else if (e.kind == VXEntPly || e.kind == VXEntPln) {
      TVec3 lo, hi;
      // Finds the symbol's thickness q. Areas at 0 to 120 and 120 to 300 give 120, then 300, as
      // the second is 180 high. A further one at 300 to 360 is only 60 high and leaves q at 300.
      if (EntStore()->EntExtent(e, lo, hi) && hi.y > q && q < hi.y - lo.y) q = hi.y;
      if (e.hatched) ++hatched;
    }
  }
  if (hatched > 0) {
    // A second pass puts the hatched areas after all lines, each as a pair of kinds 2 and 3 for
    // its lower and upper edge. WallHatchAlign depends on this order, and a pair is added only
    // when both entries fit.
    guard = 0;
    for (TLglAddr at = sym.firstEnt; !IsNil(at) && guard < 100000 && EntGetFrom(e, at, f); at = e.next, ++guard) {
      if ((e.kind != VXEntPly && e.kind != VXEntPln) || !e.hatched || used > kWallLayerItems - 2) continue;
      TVec3 lo, hi;
      if (!EntStore()->EntExtent(e, lo, hi)) continue;
      layers[used].Kind = 2, layers[used].Across = lo.y, layers[used].Source = e.own;
      layers[used + 1].Kind = 3, layers[used + 1].Across = hi.y, layers[used + 1].Source = e.own;
      used += 2;
    }
  }
  const float scale = q >= 1 ? W.Width / q : 1;
  for (int i = 0; i < used; ++i) {
    // With q = 300 and a wall of 360 the scale is 1.2: a line at 120 comes to 144 and lies at -36
    // from the axis, or at 36 on a right-hinged wall.
    const float a = layers[i].Across * scale;
    layers[i].Across = (W.Hinge & kHingeRight) ? W.Width / 2 - a : a - W.Width / 2;
  }
  return true;
}

namespace {

bool SamePattern(const THatch& a, const THatch& b) {
  // Pattern names as the pattern files have them: ASCII.
  return plat::SameText(plat::kAsciiCase, StrView(a.Pattern).substr(0, 8), StrView(b.Pattern).substr(0, 8));
}

}  // namespace

void WallHatchAlign(const TWallLayerItem* layers, TEntRec& e) {
  THatch h;
  if (!e.hatched || IsNil(e.firstAtr) || !EntFindHatch(e, h)) return;
  for (int i = 0; i < kWallLayerItems;) {
    if (layers[i].Kind == 1) {
      ++i;
      continue;
    }
    // Lines are passed over, then only complete pairs may follow. Anything else, such as the first
    // unused entry, ends the search and leaves the hatch as it was.
    if (layers[i].Kind != 2 || i + 1 >= kWallLayerItems || layers[i + 1].Kind != 3) return;
    TEntRec src;
    THatch sh;
    if (!IsNil(layers[i + 1].Source) && EntGetFrom(src, layers[i + 1].Source, CurDwgFile()) &&
        EntFindHatch(src, sh) && SamePattern(h, sh) && std::fabs(sh.Scale.get() - h.Scale.get()) <= 1e-6f &&
        std::fabs(sh.Rotation.get() - h.Rotation.get()) <= 1e-6f) {
      h.Origin = sh.Origin;
      // Only the hatch record is stored: the entity is the symbol's own,
      // still in symbol coordinates.
      EntPutHatch(e, h);
      return;
    }
    i += 2;
  }
}

void WallLinesCutEnds(const TEntRec& wall, TWallLines& r) {
  // Cleared first so that a failed load leaves the layers off throughout the walk. The cut systems
  // must already be there, so WallLinesInit has to run before this.
  r.LayersValid = false;
  if (!WallLayersLoad(r.Layers, r.LayerFolder, wall)) return;
  const TWaCo& W = wall.wall.Bound;
  WallLayersCut(r.Layers, W, r.CutFrontRight, true);
  WallLayersCut(r.Layers, W, r.CutFrontLeft, true);
  WallLayersCut(r.Layers, W, r.CutBackLeft, false);
  WallLayersCut(r.Layers, W, r.CutBackRight, false);
  r.LayersValid = true;
}

void WallLayersCut(TWallLayerItem* layers, const TWaCo& wall, const TWaCo& C, bool front) {
  for (int i = 0; i < kWallLayerItems && layers[i].Kind != 0; ++i) {
    TWallLayerItem& it = layers[i];
    TWaCo S;
    WaCoMoveSidewards(wall, S, it.Across);
    // The error flag outlives a call, so it is cleared here; otherwise one layer that misses the
    // cut would make the following ones be skipped too.
    WaCoClearErr();
    TVec3 P{0, 0, 0};
    WaCoIntrsPoint(S, C, P, -1);
    if (WaCoGetErr() != 0) continue;
    TVec3 inC, inWall;
    Wrld2WaCo(C, P, inC);
    Wrld2WaCo(wall, P, inWall);
    // Only a hit within the extent of the cut counts. The minimum and maximum below make several
    // cuts at one end only shorten a layer, whatever their order.
    if (C.Back <= inC.y && inC.y <= C.Front) {
      if (front) it.Front = std::fmin(it.Front, inWall.y);
      else it.Back = std::fmax(it.Back, inWall.y);
    }
  }
}

void WallLayersProfile(TWallLayerItem* layers, const TWaCo& W, uint16_t hinge, float s, const TEntRec& profile) {
  for (int i = 0; i < kWallLayerItems; ++i) layers[i].Length = 0, layers[i].HasLength = false;
  // The stored point count is held to the array's limits; a profile of fewer than two points gives
  // no lengths.
  const int n = std::min<int>(std::max<int>(profile.ply.npnts, 0), kPolyMaxPoints);
  auto across = [&](float y) { return (hinge & kHingeRight) ? W.Width / 2 - y * s : y * s - W.Width / 2; };
  for (int k = 0; k + 1 < n; ++k) {
    if (!profile.ply.isln[k]) continue;
    const TVec3 &a = profile.ply.poly[k], &b = profile.ply.poly[k + 1];
    const float e = across(a.y), h = across(b.y), g = a.x * s, f = b.x * s;
    for (int i = 0; i < kWallLayerItems; ++i) {
      TWallLayerItem& it = layers[i];
      const float o = it.Across;
      if (o < std::fmin(e, h) || o > std::fmax(e, h)) continue;
      // The length is interpolated where the layer crosses the segment. From offset -150 with
      // length 0 to offset 150 with length 60, a layer at 0 gets 30. If the segment runs nearly
      // along the wall, its shorter end counts, which also avoids dividing by almost nothing.
      const float t = std::fabs(h - e) > 1 ? g + (f - g) * (o - e) / (h - e) : std::fmin(f, g);
      // Where several segments meet the layer, the shortest length wins, so the line stops at the
      // first crossing.
      if (!it.HasLength || t < it.Length) it.Length = t;
      it.HasLength = true;
    }
  }
}

void WallLayersBand(TWallLayerItem* layers, const TWaCo& W, float d) {
  for (int i = 0; i < kWallLayerItems; ++i) layers[i].Length = 0, layers[i].HasLength = false;
  // The band runs from the hinge side's face to the depth d. Width 300 and depth 120 give -150 to
  // -30, or 30 to 150 on a right-hinged system. Layers outside it get no length and are not
  // interrupted.
  float m = -W.Width / 2, l = d - W.Width / 2;
  if (W.Hinge & kHingeRight) m = W.Width / 2, l = W.Width / 2 - d;
  const float lo = std::fmin(m, l), hi = std::fmax(m, l);
  for (int i = 0; i < kWallLayerItems; ++i) {
    TWallLayerItem& it = layers[i];
    FloatRepair(it.Across);
    if (it.Across >= lo && it.Across <= hi) it.Length = 0, it.HasLength = true;
  }
}

void WallLayersToEnd(TWallLayerItem* layers, const TWaCo& W) {
  for (int i = 0; i < kWallLayerItems; ++i) {
    // Chosen so that W.Back + Length is the layer's own front end, which lets WallLayerLineNext
    // draw the last stretch by its usual rule.
    layers[i].Length = layers[i].Front - W.Back;
    layers[i].HasLength = true;
  }
}

bool WallLayerLineNext(TWallLayerItem* layers, const TWaCo& W, uint16_t hinge, TEntRec& e) {
  for (int i = 0; i < kWallLayerItems; ++i) {
    TWallLayerItem& it = layers[i];
    if (it.Kind == 0) return false;
    if (it.Kind == 2 && i + 1 < kWallLayerItems && layers[i + 1].Kind == 3) {
      it.HasLength = layers[i + 1].HasLength = false;
      ++i;
      continue;
    }
    if (it.Kind != 1 || !it.HasLength) continue;
    // Clearing the mark is what makes the next call go on to the following layer. The lengths must
    // be set anew before each opening.
    it.HasLength = false;
    TWaCo s = W;
    s.Width = 0;
    s.Back = it.Back;
    // In a wall from 0 to 5000 with an opening from 1000 to 2000 and length 0, this draws 0 to
    // 1000 and moves the start to 2000. A reveal length of 60 draws to 1060 and resumes at 1940.
    s.Front = std::fmin(W.Back + it.Length, it.Front);
    it.Back = std::fmax(it.Back, W.Front - it.Length);
    WaCoMoveSidewards(s, s, it.Across);
    if (!(hinge & kHingeRight)) WaCoTurnDirection(s, s);
    // An empty stretch is skipped, but the layer's start has already moved past the opening, so
    // the next stretch is still right.
    if (!(std::fmin(s.Back, s.Front) < std::fmax(s.Back, s.Front))) continue;
    WaCoToEntity(s, e);
    TEntRec src;
    if (!IsNil(it.Source) && EntGetCur(src, it.Source)) {
      TLineAttr pen;
      EntPenGet(src, pen);
      EntPenSet(e, pen);
    }
    e.user0 = 4;
    return true;
  }
  return false;
}

// ---- Helpers ------------------------------------------------------------------------

bool WallDbLinkColour(const TEntRec& e, int16_t& colour) {
  if (e.kind != VXEntWall) return false;
  colour = e.color;
  return true;
}

void EntPenGet(const TEntRec& e, TLineAttr& pen) { EntGetProps(e, pen); }
void EntPenSet(TEntRec& e, const TLineAttr& pen) { EntSetProps(e, pen); }

void EntCopyProps(const TEntRec& from, TEntRec& to) {
  TLineAttr pen;
  EntGetProps(from, pen);
  EntSetProps(to, pen);
}

void EntPlaceAtBase(TEntRec& e, float z) {
  if (e.kind == VXEntSym) {
    TVec3 lo, hi;
    // A symbol is moved as a whole until its lowest point lies at z and keeps its height; other
    // entities are flattened below by a z scale of 0.
    if (EntExtentExpanded(e, lo, hi)) EntMove(e, TVec3{0, 0, z - lo.z});
    return;
  }
  const TLglAddr first = e.firstAtr, last = e.lastAtr;
  const uint8_t hatched = e.hatched;
  EntEnlarge(e, TVec3{0, 0, z}, TVec3{1, 1, 0});
  // Puts back the attribute chain and hatch mark saved above, so the flattened entity keeps them
  // whatever EntEnlarge does to those fields.
  e.firstAtr = first, e.lastAtr = last, e.hatched = hatched;
}

void EntIndexText(const TEntRec& e, PStr out, int cap) { LongIntToStr(e.index, out, cap); }
