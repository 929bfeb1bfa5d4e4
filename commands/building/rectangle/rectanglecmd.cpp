// The rectangle (command 574): an axis-parallel rectangle from two corners,
// drawn as four lines, as two nested rectangles of lines at the wall width
// (double-line mode) or as four walls joined at their corners (double-line
// mode with the wall switch on); optionally a point mark at the centre.
//
// States: 1 first corner -> 2 opposite corner -> 1, or 3 (a point picks the
// side that gets the second pen) or 4 (a point picks the side of the second
// face) -> 1. The exit key goes back to 1 from 2, 3 and 4 and ends from 1.
// In wall mode the walls get the walls' database link (message 5857) while
// the command runs; the link settings are restored when it ends.
#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/building/rectangle/rectanglecmd.h"
#include "commands/building/walls/wallkit.h"
#include "commands/building/walls/wallsettings.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/dlines/dblinkswitch.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/walljoin.h"

namespace {

constexpr int16_t kMenuRectangle = 33;
constexpr int16_t kPromptFirst = 444, kPromptSecond = 445, kPromptPenSide = 506, kPromptFaceSide = 520;
constexpr int16_t kInfoSameCorner = 442, kInfoMarkOn = 807, kInfoMarkOff = 808;
constexpr int16_t kUndoRectangle = 3280, kKeyMarkLabel = 3602;
constexpr int16_t kSlotMark = 4, kSlotPolygon = 10, kSlotExit = 20;

struct TRectState {
  int16_t state;  // 1..4, 0 finished
  TEntRec ent;
  TVec3 c1, c2;
  float offset;
  TDbLinkSave links;
  TPointArgRec input;
  uint8_t added;
};

TDrawCmdSettings& Set() { return Dwg()->draw; }
TDoubleLineSettings& Dl() { return DoubleLineSettings(); }
bool DoubleMode() { return Dwg()->doubleLineMode == 1; }
bool WallMode() { return Dwg()->zak != 0; }
float Width() { return WallWidthCurrent(); }

// The current pen, or the second pen (its colour and line weight) when asked.
TLineAttr Pen(bool second) {
  TLineAttr p = Dwg()->pen;
  if (second && Dl().secondPen) {
    p.color = Dl().secondPenColour;
    p.width = Dl().secondPenWidth;
  }
  return p;
}
bool SecondPenFaces() { return Dl().secondPen != 0; }

void Normalise(TRectState& s) {
  if (s.c1.x > s.c2.x) std::swap(s.c1.x, s.c2.x);
  if (s.c1.y > s.c2.y) std::swap(s.c1.y, s.c2.y);
}

// The four sides of the rectangle grown by d on every side (shrunk for d < 0).
void Corners(const TRectState& s, float d, TVec3 (&c)[4]) {
  const float x1 = s.c1.x - d, y1 = s.c1.y - d, x2 = s.c2.x + d, y2 = s.c2.y + d;
  c[0] = {x1, y1, 0}, c[1] = {x2, y1, 0}, c[2] = {x2, y2, 0}, c[3] = {x1, y2, 0};
}

// Four lines along the sides, stored, or drawn as a preview only.
bool AddRect(TRectState& s, float grow, const TLineAttr& pen, bool preview) {
  TVec3 c[4];
  Corners(s, grow, c);
  const float base = KernelGlobals->CurBase, top = KernelGlobals->CurHite;
  for (int k = 0; k < 4; ++k) {
    EntInit(s.ent, 1);
    s.ent.lin.pt1 = TVec3{c[k].x, c[k].y, base};
    s.ent.lin.pt2 = TVec3{c[(k + 1) % 4].x, c[(k + 1) % 4].y, top};
    if (preview) {
      s.ent.color = pen.color;
      DrawEntXor(s.ent);
    } else if (!StoreNewEntity(s.ent, pen)) {
      return false;
    } else {
      s.added = 1;
    }
  }
  return true;
}

void CentreMark(TRectState& s) {
  if (!Set().PolyCentreMark) return;
  EntInit(s.ent, 5);
  s.ent.mrk.mrkpnt = TVec3{(s.c1.x + s.c2.x) / 2, (s.c1.y + s.c2.y) / 2, KernelGlobals->CurBase};
  if (StoreNewEntity(s.ent, Dwg()->pen)) s.added = 1;
}

void GroupEnd() { LyrEndLastGroup(DwgCurLayer()); }

// Four walls from the first corner round the rectangle, joined at their
// corners; drawn when every wall and join succeeded.
void AddWalls(TRectState& s) {
  GroupEnd();
  TVec3 c[4];
  Corners(s, 0, c);
  TEntRec w[4];
  int made = 0;
  for (; made < 4; ++made)
    if (!wallkit::WallAddNew(wallkit::WallStraightWaCo(c[made], c[(made + 1) % 4]), w[made])) break;
  bool ok = made == 4;
  for (int k = 0; ok && k < 4; ++k) {
    TEntRec& a = w[k];
    TEntRec& b = w[(k + 1) % 4];
    ok = EntGet(a, a.own) && EntGet(b, b.own);
    if (!ok) break;
    UndoNoteChanged(a);
    UndoNoteChanged(b);
    // Walls without a shared height cannot be joined: the user is told
    // which heights they have and where these are set.
    if (!wallkit::WallsShareHeight(a.wall.Bound, b.wall.Bound)) {
      wallkit::ReportNoSharedHeight(a.wall.Bound, b.wall.Bound);
      ok = false;
      break;
    }
    ok = WallJoinCorner(a, b, c[(k + 1) % 4], true) && EntUpdate(a) && EntUpdate(b);
  }
  if (made > 0) s.added = 1;
  if (ok)
    for (TEntRec& e : w)
      if (EntGet(e, e.own)) DrawEnt(e, 1, 0);
  GroupEnd();
}

// True for a point strictly inside the picked rectangle.
bool Inside(const TRectState& s, const TVec3& p) {
  return p.x > s.c1.x && p.x < s.c2.x && p.y > s.c1.y && p.y < s.c2.y;
}

void Preview(TRectState& s) { AddRect(s, 0, Pen(s.state == 4 && SecondPenFaces()), true); }

void Keys() {
  ClearFunctionKeys();
  SetToggleKeyMsg(kSlotMark, kKeyMarkLabel, Set().PolyCentreMark, true);
  SetToggleKeyMsg(kSlotPolygon, kUndoRectangle, Set().PolyRectangle, true);
  SetExitKey();
  RedrawFunctionKeys();
  ShowMenuName(kMenuRectangle);
}
void ExitKeyOnly() {
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t Show(TRectState& s) {
  int16_t result = 0;
  TDragState& d = DragState();
  switch (s.state) {
    case 1:
      Keys();
      d.DragBoxOn = 0;
      d.DragRubberLine = 0;
      PromptMsg(kPromptFirst);
      break;
    case 2:
      d.DragBase = s.c1;
      KernelGlobals->RefPoint = s.c1;
      d.DragBoxOn = 1;
      PromptMsg(kPromptSecond);
      break;
    case 3:
    case 4:
      d.DragBoxOn = 0;
      Preview(s);
      ExitKeyOnly();
      PromptMsg(s.state == 3 ? kPromptPenSide : kPromptFaceSide);
      break;
    default: return kResultDone;
  }
  CallGetPoint(0, s.input, result);
  return result;
}

// The opposite corner taken in state 2.
void SecondCorner(TRectState& s, const TVec3& p) {
  UndoBeginStep();
  if (p.x == s.c1.x && p.y == s.c1.y) {
    InfoMsg(kInfoSameCorner);
    UndoEndStep(kUndoRectangle);
    return;
  }
  s.c2 = p;
  if (WallMode() && DoubleMode()) {
    Normalise(s);
    AddWalls(s);
    s.state = 1;
  } else {
    Normalise(s);
    if (!DoubleMode()) {
      GroupEnd();
      AddRect(s, 0, Pen(false), false);
      CentreMark(s);
      GroupEnd();
      s.state = 1;
    } else if (!Dl().centred) {
      s.state = 4;
    } else if (SecondPenFaces()) {
      s.state = 3;
    } else {
      GroupEnd();
      AddRect(s, -Width() / 2, Pen(false), false);
      AddRect(s, Width() / 2, Pen(false), false);
      CentreMark(s);
      GroupEnd();
      s.state = 1;
    }
  }
  UndoEndStep(kUndoRectangle);
}

// State 3: the side of the point gets the second pen.
void PenSide(TRectState& s, const TVec3& p) {
  UndoBeginStep();
  const float e = Inside(s, p) ? Width() : -Width();
  GroupEnd();
  AddRect(s, -e / 2, Pen(true), false);
  AddRect(s, e / 2, Pen(false), false);
  CentreMark(s);
  GroupEnd();
  UndoEndStep(kUndoRectangle);
}

// State 4: the second face lies on the side of the point.
void FaceSide(TRectState& s, const TVec3& p) {
  UndoBeginStep();
  const bool second = SecondPenFaces();
  GroupEnd();
  AddRect(s, 0, Pen(second), false);
  const float e = Inside(s, p) ? Width() : -Width();
  AddRect(s, -e, Pen(second), false);
  CentreMark(s);
  GroupEnd();
  UndoEndStep(kUndoRectangle);
}

void Finish(TRectState& s) {
  DragClear();
  DbLinkSwitchRestore(s.links);
  s.links.saved = 0;
  s.state = 0;
}

int16_t CmdRectangle(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TRectState, TStatePlace::kAligned> kPrompts{
      [](TRectState& s, void*) -> int16_t {
        DbLinkSwitchSave(s.links);
        s.state = 1;
        return Show(s);
      },
      [](TRectState& s) -> int16_t {
        const bool point = s.input.resultKind == 0;
        const int16_t slot = s.input.keySlot;
        switch (s.state) {
          case 1:
            if (point) {
              s.c1 = s.input.point;
              s.state = 2;
            } else if (slot == kSlotExit) {
              s.state = 0;
            } else if (slot == kSlotMark) {
              ToggleInfoMsg(Set().PolyCentreMark, kInfoMarkOn, kInfoMarkOff);
            } else if (slot == kSlotPolygon) {
              Set().PolyRectangle ^= 1;
              s.state = 0;
            }
            break;
          case 2:
            if (point) SecondCorner(s, s.input.point);
            else if (slot == kSlotExit) s.state = 1;
            else if (slot == kSlotMark) ToggleInfoMsg(Set().PolyCentreMark, kInfoMarkOn, kInfoMarkOff);
            break;
          case 3:
          case 4:
            Preview(s);  // the preview is taken away
            if (point) {
              if (s.state == 3) PenSide(s, s.input.point);
              else FaceSide(s, s.input.point);
              s.state = 1;
            } else if (slot == kSlotExit) {
              s.state = 1;
            }
            break;
          default: break;
        }
        if (s.state == 0) {
          Finish(s);
          return kResultDone;
        }
        return Show(s);
      },
      [](TRectState& s) { Finish(s); },
      CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterRectangleCommand() { RegisterCommand(kCmdRectangle, CmdRectangle); }
