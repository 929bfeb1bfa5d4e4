#pragma once
// The 3D change (1031) and explode (1032) commands. Change sets the flagged
// pen values and solid parameters on every selected entity whose kind has
// them; explode replaces each selected entity by its 3D lines or by its
// plane polygons, as one undo step per selection.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/database/records.h"
#include "kernel/geometry/drawoutput.h"

// The values change can set, each with its change flag.
enum TChange3DField : int {
  kChColour, kChLinetype, kChWidth, kChFactor, kChOvershoot, kChSegments1, kChSegments2, kChContour,
  kChEndOption, kChFieldCount
};
struct TChange3DValues {
  int16_t segments1 = 16, segments2 = 8;
  int16_t colour = 1, linetype = 1, width = 1;
  float overshoot = 0, factor = 1, contour = 1;
  uint8_t endOption = 1;
  uint8_t flags[kChFieldCount]{};
};
// The contour factor last set (kept while the program runs).
float& Change3DContourFactor();
// The current pen and the 3D creation settings, every flag off.
TChange3DValues Change3DInitial();
bool Change3DAnyFlag(const TChange3DValues& v);

// Sets the flagged values that e's kind has; gives the count of flagged
// values the kind does not have (those fields stay).
int Change3DSetFields(const TChange3DValues& v, TEntRec& e);

struct TChange3DResult {
  int32_t count = 0;
  int16_t lastKind = 0;
  int32_t notApplicable = 0;
  bool allApplied = true;
  bool stopped = false;
};
// Every entity of the scan on a usable layer: erased, noted for undo,
// changed, written and drawn; the break key stops after the current entity.
// The caller brackets it with the undo step. The result is on the info line.
TChange3DResult Change3DApply(const TEntScan& scan, const TChange3DValues& v);
void Change3DOne(TDrawOpts& o, TEntRec& e, const TChange3DValues& v, TChange3DResult& r);

// Explode modes.
constexpr int16_t kExplodeLines = 1, kExplodePolygons = 2;
// The explode mode (kept with the drawing).
int16_t& Explode3DMode();

// DrawOptsInit with line types as plain lines and no plan simplification of
// round solids, so the geometry comes out whole and undistorted by the view.
void DrawOptsInitExpand(TDrawOpts& o);
// Whether an entity is exploded in a mode.
bool Explode3DTakes(const TEntRec& e, int16_t mode);

struct TExplode3DResult {
  int32_t count = 0;   // entities exploded
  int32_t added = 0;   // entities made
  int16_t lastKind = 0;
  bool failed = false; // an add failed: the walk stopped, the entity kept
  bool stopped = false;
};
// Every entity of the scan (not those it adds) replaced by its pieces on
// its own layer; the caller brackets it with the undo step.
TExplode3DResult Explode3DAll(const TEntScan& scan, int16_t mode);

int16_t Change3DCmd(uint8_t mode, void* state, void* arg);
int16_t Explode3DCmd(uint8_t mode, void* state, void* arg);
void RegisterChange3DCommands();
