// Macro sub-commands of the 3D families: 2030 the hidden-line output of a
// scan (command 1034), 2048 its shaded picture (command 1074), 2031 the arc
// input of the 3D commands (1037) and 2042 the point-list input (1058).
// Each pops its arguments on entry, asks for the command once, and when it
// returns writes the answers and pushes its status; a break writes and
// pushes nothing.

#include <utility>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/heapframe.h"
#include "shell/libstubs.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/views.h"
#include "macro/builtins/images.h"
#include "macro/machine.h"
#include "macro/subcmds.h"

namespace {

// The four are rows of the command frame (shell/cmdframe.h): entering
// starts from a cleared state and pops (nothing is asked when popping
// stopped the machine), a step after the command answers, leaving ends.
template <class S, void (*Pop)(S&)>
void EnterCleared(S& s) {
  s = S{};
  s.state = 1;
  Pop(s);
  if (VmStopped()) s.state = 0;
}
template <class S, void (*Answer)(S&)>
bool StepAnswer(S& s) {
  if (s.state == 1) Answer(s);
  return true;
}

// The view of the call becomes the working view, without a redraw.
void ApplyView(int32_t at) {
  TViewRec v{};
  VmPeekView(at, v);
  ViewApply(v, false);
}

// ---- 2030: scan S, layer L, view V, to-layer b, draw-hidden a ----------------------------

struct THiddenState {
  int16_t state;
  TEntScan scan;
  TLglAddr layer;
  uint8_t toLayer, drawHidden;
  TScanCopyArgRec rec;
};

void HiddenPop(THiddenState& s) {
  s.drawHidden = VmPopBool() ? 1 : 0;
  s.toLayer = VmPopBool() ? 1 : 0;
  const int32_t view = VmPopLong();
  s.layer = VmPopLgl();
  const int32_t scan = VmPopLong();
  if (VmStopped()) return;
  VmPeekScan(s.scan, scan);
  ApplyView(view);
  // Without output to a layer the command gets none, whatever L is.
  if (!s.toLayer) s.layer = kNilAddr;
}
void HiddenAnswer(THiddenState& s) { VmPushBool(s.rec.finished != 0); }
void HiddenAsk(THiddenState& s, int16_t& result) {
  KernelGlobals->HidMacroRun = 1;  // the run clears it again
  CallCmd1034(CurDwgFile(), s.scan, s.toLayer, s.drawHidden, s.rec, result);
  s.rec.layer = s.layer;
}

// ---- 2048: scan S, layer (not used), view V, i1, i2, a, b, c, text T ----------------------

struct TShadeState {
  int16_t state;
  TEntScan scan;
  int16_t w1, w2;
  uint8_t b1, b2, b3;
  Str255 text;
  TScanOptionsArgRec rec;
};

void ShadePop(TShadeState& s) {
  VmPopStrAddr(s.text, 255);
  s.b3 = VmPopBool() ? 1 : 0;
  s.b2 = VmPopBool() ? 1 : 0;
  s.b1 = VmPopBool() ? 1 : 0;
  s.w2 = VmPopInt16();
  s.w1 = VmPopInt16();
  const int32_t view = VmPopLong();
  VmPopLong();
  const int32_t scan = VmPopLong();
  if (VmStopped()) return;
  VmPeekScan(s.scan, scan);
  ApplyView(view);
}
void ShadeAnswer(TShadeState& s) { VmPushBool(s.rec.done != 0); }
void ShadeAsk(TShadeState& s, int16_t& result) {
  CallCmd1074(CurDwgFile(), s.scan, s.w1, s.w2, s.b1, s.b2, s.b3, s.text, s.rec, result);
}

// ---- 2031: text S, var byte F, var point P, var reals R1..R3, key ------------------------

struct TArcState {
  int16_t state;
  int32_t flagAt, pointAt, r1At, r2At, r3At, keyAt;
  uint8_t flag;
  TArcInputArgRec rec;
};

void ArcPop(TArcState& s) {
  s.keyAt = VmPopLong();
  s.r3At = VmPopLong();
  s.r2At = VmPopLong();
  s.r1At = VmPopLong();
  s.pointAt = VmPopLong();
  s.flagAt = VmPopLong();
  VmPopStr(s.rec.promptText, 255);
  if (VmStopped()) return;
  s.flag = VmPeekByte(s.flagAt);
}
void ArcAnswer(TArcState& s) {
  const bool byKey = s.rec.resultKind == 2;
  VmPokeInt(s.keyAt, s.rec.key);
  VmPushBool(byKey);
  VmPokeByte(s.flagAt, s.flag);
  if (byKey) return;
  VmPokePoint(s.pointAt, s.rec.centre);
  VmPokeReal(s.r1At, s.rec.radius);
  VmPokeReal(s.r2At, s.rec.startAngle);
  VmPokeReal(s.r3At, s.rec.endAngle);
}
void ArcAsk(TArcState& s, int16_t& result) {
  CallCmd1037(s.rec, result);
  s.rec.promptTail = 0;
  s.rec.firstUse = &s.flag;
}

// ---- 2042: text S, var byte F, var polygon G, var integer N, key -------------------------

struct TPointListState {
  int16_t state;
  int32_t flagAt, polygonAt, countAt, keyAt;
  uint8_t flag;
  Str255 text;
  TPointListArgRec rec;
};

void ListPop(TPointListState& s) {
  s.keyAt = VmPopLong();
  s.countAt = VmPopLong();
  s.polygonAt = VmPopLong();
  s.flagAt = VmPopLong();
  VmPopStr(s.text, 255);
  if (VmStopped()) return;
  s.flag = VmPeekByte(s.flagAt);
}
void ListAnswer(TPointListState& s) {
  const bool byKey = s.rec.result == 2;
  VmPokeInt(s.keyAt, s.rec.key);
  VmPushBool(byKey);
  VmPokeByte(s.flagAt, s.flag);
  // The points entered so far are written even when a key ended the list.
  const int16_t n = s.rec.count < 0 ? 0 : s.rec.count > 36 ? 36 : s.rec.count;
  VmPokePolygon(s.polygonAt, s.rec.points);
  VmPokeInt(s.countAt, n);
}
void ListAsk(TPointListState& s, int16_t& result) { CallGetPointList(&s.flag, 0, s.text, s.rec, result); }

constexpr TCmdFrame<THiddenState> kHiddenLines{2030, "hidden-line output of a scan",
                                               EnterCleared<THiddenState, HiddenPop>,
                                               StepAnswer<THiddenState, HiddenAnswer>, HiddenAsk};
constexpr TCmdFrame<TShadeState> kShadedPicture{2048, "shaded picture of a scan", EnterCleared<TShadeState, ShadePop>,
                                                StepAnswer<TShadeState, ShadeAnswer>, ShadeAsk};
constexpr TCmdFrame<TArcState> kArcInput{2031, "arc input of the 3D commands", EnterCleared<TArcState, ArcPop>,
                                         StepAnswer<TArcState, ArcAnswer>, ArcAsk};
constexpr TCmdFrame<TPointListState> kPointList{2042, "point-list input", EnterCleared<TPointListState, ListPop>,
                                                StepAnswer<TPointListState, ListAnswer>, ListAsk};

}  // namespace

void VmRegisterScan3DSubCommands() {
  for (const auto& [number, handler] : {std::pair<int16_t, TCmdHandler>{kHiddenLines.number, OnHeap<CmdFrameHandler<kHiddenLines>>},
                                         {kShadedPicture.number, OnHeap<CmdFrameHandler<kShadedPicture>>},
                                         {kArcInput.number, OnHeap<CmdFrameHandler<kArcInput>>},
                                         {kPointList.number, OnHeap<CmdFrameHandler<kPointList>>}})
    VmRegisterSubCommand(number, handler);
}
