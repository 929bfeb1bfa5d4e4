// The dimensioning menu (command 300) and the call stubs of the dimension
// commands. While the menu runs, the drawing's current text settings are
// the dimension text settings; leaving it puts the previous ones back.
#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/screenpicture.h"
#include "commands/dimsym/dimmarks.h"
#include "commands/dimsym/dimunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"

namespace {

// Runs the dimension menu as a small state machine and supplies the stubs through which other
// commands start the dimension commands. The menu starts a command by returning its number; the
// next step then finds a state other than 1 and shows the menu again. The text values taken at the
// start stay in the state record until Restore gives them back. The stubs either hand back a bare
// command number or fill a record owned by the caller and pass its address along with the number.
constexpr int16_t kMenuDims = 6, kPromptMenu = 691;

// Slot n of the menu: the state it starts and the command of that state.
struct TMenuKey {
  // The step code tells only state 1 from the others, so a new row needs a state that is neither 0
  // nor 1.
  int16_t slot, label, state, command;
};
constexpr TMenuKey kKeys[] = {
    {1, 3302, 2, 301}, {2, 3303, 3, 302}, {3, 3304, 4, 303}, {4, 3535, 5, 304}, {6, 3947, 7, 317},
};

struct TDimMenuState {
  int32_t state;  // 0 finished, 1 menu, 2..5 and 7 a started command
  TDimTextKept kept;
  TIdleDrawArgRec idle;
};

// Reads the settings afresh rather than from a copy made at the start, so changes made by the
// started commands survive and only DimInProgress is cleared.
void Restore(const TDimMenuState& s) {
  TDimSettings d = DimSettingsGet();
  d.DimInProgress = 0;
  DimSettingsPut(d);
  DimTextValuesGiveBack(s.kept);
}

int16_t ShowMenu(TDimMenuState& s) {
  ShowMenuName(kMenuDims);
  ClearFunctionKeys();
  for (const TMenuKey& k : kKeys) SetFunctionKeyMsg(k.slot, k.label, true);
  return DimWaitMenuKey(kPromptMenu, s.idle);
}

int16_t CmdDimMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TDimMenuState> kPrompts{
      [](TDimMenuState& s, void*) -> int16_t {
        TTextParamSet& t = DwgTextParams(0);
        // t refers to the drawing's own text parameters, so a zero, tiny or negative aspect is
        // replaced there, before the text values are taken.
        if (t.aspect < 1e-6f) t.aspect = 1.0f;
        const TDimSettings d = DimSettingsGet();
        s.kept = DimTextValuesTake(d);
        // Skips the menu for the first command only: state 2 is set as if slot 1 had been pressed,
        // so the menu appears once 301 returns. The text values must already be taken here, since
        // leaving later gives them back.
        if (d.DimStartSeries) {
          s.state = 2;
          return 301;
        }
        s.state = 1;
        return ShowMenu(s);
      },
      [](TDimMenuState& s) -> int16_t {
        // Must come before the key is read, because s.idle still holds the key that started the
        // command. Slot 3, for example, sets state 4 and returns 303; without this test the old
        // key would start 303 again on return.
        if (s.state != 1) {  // a started command has returned
          s.state = 1;
          return ShowMenu(s);
        }
        const int16_t slot = FnKeyIndex(s.idle.key);
        if (slot == 20) {
          Restore(s);
          s.state = 0;
          return kResultDone;
        }
        for (const TMenuKey& k : kKeys)
          if (k.slot == slot) {
            s.state = k.state;
            return k.command;
          }
        return ShowMenu(s);  // other keys are ignored
      },
      [](TDimMenuState& s) { Restore(s); },
      CmdDrawingAndGlobals};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// Gives the caller the number to return from its own step, just as the menu returns k.command.
void Plain(int16_t command, int16_t& result) { result = command; }
}  // namespace

void CallCmd301(int16_t& result) { Plain(301, result); }
void CallCmd302(int16_t& result) { Plain(302, result); }
void CallCmd303(int16_t& result) { Plain(303, result); }
void CallCmd304(int16_t& result) { Plain(304, result); }
// The kind is written into the caller's record, which dimradius.cpp keeps inside its state so that
// it outlasts the step that makes the call.
void CallCmd305(int16_t kind, TDimKindArgRec& rec, int16_t& result) {
  rec.kind = kind;
  CallWithRecord(305, &rec, result);
}
void CallCmd306(int16_t kind, TDimKindArgRec& rec, int16_t& result) {
  rec.kind = kind;
  CallWithRecord(306, &rec, result);
}
void CallCmd307(int16_t kind, TDimKindArgRec& rec, int16_t& result) {
  rec.kind = kind;
  CallWithRecord(307, &rec, result);
}
void CallCmd308(int16_t& result) { Plain(308, result); }
void CallCmd309(TEntRec* ent, PCStr text, float angle, TDimLeaderArgRec& rec, int16_t& result) {
  rec.ent = ent;
  // text[0] is the length byte, so a text of 5 characters copies 6 bytes; what lies behind them in
  // rec.text stays as it was.
  std::memcpy(rec.text, text, size_t(text[0]) + 1);
  rec.angle = angle;
  CallWithRecord(309, &rec, result);
}
void CallCmd310(TDimSeries* series, TVec3* p1, TVec3* p2, uint8_t moved, uint8_t byKey, TDimNextArgRec& rec,
                int16_t& result) {
  // Rebuilds the whole record, so nothing from an earlier call remains; the command writes its
  // points through p1 and p2, which must stay valid until it has run.
  rec = TDimNextArgRec{series, p1, p2, moved, byKey};
  CallWithRecord(310, &rec, result);
}
void CallCmd311(int16_t& result) { Plain(311, result); }
void CallCmd312(TDimSeries* series, TVec3* p1, TVec3* p2, TDimPointsArgRec& rec, int16_t& result) {
  // The result starts at 0 and becomes 1 only when 312 has delivered both points, so the caller
  // can tell a pick from an exit.
  rec = TDimPointsArgRec{series, p1, p2, 0};
  CallWithRecord(312, &rec, result);
}
void CallCmd313(TDimSeries* series, TDimCutList* points, TDimCutSeriesArgRec& rec, int16_t& result) {
  rec = TDimCutSeriesArgRec{series, points, 0, 0, 0};
  CallWithRecord(313, &rec, result);
}
void CallCmd314(int16_t& result) { Plain(314, result); }
void CallCmd317(int16_t& result) { Plain(317, result); }
void CallCmd318(int16_t& result) { Plain(318, result); }

void RegisterDimMenu() { RegisterCommand(kCmdDimMenu, OnHeap<CmdDimMenu>); }

void RegisterDimCommands() {
  RegisterDimMenu();
  RegisterDimLinear();
  RegisterDimPoints();
  RegisterDimRadius();
  RegisterDimDiameter();
  RegisterDimLeader();
  RegisterDimExplode();
  RegisterDimCutSeries();
  RegisterDimStyles();
  RegisterDimChange();
  RegisterDimSplitJoin();
  RegisterDimAngle();
  RegisterDimSettingsCmds();
  RegisterScreenPictureCommands();
}
