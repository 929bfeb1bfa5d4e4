#pragma once
// Little-endian access to the bytes of drawing, symbol and layer files.
//
// Every number in these files is little-endian, whatever the host. Records
// stored in files are packed structs built from the field types below: each
// holds the bytes as they are on file (alignment 1, no padding) and converts
// on access, so a record can be copied to and from a file image with memcpy
// or overlaid on a page buffer.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libs/vxformat/lgladdr.h"

// ---- Clearing records --------------------------------------------------------

// Zeroes n bytes through the C library's memset. For a record of a few
// hundred bytes (entity records are cleared by the hundred thousand in an
// import) the library's vector stores are several times faster than the
// string instruction the compiler puts in place of a memset of known size;
// the attribute keeps the size from being carried into the body.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((noipa))
#else
__attribute__((noinline))
#endif
inline void ClearBytes(void* p, size_t n) {
  std::memset(p, 0, n);
}

// ---- Loose access to a byte buffer -----------------------------------------

inline uint16_t GetLeU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t GetLeI16(const uint8_t* p) { return int16_t(GetLeU16(p)); }
inline uint32_t GetLeU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t GetLeI32(const uint8_t* p) { return int32_t(GetLeU32(p)); }
inline uint64_t GetLeU64(const uint8_t* p) {
  return uint64_t(GetLeU32(p)) | (uint64_t(GetLeU32(p + 4)) << 32);
}
inline float GetLeF32(const uint8_t* p) { return std::bit_cast<float>(GetLeU32(p)); }
inline double GetLeF64(const uint8_t* p) { return std::bit_cast<double>(GetLeU64(p)); }

inline void PutLeU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutLeI16(uint8_t* p, int16_t v) { PutLeU16(p, uint16_t(v)); }
inline void PutLeU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline void PutLeI32(uint8_t* p, int32_t v) { PutLeU32(p, uint32_t(v)); }
inline void PutLeU64(uint8_t* p, uint64_t v) {
  PutLeU32(p, uint32_t(v));
  PutLeU32(p + 4, uint32_t(v >> 32));
}
inline void PutLeF32(uint8_t* p, float v) { PutLeU32(p, std::bit_cast<uint32_t>(v)); }
inline void PutLeF64(uint8_t* p, double v) { PutLeU64(p, std::bit_cast<uint64_t>(v)); }

// An address on file: two int16, page first.
inline TLglAddr GetLeAddr(const uint8_t* p) { return TLglAddr{GetLeU16(p), GetLeU16(p + 2)}; }
inline void PutLeAddr(uint8_t* p, const TLglAddr& a) {
  PutLeU16(p, a.page);
  PutLeU16(p + 2, a.offset);
}

// ---- Field types of packed on-file records ---------------------------------

struct LeU16 {
  uint8_t b[2];
  uint16_t get() const { return GetLeU16(b); }
  void set(uint16_t v) { PutLeU16(b, v); }
};
struct LeI16 {
  uint8_t b[2];
  int16_t get() const { return GetLeI16(b); }
  void set(int16_t v) { PutLeI16(b, v); }
};
struct LeU32 {
  uint8_t b[4];
  uint32_t get() const { return GetLeU32(b); }
  void set(uint32_t v) { PutLeU32(b, v); }
};
struct LeI32 {
  uint8_t b[4];
  int32_t get() const { return GetLeI32(b); }
  void set(int32_t v) { PutLeI32(b, v); }
};
struct LeF32 {
  uint8_t b[4];
  float get() const { return GetLeF32(b); }
  void set(float v) { PutLeF32(b, v); }
};
struct LeF64 {
  uint8_t b[8];
  double get() const { return GetLeF64(b); }
  void set(double v) { PutLeF64(b, v); }
};
struct LeAddr {
  uint8_t b[4];
  TLglAddr get() const { return GetLeAddr(b); }
  void set(const TLglAddr& a) { PutLeAddr(b, a); }
};
// A point or vector of three float32 (x, y, z).
struct LeVec3 {
  LeF32 x, y, z;
};

static_assert(sizeof(LeU16) == 2 && alignof(LeU16) == 1);
static_assert(sizeof(LeI16) == 2 && alignof(LeI16) == 1);
static_assert(sizeof(LeU32) == 4 && alignof(LeU32) == 1);
static_assert(sizeof(LeI32) == 4 && alignof(LeI32) == 1);
static_assert(sizeof(LeF32) == 4 && alignof(LeF32) == 1);
static_assert(sizeof(LeF64) == 8 && alignof(LeF64) == 1);
static_assert(sizeof(LeAddr) == 4 && alignof(LeAddr) == 1);
static_assert(sizeof(LeVec3) == 12 && alignof(LeVec3) == 1);

// Fixed-width character field stored blank-padded (names of layers, fonts).
// Writes the characters of t (cut at n) and blanks after them.
inline void PutBlankPadded(uint8_t* p, int n, const char* t, int len) {
  int k = len < n ? len : n;
  if (k > 0) std::memcpy(p, t, size_t(k));
  for (int i = k; i < n; ++i) p[i] = ' ';
}
// Length of a blank-padded field without its trailing blanks (zero bytes
// count as padding too: older writers filled with them).
inline int BlankPaddedLen(const uint8_t* p, int n) {
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
  return n;
}
