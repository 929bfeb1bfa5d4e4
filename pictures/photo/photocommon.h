#pragma once
// What the photo commands share: their numbers and argument records, the
// marker points on the marker layer, the mark boxes on the pictures, the
// prompts of the picture-by-picture point input, the text of a 3D point and
// the solving of the shown pictures. The photo solver is not part of this
// system: where a step reaches it, the step names what is missing in the
// info panel and the command ends; the command loop goes on.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"
#include "pictures/picslots.h"

constexpr int16_t kCmdPhotoMenu = 1084, kCmdStandpointTable = 1085, kCmdControlPointTable = 1086,
                  kCmdPhotoControlPoints = 1087, kCmdPhotoConstruct = 1096, kCmdPhotoFrame = 3000,
                  kCmdPhotoSettings = 3001, kCmdMeasureMulti = 3002, kCmdMeasureSingle = 3006,
                  kCmdPicturePlane = 3007;

// Message numbers the photo commands share.
enum : int16_t {
  kMsgPhotoPrompt = 1988,       // the menus' prompt
  kMsgOutsidePictures = 2008,   // a point in no picture
  kMsgMarkerLayer = 2184,       // the marker layer's name
  kMsgSolvedSlots = 2014,       // the slots solved: numbers follow
  kMsgNoStandpoint = 2015,      // "#": the slot without a standpoint
  kMsgTooFewPoints = 8582,      // "#": the slot with fewer than 4 control points
  kMsgNotShown = 2411,          // a picture outside the shown mask
  kMsgSolverMissing = 8584,     // the photo solver is not in this system
};

#pragma pack(push, 1)
// The points of one measurement: one click per picture.
struct TMeasuredPoints {
  int16_t count;
  TVec3 points[4];
  uint8_t valid[4];
  int16_t slot[4];
};
// The argument record of the measuring sub-commands 3002 and 3006.
struct TMeasureArgRec {
  uint8_t answer;  // 1 running, 0 a point or a result, 2 ended by a key
  int16_t key;
  uint8_t valid;   // the world point was computed
  TVec3 world;
  int16_t mask;    // the shown-picture mask
  Str255 prompts[4];
  TMeasuredPoints* buffer;
};
struct TPlaneArgRec {
  int16_t mask;
};
#pragma pack(pop)

void CallCmd3002(int16_t mask, const Str255 prompts[4], TMeasuredPoints* buffer, TMeasureArgRec& rec,
                 int16_t& result);
void CallCmd3006(int16_t mask, const Str255 prompts[4], TMeasuredPoints* buffer, TMeasureArgRec& rec,
                 int16_t& result);
void CallCmd3007(int16_t mask, TPlaneArgRec& rec, int16_t& result);

// The open drawing's picture slots (none without a drawing).
PictureSlots* PhotoSlots();
// The marker layer (the layer named by message 2184); false when there is none.
bool PhotoMarkerLayer(TLglAddr& at);
void AddStandpointMark(int n);
void RemoveStandpointMark(int n);
void AddControlPointMarks(int n);
// Keeps a marker whose world point is a control point of another slot too.
void RemoveControlPointMarks(int n);

// The mark box of slot n at a drawing point, drawn at once; taken away again.
void MarkPicturePoint(int n, const TVec3& p);
void RemovePictureMarkOf(int n);
void RemoveAllPictureMarks();

// One prompt per shown picture (at most 4); the count made.
int BuildPhotoPrompts(int kind, int variant, bool single, Str255 texts[4]);
std::string PointText(const TVec3& p);
void ShowPointText(const TVec3& p);

void PhotoInfo(int16_t msg);

// The used slots in the shown-picture mask.
int ShownPictureCount();
// Shift+F5 of the measuring menus: single-picture mode flips when more than
// one picture is shown (info 2581 on, 2582 off), else info 2583.
void ToggleSinglePicture(uint8_t& single);
// The measuring sub-command for the next point: 3006 in single-picture
// mode, else 3002, over the shown pictures.
void CallMeasure(bool single, const Str255 prompts[4], TMeasuredPoints* buffer, TMeasureArgRec& rec,
                 int16_t& result);
// The place of a point's text asked through the text sub-command (prompt 2427).
void CallPointTextPlace(struct TTextPositionArgRec& rec, int16_t& result);
// Message msg with its "#" replaced by the text.
std::string PhotoMsgWith(int16_t msg, const std::string& text);

// Solves every used slot in turn, from an empty mask: a solved slot's
// number goes into the report (2014) and its bit into *mask; a slot without
// a standpoint (2015) or with fewer than 4 control points (8582) ends the
// report there (when loading, a slot with too few points only stays out,
// and every slot gets its markers first). False when a slot reached the
// solver, which this system has not: the step then shows 8584 instead of
// the report.
bool SolveShownPictures(uint8_t& mask, bool loading);

// The photo options of the open drawing that the settings and the
// constructions edit.
struct TPhotoOptions {
  uint8_t quickViewMask = 0;  // bits 0..3: quick-view windows redrawn after a construction
  int16_t rounding = 0;       // of measured points: 0 none, 1 millimetres, 2 centimetres
  bool unitLine = false;      // point tables and description files written with a unit line
  // The constructions' options.
  int16_t polygonMode = 0;    // 0..4: polygon entity, picture solver, ring of 3D lines, 3 and 4 rows
  int16_t arcMode = 0;        // 0 arc entity, 1 polygon of its points, 2 chain of 3D lines
  uint8_t surfaceOption = 0;  // a surface also goes to the picture solver
  uint8_t heightSwitch = 0;   // a surface takes the fixed height below
  float height = 0;
  uint8_t placeFlags = 0;     // the symbol placed by points (kPlace* bits)
};
enum : uint8_t {
  kPlaceIntoPictures = 1,  // also placed onto each picture's frame
  kPlaceUpright = 2,       // the third point lies in the symbol's xz plane, not its xy plane
  kPlaceScaled = 4,        // the symbol's width spans the first two points
  kPlaceFourPoints = 8,    // kept; the construction always takes three points
};
TPhotoOptions& PhotoOptions();
// Keeps the options with the drawing: stored when its header is written,
// read back when it is opened.
void PhotoOptionsKeep();
inline int16_t PhotoRounding() { return PhotoOptions().rounding; }
// The unit-line switch: files are written in metres with a unit line, or
// in drawing units without one.
void SetPhotoUnitLine(bool on);

void RegisterPhotoCommands();
