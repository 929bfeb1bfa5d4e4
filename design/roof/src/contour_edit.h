// Editing a computed roof's contour and eaves: the eaves of one covering face
// moved or counted through the contour sides under them.
#pragma once

#include <cstdint>
#include <vector>

#include "dach_modell.h"

// Adds dz to section 0 of every contour side that lies under an eaves edge
// of the face and is not a gable side. The side under an edge is found in
// the working contour, mapped through its entry's Index to Konturseiten, or
// among the courtyards' sides, which move themselves. A side already marked
// in *moved (one flag per contour side, then one per courtyard side; null:
// none kept) is left alone and marked when moved, so that a side under
// several eaves edges moves once. 0 when a table access fails.
int32_t TraufenDerFlaecheVerschieben(DACH_Struktur* roof, int32_t face, double dz,
                                     std::vector<char>* moved = nullptr);

// Counts the face's eaves edges: over a gable side in *gable, the others
// (also those with no side under them) in *ordinary. 0 when a table access
// fails.
int32_t TraufenDerFlaecheZaehlen(DACH_Struktur* roof, int32_t face, int32_t* ordinary,
                                 int32_t* gable);
