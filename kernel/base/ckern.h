#pragma once
// Calls into the polygon kernel library: polygon objects with holes, and the
// joining of the holes into the outer contour. The shell's binding of the
// library hands its entries over with CKernSetEntries when it loads and takes
// them back when it unloads; until then every call fails (false) instead of
// calling through a missing entry.

#include <cstdint>

#include "libs/polykern/include/polykern.h"

void CKernSetEntries(const PkEntryTable* entries);
bool CKernBound();

// A handle obtained from CKernInitPolygon must be freed with CKernFreePolygon.
bool CKernInitPolygon(PkPolygon** handle, int16_t count, const float* points, const uint8_t* flags,
                      int16_t maxHoles, int16_t maxPoints);
bool CKernAddHoleToPolygon(PkPolygon* handle, int16_t count, const float* points, const uint8_t* flags);
// True when the holes were joined into the outer contour.
bool CKernRemoveHoles(PkPolygon* handle);
void CKernFreePolygon(PkPolygon* handle);
// Cuts the polygon into pieces of at most maxCorners corners, each handed to
// the callback; false when the kernel is not bound or the cut fails.
bool CKernTriangulate(PkPolygon* handle, int16_t maxCorners, PkFaceProc callback, void* user);
