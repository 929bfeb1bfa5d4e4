#pragma once
// The kernel's routines on the text console (crtscreen.h): characters and
// marked texts, colours and colour schemes, saved screens and colours,
// framed console windows, block moves, one-line input fields, the busy
// spinner, showing and hiding the console. They all act on CrtConsole();
// without one they do nothing (readers give blanks).
//
// Positions are columns 1..80 and rows 1..25; the cell access clamps them.
// Texts are short strings in the console's code page (the OEM code page).
// Colour scheme n is the three digits at 3n + 1 .. 3n + 3 of message
// (scheme base + 1918): foreground, background, intensity.

#include <cstdint>

#include "kernel/base/shortstr.h"

// A console window: caller-owned, nothing allocated. Window-relative
// positions add x1 to a column and y1 to a row, so column 1, row 1 is the
// first cell inside the frame.
struct TCrtWinRec {
  ShortStr<80> title;
  int16_t x1 = 1, y1 = 1, x2 = 80, y2 = 25;
  uint8_t dbl = 0;     // double frame
  uint8_t scheme = 0;  // colour scheme the window is drawn in
  uint8_t extra = 0;   // stored and returned; drawing does not use it
};

// One input field (caller-owned).
struct TCrtEditField {
  int16_t first = 1;  // window-relative column where the text starts
  int16_t last = 2;   // column just after the text area
  int16_t row = 1;    // window-relative row
  PStr text = nullptr;            // the text, changed in place (capacity >= maxLen)
  PCStr allowed = nullptr;        // characters that may be typed; empty: read one key
  TCrtWinRec* window = nullptr;
  int16_t cursor = 1;  // 1-based position of the next character
  int16_t scroll = 1;  // first character shown
  int16_t maxLen = 1;  // the text never grows beyond this
};

void CrtFieldInit(TCrtEditField& f, TCrtWinRec& window, int16_t first, int16_t last, int16_t row, PStr text,
                  PCStr allowed, int16_t cursor, int16_t scroll, int16_t maxLen);

// ---- Visibility and start ----
bool CrtInit(bool withTitle, int16_t schemeBase);
void CrtShow(bool clearFirst);
void CrtHide();
void CrtClearTitled();
void CrtSetCaption(PCStr text);

// ---- Colours ----
void CrtSetForeground(int16_t v);
void CrtSetBackground(int16_t v);
void CrtSetIntensity(int16_t v);
void CrtAddIntensity(int16_t bits);
int16_t CrtGetForeground();
int16_t CrtGetBackground();
int16_t CrtGetIntensity();
void CrtSetColorScheme(uint8_t n);
void CrtPushColors();
void CrtPopColors();
void CrtDropColors();
void CrtHighlightOn();
void CrtHighlightOff();

// ---- Cursor ----
void CrtGotoXY(int16_t col, int16_t row);
void CrtWhereXY(int16_t& col, int16_t& row);
void CrtSetCursor(int16_t col, int16_t row);
void CrtCursorOff();
void CrtCursorOn();
void CrtCursorInsert();

// ---- Cells and texts ----
void CrtPutChar(int16_t col, int16_t row, unsigned char ch);
void CrtSetChar(int16_t col, int16_t row, unsigned char ch);
void CrtSetAttr(int16_t col, int16_t row);
void CrtGetChar(int16_t col, int16_t row, unsigned char& ch);
void CrtGetAttr(int16_t col, int16_t row, uint8_t& attr);
void CrtReadRow(int16_t col, int16_t row, PStr text, int cap);
void CrtWriteMarked(int16_t col, int16_t row, PCStr text);
void CrtStatusLine(PCStr text);
void CrtFillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, unsigned char ch);
void CrtClearScreen();
void CrtDrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool dbl);
void CrtDrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool dbl, uint8_t extra, bool clear);
void CrtMoveBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t dx, int16_t dy);
void CrtCopyBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t tx, int16_t ty);
void CrtSaveScreen();
void CrtRestoreScreen();
void CrtDropScreen();

// ---- Console windows ----
void CrtWinInit(TCrtWinRec& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, PCStr title, uint8_t scheme,
                bool dbl, uint8_t extra);
void CrtWinOpen(TCrtWinRec& w, bool fresh);
void CrtWinClose(TCrtWinRec& w);
void CrtWinRelease(TCrtWinRec& w);
void CrtWinDrawTitle(TCrtWinRec& w);
void CrtWinSetTitle(TCrtWinRec& w, PCStr title);
void CrtWinGetTitle(const TCrtWinRec& w, PStr title);  // capacity 80
bool CrtWinIsDouble(const TCrtWinRec& w);
void CrtWinGetRect(const TCrtWinRec& w, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, uint8_t& extra);
void CrtWinSetRect(TCrtWinRec& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t extra);
int16_t CrtWinWidth(const TCrtWinRec& w);
int16_t CrtWinHeight(const TCrtWinRec& w);
void CrtWinClear(TCrtWinRec& w);
void CrtWinScroll(TCrtWinRec& w, int16_t dx, int16_t dy);
void CrtWinMoveBlock(TCrtWinRec& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t dx, int16_t dy);
void CrtWinPutChar(TCrtWinRec& w, int16_t col, int16_t row, unsigned char ch);
void CrtWinSetChar(TCrtWinRec& w, int16_t col, int16_t row, unsigned char ch);
void CrtWinSetAttr(TCrtWinRec& w, int16_t col, int16_t row);
void CrtWinWrite(TCrtWinRec& w, int16_t col, int16_t row, PCStr text);
void CrtWinFillRect(TCrtWinRec& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, unsigned char ch);
void CrtWinGotoXY(TCrtWinRec& w, int16_t col, int16_t row);
void CrtWinPutCharNext(TCrtWinRec& w, int16_t& col, int16_t row, unsigned char ch);
void CrtWinWriteNext(TCrtWinRec& w, int16_t& col, int16_t row, PCStr text);

// ---- Input field, busy mark ----
// Edits the field until an ending key and gives that key (keys read with
// WaitEvent; a 0 from it, no key left to read, ends the edit as Esc).
int16_t CrtEditField(TCrtEditField& f);
void CrtFieldDraw(TCrtEditField& f, bool highlighted);
void CrtFieldDrawText(TCrtEditField& f);
void BusyMarkNest(bool on);
bool BusyMarkActive();
void BusyMarkSpin();
// The two reserved entries the macro language offers: 0.
int16_t CrtReserved1(int16_t a, int16_t b);
int16_t CrtReserved2(int16_t a, int16_t b);

// Key 422 (console screen copy): the base name is the time tick as decimal
// text made 8 characters long with "_"; with the hardcopy mode 1 or 3 the
// screen goes to the base name and the text of message 1965 through the
// screen print hook (none: no picture), with 2 or 3 the console's rows to
// the base name and the text of message 2403, both in the current folder.
void CrtScreenCopy();
// The screen print hook: writes the whole screen into the named file.
using TCrtScreenPrint = void (*)(const std::string& fileName);
void CrtSetScreenPrint(TCrtScreenPrint print);
// The console's 25 rows of 80 characters written into a new file, row after
// row, without line ends (2,000 bytes); false when it cannot be written.
bool CrtDumpToFile(const std::string& fileName);
// The next key for a console dialog (WaitEvent): the station's key
// conversion may give Esc as the global break key 553; in the console it is
// the dialogs' Esc (27).
constexpr int16_t kCrtStationEsc = 553;
int16_t CrtReadKey();
// The text of message n (short string, capacity 255).
void CrtMsg(PStr dst, int16_t n);
