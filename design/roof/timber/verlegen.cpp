// The timber layout run: empties the member table and lays rafters, hips
// and valleys, collar beams and the purlins in a fixed order.
#include "holz.h"
#ifdef ROOFGEN_OLDER
#include "pfettenkopf.h"
#endif
#include "libs/designcore/include/designcore.h"

extern "C" void HolzkonstruktionVerlegen(DACH_Struktur* dach, int32_t* err) {
  dach->AnzahlBalken = 0;
  for (int32_t i = 0; i < holz::anzahlFlaechen(dach); ++i)
    dach->Eindeckung->Flaechen[i].HolzVerlegt = 0;
  struct Schritt {
    void (*lauf)(DACH_Struktur*, int32_t*);
    const char* meldung;
  };
  static const Schritt kSchritte[] = {
      {SparrenAutomatischVerlegen, "Fehler, Sparrenautomatisch verlegen"},
      {GratsparrenAutomatischVerlegen, "Fehler, Gratsparrenautomatisch verlegen"},
      {KehlbalkenAutomatischVerlegen, "Fehler, Kehlbalken automatisch verlegen"},
      {FirstpfettenAutomatischVerlegen, "Fehler, Firstpfetten automatisch verlegen"},
      {FusspfettenAutomatischVerlegen, "Fehler, Fusspfetten automatisch verlegen"},
      {MittelpfettenAutomatischVerlegen, "Fehler, Mittelpfetten automatisch verlegen"},
#ifdef ROOFGEN_OLDER
      {PfettenkoepfeFestlegen, "Fehler, PfettenkoepfeAnDenGiebeseitenAbschneiden"},
#endif
      {PfettenkoepfeAnDenGiebeseitenAbschneiden,
       "Fehler, PfettenkoepfeAnDenGiebeseitenAbschneiden"},
  };
  for (const Schritt& s : kSchritte) {
    s.lauf(dach, err);
    if (*err) {
      kq_message(s.meldung, 0, 0, "HlZKonst", __LINE__);
      return;
    }
  }
}
