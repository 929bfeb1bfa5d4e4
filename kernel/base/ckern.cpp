// The kernel's calls into the polygon kernel library through the entries its
// binding handed over; each call fails while the library is not loaded.
#include "kernel/base/ckern.h"

namespace {
const PkEntryTable* g_entries = nullptr;
}

void CKernSetEntries(const PkEntryTable* entries) { g_entries = entries; }

bool CKernBound() { return g_entries != nullptr; }

bool CKernInitPolygon(PkPolygon** handle, int16_t count, const float* points, const uint8_t* flags,
                      int16_t maxHoles, int16_t maxPoints) {
  if (!g_entries || !g_entries->InitPolygon) return false;
  return g_entries->InitPolygon(handle, count, points, flags, maxHoles, maxPoints) != 0;
}

bool CKernAddHoleToPolygon(PkPolygon* handle, int16_t count, const float* points, const uint8_t* flags) {
  if (!g_entries || !g_entries->AddHoleToPolygon) return false;
  return g_entries->AddHoleToPolygon(handle, count, points, flags) != 0;
}

bool CKernRemoveHoles(PkPolygon* handle) {
  if (!g_entries || !g_entries->RemoveHoles) return false;
  return g_entries->RemoveHoles(handle) != 0;
}

void CKernFreePolygon(PkPolygon* handle) {
  if (g_entries && g_entries->FreePolygon) g_entries->FreePolygon(handle);
}

bool CKernTriangulate(PkPolygon* handle, int16_t maxCorners, PkFaceProc callback, void* user) {
  if (!g_entries || !g_entries->QxMisc_Triangulate || !callback) return false;
  return g_entries->QxMisc_Triangulate(handle, maxCorners, callback, user) != 0;
}
