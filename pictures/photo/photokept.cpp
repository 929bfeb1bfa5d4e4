// The photo options and cut and fill's colour kept with the drawing in their own system block, so a
// drawing opened again measures, rounds and constructs as it was left.
#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/dwgprefs.h"
#include "kernel/database/idblocks.h"
#include "pictures/cutfill.h"
#include "pictures/photo/photocommon.h"

namespace {

#pragma pack(push, 1)
struct TPhotoKept {
  uint8_t quickViewMask;  //  0
  int16_t rounding;       //  1
  uint8_t unitLine;       //  3
  int16_t polygonMode;    //  4
  int16_t arcMode;        //  6
  uint8_t surfaceOption;  //  8
  uint8_t heightSwitch;   //  9
  float height;           // 10
  uint8_t placeFlags;     // 14
  uint8_t fillColour;     // 15: cut and fill's colour
};
#pragma pack(pop)
static_assert(sizeof(TPhotoKept) == 16);

void Put() {
  const TPhotoOptions& o = PhotoOptions();
  const TPhotoKept k{o.quickViewMask, o.rounding,      uint8_t(o.unitLine ? 1 : 0), o.polygonMode,
                     o.arcMode,       o.surfaceOption, o.heightSwitch,              o.height,
                     o.placeFlags,    PictureFillColour()};
  IdBlockPut(kPhotoOptionsBlock, &k, int(sizeof k), 1);
}

// A drawing without the block, or with values out of range, starts from the
// defaults rather than from the drawing opened before it.
void Get() {
  TPhotoKept k{};
  uint8_t version = 0;
  const TPhotoOptions d;
  TPhotoOptions o = d;
  uint8_t fill = 0;
  if (IdBlockGet(kPhotoOptionsBlock, &k, int(sizeof k), version) && version == 1) {
    const int16_t rounding = k.rounding, polygonMode = k.polygonMode, arcMode = k.arcMode;
    const float height = k.height;
    o.quickViewMask = uint8_t(k.quickViewMask & 0x0F);
    o.rounding = rounding >= 0 && rounding <= 2 ? rounding : d.rounding;
    o.unitLine = k.unitLine != 0;
    o.polygonMode = polygonMode >= 0 && polygonMode <= 4 ? polygonMode : d.polygonMode;
    o.arcMode = arcMode >= 0 && arcMode <= 2 ? arcMode : d.arcMode;
    o.surfaceOption = k.surfaceOption ? 1 : 0;
    o.heightSwitch = k.heightSwitch ? 1 : 0;
    o.height = StoredFloatUsable(height) ? height : d.height;
    o.placeFlags = uint8_t(k.placeFlags & 0x0F);
    fill = uint8_t(k.fillColour ? 1 : 0);
  }
  PictureFillColour() = fill;
  PhotoOptions() = o;
  SetPhotoUnitLine(o.unitLine);
}

}  // namespace

void PhotoOptionsKeep() { DwgKeptRegister(&Put, &Get); }
