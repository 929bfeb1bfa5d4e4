#pragma once
// The measures of a linear dimension record for tests that expand or draw
// dimensions.

#include "kernel/base/shortstr.h"
#include "libs/vxformat/entity.h"

// A dimension of the kind (0 horizontal, 1 vertical, 2 aligned) from p1 to
// p2 with its line through p3: its text `text` high in the vector font
// `font` at aspect 1, its extension lines `ext` past the dimension line and
// `gap` off the measured points, the text `gap` off the line, unit-sized
// arrow marks, two leader points. The text weight stays as the record has it.
inline void LinearDimSet(TEntDimPart& d, int16_t kind, const TVec3& p1, const TVec3& p2, const TVec3& p3, float text,
                         float ext, float gap, const char* font) {
  d.dmtype = kind;
  d.dmpt1 = p1;
  d.dmpt2 = p2;
  d.dmpt3 = p3;
  d.dmtxtsz = text;
  d.dmaspt = 1;
  d.dmarrsz = 1;
  d.dmexe = ext;
  d.dmexo1 = d.dmexo2 = gap;
  d.txtoff = gap;
  d.dmlpts = 2;
  StrFromView(d.dmfont, 8, font);
}
