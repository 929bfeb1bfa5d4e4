#pragma once
// Entries of the graphics device table libdevtable.so: the records through
// which the drawing program, the graphics driver and the printing library
// share the windows they draw into. One instance per process (a shared
// library that its users link), so every module sees the same records.

#include <cstdint>

#include "platform/gdi/gdi.h"

struct GdiDriverContext;  // the graphics driver's per-slot state

extern "C" {

// One device window. Sizes computed from the rectangles are right - left + 1
// and bottom - top + 1.
struct TGdiInfo {
  gdi::HWND hwnd;           // the drawing window
  gdi::HDC hdcTarget;       // where the graphics driver currently draws
  gdi::HDC hdcWindow;       // the window's own device context
  gdi::HDC hdcMemory;       // off-screen image of the window (desktop size)
  gdi::HBITMAP hbmMemory;   // bitmap selected into hdcMemory
  int32_t rcActive[4];      // left, top, right, bottom: client rectangle
  int32_t rcDesktop[4];     // desktop rectangle at registration
  GdiDriverContext* driverContext;  // null when no driver works on it
};

constexpr int kGdiInfoEntries = 5;

// Further records: entries 1 to count are elements 0 to count - 1.
struct TGdiInfoTable {
  TGdiInfo* entries[kGdiInfoEntries];
  int32_t count;
};

extern TGdiInfo GDIInfo;        // entry 0: the main drawing window
extern TGdiInfoTable P_GDIInfo; // entries 1 to 5

// isMain non-zero: registers the main window (result 0). Otherwise adds a
// further record and returns its number (1 to 5), -1 when the table is full.
int32_t GDT_setGDTInfo(gdi::HWND window, int32_t isMain);
// Entry 0 releases the main window's device context (non-zero when
// released); entries 1 to 5 free the record and close the gap.
int32_t GDT_ReleaseGDTInfo(int32_t entry);
// Stores the window's client rectangle as the entry's active rectangle.
void GDT_setGDTActRect(int32_t entry);
// The entry's active rectangle; zeros for an unknown or empty entry.
void GDT_getActRect(int32_t entry, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);

typedef int32_t (*PFN_GDT_setGDTInfo)(gdi::HWND, int32_t);
typedef int32_t (*PFN_GDT_ReleaseGDTInfo)(int32_t);
typedef void (*PFN_GDT_setGDTActRect)(int32_t);
typedef void (*PFN_GDT_getActRect)(int32_t, int32_t*, int32_t*, int32_t*, int32_t*);
}

// The record of an entry number: 0 the main record, 1 to 5 an occupied
// further record, nullptr otherwise.
inline TGdiInfo* GdtInfoEntry(int32_t entry) {
  if (entry == 0) return &GDIInfo;
  if (entry < 1 || entry > P_GDIInfo.count || entry > kGdiInfoEntries) return nullptr;
  return P_GDIInfo.entries[entry - 1];
}
