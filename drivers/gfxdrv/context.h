#pragma once
// The graphics driver's per-slot state and the helpers its entries share.

#include <cstdint>
#include <string>

#include "devtable.h"
#include "gfxdrv.h"

#define GFX_EXPORT extern "C" __attribute__((visibility("default")))

struct GdiDriverContext {
  int32_t activeWidth = 0, activeHeight = 0;
  int32_t mode = DRAW_TO_WINDOW;
  int32_t planes = 0, bitsPerPixel = 0, colourDepth = 0;
  int32_t primitiveCount = 0;
  int32_t lastColour = -1;
  int32_t colourMap[256] = {};
  uint32_t xorColours[256] = {};  // COLORREF values
  gdi::HCURSOR arrowCursor = nullptr, crossCursor = nullptr, previousCursor = nullptr;
  gdi::PALETTEENTRY paletteEntries[272] = {};
  uint32_t colourTable[256] = {};  // 0x00RRGGBB of the last REALIZEPAL
  gdi::HPALETTE palette = nullptr, previousPalette = nullptr;
  gdi::HFONT standardFont = nullptr, windowsFont = nullptr;
  gdi::HFONT currentFont = nullptr;
  int32_t baselineOffset = 0;
  gdi::HPEN pens[34] = {};
  gdi::HBRUSH brushes[17] = {};
  gdi::HDC bitmapDc = nullptr;
  gdi::HRGN clipRegion = nullptr, fullRegion = nullptr;
  gdi::HRGN savedWindowRegion = nullptr, savedMemoryRegion = nullptr;
  bool savedRegions = false;
  int32_t clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
  int32_t clipActive = 0;
  int32_t slot = 0;
  std::string faceName;
  std::string settingsFile = "Velmar32.ini";
  int32_t flushCapacity = 2000000;
  int32_t lastXorIndex = -1;
  int32_t lastBrushColour = -1;
  // palette indices the extra pen and brush were made with (-1 none)
  int32_t extraPenColour = -1, extraBrushColour = -1;
};

constexpr int kExtraPen = 32, kXorPen = 33, kExtraBrush = 16;

// The current slot's record and context (nullptr when missing).
TGdiInfo* CurrentRecord();
GdiDriverContext* CurrentContext();
TGdiInfo* RecordOf(GdiDriverContext* c);

// Applies the flush rule after a primitive.
void CountPrimitive(TGdiInfo* r, GdiDriverContext* c);
void CopyMemoryToWindow(TGdiInfo* r, GdiDriverContext* c);
void TakeActiveSize(TGdiInfo* r, GdiDriverContext* c);
// Frees the GDI objects of a context (GCLOSE).
void FreeContextObjects(TGdiInfo* r, GdiDriverContext* c);
