#pragma once
// Drawing layer: windows with a backing image, device contexts, pens,
// brushes, palettes, regions, fonts, bitmaps and cursors, in the shape the
// device drivers expect of the system's drawing interface. Handles are
// opaque pointers owned by this library (one instance per process: it is a
// shared library). Free of toolkit types; the toolkit stays inside gdi.cpp.
//
// Devices are true-colour: a pixel holds 0x00RRGGBB. Palette-index colours
// (PALETTEINDEX(n)) take the colour of entry n of the palette selected into
// the device context when they are drawn.
//
// Pixel rules of width-1 pens: a line runs from the current position to the
// end point and leaves out the end point. Fills (rectangles, polygons, bars)
// cover the pixels whose centres lie inside the figure; Rectangle(l, t, r, b)
// covers columns l..r-1 and rows t..b-1 with its outline inside them.
// Raster operations (SetROP2) act on the pixels of the image, so exclusive-or
// drawn twice restores the image.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

struct Window;
struct Dc;
struct Object;  // pens, brushes, fonts, bitmaps, regions, palettes
struct Cursor;

using HWND = Window*;
using HDC = Dc*;
using HGDIOBJ = Object*;
using HPEN = Object*;
using HBRUSH = Object*;
using HFONT = Object*;
using HBITMAP = Object*;
using HRGN = Object*;
using HPALETTE = Object*;
using HCURSOR = Cursor*;
using COLORREF = uint32_t;

struct RECT { int32_t left, top, right, bottom; };
struct POINT { int32_t x, y; };
struct SIZE { int32_t cx, cy; };

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr COLORREF PALETTEINDEX(uint16_t i) { return 0x01000000u | i; }
constexpr uint8_t GetRValue(COLORREF c) { return uint8_t(c); }
constexpr uint8_t GetGValue(COLORREF c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(COLORREF c) { return uint8_t(c >> 16); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// ---- application -------------------------------------------------------
// Makes sure the toolkit's application object exists (without a window
// system when none is configured); every call below does it when needed.
void EnsureApplication();
// The desktop rectangle: the primary screen, or SetDesktopSize's value, or
// 1920 x 1080 without a screen.
RECT DesktopRect();
void SetDesktopSize(int32_t width, int32_t height);

// ---- windows -------------------------------------------------------------
// A window is a client rectangle with a backing image that its widget shows.
// Without a widget it is headless (tests, off-screen drawing).
HWND CreateWindow(const std::string& title, int32_t width, int32_t height);
void DestroyWindow(HWND w);
bool IsWindow(HWND w);
// Resizes the client area; the picture is kept where it still fits.
void SetWindowSize(HWND w, int32_t width, int32_t height);
bool GetClientRect(HWND w, RECT* r);  // 0, 0, width, height
std::string GetWindowText(HWND w);
// Marks the window for repainting; the update callback is told.
void InvalidateRect(HWND w);
using UpdateProc = void (*)(HWND w, void* context);
void SetUpdateProc(HWND w, UpdateProc proc, void* context);
// True when something was drawn into the window since the last call.
bool TakeWindowDirty(HWND w);
// The window's backing pixel (0x00RRGGBB), CLR_INVALID outside.
COLORREF WindowPixel(HWND w, int32_t x, int32_t y);

// ---- cursors -------------------------------------------------------------
enum CursorId : int32_t { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515 };
HCURSOR LoadCursor(int32_t id);  // shared system cursors, never freed
int32_t CursorShape(HCURSOR c);  // its id; 0 for none
// Sets the mouse cursor (nullptr: none) and returns the previous one.
HCURSOR SetCursor(HCURSOR c);
HCURSOR GetCursor();
// The cursor the window shows when the program sets none (its class cursor).
void SetClassCursor(HWND w, HCURSOR c);
HCURSOR GetClassCursor(HWND w);

// ---- device contexts -------------------------------------------------------
HDC GetDC(HWND w);  // nullptr: the whole screen
int32_t ReleaseDC(HWND w, HDC dc);  // 1 when released
HDC CreateCompatibleDC(HDC dc);  // memory DC; holds a 1 x 1 bitmap until one is selected
bool DeleteDC(HDC dc);
// A DC over a toolkit painter (QPainter*) that someone else keeps active,
// such as the printer of a print job. Drawing goes through the painter in
// device pixels; raster operations other than copy are not available there.
HDC CreatePainterDC(void* painter);
// An information DC for a printer queue ("" default): capabilities only.
// nullptr when the queue does not exist.
// pdf: the built-in PDF printer instead of a queue. Paper size codes: 1
// Letter, 3 Tabloid, 5 Legal, 8 A3, 9 A4, 11 A5, 66 A2, 256 user size (length
// and width in tenths of a millimetre); orientation 1 portrait, 2 landscape.
struct PrinterSetup {
  std::string queue;
  bool pdf = false;
  int32_t paperSize = 9, orientation = 1, paperLength = 0, paperWidth = 0;
};
HDC CreatePrinterIC(const PrinterSetup& setup);
// Paper of a size code in millimetres (portrait); false for unknown codes.
bool PaperSizeMm(int32_t code, double* width, double* height);
bool IsPrinterDC(HDC dc);

enum DeviceCap : int32_t {
  HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
  NUMCOLORS = 24, RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104,
  NUMRESERVED = 106, COLORRES = 108, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111,
  PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113,
};
int32_t GetDeviceCaps(HDC dc, int32_t index);

// The image a DC draws into: width and height (0 when it has none).
SIZE DcImageSize(HDC dc);
COLORREF GetPixel(HDC dc, int32_t x, int32_t y);
COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF c);

// ---- objects ---------------------------------------------------------------
enum PenStyle : int32_t { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };
enum StockObject : int32_t { WHITE_BRUSH = 0, BLACK_BRUSH = 4, NULL_BRUSH = 5, WHITE_PEN = 6,
                             BLACK_PEN = 7, NULL_PEN = 8 };
HPEN CreatePen(int32_t style, int32_t width, COLORREF c);
HBRUSH CreateSolidBrush(COLORREF c);
HGDIOBJ GetStockObject(int32_t which);  // never deleted
// Selects a pen, brush, font or bitmap (memory DC) and returns the one it
// replaces; nullptr on a wrong kind.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
// Frees an object; objects selected somewhere stay until deselected
// (false then, as the system answers); stock objects are never freed.
bool DeleteObject(HGDIOBJ obj);

HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height);
SIZE GetBitmapSize(HBITMAP b);
// Bitmap pixels: rows top-down, 0x00RRGGBB each.
bool GetBitmapPixels(HBITMAP b, std::vector<uint32_t>* pixels);
HBITMAP CreateBitmapFromPixels(int32_t width, int32_t height, const uint32_t* pixels);

// ---- palettes ---------------------------------------------------------------
struct PALETTEENTRY { uint8_t peRed, peGreen, peBlue, peFlags; };
enum PaletteFlags : uint8_t { PC_RESERVED = 1, PC_EXPLICIT = 2, PC_NOCOLLAPSE = 4 };
HPALETTE CreatePalette(uint16_t version, uint16_t count, const PALETTEENTRY* entries);
uint32_t SetPaletteEntries(HPALETTE p, uint32_t start, uint32_t count, const PALETTEENTRY* e);
uint32_t GetPaletteEntries(HPALETTE p, uint32_t start, uint32_t count, PALETTEENTRY* e);
uint32_t GetNearestPaletteIndex(HPALETTE p, COLORREF c);
HPALETTE SelectPalette(HDC dc, HPALETTE p, bool background);
// Realises the DC's palette; true-colour devices change no system entries: 0.
uint32_t RealizePalette(HDC dc);
uint32_t GetSystemPaletteEntries(HDC dc, uint32_t start, uint32_t count, PALETTEENTRY* e);
bool UpdateColors(HDC dc);

// ---- regions and clipping -----------------------------------------------------
HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
enum FillMode : int32_t { ALTERNATE = 1, WINDING = 2 };
HRGN CreatePolygonRgn(const POINT* pts, int32_t count, int32_t mode);
enum CombineMode : int32_t { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum RegionKind : int32_t { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
int32_t CombineRgn(HRGN dst, HRGN a, HRGN b, int32_t mode);
bool GetRgnBox(HRGN r, RECT* box);
bool PtInRegion(HRGN r, int32_t x, int32_t y);
// Copies the region into the DC's clip (nullptr: no clip).
int32_t SelectClipRgn(HDC dc, HRGN r);
// A new region holding the DC's clip, nullptr when it has none.
HRGN GetClipRgnCopy(HDC dc);
bool FillRgn(HDC dc, HRGN r, HBRUSH b);

// ---- drawing state ---------------------------------------------------------------
enum Rop2 : int32_t { R2_BLACK = 1, R2_NOTMERGEPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MASKPENNOT,
                      R2_NOT, R2_XORPEN, R2_NOTMASKPEN, R2_MASKPEN, R2_NOTXORPEN, R2_NOP,
                      R2_MERGENOTPEN, R2_COPYPEN, R2_MERGEPENNOT, R2_MERGEPEN, R2_WHITE };
int32_t SetROP2(HDC dc, int32_t rop);  // the previous one
int32_t GetROP2(HDC dc);
enum BkMode : int32_t { TRANSPARENT = 1, OPAQUE = 2 };
int32_t SetBkMode(HDC dc, int32_t mode);
COLORREF SetBkColor(HDC dc, COLORREF c);
COLORREF SetTextColor(HDC dc, COLORREF c);
enum TextAlign : uint32_t { TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24, TA_LEFT = 0 };
uint32_t SetTextAlign(HDC dc, uint32_t align);
int32_t SetPolyFillMode(HDC dc, int32_t mode);
enum StretchMode : int32_t { BLACKONWHITE = 1, COLORONCOLOR = 3, HALFTONE = 4 };
int32_t SetStretchBltMode(HDC dc, int32_t mode);

// ---- drawing ---------------------------------------------------------------------
bool MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous);
bool LineTo(HDC dc, int32_t x, int32_t y);
bool Polyline(HDC dc, const POINT* pts, int32_t count);
// Several polylines in one call (counts[i] points each, at least 2), drawn as
// Polyline would draw each in turn; the current position is not used or
// moved. The clip and the pen are taken once for all of them.
bool PolyPolyline(HDC dc, const POINT* pts, const uint32_t* counts, uint32_t polylines);
bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t FillRect(HDC dc, const RECT* r, HBRUSH b);
// Filled with the brush and outlined with the pen; counts per contour.
bool PolyPolygon(HDC dc, const POINT* pts, const int32_t* counts, int32_t contours);
bool Polygon(HDC dc, const POINT* pts, int32_t count);

// Raster operations of block transfers.
enum Rop3 : uint32_t { SRCCOPY = 0x00CC0020, SRCINVERT = 0x00660046, SRCAND = 0x008800C6,
                       SRCPAINT = 0x00EE0086, NOTSRCCOPY = 0x00330008, DSTINVERT = 0x00550009,
                       BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062 };
bool BitBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
            uint32_t rop);
bool StretchBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, uint32_t rop);
// An 8-bit image with its own colour table: rows bottom-up, each padded to
// 4 bytes; drawn with its top-left at (x, y), width w and height h pixels.
bool SetDIBits8(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rows,
                const uint32_t* colourTable /* 256 x 0x00RRGGBB */);
// Draws a bitmap stretched into a rectangle (printer and image DCs).
bool StretchBitmap(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HBITMAP b, bool invert);

// ---- fonts and text ----------------------------------------------------------------
struct LOGFONT {
  int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 400;
  uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  char faceName[32] = {};
};
HFONT CreateFontIndirect(const LOGFONT& lf);
// A font from its parts (orientation, precisions and quality 0; the face
// name cut at 31 characters).
HFONT CreateFont(int32_t height, int32_t width, int32_t escapement, int32_t weight, int32_t italic,
                 int32_t underline, int32_t strikeOut, int32_t charSet, int32_t pitchAndFamily,
                 const char* faceName);
struct TEXTMETRIC {
  int32_t height, ascent, descent, internalLeading, aveCharWidth, maxCharWidth, weight;
};
bool GetTextMetrics(HDC dc, TEXTMETRIC* tm);
bool TextOutW(HDC dc, int32_t x, int32_t y, const char16_t* text, int32_t count);
bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int32_t count, SIZE* size);

// Font file data of the DC's font: table is the four-character tag as a
// big-endian number (0 the whole file). Returns the bytes copied, or the
// table's size when buffer is null; -1 when there is no such table or font.
int64_t GetFontData(HDC dc, uint32_t table, uint32_t offset, void* buffer, uint32_t size);
constexpr uint32_t FontTag(char a, char b, char c, char d) {
  return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
         uint32_t(uint8_t(d));
}

// Glyph outlines in the font's native form, scaled to the DC's font size in
// pixels: a sequence of contours, each a header followed by curve records,
// all values 16.16 fixed point, y upwards from the baseline.
struct FIXED { uint16_t fract; int16_t value; };
struct POINTFX { FIXED x, y; };
struct TTPOLYGONHEADER { uint32_t cb; uint32_t dwType; POINTFX pfxStart; };  // cb: bytes of the contour
struct TTPOLYCURVE { uint16_t wType; uint16_t cpfx; POINTFX apfx[1]; };
enum : uint16_t { TT_PRIM_LINE = 1, TT_PRIM_QSPLINE = 2, TT_PRIM_CSPLINE = 3 };
constexpr uint32_t TT_POLYGON_TYPE = 24;
struct GLYPHMETRICS { uint32_t blackBoxX, blackBoxY; POINT glyphOrigin; int16_t cellIncX, cellIncY; };
// The outline of a glyph index: answers the bytes needed when buffer is null
// (0 for an empty glyph), the bytes written otherwise, -1 on failure.
int64_t GetGlyphOutlineNative(HDC dc, uint32_t glyph, GLYPHMETRICS* gm, void* buffer, uint32_t size);

}  // namespace gdi
