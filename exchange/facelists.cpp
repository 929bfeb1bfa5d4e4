// Face lists of the polyface mesh export (facelists.h).
#include "exchange/facelists.h"

#include <cmath>

#include "kernel/base/paths.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {
// A point within the reuse distance is at most one cell away along each axis, so the search can
// stop at the 27 cells around it. Raising the distance in FaceListsAddVertex above this size would
// lose matches.
constexpr float kCell = 0.04f;  // larger than the reuse distance (sqrt 0.001)

// Different cells may share a key. That costs a few extra comparisons but gives no wrong match, as
// the distance test decides.
int64_t CellKey(int64_t x, int64_t y, int64_t z) { return (x * 73856093) ^ (y * 19349663) ^ (z * 83492791); }
// Rounds down, not towards zero: -0.01 falls in cell -1 and 0.01 in cell 0, so the cells round the
// origin are no wider than the others.
int64_t CellOf(float v) { return int64_t(std::floor(v / kCell)); }

bool Write(int file, const void* data, size_t n) {
  uint32_t done = 0;
  return file != plat::kInvalidHandle && plat::WriteFile(file, data, uint32_t(n), &done) && done == n;
}

// Names are platform texts (ANSI), like the setting they come from.
int Create(const std::string& name) {
  return plat::CreateFile(name, plat::kAccessWrite, plat::kShareRead, plat::Disposition::CreateAlways);
}
}  // namespace

std::string FaceListsFolder() {
  Str255 dir;
  GetCfgPath("PATHTEMP", dir);
  std::string d = dir.str();
  // Without one, a folder of the program's own, so that two programs
  // exporting at once never write into each other's lists.
  if (d.empty()) d = plat::OwnTempFolder();
  for (char& c : d)
    if (c == '\\') c = '/';
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

bool FaceListsOpen(TFaceLists& f) {
  // Handles left from an earlier solid are closed first, as the two Create calls overwrite them.
  FaceListsClose(f);
  f.vertexCount = f.faceCount = 0;
  f.vertices.clear();
  f.faces.clear();
  f.grid.clear();
  const std::string dir = FaceListsFolder();
  if (dir.empty()) return false;  // no folder of its own could be made
  f.vertexFile = Create(dir + "VERTICES.LST");
  f.faceFile = Create(dir + "FACES.LST");
  if (f.vertexFile == plat::kInvalidHandle || f.faceFile == plat::kInvalidHandle) {
    FaceListsClose(f);
    return false;
  }
  return true;
}

void FaceListsClose(TFaceLists& f) {
  if (f.vertexFile != plat::kInvalidHandle) plat::CloseHandle(f.vertexFile);
  if (f.faceFile != plat::kInvalidHandle) plat::CloseHandle(f.faceFile);
  f.vertexFile = f.faceFile = plat::kInvalidHandle;
}

int16_t FaceListsAddVertex(const TVec3& p, bool reuse, TFaceLists& f) {
  if (f.vertexFile == plat::kInvalidHandle) return -1;
  const int64_t cx = CellOf(p.x), cy = CellOf(p.y), cz = CellOf(p.z);
  if (reuse) {
    int16_t best = -1;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dz = -1; dz <= 1; ++dz) {
          auto it = f.grid.find(CellKey(cx + dx, cy + dy, cz + dz));
          if (it == f.grid.end()) continue;
          // Of several near points the lowest index wins, whatever order the cells are visited in.
          for (int16_t i : it->second) {
            const TVec3& q = f.vertices[size_t(i)];
            const float d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z);
            if (d < 0.001f && (best < 0 || i < best)) best = i;
          }
        }
    if (best >= 0) return best;
  }
  // Indices are int16_t: the last one given out is 32766.
  if (f.vertexCount == INT16_MAX) return -1;
  const float xyz[3] = {p.x, p.y, p.z};
  // The file comes first, so a failed write leaves the count, the vertices and the grid in step.
  if (!Write(f.vertexFile, xyz, sizeof xyz)) return -1;
  const int16_t n = f.vertexCount++;
  f.vertices.push_back(p);
  // Entered even with reuse off, so a later call with reuse on can find this point.
  f.grid[CellKey(cx, cy, cz)].push_back(n);
  return n;
}

bool FaceListsAddFace(const TFaceRec& face, TFaceLists& f) {
  if (!Write(f.faceFile, &face, sizeof face)) return false;
  ++f.faceCount;
  f.faces.push_back(face);
  return true;
}
