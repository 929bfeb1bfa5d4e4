#pragma once
// The attribute record: in-memory form (TAtrData) and codec.
//
// An attribute is a chain of entries (chunks). First entry:
//   OFFSET SIZE CONTENT
//    4     4    next attribute of the owner      8  4  previous attribute
//   12     1    value kind 0..8                 13  1  display flag (1: a
//                                                       display entry follows)
//   14     1    text colour (0 without display) 15  1  state (bit 0 hides)
//   16    12    name, blank-padded
//   28     4    value: kind 0 int16 (30-31 zero); kinds 1, 3, 4 float32;
//               kind 6 address; kind 7 database type (28) and article type (29)
// Following entries by kind:
//   2  entries 2-4: the 81 bytes of the string (length byte first), 28+28+25
//   5  entry 2: x, y, z
//   7  entry 2: table name (8, blank-padded) at 4, extension (3) at 12,
//      byte 15 unused, article name (16) at 16
//   8  entry 2: font (8, blank-padded); entries 3..: length byte and 27
//      characters, then 28 a entry
// Display entry (after the value entries, when the flag is set): position
// x y z at 4, size 16, angle 20, slant 24, aspect 28.
// Entries in all: 1 (kinds 0, 1, 3, 4, 6), 4 (kind 2), 2 (kinds 5, 7),
// (length + 1) div 28 + 3 (kind 8); one more with a display entry.
//
// Names are cut at 12 characters and stored blank-padded; reading gives the
// name without its trailing blanks. The database link's texts are held in
// memory wider than on file (extension 8 against 3, article name 80 against
// 16, both numbers 16-bit against a byte): storing keeps what fits.

#include <cstdint>

#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/page.h"
#include "libs/vxformat/vec3.h"

enum TAtrKind : int16_t {
  kAtrInt = 0,
  kAtrReal = 1,
  kAtrString = 2,
  kAtrDistance = 3,
  kAtrAngle = 4,
  kAtrPoint = 5,
  kAtrAddress = 6,
  kAtrDbLink = 7,
  kAtrDynString = 8,
};
constexpr int kAtrKindLast = 8;
constexpr int kAtrNameLen = 12;
constexpr int kAtrStrLen = 80;

struct TAtrDbLink {
  unsigned char dbName[9];   // short string, 8 (8 on file)
  unsigned char dbExt[9];    // short string, 8 (3 on file)
  int16_t dbType;            // one byte on file
  int16_t artType;           // one byte on file
  unsigned char artName[81]; // short string, 80 (16 on file)
};

struct TAtrData {
  int16_t kind;             // value kind 0..8
  unsigned char name[13];   // short string, 12
  TLglAddr own;             // the first entry (not stored)
  TLglAddr next, prev;      // neighbours of the owner's chain
  uint8_t visible;          // a display entry follows
  uint8_t state;            // bit 0 hides a visible attribute
  TVec3 positn;
  int16_t txtcolor;         // one byte stored, only with the display entry
  float txtsize, txtang, txtslant, txtaspect;
  union {
    int16_t ival;            // 0
    float rl;                // 1
    float Dis;               // 3
    float Ang;               // 4
    TVec3 Pnt;               // 5
    TLglAddr addr;           // 6
    TAtrDbLink db;           // 7
    struct {                 // 2 and 8
      unsigned char str[81]; // short string, 80; kind 2 keeps all 81 bytes as given
      unsigned char font[9]; // kind 8: short string, 8
    } s;
  };
};

// Entries the record takes on file; 0 for a kind outside 0..8.
int AtrEntryCount(const TAtrData& a);
constexpr int kAtrMaxEntries = 6;  // kind 8 with 80 characters and a display entry

// Zeroes AtrEntryCount(a) entries and fills them (links untouched, zero).
// False (nothing written) for a kind outside 0..8 or too small a capacity.
bool AtrPack(const TAtrData& a, TChunk* entries, int capacity);
// Reads the record from count entries of its chain (zeroed first; own stays
// 0:0). False for a kind outside 0..8 or fewer entries than it needs.
bool AtrUnpack(const TChunk* entries, int count, TAtrData& a);

// Sets the name from text (cut at 12 characters).
void AtrSetName(TAtrData& a, const char* text, int len);
