// The macro machine's memory, value stack and run errors (see machine.h).
//
// What the machine holds
//  - Its registers, in the kernel globals (TKernelGlobals): VmPC, VmStackTop,
//    VmStackBase, VmStackLimit, VmFrame, VmRunState, VmLine, VmLineAux,
//    VmOpcode, VmMemOpen and VmMemStore, the open program file. Nothing else
//    about a run is kept elsewhere, so a run can stop for a kernel command
//    and go on where it stopped.
//  - Its memory: the program file's pages, in the drawing database's page
//    cache; code, static data and the value stack all live there.
//  - Four held pages (VmHeld, vmpages.h): for the code, the value stack, the
//    data the last peek or poke reached, and the target of block moves, the
//    page of the file and the cache slot and buffer each last went to.
//  - The run-error sink and the handles of the page files named in records
//    that macros hold (VmFileHandle).
//
// How pages are fetched
//  An access of n bytes at address A goes to page A div 4064 at byte
//  (A mod 4064) + 32. It is served from the held page of its kind when that
//  page is still held (VmHeldAt, VmHeldAtSure); otherwise the page cache
//  gives the page (VmPageGet: a lookup in the file's page table, a read on a
//  miss, an append past the file's end), and the page becomes the held one.
//  A value across a page end goes through the cache for both pages and is
//  never held. Inside the run loop the fast run (fastrun.cpp) copies the
//  held code, stack and data pages' buffers into registers when it starts
//  and takes only what lies in them whole; anything else is the checked
//  step's, which fetches as above.
//
// The cached pointers: a held page's slot, buffer and base, and the fast
// run's copies of them, are pointers into the page cache that the cache
// itself does not know of. They stay right because
//  - a held page is used only after VmHeldSlot found that its slot still
//    holds that page of the open program file with the same buffer (the page
//    table's entry, the slot's owner and buffer are compared), or while it is
//    trusted: checked since the page cache could last have run;
//  - the trust is cleared (VmHeldDoubt) before and after everything that can
//    run the page cache: a miss, a run error, a built-in, a system variable,
//    the break poll, the end of a run, a step called on its own;
//  - the fast run calls nothing that reaches the page cache, so the pages it
//    took stay in their slots until it stops; it marks the slots it wrote
//    changed before it stops, before anything can look at the marks;
//  - closing the program file, loading another or evicting a page changes
//    the page table or the slot, which the next check sees.
//
// Invariants
//  1. Machine memory is the open program file (VmMemStore) and nothing else:
//     address A is byte (A mod 4064) + 32 of page A div 4064, reached through
//     the page cache's buffer of that page. No copy of a page is kept apart
//     from the cache, so what a peek reads is what the file will hold.
//  2. No access leaves the machine's addresses: 0 <= A and A + n <= 4,161,536
//     for every n-byte access (VmInMemory), checked before any buffer is
//     touched; a refused access is run error 82 and never reaches host
//     memory, a refused read gives zeros.
//  3. A value across a page end is split in two at the page end and goes
//     through the cache for both pages; it is never served by a held page.
//  4. A page at or past the file's page count is appended whole before it is
//     used (VmPageGet), so the file stays a whole number of pages.
//  5. A held page (vmpages.h) is used only while its slot still holds that
//     page of the open program file with the buffer it had when it was taken
//     (VmHeldSlot). Everything that may run the page cache -- a miss, a run
//     error, a built-in, the break poll -- clears the trust first
//     (VmHeldDoubt); a write through a held page marks its slot changed.
//  6. VmStackBase <= VmStackTop <= VmStackLimit <= 4,161,536. A push that
//     would pass the limit or the end of memory is a stack overflow (76) and
//     writes nothing; a pop at the base is an underflow (77) and gives zeros.
//  7. One run error per run: the first one stops the machine (VmRunState 3)
//     and is shown with the source line; errors that follow from it are not
//     shown.
//
// Run states (VmRunState) and what moves the machine between them:
//   any          --VmRunLoop starts (memory open)-->  running (0)
//   any          --VmRunLoop starts without memory-->  stopped (3)
//   running      --the halt instruction-->  halted (1)
//   running      --a built-in that queues keys for the kernel-->  keys queued (2)
//   running      --VmRunError, the stop instruction, a return to 0-->  stopped
//   any          --VmReset-->  halted, memory closed
// VmSetEntry and VmSetStackBase set the registers of the next run and leave
// the state as it is.
#include "macro/machine.h"

#include <cstring>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/entscan.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/drawing.h"
#include "macro/vmpages.h"

namespace {

TKernelGlobals& G() { return *KernelGlobals; }

bool InMemory(int32_t address, int count) { return VmInMemory(address, count); }

IVmErrorSink* g_sink = nullptr;


// Refuses an access outside the machine's addresses.
bool CheckRange(int32_t address, int count) {
  if (InMemory(address, count)) return true;
  VmRunError(kVmErrBadCode);
  return false;
}

template <bool kWrite>
bool Access(uint8_t* host, int32_t address, int count) {
  if (count <= 0) return true;
  if (!KernelGlobals || !G().VmMemOpen || !G().VmMemStore) return false;
  if (!CheckRange(address, count)) return false;
  TPageFile* store = G().VmMemStore;
  int32_t page = address / kVmPageData;
  int offset = int(address % kVmPageData) + kVmPageHeader;
  bool failed = false;
  uint8_t* buf = VmPageGet(store, page, failed, kWrite);
  if (!buf) return false;
  int first = count;
  if (offset + count > kPageSize) first = kPageSize - offset;
  if (kWrite) std::memcpy(buf + offset, host, size_t(first));
  else std::memcpy(host, buf + offset, size_t(first));
  if (first == count) return true;
  buf = VmPageGet(store, page + 1, failed, kWrite);
  if (!buf) return false;
  if (kWrite) std::memcpy(buf + kVmPageHeader, host + first, size_t(count - first));
  else std::memcpy(host + first, buf + kVmPageHeader, size_t(count - first));
  return true;
}

// Takes page `page` of the open program file into the held page (it is in
// the cache now: VmPageGet has just given its buffer).
void Hold(TVmHeldPage& h, TPageFile* store, int32_t page) {
  h.store = nullptr;
  h.sure = TVmHeldPage::kVmUntrusted;
  const int16_t slot = store->pages[page].slot;
  if (slot < 0 || !store->pool) return;
  h.base = page * kVmPageData;
  h.page = int16_t(page);
  h.slot = slot;
  h.s = &store->pool->slotTable[slot];
  h.buf = h.s->buf;
  h.store = store;
}

void Touch(const TVmHeldPage& h) {
  if (!VmHeldSlot(h)) return;
  pagecache::Pool& pool = *h.store->pool;
  if (pool.mru != h.slot) pagecache::TouchSlot(pool, h.slot);
}

}  // namespace

bool VmInMemory(int32_t address, int count) {
  return address >= 0 && count >= 0 && count <= kVmPageData && address <= kVmMemSize - count;
}

// ---- Memory -----------------------------------------------------------------------

uint8_t* VmPageGet(TPageFile* store, int32_t page, bool& failed, bool forWrite) {
  failed = false;
  if (!store || !store->isOpen || page < 0 || page >= kVmMemPages) {
    failed = true;
    return nullptr;
  }
  uint8_t* buf = nullptr;
  if (page >= store->pageCount) {
    if (!PageAppend(store, int16_t(page), buf)) {
      failed = true;
      return nullptr;
    }
    return buf;
  }
  if (!PageFetch(store, int16_t(page), buf, forWrite)) return nullptr;
  return buf;
}

// ---- Held pages (vmpages.h) -----------------------------------------------------------

TVmHeldPages VmHeld;

bool VmHeldCopy(TVmHeldPage& h, uint8_t* host, int32_t address, int count, bool write) {
  if (count <= 0) return true;
  if (count <= kVmPageData)
    if (uint8_t* p = VmHeldAt(h, address, count, write)) {
      if (write) std::memcpy(p, host, size_t(count));
      else std::memcpy(host, p, size_t(count));
      return true;
    }
  VmHeldDoubt();  // the page cache may run now
  if (!KernelGlobals || !G().VmMemOpen || !G().VmMemStore) return false;
  if (!CheckRange(address, count)) return false;
  const int32_t page = address / kVmPageData;
  const int offset = int(address % kVmPageData) + kVmPageHeader;
  // A value across a page end: both pages through the cache, none held.
  if (offset + count > kPageSize)
    return write ? Access<true>(host, address, count) : Access<false>(host, address, count);
  TPageFile* store = G().VmMemStore;
  bool failed = false;
  uint8_t* buf = VmPageGet(store, page, failed, write);
  if (!buf) return false;
  if (write) std::memcpy(buf + offset, host, size_t(count));
  else std::memcpy(host, buf + offset, size_t(count));
  Hold(h, store, page);
  return true;
}

void VmHeldMove(TVmHeldPage& from, TVmHeldPage& to, int32_t source, int32_t target, int32_t n) {
  uint8_t piece[256];
  while (n > 0 && !VmStopped()) {
    int k = n > 256 ? 256 : int(n);
    if (!VmHeldCopy(from, piece, source, k, false)) return;
    if (!VmHeldCopy(to, piece, target, k, true)) return;
    source += k;
    target += k;
    n -= k;
  }
}

void VmHeldTouch() {
  Touch(VmHeld.moved);
  Touch(VmHeld.data);
  Touch(VmHeld.stack);
  Touch(VmHeld.code);
}

bool VmPoke(const void* source, int32_t address, int count) {
  return VmHeldCopy(VmHeld.data, const_cast<uint8_t*>(static_cast<const uint8_t*>(source)), address, count, true);
}

bool VmPeek(void* target, int32_t address, int count) {
  return VmHeldCopy(VmHeld.data, static_cast<uint8_t*>(target), address, count, false);
}

void VmPeekStr(int32_t address, PStr target, int cap) {
  if (cap > 255) cap = 255;
  if (cap < 0) cap = 0;
  uint8_t n = VmPeekByte(address);
  if (n > cap) n = uint8_t(cap);
  // Characters that cannot be read come back as zeros.
  std::memset(target + 1, 0, n);
  VmPeek(target + 1, address + 1, n);
  target[0] = n;
}

void VmPokeStr(int32_t address, PCStr s, int) { VmPoke(s, address, s[0] + 1); }

uint8_t VmPeekByte(int32_t address) {
  uint8_t v = 0;
  VmPeek(&v, address, 1);
  return v;
}
void VmPokeByte(int32_t address, uint8_t v) { VmPoke(&v, address, 1); }

uint16_t VmPeekWord(int32_t address) {
  uint8_t b[2] = {};
  VmPeek(b, address, 2);
  return uint16_t(b[0] | (b[1] << 8));
}
int16_t VmPeekInt(int32_t address) { return int16_t(VmPeekWord(address)); }
void VmPokeWord(int32_t address, uint16_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  VmPoke(b, address, 2);
}

int32_t VmPeekLong(int32_t address) {
  uint8_t b[4] = {};
  VmPeek(b, address, 4);
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}
void VmPokeLong(int32_t address, int32_t v) {
  uint32_t u = uint32_t(v);
  uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  VmPoke(b, address, 4);
}

float VmPeekReal(int32_t address) {
  int32_t bits = VmPeekLong(address);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
void VmPokeReal(int32_t address, float v) {
  int32_t bits;
  std::memcpy(&bits, &v, 4);
  VmPokeLong(address, bits);
}

TVec3 VmPeekPoint(int32_t address) {
  return TVec3{VmPeekReal(address), VmPeekReal(address + 4), VmPeekReal(address + 8)};
}
void VmPokePoint(int32_t address, const TVec3& p) {
  VmPokeReal(address, p.x);
  VmPokeReal(address + 4, p.y);
  VmPokeReal(address + 8, p.z);
}

TMat4 VmPeekMatrix(int32_t address) {
  TMat4 m{};
  for (int i = 0; i < 16; ++i) m.m[i] = VmPeekReal(address + 4 * i);
  return m;
}
void VmPokeMatrix(int32_t address, const TMat4& m) {
  for (int i = 0; i < 16; ++i) VmPokeReal(address + 4 * i, m.m[i]);
}

void VmPeekPolygon(int32_t address, TVec3 (&poly)[36]) {
  for (int i = 0; i < 36; ++i) poly[i] = VmPeekPoint(address + 12 * i);
}
void VmPokePolygon(int32_t address, const TVec3 (&poly)[36]) {
  for (int i = 0; i < 36; ++i) VmPokePoint(address + 12 * i, poly[i]);
}

void VmMemCopy(int32_t from, int32_t to, int32_t n) { VmHeldMove(VmHeld.data, VmHeld.moved, from, to, n); }

// ---- Value stack ------------------------------------------------------------------

bool VmCanPush() {
  if (G().VmStackTop < G().VmStackLimit) return true;
  VmStackOverflow();
  return false;
}

bool VmCanPop() {
  if (G().VmStackTop != G().VmStackBase) return true;
  VmStackUnderflow();
  return false;
}

int VmPush(const void* source, int count) {
  if (!VmCanPush()) return 0;
  // A stack that would run past the end of the memory overflows as well.
  if (G().VmStackTop > kVmMemSize - count) {
    VmStackOverflow();
    return 0;
  }
  if (!VmHeldCopy(VmHeld.stack, const_cast<uint8_t*>(static_cast<const uint8_t*>(source)), G().VmStackTop, count,
                  true))
    return 0;
  G().VmStackTop += count;
  return count;
}

void VmPop(void* target, int count) {
  std::memset(target, 0, size_t(count > 0 ? count : 0));
  if (!VmCanPop()) return;
  G().VmStackTop -= count;
  VmHeldCopy(VmHeld.stack, static_cast<uint8_t*>(target), G().VmStackTop, count, false);
}

void VmPushByte(uint8_t v) { VmPushByteFast(v); }
uint8_t VmPopByte() { return VmPopByteFast(); }
void VmPushBool(bool v) { VmPushByte(v ? 1 : 0); }
bool VmPopBool() { return (VmPopByte() & 1) != 0; }

void VmPushWord(uint16_t v) { VmPushWordFast(v); }
uint16_t VmPopWord() { return VmPopWordFast(); }
int16_t VmPopInt16() { return int16_t(VmPopWord()); }

void VmPushLong(int32_t v) { VmPushLongFast(v); }
int32_t VmPopLong() { return VmPopLongFast(); }

void VmPushReal(float v) { VmPushRealFast(v); }
float VmPopReal() { return VmPopRealFast(); }

void VmPushPoint(const TVec3& p) {
  uint8_t b[12];
  std::memcpy(b, &p, 12);
  VmPush(b, 12);
}
TVec3 VmPopPoint() {
  TVec3 p{};
  VmPop(&p, 12);
  return p;
}

void VmPushIsTwo(uint8_t status) { VmPushWord(status == 2 ? 1 : 0); }

int32_t VmPopStrRef(int16_t* capacity) {
  int32_t address = VmPopLong();
  int16_t first = VmPopInt16();
  int16_t second = VmPopInt16();
  if (capacity) {
    int c = int(second) - int(first);
    *capacity = int16_t(c < 0 ? 0 : c > 255 ? 255 : c);
  }
  return address;
}

int32_t VmPopStr(PStr s, int cap) {
  int32_t address = VmPopStrRef(nullptr);
  s[0] = 0;
  if (!VmStopped()) VmPeekStr(address, s, cap);
  return address;
}

int32_t VmPopStrAddr(PStr s, int cap) {
  int32_t address = VmPopLong();
  s[0] = 0;
  if (!VmStopped()) VmPeekStr(address, s, cap);
  return address;
}

// ---- Registers and errors ---------------------------------------------------------

void VmSetEntry(int32_t address) {
  G().VmPC = address;
  G().VmLine = 0;
  G().VmLineAux = 0;
}

void VmSetStackBase(int32_t address) {
  G().VmStackBase = address;
  G().VmStackTop = address;
  G().VmStackLimit = kVmMemSize;
}

void VmReset() {
  G().VmMemOpen = 0;
  G().EscModeWord = 0;
  G().VmStackTop = kVmMemSize;
  G().VmFrame = 0;
  G().VmRunState = kVmHalted;
  G().VmBreakPending = 0;
  for (auto& row : G().MacroValues)
    for (int32_t& v : row) v = -1;
}

bool VmStopped() { return KernelGlobals && G().VmRunState == kVmStopped; }

namespace {

void Report(int16_t n, PCStr detail) {
  // One error per step: the first one says what went wrong, what follows
  // from it is not shown again.
  if (VmStopped()) return;
  // Showing it and waiting for the key may bring other pages in.
  VmHeldDoubt();
  G().VmRunState = kVmStopped;
  Str255 text;
  MsgSet(text, 255, n);
  std::string s = text.str();
  if (detail && detail[0]) s += std::string(reinterpret_cast<const char*>(detail + 1), detail[0]);
  s += ' ';
  s += std::to_string(G().VmLine);
  Str255 out(s);
  if (g_sink) g_sink->RunError(n, out);
  else {
    ShowInfoText(out);
    WaitForKeyWithMsg(1);
  }
  VmHeldDoubt();
}

}  // namespace

void VmRunError(int16_t n) { Report(n, nullptr); }
void VmRunErrorText(int16_t n, PCStr detail) { Report(n, detail); }

void VmSetErrorSink(IVmErrorSink* sink) { g_sink = sink; }

#include "macro/vmhooks.h"

TVmHooks& VmHooks() {
  static TVmHooks hooks;
  return hooks;
}
