#pragma once
// Per-kind routines of the dispatchers that this module provides, for
// callers with dispatchers of their own (they take the dispatchers'
// arguments). The face routines are in faces.h.
//
// The wireframe of polygons, slabs, skew boxes, cones, truncated cones and
// contours is the visible edges of their faces; with the options'
// slabVertexMarks a slab also hands its vertices to the point procedure
// (marker kind 1).

#include "kernel/expansion/expand.h"

void ExpandLine(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandLine3(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandPoint(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandPolygon(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandSlab(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandSkewBox(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandCone(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandTruncCone(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandContour(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);

void PointsLine(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsLine3(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsNone(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsPoint(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
// The centre and the two ends.
void PointsArc3D(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
// Base and top centres and the rim ends at both heights.
void PointsCylinder(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
// The centre of the frame.
void PointsTorus(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsDome(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
// The 16 control points; the knots.
void PointsBezSurf(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsContour(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
