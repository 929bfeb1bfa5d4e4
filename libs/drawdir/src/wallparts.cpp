// The wall tracer (a wall system as straight segments) and the part
// records of wall dimensions (the format core's part codec).
#include <cmath>
#include <cstring>

#include "libs/drawdir/src/records.h"
#include "libs/vxformat/walldim.h"

namespace drawdir {
namespace {

constexpr float kTurn = 6.2831853f;

void ToData(const VXWallDimPart& p, TWallDimPartData& d) {
  std::memset(&d, 0, sizeof d);
  d.link = p.link;
  d.own = p.own;
  d.next = p.next;
  d.prev = p.prev;
  d.EdgeFar = p.EdgeFar;
  d.EdgeNear = p.EdgeNear;
  d.Bottom = p.Bottom;
  d.Top = p.Top;
  d.PartKind = int16_t(p.PartKind);
  d.Shown = int16_t(p.Shown);
  d.CrossOffset = p.CrossOffset;
  d.DepthShift = p.DepthShift;
  const TVec3* ofs[kSlotCount] = {&p.slotA, &p.slotD, &p.slotB, &p.slotS, &p.slotC};
  const float ang[kSlotCount] = {p.slotAAng, p.slotDAng, p.slotBAng, p.slotSAng, p.slotCAng};
  const int32_t text[kSlotCount] = {p.textA, p.textD, p.textB, p.textS, p.textC};
  for (int i = 0; i < kSlotCount; ++i) {
    d.slotOfs[i] = *ofs[i];
    d.slotAng[i] = ang[i];
    d.textFlags[i] = int16_t(text[i]);
  }
  d.RecessKind = int16_t(p.RecessKind);
  d.PartDepth = p.PartDepth;
  d.PartCadid = p.PartCadid;
  d.StopCadid = p.StopCadid;
  d.FloorLevel = p.FloorLevel;
  for (int i = 0; i < 4; ++i) d.extra[i] = p.extra[i];
}

void FromData(const TWallDimPartData& d, VXWallDimPart& p) {
  std::memset(&p, 0, sizeof p);
  p.link = d.link;
  p.own = d.own;
  p.next = d.next;
  p.prev = d.prev;
  p.EdgeFar = d.EdgeFar;
  p.EdgeNear = d.EdgeNear;
  p.Bottom = d.Bottom;
  p.Top = d.Top;
  p.PartKind = d.PartKind;
  p.Shown = d.Shown;
  p.CrossOffset = d.CrossOffset;
  p.DepthShift = d.DepthShift;
  TVec3* ofs[kSlotCount] = {&p.slotA, &p.slotD, &p.slotB, &p.slotS, &p.slotC};
  float* ang[kSlotCount] = {&p.slotAAng, &p.slotDAng, &p.slotBAng, &p.slotSAng, &p.slotCAng};
  int32_t* text[kSlotCount] = {&p.textA, &p.textD, &p.textB, &p.textS, &p.textC};
  for (int i = 0; i < kSlotCount; ++i) {
    *ofs[i] = TVec3{d.slotOfs[i].x, d.slotOfs[i].y, 0.0f};
    *ang[i] = d.slotAng[i];
    *text[i] = d.textFlags[i];
  }
  p.RecessKind = d.RecessKind;
  p.PartDepth = d.PartDepth;
  p.PartCadid = d.PartCadid;
  p.StopCadid = d.StopCadid;
  p.FloorLevel = d.FloorLevel;
  for (int i = 0; i < 4; ++i) p.extra[i] = d.extra[i];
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
    t->step = r * kTurn / float(n);
    t->stepCos = std::cos(kTurn / float(n));
    t->stepSin = std::sin(kTurn / float(n));
  } else if (w.IsArc) {
    VXMatrixSetScale(&t->matrix, -1.0f, -1.0f, 1.0f);
    VXMatrixCatTrans(&t->matrix, w.Nx, w.Ny, 0.0f);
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
  if (ReadChain(at, kWallDimPartChunks, c, nullptr, file, "VXWallDimPartGet") != kWallDimPartChunks) {
    Fatal(39, "VXWallDimPartGet", file);
    return 0;
  }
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
  if (!SetChunkWord(*last, 1, a, file)) {
    FreeChain(at, kWallDimPartChunks, file);
    SetNil(p->own);
    return 0;
  }
  *last = a;
  return 1;
}

}  // extern "C"
