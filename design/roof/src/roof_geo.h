// Small geometric operations on a roof's faces, edges, points and working
// contour (centimetres, degrees, tolerance dGeoEpsilon).
#pragma once

#include <cstdint>

#include "dach_modell.h"

extern "C" {

// ---- Vectors and planes.
void VektorAddieren(const double* a, const double* b, double* out);
void VektorSubtrahieren(const double* a, const double* b, double* out);
double dPunktAbstand3D(const double* a, const double* b);
// Slope of the plane through three points; 500 when they span no plane.
double dEbenenNeigung3Punkte(const double* p0, const double* p1, const double* p2);
// Plan direction of a face with this normal; error 1 for a horizontal plane.
void NormaleRichtung(const double* normale, double* richtung, int32_t* err);

// ---- Faces.
void DachFlaecheTiefsterPunkt(int32_t flaeche, DACH_Struktur* dach, double* vor,
                              double* tief, double* nach, int32_t* err);
/* The normal of a ring of n corners (x, y, z each) by Newell's sum, in the
   ring's own sense, unit length; 0 when the ring encloses no area. */
int32_t bRingNormale(int32_t n, const double* xyz, double* normale);
int32_t bDachFlaecheNormaleBerechnen(int32_t flaeche, DACH_Struktur* dach, double* normale,
                                     int32_t* err);
void DachFlaecheNormale(int32_t flaeche, DACH_Struktur* dach, double* out, int32_t* err);
double dDachFlaecheNeigung(int32_t flaeche, DACH_Struktur* dach, int32_t* err);
double dDachFlaecheNeigungWert(int32_t flaeche, DACH_Struktur* dach, int32_t* err);
void DachFlaecheRichtung(int32_t flaeche, DACH_Struktur* dach, double* richtung,
                         int32_t* err);
int32_t bGeradeDachFlaecheSchnitt(const double* p, const double* q, int32_t flaeche,
                                  DACH_Struktur* dach, double* punkt);

// ---- Edges.
double dKantenLaenge(int32_t kante, DACH_Struktur* dach, int32_t* err);
int32_t bKantenUeberlappen(int32_t e, int32_t f, DACH_Struktur* dach, double toleranz);
int32_t bPolygoneSchneiden(const tPolyListe* a, const tPolyListe* b, double toleranz);

// ---- Contour sides and eaves.
int32_t lKonturseiteUnterTraufe(int32_t kante, DACH_Struktur* dach, int32_t* err);
int32_t lKonturseiteUnterOrtgang(int32_t kante, DACH_Struktur* dach, int32_t* err);
// The first side whose eaves segment at height z overlaps the segment a-b
// (tolerance 0.1): the working contour's entries first, then the sides of the
// courtyards the roof leaves open, numbered as lSeitenAnzahl counts them; -1
// when none or on a failed access. The look-ups under an eaves or verge edge
// search the same way.
int32_t lKonturseiteUnterStrecke(const double* a, const double* b, double z, DACH_Struktur* dach,
                                 int32_t* err);
int32_t lTraufeUeberKonturseite(int32_t modus, int32_t seite, DACH_Struktur* dach,
                                int32_t* kante, int32_t* err);
// The eaves corner of side `seite` (working contour or courtyard, numbered
// as lSeitenAnzahl counts them); 0 when it has none (a courtyard the roof
// covers) or names no side.
int32_t bSeitenTraufecke(int32_t seite, DACH_Struktur* dach, double* x, double* y);

}  // extern "C"

// The eaves segment of side s (working contour or courtyard: its eaves
// corner to the next side's), at height z; false when the side has no
// neighbour, no eaves or can't be read.
bool traufSegment(int32_t s, DACH_Struktur* dach, double z, double* a, double* b, int32_t* err);
