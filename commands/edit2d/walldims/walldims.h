#pragma once
// Wall dimensions (command 1123): the wall-dimension entities (kind 35) of
// walls, made from a pick on a wall, with the dimension line placed by hand
// over a collection of walls, recomputed from their walls, their texts moved
// and turned, dissolved into plain lines and texts; and the settings of the
// command with their menus.
//
// The settings are four system blocks of the drawing, version 1, each
// stored as its bytes (little-endian, every field at its natural alignment):
//   "ID@1"  72 bytes  TWallDimBlock1   direction, marks, extension lines, switches
//   "ID@2"  68 bytes  TWallDimBlock2   the eight name texts
//   "ID@3"  44 bytes  TWallDimBlock3   unit text, rows and their distances
//   "ID@20" 20 bytes  TWallDimBlock20  values handed to the entity as they are
// Texts are length-prefixed; switches are bytes, 255 on and 0 off.

#include <cstddef>
#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/database/records.h"

struct TWallDimBlock1 {
  float unusedA;           //  0: not read here
  float fixedAngle;        //  4: fixed dimension direction (radians), direction kind 2
  uint8_t reserved8[20];   //  8
  float unusedB, unusedC;  // 28, 32: not read here
  uint8_t reserved36[4];   // 36
  int16_t dirKind;         // 40: 0 vertical, 1 horizontal, 2 the fixed direction
  int16_t textMode;        // 42: 0 whenever the command starts
  int16_t markVariant;     // 44: 0 or 4, added to the mark kind
  int16_t extKind;         // 46: extension lines 0 or 2 (a stored 1 reads as 0)
  int16_t options;         // 48: bits 1..3 of the options menu, bit 0 the option switch
  uint8_t reserved50[10];  // 50
  int16_t unitColour;      // 60
  int16_t nameColour;      // 62
  uint8_t reserved64[2];   // 64
  int16_t extOptions;      // 66: further option bits, 96 whenever the command starts
  uint8_t extSwitch;       // 68: extension-line switch (with kind 2)
  uint8_t unitSwitch;      // 69: unit text shown
  uint8_t byHand;          // 70: the dimension line is placed by hand
  uint8_t parallel;        // 71: dimension parallel to the wall
};
static_assert(sizeof(TWallDimBlock1) == 72 && offsetof(TWallDimBlock1, dirKind) == 40 &&
              offsetof(TWallDimBlock1, unitColour) == 60 && offsetof(TWallDimBlock1, extOptions) == 66 &&
              offsetof(TWallDimBlock1, parallel) == 71);

struct TWallDimBlock2 {
  uint8_t names[7][8];  // 0..48: seven name texts of up to 7 characters
  uint8_t lastName[12]; // 56: the eighth, up to 11 characters
};
static_assert(sizeof(TWallDimBlock2) == 68 && offsetof(TWallDimBlock2, lastName) == 56);

struct TWallDimBlock3 {
  uint8_t reserved0[10];  //  0
  uint8_t unitText[9];    // 10: up to 8 characters
  uint8_t reserved19;     // 19
  uint8_t row[3];         // 20..22: rows 1 (openings), 2 (stretches), 3 (overall)
  uint8_t secondForm;     // 23
  uint8_t optionSwitch;   // 24
  uint8_t nameSwitch;     // 25
  uint8_t rowOption[5];   // 26..30
  uint8_t reserved31;     // 31
  float dist[3];          // 32, 36, 40: distances 1, 2, 3
};
static_assert(sizeof(TWallDimBlock3) == 44 && offsetof(TWallDimBlock3, row) == 20 &&
              offsetof(TWallDimBlock3, rowOption) == 26 && offsetof(TWallDimBlock3, dist) == 32);

struct TWallDimBlock20 {
  uint8_t flagA;        // 0: becomes the entity's align bit 7
  uint8_t flagB;        // 1: becomes the entity's option bit 4
  uint8_t bytes[2];     // 2, 3
  float gap;            // 4: the entity's extension gap
  float values[3];      // 8, 12, 16
};
static_assert(sizeof(TWallDimBlock20) == 20 && offsetof(TWallDimBlock20, gap) == 4);

struct TWallDimSettings {
  TWallDimBlock1 b1;
  TWallDimBlock2 b2;
  TWallDimBlock3 b3;
  TWallDimBlock20 b20;
};

constexpr uint8_t kWdOn = 255, kWdOff = 0;
inline bool WdOn(uint8_t v) { return v != 0; }

// The defaults of a drawing without the blocks (texts from the message
// file, distances five dimension text sizes).
void WallDimSettingsDefaults(TWallDimSettings& s);
// Blocks 1 to 3 (or their defaults), then block 20 (or its defaults).
void WallDimSettingsLoad(TWallDimSettings& s);
// Stores all four blocks; false when one could not be stored.
bool WallDimSettingsStore(const TWallDimSettings& s);

// Row switches: flipping row 1, 2 or 3 (index 0..2); row 1 stays on when
// rows 2 and 3 are both off.
void WallDimFlipRow(TWallDimSettings& s, int row);

// What the entity takes from the settings: the rows, the flag words, the
// extension lines, the colours, sizes and texts. lineDist is the distance
// of a line placed by hand (0: distance 1 of the settings); walls is the
// number of walls dimensioned together; fresh is false when an existing
// dimension is refilled (its bit 1 of the align word stays). Lengths are
// divided by the scale.
void WallDimFill(TEntRec& dim, const TWallDimSettings& s, float scale, float lineDist, int walls, bool fresh);

// One wall of a collection: its address, the parts that bound the range
// (nil for the wall's own end) with their CADIDs, the range along the wall,
// and the side (true: not the wall's left side).
struct TWallDimEntry {
  TLglAddr wall;
  TLglAddr first, last;
  int32_t firstCadid, lastCadid;
  float y0, y1;
  uint8_t side;
};
// The range of the wall around the picked point on the point's side: the
// whole wall, or, for a point within it, the stretch between the
// neighbouring junctions that meet that face (a corner's inner cut, a tee
// standing on it); an outer face runs from corner point to corner point.
// True when the range is not empty.
bool WallDimRange(const TEntRec& wall, const TVec3& point, TWallDimEntry& entry);

// The direction of a new dimension: the wall's own with the parallel
// switch, else by the direction kind (0 vertical, 1 horizontal, 2 fixed).
float WallDimDirection(const TWallDimSettings& s, const TEntRec& wall);
// The plan direction from a to b.
float WallDimPlanAngle(const TVec3& a, const TVec3& b);
// The wall may join a collection: it is not highlighted, and (when there is
// a direction already) its axis is not at a right angle to the direction
// within one degree.
bool WallDimWallFits(const TEntRec& wall, bool haveDirection, float direction);

// Sets the dimension's side, Normal and direction for a dimension line at
// `direction` (the wall's own direction for a parallel dimension).
void WallDimAxis(TEntRec& dim, uint8_t side, float direction, bool parallel);
// The signed distance of the dimension line through `linePoint` from the
// dimensioned side (arc walls: the radius at the point less the side's).
float WallDimLineDistance(const TEntRec& dim, const TVec3& linePoint);

// Dissolves every wall dimension of the scan into ordinary entities of the
// layer (WallDimExplode: linear dimensions on straight walls, arcs, lines
// and texts on arc walls), in one undo step, then draws the layer. The
// break key stops it between two dimensions. Gives the number dissolved.
int32_t WallDimExplodeAll(TEntScan& scan, const TLglAddr& layer);

int16_t CmdWallDim(uint8_t mode, void* state, void* arg);
void RegisterWallDimCommand();

// The text style form of text style 3, which the user interface installs
// (true when closed with OK, the style then stored); while none is
// installed, the text menu's style key answers "not available".
using TWallDimTextStyleForm = bool (*)();
void SetWallDimTextStyleForm(TWallDimTextStyleForm form);
