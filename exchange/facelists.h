#pragma once
// Face lists: the numbered vertices and the faces of one solid while the
// export turns it into a polyface mesh. Both lists are written as binary
// scratch files in the temporary folder (configuration key PATHTEMP; the
// program's own temporary folder when that is empty):
//   VERTICES.LST  12 bytes per vertex: x, y, z as 32-bit floats
//   FACES.LST     10 bytes per face: corner count, four corner indices (int16)
// A point within 0.001 (squared distance) of a stored vertex is that vertex
// again; the search goes through an index in memory, not the file.
// After a failed open every add fails: nothing is written into the files of
// an earlier run.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/vxformat/vec3.h"

#pragma pack(push, 1)
struct TFaceRec {
  int16_t count;
  int16_t index[4];
};
#pragma pack(pop)
static_assert(sizeof(TFaceRec) == 10);

struct TFaceLists {
  int16_t vertexCount = 0;
  int16_t faceCount = 0;
  int vertexFile = -1;  // the open files (platform file handles), -1 when closed
  int faceFile = -1;
  std::vector<TVec3> vertices;  // the stored vertices in order
  std::vector<TFaceRec> faces;  // the stored faces in order
  std::unordered_map<int64_t, std::vector<int16_t>> grid;  // cell -> vertex indices
};

// The folder of the scratch files, ending in a separator.
std::string FaceListsFolder();
// Creates (truncates) both files; false when either cannot be made.
bool FaceListsOpen(TFaceLists& f);
void FaceListsClose(TFaceLists& f);
// The index of the point (reused when reuse is set and one lies near), or -1.
int16_t FaceListsAddVertex(const TVec3& p, bool reuse, TFaceLists& f);
bool FaceListsAddFace(const TFaceRec& face, TFaceLists& f);
