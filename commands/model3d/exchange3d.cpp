// The 3D export menu (570) and the 3D import and placing menu (571).
//
// 570: 1 menu -> (Shift+F8) 2, 3, 4 the three lengths (skipped with 0x40)
//      -> 5 file -> 7 overwrite? (yes 6, no 5) -> 6 the export (572) -> end.
// 571: 3 menu -> (Shift+F8) 1 file -> 2 the import (573) -> end, or with the
//      placing option 4 placing (5 second point, 7 angle, 8 scale menu,
//      9..12 scales, 13 height) -> (Shift+F10) the template deleted, 1.
#include "commands/model3d/exchange3d.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/angletext.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/vecmath.h"
#include "platform/text/codepage.h"

namespace {

// Runs both menus as state machines: a step function reads the answer to the last prompt and picks
// the next state, then a show function issues that state's prompt. The prompt records sit in the
// command state because the answer is only read on the following call. Options, placing angle,
// scales and height live in the open drawing, so they outlast a single run. When placing, the
// import lands in selection set 15, is measured once, copied at picked points and finally deleted.
// The drawing's default selection set is borrowed meanwhile and given back on the way out.
constexpr int16_t kMenuImport = 380, kMenuExport = 381, kPathExchange = 13, kTitleFile = 873;
constexpr int16_t kFilterExport = 895, kFilterImport = 874;
constexpr int16_t kLabelAsk = 3834, kLabelSkip = 3782, kLabelSwitch = 3934, kLabelStart = 3372;
constexpr int16_t kLabelUnit[4] = {4283, 4284, 4285, 4286};  // slots 7..10: units 4, 3, 2, 1
constexpr int16_t kUndoPlace = 3627, kUndoDiscard = 3279;
constexpr uint16_t kSkipLengths = 0x40, kPlace = 0x20, kOther = 0x80, kImportSwitch = 0x8000;
constexpr float kTolerance = 1e-6f;
constexpr float kFoot = 384;

TOpenDrawing& D() { return *Dwg(); }
// The option word is handled as unsigned so that bit 0x8000 is an ordinary bit in the masks and
// toggles below; SetFlags casts it back to the signed field.
uint16_t Flags() { return uint16_t(D().ExchangeFlags); }
void SetFlags(uint16_t f) { D().ExchangeFlags = int16_t(f); }

void ExchangeUnitInfo() {
  const uint16_t f = Flags();
  Str255 t;
  MsgSet(t, Str255::cap, 2898);
  MsgAdd(t, Str255::cap, (f & 0x02) ? 2389 : (f & 0x04) ? 2392 : (f & 0x08) ? 2391 : 2390);
  ShowInfoText(t);
}

// The unit toggles of slots 7..10 (units 4, 3, 2, 1: bits 0x10, 0x08, 0x04, 0x02).
void UnitKeys() {
  for (int i = 0; i < 4; ++i) SetToggleKeyMsg(int16_t(7 + i), kLabelUnit[i], (Flags() & (0x10 >> i)) != 0, true);
}
// F7..F10: units 4, 3, 2, 1; false for another key.
bool UnitKey(int16_t key) {
  if (key < kKeyF1 + 6 || key > kKeyF10) return false;
  // Counts down from the key: F7 gives 4 - 0 = 4 and F10 gives 4 - 3 = 1, in step with the slots
  // that UnitKeys labels.
  ExchangeSetUnit(int16_t(4 - (key - (kKeyF1 + 6))));
  return true;
}

int16_t Wait(TIdleDrawArgRec& rec) {
  // The record is reset first, so a key left from the previous wait cannot be taken for a new one.
  rec = TIdleDrawArgRec{};
  int16_t result = kResultDone;
  CallIdleDraw(0, rec, result);
  return result;
}

// Kind is 2 for the export and 1 for the import. The chosen name is emptied and the status preset
// to 2 beforehand, so the callers' test for status 0 with a non-empty name holds only after a real
// choice.
int16_t AskFile(Str255& name, Str255& chosen, TSelectFileArgRec& rec, int16_t kind, int16_t filter) {
  if (KernelGlobals) KernelGlobals->FileDialogKind = kind;
  ClearFunctionKeys();
  name = D().name;
  chosen = Str255();
  rec = TSelectFileArgRec{};
  rec.status = 2;
  rec.endKey = kKeyShiftF10;
  int16_t result = kResultDone;
  CallSelectFile(name.b, filter, kPathExchange, kTitleFile, chosen.b, 1, 1, 1, rec, result);
  return result;
}

// ---- 570 ------------------------------------------------------------------------------------

struct TExportState {
  // Number of the prompt being shown, as in the list at the top; 0 shows nothing more and ends the
  // command.
  int16_t state;
  Str255 name, chosen;
  float lengthB, lengthA, lengthC;
  TIdleDrawArgRec key;
  TGetLengthKeysArgs length;
  TSelectFileArgRec file;
  TYesNoFlagArgRec yesNo;
  TThreeValuesTextArgRec exportRec;
};

void ExportScopeInfo() { InfoMsg((Flags() & kSkipLengths) ? 1798 : 1797); }

int16_t ExportShow(TExportState& s) {
  int16_t result = kResultDone;
  switch (s.state) {
    case 1:
      ClearFunctionKeys();
      SetToggleKeyMsg(1, kLabelAsk, (Flags() & kSkipLengths) == 0, true);
      SetToggleKeyMsg(2, kLabelSkip, (Flags() & kSkipLengths) != 0, true);
      SetToggleKeyMsg(5, kLabelSwitch, D().ExportOptionSwitch != 0, true);
      UnitKeys();
      SetFunctionKeyMsg(18, kLabelStart, true);
      SetExitKey();
      ShowMenuName(kMenuExport);
      PromptMsg(1796);
      return Wait(s.key);
    case 2: case 3: case 4: {
      // States 2, 3 and 4 fill lengthA, lengthB and lengthC in that order, with prompts 1793, 1794
      // and 1795.
      float* var[] = {&s.lengthA, &s.lengthB, &s.lengthC};
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(int16_t(1791 + s.state), var[s.state - 2], 0, s.length, result);
      return result;
    }
    case 5:
      ShowMenuName(kMenuExport);
      return AskFile(s.name, s.chosen, s.file, 2, kFilterExport);
    case 6: {
      // The export takes the lengths as raw 32-bit patterns in the order C, A, B. The bytes are
      // copied because a cast would convert the value: 384.0 has to travel as 0x43C00000, not as
      // the integer 384.
      int32_t len[3];
      std::memcpy(&len[0], &s.lengthC, 4);
      std::memcpy(&len[1], &s.lengthA, 4);
      std::memcpy(&len[2], &s.lengthB, 4);
      s.exportRec = TThreeValuesTextArgRec{};
      CallCmd572(len[0], len[1], len[2], s.chosen.b, s.exportRec, result);
      return result;
    }
    case 7:
      s.yesNo = TYesNoFlagArgRec{};
      CallAskYesNoFlag(0, s.yesNo, result);
      return result;
    default: return kResultDone;
  }
}

// Evaluates the answer for the current state. A branch that leaves the state alone makes
// ExportShow issue the same prompt again, which is how the menu redraws its toggles after a key.
void ExportStep(TExportState& s) {
  switch (s.state) {
    case 1: {
      const int16_t key = s.key.key;
      if (key == kKeyF1) SetFlags(Flags() & ~kSkipLengths), ExportScopeInfo();
      else if (key == kKeyF1 + 1) SetFlags(Flags() | kSkipLengths), ExportScopeInfo();
      else if (key == kKeyF1 + 4) ToggleInfoMsg(D().ExportOptionSwitch, 1828, 1829);
      else if (UnitKey(key)) {}
      else if (key == kKeyShiftF1 + 7) s.state = (Flags() & kSkipLengths) ? 5 : 2;
      else if (key == kKeyShiftF10) s.state = 0;
      return;
    }
    // Each length prompt leads to the next, whatever key ended it; the start value of 384 makes
    // sure there is a length to pass on.
    case 2: case 3: case 4: ++s.state; return;
    case 5:
      if (s.file.status == 0 && !s.chosen.empty()) {
        // An existing file needs a yes first. The question text is built here, because state 7
        // only issues the yes/no prompt; a no leads back to the file choice.
        if (FExists(s.chosen)) {
          Str255 t;
          MsgSet(t, Str255::cap, 282);
          StrAppendLong(t, Str255::cap, plat::CharToOem(s.chosen.str()));  // a platform text
          MsgAdd(t, Str255::cap, 96);
          MsgAdd(t, Str255::cap, 2914);
          ShowPromptText(t);
          s.state = 7;
        } else {
          s.state = 6;
        }
      } else if (s.file.endKey == kKeyShiftF10) {
        s.state = 1;
      }
      return;
    case 7: s.state = s.yesNo.answer ? 6 : 5; return;
    // Reached after the export run in state 6, which ends the command.
    default: s.state = 0; return;
  }
}

int16_t Cmd3DExport(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TExportState, TStatePlace::kAligned> kPrompts{
      [](TExportState& s, void*) -> int16_t {
        s.lengthA = s.lengthB = s.lengthC = kFoot;
        // Passing the stored flags through ExchangeStartUnit leaves exactly one unit bit set, even
        // when none was: flags of 0 become 0x10, unit 4.
        ExchangeSetUnit(ExchangeStartUnit(D().ExchangeFlags));
        s.state = 1;
        return ExportShow(s);
      },
      [](TExportState& s) -> int16_t {
        ExportStep(s);
        return ExportShow(s);
      },
      [](TExportState& s) { s.state = 0; }, CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 571 ------------------------------------------------------------------------------------

struct TImportState {
  int16_t state;
  Str255 name, chosen;
  // Working copy of a scale factor during states 9 to 12, so an entry can be refused without
  // having touched the drawing's scale.
  float value;
  TTemplateBox box;
  TVec3 vector, first;
  // Default selection set found at the start. The template borrows that setting, so each way out
  // has to put this value back.
  int16_t savedSet;
  // State to resume after the angle, scale menu or height prompt: 3 from the menu, 4 from the
  // placing.
  int16_t returnState;
  int16_t placings;
  TIdleDrawArgRec key;
  TPointArgRec point;
  TSelectFileArgRec file;
  TTextValuesArgRec importRec;
  TGetLengthKeysArgs length;
  TRealKeysArgRec real;
  TAngleKeysArgRec angle;
};

void ImportOptionsInfo() {
  const uint16_t f = Flags();
  Str255 t;
  MsgSet(t, Str255::cap, (f & kSkipLengths) ? 1505 : 1503);
  MsgAdd(t, Str255::cap, (f & kOther) ? 1903 : (f & kPlace) ? 2899 : 1904);
  ShowInfoText(t);
}

void PlaceInfo() {
  Str255 t;
  MsgSet(t, Str255::cap, 109);
  MsgAdd(t, Str255::cap, 1587);
  if (D().PlaceFreeAngle) {
    MsgAdd(t, Str255::cap, 8643);  // "by a second point", the symbol placing's text
  } else {
    Str255 a;
    FormatAngle(a, Str255::cap, false, true, D().PlaceAngle);
    StrAppendLong(t, Str255::cap, a.str().c_str());
  }
  // The scales are factors, not lengths: shown as numbers.
  MsgAdd(t, Str255::cap, 1567);
  MsgAddReal(t, Str255::cap, D().PlaceScaleX);
  MsgAdd(t, Str255::cap, 1568);
  MsgAddReal(t, Str255::cap, D().PlaceScaleY);
  MsgAdd(t, Str255::cap, 1568);
  MsgAddReal(t, Str255::cap, D().PlaceScaleZ);
  MsgAdd(t, Str255::cap, 1586);
  MsgAddDis(t, Str255::cap, D().PlaceHeight);
  ShowInfoText(t);
}

void PlaceKeys() {
  SetToggleKeyMsg(13, 3889, D().PlaceFreeAngle != 0, true);
  SetFunctionKeyMsg(14, 3514, true);
  SetFunctionKeyMsg(15, 3622, true);
}

// Shift+F2..Shift+F5 of the menu and of the placing; false for another key.
bool PlaceKeyStep(TImportState& s, int16_t key) {
  if (key < kKeyShiftF1 + 1 || key > kKeyShiftF1 + 4) return false;
  // Noted before the switch changes the state, since states 7, 8 and 13 use it to find their way
  // back to the caller.
  s.returnState = s.state;
  switch (key - kKeyShiftF1) {
    case 1: {
      const bool was = D().PlaceOptionSwitch != 0;
      D().PlaceOptionSwitch = was ? 0 : 1;
      InfoMsg(was ? 2383 : 2380);
      break;
    }
    case 2: {
      const bool was = D().PlaceFreeAngle != 0;
      D().PlaceFreeAngle = was ? 0 : 1;
      PlaceInfo();
      // Switching the free angle off means a fixed angle is needed, so it is asked for at once;
      // switching it on needs no value.
      if (was) s.state = 7;
      break;
    }
    case 3: PlaceInfo(), s.state = 8; break;
    case 4: PlaceInfo(), s.state = 13; break;
  }
  return true;
}

// Preview, move vector and copying all have to start from this same point, otherwise the copies
// would land beside the previewed outline.
TVec3 Centre(const TTemplateBox& b) {
  return TVec3{(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f, (b.min.z + b.max.z) * 0.5f};
}

// Half the template's plan size, scaled as the placing scales it.
void HalfSize(const TTemplateBox& b, float& hx, float& hy) {
  // A negative scale gives a negative half size, which only swaps the outline's corners. A box 200
  // wide at scale 0.5 gives hx = 50.
  hx = (b.max.x - b.min.x) * 0.5f * D().PlaceScaleX;
  hy = (b.max.y - b.min.y) * 0.5f * D().PlaceScaleY;
}

void PreviewMove(const TTemplateBox& b) {
  const TVec3 c = Centre(b);
  float hx, hy;
  HalfSize(b, hx, hy);
  // With the free angle the direction is not known until the second point, so the outline is shown
  // unturned. Otherwise the corners are turned about the centre: at 90 degrees the corner (50, 20)
  // goes to (-20, 50).
  const float a = D().PlaceFreeAngle ? 0 : D().PlaceAngle;
  const float ca = std::cos(a), sa = std::sin(a);
  const float corner[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  TVec3 p[4];
  for (int i = 0; i < 4; ++i)
    p[i] = TVec3{c.x + corner[i][0] * ca - corner[i][1] * sa, c.y + corner[i][0] * sa + corner[i][1] * ca, c.z};
  DragPolyline(p, 1, 4, c, true, false, Dwg()->pen.color);
}

// Unlike PreviewMove this turns nothing itself: the outline goes to the drag routine unturned,
// with the first picked point and the move that leads there.
void PreviewTurn(const TImportState& s) {
  const TTemplateBox& b = s.box;
  const TVec3 c = Centre(b);
  float hx, hy;
  HalfSize(b, hx, hy);
  const TVec3 p[4] = {{c.x - hx, c.y - hy, c.z}, {c.x + hx, c.y - hy, c.z}, {c.x + hx, c.y + hy, c.z},
                      {c.x - hx, c.y + hy, c.z}};
  DragPolylineRotated(p, 1, 4, c, s.first, 0, s.vector, true, false, true, Dwg()->pen.color);
}

int16_t AskPoint(TImportState& s, int16_t mode) {
  s.point = TPointArgRec{};
  int16_t result = kResultDone;
  CallGetPoint(mode, s.point, result);
  return result;
}

int16_t ImportShow(TImportState& s) {
  int16_t result = kResultDone;
  if (s.state >= 1 && s.state <= 5) ShowMenuName(kMenuImport);
  switch (s.state) {
    case 1: return AskFile(s.name, s.chosen, s.file, 1, kFilterImport);
    case 2:
      if (Flags() & kPlace) {
        // Set 15 is emptied before the import, since whatever it holds afterwards is taken as the
        // template: old members would be measured, copied and at the end deleted along with the
        // new ones.
        SelSetClear(kTemplateSet);
        D().defaultSelSet = kTemplateSet;
      }
      s.importRec = TTextValuesArgRec{};
      CallCmd573(s.chosen.b, D().PlaceImportValue, D().ExchangeFlags, s.importRec, result);
      return result;
    case 3:
      ClearFunctionKeys();
      SetToggleKeyMsg(1, kLabelAsk, (Flags() & kSkipLengths) == 0, true);
      SetToggleKeyMsg(2, kLabelSkip, (Flags() & kSkipLengths) != 0, true);
      SetToggleKeyMsg(3, 3954, (Flags() & kOther) != 0, true);
      SetToggleKeyMsg(4, 4265, (Flags() & kPlace) != 0, true);
      SetToggleKeyMsg(5, 4287, (Flags() & kImportSwitch) != 0, true);
      UnitKeys();
      if (Flags() & kPlace) PlaceKeys();
      SetFunctionKeyMsg(18, kLabelStart, true);
      SetExitKey();
      PromptMsg(1496);
      return Wait(s.key);
    case 4:
      ClearFunctionKeys();
      SetFunctionKeyMsg(9, 4288, true);
      SetFunctionKeyMsg(10, 4289, true);
      PlaceKeys();
      SetExitKey();
      PromptMsg(2912);
      result = AskPoint(s, 0);
      PreviewMove(s.box);
      return result;
    case 5:
      ClearFunctionKeys();
      SetExitKey();
      PromptMsg(2913);
      result = AskPoint(s, 0);
      PreviewTurn(s);
      return result;
    case 7:
      s.angle = TAngleKeysArgRec{};
      CallGetAngleKeys(414, &D().PlaceAngle, 0, s.angle, result);
      return result;
    case 8:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 4424, true);
      SetFunctionKeyMsg(2, 4425, true);
      SetFunctionKeyMsg(3, 4426, true);
      SetFunctionKeyMsg(6, 3587, true);
      SetExitKey();
      PromptMsg(1634);
      return AskPoint(s, 5);
    case 9: case 10: case 11: case 12: {
      // Indexed by state - 9, so X, Y, Z and the common factor each have their own menu name and
      // prompt. State 12 takes the last pair, 340 and 1633.
      static const int16_t kMenu[] = {-96, -97, -98, 340}, kPrompt[] = {415, 416, 1260, 1633};
      ShowMenuName(kMenu[s.state - 9]);
      s.real = TRealKeysArgRec{};
      CallGetRealKeys(kPrompt[s.state - 9], 6, &s.value, 0, s.real, result);
      return result;
    }
    case 13:
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(867, &D().PlaceHeight, 0, s.length, result);
      return result;
    default:
      // State 0 arrives here, so an ordinary end from any step restores the default set; the abort
      // handler below does the same for a cancelled run.
      D().defaultSelSet = s.savedSet;
      s.state = 0;
      return kResultDone;
  }
}

void MenuStep(TImportState& s) {
  const int16_t key = s.key.key;
  uint16_t f = Flags();
  switch (key) {
    case kKeyF1: SetFlags(f & ~kSkipLengths), ImportOptionsInfo(); return;
    case kKeyF1 + 1: SetFlags(f | kSkipLengths), ImportOptionsInfo(); return;
    // Toggling one of the two options clears the other, so they are never on together after a key
    // press: 0x20 with F3 becomes 0xA0, then 0x80.
    case kKeyF1 + 2: SetFlags(uint16_t((f ^ kOther) & ~kPlace)), ImportOptionsInfo(); return;
    case kKeyF1 + 3: SetFlags(uint16_t((f ^ kPlace) & ~kOther)), ImportOptionsInfo(); return;
    case kKeyF1 + 4:
      SetFlags(f ^ kImportSwitch);
      InfoMsg((Flags() & kImportSwitch) ? 2900 : 2901);
      return;
    case kKeyShiftF1 + 7: s.state = 1; return;
    case kKeyShiftF10: s.state = 0; return;
    default: break;
  }
  // Keys that are neither units nor placing keys fall through both tests and change nothing.
  if (!UnitKey(key)) PlaceKeyStep(s, key);
}

void Place(TImportState& s, float angle) {
  // Each placing is an undo step of its own, so one undo takes back a single set of copies.
  UndoBeginStep();
  const int16_t saved = s.savedSet;
  // The copies join the user's former default set only if it is one of 0 to 7. A saved 3 is passed
  // on as 3, while -1 or 15 becomes -1, no set.
  TemplatePlace(s.box, s.vector, angle, saved >= 0 && saved < 8 ? saved : -1);
  ++s.placings;
  UndoEndStep(kUndoPlace);
}

void PlacingStep(TImportState& s) {
  if (s.point.resultKind == 0) {
    const TVec3 c = Centre(s.box), p = s.point.point;
    // The move leads from the template's centre to the picked point. TemplatePlace uses only x and
    // y of it and takes the height from the drawing.
    s.vector = TVec3{p.x - c.x, p.y - c.y, p.z - c.z};
    PlaceInfo();
    if (D().PlaceFreeAngle) {
      // With a free angle the copy has to wait for the direction, so the point is kept and state 5
      // asks for the second one. With a fixed angle the copy is made now and state 4 stays, ready
      // for the next point.
      s.first = p;
      s.state = 5;
    } else {
      Place(s, D().PlaceAngle);
    }
    return;
  }
  const int16_t key = s.point.keyCode;
  if (key == kKeyF1 + 8 || key == kKeyF10) {
    // F9 enlarges and F10 shrinks all three scales by the root of 2, so two presses double or
    // halve them: 1, 1.414, 2.
    const float k = key == kKeyF10 ? 1 / std::sqrt(2.0f) : std::sqrt(2.0f);
    D().PlaceScaleX *= k;
    D().PlaceScaleY *= k;
    D().PlaceScaleZ *= k;
    PlaceInfo();
  } else if (key == kKeyShiftF10) {
    // The default set is restored after the discard, because TemplateDiscard itself sets it to -1.
    TemplateDiscard();
    D().defaultSelSet = s.savedSet;
    s.state = 1;
  } else {
    PlaceKeyStep(s, key);
  }
}

void ImportStep(TImportState& s) {
  switch (s.state) {
    case 3: MenuStep(s); return;
    case 1:
      if (s.file.status == 0 && !s.chosen.empty()) s.state = 2;
      else if (s.file.endKey == kKeyShiftF10) s.state = 3;
      return;
    case 2:
      if (!(Flags() & kPlace)) {
        s.state = 0;
        return;
      }
      // The box is measured once per import and reused for each placing. If no member has an
      // extent there is nothing to place, and the file prompt returns.
      s.box = TemplateExtents();
      s.placings = 0;
      s.state = s.box.count >= 1 ? 4 : 1;
      return;
    case 4: PlacingStep(s); return;
    case 5:
      if (s.point.resultKind == 0) {
        const TVec3 q = s.point.point;
        // The angle is the direction from the first picked point, where the copy goes, to the
        // second.
        Place(s, AngleOfXY(q.x - s.first.x, q.y - s.first.y));
        s.state = 4;
      } else if (s.point.keyCode == kKeyShiftF1 + 5 || s.point.keyCode == kKeyShiftF10) {
        // Shift+F6 and Shift+F10 give up this copy without placing it and return to the choice of
        // the first point; other keys ask again.
        s.state = 4;
      }
      return;
    case 7: PlaceInfo(), s.state = s.returnState; return;
    case 8: {
      // Only a key counts in the scale menu; a picked point leaves the state alone and the menu is
      // shown again.
      if (s.point.resultKind != 2) return;
      const int16_t key = s.point.keyCode;
      PlaceInfo();
      if (key == kKeyF1) s.value = D().PlaceScaleX, s.state = 9;
      else if (key == kKeyF1 + 1) s.value = D().PlaceScaleY, s.state = 10;
      else if (key == kKeyF1 + 2) s.value = D().PlaceScaleZ, s.state = 11;
      else if (key == kKeyF1 + 5) s.value = D().PlaceScaleX, s.state = 12;
      else if (key == kKeyShiftF10) s.state = s.returnState;
      return;
    }
    case 9: case 10: case 11: case 12:
      // A factor within 1e-6 of zero would flatten the copies, so it is dropped and the old scale
      // stays. Negative factors pass. State 10 sets Y alone, while state 12 writes the value to
      // all three axes.
      if (std::fabs(s.value) > kTolerance) {
        if (s.state == 9 || s.state == 12) D().PlaceScaleX = s.value;
        if (s.state == 10 || s.state == 12) D().PlaceScaleY = s.value;
        if (s.state == 11 || s.state == 12) D().PlaceScaleZ = s.value;
      }
      s.state = 8;
      return;
    case 13: s.state = s.returnState; return;
    default: s.state = 0; return;
  }
}

int16_t Cmd3DImport(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TImportState, TStatePlace::kAligned> kPrompts{
      [](TImportState& s, void*) -> int16_t {
        s.savedSet = D().defaultSelSet;
        ExchangeSetUnit(ExchangeStartUnit(D().ExchangeFlags));
        ImportOptionsInfo();
        s.state = 3;
        return ImportShow(s);
      },
      [](TImportState& s) -> int16_t {
        // The outline belongs to the prompt just answered; it is cleared before the step, which
        // may draw copies or delete the template.
        DragClear();
        ImportStep(s);
        return ImportShow(s);
      },
      [](TImportState& s) {
        DragClear();
        D().defaultSelSet = s.savedSet;
        s.state = 0;
      },
      CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// The template's members, read before anything is added or deleted.
std::vector<TLglAddr> TemplateMembers() {
  // Addresses are gathered first because the callers copy or delete entities while they go through
  // the list, which would disturb a running scan. The scan ends at the first record that cannot be
  // read.
  std::vector<TLglAddr> at;
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, kTemplateSet);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    at.push_back(a);
  }
  return at;
}

// The box of one member: what its expansion draws; a plane polygon, whose
// faces the expansion hands to no line, by its corners.
bool MemberExtent(const TEntRec& e, TVec3& lo, TVec3& hi) {
  IEntityStore* store = EntStore();
  if (store ? store->EntExtent(e, lo, hi) : EntExtentExpanded(e, lo, hi)) return true;
  if (e.kind != VXEntPly || e.ply.npnts < 1) return false;
  // The stored count is limited to the size of the corner array before it is used as a bound.
  const int n = e.ply.npnts < kPolyMaxPoints ? e.ply.npnts : kPolyMaxPoints;
  lo = hi = e.ply.poly[0];
  for (int i = 1; i < n; ++i) {
    const TVec3 p = e.ply.poly[i];
    lo = TVec3{std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
    hi = TVec3{std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
  }
  return true;
}

}  // namespace

int16_t ExchangeStartUnit(int16_t flags) {
  if (flags & 0x10) return 4;
  if (flags & 0x08) return 3;
  if (flags & 0x04) return 2;
  return 4;
}

void ExchangeSetUnit(int16_t unit) {
  if (!Dwg()) return;
  // Clears all four unit bits before setting one, leaving the other options alone: 0x30 with unit
  // 2 becomes 0x20 | 0x04 = 0x24.
  if (unit >= 1 && unit <= 4) SetFlags(uint16_t((Flags() & ~0x1Eu) | (1u << unit)));
  ExchangeUnitInfo();
}

TTemplateBox TemplateExtents() {
  TTemplateBox b;
  if (!Dwg()) return b;
  // The default set stays on the template after this call; the command restores the saved one when
  // the placing ends.
  D().defaultSelSet = kTemplateSet;
  for (const TLglAddr& a : TemplateMembers()) {
    TEntRec e{};
    if (!EntGet(e, a)) continue;
    TVec3 lo{}, hi{};
    if (!MemberExtent(e, lo, hi)) continue;
    // The first member seeds the box. Merging it with the zero defaults would pull the origin into
    // the extents. Only members with an extent are counted.
    if (b.count++ == 0) {
      b.min = lo;
      b.max = hi;
      continue;
    }
    b.min = TVec3{std::fmin(b.min.x, lo.x), std::fmin(b.min.y, lo.y), std::fmin(b.min.z, lo.z)};
    b.max = TVec3{std::fmax(b.max.x, hi.x), std::fmax(b.max.y, hi.y), std::fmax(b.max.z, hi.z)};
  }
  return b;
}

int32_t TemplatePlace(const TTemplateBox& box, const TVec3& v, float angle, int16_t joinSet) {
  if (!Dwg()) return 0;
  const TVec3 c = Centre(box);
  const TVec3 move{v.x, v.y, D().PlaceHeight};
  TRotateRec r{};
  // Sine and cosine are those of the negated angle while the record's angle keeps its sign; the
  // preview turns by the positive angle, so the two belong together.
  r.cosA = std::cos(-angle);
  r.sinA = std::sin(-angle);
  r.centre = c;
  r.angle = angle;
  const TVec3 factors{D().PlaceScaleX, D().PlaceScaleY, D().PlaceScaleZ};
  // The copies do not join the template's set.
  const int16_t newSet = D().defaultSelSet;
  // Switched off while copying, as copies in set 15 would be taken for template members at the
  // next placing and deleted by TemplateDiscard.
  D().defaultSelSet = -1;
  SetGaugeUsedColour(true);
  int32_t made = 0;
  for (const TLglAddr& a : TemplateMembers()) {
    TEntRec e{}, copy{};
    if (!EntGet(e, a) || !EntCopy(e, copy, 0)) continue;
    if (joinSet >= 0) SelSetAdd(joinSet, copy);
    EntUpdate(copy);
    // Scaling and turning use the template's centre, so they have to come before the move. Moved
    // first by 100 and then scaled by 2 about the old centre, a copy would end up 200 away.
    EntEnlarge(copy, c, factors);
    EntRotate(copy, r);
    EntMove(copy, move);
    EntUpdate(copy);
    DrawEnt(copy, 1, 0);
    // Noted and drawn only once the copy has its final geometry.
    UndoNoteAdded(copy);
    ++made;
  }
  SetGaugeUsedColour(false);
  D().defaultSelSet = newSet;
  LyrsEndLastGroups();
  return made;
}

void TemplateDiscard() {
  if (!Dwg()) return;
  UndoBeginStep();
  for (const TLglAddr& a : TemplateMembers()) {
    TEntRec e{};
    if (!EntGet(e, a)) continue;
    // Erased from the screen and noted for undo while the record still exists, then deleted.
    DrawEnt(e, 0, 0);
    UndoNoteDeleted(e);
    EntDelete(e);
  }
  UndoEndStep(kUndoDiscard);
  D().defaultSelSet = -1;
  SelSetClear(kTemplateSet);
}

void RegisterExchange3DCommands() {
  RegisterCommand(kCmd3DExportMenu, Cmd3DExport);
  RegisterCommand(kCmd3DImportMenu, Cmd3DImport);
}
