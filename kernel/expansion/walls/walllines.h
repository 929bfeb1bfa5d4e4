#pragma once
// The plan lines of a wall (kind 32): the wall-line record and its state
// machine.
//
// Display, hidden lines, snap points and the wall-explode command loop over
// a wall's lines the same way: initialise a TWallLines record
// (WallLinesInit for the whole wall, WallLinesInitAt for one part), set its
// switches and folders when needed, then call WallLinesNext until it gives
// false. Each call yields one entity record in world coordinates: the side
// and end lines broken at openings and junctions, the reveal lines and the
// built-in drawing of openings (door leaves and swings, passages, niches),
// the construction-layer lines and the label. The whole state lives in the
// record, so a loop may stop and resume.
//
// Wall-local values: x across, y along, z up (waco.h). A produced entity's
// user word user0 is its line class: 1 wall line in the cut, 2 other line,
// 3 other line of a part that is not cut, 4 construction-layer line.
//
// Construction layers: Layers holds up to 20 items, each a layer line (kind
// 1) or the two across-limits of a hatched band (kinds 2 and 3); kind 0 ends
// the list. Items carry the along-range they run in and, while an opening
// interrupts them, the depth (Length) they keep from its faces.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/lineattr.h"
#include "kernel/database/records.h"
#include "kernel/geometry/waco.h"

constexpr int kWallLayerItems = 20;

struct TWallLayerItem {
  uint8_t Kind;      // 0 end of list, 1 layer line, 2 start, 3 end of a hatched band
  bool HasLength;
  float Across;      // wall-local x
  float Length;      // depth kept from the opening's faces
  float Back, Front; // along-range of the layer
  TLglAddr Source;   // the symbol entity it comes from
};

struct TWallLines {
  int16_t State;        // 0 finished
  int16_t ReturnState;  // state after the four box edges
  TLglAddr NextPart;
  bool SinglePart;
  bool WithPartSymbols, WithOpeningDrawing, WithKind3Symbols, WithColour2Lines, WithSymbolLines;
  bool WithOutline, WithLabel;
  bool LayersValid;
  bool CutTest;
  float CutHeight;      // plan cut above the wall's Base
  TWaCoBox Remain;      // the part of the wall's box not yet emitted
  TWaCoBox Piece;       // the box of the piece being emitted
  int16_t OutlineStep;
  TWaCo CutFrontRight, CutFrontLeft, CutBackLeft, CutBackRight;
  TWaCo Current;        // the wall's system or that of the current opening
  float OpeningDepth;
  bool NicheLeft;
  float GapX;
  bool GapAtBack;
  bool SymbolActive;
  TLglAddr SymbolCursor;
  TLglAddr ProfilePolygon;
  float SymbolScale;
  TMat4 SymbolFrameNear, SymbolFrameFar;
  ShortStr<8> PlanFolder12, PlanFolder3;
  bool OpeningDraw;
  TMat4 OpeningFrame;
  TLineAttr OpeningPen;
  float OpeningChord;
  int16_t OpeningKind;
  TWallLayerItem Layers[kWallLayerItems];
  ShortStr<8> PartFolder12, PartFolder3;
  ShortStr<8> LayerFolder;
};

// One metre in drawing units.
constexpr float kWallCutHeight = 1000.0f / 0.79375f;

// ---- Initialising -----------------------------------------------------------------

// The record for the whole wall: its box cut by its junctions, the corner
// systems of its four end corners, every switch but the label and the cut
// test on.
void WallLinesInit(const TEntRec& wall, TWallLines& r);
// The record for one part of the wall (no outline, no label).
void WallLinesInitAt(const TEntRec& wall, TWallLines& r, const TLglAddr& part);

// ---- The plain outline --------------------------------------------------------------

// The next of the six outline edges (right side, the two front corner cuts,
// left side, the two back corner cuts); false after the sixth.
bool WallOutlineNext(const TEntRec& wall, TWallLines& r, TEntRec& e);
// One side or end of the wall by number 1..6 (right side, front end,
// front-left corner, left side, back end, back-right corner); false for
// another number.
bool WallEndEntity(const TEntRec& wall, int16_t number, TEntRec& e);

// The along-range of a wall that passes through two or four walls (its
// corner junctions of kind 6): back and front, extended to the far faces of
// the walls it passes when the side test says so.
void WallPassRange(const TEntRec& wall, float& back, float& front, bool& extended);
// Compares A's and C's ends by their signed distances from B's axis line:
// false when it cannot decide (a distance below 1); else flag: both on one
// side and A's direction at least as close to B's as C's.
bool WallSideTest(const TWaCo& A, const TWaCo& B, const TWaCo& C, bool& flag);

// ---- The state machine ------------------------------------------------------------------

// The next line of the wall's plan drawing; false once finished.
// alwaysBreak breaks the side lines at same-coloured side junctions too.
bool WallLinesNext(const TEntRec& wall, TWallLines& r, TEntRec& e, bool alwaysBreak);

// Loads an opening's plan symbol into the record: the cursor on its first
// entity, the frames of its near and far (mirrored) copies and its scale
// across the wall from its reveal profile. False when the symbol cannot be
// had; hasProfile tells whether profile holds the reveal profile.
bool OpeningSymbolFrames(const TEntRec& wall, TWallLines& r, const TEntRec& opening, TEntRec& profile,
                         bool& hasProfile);

// ---- Construction layers ------------------------------------------------------------------

// Fills the layers from the wall's construction symbol (folder replacing its
// path's last folder): a line each, two limits for each hatched area, the
// across-values scaled to the wall's width from its hinge face; false when
// the symbol cannot be had.
bool WallLayersLoad(TWallLayerItem* layers, PCStr folder, const TEntRec& wall);
// A hatched area of an opening symbol continues the hatch of its wall
// layer: the first layer band whose hatch has the entity's pattern, scale
// and rotation gives the entity's hatch its origin, which is stored.
void WallHatchAlign(const TWallLayerItem* layers, TEntRec& e);
// Loads the layers with LayerFolder and clips them at the four end cuts;
// LayersValid tells whether they could be loaded.
void WallLinesCutEnds(const TEntRec& wall, TWallLines& r);

// Clips the layers at a cutting system: their front ends (front true) or
// their back ends. Across-values are offsets from the wall's axis.
void WallLayersCut(TWallLayerItem* layers, const TWaCo& wall, const TWaCo& C, bool front);
// Marks each layer with the smallest depth of a reveal profile (a polygon in
// symbol coordinates, x along, y across from a face, scaled by s) at its
// across-value, measured from the face of the hinge flags.
void WallLayersProfile(TWallLayerItem* layers, const TWaCo& W, uint16_t hinge, float s, const TEntRec& profile);
// Marks the layers within d of W's hinge face as interrupted over W's range.
void WallLayersBand(TWallLayerItem* layers, const TWaCo& W, float d);
// Every layer runs on to its front.
void WallLayersToEnd(TWallLayerItem* layers, const TWaCo& W);
// The next layer-line piece (line class 4) with its source entity's pen;
// false when none is left.
bool WallLayerLineNext(TWallLayerItem* layers, const TWaCo& W, uint16_t hinge, TEntRec& e);

// ---- Helpers ------------------------------------------------------------------------

// A wall's colour (the colour of its database link); false for other entities.
bool WallDbLinkColour(const TEntRec& e, int16_t& colour);
// The entity's pen fields to a pen record and back.
void EntPenGet(const TEntRec& e, TLineAttr& pen);
void EntPenSet(TEntRec& e, const TLineAttr& pen);
// The pen of one entity onto another.
void EntCopyProps(const TEntRec& from, TEntRec& to);
// Moves a symbol instance up or down so that its lowest point lies at z;
// flattens any other entity onto z. Attributes stay untouched.
void EntPlaceAtBase(TEntRec& e, float z);
// The entity's index word in decimal.
void EntIndexText(const TEntRec& e, PStr out, int cap);
