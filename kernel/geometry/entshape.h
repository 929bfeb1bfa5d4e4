#pragma once
// Measures and placements of single entities: the dimensions of solids
// under their placement matrix, the direction, origin, turn and scale of a
// matrix, edges of polygons, the construction points of linear dimensions, and moving one
// wall opening.

#include <cstdint>

#include "kernel/database/records.h"

// ---- Solids -----------------------------------------------------------------------------
// Each gives false, touching nothing, for another kind. For its kind it
// sets nonUniform to 0 and the dimensions (the record's values times the
// matrix's scale) when the placement matrix scales all three axes alike;
// otherwise nonUniform is 1 and the dimensions are left alone.
bool Arc3Radius(const TEntRec& e, float& radius, uint8_t& nonUniform);                     // 13
bool CylinderDims(const TEntRec& e, float& radius, float& height, uint8_t& nonUniform);     // 16
bool ConeDims(const TEntRec& e, float& radius, float& height, uint8_t& nonUniform);         // 17
bool TorusDims(const TEntRec& e, float& radius, float& tubeRadius, uint8_t& nonUniform);    // 19
bool DomeDims(const TEntRec& e, float& radius, uint8_t& nonUniform);                        // 20
bool TruncConeDims(const TEntRec& e, float& radius, float& topRadius, float& height,
                   uint8_t& nonUniform);                                                    // 24

// ---- Matrices ----------------------------------------------------------------------------
// The unit direction of the transformed z axis, the transformed origin, the
// turn of the transformed x axis about that direction (measured from the
// first axis of OrthoBasis(direction)) and the length of the transformed x
// axis as the scale. A matrix whose z axis collapses gives direction (0, 0, 1).
void MatrixDecomposeDir(const TMat4& m, TVec3& direction, TVec3& origin, float& angle, float& scale);

// ---- Polygons ----------------------------------------------------------------------------
// True when a and b are consecutive vertices of the polygon of n points in
// either order (the last vertex followed by the first), compared with
// PointsNear and the tolerance.
bool PolygonHasEdge(const TVec3* pts, int16_t n, const TVec3& a, const TVec3& b, float tol);

// ---- Dimensions ---------------------------------------------------------------------------
// The construction points of a linear dimension (kind 10): 0, 1 the measured
// points, 2, 3 their feet on the dimension line (through dmpt3 along the
// dimension direction: type 0 horizontal, 1 vertical, 2 along the measured
// points, otherwise dmang), 4 the text point. False for another kind.
bool DimensionPoints(const TEntRec& dim, TVec3 out[5]);

// ---- Wall openings ---------------------------------------------------------------------------
// The reference point of an opening: the back end of its range on the wall
// axis at its base.
bool OpeningRefPoint(const TEntRec& opening, TVec3& p);
// Moves (copy 0) or copies (copy 1) one wall opening so that its reference
// point comes to the point, noted for undo and redrawn (through the
// database's transfer port). False for another kind or when the move fails.
bool OpeningMoveUndoable(const TEntRec& opening, const TVec3& point, int16_t copy);
