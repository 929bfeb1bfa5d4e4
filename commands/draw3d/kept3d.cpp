// The hidden-line and 3D edit settings in their system block.
#include "commands/draw3d/kept3d.h"

#include <cmath>
#include <cstring>

#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/change3d.h"
#include "commands/view3d/clipbox.h"
#include "commands/draw3d/contour.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/edit3d.h"
#include "commands/view3d/hiddenline.h"
#include "commands/draw3d/settings3d.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/dwgprefs.h"
#include "kernel/database/entities.h"
#include "kernel/database/idblocks.h"
#include "kernel/base/globals.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/expansion/redraw/display3d.h"

namespace {

#pragma pack(push, 1)
// Packs the live 3D settings into three fixed-layout blocks stored with a drawing and unpacks them
// when it is read. Each block has a packed struct, a function that fills it and hands it to
// IdBlockPut, and a function that reads it back and replaces unusable fields one by one. A missing
// block, or one whose version is not 1, falls back to defaults as a whole. The settings live in
// records reached through accessor functions and shared with the commands. Some records are split
// over two blocks, as with the hidden-line divisor, the point tolerance and slabMarks, so the
// reads can overwrite each other's fields.
struct TDraw3DKept {
  uint16_t flags;                  //  0: the switches, bits below
  int16_t columns, rows;           //  2
  uint8_t selection;               //  6
  int16_t joinFlags;               //  7
  uint8_t hiddenColor, hiddenLinetype;  //  9
  float hiddenSpacing;             // 11
  int32_t totalSeconds;            // 15
  float lastMove[3];               // 19
  int16_t nx, ny, nz;              // 31
  uint8_t axis;                    // 37
  float angles[3], factors[3];     // 38
  float mirror[4];                 // 62
  uint8_t stretchMode;             // 78
};
#pragma pack(pop)
// The last field sits at 78 and takes one byte, which gives 79. A field that grows or moves shifts
// everything after it, and blocks already stored as version 1 would then be misread.
static_assert(sizeof(TDraw3DKept) == 79);

// These bit values are part of the stored format, so a switch must keep its bit. With only
// windowClip and planeCut on, the word is 1 + 8 = 9. Bits 0 to 11 are taken.
enum : uint16_t {
  kWindowClip = 1, kGrid = 2, kToLayer = 4, kPlaneCut = 8, kDrawHidden = 16,
  kKeepMove = 32, kKeepRotate = 64, kKeepEnlarge = 128, kKeepMirror = 256,
  kHiddenAsVisible = 512, kDrawingPen = 1024, kDropShort = 2048,
};

// Replaces a float that StoredFloatUsable rejects. It checks no range; callers add ClampCoord or a
// comparison where one is needed.
float Usable(float v, float def) { return StoredFloatUsable(v) ? v : def; }
// A grid count outside 0..100 reads as 4 (the run raises 0 to 1 itself).
int16_t GridCount(int16_t v) { return v < 0 || v > 100 ? 4 : v; }
// The bool parameter turns a setting with any nonzero value into exactly one bit, so the results
// can be joined with | without disturbing each other.
uint16_t Bit(bool on, uint16_t bit) { return on ? bit : 0; }

// Collects from three records: the hidden-line options, the view's grid fields and the edit
// settings. Nothing is checked on the way out; Get does the checking.
void Put() {
  const THiddenLineSettings& h = HiddenLineSettings();
  const THidViewFields& f = HidViewFields();
  const TEdit3DSettings& e = Edit3DSettings();
  TDraw3DKept k{};
  k.flags = uint16_t(Bit(h.windowClip, kWindowClip) | Bit(f.grid, kGrid) | Bit(h.toLayer, kToLayer) |
                     Bit(h.planeCut, kPlaneCut) | Bit(h.drawHidden, kDrawHidden) | Bit(e.keepOnMove, kKeepMove) |
                     Bit(e.keepOnRotate, kKeepRotate) | Bit(e.keepOnEnlarge, kKeepEnlarge) |
                     Bit(e.keepOnMirror, kKeepMirror) | Bit(h.hiddenAsVisible, kHiddenAsVisible) |
                     Bit(h.drawingPen, kDrawingPen) | Bit(h.dropShort, kDropShort));
  k.columns = f.columns, k.rows = f.rows;
  k.selection = uint8_t(h.selection), k.joinFlags = h.joinFlags;
  k.hiddenColor = uint8_t(h.hiddenColor), k.hiddenLinetype = uint8_t(h.hiddenLinetype);
  k.hiddenSpacing = h.hiddenSpacing, k.totalSeconds = h.totalSeconds;
  k.lastMove[0] = e.lastMove.x, k.lastMove[1] = e.lastMove.y, k.lastMove[2] = e.lastMove.z;
  k.nx = e.nx, k.ny = e.ny, k.nz = e.nz;
  k.axis = uint8_t(e.axis);
  // The byte count comes from the block's own array, so the settings arrays must hold at least as
  // many floats: three angles, three factors and four mirror values.
  std::memcpy(k.angles, e.angles, sizeof k.angles);
  std::memcpy(k.factors, e.factors, sizeof k.factors);
  std::memcpy(k.mirror, e.mirror, sizeof k.mirror);
  k.stretchMode = uint8_t(e.stretchMode);
  // The final 1 is the version that Get compares with. Raising it here alone would make Get
  // discard the block and use defaults.
  IdBlockPut(kDraw3DKeptBlock, &k, int(sizeof k), 1);
}

// Reads the block into a zeroed struct, then writes each setting separately, so one bad field
// costs only that field and not the rest of the block.
void Get() {
  TDraw3DKept k{};
  uint8_t version = 0;
  const bool have = IdBlockGet(kDraw3DKeptBlock, &k, int(sizeof k), version);
  THiddenLineSettings& h = HiddenLineSettings();
  THidViewFields& f = HidViewFields();
  TEdit3DSettings& e = Edit3DSettings();
  const THiddenLineSettings dh;
  const TEdit3DSettings de;
  // The run flags belong to this session, not to the drawing.
  const uint8_t running = h.runActive;
  const bool gridClipped = h.gridClipped;
  // A block with another version is treated like a missing one, since its fields could lie at
  // other offsets.
  if (!have || version != 1) {
    h = dh;
    // The assignment above replaced the whole record, so the value saved on entry has to be put
    // back.
    h.runActive = running;
    e = de;
    return;
  }
  // Copies first: the block is packed, and conditionals over its fields
  // would bind references to misaligned members.
  const uint16_t flags = k.flags;
  const int16_t columns = k.columns, rows = k.rows, joinFlags = k.joinFlags;
  const int16_t nx = k.nx, ny = k.ny, nz = k.nz;
  const float spacing = k.hiddenSpacing;
  const int32_t seconds = k.totalSeconds;
  h.windowClip = flags & kWindowClip ? 1 : 0;
  h.gridClipped = gridClipped;
  f.grid = flags & kGrid ? 1 : 0;
  // A stored 12 stays 12, while 101 or -1 becomes 4.
  f.columns = GridCount(columns);
  f.rows = GridCount(rows);
  h.toLayer = flags & kToLayer ? 1 : 0;
  h.planeCut = flags & kPlaneCut ? 1 : 0;
  // An out-of-range selection goes to 0 and not to the nearest valid value: 3 reads as 0, not 2.
  h.selection = k.selection <= 2 ? k.selection : 0;
  h.joinFlags = joinFlags >= 0 && joinFlags <= 39 ? joinFlags : 0;
  h.drawHidden = flags & kDrawHidden ? 1 : 0;
  // The hidden style and the own pen never go together; the style wins.
  h.hiddenAsVisible = (flags & kHiddenAsVisible) && !h.drawHidden ? 1 : 0;
  h.drawingPen = flags & kDrawingPen ? 1 : 0;
  h.dropShort = flags & kDropShort ? 1 : 0;
  h.hiddenColor = k.hiddenColor;
  h.hiddenLinetype = k.hiddenLinetype;
  // Zero is an accepted spacing; only a negative or unusable one takes the default.
  h.hiddenSpacing = StoredFloatUsable(spacing) && spacing >= 0 ? spacing : dh.hiddenSpacing;
  // A negative running total is taken as no time at all.
  h.totalSeconds = seconds >= 0 ? seconds : 0;
  float move[3], angles[3], factors[3], mirror[4];
  std::memcpy(move, k.lastMove, sizeof move);
  std::memcpy(angles, k.angles, sizeof angles);
  std::memcpy(factors, k.factors, sizeof factors);
  std::memcpy(mirror, k.mirror, sizeof mirror);
  e.lastMove = TVec3{Usable(move[0], 0), Usable(move[1], 0), Usable(move[2], 0)};
  e.keepOnMove = flags & kKeepMove ? 1 : 0;
  // The three counts must be at least 1, and each falls back separately: a block with 0, 5, 2
  // keeps the 5 and the 2 and takes the default for nx.
  e.nx = nx >= 1 ? nx : de.nx;
  e.ny = ny >= 1 ? ny : de.ny;
  e.nz = nz >= 1 ? nz : de.nz;
  e.keepOnRotate = flags & kKeepRotate ? 1 : 0;
  e.keepOnEnlarge = flags & kKeepEnlarge ? 1 : 0;
  e.axis = k.axis <= 2 ? k.axis : de.axis;
  for (int i = 0; i < 3; ++i) {
    e.angles[i] = Usable(angles[i], 0);
    // The size is tested without its sign, so a negative factor of sufficient size is kept. One
    // closer to zero than kMinFactor becomes 1, which leaves the size unchanged.
    e.factors[i] = StoredFloatUsable(factors[i]) && std::fabs(factors[i]) >= kMinFactor ? factors[i] : 1.0f;
  }
  e.keepOnMirror = flags & kKeepMirror ? 1 : 0;
  for (int i = 0; i < 4; ++i) e.mirror[i] = ClampCoord(mirror[i]);
  e.stretchMode = k.stretchMode <= 2 ? k.stretchMode : de.stretchMode;
}

#pragma pack(push, 1)
// Stored layout of the creation settings, with floats first, then the 16-bit modes and counts,
// then single-byte switches. Two bytes come from elsewhere: slabMarks from the display switches
// and clipRedraw from the clip box settings.
struct TCreate3DKept {
  float free1, free2, thickness, cylHeight;              //  0
  float lyingRadius, lyingStart, lyingEnd;               // 16
  float tubeRadius, tubeStart, tubeEnd, latStart, latEnd;  // 28
  int16_t lineMode, shape, rectMode, slabMode, faceMode, align;  // 48
  int16_t segments, cylMode, lyingLevel, segments2, elevation;   // 60
  uint8_t chain, slabMarks, endOption, rightCone;        // 70
  uint8_t clipRedraw;                                    // 74
};
#pragma pack(pop)
// One byte at offset 74 ends the block at 75. The packing is needed for this: the odd size could
// not hold with natural float alignment.
static_assert(sizeof(TCreate3DKept) == 75);

// Gathers from the creation settings, the display switches and the clip box settings. A field
// added to the struct must be filled here and read in GetCreate, or it goes out as the zero from
// the initializer.
void PutCreate() {
  const TCreate3DSettings& c = Create3DSettings();
  TCreate3DKept k{};
  k.free1 = c.free1, k.free2 = c.free2, k.thickness = c.thickness, k.cylHeight = c.cylHeight;
  k.lyingRadius = c.lyingRadius, k.lyingStart = c.lyingStart, k.lyingEnd = c.lyingEnd;
  k.tubeRadius = c.tubeRadius, k.tubeStart = c.tubeStart, k.tubeEnd = c.tubeEnd;
  k.latStart = c.latStart, k.latEnd = c.latEnd;
  k.lineMode = c.lineMode, k.shape = c.shape, k.rectMode = c.rectMode, k.slabMode = c.slabMode;
  k.faceMode = c.faceMode, k.align = c.align, k.segments = c.segments, k.cylMode = c.cylMode;
  k.lyingLevel = c.lyingLevel, k.segments2 = c.segments2, k.elevation = c.elevation;
  k.chain = c.chain, k.slabMarks = Display3DSwitches().slabMarks, k.endOption = c.endOption, k.rightCone = c.rightCone;
  k.clipRedraw = ClipBoxSettings().redraw;
  IdBlockPut(kCreate3DKeptBlock, &k, int(sizeof k), 1);
}

// A mode within lo..hi, else its default.
int16_t Mode(int16_t v, int16_t lo, int16_t hi, int16_t def) { return v >= lo && v <= hi ? v : def; }
// Brings any nonzero stored byte to 1, so a stray 255 still reads as on.
uint8_t Switch(uint8_t v) { return v ? 1 : 0; }
// Segment and division counts run from 3 to 36. Anything else takes the default and not the nearer
// bound, so 2 and 37 give the same result.
int16_t Count(int16_t v, int16_t def) { return v >= 3 && v <= 36 ? v : def; }

// Reverses PutCreate. The default record d supplies the fallback for each bad field as well as for
// the whole block.
void GetCreate() {
  TCreate3DKept k{};
  uint8_t version = 0;
  TCreate3DSettings& c = Create3DSettings();
  const TCreate3DSettings d;
  // The version is looked at only after a successful read, because the || stops at the first true
  // condition.
  if (!IdBlockGet(kCreate3DKeptBlock, &k, int(sizeof k), version) || version != 1) {
    c = d;
    // The whole clip box record is reset here, while a good block changes only its redraw switch.
    ClipBoxSettings() = TClipBoxSettings{};
    Display3DSwitches().slabMarks = 0;
    return;
  }
  ClipBoxSettings().redraw = Switch(k.clipRedraw);
  // Copies first: the block is packed.
  const float free1 = k.free1, free2 = k.free2, thickness = k.thickness, cylHeight = k.cylHeight;
  const float lyingRadius = k.lyingRadius, lyingStart = k.lyingStart, lyingEnd = k.lyingEnd;
  const float tubeRadius = k.tubeRadius, tubeStart = k.tubeStart, tubeEnd = k.tubeEnd;
  const float latStart = k.latStart, latEnd = k.latEnd;
  // Usable runs first, so ClampCoord receives either an accepted value or the default.
  c.free1 = ClampCoord(Usable(free1, d.free1));
  c.free2 = ClampCoord(Usable(free2, d.free2));
  c.thickness = ClampCoord(Usable(thickness, d.thickness));
  c.cylHeight = ClampCoord(Usable(cylHeight, d.cylHeight));
  c.lyingRadius = ClampCoord(Usable(lyingRadius, d.lyingRadius));
  // Start and end values of the lying and tube shapes get only the Usable test; ClampCoord is kept
  // for heights, thickness and radii.
  c.lyingStart = Usable(lyingStart, d.lyingStart);
  c.lyingEnd = Usable(lyingEnd, d.lyingEnd);
  c.tubeRadius = ClampCoord(Usable(tubeRadius, d.tubeRadius));
  c.tubeStart = Usable(tubeStart, d.tubeStart);
  c.tubeEnd = Usable(tubeEnd, d.tubeEnd);
  c.latStart = Usable(latStart, d.latStart);
  c.latEnd = Usable(latEnd, d.latEnd);
  c.lineMode = Mode(k.lineMode, 0, 5, d.lineMode);
  // The lower bound differs from mode to mode. Where it is 1, a zero does not count as a valid
  // choice and takes the default.
  c.shape = Mode(k.shape, 1, 2, d.shape);
  c.rectMode = Mode(k.rectMode, 0, 3, d.rectMode);
  c.slabMode = Mode(k.slabMode, 1, 3, d.slabMode);
  c.faceMode = Mode(k.faceMode, 0, 1, d.faceMode);
  c.align = Mode(k.align, 1, 3, d.align);
  c.cylMode = Mode(k.cylMode, 1, 3, d.cylMode);
  c.lyingLevel = Mode(k.lyingLevel, 1, 2, d.lyingLevel);
  c.elevation = Mode(k.elevation, 0, 2, d.elevation);
  c.segments = Count(k.segments, d.segments);
  c.segments2 = Count(k.segments2, d.segments2);
  c.chain = Switch(k.chain), Display3DSwitches().slabMarks = Switch(k.slabMarks);
  c.endOption = Switch(k.endOption), c.rightCone = Switch(k.rightCone);
}

#pragma pack(push, 1)
struct TDisplay3DKept {
  uint16_t flags;                  //  0: the switches, bits below
  uint8_t debug;                   //  2: debug switch n in bit n - 1
  int16_t heightSource;            //  3: of the surfaces and contours
  float heightStep;                //  5
  int16_t divU, divV;              //  9
  int16_t contourMode, contourSegments;  // 13
  float contourFactor;             // 17
  float hidDivisor;                // 21: the hidden-line resolution divisor
  int16_t debugValue;              // 25
  // Added later in the same version: a block written before holds none of
  // these, reads them as zeros, and zeros read as the defaults.
  int16_t explodeMode;             // 27: 1 lines, 2 polygons
  float pointTol;                  // 29: equal points of the polygon command
  uint8_t viewFlag;                // 33: 1 when the hidden-line menu's view flag is on
};
#pragma pack(pop)
// The first 27 bytes are the older part of the block and the last 7 the later additions: 2 + 4 +
// 1. New fields may only go at the end, or the older blocks would be read at wrong offsets.
static_assert(sizeof(TDisplay3DKept) == 34);

// The view flag of the hidden-line menu: bit 2 of the flags word it shares
// with the shaded view.
constexpr uint8_t kViewFlagBit = 4;
// Changes one bit and leaves the other bits of the shared word alone. Without the globals it does
// nothing.
void SetViewFlag(bool on) {
  if (!KernelGlobals) return;
  uint8_t& bits = KernelGlobals->ShadeOptBits;
  bits = uint8_t(on ? bits | kViewFlagBit : bits & ~kViewFlagBit);
}

// A separate bit set from the one in the first block: the same value, such as 1, means another
// switch there.
enum : uint16_t {
  kKeyPointPick = 1, kKeyPoints = 2, kShowNet = 4, kShowPoints = 8, kDisplaySegments = 16,
  kLayerSearch = 32, kHeightsOn = 64,
};

// Draws on six settings sources besides the view flag, since these values belong to different
// commands but share one block.
void PutDisplay() {
  const TDisplay3DSwitches& d = Display3DSwitches();
  const TBezSurfSettings& b = BezSurfSettings();
  const TContourSettings& c = ContourSettings();
  const TDebug3DSettings& g = Debug3DSettings();
  TDisplay3DKept k{};
  k.flags = uint16_t(Bit(d.keyPointPick, kKeyPointPick) | Bit(d.keyPoints, kKeyPoints) | Bit(d.showNet, kShowNet) |
                     Bit(d.showPoints, kShowPoints) | Bit(d.displaySegments, kDisplaySegments) |
                     Bit(ScanLayerSearchOn(), kLayerSearch) | Bit(c.heightsOn, kHeightsOn));
  // Packs eight switches into one byte: with only switches[0] and switches[3] set, the result is 1
  // + 8 = 9.
  for (int i = 0; i < 8; ++i)
    if (g.switches[i]) k.debug = uint8_t(k.debug | (1 << i));
  k.heightSource = b.heightSource, k.heightStep = b.heightStep;
  k.divU = b.divU, k.divV = b.divV;
  k.contourMode = c.mode, k.contourSegments = c.segments, k.contourFactor = c.factor;
  k.hidDivisor = HiddenLineSettings().divisor;
  k.debugValue = g.viewValue;
  k.explodeMode = Explode3DMode();
  k.pointTol = Create3DSettings().pointTol;
  k.viewFlag = KernelGlobals && (KernelGlobals->ShadeOptBits & kViewFlagBit) ? 1 : 0;
  IdBlockPut(kDisplay3DKeptBlock, &k, int(sizeof k), 1);
}

// Reverses PutDisplay. Several targets belong to records that Get and GetCreate also write, so
// only the single fields are set there, never the whole record.
void GetDisplay() {
  TDisplay3DKept k{};
  uint8_t version = 0;
  TDisplay3DSwitches& d = Display3DSwitches();
  TBezSurfSettings& b = BezSurfSettings();
  TContourSettings& c = ContourSettings();
  TDebug3DSettings& g = Debug3DSettings();
  const uint8_t slabMarks = d.slabMarks;  // kept with the creation settings
  const TBezSurfSettings db;
  const TContourSettings dc;
  const TDebug3DSettings dg;
  if (!IdBlockGet(kDisplay3DKeptBlock, &k, int(sizeof k), version) || version != 1) {
    d = TDisplay3DSwitches{};
    // slabMarks sits in this record but is stored in the creation block, so resetting the switches
    // must not wipe it.
    d.slabMarks = slabMarks;
    b = db;
    c = dc;
    // Only the two stored members are reset, not the whole debug record.
    std::memcpy(g.switches, dg.switches, sizeof g.switches);
    g.viewValue = dg.viewValue;
    HiddenLineSettings().divisor = THiddenLineSettings{}.divisor;
    ScanSetLayerSearch(false);
    Explode3DMode() = kExplodeLines;
    Create3DSettings().pointTol = TCreate3DSettings{}.pointTol;
    SetViewFlag(false);
    return;
  }
  // Copies first: the block is packed.
  const uint16_t flags = k.flags;
  const float step = k.heightStep, factor = k.contourFactor, divisor = k.hidDivisor;
  const int16_t source = k.heightSource, divU = k.divU, divV = k.divV;
  const int16_t mode = k.contourMode, segments = k.contourSegments, value = k.debugValue;
  const int16_t explode = k.explodeMode;
  const float pointTol = k.pointTol;
  d.keyPointPick = flags & kKeyPointPick ? 1 : 0;
  d.keyPoints = flags & kKeyPoints ? 1 : 0;
  d.showNet = flags & kShowNet ? 1 : 0;
  d.showPoints = flags & kShowPoints ? 1 : 0;
  d.displaySegments = flags & kDisplaySegments ? 1 : 0;
  ScanSetLayerSearch((flags & kLayerSearch) != 0);
  c.heightsOn = flags & kHeightsOn ? 1 : 0;
  for (int i = 0; i < 8; ++i) g.switches[i] = (k.debug >> i) & 1;
  b.heightSource = Mode(source, 0, 3, db.heightSource);
  b.heightStep = ClampCoord(Usable(step, db.heightStep));
  b.divU = Count(divU, db.divU);
  b.divV = Count(divV, db.divV);
  c.mode = Mode(mode, 0, 2, dc.mode);
  c.segments = Count(segments, dc.segments);
  c.factor = Usable(factor, dc.factor);
  // The divisor must be above zero, so a stored 0 takes the default, unlike the hidden-line
  // spacing, where 0 is accepted.
  HiddenLineSettings().divisor = StoredFloatUsable(divisor) && divisor > 0 ? divisor : THiddenLineSettings{}.divisor;
  g.viewValue = value;
  // Every value other than kExplodePolygons means lines, including the 0 read from a shorter
  // block.
  Explode3DMode() = explode == kExplodePolygons ? kExplodePolygons : kExplodeLines;
  // 0 (also a block without the value) takes one screen step.
  Create3DSettings().pointTol = StoredFloatUsable(pointTol) && pointTol > 0 ? ClampCoord(pointTol) : 0;
  SetViewFlag(k.viewFlag == 1);
}

}  // namespace

// Pairs each store function with its read function. On a missing block Get resets the whole
// hidden-line record with its divisor, and GetCreate the whole creation record with its pointTol.
// GetDisplay sets both fields, so it has to run after the other two or its values are lost.
void Draw3DSettingsKeep() {
  DwgKeptRegister(&Put, &Get);
  DwgKeptRegister(&PutCreate, &GetCreate);
  DwgKeptRegister(&PutDisplay, &GetDisplay);
}
