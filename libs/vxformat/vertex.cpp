// The polyline vertex codec.
#include "libs/vxformat/vertex.h"

void VertexPack(const TVertexData& v, TChunk& c) {
  auto& k = reinterpret_cast<TVertexChunk&>(c);
  k.link.set(kNilAddr);
  k.next.set(v.next);
  k.prev.set(v.prev);
  k.kind.set(v.kind);
  k.tag.set(v.tag);
  k.bulge.set(v.bulge);
  k.point.x.set(v.point.x);
  k.point.y.set(v.point.y);
  k.point.z.set(v.point.z);
}

void VertexUnpack(const TChunk& c, TVertexData& v) {
  const auto& k = reinterpret_cast<const TVertexChunk&>(c);
  v.own = TLglAddr{0, 0};
  v.next = k.next.get();
  v.prev = k.prev.get();
  v.kind = k.kind.get();
  v.tag = k.tag.get();
  v.bulge = k.bulge.get();
  v.point = TVec3{k.point.x.get(), k.point.y.get(), k.point.z.get()};
}
