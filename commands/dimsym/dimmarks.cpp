// The separate pieces of circle and angle dimensions.
#include "commands/dimsym/dimmarks.h"

#include "shell/callstubs.h"
#include "shell/fnkeys.h"
#include "commands/dimsym/dimbuild.h"
#include "commands/dimsym/dimcmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dwglink.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/base/angletext.h"
#include "kernel/base/globals.h"
#include "kernel/base/measures.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/entities.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/layers.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

namespace {
// The point at distance d from p in the direction a, in radians; a negative d goes the opposite
// way, which the mark and text code below relies on.
TVec3 Polar(const TVec3& p, float a, float d) { return DimPolarAt(p, a, d); }
int16_t FontOf(const TDimSettings& s) {
  ShortStr<8> name(s.DimFont.view());
  return FontIndex(name.b);
}
// The arc segment of a polyline nearest to the point, as an arc record.
bool ArcFromPline(TEntRec& e, const TVec3& q) {
  // Walks every loop of the polyline and compares only its arc segments (kind 1). The record e
  // changes only on success, so after a failure it still holds the polyline.
  TLglAddr cursor = e.own, first, last;
  float best = 1e16f;
  TEntRec found{};
  while (PlineNextLoop(e, cursor, first, last)) {
    TPolyvertRec v{};
    for (TLglAddr a = first; !IsNil(a) && PolyvertGetFrom(v, a, first, CurDwgFile()); a = v.next) {
      if (v.kind == 1) {
        const float dd = PolyvertDistance(v, q);
        if (dd < best) {
          best = dd;
          // The copy of the polyline comes first, then the segment is written over it.
          found = e;
          PolyvertToEnt(v, found);
        }
      }
      if (v.last) break;
    }
  }
  if (best >= 1e16f || (found.kind != VXEntArc && found.kind != VXEntCrc)) return false;
  e = found;
  return true;
}

// The outline arc of a round wall nearest to the point (by the distance
// from the point to the arc's circle).
bool ArcFromWall(TEntRec& e, const TVec3& q) {
  // A point 1200 from the centre lies 200 from an outer arc of radius 1000 and 400 from an inner
  // one of 800, so the outer arc is taken. Straight pieces of the outline are skipped, and e stays
  // as it was when no arc is found.
  TWallLines r;
  WallLinesInit(e, r);
  TEntRec piece{}, found{};
  float best = 1e8f;
  while (WallOutlineNext(e, r, piece)) {
    if (piece.kind != VXEntArc && piece.kind != VXEntCrc) continue;
    const float dd = std::fabs(DimDist(piece.arc.Center, q) - piece.arc.Radius);
    if (dd < best) {
      best = dd;
      found = piece;
    }
  }
  if (best >= 1e8f) return false;
  e = found;
  return true;
}

}  // namespace

// Both ends are put at the current base elevation, whatever z they came with. The undo note and
// the drawing follow only after the entity has been stored.
void DimMarkLineAdd(const TVec3& a, const TVec3& b, const TLineAttr& pen) {
  if (!Dwg()) return;
  TEntRec e;
  EntInit(e, VXEntLin);
  const float z = KernelGlobals ? KernelGlobals->CurBase : 0;
  e.lin.pt1 = TVec3{a.x, a.y, z};
  e.lin.pt2 = TVec3{b.x, b.y, z};
  if (!EntAdd(e, pen, DwgCurLayer())) return;
  UndoNoteAdded(e);
  DrawEnt(e, 1, 0);
}

// The pen is passed by value, so the mark colour replaces it for this mark alone; a colour outside
// 1 to 15 keeps the pen's own.
void DimArrowAdd(const TVec3& p, TLineAttr pen, float angle, const TDimSettings& s) {
  if (s.DimMarkColour >= 1 && s.DimMarkColour <= 15) pen.color = s.DimMarkColour;
  // Half the mark's size, which scales with the text: mark size 1 and text size 200 give h = 100.
  const float h = s.DimMarkSize * s.DimTextSize / 2;
  const float across = float(angle + std::numbers::pi / 2);
  // Kind 1 is a slanted stroke through p: with angle 0 and h = 100 it runs from (-100, 100) to
  // (100, -100) relative to p.
  if (s.DimMarkKind == 1) {
    DimMarkLineAdd(Polar(Polar(p, angle, -h), across, h), Polar(Polar(p, angle, h), across, -h), pen);
    return;
  }
  // Other kinds are an open arrow with its tip at p, pointing along the angle. With ratio 3, h =
  // 100 and angle 0 its two strokes end at (-300, 100) and (-300, -100).
  const TVec3 back = Polar(p, angle, -s.DimArrowRatio * h);
  DimMarkLineAdd(p, Polar(back, across, h), pen);
  DimMarkLineAdd(p, Polar(back, across, -h), pen);
}

void DimCentreMarkAdd(const TVec3& c, const TLineAttr& pen, float radius, const TDimSettings& s) {
  // The size of the setting is half the length of the cross and its sign is a switch: positive
  // draws the cross alone, negative adds centre lines, zero draws nothing.
  const float m = std::fabs(s.DimCentreMark);
  if (m == 0) return;
  DimMarkLineAdd(TVec3{c.x - m, c.y, c.z}, TVec3{c.x + m, c.y, c.z}, pen);
  DimMarkLineAdd(TVec3{c.x, c.y - m, c.z}, TVec3{c.x, c.y + m, c.z}, pen);
  if (s.DimCentreMark > 0) return;
  // Four lines, a quarter turn apart, leave a gap after the cross and pass beyond the circle. With
  // m = 50, offset 20, radius 1000 and beyond 30 each runs from 70 to 1030 from the centre.
  for (int k = 0; k < 4; ++k) {
    const float a = float(k * std::numbers::pi / 2);
    DimMarkLineAdd(Polar(c, a, m + s.DimExtOffset), Polar(c, a, radius + s.DimExtBeyond), pen);
  }
}

// Keeps the direction from the circle point to the end but sets the distance to the given length,
// and shifts the text by the same amount. From (0, 0) with end (300, 0) and length 500 the end
// becomes (500, 0) and the text moves by 200. The shift needs the old end, so end is overwritten
// last.
void DimMoveToLength(TVec3& end, const TVec3& circlePoint, TVec3& textPoint, float length) {
  const float a = std::atan2(end.y - circlePoint.y, end.x - circlePoint.x);
  const TVec3 moved = Polar(circlePoint, a, length);
  textPoint.x += moved.x - end.x;
  textPoint.y += moved.y - end.y;
  end = moved;
}

// Strings carry their length in the first byte, so text[0] == 0 means empty, and no entity is made
// for it. True is returned only when the text was stored.
bool DimTextEntAdd(PCStr text, const TVec3& start, float angle, const TLineAttr& pen, const TDimSettings& s) {
  if (!Dwg() || !KernelGlobals || text[0] == 0) return false;
  TEntRec e;
  EntInit(e, VXEntTxt);
  StrFromView(e.text.txt, 255, StrView(text));
  e.text.start = TVec3{start.x, start.y, KernelGlobals->CurBase};
  e.text.base = KernelGlobals->CurBase;
  e.text.hite = KernelGlobals->CurHite;
  e.text.txtsiz = s.DimTextSize;
  // An aspect near zero counts as 1; DimTextWidth uses the same rule, so measured and stored texts
  // agree in width.
  e.text.aspect = s.DimTextAspect > 1e-6f ? s.DimTextAspect : 1.0f;
  e.text.slant = s.DimTextSlant;
  e.text.ang = angle;
  StrFromView(e.text.font, 8, s.DimFont.view());
  e.text.fontNum = FontOf(s);
  e.text.WinFontNum = 0;
  TLineAttr p = pen;
  p.width = s.DimTextWeight;
  if (s.DimTextColour >= 1 && s.DimTextColour <= 15) p.color = s.DimTextColour;
  if (!EntAdd(e, p, DwgCurLayer())) return false;
  UndoNoteAdded(e);
  DrawEnt(e, 1, 0);
  return true;
}

float DimTextWidth(PCStr text, const TDimSettings& s) {
  TLogFontA lf;
  LogFontClear(lf);
  return TextWidthAny(text, FontOf(s), false, lf, s.DimTextAspect > 1e-6f ? s.DimTextAspect : 1.0f, s.DimTextSize);
}

// An angular value up to 1e-6 gets the text for zero instead of an angle. The sign is put in front
// as a string of length one, hence the 1 before it.
void DimTolText(PStr out, char sign, float value, bool angular) {
  ShortStr<255> v;
  if (!angular) DimTolValueText(v.b, value);
  else if (value > 1e-6f) FormatAngle(v.b, 255, true, true, value);
  else DimZeroValueText(v.b);
  const char prefix[2] = {1, sign};
  StrPrepend(v.b, reinterpret_cast<PCStr>(prefix));
  StrFromView(out, 255, v.view());
}

// Writes either two limit values or the given text with its tolerances. The value matters only for
// the limits, where the text passed in is not used.
void DimTextBuild(PCStr text, TVec3 start, const TLineAttr& pen, const TDimSettings& s, float angle, float value,
                  bool angular) {
  const float up = float(angle + std::numbers::pi / 2), half = s.DimTextSize / 2;
  const float tolPlus = angular ? s.DimAngTolPlus : s.DimTolPlus, tolMinus = angular ? s.DimAngTolMinus : s.DimTolMinus;
  if (s.DimLimits) {
    ShortStr<255> lo, hi;
    if (angular) {
      FormatAngle(lo.b, 255, true, true, value - tolMinus);
      FormatAngle(hi.b, 255, true, true, value + tolPlus);
    } else {
      LenToStr(lo.b, value - tolMinus);
      LenToStr(hi.b, value + tolPlus);
    }
    // With value 1000, plus 5 and minus 3 the texts are 997 and 1005. For text size 200 and offset
    // 50 the lower starts 100 below the start point and the upper 250 above that.
    const TVec3 low = Polar(start, up, -half);
    DimTextEntAdd(lo.b, low, angle, pen, s);
    DimTextEntAdd(hi.b, Polar(low, up, s.DimTextSize + s.DimTextOffset), angle, pen, s);
    return;
  }
  DimTextEntAdd(text, start, angle, pen, s);
  if (!s.DimTolerances || (tolPlus <= 1e-6f && tolMinus <= 1e-6f)) return;
  const unsigned char blank[2] = {1, ' '};
  // The tolerance begins half a blank behind the measured text, and DimTextWidthTol reckons with
  // the same gap.
  const TVec3 after = Polar(start, angle, DimTextWidth(text, s) + DimTextWidth(blank, s) / 2);
  ShortStr<255> t;
  // Unequal tolerances are stacked, minus below and plus above the text's line. Those that differ
  // by less than 1e-3 share one text on the line itself.
  if (std::fabs(tolPlus - tolMinus) >= 1e-3f) {
    DimTolText(t.b, '-', tolMinus, angular);
    DimTextEntAdd(t.b, Polar(after, up, -half), angle, pen, s);
    DimTolText(t.b, '+', tolPlus, angular);
    DimTextEntAdd(t.b, Polar(after, up, half), angle, pen, s);
  } else {
    DimTolText(t.b, char(128), tolPlus, angular);
    DimTextEntAdd(t.b, after, angle, pen, s);
  }
}

// When nothing was picked it returns false without a message; an entity without an arc is
// reported, with notCircle first unless that is 0. The centre is moved to the base elevation,
// while the arc record keeps its own.
bool DimPickCircle(const TVec3& q, TEntRec& arc, TVec3& centre, float& radius, int16_t notCircle) {
  constexpr int16_t kInfoNoArc = 6496;
  const TDimArcPick got = DimPickArc(q, arc);
  if (got == TDimArcPick::NoArc) {
    if (notCircle) InfoMsg(notCircle);
    InfoMsg(kInfoNoArc);
  }
  if (got != TDimArcPick::Arc) return false;
  centre = arc.arc.Center;
  centre.z = KernelGlobals->CurBase;
  radius = arc.arc.Radius;
  return true;
}

TDimArcPick DimPickArc(const TVec3& q, TEntRec& arc) {
  TEntScan scan;
  ScanInitDefault(scan);
  TEntRec e{};
  if (!EntPick(e, q, scan, false, false)) return TDimArcPick::None;
  // The arc starts as a copy of the picked entity, and the wall and polyline searches replace it
  // with the arc they find. On NoArc it still holds the picked entity.
  arc = e;
  const bool ok = e.kind == VXEntCrc || e.kind == VXEntArc || (e.kind == VXEntWall && ArcFromWall(arc, q)) ||
                  (e.kind == VXEntPln && ArcFromPline(arc, q));
  if (!ok) return TDimArcPick::NoArc;
  // The whole picked entity is redrawn, not just the arc taken from it.
  DrawEnt(e, 0, 0);
  DrawEnt(e, 1, 0);
  return TDimArcPick::Arc;
}

namespace {
// The nearest of the candidate segments so far.
struct TNearEdge {
  // Only a reference is kept, so the point must outlive the search.
  const TVec3& q;
  // Compared with squared distances, so the limit of 1e8 corresponds to 10000 units.
  float best = 1e8f;  // the search starts this far
  TVec3 a{}, b{};
  void Try(const TVec3& p1, const TVec3& p2) {
    // An edge without length has no direction and cannot be dimensioned.
    if (std::hypot(p2.x - p1.x, p2.y - p1.y) < 1e-6f) return;
    const float d = DistanceSquaredToSegment2D(p1, p2, q);
    if (d < best) best = d, a = p1, b = p2;
  }
  // Changes only the kind and the end points and leaves the rest of the record. On false the
  // record is untouched, so DimPickLine can hand it on to the next search.
  bool Into(TEntRec& e) const {
    if (best >= 1e8f) return false;
    e.kind = VXEntLin;
    e.lin.pt1 = a;
    e.lin.pt2 = b;
    return true;
  }
};

void PolygonEdges(const TEntRec& p, TNearEdge& n) {
  const int count = std::clamp<int>(p.ply.npnts, 0, kPolyMaxPoints);
  // The remainder closes the outline: four points give the edges 0-1, 1-2, 2-3 and 3-0. A single
  // point gives none.
  for (int i = 0; i < count && count > 1; ++i) n.Try(p.ply.poly[i], p.ply.poly[(i + 1) % count]);
}
}  // namespace

// Arc segments are passed over here; ArcFromPline is their counterpart.
bool DimEdgeFromPline(TEntRec& e, const TVec3& q) {
  if (e.kind != VXEntPln) return false;
  TNearEdge n{q};
  TLglAddr cursor = e.own, first, last;
  while (PlineNextLoop(e, cursor, first, last)) {
    TPolyvertRec v{};
    for (TLglAddr a = first; !IsNil(a) && PolyvertGetFrom(v, a, first, CurDwgFile()); a = v.next) {
      // The closing segment of the last vertex counts only on a closed polyline.
      if (!PolyvertIsArc(v) && (!v.last || e.pln.pclos)) n.Try(v.point, v.nextPoint);
      if (v.last) break;
    }
  }
  return n.Into(e);
}

bool DimEdgeFromWall(TEntRec& e, const TVec3& q) {
  if (e.kind != VXEntWall) return false;
  TWallLines r;
  WallLinesInit(e, r);
  TNearEdge n{q};
  TEntRec piece{};
  while (WallOutlineNext(e, r, piece))
    if (piece.kind == VXEntLin) n.Try(piece.lin.pt1, piece.lin.pt2);
  return n.Into(e);
}

bool DimEdgeFromPolygon(TEntRec& e, const TVec3& q) {
  if (e.kind != VXEntPly && e.kind != VXEntSlb) return false;
  TNearEdge n{q};
  PolygonEdges(e, n);
  TEntRec h{};
  // Edges of holes compete with those of the outline, and the nearest of them all wins.
  for (TLglAddr a = e.ply.firstHole; !IsNil(a) && HoleGetFrom(h, a, CurDwgFile()); a = h.next) PolygonEdges(h, n);
  return n.Into(e);
}

bool DimEdgeFromLine3(TEntRec& e, const TVec3& q) {
  if (e.kind != VXEntLn3) return false;
  // The pick aperture in pixels becomes a drawing distance: 8 pixels of size 5 reach 40. The
  // distance below is squared, so it is compared with 1600.
  const float reach = float(ScanPickAperture()) * (KernelGlobals ? KernelGlobals->PixelSize : 1.0f);
  if (DistanceSquaredToSegment2D(e.lin.pt1, e.lin.pt2, q) > reach * reach) return false;
  // The end points are already in the line part of the record, so changing the kind is enough.
  e.kind = VXEntLin;
  return true;
}

TDimLinePick DimPickLine(const TVec3& q, TEntRec& line) {
  TEntScan scan;
  ScanInitDefault(scan);
  TEntRec e{};
  if (!EntPick(e, q, scan, false, false)) return TDimLinePick::None;
  line = e;
  // Each search first checks the entity's kind and leaves the record alone if it does not apply,
  // so the order among them does not matter.
  const bool ok = e.kind == VXEntLin || DimEdgeFromPline(line, q) || DimEdgeFromWall(line, q) ||
                  DimEdgeFromPolygon(line, q) || DimEdgeFromLine3(line, q);
  if (!ok) return TDimLinePick::NoLine;
  EntHighlight(true, e, true, false);
  return TDimLinePick::Line;
}

// The two tolerances may stand one above the other, so only the wider one counts. A text of 600,
// tolerances of 200 and 180 and a blank of 60 give 600 + 200 + 30 = 830.
float DimTextWidthTol(PCStr text, const TDimSettings& s, bool angular) {
  float tw = DimTextWidth(text, s);
  const float tolPlus = angular ? s.DimAngTolPlus : s.DimTolPlus, tolMinus = angular ? s.DimAngTolMinus : s.DimTolMinus;
  if (s.DimTolerances && (tolPlus > 1e-6f || tolMinus > 1e-6f)) {
    ShortStr<255> p, m;
    DimTolText(p.b, '+', tolPlus, angular);
    DimTolText(m.b, '-', tolMinus, angular);
    const unsigned char blank[2] = {1, ' '};
    tw += std::max(DimTextWidth(p.b, s), DimTextWidth(m.b, s)) + DimTextWidth(blank, s) / 2;
  }
  return tw;
}

// The key numbers must match the cases of DimCircleMenuKey. The toggle shows the layer search as
// it is now, so the menu has to be shown again after a change.
void DimCircleMenu(int16_t menu) {
  ShowMenuName(menu);
  ClearFunctionKeys();
  SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
  SetFunctionKeyMsg(8, 3616, true);
  SetFunctionKeyMsg(9, 3617, true);
  SetFunctionKeyMsg(10, 3618, true);
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t DimAskValueText(unsigned char text[133], std::string_view prefix, float value, int16_t prompt,
                        TEditStringArgs& edit) {
  ShortStr<255> v;
  LenToStr(v.b, value);
  // At most 132 characters are kept, since the first of the 133 bytes holds the length.
  StrFromView(text, 132, std::string(prefix) + std::string(v.view()));
  PromptMsg(prompt);
  edit = TEditStringArgs{};
  int16_t result = 0;
  CallEditString(text, 30, edit, result);
  return result;
}

int16_t DimAskPoint(int16_t prompt, TPointArgRec& point) {
  PromptMsg(prompt);
  // Clearing the record keeps an earlier key or point from being taken for the new answer.
  point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(0, point, result);
  return result;
}

int16_t DimAskLeaderPoint(const TVec3& centre, int16_t prompt, TPointArgRec& point) {
  TDragState& d = DragState();
  // The rubber line must be set up before the point is asked, so that it starts from the centre.
  d.DragBase = centre;
  d.DragRubberLine = 1;
  return DimAskPoint(prompt, point);
}

int16_t DimWaitMenuKey(int16_t prompt, TIdleDrawArgRec& idle) {
  // The caller sets its own function keys beforehand; the exit key joins them and the row is drawn
  // once.
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(prompt);
  idle = TIdleDrawArgRec{};
  int16_t result = 0;
  CallIdleDraw(0, idle, result);
  return result;
}

void DimToggleLayerSearch() {
  constexpr int16_t kInfoSearchOn = 542, kInfoSearchOff = 543;
  ScanSetLayerSearch(!ScanLayerSearchOn());
  InfoMsg(ScanLayerSearchOn() ? kInfoSearchOn : kInfoSearchOff);
}

// True means that a settings command was called and result holds its answer. F6 is carried out
// here but returns false and leaves result alone.
bool DimCircleMenuKey(int16_t key, int16_t kind, TDimKindArgRec& rec, int16_t& result) {
  rec = TDimKindArgRec{};
  switch (key) {
    case kKeyF6: DimToggleLayerSearch(); return false;
    case kKeyF8: CallCmd305(kind, rec, result); return true;
    case kKeyF9: CallCmd306(kind, rec, result); return true;
    case kKeyF10: CallCmd307(kind, rec, result); return true;
    default: return false;
  }
}

TDimPickKey DimCirclePickKey(int16_t key, int16_t kind, TDimKindArgRec& rec, int16_t& result) {
  if (DimCircleMenuKey(key, kind, rec, result)) return TDimPickKey::Settings;
  if (key == kKeyShiftF10) {  // the exit key
    result = kResultDone;
    return TDimPickKey::Exit;
  }
  // This also covers F6, whose switch has already been made, so the caller must not toggle it
  // again.
  return TDimPickKey::Own;
}

void DimTextBesideLeader(PCStr text, TVec3 end, bool right, const TLineAttr& pen, const TDimSettings& s,
                         float value) {
  const unsigned char blank[2] = {1, ' '};
  // On the right the text starts one blank after the end; on the left it starts its full width
  // before it, tolerances included, so that it finishes at the end point.
  if (right) end.x += DimTextWidth(blank, s);
  else end.x -= DimTextWidthTol(text, s);
  // Lowers the start by half the text size along the slant, which centres the text on the leader's
  // height; without slant it goes straight down.
  const TVec3 at{end.x - 0.5f * s.DimTextSize * std::sin(s.DimTextSlant), end.y - 0.5f * s.DimTextSize * std::cos(s.DimTextSlant),
                 end.z};
  DwgTextAngle() = 0;
  DimTextBuild(text, at, pen, s, 0, value);
}

void DimLeaderFinish(PCStr text, TVec3 end, float direction, bool right, const TLineAttr& pen,
                     const TDimSettings& s, float value, const TVec3& centre, float radius) {
  constexpr float kShoulderLimit = 0.261799387f;  // 15 degrees
  // A leader within 15 degrees of horizontal, to either side, needs no shoulder: 10 and 170
  // degrees get none, 90 degrees does. The shoulder is as long as the arrow of DimArrowAdd.
  if (std::fabs(direction) > kShoulderLimit && std::fabs(direction - float(std::numbers::pi)) > kShoulderLimit) {
    const TVec3 to{end.x + (right ? 0.5f : -0.5f) * s.DimMarkSize * s.DimTextSize * s.DimArrowRatio, end.y, end.z};
    DimMarkLineAdd(end, to, pen);
    end = to;
  }
  DimTextBesideLeader(text, end, right, pen, s, value);
  DimCentreMarkAdd(centre, pen, radius, s);
  // Closing the group comes last, so that the shoulder, text and centre mark still belong to it.
  LyrEndLastGroup(DwgCurLayer());
}

// The length of a line through the middle of the text box that the box covers. With width 1000,
// text size 200, no slant and no limits the half sides are 500 and 300, which gives 1000 at 0
// degrees, 600 at 90 and about 849 at 45.
float DimTextBoxCut(float textWidth, float direction, const TDimSettings& s) {
  const float hw = textWidth / 2, hh = std::cos(s.DimTextSlant) * s.DimTextSize * (s.DimLimits ? 2.0f : 1.5f);
  const float cu = std::fabs(std::cos(direction)), su = std::fabs(std::sin(direction));
  // The 1e30 stands in for a division by nearly zero; sine and cosine are never both that small,
  // so the other side decides.
  return 2 * std::min(cu > 1e-6f ? hw / cu : 1e30f, su > 1e-6f ? hh / su : 1e30f);
}
