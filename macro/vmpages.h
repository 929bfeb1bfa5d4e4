#pragma once
// The pages the macro machine holds on to while it runs: the page of its
// code, the page of its value stack, the page of the data it last read or
// wrote, and the page a block move last wrote.
//
// Machine memory stays the program file, paged through the page cache (see
// machine.h); nothing is copied out of it. What the machine keeps is which
// page of the file, in which cache slot, each of its accesses last went to.
// Before every access it checks that the slot still holds that page of the
// open program file (the page table says so; a page evicted, a file closed
// or reopened, another program loaded all fail the check) and that the slot
// still has the buffer it had, so a stale slot or buffer is never used.
// Only a miss goes to the page cache proper (VmPageGet): a page not held, a
// value straddling two pages, an address outside memory.
//
// The page cache marks a page recently used at each lookup. The held pages
// skip the lookup, so they are marked when taken, before every built-in
// (the only instructions that reach other page files) and at every break
// poll of the run loop: the pages other files bring in between those points
// push the machine's own pages out no sooner than before. A write through a
// held page marks its slot changed every time, so a page written back by a
// flush is written again after its next change.
//
// Inside the run loop the check is made once per held page and then
// trusted, until something that can call the page cache runs: a miss of any
// held page, a run error, a built-in or system variable, the break poll, the
// end of the run. Each of those clears the trust (VmHeldDoubt), before and
// after it. Nothing else reaches the page cache while the run loop's own
// instructions run, so a trusted page is still the one checked. Built-ins and
// everything outside the run loop check at every access.
//
// The machine's rule is one page-cache lookup per access (per opcode, per
// operand, per stack value) with nothing else kept. That lookup was most of
// the time a macro spent, so the machine keeps the held pages instead: what
// it reads and writes is still the cache's buffer of the page, the same
// bytes the lookup would have given, and the checks above stand in for the
// lookup.

#include <cstdint>
#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/database/pagestore.h"
#include "macro/machine.h"

// The fast paths below are small and run several times per instruction: they
// are always inlined.
#define VM_HOT inline __attribute__((always_inline))

struct TVmHeldPage {
  TPageFile* store = nullptr;  // program file it was taken from; nil: none held
  int32_t base = 0;            // machine address of the page's first data byte
  int16_t page = 0;
  int16_t slot = -1;           // cache slot that held it when taken
  uint8_t* buf = nullptr;      // that slot's buffer (used once the slot is found to hold it still)
  pagecache::Slot* s = nullptr;  // that slot
  // base while the page is trusted (checked since the page cache could last
  // have run), else kVmUntrusted, far below every 32-bit address.
  static constexpr int64_t kVmUntrusted = -(int64_t(1) << 40);
  int64_t sure = kVmUntrusted;
};

struct TVmHeldPages {
  TVmHeldPage code;   // instruction fetch
  TVmHeldPage stack;  // pushes and pops
  TVmHeldPage data;   // every other peek and poke
  TVmHeldPage moved;  // what a block move writes
};
extern TVmHeldPages VmHeld;

// Clears the trust in every held page (the page cache may run now).
inline void VmHeldDoubt() {
  constexpr int64_t u = TVmHeldPage::kVmUntrusted;
  VmHeld.code.sure = VmHeld.stack.sure = VmHeld.data.sure = VmHeld.moved.sure = u;
}

// The cache slot of a held page while it still holds that page of the open
// program file; nil when it is no longer held.
VM_HOT pagecache::Slot* VmHeldSlot(const TVmHeldPage& h) {
  const TKernelGlobals* g = KernelGlobals;
  if (!g || !h.store || h.store != g->VmMemStore || !g->VmMemOpen) return nullptr;
  if (h.store->pages[h.page].slot != h.slot || !h.store->pool) return nullptr;
  pagecache::Slot* s = &h.store->pool->slotTable[h.slot];
  return s == h.s && s->buf == h.buf ? s : nullptr;
}

// Where n bytes (1 <= n <= 4,064) at address lie in the held page's buffer,
// when they lie in that page and it is still held; nil otherwise. forWrite
// marks the page changed.
VM_HOT uint8_t* VmHeldAt(const TVmHeldPage& h, int32_t address, int n, bool forWrite) {
  const uint32_t off = uint32_t(address) - uint32_t(h.base);
  if (off > uint32_t(kVmPageData - n)) return nullptr;
  pagecache::Slot* s = VmHeldSlot(h);
  if (!s) return nullptr;
  if (forWrite) pagecache::MarkChanged(*s);
  // The buffer as taken, not as just read from the slot: the same pointer,
  // but the byte's address then does not wait for the checks.
  return h.buf + kVmPageHeader + off;
}

// The same inside the run loop: a page checked since the trust was last
// cleared is not checked again.
// (Against an untrusted page the first comparison fails for every address.)
VM_HOT uint8_t* VmHeldAtSure(TVmHeldPage& h, int32_t address, int n, bool forWrite) {
  uint64_t off = uint64_t(int64_t(address) - h.sure);
  if (off > uint64_t(kVmPageData - n)) {
    off = uint32_t(address) - uint32_t(h.base);
    if (off > uint64_t(kVmPageData - n) || !VmHeldSlot(h)) return nullptr;
    h.sure = h.base;
  }
  if (forWrite) pagecache::MarkChanged(*h.s);
  return h.buf + kVmPageHeader + off;
}

// VmPeek and VmPoke through a held page: the held page serves the access
// when it can; otherwise the page cache does, as VmPeek and VmPoke describe
// (same refusals and run errors), and the page it gives becomes the held one
// unless the value straddles two pages.
bool VmHeldCopy(TVmHeldPage& h, uint8_t* host, int32_t address, int count, bool write);

template <int N, bool kSure = false>
VM_HOT bool VmHeldPeek(TVmHeldPage& h, void* target, int32_t address) {
  if (const uint8_t* p = kSure ? VmHeldAtSure(h, address, N, false) : VmHeldAt(h, address, N, false)) {
    std::memcpy(target, p, N);
    return true;
  }
  return VmHeldCopy(h, static_cast<uint8_t*>(target), address, N, false);
}

template <int N, bool kSure = false>
VM_HOT bool VmHeldPoke(TVmHeldPage& h, const void* source, int32_t address) {
  if (uint8_t* p = kSure ? VmHeldAtSure(h, address, N, true) : VmHeldAt(h, address, N, true)) {
    std::memcpy(p, source, N);
    return true;
  }
  return VmHeldCopy(h, const_cast<uint8_t*>(static_cast<const uint8_t*>(source)), address, N, true);
}

// VmMemCopy of N bytes (at most 256): one piece, read whole through one
// held page, then written through the other.
template <int N, bool kSure = false>
VM_HOT void VmHeldMoveN(TVmHeldPage& from, TVmHeldPage& to, int32_t source, int32_t target) {
  if (KernelGlobals->VmRunState == kVmStopped) return;
  uint8_t piece[N];
  if (!VmHeldPeek<N, kSure>(from, piece, source)) return;
  VmHeldPoke<N, kSure>(to, piece, target);
}

// VmMemCopy with the source read through one held page and the target
// written through another.
void VmHeldMove(TVmHeldPage& from, TVmHeldPage& to, int32_t source, int32_t target, int32_t n);

// Marks the held pages that are still held recently used (the code page last).
void VmHeldTouch();

// ---- The value stack through the held stack page -------------------------------------
// The same checks, moves and refusals as VmPush and VmPop.

template <int N, bool kSure = false>
VM_HOT bool VmPushN(const void* source) {
  TKernelGlobals& g = *KernelGlobals;
  const int32_t top = g.VmStackTop;
  if (top >= g.VmStackLimit || top > kVmMemSize - N) {
    VmStackOverflow();
    return false;
  }
  if (!VmHeldPoke<N, kSure>(VmHeld.stack, source, top)) return false;
  g.VmStackTop = top + N;
  return true;
}

template <int N, bool kSure = false>
VM_HOT void VmPopN(void* target) {
  std::memset(target, 0, N);
  TKernelGlobals& g = *KernelGlobals;
  if (g.VmStackTop == g.VmStackBase) {
    VmStackUnderflow();
    return;
  }
  g.VmStackTop -= N;
  VmHeldPeek<N, kSure>(VmHeld.stack, target, g.VmStackTop);
}

inline uint16_t VmLe16(const uint8_t* b) { return uint16_t(b[0] | (b[1] << 8)); }
inline int32_t VmLe32(const uint8_t* b) {
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

template <bool kSure = false>
VM_HOT void VmPushWordFast(uint16_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  VmPushN<2, kSure>(b);
}
template <bool kSure = false>
VM_HOT uint16_t VmPopWordFast() {
  uint8_t b[2];
  VmPopN<2, kSure>(b);
  return VmLe16(b);
}
template <bool kSure = false>
VM_HOT void VmPushByteFast(uint8_t v) { VmPushN<1, kSure>(&v); }
template <bool kSure = false>
VM_HOT uint8_t VmPopByteFast() {
  uint8_t v;
  VmPopN<1, kSure>(&v);
  return v;
}
template <bool kSure = false>
VM_HOT void VmPushLongFast(int32_t v) {
  const uint32_t u = uint32_t(v);
  const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  VmPushN<4, kSure>(b);
}
template <bool kSure = false>
VM_HOT int32_t VmPopLongFast() {
  uint8_t b[4];
  VmPopN<4, kSure>(b);
  return VmLe32(b);
}
template <bool kSure = false>
VM_HOT void VmPushRealFast(float v) {
  int32_t bits;
  std::memcpy(&bits, &v, 4);
  VmPushLongFast<kSure>(bits);
}
template <bool kSure = false>
VM_HOT float VmPopRealFast() {
  const int32_t bits = VmPopLongFast<kSure>();
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
