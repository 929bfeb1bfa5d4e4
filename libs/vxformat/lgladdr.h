#pragma once
// Logical address of a record in a drawing, symbol or layer file.
//
// On file: two little-endian 16-bit words, page first, then the byte offset
// inside the page (a multiple of 32 below 4096). As one 32-bit value the page
// is the low half. Written nil is 0xFFFF:0000.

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
