#pragma once
// Starting a work window's graphics driver for tests, with the test palette:
// colour i is (16 i, 255 - 16 i, 40), colour 0 black.

#include <cstdint>

#include "shell/workwin.h"

// Starts the driver of `w`; once started, sets the test palette and clears
// the width x height picture to colour 0. The driver's number (> 0: started)
// is returned, its status in `status` when given.
inline int16_t StartTestDevice(TGdtDLL* w, int width, int height, int16_t* status = nullptr) {
  int16_t st = -1;
  uint8_t result = 0;
  const int16_t n = w->InitDevice(0, 0, 0, 0, 0, st, &result, nullptr, false);
  if (status) *status = st;
  if (n <= 0) return n;
  for (int i = 0; i < 16; ++i) w->SetPaletteRgb(int16_t(i), int16_t(i * 16), int16_t(255 - i * 16), 40);
  w->SetPaletteRgb(0, 0, 0, 0);
  w->RealizePalette();
  w->Bar(0, 0, int16_t(width), int16_t(height), 0);
  return n;
}
