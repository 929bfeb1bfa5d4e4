// Join two lines (544 picks, 545 joins): the first line is lengthened over
// the second to the second's far end and the second is deleted. Lines that
// are not on one line are shown joined and the user is asked first.
#include <cmath>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/plangeom.h"

namespace {
constexpr int16_t kMenuJoin = 324, kLabelJoin = 3571;
constexpr int16_t kPromptFirst = 771, kPromptSecond = 772, kPromptAsk = 484;
constexpr int16_t kMsgNothing = 773, kMsgSame = 776;
constexpr int16_t kSetPair = 15;

// ---- 545 ----------------------------------------------------------------------------------

struct TJoinRunState {
  int32_t state;  // 0 done, 1 asking
  TEntRec a, b, j;
  TYesNoFlagArgRec ask;
};

void JoinLinesPlan(TJoinRunState& s) {
  if (LglAddrEqual(s.a.own, s.b.own)) {
    EditDraw(s.a, 1);
    EditInfo(kMsgSame);
    return;
  }
  UndoBeginStep();
  EditDraw(s.a, 0);
  EditDraw(s.b, 0);
  // The end of A nearest to B takes B's far end (x and y only).
  s.j = s.a;
  JoinLineEnds(s.j, s.b);
  EditDraw(s.j, 1);
  if (PointsOnLine(s.a.lin.pt1, s.a.lin.pt2, s.b.lin.pt1, 1e-6f) &&
      PointsOnLine(s.a.lin.pt1, s.a.lin.pt2, s.b.lin.pt2, 1e-6f)) {
    JoinLinesApply(s.a, s.b, s.j);
    return;
  }
  s.state = 1;
}

void JoinLinesCancel(TJoinRunState& s) {
  UndoEndStep(kLabelJoin);
  EditDraw(s.j, 0);
  EditDraw(s.a, 1);
  EditDraw(s.b, 1);
}
}  // namespace

void JoinLineEnds(TEntRec& a, const TEntRec& b) {
  const float d[4] = {DistanceSquared2D(a.lin.pt1, b.lin.pt1), DistanceSquared2D(a.lin.pt1, b.lin.pt2),
                      DistanceSquared2D(a.lin.pt2, b.lin.pt1), DistanceSquared2D(a.lin.pt2, b.lin.pt2)};
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (d[i] < d[best]) best = i;
  TVec3& end = best < 2 ? a.lin.pt1 : a.lin.pt2;
  const TVec3& far = best % 2 == 0 ? b.lin.pt2 : b.lin.pt1;
  end.x = far.x;
  end.y = far.y;
}

bool PointsOnLine(const TVec3& p1, const TVec3& p2, const TVec3& q, float tol) {
  const float z = (p2.x - p1.x) * (q.y - p2.y) - (p2.y - p1.y) * (q.x - p2.x);
  return std::abs(z) < tol;
}

void JoinLinesApply(TEntRec& a, TEntRec& b, const TEntRec& j) {
  JoinLinesMerge(a, b, j);
  UndoEndStep(kLabelJoin);
}

void JoinLinesMerge(TEntRec& a, TEntRec& b, const TEntRec& j) {
  // B goes first, so that A is noted with the links it has after B left.
  TEntRec fresh{};
  if (EntGet(fresh, b.own)) b = fresh;  // the highlight may have rewritten it
  // B leaves its sets (the pair and the highlight) before it goes, so that
  // no set keeps the address of a deleted entity.
  for (int16_t n = 0; n < 16; ++n)
    if ((uint16_t(b.ss) >> n) & 1) SelSetRemove(n, b);
  UndoNoteDeleted(b);
  EntDelete(b);
  if (EntGet(fresh, a.own)) a = fresh;
  UndoNoteChanged(a);
  a.lin = j.lin;
  EntUpdate(a);
}

namespace {
int16_t AskJoin(TJoinRunState& s) {
  if (s.state != 1) return kResultDone;
  int16_t result = kResultDone;
  EditPrompt(kPromptAsk);
  s.ask.answer = 0;
  CallAskYesNoFlag(0, s.ask, result);
  return result;
}

int16_t EnterRun(TJoinRunState& s, void* arg) {
  if (arg) static_cast<TCmd545ArgRec*>(arg)->value = 0;
  if (SelSetCount(kSetPair) == 2) {
    TEntScan scan;
    ScanInit(scan);
    ScanSetSelection(scan, kSetPair);
    const TLglAddr first = ScanFirst(scan);
    const bool gotA = !IsNil(first) && EntGet(s.a, first);
    const TLglAddr second = gotA ? ScanNext(s.a, scan) : TLglAddr{};
    if (gotA && !IsNil(second) && EntGet(s.b, second)) JoinLinesPlan(s);
    else SignalAlert(4);
  } else {
    SignalAlert(4);
  }
  return AskJoin(s);
}

int16_t StepRun(TJoinRunState& s) {
  if (s.state == 1) {
    if (s.ask.answer) JoinLinesApply(s.a, s.b, s.j);
    else JoinLinesCancel(s);
  }
  s.state = 0;
  return AskJoin(s);
}
}  // namespace

int16_t CmdJoinLinesRun(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TJoinRunState> kPrompts{EnterRun, StepRun, [](TJoinRunState& s) {
                                                         if (s.state == 1) JoinLinesCancel(s);
                                                         s.state = 0;
                                                       }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

// ---- 544 ----------------------------------------------------------------------------------

namespace {
struct TJoinState {
  int32_t state;  // 0 done, 1 first line, 2 second line, 3 joining, 4 global key
  int32_t saved;
  TVec3 p1, p2;
  int16_t word;
  TPointArgRec pt;
  TCmd545ArgRec run;
  TEscapeArgRec esc;
};

// The line at the point into set 15; gives the next state.
int32_t JoinPick(const TVec3& p, bool first, int32_t now) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanUsableLayersOnly(scan);
  ScanAddType(scan, 1);
  TEntRec e{};
  if (!EntPick(e, p, scan, true, false)) {
    EditInfo(kMsgNothing);
    return now;
  }
  if (first) {
    EntHighlight(true, e, true, true);
    SelSetClear(kSetPair);
  }
  if (!SelSetAdd(kSetPair, e)) {
    ReportAddFailed();
    return 1;
  }
  return first ? 2 : 3;
}

void Answer(TJoinState& s) {
  const bool point = s.pt.resultKind == 0;
  if (s.state == 1 || s.state == 2) {
    ShowInfoReady();
    if (point) {
      (s.state == 1 ? s.p1 : s.p2) = s.pt.point;
      s.state = JoinPick(s.pt.point, s.state == 1, s.state);
    } else if (s.pt.keyCode == kKeyF6) {
      TrimFlipLayerSearch();
    } else if (s.pt.keyCode == kKeyExit) {
      if (s.state == 2) HighlightClearAll(true, true);
      s.state = s.state == 2 ? 1 : 0;
    } else {
      s.saved = s.state;
      s.state = 4;
    }
  } else if (s.state == 3) {
    SelSetClear(kSetPair);
    s.word = s.run.value;
    s.state = 1;
  } else if (s.state == 4) {
    s.state = s.saved;
  }
}

int16_t Show(TJoinState& s) {
  EditMenuName(kMenuJoin);
  int16_t result = kResultDone;
  switch (s.state) {
    case 1:
    case 2:
      ClearFunctionKeys();
      SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
      SetExitKey();
      EditPrompt(s.state == 1 ? kPromptFirst : kPromptSecond);
      CallGetPoint(0, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    case 3:
      HighlightClearAll(true, true);
      CallCommand545(s.word, s.run, result);
      return result;
    case 4:
      CallGlobalEscape(s.pt.keyCode, s.esc, result);
      return result;
    default:
      HighlightClearAll(true, true);
      SelSetClear(kSetPair);
      return kResultDone;
  }
}
}  // namespace

int16_t CmdJoinLines(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TJoinState> kSteps{[](TJoinState& s) { s.state = 1; }, Answer, Show,
                                                [](TJoinState& s) {
                                                  // Left: the end shows as after the last step.
                                                  s.state = 0;
                                                  Show(s);
                                                }};
  return RunCmdSteps(kSteps, mode, state);
}
