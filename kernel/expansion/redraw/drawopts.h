#pragma once
// The initialisers and pen helpers of the drawing-options record (TDrawOpts)
// that every expansion of an entity reads and updates. The record and the
// procedure types the expansion hands its geometry to are in
// kernel/geometry/drawoutput.h, below the wall tracer that draws through them.
//
// The options are filled once per expansion by an initialiser (DrawOptsInit
// and its variants fill them from the view and the drawing settings; the
// defaults below are what every initialiser starts from). The expansion
// itself changes only the nesting fields, the break result, the inside-
// reference-drawing switch and the highlight overrides.

#include <cstdint>

#include "kernel/database/lineattr.h"
#include "kernel/database/records.h"
#include "kernel/geometry/drawoutput.h"
#include "libs/vxformat/vec3.h"

// The defaults every initialiser starts from: nesting limit 5, contents,
// symbol entities and stepped points on, curve divisor 1, unit projection,
// line spacing 1, dimension lines on, everything else off or 0.
void DrawOptsDefaults(TDrawOpts& o);

// Fills the pen with which an entity is drawn: the options' fixed pen when
// they carry one, otherwise the entity's own pen fields.
void DrawGetPen(const TDrawOpts& o, TLineAttr& pen, const TEntRec& e);

// Copies the pen fields of one entity into another (colour, line type,
// weight, attribute word, factor, overshoot and the visibility level).
void ExpCopyPen(const TEntRec& from, TEntRec& to);
