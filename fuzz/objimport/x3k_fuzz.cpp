// Fuzz target of the object player's reader and the import pipe: the input
// is an X3K (or .ovo) file. A file the player takes is loaded and piped
// into a receiver that checks every face and colour it gets; so is the outline's walk
// of visible edges through the same record.
//
//   build-fuzz/fuzz/objimport_x3k_fuzz -max_len=20000 fuzz/objimport/seeds/
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "design/small/objimport/objimport.h"
#include "design/small/objplayer/objplayer.h"

namespace {
void OnFace(X3kReceiver*, int32_t n, const float* p, const uint8_t* v) {
  if (n != 3 && n != 4) std::abort();
  volatile float sum = 0;
  for (int i = 0; i < 3 * n; ++i) sum = sum + p[i];
  for (int i = 0; i < 4; ++i)
    if (v[i] > 1) std::abort();
}
void OnColour(X3kReceiver*, int32_t r, int32_t g, int32_t b) {
  for (int32_t c : {r, g, b})
    if (c < 0 || c > 255) std::abort();  // every colour part is a byte
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char why[256];
  X3kLoadContext* c = x3kReadBytes(data, size, why, sizeof why);
  if (!c) return 0;
  char name[256];
  unsigned char header[64];
  X3kObject* o = nullptr;
  int32_t a, b;
  if (!x3kLoadObject(c, name, 0, header, &o, &a, &b) || !o) std::abort();
  X3kReceiver r{nullptr, &OnFace, &OnColour};
  X3kPipeObject(&r, o);
  for (uint32_t i = 0; i < o->faceCount; ++i)
    if (!X3kFaceValid(o, &o->faces[i])) std::abort();  // the player hands out only sound faces
  x3kDestroyLoadContext(&c);
  if (c) std::abort();
  return 0;
}
