#pragma once
// Calls into the polygon kernel library: polygon objects with holes, the
// joining of the holes into the outer contour, the solid-splitting job and
// the boolean operations of two polygons. The shell's binding of the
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

// The cross-section of one roof side: seven values (heights, horizontal and
// sloped lengths, slope angle), each with a word telling whether it is
// given, completed from the given ones in place. The solver's result (0
// solved, 2 to 8 contradictions, 100 out of memory); 100 when the kernel is
// not bound.
int32_t CKernCalcDachSeite(float values[7], const int32_t given[7]);

// ---- Solid splitting (a job opened with the library's QxExplodeInit) ----------------

// Opens a job whose faces go to the procedure with the user data; false
// when the kernel is not bound or refuses.
bool ExplodeInit(PkFaceProc faceProc, void* user, float tolerance, int16_t faceSettings);
// True when the job was ended and its blocks, loops and faces freed.
bool ExplodeExit();
// Adds a block: points (x, y pairs) with their flags, extruded between two heights.
bool ExplodeAddSolidBlock(const float* points, const uint8_t* flags, int16_t count, float h1, float h2);
// As ExplodeAddSolidBlock; the block is subtracted.
bool ExplodeAddHoleBlock(const float* points, const uint8_t* flags, int16_t count, float h1, float h2);
// Emits the faces between the two planes to the job's face procedure.
bool ExplodeCalcPartial(float x1, uint8_t useX1, int16_t flagX1, float x2, uint8_t useX2, int16_t flagX2);
void ExplodeSetExtraDepth(float depth);

// ---- Boolean operations of two polygons -----------------------------------------------

// operation: in the operation code, out the kind of result. Then the result
// loops with ExplodePolyGetLoop and the holes with ExplodePolyGetHole until
// each gives false.
bool ExplodePolyOp(const float* points1, int16_t count1, const float* points2, int16_t count2,
                   int16_t* operation, float tolerance);
bool ExplodePolyGetLoop(float** points, int16_t* count);
bool ExplodePolyGetHole(float** points, int16_t* count);
