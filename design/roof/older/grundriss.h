// Roof face look-ups in the plan and the ground-plan body with the axis
// symbol (the element pools of the base library).
#ifndef ROOF_OLDER_GRUNDRISS_H
#define ROOF_OLDER_GRUNDRISS_H

#include <stdint.h>

#include "btlib.h"
#include "dach_modell.h"

extern "C" {

// The point of roof face `flaeche` vertically above plan point p (x, y);
// 1 and the point, 0 when the face is upright or cannot be read.
int32_t bPunktAufDachflaecheSenkrecht(const double* p, int32_t flaeche, DACH_Struktur* dach, double* aus);
// The first roof face whose outline holds (x, y) (its edge counts), or -1.
int32_t lDachflaecheZuPunkt(double x, double y, DACH_Struktur* dach);
// Appends the plan body (D deep, top at z), the marker of the current side
// and the axis symbol; err 1 when the roof has fewer than 3 sides or an
// element cannot be made (elements made before stay).
void GrundrissKoerperErzeugen(double D, double z, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                              int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err);
// An arrow of shaft a x w, head h x b, t thick, along local y; null when
// it cannot be made.
tPolyElement* pPfeilElement(int32_t typ, double a, double w, double t, double h, double b, int32_t* elemAnzahl,
                            tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor);
// The letter X ('X' or 'x') or else Y, W x H, t thick, strokes S wide.
tPolyElement* pBuchstabenElement(int32_t typ, char buchstabe, double W, double H, double t, double S,
                                 int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl,
                                 tPolyKoor** koor);

}  // extern "C"

#endif
