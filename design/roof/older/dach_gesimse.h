// The older library's cornice builder and the roof output's element step.
#ifndef ROOF_OLDER_DACH_GESIMSE_H
#define ROOF_OLDER_DACH_GESIMSE_H

#include <stdint.h>

#include "btlib.h"
#include "dach_modell.h"

extern "C" {

// Appends the eaves boxes with their end plates and, for box shapes 202 and
// 203, the verge cornices of the whole roof to the pools. Nothing for a
// fascia lower than 0.1; the fascia slope is clamped to 30..90 and kept.
void DachGesimseErzeugen(double, DACH_Struktur* dach, int32_t* elemAnzahl, tPolyElement** elemente,
                         int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err);
// The cornice builder, "Fehler!" when it set the flag.
void GesimsElementErzeugen(double, DACH_Struktur* dach, int32_t* elemAnzahl, tPolyElement** elemente,
                           int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err);
// The roof output's element step: kind 24 the cornices, kind 51 the plan body
// (depth a, height b). Any other kind: "Fehler" and the flag.
void DachPolyElementErzeugen(int32_t art, double a, double b, DACH_Struktur* dach, int32_t* elemAnzahl,
                             tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err);

}  // extern "C"

#endif
