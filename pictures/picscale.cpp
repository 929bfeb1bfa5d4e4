// The reference-rectangle fit of a placed picture.

#include "pictures/picscale.h"

#include <algorithm>
#include <cmath>

// Moves a placed picture so that a rectangle marked on it lands on a rectangle in the drawing.
// FitPictureToReference orders both corner pairs, derives one turn, scale and shift from their
// diagonals, maps the slot's two corners and stores the slot. An unused slot or a reference
// rectangle without size stops it before the slot is changed.
void NormaliseCorners(TVec3& a, TVec3& b) {
  // Copies first: the corners may be fields of packed command states.
  const float ax = a.x, ay = a.y, bx = b.x, by = b.y;
  const TVec3 lo{std::min(ax, bx), std::min(ay, by), 0}, hi{std::max(ax, bx), std::max(ay, by), 0};
  a = lo, b = hi;
}

bool ReferenceTransform(TVec3 a1, TVec3 a2, TVec3 b1, TVec3 b2, double& t, double& u, double& v, double& w) {
  NormaliseCorners(a1, a2);
  NormaliseCorners(b1, b2);
  const double dx = double(a2.x) - a1.x, dy = double(a2.y) - a1.y, q = dx * dx + dy * dy;
  if (std::fabs(q) <= 1e-6) return false;
  const double ex = double(b2.x) - b1.x, ey = double(b2.y) - b1.y;
  // The diagonal (1, 1) carried onto (2, 2) gives q = 2, t = 4 / 2 = 2 and u = 0: twice the size,
  // no turn.
  t = (dx * ex + dy * ey) / q;
  u = (dy * ex - dx * ey) / q;
  v = b1.x - t * a1.x - u * a1.y;
  w = b1.y - t * a1.y + u * a1.x;
  return true;
}

bool FitPictureToReference(PictureSlots& slots, int n, const TVec3& a1, const TVec3& a2, const TVec3& b1,
                           const TVec3& b2, bool* stored) {
  PictureSlot* s = slots.At(n);
  double t, u, v, w;
  if (!s || !s->used || !ReferenceTransform(a1, a2, b1, b2, t, u, v, w)) return false;
  auto map = [&](const TVec3& p) {
    return TVec3{float(t * p.x + u * p.y + v), float(t * p.y - u * p.x + w), 0};
  };
  TVec3 l = map(s->lowerLeft), h = map(s->upperRight);
  // A turn can swap the order of the mapped corners, so they are sorted again before they go into
  // the slot.
  NormaliseCorners(l, h);
  s->lowerLeft = l, s->upperRight = h;
  const bool ok = StorePictureSlot(slots, n);
  if (stored) *stored = ok;
  return true;
}
