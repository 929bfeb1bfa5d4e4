#pragma once
// Sizes that the catalogue fixes for ceilings and columns. While the
// database-link mode is on, the drawing's running link of the element (the
// ceiling or column link) names a catalogue record; when that record's kind
// text says the size is fixed, its lengths replace the command's own.

#include "commands/building/ceilings/ceilingcmd.h"
#include "commands/building/columns/columncmd.h"

// The ceiling thickness of the drawing's ceiling link: its length field,
// unless the kind text also marks the thickness as free. False (thickness
// unchanged) when the catalogue does not fix it.
bool CeilingLinkThickness(float& thickness);
// The column shape and sizes of the drawing's column link: a round record
// gives the diameter, any other fixed one the width and depth. False (the
// settings unchanged) when the catalogue does not fix them.
bool ColumnLinkSize(TColumnSettings& set);

// The column shape a catalogue record fixes: 1 round (a the diameter), 2
// rectangular (a the width, b the depth); 0 when the record fixes none.
struct TColumnShape {
  int16_t shape = 0;
  float a = 0, b = 0;
};
inline bool operator==(const TColumnShape& x, const TColumnShape& y) {
  return x.shape == y.shape && x.a == y.a && x.b == y.b;
}
// The shape of the record a column's own column link names.
TColumnShape EntColumnShape(const TEntRec& column);
