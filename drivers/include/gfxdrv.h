#pragma once
// Entries of the screen graphics driver libgfxdrv.so, as the drawing program
// and the display list bind them by name. Coordinates are pixels of the
// active area with y growing upwards; colours are indices of the driver's
// 272-entry palette. Every entry works on the current slot (SETDRIVERNUM)
// and does nothing when that slot has no driver context (GINIT).

#include <cstdint>

#include "platform/gdi/gdi.h"

// Drawing-mode bits (SETDRAWMODE).
enum : int32_t { DRAW_TO_WINDOW = 1, DRAW_TO_MEMORY = 2, DRAW_COUNTED = 4 };

extern "C" {

// ---- slots, contexts and drawing modes ----
int32_t SETDRIVERNUM(int32_t n);  // n - 1
int32_t GETDRIVERNUM(void);
void GINIT(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* err, uint8_t* flag);
void GCLOSE(void);
void SETININAME(const char* path);
void SETDRAWMODE(int32_t mode);
void SETDC2SCR(void);
void SETDC2MEM(void);
gdi::HDC SETDC2PRN(gdi::HDC dc);
void CPYMEM2SCR(void);
void CPYSCR2MEM(void);
void BEGINDRAW(void);
void ENDDRAW(void);
void SETACTRECT(void);
void CREATECLIPRECT(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void SETCLIPRECT(void);
void RESETCLIPRECT(void);
void INITGDT(void);
void BLITBITS(void);
int16_t FINDGDT(void);

// ---- primitives ----
void LN(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// count lines of four coordinates each (x1, y1, x2, y2 at xy + 4 i), drawn
// as LN would draw them one after the other (the same pixels, the same flush
// rule), each run of one colour in one batch; colours[i] is line i's colour,
// or every line takes `colour` when colours is nil.
void LINES(int32_t count, const int16_t* xy, const int16_t* colours, int32_t colour);
void HLN(int32_t x1, int32_t x2, int32_t y, int32_t colour);
void DOT(int32_t x, int32_t y, int32_t colour);
void BOX(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void BAR(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// Even-odd fill of all contours; the caller's points are left unchanged.
void POLYGN(int32_t contours, const int32_t* counts, const int32_t* points, int32_t colour, int32_t);
void SDRWMODE(int32_t m);  // 1 exclusive-or, else copy
void QDRWMODE(int32_t* m);

// ---- text ----
void TXT(int32_t x, int32_t y, const char* text, int32_t textColour, int32_t backColour,
         int32_t opaque, int32_t fontChoice);
void TXTW(int32_t x, int32_t y, const char16_t* text, int32_t textColour, int32_t backColour,
          int32_t opaque);
void GETTEXTEXTENTW(const char16_t* text, int32_t* size);  // width, height
void STXT(int32_t);
void SETWINDOWSFONT(int32_t height, int32_t width, int32_t escapement, int32_t weight, int32_t italic,
                    int32_t underline, int32_t strikeOut, int32_t charSet, int32_t pitchAndFamily,
                    const char* faceName);
void QTXTRES(int32_t, int32_t* width, int32_t* height);

// ---- bitmaps ----
void GETBITS(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t* buffer);
void PUTBITS(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t* data);
void CALCBITS(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* n);
int32_t STRETCHBITBLT(int32_t direction, int32_t xd, int32_t yd, int32_t wd, int32_t hd, gdi::HDC dc,
                      int32_t xs, int32_t ys, int32_t ws, int32_t hs, uint32_t rop);
void QPGRES(int32_t, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);

// ---- palette ----
void QPALCAP(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e);
void SPALRGB(int32_t index, int32_t red, int32_t green, int32_t blue);
void QPALRGB(int32_t index, int32_t* red, int32_t* green, int32_t* blue);
void REALIZEPAL(void);
void UPDATECOL(void);

// ---- cursors ----
void CHCUR(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
void ARROWCUR(int32_t, int32_t, int32_t);
void RMCHCUR(void);
void RMARROWCUR(void);

// ---- entries of the driver interface that only show a message ----
void GPORT(void);
void GADDR(void);
void QPALIDX(int32_t* out);
void QPGN(int32_t* out);
void QPGCAP(int32_t* out);
void PGSAVE(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e);
void CPYBITS(void);
void PUTPIX(void);
void PGREST(void);
void QTXTN(int32_t* out);
void HLNDTH(void);
void DEFDTH(void);
void QPOLYGNCAP(void);
void BOXCUR(void);
void RMBOXCUR(void);
void LNCUR(void);
void RMLNCUR(void);

// Entry types for binding by name.
typedef int32_t (*PFN_SETDRIVERNUM)(int32_t);
typedef void (*PFN_LN)(int32_t, int32_t, int32_t, int32_t, int32_t);
typedef void (*PFN_LINES)(int32_t, const int16_t*, const int16_t*, int32_t);
typedef void (*PFN_POLYGN)(int32_t, const int32_t*, const int32_t*, int32_t, int32_t);
typedef void (*PFN_BEGINDRAW)(void);
typedef void (*PFN_ENDDRAW)(void);
typedef void (*PFN_CREATECLIPRECT)(int32_t, int32_t, int32_t, int32_t);
}
