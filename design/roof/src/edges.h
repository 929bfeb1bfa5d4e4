// Edge analysis of a computed roof's covering.
#pragma once

#include <cstdint>

#include "dach_modell.h"

extern "C" {

// Types and pairs every covering edge; error 1 on a failed table access.
void DachKantenAnalyse(DACH_Struktur* dach, int32_t* err);
// Types one edge; partner == kante: the edge has no partner edge.
void KanteKlassifizieren(int32_t kante, int32_t partner, DACH_Struktur* dach,
                         double ebenToleranz, int32_t* err);
// The partner takes the negated type; each records the other.
void KantenPaarVerbinden(Dachkante* kante, Dachkante* partner, int32_t kanteIndex,
                         int32_t partnerIndex);
// Angle between the two faces of a shared edge (degrees, 0..360); 500 when
// it cannot be found.
double dFlaechenWinkelAnKante(int32_t kante, int32_t partner, DACH_Struktur* dach, int32_t* err);
// 1 when the edge's face and neighbour face look in the same plan direction.
int32_t bGleicheTraufrichtung(int32_t kante, DACH_Struktur* dach);
// 1 when both ends of the edge lie in the face's plane and inside its outline.
int32_t bKanteInFlaeche(int32_t flaeche, int32_t kante, DACH_Struktur* dach, double toleranz);
// The face an opening stands for: its parent for kinds 8 and 10 with one.
int32_t lWirksameFlaeche(int32_t flaeche, const Dachflaeche* f);
// The first edge other than `kante` (of this type unless 0) ending within
// 0.01 of p; -1 when none.
int32_t lKanteAmPunkt(int32_t kante, int32_t typ, const double* p, DACH_Struktur* dach);
// The same, taking an edge of kind typ or -typ (the line's entry of either
// face).
int32_t lKanteAmPunktBeideArten(int32_t kante, int32_t typ, const double* p, DACH_Struktur* dach);
// The same among the edges of one face, the type matched up to its sign;
// -1 when none or the face cannot be read.
int32_t lFlaechenKanteAmPunkt(int32_t flaeche, int32_t kante, int32_t typ, const double* p,
                              DACH_Struktur* d);

}  // extern "C"
