// The digitizer calibration commands (105 two points, 108 least squares).
//
// Before each tablet point the command sets the direct-pick value (1 or 2)
// and clears the reference-stored flag; the tablet reader then stores the
// raw position of the next tablet point as raw reference 1 or 2 and sets
// the flag. While a command runs, the calibration in force is set aside
// (the reader stores raw points only while no calibration is in force)
// and put back unless a new one was made. A point that did not come from
// the tablet (the flag stayed clear) is asked again.
#include "commands/draw2d/settings/digitizercmds.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/snap/cursormark.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"

namespace {

// Runs two prompt sequences that pair raw tablet positions with typed drawing coordinates and turn
// the pairs into a calibration held in the kernel globals. Both commands are small state machines:
// a show function issues the prompt for the current state, and a step function reads the answer,
// moves the state on and shows again. The two-point command keeps its pairs as typed, while the
// other collects up to 15 points, solves for four values and stores the result as two computed
// pairs. Both set the old calibration aside at the start, so leaving has to go through
// EndCalibration.
constexpr int16_t kCmdCalibrate = 105, kCmdFit = 108;
constexpr int16_t kMenuName = 235;
constexpr int16_t kKeyExit = 349, kKeyAction = 348;
constexpr int kMaxPoints = 15;
// Drawing units in one metre. The residuals are divided by it for display, so a residual of
// 1259.8425 units shows as 1.
constexpr float kUnitsPerMetre = 1259.8425f;
// Own message: the point was given with the mouse, not on the tablet.
constexpr int16_t kInfoNotFromTablet = 8407;

TKernelGlobals& G() { return *KernelGlobals; }

// The calibration in force when the command started.
struct TSavedCalibration {
  uint8_t calibrated;
  float d1[2], d2[2];
  int32_t t1[2], t2[2];
};

// The flag is copied first and cleared last. Cleared earlier, it would be saved as 0, and
// EndCalibration could not put the old calibration back in force.
void SaveCalibration(TSavedCalibration& c) {
  c.calibrated = G().DigCalibrated;
  std::memcpy(c.d1, G().DigD1, sizeof c.d1);
  std::memcpy(c.d2, G().DigD2, sizeof c.d2);
  std::memcpy(c.t1, G().DigT1, sizeof c.t1);
  std::memcpy(c.t2, G().DigT2, sizeof c.t2);
  G().DigCalibrated = 0;
}

// Ends the command's hold on the reader: the direct-pick value cleared and,
// unless a new calibration was stored, the old one back.
void EndCalibration(const TSavedCalibration& c, bool stored) {
  // Cleared whether or not a new calibration was stored, so that later tablet points are no longer
  // taken as reference points.
  G().DigCalibStep = 0;
  if (stored) return;
  G().DigCalibrated = c.calibrated;
  std::memcpy(G().DigD1, c.d1, sizeof c.d1);
  std::memcpy(G().DigD2, c.d2, sizeof c.d2);
  std::memcpy(G().DigT1, c.t1, sizeof c.t1);
  std::memcpy(G().DigT2, c.t2, sizeof c.t2);
}

// Arms the reader and starts the point prompt. The flag is cleared on each call, so a point stored
// for an earlier prompt cannot pass TabletPointTaken for this one. The result goes up unchanged as
// the command's own, and the step function finds the answer in point.
int16_t AskTabletPoint(TPointArgRec& point, float step) {
  ShowMenuName(kMenuName);
  G().DigCalibStep = step;
  G().DigPointTaken = 0;
  point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(0, point, result);
  return result;
}

// The address of value is passed on and the number is read later, in the step function. It
// therefore has to be a field of the command state; a local variable of the caller would be gone
// by then.
int16_t AskCoordinate(int16_t prompt, float& value, TGetLengthKeysArgs& rec) {
  PromptMsg(prompt);
  int16_t result = 0;
  CallGetLengthKeys(prompt, &value, 0, rec, result);
  return result;
}

// A point answer that came from the tablet; a mouse point is refused.
bool TabletPointTaken() {
  if (G().DigPointTaken) return true;
  InfoMsg(kInfoNotFromTablet);
  return false;
}

// ---- 105: two reference points --------------------------------------------------------

struct TCalibrateState {
  // 0 when nothing is running; 1 the first tablet point, 2 and 3 its x and y; 4 the second tablet
  // point, 5 and 6 its x and y.
  int32_t state;
  float x1, y1, x2, y2;
  TSavedCalibration saved;
  uint8_t stored;
  // The two records share storage, so a step has to read its answer before the next show call
  // fills the same bytes for another prompt.
  union {
    TPointArgRec point;
    TGetLengthKeysArgs length;
  } arg;
};

int16_t CalibrateShow(TCalibrateState& s) {
  switch (s.state) {
    case 1:
    case 4:
      ResetFunctionKeys();
      PromptMsg(s.state == 1 ? 568 : 569);
      return AskTabletPoint(s.arg.point, s.state == 1 ? 1.0f : 2.0f);
    case 2: return AskCoordinate(570, s.x1, s.arg.length);
    case 3: return AskCoordinate(571, s.y1, s.arg.length);
    case 5: return AskCoordinate(572, s.x2, s.arg.length);
    case 6: return AskCoordinate(573, s.y2, s.arg.length);
    default: return kResultDone;
  }
}

// The reader has already put the raw halves into DigT1 and DigT2, so only the drawing halves are
// written, and only after the check. On refusal stored stays as it was, and EndCalibration decides
// by it whether the old pairs return.
void CalibrateFinish(TCalibrateState& s) {
  const float d1[2] = {s.x1, s.y1}, d2[2] = {s.x2, s.y2};
  if (DigitizerPairsUsable(G().DigT1, G().DigT2, d1, d2)) {
    std::memcpy(G().DigD1, d1, sizeof d1);
    std::memcpy(G().DigD2, d2, sizeof d2);
    G().DigCalibrated = 1;
    s.stored = 1;
  } else {
    InfoMsg(591);
  }
}

int16_t CmdDigitizerCalibrate(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TCalibrateState, TStatePlace::kAligned> kFrame{
      [](TCalibrateState& s, void*) -> int16_t {
        SaveCalibration(s.saved);
        s.state = 1;
        return CalibrateShow(s);
      },
      [](TCalibrateState& s) -> int16_t {
        switch (s.state) {
          case 1:
          case 4: {
            const bool first = s.state == 1;
            if (!first) G().DigCalibStep = 0;
            // Exit at the first point ends the command with the old calibration, while exit at the
            // second goes back to the first. Any other key leaves the state alone, so the same
            // point is asked again.
            if (s.arg.point.resultKind != 0) {
              if (s.arg.point.keyCode == kKeyExit) {
                if (first) {
                  EndCalibration(s.saved, false);
                  s.state = 0;
                  return kResultDone;
                }
                s.state = 1;
              }
            } else if (TabletPointTaken()) {
              // Zeroed so that a second pass does not hand the coordinates of the earlier try to
              // the prompts.
              if (first) s.x1 = s.y1 = 0;
              else s.x2 = s.y2 = 0;
              s.state = first ? 2 : 5;
            }
            break;
          }
          case 2:
            G().DigCalibStep = 0;
            s.state = 3;
            break;
          case 3:
            DrawCrossMark(TVec3{s.x1, s.y1, 0});
            s.state = 4;
            break;
          case 5: s.state = 6; break;
          case 6:
            DrawCrossMark(TVec3{s.x2, s.y2, 0});
            // CalibrateFinish has to run first, because it sets the stored flag that
            // EndCalibration acts on. State 0 then keeps the last function from restoring a second
            // time.
            CalibrateFinish(s);
            EndCalibration(s.saved, s.stored);
            s.state = 0;
            return kResultDone;
          default: return kResultDone;
        }
        return CalibrateShow(s);
      },
      [](TCalibrateState& s) {
        if (s.state != 0) EndCalibration(s.saved, s.stored);
        s.state = 0;
      },
      CmdGlobals};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// ---- 108: least squares ------------------------------------------------------------------

struct TFitState {
  int32_t state;
  float x, y;
  // Entry i of raw, dwg, residual and used belongs to one point, shown on key i + 1. The first
  // count entries hold points.
  float raw[kMaxPoints][2], dwg[kMaxPoints][2], residual[kMaxPoints];
  int16_t count;
  uint8_t used[kMaxPoints];
  uint8_t fitted;
  TSavedCalibration saved;
  union {
    TPointArgRec point;
    TGetLengthKeysArgs length;
  } arg;
};

void FitKeys(const TFitState& s) {
  ClearFunctionKeys();
  for (int n = 1; n <= s.count; ++n) {
    char label[9];
    // Three blanks and a number padded to five places make eight characters, and the ninth byte
    // takes the terminator. Point 7 gives three blanks, the 7 and four blanks.
    std::snprintf(label, sizeof label, "   %-5d", n);
    SetKeySlotFromValue(int16_t(n), label, s.used[n - 1] ? 1 : 0);
    if (s.fitted && s.used[n - 1]) {
      Str255 hint, value;
      MsgSet(hint, 255, 2770);
      RealToStr(value, s.residual[n - 1] / kUnitsPerMetre);
      StrAppendLong(hint, 255, value.view());
      SetFunctionKeyHint(int16_t(n), hint);
    }
  }
  // Below two points the solver can only return 2, so the action key is not offered.
  if (s.count >= 2) SetFunctionKeyLabel(19, "Aktion  ");
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t FitShow(TFitState& s) {
  switch (s.state) {
    case 1:
      FitKeys(s);
      PromptMsg(2775);
      // Each point is asked as reference 1, so its raw position arrives in DigT1, where state 3
      // picks it up.
      return AskTabletPoint(s.arg.point, 1.0f);
    case 2: return AskCoordinate(2776, s.x, s.arg.length);
    case 3: return AskCoordinate(2777, s.y, s.arg.length);
    default: return kResultDone;
  }
}

// Solves from the points switched on and makes the result the saved calibration. If solving or
// storing fails, the saved record is untouched, so the earlier calibration or the last good fit
// still returns at the end.
void FitAction(TFitState& s) {
  s.fitted = 0;
  TDigitizerFit fit;
  int16_t r = DigitizerFitSolve(s.raw, s.dwg, s.used, s.count, fit, s.residual);
  // A solution that yields no usable second pair is reported like a degenerate one, with message
  // 2773.
  if (r == 0 && !DigitizerFitStore(fit, s.raw, s.used, s.count)) r = 1;
  if (r == 0) {
    s.fitted = 1;
    // The fit stays in force when the command ends; the next points still
    // come in raw.
    s.saved.calibrated = 1;
    std::memcpy(s.saved.d1, G().DigD1, sizeof s.saved.d1);
    std::memcpy(s.saved.d2, G().DigD2, sizeof s.saved.d2);
    std::memcpy(s.saved.t1, G().DigT1, sizeof s.saved.t1);
    std::memcpy(s.saved.t2, G().DigT2, sizeof s.saved.t2);
    G().DigCalibrated = 0;
  }
  InfoMsg(r == 0 ? 2771 : r == 2 ? 2772 : 2773);
}

int16_t CmdDigitizerFit(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TFitState, TStatePlace::kAligned> kFrame{
      [](TFitState& s, void*) -> int16_t {
        SaveCalibration(s.saved);
        s.state = 1;
        return FitShow(s);
      },
      [](TFitState& s) -> int16_t {
        switch (s.state) {
          case 1:
            if (s.arg.point.resultKind == 0) {
              // The limit is tested before state 2 can be reached. That keeps the index taken in
              // state 3 at 14 or below, the last entry of the arrays.
              if (s.count >= kMaxPoints) InfoMsg(2774);
              else if (TabletPointTaken()) s.x = s.y = 0, s.state = 2;
            } else if (s.arg.point.keyCode == kKeyExit) {
              EndCalibration(s.saved, false);
              s.state = 0;
              return kResultDone;
            } else if (s.arg.point.keyCode == kKeyAction) {
              FitAction(s);
            } else {
              const int n = FnKeyIndex(s.arg.point.keyCode);
              // A number key switches its point in or out of the fit. Nothing is solved again
              // until the action key is pressed.
              if (n >= 1 && n <= s.count) s.used[n - 1] = s.used[n - 1] ? 0 : 1;
            }
            break;
          case 2:
            G().DigCalibStep = 0;
            s.state = 3;
            break;
          case 3: {
            DrawCrossMark(TVec3{s.x, s.y, 0});
            const int i = s.count++;
            // The raw position has to be copied now, because the next tablet point overwrites
            // DigT1.
            s.raw[i][0] = float(G().DigT1[0]);
            s.raw[i][1] = float(G().DigT1[1]);
            s.dwg[i][0] = s.x;
            s.dwg[i][1] = s.y;
            s.used[i] = 1;
            s.residual[i] = 0;
            s.state = 1;
            break;
          }
          default: return kResultDone;
        }
        return FitShow(s);
      },
      [](TFitState& s) {
        // The last successful fit is in the saved record by now.
        if (s.state != 0) EndCalibration(s.saved, false);
        s.state = 0;
      },
      CmdGlobals};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// Solves the symmetric positive definite m u = r by a Cholesky
// decomposition; false at a pivot that is not positive.
bool Cholesky4(double m[4][4], double r[4], double u[4]) {
  // Lower triangle with m equal to l times its transpose. A forward pass gives y, a backward pass
  // gives u. Only the lower half of m is read, and u is not written when a pivot fails, as
  // happens, rounding aside, when all points used share one raw position.
  double l[4][4] = {};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j <= i; ++j) {
      double sum = m[i][j];
      for (int k = 0; k < j; ++k) sum -= l[i][k] * l[j][k];
      if (i == j) {
        if (sum <= 0) return false;
        l[i][i] = std::sqrt(sum);
      } else {
        l[i][j] = sum / l[j][j];
      }
    }
  }
  double y[4];
  for (int i = 0; i < 4; ++i) {
    double sum = r[i];
    for (int k = 0; k < i; ++k) sum -= l[i][k] * y[k];
    y[i] = sum / l[i][i];
  }
  for (int i = 3; i >= 0; --i) {
    double sum = y[i];
    for (int k = i + 1; k < 4; ++k) sum -= l[k][i] * u[k];
    u[i] = sum / l[i][i];
  }
  return true;
}

void Apply(const TDigitizerFit& f, double X, double Y, double& x, double& y) {
  // One rotation, one common scale of sqrt(a*a + b*b) and a shift, so no mirroring. With a = 0.2,
  // b = 0, tx = 10 and ty = 20 the raw point (100, 0) lands on (30, 20).
  x = f.a * X + f.b * Y + f.tx;
  y = -f.b * X + f.a * Y + f.ty;
}

}  // namespace

bool DigitizerPairsUsable(const int32_t raw1[2], const int32_t raw2[2], const float dwg1[2], const float dwg2[2]) {
  // Taken in double, because the difference of two int32 values can overflow. The zero-length test
  // below also keeps the cosine from dividing by zero. Raw (0, 0) to (100, 0) against drawing (0,
  // 0) to (0, 50) has cosine 0 and is refused.
  const double rx = double(raw2[0]) - raw1[0], ry = double(raw2[1]) - raw1[1];
  const double dx = double(dwg2[0]) - dwg1[0], dy = double(dwg2[1]) - dwg1[1];
  if ((rx == 0 && ry == 0) || (dx == 0 && dy == 0)) return false;
  // The cosine of the angle between the two directions.
  const double c = (rx * dx + ry * dy) / (std::hypot(rx, ry) * std::hypot(dx, dy));
  return std::fabs(c) > 1e-9;
}

int16_t DigitizerFitSolve(const float raw[][2], const float dwg[][2], const uint8_t used[], int count,
                          TDigitizerFit& fit, float residual[]) {
  if (count < 2 || count > kMaxPoints) return 2;
  double sxx = 0, sx = 0, sy = 0, sXx = 0, sYx = 0, sx2 = 0, sy2 = 0;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (!used[i]) continue;
    const double X = raw[i][0], Y = raw[i][1], x = dwg[i][0], y = dwg[i][1];
    sxx += X * X + Y * Y;
    sx += X, sy += Y;
    sXx += X * x + Y * y;
    sYx += Y * x - X * y;
    sx2 += x, sy2 += y;
    ++n;
  }
  if (n < 2) return 2;
  // Normal equations for a, b, tx and ty. Raw (0, 0) and (100, 0) at drawing (10, 20) and (30, 20)
  // give sxx = 10000, sx = 100, n = 2 and the right side 3000, -2000, 40, 40, solved by a = 0.2, b
  // = 0, tx = 10, ty = 20.
  double m[4][4] = {{sxx, 0, sx, sy}, {0, sxx, sy, -sx}, {sx, sy, double(n), 0}, {sy, -sx, 0, double(n)}};
  double r[4] = {sXx, sYx, sx2, sy2}, u[4];
  if (!Cholesky4(m, r, u)) return 2;
  fit = TDigitizerFit{float(u[0]), float(u[1]), float(u[2]), float(u[3])};
  // fit is already overwritten here, so after a return of 1 it holds the rejected values.
  if (std::fabs(fit.a) + std::fabs(fit.b) + std::fabs(fit.tx) + std::fabs(fit.ty) < 1e-4f) return 1;
  for (int i = 0; i < count; ++i) {
    // Points switched off get no new residual; their entries keep what they held.
    if (!used[i]) continue;
    double x, y;
    Apply(fit, raw[i][0], raw[i][1], x, y);
    residual[i] = float(std::hypot(x - dwg[i][0], y - dwg[i][1]));
  }
  return 0;
}

bool DigitizerFitStore(const TDigitizerFit& fit, const float raw[][2], const uint8_t used[], int count) {
  for (int i = 0; i < count; ++i) {
    if (!used[i] || (raw[i][0] == 0 && raw[i][1] == 0)) continue;
    double x, y;
    Apply(fit, raw[i][0], raw[i][1], x, y);
    // Compared as floats because the pairs are stored as floats. A difference lost in that
    // conversion would leave both pairs at the same drawing position.
    if (float(x) == fit.tx && float(y) == fit.ty) continue;
    G().DigT1[0] = G().DigT1[1] = 0;
    G().DigD1[0] = fit.tx, G().DigD1[1] = fit.ty;
    G().DigT2[0] = int32_t(std::lround(raw[i][0]));
    G().DigT2[1] = int32_t(std::lround(raw[i][1]));
    G().DigD2[0] = float(x), G().DigD2[1] = float(y);
    G().DigCalibrated = 1;
    return true;
  }
  return false;
}

void RegisterDigitizerCommands() {
  RegisterCommand(kCmdCalibrate, CmdDigitizerCalibrate);
  RegisterCommand(kCmdFit, CmdDigitizerFit);
}
