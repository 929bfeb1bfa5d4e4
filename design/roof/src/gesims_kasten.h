// The cornice builder: eaves boxes with their end plates and, for the box
// shapes 202 and 203, the verge boxes, as elements of the roof's pools.
#pragma once

#include <cstdint>

#include "btlib.h"
#include "dach_modell.h"

extern "C" {

// Appends the eaves boxes with their end plates (kind 26; none for shape
// 203) and, for box shapes 202 and 203, the verge boxes of the whole roof
// to the pools (kind 24). Nothing for a fascia lower than 0.1; the fascia
// slope is clamped to 30..90 and kept in the roof's settings. The two values
// are not read. A failed table access, element or work table sets the flag
// ("Fehler!", "Speicherfehler !"); elements made before stay.
void DachGesimsPolygoneErzeugen(double, double, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                                int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);

}  // extern "C"
