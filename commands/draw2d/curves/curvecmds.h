#pragma once
// The circle, arc and curve commands of the circle menu, the regular
// polygon, the freehand sketch, the move commands, the offset previews and
// the dimension placement inputs: their registration and the geometry the
// commands share (exposed for the commands' tests).
//
//   360 circle menu            361, 364..371 circles and arcs by points
//   362 arc placement          363 tangent arc chain
//   372, 373, 374 curves       375..378 arcs by chord and radius, angle, tangent; vertical 3D arc
//   379, 380, 381 COGO curve   383, 384 circle and arc tangent to three lines
//   539 regular polygon        550 freehand sketch
//   567, 500 moves             315, 316 dimension text and dimension line points

#include <cstdint>

#include "kernel/database/lineattr.h"
#include "kernel/database/records.h"
#include "libs/vxformat/vec3.h"

// Registers every command above and their previews with the dispatcher.
void RegisterCurveCommands();

// ---- Storing ------------------------------------------------------------------------

// The new-entity steps of the drawing commands: adds the record to the
// current layer with the pen, gives it a CADID, draws it, attaches the
// current database link when automatic links are on and notes it for undo.
// False (and the add failure reported) when the layer refuses it.
bool StoreNewEntity(TEntRec& e, const TLineAttr& pen);
// A temporary figure of the record, in exclusive-or (twice takes it away).
void DrawEntXor(const TEntRec& e);
// A fresh circle (kind 2) or arc (kind 4) record: centre, radius, angles,
// counter-clockwise.
void ArcRecordInit(TEntRec& e, int16_t kind, const TVec3& centre, float radius, float start, float end);

// ---- Arcs ----------------------------------------------------------------------------

// For a line (kinds 1, 8) or an arc (4) and a point near one of its ends:
// the point becomes the nearer end, dir the direction point leading into
// the element there and normal the normal angle; false for other kinds.
bool ElementEndTangent(const TEntRec& e, TVec3& point, TVec3& dir, float& normal);
// The arc from S through P, tangent at S to the direction D -> S (normal
// angle a at S): false when none exists; side 1 counter-clockwise, 0 clockwise.
bool TangentArcThrough(const TVec3& s, const TVec3& p, const TVec3& d, uint8_t& side, TEntRec& arc, float a);
// Arc by chord P1-P2 and radius (negative: the longer arc); false when the
// radius is shorter than half the chord.
bool ArcChordRadius(const TVec3& p1, const TVec3& p2, float radius, TVec3& centre, float& r, float& start,
                    float& end);
// Arc by chord and included angle (negative: clockwise from P1 to P2).
void ArcChordAngle(const TVec3& p1, const TVec3& p2, float angle, TVec3& centre, float& r, float& start,
                   float& end);
// Arc from P1 to P2 leaving P1 towards T; false when T lies on the line P1-P2.
bool ArcChordTangent(const TVec3& p1, const TVec3& p2, const TVec3& t, TVec3& centre, float& r, float& start,
                     float& end);
// The circle touching three lines (two points each) on the sides the pick
// points give: the inscribed circle when every pick lies inside the
// triangle, the escribed one beyond the one line picked from outside. The
// tangent points T1 (on L3), T2 (on L1), T3 (on L2); false when none.
bool CircleTangentTo3Lines(const TVec3 line[3][2], const TVec3 pick[3], TVec3& centre, float& radius, TVec3 t[3]);

// ---- Moves ------------------------------------------------------------------------------

// Moves (or, with the copy switch, copies into set 12) the members of a
// selection set by the vector, in one undo step.
void MoveSelectionBy(const TVec3& v, int16_t set);
// The move preview (drag mode 1) of selection set 15 from the base point:
// the entities themselves up to the drawing's preview limit, else the box
// of their extents; and its drawing routine at the cursor.
void DragMoveStart(const TVec3& base);
void PreviewMoveSelection(const TVec3& cursor, uint8_t draw);

// ---- Regular polygon ------------------------------------------------------------------

struct TPolygonShape {
  int16_t sides;
  uint8_t vertexOnLine, circumscribe, diameter;
};
// Vertex k (0..N) of the polygon given by P1 and P2; false below 3 sides.
bool PolygonVertex(const TPolygonShape& shape, const TVec3& p1, const TVec3& p2, int k, float& x, float& y);

// ---- COGO circular curve ----------------------------------------------------------------

enum : int { kCogoO, kCogoPC, kCogoPT, kCogoPI };                           // points
enum : int { kCogoDelta, kCogoR, kCogoT, kCogoC, kCogoL, kCogoBetaPC, kCogoBetaPT, kCogoRhoPC, kCogoRhoPT };  // values
struct TCogoCurve {
  TVec3 pt[4];
  float val[9];
  uint8_t known[13];  // points 0..3, then values 4..12
  int32_t error;
  uint8_t complete;
};
void CogoReset(TCogoCurve& c);
// Derives every element the known ones determine; false when a division by
// a value below 1e-6 stopped it (the error flag is set).
bool CogoSolve(TCogoCurve& c);

// ---- Dimension placement ---------------------------------------------------------------

// Moves the cursor to the dimension line at `distance` from the measured
// points P1-P2 for an orientation (0 horizontal, 1 vertical, 2 aligned,
// 3 rotated by `angle`); other orientations leave it.
void DimLineSnap(const TVec3& p1, const TVec3& p2, TVec3& cursor, int16_t orientation, float angle, float distance);

#pragma pack(push, 1)
// Command 315, the dimension text's position: in the text length and angle;
// out the ending key, the result kind (0 point, 2 key, 1 other), the point.
struct TDimTextPointArgRec {
  float length, angle;
  int16_t key;
  uint8_t resultKind;
  TVec3 point;
};
// Command 316, the dimension line's position between the measured points.
struct TDimLinePointArgRec {
  TVec3 p1, p2;
  TVec3 point;
  int16_t key;
  uint8_t resultKind;
};
#pragma pack(pop)
void CallCmd315(float length, float angle, TDimTextPointArgRec& rec, int16_t& result);
void CallCmd316(const TVec3& p1, const TVec3& p2, TDimLinePointArgRec& rec, int16_t& result);
