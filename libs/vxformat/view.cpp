// The view codec and its layer-list blocks.
#include "libs/vxformat/view.h"

#include <cstring>

#include "libs/vxformat/entfields.h"

namespace {

// The stored fields, in file order; one list drives packing and reading.
#define VIEW(chunk, at, codec, member)                                                           \
  entfields::TEntField {                                                                         \
    uint8_t(chunk), uint8_t(at), entfields::TCodec::codec, 0, uint16_t(offsetof(TViewData, member)), \
        0, #member                                                                               \
  }
// Chunk numbers are zero-based here, one less than in the header's table. Each MatFull entry spans
// three chunks, so M1 takes indices 4 to 6 and M2 must start at 7. Low8 keeps one byte of the
// 16-bit kind.
constexpr entfields::TEntField kViewFields[] = {
    VIEW(0, offsetof(TViewC1, next), Addr, next),
    VIEW(0, offsetof(TViewC1, prev), Addr, prev),
    VIEW(0, offsetof(TViewC1, kind), Low8, kind),
    VIEW(0, offsetof(TViewC1, clipFlag), U8, clipFlag),
    VIEW(0, offsetof(TViewC1, zoomLevel), U8, zoomLevel),
    VIEW(0, offsetof(TViewC1, name), LStrPad8, name),
    VIEW(0, offsetof(TViewC1, flag1), U8, flag1),
    VIEW(0, offsetof(TViewC1, flag2), U8, flag2),
    VIEW(0, offsetof(TViewC1, flag3), U8, flag3),
    VIEW(1, offsetof(TViewC2, panX), F32, panX),
    VIEW(1, offsetof(TViewC2, panY), F32, panY),
    VIEW(1, offsetof(TViewC2, zoom), F32, storedZoom),
    VIEW(1, offsetof(TViewC2, viewDist), F32, viewDist),
    VIEW(1, offsetof(TViewC2, lyrFirstBlock), Addr, lyrFirstBlock),
    VIEW(1, offsetof(TViewC2, lyrLastBlock), Addr, lyrLastBlock),
    VIEW(1, offsetof(TViewC2, curLayer), Addr, curLayer),
    VIEW(2, offsetof(TChunkPair, a), Vec3, clipMin),  // pair chunks, flag bytes 0
    VIEW(2, offsetof(TChunkPair, b), Vec3, clipMax),
    VIEW(3, offsetof(TChunkPair, a), Vec3, eye),
    VIEW(3, offsetof(TChunkPair, b), Vec3, target),
    VIEW(4, 0, MatFull, M1),
    VIEW(7, 0, MatFull, M2),
};
#undef VIEW

// The layer-list block: the next block in the link word, then the previous
// block and the six layer places.
#define VLB(at, member)                                                                          \
  entfields::TEntField {                                                                         \
    0, uint8_t(at), entfields::TCodec::Addr, 0, uint16_t(offsetof(TViewLyrBlock, member)), 0, #member \
  }
// Eight addresses of 4 bytes fill the 32-byte chunk completely, the first of them in the link
// word.
constexpr entfields::TEntField kViewLyrFields[] = {
    VLB(offsetof(TViewLyrChunk, next), next), VLB(offsetof(TViewLyrChunk, prev), prev),
    VLB(8, lyr[0]),  VLB(12, lyr[1]), VLB(16, lyr[2]),
    VLB(20, lyr[3]), VLB(24, lyr[4]), VLB(28, lyr[5]),
};
#undef VLB
// Guards the literal offsets 8 to 28 in the table. With another slot count the build stops instead
// of leaving slots unstored.
static_assert(offsetof(TViewLyrChunk, lyr) == 8 && kViewLyrSlots == 6);

}  // namespace

void ViewPack(const TViewData& v, TChunk* c) {
  // The table skips the link words, the unused bytes and the flag bytes of the pair chunks, so
  // their zeros come from here. Links already present in c are lost; a caller that chains the
  // chunks has to write them after packing.
  std::memset(c, 0, sizeof(TChunk) * kViewChunks);
  entfields::PackFields<kViewFields>(reinterpret_cast<const uint8_t*>(&v), c);
}

void ViewUnpack(const TChunk* c, TViewData& v) {
  // Gives own, which is not stored, its 0:0 value and also clears the padding, so that records can
  // be compared bytewise.
  std::memset(&v, 0, sizeof v);
  entfields::UnpackFields<kViewFields>(reinterpret_cast<uint8_t*>(&v), c);
}

// Writes the next block's address into the link word, so setting a link on the chunk afterwards
// would cut or redirect the list.
void ViewLyrBlockPack(const TViewLyrBlock& b, TChunk& c) {
  entfields::PackFields<kViewLyrFields>(reinterpret_cast<const uint8_t*>(&b), &c);
}

// Needs no clearing first, as the table reaches every member; free slots come back nil as stored.
void ViewLyrBlockUnpack(const TChunk& c, TViewLyrBlock& b) {
  entfields::UnpackFields<kViewLyrFields>(reinterpret_cast<uint8_t*>(&b), &c);
}
