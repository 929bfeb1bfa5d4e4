// Projections of placed objects as PNG pictures, for reviewed test images
// and the dump tool: plan, elevation or axonometric, wire or flat shaded.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "libs/designvis/include/designvis.h"
#include "libs/designvis/src/model.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {
using V3 = std::array<double, 3>;

V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// The order of the operands sets the direction: x cross y gives z. The normals and the view axes
// rely on it.
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// A vector of length zero comes back unchanged, so a triangle without area gets a zero normal
// instead of NaN.
V3 Norm(const V3& v) {
  double l = std::sqrt(Dot(v, v));
  return l > 0 ? V3{v[0] / l, v[1] / l, v[2] / l} : v;
}

// One face ready for drawing: corners in world coordinates, the unit normal from their winding,
// and the unlit material colour as red, green, blue.
struct Tri {
  V3 p[3];
  V3 normal;
  std::array<uint8_t, 3> color;
};

// Three perpendicular unit axes. The dot products of a point with them are its picture x, picture
// y and depth.
struct View {
  V3 right, up, toward;  // toward: from the scene to the viewer
};

// Plan looks down the z axis, elevation looks along +y from the front, and any other value gives
// the axonometric view.
View ViewOf(int32_t view) {
  switch (view) {
    case DV_VIEW_PLAN: return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    case DV_VIEW_ELEVATION: return {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    default: {
      // The viewer stands towards (1, -1, 1). Crossing the z axis with that gives right = (0.707,
      // 0.707, 0), and up = (-0.408, 0.408, 0.816), so vertical edges stay vertical in the
      // picture.
      V3 t = Norm({1, -1, 1});
      V3 r = Norm(Cross({0, 0, 1}, t));
      return {r, Cross(t, r), t};
    }
  }
}

// A picture with its top row first, and a depth for each pixel that Fill writes and DepthLine
// compares with.
struct Canvas {
  int w, h;
  std::vector<uint8_t> rgb;
  std::vector<double> depth;
  // White paper, with a depth farther than any point, so the first surface at a pixel wins.
  Canvas(int w_, int h_) : w(w_), h(h_), rgb(size_t(w_) * size_t(h_) * 3, 255), depth(size_t(w_) * size_t(h_), -DBL_MAX) {}
  void Set(int x, int y, const std::array<uint8_t, 3>& c) {
    // The clipping for every drawing method: points outside are dropped, so callers may pass lines
    // that leave the picture.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    p[0] = c[0], p[1] = c[1], p[2] = c[2];
  }
  void Line(double x0, double y0, double x1, double y1, const std::array<uint8_t, 3>& c) {
    // At least one step, even for a line of no length, so the division below is by a positive
    // number. Steps are shorter than a pixel, which leaves no gaps.
    int steps = int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
    for (int i = 0; i <= steps; ++i) {
      double t = double(i) / steps;
      Set(int(std::lround(x0 + t * (x1 - x0))), int(std::lround(y0 + t * (y1 - y0))), c);
    }
  }
  // A line drawn only where it is not behind what is already filled (depth
  // d0 to d1, larger nearer, tol the depth it may lie behind).
  void DepthLine(const V3& a, const V3& b, double tol, const std::array<uint8_t, 3>& c) {
    int steps = int(std::ceil(std::max(std::fabs(b[0] - a[0]), std::fabs(b[1] - a[1])))) + 1;
    for (int i = 0; i <= steps; ++i) {
      double t = double(i) / steps;
      // Rounds down, unlike Line, because Fill takes pixel x to cover x to x + 1 and the depth
      // must come from that same pixel.
      int x = int(std::floor(a[0] + t * (b[0] - a[0]))), y = int(std::floor(a[1] + t * (b[1] - a[1])));
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      // Depth is interpolated along the line. Where nothing was filled the stored depth is
      // -DBL_MAX, so the line shows there.
      if (a[2] + t * (b[2] - a[2]) < depth[size_t(y) * size_t(w) + size_t(x)] - tol) continue;
      Set(x, y, c);
    }
  }
  // A filled triangle with depth (larger depth is nearer).
  void Fill(const V3 s[3], const std::array<uint8_t, 3>& c) {
    double minx = std::floor(std::min({s[0][0], s[1][0], s[2][0]})), maxx = std::ceil(std::max({s[0][0], s[1][0], s[2][0]}));
    double miny = std::floor(std::min({s[0][1], s[1][1], s[2][1]})), maxy = std::ceil(std::max({s[0][1], s[1][1], s[2][1]}));
    // Twice the area, with a sign that depends on the winding. A triangle seen edge-on has nothing
    // to fill and would divide by zero.
    double area = (s[1][0] - s[0][0]) * (s[2][1] - s[0][1]) - (s[2][0] - s[0][0]) * (s[1][1] - s[0][1]);
    if (std::fabs(area) < 1e-12) return;
    for (int y = std::max(0, int(miny)); y <= std::min(h - 1, int(maxy)); ++y)
      for (int x = std::max(0, int(minx)); x <= std::min(w - 1, int(maxx)); ++x) {
        double px = x + 0.5, py = y + 0.5;
        // The weights of the three corners at the pixel centre. Dividing by the signed area makes
        // them positive inside for either winding, so faces turned away are filled too.
        double w0 = ((s[1][0] - px) * (s[2][1] - py) - (s[2][0] - px) * (s[1][1] - py)) / area;
        double w1 = ((s[2][0] - px) * (s[0][1] - py) - (s[0][0] - px) * (s[2][1] - py)) / area;
        double w2 = 1 - w0 - w1;
        // The small tolerance lets two triangles both claim a pixel on their common edge, so no
        // white gap opens between them.
        if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9) continue;
        // Plain linear interpolation is exact here, because the projection is parallel.
        double d = w0 * s[0][2] + w1 * s[1][2] + w2 * s[2][2];
        double& z = depth[size_t(y) * size_t(w) + size_t(x)];
        // At equal depth the later triangle replaces the earlier one.
        if (d < z - 1e-9) continue;
        z = d;
        Set(x, y, c);
      }
  }
};

// Edges where the surface bends or ends (not the diagonals inside a flat face).
std::vector<std::pair<V3, V3>> FeatureEdges(const std::vector<Tri>& tris) {
  // Edges are matched by position, not by vertex index, so faces with their own copies of a corner
  // still meet. Coordinates are rounded to 1/100000: 1.000001 and 1 share a key, 1.00002 does not.
  auto key = [](const V3& p) {
    return std::array<long long, 3>{std::llround(p[0] * 1e5), std::llround(p[1] * 1e5), std::llround(p[2] * 1e5)};
  };
  std::map<std::pair<std::array<long long, 3>, std::array<long long, 3>>, std::vector<V3>> normals;
  std::map<std::pair<std::array<long long, 3>, std::array<long long, 3>>, std::pair<V3, V3>> ends;
  for (const Tri& t : tris)
    for (int k = 0; k < 3; ++k) {
      auto a = key(t.p[k]), b = key(t.p[(k + 1) % 3]);
      // The smaller key goes first, so two faces that run along the edge in opposite directions
      // find the same entry.
      auto e = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
      normals[e].push_back(t.normal);
      ends[e] = {t.p[k], t.p[(k + 1) % 3]};
    }
  std::vector<std::pair<V3, V3>> out;
  for (const auto& [e, ns] : normals) {
    // An edge used by one face is the border of the surface.
    bool feature = ns.size() == 1;
    // Below 0.999 the faces bend by more than about 2.6 degrees. The absolute value treats normals
    // that point opposite ways as one plane, so mixed winding doesn't bring out the diagonals.
    for (size_t i = 1; i < ns.size() && !feature; ++i) feature = std::fabs(Dot(ns[0], ns[i])) < 0.999;
    if (feature) out.push_back(ends[e]);
  }
  return out;
}

// The placed instances drawn into canvas (0, or -1 for an instance that is
// not one).
int32_t Draw(lmiobjtyp* const* list, int32_t view, int32_t mode, Canvas& canvas) {
  const int width = canvas.w, height = canvas.h;
  // Every face of every placed instance, in world coordinates.
  std::vector<Tri> tris;
  for (size_t i = 0; list[i]; ++i) {
    auto mesh = dv::MeshOfInstance(list[i]);
    // All faces are gathered before the first pixel is set, so a refusal leaves the canvas blank.
    if (!mesh) return -1;
    const float* m = list[i]->matrix;
    for (const dv::Face& f : mesh->faces) {
      Tri t;
      for (int k = 0; k < 3; ++k) {
        const LmAreaPoint& p = mesh->vertices[size_t(f.v[k])];
        for (int c = 0; c < 3; ++c) t.p[k][c] = p.x * m[c] + p.y * m[4 + c] + p.z * m[8 + c] + m[12 + c];
      }
      // Taken from the moved corners, so turning or uneven scaling in the matrix is already in it.
      t.normal = Norm(Cross(Sub(t.p[1], t.p[0]), Sub(t.p[2], t.p[0])));
      const LmMaterial& mat = mesh->materials[size_t(f.material)];
      // The half rounds to the nearest step: 0.5 * 255 + 0.5 gives 128.
      for (int c = 0; c < 3; ++c) t.color[size_t(c)] = uint8_t(std::clamp(mat.color[c], 0.f, 1.f) * 255.f + 0.5f);
      tris.push_back(t);
    }
  }
  const View v = ViewOf(view);
  auto project = [&](const V3& p) { return V3{Dot(p, v.right), Dot(p, v.up), Dot(p, v.toward)}; };
  // Starts inside out, so the first point sets all four bounds.
  double x0 = DBL_MAX, x1 = -DBL_MAX, y0 = DBL_MAX, y1 = -DBL_MAX;
  for (const Tri& t : tris)
    for (const V3& p : t.p) {
      V3 s = project(p);
      x0 = std::min(x0, s[0]), x1 = std::max(x1, s[0]);
      y0 = std::min(y0, s[1]), y1 = std::max(y1, s[1]);
    }
  // Without faces there are no bounds to scale by; the picture stays white and the call still
  // succeeds.
  if (!tris.empty()) {
    const double margin = 8;
    // The lower limit on the extent avoids dividing by zero when the scene is flat in one
    // direction, such as a single upright wall in plan.
    double sx = (width - 2 * margin) / std::max(x1 - x0, 1e-9), sy = (height - 2 * margin) / std::max(y1 - y0, 1e-9);
    // One scale for both directions keeps the proportions. A 10 by 10 scene in 216 by 116 pixels
    // allows 20 and 10, so 10 is used, with offsets 58 and 8 to centre it.
    double s = std::min(sx, sy);
    double ox = (width - s * (x1 - x0)) / 2, oy = (height - s * (y1 - y0)) / 2;
    auto screen = [&](const V3& p) {
      V3 q = project(p);
      // Picture rows count downwards, so y is flipped. Depth stays in world units, which is why
      // the outline tolerance is divided by the scale.
      return V3{ox + (q[0] - x0) * s, height - (oy + (q[1] - y0) * s), q[2]};
    };
    const std::array<uint8_t, 3> black{0, 0, 0};
    if (mode == DV_DRAW_FLAT || mode == DV_DRAW_OUTLINED) {
      // The light is tied to the viewer, shifted to the right and up, so each view is lit in the
      // same way.
      const V3 light = Norm({v.toward[0] + 0.4 * v.right[0] + 0.7 * v.up[0], v.toward[1] + 0.4 * v.right[1] + 0.7 * v.up[1],
                             v.toward[2] + 0.4 * v.right[2] + 0.7 * v.up[2]});
      for (const Tri& t : tris) {
        // Runs from 0.35 for a face edge-on to the light up to 1 for one facing it. The absolute
        // value lights both sides, so winding doesn't matter.
        double shade = 0.35 + 0.65 * std::fabs(Dot(t.normal, light));
        std::array<uint8_t, 3> c;
        for (size_t k = 0; k < 3; ++k) c[k] = uint8_t(std::clamp(t.color[k] * shade, 0.0, 255.0));
        V3 sp[3] = {screen(t.p[0]), screen(t.p[1]), screen(t.p[2])};
        canvas.Fill(sp, c);
      }
      // The visible edges over the shading, hidden ones left out (a depth
      // step of two pixels counts as on the surface).
      if (mode == DV_DRAW_OUTLINED)
        for (const auto& [a, b] : FeatureEdges(tris)) canvas.DepthLine(screen(a), screen(b), 2 / s, black);
    } else {
      // Each remaining mode draws the edges without a depth test, so those at the back show
      // through.
      for (const auto& [a, b] : FeatureEdges(tris)) {
        V3 sa = screen(a), sb = screen(b);
        canvas.Line(sa[0], sa[1], sb[0], sb[1], black);
      }
    }
  }
  return 0;
}

// The upper limit keeps the canvas to at most 8192 * 8192 pixels.
bool SizeOk(int32_t width, int32_t height) { return width >= 8 && height >= 8 && width <= 8192 && height <= 8192; }
}  // namespace

extern "C" {

// rgb must hold width * height * 3 bytes and gets the rows from the top. It is written only after
// the drawing succeeded.
int32_t dvis_project_rgb(lmiobjtyp* const* list, int32_t view, int32_t mode, int32_t width, int32_t height,
                         uint8_t* rgb) {
  if (!list || !rgb || !SizeOk(width, height)) return -1;
  Canvas canvas(width, height);
  if (Draw(list, view, mode, canvas) != 0) return -1;
  std::copy(canvas.rgb.begin(), canvas.rgb.end(), rgb);
  return 0;
}

int32_t dvis_project_png(lmiobjtyp* const* list, int32_t view, int32_t mode, int32_t width, int32_t height,
                         const char* path) {
  if (!list || !path || !SizeOk(width, height)) return -1;
  Canvas canvas(width, height);
  if (Draw(list, view, mode, canvas) != 0) return -1;
  image::TRaster r;
  r.width = width;
  r.height = height;
  r.bits = 24;
  r.pixels = std::move(canvas.rgb);
  std::vector<uint8_t> png;
  if (image::WritePng(r, png) != image::kOk) return -1;
  // Opened only once the picture is encoded, so an earlier failure leaves a file already at path
  // alone.
  std::FILE* f = plat::OpenFileStream(path, "wb");
  if (!f) return -1;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // The close runs even after a short write, and its own failure counts, since buffered bytes may
  // be written only then.
  ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : -1;
}

}  // extern "C"
