#pragma once
// The skew box command (1014) and its settings.

#include <cstdint>

#include "kernel/database/records.h"

// The view-state settings of the command: base mode (0 rectangle from two
// corners, 1 parallelogram from three), the vertical-box switch (the box
// rises straight up, no fourth point), the height mode (0 from the base
// height by the box height, 1 from the top height by the box height, 2
// from the base height to the top height) and the box height.
struct TSkewBoxSettings {
  int16_t baseMode = 0;
  uint8_t vertical = 0;
  int16_t heightMode = 0;
  float boxHeight = 2.5f * 1259.8425f;
};
TSkewBoxSettings& SkewBoxSettings();

// Each edge end point lies farther than 1e-6 from the origin corner.
bool SkewBoxValid(const TEntRec& e);

void RegisterSkewBoxCommand();
