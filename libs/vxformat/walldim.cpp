// The wall-dimension part codec.
#include "libs/vxformat/walldim.h"

#include <cstring>

#include "libs/vxformat/chunkview.h"

namespace {
using vxcodec::As;
}  // namespace

void WallDimPartPack(const TWallDimPartData& p, TChunk* c) {
  std::memset(c, 0, sizeof(TChunk) * kWallDimPartChunks);
  auto& a = As<TWdpC1>(c[0]);
  a.link.set(kNilAddr);
  a.next.set(p.next);
  a.prev.set(p.prev);
  a.EdgeFar.set(p.EdgeFar);
  a.EdgeNear.set(p.EdgeNear);
  a.Bottom.set(p.Bottom);
  a.Top.set(p.Top);
  a.PartKind.set(p.PartKind);
  a.Shown.set(p.Shown);
  auto& b = As<TWdpC2>(c[1]);
  b.CrossOffset.set(p.CrossOffset);
  b.ax.set(p.slotOfs[kSlotA].x);
  b.ay.set(p.slotOfs[kSlotA].y);
  b.aAng.set(p.slotAng[kSlotA]);
  b.DepthShift.set(p.DepthShift);
  b.dx.set(p.slotOfs[kSlotD].x);
  b.dy.set(p.slotOfs[kSlotD].y);
  auto& d = As<TWdpC3>(c[2]);
  d.dAng.set(p.slotAng[kSlotD]);
  d.bx.set(p.slotOfs[kSlotB].x);
  d.by.set(p.slotOfs[kSlotB].y);
  d.bAng.set(p.slotAng[kSlotB]);
  d.sx.set(p.slotOfs[kSlotS].x);
  d.sy.set(p.slotOfs[kSlotS].y);
  d.sAng.set(p.slotAng[kSlotS]);
  auto& e = As<TWdpC4>(c[3]);
  e.cx.set(p.slotOfs[kSlotC].x);
  e.cy.set(p.slotOfs[kSlotC].y);
  e.cAng.set(p.slotAng[kSlotC]);
  for (int i = 0; i < kSlotCount; ++i) e.flags[i].set(p.textFlags[i]);
  e.flags[5].set(p.RecessKind);
  e.PartDepth.set(p.PartDepth);
  auto& f = As<TWdpC5>(c[4]);
  f.PartCadid.set(p.PartCadid);
  f.StopCadid.set(p.StopCadid);
  f.FloorLevel.set(p.FloorLevel);
  for (int i = 0; i < 4; ++i) f.extra[i].set(p.extra[i]);
}

void WallDimPartUnpack(const TChunk* c, TWallDimPartData& p) {
  std::memset(&p, 0, sizeof p);
  const auto& a = As<TWdpC1>(c[0]);
  p.link = a.link.get();
  p.next = a.next.get();
  p.prev = a.prev.get();
  p.EdgeFar = a.EdgeFar.get();
  p.EdgeNear = a.EdgeNear.get();
  p.Bottom = a.Bottom.get();
  p.Top = a.Top.get();
  p.PartKind = a.PartKind.get();
  p.Shown = a.Shown.get();
  const auto& b = As<TWdpC2>(c[1]);
  p.CrossOffset = b.CrossOffset.get();
  p.slotOfs[kSlotA] = TVec3{b.ax.get(), b.ay.get(), 0.0f};
  p.slotAng[kSlotA] = b.aAng.get();
  p.DepthShift = b.DepthShift.get();
  p.slotOfs[kSlotD] = TVec3{b.dx.get(), b.dy.get(), 0.0f};
  const auto& d = As<TWdpC3>(c[2]);
  p.slotAng[kSlotD] = d.dAng.get();
  p.slotOfs[kSlotB] = TVec3{d.bx.get(), d.by.get(), 0.0f};
  p.slotAng[kSlotB] = d.bAng.get();
  p.slotOfs[kSlotS] = TVec3{d.sx.get(), d.sy.get(), 0.0f};
  p.slotAng[kSlotS] = d.sAng.get();
  const auto& e = As<TWdpC4>(c[3]);
  p.slotOfs[kSlotC] = TVec3{e.cx.get(), e.cy.get(), 0.0f};
  p.slotAng[kSlotC] = e.cAng.get();
  for (int i = 0; i < kSlotCount; ++i) p.textFlags[i] = e.flags[i].get();
  p.RecessKind = e.flags[5].get();
  p.PartDepth = e.PartDepth.get();
  const auto& f = As<TWdpC5>(c[4]);
  p.PartCadid = f.PartCadid.get();
  p.StopCadid = f.StopCadid.get();
  p.FloorLevel = f.FloorLevel.get();
  for (int i = 0; i < 4; ++i) p.extra[i] = f.extra[i].get();
}
