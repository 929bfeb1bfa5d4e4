// The diameter dimension (command 303): the user picks a circle or an arc,
// edits the text (the diameter sign and the diameter), and the command
// writes the dimension line across the circle with the text in its gap at
// the centre, or, when that does not fit, a leader to a point outside with
// a shoulder, the text beside it and the centre mark. The pieces are line
// and text entities of the current layer, closed into one group.
#include <algorithm>
#include <cmath>
#include <string>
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
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"

namespace {

constexpr int16_t kMenuCircle = 57, kPromptPick = 728, kPromptText = 729, kPromptOutside = 730;
constexpr int16_t kInfoNotCircle = 731, kUndoLabel = 3304, kMsgSign = 1317;
constexpr int16_t kKeyExit = 349;

enum : int32_t { kDone = 0, kPick = 1, kEditText = 2, kOutside = 3, kSettings = 4 };

struct TDiameterState {
  int32_t state;
  unsigned char prefix[2];
  TVec3 centre, near, far;
  float radius, d;
  unsigned char text[133];
  union {
    TPointArgRec point;
    TEditStringArgs edit;
    TDimKindArgRec kind;
  } arg;
};

// The diameter sign: the character whose code message 1317 holds.
void Prefix(unsigned char out[2]) {
  Str255 t;
  MsgSet(t, 255, kMsgSign);
  int code = 0;
  try {
    code = std::stoi(std::string(t.str()));
  } catch (...) {
    code = 0;
  }
  out[0] = code > 0 && code < 256 ? 1 : 0;
  out[1] = static_cast<unsigned char>(code);
}

int16_t Show(TDiameterState& s) {
  switch (s.state) {
    case kPick:
      DimCircleMenu(kMenuCircle);
      return DimAskPoint(kPromptPick, s.arg.point);
    case kEditText: return DimAskValueText(s.text, StrView(s.prefix), 2 * s.radius, kPromptText, s.arg.edit);
    case kOutside:
      ResetFunctionKeys();
      RedrawFunctionKeys();
      return DimAskLeaderPoint(s.centre, kPromptOutside, s.arg.point);
    default: return kResultDone;
  }
}

TLineAttr Pen() { return Dwg()->pen; }

// Across the circle with the text in the gap at the centre; false when it
// does not fit (or automatic placing is off).
bool PlaceInside(TDiameterState& s) {
  const TDimSettings set = DimSettingsGet();
  LyrEndLastGroup(DwgCurLayer());
  const float tw = DimTextWidthTol(s.text, set), limit = 2 * s.radius;
  float needed = 2 * set.DimMarkSize * set.DimTextSize * set.DimArrowRatio;
  // The dimension line's cut through the text box about the centre: the
  // shorter of its crossings with the horizontal and the vertical edges.
  const float cut = DimTextBoxCut(tw, s.d, set);
  needed += cut;
  if (!(needed < limit && tw < limit && set.DimAutoTextPlace)) return false;
  const TLineAttr pen = Pen();
  UndoBeginStep();
  DimMarkLineAdd(s.near, DimPolarAt(s.centre, s.d, cut / 2), pen);
  if (set.DimMarkSize != 0) DimArrowAdd(s.near, pen, s.d, set);
  DimMarkLineAdd(DimPolarAt(s.centre, s.d, -cut / 2), s.far, pen);
  if (set.DimMarkSize != 0) DimArrowAdd(s.far, pen, float(s.d + std::numbers::pi), set);
  DwgTextAngle() = 0;
  const TVec3 at{s.centre.x - tw / 2, s.centre.y - 0.5f * std::cos(set.DimTextSlant) * set.DimTextSize * set.DimTextAspect,
                 s.centre.z};
  DimTextBuild(s.text, at, pen, set, 0, 2 * s.radius);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kUndoLabel);
  return true;
}

// A leader from the circle to the point, a shoulder unless the leader runs
// within 15 degrees of the horizontal, the text beside it, the centre mark.
void PlaceOutside(TDiameterState& s, const TVec3& p) {
  const TDimSettings set = DimSettingsGet();
  const TLineAttr pen = Pen();
  const float arrow = set.DimMarkSize * set.DimTextSize * set.DimArrowRatio;  // two arrow lengths
  UndoBeginStep();
  s.d = DimDir(s.centre, p);
  s.near = DimPolarAt(s.centre, s.d, s.radius);
  s.far = DimPolarAt(s.centre, s.d, -s.radius);
  const float l = std::max(DimDist(p, s.near), arrow);
  TVec3 e = DimPolarAt(s.near, s.d, l);
  if (2 * arrow > 2 * s.radius) {
    DimMarkLineAdd(s.near, e, pen);
    if (set.DimMarkSize != 0) DimArrowAdd(s.near, pen, float(s.d + std::numbers::pi), set);
  } else {
    DimMarkLineAdd(s.far, e, pen);
    if (set.DimMarkSize != 0) {
      DimArrowAdd(s.near, pen, s.d, set);
      DimArrowAdd(s.far, pen, float(s.d + std::numbers::pi), set);
    }
  }
  const bool right = s.near.x > s.centre.x;
  DimLeaderFinish(s.text, e, s.d, right, pen, set, 2 * s.radius, s.centre, s.radius);
  UndoEndStep(kUndoLabel);
}

// The diameter sign is read afresh for each circle picked.
void Hit(TDiameterState& s, const TEntRec&, const TVec3& q) {
  Prefix(s.prefix);
  s.d = DimDir(s.centre, q);
  s.near = DimPolarAt(s.centre, s.d, s.radius);
  s.far = DimPolarAt(s.centre, s.d, -s.radius);
}

// The steps as the shared circle steps number them.
static_assert(kDone == 0 && kPick == 1 && kEditText == 2 && kOutside == 3 && kSettings == 4);
constexpr TDimCircleSteps<TDiameterState> kCircle{2, kInfoNotCircle, Show, Hit, nullptr, PlaceOutside};

int16_t CmdDimDiameter(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TDiameterState> kPrompts{
      [](TDiameterState& s, void*) -> int16_t {
        s.state = kPick;
        return Show(s);
      },
      [](TDiameterState& s) -> int16_t {
        switch (s.state) {
          case kPick: return DimCirclePick(kCircle, s);
          case kEditText:
            if (s.arg.edit.endedByKey && s.arg.edit.key != kKeyExit) return Show(s);  // asked again
            s.state = PlaceInside(s) ? kPick : kOutside;
            return Show(s);
          case kOutside: return DimCircleOutside(kCircle, s);
          default: s.state = kPick; return Show(s);
        }
      },
      [](TDiameterState& s) {
        DragClear();
        s.state = kDone;
      },
      [] { return !(!Dwg() || !KernelGlobals); }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterDimDiameter() { RegisterCommand(kCmdDimDiameter, OnHeap<CmdDimDiameter>); }
