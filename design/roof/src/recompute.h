// The recomputation of a roof from its contour, settings and dormers.
#pragma once

#include <cstdint>

#include "dach_modell.h"

extern "C" {

// Runs the stages while the roof is marked out of date: faces, the dormers
// (constructed, their faces added, their openings cut into the parent faces,
// their plan outlines merged into the plan contour), every face's own edges
// and points, the edge analysis. 1 when the roof is up to date afterwards;
// 0 after a failed stage ("Fehler !"), the roof staying marked.
int32_t BerechneDasDachNeu(DACH_Struktur* dach, int32_t callBack);

}  // extern "C"
