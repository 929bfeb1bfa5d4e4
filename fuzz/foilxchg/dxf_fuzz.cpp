// The DXF reader of foilxchg on arbitrary bytes (blocks, inserts, bulges, texts).
//   build-fuzz/fuzz/foilxchg_dxf_fuzz -max_len=20000 fuzz/foilxchg/seeds/
#include "fuzz/foilxchg/reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fxfuzz::Run(data, size, ".dxf", dxf_interpreter);
}
