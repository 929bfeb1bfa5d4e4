// Screen rectangles of the work window (screenrect.h): saving and restoring
// the pixels under panels, reading them into bitmaps, and copying or printing them.
#include "app/ui/screenrect.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "shell/gdtcall.h"
#include "drivers/include/prnout.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"

namespace {

// Saves, restores and exports screen rectangles through the graphics driver. Two separate one-slot
// saves exist, gSave with palette rows in memory and gBitmapSave with an off-screen bitmap; each
// restore uses up its own slot. The export path runs from ScreenRectBitmap through
// ScreenToBitmapMapped, which turns palette rows into colours, and the clipboard and printer
// functions consume and delete the bitmap they get from it. Corners are normalised first, because
// screen rows count upwards while bitmap rows are filled from the top down.
constexpr int16_t kMsgToClipboard = 6662;
constexpr int16_t kMsgPrinting = 6663;
constexpr int32_t kMargin = 2;

// A normalised rectangle: left <= right, bottom <= top (y upwards).
struct TRect {
  // All four bounds are inclusive, hence the + 1 in both sizes: left 10 and right 19 are 10
  // pixels.
  int32_t left, bottom, right, top;
  int32_t Width() const { return right - left + 1; }
  int32_t Height() const { return top - bottom + 1; }
};

TRect Normal(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Equal coordinates count as no size, although Width() would give 1 for them: a line one pixel
// wide is neither saved nor restored.
bool HasSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { return x1 != x2 && y1 != y2; }

// Rounds a row of one-byte pixels up to a multiple of 4: 13 becomes 16, and 16 stays 16.
int32_t Stride(int32_t width) { return (width + 3) & ~3; }

// ---- the memory save -------------------------------------------------------------------

struct TSave {
  bool held = false;
  TRect rect{};
  // Palette indexes, not colours, so a restore writes back exactly the values that were read.
  std::vector<uint8_t> rows;  // bottom row first, each padded to 4 bytes
};
TSave gSave;

// ---- the bitmap save -------------------------------------------------------------------

struct TBitmapSave {
  // A non-null dc marks the slot as holding a save; ScreenRestoreRectBitmap tests nothing else for
  // it.
  gdi::HDC dc = nullptr;
  gdi::HBITMAP bitmap = nullptr;
  gdi::HGDIOBJ previous = nullptr;
  TRect rect{};
};
TBitmapSave gBitmapSave;

void FreeBitmapSave() {
  TBitmapSave& s = gBitmapSave;
  if (s.dc) {
    // The bitmap has to leave the device context before either is deleted, since GDI does not
    // delete a bitmap that is still selected. Also works on a half-built save, where some handles
    // are null.
    if (s.previous) gdi::SelectObject(s.dc, s.previous);
    gdi::DeleteDC(s.dc);
  }
  if (s.bitmap) gdi::DeleteObject(s.bitmap);
  s = TBitmapSave{};
}

void ShowMsg(int16_t n) {
  Str255 text;
  GetMsgText(n, text, Str255::cap);
  ShowInfoText(text);
}

// The palette's colours as the bitmap gets them.
void ColourTable(uint32_t table[256], bool invert, bool twoColour) {
  const int16_t background = GdtState().backgroundColour;
  for (int i = 0; i < 256; ++i) {
    int16_t r = 0, g = 0, b = 0;
    GdtGetPaletteRgb(int16_t(i), r, g, b);
    // Packed as 0x00RRGGBB: red 255, green 128, blue 0 gives 0xFF8000, and inverted 0x007FFF.
    uint32_t c = uint32_t(uint8_t(r)) << 16 | uint32_t(uint8_t(g)) << 8 | uint8_t(b);
    if (twoColour) c = i == background ? 0xFFFFFFu : 0x000000u;
    // Runs after the two-colour choice, so with both flags the background ends up black and
    // everything else white.
    if (invert) c ^= 0xFFFFFFu;
    table[i] = c;
  }
}

}  // namespace

gdi::HBITMAP ScreenRectBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool invert, bool twoColour) {
  TRect r = Normal(x1, y1, x2, y2);
  gdi::HBITMAP b = gdi::CreateCompatibleBitmap(nullptr, r.Width(), r.Height());
  if (!b) return nullptr;
  if (!ScreenToBitmapMapped(x1, y1, x2, b, invert, twoColour, y2)) {
    // A read the user broke off leaves a partly filled bitmap; it is dropped here, so callers get
    // a whole picture or nullptr.
    gdi::DeleteObject(b);
    return nullptr;
  }
  return b;
}

// ---- memory save ---------------------------------------------------------------------------

int16_t ScreenSaveRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!HasSize(x1, y1, x2, y2)) return -2;
  if (!CurrentDevice()) return -1;
  TRect r = Normal(x1, y1, x2, y2);
  // The margin goes on after normalising, so it grows the rectangle outwards whatever the corner
  // order: 10 to 19 becomes 8 to 21, 14 pixels wide with a stride of 16.
  r.left -= kMargin, r.bottom -= kMargin, r.right += kMargin, r.top += kMargin;
  // Counted in 64 bits because the product of two 16-bit coordinate spans can exceed 32 bits. A
  // refusal up to this point leaves an earlier save untouched.
  const int64_t bytes = int64_t(Stride(r.Width())) * r.Height();
  if (bytes > kScreenSaveMaxBytes) return -1;
  gSave.rows.assign(size_t(bytes), 0);
  const int32_t stride = Stride(r.Width());
  for (int32_t y = r.bottom, i = 0; y <= r.top; ++y, ++i)
    GdtGetBits(int16_t(r.left), int16_t(y), int16_t(r.right), int16_t(y), gSave.rows.data() + size_t(i) * stride);
  gSave.rect = r;
  gSave.held = true;
  return 0;
}

int16_t ScreenRestoreRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!gSave.held || !HasSize(x1, y1, x2, y2)) return -1;
  // The arguments are only checked for size; the place and extent come from the save, margin
  // included.
  const TRect& r = gSave.rect;
  const int32_t stride = Stride(r.Width());
  for (int32_t y = r.bottom, i = 0; y <= r.top; ++y, ++i)
    GdtPutBits(int16_t(r.left), int16_t(y), int16_t(r.right), int16_t(y), gSave.rows.data() + size_t(i) * stride);
  // Ends the save and releases its memory, so a second restore returns -1.
  gSave = TSave{};
  return 0;
}

// ---- bitmap save ------------------------------------------------------------------------------

int16_t ScreenSaveRectBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Freed before any check, so a failed save leaves no older bitmap behind. RestoreUnder in
  // screenports.cpp tries the bitmap first and would otherwise put back stale pixels instead of
  // the memory save made as fallback.
  FreeBitmapSave();
  if (!HasSize(x1, y1, x2, y2) || !GdtHasStretchBlt()) return 0;
  TRect r = Normal(x1, y1, x2, y2);
  r.left -= kMargin, r.bottom -= kMargin, r.right += kMargin, r.top += kMargin;
  TBitmapSave& s = gBitmapSave;
  s.dc = gdi::CreateCompatibleDC(nullptr);
  s.bitmap = gdi::CreateCompatibleBitmap(s.dc, r.Width(), r.Height());
  if (!s.dc || !s.bitmap) {
    FreeBitmapSave();
    return 0;
  }
  s.previous = gdi::SelectObject(s.dc, s.bitmap);
  s.rect = r;
  // The driver's source top row for y is one above the row it reads for y.
  if (!GdtStretchBitBlt(1, 0, 0, r.Width(), r.Height(), s.dc, r.left, r.top + 1, r.Width(), r.Height(),
                        gdi::SRCCOPY)) {
    FreeBitmapSave();
    return 0;
  }
  return 1;
}

int16_t ScreenRestoreRectBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!gBitmapSave.dc || !HasSize(x1, y1, x2, y2)) return 0;
  const TRect r = gBitmapSave.rect;
  int32_t done = GdtStretchBitBlt(0, r.left, r.bottom, r.Width(), r.Height(), gBitmapSave.dc, 0, 0, r.Width(),
                                  r.Height(), gdi::SRCCOPY);
  // The slot is emptied even when the copy back failed, so the bitmap restore cannot be repeated.
  FreeBitmapSave();
  return done ? 1 : 0;
}

// ---- into bitmaps -------------------------------------------------------------------------------

bool ScreenToBitmapMapped(int16_t x1, int16_t y1, int16_t x2, gdi::HBITMAP bitmap, bool invert,
                          bool twoColour, int16_t y2) {
  const TRect r = Normal(x1, y1, x2, y2);
  gdi::SIZE size = gdi::GetBitmapSize(bitmap);
  // A larger bitmap is accepted; only its top-left part is written.
  if (size.cx < r.Width() || size.cy < r.Height()) return false;
  uint32_t table[256];
  ColourTable(table, invert, twoColour);
  gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
  if (!dc) return false;
  gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
  std::vector<uint8_t> row(size_t(Stride(r.Width())), 0);
  bool whole = true;
  for (int32_t i = 0; i < r.Height(); ++i) {
    // Asked once per row. Breaking out of the loop instead of returning lets the device context be
    // released below.
    if (CheckUserBreak() != 0) {
      whole = false;
      break;
    }
    // Bitmap row 0 takes the highest screen row, and y falls as i rises, which turns the upward
    // screen axis into a top-down picture.
    const int16_t y = int16_t(r.top - i);
    GdtGetBits(int16_t(r.left), y, int16_t(r.right), y, row.data());
    gdi::SetDIBits8(dc, 0, i, r.Width(), 1, row.data(), table);
  }
  // Releases the caller's bitmap from the context, so the caller can delete it or select it
  // elsewhere.
  if (previous) gdi::SelectObject(dc, previous);
  gdi::DeleteDC(dc);
  return whole;
}

bool ScreenToBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, gdi::HBITMAP bitmap) {
  return ScreenToBitmapMapped(x1, y1, x2, bitmap, false, false, y2);
}

// ---- clipboard and printer ---------------------------------------------------------------------

int16_t ScreenRectToClipboard(int16_t x1, int16_t y1, int16_t x2, bool colourFlag, int16_t y2) {
  ShowMsg(kMsgToClipboard);
  gdi::HBITMAP b = ScreenRectBitmap(x1, y1, x2, y2, colourFlag, false);
  if (!b) return -1;
  gdi::SIZE size = gdi::GetBitmapSize(b);
  std::vector<uint32_t> pixels;
  bool ok = gdi::GetBitmapPixels(b, &pixels);
  // The pixels are already copied, so the bitmap goes before the result is tested and no return
  // path keeps it.
  gdi::DeleteObject(b);
  if (!ok) return -1;
  QImage image(size.cx, size.cy, QImage::Format_RGB32);
  for (int y = 0; y < size.cy; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Format_RGB32 expects the top byte to be 0xFF, so it is set for each pixel.
    for (int x = 0; x < size.cx; ++x) line[x] = 0xFF000000u | pixels[size_t(y) * size.cx + x];
  }
  // The Qt clipboard needs an application object to exist.
  gdi::EnsureApplication();
  QGuiApplication::clipboard()->setImage(image);
  return 0;
}

int16_t ScreenRectPrint(int16_t x1, int16_t y1, int16_t x2, bool invert, bool twoColour, int16_t printFlag,
                        int16_t refHeight, int16_t y2) {
  ShowMsg(kMsgPrinting);
  // Tested before the rectangle is read, so no bitmap is built without a running job; the info
  // text has been shown by then.
  if (PrnoutPrintState() != 1) return -1;
  gdi::HBITMAP b = ScreenRectBitmap(x1, y1, x2, y2, invert, twoColour);
  if (!b) return -1;
  // The reference height only tells the caller's area; the printing
  // library places the picture (fitted to the page width, or at the job's
  // size factors per pixel).
  (void)refHeight;
  int16_t status = 0;
  bmpOut(printFlag ? 1 : 0, 0, b, &status);
  gdi::DeleteObject(b);
  return status == 0 ? 0 : -1;
}
