// The PCF element-file reader of foilxchg on arbitrary bytes.
//   build-fuzz/fuzz/foilxchg_pcf_fuzz -max_len=20000 fuzz/foilxchg/seeds/
#include "fuzz/foilxchg/reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fxfuzz::Run(data, size, ".pcf", pcf_interpreter);
}
