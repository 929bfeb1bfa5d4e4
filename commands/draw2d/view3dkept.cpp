// The 3D view commands' settings in their system block.
#include "commands/draw2d/view3dkept.h"

#include <cmath>

#include "commands/draw2d/obliquecmd.h"
#include "commands/draw2d/skewboxcmd.h"
#include "commands/draw2d/viewcompass.h"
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

}  // namespace

void View3DSettingsKeep() { DwgKeptRegister(&Put, &Get); }
