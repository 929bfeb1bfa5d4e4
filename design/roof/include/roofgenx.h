/* roofgenx: the roof kernel (libroofgenx.so).
 *
 * A roof handle is the address of its roof record; the host owns it from
 * Dach32CreateHandle (or Dach32MakeHandle, Dach32CopyHandle) until
 * Dach32FreeHandle. Lengths at these entries are metres, angles degrees.
 * Entries return 1 for success and 0 for failure unless said otherwise.
 * One roof is worked on at a time: the general settings are process-wide.
 */
#ifndef ROOFGENX_H
#define ROOFGENX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define RG_EXPORT __attribute__((visibility("default")))
#else
#define RG_EXPORT
#endif

typedef struct DACH_Struktur DACH_Struktur;
typedef struct GAUBE GAUBE;

/* ---- Handles. */
RG_EXPORT int32_t Dach32CreateHandle(int32_t count, const float* xy, DACH_Struktur** out);
RG_EXPORT int32_t Dach32FreeHandle(DACH_Struktur** handle);
RG_EXPORT int32_t Dach32CopyHandle(DACH_Struktur* roof, DACH_Struktur** out);
/* The stored form. With a null buffer only *size is set (the size needed);
 * with a buffer, *size is its capacity on entry and the size written on
 * return: a buffer too small is refused (0) and nothing is written. */
RG_EXPORT int32_t Dach32FromHandle(DACH_Struktur* roof, void* buffer, uint32_t* size);
RG_EXPORT int32_t Dach32MakeHandle(DACH_Struktur** out, const void* buffer, uint32_t size);
/* Moves the contour, the working contour and the geometry in the plan and
 * marks the roof for recomputation. */
RG_EXPORT int32_t Dach32MoveHandle(DACH_Struktur* roof, float dx, float dy);
/* x' = a·x + c·y + tx, y' = b·x + d·y + ty (metres); a mirror keeps the
 * contour's sense of rotation. Given dormers are refused for now (0). */
RG_EXPORT int32_t Dach32TransformHandle(DACH_Struktur* roof, int32_t dormerCount, GAUBE** dormers,
                                        float a, float b, float c, float d, float tx, float ty);
RG_EXPORT DACH_Struktur* Dach32SetBaseHight(float height, DACH_Struktur* roof);
RG_EXPORT int32_t Dach32HeapFreeAll(DACH_Struktur* roof);

/* ---- General settings (the 720-byte block). */
RG_EXPORT int32_t Dach32HoleGenerelles(void* block720);
RG_EXPORT int32_t Dach32SetzeGenerelles(const void* block720);
RG_EXPORT int32_t Dach32InvalidiereGenerelles(void);
RG_EXPORT int32_t Dach32GroesseGenerelles(uint32_t* size);
/* Writes the settings' stored form; nothing is written when size is below
 * the size Dach32GroesseGenerelles gives, and 1 only when it equals it. */
RG_EXPORT int32_t Dach32SchreibeGenerelles(void* buffer, uint32_t size);
/* Reads a settings stored form; a damaged one leaves the current block. */
RG_EXPORT int32_t Dach32LiesGenerelles(const void* buffer, uint32_t size);
RG_EXPORT int32_t Dach32SetTexture(const char** names, int32_t count);
RG_EXPORT void Dach32GetTexture(void);
RG_EXPORT void GaubenGetTexture(void);

/* ---- Quantities of computed roofs (metres, square metres): [0] covering
 * area; [1..7] main faces: eaves, verge, ridge, mono-pitch ridge, hip, valley
 * lengths and net area; [8..14] the same of dormer faces; [15..21] sums. */
typedef struct DachMassenSatz {
  double Wert[22];
} DachMassenSatz;
RG_EXPORT int32_t DachMassenInit(DachMassenSatz* m);
/* Adds the roof's quantities to m. */
RG_EXPORT int32_t DachMassenBerechnen(DACH_Struktur* roof, DachMassenSatz* m);
/* Clears m and adds every non-null roof; 0 for n < 1 (m untouched). */
RG_EXPORT int32_t DachMassenFuerNDaecher(int32_t n, DACH_Struktur** roofs, DachMassenSatz* m);
/* Area of covering face i in its plane, gross and less its openings (m²). */
RG_EXPORT double DachFlaecheBruttoFlaeche(int32_t face, DACH_Struktur* roof);
RG_EXPORT double DachFlaecheNettoFlaeche(int32_t face, DACH_Struktur* roof);

#ifdef __cplusplus
}
#endif

#endif /* ROOFGENX_H */
