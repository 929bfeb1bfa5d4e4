// The older library's cornice entry and the roof output's element step.
#include "dach_gesimse.h"

#include "gesims.h"
#include "gesims_kasten.h"
#include "grundriss.h"
#include "libs/designcore/include/designcore.h"

extern "C" {

// Routes one element step to the builder for its kind: DachPolyElementErzeugen picks by art, kind
// 51 calls its builder directly, and the cornices go through two thin wrappers. The caller's
// pools, counts and error flag are handed on by pointer at each level, and a set flag is followed
// by a message.
void DachGesimseErzeugen(double w, DACH_Struktur* d, int32_t* elemAnzahl, tPolyElement** elemente,
                         int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err) {
  // The builder takes the coordinate pool before the element pool, the reverse of this function's
  // own order.
  DachGesimsPolygoneErzeugen(w, 0, d, koorAnzahl, koor, elemAnzahl, elemente, err);
}

void GesimsElementErzeugen(double w, DACH_Struktur* d, int32_t* elemAnzahl, tPolyElement** elemente,
                           int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err) {
  DachGesimseErzeugen(w, d, elemAnzahl, elemente, koorAnzahl, koor, err);
  if (*err) kq_message("Chyba!", 0, 0, "dPolyEle", __LINE__);
}

void DachPolyElementErzeugen(int32_t art, double a, double b, DACH_Struktur* d, int32_t* elemAnzahl,
                             tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err) {
  if (art == GESIMS_ELEMENT) {
    // Only b reaches the cornices; a is used by kind 51 alone.
    GesimsElementErzeugen(b, d, elemAnzahl, elemente, koorAnzahl, koor, err);
  } else if (art == 51) {
    GrundrissKoerperErzeugen(a, b, d, koorAnzahl, koor, elemAnzahl, elemente, err);
    if (*err) kq_message("Chyba!", 0, 0, "dPolyEle", __LINE__);
  } else {
    *err = 1;
    kq_message("Chyba", 0, 0, "dPolyEle", __LINE__);
  }
}

}  // extern "C"
