#pragma once
// Wall coordinate systems (TWaCo, libs/vxformat/waco.h), once for the
// drawing program's kernel and for the drawing-file access library.
//
// Wall-local coordinates of a world point p (x across, y along, z up):
//   straight: x = n . p with the unit normal n = (Nx, Ny) to the right of
//             travel, y = d . p with the running direction d = (-Ny, Nx),
//             z = p.z; the axis is the line x = Axis.
//   arc:      (Nx, Ny) is the centre c and Axis the signed radius R (positive
//             when the wall runs counter-clockwise around c); x = |p - c|
//             sign(R), y = R times the angle, taken in the turn nearest the
//             wall's middle; z = p.z.
// The wall occupies x in Axis -+ Width / 2, y in Back..Front, z in Base..Hite.
//
// Each user of the core (the kernel, the library) keeps its own unit: its
// error code and the rules in which the two differ (tolerances, what a
// wall without length or radius gives). A routine that meets a fault records
// it in the unit and still gives a usable result. Routines that produce a new
// system take a source and a destination and work when both are the same.

#include <cstdint>

#include "libs/vxformat/vec3.h"
#include "libs/vxformat/waco.h"

namespace geo {

constexpr uint16_t kHingeRight = 1;
constexpr uint16_t kHingeFront = 2;
constexpr float kWaCoEps = 1e-7f;  // the predicates' and the axis crossings' tolerance

// Error codes of the unit.
enum : int32_t {
  kWaCoErrNoRadius = 1,
  kWaCoErrChord = 2,
  kWaCoErrSide = 3,
  kWaCoErrNoIntersection = 4,
  kWaCoErrArcRadius = 5,
  kWaCoErrCrossing = 6,
  kWaCoErrAtCentre = 7,
  kWaCoErrMoveRadius = 8,
  kWaCoErrHalfCircle = 9,
  kWaCoErrCut = 10,
};

struct TWallRules {
  double tiny;          // divisions and signs: |v| <= tiny counts as 0
  double zeroRadius;    // conversions and chords: an arc with |R| <= this has no radius
  double atCentre;      // WaCoNormal: a vector not longer than this is not normalised
  float emptyEnding;    // WaCoGetEnding of a wall without length
  bool halvesToEven;    // the turn nearest the middle: halves to even, else up
  bool cutFromSine;     // WaCoCutBox on arcs: from the floored sine, else from the cosine
};

struct TWallUnit {
  TWallRules rules;
  int32_t err;  // 0, or the last code set
};

// A wall's box in wall-local coordinates; each side has its own along-range
// so that ends may be cut at an angle.
struct TWaCoBox {
  float XLeft, XRight;
  float ZBottom, ZTop;
  float BackLeft, FrontLeft;
  float BackRight, FrontRight;
  bool FaceLeft, FaceRight, FaceBack, FaceFront, FaceBottom, FaceTop;
};

// ---- Conversions and points --------------------------------------------------------------

void Wrld2WaCo(TWallUnit& u, const TWaCo& W, const TVec3& P, TVec3& Q);
void WaCo2Wrld(TWallUnit& u, const TWaCo& W, const TVec3& Q, TVec3& P);
// The local point at Side (-1..1 across), Ending (-1 Back .. 1 Front) and
// Height (0 Base .. 1 Hite).
void WaCoGetPoint(const TWaCo& W, TVec3& Q, float Side, float Ending, float Height);
// (q.x - Axis) * 2 / Width; the plain offset for a width not above tiny.
float WaCoGetSide(const TWallUnit& u, const TWaCo& W, const TVec3& Q);
// (Q.y - Back) / (Front - Back) * 2 - 1; the unit's emptyEnding for a wall
// whose |length| is not above tiny.
float WaCoGetEnding(const TWallUnit& u, const TWaCo& W, const TVec3& Q);
// The local hinge point DX in from the hinge side and DY in from the hinge end.
void WaCoGetHinge(const TWaCo& W, TVec3& Q, float DX, float DY, float Height);
// Hinge: bit 0 when x > Axis, bit 1 when y lies past the middle.
void WaCoSetHinge(TWaCo& W, float x, float y);
// The local point lies left of the axis by more than D.
bool WaCoLftSide(const TWaCo& W, const TVec3& Q, float D);

// ---- Relations ----------------------------------------------------------------------------

bool WaCoNoSection(const TWaCo& A, const TWaCo& B);
// Straight axes are parallel when the cross product of their normals is
// within Tol (the kernel's 4 kWaCoEps unless told).
constexpr double kParallelTol = 4.0 * kWaCoEps;
bool WaCoParallel(const TWaCo& A, const TWaCo& B, double Tol = kParallelTol);
bool WaCoEqDir(const TWaCo& A, const TWaCo& B);
bool WaCoAligned(const TWaCo& A, const TWaCo& B, float D, double Tol = kParallelTol);
bool WaCoEqRange(const TWaCo& A, const TWaCo& B, double Tol = kParallelTol);
// The local point lies within D of the axis and within the along-range
// (kWaCoEps beyond either end of a straight system; on an arc the position is
// reduced by whole turns toward zero and only the upper end is tested).
bool WaCoInBetween(const TWaCo& W, float D, const TVec3& Q);
// B's range lies on A's axis within A and A's does not lie within B.
bool WaCoSubSystem(const TWaCo& A, const TWaCo& B, float D, double Tol = kParallelTol);

// ---- Measures ---------------------------------------------------------------------------------

float WaCoLength(const TWaCo& W);
float WaCoLen2Sek(const TWallUnit& u, const TWaCo& W, float L);
float WaCoSek2Len(TWallUnit& u, const TWaCo& W, float S);

// ---- Intersections, normals --------------------------------------------------------------------

void WaCoIntrsPoint(TWallUnit& u, const TWaCo& A, const TWaCo& B, TVec3& P, float Side);
float WaCoIntrSign(TWallUnit& u, const TWaCo& A, const TWaCo& B, const TVec3& P);
void WaCoNormal(TWallUnit& u, const TWaCo& W, const TVec3& P, TVec3& V);
void WaCoDirection(TWallUnit& u, const TWaCo& W, const TVec3& P, TVec3& V);

// ---- Boxes ------------------------------------------------------------------------------------

void WaCoGetBox(const TWaCo& W, TWaCoBox& Box);
// As WaCoGetBox with each end cut by a line through the axis end whose
// direction has cosine CosBack (CosFront) with the running direction.
void WaCoCutBox(TWallUnit& u, const TWaCo& W, TWaCoBox& Box, float CosBack, float CosFront);

// ---- Building and changing --------------------------------------------------------------------

void WaCoSetDirection(const TWallUnit& u, TWaCo& W, const TVec3& V);
void WaCoSetArc(TWaCo& W, const TVec3& C, float Radius, float StartAngle, float EndAngle);
void WaCoGetArc(TWallUnit& u, const TWaCo& W, TVec3& C, float& Radius, float& StartAngle,
                float& EndAngle, bool& Ccw);
void WaCoSetLine(TWallUnit& u, TWaCo& W, const TVec3& P1, const TVec3& P2);
void WaCoGetLine(TWallUnit& u, const TWaCo& W, TVec3& P1, TVec3& P2);
void WaCoMoveSidewards(TWallUnit& u, const TWaCo& W, TWaCo& W2, float D);
void WaCoMoveForward(const TWaCo& W, TWaCo& W2, float D);
void WaCoMove(const TWaCo& W, const TVec3& V, TWaCo& W2);
void WaCoTransform(const TWaCo& W, const TMat4& M, TWaCo& W2);
void WaCoTurnDirection(const TWaCo& W, TWaCo& W2);
// Moved sideways by D; an arc keeps the chord of its range (more than a half
// circle: error 9 and the sideways move only).
void WaCoMoveParallel(TWallUnit& u, const TWaCo& W, TWaCo& W2, float D);
// The straight system tangent to an arc at its middle that spans the arc's
// left-back and right-front corners; a fresh system's heights and hinge.
void WaCoMakeStraight(TWallUnit& u, const TWaCo& W, TWaCo& W2);

}  // namespace geo
