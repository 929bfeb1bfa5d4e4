// Numbers of the drawing's "ID@" settings blocks (attributes.h), one list for
// the whole program. A block number names stored data: two modules that pick
// the same number overwrite each other's settings in every drawing. Every
// block is named here, listed in kIdBlocksInUse, and the list is checked for
// repeats when this header compiles. A new block takes a free number here.
#pragma once

#include <cstdint>

constexpr int16_t kWallDimBlock1 = 1;       // wall dimensions: direction, marks, switches
constexpr int16_t kWallDimBlock2 = 2;       // wall dimensions: the eight name texts
constexpr int16_t kWallDimBlock3 = 3;       // wall dimensions: unit text, rows
constexpr int16_t kDefFileBlock4 = 4;       // definition files and the selection filter
constexpr int16_t kDefFileBlock5 = 5;
constexpr int16_t kDefFileBlock6 = 6;
constexpr int16_t kOpeningSettingsBlock = 7;  // wall openings
constexpr int16_t kDefFileBlock8 = 8;
constexpr int16_t kRoomBlock9 = 9;  // rooms
constexpr int16_t kRoomBlock10 = 10;
constexpr int16_t kRoomBlock11 = 11;
constexpr int16_t kHighlightBlock = 12;          // highlight of the active selection set
constexpr int16_t kCeilingSettingsBlock = 13;    // ceilings
constexpr int16_t kColumnSettingsBlock = 14;     // columns
constexpr int16_t kPlanLayerBlock15 = 15;        // plan layers
constexpr int16_t kPlanLayerBlock16 = 16;
constexpr int16_t kRoomBlock18 = 18;
constexpr int16_t kWallDimBlock20 = 20;          // wall dimensions: values handed on
constexpr int16_t kTextStyleFirstBlock = 21;     // text styles 0..6, two blocks each: 21..34
constexpr int16_t kTextStyleLastBlock = 34;
constexpr int16_t kTerrainBlock = 35;            // the view's 13 terrain bytes
constexpr int16_t kProjectBlock = 36;            // project data
constexpr int16_t kKeptSwitchesBlock = 37;       // switches kept with the drawing
constexpr int16_t kKeptMoveVecBlock = 38;        // DXF import move vector
constexpr int16_t kKeptTextBlock = 39;           // text parameter sets and angle
constexpr int16_t kKeptDimDescBlock = 40;        // dimension style description, 1..40
constexpr int16_t kKeptDimDescRestBlock = 41;    // and 41..80
constexpr int16_t kKeptViewsBlock = 42;          // views
constexpr int16_t kKeptSnapBlock = 43;           // snap and arc input
constexpr int16_t kKeptTextCmdBlock = 44;        // text commands
constexpr int16_t kKeptDoubleLineBlock = 45;     // double-line commands
constexpr int16_t kDrawCmdSetBlock = 46;         // drawing command settings
constexpr int16_t kEditSettingsBlock = 50;       // edit commands
constexpr int16_t kEditSetNamesBlock = 51;       // the eight named-set names
constexpr int16_t kSearchBlock = 52;             // text search: flags, height, font
constexpr int16_t kSearchTextBlock = 53;         // text search: the search text
constexpr int16_t kDimKeptBlock = 55;            // dimension commands
constexpr int16_t kDimStyleExtraBlock = 56;      // dimension style extras
constexpr int16_t kTrimSettingsBlock = 58;       // corners and trimming
constexpr int16_t kKeptLineTypesBlock = 60;      // line-type file and switch
constexpr int16_t kKeptTextExtraBlock = 61;      // text line spacing
constexpr int16_t kKeptPasswordBlock = 62;       // the drawing password's salted hash
constexpr int16_t kConstructSettingsBlock = 64;  // construction commands
constexpr int16_t kHoleModeBlock = 66;           // polyline hole mode
constexpr int16_t kWallSettingsBlock = 70;       // walls
constexpr int16_t kLastMacroBlock = 71;          // the drawing's last macro name
constexpr int16_t kZoneOffsetBlock = 72;         // the offset of the zone transfers entered last
constexpr int16_t kSymPlaceBlock = 73;           // symbol placement settings
constexpr int16_t kDwgPrefsBlock = 74;           // units, angles and the settings menu
constexpr int16_t kView3DKeptBlock = 75;         // compass placement, oblique view, skew box
constexpr int16_t kCameraKeptBlock = 76;         // camera, lens and the plane command's modes
constexpr int16_t kCreate3DKeptBlock = 77;       // 3D creation settings: heights, slabs, round solids
constexpr int16_t kDraw3DKeptBlock = 78;         // hidden-line options, 3D edit settings
constexpr int16_t kDisplay3DKeptBlock = 79;      // 3D display switches, surfaces, contours, diagnostics
constexpr int16_t kPhotoOptionsBlock = 87;       // photo settings and construction options
constexpr int16_t kPlotValuesBlock = 88;         // plot scale, centre, paper and job values

constexpr int16_t kIdBlocksInUse[] = {
    kWallDimBlock1,        kWallDimBlock2,        kWallDimBlock3,
    kDefFileBlock4,        kDefFileBlock5,        kDefFileBlock6,
    kOpeningSettingsBlock, kDefFileBlock8,        kRoomBlock9,
    kRoomBlock10,          kRoomBlock11,          kHighlightBlock,
    kCeilingSettingsBlock, kColumnSettingsBlock,  kPlanLayerBlock15,
    kPlanLayerBlock16,     kRoomBlock18,          kWallDimBlock20,
    21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,  // text styles
    kTerrainBlock,         kProjectBlock,         kKeptSwitchesBlock,
    kKeptMoveVecBlock,     kKeptTextBlock,        kKeptDimDescBlock,
    kKeptDimDescRestBlock, kKeptViewsBlock,       kKeptSnapBlock,
    kKeptTextCmdBlock,     kKeptDoubleLineBlock,  kDrawCmdSetBlock,
    kEditSettingsBlock,    kEditSetNamesBlock,    kSearchBlock,
    kSearchTextBlock,      kDimKeptBlock,         kDimStyleExtraBlock,
    kTrimSettingsBlock,    kKeptLineTypesBlock,   kKeptTextExtraBlock,
    kKeptPasswordBlock,    kConstructSettingsBlock, kHoleModeBlock,
    kWallSettingsBlock,    kLastMacroBlock,       kZoneOffsetBlock,
    kSymPlaceBlock,        kDwgPrefsBlock,        kView3DKeptBlock,
    kPlotValuesBlock,      kDraw3DKeptBlock,      kCameraKeptBlock,
    kCreate3DKeptBlock,    kPhotoOptionsBlock,
    kDisplay3DKeptBlock,
};

namespace idblocks_detail {
constexpr bool AllDistinct() {
  constexpr int n = int(sizeof kIdBlocksInUse / sizeof kIdBlocksInUse[0]);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (kIdBlocksInUse[i] == kIdBlocksInUse[j]) return false;
  return true;
}
}  // namespace idblocks_detail

static_assert(idblocks_detail::AllDistinct(), "two settings blocks share a number");
static_assert(kTextStyleLastBlock == kTextStyleFirstBlock + 2 * 7 - 1);
