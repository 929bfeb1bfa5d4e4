// The per-kind routines this module sets in the dispatch table: lines,
// points, and the wireframe and points of the solids and surfaces. The
// wireframe of a solid is the visible edges of its faces; modules with a
// drawing of their own for a kind replace it with ExpandSetKindRoutines.

#include <cmath>
#include <initializer_list>

#include "kernel/expansion/curves.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/kinds.h"
#include "kernel/geometry/matrix.h"

// ---- Lines and points ------------------------------------------------------------------

void ExpandLine(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc) {
  TLineAttr pen;
  DrawGetPen(o, pen, e);
  line(o, e.lin.pt1, e.lin.pt2, value, pen, m);
}

void ExpandPoint(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc, TExpPointProc point) {
  TLineAttr pen;
  DrawGetPen(o, pen, e);
  point(o, e.mrk.mrkpnt, e.mrk.mrktyp, value, pen, m);
}

void ExpandLine3(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point) {
  ExpandLine(o, e, value, m, line, point);
}

void PointsLine(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  point(o, e.lin.pt1, m, value);
  point(o, e.lin.pt2, m, value);
}

void PointsLine3(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  PointsLine(o, e, value, m, point);
}

void PointsPoint(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  point(o, e.mrk.mrkpnt, m, value);
}

namespace {

// ---- Wireframe through the faces ----------------------------------------------------------

struct TWire {
  TExpLineProc line;
  int16_t value;
  TLineAttr pen;
};
thread_local TWire* g_wire = nullptr;

void WireFace(TDrawOpts& o, const TEntRec& f, const TEntRec&, uint8_t, const TMat4& m) {
  const TWire& w = *g_wire;
  const int n = f.ply.npnts;
  if (PolyIsOpenChain(f)) {  // open chain: npnts edges
    for (int i = 0; i + 1 < PolyRecordPoints(f); ++i)
      if (f.ply.isln[i]) w.line(o, f.ply.poly[i], f.ply.poly[i + 1], w.value, w.pen, m);
    return;
  }
  if (n < 2) return;
  for (int i = 0; i < n; ++i)
    if (f.ply.isln[i]) w.line(o, f.ply.poly[i], f.ply.poly[(i + 1) % n], w.value, w.pen, m);
}

void WireOf(TKindPolygons gen, TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line) {
  TWire w{line, value, {}};
  DrawGetPen(o, w.pen, e);
  TWire* saved = g_wire;
  g_wire = &w;
  // The wireframe never goes to the hidden-line scene, and a polygon keeps
  // its outline during a shading pass. The faces come in the solid's own
  // coordinates with its placement in the matrix, which the plan must
  // apply too.
  const uint8_t hid = o.hiddenLine, shading = ExpandSwitches().shading;
  const int16_t entMatrix = o.entMatrixSwitch;
  o.hiddenLine = 0;
  o.entMatrixSwitch = 1;
  ExpandSwitches().shading = 0;
  gen(o, e, m, WireFace, 0);
  o.hiddenLine = hid;
  o.entMatrixSwitch = entMatrix;
  ExpandSwitches().shading = shading;
  g_wire = saved;
}

}  // namespace

#define AD_WIRE(Name, Gen)                                                                        \
  void Name(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc) { \
    WireOf(Gen, o, e, value, m, line);                                                            \
  }
AD_WIRE(ExpandPolygon, PolygonEntPolygons)

void ExpandSlab(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point) {
  WireOf(SlabPolygons, o, e, value, m, line);
  if (!o.slabVertexMarks) return;
  TLineAttr pen;
  DrawGetPen(o, pen, e);
  const int n = e.ply.npnts < 0 ? 0 : (e.ply.npnts > kPolyMaxPoints ? kPolyMaxPoints : e.ply.npnts);
  if (n == 0) return;
  const TVec3 d{e.ply.thick.x - e.ply.poly[0].x, e.ply.thick.y - e.ply.poly[0].y, e.ply.thick.z - e.ply.poly[0].z};
  for (int i = 0; i < n; ++i) {
    const TVec3& p = e.ply.poly[i];
    point(o, p, 1, value, pen, m);
    point(o, TVec3{p.x + d.x, p.y + d.y, p.z + d.z}, 1, value, pen, m);
  }
}
AD_WIRE(ExpandSkewBox, SkewBoxPolygons)
AD_WIRE(ExpandCone, ConePolygons)
AD_WIRE(ExpandTruncCone, TruncConePolygons)
AD_WIRE(ExpandContour, ContourPolygons)
namespace {
// Kinds whose drawing belongs to other modules: the visible face edges until
// those modules set their routines.
AD_WIRE(WireCylinder, CylinderPolygons)
AD_WIRE(WireTorus, TorusPolygons)
AD_WIRE(WireDome, DomePolygons)
AD_WIRE(WireBezSurf, BezSurfPolygons)
AD_WIRE(WireArc3D, Arc3DPolygons)
}  // namespace
#undef AD_WIRE

// ---- Points of the other solids -------------------------------------------------------------

namespace {
TMat4 SolidM(const TEntRec& e, const TMat4& m) {
  TMat4 out;
  MatrixMultiply(e.sol.modmat, m, out);
  return out;
}
// The points come in the solid's own coordinates with its placement in the
// matrix, which the plan must apply too (as for its faces).
struct TSolidPoints {
  TDrawOpts& o;
  int16_t entMatrix;
  explicit TSolidPoints(TDrawOpts& opts) : o(opts), entMatrix(opts.entMatrixSwitch) { o.entMatrixSwitch = 1; }
  ~TSolidPoints() { o.entMatrixSwitch = entMatrix; }
};
}  // namespace

void PointsCylinder(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  TSolidPoints placed(o);
  const TEntSolidPart& s = e.sol;
  const TMat4 M = SolidM(e, m);
  point(o, TVec3{0, 0, 0}, M, value);
  point(o, TVec3{0, 0, s.len}, M, value);
  for (float a : {s.bang, s.eang}) {
    const TVec3 b{s.rad * std::cos(a), s.rad * std::sin(a), 0};
    point(o, b, M, value);
    point(o, TVec3{b.x, b.y, s.len}, M, value);
  }
}

void PointsArc3D(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  TSolidPoints placed(o);
  const TEntSolidPart& s = e.sol;
  const TMat4 M = SolidM(e, m);
  point(o, TVec3{0, 0, 0}, M, value);
  for (float a : {s.bang, s.eang}) point(o, TVec3{s.rad * std::cos(a), s.rad * std::sin(a), 0}, M, value);
}

void PointsTorus(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  TSolidPoints placed(o);
  point(o, TVec3{0, 0, 0}, SolidM(e, m), value);
}

void PointsDome(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  TSolidPoints placed(o);
  point(o, TVec3{0, 0, 0}, SolidM(e, m), value);
}

void PointsNone(TDrawOpts&, TEntRec&, int16_t, const TMat4&, TPointsProc) {}

void PointsBezSurf(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  for (const TVec3& p : e.srf.bez) point(o, p, m, value);
}

void PointsContour(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  int n = e.cnt.cnpnt;
  if (n > kContourMaxKnots) n = kContourMaxKnots;
  for (int i = 0; i < n; ++i) point(o, e.cnt.cknot[i], m, value);
}

void ExpandBuiltinRoutines(TKindRoutines t[kEntKindLast + 1]) {
  t[VXEntLin] = {ExpandLine, PointsLine, nullptr};
  t[VXEntLn3] = {ExpandLine3, PointsLine3, nullptr};
  t[VXEntAuxLine] = {nullptr, PointsNone, nullptr};
  t[VXEntMrk] = {ExpandPoint, PointsPoint, nullptr};
  t[VXEntPly] = {ExpandPolygon, PointsPolygon, PolygonEntPolygons};
  t[VXEntAr3] = {WireArc3D, PointsArc3D, Arc3DPolygons};
  t[VXEntCyl] = {WireCylinder, PointsCylinder, CylinderPolygons};
  t[VXEntCon] = {ExpandCone, PointsCone, ConePolygons};
  t[VXEntCnt] = {ExpandContour, PointsContour, ContourPolygons};
  t[VXEntTor] = {WireTorus, PointsTorus, TorusPolygons};
  t[VXEntDom] = {WireDome, PointsDome, DomePolygons};
  t[VXEntSrf] = {WireBezSurf, PointsBezSurf, BezSurfPolygons};
  t[VXEntBlk] = {ExpandSkewBox, PointsSkewBox, SkewBoxPolygons};
  t[VXEntSlb] = {ExpandSlab, PointsSlab, SlabPolygons};
  t[VXEntTrn] = {ExpandTruncCone, PointsTruncCone, TruncConePolygons};
  // Curves and curved surfaces from the start, so that every box, pick and
  // export sees them, whether or not a screen was ever set up.
  ExpandCurveBuiltins(t);
}
