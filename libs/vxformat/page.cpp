// Page header: chunk-use bitmap and new pages.
#include "libs/vxformat/page.h"

#include <bit>
#include <cstring>

bool PageMarkChunk(TPageHeader& h, int c, bool used) {
  if (c <= 0 || c >= kChunksPerPage) return false;
  uint16_t w = h.bitmap[c >> 4].get();
  uint16_t bit = uint16_t(1u << (c & 15));
  if (bool(w & bit) == used) return false;
  h.bitmap[c >> 4].set(used ? uint16_t(w | bit) : uint16_t(w & ~bit));
  h.inUse.set(int16_t(h.inUse.get() + (used ? 1 : -1)));
  return true;
}

int PageFirstFreeChunk(const TPageHeader& h) {
  for (int w = 0; w < kBitmapWords; ++w) {
    uint16_t v = h.bitmap[w].get();
    if (w == 0) v |= 1;  // the header's place is never free
    if (v != 0xFFFF) return w * 16 + std::countr_one(v);
  }
  return -1;
}

namespace {
// Set bits of a 64-bit word without a call into the runtime (the build does
// not assume a popcount instruction).
int Bits64(uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return int((v * 0x0101010101010101ull) >> 56);
}
}  // namespace

int PageBitmapCount(const TPageHeader& h) {
  // The count of set bits does not depend on the words' byte order.
  static_assert(sizeof h.bitmap == 16);
  uint64_t w[2];
  std::memcpy(w, h.bitmap, sizeof w);
  uint8_t first;
  std::memcpy(&first, h.bitmap, 1);
  // Bit 0 of word 0 (the header's place) always counts; it is bit 0 of byte 0.
  return Bits64(w[0]) + Bits64(w[1]) + ((first & 1) ? 0 : 1);
}

namespace {

void HeaderInit(TPageHeader& h, int pageNo, uint16_t word0, int16_t inUse) {
  std::memset(&h, 0, sizeof h);
  h.bitmap[0].set(word0);
  h.carried16.set(0);
  h.carried20 = 1;
  h.carried21 = 0;
  h.pageNo.set(int16_t(pageNo));
  h.inUse.set(inUse);
  h.carried26.set(kNilAddr);
  h.carried30.set(0);
}

}  // namespace

void PageHeaderInitNew(TPageHeader& h, int pageNo) { HeaderInit(h, pageNo, 3, 2); }

void PageHeaderInitBlank(TPageHeader& h, int pageNo) { HeaderInit(h, pageNo, 1, 1); }

void PageImageNew(uint8_t* page, int pageNo) {
  std::memset(page, 0, kPageSize);
  PageHeaderInitNew(*PageHeaderOf(page), pageNo);
}
