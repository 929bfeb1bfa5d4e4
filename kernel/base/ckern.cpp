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

int32_t CKernCalcDachSeite(float values[7], const int32_t given[7]) {
  if (!g_entries || !g_entries->CalcDachSeite) return PK_DACH_NO_MEMORY;
  float* v = values;
  return g_entries->CalcDachSeite(v, given[0], v + 1, given[1], v + 2, given[2], v + 3, given[3], v + 4,
                                  given[4], v + 5, given[5], v + 6, given[6]);
}

bool CKernTriangulate(PkPolygon* handle, int16_t maxCorners, PkFaceProc callback, void* user) {
  if (!g_entries || !g_entries->QxMisc_Triangulate || !callback) return false;
  return g_entries->QxMisc_Triangulate(handle, maxCorners, callback, user) != 0;
}

// ---- Solid splitting ----------------------------------------------------------------------

bool ExplodeInit(PkFaceProc faceProc, void* user, float tolerance, int16_t faceSettings) {
  return g_entries && g_entries->QxExplodeInit && faceProc &&
         g_entries->QxExplodeInit(faceProc, user, tolerance, faceSettings) != 0;
}

bool ExplodeExit() { return g_entries && g_entries->QxExplodeExit && g_entries->QxExplodeExit() != 0; }

bool ExplodeAddSolidBlock(const float* points, const uint8_t* flags, int16_t count, float h1, float h2) {
  return g_entries && g_entries->QxExplode_addSolidBlock &&
         g_entries->QxExplode_addSolidBlock(points, flags, count, h1, h2) != 0;
}

bool ExplodeAddHoleBlock(const float* points, const uint8_t* flags, int16_t count, float h1, float h2) {
  return g_entries && g_entries->QxExplode_addHoleBlock &&
         g_entries->QxExplode_addHoleBlock(points, flags, count, h1, h2) != 0;
}

bool ExplodeCalcPartial(float x1, uint8_t useX1, int16_t flagX1, float x2, uint8_t useX2, int16_t flagX2) {
  return g_entries && g_entries->QxExplode_calcPartial &&
         g_entries->QxExplode_calcPartial(x1, useX1, flagX1, x2, useX2, flagX2) != 0;
}

void ExplodeSetExtraDepth(float depth) {
  if (g_entries && g_entries->QxExplode_setExtraDepth) g_entries->QxExplode_setExtraDepth(depth);
}

// ---- Boolean operations -----------------------------------------------------------------

bool ExplodePolyOp(const float* points1, int16_t count1, const float* points2, int16_t count2,
                   int16_t* operation, float tolerance) {
  return g_entries && g_entries->QxExplode_polyOp &&
         g_entries->QxExplode_polyOp(points1, count1, points2, count2, operation, tolerance) != 0;
}

bool ExplodePolyGetLoop(float** points, int16_t* count) {
  return g_entries && g_entries->QxExplode_polyGetLoop && g_entries->QxExplode_polyGetLoop(points, count) != 0;
}

bool ExplodePolyGetHole(float** points, int16_t* count) {
  return g_entries && g_entries->QxExplode_polyGetHole && g_entries->QxExplode_polyGetHole(points, count) != 0;
}
