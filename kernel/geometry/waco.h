#pragma once
// Wall coordinate systems.
//
// Every wall, wall opening and wall junction lives in a wall coordinate
// system (TWaCo): a straight or circular axis in plan with an along-range, a
// width and a height range. Wall-local coordinates (x across, y along, z up)
// of a world point p:
//   straight: x = n . p (n = (Nx, Ny), the unit normal, pointing to the
//             right of a walker from Back to Front), y = d . p with the
//             running direction d = (-Ny, Nx); z = p.z. The axis is the line
//             x = Axis.
//   arc:      (Nx, Ny) is the centre c, Axis the signed radius R (positive
//             when the wall runs counter-clockwise around c). x = |p - c| *
//             sign(R), so the axis lies at x = R; y is the arc length R * angle,
//             taken in the turn nearest the wall's middle; z = p.z. So
//             Back = R * start angle, Front = R * end angle.
// The wall occupies x in Axis -+ Width / 2, y in Back..Front, z in Base..Hite.
//
// The unit keeps one error code for all its routines. A routine that meets a
// fault records it and still gives a usable result; the code stays set until
// WaCoGetErr reads it or WaCoClearErr clears it. Codes: 1 no radius
// (WaCoGetArc); 2 chord longer than the diameter (WaCoSek2Len); 3 the side
// argument is 0 or contradicts the crossing (WaCoIntrsPoint); 4 no
// intersection (WaCoIntrsPoint); 5 arc without radius (WaCoIntrSign,
// WaCoNormal); 6 crossing measure undefined (WaCoIntrSign); 7 point at the
// arc's centre (WaCoNormal); 8 moved radius vanishes or changes sign
// (WaCoMoveSidewards); 10 end cut parallel to the wall or missing a side
// (WaCoCutBox).
//
// Routines that produce a new system take a source and a destination and work
// when both are the same record. The routines are the kernel's entries to the
// geometry core shared with the drawing-file library; the kernel's rules are
// those above (tolerance 1e-6, an arc of radius 0 has no radius, a wall
// without length has the ending 0, halves of a turn go to even).

#include <cstdint>

#include "libs/geomcore/wallsys.h"
#include "libs/vxformat/vec3.h"
#include "libs/vxformat/waco.h"

// TWaCo is the record every wall entity carries (libs/vxformat/waco.h):
// IsArc; Nx, Ny straight: unit normal, arc: centre; Axis straight: offset of
// the axis line, arc: signed radius; Width; Back, Front the along-positions of
// start and end; Base, Hite bottom and top z; Hinge bit 0 hinge on the right
// side, bit 1 hinge at the front end.

constexpr uint16_t kHingeRight = geo::kHingeRight;
constexpr uint16_t kHingeFront = geo::kHingeFront;

// A wall's box in wall-local coordinates (libs/geomcore/wallsys.h): XLeft,
// XRight, ZBottom, ZTop, the along-ranges BackLeft..FrontLeft and
// BackRight..FrontRight of the two sides, six face flags.
using TWaCoBox = geo::TWaCoBox;

enum : int16_t {
  kWaCoErrNoRadius = geo::kWaCoErrNoRadius,
  kWaCoErrChord = geo::kWaCoErrChord,
  kWaCoErrSide = geo::kWaCoErrSide,
  kWaCoErrNoIntersection = geo::kWaCoErrNoIntersection,
  kWaCoErrArcRadius = geo::kWaCoErrArcRadius,
  kWaCoErrCrossing = geo::kWaCoErrCrossing,
  kWaCoErrAtCentre = geo::kWaCoErrAtCentre,
  kWaCoErrMoveRadius = geo::kWaCoErrMoveRadius,
  kWaCoErrCut = geo::kWaCoErrCut,
};

// The routines that need neither the unit's error code nor its rules are
// the core's own (libs/geomcore/wallsys.h documents them).
using geo::WaCoAligned;
using geo::WaCoEqDir;
using geo::WaCoEqRange;
using geo::WaCoGetBox;
using geo::WaCoGetHinge;
using geo::WaCoGetPoint;
using geo::WaCoLength;
using geo::WaCoLftSide;
using geo::WaCoMove;
using geo::WaCoMoveForward;
using geo::WaCoNoSection;
using geo::WaCoParallel;
using geo::WaCoSetArc;
using geo::WaCoTransform;
using geo::WaCoTurnDirection;

// ---- Unit state ----------------------------------------------------------------------

float WaCoEpsilon();  // 1e-7 (as a 4-byte real)
void WaCoClearErr();
// Gives the error code and clears it.
int16_t WaCoGetErr();
void WaCoSetErr(int16_t code);

// ---- Conversions and points --------------------------------------------------------------

// Straight; normal (1, 0); Axis 1; Width 0; Back 0, Front 1; Base 0, Hite 1; Hinge 0.
void WaCoInit(TWaCo& W);
void Wrld2WaCo(const TWaCo& W, const TVec3& P, TVec3& Q);
void WaCo2Wrld(const TWaCo& W, const TVec3& Q, TVec3& P);
// (P.y - Back) / (Front - Back) * 2 - 1; 0 for a wall without length.
float WaCoGetEnding(const TWaCo& W, const TVec3& P);
// Hinge from a local point: bit 0 when right of the axis, bit 1 when past the middle.
void WaCoSetHinge(TWaCo& W, const TVec3& P);

// ---- Measures ------------------------------------------------------------------------------------

// Arc: the chord of an axis arc of length L; straight: L.
float WaCoLen2Sek(const TWaCo& W, float L);
// Arc: the axis arc length of a chord S (error 2 and a half turn when S
// exceeds the diameter); straight: S.
float WaCoSek2Len(const TWaCo& W, float S);

// ---- Intersections -----------------------------------------------------------------------------

// The crossing of the two axes (P.z 0); Side chooses between the two
// crossings of a circle (and must agree with the crossing sense of two
// straight axes).
void WaCoIntrsPoint(const TWaCo& A, const TWaCo& B, TVec3& P, float Side);
// The signed crossing measure of the two axes at P.
float WaCoIntrSign(const TWaCo& A, const TWaCo& B, const TVec3& P);
// The unit normal (across direction) at a world point, V.z 0.
void WaCoNormal(const TWaCo& W, const TVec3& P, TVec3& V);
// The running direction at a world point: the normal turned counter-clockwise.
void WaCoDirection(const TWaCo& W, const TVec3& P, TVec3& V);

// ---- Boxes --------------------------------------------------------------------------------------

// As WaCoGetBox with each end cut by a line through the axis end whose
// direction has cosine CosBack (CosFront) with the running direction.
void WaCoCutBox(const TWaCo& W, TWaCoBox& Box, float CosBack, float CosFront);

// ---- Building and changing --------------------------------------------------------------------

void WaCoSetLength(TWaCo& W, float L);
// Makes W straight with the running direction of V (normal (1, 0) for a null vector).
void WaCoSetDirection(TWaCo& W, const TVec3& V);
void WaCoGetArc(const TWaCo& W, TVec3& C, float& Radius, float& StartAngle, float& EndAngle,
                bool& Ccw);
// Straight axis from P1 to P2 (Width and Hinge unchanged).
void WaCoSetLine(TWaCo& W, const TVec3& P1, const TVec3& P2);
// The world end points of the axis: (Axis, Back, Base) and (Axis, Front, Hite).
void WaCoGetLine(const TWaCo& W, TVec3& P1, TVec3& P2);
void WaCoSetBase(TWaCo& W, float v);
void WaCoSetHite(TWaCo& W, float v);
void WaCoSetBack(TWaCo& W, float v);
void WaCoSetFront(TWaCo& W, float v);
void WaCoSetWidth(TWaCo& W, float v);
// W2 := W moved across by D (an arc keeps its angles).
void WaCoMoveSidewards(const TWaCo& W, TWaCo& W2, float D);
