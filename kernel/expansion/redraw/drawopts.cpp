// Drawing-option defaults and the pen of an entity.

#include "kernel/expansion/redraw/drawopts.h"

#include <cstring>

#include "kernel/database/entities.h"
#include "kernel/geometry/matrix.h"

void DrawOptsDefaults(TDrawOpts& o) {
  // Must come first, since it wipes the whole record; TDrawOpts therefore has to stay plain data,
  // without members that need construction.
  std::memset(&o, 0, sizeof o);
  o.nestLimit = 5;
  o.contents = 1;
  o.symEntities = 1;
  o.steppedPoints = 1;
  o.curveDivisor = 1.0f;
  o.pixelX = o.pixelY = 1.0f;
  o.markerSize = 5.0f;
  // Every bit set here, whereas DrawOptsInitBase clears these words again after calling this.
  for (auto& w : o.colourSet) w = 0xFFFF;
  MatrixUnit(o.projection);
  o.lineSpacing = 1.0f;
  o.dimLines = 1;
}

void ExpCopyPen(const TEntRec& from, TEntRec& to) {
  to.color = from.color;
  to.linetype = from.linetype;
  to.width = from.width;
  to.attr = from.attr;
  to.factor = from.factor;
  to.ovrshut = from.ovrshut;
  to.visLvl = from.visLvl;
}

void DrawGetPen(const TDrawOpts& o, TLineAttr& pen, const TEntRec& e) {
  // The fixed pen replaces the entity's pen whole; nothing of e is read then.
  if (o.fixedPen) {
    pen = o.pen;
    return;
  }
  EntGetProps(e, pen);
}
