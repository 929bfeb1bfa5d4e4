// The wall-dimension part codec.
#include "libs/vxformat/walldim.h"

#include <cstring>

#include "libs/vxformat/chunkview.h"
#include "libs/vxformat/entfields.h"

namespace {

using entfields::TCodec;
using entfields::TEntField;

// Narrows a member offset to the 16 bits a table entry has for it; a record of 64 KiB or more
// would wrap.
constexpr uint16_t Mem(size_t offset) { return uint16_t(offset); }
// Takes the zero-based chunk index, the chunk's struct and a field in it, then the codec and the
// member in memory. Field and member may be array elements: flags[5] resolves to 16 + 5 * 2 = 26,
// the place of RecessKind behind the five text flags.
#define WDP(chunk, C, f, codec, member) \
  TEntField { uint8_t(chunk), uint8_t(offsetof(C, f)), TCodec::codec, 0, Mem(offsetof(TWallDimPartData, member)), 0, #member }

// The stored fields, in file order; one list drives packing and reading.
// The slot offsets are plan vectors (XY: z reads 0).
constexpr TEntField kWallDimPartFields[] = {
    WDP(0, TWdpC1, link, Addr, link),  // read as stored; packing writes nil
    WDP(0, TWdpC1, next, Addr, next),
    WDP(0, TWdpC1, prev, Addr, prev),
    WDP(0, TWdpC1, EdgeFar, F32, EdgeFar),
    WDP(0, TWdpC1, EdgeNear, F32, EdgeNear),
    WDP(0, TWdpC1, Bottom, F32, Bottom),
    WDP(0, TWdpC1, Top, F32, Top),
    WDP(0, TWdpC1, PartKind, I16, PartKind),
    WDP(0, TWdpC1, Shown, I16, Shown),
    WDP(1, TWdpC2, CrossOffset, F32, CrossOffset),
    WDP(1, TWdpC2, ax, XY, slotOfs[kSlotA]),
    WDP(1, TWdpC2, aAng, F32, slotAng[kSlotA]),
    WDP(1, TWdpC2, DepthShift, F32, DepthShift),
    WDP(1, TWdpC2, dx, XY, slotOfs[kSlotD]),
    WDP(2, TWdpC3, dAng, F32, slotAng[kSlotD]),
    WDP(2, TWdpC3, bx, XY, slotOfs[kSlotB]),
    WDP(2, TWdpC3, bAng, F32, slotAng[kSlotB]),
    WDP(2, TWdpC3, sx, XY, slotOfs[kSlotS]),
    WDP(2, TWdpC3, sAng, F32, slotAng[kSlotS]),
    WDP(3, TWdpC4, cx, XY, slotOfs[kSlotC]),
    WDP(3, TWdpC4, cAng, F32, slotAng[kSlotC]),
    WDP(3, TWdpC4, flags[0], I16, textFlags[kSlotA]),
    WDP(3, TWdpC4, flags[1], I16, textFlags[kSlotD]),
    WDP(3, TWdpC4, flags[2], I16, textFlags[kSlotB]),
    WDP(3, TWdpC4, flags[3], I16, textFlags[kSlotS]),
    WDP(3, TWdpC4, flags[4], I16, textFlags[kSlotC]),
    WDP(3, TWdpC4, flags[5], I16, RecessKind),
    WDP(3, TWdpC4, PartDepth, F32, PartDepth),
    WDP(4, TWdpC5, PartCadid, I32, PartCadid),
    WDP(4, TWdpC5, StopCadid, I32, StopCadid),
    WDP(4, TWdpC5, FloorLevel, F32, FloorLevel),
    WDP(4, TWdpC5, extra[0], F32, extra[0]),
    WDP(4, TWdpC5, extra[1], F32, extra[1]),
    WDP(4, TWdpC5, extra[2], F32, extra[2]),
    WDP(4, TWdpC5, extra[3], F32, extra[3]),
};
#undef WDP

}  // namespace

void WallDimPartPack(const TWallDimPartData& p, TChunk* c) {
  // Leaves zeros in every byte the table does not name, including the link words of the second to
  // fifth chunks.
  std::memset(c, 0, sizeof(TChunk) * kWallDimPartChunks);
  entfields::PackFields<kWallDimPartFields>(reinterpret_cast<const uint8_t*>(&p), c);
  // Must come after PackFields: the table has an entry for link, which has just copied p.link into
  // this word. Set earlier, the nil would be overwritten.
  vxcodec::As<TWdpC1>(c[0]).link.set(kNilAddr);
}

void WallDimPartUnpack(const TChunk* c, TWallDimPartData& p) {
  // Members without a table entry read as 0. The link is not among them: it is taken from the
  // chunk, so a record packed with a zero link returns with nil.
  std::memset(&p, 0, sizeof p);
  entfields::UnpackFields<kWallDimPartFields>(reinterpret_cast<uint8_t*>(&p), c);
}
