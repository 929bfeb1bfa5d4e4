#pragma once
// 515: the snap modes menu. The user chooses which points of existing
// entities the object snap offers (a toggle key per kind), clears them all,
// and sets the switches that go with the snap: symbols by their insertion
// point, solids by their defining points, the aperture, the layers
// searched, hatch lines and the aperture square at the cursor. The settings
// are the drawing's; the snap search (commands/draw2d/snap/snapsearch.h) reads
// them while points are entered.
#include <cstdint>

int16_t CmdSnapModes(uint8_t mode, void* state, void* arg);
void RegisterSnapModesCommand();
