// The COGO circular curve (command 379): the elements of a circular curve
// between two tangents are entered as known, the others derived, each shown
// on request, and the complete curve stored as an arc. Command 380 asks for
// one of its points, command 381 shows a point by a cursor mark.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/snap/cursorfig.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/angletext.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr int16_t kMenuCogo = 477, kPromptMenu = 1115, kUndoCogo = 3724, kInfoError = 1508, kInfoMark = 281;
constexpr int kVals = 4;  // the known flags of the values follow those of the four points

// ---- Solver --------------------------------------------------------------------------------

struct TSolver {
  // The solver works in place on the caller's curve, so a solve that stops with an error leaves
  // the elements derived up to then; Solve clears them by resetting the curve.
  TCogoCurve& c;
  bool Known(int flag) const { return c.known[flag] != 0; }
  // Value flags sit behind the point flags: kCogoR is 1, so its flag is known[5]. Rules that name
  // a value as their result must add kVals too, while points are used as they are.
  bool KV(int v) const { return Known(kVals + v); }
  float& V(int v) { return c.val[v]; }
  // A divisor of magnitude below 1e-6 sets the error flag.
  bool Tiny(double d) {
    // The flag outlasts this test: it blocks the remaining rules of the pass and ends the loop in
    // CogoSolve. Callers write !Tiny(d) && SetV(...), so the division is not reached for a tiny
    // divisor.
    if (std::fabs(d) < 1e-6) {
      c.error = 1;
      return true;
    }
    return false;
  }
  bool SetV(int v, double x) {
    // Value and flag are set together, since the rules look only at the flag. The constant true
    // lets a rule return the call as its own success.
    V(v) = float(x);
    c.known[kVals + v] = 1;
    return true;
  }
  bool SetP(int p, double x, double y) {
    c.pt[p] = TVec3{float(x), float(y), 0};
    c.known[p] = 1;
    return true;
  }
  // The coordinates are widened before subtracting, to keep the small differences of large
  // coordinates. The angle is in radians from -pi to pi.
  double Dir(int from, int to) const { return std::atan2(double(c.pt[to].y) - c.pt[from].y, double(c.pt[to].x) - c.pt[from].x); }
  double Dist(int a, int b) const { return std::hypot(double(c.pt[a].x) - c.pt[b].x, double(c.pt[a].y) - c.pt[b].y); }

  // One pass over the relations; true when it derived anything.
  bool Pass() {
    bool any = false;
    // A rule fires only when its result is still unknown, so entered elements are never
    // overwritten and the first rule to reach an element decides it. The inputs are tested when
    // the rule is called, so a later rule in the same pass already sees what an earlier one found.
    auto rule = [&](bool inputs, int result, auto derive) {
      if (c.error || !inputs || Known(result)) return;
      if (derive()) any = true;
    };
    const int D = kCogoDelta, R = kCogoR, T = kCogoT, C = kCogoC, L = kCogoL;
    const int bPC = kCogoBetaPC, bPT = kCogoBetaPT, rPC = kCogoRhoPC, rPT = kCogoRhoPT;
    // Arc length is angle times radius, with the angle in radians: L = 100 and R = 200 give D =
    // 0.5. The next two rules turn the same relation round.
    rule(KV(L) && KV(R), kVals + D, [&] { return !Tiny(V(R)) && SetV(D, V(L) / V(R)); });
    rule(KV(D) && KV(R), kVals + L, [&] { return SetV(L, V(D) * V(R)); });
    rule(KV(D) && KV(L), kVals + R, [&] { return !Tiny(V(D)) && SetV(R, V(L) / V(D)); });
    // The tangent length from PC or PT to PI is R * tan(D / 2): R = 100 and D = pi/2 give T = 100.
    rule(KV(R) && KV(D), kVals + T, [&] { return SetV(T, std::tan(V(D) / 2.0) * V(R)); });
    rule(KV(T) && KV(D), kVals + R, [&] {
      const double t = std::tan(V(D) / 2.0);
      return !Tiny(t) && SetV(R, V(T) / t);
    });
    rule(KV(R) && KV(T), kVals + D, [&] { return !Tiny(V(R)) && SetV(D, 2 * std::atan(V(T) / double(V(R)))); });
    // The chord is 2 * R * sin(D / 2): R = 100 and D = pi/2 give C = 141.42.
    rule(KV(R) && KV(D), kVals + C, [&] { return SetV(C, 2.0 * V(R) * std::sin(V(D) / 2.0)); });
    rule(KV(C) && KV(D), kVals + R, [&] {
      const double s = 2 * std::sin(V(D) / 2.0);
      return !Tiny(s) && SetV(R, V(C) / s);
    });
    rule(KV(C) && KV(R), kVals + D, [&] {
      if (Tiny(2.0 * V(R))) return false;
      double q = V(C) / (2.0 * V(R));
      // The clamp keeps asin within its domain, where a ratio just above 1 from rounding would
      // give NaN. The central angle found from a chord is therefore at most pi.
      q = q > 1 ? 1 : q < -1 ? -1 : q;
      return SetV(D, 2 * std::asin(q));
    });
    // This step yields two points at once, so it stands outside rule and makes the same tests
    // itself; both points must be unknown, or a given one would be overwritten.
    if (!c.error && Known(kCogoO) && Known(kCogoPI) && KV(D) && KV(R) && !Known(kCogoPC) && !Known(kCogoPT)) {
      // The line from O to PI halves the central angle, so PC lies half of it counter-clockwise
      // and PT half of it clockwise. With O at (0,0), PI at (100,100), R = 100 and D = pi/2, PC is
      // at angle pi/2, (0,100), and PT at angle 0, (100,0).
      const double s = Dir(kCogoO, kCogoPI), r = V(R), o = double(V(D)) / 2;
      SetP(kCogoPC, c.pt[kCogoO].x + r * std::cos(s + o), c.pt[kCogoO].y + r * std::sin(s + o));
      SetP(kCogoPT, c.pt[kCogoO].x + r * std::cos(s - o), c.pt[kCogoO].y + r * std::sin(s - o));
      any = true;
    }
    rule(Known(kCogoO) && Known(kCogoPC), kVals + rPC, [&] { return SetV(rPC, Dir(kCogoO, kCogoPC)); });
    rule(Known(kCogoO) && KV(rPC) && KV(R), kCogoPC, [&] {
      return SetP(kCogoPC, c.pt[kCogoO].x + V(R) * std::cos(V(rPC)), c.pt[kCogoO].y + V(R) * std::sin(V(rPC)));
    });
    rule(Known(kCogoO) && KV(rPT) && KV(R), kCogoPT, [&] {
      return SetP(kCogoPT, c.pt[kCogoO].x + V(R) * std::cos(V(rPT)), c.pt[kCogoO].y + V(R) * std::sin(V(rPT)));
    });
    // Going back from PC to the centre is the radius direction turned by pi; the rule for PT below
    // works alike.
    rule(Known(kCogoPC) && KV(R) && KV(rPC), kCogoO, [&] {
      return SetP(kCogoO, c.pt[kCogoPC].x + V(R) * std::cos(V(rPC) + std::numbers::pi), c.pt[kCogoPC].y + V(R) * std::sin(V(rPC) + std::numbers::pi));
    });
    rule(Known(kCogoPT) && KV(R) && KV(rPT), kCogoO, [&] {
      return SetP(kCogoO, c.pt[kCogoPT].x + V(R) * std::cos(V(rPT) + std::numbers::pi), c.pt[kCogoPT].y + V(R) * std::sin(V(rPT) + std::numbers::pi));
    });
    // The radius direction is the tangent direction plus a right angle, which fixes the curve as
    // running clockwise from PC to PT. With PC at (0,100) about the origin, rho is pi/2 and beta
    // 0, pointing along +x.
    rule(KV(bPC), kVals + rPC, [&] { return SetV(rPC, V(bPC) + std::numbers::pi / 2); });
    rule(KV(rPC), kVals + bPC, [&] { return SetV(bPC, V(rPC) - std::numbers::pi / 2); });
    rule(KV(bPT), kVals + rPT, [&] { return SetV(rPT, V(bPT) + std::numbers::pi / 2); });
    rule(KV(rPT), kVals + bPT, [&] { return SetV(bPT, V(rPT) - std::numbers::pi / 2); });
    // PI lies ahead of PC along its tangent but behind PT, hence the added pi in the next rule.
    // Both tangent directions point the way the curve runs.
    rule(KV(T) && KV(bPC) && Known(kCogoPC), kCogoPI, [&] {
      return SetP(kCogoPI, c.pt[kCogoPC].x + V(T) * std::cos(V(bPC)), c.pt[kCogoPC].y + V(T) * std::sin(V(bPC)));
    });
    rule(KV(T) && KV(bPT) && Known(kCogoPT), kCogoPI, [&] {
      return SetP(kCogoPI, c.pt[kCogoPT].x + V(T) * std::cos(V(bPT) + std::numbers::pi), c.pt[kCogoPT].y + V(T) * std::sin(V(bPT) + std::numbers::pi));
    });
    rule(Known(kCogoO) && Known(kCogoPT), kVals + rPT, [&] { return SetV(rPT, Dir(kCogoO, kCogoPT)); });
    // The same rule stands further up, but O may have been found from PT since then. Repeating it
    // here lets the direction measured from the points come before the one derived from rPT and D
    // below.
    rule(Known(kCogoO) && Known(kCogoPC), kVals + rPC, [&] { return SetV(rPC, Dir(kCogoO, kCogoPC)); });
    // Clockwise travel from PC to PT lowers the radius angle by D: rPC = pi/2 and D = pi/2 give
    // rPT = 0. The two rules that follow are the same relation solved for the others.
    rule(KV(rPC) && KV(D), kVals + rPT, [&] { return SetV(rPT, double(V(rPC)) - V(D)); });
    rule(KV(rPT) && KV(D), kVals + rPC, [&] { return SetV(rPC, double(V(rPT)) + V(D)); });
    rule(KV(rPC) && KV(rPT), kVals + D, [&] { return SetV(D, double(V(rPC)) - V(rPT)); });
    rule(Known(kCogoO) && Known(kCogoPC), kVals + R, [&] { return SetV(R, Dist(kCogoPC, kCogoO)); });
    rule(Known(kCogoO) && Known(kCogoPT), kVals + R, [&] { return SetV(R, Dist(kCogoPT, kCogoO)); });
    return any;
  }
};

// ---- Command 379 -------------------------------------------------------------------------

struct TCogoPointArgRec {
  // Both pointers lead into the curve of command 379, so command 380 writes the point and its flag
  // straight into it.
  TVec3* point;
  uint8_t* known;
  int16_t prompt, menu;
};

// The record of command 379 between its steps. Show starts the input or display that belongs to
// the state, and the answer is handled by MenuKey, ValueGiven or Solve before Show runs again. The
// argument records for commands 380 and 381 are kept here, so the addresses handed over stay good
// after Show returns.
struct TCogoState {
  int32_t state;  // 1 menu, 2..5 show a point, 6..9 enter a point, 10..18 enter a value, 0 end
  TEntRec arc;
  TCogoCurve curve;
  // Set by MenuKey and used up by the next Show of the menu.
  uint8_t storeRequested;
  float input;
  TPointArgRec point;
  TAngleKeysArgRec angle;
  TGetLengthKeysArgs length;
  TCogoPointArgRec pointArg;
  TVec3 markArg;
};

// The value states: element, prompt, angle (else length), key flag, zero refused.
struct TValueInput {
  int value;
  int16_t prompt;
  bool angle;
  uint8_t flag;
  bool nonZero;
};
// The rows must keep the order of the value enum: the table is indexed by state - 10 here and by
// the value itself in ShowValue.
constexpr TValueInput kValueInputs[9] = {
    {kCogoDelta, 1120, true, 1, false},  {kCogoR, 1121, false, 1, true},     {kCogoT, 1122, false, 1, false},
    {kCogoC, 1123, false, 1, true},      {kCogoL, 1124, false, 1, true},     {kCogoBetaPC, 1130, true, 0, false},
    {kCogoBetaPT, 1131, true, 0, false}, {kCogoRhoPC, 1136, true, 0, false}, {kCogoRhoPT, 1137, true, 0, false},
};
// The info text of each value and whether it is an angle (mode 1 for the central angle).
constexpr int16_t kValueInfo[9] = {1125, 1126, 1129, 1127, 1128, 1132, 1133, 1138, 1139};

void Keys(const TCogoState& s) {
  ClearFunctionKeys();
  // Keys 1 to 11 stand for flags 0 to 10: the four points, then the values up to kCogoBetaPT. The
  // last two values are set apart below because their messages, 3737 and 3738, do not continue the
  // series, which ends at 3735.
  for (int16_t n = 1; n <= 11; ++n) SetToggleKeyMsg(n, int16_t(3724 + n), s.curve.known[n - 1], true);
  SetToggleKeyMsg(12, 3737, s.curve.known[kVals + kCogoRhoPC], true);
  SetToggleKeyMsg(13, 3738, s.curve.known[kVals + kCogoRhoPT], true);
  if (s.curve.complete) SetFunctionKeyMsg(15, 4259, true);
  SetExitKey();
  RedrawFunctionKeys();
}

void StoreArc(TCogoState& s) {
  TCogoCurve& c = s.curve;
  // ArcRecordInit takes a counter-clockwise arc, while the curve runs clockwise from PC to PT, so
  // the arc starts at the PT angle and ends at the PC angle. The centre gets the current working
  // height, as the solver's points have z = 0.
  ArcRecordInit(s.arc, 4, TVec3{c.pt[kCogoO].x, c.pt[kCogoO].y, KernelGlobals->CurBase}, c.val[kCogoR],
                c.val[kCogoRhoPT], c.val[kCogoRhoPC]);
  FixAngs(s.arc.arc.Startang, s.arc.arc.Endang);
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  StoreNewEntity(s.arc, Dwg()->pen);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kUndoCogo);
  // The arc record is complete by now, so the curve can be emptied for the next one. This also
  // clears the complete flag, and a second store needs a new curve.
  CogoReset(c);
}

// The angle as the drawing shows it: relative (no base angle) for the central angle.
void MsgAddAngle(Str255& t, float a, bool relative) {
  Str255 x;
  FormatAngle(x, 255, relative, true, a);
  StrAppendLong(t, 255, x.view());
}

void ShowValue(const TCogoState& s, int v) {
  Str255 t;
  MsgSet(t, 255, kValueInfo[v]);
  const float x = s.curve.val[v];
  if (v == kCogoDelta) MsgAddAngle(t, x, true);
  else if (kValueInputs[v].angle) MsgAddAngle(t, x, false);
  else MsgAddDis(t, 255, x);
  ShowInfoText(t);
}

int16_t Show(TCogoState& s) {
  int16_t result = 0;
  if (s.state == 1) {
    // Storing comes before Keys, so the keys are drawn for the emptied curve. The request is
    // dropped below even when the radius keeps the arc from being stored.
    if (s.storeRequested && s.curve.val[kCogoR] > 0) StoreArc(s);
    s.storeRequested = 0;
    ShowMenuName(kMenuCogo);
    Keys(s);
    PromptMsg(kPromptMenu);
    return AskPoint(s.point);
  }
  if (s.state >= 2 && s.state <= 5) {
    s.markArg = s.curve.pt[s.state - 2];
    CallWithRecord(381, &s.markArg, result);
    return result;
  }
  if (s.state >= 6 && s.state <= 9) {
    // State 6 is point 0, with prompt 1116 and menu 478; state 9 is point 3, with prompt 1119 and
    // menu 481.
    const int p = int(s.state - 6);
    s.pointArg = TCogoPointArgRec{&s.curve.pt[p], &s.curve.known[p], int16_t(1116 + p), int16_t(478 + p)};
    CallWithRecord(380, &s.pointArg, result);
    return result;
  }
  if (s.state >= 10 && s.state <= 18) {
    const TValueInput& in = kValueInputs[s.state - 10];
    // MenuKey comes here only for an unknown value, so the input starts from the 0 left by the
    // reset.
    s.input = s.curve.val[in.value];
    s.angle = TAngleKeysArgRec{};  // no key left from an earlier input
    s.length = TGetLengthKeysArgs{};
    if (in.angle) CallGetAngleKeys(in.prompt, &s.input, in.flag, s.angle, result);
    else CallGetLengthKeys(in.prompt, &s.input, in.flag, s.length, result);
    return result;
  }
  // State 0, set by the exit key, falls through to here and ends the command.
  return kResultDone;
}

void Solve(TCogoState& s) {
  // A failed solve discards the whole curve, entered elements included. A solve that merely lacks
  // elements counts as success and keeps what it has.
  if (!CogoSolve(s.curve)) {
    InfoMsg(kInfoError);
    CogoReset(s.curve);
  }
}

void MenuKey(TCogoState& s, int16_t slot) {
  if (slot >= 1 && slot <= 4) {
    // A known point is shown, an unknown one asked for: slot 3 is PT and leads to state 4 or state
    // 8.
    s.state = s.curve.known[slot - 1] ? slot + 1 : slot + 5;
  } else if (slot >= 5 && slot <= 13) {
    const int v = slot - 5;
    // A known value needs only an info text, so the state stays at the menu; an unknown one, such
    // as L on slot 9, goes to state 14.
    if (s.curve.known[kVals + v]) ShowValue(s, v);
    else s.state = 10 + v;
  } else if (slot == 15) {
    if (s.curve.complete) s.storeRequested = 1;
  } else if (slot == 20) {
    s.state = 0;
  }
}

void ValueGiven(TCogoState& s) {
  // The row must be fetched before the state goes back to 1, as the state is its index. With the
  // state set early, the refusals below simply return to the menu.
  const TValueInput& in = kValueInputs[s.state - 10];
  s.state = 1;
  const int16_t key = in.angle ? s.angle.key : s.length.endKey;
  if (key == kKeyShiftF10) return;
  const float x = s.input;
  if (in.nonZero && x == 0) return;
  TCogoCurve& c = s.curve;
  // Equal tangent directions at PC and PT would mean a central angle of 0, so the second one is
  // refused and stays unknown. The comparison is exact.
  if (in.value == kCogoBetaPC && c.known[kVals + kCogoBetaPT] && c.val[kCogoBetaPT] == x) return;
  if (in.value == kCogoBetaPT && c.known[kVals + kCogoBetaPC] && c.val[kCogoBetaPC] == x) return;
  c.val[in.value] = x;
  c.known[kVals + in.value] = 1;
  Solve(s);
}

int16_t CmdCogoCurve(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TCogoState, TStatePlace::kAligned> kFrame{
      [](TCogoState& s, void*) -> int16_t {
        CogoReset(s.curve);
        s.state = 1;
        return Show(s);
      },
      [](TCogoState& s) -> int16_t {
        if (s.state == 1) {
          if (s.point.resultKind != 0) MenuKey(s, s.point.keySlot);  // points are ignored
        } else if (s.state >= 2 && s.state <= 5) {
          s.state = 1;
        } else if (s.state >= 6 && s.state <= 9) {
          s.state = 1;
          // Command 380 has already written the point into the curve. If the input was left, no
          // flag has changed and the solve finds nothing new.
          Solve(s);
        } else if (s.state >= 10 && s.state <= 18) {
          ValueGiven(s);
        }
        return Show(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// ---- Commands 380 and 381 ---------------------------------------------------------------------

struct TCogoPointState {
  int32_t state;
  uint8_t savedOption;
  TPointArgRec point;
};

// Without the caller's record the command does nothing; left or answered,
// the point input's default is given back.
int16_t CmdCogoPointInput(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TCogoPointState, TStatePlace::kAligned> kFrame{
      [](TCogoPointState& s, void* arg) -> int16_t {
        auto* a = static_cast<TCogoPointArgRec*>(arg);
        if (!a) return kResultDone;
        s = TCogoPointState{};
        // The default must be saved after the record is cleared and before it is overwritten,
        // since both other handlers restore it from here.
        s.savedOption = KernelGlobals->PointInputDefault;
        KernelGlobals->PointInputDefault = 1;
        s.state = 1;
        ResetFunctionKeys();
        ShowMenuName(a->menu);
        PromptMsg(a->prompt);
        return AskPoint(s.point);
      },
      [](TCogoPointState& s, void* arg) -> int16_t {
        auto* a = static_cast<TCogoPointArgRec*>(arg);
        if (!a) return kResultDone;
        KernelGlobals->PointInputDefault = s.savedOption;
        // Only a picked point is taken; after a key the element stays unknown and the COGO menu
        // comes back.
        if (s.point.resultKind == 0) {
          *a->point = TVec3{s.point.point.x, s.point.point.y, 0};
          *a->known = 1;
        }
        return kResultDone;
      },
      [](TCogoPointState& s, void* arg) -> int16_t {
        // Without an argument the start returned before saving anything, so there is nothing to
        // give back.
        if (arg) KernelGlobals->PointInputDefault = s.savedOption;
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

struct TMarkState {
  int32_t state;
  TVec3 at;
  TKeyArgRec key;
};

// Answered or left, the mark goes.
int16_t EraseMark(TMarkState& s, void*) {
  // Drawing the mark a second time at the same place removes it, so s.at must stay as it was when
  // the mark was first drawn.
  DrawCursorMark(s.at);
  return kResultDone;
}

int16_t CmdShowPointMark(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TMarkState, TStatePlace::kAligned> kFrame{
      [](TMarkState& s, void* arg) -> int16_t {
        s.at = arg ? *static_cast<TVec3*>(arg) : TVec3{0, 0, 0};
        InfoMsg(kInfoMark);
        DrawCursorMark(s.at);
        int16_t result = 0;
        CallGetKey(s.key, result);
        return result;
      },
      EraseMark, EraseMark};
  return RunCmdModes(kFrame, mode, state, arg);
}

}  // namespace

// Zeroing the error flag matters as well: CogoSolve does not clear it, and with it set would
// derive nothing and return false.
void CogoReset(TCogoCurve& c) { c = TCogoCurve{}; }

bool CogoSolve(TCogoCurve& c) {
  TSolver solver{c};
  // A pass that returns true has set at least one of the 13 flags and none is ever cleared, so the
  // loop ends by itself after at most 14 passes, well below the guard.
  for (int guard = 0; guard < 64 && !c.error && solver.Pass(); ++guard) {
  }
  const int need[] = {kCogoPC, kCogoPT, kCogoPI, kVals + kCogoDelta, kVals + kCogoR, kVals + kCogoT, kVals + kCogoC,
                      kVals + kCogoL};
  // The flag is worked out afresh on each call, so it follows the known flags as they stand after
  // the last pass.
  c.complete = 1;
  for (int n : need)
    if (!c.known[n]) c.complete = 0;
  return c.error == 0;
}

void RegisterCogoCommands() {
  RegisterCurveCommand(kCmdCogoCurve, CmdCogoCurve);
  RegisterCurveCommand(kCmdCogoPointInput, CmdCogoPointInput);
  RegisterCurveCommand(kCmdShowPointMark, CmdShowPointMark);
}
