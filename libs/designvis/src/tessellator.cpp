// Tessellation through GLU's tessellator: positive winding, edge flags on,
// so that GLU hands out plain triangles whose flags mark the region's
// outline; crossing edges make new points through the combine callback.
#include "libs/designvis/src/tessellator.h"

#include <GL/glu.h>

#include <cmath>

namespace dv {
namespace {

struct Run {
  TessResult* out = nullptr;
  bool edgeFlag = true;
  int pending[3] = {0, 0, 0};
  int pendingFlags[3] = {0, 0, 0};
  int count = 0;
  bool failed = false;
};

void OnBegin(GLenum, void*) {}

void OnEdgeFlag(GLboolean flag, void* data) { static_cast<Run*>(data)->edgeFlag = flag != 0; }

void OnVertex(void* vertex, void* data) {
  Run* r = static_cast<Run*>(data);
  const TessVertex* v = static_cast<const TessVertex*>(vertex);
  r->pending[r->count] = v->index;
  r->pendingFlags[r->count] = r->edgeFlag ? 1 : 0;
  if (++r->count == 3) {
    TesselDreieck t;
    for (int k = 0; k < 3; ++k) {
      t.vertex[k] = r->pending[k];
      t.edge[k] = r->pendingFlags[k];
    }
    r->out->triangles.push_back(t);
    r->count = 0;
  }
}

void OnEnd(void*) {}

void OnError(GLenum, void* data) { static_cast<Run*>(data)->failed = true; }

double Dist2(const double* a, const double* b) {
  double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// A point where edges cross, or where points coincide. A coinciding input
// point is handed back as itself, so the output keeps its user word; a new
// point gets the input edge it lies on and its parameter along it.
void OnCombine(GLdouble coords[3], void* vertexData[4], GLfloat weight[4], void** outData,
                        void* data) {
  Run* r = static_cast<Run*>(data);
  TessVertex* v[4];
  for (int i = 0; i < 4; ++i) v[i] = static_cast<TessVertex*>(vertexData[i]);
  for (int i = 0; i < 4; ++i) {
    if (v[i] && weight[i] > 0 && Dist2(v[i]->p, coords) <= 1e-18 * (1 + Dist2(v[i]->p, v[i]->p))) {
      *outData = v[i];
      return;
    }
  }
  TessVertex n;
  n.p[0] = coords[0];
  n.p[1] = coords[1];
  n.p[2] = coords[2];
  n.made = true;
  // The first edge of the crossing: its ends, or the edge a made end lies on.
  TessVertex* a = v[0];
  TessVertex* b = v[1] ? v[1] : v[0];
  if (a && a->made) {
    b = a->end2;
    a = a->end1;
  } else if (b && b->made) {
    a = b->end1;
    b = b->end2;
  }
  n.end1 = a;
  n.end2 = b;
  if (a && b) {
    double d[3] = {b->p[0] - a->p[0], b->p[1] - a->p[1], b->p[2] - a->p[2]};
    double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double t = 0;
    if (len2 > 0)
      t = ((coords[0] - a->p[0]) * d[0] + (coords[1] - a->p[1]) * d[1] + (coords[2] - a->p[2]) * d[2]) / len2;
    n.t = float(std::fmin(1.0, std::fmax(0.0, t)));
  }
  n.index = int(r->out->points.size());
  r->out->points.push_back(n);
  *outData = &r->out->points.back();
}

struct Glu {
  GLUtesselator* tess = gluNewTess();
  Glu() {
    if (!tess) return;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
  }
  ~Glu() {
    if (tess) gluDeleteTess(tess);
  }
};

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void ContourNormal(const std::vector<TessVertex>& c, double n[3]) {
  n[0] = n[1] = n[2] = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const double* a = c[i].p;
    const double* b = c[(i + 1) % c.size()].p;
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
}

bool Tessellate(const std::vector<std::vector<TessVertex>>& contours, const double normal[3],
                TessResult* out) {
  out->points.clear();
  out->triangles.clear();
  thread_local Glu glu;
  if (!glu.tess) return false;
  // The output holds every input point in order.
  std::vector<std::pair<size_t, size_t>> spans;  // first point, count per contour
  for (const auto& c : contours) {
    spans.push_back({out->points.size(), c.size()});
    for (const TessVertex& v : c) {
      for (double x : v.p)
        if (!std::isfinite(x)) return false;
      TessVertex w = v;
      w.index = int(out->points.size());
      w.made = false;
      out->points.push_back(w);
    }
  }
  Run run;
  run.out = out;
  gluTessNormal(glu.tess, normal[0], normal[1], normal[2]);
  gluTessBeginPolygon(glu.tess, &run);
  for (size_t ci = 0; ci < contours.size(); ++ci) {
    auto [first, n] = spans[ci];
    if (n < 3) continue;
    double cn[3];
    ContourNormal(contours[ci], cn);
    // The outline counter-clockwise, the holes clockwise.
    bool reverse = ci == 0 ? Dot(cn, normal) < 0 : Dot(cn, normal) > 0;
    gluTessBeginContour(glu.tess);
    for (size_t k = 0; k < n; ++k) {
      TessVertex& v = out->points[first + (reverse ? n - 1 - k : k)];
      gluTessVertex(glu.tess, v.p, &v);
    }
    gluTessEndContour(glu.tess);
  }
  gluTessEndPolygon(glu.tess);
  if (run.failed || run.count != 0) {
    out->triangles.clear();
    return false;
  }
  return true;
}

}  // namespace dv
