#pragma once
// The wall dimension command's state record and what its menus (walldimcmd)
// and its working steps (walldimwork) share: the steps, the keys, and the
// operations on walls, dimension lines and texts. Private to the command.

#include <cstdint>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "kernel/expansion/dimsettings.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/edit2d/walldims/walldims.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"

namespace wdim {

constexpr int16_t kUndoLabel = 6131, kPromptMenu = 6075;
constexpr int16_t kMaxWalls = 20;
constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF4 = 318, kF5 = 319, kF6 = 320, kF7 = 321, kF8 = 322,
                  kF9 = 323, kF10 = 324, kS1 = 340, kS2 = 341, kS3 = 342, kS4 = 343, kS5 = 344, kS6 = 345,
                  kS7 = 346, kS8 = 347, kS9 = 348;
// Database error sites of making wall dimensions.
constexpr int16_t kErrWall = 82, kErrLayer = 83, kErrAddFirst = 84, kErrReadFirst = 85, kErrAddMore = 86,
                  kErrReadMore = 87, kErrLinkMore = 88, kErrMember = 89;

enum : int16_t {
  kStDone = 0, kStMain = 1, kStDir = 11, kStDirAngle = 12, kStText = 21, kStTextOffset = 26,
  kStTextColour = 27, kStTextStyle = 31, kStMark = 41, kStMarkSize = 42, kStArrowRatio = 43,
  kStTickWeight = 44, kStMarkColour = 45, kStExt = 51, kStExtBeyond = 52, kStExtOffset = 53,
  kStLineNew = 60, kStLineOld = 61, kStArcNew = 70, kStArcOld = 71, kStOptions = 81, kStEscape = 99,
  kStUnit = 101, kStUnitText = 102, kStUnitColour = 103, kStNames = 111, kStName1 = 112, kStName8 = 119,
  kStNameColour = 120, kStRows = 131, kStDist1 = 132, kStDist3 = 134, kStOvershoot = 135, kStEdit = 141,
  kStExplode = 142, kStPlace = 143, kStTurn = 144, kStZone = 150,
};

struct TTextEdit {
  TLglAddr dim;       // the dimension whose text moves
  TVec3 pick;         // where it was picked
  int16_t index;      // 1..count
  int16_t count;
  TVec3 pos;          // the text's insertion point as placed
  float angle;        // its angle as placed, then as turned
  float width, height;
  TVec3 home;         // the frame: the text's own place and angle
  float base;
  TLglAddr part;      // the record that holds the text's slot (nil: the dimension itself)
  int16_t kind;       // the finder's kind of the text
  int16_t oldMode;    // the slot's mode before it was hidden
};

struct TWallDimState {
  TWallDimSettings set;
  float scale;
  int16_t step;
  int16_t zoneReturn, escReturn, collectReturn;
  int16_t escKey;
  TEntRec ent;                // the wall or wall dimension picked last
  uint8_t buf[133];           // text inputs
  TWallDimEntry walls[kMaxWalls];
  uint8_t lineSet;            // the dimension line was placed by hand
  TVec3 linePoint;            // a point of it
  float lineAngle;            // and its direction
  uint8_t moving, collecting;
  int16_t count, index;
  TVec3 line1, line2;         // the dimension line over the collected walls
  // The dimension settings of the line drag, kept while it runs.
  int16_t dragOrientation;
  uint8_t dragFixed;
  TDimSettings dragKept;
  // The drawing's settings while the command runs.
  float placeTextSize;        // DimTextSize while a text is placed (0: not saved)
  TDimTextKept kept;
  TEntScan scan;
  TVec3 fence[36];
  TTextEdit edit;
  // Values handed to the inputs.
  float valueF;
  int16_t valueI;
  // The answer records.
  TPointArgRec pt;
  TAngleKeysArgRec angle;
  TGetLengthKeysArgs length;
  TRealKeysArgRec real;
  TIntegerKeysArgRec integer;
  TColorArgRec colour;
  TStringArgRec str;
  TSelectMsgArgRec sel;
  TZoneArgRec zone;
  TEscapeArgRec esc;
  TDimTextPointArgRec textPoint;
  TDimLinePointArgRec linePt;
};

inline bool On(uint8_t v) { return WdOn(v); }
inline void Flip(uint8_t& v) { v = On(v) ? kWdOff : kWdOn; }
inline void Set(uint8_t& v, bool on) { v = on ? kWdOn : kWdOff; }
inline void Store(TWallDimState& s) { WallDimSettingsStore(s.set); }

// ---- Working steps (walldimwork.cpp) ----------------------------------------------------
// The wall dimension nearest to the point on the layers that are on: at its
// wall's range, its chains or its texts, within the pick aperture.
bool WallDimPickAt(const TVec3& p, TEntRec& dim);
// A point of the main menu or of the line drag: a wall dimensioned or
// collected, a collection ended, a wall dimension picked to be recomputed.
void PointMain(TWallDimState& s, const TVec3& p);
// The direction line through the answer point.
void WallDimDirLine(TWallDimState& s, const TVec3& p);
// The dimension settings the line drag reads, set for it and put back.
void WallDimDragBegin(TWallDimState& s);
void WallDimDragEnd(TWallDimState& s);
// A key that ended a drag.
void WallDimDragKey(TWallDimState& s, int16_t key);
// One undo step making the dimensions of the collected walls.
void WallDimCreate(TWallDimState& s);
// One undo step recomputing the picked dimension or its group.
void WallDimRecompute(TWallDimState& s, const TEntRec& picked);
// Text editing: text `index` at the picked point chosen and hidden while
// placed; shown again as it was; placed by hand, put back to its automatic
// place or left (each placing an undo step of its own).
bool TextChoose(TWallDimState& s, TEntRec& dim, int16_t index);
void TextRestore(TWallDimState& s, TEntRec& dim);
void TextPlace(TWallDimState& s, const TVec3& p);
void TextAutomatic(TWallDimState& s);
void TextCancel(TWallDimState& s);
bool EditedDim(TWallDimState& s, TEntRec& dim);

}  // namespace wdim
