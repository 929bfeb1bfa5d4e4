#pragma once
// Logical address of a record in a drawing, symbol or layer file.
//
// On file: two little-endian 16-bit words, page first, then the byte offset
// inside the page (a multiple of 32 below 4096). As one 32-bit value the page
// is the low half. Written nil is 0xFFFF:0000.
//
// Three tests look at "no address", and each has its own job:
//   IsNil            the kernel's test: page 0xFFFF (any offset), or 0:0.
//   IsNilExact       the drawing-file library's test: exactly 0xFFFF:0 or 0:0.
//   LglAddrEndsChain a chunk link that ends its chain: page 0xFFFF or offset 0.
// They agree on everything a writer produces (0xFFFF:0 and 0:0). They differ
// only on damaged or foreign values, none of which can name a chunk: page
// 0xFFFF is past the last page (4095) and offset 0 is a page header.

#include <cstdint>

#pragma pack(push, 1)
struct TLglAddr {
  uint16_t page;
  uint16_t offset;
};
#pragma pack(pop)
static_assert(sizeof(TLglAddr) == 4, "TLglAddr is 4 bytes on file");

constexpr uint16_t kNilPage = 0xFFFF;
constexpr TLglAddr kNilAddr{kNilPage, 0};

// Nil when the page word is 0xFFFF (whatever the offset) or both words are 0.
inline bool IsNil(const TLglAddr& a) { return a.page == kNilPage || (a.page == 0 && a.offset == 0); }
inline void SetNil(TLglAddr& a) { a = kNilAddr; }
inline bool LglAddrEqual(const TLglAddr& a, const TLglAddr& b) {
  return a.page == b.page && a.offset == b.offset;
}
inline uint32_t LglAddrToU32(const TLglAddr& a) { return uint32_t(a.page) | (uint32_t(a.offset) << 16); }
inline TLglAddr LglAddrFromU32(uint32_t v) { return TLglAddr{uint16_t(v & 0xFFFF), uint16_t(v >> 16)}; }

// Packs a page number (low half) and a byte offset (high half).
inline TLglAddr MakeLglAddr(uint16_t page, uint16_t offset) { return TLglAddr{page, offset}; }

// Nil as the drawing-file library tests it: 0xFFFF:0 or 0:0 only.
inline bool IsNilExact(const TLglAddr& a) {
  return (a.page == kNilPage && a.offset == 0) || (a.page == 0 && a.offset == 0);
}

// A chunk's link ends the record's chain at page 0xFFFF or offset 0.
inline bool LglAddrEndsChain(const TLglAddr& a) { return a.page == kNilPage || a.offset == 0; }

// The address can be valid in a file of pageCount pages: page below the
// count, offset a multiple of 32 below 4096.
inline bool LglAddrInRange(const TLglAddr& a, int pageCount) {
  return a.page < pageCount && (a.offset & 31) == 0 && a.offset < 4096;
}

// Text form "%04x:%04x" (page, then offset), lower-case hexadecimal. The
// buffer takes 10 bytes (9 characters and the terminator); gives the buffer.
constexpr int kLglAddrTextSize = 10;
char* LglAddrText(const TLglAddr& a, char* buf);

// Reads the text form back: exactly four hexadecimal digits, a colon and four
// more (either case). False, with the address untouched, for anything else.
bool LglAddrParse(const char* text, TLglAddr& a);
