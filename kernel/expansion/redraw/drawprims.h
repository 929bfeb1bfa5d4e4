#pragma once
// Entity drawing primitives: the line and point procedures that EntExpand
// hands an entity's geometry to, and the entry points that draw one entity.
//
// The line procedure applies, in this order: the colour filter; the view
// transformation with near-plane, clip-box and z-range clipping; overshoot at
// both ends; parallel strokes for the line weight; the line type (dots,
// dashes, dash-dot or a stored pattern). Each finished segment goes to the
// plot job's sink (plot-sink switch) or to the screen line primitive of the
// draw sink (drawsink.h).
//
// Draw modes: 1 draws, 0 erases, -1 draws in exclusive-or (rubber band).
// A segment or point that is filtered, clipped away or rejected is simply not
// drawn. A user break (options' breakResult) stops the pattern loops; it
// stays set for the rest of the walk.

#include <cstdint>

#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/redraw/drawsink.h"

// ---- Line and point procedures (the shapes EntExpand calls) ------------------------

void DrawLineStyled(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t mode,
                    const TLineAttr& pen, const TMat4& m);
// Without weight, overshoot, line type or z-range handling.
void DrawLineSeg(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t mode, const TLineAttr& pen,
                 const TMat4& m);
// Marker kinds: 0, 1 square, 2 cross, 3 diamond, 4 dot; others draw nothing.
void DrawPointMark(TDrawOpts& o, const TVec3& p, int16_t kind, int16_t mode, const TLineAttr& pen,
                   const TMat4& m);

// ---- View transformation and clipping ------------------------------------------------

// A and B to view coordinates; false when nothing of the segment remains.
bool DrawXformLine(const TDrawOpts& o, TVec3& a, TVec3& b, bool keepZ, const TMat4& m);
// The point to view coordinates; false when it is dropped.
bool DrawXformPoint(const TDrawOpts& o, TVec3& p, const TMat4& m, bool keepZ);

// DrawClipZLevel results.
enum : int16_t {
  kZClipNone = 0,    // nothing at or above the level; the cut-off part is all of A-B
  kZClipCut = 1,     // A-B is now the kept part (upper end, cut point); cut-off part set
  kZClipWhole = 2,   // unchanged, nothing cut off
};
// Keeps the part of A-B at or above z = level; cutA-cutB is the part cut off.
int16_t DrawClipZLevel(TVec3& a, TVec3& b, float level, TVec3& cutA, TVec3& cutB);
// Draws the part below z = 0 in colour 9 at once; true when a part at or
// above 0 remains (then in a, b).
bool DrawSplitBelowZero(TDrawOpts& o, TVec3& a, TVec3& b, int16_t mode);

// False when both ends lie beyond the same side of the window.
bool SegMayCrossWindow(const TVec3& a, const TVec3& b, const TVec3& min, const TVec3& max);

// ---- Output ---------------------------------------------------------------------------

void DrawSegOut(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t mode, int16_t colour);
void DrawMarkOut(TDrawOpts& o, const TVec3& p, int16_t kind, int16_t mode, int16_t colour);

// ---- Pens -----------------------------------------------------------------------------

// The highlight pen: the configured highlight colour (8 when outside 0..255)
// and line type, weight 1, no overshoot, spacing 16 pixels so that the
// pattern keeps its period at any zoom. The attribute word is left.
void DrawHilitePen(const TDrawOpts& o, TLineAttr& pen);
// The kernel's default pen (colour 1, solid) of DrawLineDefault and DrawMarkAt.
TLineAttr& DrawDefaultPen();

// ---- Entities -------------------------------------------------------------------------

// Draws the entity in the current view, highlighted when it is a member of
// the highlight set (set 10), inside its layer's display-list bracket.
void DrawEnt(TEntRec& e, int16_t mode, uint8_t pick);
// As DrawEnt with the caller's options; their highlight switch selects the
// highlighted look.
void DrawEntOpts(TDrawOpts& o, TEntRec& e, int16_t mode, uint8_t pick);
// The entity's expansion alone under the matrix, in its highlighted look
// when the options' highlight switch is on (no display-list bracket).
void DrawEntExpand(TDrawOpts& o, TEntRec& e, int16_t mode, uint8_t pick, const TMat4& m);
// DrawEnt without hatches and without the highlight test.
void DrawEntNoHatch(TEntRec& e, int16_t mode, uint8_t pick);
// Plan projection without clipping, overshoot or display-list bracket.
void DrawEntPlain(TEntRec& e, int16_t mode);
// The display-list layer identifier of an entity: layer page * 32767 + byte
// offset, both taken as signed 16-bit numbers.
int32_t DrawLayerId(const TEntRec& e);

// A plain line in plan with the default pen.
void DrawLineDefault(const TVec3& a, const TVec3& b, int16_t mode);
// A square mark with the default pen; plain: in plan under the unit matrix,
// else under the working view's active matrix.
void DrawMarkAt(const TVec3& p, int16_t mode, bool plain);
// The same with another marker kind (DrawPointMark's kinds).
void DrawMarkKindAt(const TVec3& p, int16_t kind, int16_t mode, bool plain);

// ---- Nearest distance -----------------------------------------------------------------

// The options' sink during a nearest-distance walk.
struct TNearestRec {
  uint8_t first;      // no value yet
  const TVec3* ref;   // the reference point
  float minSq;        // smallest squared plane distance so far
};
void NearestKeepMin(TNearestRec& r, float d);
void NearestLineCallback(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t mode,
                         const TLineAttr& pen, const TMat4& m);
void NearestPointCallback(TDrawOpts& o, const TVec3& p, int16_t kind, int16_t mode,
                          const TLineAttr& pen, const TMat4& m);
