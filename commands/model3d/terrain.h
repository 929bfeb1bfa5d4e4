#pragma once
// The terrain model: triangular 3D faces over a regular grid whose nodes
// take their heights by inverse-distance weighting of the nearest input
// points in eight directions, optionally refined along section lines
// through contour lines first, and optionally closed by a vertical skirt.
// The heights come from the entities of a selection set or a points file.
// Headless: the build talks to the user only through the prompt and info
// lines and the break key.

#include <cstdint>
#include <string_view>
#include <vector>

#include "kernel/base/fileio.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/records.h"

// Error messages of the build.
constexpr int32_t kTerrainFlat = 6720;      // height range below 1
constexpr int32_t kTerrainTooFew = 6721;    // three points or fewer, or too narrow
constexpr int32_t kTerrainNoFile = 6723;    // the points file cannot be opened

// The terrain settings in the view settings record (byte offsets; the
// drawing database keeps their defaults and checks them when a drawing opens).
constexpr int kVsTerrainRows = kVsTerrainDivY, kVsTerrainCols = kVsTerrainDivX,
              kVsTerrainSections = kVsTerrainFlags, kVsTerrainDiagonals = kVsTerrainFlags + 1,
              kVsTerrainBase = kVsTerrainFlags + 2, kVsTerrainDepth = kVsTerrainDist,
              kVsTerrainSmooth = kVsTerrainLevel1, kVsTerrainSectionMode = kVsTerrainLevel2;

struct TTerrainSettings {
  int16_t rows = 20, cols = 20;
  uint8_t sections = 0, diagonals = 0, base = 1;
  float depth = 3840;
  uint8_t smooth = 10, sectionMode = 1;
};
TTerrainSettings TerrainSettingsRead(const uint8_t* view);
void TerrainSettingsWrite(uint8_t* view, const TTerrainSettings& t);

// The input points: coordinates and whether each continues a line from the
// point before it.
struct TTerrainPoints {
  std::vector<TVec3> p;
  std::vector<uint8_t> line;
  void Add(const TVec3& q, bool continues) {
    p.push_back(q);
    line.push_back(continues ? 1 : 0);
  }
  int32_t Count() const { return int32_t(p.size()); }
};

struct TTerrainEntry {
  double rank;
  double dist;  // the plan distance (at least 0.1) the rank was raised from
  TVec3 p;
  uint8_t mark;
};

// The neighbourhood of the node being evaluated.
struct TTerrainSearch {
  int32_t error = 0;
  TVec3 node{};
  float radius = 0, p = 1;
  int32_t counter = 0;
  uint8_t linePoints = 0, pass = 0;
  int32_t gathered = 0;
  TVec3 boxMin{}, boxMax{};
  TTerrainEntry sector[8][3];
  int32_t sectorCount[8];
  uint8_t store = 0;
  TTerrainPoints stored;
};

// Where the heights come from.
enum : uint8_t { kTerrainFromSet = 1, kTerrainFromFile = 2, kTerrainFromStored = 3 };

struct TTerrainParams {
  uint8_t source = kTerrainFromSet;
  uint8_t set = 10;
  Str255 path;        // the points file (a platform text)
  int16_t format = 123;
  float unit = 384;   // drawing units per unit of the points file
  int32_t error = 0;
};

// The exponent from the smoothness (1 gives 3.0, 10 gives 1.0).
float TerrainExponent(int smooth);
// Resets the record; with store the input points are kept from now on.
void TerrainSearchReset(TTerrainSearch& s, int smooth, bool store);
// The octant 1..8 of the point seen from the node, in plan.
int TerrainOctant(const TVec3& node, const TVec3& point);
void TerrainAddPoint(const TVec3& point, bool lineFlag, TTerrainSearch& s);
// The node's height from the sectors into s.node.z.
void TerrainNodeValue(TTerrainSearch& s);
// -998 for kinds that are expanded, 5 for a point mark, -999 for the rest.
// With adjust the base height of a line, circle, arc, ellipse or polyline
// takes its top height.
int16_t TerrainEntityKind(TEntRec& e, bool adjust);
// Feeds every point of the source; afterwards the source is the stored
// points. False when the error number is set.
bool TerrainGather(TTerrainSearch& s, TTerrainParams& params);
// One line of a points file: 0 point read, 1 line skipped.
int16_t TerrainParsePointLine(std::string_view line, int16_t format, TVec3& point, float unit);
// 0 point read, 1 line skipped, 2 end of file, 3 read error.
int16_t TerrainReadPointLine(FileCtl& f, int16_t format, TVec3& point, float unit);
// Refinement along the section from a to b sampled at the step.
void TerrainSection(const TVec3& a, const TVec3& b, TTerrainSearch& s, float step);
// One side of the skirt from a border list (reversed when asked) down to
// the base height; false when a piece could not be stored.
bool TerrainSkirt(const std::vector<TVec3>& border, bool reverse, float baseZ, uint8_t diagonals);

// The whole build onto the current layer, as one undo step: the error number
// goes into params.error (0 success); broken is set when the user broke off.
// The grid is stored row by row: a break keeps the whole rows made so far.
void TerrainBuild(TTerrainParams& params, bool& broken);
