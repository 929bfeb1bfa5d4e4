// Depth-buffered fill of flat-coloured 3D polygons.
//
// The caller hands one polygon at a time in picture coordinates (y up) with a
// depth per vertex. Larger depths are nearer: a pixel is drawn when its depth
// is not smaller than the one stored. Bit 15 of an entry protects the pixel,
// which makes the entry larger than any depth. Rows handed to the callbacks
// count downwards from the reference height Y.
#include "shadefill.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Fills polygons against a 16-bit depth buffer and reports the visible pixels and runs to the
// caller's callbacks instead of drawing them. Requests enter through lev3_zf and work on the
// single State g, which has no lock, so calls must not overlap. The callbacks are set first,
// because that lets the next view fix the reference height; the view then allocates the buffer
// that polygons need. A polygon passes from its plane through an edge table to FillSpan, row by
// row, and then to DrawEdge if edges are wanted.
#define SHADE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Edge {
  // Picture rows, counted upwards. The edge is active from startRow up to but not including
  // endRow, so edges meeting end to end at a vertex are not both counted there. x is the crossing
  // at the current row.
  int32_t startRow, endRow;
  double x, dxdy;
};

struct State {
  TShadePixelProc pixel = nullptr;
  TShadeSpanProc span = nullptr;
  // Set with the callbacks and used up by the next view, or dropped by kShadeEndView.
  bool firstView = false;
  int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  int32_t Y = 0;  // reference height, fixed by the first view
  std::vector<uint16_t> depth;
  bool haveBuffer = false;
  int32_t clearArgument = 0;
  double a = 0, b = 0, c = 0;  // plane: z(x, y) = 0.5 - (a x + b y + c)
};

State g;

constexpr uint16_t kProtected = 0x8000;
// Larger than any clamped depth, so the depth test fails for an index of -1 and the buffer is
// never written there.
constexpr uint16_t kOutside = 0xFFFF;

long Index(int32_t x, int32_t y) {
  if (!g.haveBuffer || x < g.x0 || x > g.x1) return -1;
  long w = long(g.x1) - g.x0 + 1;
  // Picture height y is row Y - y counted downwards, and row y1 is stored first. With Y 99 and a
  // view of rows 20 to 59, y 40 is row 59 and starts at index 0. x is checked beforehand because a
  // column outside would land in a neighbouring row; rows outside fall out of the index range
  // below.
  long i = (long(x) - g.x0) + (long(y) + g.y1 - g.Y) * w;
  if (i < 0 || i >= long(g.depth.size())) return -1;
  return i;
}

uint16_t Entry(long i) { return i < 0 ? kOutside : g.depth[size_t(i)]; }

// The 0.5 turns the later truncation into rounding: a flat polygon at depth 100 gives 100.5,
// stored as 100.
double PlaneZ(double x, double y) { return 0.5 - (g.a * x + g.b * y + g.c); }

// Keeps depths within 15 bits, leaving bit 15 free for the protection mark. A depth of -500
// becomes 0 and still ties with a cleared buffer.
int32_t ClampDepth(double z) {
  if (z < 0) return 0;
  if (z > 32767) return 32767;
  return int32_t(z);
}

struct V3 { double x, y, z; };

// The polygon's plane; false when it stands edge-on.
bool SetPlane(const std::vector<V3>& v) {
  const size_t n = v.size();
  // Tries every three vertices and keeps the largest cross product, so repeated or nearly
  // collinear corners do not decide the plane. The work grows with the cube of the count, which
  // FillPolygon limits.
  double best = -1;
  V3 normal{0, 0, 0}, through = v[0];
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      for (size_t k = j + 1; k < n; ++k) {
        V3 p{v[j].x - v[i].x, v[j].y - v[i].y, v[j].z - v[i].z};
        V3 q{v[k].x - v[i].x, v[k].y - v[i].y, v[k].z - v[i].z};
        V3 cr{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
        double len = cr.x * cr.x + cr.y * cr.y + cr.z * cr.z;
        if (len > best) {
          best = len;
          normal = cr;
          through = v[i];
        }
      }
  // Also true for fewer than three vertices, where best stays -1. The polygon is then treated as a
  // line from v[0] to the vertex farthest from it in x and y, level across its direction: (0, 0,
  // 0) to (10, 0, 20) gives a = -2, so the depth rises by 2 per column.
  if (!(best > 1)) {
    size_t far = 0;
    double farDist = -1;
    for (size_t i = 0; i < n; ++i) {
      double dx = v[i].x - v[0].x, dy = v[i].y - v[0].y;
      if (dx * dx + dy * dy > farDist) {
        farDist = dx * dx + dy * dy;
        far = i;
      }
    }
    double dx = v[far].x - v[0].x, dy = v[far].y - v[0].y, dz = v[far].z - v[0].z;
    normal = {dx * dz, dy * dz, -(dx * dx + dy * dy)};
    through = v[0];
  }
  // The plane is divided by normal.z, which is 0 for an edge-on polygon and for a single point.
  if (std::fabs(normal.z) < 1e-12) return false;
  double d = -(normal.x * through.x + normal.y * through.y + normal.z * through.z);
  g.a = normal.x / normal.z;
  g.b = normal.y / normal.z;
  g.c = d / normal.z;
  return true;
}

void FillSpan(int32_t first, int32_t last, int32_t y, uint8_t flags, uint8_t colour) {
  if (y < 0 || y > g.Y - 1) return;
  first = std::max(first, g.x0);
  last = std::min(last, g.x1);
  if (first > last) return;
  if (flags & 0x60) {
    // Marking changes only bit 15, with no depth test and no callback. If both flags are given,
    // 0x20 wins.
    const bool set = flags & 0x20;
    for (int32_t x = first; x <= last; ++x) {
      long i = Index(x, y);
      if (i < 0) continue;
      if (set) g.depth[size_t(i)] |= kProtected;
      else g.depth[size_t(i)] &= uint16_t(~kProtected);
    }
    return;
  }
  double z = PlaneZ(first, y);
  // A span of one pixel has no step; the test avoids dividing by zero.
  double step = last > first ? (PlaneZ(last, y) - z) / (last - first) : 0.0;
  int32_t runStart = 0;
  bool inRun = false;
  const int32_t row = g.Y - y;
  for (int32_t x = first; x <= last; ++x, z += step) {
    int32_t zi = ClampDepth(z);
    long i = Index(x, y);
    if (zi >= int32_t(Entry(i))) {
      g.depth[size_t(i)] = uint16_t(zi);
      // Neighbouring visible pixels are joined into one callback, and a hidden pixel ends the run
      // at x - 1. Where a nearer strip covers columns 15 to 20, a span from 10 to 30 is reported
      // as 10 to 14 and 21 to 30.
      if (!inRun) {
        inRun = true;
        runStart = x;
      }
    } else if (inRun) {
      inRun = false;
      if (g.span) g.span(runStart, x - 1, row, colour);
    }
  }
  // A run that reaches the end of the span meets no hidden pixel to close it.
  if (inRun && g.span) g.span(runStart, last, row, colour);
}

// A Bresenham line in rows counted downwards, both end pixels included, each
// pixel depth-tested like a span pixel.
void DrawEdge(int32_t xa, int32_t ra, int32_t xb, int32_t rb, uint8_t colour) {
  int32_t dx = std::abs(xb - xa), dy = std::abs(rb - ra);
  int32_t sx = xa < xb ? 1 : -1, sy = ra < rb ? 1 : -1;
  int32_t x = xa, r = ra;
  auto plot = [&](int32_t px, int32_t pr) {
    if (px < g.x0 || px > g.x1 || pr < 0 || pr > g.y1) return;
    int32_t y = g.Y - pr;
    int32_t zi = ClampDepth(PlaneZ(px, y));
    long i = Index(px, y);
    // Equal depth passes, so an edge shows over a flat fill of its own polygon.
    if (zi >= int32_t(Entry(i))) {
      g.depth[size_t(i)] = uint16_t(zi);
      if (g.pixel) g.pixel(px, pr, colour);
    }
  };
  if (dx >= dy) {
    // Starting at half the length centres the steps: with dx 4 and dy 1 the first three pixels
    // stay on one row and the last two lie on the next.
    int32_t err = dx / 2;
    for (int32_t k = 0; k <= dx; ++k) {
      plot(x, r);
      x += sx;
      err -= dy;
      if (err < 0) {
        r += sy;
        err += dx;
      }
    }
  } else {
    int32_t err = dy / 2;
    for (int32_t k = 0; k <= dy; ++k) {
      plot(x, r);
      r += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
}

// Returns -1 only for a refused request; a polygon that draws nothing still gives 0.
int32_t FillPolygon(const TShadePolygon* p) {
  if (!p || p->count < 1 || p->count > kShadeMaxVertices) return -1;
  const int n = p->count;
  std::vector<V3> v(static_cast<size_t>(n));
  // Only the low 16 bits of each coordinate count, read as signed: 65535 becomes -1.
  for (int i = 0; i < n; ++i)
    v[size_t(i)] = {double(int16_t(p->v[i].x)), double(int16_t(p->v[i].y)), double(int16_t(p->v[i].z))};
  if (!SetPlane(v)) return 0;

  std::vector<Edge> table;
  for (int i = 0; i < n; ++i) {
    const V3& a = v[size_t(i)];
    const V3& b = v[size_t((i + 1) % n)];
    // A horizontal edge crosses no row, and its slope would divide by zero.
    if (a.y == b.y) continue;
    const V3& lo = a.y < b.y ? a : b;
    const V3& hi = a.y < b.y ? b : a;
    if (lo.y > g.Y) continue;
    table.push_back({int32_t(lo.y), int32_t(hi.y), lo.x, (hi.x - lo.x) / (hi.y - lo.y)});
  }
  std::sort(table.begin(), table.end(), [](const Edge& l, const Edge& r) {
    return l.startRow != r.startRow ? l.startRow < r.startRow : l.x < r.x;
  });
  auto byX = [](const Edge& l, const Edge& r) { return l.x < r.x; };

  std::vector<Edge> active;
  size_t next = 0;
  if (!table.empty()) {
    // Starts at the lowest edge even below 0, so that each x has advanced correctly by the first
    // visible row; FillSpan drops the rows outside.
    for (int32_t row = table.front().startRow; row <= g.Y - 1; ++row) {
      while (next < table.size() && table[next].startRow == row) active.push_back(table[next++]);
      std::sort(active.begin(), active.end(), byX);
      // Crossings sorted by x are taken in pairs, which leaves gaps in concave shapes unfilled.
      // Rounding inwards may leave first above last, and FillSpan ignores such a span.
      for (size_t k = 0; k + 1 < active.size(); k += 2)
        FillSpan(int32_t(std::ceil(active[k].x)), int32_t(std::floor(active[k + 1].x)), row, p->flags,
                 p->fillColour);
      // Edges ending at the next row go before x advances. A square from 10 to 20 therefore fills
      // rows 10 to 19, leaving the top row open.
      active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge& e) { return e.endRow <= row + 1; }),
                   active.end());
      for (Edge& e : active) e.x += e.dxdy;
      if (active.empty() && next == table.size()) break;
    }
  }

  if ((p->flags & 0x80) && !(p->flags & 0x40)) {
    for (int i = 0; i < n; ++i) {
      // One bit per edge, lowest first: edge 10 is bit 2 of byte 1. Edge i runs from vertex i to
      // the next, the last one back to vertex 0.
      if (!(p->edgeMask[i / 8] & (1u << (i % 8)))) continue;
      const V3& a = v[size_t(i)];
      const V3& b = v[size_t((i + 1) % n)];
      DrawEdge(int32_t(a.x), g.Y - int32_t(a.y), int32_t(b.x), g.Y - int32_t(b.y), p->edgeColour);
    }
  }
  return 0;
}

int32_t SetView(const int32_t* view) {
  // A view replaces the previous buffer, which is freed first.
  g.depth.clear();
  g.depth.shrink_to_fit();
  g.haveBuffer = false;
  if (!view) return -1;
  g.x0 = view[0];
  g.y0 = view[1];
  g.x1 = view[2];
  g.y1 = view[3];
  // Later views keep the first view's height, so picture coordinates mean the same in each of
  // them.
  if (g.firstView) {
    g.Y = g.y1;
    g.firstView = false;
  }
  // Returning here leaves haveBuffer false, so Index gives -1 and later polygons draw nothing
  // until a valid view is set.
  if (g.x1 < g.x0 || g.y1 < g.y0) return -1;
  size_t w = size_t(int64_t(g.x1) - g.x0 + 1), h = size_t(int64_t(g.y1) - g.y0 + 1);
  try {
    g.depth.assign(w * h, 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  g.haveBuffer = true;
  return 0;
}

}  // namespace

SHADE_EXPORT void lev3_zf(TShadeRequest* r) {
  if (!r) return;
  switch (r->code) {
    case kShadeSetCallbacks: {
      auto* cb = static_cast<const TShadeCallbacks*>(r->data);
      g.pixel = cb ? cb->pixel : nullptr;
      g.span = cb ? cb->span : nullptr;
      g.firstView = true;
      r->status = 7;
      break;
    }
    case kShadeEndView:
      g.firstView = false;
      r->status = 0;
      break;
    case kShadePolygon:
    case kShadePolygonAlt:
      r->status = FillPolygon(static_cast<const TShadePolygon*>(r->data));
      break;
    case kShadeSetView:
      r->status = SetView(static_cast<const int32_t*>(r->data));
      break;
    case kShadeFreeBuffer:
      g.depth.clear();
      g.depth.shrink_to_fit();
      g.haveBuffer = false;
      r->status = 0;
      break;
    case kShadeClearBuffer:
      // Zero is the farthest depth and also removes the protection marks.
      std::fill(g.depth.begin(), g.depth.end(), uint16_t(0));
      r->status = 0;
      break;
    default:
      r->status = -1001;
  }
}

SHADE_EXPORT void lev3_init(TShadeRequest* r) {
  if (r) r->status = 256;
}

SHADE_EXPORT void lev3_init_inter(TShadeRequest* r) {
  if (!r) return;
  if (r->argument == 1) {
    // The data pointer carries a plain number here, not an address. For other arguments the status
    // stays as it came in.
    g.clearArgument = int32_t(reinterpret_cast<intptr_t>(r->data));
    r->status = 0;
  }
}

SHADE_EXPORT void _dumdum(TShadeRequest* r) {
  if (r) r->status = -1000;
}

SHADE_EXPORT void Shade_initGDT(void) {}

SHADE_EXPORT int16_t Shade_findGDT(void) { return 1; }
