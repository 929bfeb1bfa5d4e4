#pragma once
// The user line types 5..204 in the definitions store.
//
// Each line type takes six consecutive 32-byte blocks, 20 types to a page,
// from page 3: type N (slot s = N - 5) lies at page 3 + s div 20, block
// 6 x (s mod 20) of that page. The built-in types 0..4 are not stored; the
// names of types 1..4 are messages 135, 137, 136 and 138.
//
// TLineTypeDef, 192 bytes:
//   OFFSET SIZE FIELD
//    0     2    Count    segments 0..20 (int16)
//    2     8    Name     blank-padded
//   10    80    X        20 float32: pen-down length, or above 50 a pen-up
//                        move of (value - 100) periods
//   90    80    Y        20 float32: sideways offsets in units of the spacing
//  170     4    Spacing  the line type's own spacing factor
//  174     2    Fit      1: whole repeats are fitted into each segment
//  176    16    spare
//
// The number of loaded types (kernel state LineTypeCount) is set by the
// line-type file loader; types above 4 + that count have no name.

#include <cstddef>
#include <cstdint>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/le.h"

constexpr int16_t kLineTypeFirstUser = 5;
constexpr int16_t kLineTypeLastUser = 204;
constexpr int16_t kLineTypeMaxUser = 200;
constexpr int kLineTypeMaxSegments = 20;
constexpr int16_t kLineTypeFirstPage = 3;
constexpr int kLineTypesPerPage = 20;
constexpr int kLineTypeBlocks = 6;

#pragma pack(push, 1)
struct TLineTypeDef {
  LeI16 Count;
  uint8_t Name[8];
  LeF32 X[kLineTypeMaxSegments];
  LeF32 Y[kLineTypeMaxSegments];
  LeF32 Spacing;
  LeI16 Fit;
  uint8_t spare[16];
};
#pragma pack(pop)
static_assert(sizeof(TLineTypeDef) == 32 * kLineTypeBlocks);
static_assert(offsetof(TLineTypeDef, Name) == 2 && offsetof(TLineTypeDef, X) == 10 &&
              offsetof(TLineTypeDef, Y) == 90 && offsetof(TLineTypeDef, Spacing) == 170 &&
              offsetof(TLineTypeDef, Fit) == 174);

// The store block number of line type n's first block (a number outside
// 5..204 gives type 5's).
int32_t LineTypeBlock(int16_t n);

// The stored definition of line type n (5..204; other numbers give type 5's
// record); `write` marks its page changed. False (def nil) without a store.
bool LineTypeGet(int16_t n, TLineTypeDef*& def, bool write);

// The spacing factor stored with types 5..204; 1.0 for other types and
// without a store.
float LineTypeDefSpacing(int16_t n);

// The name of type n as an 8-character blank-padded field (name gets 8
// characters): the fixed texts of types 1..4, the stored name of loaded
// user types, blanks otherwise.
void LineTypeName8(int16_t n, PStr name, int cap);

// Appends the name of type n to s: types 1..4 by messages 135, 137, 136 and
// 138, loaded user types by their stored name without trailing blanks,
// nothing for other numbers.
void AppendLineTypeName(PStr s, int cap, int16_t n);

// The line type after (dir > 0) or before (dir < 0) n among the built-in
// types 0..4 and the loaded user types, wrapping round at both ends.
int16_t LineTypeStep(int16_t n, int dir);
