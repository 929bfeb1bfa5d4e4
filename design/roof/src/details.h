// The detail builders of a computed roof: gutters along the eaves, ridge
// tiles along ridges and hips, edge boards, and for the schematic view round
// bars along the edges and a block under the ground plan with a marker on
// the active side. Each appends extruded polygon elements to the pools.
//
// Every builder takes a size V and a height offset H, then the roof, the
// coordinate count and pool, the element count and pool and the error flag
// (0 = success). Lengths in cm.
#pragma once

#include <cstdint>

#include "btlib.h"
#include "dach_modell.h"

extern "C" {

enum {
  ELEMENT_DACHRINNE = 23,
  ELEMENT_FIRSTSTEINE = 25,
  ELEMENT_RINNENKAPPE = 27,
  ELEMENT_KANTENBRETT = 28,
  ELEMENT_GRUNDRISSBLOCK = 51,
  ELEMENT_SEITENMARKE = 52,
  ELEMENT_KANTENSTAB = 55
};

// Half-round gutters of diameter V along every eaves edge at least 30 long,
// their axis V/2 + 1 outside the eaves and H above the eaves plus the face's
// base height; neighbouring gutters are mitred, free ends get a 0.5 long cap
// (kind 27). A gutter that cannot be offset or mitred is left out with a
// message; the flag is set only by a failed table access or element.
void DachrinnenErzeugen(double V, double H, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                        int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
// Ridge tiles of diameter V on every ridge, hip and secondary hip longer
// than 1.0 between two faces in use, raised by the face's base height + H.
void FirststeineErzeugen(double V, double H, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                         int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
// Edge boards (the settings' board width and height, both at least 0.01)
// under eaves, ridges, verges, hips, valleys and mono-pitch ridges, raised
// by the covering's thickness + H. V is not read.
void KantenbretterErzeugen(double V, double H, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                           int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
// Round bars of diameter V along every typed edge (both entries of a shared
// line), raised by H.
void KantenstaebeErzeugen(double V, double H, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                          int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
// The ground plan as a block V high whose top lies at H + V, and a 2 wide
// marker box outside the active contour side. Fewer than 2 sides: flag.
void GrundrissBlockErzeugen(double V, double H, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                            int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);

// The base height of a face's details: the covering thickness for a
// covering face, the dormer's own covering value for a dormer face whose
// dormer gives its faces details; 0 (no details) for other faces. A dormer
// face without its dormer: "Fehler!" and the flag.
int32_t bDetailBasishoehe(int32_t flaeche, DACH_Struktur* dach, double* hoehe, int32_t* err);

}  // extern "C"
