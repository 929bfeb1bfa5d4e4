// The built-ins that the dispatch units implement themselves: the macro
// value table, key and bit helpers, the break poll, screen updates and the
// state bar, the screen-area rectangles, version and monitor queries, and
// the key hand-over that ends a run.
#include <cmath>

#include "shell/fnkeys.h"
#include "shell/gdtcall.h"
#include "shell/startup.h"
#include "shell/statustexts.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/layers.h"
#include "kernel/database/records.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "macro/builtins.h"
#include "macro/machine.h"
#include "macro/vmhooks.h"

namespace {

TKernelGlobals& G() { return *KernelGlobals; }

// AMacroValueSet: long value, integer row, integer column. Stores the value in the
// macro value table (30 rows of 35); a place outside the table is refused.
void AMacroValueSet(int16_t&) {
  int16_t column = VmPopInt16(), row = VmPopInt16();
  int32_t value = VmPopLong();
  if (VmStopped()) return;
  if (row < 0 || row >= 30 || column < 0 || column >= 35) {
    VmRunError(kVmErrIndex);
    return;
  }
  G().MacroValues[row][column] = value;
}

// AFnKeyIndex: integer key -> integer. The function-key number of a key code.
void AFnKeyIndex(int16_t&) { VmPushInt(FnKeyIndex(VmPopInt16())); }

// ABitAnd, ABitOr, ABitXor: integers a, b -> a and b, a or b, a xor b.
void ABitAnd(int16_t&) { uint16_t b = VmPopWord(), a = VmPopWord(); VmPushWord(a & b); }
void ABitOr(int16_t&) { uint16_t b = VmPopWord(), a = VmPopWord(); VmPushWord(a | b); }
void ABitXor(int16_t&) { uint16_t b = VmPopWord(), a = VmPopWord(); VmPushWord(a ^ b); }

// The mask of bit `bit` as a 16-bit word (bit taken modulo 32: 16..31 give 0).
uint16_t Mask(int16_t bit) {
  int b = int(uint16_t(bit)) % 32;
  return b < 16 ? uint16_t(1u << b) : 0;
}
// ABitTest: integers value, bit -> boolean. Whether the bit is set (an empty mask answers true).
void ABitTest(int16_t&) {
  uint16_t m = Mask(VmPopInt16());
  uint16_t v = VmPopWord();
  VmPushBool((v & m) == m);
}
// ABitSet: integers value, bit -> integer. The value with the bit set.
void ABitSet(int16_t&) { uint16_t m = Mask(VmPopInt16()); uint16_t v = VmPopWord(); VmPushWord(v | m); }
// ABitClear: integers value, bit -> integer. The value with the bit cleared.
void ABitClear(int16_t&) { uint16_t m = Mask(VmPopInt16()); uint16_t v = VmPopWord(); VmPushWord(uint16_t(v & ~m)); }

// ACheckUserBreak: -> integer. Polls for a break without waiting: 1 the break key, -1
// key 339 or an event of class 32 (also one the run loop's own poll took),
// 0 nothing.
void ACheckUserBreak(int16_t&) {
  int16_t b = CheckUserBreak();
  if (b == 0 && G().VmBreakPending) b = G().VmBreakPending;
  G().VmBreakPending = 0;
  VmPushInt(b);
}

// AScreenUpdate384, AScreenUpdate320: screen updates with flags 384 and 320.
void AScreenUpdate384(int16_t&) { RequestRedraw(384); }
void AScreenUpdate320(int16_t&) { RequestRedraw(320); }
// AClearDrawingArea: clears the drawing area without drawing the entities again.
void AClearDrawingArea(int16_t&) { RedrawDrawing(false); }

// AIntToBool: integer -> boolean. Bit 0 of the integer.
void AIntToBool(int16_t&) { VmPushBool((VmPopWord() & 1) != 0); }

// ATangent: real x -> real. Tangent; a cosine of exactly 0 is run error 1539.
void ATangent(int16_t&) {
  float x = VmPopReal();
  if (VmStopped()) return;
  float c = std::cos(x);
  if (c == 0.0f) {
    VmRunError(kVmErrTangent);
    return;
  }
  VmPushReal(std::sin(x) / c);
}

// AShowLineTypeName, AShowSwitches, AShowSetName: the line type's name, the switch buttons and the active
// set's name in the state bar.
void AShowLineTypeName(int16_t&) {
  if (VmHooks().showLineTypeName) VmHooks().showLineTypeName();
}
void AShowSwitches(int16_t&) {
  if (ISwitchBarPort* p = DbSwitchBarPort()) p->ShowSwitches();
}
void AShowSetName(int16_t&) {
  if (ISwitchBarPort* p = DbSwitchBarPort()) p->ShowSetName();
}

// AIsSelectionCommand: integer command -> boolean. Whether it is one of the commands that
// work on a selection.
void AIsSelectionCommand(int16_t&) {
  int16_t c = VmPopInt16();
  VmPushBool(c == 518 || c == 533 || c == 541 || c == 542 || (c >= 545 && c <= 555) || c == 575 || c == 576);
}

// C86..C93: the command-variant word 1 (even) or 2 (odd), then commands
// 1012, 1010, 1011, 1015.
void Variant(int16_t& result, int16_t variant, int16_t command) {
  G().CmdVariant = variant;
  result = command;
}
void C86(int16_t& r) { Variant(r, 1, 1012); }
void C87(int16_t& r) { Variant(r, 2, 1012); }
void C88(int16_t& r) { Variant(r, 1, 1010); }
void C89(int16_t& r) { Variant(r, 2, 1010); }
void C90(int16_t& r) { Variant(r, 1, 1011); }
void C91(int16_t& r) { Variant(r, 2, 1011); }
void C92(int16_t& r) { Variant(r, 1, 1015); }
void C93(int16_t& r) { Variant(r, 2, 1015); }

// C177: address layer; by reference integers first, second -> boolean.
// The layer's lock level to first and 0 to second; true when the lock
// level is at least 0. A layer that cannot be read: nothing written or pushed.
void C177(int16_t&) {
  int32_t second = VmPopLong(), first = VmPopLong();
  int32_t at = VmPopLong();
  if (VmStopped()) return;
  TLyrRec l{};
  TLglAddr a = VmAddrOfLong(at);
  if (!GetLyr(a, l)) return;
  int16_t level = LyrGetLockLevel(l);
  VmPokeInt(first, level);
  VmPokeInt(second, 0);
  VmPushBool(level >= 0);
}

// C180: by reference integers width, height. The character cell in pixels.
void C180(int16_t&) {
  int32_t h = VmPopLong(), w = VmPopLong();
  if (VmStopped()) return;
  int16_t cw = 8, ch = 16;
  if (G().GraphicsReady) GdtTextResolution(0, cw, ch);
  VmPokeInt(w, cw);
  VmPokeInt(h, ch);
}

void WriteRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int32_t a4 = VmPopLong(), a3 = VmPopLong(), a2 = VmPopLong(), a1 = VmPopLong();
  if (VmStopped()) return;
  VmPokeInt(a1, x1);
  VmPokeInt(a2, y1);
  VmPokeInt(a3, x2);
  VmPokeInt(a4, y2);
}
void Area(int i) {
  const TScreenArea& s = G().ScreenAreas[i];
  WriteRect(s.x1, s.y1, s.x2, s.y2);
}
// C181, C182, C183, C185: by reference x1, y1, x2, y2. The kernel's
// screen-area rectangles.
void C181(int16_t&) { Area(0); }
void C182(int16_t&) { Area(1); }
void C183(int16_t&) { Area(2); }
void C185(int16_t&) { Area(3); }
// C184: by reference x1, y1, x2, y2. The drawing area: the graphics
// device's active rectangle while it is open, else the work window.
void C184(int16_t&) {
  int16_t x1 = 0, y1 = 0, x2 = int16_t(G().WorkWidth - 1), y2 = int16_t(G().WorkHeight - 1);
  if (G().GraphicsReady) GdtGetActiveRect(x1, y1, x2, y2);
  WriteRect(x1, y1, x2, y2);
}

// C186: real version -> boolean. Whether the program is at least that version.
void C186(int16_t&) {
  float v = VmPopReal();
  VmPushBool(ProgramVersion() >= double(v));
}
// C187, C188: -> integer. MONITORS and ASCIIMONITOR.
void C187(int16_t&) { VmPushInt(G().Monitors); }
void C188(int16_t&) { VmPushInt(G().AsciiMonitor); }

// Opcode 99: string S (with words). Puts each character into the key ring
// as its key code (255 c: key 256 + c; a last 255 puts nothing) and ends
// the run so that the kernel takes them (run state 2).
void OpKeysToKernel(int16_t&) {
  Str255 s;
  VmPopStr(s, 255);
  if (VmStopped()) return;
  for (int i = 1; i <= s.len(); ++i) {
    if (s[i] == 255) {
      if (i < s.len()) KeyBufPut(int16_t(256 + s[i + 1]));
      ++i;
      continue;
    }
    KeyBufPut(s[i]);
  }
  G().VmRunState = kVmKeysQueued;
}

// Opcodes 115, 116: no operation.
void Nop(int16_t&) {}
// Opcode 126: empties the function-key bar. Opcode 128: redraws it.
void OpClearFunctionKeys(int16_t&) { ClearFunctionKeys(); }
void OpRedrawFunctionKeys(int16_t&) { RedrawFunctionKeys(); }
// Opcode 149: the alert hook with code 4.
void OpSignalAlert(int16_t&) { SignalAlert(4); }
// Opcode 207: the current layer in the state bar. Opcode 208: the zoom step's name.
void OpShowCurrentLayer(int16_t&) { ShowCurrentLayer(); }
void OpShowZoomName(int16_t&) { ShowZoomName(); }

using enum VmTable;
const TVmBuiltin kOwn[] = {
    {A, 1, AMacroValueSet, "MacroValueSet"},     {A, 40, AFnKeyIndex, "FnKeyIndex"},      {A, 49, ABitAnd, "BitAnd"},
    {A, 50, ABitOr, "BitOr"},           {A, 51, ABitXor, "BitXor"},          {A, 52, ABitTest, "BitTest"},
    {A, 53, ABitSet, "BitSet"},          {A, 54, ABitClear, "BitClear"},        {A, 72, ACheckUserBreak, "CheckUserBreak"},
    {A, 77, AScreenUpdate384, "ScreenUpdate384"}, {A, 78, AScreenUpdate320, "ScreenUpdate320"}, {A, 79, AClearDrawingArea, "ClearDrawingArea"},
    {A, 113, AIntToBool, "IntToBool"},     {A, 117, ATangent, "Tangent"},       {A, 174, AShowLineTypeName, "ShowLineTypeName"},
    {A, 175, AShowSwitches, "ShowSwitches"},  {A, 176, AShowSetName, "ShowSetName"},   {A, 189, AIsSelectionCommand, "IsSelectionCommand"},
    {C, 86, C86, "Variant1Cmd1012"}, {C, 87, C87, "Variant2Cmd1012"}, {C, 88, C88, "Variant1Cmd1010"},
    {C, 89, C89, "Variant2Cmd1010"}, {C, 90, C90, "Variant1Cmd1011"}, {C, 91, C91, "Variant2Cmd1011"},
    {C, 92, C92, "Variant1Cmd1015"}, {C, 93, C93, "Variant2Cmd1015"}, {C, 177, C177, "LayerLockLevel"},
    {C, 180, C180, "CharCellSize"},  {C, 181, C181, "ScreenArea1"},   {C, 182, C182, "ScreenArea2"},
    {C, 183, C183, "ScreenArea3"},   {C, 184, C184, "DrawingArea"},   {C, 185, C185, "ScreenArea5"},
    {C, 186, C186, "VersionAtLeast"}, {C, 187, C187, "Monitors"},     {C, 188, C188, "AsciiMonitor"},
    {Op, 99, OpKeysToKernel, "KeysToKernel"},  {Op, 115, Nop, "Nop115"},        {Op, 116, Nop, "Nop116"},
    {Op, 126, OpClearFunctionKeys, "ClearFunctionKeys"}, {Op, 128, OpRedrawFunctionKeys, "RedrawFunctionKeys"},
    {Op, 149, OpSignalAlert, "SignalAlert"}, {Op, 207, OpShowCurrentLayer, "ShowCurrentLayer"}, {Op, 208, OpShowZoomName, "ShowZoomName"},
};

}  // namespace

void VmRegisterDispatchBuiltins() { VmRegisterBuiltins(kOwn, int(std::size(kOwn))); }
