// Filled areas in plots.
//
// Every boundary is cut at the plotted rectangle with the polygon kernel
// before it goes out, so a fill never spills beyond the plotted part of the
// drawing. The boundaries are point chains sent segment by segment through
// the line procedure: nothing is stored in the drawing while a fill is made.
#include "output/plotfill.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/ckern.h"
#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/xref.h"
#include "kernel/expansion/areas/entfill.h"
#include "kernel/expansion/areas/plinepoints.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/matrix.h"
#include "output/plotsink.h"
#include "platform/text/codepage.h"

namespace {

void LineProc(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t value, const TLineAttr& pen,
              const TMat4& m) {
  DrawLineSeg(o, a, b, value, pen, m);
}
void PointProc(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

using Loop = std::vector<TVec3>;

// One fill request's boundary.
struct FillCtx {
  TDrawOpts* o;
  PlotJob* job;
  const TMat4* m;
  TLineAttr pen;
  int16_t mode;
  Loop rect;  // the plotted rectangle in the entity's coordinates
  float tolerance;
};

void SendLoop(FillCtx& c, const Loop& l) {
  for (size_t i = 0; i < l.size(); ++i) LineProc(*c.o, l[i], l[(i + 1) % l.size()], c.mode, c.pen, *c.m);
}

// The plotted rectangle (the options' window) brought back through the
// expansion matrix into the entity's plane.
Loop RectToEntityPlane(const TDrawOpts& o, const TMat4& m, float z) {
  TMat4 inv = m;
  bool singular = false;
  MatrixInvert(inv, singular);
  if (singular) MatrixUnit(inv);
  const TVec3 k[4] = {{o.winMin.x, o.winMin.y, 0}, {o.winMax.x, o.winMin.y, 0}, {o.winMax.x, o.winMax.y, 0},
                      {o.winMin.x, o.winMax.y, 0}};
  Loop r(4);
  for (int i = 0; i < 4; ++i) {
    MatrixTransform(k[i], inv, r[size_t(i)]);
    r[size_t(i)].z = z;
  }
  return r;
}

std::vector<float> Flat(const Loop& l) {
  std::vector<float> f;
  f.reserve(l.size() * 3);
  for (const TVec3& p : l) f.insert(f.end(), {p.x, p.y, p.z});
  return f;
}

bool IsOrigin(const TVec3& p) { return p.x == 0 && p.y == 0; }

// What is left of the outline inside the rectangle. Kind 3 (the rectangle
// inside the outline) gives the rectangle, or nothing when rectInside is
// false (a polyline then makes no fill). False when nothing is left or the
// kernel cannot cut the outline.
bool ClipOutlineToRect(const FillCtx& c, const Loop& outline, bool rectInside, Loop& out) {
  out.clear();
  Loop pts;
  for (const TVec3& p : outline)
    if (!IsOrigin(p)) pts.push_back(p);
  if (pts.size() < 3 || pts.size() > 32767) return false;
  const std::vector<float> a = Flat(pts), b = Flat(c.rect);
  int16_t op = 1;  // the common part
  if (!ExplodePolyOp(a.data(), int16_t(pts.size()), b.data(), 4, &op, c.tolerance)) return false;
  if (op == 1) {
    float* loop = nullptr;
    int16_t n = 0;
    if (ExplodePolyGetLoop(&loop, &n) && loop)
      for (int i = 0; i < n; ++i) {
        const TVec3 p{loop[3 * i], loop[3 * i + 1], 0};
        if (!IsOrigin(p)) out.push_back(p);
      }
    // The further loops and holes of this result are not kept.
    while (ExplodePolyGetLoop(&loop, &n)) {
    }
    while (ExplodePolyGetHole(&loop, &n)) {
    }
  } else if (op == 2) {
    out = pts;
  } else if (op == 3 && rectInside) {
    out = c.rect;
  }
  for (TVec3& p : out) p.z = 0;
  return out.size() >= 3;
}

bool PlineLoopPoints(const TLglAddr& first, TPageFile* file, Loop& out) {
  std::vector<uint8_t> flags;
  out.clear();
  return PlineToPointsTol(first, file, out, flags, 1, 0) && out.size() >= 3;
}

// A polyline: its outer boundary cut at the rectangle, then each hole cut
// likewise between its own requests. Inside instances the loops are first
// brought into the drawing by the instances' matrix.
void FillPolyline(FillCtx& c, const TEntRec& e, const TMat4* nest = nullptr) {
  auto loop = [&](const TLglAddr& firstVert, bool hole, Loop& cut) {
    Loop l;
    if (!PlineLoopPoints(firstVert, e.file, l)) return false;
    if (nest)
      for (TVec3& p : l) MatrixTransformKeepZ(p, *nest);
    return ClipOutlineToRect(c, l, hole, cut);
  };
  Loop cut;
  if (!loop(e.pln.firstVert, false, cut)) return;
  PlotStartFill(*c.job);
  SendLoop(c, cut);
  TEntRec inner;
  TLglAddr at = e.pln.firstHole;
  for (int n = 0; n < 65536 && !IsNil(at) && PlineGetFrom(inner, at, e.file); ++n) {
    Loop holeCut;
    if (loop(inner.pln.firstVert, true, holeCut)) {
      PlotStartHole(*c.job);
      SendLoop(c, holeCut);
      PlotEndHole(*c.job);
    }
    at = inner.next;
  }
  PlotEndFill(*c.job);
}

// A circle or an ellipse: its outline as points, cut, filled.
void FillOutline(FillCtx& c, const TEntRec& e) {
  std::vector<TVec3> pts(kOutlineMaxPoints);
  uint8_t closed = 0;
  const int n = EntOutlinePoints(e, pts.data(), kOutlineMaxPoints, closed);
  if (n < 3) return;
  pts.resize(size_t(n));
  Loop cut;
  if (!ClipOutlineToRect(c, pts, true, cut)) return;
  PlotStartFill(*c.job);
  SendLoop(c, cut);
  PlotEndFill(*c.job);
}

// One triangle of a polygon, cut at the rectangle and filled.
int32_t FillTriangle(int32_t count, const float* points, const uint8_t*, void* user) {
  FillCtx& c = *static_cast<FillCtx*>(user);
  Loop tri;
  for (int32_t i = 0; i < count; ++i) tri.push_back(TVec3{points[3 * i], points[3 * i + 1], points[3 * i + 2]});
  if (tri.size() < 3) return 0;
  const std::vector<float> a = Flat(tri), b = Flat(c.rect);
  int16_t op = 1;
  if (!ExplodePolyOp(a.data(), int16_t(tri.size()), b.data(), 4, &op, c.tolerance)) return 0;
  std::vector<Loop> loops;
  if (op == 1) {
    float* loop = nullptr;
    int16_t n = 0;
    while (ExplodePolyGetLoop(&loop, &n) && loop) {
      Loop l;
      for (int i = 0; i < n; ++i) l.push_back(TVec3{loop[3 * i], loop[3 * i + 1], 0});
      loops.push_back(l);
    }
    while (ExplodePolyGetHole(&loop, &n)) {
    }
  } else if (op == 2) {
    loops.push_back(tri);
  } else if (op == 3) {
    loops.push_back(c.rect);  // a triangle larger than the whole plot
  }
  for (const Loop& l : loops) {
    if (l.size() < 3) continue;
    PlotStartFill(*c.job);
    SendLoop(c, l);
    PlotEndFill(*c.job);
  }
  return 0;
}

// A polygon with its holes: the holes joined into the outline, the result
// cut into triangles, each filled on its own.
void FillPolygon(FillCtx& c, const TEntRec& e) {
  const int n = e.ply.npnts;
  if (n < 3) return;
  Loop outer(e.ply.poly, e.ply.poly + n);
  std::vector<float> pts = Flat(outer);
  std::vector<uint8_t> visible(size_t(n), 1);
  std::vector<Loop> holes;
  TEntRec h;
  TLglAddr at = e.ply.firstHole;
  for (int guard = 0; guard < 100000 && !IsNil(at) && HoleGetFrom(h, at, e.file); ++guard) {
    if (h.ply.npnts >= 3) holes.emplace_back(h.ply.poly, h.ply.poly + h.ply.npnts);
    at = h.next;
  }
  int32_t total = n;
  for (const Loop& l : holes) total += int32_t(l.size());
  PkPolygon* poly = nullptr;
  if (!CKernInitPolygon(&poly, int16_t(n), pts.data(), visible.data(), int16_t(holes.size() + 1),
                        int16_t(std::min<int32_t>(total * 2 + 16, 32767))))
    return;
  bool ok = true;
  for (const Loop& l : holes) {
    const std::vector<float> hp = Flat(l);
    const std::vector<uint8_t> hv(l.size(), 1);
    ok = ok && CKernAddHoleToPolygon(poly, int16_t(l.size()), hp.data(), hv.data());
  }
  if (ok && (holes.empty() || CKernRemoveHoles(poly))) CKernTriangulate(poly, 3, FillTriangle, &c);
  CKernFreePolygon(poly);
}

// The "FILLCOLR" polylines inside symbols and reference drawings: each
// polyline's loops brought into the drawing by the accumulated matrix of
// the instances around it, then filled. Nothing is stored.
constexpr int kMaxNest = 16;

void FillNestedPolyline(FillCtx& c, const TEntRec& e, int16_t colour, const TMat4& nest) {
  FillCtx inner = c;
  inner.pen.color = colour;
  FillPolyline(inner, e, &nest);
}

void FillNested(FillCtx& c, const TEntRec& inst, const TMat4& nest, int depth);

// The filled polylines of an entity chain of a file, and those of the
// instances in it.
void FillChain(FillCtx& c, TPageFile* file, TLglAddr at, const TMat4& nest, int depth) {
  TEntRec e;
  for (int guard = 0; guard < 1000000 && !IsNil(at) && EntGetFrom(e, at, file); ++guard) {
    at = e.next;
    int16_t colour = 0;
    if (e.kind == VXEntPln && EntFillColour(e, colour)) FillNestedPolyline(c, e, colour, nest);
    else if (e.kind == VXEntSym || e.kind == VXEntXref) FillNested(c, e, nest, depth + 1);
  }
}

// A symbol instance: its definition's chain; a reference drawing: the
// chains of the layers the reference lists, in the referenced file.
void FillNested(FillCtx& c, const TEntRec& inst, const TMat4& nest, int depth) {
  if (depth > kMaxNest) return;
  TMat4 m;
  MatrixMultiply(inst.sym.modmat, nest, m);
  if (inst.kind == VXEntSym) {
    TSymRec sym;
    if (SymGetFrom(inst.file, sym, inst.sym.symdef)) FillChain(c, inst.file, sym.firstEnt, m, depth);
    return;
  }
  TPageFile* file = XrefFile(inst);
  if (!file) return;
  TLyrRec l;
  for (TLglAddr a = LyrFirst(file); !IsNil(a) && GetLyrFrom(file, a, l); a = l.next) {
    ShortStr<kLyrNameLen> name(std::string(l.name, kLyrNameLen));
    if (XrefHasLayerAtr(inst, name.b)) FillChain(c, file, l.firstEnt, m, depth);
  }
}

}  // namespace

bool EntFillColour(const TEntRec& e, int16_t& colour) {
  TLglAddr a = e.firstAtr;
  TAtrRec atr;
  for (int guard = 0; guard < 100000 && !IsNil(a); ++guard) {
    if (!AtrGetFrom(atr, a, e.file)) return false;
    std::string n(StrView(atr.name));
    if (plat::UpperText(plat::kAsciiCase, n.substr(0, 12)) == "FILLCOLR") {
      if (atr.kind == kAtrInt) colour = atr.ival;
      else if (atr.kind == kAtrReal) colour = int16_t(atr.rl);
      else if (atr.kind == kAtrString) colour = int16_t(std::atoi(std::string(StrView(atr.s.str)).c_str()));
      else return false;
      return true;
    }
    a = atr.next;
  }
  return false;
}

void PlotEntityFilled(TDrawOpts& o, const TEntRec& entity, int16_t mode, const TMat4& m) {
  auto* s = static_cast<PlotOutputState*>(static_cast<IPlotSink*>(o.sink));
  if (!s || !s->Job || !(PlotDevice().PlotCapabilities & 0x10)) return;
  int16_t colour = 0;
  const bool symbol = entity.kind == VXEntSym || entity.kind == VXEntXref;
  if (!EntFillColour(entity, colour) && !symbol) return;
  PlotDevice().PlotFillActive = 1;
  const TLglAddr cur = DwgCurLayer();
  s->ClipEntity = s->LayerWindowOn && std::memcmp(&entity.layer, &cur, sizeof cur) != 0;
  TEntRec e = entity;  // the drawing keeps its record
  if (!symbol) e.color = colour;
  e.hatched = 0;
  const uint8_t hatches = o.showHatches;
  o.showHatches = 0;
  FillCtx c{&o, s->Job, &m, TLineAttr{}, mode, {}, 0};
  c.pen.color = e.color;
  c.pen.linetype = 1;
  c.pen.width = 1;
  c.tolerance = KernelGlobals ? ViewScaleSquared() : 1e-6f;
  if (!(c.tolerance > 0)) c.tolerance = 1e-6f;
  c.rect = RectToEntityPlane(o, m, 0);
  switch (e.kind) {
    case VXEntPln: FillPolyline(c, e); break;
    case VXEntCrc:
    case VXEntEll: FillOutline(c, e); break;
    case VXEntPly: FillPolygon(c, e); break;
    case VXEntSym:
    case VXEntXref: {
      TMat4 unit;
      MatrixUnit(unit);
      FillNested(c, e, unit, 0);
      break;
    }
    default:
      PlotStartFill(*s->Job);
      EntExpand(o, e, mode, 0, m, LineProc, PointProc);
      PlotEndFill(*s->Job);
      break;
  }
  o.showHatches = hatches;
  PlotDevice().PlotFillActive = 0;
}
