#pragma once
// The state of the polyline editing command and the operations its units
// share: the vertex and segment operations (polyedit.cpp, polyverts.cpp),
// explode and join (polyjoin.cpp) and the corner mode (polycorner.cpp).

#include <cstdint>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/records.h"
#include "kernel/geometry/polyvert.h"

struct TPlineEditState {
  uint8_t filletMode;     // 1 fillet, 0 chamfer (corner mode)
  uint8_t liveValues;     // the previews show length and area while dragging
  int16_t previewMode;    // 0 no values, 1 values, 2 values of a polyline with holes
  uint8_t hasHoles;       // the polyline has inner polylines
  uint8_t keepOriginals;  // the join leaves the joined lines and arcs
  uint8_t done;           // result of the two sliding operations
  uint8_t oldClosed;      // corner mode: the polyline was closed
  int16_t infoLabel;      // message shown at the end of the info line
  float grossArea, netArea, length, volume;
  uint8_t closed;
  uint8_t oldHatched, oldSubKind1;  // corner mode
  int16_t savedStep;      // the step to return to after a length input
  int16_t step;
  int16_t counter;        // clicks given for the current operation
  int16_t function;       // key code of the chosen operation
  int16_t lastFunction;   // the function whose step was entered last (-1 at entry)
  TPolyvertRec nextSeg, prevSeg, prevPrevSeg;  // neighbours of the chosen vertex
  TPolyvertRec scratch;   // work vertex of the join
  TPolyvertRec vertex;    // the chosen vertex; its segment runs to its next point
  TVec3 p1, p2;
  TEntRec second;         // the new polyline of a break
  TEntRec pline;          // the picked polyline, read again before each use
  TEntRec picked;         // the element picked by the join and the corner mode
  TEntRec keeper;         // holds the attribute list of a polyline being rebuilt
  uint8_t arcDir;         // direction flag of the last bent segment
  uint8_t showValues;     // the corner mode shows its radius or distances once
  TPointArgRec pt;
  TGetLengthKeysArgs len;
  TEscapeArgRec esc;      // a key handed to the global escape handler
  float lengthValue;      // the length being typed
  int16_t result;
};

// Key codes of the functions.
constexpr int16_t kPeInsert = 315, kPeDelete = 316, kPeMove = 317, kPeSlide = 319, kPeParallel = 320,
                  kPeBreak = 321, kPeBend = 323, kPeArc = 324, kPeClose = 340, kPeExplode = 341, kPeJoin = 342,
                  kPeKeep = 343, kPeFillet = 345, kPeChamfer = 346, kPeLive = 348, kPeExit = 349;

// The chosen function kept between runs (F1 at the start).
int16_t& PlineEditFunction();

// ---- Tolerances -------------------------------------------------------------------------
float PlinePickDistance();  // pick aperture times the pixel length
float PlineViewScale();     // sqrt(ViewScaleSquared)
// The current base and top levels of new entities.
float PlineCurBase();
float PlineCurTop();

// ---- Values -------------------------------------------------------------------------------
// Reads the work polyline again and shows its length (and when closed its
// areas and volume) and the info label on the info line.
void PlineEditShowValues(TPlineEditState& s);

// ---- Vertices and segments (the chosen vertex in s.vertex) --------------------------------
bool PlineNearestVertex(TPlineEditState& s, const TVec3& p);
bool PlineNearestSeg(TPlineEditState& s, const TVec3& p);
void PlineInsertVertex(TPlineEditState& s);
bool PlineDeleteVertex(TPlineEditState& s);
void PlineMoveVertex(TPlineEditState& s);
bool PlineSegParallelCheck(TPlineEditState& s);
void PlineSegParallelMove(TPlineEditState& s);
bool PlineVertexSlideCheck(TPlineEditState& s);
void PlineVertexSlideMove(TPlineEditState& s);
bool PlineBendSegment(TPlineEditState& s);
void PlineStraightenSegment(TPlineEditState& s);
bool PlineBreakSegment(TPlineEditState& s);
bool PlineClose(TPlineEditState& s);

// ---- Explode and join ---------------------------------------------------------------------
// The two end points of a line or arc (an arc's at its start and end angle).
bool ElemEnds(const TEntRec& e, TVec3& a, TVec3& b);
void PlineExplode(TPlineEditState& s);
bool PlineJoinPick(TPlineEditState& s);
// Builds a new polyline into s.pline from s.picked and the lines and arcs of
// set 15 that continue it; false when the polyline could not be added.
bool PlineJoinChain(TPlineEditState& s, bool currentPen, bool reuseSet);

// ---- Corner mode ----------------------------------------------------------------------------
// Steps 20 to 24: the answer, then the set-up (returns the command's result).
void PlineCornerAnswer(TPlineEditState& s);
int16_t PlineCornerSetUp(TPlineEditState& s);

// ---- Drag previews ---------------------------------------------------------------------------
// Drag modes 64 to 68 of the vertex and segment operations.
void PlineDragStart(TPlineEditState& s, int16_t mode);
void PlineDragInstall();
