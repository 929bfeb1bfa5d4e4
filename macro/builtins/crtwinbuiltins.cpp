// Text-console built-ins on framed console windows and input fields, and
// the busy mark. A window or field is a record in macro memory, given by
// its address: each built-in reads the record, runs the console operation
// on the copy and writes the copy back, also when nothing changed.
//
// Window record (94 bytes):
//   0  title: length byte and up to 80 characters   81 spare
//   82 x1, 84 y1, 86 x2, 88 y2 (int16)
//   90 frame style (1 double, else single; read back without bit 7)
//   91 colour scheme 0..8   92 flag kept with the window   93 spare
// Field record (176 bytes):
//   0 first column, 2 end column, 4 row (int16, window-relative)
//   6 text (length byte, 80 characters, spare)   88 allowed characters
//   170 cursor, 172 scroll position, 174 maximum length (int16)
#include <algorithm>
#include <cstring>
#include <iterator>

#include "shell/crtio.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"

namespace {

constexpr int kWinSize = 94, kFieldSize = 176;
constexpr int kTextMax = 80;

int16_t Le16(const uint8_t* p) { return int16_t(p[0] | p[1] << 8); }
void PutLe16(uint8_t* p, int16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(uint16_t(v) >> 8);
}
void GetText(const uint8_t* p, PStr s) {
  const int n = std::min<int>(p[0], kTextMax);
  s[0] = uint8_t(n);
  std::memcpy(s + 1, p + 1, size_t(n));
}
void PutText(uint8_t* p, PCStr s) {
  const int n = std::min<int>(s[0], kTextMax);
  p[0] = uint8_t(n);
  std::memcpy(p + 1, s + 1, size_t(n));
}

// A window record read from macro memory, written back by Save().
struct MacroWin {
  int32_t at = 0;
  uint8_t raw[kWinSize] = {};
  TCrtWinRec w;

  explicit MacroWin(int32_t address) : at(address) {
    VmPeek(raw, at, kWinSize);
    Str255 t;
    GetText(raw, t);
    w.title = t.view();
    w.x1 = Le16(raw + 82), w.y1 = Le16(raw + 84), w.x2 = Le16(raw + 86), w.y2 = Le16(raw + 88);
    w.dbl = (raw[90] & 0x7F) == 1;
    w.scheme = raw[91];
    w.extra = raw[92];
  }
  void Save() {
    PutText(raw, Str255(w.title.view()));
    PutLe16(raw + 82, w.x1), PutLe16(raw + 84, w.y1), PutLe16(raw + 86, w.x2), PutLe16(raw + 88, w.y2);
    if (((raw[90] & 0x7F) == 1) != bool(w.dbl)) raw[90] = w.dbl ? 1 : 0;
    raw[91] = w.scheme;
    raw[92] = w.extra;
    VmPoke(raw, at, kWinSize);
  }
};

// A field record and the editor's descriptor over it. The record's words
// are held to what the text buffer has room for (maximum length at most
// 80, cursor and scroll position from 1), so no record makes the editor
// write or read outside the text.
struct MacroField {
  int32_t at = 0;
  uint8_t raw[kFieldSize] = {};
  uint8_t text[256] = {}, allowed[256] = {};
  TCrtEditField f;

  MacroField(int32_t address, TCrtWinRec& window) : at(address) {
    VmPeek(raw, at, kFieldSize);
    GetText(raw + 6, text);
    GetText(raw + 88, allowed);
    const int16_t maxLen = std::min<int16_t>(Le16(raw + 174), kTextMax);
    const auto from1 = [](int16_t v) { return int16_t(std::clamp<int>(v, 1, 255)); };
    CrtFieldInit(f, window, Le16(raw), Le16(raw + 2), Le16(raw + 4), text, allowed, from1(Le16(raw + 170)),
                 from1(Le16(raw + 172)), maxLen);
  }
  void Save() {
    PutLe16(raw, f.first), PutLe16(raw + 2, f.last), PutLe16(raw + 4, f.row);
    PutText(raw + 6, text);
    PutLe16(raw + 170, f.cursor), PutLe16(raw + 172, f.scroll);
    VmPoke(raw, at, kFieldSize);
  }
};

struct Rect {
  int16_t x1, y1, x2, y2;
};
Rect PopRect() {
  Rect r;
  r.y2 = VmPopInt16(), r.x2 = VmPopInt16(), r.y1 = VmPopInt16(), r.x1 = VmPopInt16();
  return r;
}

// C219: window, x1, y1, x2, y2, string title, scheme, style, boolean flag.
void C219(int16_t&) {
  const bool flag = VmPopBool();
  const int16_t style = VmPopInt16(), scheme = VmPopInt16();
  const TVmStrArg title = VmPopStrArg();
  const Rect r = PopRect();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinInit(m.w, r.x1, r.y1, r.x2, r.y2, title.s, uint8_t(scheme >= 1 && scheme <= 8 ? scheme : 0), style == 1,
             flag ? 1 : 0);
  m.raw[90] = style == 1 ? 1 : 0;
  m.Save();
}
// C220: window, by reference x1, y1, x2, y2, flag (char).
void C220(int16_t&) {
  const int32_t flagAt = VmPopLong();
  int32_t at4[4];
  for (int i = 3; i >= 0; --i) at4[i] = VmPopLong();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  int16_t v[4];
  uint8_t flag = 0;
  CrtWinGetRect(m.w, v[0], v[1], v[2], v[3], flag);
  for (int i = 0; i < 4; ++i) VmPokeInt(at4[i], v[i]);
  VmPokeByte(flagAt, flag);
  m.Save();
}
// C221: window, x1, y1, x2, y2, boolean flag.
void C221(int16_t&) {
  const bool flag = VmPopBool();
  const Rect r = PopRect();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinSetRect(m.w, r.x1, r.y1, r.x2, r.y2, flag ? 1 : 0);
  m.Save();
}
// C222, C223, C224: window -> integer.
int16_t StyleOf(const MacroWin& m) { return int16_t(m.raw[90] & 0x7F); }
template <int16_t (*Of)(const MacroWin&)>
void WinValue(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  const int16_t v = Of(m);
  m.Save();
  VmPushInt(v);
}
int16_t WidthOf(const MacroWin& m) { return CrtWinWidth(m.w); }
int16_t HeightOf(const MacroWin& m) { return CrtWinHeight(m.w); }
// C225: window, string title := the window's title. C226: sets it and
// redraws the top line.
void C225(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  Str255 s;
  CrtWinGetTitle(m.w, s);
  t.put(s);
  m.Save();
}
void C226(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinSetTitle(m.w, t.s);
  m.Save();
}
// C227: window, column, row.
void C227(int16_t&) {
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinGotoXY(m.w, col, row);
  m.Save();
}
// C228: window, boolean dim.
void C228(int16_t&) {
  const bool dim = VmPopBool();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinOpen(m.w, dim);
  m.Save();
}
// C229, C230, C233: window.
template <void (*Op)(TCrtWinRec&)>
void WinOp(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  Op(m.w);
  m.Save();
}
// C231: window, dx, dy.
void C231(int16_t&) {
  const int16_t dy = VmPopInt16(), dx = VmPopInt16();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinScroll(m.w, dx, dy);
  m.Save();
}
// C232: window, x1, y1, x2, y2, dx, dy.
void C232(int16_t&) {
  const int16_t dy = VmPopInt16(), dx = VmPopInt16();
  const Rect r = PopRect();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinMoveBlock(m.w, r.x1, r.y1, r.x2, r.y2, dx, dy);
  m.Save();
}
// C234, C238: window, column, row, char.
template <void (*Put)(TCrtWinRec&, int16_t, int16_t, unsigned char)>
void WinChar(int16_t&) {
  const uint8_t c = VmPopByte();
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  Put(m.w, col, row, c);
  m.Save();
}
// C235: window, column, row, string text (marked).
void C235(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinWrite(m.w, col, row, t.s);
  m.Save();
}
// C236: window, by reference column and row, char; the column moves on by 1.
void C236(int16_t&) {
  const uint8_t c = VmPopByte();
  const int32_t rowAt = VmPopLong(), colAt = VmPopLong();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  int16_t col = VmPeekInt(colAt);
  CrtWinPutCharNext(m.w, col, VmPeekInt(rowAt), c);
  VmPokeInt(colAt, col);
  m.Save();
}
// C237: window, by reference column and row, string text; the column moves
// on by the text's length.
void C237(int16_t&) {
  const TVmStrArg t = VmPopStrArg();
  const int32_t rowAt = VmPopLong(), colAt = VmPopLong();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  int16_t col = VmPeekInt(colAt);
  CrtWinWriteNext(m.w, col, VmPeekInt(rowAt), t.s);
  VmPokeInt(colAt, col);
  m.Save();
}
// C239: window, column, row.
void C239(int16_t&) {
  const int16_t row = VmPopInt16(), col = VmPopInt16();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinSetAttr(m.w, col, row);
  m.Save();
}
// C240: window, x1, y1, x2, y2, char.
void C240(int16_t&) {
  const uint8_t c = VmPopByte();
  const Rect r = PopRect();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(at);
  CrtWinFillRect(m.w, r.x1, r.y1, r.x2, r.y2, c);
  m.Save();
}

// C248: field, first, end, row, strings text and allowed, cursor, scroll,
// maximum length.
void C248(int16_t&) {
  const int16_t maxLen = VmPopInt16(), scroll = VmPopInt16(), cursor = VmPopInt16();
  const TVmStrArg allowed = VmPopStrArg(), text = VmPopStrArg();
  const int16_t row = VmPopInt16(), end = VmPopInt16(), first = VmPopInt16();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  uint8_t raw[kFieldSize] = {};
  VmPeek(raw, at, kFieldSize);
  PutLe16(raw, first), PutLe16(raw + 2, end), PutLe16(raw + 4, row);
  std::memset(raw + 6, 0, 164);
  PutText(raw + 6, text.s);
  PutText(raw + 88, allowed.s);
  PutLe16(raw + 170, cursor), PutLe16(raw + 172, scroll), PutLe16(raw + 174, maxLen);
  VmPoke(raw, at, kFieldSize);
}
// C249: window, field: the field drawn. C250: window, field -> the key that
// ended the edit.
void C249(int16_t&) {
  const int32_t fieldAt = VmPopLong(), winAt = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(winAt);
  MacroField fld(fieldAt, m.w);
  CrtFieldDraw(fld.f, false);
  fld.Save();
  m.Save();
}
void C250(int16_t&) {
  const int32_t fieldAt = VmPopLong(), winAt = VmPopLong();
  if (VmStopped()) return;
  MacroWin m(winAt);
  MacroField fld(fieldAt, m.w);
  const int16_t key = CrtEditField(fld.f);
  fld.Save();
  m.Save();
  VmPushInt(key);
}

// C241: boolean on. C242 -> boolean. C243. C244: the titled frame.
void C241(int16_t&) {
  const bool on = VmPopBool();
  if (!VmStopped()) BusyMarkNest(on);
}
void C242(int16_t&) { VmPushBool(BusyMarkActive()); }
void C243(int16_t&) { BusyMarkSpin(); }
void C244(int16_t&) { CrtClearTitled(); }

using enum VmTable;
const TVmBuiltin kConsoleWindows[] = {
    {C, 219, C219, "CrtWinInit"},
    {C, 220, C220, "CrtWinGetRect"},
    {C, 221, C221, "CrtWinSetRect"},
    {C, 222, WinValue<WidthOf>, "CrtWinWidth"},
    {C, 223, WinValue<HeightOf>, "CrtWinHeight"},
    {C, 224, WinValue<StyleOf>, "CrtWinStyle"},
    {C, 225, C225, "CrtWinGetTitle"},
    {C, 226, C226, "CrtWinSetTitle"},
    {C, 227, C227, "CrtWinGotoXY"},
    {C, 228, C228, "CrtWinOpen"},
    {C, 229, WinOp<CrtWinClose>, "CrtWinClose"},
    {C, 230, WinOp<CrtWinRelease>, "CrtWinRelease"},
    {C, 231, C231, "CrtWinScroll"},
    {C, 232, C232, "CrtWinMoveBlock"},
    {C, 233, WinOp<CrtWinClear>, "CrtWinClear"},
    {C, 234, WinChar<CrtWinPutChar>, "CrtWinPutChar"},
    {C, 235, C235, "CrtWinWrite"},
    {C, 236, C236, "CrtWinPutCharNext"},
    {C, 237, C237, "CrtWinWriteNext"},
    {C, 238, WinChar<CrtWinSetChar>, "CrtWinSetChar"},
    {C, 239, C239, "CrtWinSetAttr"},
    {C, 240, C240, "CrtWinFillRect"},
    {C, 241, C241, "BusyMarkNest"},
    {C, 242, C242, "BusyMarkActive"},
    {C, 243, C243, "BusyMarkSpin"},
    {C, 244, C244, "CrtClearTitled"},
    {C, 248, C248, "CrtFieldInit"},
    {C, 249, C249, "CrtFieldDraw"},
    {C, 250, C250, "CrtEditField"},
};

}  // namespace

void VmRegisterConsoleWindowBuiltins() { VmRegisterBuiltins(kConsoleWindows, int(std::size(kConsoleWindows))); }
