// Change dimensions (command 314). The user switches on, property by
// property, what is to change and gives the new values in three sub-menus
// (text, dimension and extension lines, marks), then selects dimensions:
// each selected dimension gets exactly the switched-on properties, one undo
// step each. A second mode moves the text of one dimension by hand, or gives
// it back its automatic place.
//
// The new values go into the drawing's dimension settings while the command
// runs. On leaving, however it leaves, the command puts back the settings it
// set itself, and only those: what changed meanwhile by other ways (global
// keys, the layer search) stays.
#include <cmath>
#include <cstring>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/gdtcall.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimedit.h"
#include "commands/dimsym/dimmarks.h"
#include "commands/dimsym/dimunit.h"
#include "commands/dimsym/textstyle.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "kernel/database/textchange.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/entshape.h"
#include "kernel/geometry/plangeom.h"

namespace {

// The key labels and prompts here are message numbers. The position mode uses one text twice, so
// kLabelTextPos and kUndoTextPos hold the same number and have to be changed together if the text
// moves.
constexpr int16_t kMenuChange = 443, kMenuSub = 296, kPromptSub = 700, kPromptSelect = 1025;
constexpr int16_t kPromptPick = 1607, kPromptPlace = 1775, kPromptUserAngle = 364, kInfoUserAngle = 853;
constexpr int16_t kLabelText = 3616, kLabelLines = 3617, kLabelMarks = 3618, kLabelTextPos = 3897;
constexpr int16_t kLabelReset = 6358, kLabelRotate = 4281;
constexpr int16_t kUndoTextPos = 3897, kMsgUnavailable = 6997, kTextStyleChange = 2;
constexpr int16_t kKeyExit = 349;

using C = TDimChange;

// ---- The settings the command sets ---------------------------------------------------

enum : int {
  // A value of this enum is three things at once: the index into kFields, the setting named in
  // kInputs, and the bit number in TChangeState::touched. A new setting therefore needs its row in
  // kFields at the same place, and the 32 bits of touched limit the list to 32 settings.
  fTextInsideHoriz, fTextOutsideHoriz, fTextAbove, fTextOffset, fTextColour, fSuppressExt1, fSuppressExt2,
  fExtOffset, fExtOffset2, fExtBeyond, fLineIncrement, fLineOvershoot, fTolPlus, fTolMinus, fMarkKind,
  fMarkSize, fArrowRatio, fTickWeight, fMarkColour, kFieldCount,
};
// One setting of any of three types, reached through a pointer to member. Exactly one of the three
// pointers is set in a row of kFields, and the accessors take the first that is not null.
struct TField {
  uint8_t TDimSettings::*b;
  int16_t TDimSettings::*i;
  float TDimSettings::*f;
};
// The rows stand in the order of the field enum. Nothing checks this beyond the array size, so two
// swapped rows would compile and silently write the wrong setting.
const TField kFields[kFieldCount] = {
    {&TDimSettings::DimTextInsideHoriz, nullptr, nullptr},
    {&TDimSettings::DimTextOutsideHoriz, nullptr, nullptr},
    {&TDimSettings::DimTextAbove, nullptr, nullptr},
    {nullptr, nullptr, &TDimSettings::DimTextOffset},
    {nullptr, &TDimSettings::DimTextColour, nullptr},
    {&TDimSettings::DimSuppressExt1, nullptr, nullptr},
    {&TDimSettings::DimSuppressExt2, nullptr, nullptr},
    {nullptr, nullptr, &TDimSettings::DimExtOffset},
    {nullptr, nullptr, &TDimSettings::DimExtOffset2},
    {nullptr, nullptr, &TDimSettings::DimExtBeyond},
    {nullptr, nullptr, &TDimSettings::DimLineIncrement},
    {nullptr, nullptr, &TDimSettings::DimLineOvershoot},
    {nullptr, nullptr, &TDimSettings::DimTolPlus},
    {nullptr, nullptr, &TDimSettings::DimTolMinus},
    {nullptr, &TDimSettings::DimMarkKind, nullptr},
    {nullptr, nullptr, &TDimSettings::DimMarkSize},
    {nullptr, nullptr, &TDimSettings::DimArrowRatio},
    {nullptr, &TDimSettings::DimTickWeight, nullptr},
    {nullptr, &TDimSettings::DimMarkColour, nullptr},
};

// Float serves as the common type. A byte or a 16-bit integer fits a float exactly, so a value
// read here and written back by FieldSet comes out unchanged.
float FieldGet(const TDimSettings& d, int f) {
  const TField& k = kFields[f];
  return k.b ? float(d.*k.b) : k.i ? float(d.*k.i) : d.*k.f;
}
// The value is cut to the setting's own type, not rounded: 2.9 given to an integer setting is
// stored as 2.
void FieldSet(TDimSettings& d, int f, float v) {
  const TField& k = kFields[f];
  if (k.b) d.*k.b = uint8_t(v);
  else if (k.i) d.*k.i = int16_t(v);
  else d.*k.f = v;
}

// ---- States ---------------------------------------------------------------------------

enum : int32_t {
  // A state names the question now on the screen. Show puts the question, and Step reads its
  // answer and picks the next state; kDone ends the command.
  kDone = 0, kSelect = 1, kTextMenu = 2, kTextOffset = 7, kLineMenu = 8, kExtOffset = 9, kExtBeyond = 10,
  kIncrement = 11, kOvershoot = 12, kMarkMenu = 13, kArrowSize = 14, kTickSize = 15, kThirdSize = 16,
  kArrowRatio = 17, kTickWeight = 18, kTextPick = 20, kTextPlace = 21, kUserAngle = 22, kTolPlus = 23,
  kTolMinus = 24, kTextColour = 25, kMarkColour = 26, kEscape = 30,
};

// The value inputs: the setting, how it is asked, the prompt and the menu
// that follows.
enum : int16_t { kAskLength, kAskReal, kAskInteger, kAskColour };
// One row drives a whole question: AskValue loads the setting and asks, Step stores the answer in
// the same field and goes on to the state in back.
struct TValueInput {
  int32_t state;
  int16_t ask, prompt;
  int field;
  int32_t back;
};
// The three size states share the setting fMarkSize and differ in their prompt, so the question
// suits the mark kind. The colour rows have prompt 0 because the colour call takes none. The
// prompts in the two tolerance rows are replaced in AskValue, which chooses them by limits or
// tolerances.
constexpr TValueInput kInputs[] = {
    {kTextOffset, kAskLength, 1319, fTextOffset, kTextMenu},  {kExtOffset, kAskLength, 719, fExtOffset, kLineMenu},
    {kExtBeyond, kAskLength, 720, fExtBeyond, kLineMenu},     {kIncrement, kAskLength, 721, fLineIncrement, kLineMenu},
    {kOvershoot, kAskLength, 999, fLineOvershoot, kLineMenu}, {kTolPlus, kAskLength, 1782, fTolPlus, kLineMenu},
    {kTolMinus, kAskLength, 1783, fTolMinus, kLineMenu},      {kArrowSize, kAskReal, 715, fMarkSize, kMarkMenu},
    {kTickSize, kAskReal, 716, fMarkSize, kMarkMenu},         {kThirdSize, kAskReal, 859, fMarkSize, kMarkMenu},
    {kArrowRatio, kAskReal, 656, fArrowRatio, kMarkMenu},     {kTickWeight, kAskInteger, 1243, fTickWeight, kMarkMenu},
    {kTextColour, kAskColour, 0, fTextColour, kTextMenu},     {kMarkColour, kAskColour, 0, fMarkColour, kMarkMenu},
};
// Null means that the state is not a value input. Show and Step both rely on this to tell a value
// question from a state they do not know.
const TValueInput* InputOf(int32_t state) {
  for (const TValueInput& v : kInputs)
    if (v.state == state) return &v;
  return nullptr;
}

// Everything the command must remember between two questions, since Show returns to the command
// frame after each one and the next answer arrives in a new call.
struct TChangeState {
  int32_t state;
  // The dimension picked in kTextPick. It stays in use through kTextPlace and kUserAngle, until
  // the text is placed or the placing is given up.
  TEntRec ent;
  TEntScan scan;
  TVec3 fence[36];
  TDimChange change;
  float userAngle;
  float textAngle;
  float boxTextSize, boxTextSlant;  // the text size and slant of the settings before the text box
  uint8_t reset, rotate;
  int32_t resume;      // the state a key given to the global escape handler comes back to
  int16_t escapeKey;
  uint32_t touched;    // bit f: the command set setting f
  TDimSettings saved;  // the settings at entry
  float value;         // the value being asked
  int16_t ivalue;
  // The answers share storage, so only the member belonging to the current state is valid.
  // Anything needed after the next question has to be copied out first, as value, ivalue and
  // textAngle are.
  union {
    TSelectMsgArgRec sel;
    TIdleDrawArgRec key;
    TGetLengthKeysArgs length;
    TRealKeysArgRec real;
    TIntegerKeysArgRec integer;
    TColorArgRec colour;
    TPointArgRec point;
    TDimTextPointArgRec text;
    TAngleKeysArgRec angle;
    TEscapeArgRec escape;
  } arg;
};

// The way to change a setting from a menu or a value question. It reads the settings afresh,
// changes one field and writes them back, so other fields keep what was set elsewhere, and it
// marks the field for RestoreSettings. A setting written past this function would not be put back.
void Put(TChangeState& s, int f, float v) {
  TDimSettings d = DimSettingsGet();
  FieldSet(d, f, v);
  DimSettingsPut(d);
  s.touched |= 1u << f;
}

// Puts back what the command set.
void RestoreSettings(TChangeState& s) {
  // With no bit set the settings are not written at all. The bits are cleared at the end, so a
  // second call changes nothing.
  if (!s.touched) return;
  TDimSettings d = DimSettingsGet();
  for (int f = 0; f < kFieldCount; ++f)
    if (s.touched & (1u << f)) FieldSet(d, f, FieldGet(s.saved, f));
  DimSettingsPut(d);
  s.touched = 0;
}

// One key of a pair selects its value and switches the property on;
// pressed again while the setting has that value it withdraws the property.
void DimChangeSetFlag(TChangeState& s, int value, uint8_t& sw, int field, int16_t msg) {
  // Example with the keys F6 (value 1) and F7 (value 0) of a pair. F6 switches the property on
  // with 1. F7 then finds 1, not 0, so the property stays on and the setting becomes 0. F7 again
  // finds its own value and switches the property off; the setting keeps the 0 until the command
  // ends.
  const int current = int(FieldGet(DimSettingsGet(), field));
  if (sw && current == value) {
    sw = 0;
    return;
  }
  sw = 1;
  Put(s, field, float(value));
  InfoMsg(msg);
}

bool Any(const uint8_t* sw, int n) {
  for (int i = 0; i < n; ++i)
    if (sw[i]) return true;
  return false;
}

// ---- Menus ----------------------------------------------------------------------------

void SubMenuStart() {
  ShowMenuName(kMenuSub);
  ClearFunctionKeys();
}

// A key is shown as pressed only if the property is switched on and the setting has the key's
// value. With the switch off both keys look released, whatever the setting holds.
void PairKeys(int16_t slotA, int16_t labelA, int16_t slotB, int16_t labelB, uint8_t sw, int value) {
  SetToggleKeyMsg(slotA, labelA, sw && value == 1, true);
  SetToggleKeyMsg(slotB, labelB, sw && value == 0, true);
}

// The slot numbers must agree with the keys tested in StepTextMenu: slots 6 to 10 answer to F6 to
// F10, and slots from 12 on to the shifted keys, so slot 12 is Shift+F2 and slot 16 is Shift+F6.
// The line and mark menus follow the same count.
void DimChangeTextMenu(const TChangeState& s) {
  const TDimSettings d = DimSettingsGet();
  const uint8_t* t = s.change.text;
  SubMenuStart();
  PairKeys(6, 3546, 7, 3614, t[C::kTextInsideHoriz], d.DimTextInsideHoriz);
  PairKeys(9, 3547, 10, 3615, t[C::kTextOutsideHoriz], d.DimTextOutsideHoriz);
  PairKeys(12, 3548, 13, 3613, t[C::kTextAbove], d.DimTextAbove);
  SetToggleKeyMsg(14, 3555, t[C::kTextOffset] != 0, true);
  SetToggleKeyMsg(15, 6820, t[C::kTextStyle] != 0, true);
  SetToggleKeyMsg(16, 3344, t[C::kTextColour] != 0, true);
}

void DimChangeLineMenu(const TChangeState& s) {
  const TDimSettings d = DimSettingsGet();
  const uint8_t* l = s.change.line;
  SubMenuStart();
  PairKeys(1, 3611, 2, 3486, l[C::kLineExt1], d.DimSuppressExt1);
  PairKeys(4, 3612, 5, 3492, l[C::kLineExt2], d.DimSuppressExt2);
  SetToggleKeyMsg(7, 3555, l[C::kLineExtOffset] != 0, true);
  SetToggleKeyMsg(8, 3556, l[C::kLineExtBeyond] != 0, true);
  SetToggleKeyMsg(9, 3557, l[C::kLineIncrement] != 0, true);
  SetToggleKeyMsg(10, 3678, l[C::kLineOvershoot] != 0, true);
  SetToggleKeyMsg(14, 3550, l[C::kLineLimits] != 0, true);
  SetToggleKeyMsg(15, 3549, l[C::kLineTolerances] != 0, true);
  // The keys for the two tolerance values appear only while limits or tolerances are on, with
  // labels to suit. StepLineMenu tests the same condition before it accepts Shift+F6 or Shift+F7.
  if (l[C::kLineLimits]) {
    SetFunctionKeyMsg(16, 3920, true);
    SetFunctionKeyMsg(17, 3921, true);
  } else if (l[C::kLineTolerances]) {
    SetFunctionKeyMsg(16, 3558, true);
    SetFunctionKeyMsg(17, 3559, true);
  }
}

void DimChangeMarkMenu(const TChangeState& s) {
  const TDimSettings d = DimSettingsGet();
  const uint8_t* m = s.change.mark;
  SubMenuStart();
  SetToggleKeyMsg(1, 3578, m[C::kMarkKind] && d.DimMarkKind == 0, true);
  SetToggleKeyMsg(2, 3577, m[C::kMarkKind] && d.DimMarkKind == 1, true);
  SetToggleKeyMsg(3, 3619, m[C::kMarkKind] && d.DimMarkKind == 2, true);
  SetToggleKeyMsg(5, 4301, m[C::kMarkSize] != 0, true);
  // Kinds 0 and 1 share slot 6 and the switch kMarkRatio: for kind 0 the key stands for the arrow
  // ratio, for kind 1 for the tick weight. Kind 2 has neither, so the slot stays empty.
  if (d.DimMarkKind == 0 || d.DimMarkKind == 1)
    SetToggleKeyMsg(6, d.DimMarkKind == 0 ? 4302 : 3337, m[C::kMarkRatio] != 0, true);
  SetToggleKeyMsg(8, 3344, m[C::kMarkColour] != 0, true);
}

int16_t WaitKey(TChangeState& s) { return DimWaitMenuKey(kPromptSub, s.arg.key); }

// ---- Text position mode --------------------------------------------------------------

// The dimension line and the two extension lines as screen-only lines: mode
// 1 draws them in the dimension's colour, 0 takes them away.
void DimShowConstruction(const TEntRec& e, int16_t mode) {
  TVec3 p[5];
  // Without usable points nothing is drawn. The dimension line runs from p[2] to p[3], and the
  // extension lines join p[0] and p[1] to its ends.
  if (!DimensionPoints(e, p)) return;
  TLineAttr pen{};
  EntGetProps(e, pen);
  const int16_t colour = mode == 1 ? pen.color : (Dwg() ? Dwg()->pen.color : 1);
  DrawScreenLine(colour, mode, p[2].x, p[2].y, p[3].x, p[3].y);
  DrawScreenLine(colour, mode, p[0].x, p[0].y, p[2].x, p[2].y);
  DrawScreenLine(colour, mode, p[1].x, p[1].y, p[3].x, p[3].y);
}

// True when the tolerances take two lines of text, one above the other: plus 0.2 and minus 0.1 do,
// while 0.1 and 0.1 do not, as they need only one value. Two values that are both zero or negative
// do not count either.
bool TwoTolerances(const TEntDimPart& m) {
  return m.dmtol && m.dmtolp != m.dmtolm && (m.dmtolp > 0 || m.dmtolm > 0);
}

// The text box of the picked dimension: its width and angle; the text size
// and slant of the settings become the dimension's while the box is shown.
int16_t ShowTextBox(TChangeState& s) {
  const TEntDimPart m = s.ent.dim;
  const TVec3 p1 = m.dmpt1, p2 = m.dmpt2, first = m.frstpt;
  const float b = std::atan2(p1.y - p2.y, p1.x - p2.x);
  const float a = m.dmtype == 1 ? float(std::numbers::pi / 2) : m.dmtype == 2 ? b : m.dmtype == 3 ? m.dmang : 0.0f;
  // The measured length is the distance projected on the direction a of the dimension line. Take
  // points (0,0) and (3,4), with frstpt at the first: the distance is 5. A type with a = 0 gives
  // 3, type 1 with a = 90 degrees gives 4, and type 2, where a equals b, gives the full 5.
  const float v = std::fabs(std::cos(a - b) * DimDist(first, p2));
  ShortStr<255> text;
  LenToDimStr(text.b, v);
  // Limits or two different tolerances stand on two lines, so the box is made twice as high: a
  // text size of 3.5 gives a box of 7.
  const float f = m.dmlim || TwoTolerances(m) ? 2.0f : 1.0f;
  // This copy serves only to measure the width with the dimension's own font and tolerances and is
  // never written back. The settings really changed for the box are the size and slant in the copy
  // named now, further down.
  TDimSettings d = DimSettingsGet();
  d.DimFont = StrView(m.dmfont).substr(0, 8);
  d.DimTextSize = m.dmtxtsz * f;
  d.DimTextAspect = m.dmaspt * f;
  d.DimTolerances = m.dmtol;
  d.DimTolPlus = m.dmtolp;
  d.DimTolMinus = m.dmtolm;
  const float width = DimTextWidthTol(text.b, d);
  // With rotation on, the angle is the direction of the dimension line, brought to a reading
  // direction, plus the user's angle; with the starting value of 90 degrees the text stands across
  // the line. With rotation off the dimension keeps its present angle.
  s.textAngle = s.rotate ? DimTextAngleNorm(a) + s.userAngle : m.dmtang;
  TDimSettings now = DimSettingsGet();
  // Size and slant are kept here and not through Put, as they are not in kFields and
  // RestoreSettings knows nothing of them. Each call of this function therefore has to be followed
  // by EndTextBox before the next one, or the dimension's values would be saved as if they were
  // the user's.
  s.boxTextSize = now.DimTextSize;
  s.boxTextSlant = now.DimTextSlant;
  now.DimTextSize = m.dmtxtsz * f;
  now.DimTextSlant = m.dmslnt;
  DimSettingsPut(now);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, kLabelRotate, s.rotate != 0, true);
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(kPromptPlace);
  s.arg.text = TDimTextPointArgRec{};
  int16_t result = 0;
  CallCmd315(width, s.textAngle, s.arg.text, result);
  return result;
}

// The text size and slant back as they were before the box.
void EndTextBox(TChangeState& s) {
  TDimSettings d = DimSettingsGet();
  d.DimTextSize = s.boxTextSize;
  d.DimTextSlant = s.boxTextSlant;
  DimSettingsPut(d);
}

void PlaceText(TChangeState& s, const TVec3& p) {
  TEntRec& e = s.ent;
  UndoBeginStep();
  // The undo step has to note the dimension before its fields change, so this comes ahead of the
  // assignments below.
  UndoNoteChanged(e);
  const TEntDimPart m = e.dim;
  TVec3 at = p;
  // With two lines of tolerance the point is moved by half the text size at right angles to the
  // text. At angle 0 and size 4, a point at (10,20) becomes (10,22).
  if (TwoTolerances(m)) at = DimPolarAt(p, float(m.dmtang + std::numbers::pi / 2), 0.5f * m.dmtxtsz);
  e.dim.dmtxtpt = at;
  e.dim.dmtad = 1;
  // Marks the text as placed by hand. The reset branch of PickText sets the same field to 0 to
  // return the text to its automatic place.
  e.dim.dmman = 1;
  e.dim.dmldr = 0;
  e.dim.dmlpts = 0;
  if (s.rotate) e.dim.dmtang = s.textAngle;
  // The construction lines go before the dimension is drawn again. PickText took the dimension off
  // the screen and put these lines in its place.
  DimShowConstruction(e, 0);
  EntUpdate(e);
  DrawEnt(e, 1, 0);
  UndoEndStep(kUndoTextPos);
}

int16_t AskTextPoint(TChangeState& s) {
  ClearFunctionKeys();
  SetToggleKeyMsg(1, kLabelReset, s.reset != 0, true);
  SetExitKey();
  RedrawFunctionKeys();
  return DimAskPoint(kPromptPick, s.arg.point);
}

void PickText(TChangeState& s, const TVec3& p) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, kScanLayersOn);
  ScanAddType(scan, VXEntDim);
  // A miss leaves the state as it is, so the user is asked for a point again. The scan admits only
  // dimensions on layers that are switched on.
  if (!EntPick(s.ent, p, scan, true, false)) return;
  if (s.reset) {
    UndoBeginStep();
    UndoNoteChanged(s.ent);
    // The old picture is taken away while the record still holds the old position; after the
    // change it could no longer be drawn in the same place.
    DrawEnt(s.ent, 0, 0);
    s.ent.dim.dmman = 0;
    EntUpdate(s.ent);
    DrawEnt(s.ent, 1, 0);
    UndoEndStep(kUndoTextPos);
    return;
  }
  // The dimension leaves the screen and only its lines stay while the text is being placed. Every
  // way out of kTextPlace that does not place the text has to draw it again, as StepTextPlace does
  // on the exit key and Leave does when the command is ended.
  DrawEnt(s.ent, 0, 0);
  DimShowConstruction(s.ent, 1);
  s.state = kTextPlace;
}

// ---- Applying ---------------------------------------------------------------------------

void DimChangeApply(TChangeState& s, TEntRec& e, const TDimSettings& d) {
  // The order matters: note the old record for undo, erase with the old values, change, store,
  // then draw with the new values. The caller opens and closes the undo step.
  UndoNoteChanged(e);
  DrawEnt(e, 0, 0);
  DimChangeApplyGroups(e, s.change, d);
  EntUpdate(e);
  DrawEnt(e, 1, 0);
}

void ApplySelection(TChangeState& s) {
  // The settings are read once, so all dimensions of one selection get the same values.
  const TDimSettings d = DimSettingsGet();
  int32_t count = 0;
  TEntRec e{};
  TLglAddr a = ScanFirst(s.scan);
  while (!IsNil(a)) {
    if (!EntGet(e, a)) break;
    TEntRec probe = e;
    // The successor is fetched before this dimension is changed and stored, and through a copy, so
    // that e stays untouched for the change whatever the scan does with its record.
    const TLglAddr next = ScanNext(probe, s.scan);
    if (e.kind == VXEntDim) {
      UndoBeginStep();
      DimChangeApply(s, e, d);
      UndoEndStep(kUndoLabelDim);
      ++count;
    }
    // The break is tested after the undo step is closed. Stopping early leaves the dimensions done
    // so far changed, each with its complete step, and the count shows how many there were.
    if (CheckUserBreak()) break;
    a = next;
  }
  ShowCountMsg(count);
}

// The text style form takes over its changes: switches are only switched on.
void DimChangeTakeStyle(TChangeState& s, const TChangeData& c) {
  uint8_t* t = s.change.text;
  if (c.changeHeight) t[C::kTextSize] = 1;
  if (c.changeWeight) t[C::kTextBold] = 1;
  if (c.changeSlant) t[C::kTextItalic] = 1;
  if (c.changeAspect) t[C::kTextAspect] = 1;
  if (c.changeFont) t[C::kTextFont] = 1;
  // The values are copied whether or not their switch is on. This does no harm, because
  // DimChangeApplyFont uses each value only under its switch.
  s.change.textSize = c.height;
  s.change.boldWeight = c.weight;
  s.change.slant = c.slant;
  s.change.aspect = c.aspect;
}

// ---- Showing each state ---------------------------------------------------------------

int16_t AskSelection(TChangeState& s) {
  ShowMenuName(kMenuChange);
  ClearFunctionKeys();
  SetToggleKeyMsg(8, kLabelText, s.change.group[C::kGroupText] != 0, true);
  SetToggleKeyMsg(9, kLabelLines, s.change.group[C::kGroupLines] != 0, true);
  SetToggleKeyMsg(10, kLabelMarks, s.change.group[C::kGroupMarks] != 0, true);
  SetFunctionKeyMsg(12, kLabelTextPos, true);
  SetExitKey();
  RedrawFunctionKeys();
  // The scan is set up anew for each question, so a selection never carries over into the next.
  ScanInitDefault(s.scan);
  s.arg.sel = TSelectMsgArgRec{};
  int16_t result = 0;
  CallSelectEntities(kPromptSelect, &s.scan, s.fence, result, s.arg.sel);
  return result;
}

int16_t AskValue(TChangeState& s, const TValueInput& in) {
  const TDimSettings d = DimSettingsGet();
  int16_t result = 0;
  int16_t prompt = in.prompt;
  if (in.field == fTolPlus || in.field == fTolMinus) {
    const bool limits = s.change.line[C::kLineLimits] != 0;
    prompt = in.field == fTolPlus ? (limits ? 1789 : 1782) : (limits ? 1790 : 1783);
  }
  switch (in.ask) {
    case kAskLength:
      s.value = FieldGet(d, in.field);
      s.arg.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(prompt, &s.value, 0, s.arg.length, result);
      break;
    case kAskReal:
      s.value = FieldGet(d, in.field);
      s.arg.real = TRealKeysArgRec{};
      CallGetRealKeys(prompt, 0, &s.value, 0, s.arg.real, result);
      break;
    case kAskInteger:
      s.ivalue = int16_t(FieldGet(d, in.field));
      s.arg.integer = TIntegerKeysArgRec{};
      CallGetIntegerKeys(prompt, &s.ivalue, 5, 0, s.arg.integer, result);
      break;
    default: {
      s.ivalue = int16_t(FieldGet(d, in.field));
      // A setting outside 1 to 15 cannot be offered as a colour. For 0 or 16, say, the drawing's
      // pen colour is offered instead and also stored, which marks the field to be put back on
      // leaving.
      if (s.ivalue < 1 || s.ivalue > 15) {
        s.ivalue = Dwg()->pen.color;
        Put(s, in.field, s.ivalue);
      }
      s.arg.colour = TColorArgRec{};
      CallGetColor(0, &s.ivalue, s.arg.colour, result);
      break;
    }
  }
  return result;
}

int16_t Show(TChangeState& s) {
  switch (s.state) {
    case kSelect: return AskSelection(s);
    case kTextMenu: DimChangeTextMenu(s); return WaitKey(s);
    case kLineMenu: DimChangeLineMenu(s); return WaitKey(s);
    case kMarkMenu: DimChangeMarkMenu(s); return WaitKey(s);
    case kTextPick: return AskTextPoint(s);
    case kTextPlace: return ShowTextBox(s);
    case kEscape: {
      s.arg.escape = TEscapeArgRec{};
      int16_t result = 0;
      CallGlobalEscape(s.escapeKey, s.arg.escape, result);
      return result;
    }
    case kUserAngle: {
      InfoMsg(kInfoUserAngle);
      s.arg.angle = TAngleKeysArgRec{};
      int16_t result = 0;
      CallGetAngleKeys(kPromptUserAngle, &s.userAngle, 0, s.arg.angle, result);
      return result;
    }
    default:
      if (const TValueInput* in = InputOf(s.state)) return AskValue(s, *in);
      return kResultDone;
  }
}

// ---- Answers ----------------------------------------------------------------------------

// A key the state does not handle goes to the global escape handler; the
// state resumes afterwards.
void Escape(TChangeState& s, int16_t key) {
  // The interrupted state is shown again from the start afterwards, so nothing of its answer needs
  // to survive, though the handler's record overwrites it in the union. Only the selection and the
  // text pick pass keys on this way; the sub-menus ignore keys they do not know and are shown
  // again.
  s.resume = s.state;
  s.escapeKey = key;
  s.state = kEscape;
}

// Switches a property on or off; true when it is now on.
bool Toggle(uint8_t& sw) {
  sw = sw ? 0 : 1;
  return sw != 0;
}

void StepSelect(TChangeState& s) {
  const TSelectMsgArgRec& a = s.arg.sel;
  // After a selection the state stays kSelect with all switches as they were, so the same changes
  // can be given to further dimensions.
  if (a.resultKind == 0) {
    ApplySelection(s);
    return;
  }
  uint8_t* g = s.change.group;
  switch (a.key) {
    // Switching a group on opens its menu; switching it off only clears the group switch. The
    // properties inside keep theirs, so pressing F8 twice more brings the menu back with the
    // earlier choices still marked.
    case kKeyF8: if (Toggle(g[C::kGroupText])) s.state = kTextMenu; break;
    case kKeyF9: if (Toggle(g[C::kGroupLines])) s.state = kLineMenu; break;
    case kKeyF10: if (Toggle(g[C::kGroupMarks])) s.state = kMarkMenu; break;
    case kKeyShiftF2: s.state = kTextPick; break;
    case kKeyExit: s.state = kDone; break;
    default: Escape(s, a.key); break;
  }
}

void StepTextMenu(TChangeState& s, int16_t key) {
  uint8_t* t = s.change.text;
  switch (key) {
    case kKeyF6: DimChangeSetFlag(s, 1, t[C::kTextInsideHoriz], fTextInsideHoriz, 705); break;
    case kKeyF7: DimChangeSetFlag(s, 0, t[C::kTextInsideHoriz], fTextInsideHoriz, 706); break;
    case kKeyF9: DimChangeSetFlag(s, 1, t[C::kTextOutsideHoriz], fTextOutsideHoriz, 707); break;
    case kKeyF10: DimChangeSetFlag(s, 0, t[C::kTextOutsideHoriz], fTextOutsideHoriz, 708); break;
    case kKeyShiftF2: DimChangeSetFlag(s, 1, t[C::kTextAbove], fTextAbove, 709); break;
    case kKeyShiftF3: DimChangeSetFlag(s, 0, t[C::kTextAbove], fTextAbove, 710); break;
    case kKeyShiftF4: if (Toggle(t[C::kTextOffset])) s.state = kTextOffset; break;
    case kKeyShiftF5:
      if (Toggle(t[C::kTextStyle])) {
        TChangeData data;
        if (!DimChangeStyleForm()) {
          t[C::kTextStyle] = 0;
          InfoMsg(kMsgUnavailable);
        } else if (DimChangeStyleForm()(kTextStyleChange, data)) {
          DimChangeTakeStyle(s, data);
        }
      }
      break;
    case kKeyShiftF6: if (Toggle(t[C::kTextColour])) s.state = kTextColour; break;
    case kKeyExit:
      // On leaving the menu the group switch is worked out from the properties: if none of the 11
      // text properties is on, the group goes off, although the key that opened the menu had
      // switched it on. The line and mark menus do the same with 8 and 4.
      s.change.group[C::kGroupText] = Any(t, 11);
      s.state = kSelect;
      break;
    default: break;
  }
}

void StepLineMenu(TChangeState& s, int16_t key) {
  uint8_t* l = s.change.line;
  switch (key) {
    case kKeyF1: DimChangeSetFlag(s, 1, l[C::kLineExt1], fSuppressExt1, 701); break;
    case kKeyF2: DimChangeSetFlag(s, 0, l[C::kLineExt1], fSuppressExt1, 702); break;
    case kKeyF4: DimChangeSetFlag(s, 1, l[C::kLineExt2], fSuppressExt2, 703); break;
    case kKeyF5: DimChangeSetFlag(s, 0, l[C::kLineExt2], fSuppressExt2, 704); break;
    case kKeyF7:
      if (Toggle(l[C::kLineExtOffset])) s.state = kExtOffset;
      Put(s, fExtOffset2, DimSettingsGet().DimExtOffset);
      break;
    case kKeyF8: if (Toggle(l[C::kLineExtBeyond])) s.state = kExtBeyond; break;
    case kKeyF9: if (Toggle(l[C::kLineIncrement])) s.state = kIncrement; break;
    case kKeyF10: if (Toggle(l[C::kLineOvershoot])) s.state = kOvershoot; break;
    case kKeyShiftF4:
      // Limits and tolerances exclude each other, so each key first clears the other's switch.
      // With tolerances on, Shift+F4 leaves limits on alone.
      l[C::kLineTolerances] = 0;
      InfoMsg(Toggle(l[C::kLineLimits]) ? 1787 : 1788);
      break;
    case kKeyShiftF5:
      l[C::kLineLimits] = 0;
      InfoMsg(Toggle(l[C::kLineTolerances]) ? 1784 : 1785);
      break;
    case kKeyShiftF6: if (l[C::kLineLimits] || l[C::kLineTolerances]) s.state = kTolPlus; break;
    case kKeyShiftF7: if (l[C::kLineLimits] || l[C::kLineTolerances]) s.state = kTolMinus; break;
    case kKeyExit:
      s.change.group[C::kGroupLines] = Any(l, 8);
      s.state = kSelect;
      break;
    default: break;
  }
}

void StepMarkMenu(TChangeState& s, int16_t key) {
  uint8_t* m = s.change.mark;
  const int16_t kind = DimSettingsGet().DimMarkKind;
  switch (key) {
    case kKeyF1: DimChangeSetFlag(s, 0, m[C::kMarkKind], fMarkKind, 785); break;
    case kKeyF2: DimChangeSetFlag(s, 1, m[C::kMarkKind], fMarkKind, 784); break;
    case kKeyF3: DimChangeSetFlag(s, 2, m[C::kMarkKind], fMarkKind, 860); break;
    case kKeyF5:
      // The kind in force chooses the state and so the prompt; the answer goes to the same setting
      // in all three cases.
      if (Toggle(m[C::kMarkSize])) s.state = kind == 0 ? kArrowSize : kind == 1 ? kTickSize : kThirdSize;
      break;
    case kKeyF6:
      // The kind is tested before Toggle, so for kind 2 the key does nothing and the switch keeps
      // its value.
      if ((kind == 0 || kind == 1) && Toggle(m[C::kMarkRatio])) s.state = kind == 0 ? kArrowRatio : kTickWeight;
      break;
    case kKeyF8: if (Toggle(m[C::kMarkColour])) s.state = kMarkColour; break;
    case kKeyExit:
      s.change.group[C::kGroupMarks] = Any(m, 4);
      s.state = kSelect;
      break;
    default: break;
  }
}

void StepTextPick(TChangeState& s) {
  const TPointArgRec& a = s.arg.point;
  if (a.resultKind == 0) PickText(s, a.point);
  else if (a.keyCode == kKeyF1) s.reset = s.reset ? 0 : 1;
  else if (a.keyCode == kKeyExit) s.state = kSelect;
  else Escape(s, a.keyCode);
}

void StepTextPlace(TChangeState& s) {
  // Runs before the answer is looked at, because every branch either leaves the box or shows it
  // again, and ShowTextBox saves the size and slant afresh each time.
  EndTextBox(s);
  const TDimTextPointArgRec& a = s.arg.text;
  if (a.resultKind == 0) {
    PlaceText(s, a.point);
    s.state = kTextPick;
  } else if (a.key == kKeyF1) {
    // Switching rotation on asks for the angle first and then returns to the box. Switching it off
    // stays in this state, and the box is shown again at the dimension's own angle.
    if (Toggle(s.rotate)) s.state = kUserAngle;
  } else if (a.key == kKeyExit) {
    DimShowConstruction(s.ent, 0);
    DrawEnt(s.ent, 1, 0);
    s.state = kTextPick;
  }
}

void Step(TChangeState& s) {
  switch (s.state) {
    case kSelect: StepSelect(s); return;
    case kTextMenu: StepTextMenu(s, s.arg.key.key); return;
    case kLineMenu: StepLineMenu(s, s.arg.key.key); return;
    case kMarkMenu: StepMarkMenu(s, s.arg.key.key); return;
    case kTextPick: StepTextPick(s); return;
    case kTextPlace: StepTextPlace(s); return;
    case kUserAngle: s.state = kTextPlace; return;
    case kEscape: s.state = s.resume; return;
    default: break;
  }
  if (const TValueInput* in = InputOf(s.state)) {
    // Lengths and real numbers arrive in value, integers and colours in ivalue, according to how
    // the row was asked.
    Put(s, in->field, in->ask == kAskLength || in->ask == kAskReal ? s.value : float(s.ivalue));
    // One question serves both extension lines, so the second offset follows the first.
    if (in->field == fExtOffset) Put(s, fExtOffset2, s.value);
    s.state = in->back;
    return;
  }
  s.state = kDone;
}

void Leave(TChangeState& s) {
  // Ending the command while the box is open leaves the box's size and slant in the settings and
  // the dimension off the screen. RestoreSettings would not mend either, so both are dealt with
  // here.
  if (s.state == kTextPlace) {
    EndTextBox(s);
    DimShowConstruction(s.ent, 0);
    DrawEnt(s.ent, 1, 0);
  }
  SetKeyPictureMode(0);
  RestoreSettings(s);
  s.state = kDone;
}

int16_t CmdDimChange(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TChangeState> kPrompts{
      [](TChangeState& s, void*) -> int16_t {
        // The settings have to be saved before the first question, as any Put after it would
        // already have changed them.
        s.saved = DimSettingsGet();
        s.userAngle = float(std::numbers::pi / 2);
        s.state = kSelect;
        return Show(s);
      },
      [](TChangeState& s) -> int16_t {
        Step(s);
        if (s.state == kDone) {
          Leave(s);
          return kResultDone;
        }
        return Show(s);
      },
      [](TChangeState& s) { Leave(s); },
      CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- Applying the groups ------------------------------------------------------------------

void DimChangeApplyFont(TEntRec& e, const TDimChange& c) {
  // Reads the dimension's present font first, changes the parts that are switched on, and writes
  // the whole back with TextFontAttrSet. The write happens even if only the size changes, so the
  // parts read at the start must be passed on unaltered.
  const uint8_t* t = c.text;
  TTextSettings style;
  GetTextSettings(kTextStyleChange, style);
  TLogFontA lf;
  LogFontClear(lf);
  std::string name, face;
  // With WinFont 1 the face and the font record come from the font attribute. Otherwise the face
  // is the font name in the dimension itself and the record stays cleared.
  if (e.dim.WinFont == 1) {
    TextFontAttrGetName(e, name);
    TextFontAttrGetText(e, face);
    TextFontAttrGetRecord(e, lf);
  } else {
    TextFontAttrGetName(e, name);
    face = StrStd(e.dim.dmfont);
  }
  // A dimension without a style name takes the one from the text settings, so a name is written
  // back whenever either has one.
  if (name.empty()) name = style.styleName;
  if (t[C::kTextFont]) face = style.fontText.empty() ? std::string() : style.fontText.substr(1);
  if (t[C::kTextBold] || t[C::kTextItalic] || t[C::kTextFont])
    TextStyleApply(e, style, lf, t[C::kTextItalic] != 0, t[C::kTextBold] != 0, t[C::kTextFont] != 0, c.slant,
                   c.boldWeight);
  if (t[C::kTextFont]) face = style.fontText;
  if (t[C::kTextSize]) e.dim.dmtxtsz = c.textSize;
  if (t[C::kTextAspect]) e.dim.dmaspt = c.aspect;
  TextFontAttrSet(e, e.dim.WinFont == 1, name, lf, face);
}

void DimChangeApplyText(TEntRec& e, const TDimChange& c, const TDimSettings& s) {
  const uint8_t* t = c.text;
  TEntDimPart& m = e.dim;
  if (t[C::kTextInsideHoriz]) m.dmtih = s.DimTextInsideHoriz;
  if (t[C::kTextOutsideHoriz]) m.dmtoh = s.DimTextOutsideHoriz;
  if (t[C::kTextAbove]) m.dmtad = s.DimTextAbove;
  if (t[C::kTextOffset]) m.txtoff = s.DimTextOffset;
  if (t[C::kTextStyle]) DimChangeApplyFont(e, c);
  if (t[C::kTextColour]) m.txtclr = s.DimTextColour;
}

void DimChangeApplyLines(TEntRec& e, const TDimChange& c, const TDimSettings& s) {
  const uint8_t* l = c.line;
  TEntDimPart& m = e.dim;
  if (l[C::kLineExt1]) m.dmse1 = s.DimSuppressExt1;
  if (l[C::kLineExt2]) m.dmse2 = s.DimSuppressExt2;
  if (l[C::kLineExtOffset]) m.dmexo1 = m.dmexo2 = s.DimExtOffset;
  if (l[C::kLineExtBeyond]) m.dmexe = s.DimExtBeyond;
  if (l[C::kLineIncrement]) {
    if (m.dminc < 1) m.dminc = 1;
    // Must come before dmdli is replaced, as it needs the old increment. For a dimension at step 3
    // whose increment goes from 10 to 12, the second offset grows by 2 times 2, that is 4, and the
    // dimension line is then set 36 from the measured line.
    m.dmexo2 = m.dmexo2 + float(m.dminc - 1) * (s.DimLineIncrement - m.dmdli);
    m.dmdli = s.DimLineIncrement;
    // The dimension line at dminc increments from the measured line, on
    // the side where it was.
    const TVec3 was = m.dmpt3, p1 = m.dmpt1, p2 = m.dmpt2;
    TVec3 foot = was;
    PerpFootInPlace(foot, p1, p2);
    TVec3 line{};
    PointTowards(foot, was, float(m.dminc) * s.DimLineIncrement, line);
    // If the dimension line lay on the measured line, there is no side to move towards, so it
    // stays at the foot. The limit is on the squared distance and amounts to 1e-6 in length.
    if (DistanceSquared2D(foot, was) < 1e-12f) line = foot;
    m.dmpt3 = line;
  }
  if (l[C::kLineOvershoot]) m.dmovr = s.DimLineOvershoot;
  if (l[C::kLineLimits]) {
    m.dmlim = 1;
    m.dmtol = 0;
  } else if (l[C::kLineTolerances]) {
    m.dmtol = 1;
    m.dmlim = 0;
  }
  if (l[C::kLineLimits] || l[C::kLineTolerances]) {
    m.dmtolp = s.DimTolPlus;
    m.dmtolm = s.DimTolMinus;
  }
}

void DimChangeApplyMarks(TEntRec& e, const TDimChange& c, const TDimSettings& s) {
  const uint8_t* k = c.mark;
  TEntDimPart& m = e.dim;
  if (k[C::kMarkKind]) m.dmtic = s.DimMarkKind;
  if (k[C::kMarkSize]) m.dmarrsz = s.DimMarkSize;
  if (k[C::kMarkRatio]) {
    if (s.DimMarkKind == 0) m.arratio = s.DimArrowRatio;
    else if (s.DimMarkKind == 1) m.ticwgt = s.DimTickWeight;
  }
  if (k[C::kMarkColour]) m.ticclr = s.DimMarkColour;
}

}  // namespace

// Holds the form as a replaceable function. Returning a reference lets other code install one by
// assignment; until then it is null, and StepTextMenu switches the style property off again with a
// message.
TDimStyleForm& DimChangeStyleForm() {
  static TDimStyleForm form = nullptr;
  return form;
}

// A property is changed only if both its own switch and its group's are on: with the line group
// off, an increment still switched on has no effect. The function only alters the record; undo,
// storing and drawing are the caller's work, as in DimChangeApply.
void DimChangeApplyGroups(TEntRec& e, const TDimChange& c, const TDimSettings& s) {
  if (c.group[C::kGroupText]) DimChangeApplyText(e, c, s);
  if (c.group[C::kGroupLines]) DimChangeApplyLines(e, c, s);
  if (c.group[C::kGroupMarks]) DimChangeApplyMarks(e, c, s);
}

void RegisterDimChange() { RegisterCommand(kCmdDimChange, OnHeap<CmdDimChange>); }
