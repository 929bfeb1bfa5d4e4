// Setting up a roof's four sides from the defaults of its standard form.
#ifndef ROOF_OLDER_FORM_SETUP_H
#define ROOF_OLDER_FORM_SETUP_H

#include <stdint.h>

struct DACH_Struktur;

// Eaves height of side i for knee-wall height k, from the side's first
// kink (slope, wall) and overhang; 0 for a bad side or a vertical slope.
double dDach32GetTraufhoehe(DACH_Struktur* dach, int32_t i, double k);
// Height of side i's second kink for the lower and upper knee-wall heights.
double dDach32KnickhoeheFuerHoehe2(DACH_Struktur* dach, int32_t i, double h1, double h2);
// Turns the form defaults into the sides' slopes, overhangs, walls and
// heights; 1 on success, 0 on failure.
int32_t DachFormEinrichten(DACH_Struktur* dach);

#endif
