#pragma once
// The plan geometry of a linear dimension, once for the drawing program's
// dimension expansion and for the drawing-file access library's dimension
// explosion, so that both place lines and texts alike.
//
// DimTextFit: where the text of a linear dimension goes and whether it fits between the
// extension lines: the text box around the midpoint of the dimension line,
// the points where its edges meet the dimension line (the gap the line
// leaves for the text) and the length the text needs.
//
// The settings are the dimension record's fields: height dmtxtsz, count
// dmarrsz, width factor arratio, text angle offset dmslnt, and the switches
// dmtic (fixed pitch), nolftmk and nortmk. The width it starts from is the
// tick space: count x height / 2 when dmtic is set or both nolftmk and
// nortmk are, else height x count x width factor.

#include <cstdint>

#include "libs/vxformat/entity.h"
#include "libs/vxformat/vec3.h"

namespace geo {

// Direction of the dimension line by dmtype: 0 horizontal, pi/2 vertical,
// from p2 to p1 (aligned), ang (rotated).
float DimDirection(int16_t type, const TVec3& p1, const TVec3& p2, float ang);
// The angle brought into [0, 2 pi), turned by pi when it lies above
// pi/2 + 1 degree and not above 3 pi/2 + 1 degree.
void DimTextReadable(float& angle);
// The two angles differ (or differ less pi) by less than 4 degrees.
bool DimAngleNear(float a, float b);
// a and b lie strictly on the same side of the line l1-l2.
bool DimSameSide(const TVec3& a, const TVec3& b, const TVec3& l1, const TVec3& l2);
// 1 when the direction from the point to the foot lies within 4 degrees of the angle, else -1.
float DimSideSign(const TVec3& point, const TVec3& foot, float angle);

struct TDimTextFit {
  float width;      // at the end: the length the text needs
  uint8_t outside;  // 0 when the ticks go outside (dots or arrows that do not fit), else 1
  TVec3 e, f;       // the gap ends on the dimension line, e the nearer to p
  float textX, textY;  // the text point (its baseline start)
  TVec3 mid;        // midpoint of p and q
};

// available: the length between the extension lines; p, q: the feet on the
// dimension line; s: the dimension line's angle through p; d: the text angle;
// length: the text's width; k: the height scale; gap: the blank around the
// text. scratch is used while the gap ends are swapped. True when the needed
// length is below the available one.
bool DimTextFit(float available, const TEntDimPart& settings, const TVec3& p, const TVec3& q, float s, float d,
                float length, float k, float gap, TVec3& scratch, TDimTextFit& out);

}  // namespace geo
