// A dormer's faces as polygon elements, and the slabs of its 3D object.
//
// The builders append to the caller's pools (the coordinate and element
// pools of the element unit) at their current counts. Their first argument
// is the run's pool record, made by the entry functions.
#pragma once

#include <cstdint>

#include "btlib.h"
#include "gaube.h"
#include "slaps.h"

extern "C" {

// The slab values of an element kind.
typedef SlapWerte GaubenSlapWerte;
int32_t lGaubenSlapArt(int32_t typ, GaubenSlapWerte* v);

// Entries: the dormer constructed in its roof, its faces as elements; the
// dormer alone (a copy of it, in a sample roof when none is given) with the
// layers of its parent face; the covering elements the roof adds.
void GaubenPolygoneErzeugen(GAUBE* g, int32_t, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                            int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
// The faces of a dormer built into its roof as elements in roof
// coordinates, from its work record.
void GaubeElementeErzeugen(GAUBE* g, const tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* koorAnzahl,
                           tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
void GaubePolyBerechnen(GAUBE* g, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                        int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
void GaubenDeckflaechenElemente(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* koorAnzahl,
                                tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);

// Builders. A face's element: its layer from depth t1 over a thickness t2
// of the T between its two sides; the element's index, -1 for none.
int32_t GaubenFlaecheElement(void* pools, int32_t typ, int32_t flaeche, double T, double t1, double t2,
                             const tGaubenFlaechen* w);
// A curved band in the vertical plane of its front outline.
int32_t GaubenBandElement(void* pools, int32_t typ, int32_t flaeche, const tGaubenFlaechen* w);
// The faces of a kind as holes of an element, at the depths given.
void GaubenElementLoecherSetzen(void* pools, int32_t art, int32_t element, double T, double t1, double t2,
                                const tGaubenFlaechen* w);
void GaubenKantenStreifen(void* pools, int32_t typ, int32_t flaeche, DACH_Struktur* dach, GAUBE* g,
                          const tGaubenFlaechen* w);
// The hole outlines (roof faces of kind 8) of the other dormers on this
// dormer's parent face, at most platz of them; each list is the caller's to
// free.
void GaubenNachbarLoecherHolen(GAUBE* g, DACH_Struktur* dach, int32_t* anzahl, tPolyListe* listen, int32_t platz);
// 0 when both ends of the segment lie in or on one of the lists.
int32_t bKanteAusserhalbLoecher(const double* a, const double* b, int32_t anzahl, const tPolyListe* listen,
                                double tol);
int32_t bGaubenViereckElement(void* pools, int32_t typ, const double (*punkte)[3]);
void GaubenElementeVerschieben(void* pools, double dx, double dy, double dz);

// The elements as slabs handed to designvis with the dormer materials; the
// flag becomes -1 on failure (also when designvis refuses the object).
void GaubeSlapsErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                        int32_t anzahlOeffnungen, const SlapOeffnung* oeffnungen, GAUBE* g, void* a, void* b,
                        int32_t* err);

}  // extern "C"
