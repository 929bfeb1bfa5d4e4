// Eaves repair of a computed covering: edges moved parallel in plan, and the
// edge and point tables split so that every face owns its own.
#pragma once

#include <cstdint>

#include "dach_modell.h"

extern "C" {

// Moves one edge of a face parallel to itself in plan by the distance (to
// the right of its direction); its ends slide along the neighbouring edges
// and keep to the face's plane. An edge whose end would slide more than five
// times the distance (a neighbour nearly in line) stays where it is.
void DachKanteParallelVerschieben(int32_t flaeche, int32_t kante, double abstand,
                                  DACH_Struktur* dach, int32_t* err);
// The eaves repair of the covering: verges beside a higher eaves at a
// valley, and verges where an eaves runs past a neighbouring wall, are moved
// out by the overhang; of two overlapping ridges the shorter stays active.
// A failed table access ends it with the flag set.
void DachTraufenSanieren(DACH_Struktur* dach, int32_t* err);
// Gives every face a consecutive run of its own edges and points.
void DachKantenJeFlaecheTrennen(DACH_Struktur* dach, int32_t* err);

}  // extern "C"
