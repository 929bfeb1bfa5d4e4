// Contour preparation: contour sides from a point list, eaves heights from the
// settings, and the working contour with its eaves corners.
#pragma once

#include <cstdint>

#include "dach_modell.h"

extern "C" {

// Contour sides of the roof from n points (cm); the arrays are cleaned and
// oriented counter-clockwise in place and *n becomes their number.
void DachKonturAnlegen(double* x, double* y, int32_t* n, DACH_Struktur* dach, int32_t* err);
// The sides of an inner ring from n points (cm), cleaned and oriented
// clockwise in place; *n becomes their number (at least 3, else an error and
// the ring is left as it was).
void DachInnenringAnlegen(double* x, double* y, int32_t* n, DACH_Struktur* dach,
                          DachInnenring* ring, int32_t* err);
// The eaves corners of an inner ring: each side moved by its overhang into
// the courtyard (the right of a clockwise ring); 0 when two sides are parallel.
int32_t bInnenringTraufecken(const DachInnenring* ring, double* x, double* y);
// The eaves corners as above, 0 also when the ring's overhangs meet (an eaves
// side vanishes or turns): the roof then covers the courtyard.
int32_t bInnenringOffen(const DachInnenring* ring, double* x, double* y);
// Section 0 of every side (of the contour and of the inner rings) gets the eaves height of the general settings.
void TraufhoehenInitialisieren(DACH_Struktur* dach, int32_t* err);
// Regularises a closed polygon in place: directions to multiples of
// winkelSchritt, parallel and opposite sides to multiples of laengenSchritt.
void KonturRichtungenRegeln(double* x, double* y, int32_t n, double laengenSchritt,
                            double winkelSchritt);
// Builds (modus 1) or refreshes (modus 0) the working contour.
void KonturVorbereiten(int32_t modus, DACH_Struktur* dach, int32_t* err);

}  // extern "C"
