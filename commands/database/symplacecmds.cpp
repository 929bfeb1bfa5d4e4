// Symbol insertion from the page (415) and placing at clicked points (416).
#include "commands/database/symplacecmds.h"

#include <cmath>

#include "shell/heapframe.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/libstubs.h"
#include "commands/database/symcmds.h"
#include "commands/database/symplace.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/symbols.h"
#include "kernel/database/sympage.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"

namespace {

// Takes a click in a page cell, finds the symbol and its handle, and then places it again and
// again while an outline follows the cursor. The first command reads the symbol through 411 when
// it is not found at once, then starts 416 with a pointer to the symbol record in its own state,
// which has to stay in place until 416 has ended. The function key that ends the placing travels
// back through left to the first command's caller. Angle, scales and switches come from the shared
// insertion settings.
constexpr int16_t kPointMode = 5;
constexpr int16_t kMsgNotInStrip = 110;

// With the page hidden no point counts as in the strip, so the whole drawing area can take
// symbols.
bool InStrip(const TVec3& p) { return KernelGlobals && KernelGlobals->SymPageShown && SymPageCellAt(p) >= 0; }

// ---- 415 --------------------------------------------------------------------------

struct TPageInsertState {
  int32_t state;  // 1 placing through 416, 2 reading the symbol file
  int16_t cell;
  ShortStr<63> name;
  TSymRec sym;
  int16_t button;
  TVec3 handle;
  TPtrPointArgRec place;
  TSymReadArgRec read;
  int16_t result;
};

// The handle of the click: the origin (button 1) or the clicked symbol
// point (button 2); false when button 2 finds no point to snap to.
bool Handle(TPageInsertState& s, const TVec3& click) {
  s.handle = TVec3{0, 0, 0};
  if (s.button != 2) return true;
  TVec3 p = click;
  if (!SymCellSnap(p, s.cell, s.sym)) return false;
  s.handle = TVec3{p.x, p.y, 0};
  return true;
}

int16_t PushPlace(TPageInsertState& s) {
  s.state = 1;
  s.place = TPtrPointArgRec{};
  CallCmd416(&s.sym, s.handle, s.place, s.result);
  return s.result;
}

}  // namespace

// Without the caller's point or a drawing file the command is left.
int16_t CmdSymPageInsert(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TPageInsertState, TPointOnlyArgRec> kPrompts{
      [](TPageInsertState& s, TPointOnlyArgRec* a) -> int16_t {
        // Kept in the state because reading the symbol file may come between this click and the
        // call of Handle.
        s.button = KernelGlobals ? KernelGlobals->LastButton : 0;
        if (s.button != 1 && s.button != 2) return kResultDone;
        s.cell = SymPageNameAt(a->point, s.name);
        if (s.cell < 0) return kResultDone;
        // A symbol that is found needs no file and goes straight to placing.
        if (SymFindFromLong(s.name, s.sym)) {
          if (!Handle(s, a->point)) return kResultDone;
          return PushPlace(s);
        }
        s.state = 2;
        s.read = TSymReadArgRec{};
        CallCmd411(&s.sym, s.name, nullptr, s.result, s.read);
        return s.result;
      },
      [](TPageInsertState& s, TPointOnlyArgRec* a) -> int16_t {
        if (s.state == 2) {
          if (s.read.result != 0) {
            InfoMsg(s.read.result == kSymReadMissing ? kMsgSymFileMissing : kMsgSymFileBad);
            return s.state = 0, kResultDone;
          }
          // The handle can only be found now, since snapping needs the symbol's extents and
          // entities.
          if (!Handle(s, a->point)) return s.state = 0, kResultDone;
          return PushPlace(s);
        }
        a->result = s.place.left;
        s.state = 0;
        return kResultDone;
      },
      [](TPageInsertState& s, TPointOnlyArgRec*) { s.state = 0; },
      [](const TPointOnlyArgRec* a) { return a && CurDwgFile(); }, true};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

// ---- 416 --------------------------------------------------------------------------

namespace {

enum : int32_t { kPlace = 1, kEscape = 2, kTurn = 3 };

// insertAt holds the first point while kTurn waits for the second, and returnState the step that
// kEscape interrupted.
struct TInsertState {
  int32_t state;
  int16_t escapeKey;
  TVec3 corners[4];
  TVec3 insertAt;
  int32_t returnState;
  TPointArgRec point;
  TEscapeArgRec escape;
  int16_t result;
};

// The outline: the symbol extents less the handle, scaled, and turned by
// the angle unless the angle comes from a second point.
void Outline(TInsertState& s, const TSymRec& sym, const TVec3& handle, bool turn) {
  const TSymInsertSettings& set = SymInsertSettings();
  // Extents 2 to 10 with handle 4 and scale 0.5 give -1 to 3, so the insertion point is the origin
  // of the outline.
  const float x0 = (sym.min.x - handle.x) * set.scaleX, x1 = (sym.max.x - handle.x) * set.scaleX;
  const float y0 = (sym.min.y - handle.y) * set.scaleY, y1 = (sym.max.y - handle.y) * set.scaleY;
  const TVec3 c[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  const double ca = std::cos(set.angle), sa = std::sin(set.angle);
  for (int i = 0; i < 4; ++i) {
    s.corners[i] = c[i];
    // Turns after scaling, in the same order as SymPlaceMatrix, so the outline matches what is
    // placed.
    if (turn) s.corners[i] = TVec3{float(c[i].x * ca - c[i].y * sa), float(c[i].x * sa + c[i].y * ca), 0};
  }
}

int16_t AskPoint(TInsertState& s) {
  s.point = TPointArgRec{};
  CallGetPoint(kPointMode, s.point, s.result);
  return s.result;
}

// Runs after each answer that does not end the command, so the outline is rebuilt from the current
// settings, including changes made by a command run through the escape.
int16_t SetUp(TInsertState& s, const TPtrPointArgRec& a) {
  const TSymRec& sym = *static_cast<const TSymRec*>(a.ptr);
  const TSymInsertSettings& set = SymInsertSettings();
  if (s.state == kEscape) {
    s.escape = TEscapeArgRec{};
    CallGlobalEscape(s.escapeKey, s.escape, s.result);
    return s.result;
  }
  if (s.state == kTurn) {
    // The corners stay unturned here because the drag turns them with the cursor; applying the
    // angle from the settings too would turn them twice.
    Outline(s, sym, a.point, false);
    // The outline turns about the insertion point with the cursor.
    DragPolylineRotated(s.corners, 1, 4, TVec3{0, 0, 0}, s.insertAt, 0, s.insertAt, true, false, true, 15);
    PromptMsg(kMsgSymbolRotation);
    return AskPoint(s);
  }
  SymInsertInfo(set.twoPoint != 0);
  Outline(s, sym, a.point, set.twoPoint == 0);
  DragPolyline(s.corners, 1, 4, TVec3{0, 0, 0}, true, false, 15);
  PromptMsg(kMsgSymbolInsertPoint);
  return AskPoint(s);
}

void Place(const TSymRec& sym, const TVec3& handle, float angle, const TVec3& at) {
  // Each placement is its own undo step, so undoing takes back one symbol at a time.
  UndoBeginStep();
  SymPlace(sym, SymInsertSettings().explode != 0, handle, angle, at);
  UndoEndStep(kUndoSymPlace);
}

}  // namespace

namespace {

int16_t SymInsertStep(TInsertState& s, TPtrPointArgRec* arg) {
  auto& a = *arg;
  if (!a.ptr || !CurDwgFile()) return kResultDone;
  const TSymRec& sym = *static_cast<const TSymRec*>(a.ptr);
  const TSymInsertSettings& set = SymInsertSettings();
  switch (s.state) {
    // The command run by the key has ended; the interrupted question is asked again, with insertAt
    // still valid for kTurn.
    case kEscape: s.state = s.returnState; break;
    case kPlace:
    case kTurn:
      if (s.point.resultKind == 0) {
        const TVec3 p = s.point.point;
        // A click on the page is refused with the state unchanged, so the same point is asked for
        // again.
        if (InStrip(p)) {
          SignalAlert(4);
          InfoMsg(kMsgNotInStrip);
        } else if (s.state == kTurn) {
          // The angle runs from the first point to the second: (10, 10) to (10, 15) gives a
          // quarter turn. Two equal points give 0, and the symbol is placed unturned.
          Place(sym, a.point, float(std::atan2(double(p.y) - s.insertAt.y, double(p.x) - s.insertAt.x)), s.insertAt);
          s.state = kPlace;
        } else if (set.twoPoint) {
          // The first point is only remembered; nothing is placed until the second one gives the
          // angle.
          s.insertAt = p;
          s.state = kTurn;
        } else {
          Place(sym, a.point, set.angle, p);
        }
      } else if (IsFnKey(s.point.keyCode)) {
        // While turning, Shift+F10 only goes back to asking for the insertion point. Any other
        // function key, or Shift+F10 at the insertion point, ends the command and is handed to the
        // caller.
        if (s.state == kTurn && s.point.keyCode == kKeyShiftF10) {
          s.state = kPlace;
        } else {
          a.left = s.point.keyCode;
          s.state = 0;
          DragClear();
          return kResultDone;
        }
      } else {
        // Keys that are not function keys go to the global escape, and the current step is kept to
        // return to.
        s.escapeKey = s.point.keyCode;
        s.returnState = s.state;
        s.state = kEscape;
      }
      break;
    default: s.state = kPlace; break;
  }
  return SetUp(s, a);
}

}  // namespace

// Without the caller's record the command is left; without its symbol or
// a drawing file it does nothing.
int16_t CmdSymInsert(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TInsertState, TPtrPointArgRec> kPrompts{
      [](TInsertState& s, TPtrPointArgRec* a) -> int16_t {
        if (!a->ptr || !CurDwgFile()) return kResultDone;
        // Cleared at the start, so the caller does not take an old key for the one that ended the
        // placing.
        a->left = 0;
        s.state = kPlace;
        return SetUp(s, *a);
      },
      SymInsertStep,
      [](TInsertState& s, TPtrPointArgRec*) {
        s.state = 0;
        // Takes the outline off the cursor when the command is cancelled from outside its own
        // steps.
        DragClear();
      },
      [](const TPtrPointArgRec* a) { return a != nullptr; }, true};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

void RegisterSymbolPlaceCommands() {
  RegisterCommand(kCmdSymPageInsert, OnHeap<CmdSymPageInsert>);
  RegisterCommand(kCmdSymInsert, OnHeap<CmdSymInsert>);
}
