// The 3D view commands' settings in their system block.
#include "commands/view3d/view3dkept.h"

#include <cmath>
#include <cstring>

#include "commands/view3d/obliquecmd.h"
#include "commands/view3d/cameracmds.h"
#include "commands/draw2d/shapes3d/planecmd.h"
#include "commands/draw2d/shapes3d/skewboxcmd.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/dwgprefs.h"
#include "kernel/database/idblocks.h"

namespace {

#pragma pack(push, 1)
struct TView3DKept {
  float compassX, compassY, compassR;  //  0: window fractions
  float obliqueAngle, obliqueFactor;   // 12
  int16_t obliqueMethod;               // 20
  int16_t boxBaseMode;                 // 22
  uint8_t boxVertical;                 // 24
  int16_t boxHeightMode;               // 25
  float boxHeight;                     // 27
};
#pragma pack(pop)
static_assert(sizeof(TView3DKept) == 31);

// The camera block's stored form gives no place for the placement view's
// address; it is added at byte 44, behind the fields an older drawing has,
// so those drawings read it as nil and keep their camera.
#pragma pack(push, 1)
struct TCameraKept {
  uint8_t lensMode;                             //  0
  float lensAngle, eyeHeight, targetHeight;     //  1
  float distance;                               // 13
  float eye[3], target[3];                      // 17
  int16_t planeMode;                            // 41
  uint8_t thickDir;                             // 43
  TLglAddr placeView;                           // 44: the camera-placement view (absent from
                                                //     older drawings: 0:0, nil)
};
#pragma pack(pop)
static_assert(sizeof(TCameraKept) == 48);

float Fraction(float v, float def) { return StoredFloatUsable(v) && v >= 0 && v <= 1 ? v : def; }

void Put() {
  const TCompassState& c = Compass();
  const TObliqueSettings& o = ObliqueSettings();
  const TSkewBoxSettings& b = SkewBoxSettings();
  const TView3DKept k{c.fx, c.fy, c.fr, o.angle, o.factor, o.method, b.baseMode, b.vertical, b.heightMode, b.boxHeight};
  IdBlockPut(kView3DKeptBlock, &k, int(sizeof k), 1);
}

void Get() {
  TView3DKept k{};
  uint8_t version = 0;
  const bool have = IdBlockGet(kView3DKeptBlock, &k, int(sizeof k), version);
  TCompassState& c = Compass();
  TObliqueSettings& o = ObliqueSettings();
  TSkewBoxSettings& b = SkewBoxSettings();
  // A drawing without the block, or with one of another version, starts
  // from the defaults rather than from the drawing opened before it.
  const TCompassState dc;
  const TObliqueSettings dob;
  const TSkewBoxSettings db;
  if (!have || version != 1) {
    c.fx = dc.fx, c.fy = dc.fy, c.fr = dc.fr;
    o = dob;
    b = db;
    return;
  }
  // Copies first: the block is packed, and a conditional over its fields
  // would bind a reference to a misaligned member.
  const float angle = k.obliqueAngle, factor = k.obliqueFactor, height = k.boxHeight;
  const int16_t method = k.obliqueMethod, baseMode = k.boxBaseMode, heightMode = k.boxHeightMode;
  c.fx = Fraction(k.compassX, dc.fx);
  c.fy = Fraction(k.compassY, dc.fy);
  c.fr = Fraction(k.compassR, dc.fr) > 0 ? Fraction(k.compassR, dc.fr) : dc.fr;
  o.angle = StoredFloatUsable(angle) ? angle : dob.angle;
  o.factor = StoredFloatUsable(factor) && factor != 0 ? factor : dob.factor;
  o.method = method == 0 || method == 1 ? method : dob.method;
  b.baseMode = baseMode >= 0 && baseMode <= 1 ? baseMode : db.baseMode;
  b.vertical = k.boxVertical ? 1 : 0;
  b.heightMode = heightMode >= 0 && heightMode <= 2 ? heightMode : db.heightMode;
  b.boxHeight = StoredFloatUsable(height) && std::fabs(height) > 1e-6f ? height : db.boxHeight;
}

float Usable(float v, float def) { return StoredFloatUsable(v) ? v : def; }

void PutCamera() {
  const TCameraSettings& c = CameraSettings();
  const TPlaneSettings& p = PlaneSettings();
  const TCameraKept k{c.lensMode,   c.lensAngle,  c.eyeHeight,  c.targetHeight, c.distance,   {c.eye.x, c.eye.y, c.eye.z},
                      {c.target.x, c.target.y, c.target.z}, p.mode, p.thickDir, c.placeView};
  IdBlockPut(kCameraKeptBlock, &k, int(sizeof k), 1);
}

// Values out of range read as the defaults; the lens angle and the distance
// get theirs from the camera command when it starts.
void GetCamera() {
  TCameraKept k{};
  uint8_t version = 0;
  TCameraSettings& c = CameraSettings();
  TPlaneSettings& p = PlaneSettings();
  const TCameraSettings dc;
  const TPlaneSettings dp;
  if (!IdBlockGet(kCameraKeptBlock, &k, int(sizeof k), version) || version != 1) {
    c = dc;
    p = dp;
    return;
  }
  const float lens = k.lensAngle, eyeH = k.eyeHeight, targetH = k.targetHeight, dist = k.distance;
  const int16_t mode = k.planeMode;
  c.lensMode = k.lensMode ? 1 : 0;
  c.lensAngle = Usable(lens, dc.lensAngle);
  c.eyeHeight = Usable(eyeH, dc.eyeHeight);
  c.targetHeight = Usable(targetH, dc.targetHeight);
  c.distance = Usable(dist, dc.distance);
  float e[3], t[3];
  std::memcpy(e, k.eye, sizeof e);
  std::memcpy(t, k.target, sizeof t);
  c.eye = TVec3{Usable(e[0], dc.eye.x), Usable(e[1], dc.eye.y), Usable(e[2], dc.eye.z)};
  c.target = TVec3{Usable(t[0], dc.target.x), Usable(t[1], dc.target.y), Usable(t[2], dc.target.z)};
  p.mode = mode >= 0 && mode <= 6 ? mode : dp.mode;
  p.thickDir = k.thickDir ? 1 : 0;
  const TLglAddr place = k.placeView;
  c.placeView = IsNil(place) ? dc.placeView : place;
}

}  // namespace

void View3DSettingsKeep() {
  DwgKeptRegister(&Put, &Get);
  DwgKeptRegister(&PutCamera, &GetCamera);
}
