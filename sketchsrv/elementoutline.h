#pragma once
// The element's box with its auxiliary outline, and the element's mirrored
// copy about the fixed vertical axis of the wall variant.
#include <array>
#include <cstdint>
#include <utility>

#include "kernel/database/records.h"

namespace sketch {

// The element's box (X, Y, Z in centimetres), kept in internal units.
void ElementBoxSet(double x, double y, double z);
TVec3 ElementBox();

// The four lines of the box's outline: the plan (below the x axis, X by Z)
// or the section (above it, Z by Y), all at z 0.
using TAuxLine = std::pair<TVec3, TVec3>;
std::array<TAuxLine, 4> ElementOutline(const TVec3& box, bool section);
// Adds the outline to the current layer as auxiliary lines in the
// highlight colour, solid, and draws them; the pen is given back.
void ElementOutlineAdd(bool section);

// A detail's view box: while it is more than 1000 mm wide, 10 mm come off
// each side in x (y and z stay).
void DetailViewExtents(TVec3& min, TVec3& max);

// The mirror of the wall variant: the box round every entity of the layers
// that are on (widened by one unit), the vertical axis at x 250 mm across
// it, and mirrored copies of the box's entities in the current layer.
struct TElementMirror {
  TVec3 boxMin{}, boxMax{};
  TVec3 axisStart{}, axisEnd{};
  bool axisSet = false;
};
TElementMirror& ElementMirror();
void ElementMirrorBox(TElementMirror& m);
// False (nothing changed) when the axis is degenerate.
bool ElementMirrorAxis(TElementMirror& m);
// tocurr 1: every entity inside the box, each copy linked with its source
// by the mirror tag; 2: only the editor's last new entity, linked, its old
// partner replaced; other values: every entity, unlinked. Gives the number
// of copies made.
int32_t ElementMirrorCopies(const TElementMirror& m, int16_t tocurr);

}  // namespace sketch
