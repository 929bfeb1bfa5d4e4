// A computed roof's 3D output: the staged and one-shot slab output of its
// polygon elements, the host's slab callback and the roof materials, and
// the output driver that builds the elements first.
#pragma once

#include <cstdint>

#include "btlib.h"
#include "dach_modell.h"
#include "holz.h"
#include "libs/designvis/include/designvis.h"
#include "slaps.h"

extern "C" {

// The host's per-slab callback; the slab is valid only during the call.
typedef int32_t (*DachSlapCallback)(void* benutzer, const void* slap);

// The roof material table with record 0 chosen for this roof (transparent
// covering when the roof asks for it and is not simplified, else the
// shipped record); 7 records, valid until the next call. 1.
int32_t DachGetUsedMaterial(DACH_Struktur* dach, int32_t* anzahl, const LmMaterial** materialien);

// The slab values of a roof element kind in the newer library's output; for
// kind 57 the edge mode follows the corner's coordinate (ecke may be null).
void DachSlapWerteStufen(const tPolyElement* e, const tPolyKoor* ecke, SlapWerte* v);

// Holes of the slab from the host's openings whose face (covering kinds 21,
// 34, 56: word 0; lining kind 22: word 1) is the element's number, at most
// 200 per element; an opening whose two outlines differ in count leaves an
// empty entry. -1 in the flag when memory runs out.
void SlapLoecherAusOeffnungen(int32_t anzahl, const DACH_Oeffnung* oeffnungen, const tPolyElement* e,
                              DachSlap* slap, float su, float sv, int32_t* err);

#ifndef ROOFGEN_OLDER
// The one-shot output: every element's slab, with the openings' holes, in
// one designvis object (a, b); -1 in the flag on failure.
void DachSlapsErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                       int32_t anzahl, const DACH_Oeffnung* oeffnungen, DACH_Struktur* dach, void* a, void* b,
                       int32_t* err);
#endif

// The staged output of one group of element kinds: each element's slab is
// handed to the host's callback and freed again. Nothing unless both pools
// hold entries and the flag is 0; the flag is kept as the slabs left it.
void DachSlapsEindeckungErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl,
                                 tPolyKoor** koor, int32_t anzahlOeffnungen, const DACH_Oeffnung* oeffnungen,
                                 DACH_Struktur* dach, int32_t* err);
void DachSlapsHolzkonstruktionErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl,
                                       tPolyKoor** koor, int32_t anzahlOeffnungen,
                                       const DACH_Oeffnung* oeffnungen, DACH_Struktur* dach, int32_t* err);
void DachSlapsGesimskastenErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl,
                                   tPolyKoor** koor, int32_t anzahlOeffnungen, const DACH_Oeffnung* oeffnungen,
                                   DACH_Struktur* dach, int32_t* err);
void DachSlapsRinneErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                            int32_t anzahlOeffnungen, const DACH_Oeffnung* oeffnungen, DACH_Struktur* dach,
                            int32_t* err);
void DachSlapsFensterLaibungErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl,
                                     tPolyKoor** koor, int32_t anzahlOeffnungen, const DACH_Oeffnung* oeffnungen,
                                     DACH_Struktur* dach, int32_t* err);

// The reveals of the host's openings as elements of kind 78.
void FensterLaibungenErzeugen(int32_t anzahl, const DACH_Oeffnung* oeffnungen, DACH_Struktur* dach,
                              int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente,
                              int32_t* err);

}  // extern "C"
