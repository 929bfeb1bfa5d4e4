#pragma once
// The wall tracer: wall-local geometry of a wall coordinate system (TWaCo)
// turned into output lines.
//
// The tracer maps wall-local points (x across, y along, z up) into plane
// coordinates, which its Matrix carries on to the output:
//   straight wall: plane coordinates are the wall-local ones; Matrix holds
//                  the rows (Nx, Ny, 0, 0), (-Ny, Nx, 0, 0), (0, 0, 1, 0),
//                  (0, 0, 0, 1).
//   arc wall:      plan coordinates relative to the centre (turned by a half
//                  turn when the radius is not positive), z unchanged; the
//                  arc is replaced by the chords of a regular polygon of N
//                  segments per full turn.
// Cut planes (roof planes over the wall) are ceilings: heights above them
// come down onto them. They are kept in plane coordinates with the along-
// range of the wall section that brought them.
//
// Lines go out through the expansion's line procedure with the tracer's
// Matrix as their matrix (it is the record's first field). Every routine that
// emits lines raises the options' nesting counter (matNesting) by one before
// and lowers it after.
//
// Tolerances: output lengths below the kernel's length tolerance (LengthTolerance())
// count as zero. Plan output, in which heights collapse, is a plan view
// (view kind 0) that does not collect faces for the hidden-line scene.
//
// An arc system with a radius of 0 has no polygon to step along: it is traced
// as a straight system placed at its centre, so nothing divides by the step.

#include <cstdint>

#include "kernel/geometry/drawoutput.h"
#include "kernel/geometry/waco.h"

constexpr int kWaCoMaxCuts = 10;

struct TWaCoCut {
  float A, B, C, D;     // A x + B y + C z + D = 0 in plane coordinates
  float Back, Front;    // along-range of the wall section that brought it
};

struct TWaCoTracer {
  TMat4 Matrix;         // plane coordinates to the output; first field
  bool IsArc;
  float Radius;         // the signed radius on arcs (the system's Axis)
  float Step;           // arc length of one chord step on the axis (1 straight)
  float StepCos, StepSin;
  int16_t NumCuts;
  TWaCoCut Cuts[kWaCoMaxCuts];
};

// True when the options ask for plain plan output (heights collapse).
bool WaCoTracerPlanOutput(const TDrawOpts& o);

void WaCoTracerInit(TWaCoTracer& T, const TWaCo& W, float N);
// Matrix := Matrix * M.
void WaCoTracerTransform(TWaCoTracer& T, const TMat4& M);
// A wall-local point to plane coordinates.
void WaCoTracerPoint(const TWaCoTracer& T, const TVec3& P, TVec3& Q);
// A point in plane coordinates to the output (divided by w when |w| > 1e-6).
void WaCoTracerToWorld(const TWaCoTracer& T, const TVec3& P, TVec3& Q);

// ---- Cut planes ---------------------------------------------------------------------

// Adds the world plane A x + B y + C z + D = 0 over the wall section W. Cuts
// whose Front lies at or before W.Back are dropped first; a vertical plane
// and any plane beyond the tenth are ignored.
void WaCoTracerAddCut(TWaCoTracer& T, const TWaCo& W, float A, float B, float C, float D);
// Removes every cut whose Front <= Y, keeping the others in order.
void WaCoTracerDropCuts(TWaCoTracer& T, float Y);
// True when some cut's Front <= Y; Y then becomes the smallest such Front.
bool WaCoTracerNextCutEnd(const TWaCoTracer& T, float& Y);
// Brings P.z down onto every cut plane that lies below it at P.
void WaCoTracerCutHeight(const TWaCoTracer& T, TVec3& P);

// ---- Output --------------------------------------------------------------------------

// One line between two wall-local points, both heights cut.
void WaCoTracerLine(TWaCoTracer& T, const TVec3& A, const TVec3& B, TDrawOpts& Opts, int16_t Code,
                    const TLineAttr& Pen, TExpLineProc LineProc);
// Outline of the vertical face over the wall-local A-B from height Z0 to Z1.
void WaCoTracerFace(TWaCoTracer& T, const TVec3& A, const TVec3& B, float Z0, float Z1,
                    TDrawOpts& Opts, int16_t Code, const TLineAttr& Pen, TExpLineProc LineProc);

// The visible edges of a wall box, with the silhouettes of curved faces.
void WaCoBoxExpand(TWaCoTracer& T, const TWaCoBox& Box, TDrawOpts& Opts, TExpLineProc LineProc,
                   const TLineAttr& Pen, int16_t Code);
// Cuts the box ends at a wall junction (kind 34); other records leave it.
void WaCoBoxJuncCut(TWaCoBox& Box, const TEntRec& E);
