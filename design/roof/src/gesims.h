// The roof kernel's pieces of the eaves and verge cornices: the sides under an
// eaves or verge edge, the verge cornice's depth and end angles, and the
// cornice boxes appended to the element pools as elements of kind 24.
#pragma once

#include <cstdint>

#include "btlib.h"
#include "dach_modell.h"

extern "C" {

enum { GESIMS_ELEMENT = 24 };

// The eaves side under an eaves edge of `flaeche` and its neighbours: the
// previous side, the side, the next one and the one after it (within the
// side's own ring). A plane face looks in the roof's eaves sides, those of
// the working contour and of the open courtyards; a dormer roof face in those of the
// dormer's own small roof, handed back in *gaubendach. Index -1 and nulls
// when there is none; a dormer face without a dormer: "Fehler!" and err 1.
void TraufkantenSeitenSuchen(int32_t kante, int32_t flaeche, DACH_Struktur* dach, int32_t* seite,
                             Konturseite** vor, Konturseite** eigen, Konturseite** nach,
                             Konturseite** nachNach, DACH_Struktur** gaubendach, int32_t* err);
// The same for a verge edge, its side found with lSeiteZuOrtgangkante; a
// dormer marked bOhneOrtgangGesims gives no side.
void OrtgangkantenSeitenSuchen(int32_t kante, int32_t flaeche, DACH_Struktur* dach, int32_t* seite,
                               Konturseite** vor, Konturseite** eigen, Konturseite** nach,
                               Konturseite** nachNach, DACH_Struktur** gaubendach, int32_t* err);
// For a verge edge (kind exactly 4) of kantenDach: the first side of
// seitenDach whose eaves line lies on one line with it and overlaps it in
// plan; -1 when none, for any other kind or on a failed access.
int32_t lSeiteZuOrtgangkante(int32_t kante, DACH_Struktur* kantenDach, DACH_Struktur* seitenDach, int32_t* err);
// Plan direction of the side's wall line (degrees, 0..360); 500 when the
// side or the next one can't be read or their corners coincide.
double dSeitenRichtung(int32_t seite, int32_t, DACH_Struktur* dach);
// The verge cornice's depth below the verge and the angle of its upper end
// (plumb with no other edge, mitred to the cornice across a ridge). 1 when
// both were written.
int32_t bOrtgangTiefeWinkel(int32_t kante, int32_t andere, DACH_Struktur* dach, double* tiefe, double* winkel,
                            int32_t* err);
// The angle at which the cornices of two edges of the given depths meet; 0
// when the second edge is missing or the cornices don't meet.
int32_t bOrtgangStossWinkel(int32_t kante1, int32_t kante2, DACH_Struktur* dach, double tiefe1, double tiefe2,
                            double* winkel, int32_t* err);
// The box of one eaves edge: a fascia of height h and slope a (degrees from
// the horizontal, leaning in towards the wall) hanging from the eaves, and a
// soffit from its foot to the wall line (for box shape 203 parallel to the
// face). box = wall corners at the first and second end, eaves points at the
// second and first end (plan); their heights are set. The ends follow the
// box's plan ends (the cuts of the trimming faces gA, gB). Nothing when the
// eaves points coincide or the box is shallower than the fascia.
void TraufGesimsErzeugen(int32_t flaeche, int32_t gA, int32_t gB, double h, double a, double zTraufe,
                         double (*box)[3], DACH_Struktur* dach, int32_t* elemAnzahl, tPolyElement** elemente,
                         int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err);
// The cornice along one verge edge from its lower point L to its upper point
// H: a board of depth d under the verge, its ends cut at aUnten (leaning in
// under the verge) and aOben (leaning out past H), both degrees from the
// horizontal in the verge's plane (90 plumb), and a soffit from its foot to
// the wall points. box = L, H, wall point at H, wall point at L.
// Nothing when the face has no slope.
void OrtgangGesimsErzeugen(int32_t flaeche, const double* L, const double* H, double h, double aUnten,
                           double aOben, double d, double (*box)[3], DACH_Struktur* dach, int32_t* elemAnzahl,
                           tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err);

}  // extern "C"
