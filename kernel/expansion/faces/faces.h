#pragma once
// Face generators of the solids and surfaces, and the points of solids.
//
// Conventions shared by every generator:
//   - a face F is a polygon record (kind 14) with the source entity's pen,
//     nil own address and hole chain, user0 1 (face) and user1 0; holes have
//     user0 2, edge chains user0 0 (user1 1 when open);
//   - the normals record N (kind 14) is filled only with withNormals: one
//     vector per vertex of F;
//   - every face goes to the polygon procedure as (options, F, N, withNormals,
//     M), M = modmat x the caller's matrix for the kinds with a modmat;
//   - with the options' hiddenLine switch the output of one entity is
//     bracketed by the hidden-line scene's begin and end calls;
//   - with useFixedDiv the options' fixed divisions replace the entity's;
//   - rims and rings hold at most 36 steps (37 points).

#include <cstdint>

#include "kernel/expansion/redraw/drawopts.h"

// ---- Polygons, slabs, skew boxes, domes --------------------------------------------
void PolygonEntPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void SlabPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void SkewBoxPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void DomePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
// Cull variants: the caller's record may be reversed in place (slabs).
void SlabCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void SkewBoxCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);

// ---- Bezier surfaces, contours ---------------------------------------------------------
void BezSurfPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void ContourPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
// The points of a contour's spans in order (n + 1 per span, consecutive spans
// sharing their end knot); gives the number of spans. Used by the wireframe.
int ContourSpanPoints(const TEntRec& e, TVec3* out, int capacity, int& perSpan);

// ---- Cones and cylinders ---------------------------------------------------------------
void ConePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void ConeCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void ConeSilhouettePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
// The base generator of cylinders belongs to the simple-entity generators; this
// one is used when no other is set (mantle quads, caps when closed, cut face).
void CylinderPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void CylinderCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void CylinderSilhouettePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);

// ---- Truncated cones and tori -----------------------------------------------------------
void TruncConePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void TruncConeCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void TruncConeSilhouettePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void TorusPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void TorusCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void TorusSilhouettePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);

// ---- Points of solids -------------------------------------------------------------------
void PointsPolygon(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsSlab(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsSkewBox(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsCone(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsTruncCone(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);

// ---- Simple entities (faces_simple.cpp) --------------------------------------------------
// True for kinds 1..34 except 5, 7, 10, 15, 27 and 31.
bool EntHasPolygons(int16_t kind);
// 1: a face between the two z values when they differ, else an open chain.
void LinePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
// 8: an open chain of one edge.
void Line3Polygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
// 31: nothing.
void AuxLinePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
// 2 and 4, and 6 through its ellipse matrix: a cylinder when the two z
// values differ, else a 3D arc.
void ArcPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
void EllipsePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
// 13: a stepped arc of at most 36 points, a face when filled, else a chain
// (closed for a full turn).
void Arc3DPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
// 30: vertical faces over the segments of the element's sub-kind.
void RohPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);
// Sets the generators above as the polygon routines of their kinds.
void SimplePolygonsInstall();

// ---- Face helpers (shared by the generators; usable by other generators) ----------------

// A face record: kind 14 with the source's pen, nil addresses, user0 1, user1 0.
void FaceInit(TEntRec& f, const TEntRec& src);
// The determinant of a 4 x 4 matrix.
float Det4x4(const TMat4& m);
// How the face (a, b, c) is turned to the viewer under m, with the
// perspective division: 0 edge-on, +1 / -1 slightly, +2 / -2 clearly (the
// cosine to the view direction above 0.4) towards or away; negate turns the sign.
int16_t FaceFacing(const TVec3& a, const TVec3& b, const TVec3& c, const TMat4& m, bool negate);
bool FaceFront(const TVec3& a, const TVec3& b, const TVec3& c, const TMat4& m, bool negate);
// The raw normal of a polygon: the sum of the cross products of its edges
// about the first point (not normalised).
void PolygonNormalRaw(const TVec3* pts, int count, TVec3& n);
