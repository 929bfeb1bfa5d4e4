// A window's save block on arbitrary bytes: a block that restores must save
// back to the size its record asks for; nothing may crash or leak a handle.
// The same bytes are then restored as a window of a host database entry
// (a wall and a roof catalogue of one entry each, id 5).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "design/fitout/include/fitout.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"

namespace {

// The host's database: one object of each window kind, id 5.
struct Payload {
  std::vector<uint8_t> b;
  Payload& U(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Payload& F(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return U(u);
  }
};
std::vector<uint8_t> Chunk(uint32_t kind) {
  Payload p;
  switch (kind) {
    case 1002: p.U(0).U(2).U(0x61).b.resize(10); return p.U(0).b;  // name "a"
    case 1003: return p.U(0).U(0).F(0).U(0).F(0).F(0.04f).b;
    case 1005:
      p.U(0).U(1).U(4).U(0).F(0).U(4).U(0).F(0.3f);
      for (int i = 0; i < 8; ++i) p.F(i & 1 ? 0.5f : -0.5f).F(i & 2 ? 0.7f : -0.7f).U(0);
      return p.b;
    case 1020: p.U(28).F(1).F(1.5f).F(0.9f).U(0).U(0).U(1).U(1); return p.U(0).U(0).U(0).b;
    default: p.U(44).F(0.8f).F(1.2f).F(0);
      for (int i = 0; i < 4; ++i) p.F(90);
      return p.U(0).U(0).U(0).U(0).U(0).b;
  }
}
uint32_t g_defaults = 1020;
const uint32_t kKinds[4] = {1002, 1003, 1005, 0};
int32_t Header(int32_t id, int32_t*, int32_t*, void* header) {
  const float e[3] = {0.1f, 1.0f, 1.5f};
  std::memset(header, 0, 64);
  std::memcpy(static_cast<uint8_t*>(header) + 36, e, 12);
  return id == 5;
}
int32_t List(int32_t id, int32_t* count, LmoChunk** list) {
  if (id != 5) return 0;
  *list = new LmoChunk[4];
  for (int i = 0; i < 4; ++i) {
    const uint32_t kind = kKinds[i] ? kKinds[i] : g_defaults;
    (*list)[i] = {kind, 0, uint32_t(Chunk(kind).size()), 0};
  }
  *count = 4;
  return 1;
}
int32_t FreeList(int32_t, LmoChunk** list) {
  delete[] *list;
  *list = nullptr;
  return 1;
}
int32_t Read(int32_t, uint32_t kind, void* buffer, uint32_t size) {
  const std::vector<uint8_t> c = Chunk(kind);
  if (c.size() != size) return 0;
  std::memcpy(buffer, c.data(), size);
  return 1;
}
// The host's stand-in objects; any other object the library hands back was
// made by the renderer library and goes back to it.
std::set<lmiobjtyp*>& Made() {
  static std::set<lmiobjtyp*> made;
  return made;
}
int32_t Make(int32_t id, void* slot, void* header) {
  if (!Header(id, nullptr, nullptr, header)) return 0;
  auto* o = reinterpret_cast<lmiobjtyp*>(new int(0));
  Made().insert(o);
  *static_cast<lmiobjtyp**>(slot) = o;
  return 1;
}
int32_t Free(lmiobjtyp** slot) {
  if (Made().erase(*slot)) {
    delete reinterpret_cast<int*>(*slot);
  } else if (*slot) {
    char scratch[64];
    lmDelIObj(slot, scratch);
  }
  *slot = nullptr;
  return 1;
}

FENSTER_OBJEKTFUNKTIONEN* Host() {
  static FENSTER_OBJEKTFUNKTIONEN t = [] {
    FENSTER_OBJEKTFUNKTIONEN x{};
    x.FreeObject = Free;
    x.DbEntryHeader = Header;
    x.DbChunkList = List;
    x.DbFreeChunkList = FreeList;
    x.DbReadChunk = Read;
    x.DbInstantiate = Make;
    return x;
  }();
  return &t;
}

void RestoreAsDatabaseWindow(const uint8_t* data, size_t size) {
  FENSTER* w = nullptr;
  FENSTER_ERGEBNIS result{};
  if (FensterRekonstruierenBeimLadenDB(&w, 0.3f, 5, data, static_cast<int32_t>(size), &result)) {
    int32_t n = 0;
    if (!FensterHoleSpeichernInfo(w, &n)) std::abort();
    std::vector<uint8_t> b(static_cast<size_t>(n));
    if (!FensterHoleBytesZumSpeichern(w, b.data())) std::abort();
  }
  FensterLoescheFensterErgebnis(&result);
  FensterLoesche(&w);
  if (w) std::abort();
}

}  // namespace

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
  // Both catalogues of the host, scanned once.
  static const bool scanned = [] {
    const int32_t id = 5;
    int32_t total = 0, types = 0;
    char** names = nullptr;
    g_defaults = 1021;
    DachFensterHoleInfosDB(Host(), "/nonexistent-catalogue", &id, 1, &total, &types, &names);
    g_defaults = 1020;
    FensterHoleInfosDB(Host(), "/nonexistent-catalogue", &id, 1, &total, &types, &names);
    return total == 4;
  }();
  if (!scanned) std::abort();
  RestoreAsDatabaseWindow(data, size);
  return 0;
}
