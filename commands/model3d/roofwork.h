#pragma once
// The roof construction's work record and the reading of the roof outline's
// edge attributes into its per-edge slope table.
//
// A roof outline is a closed polyline (kind 25) whose attributes describe the
// roof: "@EaveBot" (eave heights are the underside), "@ThickRoof" (the
// thickness), "~N" (the slope of edge N, or a key naming step tables) and
// "%KEY" / "%KEY.d" (up to nine slope steps each; block d fills steps
// d * 9 + 1 ..). Edge and step indices are 1-based.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"
#include "libs/vxformat/lgladdr.h"

constexpr int kRoofMaxEdges = 200;
constexpr int kRoofMaxSteps = 70;
constexpr int kRoofStepsPerTable = 9;
constexpr float kRoofDefaultSlope = 1.0f;  // radians

// Messages of refused slope data (warnings in the info line), shown with
// ShowInfoMsg, which counts from 5000: the calls take the offset off.
constexpr int16_t kMsgRoofEdgeBeyond = 8950;   // an edge number over 200
constexpr int16_t kMsgRoofStepsBeyond = 8951;  // a step beyond step 70
constexpr int16_t kMsgRoofStepCount = 8952;    // a step table of more than 9 steps

// Source of an edge's slopes.
enum : uint8_t { kRoofSlopeNone = 0, kRoofSlopeTable = 1, kRoofSlopeSingle = 2 };

struct TRoofStep {
  float angle;   // radians from horizontal
  float height;  // where the step begins
  uint8_t defined;
};

struct TRoofWork {
  int16_t n;         // edge count: the outline's vertex count
  float tol;         // the view tolerance
  float thickness;
  bool eaveBottom;   // the given heights are heights of the underside
  TRoofStep step[kRoofMaxEdges + 1][kRoofMaxSteps + 1];
  uint8_t source[kRoofMaxEdges + 1];
  uint8_t verticalFirst[kRoofMaxEdges + 1];  // step 1 is the added vertical step
};

// The slope table before the attributes: every step at the elevation, steps
// 1..10 at the default slope, step 1 alone defined.
void RoofSlopeTableInit(TRoofWork& w, int16_t n, float elevation);

bool RoofEaveBottom(const TEntRec& outline);
float RoofThickness(const TEntRec& outline);
// The number after "~" (at most five characters; those above '9' skipped).
int16_t EdgeNumberFromName(PCStr name);
float RadiansB(float degrees);
float EaveHeightAdjust(const TRoofWork& w, float angle, float height);
// 0 when a "~" attribute was found (eaves then levelled), 1 when none.
int16_t RoofReadEdgeAttrs(const TEntRec& outline, TRoofWork& w);
// The same without height adjustment of single steps and levelling; 0.
int16_t RoofReadEdgeAttrsRaw(const TEntRec& outline, TRoofWork& w);
void RoofReadStepTables(TRoofWork& w, int16_t edge, PCStr key, const TEntRec& outline);
bool AttrNameStartsWith(PCStr name, PCStr key);
bool StepAttrNameMatch(PCStr name, PCStr key, int16_t& block);
void RoofStoreStepTable(TRoofWork& w, int16_t edge, const TAtrRec& atr, int16_t block);
void RoofLevelEaves(TRoofWork& w);

// ---- The roof's identity and outline ------------------------------------------------------

constexpr int16_t kRoofMarker = 5135;
constexpr int16_t kRoofMarkerAlt = 5137;  // kept when the outline already carries it
constexpr int kRoofMaxOutline = 199;

// The values written into the outline and every roof entity: the marker,
// the low 16 bits of the outline's index, and twice the offset plus the
// page of the outline's layer address.
struct TRoofIdentity {
  int16_t marker, user1, user2;
};
TRoofIdentity RoofIdentityOf(const TEntRec& outline);
// Re-reads the outline by its own address into out: a polyline of 3 to 199
// vertices, else false.
bool RoofOutlineCheck(const TEntRec& outline, TEntRec& out, int16_t& vertices);
// Marks the outline as a roof outline: reads it and its edge attributes as
// the construction does, writes the identity into its user words, ends the
// last group of both layers, creates nothing. 0 done, 1 the outline cannot
// be rewritten, 2 not an outline.
int16_t RoofMarkOutline(const TEntRec& outline, const TLglAddr& first, const TLglAddr& second, uint8_t flag);

// ---- The roof construction ----------------------------------------------------------------

// Line kinds of the roof lines (user3 of the 3D lines).
enum : int16_t {
  kRoofLineEave = 1,
  kRoofLineRidge = 2,
  kRoofLineHip = 3,
  kRoofLineValley = 4,
  kRoofLineMerge = 5,
  kRoofLineVertical = 6,
  kRoofLineKink = 7,
};

// Builds the roof over the outline: the sloped plane of every edge is swept
// upward level by level; the meeting lines of the planes become 3D lines on
// the second layer (user3 the line kind) and the roof faces slabs of the
// roof's thickness on the first layer (user3 the face's eave edge number).
// With flag set vertical (gable) faces are made too. 0 done (also when the
// sweep found no roof), 1 the work could not be set up (or the outline could
// not be marked), 2 the outline is not a polyline of 3 to 199 vertices.
int16_t RoofBuild(const TEntRec& outline, const TLglAddr& first, const TLglAddr& second, uint8_t flag);
// The sweep's pass limit for n edges.
int RoofMaxIterations(int n);
