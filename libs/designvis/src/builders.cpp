// Objects made from area polygons, slabs and bent cylinders.
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "libs/designvis/include/designvis.h"
#include "libs/designvis/src/model.h"

struct lmareaobj {
  dv::Mesh mesh;
};

namespace {
using P3 = std::array<double, 3>;
using Contours = std::vector<std::vector<P3>>;

P3 Of(const float* f) { return {f[0], f[1], f[2]}; }

LmMaterial DefaultMaterial() {
  LmMaterial m{};
  m.color[0] = m.color[1] = m.color[2] = 0.7f;
  return m;
}

P3 Centroid(const std::vector<P3>& c) {
  P3 s{0, 0, 0};
  for (const P3& p : c)
    for (int k = 0; k < 3; ++k) s[k] += p[k];
  for (int k = 0; k < 3; ++k) s[k] /= double(c.empty() ? 1 : c.size());
  return s;
}

P3 Newell(const std::vector<P3>& c) {
  P3 n{0, 0, 0};
  for (size_t i = 0; i < c.size(); ++i) {
    const P3& a = c[i];
    const P3& b = c[(i + 1) % c.size()];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return n;
}

double Dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 Sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

void Quad(dv::Mesh& m, const P3& a, const P3& b, const P3& c, const P3& d, int32_t material) {
  double pa[3] = {a[0], a[1], a[2]}, pb[3] = {b[0], b[1], b[2]}, pc[3] = {c[0], c[1], c[2]},
         pd[3] = {d[0], d[1], d[2]};
  int32_t ia = m.AddVertex(pa), ib = m.AddVertex(pb), ic = m.AddVertex(pc), id = m.AddVertex(pd);
  m.faces.push_back({{ia, ib, ic}, material});
  m.faces.push_back({{ia, ic, id}, material});
}

// A prism between face A and face B (with holes), its caps as flagged and
// its sides; the caps face away from each other.
bool AddPrism(dv::Mesh& mesh, const Contours& a, const Contours& b, int32_t capA, int32_t capB,
              const std::vector<int32_t>& sideMaterials, bool closeA, bool closeB) {
  if (a.empty() || a[0].size() < 2) return true;
  const P3 ca = Centroid(a[0]), cb = Centroid(b[0]);
  const P3 along = Sub(cb, ca);
  if (closeA && !dv::AddPlanarPolygon(mesh, a, capA, Dot(Newell(a[0]), along) > 0)) return false;
  if (closeB && !dv::AddPlanarPolygon(mesh, b, capB, Dot(Newell(b[0]), along) < 0)) return false;
  for (size_t ci = 0; ci < a.size(); ++ci) {
    const auto& ra = a[ci];
    const auto& rb = b[ci];
    size_t n = ra.size();
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      int32_t mat = ci == 0 && i < sideMaterials.size() ? sideMaterials[i] : capA;
      Quad(mesh, ra[i], ra[j], rb[j], rb[i], mat);
    }
  }
  return true;
}

int32_t Clamp(int32_t index, int32_t count) { return index >= 0 && index < count ? index : 0; }

// The materials and names every slab call starts from.
void StartMesh(dv::Mesh& mesh, int32_t materialCount, const LmMaterial* materials, const char* names) {
  if (materials && materialCount > 0 && materialCount < 4096)
    mesh.materials.assign(materials, materials + materialCount);
  if (mesh.materials.empty()) mesh.materials.push_back(DefaultMaterial());
  mesh.textures = dv::NameBlock(names, 512);
}

// Face A, face B and the side materials of a slab's outline of n edges.
bool Outline(int32_t n, const SlapEcke* edges, int32_t mats, Contours* a, Contours* b,
             std::vector<int32_t>* sides) {
  if (n < 0 || n > (1 << 20) || (n > 0 && !edges)) return false;
  for (int32_t i = 0; i < n; ++i) {
    (*a)[0].push_back(Of(edges[i].a));
    (*b)[0].push_back(Of(edges[i].b));
    sides->push_back(Clamp(edges[i].material, mats));
  }
  return true;
}

// One object of count slab records, each added by add(mesh, record,
// material count); the object goes to *target (or is released: a check).
template <class Record, class Add>
int32_t BuildSlabs(int32_t count, const Record* records, int32_t materialCount, const LmMaterial* materials,
                   const char* names, void* target, Add add) {
  if (target) *static_cast<lmobjtyp**>(target) = nullptr;
  if (count < 0 || count > (1 << 20) || (count > 0 && !records)) return 0;
  auto mesh = std::make_shared<dv::Mesh>();
  StartMesh(*mesh, materialCount, materials, names);
  const int32_t mats = int32_t(mesh->materials.size());
  for (int32_t g = 0; g < count; ++g)
    if (!add(*mesh, records[g], mats)) return 0;
  lmobjtyp* obj = dv::NewObject(std::move(mesh));
  if (target) {
    *static_cast<lmobjtyp**>(target) = obj;
  } else {
    lmDelObj(&obj);
  }
  return 1;
}
}  // namespace

extern "C" {

int32_t lmBeginAreaObj(int32_t, float angle, lmareaobj** object) {
  if (!object) return 0;
  auto* a = new lmareaobj;
  a->mesh.smoothing = angle;
  dv::Register(a, dv::Kind::Area);
  *object = a;
  DV_RECORD("lmBeginAreaObj(" << angle << ")");
  return 1;
}

int32_t lmAreaObjAddPol(lmareaobj* object, int32_t, const LmAreaPolygon* polygon, int32_t,
                        const LmMaterial* material, int32_t) {
  if (!dv::IsLive(object, dv::Kind::Area) || !polygon || polygon->contours < 1 ||
      polygon->contours > 100000 || !polygon->points || !polygon->counts)
    return 0;
  Contours cs;
  for (int32_t c = 0; c < polygon->contours; ++c) {
    int32_t n = polygon->counts[c];
    const LmAreaPoint* pts = polygon->points[c];
    if (n < 0 || n > (1 << 22) || (n > 0 && !pts)) return 0;
    std::vector<P3> ring;
    for (int32_t i = 0; i < n; ++i) ring.push_back({pts[i].x, pts[i].y, pts[i].z});
    cs.push_back(std::move(ring));
  }
  int32_t mat = object->mesh.Material(material ? *material : DefaultMaterial());
  bool ok = dv::AddPlanarPolygon(object->mesh, cs, mat, false);
  DV_RECORD("lmAreaObjAddPol(" << polygon->contours << " contours, " << polygon->counts[0]
                               << " points) = " << ok);
  return ok ? 1 : 0;
}

int32_t lmAreaObjAddTri(lmareaobj* object, int32_t, const LmAreaPoint* points, const LmMaterial* material) {
  if (!dv::IsLive(object, dv::Kind::Area) || !points) return 0;
  int32_t mat = object->mesh.Material(material ? *material : DefaultMaterial());
  dv::Face f;
  for (int k = 0; k < 3; ++k) {
    double p[3] = {points[k].x, points[k].y, points[k].z};
    f.v[k] = object->mesh.AddVertex(p);
  }
  f.material = mat;
  object->mesh.faces.push_back(f);
  return 1;
}

int32_t lmEndAreaObj(lmareaobj* object, lmobjtyp** handle, LmObjInfo* info) {
  if (handle) *handle = nullptr;
  if (info) std::memset(info, 0, sizeof *info);
  if (!dv::IsLive(object, dv::Kind::Area)) return 0;
  dv::Unregister(object);
  std::unique_ptr<lmareaobj> a(object);
  a->mesh.Info(info);
  if (!a->mesh.faces.empty() && handle) *handle = dv::NewObject(std::make_shared<dv::Mesh>(std::move(a->mesh)));
  DV_RECORD("lmEndAreaObj() = " << (handle && *handle ? "object" : "empty"));
  return 1;
}

int32_t lmGenSlapsObj(int32_t count, const SLAP_GRUPPE* groups, int32_t materialCount,
                      const LmMaterial* materials, const char* textureNames, void* target, void*) {
  int32_t ok = BuildSlabs(count, groups, materialCount, materials, textureNames, target,
                          [](dv::Mesh& mesh, const SLAP_GRUPPE& s, int32_t mats) {
                            Contours a(1), b(1);
                            std::vector<int32_t> sides;
                            return Outline(s.count, s.elements, mats, &a, &b, &sides) &&
                                   AddPrism(mesh, a, b, Clamp(s.material, mats), Clamp(s.material2, mats), sides,
                                            (s.mode & 1) != 0, (s.mode & 2) != 0);
                          });
  DV_RECORD("lmGenSlapsObj(" << count << " groups, " << materialCount << " materials) = " << ok);
  return ok;
}

int32_t lmGenSlapsObjExt(int32_t count, const DachSlap* slabs, int32_t materialCount,
                         const LmMaterial* materials, const char* textureNames, void* target, void*) {
  int32_t ok = BuildSlabs(count, slabs, materialCount, materials, textureNames, target,
                          [](dv::Mesh& mesh, const DachSlap& s, int32_t mats) {
                            Contours a(1), b(1);
                            std::vector<int32_t> sides;
                            if (!Outline(s.count, s.corners, mats, &a, &b, &sides)) return false;
                            if (s.holeCount < 0 || s.holeCount > (1 << 16) || (s.holeCount > 0 && !s.holes))
                              return false;
                            for (int32_t h = 0; h < s.holeCount; ++h) {
                              const SlapLoch& hole = s.holes[h];
                              if (hole.count <= 0) continue;  // an empty entry
                              if (hole.count > (1 << 20) || !hole.points) return false;
                              std::vector<P3> ha, hb;
                              for (int32_t i = 0; i < hole.count; ++i) {
                                ha.push_back(Of(hole.points[i].a));
                                hb.push_back(Of(hole.points[i].b));
                              }
                              a.push_back(std::move(ha));
                              b.push_back(std::move(hb));
                            }
                            return AddPrism(mesh, a, b, Clamp(s.material, mats), Clamp(s.material2, mats), sides,
                                            true, true);
                          });
  DV_RECORD("lmGenSlapsObjExt(" << count << " slabs, " << materialCount << " materials) = " << ok);
  return ok;
}

int32_t lmGenBendedCylinder(const LmCord* cord, float radius, int32_t sides, lmobjtyp** object, LmObjInfo* info) {
  if (object) *object = nullptr;
  if (!cord || !object || cord->count < 2 || cord->count > (1 << 20) || !cord->points) return 0;
  if (sides < 3 || sides > 64) return 0;
  double r = radius > 0 ? radius : cord->diameter / 2;
  if (!(r > 0) || !std::isfinite(r)) return 0;
  std::vector<P3> pts;
  for (int32_t i = 0; i < cord->count; ++i) {
    P3 p = Of(cord->points + 3 * i);
    if (pts.empty() || Dot(Sub(p, pts.back()), Sub(p, pts.back())) > 1e-18) pts.push_back(p);
  }
  if (pts.size() < 2) return 0;
  auto norm = [](P3 v) {
    double l = std::sqrt(Dot(v, v));
    return l > 0 ? P3{v[0] / l, v[1] / l, v[2] / l} : v;
  };
  auto cross = [](const P3& a, const P3& b) {
    return P3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  // Rings of the tube: a frame carried along the cord (each ring's first
  // direction is the last one's, made perpendicular to the new tangent).
  std::vector<std::vector<P3>> rings;
  P3 u{0, 0, 0};
  for (size_t i = 0; i < pts.size(); ++i) {
    P3 t = norm(Sub(pts[std::min(i + 1, pts.size() - 1)], pts[i == 0 ? 0 : i - 1]));
    if (i == 0) {
      P3 ref = std::fabs(t[2]) < 0.9 ? P3{0, 0, 1} : P3{1, 0, 0};
      u = norm(cross(t, ref));
    } else {
      double d = Dot(u, t);
      u = norm(P3{u[0] - d * t[0], u[1] - d * t[1], u[2] - d * t[2]});
    }
    P3 v = cross(t, u);
    std::vector<P3> ring;
    for (int32_t k = 0; k < sides; ++k) {
      double a = 2 * std::numbers::pi * k / sides;
      double c = std::cos(a) * r, s = std::sin(a) * r;
      ring.push_back({pts[i][0] + c * u[0] + s * v[0], pts[i][1] + c * u[1] + s * v[1],
                      pts[i][2] + c * u[2] + s * v[2]});
    }
    rings.push_back(std::move(ring));
  }
  auto mesh = std::make_shared<dv::Mesh>();
  mesh->materials.push_back(DefaultMaterial());
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int32_t k = 0; k < sides; ++k) {
      int32_t k1 = (k + 1) % sides;
      Quad(*mesh, rings[i][size_t(k)], rings[i][size_t(k1)], rings[i + 1][size_t(k1)], rings[i + 1][size_t(k)], 0);
    }
  if (!dv::AddPlanarPolygon(*mesh, {rings.front()}, 0, true) || !dv::AddPlanarPolygon(*mesh, {rings.back()}, 0, false))
    return 0;
  mesh->Info(info);
  *object = dv::NewObject(mesh);
  return 1;
}

}  // extern "C"
