#pragma once
// Hatch line generation: parallel lines of each line family of a pattern
// laid across a boundary's extents, cut by the boundary entities, paired by
// the hatch kind and cut into dashes.
//
// Kinds (THatch.HatchKind): 1 every pair of intersections, 2 the first and
// the last pair (first to last with fewer than four), 3 first to last: line
// entities are created in the drawing; 4 every pair, stored on the boundary
// entities as an associative hatch and drawn whenever they are drawn
// (EntExpandHatch).
//
// Boundaries: lines, circles, arcs, ellipses, text boxes, polygons and slabs
// with their holes, polylines with bulges and inner polylines, walls with
// their openings and junctions. Intersections are kept without a limit, so
// no pair is ever shifted by a dropped hit. A created line that cannot be
// stored ends the job with message 5041.

#include <cstdint>
#include <vector>

#include "kernel/base/cmdnumbers.h"
#include "kernel/database/entscan.h"
#include "kernel/database/lineattr.h"
#include "kernel/database/records.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "libs/vxformat/hatchrec.h"

constexpr int16_t kMsgHatchAddFailed = 5041;

struct THatchHit {
  float x, y;
  float dist2;  // squared plan distance from the reference corner
};

// The line family of a pattern with the store flag (the argument block of
// HatchBoundary).
struct THatchLineBlock {
  THatchLine line;
  uint8_t store;  // the first family of a job: the hatch record is stored
};

struct THatchParams {
  float plane[4];       // unit normal and distance term of a polygon's plane
  uint8_t onPlane;      // segments are projected onto that plane
  float lineAngle;      // the current family, native values
  TVec3 lineOrigin, lineOffset;
  int16_t dashCount;
  float dashes[kHatchMaxDashes];
  uint8_t penDown[kHatchMaxDashes];
  uint8_t store;
  TVec3 dashVec[kHatchMaxDashes];
  float dashLen[kHatchMaxDashes];  // the dashes scaled to drawing units
  float period;
  TVec3 origin;
  float angle, scale;
  TVec3 extMin, extMax;
  TLglAddr layer;
  TLineAttr pen;
  int32_t kind;
  float z1, z2;
  TMat4 toLine, fromLine;
  uint8_t draw, create, attach;
  TAtrRec hatchAtr, lineAtr;
  uint8_t showBoundary;
  uint8_t single;
  TEntRec entity;
  TEntScan scan;
  std::vector<THatchHit> hits;  // the current hatch line's intersections
};

// Copies a stored line family into the parameters.
void HatchParamsSetLine(THatchParams& P, const THatchLine& line);

// An angle brought into [0, 2 pi).
float AngleNormalize(float a);
// True for the kinds that can carry an associative hatch: 2, 4, 6, 7, 14, 23, 25, 32.
bool HatchCanAssociate(const TEntRec& e);

// Adds the intersections of the line H1-H2 (taken as infinite) with one
// boundary entity; R is the reference corner for the distances.
void HatchIntersect(const TEntRec& e, THatchParams& P, const TVec3& R, const TVec3& H1, const TVec3& H2);
// Sorts the hits by ascending distance (Shell sort, gaps 1, 4, 13, ...).
void HatchSortHits(std::vector<THatchHit>& hits);

// The segments of one line family over P's boundary.
void HatchLines(THatchParams& P, TDrawOpts& o, TExpPointProc point, TExpLineProc line, const TMat4& m,
                int16_t mode);

// Draws the entity's associative hatch, every family of it, through the
// line procedure; nothing when it has none.
void EntExpandHatch(TDrawOpts& o, const TEntRec& e, int16_t mode, TExpPointProc point, TExpLineProc line,
                    const TMat4& m);

// One hatch job for one line family; the block's store flag is cleared
// afterwards. Kind 4 stores the hatch on the scan's entities; kinds 1 to 3
// create line entities (drawn with the draw flag).
void HatchBoundary(const TLineAttr& pen, const TEntScan& scan, THatchLineBlock& block, float z1, float z2,
                   const TVec3& origin, float angle, float scale, uint8_t showBoundary, int16_t colour,
                   int16_t kind, const TLglAddr& layer, const TVec3& extMin, const TVec3& extMax,
                   uint8_t pollBreak, int16_t& breakFlag, uint8_t draw);

// Removes the entity's hatch: it is erased on screen, its hatch and hatch
// line attributes are deleted, and with redraw it is drawn again.
void EntRemoveHatch(TEntRec& e, bool redraw);
// The same for every entity of a scan.
void EntListRemoveHatch(const TEntScan& scan, bool redraw);
// The entity's hatch attribute (named by message 2092).
bool EntGetHatch(const TEntRec& e, TAtrRec& atr);
// The next hatch-line attribute (message 2093) from an address on.
bool AttrFindHatchLine(TPageFile* file, const TLglAddr& start, TAtrRec& atr);

// ---- Command 350 ---------------------------------------------------------------------

// The parameter record of command 350: the arguments of HatchBoundary by
// their positions.
struct THatchCmdRec {
  TVec3 P1;                  // 13 extents minimum
  TVec3 P2;                  // 14 extents maximum
  const TLineAttr* Par1;     // 1 pen
  const TEntScan* Par2;      // 2 boundary
  THatchLineBlock* Par3;     // 3 line family and store flag
  int16_t Par11;             // 11 kind
  float Par4, Par5;          // 4, 5 z1, z2
  TLglAddr Par12;            // 12 layer
  TVec3 P3;                  // 6 origin
  float Par7, Par8;          // 7, 8 angle, scale
  uint8_t Par9;              // 9 show boundary
  bool Par15;                // 15 poll for a break
  int16_t* Par16;            // 16 break flag
  bool Par17;                // 17 draw
  int16_t Par10;             // 10 colour, 0 here
};
constexpr int16_t kHatchCmdStateSize = 1288;

// The command procedure of command 350 (mode 3 answers the state size).
int16_t HatchCmd(uint8_t mode, void* state, void* arg);
// Prepares command 350 for the macro language: 350 into the caller's
// result word, the command loop's argument pointer at the record, the
// record filled (colour 0); gives the draw argument.
uint8_t HatchCmdParams(const TLineAttr& pen, const TEntScan& scan, THatchLineBlock& block, float z1, float z2,
                       const TVec3& origin, float angle, float scale, uint8_t showBoundary, int16_t kind,
                       const TLglAddr& layer, const TVec3& extMin, const TVec3& extMax, uint8_t pollBreak,
                       int16_t& breakFlag, uint8_t draw, THatchCmdRec& rec, int16_t& result, void*& argPtr);
