// Graphics driver: texts with the standard and the Windows font, bitmaps and
// block transfers, and the entries that only show a message.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "context.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {

// The standard font: "MS Sans Serif" at the point size of "Groesse" (5-13).
void MakeStandardFont(TGdiInfo* r, GdiDriverContext* c) {
  // Read from the file each time the font is made. TXT and QTXTRES reuse an existing font, so a
  // changed size takes effect at the next STXT.
  plat::IniFile ini(plat::OsPath(c->settingsFile));
  int32_t size = std::clamp(ini.ReadInteger("GDI", "Groesse", 8), 5, 13);
  gdi::LOGFONT lf;
  // A negative height asks for character height without internal leading. 13 points at 96 pixels
  // per inch give 13 * 96 / 72 = 17 pixels, so -17, and the baseline offset below becomes 17 / 3 =
  // 5.
  lf.height = -(size * gdi::GetDeviceCaps(r->hdcWindow, gdi::LOGPIXELSY) / 72);
  lf.weight = 500;
  lf.charSet = 1;
  std::strcpy(lf.faceName, "MS Sans Serif");
  // currentFont may still hold the handle deleted here; the assignment at the end of this function
  // replaces it, so the two must stay together.
  gdi::DeleteObject(c->standardFont);
  c->standardFont = gdi::CreateFontIndirect(lf);
  c->faceName = lf.faceName;
  c->baselineOffset = std::abs(lf.height) / 3;
  c->currentFont = c->standardFont;
}

// The font of TXTW and GETTEXTEXTENTW; before any font is made, the
// standard font is made for them.
gdi::HFONT CurrentFont(TGdiInfo* r, GdiDriverContext* c) {
  if (!c->currentFont) MakeStandardFont(r, c);
  return c->currentFont;
}

// Draws on the devices chosen by the mode bits. The row is a device row counted downwards, so
// callers turn y round first. Font and background mode are put back afterwards; the text and
// background colours stay set in the device context.
void DrawText(TGdiInfo* r, GdiDriverContext* c, int32_t x, int32_t row, const std::u16string& s,
              gdi::HFONT font, int32_t textColour, int32_t backColour, int32_t opaque) {
  auto draw = [&](gdi::HDC dc) {
    gdi::HGDIOBJ of = gdi::SelectObject(dc, font);
    // Indexes outside the 272 palette entries are held to the ends: 300 becomes 271 here, while LN
    // draws 300 in colour 1.
    gdi::SetTextColor(dc, gdi::PALETTEINDEX(uint16_t(std::clamp(textColour, 0, 271))));
    int32_t bk = gdi::SetBkMode(dc, opaque > 0 ? gdi::OPAQUE : gdi::TRANSPARENT);
    if (opaque > 0) gdi::SetBkColor(dc, gdi::PALETTEINDEX(uint16_t(std::clamp(backColour, 0, 271))));
    gdi::TextOutW(dc, x, row, s.data(), int32_t(s.size()));
    gdi::SetBkMode(dc, bk);
    if (of) gdi::SelectObject(dc, of);
  };
  if (c->mode & DRAW_TO_WINDOW) draw(r->hdcWindow);
  if (c->mode & DRAW_TO_MEMORY) draw(r->hdcMemory);
  // A text counts as one primitive towards the flush rule, whatever its length and whether it went
  // to one device or both.
  CountPrimitive(r, c);
}

// The bound is tested before the character, so s[max] is never read and text without a terminator
// within max is cut there.
size_t WideLength(const char16_t* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

}  // namespace

// Writes text with y counted upwards. The Windows font (choice 1) takes ANSI bytes, any other
// choice the standard font and OEM bytes; both stop at 255 bytes. The chosen font also becomes the
// one TXTW and GETTEXTEXTENTW use next.
GFX_EXPORT void TXT(int32_t x, int32_t y, const char* text, int32_t textColour, int32_t backColour,
                    int32_t opaque, int32_t fontChoice) {
  GdiDriverContext* c = CurrentContext();
  if (!c || !text) return;
  TGdiInfo* r = CurrentRecord();
  std::string_view bytes(text, ::strnlen(text, 255));
  const int32_t h = c->activeHeight;
  if (fontChoice == 1) {
    if (!c->windowsFont) return;  // no Windows font made yet
    c->currentFont = c->windowsFont;
    // With a height of 120 and y = 40 the baseline row is 80; the letters' lowest pixels lie in
    // device row 79, which is y = 40 again.
    DrawText(r, c, x, h - y, plat::AnsiToUtf16(bytes), c->windowsFont, textColour, backColour, opaque);
  } else {
    if (!c->standardFont) MakeStandardFont(r, c);
    c->currentFont = c->standardFont;
    // Subtracting the offset moves the text up: at 10 points and 96 pixels per inch it is 13 / 3 =
    // 4, so y = 40 puts the lowest ink at y = 44.
    DrawText(r, c, x, h - y - c->baselineOffset, plat::OemToUtf16(bytes), c->standardFont, textColour,
             backColour, opaque);
  }
}

GFX_EXPORT void TXTW(int32_t x, int32_t y, const char16_t* text, int32_t textColour, int32_t backColour,
                     int32_t opaque) {
  GdiDriverContext* c = CurrentContext();
  if (!c || !text) return;
  TGdiInfo* r = CurrentRecord();
  std::u16string s(text, WideLength(text, 65535));
  DrawText(r, c, x, c->activeHeight - y, s, CurrentFont(r, c), textColour, backColour, opaque);
}

GFX_EXPORT void GETTEXTEXTENTW(const char16_t* text, int32_t* size) {
  GdiDriverContext* c = CurrentContext();
  if (!c || !size) return;
  // Cleared first, so a null text or a failed measurement reports 0 x 0 instead of leaving the
  // caller's old values.
  size[0] = size[1] = 0;
  if (!text) return;
  TGdiInfo* r = CurrentRecord();
  gdi::HGDIOBJ of = gdi::SelectObject(r->hdcWindow, CurrentFont(r, c));
  gdi::SIZE s{0, 0};
  if (gdi::GetTextExtentPoint32W(r->hdcWindow, text, int32_t(WideLength(text, 65535)), &s)) {
    size[0] = s.cx;
    size[1] = s.cy;
  }
  if (of) gdi::SelectObject(r->hdcWindow, of);
}

// Rebuilds the standard font from the settings and makes it current, even if the Windows font was
// in use. The argument is ignored.
GFX_EXPORT void STXT(int32_t) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  MakeStandardFont(CurrentRecord(), c);
}

GFX_EXPORT void SETWINDOWSFONT(int32_t height, int32_t width, int32_t escapement, int32_t weight,
                               int32_t italic, int32_t underline, int32_t strikeOut, int32_t charSet,
                               int32_t pitchAndFamily, const char* faceName) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  // The old font can be deleted because the drawing and measuring entries here select the previous
  // object back when they finish; a font must not be deleted while a device context holds it.
  gdi::DeleteObject(c->windowsFont);
  c->windowsFont = gdi::CreateFont(height, width, escapement, weight, italic, underline, strikeOut, charSet,
                                   pitchAndFamily, faceName);
  // Also replaces a handle to the font just deleted. If it is null, TXT with choice 1 draws
  // nothing and CurrentFont falls back to the standard font.
  c->currentFont = c->windowsFont;
}

GFX_EXPORT void QTXTRES(int32_t, int32_t* width, int32_t* height) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  if (!c->standardFont) {
    // MakeStandardFont changes currentFont, but a size query must not switch the font of later
    // texts. If no font was current, the standard font stays so.
    gdi::HFONT keep = c->currentFont;
    MakeStandardFont(r, c);
    if (keep) c->currentFont = keep;
  }
  gdi::HGDIOBJ of = gdi::SelectObject(r->hdcWindow, c->standardFont);
  gdi::TEXTMETRIC tm{};
  gdi::GetTextMetrics(r->hdcWindow, &tm);
  if (of) gdi::SelectObject(r->hdcWindow, of);
  if (width) *width = tm.aveCharWidth;
  if (height) *height = tm.height;
}

// ---- bitmaps ----

GFX_EXPORT void GETBITS(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t* buffer) {
  // Reads the memory image whatever the drawing mode, one palette index per pixel, lowest row
  // first. The corners may come in any order; the buffer must hold width times rows bytes, for
  // example 4 * 3 = 12 for (0, 2) to (3, 0).
  GdiDriverContext* c = CurrentContext();
  if (!c || !buffer) return;
  TGdiInfo* r = CurrentRecord();
  const int32_t h = c->activeHeight;
  const int32_t left = std::min(x1, x2), width = std::abs(x2 - x1) + 1;
  const int32_t bottom = std::min(y1, y2), top = std::max(y1, y2);
  // Remembers the index found for each colour, so the palette is searched once per distinct
  // colour. It lives for one call, because the palette may change between calls.
  std::unordered_map<gdi::COLORREF, uint8_t> nearest;
  size_t k = 0;
  for (int32_t y = bottom; y <= top; ++y) {
    for (int32_t i = 0; i < width; ++i) {
      gdi::COLORREF px = gdi::GetPixel(r->hdcMemory, left + i, h - 1 - y);
      // Pixels that cannot be read, such as those outside the image, count as black.
      if (px == gdi::CLR_INVALID) px = 0;
      auto it = nearest.find(px);
      if (it == nearest.end()) {
        int best = 0;
        long bestD = -1;
        for (int e = 0; e < 256; ++e) {
          const gdi::PALETTEENTRY& p = c->paletteEntries[e];
          long dr = long(p.peRed) - gdi::GetRValue(px), dg = long(p.peGreen) - gdi::GetGValue(px),
               db = long(p.peBlue) - gdi::GetBValue(px);
          long d = dr * dr + dg * dg + db * db;
          // A negative bestD means nothing is found yet. The strict comparison keeps the lowest
          // index among equally near entries, and only the first 256 are tried because the result
          // must fit a byte.
          if (bestD < 0 || d < bestD) bestD = d, best = e;
          if (d == 0) break;
        }
        it = nearest.emplace(px, uint8_t(best)).first;
      }
      buffer[k++] = it->second;
    }
  }
}

GFX_EXPORT void PUTBITS(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t* data) {
  GdiDriverContext* c = CurrentContext();
  if (!c || !data) return;
  TGdiInfo* r = CurrentRecord();
  const int32_t w = std::abs(x2 - x1) + 1, hh = std::abs(y2 - y1) + 1;
  // y1 must be the upper edge and x1 the left one, as the corners are not sorted here. At height
  // 120, y1 = 52 and y2 = 50 give rows 67 to 69; the data's first row lands at y = 50.
  const int32_t row = c->activeHeight - 1 - y1;
  // Both devices get the bitmap, without regard to the mode bits.
  gdi::SetDIBits8(r->hdcWindow, x1, row, w, hh, data, c->colourTable);
  gdi::SetDIBits8(r->hdcMemory, x1, row, w, hh, data, c->colourTable);
}

GFX_EXPORT void CALCBITS(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* n) {
  // Expects the lower left corner first: (0, 0) to (3, 2) gives 4 * 3 = 12.
  if (n) *n = (x2 - x1 + 1) * (y2 - y1 + 1);
}

GFX_EXPORT int32_t STRETCHBITBLT(int32_t direction, int32_t xd, int32_t yd, int32_t wd, int32_t hd,
                                 gdi::HDC dc, int32_t xs, int32_t ys, int32_t ws, int32_t hs, uint32_t rop) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return 0;
  TGdiInfo* r = CurrentRecord();
  // When shrinking, this mode drops surplus rows and columns instead of combining them, so no
  // pixel colours are mixed.
  gdi::SetStretchBltMode(r->hdcWindow, gdi::COLORONCOLOR);
  gdi::SetStretchBltMode(r->hdcMemory, gdi::COLORONCOLOR);
  const int32_t h = c->activeHeight;
  if (direction == 1)
    return gdi::StretchBlt(dc, xd, yd, wd, hd, r->hdcMemory, xs, h - ys, ws, hs, rop) ? 1 : 0;
  // yd is the lower edge, while StretchBlt wants the top row: height 120, yd = 10 and hd = 20 give
  // 120 - 10 - 20 = 90, covering rows 90 to 109. If the window copy fails, the memory image is not
  // touched.
  if (c->mode & DRAW_TO_WINDOW)
    if (!gdi::StretchBlt(r->hdcWindow, xd, h - yd - hd, wd, hd, dc, xs, ys, ws, hs, rop)) return 0;
  if (c->mode & DRAW_TO_MEMORY)
    if (!gdi::StretchBlt(r->hdcMemory, xd, h - yd - hd, wd, hd, dc, xs, ys, ws, hs, rop)) return 0;
  return 1;
}

GFX_EXPORT void QPGRES(int32_t, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  // Needs only a slot's record, not a driver context. Right and bottom are exclusive: a 320 x 240
  // desktop reports 320 and 240.
  TGdiInfo* r = CurrentRecord();
  if (!r) return;
  if (left) *left = r->rcDesktop[0];
  if (top) *top = r->rcDesktop[1];
  if (right) *right = r->rcDesktop[2];
  if (bottom) *bottom = r->rcDesktop[3];
}

// ---- entries that only show a message ----

namespace {
// The entries this driver does not have tell so (in Czech, a box's ANSI text).
void Prototype(const char* utf8) {
  plat::MessageBox(plat::Utf8ToAnsi(utf8), plat::Utf8ToAnsi("Zpráva"), plat::MB_OK | plat::MB_ICONINFORMATION);
}
}  // namespace

GFX_EXPORT void GPORT(void) { Prototype("qx_gdi: gport je jen prototyp!\n"); }
GFX_EXPORT void GADDR(void) { Prototype("qx_gdi: gaddr je jen prototyp!\n"); }
GFX_EXPORT void QPALIDX(int32_t* out) {
  // The result is stored before the message appears, and a null pointer is accepted; the other
  // entries here with results do the same.
  if (out) *out = 1;
  Prototype("qx_gdi: qpalidx je jen prototyp!\n");
}
GFX_EXPORT void QPGN(int32_t* out) {
  if (out) *out = 1;
  Prototype("qx_gdi: qpgn je jen prototyp!\n");
}
GFX_EXPORT void QPGCAP(int32_t* out) {
  if (out) *out = 0;
  Prototype("qx_gdi: qpgcap je jen prototyp!\n");
}
GFX_EXPORT void PGSAVE(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e) {
  for (int32_t* p : {a, b, c, d, e})
    if (p) *p = 0;
  Prototype("qx_gdi: pgsave je jen prototyp!\n");
}
GFX_EXPORT void CPYBITS(void) { Prototype("\r(qx_gdi, cpybits) cpybits není implementováno!\n"); }
GFX_EXPORT void PUTPIX(void) { Prototype("qx_gdi: putpix je jen prototyp!\n"); }
GFX_EXPORT void PGREST(void) { Prototype("qx_gdi: pgrest je jen prototyp!\n"); }
GFX_EXPORT void QTXTN(int32_t* out) {
  if (out) *out = 1;
  Prototype("qx_gdi: qtxtn je jen prototyp!\n");
}
GFX_EXPORT void HLNDTH(void) { Prototype("(qx_gdi,hlndth) hlndth není implementováno!\n"); }
GFX_EXPORT void DEFDTH(void) { Prototype("(qx_gdi,defdth) defdth není implementováno!\n"); }
GFX_EXPORT void QPOLYGNCAP(void) { Prototype("(qx_gdi,qpolygncap) qpolygncap není implementováno!\n"); }
GFX_EXPORT void BOXCUR(void) { Prototype("\r(qx_gdi, boxcur) boxcur není implementováno!\n"); }
GFX_EXPORT void RMBOXCUR(void) { Prototype("\r(qx_gdi, rmboxcur) rmboxcur není implementováno!\n"); }
// The tests search for this text literally, including the leading carriage return.
GFX_EXPORT void LNCUR(void) { Prototype("\r(qx_gdi, lncur) lncur není implementováno!\n"); }
GFX_EXPORT void RMLNCUR(void) { Prototype("\r(qx_gdi, rmlncur) rmlncur není implementováno!\n"); }
