// Circle-line crossing, nearest end point and the group helpers (see
// grouphelp.h).

#include "kernel/expansion/grouphelp.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plangeom.h"

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int16_t kMsgLayerAtr = 166;  // name of the copy's source-layer attribute

TLglAddr gWorkLayer{0xFFFF, 0};

float AngleAround(const TVec3& c, const TVec3& p) {
  float a = std::atan2(p.y - c.y, p.x - c.x);
  if (a < 0) a += kTwoPi;
  return a;
}

// Calls f for each member of e's group, from its first entity on.
template <typename F>
void ForEachInGroup(const TEntRec& e, F f) {
  TEntRec m = e;
  if (!EntGetGroupFirst(m)) return;
  for (;;) {
    f(m);
    if (m.last || IsNil(m.next)) return;
    const TLglAddr next = m.next;
    if (!EntGet(m, next)) return;
  }
}

}  // namespace

int16_t CircleLineIntersect(const TEntRec& C, const TEntRec& L, TVec3& X1, float& A1, float& A2, TVec3& X2) {
  const TVec3& c = C.arc.Center;
  const float r = C.arc.Radius;
  const TVec3& P1 = L.lin.pt1;
  const TVec3& P2 = L.lin.pt2;
  if (DistanceSquared2D(P1, P2) <= 0.001f || r <= 0.001f) return 0;
  // Foot of the perpendicular from the centre.
  const double dx = double(P2.x) - P1.x, dy = double(P2.y) - P1.y;
  const double t = ((c.x - P1.x) * dx + (c.y - P1.y) * dy) / (dx * dx + dy * dy);
  const TVec3 F{float(P1.x + t * dx), float(P1.y + t * dy), float(P1.z + t * (double(P2.z) - P1.z))};
  const float d = std::sqrt(DistanceSquared2D(F, c));
  if (r <= d) return 0;
  const float dir = std::atan2(P1.y - P2.y, P1.x - P2.x);
  const float h = std::sqrt(r * r - d * d);
  X1 = {F.x + h * std::cos(dir), F.y + h * std::sin(dir), F.z};
  X2 = {F.x - h * std::cos(dir), F.y - h * std::sin(dir), F.z};
  A1 = AngleAround(c, X1);
  A2 = AngleAround(c, X2);
  if (A1 > A2) {
    std::swap(X1, X2);
    std::swap(A1, A2);
  }
  return 1;
}

void NearestOfFour(const TEntRec& arc, const TVec3& Q3, const TVec3& Q4, int16_t& index, const TVec3& P) {
  const TVec3& c = arc.arc.Center;
  const float r = arc.arc.Radius;
  const TVec3 cand[4] = {{c.x + r * std::cos(arc.arc.Startang), c.y + r * std::sin(arc.arc.Startang), 0},
                         {c.x + r * std::cos(arc.arc.Endang), c.y + r * std::sin(arc.arc.Endang), 0},
                         Q3,
                         Q4};
  index = 1;
  float best = DistanceSquared2D(cand[0], P);
  for (int i = 1; i < 4; ++i) {
    const float d = DistanceSquared2D(cand[i], P);
    if (d < best) best = d, index = int16_t(i + 1);
  }
}

bool AngleWrapFrom(float& angle, float A, float B) {
  if (!(B < A)) return false;
  while (angle < B) angle += kTwoPi;
  while (angle >= B + kTwoPi) angle -= kTwoPi;
  return true;
}

void GroupHighlight(bool on, TEntRec& ent, bool updateSet, bool redrawNormal) {
  ForEachInGroup(ent, [&](TEntRec& m) { EntHighlight(on, m, updateSet, redrawNormal); });
}

bool GroupCopyToLayer(int16_t N, const TEntRec& ent) {
  unsigned char name[256];
  GetMsgText(kMsgLayerAtr, name, 255);
  TEntRec e;
  if (!EntGet(e, ent.own)) return false;
  // Without a working layer the copies stay on the current layer.
  const TLglAddr target = IsNil(gWorkLayer) ? DwgCurLayer() : gWorkLayer;
  bool result = false;
  ForEachInGroup(e, [&](TEntRec& m) {
    // Only members the set newly takes (SelSetAdd is true for old members too).
    if (EntInSelSet(N, m) || !SelSetAdd(N, m)) return;
    TEntRec copy;
    result = EntCopy(m, copy, 1);
    if (!result) return;
    // The copy remembers the layer its original lies on.
    if (!LglAddrEqual(m.layer, DwgCurLayer())) {
      TAtrRec atr;
      AtrInit(atr, 6);
      StrFromView(atr.name, 12, StrView(name));
      atr.addr = m.layer;
      AtrAdd(atr, copy.firstAtr, copy.lastAtr);
    }
    copy.layer = target;
    result = EntUpdateInPlace(copy);
  });
  LyrEndLastGroup(target);
  return result;
}

void SetEraseAll(int16_t N) {
  // The members first: deleting takes each out of the set the scan walks.
  TEntRec e;
  for (const TLglAddr& at : SelSetMemberList(N)) {
    if (!EntGet(e, at)) continue;
    DrawEnt(e, 0, 0);
    EntDelete(e);
  }
  SelSetClear(N);
}

void SetWorkLayer(const TLglAddr& layer) { gWorkLayer = layer; }
TLglAddr WorkLayer() { return gWorkLayer; }
