/* polykern: planar polygon kernel loaded by the drawing program at run time.
 *
 * Exported entries (extern "C", looked up by name; every entry is required):
 *
 *   entry                      purpose
 *   -------------------------  ------------------------------------------------
 *   InitPolygon                polygon object from an outer contour
 *   AddHoleToPolygon           adds one hole contour to a polygon object
 *   RemoveHoles                joins every hole into the outer loop by bridges
 *   FreePolygon                frees a polygon object (null is ignored)
 *   cmovesl                    byte copy, returns the count copied
 *   QxMisc_Triangulate         cuts a polygon object's loop into pieces
 *   QxExplodeInit              starts a solid-splitting job
 *   QxExplodeExit              ends the job, frees blocks, loops and buffers
 *   QxExplode_addSolidBlock    adds the solid block
 *   QxExplode_addHoleBlock     adds a hole block
 *   QxExplode_setExtraDepth    remembers an extra depth for the side faces
 *   QxExplode_calcPartial      emits the faces between two x positions
 *   QxExplode_polyOp           boolean operation of two polygons
 *   QxExplode_polyGetLoop      next outer loop of the last polyOp
 *   QxExplode_polyGetHole      next hole loop of the last polyOp
 *   CalcDachSeite              roof-side cross-section solver
 *
 * Points are triples of 32-bit floats (x, y, z). Counts are 16-bit: an
 * outline of more than 32,767 corners cannot be passed (its count arrives
 * negative and the entry refuses it). A result loop of more corners than
 * that is handed out cut into loops of at most 32,767 corners that cover it
 * edge to edge (outer loops less holes give the same area).
 * Boolean results are one byte, non-zero for success.
 *
 * Result codes of QxExplode_polyOp (written to *operation when it returns 1):
 *   0 the outlines do not overlap (apart or only touching)
 *   1 the outlines cross; fetch the loops with polyGetLoop / polyGetHole
 *   2 the first outline lies inside the second, or both are the same
 *   3 the second outline lies inside the first
 * Operation codes: 0 union (counter-clockwise), 1 intersection,
 *   2 union (clockwise), 3 first minus second (counter-clockwise),
 *   4 first minus second (clockwise).
 *
 * Result codes of CalcDachSeite: see PK_DACH_* below.
 */
#ifndef POLYKERN_H
#define POLYKERN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define PK_EXPORT __attribute__((visibility("default")))
#else
#define PK_EXPORT
#endif

/* Opaque polygon object. */
typedef struct PkPolygon PkPolygon;

/* Piece and face callback: corner count, count point triples, count edge
 * flags (flag i belongs to the edge from corner i to corner i + 1) and the
 * caller's user data. The arrays are valid during the call only; the result
 * is ignored. */
typedef int32_t (*PkFaceProc)(int32_t count, const float* points,
                              const uint8_t* flags, void* user);

/* Polygon objects */
PK_EXPORT uint8_t InitPolygon(PkPolygon** handle, int16_t count, const float* points,
                              const uint8_t* flags, int16_t maxHoles, int16_t maxPoints);
PK_EXPORT uint8_t AddHoleToPolygon(PkPolygon* handle, int16_t count, const float* points,
                                   const uint8_t* flags);
PK_EXPORT uint8_t RemoveHoles(PkPolygon* handle);
PK_EXPORT void FreePolygon(PkPolygon* handle);
PK_EXPORT int32_t cmovesl(const void* source, void* destination, int16_t count);

/* Triangulation */
PK_EXPORT uint8_t QxMisc_Triangulate(PkPolygon* handle, int16_t maxCorners,
                                     PkFaceProc callback, void* user);

/* Solid splitting and the block kernel */
PK_EXPORT uint8_t QxExplodeInit(PkFaceProc faceProc, void* user, float tolerance,
                                int16_t faceSettings);
PK_EXPORT uint8_t QxExplodeExit(void);
PK_EXPORT uint8_t QxExplode_addSolidBlock(const float* points, const uint8_t* flags,
                                          int16_t count, float d4, float d5);
PK_EXPORT uint8_t QxExplode_addHoleBlock(const float* points, const uint8_t* flags,
                                         int16_t count, float d4, float d5);
PK_EXPORT void QxExplode_setExtraDepth(float depth);
PK_EXPORT uint8_t QxExplode_calcPartial(float x1, uint8_t useX1, int16_t flagX1,
                                        float x2, uint8_t useX2, int16_t flagX2);

/* Polygon boolean operations */
PK_EXPORT uint8_t QxExplode_polyOp(const float* points1, int16_t count1,
                                   const float* points2, int16_t count2,
                                   int16_t* operation, float tolerance);
PK_EXPORT uint8_t QxExplode_polyGetLoop(float** points, int16_t* count);
PK_EXPORT uint8_t QxExplode_polyGetHole(float** points, int16_t* count);

/* Roof-side solver */
enum {
  PK_DACH_OK = 0,
  PK_DACH_NO_HEIGHT = 1,
  PK_DACH_NO_SECOND_HEIGHT = 4,
  PK_DACH_NO_KNOWN_HEIGHT = 5,
  PK_DACH_UNCHECKED = 6,
  PK_DACH_INCONSISTENT = 8,
  PK_DACH_NO_MEMORY = 100,
  PK_DACH_BAD_ARGUMENT = -1 /* a value pointer is null; nothing is read or written */
};
PK_EXPORT int32_t CalcDachSeite(float* p0, int32_t f0, float* p1, int32_t f1,
                                float* p2, int32_t f2, float* p3, int32_t f3,
                                float* p4, int32_t f4, float* p5, int32_t f5,
                                float* p6, int32_t f6);

/* The loader's table of entries, in binding order. */
#define PK_ENTRY_NAMES                                                                 \
  "QxExplodeInit", "QxExplodeExit", "QxExplode_addSolidBlock", "QxExplode_addHoleBlock", \
  "QxExplode_calcPartial", "QxExplode_setExtraDepth", "QxExplode_polyGetHole",        \
  "QxExplode_polyGetLoop", "QxMisc_Triangulate", "QxExplode_polyOp", "InitPolygon",   \
  "AddHoleToPolygon", "RemoveHoles", "FreePolygon", "CalcDachSeite", "cmovesl"

typedef struct PkEntryTable {
  uint8_t (*QxExplodeInit)(PkFaceProc, void*, float, int16_t);
  uint8_t (*QxExplodeExit)(void);
  uint8_t (*QxExplode_addSolidBlock)(const float*, const uint8_t*, int16_t, float, float);
  uint8_t (*QxExplode_addHoleBlock)(const float*, const uint8_t*, int16_t, float, float);
  uint8_t (*QxExplode_calcPartial)(float, uint8_t, int16_t, float, uint8_t, int16_t);
  void (*QxExplode_setExtraDepth)(float);
  uint8_t (*QxExplode_polyGetHole)(float**, int16_t*);
  uint8_t (*QxExplode_polyGetLoop)(float**, int16_t*);
  uint8_t (*QxMisc_Triangulate)(PkPolygon*, int16_t, PkFaceProc, void*);
  uint8_t (*QxExplode_polyOp)(const float*, int16_t, const float*, int16_t, int16_t*, float);
  uint8_t (*InitPolygon)(PkPolygon**, int16_t, const float*, const uint8_t*, int16_t, int16_t);
  uint8_t (*AddHoleToPolygon)(PkPolygon*, int16_t, const float*, const uint8_t*);
  uint8_t (*RemoveHoles)(PkPolygon*);
  void (*FreePolygon)(PkPolygon*);
  int32_t (*CalcDachSeite)(float*, int32_t, float*, int32_t, float*, int32_t, float*, int32_t,
                           float*, int32_t, float*, int32_t, float*, int32_t);
  int32_t (*cmovesl)(const void*, void*, int16_t);
} PkEntryTable;

#ifdef __cplusplus
}
#endif

#endif
