#pragma once
// The ceiling command (1138): ceiling slabs, closed polylines of type 2
// with a cover, from the wall sides or the drawn contour around a point.

#include <cstdint>

// The ceiling settings (settings block 13, 12 bytes).
struct TCeilingSettings {
  int16_t mode = 1;  // 1 the walls' sides, 2 the drawn contour
  float thickness = 0;
  float offset = 0;
  uint8_t offsetOn = 0;
};
constexpr int kCeilingBlockSize = 12;
void CeilingSettingsDecode(const uint8_t* b, TCeilingSettings& s);
void CeilingSettingsEncode(const TCeilingSettings& s, uint8_t* b);

// Registers command 1138 with the dispatcher.
void RegisterCeilingCommand();
