// Fuzz target of the key conversion file ("Qxkey_conv.cfg", an ini file an
// installation edits): the file is read into the seven tables, which rewrite
// it listing every entry in use; then every character and every virtual key
// with every shift set is converted. A second read of the rewritten file
// must give the same tables.
//
//   build-fuzz/fuzz/keyconv_fuzz -max_len=20000 fuzz/keyconv/seeds/

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "shell/keyconv.h"
#include "fuzz/fuzz_tempfile.h"

namespace {
int16_t g_tables[kKeyTableCount][256];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = FuzzTempName("keyconv_fuzz");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!LoadKeyConversionFile(file)) return 0;  // could not be rewritten
  for (int t = 1; t <= kKeyTableCount; ++t)
    for (int i = 0; i < 256; ++i) g_tables[t - 1][i] = KeyConversionEntry(t, i);
  for (int c = 0; c < 256; ++c) (void)CharToKey(static_cast<unsigned char>(c));
  for (int vk = 0; vk < 256; ++vk)
    for (uint8_t shift = 0; shift < 8; ++shift) {
      TVkConversion out;
      (void)ConvertVirtualKey(uint16_t(vk), shift, out);
    }
  if (!LoadKeyConversionFile(file)) __builtin_trap();
  for (int t = 1; t <= kKeyTableCount; ++t)
    for (int i = 0; i < 256; ++i)
      if (KeyConversionEntry(t, i) != g_tables[t - 1][i]) __builtin_trap();
  return 0;
}
