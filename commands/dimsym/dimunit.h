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
void RegisterDimCutSeries();  // dimcutline.cpp: 313
void RegisterDimStyles();  // dimstyles.cpp: 317
void RegisterDimChange();   // dimchange.cpp: 314
void RegisterDimSplitJoin();  // dimsplit.cpp: 318
void RegisterDimAngle();    // dimangle.cpp: 302
void RegisterDimSettingsCmds();  // dimsetcmds.cpp: 305..308

// The commands' state records hold pointers and entity records: they live
// on the heap behind a handle in the frame (OnHeap, shell/heapframe.h).
