// Chamfer (542): the corner of two lines cut with a straight line at the
// two chamfer distances from the intersection.
#include <cmath>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "commands/draw2d/hoststep.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"

namespace {
// Asks for two lines, trims them and joins them with a new line, then starts again with the next
// pair. Answer turns the reply to the current question into the next state, and Show asks that
// state's question. Typing the distances and handling a global key are detours: they note the
// interrupted state in saved and return to it. The distances and the trim switch live in the
// shared trim settings, so each step reads them afresh and writes changes back.
constexpr int16_t kMenuChamfer = 396, kLabelChamfer = 3643;
constexpr int16_t kMsgDist1 = 952, kMsgDist2 = 953, kMsgTrimOn = 197, kMsgTrimOff = 198;
constexpr int16_t kMsgSame = 776;

struct TChamferState {
  int32_t state;  // 0 done, 1 first line, 2 second line, 3 first distance, 4 second distance, 5 global key
  int32_t saved;
  TEntRec first;
  // The picked points. They go to CornerLineLine with the lines, so they must belong to first and
  // second in that order.
  TVec3 p1, p2;
  TPointArgRec pt;
  TGetLengthKeysArgs len;
  TEscapeArgRec esc;
  float d1, d2;  // distances while they are typed
};

void ChamferKeys() {
  const TTrimSettings ts = TrimSettingsGet();
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 3649, true);
  SetToggleKeyMsg(2, 3329, ts.filletTrim != 0, true);
  SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
  SetExitKey();
}

void ChamferShowDistances() {
  const TTrimSettings ts = TrimSettingsGet();
  EditInfoText(EditMsg(kMsgDist1) + EditDisText(ts.chamfer1) + EditMsg(kMsgDist2) + EditDisText(ts.chamfer2));
}

// Handles a key pressed instead of a point; onExit is the state Exit leads to, 0 from the first
// line and 1 from the second. F1 at the second line, for example, saves 2, runs through states 3
// and 4 and comes back to 2 with the first line still chosen. F2 and F6 leave the state alone, so
// the same question is asked again.
void ChamferKeyStep(TChamferState& s, int16_t key, int32_t onExit) {
  if (key == kKeyF1) {
    s.saved = s.state;
    s.state = 3;
  } else if (key == kKeyF2) {
    // ts is a local copy; the switch takes effect only with TrimSettingsPut.
    TTrimSettings ts = TrimSettingsGet();
    ToggleInfoMsg(ts.filletTrim, kMsgTrimOn, kMsgTrimOff);
    TrimSettingsPut(ts);
  } else if (key == kKeyF6) {
    TrimFlipLayerSearch();
  } else if (key == kKeyExit) {
    s.state = onExit;
  } else {
    s.saved = s.state;
    s.state = 5;
  }
}

bool ChamferPickLine(const TVec3& p, TEntRec& e) { return TrimPickEntity(p, e, false, false); }

// Does the whole chamfer for the two picks. The checks come before the undo step is opened, so a
// missed pick, a changed first line or the same line picked twice leaves no step behind.
void ChamferRun(TChamferState& s) {
  TEntRec second{};
  if (!ChamferPickLine(s.p2, second) || !EntStillSame(s.first)) return;
  if (LglAddrEqual(second.own, s.first.own)) {
    EditInfo(kMsgSame);
    return;
  }
  const TTrimSettings ts = TrimSettingsGet();
  HighlightClearAll(true, ts.filletTrim == 0);
  UndoBeginStep();
  // Both lines are noted before CornerTrimLines may change them.
  UndoNoteChanged(s.first);
  UndoNoteChanged(second);
  EditDraw(second, -1);
  TLineCorner c{};
  if (CornerLineLine(s.first, second, s.p1, s.p2, c)) {
    const TVec3 X = c.corner;
    // Each end of the chamfer lies its distance back from the corner, against the angle of its
    // line. With the corner at (10, 0), angles of 0 and 90 degrees and distances 2 and 3, q1 is
    // (8, 0) and q2 is (10, -3).
    const TVec3 q1{X.x - ts.chamfer1 * std::cos(c.angle1), X.y - ts.chamfer1 * std::sin(c.angle1), 0};
    const TVec3 q2{X.x - ts.chamfer2 * std::cos(c.angle2), X.y - ts.chamfer2 * std::sin(c.angle2), 0};
    CornerTrimLines(s.first, second, c.side1, ts.filletTrim != 0, q2, q1, c.side2);
    // With both distances 0 the two ends fall together on the corner, and no line is added. One
    // distance of 0 still gives a line, starting at the corner itself.
    if (ts.chamfer1 != 0 || ts.chamfer2 != 0) {
      LyrEndLastGroup(DwgCurLayer());
      TEntRec l;
      EntInit(l, 1);
      // The z values are not places in the plan: pt1 carries the current base and pt2 the current
      // height, or 0 when there are no kernel globals.
      l.lin.pt1 = {q1.x, q1.y, KernelGlobals ? KernelGlobals->CurBase : 0};
      l.lin.pt2 = {q2.x, q2.y, KernelGlobals ? KernelGlobals->CurHite : 0};
      if (EntAdd(l, Dwg()->pen, DwgCurLayer())) {
        UndoNoteAdded(l);
        EditDraw(l, 1);
      } else {
        EditInfo(5041);
      }
      LyrEndLastGroup(DwgCurLayer());
    }
  }
  UndoEndStep(kLabelChamfer);
}

void Answer(TChamferState& s) {
  const bool point = s.pt.resultKind == 0;
  switch (s.state) {
    case 1:
      if (!point) {
        ChamferKeyStep(s, s.pt.keyCode, 0);
      } else {
        s.p1 = s.pt.point;
        if (ChamferPickLine(s.p1, s.first)) {
          EntHighlight(true, s.first, true, true);
          s.state = 2;
        }
      }
      break;
    case 2:
      if (!point) {
        ChamferKeyStep(s, s.pt.keyCode, 1);
      } else {
        // Read again because the drawing may have changed since the first pick. If the line is
        // gone nothing is cut, and either way the next pair begins.
        if (EntGet(s.first, s.first.own)) {
          s.p2 = s.pt.point;
          ChamferRun(s);
        }
        s.state = 1;
      }
      break;
    case 3: {
      // The second distance is proposed equal to the first.
      TTrimSettings ts = TrimSettingsGet();
      // The sign is dropped: -5 is stored as 5.
      ts.chamfer1 = std::abs(s.d1);
      ts.chamfer2 = ts.chamfer1;
      TrimSettingsPut(ts);
      s.state = 4;
      break;
    }
    case 4: {
      TTrimSettings ts = TrimSettingsGet();
      ts.chamfer2 = std::abs(s.d2);
      TrimSettingsPut(ts);
      s.state = s.saved;
      ChamferShowDistances();
      break;
    }
    case 5: s.state = s.saved; break;
    default: break;
  }
  if (s.state == 0) HostHandOver(s.state, s.saved, 1, 5);
}

int16_t Show(TChamferState& s) {
  EditMenuName(kMenuChamfer);
  int16_t result = kResultDone;
  switch (s.state) {
    case 1:
    case 2:
      ChamferKeys();
      EditPrompt(s.state == 1 ? 931 : 932);
      // Cleared only for the first line; at the second the chosen first line must stay marked.
      if (s.state == 1) HighlightClearAll(true, true);
      CallGetPoint(0, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    case 3:
      // Loaded with the distance in force, so a value left as it stands is stored again unchanged.
      s.d1 = TrimSettingsGet().chamfer1;
      CallGetLengthKeys(933, &s.d1, 1, s.len, result);
      return result;
    case 4:
      s.d2 = TrimSettingsGet().chamfer2;
      CallGetLengthKeys(934, &s.d2, 1, s.len, result);
      return result;
    case 5:
      // The key is still the one held in s.pt from the interrupted point question.
      CallGlobalEscape(s.pt.keyCode, s.esc, result);
      return result;
    default:
      HighlightClearAll(true, true);
      return kResultDone;
  }
}
}  // namespace

int16_t CmdChamfer(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TChamferState> kSteps{[](TChamferState& s) {
                                                     s.state = 1;
                                                     ChamferShowDistances();
                                                   },
                                                   Answer, Show,
                                                   [](TChamferState& s) {
                                                     // Left: the end shows as after the last step.
                                                     s.state = 0;
                                                     Show(s);
                                                   }};
  return RunCmdSteps(kSteps, mode, state);
}
