// The window commands of double lines: T junction (547), L corner (548),
// cross junction (582) and closing a gap (584) share one state machine: a
// window dragged around the place, for the T junction also the line to cut
// open, then the run; they repeat until the user leaves them.
#include <iterator>
#include <new>
#include <utility>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/dlines/dlineedit.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/clip.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"

namespace {
constexpr int16_t kKeyLayerSearch = 320;
constexpr int16_t kLabelGapClear = 3752, kLabelGap = 3753;
constexpr int16_t kSeriesWord = 100, kMsgSeries = 2245;

// The three asking states run from 1 to 3 without a gap because ShowWindow takes state - 1 as the
// index into the prompts; a new state has to go after them.
enum : int32_t { kStDone = 0, kStCorner1 = 1, kStCorner2 = 2, kStPick = 3, kStEscape = 4 };

// Lives from one dispatcher call to the next: ShowWindow asks for a point into pt, and StepWindow
// reads the answer from there on the following call. While the state is kStEscape, saved holds the
// state to come back to.
struct TDlWindowState {
  int32_t state, saved;
  TVec3 c1, c2;
  uint8_t flag;  // 584: the window's contents go as well
  TPointArgRec pt;
  TEscapeArgRec esc;
};

struct TDlWindowSpec {
  int16_t menu;
  int16_t prompt[3];  // first corner, second corner, the line to cut (0: no pick)
  void (*run)(const TDlWindowState& s);
};

void RunTJunction(const TDlWindowState& s) { TJunctionRun(s.c1, s.c2, s.pt.point); }
void RunLCorner(const TDlWindowState& s) { LCornerRun(s.c1, s.c2); }
void RunCross(const TDlWindowState& s) { CrossJunctionRun(s.c1, s.c2); }
// Serves both forms of the gap command; the flag picks what is removed and the label of the undo
// step. The undo step is opened here, whereas the three runs above call straight through.
void RunGap(const TDlWindowState& s) {
  UndoBeginStep();
  CloseGapRun(s.c1, s.c2, s.flag != 0);
  UndoEndStep(s.flag ? kLabelGapClear : kLabelGap);
}

constexpr TDlWindowSpec kTJunction{419, {982, 983, 1355}, RunTJunction};
constexpr TDlWindowSpec kLCorner{420, {984, 985, 0}, RunLCorner};
constexpr TDlWindowSpec kCross{664, {1640, 1641, 0}, RunCross};
constexpr TDlWindowSpec kGapClear{505, {206, 207, 0}, RunGap};
constexpr TDlWindowSpec kGap{506, {167, 168, 0}, RunGap};

// Works on the answer to the prompt ShowWindow put up last and only moves the state on; the caller
// shows the new state afterwards. Without a pick the states go 1, 2, run, 1; with one they go 1,
// 2, 3, run, 1.
void StepWindow(const TDlWindowSpec& win, TDlWindowState& s) {
  // Back from the global command: pt still holds the key that started it, so returning here keeps
  // that key from being taken as a new answer.
  if (s.state == kStEscape) {
    s.state = s.saved;
    return;
  }
  if (s.pt.resultKind == 0) {
    const TVec3 p = s.pt.point;
    if (s.state == kStCorner1) {
      s.c1 = p;
      s.state = kStCorner2;
    } else if (s.state == kStCorner2 && win.prompt[2]) {
      s.c2 = p;
      s.state = kStPick;
    } else {
      // Reached from the second corner when there is no pick, or from the pick. In the pick state
      // the point lies on the line to cut, so c2 must stay as it is.
      if (s.state == kStCorner2) s.c2 = p;
      DragClear();
      win.run(s);
      s.state = kStCorner1;
    }
    return;
  }
  const int16_t key = s.pt.keyCode;
  // The state stays as it is, so the same question comes up again with the key label showing the
  // new setting.
  if (key == kKeyLayerSearch) {
    TrimFlipLayerSearch();
  } else if (key == kKeyExit) {
    HighlightClearAll(true, true);
    // Exit at the first corner ends the command; at the second corner or the pick it only drops
    // the window and starts over.
    s.state = s.state == kStCorner1 ? kStDone : kStCorner1;
  } else {
    // Other keys go to the global escape commands; the interrupted question is kept in saved and
    // asked again afterwards.
    s.saved = s.state;
    s.state = kStEscape;
  }
}

int16_t ShowWindow(const TDlWindowSpec& win, TDlWindowState& s) {
  int16_t result = kResultDone;
  switch (s.state) {
    case kStCorner1:
    case kStCorner2:
    case kStPick:
      // Cleared only when a new round begins, so highlighting stays through the second corner and
      // the pick.
      if (s.state == kStCorner1) HighlightClearAll(true, true);
      EditMenuName(win.menu);
      ClearFunctionKeys();
      SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
      SetExitKey();
      EditPrompt(win.prompt[s.state - 1]);
      // Comes before the box is set up below, since clearing afterwards would undo it. It also
      // takes the box away once the second corner is given.
      DragClear();
      if (s.state == kStCorner2) {
        // The window follows the cursor from the first corner.
        DragState().DragBase = s.c1;
        DragState().DragBoxOn = 1;
      }
      CallGetPoint(0, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    case kStEscape:
      CallGlobalEscape(s.pt.keyCode, s.esc, result);
      return result;
    default:
      HighlightClearAll(true, true);
      DragClear();
      return kResultDone;
  }
}

// The window commands differ by their description record; Enter takes the flag (null: 0).
template <const TDlWindowSpec& W>
constexpr TCmdPrompts<TDlWindowState> kWindow{
    [](TDlWindowState& s, void* flag) -> int16_t {
      s.state = kStCorner1;
      s.flag = flag ? *static_cast<const uint8_t*>(flag) : 0;
      return ShowWindow(W, s);
    },
    [](TDlWindowState& s) -> int16_t {
      StepWindow(W, s);
      return ShowWindow(W, s);
    },
    [](TDlWindowState& s) {
      s.state = kStDone;
      HighlightClearAll(true, true);
      DragClear();
    }};
}  // namespace

// Swaps x and y separately, so any two opposite corners will do: (5, 1) and (2, 8) become (2, 1)
// and (5, 8). The z values stay where they were.
void WindowOrder(TVec3& c1, TVec3& c2) {
  if (c1.x > c2.x) std::swap(c1.x, c2.x);
  if (c1.y > c2.y) std::swap(c1.y, c2.y);
}

// Needs corners already ordered by WindowOrder. The comparisons are strict, so a point exactly on
// the edge counts as outside.
bool PointInWindow(const TVec3& p, const TVec3& wmin, const TVec3& wmax) {
  return wmin.x < p.x && p.x < wmax.x && wmin.y < p.y && p.y < wmax.y;
}

// Clips copies of the end points, so the line's record keeps its full length.
bool LineTouchesWindow(const TEntRec& line, const TVec3& wmin, const TVec3& wmax) {
  TVec3 a = line.lin.pt1, b = line.lin.pt2;
  return ClipLine(a, b, wmin, false, wmax);
}

// If the entity can't be read any more, the caller keeps the record it had.
void EntReread(TEntRec& e) {
  TEntRec fresh{};
  if (EntGet(fresh, e.own)) e = fresh;
}

void SetPlanXY(TVec3& p, const TVec3& q) {
  p.x = q.x;
  p.y = q.y;
}

// Parallel lines are turned away before intersecting, with a tolerance of one pixel squared that
// therefore depends on the zoom. On false there is no crossing to use in x.
bool LinesCrossing(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, TVec3& x) {
  const float pixel = PixelSize();
  if (LinesParallel(a1, a2, b1, b2, pixel * pixel)) return false;
  return LinesIntersect(a1, a2, b1, x, b2);
}

// Gives 0 to 4 when that many lines touch the window and 5 for more than four, at which point the
// walk stops. Only the first four are stored, so a caller must check the count before reading L.
int FindWindowLines(const TVec3& wmin, const TVec3& wmax, bool skipMarked, TEntRec (&L)[4]) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanUsableLayersOnly(scan);
  if (skipMarked) ScanSkipMarked(scan);
  ScanAddType(scan, 1);
  int count = 0;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a) && count <= 4; a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind != 1 || !LineTouchesWindow(e, wmin, wmax)) continue;
    // Such a line is reported to the user and neither stored nor counted.
    if (e.user0 == kSeriesWord) {
      EditInfo(kMsgSeries);
      continue;
    }
    if (count < 4) L[count] = e;
    ++count;
  }
  return count;
}

int16_t CmdTJunction(uint8_t mode, void* state, void*) {
  return RunCmdPrompts(kWindow<kTJunction>, mode, state, nullptr);
}
int16_t CmdLCorner(uint8_t mode, void* state, void*) { return RunCmdPrompts(kWindow<kLCorner>, mode, state, nullptr); }
int16_t CmdCrossJunction(uint8_t mode, void* state, void*) {
  return RunCmdPrompts(kWindow<kCross>, mode, state, nullptr);
}

int16_t CmdCloseGap(uint8_t mode, void* state, void* arg) {
  // The flag is read when the command starts; the state keeps it.
  uint8_t flag = 0;
  // The flag selects the menu and prompts on each call, not just at Enter, so later calls take it
  // from the state. A query has no flag to read and runs with 0.
  if (mode == kModeEnter && arg) flag = static_cast<const TFlagArgRec*>(arg)->flag ? 1 : 0;
  else if (mode != kModeQuery && mode != kModeEnter && state) flag = static_cast<TDlWindowState*>(state)->flag;
  return RunCmdPrompts(flag ? kWindow<kGapClear> : kWindow<kGap>, mode, state, &flag);
}

void RegisterDoubleLineEditCommands() {
  const TCmdEntry table[] = {
      {kCmdTJunction, OnHeap<CmdTJunction>},         {kCmdLCorner, OnHeap<CmdLCorner>},
      {kCmdCrossJunction, OnHeap<CmdCrossJunction>}, {kCmdCloseGap, OnHeap<CmdCloseGap>},
      {kCmdCutBetween, OnHeap<CmdCutBetween>},
  };
  RegisterCommands(table, int(std::size(table)));
}
