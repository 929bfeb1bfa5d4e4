// The timber layout run: empties the member table and lays rafters, hips
// and valleys, collar beams and the purlins in a fixed order.
#include "holz.h"
#ifdef ROOFGEN_OLDER
#include "pfettenkopf.h"
#endif
#include "libs/designcore/include/designcore.h"

// Lays the roof timber from an empty start: the member count and each roof face's HolzVerlegt mark
// are cleared, then a table of steps runs from top to bottom on the same dach. The first step
// after which *err is non-zero shows its message and ends the run.
extern "C" void HolzkonstruktionVerlegen(DACH_Struktur* dach, int32_t* err) {
  dach->AnzahlBalken = 0;
  for (int32_t i = 0; i < holz::anzahlFlaechen(dach); ++i)
    dach->Eindeckung->Flaechen[i].HolzVerlegt = 0;
  struct Schritt {
    void (*lauf)(DACH_Struktur*, int32_t*);
    const char* meldung;
  };
  // Some literals are split after a hex escape because the escape takes in all hex digits that
  // follow it: \xED directly before ch would swallow the c.
  static const Schritt kSchritte[] = {
      {SparrenAutomatischVerlegen, "Chyba p\xF8i automatick\xE9m kladen\xED krokv\xED"},
      {GratsparrenAutomatischVerlegen, "Chyba p\xF8i automatick\xE9m kladen\xED n\xE1ro\x9En\xED" "ch krokv\xED"},
      {KehlbalkenAutomatischVerlegen, "Chyba p\xF8i automatick\xE9m kladen\xED hamb\xE1lk\xF9"},
      {FirstpfettenAutomatischVerlegen, "Chyba p\xF8i automatick\xE9m kladen\xED vrcholov\xFD" "ch vaznic"},
      {FusspfettenAutomatischVerlegen, "Chyba p\xF8i automatick\xE9m kladen\xED pozednic"},
      {MittelpfettenAutomatischVerlegen, "Chyba p\xF8i automatick\xE9m kladen\xED st\xF8" "edn\xED" "ch vaznic"},
#ifdef ROOFGEN_OLDER
      {PfettenkoepfeFestlegen, "Chyba p\xF8i zkracov\xE1n\xED zhlav\xED vaznic u \x9At\xEDt\xF9 (PfettenkoepfeAnDenGiebeseitenAbschneiden)"},
#endif
      {PfettenkoepfeAnDenGiebeseitenAbschneiden,
       "Chyba p\xF8i zkracov\xE1n\xED zhlav\xED vaznic u \x9At\xEDt\xF9 (PfettenkoepfeAnDenGiebeseitenAbschneiden)"},
  };
  for (const Schritt& s : kSchritte) {
    s.lauf(dach, err);
    // *err is not cleared here, so a non-zero value from the caller that the first step leaves
    // standing also stops the run.
    if (*err) {
      kq_message(s.meldung, 0, 0, "HlZKonst", __LINE__);
      return;
    }
  }
}
