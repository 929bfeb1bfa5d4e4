// The defaults of the standard roof forms: built-in values and the form
// sections of the family ini file.
#ifndef ROOF_OLDER_FORM_DEFAULTS_H
#define ROOF_OLDER_FORM_DEFAULTS_H

#include <stdint.h>

#include "libs/designcore/include/designcore.h"

struct DACH_Struktur;

// Form codes of the roof record.
enum {
  FORM_SATTEL = 2,
  FORM_WALM = 3,
  FORM_KRUEPPELWALM = 5,
  FORM_PULT = 6,
  FORM_MANSARDWALM = 7,
  FORM_FREI = 8,
  FORM_MANSARD = 11,
  FORM_TONNE = 12
};

// The built-in form defaults for the roof's form code; orientation and
// mirroring back to 0.
void DachFormStandardSetzen(DACH_Struktur* dach);

// Readers of one form section each: 0 without reading when the handle is 0
// or the marker is above 0.1, else 1 after reading.
int32_t DachLiesStandardPultdach(DcIni* h, DACH_Struktur* dach);
int32_t DachLiesStandardSatteldach(DcIni* h, DACH_Struktur* dach);
int32_t DachLiesStandardWalmdach(DcIni* h, DACH_Struktur* dach);
int32_t DachLiesStandardKrueppelwalmdach(DcIni* h, DACH_Struktur* dach);
int32_t DachLiesStandardMansarddach(DcIni* h, DACH_Struktur* dach);
int32_t DachLiesStandardMansardwalmdach(DcIni* h, DACH_Struktur* dach);
int32_t DachLiesStandardTonnendach(DcIni* h, DACH_Struktur* dach);

#endif
