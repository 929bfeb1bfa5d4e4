// The symbol menu (symmenu.h).
#include "commands/database/symmenu.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/database/symcmds.h"
#include "commands/database/symplace.h"
#include "kernel/base/angletext.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/idblocks.h"

namespace {

// Runs the symbol menu as a loop of steps: Show starts the prompt or sub-command of the current
// step, and Returned takes in the answer and picks the next step. The table kLibKeys serves three
// uses with one row per key: labelling the key row, turning a key into a step and turning a step
// into a command number. The placement settings are reached through SymInsertSettings and not held
// in the command's state, so they outlast the menu. PutSettings and GetSettings move them to and
// from a block kept with the drawing.
constexpr int16_t kCmdSymbolMenu = 400;
constexpr int16_t kMenuSymbols = 27, kMenuScale = 14;
constexpr int16_t kPromptMenu = 413, kPromptAngle = 414, kPromptHeight = 867, kPromptScaleMenu = 1634;
constexpr int16_t kPromptLineTypeFactor = 1538, kPromptUniform = 1633;
constexpr int16_t kMenuLineTypeFactor = 661, kMenuUniform = 340;
constexpr int16_t kInfoInsertion = 109, kInfoAngle = 1587, kInfoScaleX = 1567, kInfoScaleYZ = 1568,
                  kInfoHeight = 1586;
constexpr int16_t kInfoColourMapOn = 2380, kInfoColourMapOff = 2383;
constexpr int16_t kInfoByPointOn = 1584, kInfoAngleSet = 1585;
// The explode switch's texts: 94 and 95 are the polygon command's prompts,
// so the switch's own texts have numbers of their own.
constexpr int16_t kInfoExplodeOn = 8641, kInfoExplodeOff = 8642;
constexpr int16_t kInfoByPoint = 8643;  // "by a second point", in place of the angle

enum : int32_t {
  kStPageGone = -1, kStEnd = 0, kStMenu = 1, kStOpenPage = 2, kStHidePage = 3, kStScaleX = 4, kStScaleY = 5,
  kStScaleZ = 6, kStAngle = 7, kStHeight = 8, kStGrid = 10, kStLibrary = 11, kStReport = 12, kStAttributes = 13,
  kStRemove = 14, kStReplace = 15, kStName = 16, kStPurge = 17, kStDefine = 18, kStReload = 19,
  kStLineTypeFactor = 20, kStScaleMenu = 21, kStUniform = 22,
};

// The keys that start a library command: slot, label, step, command.
struct TLibKey {
  int16_t slot, label;
  int32_t step;
  int16_t command;
};
// The table is searched before the switch in MenuKey, so a slot used there (12 to 16 and 20) must
// not appear here. Each step may stand in one row only, because Show starts the command of the
// first row that matches.
constexpr TLibKey kLibKeys[] = {
    {1, 3442, kStOpenPage, 401}, {2, 3447, kStHidePage, 402}, {3, 3804, kStGrid, 412},
    {5, 3445, kStLibrary, 413},  {6, 3465, kStRemove, 419},   {7, 3819, kStName, 421},
    {8, 3820, kStReplace, 420},  {9, 3822, kStDefine, 423},   {10, 3821, kStPurge, 422},
    {11, 3826, kStReload, 424},  {17, 3444, kStReport, 404},  {18, 3443, kStAttributes, 417},
};

struct TSymMenuState {
  int32_t step;
  // Working copy of a scale while it is being edited. The prompt writes here, and Returned clamps
  // the value before it reaches the settings.
  float value;
  TIdleDrawArgRec wait;
  TPointArgRec pt;
  TRealKeysArgRec real;
  TAngleKeysArgRec angle;
  TGetLengthKeysArgs length;
  int16_t purgeAsk;  // the argument of the purge: ask before purging
};

bool PageShown() { return KernelGlobals && KernelGlobals->SymPageShown; }
TSymInsertSettings& Set() { return SymInsertSettings(); }

// Scale x, message 1568, scale y, message 1568, scale z.
void AddScales(Str255& t) {
  const TSymInsertSettings& s = Set();
  MsgAddReal(t, Str255::cap, s.scaleX);
  MsgAdd(t, Str255::cap, kInfoScaleYZ);
  MsgAddReal(t, Str255::cap, s.scaleY);
  MsgAdd(t, Str255::cap, kInfoScaleYZ);
  MsgAddReal(t, Str255::cap, s.scaleZ);
}

void SymMenuInfo() {
  const TSymInsertSettings& s = Set();
  Str255 t;
  MsgSet(t, Str255::cap, kInfoInsertion);
  MsgAdd(t, Str255::cap, kInfoAngle);
  if (s.twoPoint) {
    MsgAdd(t, Str255::cap, kInfoByPoint);
  } else {
    Str255 a;
    FormatAngle(a, Str255::cap, false, true, s.angle);
    StrAppendLong(t, Str255::cap, a.str().c_str());
  }
  MsgAdd(t, Str255::cap, kInfoScaleX);
  AddScales(t);
  MsgAdd(t, Str255::cap, kInfoHeight);
  MsgAddDis(t, Str255::cap, s.z);
  ShowInfoText(t);
}

void SymScaleInfo() {
  Str255 t, head;
  MsgSet(head, Str255::cap, kInfoScaleX);
  // The line starts with message 1567 less its first two characters. The min keeps substr in
  // range: a message of one character gives an empty start instead of an exception.
  t = head.str().substr(std::min<size_t>(2, head.str().size()));
  AddScales(t);
  ShowInfoText(t);
}

void MenuKey(TSymMenuState& s) {
  TSymInsertSettings& set = Set();
  const int16_t k = FnKeyIndex(s.wait.key);
  for (const TLibKey& lk : kLibKeys)
    if (lk.slot == k) {
      s.step = lk.step;
      return;
    }
  switch (k) {
    case 12: ToggleInfoMsg(SymColourMapSwitch(), kInfoColourMapOn, kInfoColourMapOff); break;
    case 13:
      // Switching the second point on needs only a message. Switching it off brings the fixed
      // angle back into use, so the angle is asked for at once.
      set.twoPoint = set.twoPoint ? 0 : 1;
      if (set.twoPoint) InfoMsg(kInfoByPointOn);
      else s.step = kStAngle;
      break;
    case 14: s.step = kStScaleMenu; break;
    case 15: s.step = kStHeight; break;
    case 16: ToggleInfoMsg(set.explode, kInfoExplodeOn, kInfoExplodeOff); break;
    case 20: s.step = kStEnd; break;
    default: break;
  }
}

void ScaleMenuKey(TSymMenuState& s) {
  if (s.pt.resultKind != 2) return;  // a point: the scale menu again
  const TSymInsertSettings& set = Set();
  switch (FnKeyIndex(s.pt.keyCode)) {
    // The present scale is copied first, so that the prompt has it to work on. Slot 4 needs no
    // copy, because its prompt works on the setting itself.
    case 1: s.value = set.scaleX, s.step = kStScaleX; break;
    case 2: s.value = set.scaleY, s.step = kStScaleY; break;
    case 3: s.value = set.scaleZ, s.step = kStScaleZ; break;
    case 4: s.step = kStLineTypeFactor; break;
    case 6: s.value = set.scaleX, s.step = kStUniform; break;
    case 20: s.step = kStMenu; break;
    default: break;
  }
}

// A sub-command returned to step s.step; the next step.
void Returned(TSymMenuState& s) {
  TSymInsertSettings& set = Set();
  switch (s.step) {
    case kStPageGone: s.step = kStOpenPage; return;
    case kStMenu: MenuKey(s); return;
    case kStScaleMenu: ScaleMenuKey(s); return;
    case kStOpenPage:
      // The page flag decides here, not a result of command 401. If no page is shown after it, the
      // menu ends instead of trying again.
      if (PageShown()) SymMenuInfo(), s.step = kStMenu;
      else s.step = kStEnd;
      return;
    case kStHidePage: s.step = kStEnd; return;
    // The purge's count and the reload's failures stay on the info line.
    case kStPurge:
    case kStReload: s.step = kStMenu; return;
    case kStAngle: InfoMsg(kInfoAngleSet), s.step = kStMenu; return;
    case kStScaleX: set.scaleX = SymScaleClamp(s.value), s.step = kStScaleMenu; return;
    case kStScaleY: set.scaleY = SymScaleClamp(s.value), s.step = kStScaleMenu; return;
    case kStScaleZ:
      set.scaleZ = SymScaleClamp(s.value);
      SymMenuInfo();
      s.step = kStScaleMenu;
      return;
    case kStLineTypeFactor: s.step = kStScaleMenu; return;
    case kStUniform:
      // One value goes into the three scales and the line type factor alike: an entry of 0.001
      // sets all four to 0.01.
      set.scaleX = set.scaleY = set.scaleZ = set.widthFactor = SymScaleClamp(s.value);
      s.step = kStScaleMenu;
      return;
    // The height and the remaining library commands end here. The info line is written again,
    // since the settings or the line may have changed meanwhile.
    default: SymMenuInfo(), s.step = kStMenu; return;
  }
}

int16_t ShowMenu(TSymMenuState& s) {
  const TSymInsertSettings& set = Set();
  ClearFunctionKeys();
  for (const TLibKey& lk : kLibKeys) {
    SetFunctionKeyMsg(lk.slot, lk.label, true);
    // The key keeps its label but is disabled while its command is not registered.
    if (!CommandBuilt(lk.command)) SetFunctionKeyDisabled(lk.slot);
  }
  SetToggleKeyMsg(12, 4155, SymColourMapSwitch() != 0, true);
  SetToggleKeyMsg(13, 4688, set.twoPoint != 0, true);
  SetFunctionKeyMsg(14, 4689, true);
  SetFunctionKeyMsg(15, 3622, true);
  SetToggleKeyMsg(16, 4811, set.explode != 0, true);
  SetExitKey();
  ShowMenuName(kMenuSymbols);
  PromptMsg(kPromptMenu);
  s.wait = TIdleDrawArgRec{};
  int16_t result = kResultDone;
  CallIdleDraw(0, s.wait, result);
  return result;
}

int16_t ShowScaleMenu(TSymMenuState& s) {
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4424, true);
  SetFunctionKeyMsg(2, 4425, true);
  SetFunctionKeyMsg(3, 4426, true);
  SetFunctionKeyMsg(4, 3908, true);
  SetFunctionKeyMsg(6, 3587, true);
  SetExitKey();
  ShowMenuName(kMenuScale);
  PromptMsg(kPromptScaleMenu);
  SymScaleInfo();
  s.pt = TPointArgRec{};
  int16_t result = kResultDone;
  CallGetPoint(5, s.pt, result);
  return result;
}

// The sub-command writes to var after this function has returned, so var must point into the state
// or the settings and not at a local.
int16_t AskReal(TSymMenuState& s, int16_t menu, int16_t prompt, float* var) {
  ShowMenuName(menu);
  s.real = TRealKeysArgRec{};
  int16_t result = kResultDone;
  CallGetRealKeys(prompt, 0, var, 0, s.real, result);
  return result;
}

int16_t Show(TSymMenuState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStEnd: return kResultDone;
    case kStMenu:
      // The page may have gone since the last step. The call then ends as idle with step -1, and
      // on the next call Returned turns this into kStOpenPage, so the page is opened before the
      // menu appears again.
      if (!PageShown()) return s.step = kStPageGone, kResultIdle;
      return ShowMenu(s);
    case kStScaleMenu: return ShowScaleMenu(s);
    case kStScaleX: return AskReal(s, -96, 415, &s.value);
    case kStScaleY: return AskReal(s, -97, 416, &s.value);
    case kStScaleZ: return AskReal(s, -98, 1260, &s.value);
    case kStLineTypeFactor: return AskReal(s, kMenuLineTypeFactor, kPromptLineTypeFactor, &Set().widthFactor);
    case kStUniform: return AskReal(s, kMenuUniform, kPromptUniform, &s.value);
    case kStAngle:
      s.angle = TAngleKeysArgRec{};
      CallGetAngleKeys(kPromptAngle, &Set().angle, 0, s.angle, result);
      return result;
    case kStHeight:
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(kPromptHeight, &Set().z, 0, s.length, result);
      return result;
    case kStPurge:
      // The argument is a member of the state because its address is handed on and must stay valid
      // while command 422 runs. The purge has a row in kLibKeys too, but the CallCmd below would
      // pass no argument.
      s.purgeAsk = 1;
      CallWithRecord(422, &s.purgeAsk, result);
      return result;
    default:
      for (const TLibKey& lk : kLibKeys)
        if (lk.step == s.step) {
          CallCmd(lk.command, result);
          return result;
        }
      return kResultDone;
  }
}

// The placement settings kept with the drawing.
#pragma pack(push, 1)
struct TKeptSymPlace {
  // This is the stored layout: six floats and two bytes, packed to 26 bytes. A change of order or
  // size needs a new version number in PutSettings and GetSettings, or blocks already stored would
  // be misread.
  float scaleX, scaleY, scaleZ, lineTypeFactor, angle, z;
  uint8_t twoPoint, explode;
};
#pragma pack(pop)

void PutSettings() {
  const TSymInsertSettings& s = Set();
  TKeptSymPlace k{s.scaleX, s.scaleY, s.scaleZ, s.widthFactor, s.angle, s.z, s.twoPoint, s.explode};
  IdBlockPut(kSymPlaceBlock, &k, int(sizeof k), 1);
}

void GetSettings() {
  TKeptSymPlace k{};
  uint8_t version = 0;
  TSymInsertSettings& s = Set();
  // A drawing without the block, or with one of another version, gets the defaults, so settings
  // from a drawing used before do not carry over.
  if (!IdBlockGet(kSymPlaceBlock, &k, int(sizeof k), version) || version != 1) {
    s = TSymInsertSettings{};
    return;
  }
  // Stored values pass the same limits as typed scales. A factor, angle or height that is infinite
  // or not a number becomes 1, 0 or 0, and a flag byte of 7 becomes 1.
  s.scaleX = SymScaleClamp(k.scaleX);
  s.scaleY = SymScaleClamp(k.scaleY);
  s.scaleZ = SymScaleClamp(k.scaleZ);
  s.widthFactor = std::isfinite(k.lineTypeFactor) ? k.lineTypeFactor : 1.0f;
  s.angle = std::isfinite(k.angle) ? k.angle : 0.0f;
  s.z = std::isfinite(k.z) ? k.z : 0.0f;
  s.twoPoint = k.twoPoint ? 1 : 0;
  s.explode = k.explode ? 1 : 0;
}

}  // namespace

// Holds a scale between 0.01 and 9999: 0 and -2 both give 0.01, and 20000 gives 9999. A zero or
// negative scale therefore does not get through.
float SymScaleClamp(float v) {
  if (!(v >= 0.01f)) return 0.01f;  // below, or not a number
  return v > 9999.0f ? 9999.0f : v;
}

int16_t CmdSymbolMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSymMenuState> kPrompts{
      [](TSymMenuState& s, void*) -> int16_t {
        // The menu needs the library page. If it is already up the menu comes at once, otherwise
        // the page is opened first.
        if (PageShown()) SymMenuInfo(), s.step = kStMenu;
        else s.step = kStOpenPage;
        return Show(s);
      },
      [](TSymMenuState& s) -> int16_t {
        Returned(s);
        return Show(s);
      },
      [](TSymMenuState& s) { s.step = kStEnd; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterSymbolMenuCommand() {
  const TCmdEntry table[] = {{kCmdSymbolMenu, OnHeap<CmdSymbolMenu>}};
  RegisterCommands(table, int(std::size(table)));
  // Registered together with the command, so the settings are kept with the drawing even when the
  // menu is not opened.
  DwgKeptRegister(&PutSettings, &GetSettings);
}
