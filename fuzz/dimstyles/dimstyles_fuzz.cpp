// Fuzz target of the dimension style library reader: the input is a library
// file. It is read and checked; a library read whole is written back through
// the temporary file and must read back with the same styles.
//
//   build-fuzz/fuzz/dimstyles_fuzz -max_len=20000 fuzz/dimstyles/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "commands/dimsym/dimstyles.h"
#include "fuzz/fuzz_tempfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& in = FuzzTempName("dimstyles-in");
  {
    std::ofstream out(in, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  std::vector<TDimStyle> list;
  const TDimLibResult r = DimLibRead(in, list);
  if (r.status == kDimLibDamaged && r.line <= 0) std::abort();
  if (r.status != kDimLibOk) return 0;
  const std::string& lib = FuzzTempName("dimstyles-lib");
  const std::string temp = lib + ".$$$";
  if (!DimLibWrite(lib, temp, list)) return 0;
  std::vector<TDimStyle> back;
  if (DimLibRead(lib, back).status != kDimLibOk || back.size() != list.size()) std::abort();
  for (size_t i = 0; i < list.size(); ++i)
    if (DimStyleName(back[i]) != DimStyleName(list[i]).substr(0, 8) && list[i].key.size() <= 9) std::abort();
  return 0;
}
