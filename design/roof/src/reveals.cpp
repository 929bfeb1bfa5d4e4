// The reveals of the host's roof openings: the cut through the roof
// build-up, one element of kind 78 per opening in its face's frame.
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"
#include "roof_output.h"

// Turns each usable opening into one element whose points pair the outer outline with the inner
// one by index. An opening with no face, no matching pair of outlines or no usable slope or
// direction is skipped, while a failed lookup or allocation ends the run and keeps the elements
// made so far. Points and elements are appended behind the counts passed in, and err is never set
// to 0 here.
extern "C" void FensterLaibungenErzeugen(int32_t anzahl, const DACH_Oeffnung* o, DACH_Struktur* dach,
                                         int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl,
                                         tPolyElement** elemente, int32_t* err) {
  for (int32_t i = 0; i < anzahl && o; ++i) {
    const DACH_Oeffnung& op = o[i];
    if (op.lFlaeche < 0) continue;
    // Through the lining too: down to its lower side, else to the
    // covering's inner side.
    const DachOeffnungsUmriss* aussen = op.pUmriss1;
    const DachOeffnungsUmriss* innen = op.lSeite >= 0 ? op.pUmriss2 : op.pUmrissNegativ;
    if (!aussen || !innen || !aussen->pPunkte || !innen->pPunkte || aussen->lAnzahl < 3 ||
        aussen->lAnzahl != innen->lAnzahl)
      continue;
    const double s = dDachFlaecheNeigungWert(op.lFlaeche, dach, err);
    if (*err) return;
    double r = DACH_WINKEL_UNBESTIMMT;
    DachFlaecheRichtung(op.lFlaeche, dach, &r, err);
    if (*err) return;
    if (s > 499 || r > 499) continue;
    const double p0[3] = {innen->pPunkte[0] * 100.0, innen->pPunkte[1] * 100.0, innen->pPunkte[2] * 100.0};
    tGeoTrans m, platz;
    // m moves the first inner point to the origin and turns the face's direction and slope away;
    // platz holds the opposite angles and that point, to put the element back on the roof.
    GeoMatVerschiebungDrehung(-p0[0], -p0[1], -p0[2], r, -s, 0, &m);
    GeoMatAusDrehwinkeln(0, s, -r, p0[0], p0[1], p0[2], &platz);
    const int32_t n = aussen->lAnzahl, erster = *koorAnzahl;
    for (int32_t j = 0; j < n; ++j) {
      tPolyKoor* c = pPolyKoorZeiger(erster + j, koor);
      if (!c) {
        *err = 1;
        return;
      }
      double a[3], b[3];
      for (int k = 0; k < 3; ++k) {
        // Outline points are four values apart and in metres: 1.25 becomes 125 cm.
        a[k] = aussen->pPunkte[4 * j + k] * 100.0;
        b[k] = innen->pPunkte[4 * j + k] * 100.0;
      }
      GeoPunktTransformieren(a, &m, c->tPunkt2);
      GeoPunktTransformieren(b, &m, c->tPunkt1);
      c->lMerkmal1 = c->lMerkmal2 = 1;
    }
    tPolyElement* e = pPolyElementAnlegen(78, nullptr, 1, 1, 1, elemAnzahl, elemente);
    if (!e) {
      *err = 1;
      return;
    }
    e->tTrans = platz;
    e->lErsterPunkt = erster;
    e->lAnzahlPunkte = n;
    e->lVerweis = -1;
    *koorAnzahl += n;
  }
}
