// The graphics device table: the main device record and up to five further
// records, kept without gaps.
#include "devtable.h"

#include <new>

// Keeps a window handle, its device context and rectangles for one main device and a short list of
// others. GDT_setGDTInfo fills a record and returns its number, which the other calls take: 0 is
// the main record, 1 and up the further ones. Releasing a record moves the later ones down, so
// their numbers change.
#define DEVTABLE_EXPORT __attribute__((visibility("default")))

extern "C" {

DEVTABLE_EXPORT TGdiInfo GDIInfo = {};
DEVTABLE_EXPORT TGdiInfoTable P_GDIInfo = {};

namespace {

void SetDesktop(TGdiInfo* r) {
  gdi::RECT d = gdi::DesktopRect();
  r->rcDesktop[0] = d.left;
  r->rcDesktop[1] = d.top;
  r->rcDesktop[2] = d.right;
  r->rcDesktop[3] = d.bottom;
}

}  // namespace

DEVTABLE_EXPORT int32_t GDT_setGDTInfo(gdi::HWND window, int32_t isMain) {
  if (isMain) {
    GDIInfo.hwnd = window;
    SetDesktop(&GDIInfo);
    GDIInfo.hdcWindow = gdi::GetDC(window);
    return 0;
  }
  if (P_GDIInfo.count >= kGdiInfoEntries) return -1;
  auto* r = new (std::nothrow) TGdiInfo{};
  if (!r) return -1;
  r->hwnd = window;
  SetDesktop(r);
  r->hdcWindow = gdi::GetDC(window);
  r->driverContext = nullptr;
  P_GDIInfo.entries[P_GDIInfo.count] = r;
  // The number is one-based: the record just stored at index 0 is returned as 1.
  return ++P_GDIInfo.count;
}

DEVTABLE_EXPORT int32_t GDT_ReleaseGDTInfo(int32_t entry) {
  if (entry == 0) return gdi::ReleaseDC(GDIInfo.hwnd, GDIInfo.hdcWindow);
  TGdiInfo* r = GdtInfoEntry(entry);
  if (!r) return 0;
  int32_t result = gdi::ReleaseDC(r->hwnd, r->hdcWindow);
  delete r;
  // With three records, releasing 1 moves the second and third to indexes 0 and 1; the last slot
  // is then cleared.
  for (int32_t i = entry; i < P_GDIInfo.count; ++i) P_GDIInfo.entries[i - 1] = P_GDIInfo.entries[i];
  P_GDIInfo.entries[P_GDIInfo.count - 1] = nullptr;
  --P_GDIInfo.count;
  return result;
}

DEVTABLE_EXPORT void GDT_setGDTActRect(int32_t entry) {
  TGdiInfo* r = GdtInfoEntry(entry);
  if (!r) return;
  gdi::RECT c{0, 0, 0, 0};
  // On failure the previous active rectangle stays.
  if (!gdi::GetClientRect(r->hwnd, &c)) return;
  r->rcActive[0] = c.left;
  r->rcActive[1] = c.top;
  r->rcActive[2] = c.right;
  r->rcActive[3] = c.bottom;
}

DEVTABLE_EXPORT void GDT_getActRect(int32_t entry, int32_t* left, int32_t* top, int32_t* right,
                                    int32_t* bottom) {
  TGdiInfo* r = GdtInfoEntry(entry);
  // An entry without a record gives four zeros.
  int32_t v[4] = {0, 0, 0, 0};
  if (r)
    for (int i = 0; i < 4; ++i) v[i] = r->rcActive[i];
  if (left) *left = v[0];
  if (top) *top = v[1];
  if (right) *right = v[2];
  if (bottom) *bottom = v[3];
}

}  // extern "C"
