// The two stored-form readers of the roof kernel on arbitrary bytes: the
// first byte picks the reader (even: a roof, odd: the general settings).
// What is read must write back to the same size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "roofgenx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t* p = data + 1;
  const uint32_t n = uint32_t(size - 1);
  if (data[0] % 2 == 0) {
    DACH_Struktur* d = nullptr;
    if (Dach32MakeHandle(&d, p, n)) {
      uint32_t m = 0;
      if (!Dach32FromHandle(d, nullptr, &m) || m != n) std::abort();
      std::vector<uint8_t> b(m);
      if (!Dach32FromHandle(d, b.data(), &m)) std::abort();
      Dach32FreeHandle(&d);
    }
  } else if (Dach32LiesGenerelles(p, n)) {
    uint32_t m = 0;
    Dach32GroesseGenerelles(&m);
    std::vector<uint8_t> b(m);
    if (!Dach32SchreibeGenerelles(b.data(), m)) std::abort();
    Dach32InvalidiereGenerelles();
  }
  return 0;
}
