#pragma once
// The 3D layers of a storey from its construction layer (zone group "CON"):
// the model (the walls' faces as polygons on PL3; the symbols of their
// openings and copies of the other entities on SM3), the facade (only the
// faces of the walls on the building's outer contour, FAC) and the wall
// planes (one polygon per wall, or per part of an arc wall, in the plane of
// its axis under its roofs, PG3). The targets are the zone's layers of those
// groups, layers named from a typed name, or layer files of those names.
#include <cstdint>
#include <string>

#include "kernel/database/records.h"

// The products.
enum : int { kModelPL3 = 0, kModelSM3 = 1, kModelFAC = 2, kModelPG3 = 3 };

struct TModelTargets {
  std::string typed;   // up to 5 characters; empty: the zone's layers
  uint8_t mode = 1;    // 1 layers of the drawing, 0 layer files
  uint8_t facade = 0;  // the facade instead of the model
  uint8_t planes = 0;  // the wall planes after the model
};

// The zone group code of a product.
void ModelGroup(int product, char group[4]);

// The target layer's name of a product for a zone: the zone's layer of the
// group (zone and group when it does not exist), or zone, typed name and
// the product's code, the text before the code cut so that all fits in 8.
std::string ModelTargetName(const std::string& zone, const TModelTargets& t, int product);

// The parts a wall's plane is cut into: 1 for a straight wall; an arc wall
// four a metre, at least 12 and at most 1000.
int WallPlaneCount(const TEntRec& wall);

// Part i (1..n) of a wall's plane: the rectangle over its along-range from
// base to top in the plane of the axis, the ends trimmed at corner joins,
// the top under the roof connections. World points; gives the count.
int WallPlanePolygon(const TEntRec& wall, int i, int n, TVec3* out, int cap);

// Results of a generation.
enum : int16_t {
  kModelBuilt = 0,
  kModelNoSource = 1,   // the current layer is not a construction layer of a zone
  kModelNoTargets = 2,  // a target layer could not be made or found
  kModelBroken = 3,     // the break key stopped the walk (what was made stays)
  kModelNoContour = 4,  // the facade found no outer contour
};

// True when generating would replace entities already on layers of the
// drawing (the caller asks before).
bool ModelTargetsHoldEntities(const TLglAddr& current, const TModelTargets& t, bool allZones);

// Generates the products of the current layer's zone, or with allZones of
// every zone whose construction layer is on. One undo step.
int16_t ModelLayersBuild(const TLglAddr& current, const TModelTargets& t, bool allZones);

// The command (1141) in the dispatcher.
void RegisterModelLayersCommand();

// The zone of a construction layer (zone group "CON", either case); false
// for any other layer.
bool LayerConstructionZone(const TLyrRec& l, std::string& zone);
