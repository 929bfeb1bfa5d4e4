// Text-console built-ins, the console and its cells: showing and hiding
// it, colours and colour schemes, the cursor, the colour stack, single
// cells, marked texts, the caption and status line, filled rectangles,
// frames (code page 437 line characters), block moves and copies, the
// stack of saved screens, reading cells and rows back.
// Texts are in the console's code page (the drawing's OEM code page), as
// the macro holds them.
#include <iterator>

#include "shell/crtio.h"
#include "kernel/base/globals.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"

namespace {

// C190: boolean fresh. C191.
void C190(int16_t&) {
  const bool fresh = VmPopBool();
  if (!VmStopped()) CrtShow(fresh);
}
void C191(int16_t&) { CrtHide(); }

// C192..C199: colours.
template <void (*Set)(int16_t)>
void SetColour(int16_t&) {
  const int16_t v = VmPopInt16();
  if (!VmStopped()) Set(v);
}
template <int16_t (*Get)()>
void GetColour(int16_t&) { VmPushInt(Get()); }
void C199(int16_t&) {
  const int16_t n = VmPopInt16();
  if (!VmStopped()) CrtSetColorScheme(uint8_t(n >= 1 && n <= 8 ? n : 0));
}

// C200: column, row. C201: by reference column, row.
void C200(int16_t&) {
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  if (!VmStopped()) CrtGotoXY(col, row);
}
void C201(int16_t&) {
  const int32_t rowAt = VmPopLong(), colAt = VmPopLong();
  if (VmStopped()) return;
  int16_t col = 0, row = 0;
  CrtWhereXY(col, row);
  VmPokeInt(colAt, col);
  VmPokeInt(rowAt, row);
}
void C202(int16_t&) { CrtPushColors(); }
void C203(int16_t&) { CrtPopColors(); }
void C204(int16_t&) { CrtDropColors(); }

// C205, C207: column, row, char. C208: column, row.
template <void (*Put)(int16_t, int16_t, unsigned char)>
void CellChar(int16_t&) {
  const uint8_t c = VmPopByte();
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  if (!VmStopped()) Put(col, row, c);
}
void C208(int16_t&) {
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  if (!VmStopped()) CrtSetAttr(col, row);
}
// C206: column, row, string text (marked).
void C206(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  if (!VmStopped()) CrtWriteMarked(col, row, t.s);
}
// C209: string caption. C210: string status line (marked).
void C209(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  if (!VmStopped()) CrtSetCaption(t.s);
}
void C210(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  if (!VmStopped()) CrtStatusLine(t.s);
}
// C211: x1, y1, x2, y2, char. C212: the frame repainted.
void C211(int16_t&) {
  const uint8_t c = VmPopByte();
  const int16_t y2 = VmPopInt16(), x2 = VmPopInt16(), y1 = VmPopInt16(), x1 = VmPopInt16();
  if (!VmStopped()) CrtFillRect(x1, y1, x2, y2, c);
}
void C212(int16_t&) { CrtClearScreen(); }

// C213: x1, y1, x2, y2, style, ignored. C214: the same and clear.
void C213(int16_t&) {
  VmPopBool();
  const int16_t style = VmPopInt16();
  const int16_t y2 = VmPopInt16(), x2 = VmPopInt16(), y1 = VmPopInt16(), x1 = VmPopInt16();
  if (!VmStopped()) CrtDrawFrame(x1, y1, x2, y2, style == 1);
}
void C214(int16_t&) {
  const bool clear = VmPopBool();
  VmPopBool();  // no effect
  const int16_t style = VmPopInt16();
  const int16_t y2 = VmPopInt16(), x2 = VmPopInt16(), y1 = VmPopInt16(), x1 = VmPopInt16();
  if (!VmStopped()) CrtDrawBox(x1, y1, x2, y2, style == 1, 0, clear);
}
// C215: x1, y1, x2, y2, dx, dy. B108: x1, y1, x2, y2, tx, ty.
template <void (*Move)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t)>
void Block(int16_t&) {
  const int16_t b = VmPopInt16(), a = VmPopInt16();
  const int16_t y2 = VmPopInt16(), x2 = VmPopInt16(), y1 = VmPopInt16(), x1 = VmPopInt16();
  if (!VmStopped()) Move(x1, y1, x2, y2, a, b);
}
void C216(int16_t&) { CrtSaveScreen(); }
void C217(int16_t&) { CrtRestoreScreen(); }
void C218(int16_t&) { CrtDropScreen(); }
// B106, B107: column, row, by reference char.
void B106(int16_t&) {
  const int32_t at = VmPopLong();
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  if (VmStopped()) return;
  unsigned char c = ' ';
  CrtGetChar(col, row, c);
  VmPokeByte(at, c);
}
void B107(int16_t&) {
  const int32_t at = VmPopLong();
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  if (VmStopped()) return;
  uint8_t a = 0;
  CrtGetAttr(col, row, a);
  VmPokeByte(at, a);
}
// B112: column, row, string text := the row from the column to column 80.
void B112(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  if (VmStopped()) return;
  Str255 r;
  CrtReadRow(col, row, r, 255);
  t.put(r);
}
// B109: string -> 0. B138: four integers, string -> 0.
void B109(int16_t&) {
  VmPopStrArg();
  if (!VmStopped()) VmPushInt(0);
}
void B138(int16_t&) {
  VmPopStrArg();
  for (int i = 0; i < 4; ++i) VmPopInt16();
  if (!VmStopped()) VmPushInt(0);
}
void C245(int16_t&) { CrtCursorOff(); }
void C246(int16_t&) { CrtCursorOn(); }
void C247(int16_t&) { CrtCursorInsert(); }

using enum VmTable;
const TVmBuiltin kConsole[] = {
    {C, 190, C190, "CrtShow"},
    {C, 191, C191, "CrtHide"},
    {C, 192, SetColour<CrtSetForeground>, "CrtSetForeground"},
    {C, 193, GetColour<CrtGetForeground>, "CrtGetForeground"},
    {C, 194, SetColour<CrtSetBackground>, "CrtSetBackground"},
    {C, 195, GetColour<CrtGetBackground>, "CrtGetBackground"},
    {C, 196, SetColour<CrtAddIntensity>, "CrtAddIntensity"},
    {C, 197, SetColour<CrtSetIntensity>, "CrtSetIntensity"},
    {C, 198, GetColour<CrtGetIntensity>, "CrtGetIntensity"},
    {C, 199, C199, "CrtSetColorScheme"},
    {C, 200, C200, "CrtGotoXY"},
    {C, 201, C201, "CrtWhereXY"},
    {C, 202, C202, "CrtPushColors"},
    {C, 203, C203, "CrtPopColors"},
    {C, 204, C204, "CrtDropColors"},
    {C, 205, CellChar<CrtPutChar>, "CrtPutChar"},
    {C, 206, C206, "CrtWriteMarked"},
    {C, 207, CellChar<CrtSetChar>, "CrtSetChar"},
    {C, 208, C208, "CrtSetAttr"},
    {C, 209, C209, "CrtSetCaption"},
    {C, 210, C210, "CrtStatusLine"},
    {C, 211, C211, "CrtFillRect"},
    {C, 212, C212, "CrtClearScreen"},
    {C, 213, C213, "CrtDrawFrame"},
    {C, 214, C214, "CrtDrawBox"},
    {C, 215, Block<CrtMoveBlock>, "CrtMoveBlock"},
    {C, 216, C216, "CrtSaveScreen"},
    {C, 217, C217, "CrtRestoreScreen"},
    {C, 218, C218, "CrtDropScreen"},
    {C, 245, C245, "CrtCursorOff"},
    {C, 246, C246, "CrtCursorOn"},
    {C, 247, C247, "CrtCursorInsert"},
    {B, 106, B106, "CrtGetChar"},
    {B, 107, B107, "CrtGetAttr"},
    {B, 108, Block<CrtCopyBlock>, "CrtCopyBlock"},
    {B, 109, B109, "Zero109"},
    {B, 112, B112, "CrtReadRow"},
    {B, 138, B138, "Zero138"},
};

}  // namespace

void VmRegisterConsoleBuiltins() { VmRegisterBuiltins(kConsole, int(std::size(kConsole))); }
