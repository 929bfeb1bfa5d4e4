// The dimension settings commands, reached from the keys of the dimension
// commands: 305 the texts, 306 the dimension and extension lines with
// tolerances and limits, 307 the marks, 308 the series. Commands 305 to
// 307 take the caller kind (0 linear, 1 angle, 2 and 3 circles) and offer
// only what applies to it.
//
// All four work alike: the info line shows the current values, the menu
// waits for a key; a toggle key flips its setting at once and names its new
// state, a value key asks for the value on a working copy and writes it
// back, and the exit key ends the command. Every change goes to the
// drawing's settings at once.
#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimmarks.h"
#include "commands/dimsym/dimunit.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "kernel/base/angletext.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"

namespace {

constexpr int16_t kMenuSettings = 296, kPromptMenu = 700, kKeyExit = 349;
// Shown when the style form key is pressed while no form has been set through SetDimTextStyleForm.
constexpr int16_t kInfoFormMissing = 6997;

// Stays null until SetDimTextStyleForm is called, so the key that opens the form tests it first.
TDimTextStyleForm g_styleForm = nullptr;

// What one settings command keeps between its steps. The inputs receive pointers to value and
// whole, so the answer lands here and not in the drawing; the taken function of the command copies
// it over on the next step.
struct TSetState {
  int32_t step;  // 0 done, 1 the menu, 2 a value input runs
  int16_t kind;  // the caller kind
  int16_t key;   // the value key whose input runs
  float value;   // working copy of a real value
  int16_t whole;  // working copy of a whole value (weights, colours)
  // The menu wait and the value inputs take turns, so their argument records share one storage.
  // Starting an input overwrites the menu's record, and idle.key may be read only while step is 1.
  union {
    TIdleDrawArgRec idle;
    TScaledLengthArgRec scaled;
    TIntegerKeysArgRec integer;
    TAngleKeysArgRec angle;
    TRealKeysArgRec real;
    TGetLengthKeysArgs length;
    TColorArgRec colour;
  } arg;
};

// ---- Value inputs on the working copy ----------------------------------------------------

int16_t AskLength(TSetState& s, int16_t prompt, float v) {
  // Like the other Ask helpers, this loads the current setting as the offered value, clears the
  // argument record that the previous request left in the union, and returns the result which
  // StepSettings passes on to the frame.
  s.value = v;
  s.arg.length = TGetLengthKeysArgs{};
  int16_t result = 0;
  CallGetLengthKeys(prompt, &s.value, 0, s.arg.length, result);
  return result;
}
// The real-number form of AskLength; the answer is left in s.value.
int16_t AskReal(TSetState& s, int16_t prompt, float v) {
  s.value = v;
  s.arg.real = TRealKeysArgRec{};
  int16_t result = 0;
  CallGetRealKeys(prompt, 5, &s.value, 0, s.arg.real, result);
  return result;
}
// The angle form, which also answers in s.value, so TextTaken and LineTaken read angles and
// lengths from the same member.
int16_t AskAngle(TSetState& s, int16_t prompt, float v) {
  s.value = v;
  s.arg.angle = TAngleKeysArgRec{};
  int16_t result = 0;
  CallGetAngleKeys(prompt, &s.value, 1, s.arg.angle, result);
  return result;
}
// Whole numbers answer in s.whole and leave s.value alone; the taken functions must read the
// member that belongs to the input started for the key.
int16_t AskWhole(TSetState& s, int16_t prompt, int16_t v) {
  s.whole = v;
  s.arg.integer = TIntegerKeysArgRec{};
  int16_t result = 0;
  CallGetIntegerKeys(prompt, &s.whole, 2, 1, s.arg.integer, result);
  return result;
}
// A colour outside 1..15 is offered as the current pen's colour.
int16_t AskColour(TSetState& s, int16_t v) {
  // A stored 0 with pen colour 7 offers 7. If that answer is accepted, 7 is what gets stored, and
  // the setting then no longer follows the pen.
  s.whole = v >= 1 && v <= 15 ? v : Dwg()->pen.color;
  s.arg.colour = TColorArgRec{};
  int16_t result = 0;
  CallGetColor(0, &s.whole, s.arg.colour, result);
  return result;
}

// Flips a setting and names its new state.
void Toggle(uint8_t& flag, int16_t on, int16_t off) {
  // Any non-zero byte counts as on: a stored 4 becomes 1 before it is flipped, and what goes back
  // is exactly 0 or 1.
  uint8_t v = flag ? 1 : 0;
  ToggleInfoMsg(v, on, off);
  flag = v ? 1 : 0;
}

void AddLength(Str255& t, int16_t msg, float v) {
  MsgAdd(t, 255, msg);
  MsgAddDis(t, 255, v);
}

// One settings command: its info line and menu, its keys (true when a value
// input was started, with the result), and the value input's answer.
struct TSetCmd {
  // Builds the info line from settings it cannot change; ShowInfo calls it on entry and after each
  // value answer.
  void (*info)(const TSetState&, const TDimSettings&, Str255&);
  void (*menu)(const TSetState&, const TDimSettings&);
  // Changes the settings copy directly for a toggle. For a value key it must start the input, set
  // result and return true; with false the result is ignored and the menu comes back.
  bool (*key)(TSetState&, TDimSettings&, int16_t key, int16_t& result);
  // Moves the working copy into the setting that s.key names. StepSettings sets s.key only after
  // the key function has returned true, so just the value keys need a case here.
  void (*taken)(const TSetState&, TDimSettings&);
  // When set, End also puts the key picture mode back to 0.
  bool endsKeyPictures;
};

// ---- 305: texts --------------------------------------------------------------------------

constexpr float kAspectLeast = 0.0316f;  // the fourth root of 1e-6

// Size, weight, slant and aspect are shown for every caller kind, the text offset for linear
// dimensions alone.
void TextInfo(const TSetState& s, const TDimSettings& d, Str255& t) {
  MsgSet(t, 255, 219);
  MsgAddDisScaled(t, 255, d.DimTextSize);
  MsgAdd(t, 255, 220);
  MsgAddInt(t, 255, d.DimTextWeight);
  MsgAdd(t, 255, 848);
  ShortStr<255> a;
  FormatAngle(a.b, 255, true, true, d.DimTextSlant);
  MsgAddStr(t, 255, a.view());
  MsgAdd(t, 255, 847);
  MsgAddReal(t, 255, d.DimTextAspect);
  if (s.kind == 0) AddLength(t, 1320, d.DimTextOffset);
}

// Positions above 10 are the shifted keys: 11 is Shift F1, 12 is Shift F2 and 15 is Shift F5. The
// positions and conditions here have to agree with the cases in TextKey.
void TextMenu(const TSetState& s, const TDimSettings& d) {
  const bool linear = s.kind == 0, circle = s.kind == 2 || s.kind == 3;
  // The four value keys carry labels of their own here.
  SetFunctionKeyMsg(1, 7461, true);
  SetFunctionKeyMsg(2, 7462, true);
  SetFunctionKeyMsg(3, 7463, true);
  SetFunctionKeyMsg(4, 7464, true);
  // The last argument tells whether the key applies, the one before it whether the setting is on
  // now.
  SetToggleKeyMsg(6, 3546, d.DimTextInsideHoriz != 0, linear);
  SetToggleKeyMsg(7, 3547, d.DimTextOutsideHoriz != 0, linear);
  SetToggleKeyMsg(8, 3548, d.DimTextAbove != 0, linear);
  SetFunctionKeyMsg(9, 3555, linear);
  SetToggleKeyMsg(10, 4303, d.DimAutoTextPlace != 0, linear);
  SetToggleKeyMsg(11, 3935, d.DimAssoc != 0, linear);
  // Position 6 has two uses. A caller is never both linear and a circle, so at most one of the two
  // calls for it offers the key.
  SetToggleKeyMsg(6, 4303, d.DimAutoTextPlace != 0, circle);
  SetFunctionKeyMsg(12, 3344, true);
  SetFunctionKeyMsg(15, 6820, true);
}

// The automatic text placement's info messages (1159 and 1160 are the
// background save's).
constexpr int16_t kInfoAutoPlaceOn = 1161, kInfoAutoPlaceOff = 1162;

// The conditions of TextMenu are tested again here, so a key that does not apply to the caller
// changes nothing. For an angle dimension, kind 1, F6 to F10 and Shift F1 all return false without
// effect.
bool TextKey(TSetState& s, TDimSettings& d, int16_t key, int16_t& result) {
  const bool linear = s.kind == 0, circle = s.kind == 2 || s.kind == 3;
  switch (key) {
    case kKeyF1:
      // The size has no Ask helper, because its input also needs to know whether the text commands
      // work with relative sizes.
      s.value = d.DimTextSize;
      s.arg.scaled = TScaledLengthArgRec{};
      CallGetScaledLength(717, &s.value, TextCmdSettings().sizeRelative, s.arg.scaled, result);
      return true;
    case kKeyF2: result = AskWhole(s, 367, d.DimTextWeight); return true;
    case kKeyF3: result = AskAngle(s, 679, d.DimTextSlant); return true;
    case kKeyF4: result = AskReal(s, 680, d.DimTextAspect); return true;
    case kKeyF6:
      // The two tests exclude each other, so one press flips at most one setting.
      if (linear) Toggle(d.DimTextInsideHoriz, 705, 706);
      if (circle) Toggle(d.DimAutoTextPlace, kInfoAutoPlaceOn, kInfoAutoPlaceOff);
      return false;
    case kKeyF7:
      if (linear) Toggle(d.DimTextOutsideHoriz, 707, 708);
      return false;
    case kKeyF8:
      if (linear) Toggle(d.DimTextAbove, 709, 710);
      return false;
    case kKeyF9:
      if (!linear) return false;
      result = AskLength(s, 1319, d.DimTextOffset);
      return true;
    case kKeyF10:
      if (linear) Toggle(d.DimAutoTextPlace, kInfoAutoPlaceOn, kInfoAutoPlaceOff);
      return false;
    case kKeyShiftF1:
      if (linear) Toggle(d.DimAssoc, 1830, 1831);
      return false;
    case kKeyShiftF2: result = AskColour(s, d.DimTextColour); return true;
    case kKeyShiftF5:
      if (!g_styleForm) {
        InfoMsg(kInfoFormMissing);
        return false;
      }
      // StepSettings writes d back once this function returns. The copy was read before the form
      // ran, so without the fresh read that write would undo whatever the form stored.
      g_styleForm();
      d = DimSettingsGet();  // what the form stored stays
      return false;
    default: return false;
  }
}

void TextTaken(const TSetState& s, TDimSettings& d) {
  switch (s.key) {
    case kKeyF1:
      d.DimTextSize = s.value;
      // The drawing's own text parameters get the same size, so this answer changes more than the
      // dimension settings.
      DwgTextParams(0).size = s.value;
      break;
    case kKeyF2: d.DimTextWeight = s.whole; break;
    case kKeyF3: d.DimTextSlant = s.value; break;
    case kKeyF4:
      // Zero is accepted, and so is any value whose magnitude reaches the least aspect: -0.5 is
      // stored, while 0.02 is dropped and the earlier aspect stays.
      if (s.value == 0 || std::fabs(s.value) >= kAspectLeast) d.DimTextAspect = s.value;
      break;
    case kKeyF9: d.DimTextOffset = s.value; break;
    case kKeyShiftF2: d.DimTextColour = s.whole; break;
    default: break;
  }
}

// ---- 306: dimension and extension lines, tolerances and limits ------------------------------

void LineInfo(const TSetState& s, const TDimSettings& d, Str255& t) {
  MsgClear(t, 255);
  // With the DIN setting on, the extension line offset is left out of the line.
  if (!d.DimDinStd) AddLength(t, 855, d.DimExtOffset);
  AddLength(t, 856, d.DimExtBeyond);
  if (s.kind == 0) {
    AddLength(t, 857, d.DimLineIncrement);
    AddLength(t, 1000, d.DimLineOvershoot);
  }
  if (s.kind == 2 || s.kind == 3) {
    MsgAdd(t, 255, 858);
    MsgAddDisSigned(t, 255, true, d.DimCentreMark);
  }
}

// Positions 14 to 17 are Shift F4 to Shift F7. Toggles change what else is offered, which is why
// ShowMenu builds the whole menu again after each key.
void LineMenu(const TSetState& s, const TDimSettings& d) {
  const bool linear = s.kind == 0, circle = s.kind == 2 || s.kind == 3;
  // The settings hold suppression, the menu shows the opposite: with DimSuppressExt1 at 0 the key
  // appears as on.
  SetToggleKeyMsg(1, 3544, !d.DimSuppressExt1, linear);
  SetToggleKeyMsg(2, 3545, !d.DimSuppressExt2, linear);
  SetFunctionKeyMsg(4, 3555, !linear || !d.DimDinStd);
  SetFunctionKeyMsg(5, 3556, true);
  SetFunctionKeyMsg(6, 3557, linear);
  SetFunctionKeyMsg(7, 3678, linear);
  SetFunctionKeyMsg(7, 3554, circle);
  // Placing the line at the increment is offered only while there is a positive increment, the
  // same test as in LineKey.
  SetToggleKeyMsg(8, 3705, d.DimLineAtIncrement != 0, linear && d.DimLineIncrement > 0);
  SetToggleKeyMsg(10, 3650, d.DimDinStd != 0, linear);
  SetToggleKeyMsg(14, 3550, d.DimLimits != 0, true);
  SetToggleKeyMsg(15, 3549, d.DimTolerances != 0, true);
  // The two value keys need limits or tolerances to be on, and their labels follow whichever of
  // the two it is.
  const bool either = d.DimLimits || d.DimTolerances;
  SetFunctionKeyMsg(16, d.DimLimits ? 3920 : 3558, either);
  SetFunctionKeyMsg(17, d.DimLimits ? 3921 : 3559, either);
}

bool LineKey(TSetState& s, TDimSettings& d, int16_t key, int16_t& result) {
  const bool linear = s.kind == 0, circle = s.kind == 2 || s.kind == 3, angle = s.kind == 1;
  // Taken from the settings as they were before this key. The cases that change limits or
  // tolerances do not use it, so it cannot be out of date where it is read.
  const bool either = d.DimLimits || d.DimTolerances;
  switch (key) {
    case kKeyF1:
      if (linear) Toggle(d.DimSuppressExt1, 701, 702);
      return false;
    case kKeyF2:
      if (linear) Toggle(d.DimSuppressExt2, 703, 704);
      return false;
    case kKeyF4:
      // Linear dimensions under the DIN setting do not take an offset; the other kinds take it
      // whatever that setting says.
      if (linear && d.DimDinStd) return false;
      result = AskLength(s, 719, d.DimExtOffset);
      return true;
    case kKeyF5: result = AskLength(s, 720, d.DimExtBeyond); return true;
    case kKeyF6:
      if (!linear) return false;
      result = AskLength(s, 721, d.DimLineIncrement);
      return true;
    case kKeyF7:
      // One key serves two settings: the overshoot for linear dimensions, the centre mark for
      // circles. For an angle dimension no input starts, and the return value says so.
      if (linear) result = AskLength(s, 999, d.DimLineOvershoot);
      else if (circle) result = AskLength(s, 718, d.DimCentreMark);
      return linear || circle;
    case kKeyF8:
      if (linear && d.DimLineIncrement > 0) Toggle(d.DimLineAtIncrement, 1050, 1051);
      return false;
    case kKeyF10:
      // This flip shows no message; the rebuilt menu shows the new state, and for linear
      // dimensions F4 comes or goes with it.
      if (linear) d.DimDinStd = d.DimDinStd ? 0 : 1;
      return false;
    case kKeyShiftF4:
      // Limits and tolerances exclude each other, so each toggle clears the other flag. With
      // tolerances on, pressing this key gives limits on and tolerances off; pressing it again
      // leaves both off.
      Toggle(d.DimLimits, 1787, 1788);
      d.DimTolerances = 0;
      return false;
    case kKeyShiftF5:
      Toggle(d.DimTolerances, 1784, 1785);
      d.DimLimits = 0;
      return false;
    case kKeyShiftF6:
      if (!either) return false;
      // Angle dimensions keep their tolerances in fields of their own. Limits and tolerances share
      // the values, so only the prompt depends on the mode: a plus value entered under one is
      // offered again under the other.
      if (angle) result = AskAngle(s, d.DimLimits ? 1789 : 1782, d.DimAngTolPlus);
      else result = AskLength(s, d.DimLimits ? 1789 : 1782, d.DimTolPlus);
      return true;
    case kKeyShiftF7:
      if (!either) return false;
      if (angle) result = AskAngle(s, d.DimLimits ? 1790 : 1783, d.DimAngTolMinus);
      else result = AskLength(s, d.DimLimits ? 1790 : 1783, d.DimTolMinus);
      return true;
    default: return false;
  }
}

void LineTaken(const TSetState& s, TDimSettings& d) {
  const bool angle = s.kind == 1;
  switch (s.key) {
    // One answer sets the offset of both extension lines, which keeps the two fields equal.
    case kKeyF4: d.DimExtOffset = d.DimExtOffset2 = s.value; break;
    case kKeyF5: d.DimExtBeyond = s.value; break;
    case kKeyF6:
      // The increment is stored without its sign, so -7 becomes 7. An increment that is
      // practically zero also turns off placing at the increment, because LineKey refuses that
      // toggle while the increment is 0 and it could not be switched off there.
      d.DimLineIncrement = std::fabs(s.value);
      if (d.DimLineIncrement < 1e-6f) d.DimLineAtIncrement = 0;
      break;
    case kKeyF7:
      // LineKey starts this input for linear dimensions and circles only, so the other branch
      // means a circle.
      if (s.kind == 0) d.DimLineOvershoot = s.value;
      else d.DimCentreMark = s.value;
      break;
    // The parenthesised choice picks the field to assign to, the same one whose value was offered
    // in LineKey.
    case kKeyShiftF6: (angle ? d.DimAngTolPlus : d.DimTolPlus) = s.value; break;
    case kKeyShiftF7: (angle ? d.DimAngTolMinus : d.DimTolMinus) = s.value; break;
    default: break;
  }
}

// ---- 307: marks ------------------------------------------------------------------------------

void MarkInfo(const TSetState&, const TDimSettings& d, Str255& t) {
  // The second value depends on the mark kind: the arrow ratio for kind 0, the tick weight for
  // kind 1, nothing for kind 2.
  MsgSet(t, 255, 219);
  MsgAddReal(t, 255, d.DimMarkSize);
  if (d.DimMarkKind == 0) {
    MsgAdd(t, 255, 847);
    MsgAddReal(t, 255, d.DimArrowRatio);
  } else if (d.DimMarkKind == 1) {
    MsgAdd(t, 255, 220);
    MsgAddInt(t, 255, d.DimTickWeight);
  }
}

// The first three keys act as a choice of one, since each compares the same DimMarkKind with its
// own number.
void MarkMenu(const TSetState& s, const TDimSettings& d) {
  const bool linear = s.kind == 0;
  SetToggleKeyMsg(1, 3578, d.DimMarkKind == 0, linear);
  SetToggleKeyMsg(2, 3577, d.DimMarkKind == 1, linear);
  SetToggleKeyMsg(3, 3619, d.DimMarkKind == 2, linear);
  SetFunctionKeyMsg(5, 4813, true);
  SetFunctionKeyMsg(6, d.DimMarkKind == 0 ? 3519 : 4814, d.DimMarkKind == 0 || d.DimMarkKind == 1);
  SetFunctionKeyMsg(10, 3344, true);
}

bool MarkKey(TSetState& s, TDimSettings& d, int16_t key, int16_t& result) {
  // Both tables are indexed by the mark kind, so their order must follow the order of the keys F1
  // to F3.
  static constexpr int16_t kKindInfo[3] = {785, 784, 860};
  static constexpr int16_t kSizePrompt[3] = {715, 716, 859};
  switch (key) {
    // The kinds are set from every caller (the angle dimension draws arrows
    // only and leaves its marks off for the others).
    case kKeyF1:
    case kKeyF2:
    case kKeyF3:
      // F1, F2 and F3 have consecutive codes from 315 on, so F3 gives 317 - 315 = 2, the third
      // entry of the message table.
      d.DimMarkKind = int16_t(key - 315);
      InfoMsg(kKindInfo[d.DimMarkKind]);
      return false;
    // The kind comes from the drawing and may lie outside the table; such a kind gets the first
    // prompt instead of a read past the end.
    case kKeyF5: result = AskReal(s, kSizePrompt[d.DimMarkKind >= 0 && d.DimMarkKind <= 2 ? d.DimMarkKind : 0], d.DimMarkSize); return true;
    case kKeyF6:
      // The ratio is a real and the weight a whole number, so the answer arrives in s.value or in
      // s.whole. MarkTaken makes the same distinction by the kind.
      if (d.DimMarkKind == 0) result = AskReal(s, 656, d.DimArrowRatio);
      else if (d.DimMarkKind == 1) result = AskWhole(s, 1243, d.DimTickWeight);
      return d.DimMarkKind == 0 || d.DimMarkKind == 1;
    case kKeyF10: result = AskColour(s, d.DimMarkColour); return true;
    default: return false;
  }
}

void MarkTaken(const TSetState& s, TDimSettings& d) {
  switch (s.key) {
    case kKeyF5: d.DimMarkSize = s.value; break;
    case kKeyF6:
      // The input for this key is started for kinds 0 and 1 alone, so anything but 0 means the
      // tick weight here.
      if (d.DimMarkKind == 0) d.DimArrowRatio = s.value;
      else d.DimTickWeight = s.whole;
      break;
    case kKeyF10: d.DimMarkColour = s.whole; break;
    default: break;
  }
}

// ---- 308: series -----------------------------------------------------------------------------

void SeriesInfo(const TSetState&, const TDimSettings& d, Str255& t) {
  // The two distances are shown for every caller; the series command does not look at the caller
  // kind.
  MsgClear(t, 255);
  AddLength(t, 1040, d.DimSeriesMinDist);
  AddLength(t, 1041, d.DimSeriesDist2);
}

// Kinds 0 and 1 are a choice of one. Positions 4 and 5 exclude each other as well, but both may be
// off.
void SeriesMenu(const TSetState&, const TDimSettings& d) {
  SetToggleKeyMsg(1, 3541, d.DimSeriesKind == 0, true);
  SetToggleKeyMsg(2, 3542, d.DimSeriesKind == 1, true);
  SetToggleKeyMsg(4, 3702, d.DimSeriesOptB != 0, true);
  SetToggleKeyMsg(5, 3704, d.DimSeriesOptA != 0, true);
  SetFunctionKeyMsg(8, 3700, true);
  SetFunctionKeyMsg(9, 3701, true);
  SetToggleKeyMsg(10, 3720, d.DimSeriesOptC != 0, true);
  SetToggleKeyMsg(12, 3953, d.DimStartSeries != 0, true);
}

bool SeriesKey(TSetState& s, TDimSettings& d, int16_t key, int16_t& result) {
  switch (key) {
    case kKeyF1:
      d.DimSeriesKind = 0;
      InfoMsg(kMsgDimSeriesFromBase);
      return false;
    case kKeyF2:
      d.DimSeriesKind = 1;
      InfoMsg(kMsgDimChain);
      return false;
    case kKeyF4:
      // The other option is cleared before the toggle. With A on and B off this leaves A off and B
      // on; a second press leaves both off.
      d.DimSeriesOptA = 0;
      Toggle(d.DimSeriesOptB, 1042, 1043);
      return false;
    case kKeyF5:
      d.DimSeriesOptB = 0;
      Toggle(d.DimSeriesOptA, 1044, 1045);
      return false;
    case kKeyF8: result = AskLength(s, 1035, d.DimSeriesMinDist); return true;
    case kKeyF9: result = AskLength(s, 1037, d.DimSeriesDist2); return true;
    case kKeyF10: Toggle(d.DimSeriesOptC, 1046, 1047); return false;
    case kKeyShiftF2: Toggle(d.DimStartSeries, 1892, 1893); return false;
    default: return false;
  }
}

// Both distances are stored as entered, with no range or sign check.
void SeriesTaken(const TSetState& s, TDimSettings& d) {
  if (s.key == kKeyF8) d.DimSeriesMinDist = s.value;
  if (s.key == kKeyF9) d.DimSeriesDist2 = s.value;
}

// These tables are template arguments of CmdSettings, which takes them by reference; they must
// therefore stay objects with static storage.
constexpr TSetCmd kTextCmd{TextInfo, TextMenu, TextKey, TextTaken, true};
constexpr TSetCmd kLineCmd{LineInfo, LineMenu, LineKey, LineTaken, false};
constexpr TSetCmd kMarkCmd{MarkInfo, MarkMenu, MarkKey, MarkTaken, false};
constexpr TSetCmd kSeriesCmd{SeriesInfo, SeriesMenu, SeriesKey, SeriesTaken, false};

// ---- The shared state machine ---------------------------------------------------------------

void ShowInfo(const TSetCmd& c, const TSetState& s) {
  Str255 t;
  // The settings are read from the drawing again, so the line shows what was really stored and not
  // a working copy.
  c.info(s, DimSettingsGet(), t);
  ShowInfoText(t);
}

// Sets the step, builds the labels from the stored settings and starts the wait. The key pressed
// is found in s.arg.idle on the next call of StepSettings.
int16_t ShowMenu(const TSetCmd& c, TSetState& s) {
  s.step = 1;
  const TDimSettings d = DimSettingsGet();
  ShowMenuName(kMenuSettings);
  // Clearing first removes the labels of keys that the new settings no longer offer.
  ClearFunctionKeys();
  c.menu(s, d);
  return DimWaitMenuKey(kPromptMenu, s.arg.idle);
}

// Reached from the exit key and also from the frame's last handler, which ignores the result.
int16_t End(const TSetCmd& c, TSetState& s) {
  s.step = 0;
  if (c.endsKeyPictures) SetKeyPictureMode(0);
  return kResultDone;
}

int16_t EnterSettings(const TSetCmd& c, TSetState& s, void* arg) {
  const auto* rec = static_cast<const TDimKindArgRec*>(arg);
  // Without an argument record the command works as for a linear dimension.
  s.kind = rec ? rec->kind : 0;
  ShowInfo(c, s);
  return ShowMenu(c, s);
}

// Each call handles one answer, a value or a menu key, and ends by returning the result of the
// next request, so the command loops through the frame until the exit key.
int16_t StepSettings(const TSetCmd& c, TSetState& s) {
  if (s.step == 2) {  // a value input has returned
    // The settings are read afresh, so the write below changes only what the taken function
    // assigns.
    TDimSettings d = DimSettingsGet();
    c.taken(s, d);
    DimSettingsPut(d);
    ShowInfo(c, s);
    return ShowMenu(c, s);
  }
  // The key is copied out because the key function may start an input, whose record overwrites
  // s.arg.idle in the union.
  const int16_t key = s.arg.idle.key;
  if (key == kKeyExit) return End(c, s);
  TDimSettings d = DimSettingsGet();
  int16_t result = 0;
  const bool asks = c.key(s, d, key, result);
  // The write happens for every key, also for one that changed nothing or started an input; this
  // is what makes toggles take effect at once.
  DimSettingsPut(d);
  if (!asks) return ShowMenu(c, s);
  // Remembered for the taken function, which has no other way to tell which setting the answer
  // belongs to.
  s.key = key;
  s.step = 2;
  return result;
}

// The four settings commands: one frame, told which by the command's table.
template <const TSetCmd& C>
constexpr TCmdPrompts<TSetState> kSettings{
    [](TSetState& s, void* arg) { return EnterSettings(C, s, arg); },
    [](TSetState& s) { return StepSettings(C, s); },
    [](TSetState& s) { End(C, s); },
    CmdDrawingAndGlobals};

// Each table gives a separate function with the plain signature that RegisterCommand needs, so the
// table does not have to travel in the state.
template <const TSetCmd& C>
int16_t CmdSettings(uint8_t mode, void* state, void* arg) {
  return RunCmdPrompts(kSettings<C>, mode, state, arg);
}

}  // namespace

// A later call replaces the form; null brings back the message that it is missing.
void SetDimTextStyleForm(TDimTextStyleForm form) { g_styleForm = form; }

void RegisterDimSettingsCmds() {
  RegisterCommand(kCmdDimTextSettings, OnHeap<CmdSettings<kTextCmd>>);
  RegisterCommand(kCmdDimLineSettings, OnHeap<CmdSettings<kLineCmd>>);
  RegisterCommand(kCmdDimMarkSettings, OnHeap<CmdSettings<kMarkCmd>>);
  RegisterCommand(kCmdDimSeriesSettings, OnHeap<CmdSettings<kSeriesCmd>>);
}
