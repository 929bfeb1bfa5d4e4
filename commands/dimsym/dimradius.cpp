// The radius dimension (command 304): the user picks a circle or an arc (also
// an arc segment of a polyline or the outline arc of a round wall), edits the
// text "R" and the radius, and the command writes the radius line, the arrow
// at the circle, the centre cross and the texts as separate entities: the
// text sits on the radius line when it fits, else the user places it
// outside on a leader.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcircle.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimmarks.h"
#include "commands/dimsym/dimunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr int16_t kMenuCircle = 288, kPromptPick = 728, kPromptText = 745, kPromptOutside = 730;
constexpr int16_t kPromptLength = 6509, kInfoLength = 6509, kUndoLabel = 3535;
constexpr int16_t kKeyExit = 349;

enum : int16_t { kDone = 0, kPick = 1, kEditText = 2, kOutside = 3, kSettings = 4, kAskLength = 7 };

struct TRadiusState {
  int16_t state;
  uint8_t fixedOn;
  float fixedLength;
  TEntRec ent;
  TVec3 centre, d, f, h;
  float radius, u;
  unsigned char text[133];
  union {
    TPointArgRec point;
    TEditStringArgs edit;
    TGetLengthKeysArgs length;
    TDimKindArgRec kind;
  } arg;
};

TVec3 Polar(const TVec3& p, float a, float d) { return DimPolarAt(p, a, d); }
float Dist(const TVec3& a, const TVec3& b) { return DimDist(a, b); }
float Dir(const TVec3& a, const TVec3& b) { return DimDir(a, b); }

int16_t Show(TRadiusState& s) {
  int16_t result = 0;
  switch (s.state) {
    case kPick:
      DimCircleMenu(kMenuCircle);
      SetToggleKeyMsg(11, 6508, s.fixedOn != 0, true);
      RedrawFunctionKeys();
      return DimAskPoint(kPromptPick, s.arg.point);
    case kEditText: return DimAskValueText(s.text, "R", s.radius, kPromptText, s.arg.edit);
    case kOutside: return DimAskLeaderPoint(s.centre, kPromptOutside, s.arg.point);
    case kAskLength:
      s.arg.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(kPromptLength, &s.fixedLength, 1, s.arg.length, result);
      return result;
    default: return kResultDone;
  }
}

TLineAttr Pen() {
  TLineAttr pen = Dwg()->pen;
  pen.linetype = 1;
  return pen;
}

// The direction turned by pi when it misses the arc but its opposite lies on it.
float OntoArc(const TEntRec& e, float u) {
  if (e.kind == VXEntArc && !BetweenAngle(u, e.arc.Startang, e.arc.Endang) &&
      BetweenAngle(float(u + std::numbers::pi), e.arc.Startang, e.arc.Endang))
    return float(u + std::numbers::pi);
  return u;
}

// Text and marks inside the circle when they fit; false when the text must
// go outside.
bool PlaceInside(TRadiusState& s) {
  const TDimSettings set = DimSettingsGet();
  const float tw = DimTextWidthTol(s.text, set);
  float room = set.DimMarkSize * 4 * set.DimTextSize * set.DimArrowRatio / 2;
  // The radius line crosses the text box about H: the length of that cut.
  const float cut = DimTextBoxCut(tw, s.u, set);
  room += cut;
  if (room >= s.radius || s.radius <= tw || !set.DimAutoTextPlace) return false;
  const TLineAttr pen = Pen();
  TVec3 textCentre = s.h;
  UndoBeginStep();
  if (s.fixedOn) {
    const float px = KernelGlobals->PixelSize;
    const float len = std::clamp(s.fixedLength, 2 * px * px, s.radius);
    TVec3 end = s.centre;
    DimMoveToLength(end, s.d, textCentre, len);
    DimMarkLineAdd(s.d, end, pen);
  } else {
    const float half = cut / 2;
    DimMarkLineAdd(s.d, Polar(s.h, s.u, half), pen);
    DimMarkLineAdd(Polar(s.h, s.u, -half), s.centre, pen);
    DimCentreMarkAdd(s.centre, pen, s.radius, set);
  }
  if (set.DimMarkSize != 0) DimArrowAdd(s.d, pen, s.u, set);
  const float drop = set.DimTextSize / 2 * std::cos(set.DimTextSlant);
  DimTextBuild(s.text, TVec3{textCentre.x - tw / 2, textCentre.y - drop, textCentre.z}, pen, set, 0, s.radius);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kUndoLabel);
  return true;
}

// The text outside on a leader towards the point.
void PlaceOutside(TRadiusState& s, const TVec3& p) {
  const TDimSettings set = DimSettingsGet();
  const TLineAttr pen = Pen();
  const float arrow = set.DimArrowRatio * set.DimMarkSize * set.DimTextSize / 2;
  const float raw = Dir(s.centre, p);
  const float u = OntoArc(s.ent, raw);
  const float k = std::max(Dist(p, s.centre) - s.radius, 2 * arrow);
  UndoBeginStep();
  const TVec3 dp = Polar(s.centre, u, s.radius);
  const bool dSide = std::cos(raw - s.u) >= 0;
  const TVec3 at = dSide ? dp : Polar(s.centre, u, -s.radius);
  const float out = dSide ? u : float(u + std::numbers::pi);
  const TVec3 end = Polar(at, out, k);
  if (s.radius < 2 * arrow) {
    DimMarkLineAdd(at, end, pen);
    if (set.DimMarkSize != 0) DimArrowAdd(at, pen, float(out + std::numbers::pi), set);
  } else {
    DimMarkLineAdd(dSide ? s.centre : at, end, pen);
    if (set.DimMarkSize != 0) DimArrowAdd(at, pen, out, set);
  }
  const bool right = std::cos(out) >= 0;
  DimLeaderFinish(s.text, end, raw, right, pen, set, s.radius, s.centre, s.radius);
  UndoEndStep(kUndoLabel);
}

void Hit(TRadiusState& s, const TEntRec& arc, const TVec3& q) {
  s.ent = arc;
  s.u = OntoArc(arc, Dir(s.centre, q));
  s.d = Polar(s.centre, s.u, s.radius);
  s.f = Polar(s.centre, s.u, -s.radius);
  s.h = TVec3{(s.centre.x + s.d.x) / 2, (s.centre.y + s.d.y) / 2, s.centre.z};
}

// Shift+F1 switches the fixed length of the radius line; on, it is asked.
void OwnKey(TRadiusState& s, int16_t key) {
  if (key != kKeyShiftF1) return;
  s.fixedOn = s.fixedOn ? 0 : 1;
  if (s.fixedOn) s.state = kAskLength;
}

// The steps as the shared circle steps number them.
static_assert(kDone == 0 && kPick == 1 && kEditText == 2 && kOutside == 3 && kSettings == 4);
constexpr TDimCircleSteps<TRadiusState> kCircle{3, 0, Show, Hit, OwnKey, PlaceOutside};

int16_t CmdRadiusDim(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TRadiusState> kPrompts{
      [](TRadiusState& s, void*) -> int16_t {
        s.fixedLength = 1259.84f;
        s.state = kPick;
        return Show(s);
      },
      [](TRadiusState& s) -> int16_t {
        switch (s.state) {
          case kPick: return DimCirclePick(kCircle, s);
          case kEditText:
            if (s.arg.edit.endedByKey && s.arg.edit.key == kKeyExit) {
              s.state = kPick;
            } else if (PlaceInside(s)) {
              s.state = kPick;
            } else {
              s.state = kOutside;
            }
            return Show(s);
          case kOutside: return DimCircleOutside(kCircle, s);
          case kAskLength: {
            Str255 t;
            MsgSet(t, 255, kInfoLength);
            ShortStr<255> l;
            LenToStr(l.b, s.fixedLength);
            ShowInfoText(Str255(t.str() + std::string(l.view())));
            s.state = kPick;
            return Show(s);
          }
          default: s.state = kPick; return Show(s);
        }
      },
      [](TRadiusState& s) { DragClear(); },
      [] { return !(!Dwg() || !KernelGlobals); }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterDimRadius() { RegisterCommand(kCmdDimRadius, OnHeap<CmdRadiusDim>); }
