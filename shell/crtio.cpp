// The kernel's routines on the text console.

#include "shell/crtio.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "shell/crtscreen.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/dwginfo.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"

namespace {

TKernelGlobals* G() { return KernelGlobals; }
TCrt32* C() { return CrtConsole(); }

// Box-drawing codes: top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
constexpr unsigned char kFrame[2][6] = {{218, 191, 192, 217, 196, 179}, {201, 187, 200, 188, 205, 186}};

std::string SchemeText() {
  Str255 t;
  GetMsgText(G() ? G()->CrtSchemeBase + 1918 : 1918, t, 255);
  return t.str();
}

int16_t SchemeDigit(const std::string& s, size_t pos) {
  // A missing or non-digit character gives its code minus "0", as it stands.
  const unsigned char c = pos < s.size() ? static_cast<unsigned char>(s[pos]) : ' ';
  return int16_t(int(c) - int('0'));
}

void SelectScheme(const std::string& s, uint8_t n) {
  if (!G()) return;
  CrtSetForeground(SchemeDigit(s, size_t(3 * n)));
  CrtSetBackground(SchemeDigit(s, size_t(3 * n + 1)));
  CrtSetIntensity(SchemeDigit(s, size_t(3 * n + 2)));
}

std::string Banner() {
  std::string b;
  GetResourceString(1002, b);
  return plat::CharToOem(b);
}

}  // namespace

void CrtMsg(PStr dst, int16_t n) { GetMsgText(n, dst, 255); }

int16_t CrtReadKey() {
  const int16_t k = WaitEvent();
  return k == kCrtStationEsc ? int16_t(27) : k;
}

void CrtFieldInit(TCrtEditField& f, TCrtWinRec& window, int16_t first, int16_t last, int16_t row, PStr text,
                  PCStr allowed, int16_t cursor, int16_t scroll, int16_t maxLen) {
  f.window = &window;
  f.first = first;
  f.last = last;
  f.row = row;
  f.text = text;
  f.allowed = allowed;
  f.cursor = cursor;
  f.scroll = scroll;
  f.maxLen = maxLen;
}

// ---- Visibility and start ------------------------------------------------------------------

bool CrtInit(bool withTitle, int16_t schemeBase) {
  if (!G()) return false;
  G()->CrtSchemeBase = schemeBase;
  if (G()->Monitors == 1 && C() && C()->View()) C()->View()->HideForm();
  CrtSetColorScheme(0);
  if (withTitle) CrtClearTitled();
  G()->CrtInsertMode = 0;
  G()->CrtBusyCount = 0;
  G()->CrtSpinIndex = 1;
  G()->CrtSpinDue = 0;
  if (C()) C()->SetCursorShape(0);
  return true;
}

void CrtShow(bool clearFirst) {
  if (clearFirst) CrtClearTitled();
  if (C() && C()->View()) C()->View()->ShowForm(G() && G()->Monitors == 1);
}

void CrtHide() {
  if (C() && C()->View()) C()->View()->HideForm();
  if (TKernelInputGate* gate = KernelInputGate()) gate->KeyPressed();  // lets waiting messages run
}

void CrtClearTitled() {
  if (!G()) return;
  CrtClearScreen();
  std::string b = Banner().substr(0, 80);
  b = std::string(80 - b.size(), ' ') + b;
  G()->CrtWorkLine = b;
  G()->CrtTitle = b;
  CrtSetCaption(G()->CrtTitle);
}

void CrtSetCaption(PCStr text) {
  if (!G()) return;
  std::string line(80, ' ');
  const std::string_view title = StrView(G()->CrtTitle), t = StrView(text);
  line.replace(0, std::min<size_t>(title.size(), 80), title.substr(0, 80));
  line.replace(0, std::min<size_t>(t.size(), 80), t.substr(0, 80));
  if (C() && C()->View()) C()->View()->SetCaption(line);
}

// ---- Colours ------------------------------------------------------------------------------------

void CrtSetForeground(int16_t v) {
  if (!G()) return;
  G()->CrtForeground = v;
  CrtRecomputeAttr();
}
void CrtSetBackground(int16_t v) {
  if (!G()) return;
  G()->CrtBackground = v;
  CrtRecomputeAttr();
}
void CrtSetIntensity(int16_t v) {
  if (!G()) return;
  G()->CrtIntensity = v;
  CrtRecomputeAttr();
}
void CrtAddIntensity(int16_t bits) {
  if (!G()) return;
  G()->CrtIntensity = int16_t(G()->CrtIntensity | bits);
  CrtRecomputeAttr();
}
int16_t CrtGetForeground() { return G() ? G()->CrtForeground : 0; }
int16_t CrtGetBackground() { return G() ? G()->CrtBackground : 0; }
int16_t CrtGetIntensity() { return G() ? G()->CrtIntensity : 0; }

void CrtSetColorScheme(uint8_t n) { SelectScheme(SchemeText(), n); }

void CrtPushColors() {
  if (C()) C()->PushColors();
}
void CrtPopColors() {
  if (C()) C()->PopColors();
}
void CrtDropColors() {
  if (C()) C()->DropColors();
}

void CrtHighlightOn() {
  const std::string s = SchemeText();
  CrtPushColors();
  if (!G()) return;
  const bool isTwo = G()->CrtForeground == SchemeDigit(s, 6) && G()->CrtBackground == SchemeDigit(s, 7) &&
                     G()->CrtIntensity == SchemeDigit(s, 8);
  SelectScheme(s, isTwo ? 0 : 2);
}
void CrtHighlightOff() { CrtPopColors(); }

// ---- Cursor ----------------------------------------------------------------------------------------

void CrtGotoXY(int16_t col, int16_t row) {
  if (G()) {
    G()->CrtRecCol = col;
    G()->CrtRecRow = row;
  }
  if (C()) C()->SetCursor(col, row);
}
void CrtWhereXY(int16_t& col, int16_t& row) {
  col = G() ? G()->CrtRecCol : 0;
  row = G() ? G()->CrtRecRow : 0;
}
void CrtSetCursor(int16_t col, int16_t row) {
  if (C()) C()->SetCursor(col, row);
}
void CrtCursorOff() {
  if (C()) C()->SetCursorShape(0);
}
void CrtCursorOn() {
  if (C()) C()->SetCursorShape(1);
}
void CrtCursorInsert() {
  if (C()) C()->SetCursorShape(2);
}

// ---- Cells and texts ---------------------------------------------------------------------------------

void CrtPutChar(int16_t col, int16_t row, unsigned char ch) {
  if (C()) C()->PutCharAt(col, row, ch);
}
void CrtSetChar(int16_t col, int16_t row, unsigned char ch) {
  if (C()) C()->SetChar(col, row, ch);
}
void CrtSetAttr(int16_t col, int16_t row) {
  if (C() && G()) C()->SetAttr(col, row, G()->CrtAttr);
}
void CrtGetChar(int16_t col, int16_t row, unsigned char& ch) { ch = C() ? C()->GetChar(col, row) : ' '; }
void CrtGetAttr(int16_t col, int16_t row, uint8_t& attr) { attr = C() ? C()->GetAttr(col, row) : 0; }

void CrtReadRow(int16_t col, int16_t row, PStr text, int cap) {
  if (col > kCrtCols) return;
  std::string s;
  for (int c = TCrt32::ClampCol(col); c <= kCrtCols; ++c) s += char(C() ? C()->GetChar(c, row) : ' ');
  StrFromView(text, cap, s);
}

void CrtWriteMarked(int16_t col, int16_t row, PCStr text) {
  const unsigned char marker = G() ? G()->MsgSeparator : 0;
  int marks = 0;
  for (int i = 1; i <= text[0]; ++i) {
    const unsigned char c = text[i];
    if (marker && c == marker) {
      if (++marks % 2) CrtHighlightOn();
      else CrtHighlightOff();
      continue;
    }
    CrtPutChar(int16_t(col + i - 1), row, c);
  }
}

void CrtStatusLine(PCStr text) {
  CrtPushColors();
  CrtSetColorScheme(0);
  const ShortStr<82> blanks(std::string(80, ' '));
  if (G()) G()->CrtWorkLine = blanks.view();
  CrtWriteMarked(1, 25, blanks);
  CrtWriteMarked(1, 25, text);
  CrtPopColors();
}

void CrtFillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, unsigned char ch) {
  if (C()) C()->FillRect(x1, y1, x2, y2, ch);
}

void CrtClearScreen() {
  CrtPushColors();
  CrtSetColorScheme(0);
  CrtFillRect(1, 1, 80, 2, ' ');
  if (G()) CrtSetCaption(G()->CrtTitle);
  CrtSetColorScheme(0);
  CrtFillRect(1, 24, 80, 25, ' ');
  CrtSetColorScheme(0);
  CrtFillRect(1, 2, 80, 24, ' ');
  CrtPopColors();
  CrtCursorOff();
}

void CrtDrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool dbl) {
  const unsigned char* f = kFrame[dbl ? 1 : 0];
  for (int16_t x = int16_t(x1 + 1); x <= x2 - 1; ++x) {
    CrtPutChar(x, y1, f[4]);
    CrtPutChar(x, y2, f[4]);
  }
  for (int16_t y = int16_t(y1 + 1); y <= y2 - 1; ++y) {
    CrtPutChar(x1, y, f[5]);
    CrtPutChar(x2, y, f[5]);
  }
  CrtPutChar(x1, y1, f[0]);
  CrtPutChar(x1, y2, f[2]);
  CrtPutChar(x2, y1, f[1]);
  CrtPutChar(x2, y2, f[3]);
}

void CrtDrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool dbl, uint8_t, bool clear) {
  if (clear) CrtFillRect(int16_t(x1 + 1), int16_t(y1 + 1), int16_t(x2 - 1), int16_t(y2 - 1), ' ');
  CrtDrawFrame(x1, y1, x2, y2, dbl);
}

void CrtMoveBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t dx, int16_t dy) {
  TCrt32* c = C();
  if (!c) return;
  auto move = [&](int x, int y) {
    const unsigned char ch = c->GetChar(x, y);
    const uint8_t a = c->GetAttr(x, y);
    c->SetChar(x + dx, y + dy, ch);
    c->SetAttr(x + dx, y + dy, a);
  };
  auto row = [&](int y) {
    if (dx < 0)
      for (int x = x1; x <= x2; ++x) move(x, y);
    else
      for (int x = x2; x >= x1; --x) move(x, y);
  };
  if (dy < 0)
    for (int y = y1; y <= y2; ++y) row(y);
  else
    for (int y = y2; y >= y1; --y) row(y);
}

void CrtCopyBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t tx, int16_t ty) {
  TCrt32* c = C();
  if (!c) return;
  const int w = x2 - x1, h = y2 - y1;
  if (w < 0 || h < 0) return;
  auto cell = [&](int tc, int tr) {
    if (tc < 1 || tc > kCrtCols || tr < 1 || tr > kCrtRows) return;
    const int sc = tc + x1 - tx, sr = tr + y1 - ty;
    const unsigned char ch = c->GetChar(sc, sr);
    const uint8_t a = c->GetAttr(sc, sr);
    c->SetChar(tc, tr, ch);
    c->SetAttr(tc, tr, a);
  };
  auto row = [&](int tr) {
    if (tx < x1)
      for (int tc = tx; tc <= tx + w; ++tc) cell(tc, tr);
    else
      for (int tc = tx + w; tc >= tx; --tc) cell(tc, tr);
  };
  if (ty < y1)
    for (int tr = ty; tr <= ty + h; ++tr) row(tr);
  else
    for (int tr = ty + h; tr >= ty; --tr) row(tr);
}

void CrtSaveScreen() {
  if (C()) C()->SaveScreen();
}
void CrtRestoreScreen() {
  if (C()) C()->RestoreScreen();
}
void CrtDropScreen() {
  if (C()) C()->DropScreen();
}

// ---- Console windows ---------------------------------------------------------------------------

void CrtWinInit(TCrtWinRec& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, PCStr title, uint8_t scheme,
                bool dbl, uint8_t extra) {
  w.title = StrView(title).substr(0, 80);
  w.x1 = x1, w.y1 = y1, w.x2 = x2, w.y2 = y2;
  w.scheme = scheme;
  w.dbl = dbl;
  w.extra = extra;
}

void CrtWinOpen(TCrtWinRec& w, bool fresh) {
  CrtSaveScreen();
  CrtPushColors();
  if (fresh && C())
    for (int y = 2; y <= 24; ++y)
      for (int x = 1; x <= 80; ++x) C()->SetAttr(x, y, uint8_t(C()->GetAttr(x, y) & ~0x08));
  CrtSetColorScheme(w.scheme);
  CrtDrawBox(w.x1, w.y1, w.x2, w.y2, w.dbl, w.extra, fresh);
  CrtWinDrawTitle(w);
}

void CrtWinClose(TCrtWinRec&) {
  CrtRestoreScreen();
  CrtPopColors();
}

void CrtWinRelease(TCrtWinRec&) {
  CrtDropScreen();
  CrtPopColors();
}

void CrtWinDrawTitle(TCrtWinRec& w) {
  const unsigned char h = kFrame[w.dbl ? 1 : 0][4];
  for (int16_t x = int16_t(w.x1 + 1); x <= w.x2 - 1; ++x) CrtSetChar(x, w.y1, h);
  CrtWriteMarked(int16_t((w.x1 + w.x2 - w.title.len()) / 2), w.y1, w.title);
}

void CrtWinSetTitle(TCrtWinRec& w, PCStr title) {
  w.title = StrView(title).substr(0, 80);
  CrtWinDrawTitle(w);
}
void CrtWinGetTitle(const TCrtWinRec& w, PStr title) { StrFromView(title, 80, w.title.view()); }
bool CrtWinIsDouble(const TCrtWinRec& w) { return w.dbl; }
void CrtWinGetRect(const TCrtWinRec& w, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, uint8_t& extra) {
  x1 = w.x1, y1 = w.y1, x2 = w.x2, y2 = w.y2, extra = w.extra;
}
void CrtWinSetRect(TCrtWinRec& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t extra) {
  w.x1 = x1, w.y1 = y1, w.x2 = x2, w.y2 = y2, w.extra = extra;
}
int16_t CrtWinWidth(const TCrtWinRec& w) { return int16_t(w.x2 - w.x1 + 1); }
int16_t CrtWinHeight(const TCrtWinRec& w) { return int16_t(w.y2 - w.y1 + 1); }

void CrtWinClear(TCrtWinRec& w) {
  CrtFillRect(int16_t(w.x1 + 1), int16_t(w.y1 + 1), int16_t(w.x2 - 1), int16_t(w.y2 - 1), ' ');
}

void CrtWinScroll(TCrtWinRec& w, int16_t dx, int16_t dy) {
  int16_t sx1 = int16_t(w.x1 + 1), sx2 = int16_t(w.x2 - 1), sy1 = int16_t(w.y1 + 1), sy2 = int16_t(w.y2 - 1);
  if (dx > 0) sx2 = int16_t(w.x2 - dx - 1);
  else if (dx < 0) sx1 = int16_t(w.x1 - dx + 1);
  if (dy > 0) sy2 = int16_t(w.y2 - dy - 1);
  else if (dy < 0) sy1 = int16_t(w.y1 - dy + 1);
  CrtMoveBlock(sx1, sy1, sx2, sy2, dx, dy);
}

void CrtWinMoveBlock(TCrtWinRec& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t dx, int16_t dy) {
  CrtMoveBlock(int16_t(x1 + w.x1), int16_t(y1 + w.y1), int16_t(x2 + w.x1), int16_t(y2 + w.y1), dx, dy);
}
void CrtWinPutChar(TCrtWinRec& w, int16_t col, int16_t row, unsigned char ch) {
  CrtPutChar(int16_t(col + w.x1), int16_t(row + w.y1), ch);
}
void CrtWinSetChar(TCrtWinRec& w, int16_t col, int16_t row, unsigned char ch) {
  CrtSetChar(int16_t(col + w.x1), int16_t(row + w.y1), ch);
}
void CrtWinSetAttr(TCrtWinRec& w, int16_t col, int16_t row) { CrtSetAttr(int16_t(col + w.x1), int16_t(row + w.y1)); }
void CrtWinWrite(TCrtWinRec& w, int16_t col, int16_t row, PCStr text) {
  CrtWriteMarked(int16_t(col + w.x1), int16_t(row + w.y1), text);
}
void CrtWinFillRect(TCrtWinRec& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, unsigned char ch) {
  CrtFillRect(int16_t(x1 + w.x1), int16_t(y1 + w.y1), int16_t(x2 + w.x1), int16_t(y2 + w.y1), ch);
}
void CrtWinGotoXY(TCrtWinRec& w, int16_t col, int16_t row) { CrtGotoXY(int16_t(col + w.x1), int16_t(row + w.y1)); }
void CrtWinPutCharNext(TCrtWinRec& w, int16_t& col, int16_t row, unsigned char ch) {
  CrtWinPutChar(w, col, row, ch);
  ++col;
}
void CrtWinWriteNext(TCrtWinRec& w, int16_t& col, int16_t row, PCStr text) {
  CrtWinWrite(w, col, row, text);
  col = int16_t(col + text[0]);
}

// ---- Input field ---------------------------------------------------------------------------------

void CrtFieldDrawText(TCrtEditField& f) {
  TCrtWinRec& w = *f.window;
  const int len = f.text[0];
  for (int i = 0; i < f.last - f.first; ++i) {
    const int idx = f.scroll + i;
    if (idx > len) break;
    CrtWinSetChar(w, int16_t(f.first + i), f.row, f.text[idx]);
  }
  CrtWinGotoXY(w, int16_t(f.first + f.cursor - f.scroll), f.row);
}

void CrtFieldDraw(TCrtEditField& f, bool highlighted) {
  if (highlighted) {
    CrtPushColors();
    CrtSetColorScheme(5);
  }
  CrtWinFillRect(*f.window, f.first, f.row, int16_t(f.last - 1), f.row, ' ');
  CrtFieldDrawText(f);
  if (highlighted) CrtPopColors();
}

namespace {

bool IsAllowed(PCStr allowed, int16_t key) {
  if (key < 1 || key > 255) return false;
  for (int i = 1; i <= allowed[0]; ++i)
    if (allowed[i] == key) return true;
  return false;
}

bool EndsField(int16_t key) {
  switch (key) {
    case 9: case 13: case 27: case 271: case kKeyUp: case kKeyDown: return true;
    default: return key >= kKeyF1 && key <= kKeyF10;
  }
}

void CursorShapeFromMode() {
  if (G() && G()->CrtInsertMode) CrtCursorInsert();
  else CrtCursorOn();
}

void FieldLeft(TCrtEditField& f) {
  if (f.cursor < 2) return;
  --f.cursor;
  if (f.first + f.cursor - f.scroll < f.first && f.scroll > 1) --f.scroll;
}

void FieldRight(TCrtEditField& f) {
  if (f.cursor > f.text[0] || f.cursor >= f.maxLen) return;
  ++f.cursor;
  const int col = f.first + f.cursor - f.scroll;
  if (col > f.last - 1) {
    // A field exactly as wide as its maximum length lets the cursor stand in
    // the last column instead of scrolling.
    if (!(f.last - f.first == f.maxLen && col == f.last)) ++f.scroll;
  }
}

void FieldType(TCrtEditField& f, unsigned char ch, bool& firstKey) {
  if (f.cursor > f.maxLen) return;
  PStr t = f.text;
  const bool insert = G() && G()->CrtInsertMode;
  if (insert) {
    int len = t[0];
    if (len < f.maxLen) ++len;
    for (int i = len; i > f.cursor; --i) t[i] = t[i - 1];
    t[f.cursor] = ch;
    t[0] = uint8_t(len);
  } else {
    if (f.cursor == 1 && firstKey) {
      t[0] = 0;
      firstKey = false;
    }
    t[f.cursor] = ch;
    if (f.cursor == t[0] + 1) t[0] = uint8_t(t[0] + 1);
  }
  FieldRight(f);
}

}  // namespace

int16_t CrtEditField(TCrtEditField& f) {
  bool firstKey = true;
  CrtFieldDraw(f, true);
  CrtWinGotoXY(*f.window, int16_t(f.first + f.cursor - f.scroll), f.row);
  CursorShapeFromMode();
  int16_t key = 0;
  for (;;) {
    key = CrtReadKey();
    if (key == 0) {
      key = 27;  // nothing more to read: the edit is left as cancelled
      break;
    }
    if (f.allowed[0] == 0 || EndsField(key)) break;
    switch (key) {
      case 8:
        if (f.cursor >= 2) {
          for (int i = f.cursor - 1; i < f.text[0]; ++i) f.text[i] = f.text[i + 1];
          f.text[0] = uint8_t(f.text[0] - 1);
          FieldLeft(f);
        }
        break;
      case kKeyDel:
        if (f.cursor <= f.text[0]) {
          for (int i = f.cursor; i < f.text[0]; ++i) f.text[i] = f.text[i + 1];
          f.text[0] = uint8_t(f.text[0] - 1);
        }
        break;
      case kKeyLeft: FieldLeft(f); firstKey = false; break;
      case kKeyRight: FieldRight(f); firstKey = false; break;
      case kKeyHome: f.cursor = 1; f.scroll = 1; break;
      case kKeyEnd: {
        f.cursor = int16_t(std::min<int>(f.text[0] + 1, f.maxLen));
        const int over = f.cursor - (f.last - f.first);
        f.scroll = int16_t(over > 0 ? over : 1);
        break;
      }
      case kKeyIns:
        if (G()) G()->CrtInsertMode = !G()->CrtInsertMode;
        CursorShapeFromMode();
        break;
      case 422: CrtScreenCopy(); break;
      default:
        if (IsAllowed(f.allowed, key)) FieldType(f, static_cast<unsigned char>(key), firstKey);
        break;
    }
    CrtFieldDraw(f, true);
  }
  CrtFieldDraw(f, false);
  CrtCursorOff();
  return key;
}

// ---- Busy mark ----------------------------------------------------------------------------------

void BusyMarkNest(bool on) {
  if (!G()) return;
  G()->CrtBusyCount = int16_t(G()->CrtBusyCount + (on ? 1 : -1));
  if (G()->CrtBusyCount == 0) CrtSetChar(79, 25, ' ');
}

bool BusyMarkActive() { return G() && G()->CrtBusyCount != 0; }

void BusyMarkSpin() {
  if (!G() || G()->CrtBusyCount <= 0) return;
  const int32_t now = TimeTicks();
  if (now <= G()->CrtSpinDue) return;
  G()->CrtSpinDue = now + 3;
  static constexpr unsigned char kSpin[4] = {196, 92, 179, 47};
  int16_t& i = G()->CrtSpinIndex;
  if (i < 1 || i > 4) i = 1;
  CrtSetChar(79, 25, kSpin[i - 1]);
  i = int16_t(i == 4 ? 1 : i + 1);
}

int16_t CrtReserved1(int16_t, int16_t) { return 0; }
int16_t CrtReserved2(int16_t, int16_t) { return 0; }

// ---- Screen copy ----------------------------------------------------------------------------------

namespace {
TCrtScreenPrint g_screenPrint = nullptr;
}  // namespace

void CrtSetScreenPrint(TCrtScreenPrint print) { g_screenPrint = print; }

bool CrtDumpToFile(const std::string& fileName) {
  std::string text;
  for (int r = 1; r <= kCrtRows; ++r) text += C() ? C()->RowText(r) : std::string(80, ' ');
  return plat::WriteFileAtomic(fileName, text);
}

void CrtScreenCopy() {
  const int16_t mode = G() ? G()->CrtHardcopyMode : 0;
  if (mode == 0) return;
  std::string base = std::to_string(TimeTicks());
  if (base.size() > 8) base.resize(8);
  base.resize(8, '_');
  if ((mode == 1 || mode == 3) && g_screenPrint) {
    Str255 ext;
    CrtMsg(ext, 1965);
    g_screenPrint(base + ext.str());
  }
  if (mode == 2 || mode == 3) {
    Str255 ext;
    CrtMsg(ext, 2403);
    CrtDumpToFile(base + ext.str());
  }
}
