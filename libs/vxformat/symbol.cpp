// The symbol definition codec.
#include "libs/vxformat/symbol.h"

#include <cstring>

#include "libs/vxformat/entfields.h"

// The stored fields, in file order; one list drives packing and reading.
#define SYM(chunk, C, f, codec, member)                                                          \
  entfields::TEntField {                                                                         \
    uint8_t(chunk), uint8_t(offsetof(C, f)), entfields::TCodec::codec, 0,                         \
        uint16_t(offsetof(TSymData, member)), 0, #member                                          \
  }
// Chunk numbers in this table count from 0, while the header's chart counts from 1. The name entry
// starts at index 3, byte 4, which is chunk 4. A field with no entry here, such as own, is neither
// written nor read.
constexpr entfields::TEntField kSymFields[] = {
    SYM(0, TSymC1, next, Addr, next),
    SYM(0, TSymC1, prev, Addr, prev),
    SYM(0, TSymC1, firstEnt, Addr, firstEnt),
    SYM(0, TSymC1, lastEnt, Addr, lastEnt),
    SYM(0, TSymC1, firstAtr, Addr, firstAtr),
    SYM(0, TSymC1, lastAtr, Addr, lastAtr),
    SYM(0, TSymC1, refFlag, U8, refFlag),
    SYM(0, TSymC1, refCount, I16, refCount),
    SYM(1, TSymC2, entCount, I32, entCount),
    SYM(1, TSymC2, serial, Low8, serial),
    SYM(2, TSymC3, min, Vec3, min),
    SYM(2, TSymC3, max, Vec3, max),
    // The name over chunks 4 to 6: length byte, then up to 63 characters.
    {3, 4, entfields::TCodec::LStrRun, 0, uint16_t(offsetof(TSymData, name)), kSymNameLen, "name"},
};
#undef SYM

// The array must hold kSymChunks chunks. All of it is cleared first, so link words set before the
// call are lost, and bytes no field covers, such as unused29, come out as zero.
void SymPack(const TSymData& s, TChunk* c) {
  std::memset(c, 0, sizeof(TChunk) * kSymChunks);
  entfields::PackFields<kSymFields>(reinterpret_cast<const uint8_t*>(&s), c);
}

// Clearing first gives own and any struct padding a fixed value; a caller that needs the record's
// address has to set own afterwards.
void SymUnpack(const TChunk* c, TSymData& s) {
  std::memset(&s, 0, sizeof s);
  entfields::UnpackFields<kSymFields>(reinterpret_cast<uint8_t*>(&s), c);
}
