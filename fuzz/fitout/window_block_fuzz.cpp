// A window's save block on arbitrary bytes: a block that restores must save
// back to the size its record asks for; nothing may crash or leak a handle.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "design/fitout/include/fitout.h"
#include "libs/designcore/include/designcore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static const bool quiet = [] {
    kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) -> int32_t { return 1; });
    return true;
  }();
  (void)quiet;
  FENSTER* w = nullptr;
  FENSTER_ERGEBNIS result{};
  if (FensterRekonstruierenBeimLaden(&w, 0.3f, data, static_cast<int32_t>(size), &result)) {
    int32_t n = 0;
    if (!FensterHoleSpeichernInfo(w, &n) || n < 987) std::abort();
    std::vector<uint8_t> b(static_cast<size_t>(n));
    if (!FensterHoleBytesZumSpeichern(w, b.data())) std::abort();
  }
  FensterLoescheFensterErgebnis(&result);
  FensterLoesche(&w);
  if (w) std::abort();
  return 0;
}
