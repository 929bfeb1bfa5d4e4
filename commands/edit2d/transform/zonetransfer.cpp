// Moving (command 600) and copying (command 601) selected entities into
// another zone, shifted by an offset: the user chooses the target zone,
// then every selection is transferred at once, one undo step each. An
// entity goes to the layer of the target zone in its own layer's zone
// group; entities on layers without a zone, or already in the target zone,
// stay. The offset entered last by two points is kept in the drawing.
//
// States: 1 the zone, 2 the selection (F8 the last offset, F9 an offset by
// two points, F10 another zone), 3 and 4 the two points of the offset.
#include <cmath>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/transform/transfertrace.h"
#include "kernel/base/angletext.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/idblocks.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Runs both zone commands as one small state machine: Show asks the question of the current state,
// Step digests the answer and picks the next state, and state 0 ends the run. A move fixes its
// target zone as soon as the zone is answered, while a copy only remembers the name and sets the
// target up again before each selection. Setting up a target changes the current layer for a
// moment, so the zone and group found on entry are kept and made current again. The offset lives
// in the state and is used by every transfer until another is chosen.
constexpr int16_t kMsgVector = 1477, kMsgAngle = 846, kKeyLast = 3870, kKeyPoints = 3414, kKeyZone = 6403;
constexpr int16_t kUndoZone = 6402;
constexpr int16_t kF8 = 322, kF9 = 323, kF10 = 324, kExit = 349;
constexpr int16_t kSetTransfer = 15, kSetCopies = 12;

// The state kept between questions. scan and fence are filled by the selection; targetZone is what
// Transfer compares and moves to, keptZone the name a copy sets its target up from.
struct TZoneTransferState {
  int16_t state;
  TVec3 first;
  TVec3 offset;
  TEntScan scan;
  TVec3 fence[36];
  ShortStr<63> targetZone, origZone, keptZone;
  ShortStr<3> targetGroup, origGroup;
  // 1 until a zone has been accepted; Exit at the zone question ends the command only while it is
  // 1.
  uint8_t nothingDone;
  uint8_t copy;
  TZoneArgRec zone;
  TSelectMsgArgRec sel;
  TPointArgRec point;
};

struct TZoneOffsetKept {
  TVec3 offset;
};

// Gives a zero offset when the drawing has no such block or its version is not 1, so a block of
// another layout is never read as an offset.
TVec3 LastOffset() {
  TZoneOffsetKept k{};
  uint8_t version = 0;
  if (!IdBlockGet(kZoneOffsetBlock, &k, int(sizeof k), version) || version != 1) return TVec3{0, 0, 0};
  return k.offset;
}
void LastOffsetPut(const TVec3& v) {
  const TZoneOffsetKept k{v};
  IdBlockPut(kZoneOffsetBlock, &k, int(sizeof k), 1);
}

// Shows the plan length and direction only; z is left out. An offset of (3, 4, 7) shows the length
// 5 and the angle of atan2(4, 3), about 53.1 degrees.
void OffsetInfo(const TVec3& v) {
  Str255 t;
  MsgSet(t, 255, kMsgVector);
  MsgAddDis(t, 255, std::sqrt(v.x * v.x + v.y * v.y));
  MsgAdd(t, 255, kMsgAngle);
  Str255 angle;
  FormatAngle(angle, 255, false, true, float(ArcTan2(v.y, v.x)));
  MsgAddStr(t, 255, angle.view());
  MsgAddStr(t, 255, ".");
  ShowInfoText(t);
}

void OffsetKeys() {
  ClearFunctionKeys();
  SetFunctionKeyMsg(8, kKeyLast, true);
  SetExitKey();
  RedrawFunctionKeys();
}

// The layer current on entry made current again.
void BackToOrigin(TZoneTransferState& s) {
  // The zone comes first: the group is set only when the zone could be made current.
  if (ZoneLyrSetCurrentCON(s.origZone)) ZoneLyrSetCurrent(s.origGroup);
}

// The target zone set up: true when its layer could be had.
bool TakeTarget(TZoneTransferState& s, PCStr zone) {
  if (!ZoneLyrSetCurrentCON(zone)) return false;
  // The name is read back from the layer just made current, so that Transfer compares it with zone
  // names taken from layers in the same way.
  CurLyrZoneParts(s.targetZone, s.targetGroup);
  ZoneLyrSetCurrent(Str255("CON"));
  s.nothingDone = 0;
  OffsetInfo(s.offset);
  BackToOrigin(s);
  return true;
}

// Works in two passes: the entities that may go are first gathered in a working set, and only then
// is the set moved or copied. The walk is over before any layer changes or any copy exists, so it
// cannot meet its own results.
void Transfer(TZoneTransferState& s) {
  SelSetClear(kSetTransfer);
  SelSetClear(kSetCopies);
  TEntScan walk = s.scan;
  TEntRec e{};
  for (TLglAddr at = ScanFirst(walk); !IsNil(at); at = ScanNext(e, walk)) {
    if (!EntGet(e, at)) break;
    TLyrRec l{};
    ShortStr<63> zone, group, suffix;
    if (!GetLyr(e.layer, l) || !LyrZoneParts(l, zone, group, suffix)) continue;
    if (zone.empty() || zone.view() == s.targetZone.view()) continue;
    TEntRec r = e;
    SelSetAdd(kSetTransfer, r);
  }
  // Taken before the transfer, and so the number of entities chosen, for the trace line and the
  // message alike.
  const int32_t n = SelSetCount(kSetTransfer);
  UndoBeginStep();
  TEntScan set;
  ScanInit(set);
  ScanSetSelection(set, kSetTransfer);
  ScanMoveCopy(set, s.offset, s.targetZone, kSetCopies, s.copy);
  LyrsEndLastGroups();
  UndoEndStep(kUndoZone);
  TransferTrace(s.copy ? kCmdZoneCopy : kCmdZoneMove, s.offset, n);
  ShowCountMsg(n);
  SelSetClear(kSetTransfer);
  SelSetClear(kSetCopies);
  ZoneLyrsShowOnlyCurrent(false);
}

int16_t Show(TZoneTransferState& s) {
  int16_t result = 0;
  switch (s.state) {
    case 1:
      PromptMsg(s.copy ? 6404 : 6405);
      // Built anew for each question, so no answer or key of an earlier round is left in it.
      s.zone = TZoneArgRec{};
      s.zone.flag = 1;
      s.zone.group = "CON";
      CallZoneCmd(s.zone, result);
      return result;
    case 2:
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, kKeyLast, true);
      SetFunctionKeyMsg(9, kKeyPoints, true);
      SetFunctionKeyMsg(10, kKeyZone, true);
      SetExitKey();
      RedrawFunctionKeys();
      ScanInitDefault(s.scan);
      CallSelectEntities(s.copy ? 355 : 363, &s.scan, s.fence, result, s.sel);
      return result;
    case 3:
    case 4:
      OffsetKeys();
      PromptMsg(s.state == 3 ? (s.copy ? 344 : 350) : (s.copy ? 345 : 351));
      if (s.state == 4) {
        // The drag preview of the second point starts from the first one; Step sets the mode back
        // to 0 on any answer.
        DragState().DragBase = s.first;
        DragState().DragMode = -51;
      }
      CallGetPoint(4, s.point, result);
      return result;
    default: return kResultDone;
  }
}

void Step(TZoneTransferState& s) {
  switch (s.state) {
    case 1:
      if (s.zone.answer == 0) {
        if (s.copy) {
          // Kept apart from s.zone, which is cleared whenever the zone is asked again: after F10
          // and Exit the copies still go to the zone chosen before.
          s.keptZone = s.zone.zone.view();
          s.nothingDone = 0;
          OffsetInfo(s.offset);
          s.state = 2;
        } else {
          s.state = TakeTarget(s, s.zone.zone) ? 2 : 1;
        }
      } else if (s.zone.key == kExit) {
        // After F10 a zone is already in force, so Exit returns to the selection with it.
        s.state = s.nothingDone ? 0 : 2;
      }
      break;
    case 2:
      if (s.sel.resultKind == 0) {
        // When the layer of the target cannot be had, nothing is copied and the zone is asked
        // again.
        if (s.copy && !TakeTarget(s, s.keptZone)) {
          s.state = 1;
          break;
        }
        Transfer(s);
      } else if (s.sel.key == kF8) {
        // The state stays 2, so the selection is asked again with this offset in force.
        s.offset = LastOffset();
        OffsetInfo(s.offset);
      } else if (s.sel.key == kF9) {
        s.state = 3;
      } else if (s.sel.key == kF10) {
        s.state = 1;
      } else if (s.sel.key == kExit) {
        s.state = 0;
      }
      break;
    case 3:
      if (s.point.resultKind == 0) {
        s.first = s.point.point;
        s.state = 4;
      } else if (s.point.keySlot == 8) {
        s.offset = LastOffset();
        s.state = 2;
      } else if (s.point.keySlot == 20) {
        s.state = 2;
      }
      break;
    case 4:
      DragState().DragMode = 0;
      if (s.point.resultKind == 0) {
        // The offset runs from the first point to the second: (10, 5) and then (13, 9) give (3,
        // 4). It is stored in the drawing at once, even if no transfer follows.
        SubPoint(s.point.point, s.first, s.offset);
        LastOffsetPut(s.offset);
        OffsetInfo(s.offset);
        s.state = 2;
      } else if (s.point.keySlot == 20) {
        s.state = 3;
      }
      break;
    default: s.state = 0; break;
  }
}

// Moving and copying differ only in what Enter records.
template <uint8_t Copy>
int16_t EnterZoneTransfer(TZoneTransferState& s, void* arg) {
  s.copy = Copy;
  // Must be read before the first TakeTarget, which changes the current layer and relies on these
  // names to go back.
  CurLyrZoneParts(s.origZone, s.origGroup);
  if (arg) s.offset = static_cast<TVectorArgRec*>(arg)->v;
  s.nothingDone = 1;
  s.state = 1;
  return Show(s);
}

int16_t StepZoneTransfer(TZoneTransferState& s) {
  Step(s);
  if (s.state == 0) {
    DragClear();
    return kResultDone;
  }
  return Show(s);
}

void LeaveZoneTransfer(TZoneTransferState&) { DragClear(); }

constexpr TCmdPrompts<TZoneTransferState> kZoneMove{EnterZoneTransfer<0>, StepZoneTransfer, LeaveZoneTransfer};
constexpr TCmdPrompts<TZoneTransferState> kZoneCopy{EnterZoneTransfer<1>, StepZoneTransfer, LeaveZoneTransfer};

int16_t CmdZoneMove(uint8_t mode, void* state, void* arg) { return RunCmdPrompts(kZoneMove, mode, state, arg); }
int16_t CmdZoneCopy(uint8_t mode, void* state, void* arg) { return RunCmdPrompts(kZoneCopy, mode, state, arg); }

}  // namespace

void RegisterZoneTransferCommands() {
  RegisterCommand(kCmdZoneMove, OnHeap<CmdZoneMove>);
  RegisterCommand(kCmdZoneCopy, OnHeap<CmdZoneCopy>);
}
