#pragma once
// Pick test procedures: the point and line procedures that the entity tests
// of selecttests.h hand to the expansion. Each reaches its test record
// through the drawing options' sink field and takes every primitive through
// the options' view transform first; a primitive that the view rejects is
// handled as each procedure says.

#include <cstdint>

#include "kernel/geometry/drawoutput.h"

// Window or polygon test.
struct TAreaTestRec {
  uint8_t polygonMode = 0;  // polygon (true) or rectangle
  uint8_t result = 0;
  uint8_t mode = 0;         // true: all points must be inside; false: any point
  uint8_t seen = 0;         // a primitive passed the view
  TVec3 min{0, 0, 0}, max{0, 0, 0};
  int16_t count = 0;
  const TVec3* pts = nullptr;  // the polygon's points (count of them)
};

struct TCircleTestRec {
  uint8_t result = 1;
  uint8_t seen = 0;
  TVec3 centre{0, 0, 0};
  float radiusSq = 0;
};

struct TNearSegRec {
  TVec3 probe{0, 0, 0};
  uint8_t empty = 1;  // nothing found yet
  float best = 0;     // squared plan distance of the best segment
  TVec3 a{0, 0, 0}, b{0, 0, 0};
};

// Point procedures of EntExpandPoints.
void PickPointInArea(TDrawOpts& o, const TVec3& p, const TMat4& m, int16_t value);
void PickPointInCircle(TDrawOpts& o, const TVec3& p, const TMat4& m, int16_t value);
// The point procedure of EntExpand where only lines matter.
void PickNoPoint(TDrawOpts& o, const TVec3& p, int16_t marker, int16_t value, const TLineAttr& pen,
                 const TMat4& m);
// Line procedures of EntExpand.
void PickLineCrossesArea(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t value,
                         const TLineAttr& pen, const TMat4& m);
// Segments no longer than three pixels are ignored; the best segment is kept
// under the expansion matrix, before the view transform.
void PickNearestSegment(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t value,
                        const TLineAttr& pen, const TMat4& m);
