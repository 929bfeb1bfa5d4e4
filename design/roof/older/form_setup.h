// Setting up a roof's four sides from the defaults of its standard form.
#ifndef ROOF_OLDER_FORM_SETUP_H
#define ROOF_OLDER_FORM_SETUP_H

#include <stdint.h>

#include "roofgen.h"

// Turns the form defaults into the sides' slopes, overhangs, walls and
// heights; 1 on success, 0 on failure.
int32_t DachFormEinrichten(DACH_Struktur* dach);
// Replaces the contour by its bounding rectangle and sets the form up; 0
// for fewer than 3 sides or a failure (the old contour then stays).
int32_t bDachKonturRechteck(DACH_Struktur* dach);

#endif
