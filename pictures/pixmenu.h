#pragma once
// Command 3004, the pixel-image menu: the resolution and switches of
// pixel-image output, the print command in pixel-image mode, the polygon
// cut and fill of pictures; command 3008 sets the two colours that take the
// place of black and white in pixel images.

#include <cstdint>

constexpr int16_t kCmdPixelImageMenu = 3004, kCmdPixelImageColours = 3008;

// The kernel's part: the two colours and the pixel-image mode.
struct TPixelImageSettings {
  int16_t colour[6] = {0, 0, 0, 255, 255, 255};  // first red, green, blue; second red, green, blue
  uint8_t mode = 0;  // 1 while the print command runs from the menu
};
TPixelImageSettings& PixelImageSettings();

// The drawing's part, kept in its settings: the resolution (dots per inch)
// and the raster option bytes: switches 1 to 3 and the own-colours switch (4).
int16_t PixelResolution();
void SetPixelResolution(int16_t dpi);
uint8_t PixelSwitch(int n);
void SetPixelSwitch(int n, uint8_t on);

int16_t CmdPixelImageMenu(uint8_t mode, void* state, void* arg);
int16_t CmdPixelImageColours(uint8_t mode, void* state, void* arg);
void RegisterPixelImageCommands();
