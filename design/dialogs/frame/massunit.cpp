// Display units: factors, rounding exponents and abbreviations by unit.
#include "design/dialogs/frame/massunit.h"

#include "design/dialogs/base/designdialog.h"

namespace {
// One row of kUnits, indexed by the unit number; the two factors are reciprocals up to rounding.
struct Unit {
  float fromCm, toCm;
  int32_t exponent, textId;
};
constexpr Unit kUnits[6] = {
    {10.0f, 0.1f, -1, 61788},       {1.0f, 1.0f, -2, 61789},        {0.01f, 100.0f, -4, 61790},
    {0.3937008f, 2.54f, -3, 61791}, {0.01093613f, 91.44f, -3, 61792}, {0.0328084f, 30.48f, -3, 61793},
};
const Unit* Find(int32_t unit) { return unit >= 0 && unit < 6 ? &kUnits[unit] : nullptr; }
}  // namespace

int32_t CMassEinheit::FactorFromCm(int32_t unit, float* factor) {
  const Unit* u = Find(unit);
  *factor = u ? u->fromCm : 1.0f;
  // For unit 2, 250 cm times 0.01 gives 2.5, rounded at exponent -4; an unknown unit gets the
  // centimetre row's values.
  precision = u ? u->exponent : -2;
  return 1;
}

int32_t CMassEinheit::FactorToCm(int32_t unit, float* factor) {
  const Unit* u = Find(unit);
  *factor = u ? u->toCm : 1.0f;
  // The result is in centimetres whatever the source unit, so the exponent is that of the
  // centimetre row.
  precision = -2;
  return 1;
}

int32_t CMassEinheit::FactorFromCmWithPrecision(int32_t unit, float* factor, int32_t* exponent) {
  FactorFromCm(unit, factor);
  if (exponent) *exponent = precision;
  return 1;
}

int32_t CMassEinheit::LoadUnitText(int32_t unit, QString* text) const {
  const Unit* u = Find(unit);
  if (!u) return 0;
  QString t = DesignText(u->textId);
  // An empty text counts as a failure too, and the caller's string stays unchanged.
  if (t.isEmpty()) return 0;
  *text = t;
  return 1;
}
