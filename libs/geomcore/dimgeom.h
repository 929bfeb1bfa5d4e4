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
// The text angle: dmtang for a text placed by hand, 0 for a horizontal
// text (dmtih), else the dimension line's direction D made readable.
float DimTextAngle(const TEntDimPart& d, double D);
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

// The text placement of a linear dimension and the pieces of its dimension
// line, from what DimTextFit gave: the feet F1, F2 on the dimension line,
// the middle M, the text point T and the gap ends G1, G2; the directions of
// the dimension line D and of the extension lines E; the text's width tw
// (tolerances included) and the blank's bw; the size factor f (2 with
// limits); the text angle a; whether the text fits. Points made get z.
struct TDimPlace {
  TVec3 F1, F2, M, T, G1, G2;
  double D, E;
  float tw, bw, f, a, z;
  bool fits, twoTolerances;
  bool placed;  // the text point was set here (else it stays at dmtxtpt)
};

// Which pieces of the dimension line go with a fitting text when a
// terminator is switched off: the drawing program leaves that end's piece
// out; the drawing-file library draws the line whole.
enum class TDimPieces { ByTerminators, Always };

// Places the text (T, a, fits, placed) by the settings (text above the
// line, horizontal text, placed by hand, overshoot, associated text,
// terminators switched off) and gives the dimension line's pieces: their
// count (0 to 2) and their ends in lines. A text placed by hand (dmman)
// is never placed here, above the line or in it: it stays at dmtxtpt and
// dmtang.
int DimPlaceText(const TEntDimPart& d, TDimPlace& s, TDimPieces pieces, TVec3 lines[2][2]);

}  // namespace geo
