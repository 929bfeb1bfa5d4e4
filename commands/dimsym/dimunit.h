#pragma once
// Shared internals of the dimension command units.

#include <cstdint>

void RegisterDimMenu();    // dimmenu.cpp: 300 and the stubs
void RegisterDimLinear();  // dimlinear.cpp: 301
void RegisterDimPoints();  // dimpoints.cpp: 310, 312
void RegisterDimRadius();  // dimradius.cpp: 304
void RegisterDimDiameter();  // dimdiameter.cpp: 303
void RegisterDimLeader();  // dimleader.cpp: 309
void RegisterDimExplode();  // dimexplode.cpp: 311

// The state records hold entity records: they live at their frame's first
// suitably aligned address (CurveState, CurveStateSize).
#include "commands/draw2d/curveunit.h"
