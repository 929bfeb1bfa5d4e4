// Meshes, the registry of live handles, and the object and instance entries.
#include "libs/designvis/src/model.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>

#include "libs/designvis/src/tessellator.h"

struct lmobjtyp {
  std::shared_ptr<const dv::Mesh> mesh;
};

namespace dv {
namespace {
struct Instance : lmiobjtyp {
  std::shared_ptr<const Mesh> mesh;
  std::vector<void*> textures;  // one per texture name of the mesh; not owned
};
struct Registry {
  std::mutex m;
  std::map<const void*, Kind> live;
  std::string log;
  bool recording = false;
};
Registry& Reg() {
  static Registry r;
  return r;
}

void Identity(float* m) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.f : 0.f;
}
}  // namespace

std::string Ptr(const void* p) {
  if (!p) return "null";
  std::ostringstream s;
  s << p;
  return s.str();
}

int32_t Mesh::Material(const LmMaterial& m) {
  for (size_t i = 0; i < materials.size(); ++i)
    if (std::memcmp(&materials[i], &m, sizeof m) == 0) return int32_t(i);
  materials.push_back(m);
  return int32_t(materials.size() - 1);
}

int32_t Mesh::AddVertex(const double p[3]) {
  vertices.push_back({float(p[0]), float(p[1]), float(p[2]), 0, 0});
  return int32_t(vertices.size() - 1);
}

void Mesh::Info(LmObjInfo* info) const {
  if (!info) return;
  std::memset(info, 0, sizeof *info);
  info->vertices = int32_t(vertices.size());
  info->faces = int32_t(faces.size());
  info->materials = int32_t(materials.size());
  info->textures = int32_t(textures.size());
  info->hasGeometry = faces.empty() ? 0 : 1;
  for (int k = 0; k < 3; ++k) {
    info->min[k] = faces.empty() ? 0 : FLT_MAX;
    info->max[k] = faces.empty() ? 0 : -FLT_MAX;
  }
  for (const Face& f : faces)
    for (int32_t vi : f.v) {
      const LmAreaPoint& p = vertices[size_t(vi)];
      const float c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        info->min[k] = std::fmin(info->min[k], c[k]);
        info->max[k] = std::fmax(info->max[k], c[k]);
      }
    }
}

bool AddPlanarPolygon(Mesh& mesh, const std::vector<std::vector<std::array<double, 3>>>& contours,
                      int32_t material, bool reverse) {
  if (contours.empty() || contours[0].size() < 3) return true;  // nothing to add
  std::vector<std::vector<TessVertex>> cs;
  for (const auto& c : contours) {
    std::vector<TessVertex> tc(c.size());
    for (size_t i = 0; i < c.size(); ++i)
      for (int k = 0; k < 3; ++k) tc[i].p[k] = c[i][k];
    cs.push_back(std::move(tc));
  }
  double n[3];
  ContourNormal(cs[0], n);
  if (n[0] == 0 && n[1] == 0 && n[2] == 0) return true;  // a degenerate outline has no area
  TessResult r;
  if (!Tessellate(cs, n, &r)) return false;
  std::vector<int32_t> map(r.points.size(), -1);
  for (const TesselDreieck& t : r.triangles) {
    Face f;
    for (int k = 0; k < 3; ++k) {
      int32_t i = t.vertex[reverse ? 2 - k : k];
      if (map[size_t(i)] < 0) map[size_t(i)] = mesh.AddVertex(r.points[size_t(i)].p);
      f.v[k] = map[size_t(i)];
    }
    f.material = material;
    mesh.faces.push_back(f);
  }
  return true;
}

void Register(const void* p, Kind k) {
  std::lock_guard<std::mutex> l(Reg().m);
  Reg().live[p] = k;
}
void Unregister(const void* p) {
  std::lock_guard<std::mutex> l(Reg().m);
  Reg().live.erase(p);
}
bool IsLive(const void* p, Kind k) {
  if (!p) return false;
  std::lock_guard<std::mutex> l(Reg().m);
  auto it = Reg().live.find(p);
  return it != Reg().live.end() && it->second == k;
}
int32_t LiveCount() {
  std::lock_guard<std::mutex> l(Reg().m);
  return int32_t(Reg().live.size());
}

std::shared_ptr<const Mesh> MeshOf(const lmobjtyp* object) {
  return IsLive(object, Kind::Object) ? object->mesh : nullptr;
}
std::shared_ptr<const Mesh> MeshOfInstance(const lmiobjtyp* inst) {
  return IsLive(inst, Kind::Instance) ? static_cast<const Instance*>(inst)->mesh : nullptr;
}
void* TextureOfInstance(const lmiobjtyp* inst, int32_t number) {
  if (!IsLive(inst, Kind::Instance)) return nullptr;
  const auto& t = static_cast<const Instance*>(inst)->textures;
  return number >= 0 && size_t(number) < t.size() ? t[size_t(number)] : nullptr;
}
lmobjtyp* NewObject(std::shared_ptr<const Mesh> mesh) {
  auto* o = new lmobjtyp{std::move(mesh)};
  Register(o, Kind::Object);
  return o;
}

std::vector<std::string> NameBlock(const char* block, size_t max) {
  std::vector<std::string> names;
  if (!block) return names;
  size_t i = 0;
  while (i < max && block[i]) {
    size_t n = strnlen(block + i, max - i);
    if (i + n >= max) break;  // a name without its zero at the end of the block
    names.emplace_back(block + i, n);
    i += n + 1;
  }
  return names;
}

bool Recording() {
  std::lock_guard<std::mutex> l(Reg().m);
  return Reg().recording;
}
void Record(const std::string& line) {
  std::lock_guard<std::mutex> l(Reg().m);
  if (Reg().recording) Reg().log += line + "\n";
}

}  // namespace dv

using dv::Kind;

extern "C" {

int32_t lmGetObjInfo(const lmobjtyp* object, LmObjInfo* info) {
  auto mesh = dv::MeshOf(object);
  if (!mesh || !info) return 0;
  mesh->Info(info);
  return 1;
}

int32_t lmGetObjTexNames(const lmobjtyp* object, int32_t* count, char* buffer) {
  if (count) *count = 0;
  auto mesh = dv::MeshOf(object);
  if (!mesh || !count || !buffer) return 0;
  size_t at = 0;
  std::memset(buffer, 0, 512);
  for (const std::string& n : mesh->textures) {
    if (at + n.size() + 1 > 511) break;  // one zero stays to end the block
    std::memcpy(buffer + at, n.c_str(), n.size() + 1);
    at += n.size() + 1;
    ++*count;
  }
  return 1;
}

int32_t lmDelObj(lmobjtyp** object) {
  DV_RECORD("lmDelObj(" << dv::Ptr(object ? *object : nullptr) << ")");
  if (!object || !dv::IsLive(*object, Kind::Object)) return 0;
  dv::Unregister(*object);
  delete *object;
  *object = nullptr;
  return 1;
}

int32_t lmMakeIObj(const lmobjtyp* object, int32_t, void* const* textures, int32_t, int32_t, int32_t,
                   int32_t, const float* matrix, lmiobjtyp** instance) {
  if (instance) *instance = nullptr;
  auto mesh = dv::MeshOf(object);
  int32_t ok = 0;
  if (mesh && instance) {
    auto* inst = new dv::Instance;
    inst->mesh = mesh;
    if (textures) inst->textures.assign(textures, textures + mesh->textures.size());
    if (matrix)
      std::memcpy(inst->matrix, matrix, sizeof inst->matrix);
    else
      dv::Identity(inst->matrix);
    dv::Register(inst, Kind::Instance);
    *instance = inst;
    ok = 1;
  }
  DV_RECORD("lmMakeIObj(" << dv::Ptr(object) << ") = " << ok);
  return ok;
}

int32_t lmMakeIObjList(int32_t count, lmiobjtyp* const* instances, lmiobjtyp*** list) {
  if (!list) return 0;
  *list = nullptr;
  if (count < 0 || count > (1 << 24) || (count > 0 && !instances)) return 0;
  for (int32_t i = 0; i < count; ++i)
    if (!dv::IsLive(instances[i], Kind::Instance)) return 0;
  auto** l = static_cast<lmiobjtyp**>(std::calloc(size_t(count) + 1, sizeof(lmiobjtyp*)));
  if (!l) return 0;
  for (int32_t i = 0; i < count; ++i) l[i] = instances[i];
  *list = l;
  return 1;
}

int32_t lmGetIObjBBox(const lmiobjtyp* instance, float* min, float* max) {
  auto mesh = dv::MeshOfInstance(instance);
  if (!mesh || !min || !max) return 0;
  const float* m = instance->matrix;
  for (int k = 0; k < 3; ++k) min[k] = FLT_MAX, max[k] = -FLT_MAX;
  bool any = false;
  for (const dv::Face& f : mesh->faces)
    for (int32_t vi : f.v) {
      const LmAreaPoint& p = mesh->vertices[size_t(vi)];
      for (int k = 0; k < 3; ++k) {
        float c = p.x * m[k] + p.y * m[4 + k] + p.z * m[8 + k] + m[12 + k];
        min[k] = std::fmin(min[k], c);
        max[k] = std::fmax(max[k], c);
      }
      any = true;
    }
  if (!any)
    for (int k = 0; k < 3; ++k) min[k] = max[k] = m[12 + k];
  return 1;
}

int32_t lmSetPosOfIObj(lmiobjtyp* instance, int32_t, int32_t, const float* matrix) {
  if (!dv::IsLive(instance, Kind::Instance) || !matrix) return 0;
  std::memcpy(instance->matrix, matrix, sizeof instance->matrix);
  return 1;
}

int32_t lmDelIObj(lmiobjtyp** instance, void*) {
  DV_RECORD("lmDelIObj(" << dv::Ptr(instance ? *instance : nullptr) << ")");
  if (!instance || !dv::IsLive(*instance, Kind::Instance)) return 0;
  dv::Unregister(*instance);
  delete static_cast<dv::Instance*>(*instance);
  *instance = nullptr;
  return 1;
}

int32_t lmDelIObjList(lmiobjtyp*** list) {
  if (!list) return 0;
  std::free(*list);
  *list = nullptr;
  return 1;
}

void dvis_record(int32_t on) {
  std::lock_guard<std::mutex> l(dv::Reg().m);
  dv::Reg().recording = on != 0;
  if (on) dv::Reg().log.clear();
}

const char* dvis_recorded(void) {
  thread_local std::string copy;
  std::lock_guard<std::mutex> l(dv::Reg().m);
  copy = dv::Reg().log;
  return copy.c_str();
}

int32_t dvis_live_count(void) { return dv::LiveCount(); }

}  // extern "C"
