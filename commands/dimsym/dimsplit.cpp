// Split and join dimensions (command 318). Works on chains: dimensions whose
// dimension lines are parallel and whose ends meet, as a chain series leaves
// them.
//   split: a pick highlights the chain of the picked dimension; every further
//     point splits the chain's dimension that spans it in two, or, beyond the
//     chain, adds a dimension from the chain's nearest end to the point;
//   join: a pick near an end of a dimension merges it with the dimension
//     that meets it there, or, at a free end, takes it out of its chain.
// Each split or join is one undo step.
#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimedit.h"
#include "commands/dimsym/dimunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/plangeom.h"
#include "libs/geomcore/dimgeom.h"

namespace {

constexpr int16_t kLabelSplit = 5997, kLabelJoin = 5998, kTitle = 5996;
constexpr int16_t kPromptChain = 5999, kPromptSplit = 6000, kPromptJoin = 6001;
constexpr int16_t kInfoJoinFailed = 6002, kInfoAtEnd = 6004;
constexpr int16_t kDbErrSplit = 64, kDbErrExtend = 65;
constexpr int16_t kKeySplit = 315, kKeyJoin = 316, kKeyExit = 349;
constexpr float kAngleTol = 0.0001f;

enum : int32_t { kDone = 0, kMenu = 1, kPickChain = 2, kSplitPoint = 3, kJoinPick = 4 };

struct TSplitState {
  TEntRec dim;
  int32_t state;
  TPointArgRec point;
};

// A dimension's direction and the ends of its dimension line (the feet of
// its measured points).
struct TDimEnds {
  float a;
  TVec3 f1, f2;
};

TDimEnds EndsOf(const TEntRec& d) {
  const TVec3 p1 = d.dim.dmpt1, p2 = d.dim.dmpt2, p3 = d.dim.dmpt3;
  TDimEnds e{DimLineAngle(d.dim.dmtype, p1, p2, d.dim.dmang), p1, p2};
  TVec3 far{};
  DimPolarPoint(p3, far, e.a, 100);
  PerpFootInPlace(e.f1, p3, far);
  PerpFootInPlace(e.f2, p3, far);
  return e;
}

float EndTolSq() { return ViewScaleSquared(); }
float PickDistSq() {
  const float l = PickApertureLength(ScanPickAperture());
  return l * l;
}

void InitDimScan(TEntScan& scan) {
  ScanInit(scan);
  ScanSetKind(scan, kScanLayersOn);
  ScanAddType(scan, VXEntDim);
}

// The dimensions of the layers that are on within the pick aperture of the
// point, nearest first (walk order among equals). A dimension counts by its
// drawn look or by the ends of its dimension line, whichever is nearer: a
// text in the line or a missing mark can leave an end undrawn.
std::vector<TEntRec> DimsAt(const TVec3& p) {
  const float limit = PickDistSq();
  TEntScan scan;
  InitDimScan(scan);
  std::vector<std::pair<float, TEntRec>> found;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    const TDimEnds ends = EndsOf(e);
    const float d = std::min({EntDistSq2D(p, e), DistanceSquared2D(ends.f1, p), DistanceSquared2D(ends.f2, p)});
    if (limit <= 0 || d <= limit) found.emplace_back(d, e);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<TEntRec> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

bool Fresh(TEntRec& e) {
  TEntRec f{};
  if (!EntGet(f, e.own)) return false;
  e = f;
  return true;
}

void Highlight(TEntRec& e, bool on) {
  if (Fresh(e)) EntHighlight(on, e, true, false);
}

// ---- Chains ---------------------------------------------------------------------

// From the point along the direction: the first dimension there that is not
// highlighted yet, is parallel and has an end at the point joins the
// chain; the point moves to its other end.
bool DimChainStep(TVec3& p, float& direction) {
  const float t2 = EndTolSq();
  for (TEntRec& c : DimsAt(p)) {
    if (EntInSelSet(kHighlightSetNo, c)) continue;
    const TDimEnds e = EndsOf(c);
    if (!DimAnglesParallel(kAngleTol, direction, e.a)) continue;
    const float d1 = DistanceSquared2D(e.f1, p), d2 = DistanceSquared2D(e.f2, p);
    if (std::min(d1, d2) >= t2) continue;
    p = d1 <= d2 ? e.f2 : e.f1;
    direction = e.a;
    Highlight(c, true);
    return true;
  }
  return false;
}

void DimChainHighlight(TEntRec& d) {
  Highlight(d, true);
  const TDimEnds e = EndsOf(d);
  for (const TVec3& end : {e.f1, e.f2}) {
    TVec3 p = end;
    float direction = e.a;
    while (DimChainStep(p, direction))
      if (CheckUserBreak()) return;
  }
}

// Where a point falls on a dimension: d the squared length, r and s the
// squared distances of the point's foot from the two ends, and the new
// measured point (the foot for an aligned dimension, else the point).
struct TDimSpan {
  float d, r, s;
  TVec3 point;
};

TDimSpan SpanOf(const TEntRec& d, const TVec3& q) {
  const TDimEnds e = EndsOf(d);
  TDimSpan s{};
  TVec3 foot = q;
  if (d.dim.dmtype == 2) {
    const TVec3 p1 = d.dim.dmpt1, p2 = d.dim.dmpt2;
    TVec3 far{};
    DimPolarPoint(p1, far, e.a, 100);
    PerpFootInPlace(foot, p1, far);
    s = {DistanceSquared2D(p1, p2), DistanceSquared2D(p1, foot), DistanceSquared2D(p2, foot), foot};
  } else {
    const TVec3 p3 = d.dim.dmpt3;
    TVec3 far{};
    DimPolarPoint(p3, far, e.a, 100);
    PerpFootInPlace(foot, p3, far);
    s = {DistanceSquared2D(e.f1, e.f2), DistanceSquared2D(e.f1, foot), DistanceSquared2D(e.f2, foot), q};
  }
  return s;
}

// A new dimension made from d beside it: d's layer and pen, its font
// attributes, directly behind it in its group, its CADID; noted and
// highlighted. The database error when the drawing refuses it.
void AddBeside(TEntRec& d, TEntRec& n, int16_t dbError) {
  TLineAttr pen{};
  EntGetProps(d, pen);
  if (!EntAdd(n, pen, d.layer)) {
    ReportDbError(dbError);
    return;
  }
  DimCopyFontAttrs(d, n);
  Fresh(n);
  Fresh(d);
  EntAddToGroup(n, d);
  Fresh(n);
  EntInheritCadid(n, d);
  Fresh(n);
  UndoNoteAdded(n);
  Highlight(n, true);
}

enum class TSplit { AtEnd, Beyond, Split };

TSplit DimSplitAt(TEntRec& d, const TVec3& q, float& distance) {
  const float t2 = EndTolSq();
  const TDimSpan sp = SpanOf(d, q);
  if (sp.r <= t2 || sp.s <= t2) return TSplit::AtEnd;
  if (sp.r >= sp.d || sp.s >= sp.d) {
    distance = std::min(sp.r, sp.s);
    return TSplit::Beyond;
  }
  // The highlight first, so that the note keeps the record without it.
  Highlight(d, false);
  Fresh(d);
  UndoNoteChanged(d);
  TEntRec second = d;
  d.dim.dmpt2 = sp.point;
  d.dim.dmse2 = 1;
  d.dim.nortmk = 1;
  d.dim.dmdis = std::sqrt(sp.r);
  d.dim.dmman = 0;
  EntUpdate(d);
  Fresh(d);
  second.dim.dmpt1 = sp.point;
  second.dim.dmse1 = 0;
  second.dim.nolftmk = 0;
  second.dim.dmdis = std::sqrt(sp.s);
  second.dim.dmman = 0;
  AddBeside(d, second, kDbErrSplit);
  Highlight(d, true);
  return TSplit::Split;
}

void DimExtendTo(TEntRec& d, const TVec3& q) {
  const TDimSpan sp = SpanOf(d, q);
  TEntRec n = d;
  TEntDimPart& m = n.dim;
  if (sp.r >= sp.s) {  // beyond the second end
    m.dmpt1 = d.dim.dmpt2;
    m.dmpt2 = sp.point;
    m.dmse1 = m.nolftmk = d.dim.dmse2 ? 0 : 1;
    m.nortmk = 0;
    m.dmse2 = 0;
    m.dmdis = std::sqrt(sp.s);
  } else {  // beyond the first end
    m.dmpt2 = d.dim.dmpt1;
    m.dmpt1 = sp.point;
    m.dmse2 = m.nortmk = d.dim.dmse1 ? 0 : 1;
    m.nolftmk = 0;
    m.dmse1 = 0;
    m.dmdis = std::sqrt(sp.r);
  }
  m.dmman = 0;
  AddBeside(d, n, kDbErrExtend);
}

// Splits the highlighted chain at the point; false when nothing is
// highlighted.
bool DimSplitChain(const TVec3& q) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, kHighlightSetNo);
  ScanAddType(scan, VXEntDim);
  bool any = false;
  float best = 0;
  TEntRec nearest{};
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    any = true;
    float distance = 0;
    TEntRec d = e;
    const TSplit r = DimSplitAt(d, q, distance);
    if (r == TSplit::AtEnd) {
      InfoMsg(kInfoAtEnd);
      return true;
    }
    if (r == TSplit::Split) return true;
    if (IsNil(nearest.own) || distance < best) {
      best = distance;
      nearest = e;
    }
  }
  if (!any) return false;
  DimExtendTo(nearest, q);
  return true;
}

// ---- Joining ----------------------------------------------------------------------

bool DimJoinAt(TEntRec& d, const TVec3& p) {
  const float t2 = EndTolSq(), pick2 = PickDistSq();
  const TDimEnds de = EndsOf(d);
  const float d1 = DistanceSquared2D(de.f1, p), d2 = DistanceSquared2D(de.f2, p);
  if (!(d1 < pick2 || d2 < pick2)) return false;
  const bool atFirst = d1 <= d2;
  const TVec3 u = atFirst ? de.f1 : de.f2, v = atFirst ? de.f2 : de.f1;
  auto other = [&](const TVec3& at, TEntRec& n) {
    for (const TEntRec& c : DimsAt(at))
      if (!LglAddrEqual(c.own, d.own)) {
        n = c;
        return true;
      }
    return false;
  };
  TEntRec n{};
  if (other(u, n)) {
    const TDimEnds ne = EndsOf(n);
    if (!DimAnglesParallel(kAngleTol, de.a, ne.a)) return false;
    const float n1 = DistanceSquared2D(ne.f1, u), n2 = DistanceSquared2D(ne.f2, u);
    if (std::min(n1, n2) >= t2) return false;
    // N's measuring point at its far end, with its switches there.
    const bool farFirst = n1 > n2;
    TVec3 g = n.dim.dmpt2;
    if (farFirst) g = n.dim.dmpt1;
    const uint8_t se = farFirst ? n.dim.dmse1 : n.dim.dmse2;
    const uint8_t mk = farFirst ? n.dim.nolftmk : n.dim.nortmk;
    const TVec3 p1 = d.dim.dmpt1;
    TVec3 far{};
    DimPolarPoint(p1, far, de.a, 100);
    TVec3 foot = g;
    PerpFootInPlace(foot, p1, far);
    if (DistanceSquared2D(foot, g) > t2) g = foot;
    TEntRec j = d;
    if (atFirst) {
      j.dim.dmpt1 = g;
      j.dim.dmse1 = se;
      j.dim.nolftmk = mk;
    } else {
      j.dim.dmpt2 = g;
      j.dim.dmse2 = se;
      j.dim.nortmk = mk;
    }
    const TVec3 q1 = j.dim.dmpt1, q2 = j.dim.dmpt2;
    j.dim.dmdis = std::sqrt(DistanceSquared2D(q1, q2));
    if (j.dim.dmdis <= t2) return false;
    j.dim.dmman = 0;
    UndoNoteChanged(d);
    DrawEnt(d, 0, 0);
    DrawEnt(n, 0, 0);
    EntUpdate(j);
    Fresh(j);
    DrawEnt(j, 1, 0);
    if (Fresh(n)) {
      UndoNoteDeleted(n);
      EntDelete(n);
    }
    return true;
  }
  if (other(v, n)) {
    const TDimEnds ne = EndsOf(n);
    if (!DimAnglesParallel(kAngleTol, de.a, ne.a)) return false;
    UndoNoteChanged(n);
    DrawEnt(d, 0, 0);
    DrawEnt(n, 0, 0);
    const float n1 = DistanceSquared2D(ne.f1, v), n2 = DistanceSquared2D(ne.f2, v);
    if (std::min(n1, n2) < t2) {
      if (n2 < n1) n.dim.dmse2 = n.dim.nortmk = 0;
      else n.dim.dmse1 = n.dim.nolftmk = 0;
    }
    n.dim.dmman = 0;
    EntUpdate(n);
    Fresh(n);
    DrawEnt(n, 1, 0);
  } else {
    DrawEnt(d, 0, 0);
  }
  if (Fresh(d)) {
    UndoNoteDeleted(d);
    EntDelete(d);
  }
  return true;
}

// ---- The command --------------------------------------------------------------------

int16_t AskPoint(TSplitState& s, int16_t prompt) {
  // The menu has no prompt of its own: the keys say what to do.
  if (prompt) PromptMsg(prompt);
  else SetPromptText(ShortStr<8>("").b);
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(0, s.point, result);
  return result;
}

int16_t Show(TSplitState& s) {
  ClearFunctionKeys();
  SetMenuTitleMsg(kTitle);
  if (s.state == kMenu) {
    SetFunctionKeyMsg(1, kLabelSplit, true);
    SetFunctionKeyMsg(2, kLabelJoin, true);
  }
  SetExitKey();
  RedrawFunctionKeys();
  switch (s.state) {
    case kPickChain: return AskPoint(s, kPromptChain);
    case kSplitPoint: return AskPoint(s, kPromptSplit);
    case kJoinPick: return AskPoint(s, kPromptJoin);
    default: return AskPoint(s, 0);
  }
}

bool PickDim(const TVec3& p, TEntRec& d) {
  TEntScan scan;
  InitDimScan(scan);
  return EntPick(d, p, scan, true, false);
}

void Step(TSplitState& s) {
  const bool point = s.point.resultKind == 0;
  const int16_t key = point ? 0 : s.point.keyCode;
  const TVec3 p = s.point.point;
  switch (s.state) {
    case kMenu:
      if (key == kKeySplit) s.state = kPickChain;
      else if (key == kKeyJoin) s.state = kJoinPick;
      else if (key == kKeyExit) s.state = kDone;
      break;
    case kPickChain:
      if (point) {
        HighlightClearAll(true, true);
        if (PickDim(p, s.dim)) {
          DimChainHighlight(s.dim);
          s.state = kSplitPoint;
        }
      } else if (key == kKeyExit) {
        HighlightClearAll(true, true);
        s.state = kMenu;
      }
      break;
    case kSplitPoint:
      if (point) {
        UndoBeginStep();
        const bool found = DimSplitChain(p);
        UndoEndStep(kUndoLabelDim);
        if (!found) s.state = kPickChain;
      } else if (key == kKeyExit) {
        HighlightClearAll(true, true);
        s.state = kPickChain;
      }
      break;
    case kJoinPick:
      if (point) {
        if (PickDim(p, s.dim)) {
          UndoBeginStep();
          const bool joined = DimJoinAt(s.dim, p);
          UndoEndStep(kUndoLabelDim);
          if (!joined) InfoMsg(kInfoJoinFailed);
        }
      } else if (key == kKeyExit) {
        s.state = kMenu;
      }
      break;
    default: s.state = kDone; break;
  }
}

// No highlight outlives the command.
void EndSplit(TSplitState& s) {
  HighlightClearAll(true, true);
  s.state = kDone;
}

int16_t CmdDimSplitJoin(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSplitState> kPrompts{[](TSplitState& s, void*) {
                                                       s.state = kMenu;
                                                       return Show(s);
                                                     },
                                                     [](TSplitState& s) -> int16_t {
                                                       Step(s);
                                                       if (s.state != kDone) return Show(s);
                                                       EndSplit(s);
                                                       return kResultDone;
                                                     },
                                                     EndSplit, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

float DimLineAngle(int16_t kind, const TVec3& p1, const TVec3& p2, float angle) {
  return kind >= 0 && kind <= 3 ? geo::DimDirection(kind, p1, p2, angle) : 0;
}

void DimPolarPoint(const TVec3& base, TVec3& out, float angle, float distance) {
  out = TVec3{base.x + distance * std::cos(angle), base.y + distance * std::sin(angle),
              KernelGlobals ? KernelGlobals->CurBase : base.z};
}

bool DimAnglesParallel(float tolerance, float a, float b) {
  float e = std::fabs(b - a);
  while (e > float(std::numbers::pi / 2)) e -= float(std::numbers::pi);
  return std::fabs(e) < tolerance;
}

void DimCopyFontAttrs(const TEntRec& source, TEntRec& target) {
  std::string name;
  if (!TextFontAttrGetName(source, name)) return;
  TLogFontA lf;
  LogFontClear(lf);
  std::string face;
  if (source.dim.WinFont) {
    if (!TextFontAttrGetText(source, face) || !TextFontAttrGetRecord(source, lf)) return;
    TextFontAttrSet(target, true, name, lf, face);
  } else {
    TextFontAttrSet(target, false, name, lf, face);
  }
}

void RegisterDimSplitJoin() { RegisterCommand(kCmdDimSplitJoin, OnHeap<CmdDimSplitJoin>); }
