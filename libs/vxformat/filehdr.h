#pragma once
// Page 0 of symbol and layer files: banners, versions and file headers.
//
//   OFFSET  SYMBOL FILE 3.00        SYMBOL FILE 5.00-6.00     LAYER FILE
//    0-31   page header, chunks     page header, chunks       page header,
//           0-6 in use (0x007F, 7)  0-7 in use (0x00FF, 8)    chunks 0-6 (0x007F, 7)
//   32-63   "Voxtrel symbol file.   "Voxtrel symbol file.     "Voxtrel layer file. ver "
//           ver 03.00." 0x1A        ver 05.00." 0x1A          + version + "." 0x1A 0
//   64-127  symbol-file header      64-95 reserved (zero),    64-223 layer-file header
//                                   96-159 symbol-file header
//   rest    zero                    zero                      zero
//
// Version text: at 57 in symbol files, at 56 in layer files (63 in drawings,
// page0.h). Symbol files above version 600 cannot be read. Bit 1 (value 2)
// of byte 63 of a layer file marks a shell-construction layer.
//
// Symbol-file header (TSymFileHeader, 64 bytes):
//    0 first entity    4 last entity    8 first file attribute
//   12 last file attr 16 first symbol  20 last symbol     (TLglAddr each)
//   24 int32 number of entities        28 4 flag bytes (carried)
//   32 min x, y, z    44 max x, y, z (float32)            56 8 flag bytes (carried)
//
// Layer-file header (TLyrFileHeader, 160 bytes): see the struct; lengths in
// internal units of 1/32 inch.

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/page.h"

#pragma pack(push, 1)
struct TSymFileHeader {
  LeAddr firstEntity;
  LeAddr lastEntity;
  LeAddr firstAttr;
  LeAddr lastAttr;
  LeAddr firstSymbol;
  LeAddr lastSymbol;
  LeI32 entityCount;
  uint8_t flags[4];
  LeVec3 min;
  LeVec3 max;
  uint8_t flags2[8];
};

struct TLyrFileHeader {
  char name[8];         // layer name, blank-padded
  LeI16 setting8;       // 8 when made
  LeI16 setting10;      // 24 when made
  LeI32 setting12;      // 0 when made
  uint8_t flags[4];     // 1, 1, 1, 1 when made
  LeVec3 point1;        // (0, 0, 0)
  LeVec3 point2;        // (1259.8425, 1259.8425, 0): 1 m
  LeVec3 point3;        // (6299.2124, 6299.2124, 0): 5 m
  LeVec3 point4;        // (125.98425, 125.98425, 0): 0.1 m
  LeVec3 extentsMin;    // fifth point: lower corner of the layer's extents
  LeVec3 extentsMax;    // sixth point: upper corner
  LeF32 value92;        // 0 when made
  LeVec3 point7;        // (0, 0, 0)
  LeAddr firstEntity;
  LeAddr lastEntity;
  LeAddr firstSymbol;
  LeAddr lastSymbol;
  LeAddr carried124;    // carried unchanged
  LeAddr firstAttr;
  LeAddr lastAttr;
  uint8_t flag136;
  uint8_t reserved[23];
};

struct TSymFilePage0V3 {
  TPageHeader header;
  char banner[32];
  TSymFileHeader file;
  uint8_t rest[kPageSize - 128];
};

struct TSymFilePage0V5 {
  TPageHeader header;
  char banner[32];
  uint8_t reserved[32];
  TSymFileHeader file;
  uint8_t rest[kPageSize - 160];
};

// Page 0 of a layer file: the extents lie in the chunk at byte 128 (from
// its second 32-bit word on), the first entity address in the fourth word
// of the chunk at byte 160.
struct LayerFileHeader {
  TPageHeader header;
  char banner[32];
  TLyrFileHeader file;
  uint8_t rest[kPageSize - 224];
};
#pragma pack(pop)

static_assert(sizeof(TSymFileHeader) == 64);
static_assert(offsetof(TSymFileHeader, lastEntity) == 4);
static_assert(offsetof(TSymFileHeader, firstAttr) == 8);
static_assert(offsetof(TSymFileHeader, lastAttr) == 12);
static_assert(offsetof(TSymFileHeader, firstSymbol) == 16);
static_assert(offsetof(TSymFileHeader, lastSymbol) == 20);
static_assert(offsetof(TSymFileHeader, entityCount) == 24);
static_assert(offsetof(TSymFileHeader, flags) == 28);
static_assert(offsetof(TSymFileHeader, min) == 32);
static_assert(offsetof(TSymFileHeader, max) == 44);
static_assert(offsetof(TSymFileHeader, flags2) == 56);

static_assert(sizeof(TLyrFileHeader) == 160);
static_assert(offsetof(TLyrFileHeader, setting8) == 8);
static_assert(offsetof(TLyrFileHeader, setting10) == 10);
static_assert(offsetof(TLyrFileHeader, setting12) == 12);
static_assert(offsetof(TLyrFileHeader, flags) == 16);
static_assert(offsetof(TLyrFileHeader, point1) == 20);
static_assert(offsetof(TLyrFileHeader, point2) == 32);
static_assert(offsetof(TLyrFileHeader, point3) == 44);
static_assert(offsetof(TLyrFileHeader, point4) == 56);
static_assert(offsetof(TLyrFileHeader, extentsMin) == 68);
static_assert(offsetof(TLyrFileHeader, extentsMax) == 80);
static_assert(offsetof(TLyrFileHeader, value92) == 92);
static_assert(offsetof(TLyrFileHeader, point7) == 96);
static_assert(offsetof(TLyrFileHeader, firstEntity) == 108);
static_assert(offsetof(TLyrFileHeader, lastEntity) == 112);
static_assert(offsetof(TLyrFileHeader, firstSymbol) == 116);
static_assert(offsetof(TLyrFileHeader, lastSymbol) == 120);
static_assert(offsetof(TLyrFileHeader, carried124) == 124);
static_assert(offsetof(TLyrFileHeader, firstAttr) == 128);
static_assert(offsetof(TLyrFileHeader, lastAttr) == 132);
static_assert(offsetof(TLyrFileHeader, flag136) == 136);
static_assert(offsetof(TLyrFileHeader, reserved) == 137);

static_assert(sizeof(TSymFilePage0V3) == kPageSize && sizeof(TSymFilePage0V5) == kPageSize &&
              sizeof(LayerFileHeader) == kPageSize);
static_assert(offsetof(TSymFilePage0V3, banner) == 32 && offsetof(TSymFilePage0V3, file) == 64);
static_assert(offsetof(TSymFilePage0V5, banner) == 32 && offsetof(TSymFilePage0V5, file) == 96);
static_assert(offsetof(LayerFileHeader, banner) == 32 && offsetof(LayerFileHeader, file) == 64);
// Extents in the chunk at 128 (from its second word), first entity in the
// fourth word of the chunk at 160.
static_assert(offsetof(LayerFileHeader, file) + offsetof(TLyrFileHeader, extentsMin) == 128 + 4);
static_assert(offsetof(LayerFileHeader, file) + offsetof(TLyrFileHeader, firstEntity) == 160 + 12);

constexpr int kSymVersionAt = 57;
constexpr int kLyrVersionAt = 56;
constexpr int kLyrShellFlagAt = 63;
constexpr uint8_t kLyrShellFlag = 2;
constexpr int kSymProgramVersion = 600;  // "06.00", what the program writes
constexpr int kLyrProgramVersion = 600;
constexpr char kSymBannerPrefix[] = "Voxtrel symbol file. ver ";
constexpr char kLyrBannerPrefix[] = "Voxtrel layer file. ver ";
static_assert(32 + sizeof kSymBannerPrefix - 1 == kSymVersionAt);
static_assert(32 + sizeof kLyrBannerPrefix - 1 == kLyrVersionAt);

// Where the symbol-file header lies for a version: 64 below 500, 96 from
// 500 to 600; -1 above 600 (or for a negative version).
int SymFileHeaderAt(int version);

// A new symbol file's page 0 for version 300 or 500..600 (the 5.00 layout):
// page header, banner, header with nil addresses, no entities and extents
// -200000..200000. False, writing nothing, for other versions.
bool SymFilePage0Init(uint8_t* page, int version);
// The version of a symbol file whose banner matches; -1 otherwise.
int SymFileBannerCheck(const uint8_t* page);
// The file header of a symbol file's page 0, by its version; nil for a
// version above 600.
TSymFileHeader* SymFileHeaderOf(uint8_t* page, int version);

// A new layer file's page 0 (version 0..9999, the program writes 600, the
// library 400 or 500): banner, header with the given name (cut to 8,
// blank-padded) and the values of a new layer file.
bool LyrFilePage0Init(uint8_t* page, const char* name, int nameLen, int version);
// The version of a layer file whose banner matches; -1 otherwise.
int LyrFileBannerCheck(const uint8_t* page);
inline TLyrFileHeader* LyrFileHeaderOf(uint8_t* page) {
  return &reinterpret_cast<LayerFileHeader*>(page)->file;
}
inline bool LyrFileShellFlag(const uint8_t* page) { return page[kLyrShellFlagAt] & kLyrShellFlag; }
void LyrFileSetShellFlag(uint8_t* page, bool on);
