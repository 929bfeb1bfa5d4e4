#pragma once
// The model behind the handles: meshes, objects, instances, and the
// registry of live handles every entry checks.
#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libs/designvis/include/designvis.h"

namespace dv {

struct Face {
  int32_t v[3];
  int32_t material;
};

struct Mesh {
  std::vector<LmAreaPoint> vertices;
  std::vector<Face> faces;
  std::vector<LmMaterial> materials;
  std::vector<std::string> textures;
  float smoothing = 0;

  // Index of a material equal in every byte, added when new.
  int32_t Material(const LmMaterial& m);
  int32_t AddVertex(const double p[3]);
  void Info(LmObjInfo* info) const;
};

// Adds a planar polygon with holes (contours of 3D points, the outline
// first) as triangles facing along the outline's own normal (or reversed).
// False when it cannot be tessellated.
bool AddPlanarPolygon(Mesh& mesh, const std::vector<std::vector<std::array<double, 3>>>& contours,
                      int32_t material, bool reverse);

// Registry of live handles.
enum class Kind { Object, Instance, Area, Renderer };
void Register(const void* p, Kind k);
void Unregister(const void* p);
bool IsLive(const void* p, Kind k);
int32_t LiveCount();

// Object and instance handles.
std::shared_ptr<const Mesh> MeshOf(const lmobjtyp* object);        // null when not live
std::shared_ptr<const Mesh> MeshOfInstance(const lmiobjtyp* inst);  // null when not live
// The texture handle an instance was made with for texture number (null
// when none was given).
void* TextureOfInstance(const lmiobjtyp* inst, int32_t number);
lmobjtyp* NewObject(std::shared_ptr<const Mesh> mesh);

// A zero-terminated list of names (at most max bytes read).
std::vector<std::string> NameBlock(const char* block, size_t max);

// Recording of entry calls (test aid): DV_RECORD("name(" << x << ")").
bool Recording();
void Record(const std::string& line);
std::string Ptr(const void* p);
#define DV_RECORD(expr)          \
  do {                           \
    if (dv::Recording()) {       \
      std::ostringstream rec_;   \
      rec_ << expr;              \
      dv::Record(rec_.str());    \
    }                            \
  } while (0)

// Object files (objfile.cpp): the container's bytes, both ways.
bool ParseObjectFile(const uint8_t* data, size_t size, Mesh* mesh, LmoHeader* header,
                     std::vector<LmoChunk>* chunks, std::string* text, std::string* why);
std::vector<uint8_t> WriteObjectFile(const Mesh& mesh, const std::string& text);

}  // namespace dv
