// A computed roof as polygon elements of the base library: the covering and
// battens layers over its faces with the openings cut out, the ridge tiles
// or edge boards, the gutters, the cornices and the timber members; or, for
// a roof marked OhneGaubenOeffnungen, a schematic set (a block under the
// ground plan, thin face plates, round bars along the edges, a marker on the
// active side).
//
// Every builder takes its own arguments, then the roof, the coordinate
// count and pool, the element count and pool and the error flag (0 =
// success); it appends at the pools' counts and leaves what it made when a
// later step fails. Lengths in cm.
#pragma once

#include <cstdint>

#include "btlib.h"
#include "dach_modell.h"

extern "C" {

enum {
  ELEMENT_EINDECKUNG = 21,
  ELEMENT_INNENAUSBAU = 22,
  ELEMENT_LATTUNG = 34,
  ELEMENT_SCHEMAPLATTE = 53,
  ELEMENT_SCHEMAPLATTE_AKTIV = 54,
  ELEMENT_EINDECKUNG_TRANSPARENT = 56
};

// The entry of the roof's element stage.
void DachElementeErzeugen(DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl,
                          tPolyElement** elemente, int32_t* err);
// The element kinds by builder: layers (21, 22, 34, 53, 56: thickness and
// offset above the face), gutters (23), cornices (24), ridge tiles (25),
// edge boards (28), ground-plan block (51), round bars (55). Any other kind
// sets the flag ("Fehler").
void DachElementErzeugen(int32_t art, double wert1, double wert2, DACH_Struktur* dach, int32_t* koorAnzahl,
                         tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
// The full build: cornices or timber, ridge, gutters, covering and battens.
void DachSchichtElementeErzeugen(DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl,
                                 tPolyElement** elemente, int32_t* err);
// The schematic set, turned by -60 degrees about the middle of its box when
// the active side is a real side.
void DachSchemaElementeErzeugen(DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl,
                                tPolyElement** elemente, int32_t* err);
// One layer element per face of the covering (of the lining for kind 22).
void FlaechenSchichtErzeugen(int32_t art, double dicke, double versatz, DACH_Struktur* dach, int32_t* koorAnzahl,
                             tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
// The layer of one face, thickness and offset measured vertically, laid in
// the face's frame (origin at its reference edge, x along the eaves); the
// openings of the face are cut out of its outline or become cutouts.
// Returns the element's index, -1 when the face gets none.
int32_t FlaechenSchichtElement(int32_t flaeche, int32_t art, double dicke, double versatz, DACH_Struktur* dach,
                               int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente,
                               int32_t* err);
// The timber members' solids: rafters, hip and valley rafters, collar
// beams, valley boards, trimmers and filler pieces; then the purlins and
// wall plates. Nothing when the output kind is 0.
void DachHolzElementeErzeugen(DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl,
                              tPolyElement** elemente, int32_t* err);
void BalkenElementeErzeugen(DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl,
                            tPolyElement** elemente, int32_t* err);
void StabElementeErzeugen(DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl,
                          tPolyElement** elemente, int32_t* err);

}  // extern "C"
