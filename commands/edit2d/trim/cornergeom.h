#pragma once
// Corners and fillets of lines, circles and arcs in the plan: the angle
// helpers, the line-line corner with its trim, the line-line fillet and the
// fillet between two curves; and the trim settings kept in the drawing (the
// fillet radius, the fillet-trim switch and the two chamfer distances).
//
// Angles are radians, counter-clockwise from the x axis; an arc runs
// counter-clockwise from its start to its end angle.
//
// The trim settings live in the drawing's system block
//   "ID@58" version 1, 16 bytes (TTrimSettings below)
// A drawing without it reads the defaults.

#include <cstdint>

#include "kernel/database/idblocks.h"
#include "kernel/database/records.h"


struct TTrimSettings {
  float filletRadius;  //  0
  float chamfer1;      //  4: chamfer distance on the first line
  float chamfer2;      //  8: on the second line
  uint8_t filletTrim;  // 12: fillets and chamfers cut the entities back
  uint8_t spare[3];    // 13
};
static_assert(sizeof(TTrimSettings) == 16);

TTrimSettings TrimSettingsGet();
bool TrimSettingsPut(const TTrimSettings& s);

// ---- Angles -----------------------------------------------------------------------------
// The direction of (dx, dy) in 0..2 pi.
float DirAngle(float dx, float dy);
// One 2 pi added to a negative angle, or taken off an angle of 2 pi or more.
float AngleReduce2Pi(float a);
// angle += 2 pi when base - 0.001 > angle.
void AngleLiftAbove(float& angle, float base);
// angle += 2 pi when base + 0.001 > angle.
void AngleLiftAboveLoose(float& angle, float base);
// Where B lies relative to P and A: -1 B within the view scale of P, 1 A
// within it of B, 0 B projects strictly between P and A, else 2 (ahead) or
// -2 (behind P).
int16_t PointSegmentSide(const TVec3& P, const TVec3& A, const TVec3& B);

// The entity can be read again at its address and still lies on its layer.
bool EntStillSame(const TEntRec& e);

// ---- Line with line ---------------------------------------------------------------------
struct TLineCorner {
  TVec3 corner;        // the intersection X of the infinite lines
  float angle1, angle2;  // direction of each line from its kept end to its other end
  bool side1, side2;     // picked on the start side of X
  TVec3 kept1, kept2;    // the kept ends
};
// False for a line not longer than 1 unit (no message), for parallel lines or
// lines without an intersection (message 451).
bool CornerLineLine(const TEntRec& line1, const TEntRec& line2, const TVec3& pick1, const TVec3& pick2,
                    TLineCorner& out);
// With `on`: each line keeps the part on its picked side and ends at its
// target (the end point when its side flag is set, else the start point);
// each is written only when sound and drawn again.
void CornerTrimLines(TEntRec& line1, TEntRec& line2, bool side1, bool on, const TVec3& target2,
                     const TVec3& target1, bool side2);

// Outcome of the line-line fillet.
enum : int16_t {
  kFilletDone = 0,
  kFilletUnsound = 1,   // the fillet arc fails the consistency check
  kFilletNoCorner = 2,  // no corner between the lines
  kFilletNotAdded = 3,  // the drawing took no new entity
};
// Outcome of the fillet of a line with a circle or arc.
enum : int16_t {
  kFilletTooLarge = 1,  // the radius is above 1e8
  kFilletTooSmall = 2,  // the radius is too small, or no fillet could be made
};
// Fills the corner of the two lines with an arc of the drawing's fillet
// radius (radius 0: no arc, the lines are joined when trimming is on). The
// arc joins selection set `set` when `add` is set and is noted for undo.
int16_t FilletLineLine(TEntRec& line1, TEntRec& line2, const TVec3& pick1, int16_t set, bool add,
                       const TVec3& pick2);

// An arc of the fillet radius touching both circles or arcs, on the side of
// the pick; message 451 when none can be made. True when an arc was added.
bool FilletArcArc(const TEntRec& e1, const TEntRec& e2, const TVec3& pick);

// The fillet of a line with a circle or arc (the curve): the tangent arc of
// the fillet radius on the picked sides (in circle mode the whole circle,
// nothing trimmed); with trimming on, the line's end and the arc's end move
// to the tangent points. whichFirst 1: the line was picked first, 2 the
// curve. In circle mode a radius proposal may be written. The new entity
// joins set `set` when `add` is set and is noted as added.
int16_t FilletLineCurve(const TEntRec& line, const TEntRec& curve, const TVec3& PL, const TVec3& PC,
                        int16_t whichFirst, bool circleMode, float* proposal, bool add, int16_t set);
int16_t FilletLineCircle(const TEntRec& line, const TEntRec& curve, const TVec3& PL, const TVec3& PC,
                         int16_t whichFirst, bool circleMode, float* proposal);
