// Page header: chunk-use bitmap and new pages.
#include "libs/vxformat/page.h"

#include <bit>
#include <cstring>

bool PageChunkUsed(const TPageHeader& h, int c) {
  if (c < 0 || c >= kChunksPerPage) return false;
  return (h.bitmap[c >> 4].get() >> (c & 15)) & 1;
}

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

int PageBitmapCount(const TPageHeader& h) {
  int n = 0;
  for (int w = 0; w < kBitmapWords; ++w) {
    uint16_t v = h.bitmap[w].get();
    if (w == 0) v |= 1;
    n += std::popcount(v);
  }
  return n;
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
