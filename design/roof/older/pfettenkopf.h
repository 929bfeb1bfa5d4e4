// The older library's purlin solid: a side profile with square, chamfered or
// profiled heads, extruded across the purlin's width.
#ifndef ROOF_OLDER_PFETTENKOPF_H
#define ROOF_OLDER_PFETTENKOPF_H

#include <stdint.h>

#include "holz.h"

// Head types of a purlin end: words 16 (start) and 17 (end) of the member.
enum { PFETTENKOPF_GERADE = 0, PFETTENKOPF_FASE = 1, PFETTENKOPF_PROFIL = 2 };
int32_t lPfettenKopfAnfang(const DACH_Balken& b);
int32_t lPfettenKopfEnde(const DACH_Balken& b);
void PfettenKoepfeSetzen(DACH_Balken& b, int32_t anfang, int32_t ende);

extern "C" {

// The decorative head of a purlin of height h: 17 points (x along the
// purlin, y up from its underside) into punkte; *anzahl = 17.
void PfettenkopfProfil(double h, int32_t* anzahl, double (*punkte)[2]);
// Appends the purlin's solid as one element; "Fehler!" and the flag when an
// element or coordinate entry cannot be had.
void PfettenKoerperErzeugen(DACH_Balken b, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl,
                            tPolyElement** elemente, int32_t* err);

// Step 7 of the timber layout: with visible purlin heads, every purlin end
// over a gable edge of its face outside the ground plan gets the roof's head
// type. "Fehler!" and the flag when the ground plan list cannot be made.
void PfettenkoepfeFestlegen(DACH_Struktur* dach, int32_t* err);
// The same for one purlin.
void PfettenkopfAnGiebelkanteSetzen(DACH_Balken m, const tPolyListe* grundriss, DACH_Struktur* dach,
                                    int32_t* err);

}  // extern "C"

#endif
