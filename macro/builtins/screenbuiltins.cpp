// Screen, function-key, message, drag and input built-ins: thin adapters
// to the kernel's user-interface services. The function-key bar's labels
// and hints, prompts and info texts by number or as text, temporary lines
// and texts on the drawing window, screen rectangles saved and put back,
// the drag previews of the point inputs, keys put back, the pending event,
// the stack of names, waiting, the date and time, and the two input
// reference points. None of them raises a run error.
#include <cmath>
#include <cstring>
#include <iterator>

#include "shell/cmdtext.h"
#include "shell/modulemenu.h"
#include "shell/fnkeys.h"
#include "shell/gdtcall.h"
#include "shell/kernelcmds.h"
#include "shell/screenpanel.h"
#include "shell/stationcfg.h"
#include "commands/draw2d/snap/cursorfig.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/textgrid.h"
#include "kernel/database/entscan.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/plangeom.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"

namespace {

// Adapts the macro machine's stack calls to kernel functions: a handler pops its arguments, last
// pushed first, tests VmStopped once the pops are done, and only then acts, so that arguments from
// a stopped machine are not used. Results go back by a push or by a poke through an address popped
// earlier. Nothing is kept here between calls; the reference points live in the kernel globals and
// the drag state. kScreenBuiltins ties the handlers to their table and number, and
// VmRegisterScreenBuiltins hands that list to the machine.
TKernelGlobals& G() { return *KernelGlobals; }

// The first 8 characters of a text, padded with blanks.
struct TLabel8 {
  // Eight characters and a closing zero, so c can be passed on as a C string; "AB" becomes AB and
  // six blanks.
  char c[9];
  explicit TLabel8(const Str255& s) {
    std::memset(c, ' ', 8);
    c[8] = 0;
    // Copies over the blanks laid down first, and no further than the text reaches, so a short
    // text keeps its padding and a long one loses what follows its eighth character.
    std::memcpy(c, s.view().data(), std::min<size_t>(8, s.len()));
  }
};

// The point is read as soon as its address is popped, before the caller's VmStopped test, which
// therefore comes after the last point.
TVec3 PopPointVar() { return VmPeekPoint(VmPopAddr()); }

// ---- Function-key bar and messages ------------------------------------------------

void OpSetFunctionKeyLabel(int16_t&) {
  const TVmStrArg label = VmPopStrArg();
  const int16_t slot = VmPopInt16();
  if (VmStopped()) return;
  SetFunctionKeyLabel(slot, TLabel8(label.s).c);
  // The slot's hint is replaced along with its label, so a macro that wants its own hint must call
  // ASetFunctionKeyHint after this, not before.
  SetFunctionKeyHint(slot, Str255(""));
  FunctionKeysSetByModule();
}
void ASetToggleKeyLabel(int16_t&) {
  const bool on = VmPopBool();
  const TVmStrArg label = VmPopStrArg();
  const int16_t slot = VmPopInt16();
  if (VmStopped()) return;
  SetToggleKeyLabel(slot, TLabel8(label.s).c, on);
  FunctionKeysSetByModule();
}
// Touches the hint alone, and so does not call FunctionKeysSetByModule as the handlers that set a
// key do.
void ASetFunctionKeyHint(int16_t&) {
  const TVmStrArg hint = VmPopStrArg();
  const int16_t slot = VmPopInt16();
  if (!VmStopped()) SetFunctionKeyHint(slot, hint.s);
}
void ASetMenuKeyLabel(int16_t&) {
  // Declarators run left to right, so menu takes the top of the stack and slot the value below it.
  // Pops written as arguments of one call would have no fixed order.
  const int16_t menu = VmPopInt16(), slot = VmPopInt16();
  if (VmStopped()) return;
  SetMenuKeyLabel(slot, menu);
  FunctionKeysSetByModule();
}
void ASetMenuToggleKey(int16_t&) {
  const bool on = VmPopBool();
  const int16_t menu = VmPopInt16(), slot = VmPopInt16();
  if (VmStopped()) return;
  SetMenuToggleKey(slot, menu, on);
  FunctionKeysSetByModule();
}
// AFunctionKeyCaption: the slot's caption, or the variable written back as it was.
void AFunctionKeyCaption(int16_t&) {
  const TVmStrArg s = VmPopStrArg();
  const int16_t slot = VmPopInt16();
  if (VmStopped()) return;
  // The test also guards the array: slot is the index as it stands, so elements 1 to 20 are read,
  // and 0 or 21 takes the other branch.
  if (slot >= 1 && slot <= 20) s.put(FnKeyBar().slot[slot].label);
  else s.put(s.s);
}
void AShowMenuName(int16_t&) {
  const int16_t menu = VmPopInt16();
  if (!VmStopped()) ShowMenuName(menu);
}
void OpShowMenuNameText(int16_t&) {
  const TVmStrArg name = VmPopStrArg();
  // Padded or cut to eight characters, so "ABC" goes on with five blanks behind it.
  if (!VmStopped()) ShowMenuNameText(Str255(TLabel8(name.s).c));
}
// The kernel function is a template argument, so one body serves both message built-ins; another
// can join if it takes a single int16_t and returns nothing.
template <void (*Show)(int16_t)>
void ByNumber(int16_t&) {
  const int16_t n = VmPopInt16();
  if (!VmStopped()) Show(n);
}
void OpShowPromptText(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  if (!VmStopped()) ShowPromptText(t.s);
}
void OpShowInfoText(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  if (VmStopped()) return;
  // An empty text is not shown as such: it brings up the ready state instead.
  if (t.s.empty()) ShowInfoReady();
  else ShowInfoText(t.s);
}
void ASetGaugeUsedColour(int16_t&) {
  const bool on = VmPopBool();
  if (!VmStopped()) SetGaugeUsedColour(on);
}

// ---- Drawing on the window ---------------------------------------------------------

void ADrawCursorMark(int16_t&) {
  const TVec3 p = PopPointVar();
  if (!VmStopped()) DrawCursorMark(p);
}
void ADrawScreenLine(int16_t&) {
  // The macro pushes x1, y1, x2, y2, colour, mode; the pops run backwards through that list.
  const int16_t mode = VmPopInt16(), colour = VmPopInt16();
  const float y2 = VmPopReal(), x2 = VmPopReal(), y1 = VmPopReal(), x1 = VmPopReal();
  if (!VmStopped()) DrawScreenLine(colour, mode, x1, y1, x2, y2);
}
// ADrawScreenPolygon: the lines start..n of the polygon (from 1), closed back to start.
void ADrawScreenPolygon(int16_t&) {
  const int16_t mode = VmPopInt16(), colour = VmPopInt16();
  const int32_t polyAt = VmPopAddr();
  const bool closed = VmPopBool();
  const int16_t n = VmPopInt16(), start = VmPopInt16();
  if (VmStopped()) return;
  TVec3 poly[36];
  VmPeekPolygon(polyAt, poly);
  // Clamped to the 36 points poly holds: start 0 and n 50 become 1 and 36. The explicit <int> is
  // needed because int16_t and int would not deduce one type.
  const int first = std::max<int>(start, 1), last = std::min<int>(n, 36);
  // Catches an empty range, such as n = 0, before an index is formed from it.
  if (first > last) return;
  // Takes point numbers counted from 1 and shifts them to array indexes.
  auto line = [&](int a, int b) {
    DrawScreenLine(colour, mode, poly[a - 1].x, poly[a - 1].y, poly[b - 1].x, poly[b - 1].y);
  };
  for (int i = first; i < last; ++i) line(i, i + 1);
  // With start 1 and n 4 the loop draws 1-2, 2-3 and 3-4, and this adds 4-1. A single point has no
  // line to close.
  if (closed && first != last) line(last, first);
}
void ATextAt(int16_t&) {
  const bool normal = VmPopBool();
  // Still has to be popped: without it colour would take the spare word and each argument below
  // would shift by one.
  VmPopInt16();  // spare
  const int16_t colour = VmPopInt16(), row = VmPopInt16(), col = VmPopInt16();
  const TVmStrArg t = VmPopStrArg();
  if (!VmStopped()) TextAt(t.s, col, row, colour, normal);
}
void OpWorldToScreen(int16_t&) {
  const int32_t syAt = VmPopAddr(), sxAt = VmPopAddr();
  const float y = VmPopReal(), x = VmPopReal();
  if (VmStopped()) return;
  float sx = 0, sy = 0;
  WorldToScreen(x, y, sx, sy);
  // Rounded to the nearest pixel, halves away from zero: 10.5 is stored as 11 and -2.5 as -3.
  VmPokeInt(sxAt, int16_t(std::lround(sx)));
  VmPokeInt(syAt, int16_t(std::lround(sy)));
}
void APixelLength(int16_t&) { VmPushReal(PixelSize()); }
void OpGraphicsCloseMain(int16_t&) { GraphicsCloseMain(); }
void OpGraphicsOpenMain(int16_t&) { GraphicsOpenMain(); }
// B174, B175: the rectangle's pixels saved and put back (-1 without a screen).
template <bool save>
void ScreenRect(int16_t&) {
  VmPopAddr();  // the buffer variable: read and written back unchanged
  const int16_t y2 = VmPopInt16(), x2 = VmPopInt16(), y1 = VmPopInt16(), x1 = VmPopInt16();
  if (VmStopped()) return;
  // This answer stands when PanelServices has no function for the direction asked.
  int16_t r = -1;
  // A rectangle without width or height does not reach the panel: x1 = x2 = 40 answers -2 when
  // saving and -1 when restoring. Only equality is tested, so corners in reverse order are passed
  // on as given.
  if (x1 == x2 || y1 == y2) r = save ? -2 : -1;
  else if (auto f = save ? PanelServices().saveRect : PanelServices().restoreRect) r = f(x1, y1, x2, y2);
  VmPushInt(r);
}

// ---- Drag previews -----------------------------------------------------------------

void ADragTwoLines(int16_t&) {
  const int16_t colour = VmPopInt16();
  const bool negate = VmPopBool();
  // The second point was pushed last, so it must be popped first or the two lines swap their
  // points.
  const TVec3 p2 = PopPointVar(), p1 = PopPointVar();
  if (!VmStopped()) DragTwoLines(p1, p2, negate, colour);
}
// Shared by the two circle previews that start from one point; they differ only in the kernel
// function given as Drag. The macro pushes the point, withLine, negate and colour.
template <void (*Drag)(const TVec3&, bool, bool, int16_t)>
void DragAbout(int16_t&) {
  const int16_t colour = VmPopInt16();
  const bool negate = VmPopBool(), withLine = VmPopBool();
  const TVec3 p = PopPointVar();
  if (!VmStopped()) Drag(p, withLine, negate, colour);
}
void ADragCircle3P(int16_t&) {
  const int16_t colour = VmPopInt16();
  const bool negate = VmPopBool(), withLine = VmPopBool();
  const TVec3 p2 = PopPointVar(), p1 = PopPointVar();
  if (!VmStopped()) DragCircle3P(p1, p2, withLine, negate, colour);
}
void ADragRect(int16_t&) {
  const int16_t colour = VmPopInt16();
  const TVec3 c2 = PopPointVar(), c1 = PopPointVar(), ref = PopPointVar();
  if (!VmStopped()) DragRect(ref, c1, c2, colour);
}
void ADragPolyline(int16_t&) {
  const int16_t colour = VmPopInt16();
  const bool negate = VmPopBool(), closed = VmPopBool();
  const TVec3 ref = PopPointVar();
  const int16_t last = VmPopInt16(), first = VmPopInt16();
  const int32_t polyAt = VmPopAddr();
  if (VmStopped()) return;
  TVec3 poly[36];
  VmPeekPolygon(polyAt, poly);
  // The range is counted from 1 and kept within the 36 points of poly, so first 0 and last 40
  // become 1 and 36.
  DragPolyline(poly, std::max<int16_t>(first, 1), std::min<int16_t>(last, 36), ref, closed, negate, colour);
}
void ADragPolylineRotated(int16_t&) {
  const int16_t colour = VmPopInt16();
  const bool withLine = VmPopBool(), negate = VmPopBool(), closed = VmPopBool();
  // Pushed as centre, offset, base, which is not the order of the call below, where base comes
  // before offset.
  const TVec3 base = PopPointVar(), offset = PopPointVar(), centre = PopPointVar();
  const int16_t last = VmPopInt16(), first = VmPopInt16();
  const int32_t polyAt = VmPopAddr();
  if (VmStopped()) return;
  TVec3 poly[36];
  VmPeekPolygon(polyAt, poly);
  // The 0.0f is fixed here; macros have no argument for it, and ADragScanRotate passes the same.
  DragPolylineRotated(poly, std::max<int16_t>(first, 1), std::min<int16_t>(last, 36), centre, base, 0.0f, offset,
                      closed, negate, withLine, colour);
}
void ADragRotatedRect(int16_t&) {
  const int16_t colour = VmPopInt16();
  const bool negate = VmPopBool();
  const float beyond = VmPopReal(), behind = VmPopReal(), right = VmPopReal(), left = VmPopReal();
  const TVec3 base = PopPointVar();
  if (!VmStopped()) DragRotatedRect(base, left, right, behind, beyond, negate, colour);
}
void ADragScanMove(int16_t&) {
  const TVec3 base = PopPointVar();
  const int32_t scanAt = VmPopAddr();
  if (VmStopped()) return;
  TEntScan scan;
  // The scan is read into a local copy, which is not written back to the macro's record. If it
  // cannot be read there is no preview, and the macro is not told.
  if (VmPeekScan(scan, scanAt)) DragScanMove(scan, base);
}
void ADragScanRotate(int16_t&) {
  const TVec3 base = PopPointVar(), offset = PopPointVar(), centre = PopPointVar();
  const int32_t scanAt = VmPopAddr();
  if (VmStopped()) return;
  TEntScan scan;
  if (VmPeekScan(scan, scanAt)) DragScanRotate(scan, centre, base, 0.0f, offset);
}

// ---- Keys, events, names and timing --------------------------------------------------

void OpKeyAvailable(int16_t&) { VmPushBool(KeyAvailable()); }
void B73(int16_t&) {
  const int16_t key = VmPopInt16();
  if (!VmStopped()) KeyBufUnget(key);
}
void ASetPendingEvent(int16_t&) {
  const int16_t value = VmPopInt16(), kind = VmPopInt16();
  if (!VmStopped()) SetPendingEvent(kind, value);
}
void AGetPendingEvent(int16_t&) {
  const int32_t valueAt = VmPopAddr(), kindAt = VmPopAddr();
  if (VmStopped()) return;
  // Start at 0 so that both variables receive a defined value even if GetPendingEvent sets
  // neither.
  int16_t kind = 0, value = 0;
  GetPendingEvent(kind, value);
  VmPokeInt(kindAt, kind);
  VmPokeInt(valueAt, value);
}
void B70(int16_t&) { NameStackClear(); }
void B71(int16_t&) {
  const TVmStrArg name = VmPopStrArg();
  // Cut to eight characters but, unlike TLabel8, not padded: "AB" stays two characters long.
  if (!VmStopped()) NameStackPush(name.s.view().substr(0, 8));
}
void B72(int16_t&) {
  const TVmStrArg name = VmPopStrArg();
  if (VmStopped()) return;
  Str255 top;
  // Comes after the VmStopped test, so a stopped machine does not cost the stack a name. The text
  // name arrived with is not used; only its address and capacity matter here.
  NameStackPop(top, 255);
  name.put(top);
}
// Opcode 148: t ticks of the old clock (18.2 ms each).
void OpDelay(int16_t&) {
  const float t = VmPopReal();
  // t = 10 waits for 182 and t = 0.02 rounds to 0. Zero, negative and NaN values fail the t > 0
  // test and call nothing.
  if (!VmStopped() && t > 0) Delay(int32_t(std::lround(double(t) * 18.2)));
}
void AGetDateTimeParts(int16_t&) {
  int32_t at[7];
  // Filled from the back because the hundredths' address is on top; at[0] then belongs to the
  // year.
  for (int i = 6; i >= 0; --i) at[i] = VmPopAddr();
  if (VmStopped()) return;
  TDateTimeParts t{};
  GetDateTimeParts(t);
  // The order must match the addresses in at, since the loop below pairs them by index alone.
  const int16_t v[7] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths};
  for (int i = 0; i < 7; ++i) VmPokeInt(at[i], v[i]);
}

// ---- Input reference points ----------------------------------------------------------

void ASetLastPoint(int16_t&) {
  const TVec3 p = PopPointVar();
  if (VmStopped()) return;
  G().RefPoint = p;
  // Set together with the point, so kernel code that tests the flag finds the macro's point valid.
  G().RefPointValid = 1;
}
void AGetLastPoint(int16_t&) {
  const int32_t at = VmPopAddr();
  // Hands back whatever the globals hold, without consulting RefPointValid.
  if (!VmStopped()) VmPokePoint(at, G().RefPoint);
}
void ASetRubberBase(int16_t&) {
  const TVec3 p = PopPointVar();
  // Unlike the last point, this one has no flag set beside it.
  if (!VmStopped()) DragState().DragBase = p;
}
void AGetRubberBase(int16_t&) {
  const int32_t at = VmPopAddr();
  if (!VmStopped()) VmPokePoint(at, DragState().DragBase);
}

// ---- Without effect ------------------------------------------------------------------

void Nothing(int16_t&) {}
// For opcodes without effect that still carry two longs: they must leave the stack, or the next
// built-in would pop them as its own arguments.
void TwoLongs(int16_t&) {
  VmPopLong();
  VmPopLong();
}
// Opcode 141: a record whose first words are "MA" "CR" is answered with 1
// in its third word; any other record gets 0.
constexpr uint16_t kAskFirst = 0x414D, kAskSecond = 0x5243, kAnswer = 1;
void OpAnswerRecord(int16_t&) {
  const int32_t at = VmPopAddr();
  if (VmStopped()) return;
  uint8_t rec[40];
  // All 40 bytes must be readable; otherwise the record is left as it was, with no answer written.
  if (!VmPeek(rec, at, 40)) return;
  // The words are stored low byte first: 'M' (0x4D) then 'A' (0x41) gives 0x414D. Assembling them
  // by hand keeps the result independent of the host's byte order.
  const uint16_t a = uint16_t(rec[0] | rec[1] << 8), b = uint16_t(rec[2] | rec[3] << 8);
  const uint16_t answer = a == kAskFirst && b == kAskSecond ? kAnswer : 0;
  rec[4] = uint8_t(answer & 0xFF);
  rec[5] = uint8_t(answer >> 8);
  // The whole record goes back, though only bytes 4 and 5 have changed.
  VmPoke(rec, at, 40);
}

using enum VmTable;
// Table and number together identify an entry: 173 is ShowMenuNameText under Op and
// GetPendingEvent under A. A handler is reachable from macros only through a row here.
constexpr TVmBuiltin kScreenBuiltins[] = {
    {Op, 127, OpSetFunctionKeyLabel, "SetFunctionKeyLabel"},  {A, 5, ASetToggleKeyLabel, "SetToggleKeyLabel"},
    {A, 180, ASetFunctionKeyHint, "SetFunctionKeyHint"},     {A, 4, ASetMenuKeyLabel, "SetMenuKeyLabel"},
    {A, 6, ASetMenuToggleKey, "SetMenuToggleKey"},           {A, 241, AFunctionKeyCaption, "FunctionKeyCaption"},
    {A, 7, AShowMenuName, "ShowMenuName"},               {Op, 173, OpShowMenuNameText, "ShowMenuNameText"},
    {A, 9, ByNumber<PromptMsg>, "PromptMsg"}, {Op, 97, OpShowPromptText, "ShowPromptText"},
    {A, 8, ByNumber<InfoMsg>, "InfoMsg"},     {Op, 98, OpShowInfoText, "ShowInfoText"},
    {A, 76, ASetGaugeUsedColour, "SetGaugeUsedColour"},       {A, 55, ADrawCursorMark, "DrawCursorMark"},
    {A, 159, ADrawScreenLine, "DrawScreenLine"},         {A, 190, ADrawScreenPolygon, "DrawScreenPolygon"},
    {A, 80, ATextAt, "TextAt"},                   {Op, 147, OpWorldToScreen, "WorldToScreen"},
    {A, 153, APixelLength, "PixelLength"},            {Op, 132, OpGraphicsCloseMain, "GraphicsCloseMain"},
    {Op, 133, OpGraphicsOpenMain, "GraphicsOpenMain"},     {B, 174, ScreenRect<true>, "ScreenSaveRect"},
    {B, 175, ScreenRect<false>, "ScreenRestoreRect"},
    {A, 186, ADragTwoLines, "DragTwoLines"},           {A, 191, DragAbout<DragCircleDiam>, "DragCircleDiam"},
    {A, 192, DragAbout<DragCircleCentre>, "DragCircleCentre"},
    {A, 193, ADragCircle3P, "DragCircle3P"},           {A, 165, ADragRect, "DragRect"},
    {A, 194, ADragPolyline, "DragPolyline"},           {A, 195, ADragPolylineRotated, "DragPolylineRotated"},
    {A, 217, ADragRotatedRect, "DragRotatedRect"},        {A, 166, ADragScanMove, "DragScanMove"},
    {A, 168, ADragScanRotate, "DragScanRotate"},         {Op, 146, OpKeyAvailable, "KeyAvailable"},
    {B, 73, B73, "KeyBufUnget"},              {A, 172, ASetPendingEvent, "SetPendingEvent"},
    {A, 173, AGetPendingEvent, "GetPendingEvent"},        {B, 70, B70, "NameStackClear"},
    {B, 71, B71, "NameStackPush"},            {B, 72, B72, "NameStackPop"},
    {Op, 148, OpDelay, "Delay"},                {A, 239, AGetDateTimeParts, "GetDateTimeParts"},
    {A, 15, ASetLastPoint, "SetLastPoint"},             {A, 16, AGetLastPoint, "GetLastPoint"},
    {A, 17, ASetRubberBase, "SetRubberBase"},            {A, 18, AGetRubberBase, "GetRubberBase"},
    {Op, 135, Nothing, "Nop135"},             {Op, 136, Nothing, "Nop136"},
    {Op, 137, Nothing, "Nop137"},             {Op, 139, Nothing, "Nop139"},
    {Op, 142, Nothing, "Nop142"},             {Op, 143, Nothing, "Nop143"},
    {Op, 144, Nothing, "Nop144"},             {Op, 145, Nothing, "Nop145"},
    {Op, 184, Nothing, "Nop184"},             {A, 19, Nothing, "NopA19"},
    {A, 162, Nothing, "NopA162"},             {A, 163, Nothing, "NopA163"},
    {A, 164, Nothing, "NopA164"},             {A, 167, Nothing, "NopA167"},
    {A, 185, Nothing, "NopA185"},             {A, 245, Nothing, "NopA245"},
    {Op, 138, TwoLongs, "Nop138"},            {Op, 140, TwoLongs, "Nop140"},
    {Op, 141, OpAnswerRecord, "AnswerRecord"},
};

}  // namespace

// The count is taken from the array, so a new row needs no other change.
void VmRegisterScreenBuiltins() { VmRegisterBuiltins(kScreenBuiltins, int(std::size(kScreenBuiltins))); }
