// The object player: X3K (and .ovo) files read into the fixed-size records
// of objplayer.h, and placed designvis instances written as one X3K file.
#include "design/small/objplayer/objplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "libs/designvis/src/model.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

// Reads an object file into one heap-allocated context that owns the vertex, face and material
// arrays, with object pointing into them. x3kReadFile collects the bytes for x3kReadBytes, which
// parses them, copies the result into fixed records and has MarkEdges set the edge flags.
// x3kLoadObject then lends out the object, and x3kDestroyLoadContext frees it all, after which no
// pointer from it may be used. Writing is separate and goes through the designvis library.
struct X3kLoadContext {
  LmoHeader header{};
  std::string text;
  std::vector<X3kVertex> vertices;
  std::vector<X3kFace> faces;
  std::vector<X3kMaterial> materials;
  X3kObject object{};
};

namespace {

// Copies as much of the text as fits and ends it with a zero: a size of 4 keeps abc of abcdef. A
// null buffer or a size of 0 writes nothing.
void SetWhy(char* why, size_t size, const std::string& text) {
  if (!why || !size) return;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(why, text.data(), n);
  why[n] = 0;
}

// Edge visibility: an edge both of whose faces lie in one plane is hidden.
// Edges are matched by their end points' positions, so that faces which do
// not share vertex records still meet.
void MarkEdges(X3kLoadContext& c) {
  // Points compared by their bits (0 and -0 made one): a total order, also
  // for the not-a-number values a damaged file may hold.
  using Point = std::array<uint32_t, 3>;
  using Key = std::pair<Point, Point>;
  const size_t n = c.faces.size();
  std::vector<std::array<double, 3>> normal(n);
  for (size_t i = 0; i < n; ++i) {
    const X3kVertex& a = c.vertices[size_t(c.faces[i].corner[0])];
    const X3kVertex& b = c.vertices[size_t(c.faces[i].corner[1])];
    const X3kVertex& d = c.vertices[size_t(c.faces[i].corner[2])];
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {d.x - a.x, d.y - a.y, d.z - a.z};
    double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double l = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    // A face without area gets a zero normal; its product with any other normal is 0, so it hides
    // no edge.
    for (double& x : w) x = l > 0 ? x / l : 0;
    normal[i] = {w[0], w[1], w[2]};
  }
  auto bits = [](float f) {
    uint32_t u;
    f = f == 0.0f ? 0.0f : f;
    std::memcpy(&u, &f, 4);
    return u;
  };
  auto point = [&](int32_t k) {
    const X3kVertex& p = c.vertices[size_t(k)];
    return Point{bits(p.x), bits(p.y), bits(p.z)};
  };
  // Every edge once per face, sorted by its ends: faces meeting at an edge
  // stand side by side.
  struct Edge {
    Key key;
    uint32_t face;
    int edge;
    bool operator<(const Edge& o) const { return key < o.key; }
  };
  std::vector<Edge> edges;
  edges.reserve(n * 3);
  for (size_t i = 0; i < n; ++i)
    for (int e = 0; e < 3; ++e) {
      const Point p = point(c.faces[i].corner[e]), q = point(c.faces[i].corner[(e + 1) % 3]);
      // The smaller point goes first, so two faces that run along an edge in opposite directions
      // get the same key.
      edges.push_back({p < q ? Key{p, q} : Key{q, p}, uint32_t(i), e});
    }
  std::sort(edges.begin(), edges.end());
  for (size_t r = 0; r < edges.size();) {
    size_t end = r + 1;
    while (end < edges.size() && edges[end].key == edges[r].key) ++end;
    // Each edge of the run is tested against the others in it, so the order the sort leaves among
    // equal keys does not matter. An edge without a partner stays visible.
    for (size_t i = r; i < end; ++i) {
      bool hidden = false;
      for (size_t j = r; j < end && !hidden; ++j) {
        const auto& a = normal[edges[i].face];
        const auto& b = normal[edges[j].face];
        // For unit normals the product is the cosine of the angle between them: above 0.99999
        // means less than about 0.26 degrees. Coplanar faces wound in opposite ways give -1 and
        // keep the edge. Without j != i a face would hide its own edges.
        hidden = j != i && a[0] * b[0] + a[1] * b[1] + a[2] * b[2] > 0.99999;
      }
      X3kFace& f = c.faces[edges[i].face];
      // Bits are added here and never cleared, so the flags must be zero before MarkEdges runs.
      if (!hidden) f.flags = uint16_t(f.flags | (X3K_EDGE0 << edges[i].edge));
    }
    r = end;
  }
}

}  // namespace

extern "C" {

X3kLoadContext* x3kReadBytes(const uint8_t* data, size_t size, char* why, size_t whySize) {
  SetWhy(why, whySize, "");
  if (!data || size > X3K_MAX_FILE_SIZE) {
    SetWhy(why, whySize, data ? "soubor je p\xF8\xEDli\x9A velk\xFD" : "chyb\xED data souboru");
    return nullptr;
  }
  dv::Mesh mesh;
  auto c = std::make_unique<X3kLoadContext>();
  std::string reason;
  if (!dv::ParseObjectFile(data, size, &mesh, &c->header, nullptr, &c->text, &reason)) {
    SetWhy(why, whySize, reason);
    return nullptr;
  }
  if (mesh.materials.size() > X3K_MAX_MATERIALS) {
    SetWhy(why, whySize, "p\xF8\xEDli\x9A mnoho materi\xE1l\xF9");
    return nullptr;
  }
  c->vertices.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    X3kVertex& v = c->vertices[i];
    std::memset(&v, 0, sizeof v);
    v.u = mesh.vertices[i].u, v.v = mesh.vertices[i].v;
    v.x = mesh.vertices[i].x, v.y = mesh.vertices[i].y, v.z = mesh.vertices[i].z;
  }
  c->materials.resize(mesh.materials.size());
  for (size_t i = 0; i < mesh.materials.size(); ++i) {
    X3kMaterial& m = c->materials[i];
    std::memset(&m, 0, sizeof m);
    m.red = mesh.materials[i].color[0], m.green = mesh.materials[i].color[1], m.blue = mesh.materials[i].color[2];
  }
  // The reader has checked every vertex and material index.
  c->faces.resize(mesh.faces.size());
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    X3kFace& f = c->faces[i];
    std::memset(&f, 0, sizeof f);
    for (int k = 0; k < 3; ++k) f.corner[k] = mesh.faces[i].v[k];
    // The parsed faces are triangles; the fourth corner repeats the third, so it too holds a
    // checked index.
    f.corner[3] = mesh.faces[i].v[2];
    f.material = uint16_t(mesh.faces[i].material);
  }
  MarkEdges(*c);
  // The pointers hold only while the vectors are not resized, so the object is filled last.
  c->object = {uint32_t(c->faces.size()), uint32_t(c->vertices.size()), uint32_t(c->materials.size()),
               c->vertices.data(), c->faces.data(), c->materials.data()};
  return c.release();
}

X3kLoadContext* x3kReadFile(const char* path) {
  if (!path || !*path) return nullptr;
  std::FILE* f = plat::OpenFileStream(path, "rb");
  if (!f) return nullptr;
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  size_t n;
  bool ok = true;
  while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Checked before the bytes are added, so data never grows past the limit; a longer file gives
    // null.
    ok = data.size() + n <= X3K_MAX_FILE_SIZE;
    if (ok) data.insert(data.end(), buf, buf + n);
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, so a
  // half-read file is not parsed.
  ok = ok && !std::ferror(f);
  std::fclose(f);
  return ok ? x3kReadBytes(data.data(), data.size(), nullptr, 0) : nullptr;
}

// name must have room for 256 bytes and header for a whole LmoHeader; either may be null. The
// object handed out still belongs to the context. The unnamed argument has no effect, and a and b
// come back as 0.
int32_t x3kLoadObject(X3kLoadContext* context, char* name, int32_t, void* header, X3kObject** object, int32_t* a,
                      int32_t* b) {
  if (object) *object = nullptr;
  if (a) *a = 0;
  if (b) *b = 0;
  if (!context || !object) return 0;
  if (name) SetWhy(name, 256, context->text);
  if (header) std::memcpy(header, &context->header, sizeof context->header);
  *object = &context->object;
  return 1;
}

int32_t x3kDestroyLoadContext(X3kLoadContext** context) {
  // Because the caller's pointer is cleared below, a second call with it returns 0 instead of
  // freeing twice.
  if (!context || !*context) return 0;
  delete *context;
  *context = nullptr;
  return 1;
}

int32_t x3kWriteIObjListWithAnim(const char* path, lmiobjtyp* const* list, int32_t, int32_t, int32_t, int32_t, void*,
                                 float, int32_t, int32_t, int32_t, const X3kWriteOptions* options) {
  if (!path || !*path || !list) return 0;
  // The instances are designvis's: its own entry writes them.
  plat::LibHandle vis = plat::LoadLibrary(plat::ModuleFolder(reinterpret_cast<const void*>(&x3kReadFile)) +
                                          "libdesignvis.so");
  if (!vis) return 0;
  auto save = plat::GetProc<int32_t (*)(lmiobjtyp* const*, const char*, const char*)>(vis, "lmSaveIObjList");
  // Of the options only the address is passed on, as an empty string when there is none.
  const int32_t ok = save ? save(list, path, options && options->address ? options->address : "") : 0;
  plat::FreeLibrary(vis);
  return ok ? 1 : 0;
}

}  // extern "C"
