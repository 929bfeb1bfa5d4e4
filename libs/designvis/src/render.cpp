// The software renderer: worlds, lights, image buffers with a float depth,
// textures, shaded and wire-frame drawing of placed instances, blits and
// palettes for bitmap files.
//
// Drawing a list: each instance's vertices go through its placement matrix
// into the world, then into the camera's frame (right, up, forward from the
// eye), then onto the projection window measured at the eye distance and on
// into the viewport. Faces are lit once each (flat), from both sides, by the
// ambient light and every light that is on; a textured face takes its
// colour from the texture, perspective-correct. Depth is the distance along
// the viewing direction; the nearer pixel wins.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <vector>

#include "libs/designvis/include/designvis.h"
#include "libs/designvis/src/model.h"
#include "platform/image/image.h"
#include "platform/sys/paths.h"

// Callers pass these records by pointer across a C interface, so their layout is fixed. A field
// added or moved must stop the build instead of shifting what both sides read.
static_assert(sizeof(LmWorld) == 488, "world record");
static_assert(offsetof(LmWorld, eyeDistance) == 420 && offsetof(LmWorld, left) == 432 &&
                  offsetof(LmWorld, viewportX) == 448 && offsetof(LmWorld, word464) == 464,
              "world record offsets");
static_assert(sizeof(lstyp) == 76 && offsetof(lstyp, c1) == 36 && offsetof(lstyp, value) == 32,
              "light record");

// Holds its own copy of the caller's record, so a later change to that record has no effect until
// lmChangeWorld.
struct lmworldtyp {
  LmWorld w;
};
// rgb and depth share one index, row * width + x, and must stay the same length. Colours are
// packed as 0x00RRGGBB by Pack.
struct lmfzbuftyp {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> rgb;  // rows from the bottom
  std::vector<float> depth;
};
struct lmshapetyp {
  std::vector<recttyp> rects;
};
struct lmtextyp {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> rgb;  // rows top first
};
// bits keeps the pixels that lmMakeWin16DIB hands out. The pointer it returns holds until the next
// call with the same palette or until the palette is deleted.
struct lmcluttyp {
  std::vector<uint32_t> colors;
  std::vector<uint8_t> bits;
};

namespace {

// Shared by every function below: settings apply to all worlds and buffers, not to one handle.
struct State {
  float clear[3] = {0.f, 0.f, 0.f};
  float ambient[3] = {0.3f, 0.3f, 0.3f};  // until lmDefineAmbLs
  // These pointers are also listed in live. A light has to leave this list before it is deleted,
  // as Brightness reads each entry without asking Live.
  std::vector<lstyp*> lights;
  LmAltBlit alt{};
  bool altOn = false;
  std::set<const void*> live;
  std::map<int32_t, lmcluttyp*> palettes;  // by the token handed out
  int32_t lastPalette = 0;
};
// Created at the first call, so it is ready even if another static object's constructor calls in
// here.
State& S() {
  static State s;
  return s;
}
// Looks the address up without reading through it, so a handle that was already deleted can be
// asked about.
template <class T>
bool Live(const T* p) {
  return p && S().live.count(p);
}
// Each create function ends here. A handle that skipped this step would be refused by Live
// everywhere and could not be deleted by Drop.
template <class T>
void Own(T* p) {
  S().live.insert(p);
  dv::Register(p, dv::Kind::Renderer);
}
// The single way out for handles made with Own. It also clears the caller's pointer, so a second
// delete through the same variable returns false.
template <class T>
bool Drop(T** p) {
  if (!p || !Live(*p)) return false;
  S().live.erase(*p);
  dv::Unregister(*p);
  delete *p;
  *p = nullptr;
  return true;
}

// Clamps each channel before rounding, so overlit colours stop at white and don't spill into the
// next channel. (1, 0.5, 0) gives 0xFF8000.
uint32_t Pack(float r, float g, float b) {
  auto c = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

struct Vec {
  double x, y, z;
};
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector stays zero, which MakeCamera relies on to notice an up vector parallel to the
// view.
Vec Norm(Vec a) {
  double l = std::sqrt(Dot(a, a));
  return l > 0 ? Vec{a.x / l, a.y / l, a.z / l} : a;
}

// The viewer's frame, the projection window at distance dist, and the viewport size in pixels.
// Project needs width, height and nearZ to be non-zero, and MakeCamera sees to that.
struct Camera {
  Vec eye, right, up, fwd;
  double dist, left, width, top, height;
  int32_t vw, vh;
  double nearZ;
};

Camera MakeCamera(const LmWorld& w, int32_t bw, int32_t bh) {
  Camera c;
  c.eye = {w.eye[0], w.eye[1], w.eye[2]};
  Vec target{w.target[0], w.target[1], w.target[2]};
  c.fwd = Norm(Sub(target, c.eye));
  Vec up{w.up[0], w.up[1], w.up[2]};
  c.right = Norm(Cross(c.fwd, up));
  // The cross product vanishes when the view runs along up. Looking straight down, with forward
  // (0, 0, -1), right becomes (1, 0, 0) and up then comes out as (0, 1, 0).
  if (Dot(c.right, c.right) < 1e-12) c.right = {1, 0, 0};
  c.up = Cross(c.right, c.fwd);
  // The first positive value is taken: nearPlane, then eyeDistance, then the distance from eye to
  // target. If the eye sits on the target as well, 1 is used.
  c.dist = w.nearPlane > 0 ? w.nearPlane
           : w.eyeDistance > 0 ? w.eyeDistance
                               : std::sqrt(Dot(Sub(target, c.eye), Sub(target, c.eye)));
  if (c.dist <= 0) c.dist = 1;
  c.left = w.left;
  c.width = w.right - w.left;
  c.top = w.top;
  c.height = w.top - w.bottom;
  // Project divides by both; a record without a window gets one that is 1 wide or high.
  if (c.width == 0) c.width = 1;
  if (c.height == 0) c.height = 1;
  // A size of 0 or less means the whole buffer. A larger one is cut to the buffer, and Target::Put
  // relies on that for its index.
  c.vw = w.viewportWidth > 0 ? std::min(w.viewportWidth, bw) : bw;
  c.vh = w.viewportHeight > 0 ? std::min(w.viewportHeight, bh) : bh;
  // A thousandth of the window distance, but positive in any case: with dist 100, points nearer
  // than 0.1 are not projected.
  c.nearZ = std::max(1e-6, c.dist * 1e-3);
  return c;
}

// A vertex on the screen: x right, y down from the top, z the depth.
struct SV {
  double x, y, z, u, v;
  bool ok;
};
// Moves a world point into the camera's frame, onto the window and then to pixels. u and v only
// pass through for FillTriangle.
SV Project(const Camera& c, Vec p, double u, double v) {
  Vec d = Sub(p, c.eye);
  double z = Dot(d, c.fwd);
  // Points behind or too close to the eye would flip over or fly off in the division by z, so they
  // are marked and the drawing loop drops their faces.
  if (z < c.nearZ) return {0, 0, z, u, v, false};
  // With dist 10, a point 2 to the right at depth 20 lands at 1 on the window. A window from -2 to
  // 2 on 400 pixels then puts it at (1 + 2) / 4 * 400 = 300.
  double px = Dot(d, c.right) * c.dist / z, py = Dot(d, c.up) * c.dist / z;
  return {(px - c.left) / c.width * c.vw, (c.top - py) / c.height * c.vh, z, u, v, true};
}

// A row vector times the matrix, with the shift in elements 12 to 14.
Vec Transform(const float* m, const LmAreaPoint& p) {
  return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
          p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

struct Target {
  lmfzbuftyp* buf;
  int32_t vw, vh;
  void Put(int32_t x, int32_t yTop, float z, uint32_t color) {
    if (x < 0 || yTop < 0 || x >= vw || yTop >= vh) return;
    // Drawing counts rows from the top and the buffer from the bottom, so top row 0 of a 100-row
    // buffer is stored in row 99. A smaller viewport therefore sits at the top left.
    size_t i = size_t(buf->height - 1 - yTop) * size_t(buf->width) + size_t(x);
    // Smaller is nearer here. At equal depth the pixel drawn first stays.
    if (z < buf->depth[i]) {
      buf->depth[i] = z;
      buf->rgb[i] = color;
    }
  }
};

// Twice the signed area of a, b and the point; the sign tells on which side of the line the point
// lies.
double Edge(const SV& a, const SV& b, double x, double y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// tex may be null, and then color is used as it is and shade is ignored. The caller passes only
// corners that Project marked ok, so the divisions by depth below are by positive numbers.
void FillTriangle(Target& t, const SV& a, const SV& b, const SV& c, uint32_t color, const lmtextyp* tex,
                  float shade) {
  double area = Edge(a, b, c.x, c.y);
  if (std::fabs(area) < 1e-12) return;
  // The box is clipped to the picture before it becomes whole pixels (a
  // vertex near the eye may project very far out).
  const double fx0 = std::max(0.0, std::floor(std::min({a.x, b.x, c.x})));
  const double fx1 = std::min(double(t.vw - 1), std::ceil(std::max({a.x, b.x, c.x})));
  const double fy0 = std::max(0.0, std::floor(std::min({a.y, b.y, c.y})));
  const double fy1 = std::min(double(t.vh - 1), std::ceil(std::max({a.y, b.y, c.y})));
  // Written as negated comparisons, so that NaN bounds leave here too, before the conversion to
  // integers.
  if (!(fx0 <= fx1) || !(fy0 <= fy1)) return;
  const int32_t x0 = int32_t(fx0), x1 = int32_t(fx1), y0 = int32_t(fy0), y1 = int32_t(fy1);
  // Across the screen 1/z changes linearly while z doesn't. Halfway between depths 1 and 3 it is
  // 2/3, so the depth is 1.5 and not 2.
  const double iz[3] = {1 / a.z, 1 / b.z, 1 / c.z};
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      double px = x + 0.5, py = y + 0.5;
      // Divided by the signed area, so the weights are positive inside for either winding and both
      // sides of a face are drawn.
      double w0 = Edge(b, c, px, py) / area, w1 = Edge(c, a, px, py) / area, w2 = Edge(a, b, px, py) / area;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      double izp = w0 * iz[0] + w1 * iz[1] + w2 * iz[2];
      float z = float(1 / izp);
      uint32_t col = color;
      if (tex) {
        // u/z and v/z are interpolated and divided by 1/z again, which keeps the texture from
        // swimming on slanted faces.
        double u = (w0 * a.u * iz[0] + w1 * b.u * iz[1] + w2 * c.u * iz[2]) / izp;
        double v = (w0 * a.v * iz[0] + w1 * b.v * iz[1] + w2 * c.v * iz[2]) / izp;
        // Keeps the fraction, so the texture repeats: 2.25 and -0.75 both become 0.25.
        u -= std::floor(u);
        v -= std::floor(v);
        // An infinite or NaN coordinate must not reach the integer conversion below.
        if (!std::isfinite(u) || !std::isfinite(v)) continue;
        int32_t tx = std::clamp(int32_t(u * tex->width), 0, tex->width - 1);
        // v grows upwards while the texture rows start at the top. With 4 rows, v = 0 gives 4,
        // which the clamp brings back to the last row, 3.
        int32_t ty = std::clamp(int32_t((1 - v) * tex->height), 0, tex->height - 1);
        uint32_t tc = tex->rgb[size_t(ty) * size_t(tex->width) + size_t(tx)];
        // The texel replaces the material's colour, and all its channels are dimmed by the one
        // shade value.
        col = Pack(((tc >> 16) & 255) / 255.f * shade, ((tc >> 8) & 255) / 255.f * shade,
                   (tc & 255) / 255.f * shade);
      }
      t.Put(x, y, z, col);
    }
}

void Line(Target& t, const SV& a, const SV& b, uint32_t color) {
  // Wires that reach far out of the picture are left out whole.
  constexpr double kFar = 1e6;
  // Also keeps the step count and the pixel positions within the range of int32_t.
  if (std::fabs(a.x) > kFar || std::fabs(a.y) > kFar || std::fabs(b.x) > kFar || std::fabs(b.y) > kFar) return;
  double dx = b.x - a.x, dy = b.y - a.y;
  int32_t n = int32_t(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
  // Bounds the work for one wire; beyond this length the points lie more than a pixel apart.
  if (n > 20000) n = 20000;
  for (int32_t i = 0; i <= n; ++i) {
    double s = n ? double(i) / n : 0;
    // Wires lie just in front of faces at the same depth.
    t.Put(int32_t(std::floor(a.x + dx * s)), int32_t(std::floor(a.y + dy * s)),
          float((a.z + (b.z - a.z) * s) * 0.999), color);
  }
}

// Point lights are taken from the origin (the middle of the objects on
// show), so that the faces of one plane are lit alike.
float Brightness(Vec n, Vec centre, int channel) {
  // Starts from the ambient light and adds each lit lamp. The sum may pass 1; Pack clamps it at
  // the end.
  float sum = S().ambient[channel];
  for (const lstyp* l : S().lights) {
    if (!l->on) continue;
    // For kind 1 the vector is a position, turned into a direction from centre below. For the
    // other kinds it is the direction itself.
    Vec dir{l->vector[0], l->vector[1], l->vector[2]};
    double r = 0;
    if (l->kind == 1) {
      dir = Sub(dir, centre);
      r = std::sqrt(Dot(dir, dir));
    }
    dir = Norm(dir);
    // The absolute value lights a face from behind as much as from the front.
    double lambert = std::fabs(Dot(n, dir));
    // Applies to kind 1 only, and only when c1 or c2 is set. With c1 = -0.01 and c2 = 1, a light
    // 40 away counts 0.6. lmAddLs leaves both at zero, which means no fall-off.
    double fall = l->kind == 1 && (l->c1 != 0 || l->c2 != 0) ? std::clamp(l->c1 * r + l->c2, 0.0, 1.0) : 1.0;
    // One white light straight on adds 0.3, so with the starting ambient of 0.3 a face reaches
    // 0.6.
    sum += float(0.3 * lambert * fall * l->color[channel]);
  }
  return sum;
}

// For each face edge (3 per face): whether the face on its other side lies
// in the same plane.
std::vector<char> FlatEdges(const dv::Mesh& mesh, const std::vector<Vec>& world) {
  std::vector<char> flat(mesh.faces.size() * 3, 0);
  std::vector<Vec> normals(mesh.faces.size());
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    const auto& f = mesh.faces[i];
    const Vec& p = world[size_t(f.v[0])];
    // Uses world positions, so an uneven scale in the placement is part of the comparison.
    normals[i] = Norm(Cross(Sub(world[size_t(f.v[1])], p), Sub(world[size_t(f.v[2])], p)));
  }
  // Holds the edges that have met one face so far. Edges match by vertex index, so two faces with
  // separate copies of a corner don't pair, and their common edge stays drawn.
  std::map<std::pair<int32_t, int32_t>, size_t> open;  // edge -> face * 3 + k
  for (size_t i = 0; i < mesh.faces.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      int32_t a = mesh.faces[i].v[k], b = mesh.faces[i].v[(k + 1) % 3];
      auto key = std::minmax(a, b);
      auto it = open.find(key);
      if (it == open.end()) {
        open.emplace(key, i * 3 + size_t(k));
        continue;
      }
      const size_t other = it->second / 3;
      // Marks the edge for both faces. For triangles 0-1-2 and 0-2-3 in one plane, the diagonal is
      // entry 2 of the first and entry 3 overall for the second, and neither draws it.
      if (std::fabs(Dot(normals[i], normals[other])) > 0.9999) flat[i * 3 + size_t(k)] = flat[it->second] = 1;
      // The pair is settled. A third face on the same edge starts a new entry and, if left alone,
      // keeps its edge.
      open.erase(it);
    }
  return flat;
}

}  // namespace

extern "C" {

// The output is cleared first, so a refused call leaves a null handle.
int32_t lmNewWorld(const LmWorld* record, lmworldtyp** world) {
  if (!world) return 0;
  *world = nullptr;
  if (!record) return 0;
  auto* w = new (std::nothrow) lmworldtyp{*record};
  if (!w) return 0;
  Own(w);
  *world = w;
  return 1;
}
// Changes the record in place, so the handle stays valid and the next drawing uses the new view.
int32_t lmChangeWorld(const LmWorld* record, lmworldtyp* world) {
  if (!record || !Live(world)) return 0;
  world->w = *record;
  return 1;
}
int32_t lmDelWorld(lmworldtyp** world) { return Drop(world) ? 1 : 0; }

int32_t lmDefineAmbLs(const float* color) {
  if (!color) return 0;
  // Scaled down to leave room for the lights: white gives 0.25 a channel, slightly below the 0.3
  // used before the first call.
  for (int k = 0; k < 3; ++k) S().ambient[k] = color[k] * 0.25f;
  return 1;
}
// The light is on at once and shines in every later drawing until lmDeleteLs.
int32_t lmAddLs(int32_t kind, const float* vector, const float* color, int32_t value, lstyp** light) {
  if (!light || !vector || !color) return 0;
  *light = nullptr;
  auto* l = new (std::nothrow) lstyp{};
  if (!l) return 0;
  l->on = 1;
  l->kind = kind;
  std::memcpy(l->vector, vector, sizeof l->vector);
  std::memcpy(l->color, color, sizeof l->color);
  l->value = value;
  Own(l);
  S().lights.push_back(l);
  *light = l;
  return 1;
}
int32_t lmDeleteLs(lstyp** light) {
  if (!light || !Live(*light)) return 0;
  auto& v = S().lights;
  // Taken off the list before Drop frees it; otherwise the next drawing would read a deleted
  // light.
  v.erase(std::remove(v.begin(), v.end(), *light), v.end());
  return Drop(light) ? 1 : 0;
}
// Only stored here; the colour shows up with the next lmFillFZBuffer.
int32_t lmSetClearColor(float red, float green, float blue) {
  S().clear[0] = red, S().clear[1] = green, S().clear[2] = blue;
  return 1;
}

int32_t lmNewShape(lmshapetyp** shape) {
  if (!shape) return 0;
  *shape = new (std::nothrow) lmshapetyp;
  if (!*shape) return 0;
  Own(*shape);
  return 1;
}
int32_t lmClearShape(lmshapetyp* shape) {
  if (!Live(shape)) return 0;
  shape->rects.clear();
  return 1;
}
int32_t lmAddRecToShape(const recttyp* rect, lmshapetyp* shape) {
  if (!rect || !Live(shape)) return 0;
  shape->rects.push_back(*rect);
  return 1;
}
int32_t lmDelShape(lmshapetyp** shape) { return Drop(shape) ? 1 : 0; }

int32_t lmNewFZBuffer(int32_t width, int32_t height, int32_t, lmfzbuftyp** buffer) {
  if (!buffer) return 0;
  *buffer = nullptr;
  // The product is formed in 64 bits, so large sizes can't wrap under the limit of 2^26 pixels.
  if (width <= 0 || height <= 0 || int64_t(width) * height > (int64_t(1) << 26)) return 0;
  auto* b = new (std::nothrow) lmfzbuftyp;
  if (!b) return 0;
  b->width = width;
  b->height = height;
  try {
    b->rgb.assign(size_t(width) * size_t(height), 0);
    // Infinity is farther than any point, so whatever is drawn first wins.
    b->depth.assign(b->rgb.size(), INFINITY);
  } catch (const std::bad_alloc&) {
    delete b;
    return 0;
  }
  Own(b);
  *buffer = b;
  return 1;
}
// Resets colour and depth together; drawing doesn't do it, so without this call new faces are
// tested against the previous picture. A null rect means the whole buffer.
int32_t lmFillFZBuffer(lmfzbuftyp* buffer, const recttyp* rect) {
  if (!Live(buffer)) return 0;
  int32_t x0 = 0, y0 = 0, x1 = buffer->width, y1 = buffer->height;
  if (rect) {
    // The part outside the buffer is cut off, and a rectangle wholly outside makes the loops run
    // zero times. Its y counts from the bottom, like the buffer's rows.
    x0 = std::max(0, rect->x), y0 = std::max(0, rect->y);
    x1 = std::min(buffer->width, rect->x + rect->width), y1 = std::min(buffer->height, rect->y + rect->height);
  }
  uint32_t c = Pack(S().clear[0], S().clear[1], S().clear[2]);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      size_t i = size_t(y) * size_t(buffer->width) + size_t(x);
      buffer->rgb[i] = c;
      buffer->depth[i] = INFINITY;
    }
  return 1;
}
int32_t lmDelFZBuffer(lmfzbuftyp** buffer) { return Drop(buffer) ? 1 : 0; }

// Lends the buffer's own memory, rows from the bottom. The pointer is good until the buffer is
// deleted.
int32_t dvis_buffer_pixels(const lmfzbuftyp* buffer, int32_t* width, int32_t* height,
                           const uint32_t** pixels) {
  if (!Live(buffer)) return 0;
  if (width) *width = buffer->width;
  if (height) *height = buffer->height;
  if (pixels) *pixels = buffer->rgb.data();
  return 1;
}

int32_t lmDrawIObjList(LmRenderContext* context, lmiobjtyp* const* list, lmshapetyp*, int32_t) {
  if (!context || !list || !Live(context->world) || !Live(context->buffer)) return 0;
  lmfzbuftyp* buf = context->buffer;
  Camera cam = MakeCamera(context->world->w, buf->width, buf->height);
  Target t{buf, cam.vw, cam.vh};
  const bool wire = context->mode == 0;
  // A limit of 0 or less means no limit. Faces skipped later for lying too close to the eye still
  // count towards it.
  int64_t limit = context->polygonLimit > 0 ? context->polygonLimit : INT64_MAX, drawn = 0;
  for (lmiobjtyp* const* it = list; *it && drawn < limit; ++it) {
    auto mesh = dv::MeshOfInstance(*it);
    // An instance that is no longer alive is passed over, and the rest of the list is still drawn.
    if (!mesh) continue;
    const float* m = (*it)->matrix;
    std::vector<Vec> world(mesh->vertices.size());
    // Vertices are projected once for each instance and then shared by the faces through their
    // indices.
    std::vector<SV> screen(mesh->vertices.size());
    for (size_t i = 0; i < world.size(); ++i) {
      const LmAreaPoint& p = mesh->vertices[i];
      world[i] = Transform(m, p);
      screen[i] = Project(cam, world[i], p.u, p.v);
    }
    // Wires leave out the edges inside a plane (between two triangles of
    // one polygon).
    std::vector<char> flatEdge;
    if (wire) flatEdge = FlatEdges(*mesh, world);
    for (const dv::Face& f : mesh->faces) {
      if (drawn++ >= limit) break;
      const SV& a = screen[size_t(f.v[0])];
      const SV& b = screen[size_t(f.v[1])];
      const SV& c = screen[size_t(f.v[2])];
      // Faces aren't clipped at the near limit: one corner too close drops the whole face.
      if (!a.ok || !b.ok || !c.ok) continue;
      // A light grey stands in when the face's material number has no entry.
      LmMaterial mat{};
      mat.color[0] = mat.color[1] = mat.color[2] = 0.8f;
      if (f.material >= 0 && size_t(f.material) < mesh->materials.size()) mat = mesh->materials[size_t(f.material)];
      if (wire) {
        uint32_t col = Pack(mat.color[0], mat.color[1], mat.color[2]);
        // The face's position in the vector, found from its address. This needs the loop to run
        // over mesh->faces itself by reference.
        const size_t fi = size_t(&f - mesh->faces.data());
        for (int k = 0; k < 3; ++k)
          if (!flatEdge[fi * 3 + size_t(k)]) Line(t, screen[size_t(f.v[k])], screen[size_t(f.v[(k + 1) % 3])], col);
        continue;
      }
      const Vec& pa = world[size_t(f.v[0])];
      Vec n = Norm(Cross(Sub(world[size_t(f.v[1])], pa), Sub(world[size_t(f.v[2])], pa)));
      Vec centre{(pa.x + world[size_t(f.v[1])].x + world[size_t(f.v[2])].x) / 3,
                 (pa.y + world[size_t(f.v[1])].y + world[size_t(f.v[2])].y) / 3,
                 (pa.z + world[size_t(f.v[1])].z + world[size_t(f.v[2])].z) / 3};
      (void)centre;
      const Vec origin{0, 0, 0};
      float br[3] = {Brightness(n, origin, 0), Brightness(n, origin, 1), Brightness(n, origin, 2)};
      const lmtextyp* tex = nullptr;
      if (mat.textureSwitch) {
        auto* h = static_cast<const lmtextyp*>(dv::TextureOfInstance(*it, mat.texture));
        // The texture may have been deleted since the instance was given it; the face then falls
        // back to its material colour.
        if (Live(h) && h->width > 0) tex = h;
      }
      uint32_t col = Pack(mat.color[0] * br[0], mat.color[1] * br[1], mat.color[2] * br[2]);
      // A texture is dimmed by the mean of the three channels, so coloured light tints plain faces
      // but not textured ones.
      FillTriangle(t, a, b, c, col, tex, (br[0] + br[1] + br[2]) / 3);
    }
  }
  return 1;
}

int32_t lmBitBltDC(void* target, int32_t x, int32_t, int32_t, const lmfzbuftyp* buffer, const recttyp* rect,
                   int32_t, int32_t, int32_t height, int32_t) {
  if (!target || !Live(buffer)) return 0;
  auto* to = static_cast<const LmBlitTarget*>(target);
  // A replacement set by lmDefineAltBitBlt comes before the target's own routine, but still
  // receives the target's device.
  LmBlitProc blit = S().altOn && S().alt.blit ? S().alt.blit : to->blit;
  if (!blit) return 0;
  recttyp r = rect ? *rect : recttyp{0, 0, buffer->width, buffer->height};
  int32_t x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int32_t x1 = std::min(buffer->width, r.x + r.width), y1 = std::min(buffer->height, r.y + r.height);
  // Nothing of the rectangle lies inside the buffer: that counts as done, and blit isn't called.
  if (x1 <= x0 || y1 <= y0) return 1;
  // Rows from the bottom become rows from the top of the drawing area.
  std::vector<uint32_t> rows(size_t(x1 - x0) * size_t(y1 - y0));
  for (int32_t y = y0; y < y1; ++y)
    std::memcpy(&rows[size_t(y1 - 1 - y) * size_t(x1 - x0)], &buffer->rgb[size_t(y) * size_t(buffer->width) + size_t(x0)],
                size_t(x1 - x0) * sizeof(uint32_t));
  int32_t h = height > 0 ? height : buffer->height;
  // Turns the bottom-based rectangle into a top-based position: in a height of 100, rows 20 to 60
  // start at 40. rows is freed on return, so blit must be finished with it by then.
  blit(to->device, x0 + x, h - y1, x1 - x0, y1 - y0, rows.data(), x1 - x0);
  return 1;
}
int32_t lmDefineAltBitBlt(const LmAltBlit* record) {
  if (!record) return 0;
  // Copies the record, so the caller's own may go away afterwards.
  S().alt = *record;
  S().altOn = true;
  return 1;
}
int32_t lmDelAltBitBlt(void) {
  S().alt = {};
  S().altOn = false;
  return 1;
}

// Unpacks the picture to one 32-bit value a pixel, top row first, which is the order FillTriangle
// looks texels up in. The sizes are filled in only on success.
int32_t lmLoadTex(const char* path, int32_t, lmtextyp** texture, int32_t* width, int32_t* height, int32_t* c) {
  if (!texture) return 0;
  *texture = nullptr;
  if (!path) return 0;
  image::TRaster r;
  if (image::ReadImageFile(plat::OsPath(path), r) != image::kOk || r.width <= 0 || r.height <= 0) return 0;
  auto* t = new (std::nothrow) lmtextyp;
  if (!t) return 0;
  t->width = r.width;
  t->height = r.height;
  t->rgb.resize(size_t(r.width) * size_t(r.height));
  for (int32_t y = 0; y < r.height; ++y)
    for (int32_t x = 0; x < r.width; ++x) {
      uint8_t cr, cg, cb;
      r.Rgb(x, y, cr, cg, cb);
      t->rgb[size_t(y) * size_t(r.width) + size_t(x)] = (uint32_t(cr) << 16) | (uint32_t(cg) << 8) | cb;
    }
  Own(t);
  *texture = t;
  if (width) *width = r.width;
  if (height) *height = r.height;
  if (c) *c = 0;
  return 1;
}
int32_t lmDelTex(lmtextyp** texture) { return Drop(texture) ? 1 : 0; }

// Makes the palette and a token for it; lmMakeWin16DIB finds the palette by that token, not by the
// handle.
int32_t lmMakeOptimalCLUT(const lmfzbuftyp* buffer, lmcluttyp** palette, int32_t* count, int32_t* token) {
  if (!palette) return 0;
  *palette = nullptr;
  if (!Live(buffer)) return 0;
  // The 256 most frequent colours at 5 bits a channel.
  std::map<uint32_t, size_t> freq;
  // Drops the low three bits of each channel, so 0x10 to 0x17 count as one colour.
  for (uint32_t p : buffer->rgb) ++freq[p & 0xF8F8F8u];
  std::vector<std::pair<size_t, uint32_t>> order;
  for (auto& [c, n] : freq) order.push_back({n, c});
  // Equal counts are ordered by colour, so the same picture gives the same palette each time.
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  auto* p = new (std::nothrow) lmcluttyp;
  if (!p) return 0;
  // Puts each channel in the middle of its group: 0x10 becomes 0x14, at most 4 away from any value
  // it stands for.
  for (size_t i = 0; i < order.size() && i < 256; ++i) p->colors.push_back(order[i].second | 0x040404u);
  Own(p);
  *palette = p;
  // Counts up and isn't reset, so the token of a deleted palette doesn't come to mean a newer one.
  int32_t id = ++S().lastPalette;
  S().palettes[id] = p;
  if (count) *count = int32_t(p->colors.size());
  if (token) *token = id;
  return 1;
}

// Fills info with a header and colour table, and points bits at pixels owned by the palette. Kind
// 1 gives 8 bits a pixel, any other kind 24. For 8 bits, info must have room for 40 bytes plus 4
// for each palette colour, up to 1064.
int32_t lmMakeWin16DIB(const lmfzbuftyp* buffer, int32_t kind, int32_t, int32_t token, void* info,
                       void** bits) {
  if (bits) *bits = nullptr;
  if (!Live(buffer) || !info || !bits) return 0;
  auto found = S().palettes.find(token);
  if (found == S().palettes.end()) return 0;
  lmcluttyp* pal = found->second;
  const int32_t w = buffer->width, h = buffer->height;
  const int32_t bitCount = kind == 1 ? 8 : 24;
  // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes and take 16.
  const size_t rowBytes = size_t(((w * bitCount + 31) / 32) * 4);
  pal->bits.assign(rowBytes * size_t(h), 0);
  const int32_t colours = bitCount == 8 ? int32_t(pal->colors.size()) : 0;
  // BITMAPINFOHEADER, then the colours as blue, green, red, 0.
  auto* hdr = static_cast<uint8_t*>(info);
  std::memset(hdr, 0, 40 + 4 * size_t(colours));
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(hdr + at, &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(hdr + at, &v, 2); };
  put32(0, 40);
  put32(4, uint32_t(w));
  // A positive height means rows from the bottom, which is how the buffer stores them, so no flip
  // is needed below.
  put32(8, uint32_t(h));
  put16(12, 1);
  put16(14, uint16_t(bitCount));
  put32(20, uint32_t(rowBytes * size_t(h)));
  put32(24, 3780), put32(28, 3780);
  put32(32, uint32_t(colours));
  for (int32_t i = 0; i < colours; ++i) {
    uint32_t c = pal->colors[size_t(i)];
    hdr[40 + 4 * i] = uint8_t(c), hdr[41 + 4 * i] = uint8_t(c >> 8), hdr[42 + 4 * i] = uint8_t(c >> 16);
  }
  // Remembers the answer for each colour already met, so the search through the palette runs once
  // for each distinct colour and not for each pixel.
  std::map<uint32_t, uint8_t> nearest;
  for (int32_t y = 0; y < h; ++y)  // both bottom-up
    for (int32_t x = 0; x < w; ++x) {
      uint32_t c = buffer->rgb[size_t(y) * size_t(w) + size_t(x)];
      uint8_t* to = &pal->bits[size_t(y) * rowBytes + size_t(x) * size_t(bitCount / 8)];
      if (bitCount == 24) {
        to[0] = uint8_t(c), to[1] = uint8_t(c >> 8), to[2] = uint8_t(c >> 16);
        continue;
      }
      auto it = nearest.find(c);
      if (it == nearest.end()) {
        int best = 0;
        long bestD = LONG_MAX;
        for (size_t i = 0; i < pal->colors.size(); ++i) {
          uint32_t p = pal->colors[i];
          long dr = long((c >> 16) & 255) - long((p >> 16) & 255), dg = long((c >> 8) & 255) - long((p >> 8) & 255),
               db = long(c & 255) - long(p & 255);
          long d = dr * dr + dg * dg + db * db;
          // Strictly smaller, so of two equally near colours the one earlier in the palette, the
          // more frequent, is chosen.
          if (d < bestD) bestD = d, best = int(i);
        }
        it = nearest.emplace(c, uint8_t(best)).first;
      }
      *to = it->second;
    }
  *bits = pal->bits.data();
  return 1;
}

int32_t lmDelOptimalCLUT(lmcluttyp* palette, int32_t* token) {
  if (!Live(palette)) return 0;
  // Tokens go first, so none can lead lmMakeWin16DIB to a deleted palette.
  for (auto it = S().palettes.begin(); it != S().palettes.end();)
    it = it->second == palette ? S().palettes.erase(it) : std::next(it);
  if (token) *token = 0;
  // Drop clears only the local copy of the pointer here; the caller's own variable keeps its
  // value.
  return Drop(&palette) ? 1 : 0;
}

}  // extern "C"
