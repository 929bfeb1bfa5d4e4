// The roof's interior lining: its faces computed as a second roof lowered by
// the construction thickness.
#pragma once

#include <cstdint>

#include "dach_modell.h"

extern "C" {

// A new roof record for a lining: the roof's settings, its cut height
// lowered by the construction thickness when the roof is cut level, and the
// lining variant; its tables empty. Null when memory runs out.
DACH_Struktur* UnterbauArbeitsdachAnlegen(DACH_Struktur* dach);

#ifndef ROOFGEN_OLDER
// Builds the lining faces into the roof's `Innenausbau`: a working roof
// whose eaves and kink heights are lowered by the construction thickness
// (with the overhang when the lining runs to the eaves, else without),
// computed with the dormers' undersides, analysed and, to the eaves,
// repaired. Nothing without thickness, with a transparent covering, or for a
// simplified roof without construction. A lining that cannot be computed is
// reported ("Die Dachflaechen fuer den Innenausbau konnten nicht erzeugt
// werden !"), the stale lining is dropped and the flag set; so it is when
// memory runs out. The old tables are freed only once the new ones exist.
void DachUnterbauBerechnen(DACH_Struktur* dach, int32_t* err);
#endif

}  // extern "C"
