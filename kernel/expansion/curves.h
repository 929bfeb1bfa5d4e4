#pragma once
// Expansion of curves, arcs, polylines and curved surfaces into line
// segments and marked points: circles and arcs (kinds 2, 4), Bezier curves
// and B-splines (3, 9), polylines with their inner polylines (25), tori
// (19), domes (20), bicubic Bezier surfaces (21) and surfaces of revolution
// (26), with the characteristic points of arcs, polylines, curves and
// surfaces of revolution. The expansion's dispatch table holds them from
// the start; ExpandInstallCurveRoutines sets them again over a replacement.
//
// Division counts of the solids and surfaces are clamped to 36 steps per
// full turn (and 36 steps of a Bezier surface row): one ring or row is held
// in a buffer of 37 points. A count of 0 or below gives one segment per
// range.
//
// Switches of the drawing options read here: specialPoints (centre and
// control points), arcEndPoints (characteristic points: arc ends, the
// corners of a dome patch), useFixedDiv with fixedDiv, fixedDiv2 and
// minTubeDiv (the options' own resolution), planSimplify (tori and domes
// in plan drawn as their upper half), pollBreak; for Bezier surfaces
// bezierNet and bezierPoints (their control net and points, both also with
// specialPoints) and surfaceOff (the net or points without the surface).

#include <cstdint>

#include "kernel/expansion/expand.h"

constexpr int kCurveRingMax = 36;

void ExpandInstallCurveRoutines();
// The same routines set in the dispatch table as it is first built.
void ExpandCurveBuiltins(TKindRoutines table[kEntKindLast + 1]);

void ExpandArc(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandPolyline(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandCurve(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandTorus(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandDome(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandBezSurf(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);
void ExpandRevSurf(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point);

// Characteristic points (EntExpandPoints): the centre and, for an arc, its
// two ends; every vertex of a polyline and of its inner polylines; the
// control points of a curve; the axis point of every profile vertex of a
// surface of revolution.
void PointsArc(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsPolyline(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsCurve(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsRevSurf(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);

// The chord step (radians) of an arc of radius r: the options' own or the
// display settings' fixed resolution, else the pixel tolerance.
float ArcStep(const TDrawOpts& o, float r);

// ---- Curve arithmetic ----------------------------------------------------------------

// C(n - 1, i), exact for n up to 20 (0 outside 0 <= i <= n - 1).
double Binomial(int16_t i, int16_t n);
double Bernstein(int16_t i, int16_t n, double t);
// Sum of Bernstein(i, n, t) P_i over x and y (z 0).
void BezierPoint(TVec3& out, const TVec3* ctrl, int16_t n, double t);
// Knot j of the clamped uniform knot vector of n control points, order k.
double SplineKnot(int16_t j, int16_t n, int16_t k);
// Cox-de Boor basis N(i, m)(t) of n control points, order k.
double SplineBasis(int16_t i, int16_t m, int16_t n, int16_t k, double t);
void SplinePoint(TVec3& out, const TVec3* ctrl, int16_t n, int16_t k, double t);
// The cubic Bezier basis, rows (-1 3 -3 1) (3 -6 3 0) (-3 3 0 0) (1 0 0 0).
void BezierBasisInit(double b[4][4]);
// The 4 x 4 matrix of one coordinate (0 x, 1 y, 2 z) of 16 control points.
void BezPatchCoords(const TVec3* ctrl, double out[4][4], int coord);
void CubicPowers(double out[4], double s);
