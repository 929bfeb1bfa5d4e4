#pragma once
// The change command (562): properties of entities already drawn.
//   property mode  the switched-on values (line type, width, colour,
//                  line-type factor, overshoot, base, hite) onto selections
//   transfer mode  the values of a picked reference entity onto selections
//   text mode      height, weight, slant, aspect and font of texts from the
//                  text style form or a reference text; the contents edited
//                  one text after another
//   zone table     the zones' levels in a dialog (zonetable.h)
// Every selection is one undo step labelled with message 3529.

#include <cstdint>

#include "kernel/database/textchange.h"
#include "kernel/database/records.h"

int16_t CmdChange(uint8_t mode, void* state, void* arg);  // 562

// The values a change carries, in the units of the entity fields they go to.
struct TChangeValues {
  int16_t linetype = 1, width = 1, color = 1;
  float factor = 0, ovrshut = 0;
  float base = 0, hite = 0;
  float textHeight = 0;
  int16_t textWeight = 1;
  float textSlant = 0, textAspect = 1;
};

// The levels of an entity after its kind (lines and 3D lines the z of their
// ends, a point its z as both, walls and their parts their bounds); false
// for kinds without levels. hasHite is false for a point.
bool ChangeLevelsGet(const TEntRec& e, float& base, float& hite, bool& hasHite);
// Sets the levels that are asked for where the kind has them.
void ChangeLevelsSet(TEntRec& e, bool setBase, float base, bool setHite, float hite);

// The switched-on properties (toggles 1..7: line type, width, colour,
// factor, overshoot, base, hite) onto one entity in memory; the colour also
// onto its visible attributes (stored at once).
void ChangeEntityProps(TEntRec& e, const bool toggles[7], const TChangeValues& v);

// The values of a reference entity; the base and hite switches go off when
// the entity has no levels (hasLevels false).
void ChangeValuesFromEntity(const TEntRec& e, TChangeValues& v, bool& hasLevels);

// The text style form in its change role: true when the user confirmed it,
// with the switches and values in the record. The user interface installs
// it; without it the style key shows that the form is not available.
using TChangeTextForm = bool (*)(TChangeData& data);
TChangeTextForm& ChangeTextForm();
