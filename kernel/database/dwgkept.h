#pragma once
// Drawing settings that the file's two settings blocks have no place for
// (switches of the view and the drawing, the move, import and wall
// settings, the dimension style's description, the text parameter sets).
// They are stored in system blocks of their own when the header is written
// and read back when a drawing is opened; a drawing without them keeps the
// values it was given.
//
//   "ID@37" version 1, 67 bytes (40 in older drawings; TKeptSwitches below)
//   "ID@38" version 1, 24 bytes: DxfInMoveVec (three 64-bit reals)
//   "ID@39" version 1, 73 bytes: the three text parameter sets and the text angle
//   "ID@40" version 1, 41 bytes: DimStyleDesc, its length byte and characters 1..40
//   "ID@41" version 1, 40 bytes: DimStyleDesc, characters 41..80
//   "ID@42" version 1, 37 bytes (35, 33 or 32 in older drawings): the views and the zoom mode (TKeptViews below)
//   "ID@43" version 1, 22 bytes (18 in older drawings): the snap and arc input settings (TKeptSnap below)
//   "ID@60" version 1, 10 bytes: the line-type file and switch (TKeptLineTypes below)
//   "ID@61" version 1, 5 bytes: the text line spacing and by-plot-scale switch (TKeptTextExtra)

#include <cstddef>
#include <cstdint>

#include "kernel/database/idblocks.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"

struct TOpenDrawing;

// Snap kinds of a new drawing: end points, midpoints, centres and intersections.
constexpr uint16_t kSnapKindsDefault = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 6);

#pragma pack(push, 1)
struct TKeptSwitches {
  float wallWidth;           //  0
  uint8_t copyMode;          //  4
  int16_t movePreviewLimit;  //  5
  TVec3 lastMoveVector;      //  7
  int16_t dxfInFlags;        // 19
  uint8_t dxfInMoveOn;       // 21
  int16_t exchangeFlags;     // 22
  uint8_t dbLinkDefault;     // 24
  uint8_t dbLinkAutoNumber;  // 25
  uint8_t tagDecimals2;      // 26
  int16_t drawStoreMode;     // 27
  uint8_t DbElementDisplay;  // 29
  uint8_t oMode;             // 30
  uint8_t fillDisplay;       // 31
  int16_t coordMode;         // 32
  uint8_t altSettings;       // 34
  int16_t altCoordMode;      // 35
  uint8_t hatchDisplay;      // 37
  uint8_t zak;               // 38
  uint8_t symColourMap;      // 39
  // Absent from older drawings (read as 0: the scales then stay 1).
  uint8_t exportOptionSwitch;  // 40
  float placeScale[3];       // 41
  float placeAngle;          // 53
  float placeHeight;         // 57
  uint8_t placeFreeAngle;    // 61
  uint8_t placeOptionSwitch; // 62
  int32_t placeImportValue;  // 63
};
struct TKeptViews {
  TLglAddr firstView, lastView;  //  0, 4: the named-view list
  TLglAddr viewSlot[4];          //  8: the working-view slots
  uint8_t viewSlotFlag[4];       // 24
  int16_t viewKind;              // 28
  int16_t viewKindBack;          // 30
  uint8_t viewsWithLayers;       // 32 (absent from older drawings: 0)
  uint16_t wallDisplay;          // 33: the wall display flags (absent from older drawings: 0)
  int16_t zoomMode;              // 35: the zoom steps' mode word (0, 1, 2; 4 added: only stored;
                                 //     absent from older drawings: 0)
};
struct TKeptTextSet {
  uint8_t font[9];  // short string, 8
  float size, slant, aspect;
  int16_t weight;
};
struct TKeptText {
  TKeptTextSet set[3];
  float angle;
};
struct TKeptSnap {
  uint16_t kinds;            //  0
  int16_t aperture;          //  2
  int16_t divisions;         //  4
  uint16_t setMask;          //  6
  uint8_t allLayers;         //  8
  uint8_t auxEnts;           //  9
  uint8_t symbolOrigin;      // 10
  int16_t view3DInput;       // 11
  int16_t arcMethod;         // 13
  uint8_t arcCcw;            // 15
  int16_t arcDivisions;      // 16
  uint8_t solidPoints;       // 18 (absent from older drawings: 0)
  uint8_t apertureSquare;    // 19
  uint8_t freeCursor;        // 20
  uint8_t gridOriginAll;     // 21
};
struct TKeptLineTypes {
  uint8_t file[9];           //  0: short string, 8
  uint8_t ownSpacing;        //  9
};
struct TKeptTextExtra {
  float lineSpacing;         //  0
  uint8_t byPlotScale;       //  4
};
#pragma pack(pop)
static_assert(sizeof(TKeptTextExtra) == 5);
static_assert(sizeof(TKeptLineTypes) == 10);
static_assert(sizeof(TKeptSnap) == 22);
static_assert(sizeof(TKeptSwitches) == 67);
static_assert(offsetof(TKeptSwitches, placeImportValue) == 63);
static_assert(sizeof(TKeptViews) == 37);
static_assert(offsetof(TKeptViews, zoomMode) == 35);
static_assert(offsetof(TKeptSwitches, symColourMap) == 39);
static_assert(sizeof(TKeptText) == 73);

// Reads the blocks into the drawing state (those that exist).
void DwgKeptGet(TOpenDrawing& d);
// Stores the drawing state's values into the blocks.
void DwgKeptPut(const TOpenDrawing& d);

// Command groups keep settings of their own in further blocks: a group
// registers its store and read procedures once (a second registration of
// the same pair is ignored); they run after the blocks above.
//   "ID@44" the text commands' settings, "ID@45" the double-line commands'
// "ID@62" the drawing password's salted hash (shell/dwgpassword.h).
// Each block number serves one record.
static_assert(kKeptLineTypesBlock != kKeptTextCmdBlock && kKeptLineTypesBlock != kKeptDoubleLineBlock &&
              kKeptTextExtraBlock != kKeptTextCmdBlock && kKeptTextExtraBlock != kKeptDoubleLineBlock &&
              kKeptLineTypesBlock != kKeptTextExtraBlock && kKeptSnapBlock < kKeptTextCmdBlock &&
              kKeptPasswordBlock != kKeptLineTypesBlock && kKeptPasswordBlock != kKeptTextExtraBlock);
using TKeptProc = void (*)();
void DwgKeptRegister(TKeptProc put, TKeptProc get);

// The zoom steps' mode word kept with the drawing: the value the open
// drawing brought (0 when it has none), and where a save takes the current
// word from (the pictures name it; without a source the brought value is
// written back).
int16_t DwgKeptZoomMode();
void DwgKeptSetZoomModeSource(int16_t (*source)());
