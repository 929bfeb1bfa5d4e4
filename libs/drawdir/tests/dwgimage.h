#pragma once
// Drawing images built through the format core, for the library's tests and
// benchmarks: a layer record and a small drawing holding it.
#include <cstring>
#include <vector>

#include "libs/drawdir/include/drawdir.h"
#include "libs/vxformat/layer.h"
#include "libs/vxformat/page0.h"

// A layer record as the format core stores it.
inline TLyrData SampleLayer(const char* name) {
  TLyrData l;
  std::memset(&l, 0, sizeof l);
  l.next = l.prev = l.firstAtr = l.lastAtr = l.firstEnt = l.lastEnt = kNilAddr;
  LyrSetName(l, name, int(std::strlen(name)));
  l.owneratr = 1;
  l.lyrByte = 7;
  l.num = 3;
  l.cnt = 12345;
  l.Visible = 1;
  l.color = 5;
  l.gridorg = TVec3{10.0f, 20.0f, 0.0f};
  l.showdivs = TVec3{1259.8425f, 1259.8425f, 0};
  l.shw1divs = TVec3{6299.2124f, 6299.2124f, 0};
  l.snapdivs = TVec3{12.598425f, 12.598425f, 0};
  l.snapgrid = 1;
  l.lyrFlagB = 0;
  l.lyrFlagC = 1;
  l.lyrCount = 5;
  l.lyrReal = 2.5f;
  l.onoff = 1;
  l.group = 4;
  l.min = TVec3{-1, -2, -3};
  l.max = TVec3{4, 5, 6};
  l.refpnt = TVec3{7, 8, 9};
  l.lastindex = 77;
  return l;
}

// A drawing of three pages written through the format core: page 0 with
// banner, chains and settings; page 1 with one layer (chunks 1-5, at
// 0001:0020); page 2 empty. The settings blocks and the window record are
// filled with a byte pattern (pad bytes 0).
inline std::vector<uint8_t> MakeDrawing(int version = 1000, const TLyrData* layer = nullptr) {
  std::vector<uint8_t> f(3 * kPageSize, 0);
  DwgPage0Init(f.data(), version);
  TDwgPage0& p0 = *DwgPage0Of(f.data());
  for (int i = 0; i < kSettingsBlock1Size; ++i) p0.settings1[i] = uint8_t(i * 7 + 1);
  for (int i = 0; i < kSettingsBlock2Size; ++i) p0.settings2[i] = uint8_t(i * 5 + 3);
  // The field tables write pad bytes as 0: make the image what a writer gives.
  uint8_t rec1[VX_VOXTVAR1_SIZE], rec2[VX_VOXTVAR2_SIZE];
  FieldTableDecode(kSettingsBlock1, p0.settings1, kSettingsBlock1Size, true, rec1);
  FieldTableDecode(kSettingsBlock2, p0.settings2, kSettingsBlock2Size, true, rec2);
  FieldTableEncode(kSettingsBlock1, rec1, true, p0.settings1);
  FieldTableEncode(kSettingsBlock2, rec2, true, p0.settings2);
  DwgSetFileAttrs(p0, kNilAddr, kNilAddr);
  DwgSetViews(p0, kNilAddr, kNilAddr, 0);
  for (int i = 0; i < 3; ++i) p0.window.values[i].set(float(i) + 0.5f);
  p0.window.zoomStep.set(12);
  for (int i = 0; i < 18; ++i) {
    p0.window.zoomFactors[i].set(float(i));
    p0.window.scaleTable[i].set(32.0f / float(i + 1));
    std::memcpy(p0.window.names[i], "NAME....", 8);
  }
  p0.window.historyCount.set(-302);

  uint8_t* page1 = f.data() + kPageSize;
  TPageHeader& h1 = *PageHeaderOf(page1);
  PageHeaderInitBlank(h1, 1);
  for (int c = 1; c <= 5; ++c) PageMarkChunk(h1, c, true);
  TLyrData l = layer ? *layer : SampleLayer("WALLS");
  TChunk chunks[kLyrChunks];
  LyrPack(l, chunks);
  for (int c = 0; c < kLyrChunks; ++c) {
    TLglAddr next = c + 1 < kLyrChunks ? MakeLglAddr(1, uint16_t(32 * (c + 2))) : kNilAddr;
    chunks[c].link.set(next);
    std::memcpy(page1 + 32 * (c + 1), &chunks[c], 32);
  }
  TLglAddr at = MakeLglAddr(1, 32);
  p0.firstLayer.set(at);
  p0.lastLayer.set(at);
  p0.layerCount.set(1);
  PageHeaderInitBlank(*PageHeaderOf(f.data() + 2 * kPageSize), 2);
  return f;
}

// The same drawing without layers (the layer chain and count empty).
inline std::vector<uint8_t> MakeDrawingWithoutLayers() {
  std::vector<uint8_t> img = MakeDrawing();
  TDwgPage0& p0 = *DwgPage0Of(img.data());
  p0.firstLayer.set(kNilAddr);
  p0.lastLayer.set(kNilAddr);
  p0.layerCount.set(0);
  return img;
}
