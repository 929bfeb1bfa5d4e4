// The layer codec.
#include "libs/vxformat/layer.h"

#include <cstring>

#include "libs/vxformat/chunkview.h"
#include "libs/vxformat/entfields.h"

namespace {
using vxcodec::As;
}  // namespace

void LyrSetName(TLyrData& l, const char* text, int len) {
  PutBlankPadded(reinterpret_cast<uint8_t*>(l.name), kLyrNameLen, text, len < 0 ? 0 : len);
}

// The stored fields, in file order; one list drives packing and reading.
#define LYR(chunk, C, f, codec, member)                                                          \
  entfields::TEntField {                                                                         \
    uint8_t(chunk), uint8_t(offsetof(C, f)), entfields::TCodec::codec, 0,                         \
        uint16_t(offsetof(TLyrData, member)), 0, #member                                          \
  }
constexpr entfields::TEntField kLyrFields[] = {
    LYR(0, TLyrC1, next, Addr, next),
    LYR(0, TLyrC1, prev, Addr, prev),
    LYR(0, TLyrC1, owneratr, U8, owneratr),
    LYR(0, TLyrC1, lyrByte, U8, lyrByte),
    LYR(0, TLyrC1, num, I16, num),
    LYR(0, TLyrC1, cnt, I32, cnt),
    LYR(0, TLyrC1, Visible, I16, Visible),
    LYR(0, TLyrC1, color, I16, color),
    LYR(0, TLyrC1, firstEnt, Addr, firstEnt),
    LYR(0, TLyrC1, lastEnt, Addr, lastEnt),
    {1, uint8_t(offsetof(TLyrC2, name)), entfields::TCodec::Bytes, 0, uint16_t(offsetof(TLyrData, name)),
     kLyrNameLen, "name"},
    LYR(1, TLyrC2, gridorg, Vec3, gridorg),
    LYR(1, TLyrC2, firstAtr, Addr, firstAtr),
    LYR(2, TLyrC3, showx, XY, showdivs),  // z not stored: read as 0
    LYR(2, TLyrC3, shw1x, XY, shw1divs),
    LYR(2, TLyrC3, snapx, XY, snapdivs),
    LYR(2, TLyrC3, lastAtr, Addr, lastAtr),
    LYR(3, TLyrC4, snapgrid, I16, snapgrid),
    LYR(3, TLyrC4, lyrFlagB, I16, lyrFlagB),
    LYR(3, TLyrC4, lyrFlagC, I16, lyrFlagC),
    LYR(3, TLyrC4, lyrCount, I16, lyrCount),
    LYR(3, TLyrC4, lyrReal, F32, lyrReal),
    LYR(3, TLyrC4, onoff, I16, onoff),
    LYR(3, TLyrC4, group, I16, group),
    LYR(3, TLyrC4, min, Vec3, min),
    LYR(4, TLyrC5, maxx, F32, max.x),
    LYR(4, TLyrC5, maxy, F32, max.y),
    LYR(4, TLyrC5, refpnt, Vec3, refpnt),
    LYR(4, TLyrC5, maxz, F32, max.z),
    LYR(4, TLyrC5, lastindex, I32, lastindex),
};
#undef LYR

void LyrPack(const TLyrData& l, TChunk* c) {
  std::memset(c, 0, sizeof(TChunk) * kLyrChunks);
  entfields::PackFields<kLyrFields>(reinterpret_cast<const uint8_t*>(&l), c);
}

void LyrUnpackName(const TChunk& second, char* name) {
  std::memcpy(name, As<TLyrC2>(second).name, kLyrNameLen);
}

void LyrUnpack(const TChunk* c, TLyrData& l) {
  std::memset(&l, 0, sizeof l);
  entfields::UnpackFields<kLyrFields>(reinterpret_cast<uint8_t*>(&l), c);
}
