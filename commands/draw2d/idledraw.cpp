// The menu answer with idle drawing (sub-command 11): a menu command waits
// here for its function key while clicks draw connected lines point after
// point; other keys go to the global function keys.
#include <cmath>

#include "app/shell/callstubs.h"
#include "app/shell/cmdstate.h"
#include "app/shell/fnkeys.h"
#include "commands/draw2d/inputcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/dragprev.h"
#include "kernel/expansion/drawprims.h"
#include "kernel/expansion/views.h"

namespace {

constexpr int16_t kPromptOtherView = 1548, kInfoPlanOnly = 1549, kInfoSymbolPage = 1590;
constexpr int16_t kUndoLabel = 3261;
constexpr int16_t kKeyExit = 349, kKeyBack = 6051;

using TIdleArgRec = TIdleDrawArgRec;

struct TIdleState {
  int32_t state;      // 1 first point, 2 next point, 6 global keys, 7 wall opening, 0 done
  TSavedKeys keys;
  ShortStr<80> prompt;
  TVec3 p1, p2;
  uint8_t savedIdle;
  int32_t backTo;     // the state to return to after the global keys
  int16_t escapeKey;
  TPointArgRec point;
  TEscapeArgRec escape;
  int16_t result;
};

TKernelGlobals& G() { return *KernelGlobals; }

int16_t ViewKind() { return CurrentViewKind(); }

bool IsFunctionKey(int16_t key) { return FnKeyIndex(key) > 0; }

// Marks the end of the current group so the next chain starts its own.
void Reset(TIdleState& s) {
  if (Dwg() && Dwg()->open) LyrEndLastGroup(DwgCurLayer());
  s.state = 1;
}

// One line entity from p1 to p2 on the current layer with the current pen,
// drawn and noted for undo as one step.
void AddLine(const TVec3& p1, const TVec3& p2) {
  TOpenDrawing* d = Dwg();
  if (!d || !d->open) return;
  UndoBeginStep();
  TEntRec e{};
  EntInit(e, 1);
  e.lin.pt1 = p1;
  e.lin.pt2 = p2;
  EntSetBase(e, G().CurBase);
  EntSetHite(e, G().CurHite);
  if (EntAdd(e, d->pen, DwgCurLayer())) {
    DrawEnt(e, 1, 0);
    if (DbLinkAuto()) EntApplyCurrentDbLink(e);
    UndoNoteAdded(e);
  } else {
    ReportAddFailed();
  }
  UndoEndStep(kUndoLabel);
}

void ShowIdlePrompt(TIdleState& s, const TIdleArgRec& a, int which) {
  if (!a.ent.option) {
    ShowPromptText(s.prompt);
    return;
  }
  PromptMsg(which == 0 && ViewKind() != 0 ? kPromptOtherView : G().IdlePrompts[which]);
}

int16_t Show(TIdleState& s, TIdleArgRec& a) {
  switch (s.state) {
    case 1:
      RestoreFunctionKeys(s.keys, true);
      ShowIdlePrompt(s, a, 0);
      s.point = TPointArgRec{};
      CallGetPoint(5, s.point, s.result);
      s.point.defaultMode = 0;
      return s.result;
    case 2:
      ShowIdlePrompt(s, a, 1);
      DragState().DragBase = s.p1;
      DragState().DragRubberLine = 1;
      s.point = TPointArgRec{};
      CallGetPoint(5, s.point, s.result);
      s.point.defaultMode = 0;
      return s.result;
    case 6:
      CallGlobalEscape(s.escapeKey, s.escape, s.result);
      return s.result;
    case 7:
      // The wall opening at the clicked point (flag 1).
      s.point.secondFlag = 1;
      CallWithRecord(1105, &s.point, s.result);
      return s.result;
    default:
      G().RootIdle = s.savedIdle;
      return kResultDone;
  }
}

void Leave(TIdleState& s, TIdleArgRec& a, int16_t key) {
  Reset(s);
  a.key = key;
  s.state = 0;
}

void ToGlobalKeys(TIdleState& s, int16_t key) {
  s.backTo = s.state;
  s.escapeKey = key;
  s.state = 6;
}

// A point of the chain: only in the plan view of the drawing.
bool PointUsable() {
  if (G().SymPageShown) {
    InfoMsg(kInfoSymbolPage);
    return false;
  }
  if (ViewKind() != 0) {
    InfoMsg(kInfoPlanOnly);
    return false;
  }
  return true;
}

}  // namespace

int16_t CmdIdleDraw(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TIdleState));
  auto& s = StateOf<TIdleState>(state);
  auto& a = *static_cast<TIdleArgRec*>(arg);
  if (mode == kModeLeave) {
    Reset(s);
    s.state = 0;
    G().RootIdle = s.savedIdle;
    DragState().DragRubberLine = 0;
    return kResultDone;
  }
  if (mode == kModeEnter) {
    SaveFunctionKeys(s.keys);
    s.prompt = FnKeyBar().prompt;
    s.savedIdle = G().RootIdle;
    Reset(s);
    return Show(s, a);
  }
  const TPointArgRec& p = s.point;
  switch (s.state) {
    case 1:
      if (p.resultKind != 0) {
        if (IsFunctionKey(p.keyCode)) Leave(s, a, p.keyCode);
        else ToGlobalKeys(s, p.keyCode);
      } else if (Dwg() && Dwg()->zak && ViewKind() == 0 && Dwg()->doubleLineMode == 1 && !G().SymPageShown) {
        s.state = 7;
      } else if (PointUsable()) {
        s.p1 = p.point;
        G().RootIdle = 0;
        s.state = 2;
      }
      break;
    case 2: {
      DragState().DragRubberLine = 0;
      const bool samePoint = p.resultKind == 0 && std::fabs(p.point.x - s.p1.x) < 1e-6f &&
                             std::fabs(p.point.y - s.p1.y) < 1e-6f;
      if ((p.resultKind != 0 && p.keyCode == kKeyExit) || samePoint) {
        Reset(s);
        G().RootIdle = s.savedIdle;
      } else if (p.resultKind != 0) {
        if (IsFunctionKey(p.keyCode)) Leave(s, a, p.keyCode);
        else ToGlobalKeys(s, p.keyCode);
      } else if (PointUsable()) {
        s.p2 = p.point;
        AddLine(s.p1, s.p2);
        s.p1 = s.p2;
      }
      break;
    }
    case 7: s.state = 1; break;
    case 6:
      if (s.backTo == 1 && s.escapeKey == kKeyBack) {
        a.key = kKeyBack;
        s.state = 0;
      } else {
        s.state = s.backTo;
      }
      break;
    default: break;
  }
  return Show(s, a);
}
