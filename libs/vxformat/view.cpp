// The view codec and its layer-list blocks.
#include "libs/vxformat/view.h"

#include <cstring>

#include "libs/vxformat/chunkview.h"

#include "libs/vxformat/le.h"

namespace {
using vxcodec::As;
void PutPair(TChunk& c, const TVec3& a, const TVec3& b) {
  const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
  ChunkPutPointPair(c, pa, pb, false, false);
}
void GetPair(const TChunk& c, TVec3& a, TVec3& b) {
  float pa[3], pb[3];
  bool fa, fb;
  ChunkGetPointPair(c, pa, pb, fa, fb);
  a = TVec3{pa[0], pa[1], pa[2]};
  b = TVec3{pb[0], pb[1], pb[2]};
}
}  // namespace

void ViewPack(const TViewData& v, TChunk* c) {
  std::memset(c, 0, sizeof(TChunk) * kViewChunks);
  auto& a = As<TViewC1>(c[0]);
  a.next.set(v.next);
  a.prev.set(v.prev);
  a.kind = uint8_t(v.kind);
  a.clipFlag = v.clipFlag;
  a.zoomLevel = v.zoomLevel;
  int n = v.name[0] < 8 ? v.name[0] : 8;
  PutBlankPadded(reinterpret_cast<uint8_t*>(a.name), 8, reinterpret_cast<const char*>(v.name + 1), n);
  a.flag1 = v.flag1;
  a.flag2 = v.flag2;
  a.flag3 = v.flag3;
  auto& b = As<TViewC2>(c[1]);
  b.panX.set(v.panX);
  b.panY.set(v.panY);
  b.zoom.set(v.storedZoom);
  b.viewDist.set(v.viewDist);
  b.lyrFirstBlock.set(v.lyrFirstBlock);
  b.lyrLastBlock.set(v.lyrLastBlock);
  b.curLayer.set(v.curLayer);
  PutPair(c[2], v.clipMin, v.clipMax);
  PutPair(c[3], v.eye, v.target);
  ChunkPutMatrix(v.M1.m, c[4], c[5], &c[6]);
  ChunkPutMatrix(v.M2.m, c[7], c[8], &c[9]);
}

void ViewUnpack(const TChunk* c, TViewData& v) {
  std::memset(&v, 0, sizeof v);
  const auto& a = As<TViewC1>(c[0]);
  v.next = a.next.get();
  v.prev = a.prev.get();
  v.kind = a.kind;
  v.clipFlag = a.clipFlag;
  v.zoomLevel = a.zoomLevel;
  v.name[0] = 8;
  std::memcpy(v.name + 1, a.name, 8);
  v.flag1 = a.flag1;
  v.flag2 = a.flag2;
  v.flag3 = a.flag3;
  const auto& b = As<TViewC2>(c[1]);
  v.panX = b.panX.get();
  v.panY = b.panY.get();
  v.storedZoom = b.zoom.get();
  v.viewDist = b.viewDist.get();
  v.lyrFirstBlock = b.lyrFirstBlock.get();
  v.lyrLastBlock = b.lyrLastBlock.get();
  v.curLayer = b.curLayer.get();
  GetPair(c[2], v.clipMin, v.clipMax);
  GetPair(c[3], v.eye, v.target);
  ChunkGetMatrix(c[4], c[5], &c[6], v.M1.m);
  ChunkGetMatrix(c[7], c[8], &c[9], v.M2.m);
}

void ViewLyrBlockPack(const TViewLyrBlock& b, TChunk& c) {
  auto& k = As<TViewLyrChunk>(c);
  k.next.set(b.next);
  k.prev.set(b.prev);
  for (int i = 0; i < kViewLyrSlots; ++i) k.lyr[i].set(b.lyr[i]);
}

void ViewLyrBlockUnpack(const TChunk& c, TViewLyrBlock& b) {
  const auto& k = As<TViewLyrChunk>(c);
  b.next = k.next.get();
  b.prev = k.prev.get();
  for (int i = 0; i < kViewLyrSlots; ++i) b.lyr[i] = k.lyr[i].get();
}
