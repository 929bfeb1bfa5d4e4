#pragma once
// A small drawing built straight on the page store for the scan, pick and
// undo tests: page 0, layers and entities linked as the drawing keeps them.
#include <cstring>
#include <map>
#include <vector>

#include "kernel/database/chunkchain.h"
#include "kernel/database/entscan.h"
#include "kernel/database/tests/store_fixture.h"
#include "libs/vxformat/page0.h"
#include "libs/vxformat/selset.h"

class RawDwgTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ASSERT_TRUE(PageFileCreate(Path("d.vx6"), file_));
    uint8_t* p = nullptr;
    ASSERT_TRUE(PageFetch(file_, 0, p, true));
    DwgPage0Init(p, 1000);
  }

  // Writes packed chunks into a chain, keeping its links.
  void WriteChain(TLglAddr head, const TChunk* chunks, int n) {
    TLglAddr a = head;
    for (int i = 0; i < n; i++) {
      TChunk* c = BlockPtr(file_, a, true);
      ASSERT_NE(c, nullptr);
      TLglAddr link = ChunkLink(*c);
      *c = chunks[i];
      ChunkSetLink(*c, link);
      a = link;
    }
  }

  TLglAddr AddLayer(const char* name, bool on) {
    TLyrRec l{};
    l.next = l.prev = l.firstEnt = l.lastEnt = l.firstAtr = l.lastAtr = kNilAddr;
    LyrSetName(l, name, int(std::strlen(name)));
    l.Visible = on ? 1 : 0;
    TLglAddr head = kNilAddr;
    EXPECT_TRUE(BlockChainAlloc(file_, head, kLyrChunks, true));
    uint8_t* p = nullptr;
    EXPECT_TRUE(PageFetch(file_, 0, p, true));
    TDwgPage0* p0 = DwgPage0Of(p);
    TLglAddr last = p0->lastLayer.get();
    if (IsNil(last) || p0->layerCount.get() == 0) {
      p0->firstLayer.set(head);
    } else {
      TLyrRec pl = Layer(last);
      pl.next = head;
      PutLayer(pl);
      l.prev = last;
      EXPECT_TRUE(PageFetch(file_, 0, p, true));
      p0 = DwgPage0Of(p);
    }
    p0->lastLayer.set(head);
    p0->layerCount.set(int16_t(p0->layerCount.get() + 1));
    l.own = head;
    l.file = file_;
    PutLayer(l);
    return head;
  }

  TLyrRec Layer(const TLglAddr& a) {
    TLyrRec l{};
    EXPECT_TRUE(ScanReadLayer(file_, a, l));
    return l;
  }
  void PutLayer(const TLyrRec& l) {
    TChunk c[kLyrChunks];
    LyrRecPack(l, c);
    WriteChain(l.own, c, kLyrChunks);
  }

  static TEntRec Line(float x1, float y1, float x2, float y2) {
    TEntRec e{};
    e.kind = VXEntLin;
    e.factor = 1;
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    return e;
  }
  static TEntRec Circle(float x, float y, float r) {
    TEntRec e{};
    e.kind = VXEntCrc;
    e.factor = 1;
    e.arc.Center = {x, y, 0};
    e.arc.Radius = r;
    e.arc.CCW = 1;
    return e;
  }

  // Appends the record to the layer's entity list; gives its address.
  TLglAddr AddEnt(const TLglAddr& layer, TEntRec e) {
    TLyrRec l = Layer(layer);
    e.layer = layer;
    e.prev = l.lastEnt;
    e.next = kNilAddr;
    e.firstAtr = e.lastAtr = kNilAddr;
    e.file = file_;
    int n = EntBlockCount(e);
    TLglAddr head = kNilAddr;
    EXPECT_TRUE(BlockChainAlloc(file_, head, int16_t(n), true));
    e.own = head;
    PutEnt(e);
    if (IsNil(l.lastEnt)) {
      l.firstEnt = head;
    } else {
      TEntRec p;
      EXPECT_TRUE(ScanReadEnt(file_, l.lastEnt, p));
      p.next = head;
      PutEnt(p);
    }
    l.lastEnt = head;
    l.cnt++;
    PutLayer(l);
    return head;
  }
  void PutEnt(const TEntRec& e) {
    TChunk c[kEntMaxChunks];
    ASSERT_EQ(EntRecPack(e, c, kEntMaxChunks), kEntOk);
    WriteChain(e.own, c, EntBlockCount(e));
  }
  TEntRec Ent(const TLglAddr& a) {
    TEntRec e{};
    EXPECT_TRUE(ScanReadEnt(file_, a, e));
    return e;
  }

  // Every address a scan yields, walking as callers do.
  std::vector<TLglAddr> Walk(TEntScan s) {
    std::vector<TLglAddr> v;
    TEntRec e;
    for (TLglAddr a = ScanFirst(s); !IsNil(a) && v.size() < 10000; a = ScanNext(e, s)) {
      v.push_back(a);
      if (!ScanReadEnt(file_, a, e)) break;
    }
    return v;
  }

  // The drawing as bytes: every page's chunk-use bitmap and every chunk in
  // use. A page with no chunk in use holds nothing and is left out: the file
  // keeps pages that later steps added after those steps are undone.
  std::vector<uint8_t> Image() {
    std::vector<uint8_t> out;
    for (int16_t pg = 0; pg < file_->pageCount; pg++) {
      uint8_t* p = nullptr;
      EXPECT_TRUE(PageFetch(file_, pg, p, false));
      bool used = pg == 0;
      for (int c = 1; c < 128 && !used; c++) used = p[2 * (c / 16) + ((c % 16) / 8)] & (1 << (c % 8));
      if (!used) continue;
      out.insert(out.end(), p, p + 16);
      for (int c = 1; c < 128; c++)
        if (p[2 * (c / 16) + ((c % 16) / 8)] & (1 << (c % 8)))
          out.insert(out.end(), p + 32 * c, p + 32 * c + 32);
      if (pg == 0) out.insert(out.end(), p + 224, p + 234);
    }
    return out;
  }
};

inline bool operator==(const TLglAddr& a, const TLglAddr& b) { return LglAddrEqual(a, b); }
