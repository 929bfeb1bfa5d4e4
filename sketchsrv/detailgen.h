#pragma once
// A sample wall with one opening built in the editor's drawing, and its plan
// drawing (the wall lines of a detail, with hatches) on four output layers:
// how an element looks once built into a wall. The sample lives on the zone
// layer "MRICON"; a generation shows only the zone's layers and the restore
// brings the layers back and removes the element's temporary symbol file.
//
// The name given to the set-up names that temporary symbol file (the name
// followed by the symbol extension, in its folder when it has one) and, by
// its last part, the symbol definitions the restore purges.
#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/building/planlayers/planlayers.h"

namespace sketch {

// The wall-line settings of the drawing (system blocks 15 and 16), shared
// with the plan layers command.
using ::TWallLineBlock15;
using ::TWallLineBlock16;

// Flag numbers (from 1) of block 15 as the generator uses them.
enum : int {
  kWlLines = 1,        // copied into the walk's drawing switches
  kWlHatchWalls = 2,   // a hatched outline polygon per wall
  kWlHatchAlong = 3,   // the hatch turns with the wall
  kWlPieces = 4,       // always set by the generator (the settings-table flag)
  kWlCutEnds = 5,      // the wall ends cut against the joined walls
  kWlPen = 7,          // lines of class 3 take the block's pen
};

// The settings of the drawing, or the defaults when it has none.
void WallLineSettingsRead(TWallLineBlock15& b15, TWallLineBlock16& b16);

// The fields of the detail's record in the detail table (the database
// folder): names, flags and hatch scale into the blocks, and the base name
// of new output layers. False when the record cannot be read.
bool DetailRecordApply(const std::string& detail, TWallLineBlock15& b15, TWallLineBlock16& b16,
                       std::string& layerBase);

// 0 built; -1 no zone layer (also when "MRICON" exists); -2 the wall, -3
// the opening could not be added.
int16_t DetailSampleInit(const std::string& iniName);
// 0 done; -4 no zone or output layers; -5 no set-up name or no symbol
// file; -7 no detail name.
int16_t DetailGenerate(const std::string& detail);
// Layers back as before the generation, the zone's layers released and
// switched off, unused definitions of the element purged, the symbol file
// deleted.
void DetailRestore();

// The set-up name (empty before the first set-up).
const std::string& DetailSampleName();

}  // namespace sketch
