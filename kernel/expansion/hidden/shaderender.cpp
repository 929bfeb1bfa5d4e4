// The shading renderer over the shading library's depth buffer.
//
// Two passes: the faces of every scanned entity are projected into picture
// pixels (x right, y up from the drawing area's lower edge) and kept with
// their depth in view coordinates; then the depth range is mapped onto the
// library's 1..32767 (larger is nearer) and the faces are handed over one by
// one. The library reports visible spans and edge pixels with rows counted
// down from its reference height (the top row of the first view after the
// callbacks are set); the screen port draws as every picture of the work
// window is drawn, with y up from the lower edge, so each row is turned
// back into that y before it is drawn (else the shaded picture stands
// upside down against the wireframe of the same view).
#include "kernel/expansion/hidden/shaderender.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drivers/include/shadefill.h"
#include "kernel/base/globals.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

namespace {

IShadeLibPort* g_port = nullptr;

// The library's reference height, as the library fixes it: the top of the
// first view after the callbacks.
struct TReference {
  bool firstView = false;
  int32_t top = 0;
} g_reference;

int16_t ScreenY(int32_t row) { return int16_t(g_reference.top - row); }

void SpanOut(int32_t x1, int32_t x2, int32_t row, int32_t colour) {
  const int16_t y = ScreenY(row);
  ScreenPort().Bar(int16_t(x1), y, int16_t(x2), y, int16_t(colour));
}
void PixelOut(int32_t x, int32_t row, int32_t colour) {
  const int16_t y = ScreenY(row);
  ScreenPort().Bar(int16_t(x), y, int16_t(x), y, int16_t(colour));
}

struct TFace {
  int n;
  float x[kShadeMaxVertices], y[kShadeMaxVertices], z[kShadeMaxVertices];
  uint8_t edge[kShadeMaxVertices];
  int16_t fill, edgeColour;
};

// The faces of one render and what they are projected with.
struct TCollect {
  std::vector<TFace> faces;
  TMat4 view;
  bool perspective;
  TVec3 winMin;
  float pixelX, pixelY;
  int16_t optionB, optionC;
  int16_t layerColour;
  float zMin = 1e30f, zMax = -1e30f;
};
TCollect* g_collect = nullptr;

int16_t FillColour(const TCollect& c, int16_t own) {
  switch (c.optionB) {
    case 1: return c.layerColour;
    case 2: return 7;
    default: return own;
  }
}

int16_t EdgeColour(const TCollect& c, int16_t own) {
  switch (c.optionC) {
    case 1: return 15;
    case 2: return own;
    case 3: return 8;
    default: return 0;
  }
}

void CollectFace(TDrawOpts&, const TEntRec& poly, const TEntRec&, uint8_t, const TMat4& m) {
  if (!g_collect || poly.user0 == 0) return;  // edge chains carry no face
  TCollect& c = *g_collect;
  const int n = poly.ply.npnts;
  if (n < 3 || n > kShadeMaxVertices) return;
  TFace f{};
  f.n = n;
  for (int i = 0; i < n; ++i) {
    TVec3 p, q;
    float w;
    MatrixTransform4(poly.ply.poly[i], 1.0f, m, p, w);
    MatrixTransform4(p, 1.0f, c.view, q, w);
    if (c.perspective) {
      if (w <= 0) return;  // behind the eye
      q = TVec3{q.x / w, q.y / w, q.z};
    }
    f.x[i] = (q.x - c.winMin.x) / c.pixelX;
    f.y[i] = (q.y - c.winMin.y) / c.pixelY;
    f.z[i] = q.z;
    f.edge[i] = poly.ply.isln[i] ? 1 : 0;
    c.zMin = std::min(c.zMin, q.z);
    c.zMax = std::max(c.zMax, q.z);
  }
  f.fill = FillColour(c, poly.color);
  f.edgeColour = EdgeColour(c, poly.color);
  c.faces.push_back(f);
}

int32_t Clamp16(float v) { return int32_t(std::lround(std::clamp(v, -32760.0f, 32760.0f))); }

// The visible edges once more, after every face: each drawn edge as a strip
// about a pixel and a half wide in its colour, a little nearer than its
// faces, so that it shows wherever it lies on the nearest surface. A face
// handed over after the edge's own face (its neighbour at the same depth
// along a roof's hip, a wall's face around a window's reveal) would else
// paint over it, where the hidden-line view draws that edge.
void DrawEdgesOver(const TCollect& c, float range) {
  constexpr float kHalfWidth = 1.0f;  // pixels
  constexpr int32_t kNearer = 16;      // of the depth range's 32000
  for (const TFace& f : c.faces) {
    for (int i = 0; i < f.n; ++i) {
      if (!f.edge[i]) continue;
      const int j = (i + 1) % f.n;
      const float dx = f.x[j] - f.x[i], dy = f.y[j] - f.y[i];
      const float len = std::hypot(dx, dy);
      if (len < 1e-3f) continue;
      const float nx = -dy / len * kHalfWidth, ny = dx / len * kHalfWidth;
      const float ax = f.x[i] - dx / len * kHalfWidth, ay = f.y[i] - dy / len * kHalfWidth;
      const float bx = f.x[j] + dx / len * kHalfWidth, by = f.y[j] + dy / len * kHalfWidth;
      const int32_t za = int32_t(1 + (f.z[i] - c.zMin) / range * 32000.0f) + kNearer;
      const int32_t zb = int32_t(1 + (f.z[j] - c.zMin) / range * 32000.0f) + kNearer;
      TShadePolygon p{};
      p.count = 4;
      p.fillColour = p.edgeColour = uint8_t(f.edgeColour);
      const float px[4] = {ax + nx, bx + nx, bx - nx, ax - nx}, py[4] = {ay + ny, by + ny, by - ny, ay - ny};
      const int32_t pz[4] = {za, zb, zb, za};
      for (int k = 0; k < 4; ++k) {
        p.v[k].x = Clamp16(px[k]);
        p.v[k].y = Clamp16(py[k]);
        p.v[k].z = std::min(pz[k], int32_t(32767));
      }
      g_port->Request(kShadePolygon, &p);
    }
  }
}

// Hands the collected faces to the library; false when it has no view.
bool FillFaces(const TCollect& c, int16_t w, int16_t h, uint8_t edges) {
  if (!ShadeSetView(0, 0, w - 1, h - 1)) return false;
  g_port->Request(kShadeClearBuffer, nullptr);
  const float range = c.zMax > c.zMin ? c.zMax - c.zMin : 1.0f;
  for (const TFace& f : c.faces) {
    TShadePolygon p{};
    p.count = f.n;
    p.flags = edges ? 0x80 : 0;
    p.fillColour = uint8_t(f.fill);
    p.edgeColour = uint8_t(f.edgeColour);
    for (int i = 0; i < f.n; ++i) {
      p.v[i].x = Clamp16(f.x[i]);
      p.v[i].y = Clamp16(f.y[i]);
      p.v[i].z = int32_t(1 + (f.z[i] - c.zMin) / range * 32000.0f);
      if (f.edge[i]) p.edgeMask[i / 8] = uint8_t(p.edgeMask[i / 8] | (1u << (i % 8)));
    }
    g_port->Request(kShadePolygon, &p);
  }
  if (edges) DrawEdgesOver(c, range);
  ShadeFinish();
  return true;
}

// The collection's set-up from the working view and the area's size.
bool BeginCollect(TCollect& c, int16_t optionB, int16_t optionC, int16_t& w, int16_t& h) {
  const int16_t old = ScreenPort().SetDrawArea(1);
  ScreenPort().AreaSize(w, h);
  ScreenPort().SetDrawArea(old);
  const TWorkingView& v = WorkingView();
  if (w <= 0 || h <= 0 || !(v.pixelX > 0) || !(v.pixelY > 0)) return false;
  c.view = v.active;
  c.perspective = v.kind == 3;
  c.winMin = v.winMin;
  c.pixelX = v.pixelX;
  c.pixelY = v.pixelY;
  c.optionB = optionB;
  c.optionC = optionC;
  TLyrRec l;
  c.layerColour = GetCurrentLyr(l) ? l.color : 7;
  return true;
}

void ExpandFaces(TEntRec& e) {
  if (!EntHasPolygons(e.kind)) return;
  TDrawOpts o;
  DrawOptsDefaults(o);
  TMat4 unit;
  MatrixUnit(unit);
  EntExpandPolygons(o, e, unit, CollectFace, 0);
}

// Sets the kernel's shading flag for its lifetime.
struct TRunning {
  TRunning() {
    if (KernelGlobals) KernelGlobals->ShadingRunning = 1;
  }
  ~TRunning() {
    if (KernelGlobals) KernelGlobals->ShadingRunning = 0;
  }
};

int16_t Render(TCollect& c, int16_t w, int16_t h, uint8_t edges) {
  if (c.faces.empty()) return kShadeNoFaces;
  return FillFaces(c, w, h, edges) ? kShadeOk : kShadeNoView;
}

}  // namespace

void ShadeLibSetPort(IShadeLibPort* port) { g_port = port; }

bool ShadeInit() {
  if (!g_port) return false;
  TShadeCallbacks cb{PixelOut, SpanOut};
  g_reference.firstView = true;
  return g_port->Request(kShadeSetCallbacks, &cb) >= 0;
}

bool ShadeSetView(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!g_port) return false;
  if (g_reference.firstView) {
    g_reference.top = y1;
    g_reference.firstView = false;
  }
  TShadeView v{x0, y0, x1, y1};
  return g_port->Request(kShadeSetView, &v) == 0;
}

bool ShadeFinish() { return g_port && g_port->Request(kShadeFreeBuffer, nullptr) == 0; }

bool ShadeExit() {
  g_reference.firstView = false;
  return g_port && g_port->Request(kShadeEndView, nullptr) == 0;
}

namespace {

// Renders the faces that `collect` expands into a new collection; collect
// answers false when the user broke off, and nothing is rendered then.
template <class Collect>
int16_t ShadeCollected(int16_t optionB, int16_t optionC, uint8_t optionA, Collect collect) {
  if (!g_port) return kShadeNoLibrary;
  TRunning running;
  TCollect c;
  int16_t w = 0, h = 0;
  if (!BeginCollect(c, optionB, optionC, w, h)) return kShadeNoView;
  g_collect = &c;
  const bool whole = collect();
  g_collect = nullptr;
  if (!whole) return kShadeBreak;
  return Render(c, w, h, optionA);
}

}  // namespace

int16_t ShadeDrawing(TEntScan& scan, int16_t optionB, int16_t optionC, int16_t, int16_t, uint8_t optionA) {
  return ShadeCollected(optionB, optionC, optionA, [&] {
    TEntRec e{};
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      if (!EntGet(e, a)) break;
      ExpandFaces(e);
      if (ExpandPort().CheckUserBreak() != 0) return false;
    }
    return true;
  });
}

int16_t ShadeEntity(const TEntRec& src, int16_t optionB, int16_t optionC) {
  return ShadeCollected(optionB, optionC, 0, [&] {
    TEntRec e = src;
    ExpandFaces(e);
    return true;
  });
}
