#pragma once
// Areas, lengths, volumes and centroids of vertex lists, polylines with
// their inner polylines, polygons and slabs with their holes, and skew
// boxes. Plan measures use x and y only; signed areas are positive for
// counter-clockwise outlines. Straight and arc segments are summed with
// exact terms (an arc vertex with bulge 0 counts as straight); vertices of
// other kinds contribute nothing. Vertex lists are read from the current
// drawing; entity measures read their lists from the entity's file.

#include "kernel/database/records.h"
#include "kernel/geometry/polyvert.h"

// ---- Vertex lists (last is not read) --------------------------------------------------
void PolyvertAreaTerm(const TPolyvertRec& v, float& out);
void PolyvertArea(const TLglAddr& first, const TLglAddr& last, float& out);
void PolyvertSegLength(const TPolyvertRec& v, float& out);
void PolyvertLength(const TLglAddr& first, const TLglAddr& last, float& out);
// Accumulates the list's area and first moments into (area, moments): set
// them (reset), add them (add) or subtract them; arcs are taken as chords of
// 5-degree steps. centroid = moments / area (zero for area 0).
void PolyvertCentroid(const TLglAddr& first, const TLglAddr& last, float& area, bool add, bool reset,
                      TVec3& centroid, TVec3& moments);
// The integral of a x + b y + c over the enclosed area, whatever the
// outline's direction.
void PolyvertPlaneIntegral(const TLglAddr& first, const TVec3& coeffs, float& out);
// The range of a x + b y + c over the straight vertices' points and the
// arcs' interior points; min 1e25 and max -1e25 for an empty list.
void PolyvertLinearRange(const TLglAddr& first, const TVec3& coeffs, float& min, float& max);

// File-explicit forms of the list measures.
void PolyvertAreaIn(TPageFile* file, const TLglAddr& first, float& out);
void PolyvertLengthIn(TPageFile* file, const TLglAddr& first, float& out);

// ---- Entities (false for the wrong kind; the output is then 0, except
// that PolygonPerimeter and SkewBoxMeasure leave theirs) --------------------------------
bool PlineArea(const TEntRec& ent, float& out, bool withHoles);
bool PlineLength(const TEntRec& ent, float& out, bool withInner);
bool PlineVolume(const TEntRec& ent, float& out, bool withHoles);
bool EntPolygonArea(const TEntRec& ent, float& out, bool withHoles);
bool PolygonPerimeter(const TEntRec& ent, float& out, bool withHoles);
bool SlabVolume(const TEntRec& ent, float& out, bool withHoles);
bool SkewBoxMeasure(const TEntRec& ent, float& surface, float& volume);
// Area of a record with the polygon point layout (fan of triangles from the
// first point; degenerate triangles skipped).
float Polygon3DArea(const TEntRec& rec);
