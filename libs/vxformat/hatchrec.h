#pragma once
// Hatch records, stored on the bounding entity as string attributes (kind
// 2): the value's length byte is the record size, the record's bytes follow.
//
// THatch, 36 bytes:
//   OFFSET SIZE FIELD         DEFAULT
//    0     9    Pattern       "Undefine" (short string, 8)
//    9     1    pad
//   10     2    HatchKind     4 (int16, 1..4)
//   12     4    Rotation      0 (radians)
//   16    12    Origin        (0, 0, 0)
//   28     4    Scale         1
//   32     1    ShowBoundary  1
//   33     1    pad
//   34     2    Colour        0 (0: the bounding entity's colour)
// THatchLine, 60 bytes:
//    0 LineAngle  4 LineOrigin (TVec3)  16 LineOffset (TVec3)
//   28 DashCount (int16, 0..6; other values count as 0)
//   30 Dashes (6 x float32)  54 PenDown (6 bytes, 1 drawn, 0 gap)

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/attribute.h"
#include "libs/vxformat/le.h"

#pragma pack(push, 1)
struct THatch {
  uint8_t Pattern[9];
  uint8_t pad9;
  LeI16 HatchKind;
  LeF32 Rotation;
  LeVec3 Origin;
  LeF32 Scale;
  uint8_t ShowBoundary;
  uint8_t pad33;
  LeI16 Colour;
};
struct THatchLine {
  LeF32 LineAngle;
  LeVec3 LineOrigin;
  LeVec3 LineOffset;
  LeI16 DashCount;
  LeF32 Dashes[6];
  uint8_t PenDown[6];
};
#pragma pack(pop)
static_assert(sizeof(THatch) == 36 && offsetof(THatch, HatchKind) == 10 &&
              offsetof(THatch, Rotation) == 12 && offsetof(THatch, Origin) == 16 &&
              offsetof(THatch, Scale) == 28 && offsetof(THatch, ShowBoundary) == 32 &&
              offsetof(THatch, Colour) == 34);
static_assert(sizeof(THatchLine) == 60 && offsetof(THatchLine, LineOrigin) == 4 &&
              offsetof(THatchLine, LineOffset) == 16 && offsetof(THatchLine, DashCount) == 28 &&
              offsetof(THatchLine, Dashes) == 30 && offsetof(THatchLine, PenDown) == 54);

constexpr int kHatchMaxDashes = 6;

// The defaults of the table; the pad bytes are left as they are.
void HatchInit(THatch& h);
// HatchInit, then the attribute's value bytes over it (at most 36).
void HatchFromAttr(const TAtrData& a, THatch& h);
// The attribute's 60 value bytes (missing ones zero); a dash count outside
// 0..6 becomes 0.
void HatchLineFromAttr(const TAtrData& a, THatchLine& l);
// The record as the attribute's value (length byte = record size). With
// clear the attribute is first emptied as a string attribute. The name is
// the caller's (the hatch and hatch-line attribute names are message texts),
// cut at 12 characters.
void HatchToAttr(TAtrData& a, const THatch& h, bool clear, const char* name, int nameLen);
// As HatchToAttr; a dash count outside 0..6 becomes 0, in l as well.
void HatchLineToAttr(TAtrData& a, THatchLine& l, bool clear, const char* name, int nameLen);
