#pragma once
// The picture slots of the open drawing: up to four raster pictures, each a
// rectangle in the drawing's plane between a lower-left and an upper-right
// corner. The picture stays in its own file; the drawing keeps, per slot
// n = 1..4, the attributes of its system list:
//   "IMG%d"     string  the file name (its first 80 bytes; longer names go on
//                       in "IMG%d+1" .. "IMG%d+3", 80 bytes each)
//   "IMG%d-LL"  point   lower-left corner
//   "IMG%d-UR"  point   upper-right corner
//   "IMG%d-FL"  integer flags: 1 own palette, 2 transparent, 4 invert
// Older drawings name slot n by messages 3063 + 3n (name), 3064 + 3n
// (lower-left) and 3065 + 3n (flags), without an upper-right corner.
// File names are platform texts (ANSI), opened through plat::OsPath, and
// keep their full length.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/vec3.h"
#include "platform/image/image.h"

constexpr int kPictureSlots = 4;
constexpr int kMaxControlPoints = 10;

struct alignas(4) TControlPoint {
  int32_t value1, value2;  // the adding command's own values
  TVec3 picture, world;
};

struct PictureSlot {
  bool used = false;
  bool oldFormat = false;  // read from the older names: no bitmap, drawn from the file
  Str255 fileName;
  bool ownPalette = false;  // P
  int32_t screenX = 1, screenY = 1;
  int16_t pixelScale = 1;  // POF: n > 0 n x n window pixels a pixel; n < 0 every n-th
  alignas(4) TVec3 lowerLeft{}, upperRight{};  // (TVec3 itself is packed)
  bool standpointGiven = false;
  alignas(4) TVec3 standpoint{};
  int16_t controlCount = 0;
  TControlPoint control[kMaxControlPoints]{};
  float plane[4]{};
  int16_t solveAxis = 1;
  float projective[8]{};
  alignas(4) TVec3 markPoint{};
  bool markShown = false, markSaved = false;
  uint8_t markPixels[81]{};
  bool monochrome = false;
  bool transparent = false;  // T
  bool invert = false;       // I
  bool planeGiven = false;
  float planeValues[4]{};
  std::unique_ptr<image::TRaster> bitmap;  // none for old-format slots and POF pictures
};

struct PictureSlots {
  std::array<PictureSlot, kPictureSlots> slot;  // slot n is slot[n - 1]
  PictureSlot* At(int n) { return n >= 1 && n <= kPictureSlots ? &slot[size_t(n - 1)] : nullptr; }
};

// The values of the kernel that belong to the table.
struct TPictureState {
  uint16_t shownMask = 0;      // bit n: slot n is switched on for display
  int16_t picturesShown = 1;   // pictures are drawn and count for the extents
  float pixelSize = 1.0f;      // drawing units per picture pixel
  uint8_t areaTest = 0;        // lets the window's area test ask for pictures
  float pictureScale = 1.0f;   // the picture scale the scale steps of pictures divide by
  int16_t zoomMode = 0;        // zoom steps: 0 normal, 1 and 2 picture steps; 4 added: only stored
  float pixelFactors[2] = {0, 0};  // the view's pixel factor in modes 0 and 1, and in mode 2 (0: as found)
};
TPictureState& PictureState();

// Questions LoadDrawingPictures asks and messages it shows; the user
// interface installs boxes, tests record them.
struct TPictureDialogs {
  bool (*askConvert)() = nullptr;                  // resource text 64880, Yes/No
  void (*pofMissing)() = nullptr;                  // resource text 64881
  void (*error)(const std::string& text) = nullptr;  // a loading error
};
TPictureDialogs& PictureDialogs();

bool PictureSlotsAlloc(std::unique_ptr<PictureSlots>& table);
int16_t PictureSlotsFree(std::unique_ptr<PictureSlots>& table);
void PictureSlotsReset(PictureSlots& t);
void SetPictureSlot(PictureSlots& t, int n, PCStr file, bool invert, bool transparent, bool ownPalette,
                    int16_t width, int16_t height);
void MoveDrawingPicture(PictureSlots& t, int n, const TVec3& p1, const TVec3& p2);
int FindFreePictureSlot(const PictureSlots& t);
bool PictureSlotAt(const PictureSlots& t, const TVec3& p, int& n);
void PictureSlotsExtents(const PictureSlots& t, bool& first, TVec3& min, TVec3& max);
void SetPicturePixelSize(PictureSlots& t, float size);
int CountShownPictures(const PictureSlots& t);
// Writes the slot's attributes (a slot not used has them deleted); false
// when the drawing's storage fails.
bool StorePictureSlot(const PictureSlots& t, int n);
void DeletePictureSlotAttributes(const PictureSlots& t, int n);
void LoadDrawingPictures(PictureSlots& t);

// The slot's flags integer: own palette 1, transparent 2, invert 4.
int16_t PictureSlotFlags(const PictureSlot& s);
void PictureSlotSetFlags(PictureSlot& s, int16_t flags);
