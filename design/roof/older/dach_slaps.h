// The older library's 3D output of a roof's polygon elements.
#ifndef ROOF_OLDER_DACH_SLAPS_H
#define ROOF_OLDER_DACH_SLAPS_H

#include <stdint.h>

#include "btlib.h"
#include "dach_modell.h"
#include "slaps.h"

extern "C" {

// The slab values of a roof element kind; for kind 57 the edge mode follows
// the corner's coordinate entry (ecke may be null).
void DachSlapWerte(const tPolyElement* e, const tPolyKoor* ecke, SlapWerte* v);
// The roof's elements as slabs of one designvis object (a, b) with the
// host's roof materials when it registered 7 (else the built-in ones); the
// openings are matched to the elements by layer number. The flag becomes -1
// on failure.
void DachSlapsErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                       int32_t anzahlOeffnungen, const SlapOeffnung* oeffnungen, DACH_Struktur* dach, void* a,
                       void* b, int32_t* err);

}  // extern "C"

#endif
