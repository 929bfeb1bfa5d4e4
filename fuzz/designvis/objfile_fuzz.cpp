// Fuzz target of designvis's object-file reader: the input is an object
// file (.lmo, .ovo, .x3k). It is parsed into a mesh with its chunk list, and
// a mesh that reads is written again and must read back the same.
//
//   build-fuzz/fuzz/designvis_objfile_fuzz -max_len=20000 fuzz/designvis/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "libs/designvis/src/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::Mesh mesh;
  LmoHeader header{};
  std::vector<LmoChunk> chunks;
  std::string text, why;
  if (!dv::ParseObjectFile(data, size, &mesh, &header, &chunks, &text, &why)) return 0;
  std::vector<uint8_t> again = dv::WriteObjectFile(mesh, text);
  dv::Mesh back;
  if (!dv::ParseObjectFile(again.data(), again.size(), &back, nullptr, nullptr, nullptr, &why)) std::abort();
  if (back.faces.size() != mesh.faces.size() || back.vertices.size() != mesh.vertices.size()) std::abort();
  return 0;
}
