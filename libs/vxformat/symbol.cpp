// The symbol definition codec.
#include "libs/vxformat/symbol.h"

#include <cstring>

#include "libs/vxformat/chunkview.h"

namespace {
using vxcodec::As;
using vxcodec::GetV;
using vxcodec::PutV;
constexpr int kNameBytes = 64;  // chunks 4..6: 28 + 28 + 8
}  // namespace

void SymPack(const TSymData& s, TChunk* c) {
  std::memset(c, 0, sizeof(TChunk) * kSymChunks);
  auto& a = As<TSymC1>(c[0]);
  a.next.set(s.next);
  a.prev.set(s.prev);
  a.firstEnt.set(s.firstEnt);
  a.lastEnt.set(s.lastEnt);
  a.firstAtr.set(s.firstAtr);
  a.lastAtr.set(s.lastAtr);
  a.refFlag = s.refFlag;
  a.refCount.set(s.refCount);
  auto& b = As<TSymC2>(c[1]);
  b.entCount.set(s.entCount);
  b.serial = uint8_t(s.serial);
  auto& d = As<TSymC3>(c[2]);
  PutV(d.min, s.min);
  PutV(d.max, s.max);
  uint8_t name[kNameBytes] = {0};
  int n = s.name[0] < kSymNameLen ? s.name[0] : kSymNameLen;
  name[0] = uint8_t(n);
  std::memcpy(name + 1, s.name + 1, size_t(n));
  ChunksPutRun(c + 3, name, kNameBytes);
}

void SymUnpack(const TChunk* c, TSymData& s) {
  std::memset(&s, 0, sizeof s);
  const auto& a = As<TSymC1>(c[0]);
  s.next = a.next.get();
  s.prev = a.prev.get();
  s.firstEnt = a.firstEnt.get();
  s.lastEnt = a.lastEnt.get();
  s.firstAtr = a.firstAtr.get();
  s.lastAtr = a.lastAtr.get();
  s.refFlag = a.refFlag;
  s.refCount = a.refCount.get();
  const auto& b = As<TSymC2>(c[1]);
  s.entCount = b.entCount.get();
  s.serial = b.serial;
  const auto& d = As<TSymC3>(c[2]);
  s.min = GetV(d.min);
  s.max = GetV(d.max);
  uint8_t name[kNameBytes];
  ChunksGetRun(c + 3, name, kNameBytes);
  int n = name[0] < kSymNameLen ? name[0] : kSymNameLen;
  s.name[0] = uint8_t(n);
  std::memcpy(s.name + 1, name + 1, size_t(n));
}
