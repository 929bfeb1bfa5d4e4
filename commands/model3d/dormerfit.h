#pragma once
// Fitting a dormer outline (a closed polyline over a roof) to the roof's
// faces: the corners under the roof are given heights, the two corners of
// the top edge (towards the ridge) slide along the side edges until they
// meet the roof at the dormer's eaves height, and the roof's profile under
// the dormer is stored as attributes of the outline. Headless.
//
// Attributes of the dormer outline (string attributes whose 80 bytes hold
// raw data; numbers are 4-byte little-endian reals):
//   "&HghtEve"        the eaves height (a real; 1e15 or more: missing)
//   "~NNNNN"          vertex data of vertex NNNNN (five digits at least):
//                     bytes 0-3 slope angle, 4-7 stored height, 8-11
//                     horizontal distance, 12-20 a definition name (length
//                     byte and up to 8 characters)
//   "%NAME", "%NAME.k" the profile NAME, nine entries a chunk: bytes 0-1
//                     the entry count, 2-37 heights, 38-73 angles
// The top edge's first vertex is marked with the bulge 100.
//
// Nothing in the drawing changes before every step has succeeded: the
// corners, the vertex data and the profile are all worked out first and
// written together at the end (selection set 15 is the only work state).

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/database/records.h"

enum : int16_t {
  kDormerFitted = 0,
  kDormerNoRoof = 1,          // the roof outline cannot be read again
  kDormerNoOutline = 2,       // the dormer outline cannot be read again
  kDormerNoStorage = 3,
  kDormerNoRoofFace = 4,      // no roof face, or the roof has no identity
  kDormerCorners = 5,         // fewer than 3 or more than 200 corners
  kDormerNoEaves = 6,         // no eaves height attribute
  kDormerNotOverRoof = 7,     // fewer than two corners over the roof
  kDormerTwoPlanes = 8,       // corners over different roof planes
  kDormerNoTopEdge = 9,
  kDormerCannotMove = 10,     // a top edge corner does not reach the roof
  kDormerBadOutline = 11,     // orientation changed, crossing, or data not storable
  kDormerNotWritten = 100,    // corners not written back, or no profile
};

constexpr int kDormerMaxCorners = 200;
constexpr int kDormerMaxProfile = 81;
constexpr int16_t kDormerFitSet = 15;
constexpr float kDormerTopMark = 100.0f;

struct TDormerProfileEntry {
  float height, angle;
};

// One vertex data record as read: height is the stored height plus
// tan(angle) * distance when the angle is below 89.9 degrees.
struct TDormerVertexData {
  float angle = 0, height = 0, distance = 0;
  std::string name;  // the definition name, at most 8 characters
};

// "~" and the number rounded half to even, padded to five digits.
std::string DormerVertexKey(float number);
// The first attribute of the entity whose name starts with the key
// (letters compared without regard to case).
bool DormerFindVertexData(const TEntRec& e, const std::string& key, TAtrRec& atr);
TDormerVertexData DormerVertexDataRead(const TAtrRec& atr);
void DormerVertexDataWrite(const TDormerVertexData& d, TAtrRec& atr);
// The profile stored under the definition name (its chunks in order).
std::vector<TDormerProfileEntry> DormerProfileRead(const TEntRec& e, const std::string& name);
// "#DEF" and 1 + the largest number among the "%#DE" attribute names.
std::string DormerNewDefinitionName(const TEntRec& e);
// The eaves height of the outline; false when missing.
bool DormerEavesHeight(const TEntRec& e, float& height);

int16_t DormerFit(const TLglAddr& layer, const TEntRec& roofOutline, const TEntRec& dormerOutline);
