// The layer codec.
#include "libs/vxformat/layer.h"

#include <cstring>

#include "libs/vxformat/chunkview.h"

namespace {
using vxcodec::As;
using vxcodec::GetV;
using vxcodec::PutV;
}  // namespace

void LyrSetName(TLyrData& l, const char* text, int len) {
  PutBlankPadded(reinterpret_cast<uint8_t*>(l.name), kLyrNameLen, text, len < 0 ? 0 : len);
}

void LyrPack(const TLyrData& l, TChunk* c) {
  std::memset(c, 0, sizeof(TChunk) * kLyrChunks);
  auto& a = As<TLyrC1>(c[0]);
  a.next.set(l.next);
  a.prev.set(l.prev);
  a.owneratr = l.owneratr;
  a.lyrByte = l.lyrByte;
  a.num.set(l.num);
  a.cnt.set(l.cnt);
  a.Visible.set(l.Visible);
  a.color.set(l.color);
  a.firstEnt.set(l.firstEnt);
  a.lastEnt.set(l.lastEnt);
  auto& b = As<TLyrC2>(c[1]);
  std::memcpy(b.name, l.name, kLyrNameLen);
  PutV(b.gridorg, l.gridorg);
  b.firstAtr.set(l.firstAtr);
  auto& d = As<TLyrC3>(c[2]);
  d.showx.set(l.showdivs.x);
  d.showy.set(l.showdivs.y);
  d.shw1x.set(l.shw1divs.x);
  d.shw1y.set(l.shw1divs.y);
  d.snapx.set(l.snapdivs.x);
  d.snapy.set(l.snapdivs.y);
  d.lastAtr.set(l.lastAtr);
  auto& f = As<TLyrC4>(c[3]);
  f.snapgrid.set(l.snapgrid);
  f.lyrFlagB.set(l.lyrFlagB);
  f.lyrFlagC.set(l.lyrFlagC);
  f.lyrCount.set(l.lyrCount);
  f.lyrReal.set(l.lyrReal);
  f.onoff.set(l.onoff);
  f.group.set(l.group);
  PutV(f.min, l.min);
  auto& g = As<TLyrC5>(c[4]);
  g.maxx.set(l.max.x);
  g.maxy.set(l.max.y);
  PutV(g.refpnt, l.refpnt);
  g.maxz.set(l.max.z);
  g.lastindex.set(l.lastindex);
}

void LyrUnpackName(const TChunk& second, char* name) {
  std::memcpy(name, As<TLyrC2>(second).name, kLyrNameLen);
}

void LyrUnpack(const TChunk* c, TLyrData& l) {
  std::memset(&l, 0, sizeof l);
  const auto& a = As<TLyrC1>(c[0]);
  l.next = a.next.get();
  l.prev = a.prev.get();
  l.owneratr = a.owneratr;
  l.lyrByte = a.lyrByte;
  l.num = a.num.get();
  l.cnt = a.cnt.get();
  l.Visible = a.Visible.get();
  l.color = a.color.get();
  l.firstEnt = a.firstEnt.get();
  l.lastEnt = a.lastEnt.get();
  const auto& b = As<TLyrC2>(c[1]);
  std::memcpy(l.name, b.name, kLyrNameLen);
  l.gridorg = GetV(b.gridorg);
  l.firstAtr = b.firstAtr.get();
  const auto& d = As<TLyrC3>(c[2]);
  l.showdivs = TVec3{d.showx.get(), d.showy.get(), 0.0f};
  l.shw1divs = TVec3{d.shw1x.get(), d.shw1y.get(), 0.0f};
  l.snapdivs = TVec3{d.snapx.get(), d.snapy.get(), 0.0f};
  l.lastAtr = d.lastAtr.get();
  const auto& f = As<TLyrC4>(c[3]);
  l.snapgrid = f.snapgrid.get();
  l.lyrFlagB = f.lyrFlagB.get();
  l.lyrFlagC = f.lyrFlagC.get();
  l.lyrCount = f.lyrCount.get();
  l.lyrReal = f.lyrReal.get();
  l.onoff = f.onoff.get();
  l.group = f.group.get();
  l.min = GetV(f.min);
  const auto& g = As<TLyrC5>(c[4]);
  l.max = TVec3{g.maxx.get(), g.maxy.get(), g.maxz.get()};
  l.refpnt = GetV(g.refpnt);
  l.lastindex = g.lastindex.get();
}
