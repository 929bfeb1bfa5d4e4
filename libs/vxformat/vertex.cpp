// The polyline vertex codec.
#include "libs/vxformat/vertex.h"

#include "libs/vxformat/entfields.h"

namespace {

// The stored fields, in file order; one list drives packing and reading.
#define VTX(f, codec)                                                                     \
  entfields::TEntField {                                                                  \
    0, uint8_t(offsetof(TVertexChunk, f)), entfields::TCodec::codec, 0,                   \
        uint16_t(offsetof(TVertexData, f)), 0, #f                                         \
  }
// Covers bytes 4 to 31 without a gap; the link and own are left to the two functions below.
constexpr entfields::TEntField kVertexFields[] = {
    VTX(next, Addr), VTX(prev, Addr), VTX(kind, I16), VTX(tag, I16), VTX(bulge, F32), VTX(point, Vec3),
};
#undef VTX

}  // namespace

// The link has no table entry, so it is set by hand. Nothing is cleared beforehand because the
// table fills the remaining 28 bytes.
void VertexPack(const TVertexData& v, TChunk& c) {
  reinterpret_cast<TVertexChunk&>(c).link.set(kNilAddr);
  entfields::PackFields<kVertexFields>(reinterpret_cast<const uint8_t*>(&v), &c);
}

// Does not zero v: own and the table together must set every member, so a new member without a
// table entry would stay uninitialised.
void VertexUnpack(const TChunk& c, TVertexData& v) {
  v.own = TLglAddr{0, 0};
  entfields::UnpackFields<kVertexFields>(reinterpret_cast<uint8_t*>(&v), &c);
}
