#pragma once
// CMassEinheit: lengths are centimetres inside the dialogs and shown in the
// display unit (0 mm, 1 cm, 2 m, 3 inch, 4 yd, 5 ft; others count as cm).
// The factors are single-precision floats; each conversion also sets the
// power of ten the converted values are rounded to.
#include <QString>

#include <cstdint>

class CMassEinheit {
 public:
  int32_t precision = -2;  // the rounding exponent (pround)

  int32_t FactorFromCm(int32_t unit, float* factor);
  int32_t FactorToCm(int32_t unit, float* factor);
  int32_t FactorFromCmWithPrecision(int32_t unit, float* factor, int32_t* exponent);
  // The unit's abbreviation (texts 61788 to 61793); 0 and text unchanged
  // for a unit outside 0 to 5.
  int32_t LoadUnitText(int32_t unit, QString* text) const;

  // The twenty lengths of a stair info record times the factor; angles,
  // flags and counts stay. (A template: the record is the stair library's.)
  template <class Info>
  static void ScaleStairData(Info* s, float f) {
    for (float* v : {&s->Laufbreite, &s->Podestbreite, &s->Niveau, &s->Hoehe, &s->Auftritt, &s->Steigung,
                     &s->Schrittmass, &s->Aussenradius, &s->Breite, &s->LaengeAntritt, &s->LaengeAustritt,
                     &s->Spindeldurchmesser, &s->Plattendicke, &s->Belagdicke, &s->WandDickeLinks,
                     &s->WandHoeheLinks, &s->WandUeberstandLinks, &s->WandDickeRechts, &s->WandHoeheRechts,
                     &s->WandUeberstandRechts})
      *v *= f;
  }
  template <class Info>
  int32_t ConvertStairData(Info* s, int32_t unit, int32_t toUnit) {
    float f = 1;
    if (toUnit)
      FactorFromCm(unit, &f);
    else
      FactorToCm(unit, &f);
    ScaleStairData(s, f);
    return 1;
  }
};

// The display unit every dialog is created with (the application object's).
int32_t DesignDisplayUnit();
