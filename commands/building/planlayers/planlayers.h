#pragma once
// The plan of a storey from its construction: the walls, polylines and other
// entities of a zone's construction layer ("CON") as flat copies on four
// target layers: wall lines in the cut (PL2), other lines (PLA), hatches,
// fills and hatched wall pieces (PLH) and construction-layer lines (PLS).
// The targets are the zone's layers of those groups, four layers named from
// a typed name and a letter each, or four layer files of those names.
//
// The settings are the drawing's system blocks 15 and 16. Names are short
// strings: a length byte and up to 8 characters, 10 bytes room.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kernel/database/records.h"

#pragma pack(push, 1)
struct TWallLineBlock15 {
  uint8_t flags[8];     //  0 see the flag offsets below
  float length;         //  8 line scale of the wall-line walk
  int16_t colour;       // 12 pen of lines of class 3
  int16_t lineType;     // 14
  int16_t width;        // 16
  float penFactor;      // 18
  float penOvershoot;   // 22
  uint8_t name2[10];    // 26
  uint8_t name1[10];    // 36
  uint8_t name3[10];    // 46 name of the settings record
  float hatchScale;     // 56
  int16_t fill;         // 60 fill walls with their colour
};
struct TWallLineBlock16 {
  uint8_t names[4][10];  // names 3, 4, 5 of the walk and a spare
};
#pragma pack(pop)
static_assert(sizeof(TWallLineBlock15) == 62 && offsetof(TWallLineBlock15, name2) == 26 &&
              offsetof(TWallLineBlock15, hatchScale) == 56 && offsetof(TWallLineBlock15, fill) == 60);
static_assert(sizeof(TWallLineBlock16) == 40);

// Byte offsets of block 15's flags.
enum : int {
  kPlWallLines = 0,   // the ends and sides options of the wall-line walk
  kPlHatch = 1,       // walls hatched with their pattern
  kPlHatchAlong = 2,  // the hatch turns with the wall
  kPlTable = 3,       // settings taken from the settings table
  kPlPieces = 4,      // wall pieces between cuts as hatched outlines
  kPlMode = 5,        // 255 layers of the drawing, 0 layer files
  kPlPen = 6,         // lines of class 3 take the block's pen (and the line scale is set)
};

// Target order.
enum : int { kPlTargetPL2 = 0, kPlTargetPLA = 1, kPlTargetPLH = 2, kPlTargetPLS = 3 };

// Short-string helpers of the blocks' names.
std::string PlanName(const uint8_t* s);
void PlanNameSet(uint8_t* s, const std::string& v);

// The settings of the drawing, or the defaults when it has none.
void PlanSettingsRead(TWallLineBlock15& b15, TWallLineBlock16& b16);
void PlanSettingsDefaults(TWallLineBlock15& b15, TWallLineBlock16& b16);
bool PlanSettingsWrite(const TWallLineBlock15& b15, const TWallLineBlock16& b16);

// The zone group codes of the four targets.
void PlanTargetGroup(int i, char group[4]);
// The name of target i made from a typed name: the name (cut so that the
// letter fits in 8 characters) followed by the i-th letter of message 6237.
std::string PlanTargetName(const std::string& typed, int i);

// The plan lines of one wall onto the four target layers: outline with
// fill and hatch, hatched pieces, then every line of the wall-line walk
// sorted by its class. Added entities are noted for undo when asked.
void PlanWallToTargets(const TEntRec& wall, const TLglAddr out[4], const TWallLineBlock15& b15,
                       const TWallLineBlock16& b16, bool undo);

// The result of a generation.
enum : int16_t {
  kPlanBuilt = 0,
  kPlanNoSource = 1,   // no zone or no construction layer
  kPlanNoTargets = 2,  // a target layer could not be made or found
  kPlanBroken = 3,     // the break key stopped the walk (what was made stays)
};

// True when generating with these settings would replace entities already
// on the drawing's target layers (the caller asks before).
bool PlanTargetsHoldEntities(const TLglAddr& layer, const std::string& typed, const TWallLineBlock15& b15);

// Generates the plan of the zone of the given layer. One undo step when the
// targets are layers of the drawing.
int16_t PlanLayersBuild(const TLglAddr& layer, const std::string& typed, const TWallLineBlock15& b15,
                        const TWallLineBlock16& b16);

// The command (1135) in the dispatcher.
void RegisterPlanLayersCommand();
