// The definitions store: the kernel's scratch page file of user line types
// and loaded vector fonts, and its blocks by running number.
#include "kernel/database/defstore.h"

#include "kernel/base/globals.h"

bool DefStoreCreate(PCStr path) {
  if (!KernelGlobals) return false;
  DefStoreClose();
  if (PageCacheCreate() <= 0) return false;
  TPageFile* f = nullptr;
  if (!PageFileAlloc(f)) return false;
  if (!PageFileCreate(path, f)) {
    PageFileFree(f);
    return false;
  }
  // Line types and fonts are loaded into it at every open: no change of
  // the drawing.
  f->scratch = 1;
  uint8_t* page = nullptr;
  if (!PageAppend(f, kDefStoreReservedPages, page)) {
    PageFileClose(f, true);
    PageFileFree(f);
    return false;
  }
  KernelGlobals->DefStore = f;
  KernelGlobals->DefStoreNextPage = kDefStoreReservedPages + 1;
  return true;
}

void DefStoreClose() {
  if (!KernelGlobals || !KernelGlobals->DefStore) return;
  TPageFile* f = KernelGlobals->DefStore;
  PageFileClose(f, true);
  PageFileFree(f);
  KernelGlobals->DefStore = nullptr;
  KernelGlobals->DefStoreNextPage = 0;
}

bool DefBlockPtr(int32_t n, uint8_t*& ptr, bool write) {
  ptr = nullptr;
  if (!KernelGlobals || !KernelGlobals->DefStore || n < 0) return false;
  TPageFile* f = KernelGlobals->DefStore;
  int32_t page = n / kDefBlocksPerPage;
  if (page >= f->pageCount) return false;
  uint8_t* buf = nullptr;
  if (!PageFetch(f, int16_t(page), buf, write)) return false;
  ptr = buf + 32 + 32 * (n % kDefBlocksPerPage);
  return true;
}
