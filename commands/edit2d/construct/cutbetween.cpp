// Cut out between crossings (589): the user selects the lines, arcs and
// circles that take part (the working set, selection set 15), then each
// pick on a member removes its piece around the pick point, bounded by the
// nearest crossings with the other members on either side. A member
// without crossings goes whole; the remaining pieces stay in the set.
#include <cmath>
#include <new>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/dlines/dlineedit.h"
#include "commands/edit2d/editkit.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/dwgcheck.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {
constexpr float kTwoPi = float(2 * std::numbers::pi);
constexpr float kAngleEps = 0.00001f;
constexpr int16_t kSet = 15;
constexpr int16_t kSeriesWord = 100;
constexpr int16_t kMenuCut = 705, kPromptSelect = 1894, kPromptPick = 1895, kLabelCut = 3952;
constexpr int16_t kMsgSeries = 2245, kMsgPickOnly = 482, kMsgCut = 2934;
constexpr int16_t kKeyPick = 322, kKeyHighlight = 324;

enum : int32_t { kStDone = 0, kStSelect = 1, kStPick = 2 };

struct TCutState {
  int32_t state;
  TEntScan scan;
  TVec3 fence[36];
  uint8_t highlight;  // the working set is shown highlighted
  TPointArgRec pt;
  TSelectMsgArgRec sel;
};

bool Cuttable(int16_t kind) { return kind == 1 || kind == 2 || kind == 4; }

float Sq(float v) { return v * v; }
float ViewScale() { return std::sqrt(ViewScaleSquared()); }

// Calls f with every line, arc and circle of the working set.
template <class F>
void ForEachMember(F f) {
  ForEachInSet(kSet, [&](TEntRec& m) {
    if (Cuttable(m.kind)) f(m);
  });
}

// ---- The pieces ----------------------------------------------------------------------

void DrawPiece(TEntRec& e, bool highlight) {
  if (highlight) EntHighlight(true, e, true, true);
  else EditDraw(e, 1);
}

void DeletePiece(TEntRec& e) {
  EntReread(e);
  if (EntInSelSet(10, e)) EntHighlight(false, e, true, false);
  EditDraw(e, 0);
  // Out of every set first, so that no set keeps a deleted address and
  // undo gives the entity back without them.
  SelSetRemoveAll(e);
  EntReread(e);
  UndoNoteDeleted(e);
  EntDelete(e);
}

// A piece shorter than the view scale goes; any other is drawn.
void KeepOrDropPiece(TEntRec& e, bool highlight) {
  if (!EntGetChecked(e, e.own)) return;
  const float v = ViewScaleSquared();
  const bool tooShort = (e.kind == 1 && DistanceSquared2D(e.lin.pt1, e.lin.pt2) <= v) ||
                        (e.kind == 4 && (e.arc.Endang - e.arc.Startang) * e.arc.Radius <= std::sqrt(v));
  if (tooShort) DeletePiece(e);
  else DrawPiece(e, highlight);
}

// Before a change: noted and taken off the screen.
void NoteAndErase(TEntRec& e) {
  UndoNoteChanged(e);
  EditDraw(e, 0);
}

// A copy of e behind it in its group and in the working set; false when
// the drawing takes no new entity. `shape` sets the copy's geometry.
template <class F>
bool AddPiece(TEntRec& e, TEntRec& copy, F shape) {
  if (!EntCopy(e, copy, 0)) return false;
  EntReread(copy);
  shape(copy);
  EntUpdateIfSound(copy);
  EntAddToGroup(copy, e);
  EntReread(copy);
  EntInheritCadid(copy, e);
  UndoNoteAdded(copy);
  SelSetAdd(kSet, copy);
  return true;
}

// ---- Crossings -------------------------------------------------------------------------

// Where X lies on the segment A-B: 1 near A, 2 near B (within the view
// scale in x and y), 0 between them, -1 before A, -2 beyond B.
int16_t SegmentPointCode(const TVec3& A, const TVec3& B, const TVec3& X) {
  const float s = ViewScale();
  if (PointsNear2D(A, X, s)) return 1;
  if (PointsNear2D(B, X, s)) return 2;
  const float dx = B.x - A.x, dy = B.y - A.y;
  const float h = dx * (X.x - A.x) + dy * (X.y - A.y);
  const float k = dx * (X.x - B.x) + dy * (X.y - B.y);
  if (h * k < 0) return 0;
  return h >= 0 ? -2 : -1;
}

bool SegmentsCross(const TVec3& A1, const TVec3& A2, const TVec3& B1, const TVec3& B2, TVec3& X) {
  return LinesCrossing(A1, A2, B1, B2, X) && SegmentPointCode(A1, A2, X) >= 0 && SegmentPointCode(B1, B2, X) >= 0;
}

// The direction of P from the centre in 0..2 pi, raised once by 2 pi below the floor.
float AngleAroundFrom(const TVec3& P, const TVec3& C, float floor) {
  float t = DirAngle(P.x - C.x, P.y - C.y);
  if (t < floor) t += kTwoPi;
  return t;
}

// The crossings of the segment P1-P2 with a member, given to `take` in the
// order the routines return them.
template <class F>
void SegmentCrossings(const TVec3& P1, const TVec3& P2, const TEntRec& m, F take) {
  TVec3 o1{}, o2{};
  int16_t n = 0;
  if (m.kind == 1) {
    n = SegmentsCross(P1, P2, m.lin.pt1, m.lin.pt2, o1) ? 1 : 0;
  } else if (m.kind == 4) {
    n = LineArcIntersect(m.arc.Center, P1, P2, m.arc.Radius, m.arc.Startang, m.arc.Endang, o1, o2, true);
  } else {
    n = LineCircleIntersect(m.arc.Center, P1, P2, m.arc.Radius, o1, o2, true);
  }
  if (n >= 1) take(o1);
  if (n >= 2) take(o2);
}

// The crossings of the circle (C, R) with a member; with an arc span the
// circle is that arc.
template <class F>
void CurveCrossings(const TEntRec& e, bool asArc, const TEntRec& m, F take) {
  const TVec3 C = e.arc.Center;
  const float R = e.arc.Radius, s = e.arc.Startang, f = e.arc.Endang;
  TVec3 o1{}, o2{};
  int16_t n = 0;
  if (m.kind == 1) {
    n = asArc ? LineArcIntersect(C, m.lin.pt1, m.lin.pt2, R, s, f, o1, o2, true)
              : LineCircleIntersect(C, m.lin.pt1, m.lin.pt2, R, o1, o2, true);
  } else if (m.kind == 4) {
    n = asArc ? ArcArcIntersect(C, m.arc.Center, o1, R, m.arc.Radius, s, f, m.arc.Startang, m.arc.Endang, o2)
              : ArcCircleIntersect(C, m.arc.Center, o1, R, m.arc.Radius, m.arc.Startang, m.arc.Endang, o2);
  } else {
    n = asArc ? ArcCircleIntersect(m.arc.Center, C, o1, m.arc.Radius, R, s, f, o2)
              : CircleCircleIntersect(C, m.arc.Center, o1, R, m.arc.Radius, o2);
  }
  if (n >= 1) take(o1);
  if (n >= 2) take(o2);
}

// ---- The cuts --------------------------------------------------------------------------

void CutLine(TEntRec& E, const TVec3& P, bool highlight) {
  const TVec3 P1 = E.lin.pt1, P2 = E.lin.pt2;
  TVec3 L = P1, U = P2;
  int count = 2;
  const float p = DistanceSquared2D(P, P1);
  ForEachMember([&](const TEntRec& m) {
    SegmentCrossings(P1, P2, m, [&](const TVec3& X) {
      ++count;
      const float x = DistanceSquared2D(X, P1);
      if (x <= p && x > DistanceSquared2D(L, P1)) L = X;
      else if (x > p && x < DistanceSquared2D(U, P1)) U = X;
    });
  });
  EntReread(E);
  if (count == 2) {
    DeletePiece(E);
    return;
  }
  const float v = ViewScaleSquared();
  NoteAndErase(E);
  TEntRec copy{};
  bool split = false, copied = false;
  if (DistanceSquared2D(L, P1) < v) {
    // No cut before the pick: the line runs from the cut after it.
    SetPlanXY(E.lin.pt1, U);
    SetPlanXY(E.lin.pt2, P2);
  } else if (DistanceSquared2D(U, P2) < v) {
    // No cut after it: the line runs from the cut back to its first end.
    SetPlanXY(E.lin.pt1, L);
    SetPlanXY(E.lin.pt2, P1);
  } else {
    SetPlanXY(E.lin.pt2, L);
    split = true;
  }
  // Written before the copy joins the list behind it.
  EntUpdateIfSound(E);
  if (split)
    copied = AddPiece(E, copy, [&](TEntRec& c) {
      SetPlanXY(c.lin.pt1, U);
      SetPlanXY(c.lin.pt2, P2);
    });
  KeepOrDropPiece(E, highlight);
  if (copied) KeepOrDropPiece(copy, highlight);
}

void CutArc(TEntRec& E, const TVec3& P, bool highlight) {
  const TVec3 C = E.arc.Center;
  const float R = E.arc.Radius, s = E.arc.Startang;
  float e = E.arc.Endang;
  if (e < s) e += kTwoPi;
  float L = s, U = e;
  int count = 2;
  float a = AngleAroundFrom(P, C, s);
  if (a < s || a > e) {
    // A pick beyond the arc counts at the nearer end.
    const float toS = Sq(std::cos(a) - std::cos(s)) + Sq(std::sin(a) - std::sin(s));
    const float toE = Sq(std::cos(a) - std::cos(e)) + Sq(std::sin(a) - std::sin(e));
    a = toS >= toE ? e - kAngleEps : s + kAngleEps;
  }
  auto len = [&](float t) { return std::abs(t - s) * R; };
  ForEachMember([&](const TEntRec& m) {
    CurveCrossings(E, true, m, [&](const TVec3& X) {
      ++count;
      const float t = AngleAroundFrom(X, C, s);
      if (len(t) <= len(a) && len(t) > len(L)) L = t;
      else if (len(t) > len(a) && len(t) < len(U)) U = t;
    });
  });
  if (U < L) U += kTwoPi;
  // Crossings only at the arc's ends cut nothing off.
  if (std::abs(L - s) * R < ViewScale() && std::abs(e - U) * R < ViewScale()) count = 2;
  EntReread(E);
  if (count == 2) {
    DeletePiece(E);
    return;
  }
  NoteAndErase(E);
  TEntRec copy{};
  bool split = false, copied = false;
  auto span = [](TEntRec& arc, float from, float to) {
    arc.arc.Startang = from;
    arc.arc.Endang = to;
    FixAngs(arc.arc.Startang, arc.arc.Endang);
  };
  if (std::abs(s - L) < kAngleEps) {
    span(E, U, e);
  } else if (std::abs(e - U) < kAngleEps) {
    span(E, s, L);
  } else {
    span(E, s, L);
    split = true;
  }
  EntUpdateIfSound(E);
  if (split) copied = AddPiece(E, copy, [&](TEntRec& c) { span(c, U, e); });
  KeepOrDropPiece(E, highlight);
  if (copied) KeepOrDropPiece(copy, highlight);
}

void CutCircle(TEntRec& E, const TVec3& P, bool highlight) {
  const TVec3 C = E.arc.Center;
  float L = 0, U = kTwoPi, smallest = 0, largest = 0;
  int count = 2;
  const float a = AngleAroundFrom(P, C, 0);
  ForEachMember([&](const TEntRec& m) {
    CurveCrossings(E, false, m, [&](const TVec3& X) {
      const float t = AngleAroundFrom(X, C, 0);
      if (count == 2 || t > largest) largest = t;
      if (count == 2 || t < smallest) smallest = t;
      ++count;
      if (t <= a && t > L) L = t;
      else if (t > a && t < U) U = t;
    });
  });
  auto atZero = [](float t) { return std::abs(t) < kAngleEps || std::abs(t - kTwoPi) < kAngleEps; };
  // No crossing on one side of the pick: the removed piece runs through the direction 0.
  if (atZero(L) || atZero(U)) {
    L = largest;
    U = smallest;
  }
  EntReread(E);
  if (count <= 3) {
    DeletePiece(E);
    return;
  }
  // The circle becomes the arc from U counter-clockwise to L; a change of
  // kind is noted as the circle deleted and the arc added.
  if (EntInSelSet(10, E)) EntHighlight(false, E, true, false);
  EditDraw(E, 0);
  EntReread(E);
  UndoNoteDeleted(E);
  E.kind = 4;
  E.arc.Startang = U;
  E.arc.Endang = L > U ? L : L + kTwoPi;
  FixAngs(E.arc.Startang, E.arc.Endang);
  EntUpdateIfSound(E);
  EntReread(E);
  UndoNoteAdded(E);
  DrawPiece(E, highlight);
}

// ---- The command -----------------------------------------------------------------------

void ClearWorkingSet() {
  HighlightClearAll(true, true);
  SelSetClear(kSet);
}

void TakeSelection(TCutState& s) {
  TEntRec e{};
  for (TLglAddr a = ScanFirst(s.scan); !IsNil(a); a = ScanNext(e, s.scan)) {
    if (!EntGet(e, a)) break;
    if (!Cuttable(e.kind)) continue;
    if (e.user0 == kSeriesWord) {
      EditInfo(kMsgSeries);
      continue;
    }
    TEntRec m = e;
    const bool was = EntInSelSet(kSet, m);
    if (SelSetAdd(kSet, m) && !was && s.highlight) EntHighlight(true, m, true, true);
  }
}

void HighlightWorkingSet() {
  ForEachMember([](TEntRec& m) { EntHighlight(true, m, true, true); });
}

void PickAndCut(TCutState& s, const TVec3& P) {
  UndoBeginStep();
  TEntScan scan;
  ScanInit(scan);
  ScanAddType(scan, 1);
  ScanAddType(scan, 4);
  ScanAddType(scan, 2);
  ScanSetSelection(scan, kSet);
  TEntRec E{};
  if (EntPick(E, P, scan, true, false) && Cuttable(E.kind)) {
    if (E.kind == 1) CutLine(E, P, s.highlight != 0);
    else if (E.kind == 4) CutArc(E, P, s.highlight != 0);
    else CutCircle(E, P, s.highlight != 0);
    EditInfo(kMsgCut);
  }
  UndoEndStep(kLabelCut);
}

void Step(TCutState& s) {
  if (s.state == kStSelect) {
    if (s.sel.resultKind == 0) {
      TakeSelection(s);
    } else if (s.sel.key == kKeyPick) {
      s.state = kStPick;
    } else if (s.sel.key == kKeyHighlight) {
      s.highlight = s.highlight ? 0 : 1;
      if (s.highlight) HighlightWorkingSet();
      else HighlightClearAll(true, true);
    } else if (s.sel.key == kKeyExit) {
      ClearWorkingSet();
      s.state = kStDone;
    }
  } else if (s.state == kStPick) {
    if (s.pt.resultKind == 0) {
      PickAndCut(s, s.pt.point);
    } else {
      EditInfo(kMsgPickOnly);
      if (s.pt.keyCode == kKeyExit) s.state = kStSelect;
    }
  } else {
    ClearWorkingSet();
    s.state = kStDone;
  }
}

int16_t ShowCut(TCutState& s) {
  EditMenuName(kMenuCut);
  int16_t result = kResultDone;
  switch (s.state) {
    case kStSelect:
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3736, true);
      SetToggleKeyMsg(10, 3606, s.highlight != 0, true);
      ScanInit(s.scan);
      ScanAddType(s.scan, 1);
      ScanAddType(s.scan, 4);
      ScanAddType(s.scan, 2);
      CallSelectEntities(kPromptSelect, &s.scan, s.fence, result, s.sel);
      return result;
    case kStPick:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(kPromptPick);
      CallGetPoint(0, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    default: return kResultDone;
  }
}
}  // namespace

int16_t CmdCutBetween(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TCutState> kSteps{[](TCutState& s) {
                                                 s.state = kStSelect;
                                                 ClearWorkingSet();
                                               },
                                               Step, ShowCut,
                                               [](TCutState& s) {
                                                 ClearWorkingSet();
                                                 s.state = kStDone;
                                               }};
  return RunCmdSteps(kSteps, mode, state);
}
