#pragma once
// Auxiliary geometry of the picture commands: marker points, lines,
// polygons, slabs and texts added to a layer, drawn at once and put into a
// selection set when asked, and their deletion again. Everything goes
// through the installed entity store (entstore.h); without one nothing is
// added.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/expansion/entstore.h"

// The points marked on one picture: 36 points and their valid flags.
#pragma pack(push, 1)
struct TPointRow {
  TVec3 pts[36];
  uint8_t valid[36];
};
#pragma pack(pop)
static_assert(sizeof(TPointRow) == 468, "a point row is 468 bytes");

// Selection test word: bit 15 passes every entity, else the set number.
constexpr uint16_t kAuxAllSets = 0x8000;

void AuxPointAdd(const TVec3& pos, const TLglAddr& layer, int16_t colour, int16_t set);
void AuxPointAddNoSet(const TVec3& pos, const TLglAddr& layer, int16_t colour);
void AuxLineAdd(uint8_t flat, const TVec3& a, const TVec3& b, const TLglAddr& layer, int16_t set);
void AuxLineAddNoSet(uint8_t flat, const TVec3& a, const TVec3& b, const TLglAddr& layer);
// As AuxLineAdd, built in the caller's record, which keeps it.
void AuxLineAddRec(uint8_t flat, const TVec3& a, const TVec3& b, const TLglAddr& layer, int16_t set, TEntRec& rec);
void AuxPolygonAdd(int16_t count, const TVec3 pts[36], const uint8_t flags[36], const TLglAddr& layer);
void AuxTextAdd(PCStr text, const TVec3& pos);

void AuxPointsDeleteAt(const TVec3& pos, const TLglAddr& layer, uint16_t test);
bool AuxPointExistsAt(const TVec3& pos, const TLglAddr& layer, uint16_t test);
void AuxLinesDelete(const TLglAddr& layer, uint16_t test);

// Row routines (on the current layer). Columns and point counts are 1-based.
void AuxPointsAddColumn(const TVec3& first, int16_t rowCount, int16_t column, const TPointRow* rows);
void AuxLinesAddColumn(int16_t rowCount, int16_t column, const TPointRow* rows, int16_t set);
void AuxLinesAddPairs(int16_t rowCount, const TPointRow* rows, const TVec3& a, const TVec3& b);
void AuxRowsOutline(int16_t rowCount, int16_t count, const TPointRow* rows);
// Triangles of three point indices (1-based) over the rows registered by
// AuxOutlineAdd in mode 3 or 4.
void AuxTriangleRows(const int16_t tri[3], const uint8_t flags[3]);

// Results of the routines that can hand a polygon to the picture solver.
enum TAuxResult : int16_t {
  kAuxDone = 0,
  kAuxNoSolver = 1,  // the picture solver is not there: that part was not done
};
// Mode 0 polygon, 1 to the picture solver, 2 ring of 3D lines, 3 and 4
// registered for AuxTriangleRows (and handed to the solver when there is one).
TAuxResult AuxOutlineAdd(int16_t mode, int16_t rowCount, int16_t count, const TPointRow* rows, const TVec3* points);
TAuxResult AuxRowGmSet(const TVec3 pts[36], int16_t count);

// The corners of a band of the width along start-end: start's right edge,
// start's left edge, end's left edge, end's right edge (justification of
// the view: 1 left of the segment, 3 right, else centred).
void BandCorners(const TVec3& start, const TVec3& end, TVec3& c1, float width, TVec3& c2, TVec3& c3, TVec3& c4);
// A slab (modes 6 and 60, more than 3 points); with the solver flag the
// outline also goes to the picture solver when there is one.
TAuxResult AuxSlabAdd(uint8_t solverFlag, int16_t mode, int16_t source, float width, const TVec3& extrusion,
                      int16_t count, const TVec3* points);
bool Arc3DValid(const TEntRec& e, int16_t kind);

// An arc (shape 4) or full circle (shape 5) through three points: mode 0 a
// 3D arc entity, 1 a polygon of its stepped points, 2 a chain of 3D lines;
// repeated for every row whose first three points are valid, carried from
// those points' frame onto the frame of the row's picture slot.
void AuxArcAdd(int16_t shape, int16_t mode, int16_t rowCount, const TPointRow* rows, const TVec3 pts[3]);

// A symbol to place: its name, its reference frame and the mark byte.
struct TAuxSymbolRef {
  unsigned char name[64];  // short string, 63
  TVec3 frame[3];
  uint8_t mark;
};
// Places the symbol by the base point and the two placement points (a
// direction point and a plane point), scaled by `scale` about its origin,
// then once more per row with valid points 1 to 3 onto that row's picture
// slot frame.
void AuxSymbolPlace(const TAuxSymbolRef& ref, const TVec3& base, const TVec3 place[2], int16_t rowCount,
                    const TPointRow* rows, float scale = 1);

// ---- Frames (three points: origin, a point along x, a point in the plane) ----
// The matrix that places an object by three points: it carries frame a
// (base point, direction point, plane point) onto frame b; false when a
// frame is singular (collinear points).
bool MatrixPlaceBy3Points(const TVec3 a[3], const TVec3 b[3], TMat4& m);
// The same, read as carrying one plane frame onto another.
inline bool MatrixFromFrames(const TVec3 a[3], const TVec3 b[3], TMat4& m) { return MatrixPlaceBy3Points(a, b, m); }
// The stepped points of an arc (shape 4, from angle a0 to a1) or of a full
// circle (shape 5, from a0 round) of radius r in the frame, division steps a
// full turn; at most 36 points, also given in count.
int CircleArcToPoints(int16_t shape, const TMat4& frame, TVec3 out[36], int& count, int division, float r, float a0,
                      float a1);
// The arc from start through mid to end: its centre, radius, frame matrix
// (local xy plane, x towards start, counter-clockwise through mid) and
// angles (0 and the end's angle); false when the points are collinear.
bool Arc3From3Points(const TVec3& start, const TVec3& end, const TVec3& mid, TVec3& centre, float& radius,
                     TMat4& frame, float& startAng, float& endAng);
