// The angular dimension (command 302): the user picks two straight edges
// (lines, or the straight pieces of polylines, walls, polygons and 3D
// lines), then a point that sets the radius of the dimension arc and which
// of the two angles between the edges is meant, edits the text and places
// it. The dimension is written as plain entities of the current layer,
// closed into one group: the arc (cut for its text when the text sits in
// it), the extension lines, the arrow strokes and the texts.
#include "commands/dimsym/dimangle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimmarks.h"
#include "commands/dimsym/dimunit.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "kernel/base/angletext.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr int16_t kMenuAngle = 56, kPromptLine1 = 514, kPromptLine2 = 515, kPromptArc = 747;
constexpr int16_t kPromptText = 748, kPromptInArc = 749, kPromptOutside = 757;
constexpr int16_t kInfoNoLine = 6511, kInfoParallel = 516;
constexpr int16_t kUndoLabel = 3303, kKeyExit = 349, kCallerAngle = 1;
constexpr int16_t kDragArcSector = 19;

float Dir(const TVec3& a, const TVec3& b) { return DimDir(a, b); }
float Dist(const TVec3& a, const TVec3& b) { return DimDist(a, b); }
TVec3 Polar(const TVec3& p, float a, float d) { return DimPolarAt(p, a, d); }

// The smaller turn between two directions, 0..pi.
float Turn(float a, float b) {
  float d = std::fmod(std::fabs(a - b), kTwoPi);
  return d > std::numbers::pi_v<float> ? kTwoPi - d : d;
}

// Points closer than this meet (the view scale, at most one unit).
float MeetDistance() { return std::max(std::sqrt(ViewScaleSquared()), 1e-4f); }

// What the arc preview of the arc-point state draws about.
struct TSectorPreview {
  TVec3 vertex;
  float angle1, angle2;
};
TSectorPreview gSector{};

// Drag mode 19: the arc about the vertex through the cursor, within the
// two directions on the cursor's side.
void DragArcSector(const TVec3& cursor, uint8_t) {
  const TSectorPreview& p = gSector;
  const float r = Dist(p.vertex, cursor);
  if (r < 1e-6f) return;
  const TDimAngleSector a = DimAngleSector(p.angle1, p.angle2, Dir(p.vertex, cursor));
  const int n = std::max(2, int(a.sweep / 0.1f) + 1);
  TVec3 from = Polar(p.vertex, a.start, r);
  for (int i = 1; i <= n; ++i) {
    const TVec3 to = Polar(p.vertex, a.start + a.sweep * float(i) / float(n), r);
    DrawRubberLine(from, to);
    from = to;
  }
}

enum : int32_t {
  kDone = 0, kLine1 = 1, kLine2 = 2, kArcPoint = 3, kEditText = 4, kPlaceText = 5,
  kTextSettings = 6, kLineSettings = 7, kMarkSettings = 8, kEscape = 9,
};

struct TAngleState {
  int32_t step;
  TEntRec ent;  // the dimension arc being built
  float spaceWidth, textWidth;
  TVec3 ext1, ext2;    // the line ends the extension lines start from
  TVec3 side1, side2;  // where the line through the picks crosses line 1 and line 2
  TVec3 textPoint, arcPoint;
  TVec3 pick1, pick2;  // the pick points
  TVec3 vertex, arcMiddle, break1, break2;
  float sweep;
  unsigned char edit[133];
  uint8_t breakArc;
  TVec3 line1a, line1b, line2a, line2b;
  float radius, angle1, angle2, startAngle, endAngle;
  int32_t savedLock, savedMarkKind;
  int32_t resume;  // the state a global key returns to
  union {
    TEscapeArgRec escape;
    TPointArgRec point;
    TEditStringArgs edit;
    TDimTextPointArgRec text;
    TDimKindArgRec kind;
  } arg;
};

TLineAttr Pen() { return Dwg()->pen; }

// The function keys: with full, the layer search and the settings commands
// as the circle dimensions have them.
void AngleMenu(bool full) {
  if (full) {
    DimCircleMenu(kMenuAngle);
    return;
  }
  ShowMenuName(kMenuAngle);
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t AskPoint(TAngleState& s, int16_t prompt) {
  return DimAskPoint(prompt, s.arg.point);
}

void Finish(TAngleState& s) {
  HighlightClearAll(true, true);
  DragClear();
  Dwg()->oMode = uint8_t(s.savedLock);
  TDimSettings d = DimSettingsGet();
  d.DimMarkKind = int16_t(s.savedMarkKind);
  DimSettingsPut(d);
}

int16_t Show(TAngleState& s) {
  int16_t result = 0;
  switch (s.step) {
    case kLine1:
      HighlightClearAll(true, true);
      Dwg()->oMode = uint8_t(s.savedLock);
      AngleMenu(true);
      return AskPoint(s, kPromptLine1);
    case kLine2:
      AngleMenu(false);
      return AskPoint(s, kPromptLine2);
    case kArcPoint: {
      AngleMenu(false);
      gSector = TSectorPreview{s.vertex, s.angle1, s.angle2};
      TDragState& g = DragState();
      g.DragBase = s.vertex;
      g.DragMode = kDragArcSector;
      return AskPoint(s, kPromptArc);
    }
    case kEditText:
      PromptMsg(kPromptText);
      FormatAngle(s.edit, 132, true, true, s.sweep);
      s.arg.edit = TEditStringArgs{};
      CallEditString(s.edit, 30, s.arg.edit, result);
      return result;
    case kPlaceText:
      AngleMenu(false);
      PromptMsg(s.breakArc ? kPromptInArc : kPromptOutside);
      s.arg.text = TDimTextPointArgRec{};
      CallCmd315(s.textWidth, 0, s.arg.text, result);
      return result;
    case kTextSettings: CallCmd305(kCallerAngle, s.arg.kind, result); return result;
    case kLineSettings: CallCmd306(kCallerAngle, s.arg.kind, result); return result;
    case kMarkSettings: CallCmd307(kCallerAngle, s.arg.kind, result); return result;
    case kEscape: {
      const int16_t key = s.arg.point.keyCode;
      s.arg.escape = TEscapeArgRec{};
      CallGlobalEscape(key, s.arg.escape, result);
      return result;
    }
    default: Finish(s); return kResultDone;
  }
}

// Where the line through the two picks crosses the line a-b; the pick's
// foot on the line when it does not cross it away from the vertex.
TVec3 SidePoint(const TAngleState& s, const TVec3& a, const TVec3& b, const TVec3& pick) {
  TVec3 x{};
  if (Dist(s.pick1, s.pick2) > 1e-6f && LinesIntersect(a, b, s.pick1, x, s.pick2) && Dist(x, s.vertex) > MeetDistance())
    return x;
  x = pick;
  PerpFootInPlace(x, a, b);
  return x;
}

// Both lines are known: the vertex, the side points, the extension starts.
bool Corner(TAngleState& s) {
  const float px = KernelGlobals->PixelSize;
  if (LinesParallel(s.line1a, s.line1b, s.line2a, s.line2b, px * px) ||
      !LinesIntersect(s.line1a, s.line1b, s.line2a, s.vertex, s.line2b))
    return false;
  s.vertex.z = KernelGlobals->CurBase;
  LyrEndLastGroup(DwgCurLayer());
  s.side1 = SidePoint(s, s.line1a, s.line1b, s.pick1);
  s.side2 = SidePoint(s, s.line2a, s.line2b, s.pick2);
  s.ext1 = DimAngleLineEnd(s.vertex, s.side1, s.line1a, s.line1b);
  s.ext2 = DimAngleLineEnd(s.vertex, s.side2, s.line2a, s.line2b);
  s.angle2 = Dir(s.vertex, s.side2);
  s.angle1 = Dir(s.vertex, s.side1);
  return true;
}

// A key the state does not take goes to the global keys; the state
// comes back afterwards.
int16_t GlobalKey(TAngleState& s) {
  s.resume = s.step;
  s.step = kEscape;
  return Show(s);
}

int16_t PickLine(TAngleState& s) {
  const TPointArgRec& in = s.arg.point;
  const bool first = s.step == kLine1;
  if (in.resultKind != 0) {
    if (in.resultKind != 2) return Show(s);
    if (in.keyCode == kKeyExit) {
      s.step = first ? kDone : kLine1;
      return Show(s);
    }
    if (!first) return GlobalKey(s);
    switch (in.keyCode) {
      case kKeyF6: DimToggleLayerSearch(); return Show(s);
      case kKeyF8:
      case kKeyF9:
      case kKeyF10:
        s.step = kTextSettings + (in.keyCode - 322);
        return Show(s);
      default: return GlobalKey(s);
    }
  }
  TEntRec line{};
  switch (DimPickLine(in.point, line)) {
    case TDimLinePick::None: return Show(s);
    case TDimLinePick::NoLine:
      InfoMsg(kInfoNoLine);
      SignalAlert(4);
      return Show(s);
    case TDimLinePick::Line: break;
  }
  if (first) {
    s.line1a = line.lin.pt1, s.line1b = line.lin.pt2, s.pick1 = in.point;
    s.step = kLine2;
    return Show(s);
  }
  s.line2a = line.lin.pt1, s.line2b = line.lin.pt2, s.pick2 = in.point;
  if (!Corner(s)) {
    InfoMsg(kInfoParallel);
    SignalAlert(4);
    s.step = kLine1;
    return Show(s);
  }
  s.step = kArcPoint;
  return Show(s);
}

int16_t ArcPoint(TAngleState& s) {
  DragClear();
  const TPointArgRec& in = s.arg.point;
  if (in.resultKind != 0) {
    if (in.resultKind != 2) return Show(s);
    if (in.keyCode != kKeyExit) return GlobalKey(s);
    s.step = kLine1;
    return Show(s);
  }
  if (Dwg()->oMode == 1 || Dwg()->oMode == 2) Dwg()->oMode = 0;
  // A point at the vertex gives no arc: it is asked again.
  if (Dist(s.vertex, in.point) < MeetDistance()) return Show(s);
  s.arcPoint = in.point;
  const TDimAngleSector a = DimAngleSector(s.angle1, s.angle2, Dir(s.vertex, s.arcPoint));
  s.startAngle = a.start, s.endAngle = a.end, s.sweep = a.sweep;
  s.radius = Dist(s.vertex, s.arcPoint);
  s.step = kEditText;
  return Show(s);
}

// The text's width and its place in the arc; the arc drawn as a preview.
void TextFit(TAngleState& s) {
  const TDimSettings set = DimSettingsGet();
  const unsigned char blank[2] = {1, ' '};
  s.textWidth = DimTextWidthTol(s.edit, set, true);
  s.spaceWidth = DimTextWidth(blank, set);
  float m2 = s.startAngle + s.endAngle;
  if (s.startAngle >= s.endAngle) m2 += kTwoPi;
  s.arcMiddle = Polar(s.vertex, m2 / 2, s.radius);
  s.breakArc = DimArcTextBreak(s.vertex, s.arcMiddle, s.sweep, s.textWidth + s.spaceWidth, s.radius, s.startAngle,
                               s.endAngle, set, s.break1, s.break2)
                   ? 1
                   : 0;
  FixAngs(s.startAngle, s.endAngle);
  EntInit(s.ent, VXEntArc);
  s.ent.arc.Center = s.vertex;
  s.ent.arc.Radius = s.radius;
  s.ent.arc.Startang = s.startAngle;
  s.ent.arc.Endang = s.endAngle;
  s.ent.arc.base = KernelGlobals->CurBase;
  s.ent.arc.hite = KernelGlobals->CurHite;
  s.ent.arc.CCW = 1;
  EntSetProps(s.ent, Pen());
  DrawEnt(s.ent, 1, 0);
}

// An arc piece of the dimension, stored, noted for undo and drawn.
void ArcAdd(const TAngleState& s, float start, float end) {
  TEntRec e = s.ent;
  e.arc.Startang = start;
  e.arc.Endang = end;
  FixAngs(e.arc.Startang, e.arc.Endang);
  if (!EntAdd(e, Pen(), DwgCurLayer())) return;
  UndoNoteAdded(e);
  DrawEnt(e, 1, 0);
}

// Writes the dimension in one undo step. The listed steps add the extension
// lines a state earlier, outside that step, so one undo left them behind;
// here they are written with the rest.
void WriteDimension(TAngleState& s) {
  const TDimSettings set = DimSettingsGet();
  const TLineAttr pen = Pen();
  const float start = s.startAngle, end = s.endAngle, r = s.radius;
  UndoBeginStep();
  DrawEnt(s.ent, 0, 0);  // the preview goes; the stored pieces are drawn
  DimAngleExtLine(s.vertex, s.ext1, pen, r, set);
  DimAngleExtLine(s.vertex, s.ext2, pen, r, set);
  const bool inside = DimArcArrowsFit(s.vertex, r, s.angle1, s.angle2, set) || s.sweep > std::numbers::pi_v<float>;
  if (inside) {
    if (s.breakArc) {
      ArcAdd(s, start, Dir(s.vertex, s.break1));
      ArcAdd(s, Dir(s.vertex, s.break2), end);
    } else {
      ArcAdd(s, start, end);
    }
  } else {
    ArcAdd(s, start, end);
    const float w = r > 1e-6f ? set.DimMarkSize * set.DimTextSize * set.DimArrowRatio / r : 0;
    ArcAdd(s, start < w ? start - w + kTwoPi : start - w, start);
    ArcAdd(s, end, end + w);
  }
  s.pick1 = Polar(s.vertex, start, r);
  s.pick2 = Polar(s.vertex, end, r);
  if (set.DimMarkSize != 0) {
    const float out = inside ? -std::numbers::pi_v<float> / 2 : std::numbers::pi_v<float> / 2;
    DimArcArrowAdd(s.pick1, s.vertex, pen, r, start + out, set);
    DimArcArrowAdd(s.pick2, s.vertex, pen, r, end - out, set);
  }
  TVec3 at = s.textPoint;
  if (s.breakArc)
    at = TVec3{at.x - s.textWidth / 2, at.y - 0.5f * std::cos(set.DimTextSlant) * set.DimTextSize * set.DimTextAspect, at.z};
  at.z = KernelGlobals->CurBase;
  DwgTextAngle() = 0;
  DimTextBuild(s.edit, at, pen, set, 0, s.sweep, true);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kUndoLabel);
}

int16_t PlaceText(TAngleState& s) {
  const TDimTextPointArgRec& in = s.arg.text;
  if (in.resultKind == 2 && in.key == kKeyExit) {
    s.textPoint = s.arcMiddle;
  } else if (in.resultKind == 0) {
    s.textPoint = in.point;
    s.breakArc = 0;
  } else {
    return Show(s);  // neither a point nor the exit key: asked again
  }
  WriteDimension(s);
  s.step = kLine1;
  return Show(s);
}

int16_t CmdDimAngle(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TAngleState> kPrompts{
      [](TAngleState& s, void*) -> int16_t {
        s.savedLock = Dwg()->oMode;
        TDimSettings d = DimSettingsGet();
        s.savedMarkKind = d.DimMarkKind;
        d.DimMarkKind = 0;
        DimSettingsPut(d);
        s.step = kLine1;
        return Show(s);
      },
      [](TAngleState& s) -> int16_t {
        switch (s.step) {
          case kLine1:
          case kLine2: return PickLine(s);
          case kArcPoint: return ArcPoint(s);
          case kEditText:
            TextFit(s);
            s.step = kPlaceText;
            return Show(s);
          case kPlaceText: return PlaceText(s);
          case kEscape: s.step = s.resume; return Show(s);
          default: s.step = kLine1; return Show(s);
        }
      },
      [](TAngleState& s) {
        if (s.step == kPlaceText) DrawEnt(s.ent, 0, 0);  // the preview arc
        s.step = kDone;
        Finish(s);
      },
      [] { return !(!Dwg() || !KernelGlobals); }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

TVec3 DimAngleLineEnd(const TVec3& vertex, const TVec3& side, const TVec3& a, const TVec3& b) {
  const float da = Dist(vertex, a), db = Dist(vertex, b), meet = MeetDistance();
  if (da < meet) return b;
  if (db < meet) return a;
  const float u = Dir(vertex, side);
  const float ta = Turn(Dir(vertex, a), u), tb = Turn(Dir(vertex, b), u);
  if (ta == tb) return da >= db ? a : b;
  return ta < tb ? a : b;
}

TDimAngleSector DimAngleSector(float angle1, float angle2, float a) {
  TDimAngleSector r{angle1, angle2, 0};
  if (BetweenAngle(a, angle2, angle1)) r.start = angle2, r.end = angle1;
  r.sweep = r.end - r.start;
  if (r.sweep < 0) r.sweep += kTwoPi;
  return r;
}

bool DimArcArrowsFit(const TVec3& vertex, float radius, float a, float b, const TDimSettings& s) {
  const float chord = Dist(Polar(vertex, a, radius), Polar(vertex, b, radius));
  return chord > 4 * s.DimMarkSize * s.DimTextSize * s.DimArrowRatio / 2;
}

bool DimArcTextBreak(const TVec3& vertex, const TVec3& middle, float sweep, float width, float radius, float start,
                     float end, const TDimSettings& s, TVec3& break1, TVec3& break2) {
  const TVec3 startPoint = Polar(vertex, start, radius);
  const float e = sweep >= std::numbers::pi_v<float> ? radius : Dist(startPoint, Polar(vertex, end, radius));
  const float hw = width / 2, hh = std::cos(s.DimTextSlant) * s.DimTextSize * (s.DimLimits ? 2.0f : 1.0f);
  const float t = Dir(vertex, middle) + std::numbers::pi_v<float> / 2;
  const TVec3 low{middle.x, middle.y - hh, 0}, high{middle.x, middle.y + hh, 0};
  const TVec3 left{middle.x - hw, middle.y, 0}, right{middle.x + hw, middle.y, 0};
  TVec3 h1{}, h2{}, v1{}, v2{};
  const bool horizontal =
      LineLineIntersectAng(middle, low, h1, t, 0) != 0 && LineLineIntersectAng(middle, high, h2, t, 0) != 0;
  const bool vertical = LineLineIntersectAng(middle, left, v1, t, std::numbers::pi_v<float> / 2) != 0 &&
                        LineLineIntersectAng(middle, right, v2, t, std::numbers::pi_v<float> / 2) != 0;
  if (!horizontal && !vertical) return false;
  const bool useHorizontal = horizontal && (!vertical || Dist(h1, h2) < Dist(v1, v2));
  const TVec3 b1 = useHorizontal ? h1 : v1, b2 = useHorizontal ? h2 : v2;
  if (e <= Dist(b1, b2) || radius <= hw) return false;
  const bool firstNearer = Dist(b1, startPoint) <= Dist(b2, startPoint);
  break1 = firstNearer ? b1 : b2;
  break2 = firstNearer ? b2 : b1;
  break1.z = break2.z = middle.z;
  return true;
}

void DimAngleExtLine(const TVec3& vertex, const TVec3& lineEnd, const TLineAttr& pen, float radius,
                     const TDimSettings& s) {
  const float d = Dist(vertex, lineEnd);
  if (radius <= d) return;
  const float u = Dir(vertex, lineEnd);
  DimMarkLineAdd(Polar(lineEnd, u, s.DimExtOffset), Polar(vertex, u, radius + s.DimExtBeyond), pen);
}

void DimArcArrowAdd(const TVec3& tip, const TVec3& vertex, TLineAttr pen, float radius, float direction,
                    const TDimSettings& s) {
  if (s.DimMarkKind != 0) return;
  if (s.DimMarkColour >= 1 && s.DimMarkColour <= 15) pen.color = s.DimMarkColour;
  const float h = s.DimMarkSize * s.DimTextSize / 2;
  const float c = h * std::cos(direction), n = h * std::sin(direction);
  const TVec3 base{tip.x - c * s.DimArrowRatio, tip.y - n * s.DimArrowRatio, tip.z};
  const TVec3 on = Polar(vertex, Dir(vertex, base), radius);
  DimMarkLineAdd(tip, TVec3{on.x - n, on.y + c, on.z}, pen);
  DimMarkLineAdd(tip, TVec3{on.x + n, on.y - c, on.z}, pen);
}

void RegisterDimAngle() {
  RegisterCommand(kCmdDimAngle, OnHeap<CmdDimAngle>);
  DragPreviewSetRoutine(kDragArcSector, DragArcSector);
}
