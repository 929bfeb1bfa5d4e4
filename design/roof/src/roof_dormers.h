// The roof's side of its dormers: the copies and their work records, the
// dormer steps of a recomputation in their order, the parent faces, and the
// opening outlines cut into the plan.
#pragma once

#include <cstdint>

#include "btlib.h"
#include "dach_modell.h"

extern "C" {

// Each takes the roof and an error flag, set to 1 on failure after "Fehler!".
void GaubenArbeitsdatenAnlegen(DACH_Struktur* dach, int32_t* err);
// Frees the dormer copies and their array; the count becomes 0.
void GaubenListeFreigeben(DACH_Struktur* dach);
// Builds every dormer on its face; the list's fitted flag is 1 when none was
// left unfitted. A dormer that does not fit is no error.
void GaubenAnFlaechenAnpassen(DACH_Struktur* dach, int32_t* err);
// The dormers' covering faces (pass A) and opening faces (pass B).
void GaubenFlaechenErzeugen(DACH_Struktur* dach, int32_t* err);
void GaubenFlaechenSchneiden(DACH_Struktur* dach, int32_t* err);
// The dormers' outlines cut into their parent faces, terraces last.
void GaubenInDachEinfuegen(DACH_Struktur* dach, int32_t* err);
// The opening outlines of the fitting dormers merged into the plan contour.
void GaubenOeffnungenEinschneiden(DACH_Struktur* dach, int32_t* err);
// The underside faces (pass C) of every dormer of `quelle` into `ziel`.
void GaubenAufDachUebertragen(DACH_Struktur* ziel, DACH_Struktur* quelle, int32_t* err);
// The 3D elements of every dormer computed into the roof.
void GaubenSlapsErzeugen(DACH_Struktur* dach, int32_t* elemAnzahl, tPolyElement** elemente,
                         int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err);
// The strip over an opening face's dormer for the timber construction.
void GaubenOeffnungsRechteck(int32_t flaeche, DACH_Struktur* dach, tPolyListe* liste, int32_t* err);
// False for the kinds that cut no opening (trapezoid and bat-wing).
int32_t GaubeHatOeffnung(const GAUBE* g);
// The plan outline of a dormer's opening in roof coordinates, 0 when it has
// none: a terrace's from its lengths, any other kind's from its first
// opening element.
int32_t bGaubeOeffnungsUmriss(GAUBE* g, tGaubenFlaechen* w, tPolyListe* out);

// Steps 5a to 5f of a recomputation: parent faces, work records, fitting,
// passes A and B, the cut into the parent faces.
void DachGaubenEinarbeiten(DACH_Struktur* dach, int32_t* err);

}  // extern "C"
