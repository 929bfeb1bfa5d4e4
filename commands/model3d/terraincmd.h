#pragma once
// The terrain command (3014): the user selects the entities that carry the
// heights or names a points file, sets the grid and refinement options on
// the function keys and builds the terrain model (commands/model3d/terrain.h).

#include <cstdint>

constexpr int16_t kCmdTerrain = 3014;

// The greatest grid division count: key MaxDivisions of section "GELAENDE"
// of the main ini file, by its magnitude; a missing key or 0 becomes 100,
// which is written back.
int16_t TerrainMaxDivisions();

void RegisterTerrainCommand();
