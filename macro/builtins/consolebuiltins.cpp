// Text-console built-ins, the console and its cells: showing and hiding
// it, colours and colour schemes, the cursor, the colour stack, single
// cells, marked texts, the caption and status line, filled rectangles.
// Texts are in the console's code page (the drawing's OEM code page), as
// the macro holds them.
#include <iterator>

#include "app/shell/crtio.h"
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
};

}  // namespace

void VmRegisterConsoleBuiltins() { VmRegisterBuiltins(kConsole, int(std::size(kConsole))); }
