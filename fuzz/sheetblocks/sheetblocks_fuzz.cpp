// Fuzz target of the sheet services' readers: the input is read as a
// stored title block, as a stored cost estimate and as a slab polygon DXF.
// A block that is taken must store again, and that block be taken too.
//
//   build-fuzz/fuzz/sheetblocks_fuzz -max_len=4096 fuzz/sheetblocks/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "design/dialogs/sheets/costestimate/costestimate.h"
#include "design/dialogs/sheets/slabimport/slabdxf.h"
#include "design/dialogs/sheets/titleblock/titleblock.h"
#include "fuzz/fuzz_tempfile.h"

namespace {

template <class T>
void RoundTrip(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return;
  static T* object = new T();
  T fresh = *object;
  if (!fresh.Load(data, int32_t(size))) return;
  std::vector<uint8_t> again(size_t(fresh.BlockSize()));
  if (!fresh.Save(again.data(), int32_t(again.size()))) std::abort();
  T second = *object;
  if (!second.Load(again.data(), int32_t(again.size()))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RoundTrip<CSchriftfeld>(data, size);
  RoundTrip<CKostenschaetzung>(data, size);
  const std::string& path = FuzzTempName("slabfuzz");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ReadSlabDxf(path.c_str());
  return 0;
}
