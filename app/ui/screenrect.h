#pragma once
// Screen rectangles of the work window: saving the pixels under a panel and
// putting them back, reading a rectangle into a bitmap, and handing one to
// the clipboard or to the printer.
//
// Rectangles are screen pixels of the current graphics device (y upwards
// inside the active rectangle), corners in any order. The pixels are read
// and written through the graphics driver: row by row as palette indexes
// (GdtGetBits, GdtPutBits), or as one block into an off-screen bitmap where
// the driver can copy bitmaps (GdtStretchBitBlt).

#include <cstdint>

#include "platform/gdi/gdi.h"

// The memory save holds at most this many bytes (one byte a pixel).
constexpr int32_t kScreenSaveMaxBytes = 16 * 1024 * 1024;

// Saves the rectangle with a 2-pixel margin into the one save buffer,
// replacing what it held: 0 done, -2 a rectangle without size, -1 too large
// for the buffer or no graphics device.
int16_t ScreenSaveRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Puts the saved pixels back where they were taken and frees the buffer: 0
// done, -1 nothing saved or a rectangle without size.
int16_t ScreenRestoreRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The same through an off-screen bitmap (its own one save); non-zero when
// done, 0 when the driver cannot copy bitmaps or the copy failed.
int16_t ScreenSaveRectBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t ScreenRestoreRectBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Reads the rectangle row by row into the top-left of the bitmap (which must
// be at least as large) in the palette's colours; with invert every colour is
// inverted, with twoColour the background colour becomes white and every
// other colour black (inverted after that when both are set). False when the
// user breaks off (the rows read so far stay), or for a missing or too small
// bitmap.
bool ScreenToBitmapMapped(int16_t x1, int16_t y1, int16_t x2, gdi::HBITMAP bitmap, bool invert,
                          bool twoColour, int16_t y2);
bool ScreenToBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, gdi::HBITMAP bitmap);
// The rectangle read as above into a new bitmap of its size (the caller
// deletes it); nullptr when broken off or out of memory.
gdi::HBITMAP ScreenRectBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool invert, bool twoColour);

// Copies the rectangle as an image to the clipboard (info text 6662); the
// colour flag inverts the colours. 0 done, -1 when broken off or failed.
int16_t ScreenRectToClipboard(int16_t x1, int16_t y1, int16_t x2, bool colourFlag, int16_t y2);
// Prints the rectangle as a bitmap into the print job of the printing
// library (info text 6663): the first colour flag inverts, the second makes
// it two colours; with the print flag the picture fills the page width, else
// each pixel takes the job's size factors (StartPrinting). refHeight, the
// height of the caller's reference area, does not change the output. 0 when
// printed, -1 without a running job, when broken off or when printing failed.
int16_t ScreenRectPrint(int16_t x1, int16_t y1, int16_t x2, bool invert, bool twoColour, int16_t printFlag,
                        int16_t refHeight, int16_t y2);
