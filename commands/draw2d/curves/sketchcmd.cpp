// The freehand sketch (command 550): after a start click every cursor
// position becomes a vertex of a temporary vertex chain in the drawing
// file, drawn as it grows (drag mode 52); the second click turns the chain
// into 2D lines, 3D lines or one polyline, optionally closed.
//
// A vertex is added only on a draw pass of the preview and only when the
// cursor moved away from the last vertex, so the chain holds no duplicate
// points and the output no zero-length lines. Leaving the command while
// sketching takes the sketch off the screen and frees the chain.
#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int16_t kDragSketch = 52;
constexpr int16_t kPromptStart = 62, kPromptSketch = 63, kPromptConvert = 64;
constexpr int16_t kInfo2D = 1821, kInfo3D = 1822, kUndoSketch = 3252;
// The count's Czech forms after 1 and 2 to 4 (1821 and 1822 hold the others).
constexpr int16_t kInfo2DOne = 8975, kInfo2DFew = 8976, kInfo3DOne = 8977, kInfo3DFew = 8978;

// The chain being sketched (one sketch at a time).
struct TSketchChain {
  TLglAddr first, last;
  TVec3 lastPoint;
  bool active;
};
TSketchChain gChain{kNilAddr, kNilAddr, {}, false};

struct TSketchState {
  int32_t state;  // 1 start point, 2 sketching, 3 after a global key
  uint8_t closing;
  int16_t pendingKey;
  int16_t escapeArg;
  TPointArgRec input;
  TEscapeArgRec escape;
};

TDrawCmdSettings& Set() { return Dwg()->draw; }
float Base() { return KernelGlobals->CurBase; }
float Top() { return KernelGlobals->CurHite; }

bool AddVertex(const TVec3& p) {
  TPolyvertRec v{};
  PolyvertInit(v);
  v.kind = kVertStraight;
  v.bulge = 0;
  v.point = TVec3{p.x, p.y, Base()};
  if (!PolyvertAddTo(v, gChain.first, gChain.last, CurDwgFile())) return false;
  gChain.lastPoint = v.point;
  return true;
}

// The chain as a polyline record at the working heights.
TEntRec ChainPolyline(bool closed) {
  TEntRec e{};
  EntInit(e, 25);
  e.pln.firstVert = gChain.first;
  e.pln.lastVert = gChain.last;
  e.pln.pclos = closed ? 1 : 0;
  e.pln.base = Base();
  e.pln.hite = Top();
  return e;
}

// The chain as a polyline entity: mode 1 draws it, 0 takes it away.
void SketchDrawChain(int16_t mode, bool closed) {
  if (IsNil(gChain.first)) return;
  TEntRec e = ChainPolyline(closed);
  DrawEntPlain(e, mode);
}

void FreeChain() {
  if (!IsNil(gChain.first)) PolyvertDeleteAll(CurDwgFile(), gChain.first, gChain.last);
  SetNil(gChain.first);
  SetNil(gChain.last);
  gChain.active = false;
}

bool DragSketchStart(const TVec3& start) {
  SetNil(gChain.first);
  SetNil(gChain.last);
  if (!AddVertex(start)) return false;
  gChain.active = true;
  DragState().DragMode = kDragSketch;
  return true;
}

// Drag mode 52: the next vertex at the cursor, drawn at once; only on the
// draw pass and only when the cursor moved.
void DragSketch(const TVec3& cursor, uint8_t draw) {
  if (!draw || !gChain.active || IsNil(gChain.last)) return;
  const TVec3 from = gChain.lastPoint;
  if (std::fabs(cursor.x - from.x) < 1e-6f && std::fabs(cursor.y - from.y) < 1e-6f) return;
  if (!AddVertex(cursor)) return;
  TEntRec e{};
  EntInit(e, 1);
  e.lin.pt1 = from;
  e.lin.pt2 = gChain.lastPoint;
  // Drawn as part of the drawing, not as a figure of the cursor: it stays
  // when the cursor moves on.
  DrawEntPlain(e, 1);
}

bool StoreSketchLine(const TVec3& a, const TVec3& b, int16_t kind) {
  TEntRec e{};
  EntInit(e, kind);
  e.lin.pt1 = a;
  e.lin.pt2 = b;
  return StoreNewEntity(e, Dwg()->pen);
}

int PointCount() { return IsNil(gChain.first) ? 0 : PolyvertCount(gChain.first); }

void SketchToLines(bool closed, bool threeD) {
  SketchDrawChain(0, closed);
  LyrEndLastGroup(DwgCurLayer());
  int32_t count = 0;
  TPolyvertRec firstV{}, lastV{};
  const bool several = PointCount() >= 2;
  if (closed && several && PolyvertGetFrom(firstV, gChain.first, gChain.first, CurDwgFile()) &&
      PolyvertGetFrom(lastV, gChain.last, gChain.first, CurDwgFile())) {
    const TVec3 a{lastV.point.x, lastV.point.y, Base()};
    const TVec3 b{firstV.point.x, firstV.point.y, threeD ? Base() : Top()};
    if (StoreSketchLine(a, b, threeD ? 8 : 1)) ++count;
  }
  TLglAddr at = gChain.first;
  while (!IsNil(at)) {
    TPolyvertRec v{};
    if (!PolyvertGetFrom(v, at, gChain.first, CurDwgFile())) break;
    const TLglAddr next = v.next;
    TEntRec line{};
    const bool hasNext = !IsNil(next);
    if (hasNext) PolyvertToEnt(v, line);
    PolyvertDelete(v, gChain.first, gChain.last);
    if (hasNext) {
      TVec3 a = line.lin.pt1, b = line.lin.pt2;
      b.z = threeD ? a.z : Top();
      if (StoreSketchLine(a, b, threeD ? 8 : 1)) ++count;
    }
    at = next;
  }
  FreeChain();
  LyrEndLastGroup(DwgCurLayer());
  Str255 t;
  MsgClear(t, 255);
  MsgAddInt(t, 255, count);
  if (threeD)
    MsgAddPlural(t, 255, count, kInfo3DOne, kInfo3DFew, kInfo3D);
  else
    MsgAddPlural(t, 255, count, kInfo2DOne, kInfo2DFew, kInfo2D);
  ShowInfoText(t);
}

void SketchToPolyline(bool closed) {
  SketchDrawChain(0, closed);
  if (PointCount() < 2) {  // a single point makes no polyline
    FreeChain();
    return;
  }
  LyrEndLastGroup(DwgCurLayer());
  TEntRec e = ChainPolyline(closed);
  if (StoreNewEntity(e, Dwg()->pen)) {
    // The chain is the polyline's own now.
    SetNil(gChain.first);
    SetNil(gChain.last);
    gChain.active = false;
  } else {
    FreeChain();
  }
  LyrEndLastGroup(DwgCurLayer());
}

void SketchFinish(TSketchState& s) {
  DragClear();
  gChain.active = false;
  UndoBeginStep();
  switch (Set().SketchOutput) {
    case 1: PromptMsg(kPromptConvert); SketchToLines(s.closing, true); break;
    case 2: SketchToPolyline(s.closing); break;
    default: PromptMsg(kPromptConvert); SketchToLines(s.closing, false); break;
  }
  UndoEndStep(kUndoSketch);
}

bool IsViewChangeCode(int16_t key) {
  return (key >= kKeyHome && key <= kKeyDel) || (key >= 384 && key <= 390);
}

void Keys(const TSketchState& s) {
  ClearFunctionKeys();
  if (s.state == 1) {
    const int16_t k = Set().SketchOutput;
    SetToggleKeyMsg(1, 3749, k == 0, true);
    SetToggleKeyMsg(2, 3750, k == 1, true);
    SetToggleKeyMsg(3, 3751, k == 2, true);
    SetToggleKeyMsg(5, 4275, s.closing, true);
  }
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t Show(TSketchState& s) {
  int16_t result = 0;
  switch (s.state) {
    case 1:
    case 2:
      Keys(s);
      PromptMsg(s.state == 1 ? kPromptStart : kPromptSketch);
      CallGetPoint(0, s.input, result);
      if (s.state == 2) s.input.defaultMode = 0;
      return result;
    case 3:
      CallGlobalEscape(s.pendingKey, s.escape, result);
      return result;
    default: return kResultDone;
  }
}

int16_t CmdSketch(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSketchState, TStatePlace::kAligned> kFrame{
      [](TSketchState& s, void*) -> int16_t {
        s.closing = 0;
        s.state = 1;
        return Show(s);
      },
      [](TSketchState& s) -> int16_t {
        const bool key = s.input.resultKind != 0;
        const int16_t code = s.input.keyCode;
        switch (s.state) {
          case 1:
            if (!key) {
              if (DragSketchStart(s.input.point)) s.state = 2;
            } else if (code >= kKeyF1 && code <= kKeyF1 + 2) {
              Set().SketchOutput = int16_t(code - kKeyF1);
            } else if (code == kKeyF1 + 4) {
              s.closing = s.closing ? 0 : 1;
            } else if (code == kKeyShiftF10) {
              return kResultDone;
            }
            break;
          case 2:
            if (!key || code == kKeyShiftF10) {
              SketchFinish(s);
              s.state = 1;
            } else {
              DragClear();
              s.pendingKey = code;
              s.state = 3;
            }
            break;
          case 3:
            if (IsViewChangeCode(s.pendingKey)) SketchDrawChain(1, false);
            gChain.active = true;
            DragState().DragMode = kDragSketch;
            s.state = 2;
            break;
          default: return kResultDone;
        }
        return Show(s);
      },
      [](TSketchState& s) {
        if (s.state == 2 || s.state == 3) {
          DragClear();
          SketchDrawChain(0, false);
          FreeChain();
        }
        s.state = 0;
      },
      CmdDrawingOpen};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

}  // namespace

void RegisterSketchCommand() {
  RegisterCurveCommand(kCmdSketch, CmdSketch);
  DragPreviewSetRoutine(kDragSketch, DragSketch);
}
