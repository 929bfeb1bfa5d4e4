#pragma once
// Bits of flag words, 256-member word sets and the two small rectangle
// records. The logical-address tests (IsNil, SetNil, LglAddrEqual) live with
// TLglAddr in libs/vxformat/lgladdr.h.

#include <cstdint>

#include "libs/vxformat/lgladdr.h"

// ---- Flag words (bit n has the value 2^n) ---------------------------------
// A bit number outside 0..15 (0..31 for TestBit32) names no bit: the value is
// returned unchanged and the test is false.
uint16_t SetBit(uint16_t v, int n);
uint16_t ClearBit(uint16_t v, int n);
bool TestBit(uint16_t v, int n);
bool TestBit32(uint32_t v, int n);
// The number 0..15 of the single bit of the mask; -1 for more than one bit;
// 0 for the mask 0.
int16_t BitNumber(uint16_t mask);

// ---- Word sets: members 0..255, member n is bit n mod 16 of word n div 16 --
#pragma pack(push, 1)
struct TWordSet {
  uint16_t w[16];
};
#pragma pack(pop)
static_assert(sizeof(TWordSet) == 32, "a word set is sixteen 16-bit words");

bool WordSetHas(const TWordSet& set, int n);  // false outside 0..255
void WordSetAdd(TWordSet& set, int n);        // nothing outside 0..255
void WordSetClear(TWordSet& set);

// ---- Rectangle with position and size; covers x..x+width-1, y..y+height-1 --
struct TRect32 {
  int32_t x, y, width, height;
};

void RectClear(TRect32& r);
void RectSet(TRect32& r, int32_t x, int32_t y, int32_t width, int32_t height);
void RectCorners(const TRect32& r, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
bool RectContains(const TRect32& r, int32_t px, int32_t py);

// ---- Rectangle by two corners, both included --------------------------------
struct TRect16 {
  int16_t x1, y1, x2, y2;
};

// Sides of Rect16CutStrip.
enum : int16_t { kSideLeft = 0, kSideTop = 1, kSideRight = 2, kSideBottom = 3 };

void Rect16Shrink(const TRect16& src, int16_t left, int16_t top, int16_t right, int16_t bottom,
                  TRect16& dst);
void Rect16TopStrip(const TRect16& src, int16_t a, TRect16& dst);     // (x1, y1, x2, y1 + a)
void Rect16BottomStrip(const TRect16& src, int16_t a, TRect16& dst);  // (x1, y2 - a, x2, y2)
void Rect16LeftStrip(const TRect16& src, int16_t a, TRect16& dst);    // (x1, y1, x1 + a, y2)
void Rect16RightStrip(const TRect16& src, int16_t a, TRect16& dst);   // (x2 - a, y1, x2, y2)
// Cuts a strip a + 1 coordinates wide off one side of r (side 0 left, 1 top,
// 2 right, 3 bottom); r's edge moves inwards by a + 1. Other sides: nothing.
void Rect16CutStrip(TRect16& r, TRect16& strip, int16_t a, int16_t side);
// Grows r over the neighbour s when both share their y range (or x range)
// and lie apart along the other axis; otherwise r is unchanged.
void Rect16Merge(TRect16& r, const TRect16& s);
// True when r is not degenerate and x1 <= x <= x2, y1 <= y <= y2.
bool PtInRect16(int16_t x, int16_t y, const TRect16& r);

// ---- Bit packing and record clearers ------------------------------------------------

// In place: bit (i mod 8) of byte (i div 8) := byte i != 0, for i = 0..n-1.
void PackBoolsToBits(int32_t n, uint8_t* buffer);
// In place, from the end: byte i := bit (i mod 8) of byte (i div 8), as 1
// or 0 (swapped with invert), for i = 0..8 nBytes - 1.
void UnpackBitsToBools(int32_t nBytes, bool invert, uint8_t* buffer);
// Three or two consecutive 32-bit fields set to 0.
void ClearTriple(uint32_t rec[3]);
void ClearPair(uint32_t rec[2]);
