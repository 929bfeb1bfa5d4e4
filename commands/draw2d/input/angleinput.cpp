// Angle input: an angle typed in the drawing's angle mode (14), and an angle
// composed with the preset angle keys, typed, or measured from a picked line
// or two points (15), with the drawing's base angle and direction applied.
#include <cmath>
#include <numbers>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/input/inputcmds.h"
#include "kernel/base/angletext.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/redraw/dragprev.h"

namespace {

constexpr int16_t kKeyEnter = 13;
constexpr int16_t kMsgKeysHint = 866, kMsgTooLong = 2169, kMsgSignKey = 3648, kMsgZeroKey = 3621;
constexpr int16_t kMsgMeasureKey = 4691, kMsgTwoPointsKey = 3609, kMsgNoLine = 513;
constexpr int16_t kPromptPickLine = 841, kInfoTwoPoints = 843, kPromptFirst = 844, kPromptSecond = 845;
constexpr int16_t kPromptMeasured = 930, kMsgMeasuredText = 842;
constexpr int16_t kMsgTakeMeasured = 3646, kMsgNegate = 3640, kMsgComplement = 3641, kMsgSupplement = 3642;

// G() does not test the pointer. Its callers in this namespace reach it after a test of
// KernelGlobals, or behind AngleCount(), which is 0 without the globals.
TKernelGlobals& G() { return *KernelGlobals; }
float BaseAngle() { return KernelGlobals ? KernelGlobals->BaseAngle : 0; }
bool Clockwise() { return KernelGlobals && KernelGlobals->AngleClockwise && AngleMode() != 1; }

// ---- Typed angle (14) ----

struct TAngleState {
  int32_t state;  // 1 edit the variable's text, 2 edit the text again, 0 done
  Str255 buf;
  TEditStringArgs edit;
  int16_t result;
};

// After Enter and Step: the angle's text (the variable's at state 1) edited.
int16_t AskAngleText(TAngleState& s, TAngleArgRec& a) {
  // At state 1 the buffer is rebuilt from the variable. At state 2 it is left as it stands, so the
  // user goes on with the text just typed or evaluated.
  if (s.state == 1) AngleToEditText(s.buf, 132, *a.var, a.relative);
  s.edit = TEditStringArgs{};
  CallEditStringOrPoint(s.buf, 78, s.edit, s.result);
  return s.result;
}

}  // namespace

// Returns 0 in a.result for an accepted angle and 2 when a key or a point ended the edit. That
// second way out does not write *a.var, but an expression evaluated earlier in the same input has
// already been stored there.
int16_t CmdGetAngle(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TAngleState> kFrame{
      [](TAngleState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TAngleArgRec*>(arg);
        a.key = kKeyEnter;
        a.point = TVec3{0, 0, 0};
        a.pointGiven = 0;
        s.state = 1;
        return AskAngleText(s, a);
      },
      [](TAngleState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TAngleArgRec*>(arg);
        if (s.edit.endedByKey || s.edit.pointFlag) {
          a.result = 2;
          a.key = s.edit.key;
          a.pointGiven = s.edit.pointFlag;
          a.point = TVec3{s.edit.x, s.edit.y, s.edit.z};
          return kResultDone;
        } else {
          const int16_t am = AngleMode();
          double value = 0;
          bool isExpr = false;
          // Mode 1 skips the evaluator, so isExpr stays false and the text goes to ParseAngleText
          // below.
          const int16_t err = am != 1 ? EvalLengthExpr(s.buf, am, value, isExpr) : 0;
          // An evaluated expression does not finish the input. Its value is stored and shown as
          // text, and a second Enter accepts it.
          if (isExpr && err == 0) {
            *a.var = float(value);
            AngleToEditText(s.buf, 132, *a.var, a.relative);
            s.state = 2;
          } else if (s.buf.len() > a.maxLen && a.maxLen > 0 && !isExpr) {
            InfoMsg(kMsgTooLong);
            s.state = 2;
          } else if (!isExpr) {
            float v = 0;
            bool ok = false;
            // These modes take a plain number. Typing 90 in mode 3 or 100 in mode 5 stores pi/2
            // (1.5708), while mode 4 stores the number as typed.
            if (am >= 3 && am <= 5) {
              ok = StrToReal(s.buf, v) == 0;
              if (am == 3) v = float(v / 180.0 * std::numbers::pi);
              else if (am == 5) v = float(v / 200.0 * std::numbers::pi);
            } else {
              ok = ParseAngleText(s.buf, a.relative, v);
            }
            if (ok) {
              *a.var = v;
              a.result = 0;
              a.key = kKeyEnter;
              return kResultDone;
            }
            // An unreadable number in modes 3 to 5 is replaced by the variable's own text. In the
            // other modes the typed text is kept for correction.
            s.state = am >= 3 && am <= 5 ? 1 : 2;
          } else {
            s.state = 2;
          }
        }
        return AskAngleText(s, a);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Angle by keys (15) ----

namespace {

// ShowAngleKeys puts up the keys of the current state and starts a nested input, whose answer
// lands in typed, point or key. StepAngleKeys reads that answer and picks the next state.
// FinishAngle turns work into the caller's angle once a step reports the end.
struct TAngleKeysState {
  int32_t state;      // 1 keys and typing, 2 measure (pick or first point), 3 second point, 4 measured
  int32_t savedMode;
  int32_t sign;
  // Set until the first key in state 1. A preset pressed first replaces the starting angle, later
  // ones add to it: from 45 degrees, the 30 degree key gives 30 and then 60.
  uint8_t firstKey;
  // For an absolute angle this is counted from the base angle in the drawing's direction, except
  // in state 4, where it is the plain measured angle.
  float work;
  ShortStr<80> prompt;
  uint8_t linePick;
  TVec3 p1, p2;
  // Kept apart from work so that F1 can bring the measured angle back after it was negated,
  // complemented or supplemented.
  float measured;
  TAngleArgRec typed;
  TPointArgRec point;
  TKeyArgRec key;
  int16_t result;
};

// Held to 0..16 because keys 17 to 20 have their own meaning in state 1. A stored count of 20
// gives 16.
int16_t AngleCount() {
  const int16_t n = KernelGlobals ? KernelGlobals->PresetAngleCount : 0;
  return n < 0 ? 0 : n > 16 ? 16 : n;
}

// The label is exactly 8 characters long: longer text is cut and shorter text is padded with
// blanks. With direction set, the base angle is added, so the key shows the resulting direction
// and not the offset.
std::string AngleLabel(float a, bool direction) {
  Str255 t;
  FormatAngle(t, 255, !direction, false, direction ? a + BaseAngle() : a);
  std::string l = t.str().substr(0, 8);
  l.resize(8, ' ');
  return l;
}

void Measured(TAngleKeysState& s) {
  // A line has no sense of direction, so the angle is folded into -90..90 degrees. From p1 (0,0)
  // and p2 (10,10) atan2 gives -135 degrees, and adding 180 makes it 45.
  double a = std::atan2(double(s.p1.y) - s.p2.y, double(s.p1.x) - s.p2.x);
  if (a > std::numbers::pi) a -= 2 * std::numbers::pi;
  if (a > std::numbers::pi / 2) a -= std::numbers::pi;
  if (a < -std::numbers::pi / 2) a += std::numbers::pi;
  s.work = s.measured = float(a);
}

// A line or 3D line of the current layer nearest the point.
bool PickLine(const TVec3& p, TVec3& a, TVec3& b) {
  TEntScan scan{};
  ScanInit(scan);
  ScanAddType(scan, 1);
  ScanAddType(scan, 8);
  TEntRec ent{};
  // Both types are read through ent.lin, so another type added to the scan would need its own way
  // of reading its ends. Without a hit, a and b stay unchanged.
  if (!EntPick(ent, p, scan, false, false)) return false;
  a = ent.lin.pt1;
  b = ent.lin.pt2;
  return true;
}

int16_t ShowAngleKeys(TAngleKeysState& s, TAngleKeysArgRec& a) {
  switch (s.state) {
    case 1: {
      ClearFunctionKeys();
      const bool direction = AngleMode() == 1 && !a.relative;
      for (int16_t n = 1; n <= AngleCount(); ++n)
        SetFunctionKeyLabel(n, AngleLabel(G().PresetAngles[n - 1], direction).c_str());
      SetFunctionKeyMsg(17, kMsgMeasureKey, true);
      SetToggleKeyMsg(18, kMsgSignKey, s.sign < 0, true);
      SetFunctionKeyMsg(19, kMsgZeroKey, true);
      SetExitKey();
      ShowPromptText(s.prompt);
      s.typed = TAngleArgRec{};
      // The nested input edits s.work directly, so a typed angle is already in place when the next
      // step sees typed.result 0.
      CallGetAngle(&s.work, a.relative, s.typed, s.result);
      return s.result;
    }
    case 2:
      if (s.linePick) {
        ClearFunctionKeys();
        SetFunctionKeyMsg(1, kMsgTwoPointsKey, true);
        SetExitKey();
        PromptMsg(kPromptPickLine);
      } else {
        ResetFunctionKeys();
        InfoMsg(kInfoTwoPoints);
        PromptMsg(kPromptFirst);
      }
      CallGetPoint(0, s.point, s.result);
      return s.result;
    case 3:
      ResetFunctionKeys();
      PromptMsg(kPromptSecond);
      DragState().DragBase = s.p1;
      DragState().DragRubberLine = 1;
      CallGetPoint(0, s.point, s.result);
      return s.result;
    case 4: {
      PromptMsg(kPromptMeasured);
      Str255 t;
      MsgSet(t, 255, kMsgMeasuredText);
      Str255 ang;
      // Formatted anew at each showing, so the prompt follows the changes made by F3, F4 and F5.
      FormatAngle(ang, 255, a.relative, true, s.work);
      MsgAddStr(t, 255, ang.view());
      s.prompt = t.view();
      ShowPromptText(s.prompt);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, kMsgTakeMeasured, true);
      SetFunctionKeyMsg(3, kMsgNegate, true);
      SetFunctionKeyMsg(4, kMsgComplement, true);
      SetFunctionKeyMsg(5, kMsgSupplement, true);
      SetExitKey();
      CallGetKey(s.key, s.result);
      return s.result;
    }
    default: return kResultDone;
  }
}

// Reverses the conversion made on entry. With base 90 degrees and clockwise counting, a work of 30
// gives 360 - 30 + 90 = 420 degrees. The sum is not reduced to one turn.
void FinishAngle(TAngleKeysState& s, TAngleKeysArgRec& a) {
  if (a.relative) {
    if (KernelGlobals) G().AngleFormat = int16_t(s.savedMode);
    *a.var = s.work;
  } else {
    float w = s.work;
    if (Clockwise()) w = kTwoPi - w;
    *a.var = w + BaseAngle();
  }
}

// Steps of the states; true when the input is done.
bool StepAngleKeys(TAngleKeysState& s, TAngleKeysArgRec& a) {
  switch (s.state) {
    case 1: {
      if (s.typed.result == 0) return true;
      if (s.typed.pointGiven && a.allowPoint && s.typed.key != kKeyEnter) {
        a.key = s.typed.key;
        a.pointGiven = 1;
        a.point = s.typed.point;
        return true;
      }
      const int16_t n = FnKeyIndex(s.typed.key);
      if (n >= 1 && n <= AngleCount()) {
        if (s.firstKey) s.work = 0;
        s.work += float(s.sign) * G().PresetAngles[n - 1];
        // One turn is taken off or added once, which is enough while the sum stays within two
        // turns: 350 + 30 becomes 20. Exactly one full turn is left as it is.
        if (s.work > kTwoPi) s.work -= kTwoPi;
        if (s.work < -kTwoPi) s.work += kTwoPi;
      } else if (n == 17) {
        s.linePick = 1;
        s.state = 2;
      } else if (n == 18) {
        s.sign = -s.sign;
      } else if (n == 19) {
        s.work = 0;
      } else if (n == 20) {
        return true;
      } else {
        s.work = *a.var;
      }
      // Cleared by the other keys as well, so after a measurement the presets add to the measured
      // angle instead of replacing it.
      s.firstKey = 0;
      return false;
    }
    case 2:
      if (s.point.resultKind == 0) {
        if (s.linePick) {
          if (PickLine(TVec3(s.point.point), s.p1, s.p2)) {
            Measured(s);
            s.state = 4;
          } else {
            InfoMsg(kMsgNoLine);
          }
        } else {
          s.p1 = s.point.point;
          s.state = 3;
        }
      } else if (s.point.keyCode == kKeyF1 && s.linePick) {
        s.linePick = 0;
      } else if (s.point.keyCode == kKeyShiftF10) {
        s.state = 1;
      }
      return false;
    case 3:
      // Switched off before the answer is looked at, so the line from p1 does not stay on in the
      // next state, whichever way this one ends.
      DragState().DragRubberLine = 0;
      if (s.point.resultKind == 0) {
        s.p2 = s.point.point;
        Measured(s);
        s.state = 4;
      } else if (s.point.keyCode == kKeyShiftF10) {
        s.state = 2;
      }
      return false;
    case 4:
      switch (s.key.key) {
        case kKeyF1: s.work = s.measured; break;
        case kKeyF3: s.work = -s.work; break;
        // The sign is kept: 30 becomes 60 and -30 becomes -60. The supplement below works the same
        // way, with 30 giving 150 and -30 giving -150.
        case kKeyF4: s.work = float((s.work >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2) - s.work); break;
        case kKeyF5: s.work = float((s.work >= 0 ? std::numbers::pi : -std::numbers::pi) - s.work); break;
        case kKeyShiftF10:
          // Back in state 1 the angle must again be relative to the base. With base 90 and
          // clockwise counting, a measured 45 becomes 360 - (45 - 90) = 405, which FinishAngle
          // turns back into 45.
          if (!a.relative) {
            s.work -= BaseAngle();
            if (Clockwise()) s.work = kTwoPi - s.work;
          }
          s.state = 1;
          break;
        default: break;
      }
      return false;
    default: return true;
  }
}

}  // namespace

int16_t CmdGetAngleKeys(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TAngleKeysState> kFrame{
      [](TAngleKeysState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TAngleKeysArgRec*>(arg);
        if (a.prompt >= 0) InfoMsg(kMsgKeysHint);
        s.sign = 1;
        s.firstKey = 1;
        s.linePick = 0;
        // Must be read before the next line clears the caller's variable, which then stays 0 until
        // FinishAngle writes the result.
        s.work = *a.var;
        *a.var = 0;
        a.key = kKeyEnter;
        a.point = TVec3{0, 0, 0};
        a.pointGiven = 0;
        if (!a.relative) {
          s.work -= BaseAngle();
          if (Clockwise()) s.work = kTwoPi - s.work;
        }
        // Prompt 0 reuses the text now on the key bar. A negative number stands for the message of
        // its absolute value, shown without the keys hint.
        if (a.prompt == 0) s.prompt = FnKeyBar().prompt;
        else MsgSet(s.prompt, 80, int16_t(a.prompt < 0 ? -a.prompt : a.prompt));
        s.savedMode = AngleMode();
        // Changed for the length of this input only. Both FinishAngle and the last handler restore
        // savedMode, so it has to be saved before this line.
        if (a.relative && (s.savedMode == 1 || s.savedMode == 2) && KernelGlobals) G().AngleFormat = 0;
        s.state = 1;
        return ShowAngleKeys(s, a);
      },
      [](TAngleKeysState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TAngleKeysArgRec*>(arg);
        if (StepAngleKeys(s, a)) {
          FinishAngle(s, a);
          return kResultDone;
        }
        return ShowAngleKeys(s, a);
      },
      [](TAngleKeysState& s, void*) -> int16_t {
        // A relative angle asked in bearings used degrees meanwhile.
        if (KernelGlobals) G().AngleFormat = int16_t(s.savedMode);
        DragState().DragRubberLine = 0;
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}
