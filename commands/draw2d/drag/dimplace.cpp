// The dimension placement inputs: the position of a dimension text with the
// outline of its box at the cursor (command 315, drag mode 16), the position
// of a linear dimension line with its extension lines (command 316, drag
// mode 18), the band of drag mode 17, and the rule that keeps the
// dimension line at its fixed distance.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/settings.h"

namespace {

enum : int16_t { kModeTextBox = 16, kModeBand = 17, kModeDimLine = 18 };

float S(const char* name) { return DwgGetF32(FieldOffset(kSettingsBlock1, name)); }
void SetS(const char* name, float v) { DwgSetF32(FieldOffset(kSettingsBlock1, name), v); }

struct TTextPair {
  float length, angle;
};
TTextPair gText{};  // read by the text-box preview
TVec3 gDimPoints[2]{};  // read by the dimension-line preview

// ---- Command 315 ----------------------------------------------------------------------

struct TTextPointState {
  int32_t state;
  float size, aspect;
  float length, angle;
  TTextPair preview;
  TVec3 refPoint, dragBase;
  TPointArgRec input;
};

// The point input's answer into the caller's record: kind 2 and the key,
// kind 0 and the point, or kind 1.
template <class TArg>
void Answer(const TPointArgRec& in, TArg& a) {
  if (in.resultKind == 2) {
    a.resultKind = 2;
    a.key = in.keyCode;
  } else if (in.resultKind == 0) {
    a.resultKind = 0;
    a.point = in.point;
  } else {
    a.resultKind = 1;
  }
}

// Answered or left: the drag and the settings the text's drag changed go back.
void TextPointEnds(TTextPointState& s) {
  DragClear();
  SetS("dmtxtsz", s.size);
  SetS("dmaspt", s.aspect);
  DragState().DragBase = s.dragBase;
  KernelGlobals->RefPoint = s.refPoint;
  s.state = 0;
}

// Without a drawing or the caller's record the command does nothing.
int16_t CmdDimTextPoint(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TTextPointState, TStatePlace::kAligned> kFrame{
      [](TTextPointState& s, void* arg) -> int16_t {
        auto* a = static_cast<TDimTextPointArgRec*>(arg);
        if (!a) return kResultDone;
        s = TTextPointState{};
        s.length = a->length, s.angle = a->angle;
        s.size = S("dmtxtsz"), s.aspect = S("dmaspt");
        s.refPoint = KernelGlobals->RefPoint;
        s.dragBase = DragState().DragBase;
        // A limit dimension writes its text in two lines.
        if (Dwg()->settings[FieldOffset(kSettingsBlock1, "dmlim")] && S("dmtolp") != S("dmtolm")) {
          SetS("dmtxtsz", 2 * s.size);
          SetS("dmaspt", 2 * s.aspect);
        }
        s.state = 1;
        s.preview = TTextPair{s.length, s.angle};
        gText = s.preview;
        DragState().DragMode = kModeTextBox;
        return AskPoint(s.input);
      },
      [](TTextPointState& s, void* arg) -> int16_t {
        auto* a = static_cast<TDimTextPointArgRec*>(arg);
        if (!a) return kResultDone;
        Answer(s.input, *a);
        TextPointEnds(s);
        return kResultDone;
      },
      [](TTextPointState& s, void* arg) -> int16_t {
        if (arg) TextPointEnds(s);
        return kResultDone;
      },
      CmdDrawingOpen};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Command 316 ----------------------------------------------------------------------

struct TLinePointState {
  int32_t state;
  TVec3 p1, p2;
  TVec3 preview[2];
  TPointArgRec input;
};

// Without a drawing or the caller's record the command does nothing;
// answered or left, the drag goes.
int16_t CmdDimLinePoint(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TLinePointState, TStatePlace::kAligned> kFrame{
      [](TLinePointState& s, void* arg) -> int16_t {
        auto* a = static_cast<TDimLinePointArgRec*>(arg);
        if (!a) return kResultDone;
        s = TLinePointState{};
        s.p1 = a->p1, s.p2 = a->p2;
        s.state = 1;
        gDimPoints[0] = s.p1, gDimPoints[1] = s.p2;
        DragState().DragMode = kModeDimLine;
        return AskPoint(s.input);
      },
      [](TLinePointState& s, void* arg) -> int16_t {
        auto* a = static_cast<TDimLinePointArgRec*>(arg);
        if (!a) return kResultDone;
        Answer(s.input, *a);
        DragClear();
        s.state = 0;
        return kResultDone;
      },
      [](TLinePointState& s, void* arg) -> int16_t {
        if (!arg) return kResultDone;
        DragClear();
        s.state = 0;
        return kResultDone;
      },
      CmdDrawingOpen};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Previews ----------------------------------------------------------------------------

TVec3 Add(const TVec3& a, float x, float y) { return TVec3{a.x + x, a.y + y, 0}; }

void DragDimTextBox(const TVec3& c, uint8_t) {
  const float l = gText.length, a = gText.angle, h = S("dmtxtsz"), sl = S("dmslnt");
  const float ux = l * std::cos(a), uy = l * std::sin(a);
  const float w = float(a - sl + std::numbers::pi / 2);
  const float wx = h * std::cos(w), wy = h * std::sin(w);
  const TVec3 p0 = Add(c, 0, 0), p1 = Add(c, ux, uy), p2 = Add(c, ux + wx, uy + wy), p3 = Add(c, wx, wy);
  DrawRubberLine(p0, p1);
  DrawRubberLine(p1, p2);
  DrawRubberLine(p2, p3);
  DrawRubberLine(p3, p0);
}

void DragDimLine(const TVec3& cursor, uint8_t) {
  const TDrawCmdSettings& set = Dwg()->draw;
  TVec3 c = cursor, p1 = gDimPoints[0], p2 = gDimPoints[1];
  const float angle = S("dmangl");
  if (set.DimFixedDistance) DimLineSnap(p1, p2, c, set.DimOrientation, angle, S("dmdli"));
  float d = 0;
  switch (set.DimOrientation) {
    case 1: d = float(std::numbers::pi / 2); break;
    case 2: d = Angle(p1, p2); break;
    case 3: d = angle; break;
    default: break;
  }
  const TVec3 l2 = Add(c, 100 * std::cos(d), 100 * std::sin(d));
  TVec3 f1 = p1, f2 = p2;
  PerpFootInPlace(f1, c, l2);
  PerpFootInPlace(f2, c, l2);
  DrawRubberLine(f1, f2);
  // The extension lines: from the gap past the points to the overshoot past the line.
  const float e = Angle(p2, f2), gap = S("dmexo1"), over = S("dmexe");
  const float ex = std::cos(e), ey = std::sin(e);
  if (std::hypot(f2.x - p2.x, f2.y - p2.y) < 1e-6f && std::hypot(f1.x - p1.x, f1.y - p1.y) < 1e-6f) return;
  DrawRubberLine(Add(p1, gap * ex, gap * ey), Add(f1, over * ex, over * ey));
  DrawRubberLine(Add(p2, gap * ex, gap * ey), Add(f2, over * ex, over * ey));
}

void DragDimBand(const TVec3& c, uint8_t) {
  const TVec3& r = DragState().DragBase;
  const float w = S("dmarrsz") / 2;
  const float n = float(Angle(r, c) + std::numbers::pi / 2);
  const float nx = w * std::cos(n), ny = w * std::sin(n);
  const TVec3 a = Add(c, nx, ny), b = Add(r, nx, ny), d = Add(r, -nx, -ny), e = Add(c, -nx, -ny);
  DrawRubberLine(a, b);
  DrawRubberLine(b, d);
  DrawRubberLine(d, e);
  DrawRubberLine(e, a);
}

}  // namespace

void DimLineSnap(const TVec3& p1, const TVec3& p2, TVec3& cursor, int16_t orientation, float angle, float distance) {
  const TVec3 m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0};
  TVec3 a, b;
  switch (orientation) {
    case 0:
    case 1: {
      const bool horizontal = orientation == 0;
      a = horizontal ? TVec3{m.x - 100, m.y, 0} : TVec3{m.x, m.y - 100, 0};
      b = horizontal ? TVec3{m.x + 100, m.y, 0} : TVec3{m.x, m.y + 100, 0};
      const float side = CrossZ(a, b, cursor);
      // The measured point lying further towards the cursor's side.
      TVec3 base = p1;
      const float v1 = horizontal ? p1.y : -p1.x, v2 = horizontal ? p2.y : -p2.x;
      if (std::fabs(side) > 1e-6f && v1 != v2) base = (side > 0) == (v2 > v1) ? p2 : p1;
      const float dir = horizontal ? 0.0f : float(std::numbers::pi / 2);
      a = base;
      b = Add(base, distance * std::cos(dir), distance * std::sin(dir));
      break;
    }
    case 2: a = p1, b = p2; break;
    case 3: a = p1, b = Add(p1, distance * std::cos(angle), distance * std::sin(angle)); break;
    default: return;
  }
  TVec3 f = cursor;
  PerpFootInPlace(f, a, b);
  const float g = Angle(f, cursor);
  cursor.x = f.x + distance * std::cos(g);
  cursor.y = f.y + distance * std::sin(g);
}

void CallCmd315(float length, float angle, TDimTextPointArgRec& rec, int16_t& result) {
  rec.length = length, rec.angle = angle;
  CallWithRecord(315, &rec, result);
}

void CallCmd316(const TVec3& p1, const TVec3& p2, TDimLinePointArgRec& rec, int16_t& result) {
  rec.p1 = p1, rec.p2 = p2;
  CallWithRecord(316, &rec, result);
}

void RegisterDimPlacement() {
  RegisterCurveCommand(kCmdDimTextPoint, CmdDimTextPoint);
  RegisterCurveCommand(kCmdDimLinePoint, CmdDimLinePoint);
  DragPreviewSetRoutine(kModeTextBox, DragDimTextBox);
  DragPreviewSetRoutine(kModeBand, DragDimBand);
  DragPreviewSetRoutine(kModeDimLine, DragDimLine);
}
