/* roofgen: the older roof library (libroofgen.so). It has every entry of
 * roofgenx.h and these, which read and write the user's defaults in the
 * design family's ini file. Texts are CP1250.
 */
#ifndef ROOFGEN_H
#define ROOFGEN_H

#include "roofgenx.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The roof forms: *count = 8, *codes the form codes (-1 free form, 0..6),
 * buffer the eight names each followed by "|" (at most 1,024 bytes). */
RG_EXPORT int32_t Dach32HoleTypenInfo(int32_t* count, char* buffer, const int32_t** codes);
/* The roof texture names stored as defaults (covering, interior, eaves box,
 * ridge beam): *count = 4; with names, four texts of the library's cache. */
RG_EXPORT void Dach32GetTexture(const char** names, int32_t* count);
/* The dormer kind names: *count = 8; with table, a null-terminated table the
 * library owns (released by GaubenFreeAll). */
RG_EXPORT int32_t GaubenHoleInfos(int32_t* count, char*** table);
/* The two texture names stored for kind index 0..7: *count = 2. */
RG_EXPORT void GaubenGetTexture(int32_t kind, const char** names, int32_t* count);
/* Stores the dormer's values (and up to two texture names) as the defaults
 * of its kind; ridgeHeight only for the triangular dormer. 0 when nothing
 * or not all could be stored. */
RG_EXPORT int32_t GaubenSchreibeStandard(GAUBE* dormer, const char** names, int32_t count,
                                         float ridgeHeight);

/* ---- Roof forms and contour (centimetres unless said). */
/* Form index 0..6: mono-pitch, gable, hip, half-hip, mansard with gables,
 * mansard hip, barrel. A new form turns the contour into its bounding
 * rectangle and sets the sides up from the form defaults; when that fails
 * the roof becomes a free form. */
RG_EXPORT void Dach32SetFormTyp(int32_t index, DACH_Struktur* roof);
/* A new contour of n corners (x, y pairs, metres), set up for the roof's
 * form; 0 when refused or failed (the old contour then stays). */
RG_EXPORT int32_t Dach32SetKontur(int32_t n, const float* xy, DACH_Struktur* roof);
/* Eaves height of a side for a knee-wall height. */
RG_EXPORT double dDach32GetTraufhoehe(DACH_Struktur* roof, int32_t side, double kneeWall);
/* Height of a side's second (mansard) kink for the two knee-wall heights. */
RG_EXPORT double dDach32KnickhoeheFuerHoehe2(DACH_Struktur* roof, int32_t side, double lower,
                                             double upper);

/* Knee-wall height of a side from its eaves height (the inverse of
 * dDach32GetTraufhoehe); 0 for a bad side or a vertical first kink. */
RG_EXPORT double dDach32GetKniestockhoehe(DACH_Struktur* roof, int32_t side);
/* Height of a side's second kink on the underside of the construction; 0
 * for a bad side or one with fewer than two kinks. */
RG_EXPORT double dDach32GetUnterdachHoeheKnick2(int32_t side, DACH_Struktur* roof);

/* Turns a four-sided roof into a barrel vault from its form defaults: the
 * vault sides (0 and 2, or 3 and 1 with the orientation set) get the arc
 * as kinks, the others become gables. 1 when set up, 0 (nothing changed)
 * otherwise. */
RG_EXPORT int32_t Dach32ErzeugeTonnendach(DACH_Struktur* roof);

#ifdef __cplusplus
}
#endif

#endif
