// The wall tracer (a wall system as straight segments) and the part
// records of wall dimensions (the format core's part codec).
#include <cmath>
#include <cstring>
#include <numbers>

#include "libs/drawdir/src/records.h"
#include "libs/vxformat/walldim.h"

namespace drawdir {
namespace {

// Sets up a tracer that replaces a wall's arc by straight steps, and stores and links the parts of
// wall dimensions. VXWMSsetWaCo has to run before VXWaCo2WMS, which takes step and radius from the
// tracer; the tracer's matrix is not applied to the point. For parts, Common and Slots serve both
// directions, so a member listed there is both written and read.
constexpr float kTurn = 2 * std::numbers::pi_v<float>;

#define F(x) d.x = s.x
// The fields both records name alike, in either direction.
template <class D, class S>
void Common(D& d, const S& s) {
  F(link); F(own); F(next); F(prev);
  F(EdgeFar); F(EdgeNear); F(Bottom); F(Top);
  F(PartKind); F(Shown); F(CrossOffset); F(DepthShift);
  F(RecessKind); F(PartDepth); F(PartCadid); F(StopCadid);
  F(FloorLevel);
  for (int i = 0; i < 4; ++i) F(extra[i]);
}
#undef F

// The text slots: one array each in the codec, named fields here.
struct Slots {
  TVec3* ofs[kSlotCount];
  float* ang[kSlotCount];
  int32_t* text[kSlotCount];
};
// The order A, D, B, S, C is the index order of the codec's arrays; another order here would swap
// stored texts between slots. The pointers reach into p and last no longer than it.
Slots SlotsOf(VXWallDimPart& p) {
  return {{&p.slotA, &p.slotD, &p.slotB, &p.slotS, &p.slotC},
          {&p.slotAAng, &p.slotDAng, &p.slotBAng, &p.slotSAng, &p.slotCAng},
          {&p.textA, &p.textD, &p.textB, &p.textS, &p.textC}};
}

void ToData(const VXWallDimPart& p, TWallDimPartData& d) {
  std::memset(&d, 0, sizeof d);
  Common(d, p);
  VXWallDimPart q = p;
  Slots s = SlotsOf(q);
  for (int i = 0; i < kSlotCount; ++i) {
    d.slotOfs[i] = *s.ofs[i];
    d.slotAng[i] = *s.ang[i];
    d.textFlags[i] = int16_t(*s.text[i]);
  }
}

void FromData(const TWallDimPartData& d, VXWallDimPart& p) {
  std::memset(&p, 0, sizeof p);
  Common(p, d);
  Slots s = SlotsOf(p);
  for (int i = 0; i < kSlotCount; ++i) {
    *s.ofs[i] = TVec3{d.slotOfs[i].x, d.slotOfs[i].y, 0.0f};  // plan points: z not stored
    *s.ang[i] = d.slotAng[i];
    *s.text[i] = d.textFlags[i];
  }
}

}  // namespace
}  // namespace drawdir

using namespace drawdir;

extern "C" {

void VXWMSsetWaCo(VXWaCoTracer* t, TWaCo w, int32_t n) {
  if (!t) return;
  t->zero = 0.0f;
  t->IsArc = w.IsArc;
  float r = w.Axis;
  if (w.IsArc && r > 0.0f) {
    VXMatrixSetTrans(&t->matrix, w.Nx, w.Ny, 0.0f);
    // n is the number of steps in a full turn: radius 1000 and n = 36 give steps of about 174.5
    // along the arc, 10 degrees each.
    t->step = r * kTurn / float(n);
    t->stepCos = std::cos(kTurn / float(n));
    t->stepSin = std::sin(kTurn / float(n));
  } else if (w.IsArc) {
    VXMatrixSetScale(&t->matrix, -1.0f, -1.0f, 1.0f);
    VXMatrixCatTrans(&t->matrix, w.Nx, w.Ny, 0.0f);
    // With a negative radius step comes out positive while step / radius is negative: -1000 and 36
    // give 174.5 and -10 degrees.
    t->step = -r * kTurn / float(n);
    t->stepCos = std::cos(-kTurn / float(n));
    t->stepSin = std::sin(-kTurn / float(n));
  } else {
    VXMatrixUnit(&t->matrix);
    t->matrix.m[0] = w.Nx;
    t->matrix.m[1] = w.Ny;
    t->matrix.m[4] = -w.Ny;
    t->matrix.m[5] = w.Nx;
    t->step = 1.0f;
    t->stepCos = 1.0f;
    t->stepSin = 0.0f;
  }
  t->radius = r;
}

void VXWMScatMat(VXWaCoTracer* t, const TMat4* m) {
  if (!t || !m) return;
  TMat4 out;
  VXMatrixMultiply(&t->matrix, m, &out);
  t->matrix = out;
}

// Puts the point of an arc on the chord between the two nearest corners, as a weighted sum of
// both. With y / step = 2.25, k is 2 with weight 0.75 and k2 is 3 with weight 0.25; at 2.75 the
// two corners change roles. The result is relative to the arc's centre.
TVec3 VXWaCo2WMS(VXWaCoTracer t, TVec3 q) {
  if (!t.IsArc) return q;
  float u = q.y / t.step;
  float k = std::floor(u + 0.5f);
  float k2 = k > u ? k - 1.0f : k + 1.0f;
  float x1, y1, x2, y2;
  VXSinCos((1.0f - std::fabs(k - u)) * q.x, k * t.step / t.radius, &x1, &y1);
  VXSinCos(std::fabs(u - k) * q.x, k2 * t.step / t.radius, &x2, &y2);
  return TVec3{x1 + x2, y1 + y2, q.z};
}

VXWallDimPart* VXDimPartInit(VXWallDimPart* p) {
  if (!p) return p;
  std::memset(p, 0, sizeof *p);
  SetNil(p->link);
  SetNil(p->own);
  SetNil(p->next);
  SetNil(p->prev);
  return p;
}

int32_t VXWallDimPartGet(VXWallDimPart* p, TLglAddr at, int32_t file) {
  if (!p || IsNilExact(at)) return 0;
  TChunk c[kWallDimPartChunks];
  if (!ReadFixed(at, kWallDimPartChunks, c, file, "VXWallDimPartGet")) return 0;
  TWallDimPartData d;
  WallDimPartUnpack(c, d);
  d.own = at;
  FromData(d, *p);
  return 1;
}

VXBool VXWallDimPartAdd(VXWallDimPart* p, TLglAddr* first, TLglAddr* last, int32_t file) {
  if (!p || !first || !last) return 0;
  SetNil(p->next);
  p->prev = *last;
  TWallDimPartData d;
  ToData(*p, d);
  TChunk* c = EntryBuffer();
  WallDimPartPack(d, c);
  TLglAddr at[kWallDimPartChunks];
  TLglAddr a = WriteNewChain(c, kWallDimPartChunks, file, "VXWallDimPartAdd", at);
  if (IsNilExact(a)) return 0;
  p->own = a;
  if (IsNilExact(*last)) {
    *first = *last = a;
    return 1;
  }
  // Just one word in the old last part changes. If that fails, the new chunks are freed, and
  // *first and *last stay as they were.
  if (!SetChunkWord(*last, 1, a, file)) {
    FreeChain(at, kWallDimPartChunks, file);
    SetNil(p->own);
    return 0;
  }
  *last = a;
  return 1;
}

}  // extern "C"
