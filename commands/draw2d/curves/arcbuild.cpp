// Arcs from two end points and one more datum (commands 375 radius, 376
// included angle, 377 tangent direction at the first point), handed to the
// arc placement; and the vertical 3D arc (378), stored by the command.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/dlines/dblinkswitch.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Runs four arc commands as one state machine: two points, a datum, then the placement or the
// storing of the arc, and back to the first point. Show starts the input that belongs to the
// current state; the resume handler of CmdArcBuild reads the answer, picks the next state and
// calls Show again. State 0 ends the command. The ArcChord functions hold the geometry and know
// nothing of the state.
constexpr int16_t kInfoNoArc = 739, kInfoEqualAngles = 1528;
constexpr int16_t kUndoVertical = 4381;

enum class TDatum { Radius, Angle, Tangent, Vertical };

struct TArcCmd {
  TDatum datum;
  int16_t menu;
};

// Lives across the inputs of one run. The input records sit here because an answer is read only on
// the next resume, after Show has returned.
struct TArcBuildState {
  int32_t state;  // 1 P1, 2 P2, 3 the datum, 4 end angle (378) or command 362, 0 end
  const TArcCmd* cmd;
  TEntRec ent;
  TVec3 p1, p2;
  float datum;             // radius or included angle
  float startAng, endAng;  // 378
  TDbLinkSave link;
  TPointArgRec input;
  TGetLengthKeysArgs length;
  TAngleKeysArgRec angle;
  TEntPtrArgRec place;
};

constexpr TArcCmd kRadius{TDatum::Radius, 315}, kAngle{TDatum::Angle, 316}, kTangent{TDatum::Tangent, 317},
    kVertical{TDatum::Vertical, 550};

void ArcPrompt(int16_t menu, int16_t prompt) {
  ShowMenuName(menu);
  PromptMsg(prompt);
  ResetFunctionKeys();
}

int16_t Show(TArcBuildState& s) {
  int16_t result = 0;
  const bool vertical = s.cmd->datum == TDatum::Vertical;
  switch (s.state) {
    case 1:
      ArcPrompt(s.cmd->menu, vertical ? 1172 : 732);
      return AskPoint(s.input);
    case 2:
      ArcPrompt(s.cmd->menu, vertical ? 1173 : 734);
      if (vertical) {
        // The rubber line starts at the centre, since p1 is the centre of the vertical arc and p2
        // gives its radius. The resume handler clears it before anything else.
        DragState().DragBase = s.p1;
        DragState().DragRubberLine = 1;
      }
      return AskPoint(s.input);
    case 3:
      ShowMenuName(s.cmd->menu);
      s.angle = TAngleKeysArgRec{};  // no key left from an earlier input
      s.length = TGetLengthKeysArgs{};
      switch (s.cmd->datum) {
        case TDatum::Radius: CallGetLengthKeys(737, &s.datum, 1, s.length, result); return result;
        case TDatum::Angle: CallGetAngleKeys(735, &s.datum, 1, s.angle, result); return result;
        case TDatum::Tangent:
          PromptMsg(kMsgTangentDirectionPoint);
          DragState().DragBase = s.p1;
          DragState().DragRubberLine = 1;
          return AskPoint(s.input);
        case TDatum::Vertical: CallGetAngleKeys(3, &s.startAng, 1, s.angle, result); return result;
      }
      return kResultDone;
    case 4:
      if (vertical) {
        s.angle = TAngleKeysArgRec{};  // no key left from an earlier input
        CallGetAngleKeys(4, &s.endAng, 1, s.angle, result);
        return result;
      }
      // The finished record goes to the placement by address, so s.ent must stay in the state
      // until that command returns.
      CallCmd362(&s.ent, 1, s.place, result);
      return result;
    default:
      // Pairs with DbLinkSwitchSave on entry; each way of ending goes through state 0, so the
      // switch is put back there.
      DbLinkSwitchRestore(s.link);
      return kResultDone;
  }
}

void SetArc(TArcBuildState& s, const TVec3& c, float r, float start, float end) {
  ArcRecordInit(s.ent, 4, TVec3{c.x, c.y, s.p1.z}, r, start, end);
}

// The vertical 3D arc in one undo step.
void StoreVertical(const TArcBuildState& s) {
  TEntRec e{};
  EntInit(e, 13);
  // The order matters: the circle is first tilted upright about axis 0, then turned about axis 2
  // to the plan direction from p1 to p2, then moved to p1. Its height comes from CurBase.
  MatrixSetRotate(e.sol.modmat, 0, float(std::numbers::pi / 2));
  MatrixCatRotate(e.sol.modmat, 2, Angle(s.p1, s.p2));
  MatrixCatTrans(e.sol.modmat, s.p1.x, s.p1.y, KernelGlobals->CurBase);
  const float dx = s.p2.x - s.p1.x, dy = s.p2.y - s.p1.y, dz = s.p2.z - s.p1.z;
  // The radius is the distance in space, height included: a difference of 3, 4, 12 gives 13.
  e.sol.rad = std::sqrt(dx * dx + dy * dy + dz * dz);
  e.sol.bang = s.startAng;
  e.sol.eang = s.endAng;
  // With fewer than 4 divisions set in the drawing, the value from EntInit stays.
  if (Dwg()->ArcDivisions >= 4) e.sol.division = Dwg()->ArcDivisions;
  UndoBeginStep();
  StoreNewEntity(e, Dwg()->pen);
  UndoEndStep(kUndoVertical);
}

// The arc from the datum; false when it cannot be built (info 739 shown).
bool Compute(TArcBuildState& s) {
  // On failure s.ent is left as it was, and the caller goes back to the first point.
  TVec3 c;
  float r = 0, start = 0, end = 0;
  bool ok = true;
  switch (s.cmd->datum) {
    case TDatum::Radius: ok = ArcChordRadius(s.p1, s.p2, s.datum, c, r, start, end); break;
    case TDatum::Angle: ArcChordAngle(s.p1, s.p2, s.datum, c, r, start, end); break;
    case TDatum::Tangent: ok = ArcChordTangent(s.p1, s.p2, s.input.point, c, r, start, end); break;
    case TDatum::Vertical: return false;
  }
  if (!ok) {
    InfoMsg(kInfoNoArc);
    return false;
  }
  SetArc(s, c, r, start, end);
  return true;
}

// The row's argument is the command's description (the state keeps it).
int16_t CmdArcBuild(uint8_t mode, void* state, const TArcCmd& cmd) {
  // The handlers capture nothing, so the command's description reaches the entry handler through
  // arg and later ones through s.cmd.
  static constexpr TCmdModes<TArcBuildState, TStatePlace::kAligned> kFrame{
      [](TArcBuildState& s, void* arg) -> int16_t {
        const auto& cmd = *static_cast<const TArcCmd*>(arg);
        s = TArcBuildState{};
        s.cmd = &cmd;
        DbLinkSwitchSave(s.link);
        // Set only on entry: the datum and both angles keep their last values when the loop
        // returns to the first point.
        s.datum = cmd.datum == TDatum::Radius ? 384.0f : float(std::numbers::pi / 2);
        s.startAng = 0;
        s.endAng = float(2 * std::numbers::pi);
        s.state = 1;
        return Show(s);
      },
      [](TArcBuildState& s, void*) -> int16_t {
        const TArcCmd& cmd = *s.cmd;
        DragClear();
        // In the other states s.input still holds an earlier answer, so its resultKind must not be
        // looked at.
        const bool pointState = s.state == 1 || s.state == 2 || (s.state == 3 && cmd.datum == TDatum::Tangent);
        if (pointState && s.input.resultKind != 0) {
          // The hidden keys: F1 flips the construction display, Shift+F10 goes back.
          if (s.input.keyCode == kKeyF1) {
            Dwg()->draw.ConstructionDisplay = Dwg()->draw.ConstructionDisplay ? 0 : 1;
          } else if (s.input.keyCode == kKeyShiftF10) {
            // At the first point the command ends; at a later point it starts over with the first.
            // Other keys leave the state alone and the same point is asked again.
            s.state = s.state == 1 ? 0 : 1;
          }
          return Show(s);
        }
        switch (s.state) {
          case 1: s.p1 = s.input.point, KernelGlobals->RefPoint = s.p1, s.state = 2; break;
          case 2: s.p2 = s.input.point, KernelGlobals->RefPoint = s.p2, s.state = 3; break;
          case 3: {
            // The radius comes from the length input, the angles from the angle input, and each
            // reports its key in its own record. Tangent has no key here: its point input was
            // dealt with above.
            const int16_t key = cmd.datum == TDatum::Radius ? s.length.endKey : s.angle.key;
            if (cmd.datum != TDatum::Tangent && key == kKeyShiftF10) s.state = 1;
            else if (cmd.datum == TDatum::Vertical) s.state = 4;
            else s.state = Compute(s) ? 4 : 1;
            break;
          }
          case 4:
            if (cmd.datum == TDatum::Vertical && s.angle.key != kKeyShiftF10) {
              // The comparison is exact, so the starting values 0 and 2 pi count as different and
              // store a full circle.
              if (s.startAng != s.endAng) StoreVertical(s);
              else InfoMsg(kInfoEqualAngles);
            }
            // Reached after a stored arc, a refused one, Shift+F10 and a finished placement alike:
            // the next arc begins.
            s.state = 1;
            break;
          default: s.state = 0; break;
        }
        return Show(s);
      },
      [](TArcBuildState& s, void*) -> int16_t {
        DragClear();
        s.state = 0;
        return Show(s);
      },
      CmdDrawingOpen};
  // The cast only fits the untyped argument; the entry handler reads it back as const. The state
  // keeps this address, which is sound because the descriptions are namespace constants.
  return RunCmdModes(kFrame, mode, state, const_cast<TArcCmd*>(&cmd));
}

int16_t CmdArcTwoPointsRadius(uint8_t m, void* s, void*) { return CmdArcBuild(m, s, kRadius); }
int16_t CmdArcTwoPointsAngle(uint8_t m, void* s, void*) { return CmdArcBuild(m, s, kAngle); }
int16_t CmdArcTwoPointsTangent(uint8_t m, void* s, void*) { return CmdArcBuild(m, s, kTangent); }
int16_t CmdArcTwoPointsBuild(uint8_t m, void* s, void*) { return CmdArcBuild(m, s, kVertical); }

}  // namespace

// Centre on the chord's perpendicular bisector, with the sign of the radius choosing the side. For
// p1 (0,0), p2 (6,0) and radius 5, h is 3 and d is 4: the centre is (3,4). With -5 it is (3,-4),
// which gives the longer way round from p1 to p2.
bool ArcChordRadius(const TVec3& p1, const TVec3& p2, float radius, TVec3& centre, float& r, float& start,
                    float& end) {
  const double a = Angle(p2, p1);
  const double mx = (double(p1.x) + p2.x) / 2, my = (double(p1.y) + p2.y) / 2;
  const double h = std::hypot(mx - p1.x, my - p1.y);
  if (h > std::fabs(double(radius)) + 1e-6) return false;
  // The test above lets a radius fall short of half the chord by up to 1e-6; fmax keeps the root
  // from going negative then.
  const double d = std::sqrt(std::fmax(0.0, double(radius) * radius - h * h));
  const double sigma = radius >= 0 ? -1 : 1;
  centre = TVec3{float(mx + sigma * d * std::cos(a + std::numbers::pi / 2)), float(my + sigma * d * std::sin(a + std::numbers::pi / 2)), p1.z};
  r = std::fabs(radius);
  start = Angle(centre, p1);
  end = Angle(centre, p2);
  FixAngs(start, end);
  return true;
}

void ArcChordAngle(const TVec3& p1, const TVec3& p2, float c, TVec3& centre, float& r, float& start, float& end) {
  const double b = Angle(p2, p1);
  const double f = std::hypot(double(p1.x) - p2.x, double(p1.y) - p2.y);
  // Base angle of the triangle formed by the centre and both ends. For p1 (0,0), p2 (6,0) and c =
  // pi/2, g is pi/4, h is 5 pi/4 and rr about 4.243, so the centre is (3,3).
  const double g = std::numbers::pi / 2 - std::fabs(double(c)) / 2;
  const double h = c > 0 ? b + g : b - g;
  // At a half circle both sines vanish, so the radius is taken directly as half the chord.
  const double rr = std::fabs(std::sin(double(c))) <= 1e-5 ? f / 2 : f * std::sin(g) / std::sin(std::fabs(double(c)));
  r = float(rr);
  centre = TVec3{float(p1.x - rr * std::cos(h)), float(p1.y - rr * std::sin(h)), p1.z};
  start = float(h);
  end = float(h + c);
  // A negative angle puts the centre on the other side and makes the end smaller than the start;
  // the swap restores rising angles.
  if (c < 0) std::swap(start, end);
  FixAngs(start, end);
}

bool ArcChordTangent(const TVec3& p1, const TVec3& p2, const TVec3& t, TVec3& centre, float& r, float& start,
                     float& end) {
  const TVec3 mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0};
  TVec3 c{};
  // The centre is where the normal to the tangent at p1 meets the chord's bisector. When the
  // tangent runs along the chord these are parallel and there is no arc. Only the direction from
  // p1 to t counts, not its length.
  if (!LineLineIntersectAng(TVec3{p1.x, p1.y, 0}, mid, c, float(Angle(p1, t) + std::numbers::pi / 2),
                            float(Angle(p2, p1) + std::numbers::pi / 2)))
    return false;
  centre = TVec3{c.x, c.y, p1.z};
  r = std::hypot(c.x - p1.x, c.y - p1.y);
  start = Angle(c, p1);
  end = Angle(c, p2);
  // Chord direction measured from the tangent, brought to zero or above. Beyond pi the chord lies
  // to the right, the arc leaves p1 clockwise, and the ends are swapped. With p1 (0,0), p2 (6,0)
  // and t (0,5), delta is 270 degrees, so the arc runs from 0 to 180 degrees about (3,0).
  double delta = double(Angle(p1, p2)) - Angle(p1, t);
  while (delta < 0) delta += 2 * std::numbers::pi;
  if (delta > std::numbers::pi) std::swap(start, end);
  FixAngs(start, end);
  // A centre that falls on p1 leaves no radius and counts as a failure.
  return r > 0;
}

void RegisterArcBuilds() {
  RegisterCurveCommand(kCmdArcTwoPointsRadius, CmdArcTwoPointsRadius);
  RegisterCurveCommand(kCmdArcTwoPointsAngle, CmdArcTwoPointsAngle);
  RegisterCurveCommand(kCmdArcTwoPointsTangent, CmdArcTwoPointsTangent);
  RegisterCurveCommand(kCmdArcTwoPointsBuild, CmdArcTwoPointsBuild);
}
