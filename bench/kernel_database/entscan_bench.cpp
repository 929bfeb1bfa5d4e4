// Entity scans over a full drawing: 100 layers of 1,000 entities (lines,
// circles and polygons), walked whole, with a kind filter, a window and a
// polygon, and picks over all layers. The drawing is built once, on the
// first benchmark that needs it, in the page cache the benchmark main made.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "kernel/database/chunkchain.h"
#include "kernel/database/entscan.h"
#include "libs/vxformat/page0.h"

namespace {

constexpr int kLayers = 100;
constexpr int kPerLayer = 1000;

// Owns the page file and its path for the whole run. ok becomes true only at the end of Build, so
// any early return leaves it false and the benchmarks skip.
struct TBenchDwg {
  TPageFile* file = nullptr;
  std::string path;
  TLglAddr firstLayer = kNilAddr;
  bool ok = false;

  void Write(TLglAddr head, const TChunk* chunks, int n) {
    for (int i = 0; i < n; i++) {
      TChunk* c = BlockPtr(file, head, true);
      // The allocated chain already links its blocks, and copying a chunk overwrites that link. It
      // is saved first and put back after, and it also leads to the next block. The chain must
      // have at least n blocks.
      TLglAddr link = ChunkLink(*c);
      *c = chunks[i];
      ChunkSetLink(*c, link);
      head = link;
    }
  }

  // Entities lie in 100 columns and 10 rows, 50 apart, with layers 600 apart so that they do not
  // overlap. For i = 2 and k = 205, x is 250, y is 100 + 1200 = 1300, and 205 % 3 = 1 gives a
  // circle centred at (270, 1320).
  TEntRec Make(int i, int k) {
    TEntRec e{};
    e.factor = 1;
    float x = float(k % 100) * 50, y = float(k / 100) * 50 + float(i) * 600;
    switch (k % 3) {
      case 0:
        e.kind = VXEntLin;
        e.lin.pt1 = {x, y, 0};
        e.lin.pt2 = {x + 40, y + 10, 0};
        break;
      case 1:
        e.kind = VXEntCrc;
        e.arc.Center = {x + 20, y + 20, 0};
        e.arc.Radius = 15;
        e.arc.CCW = 1;
        break;
      default:
        e.kind = VXEntPly;
        e.ply.npnts = 4;
        e.ply.poly[0] = {x, y, 0};
        e.ply.poly[1] = {x + 30, y, 0};
        e.ply.poly[2] = {x + 30, y + 30, 0};
        e.ply.poly[3] = {x, y + 30, 0};
        break;
    }
    return e;
  }

  void Build() {
    path = (std::filesystem::temp_directory_path() / ("entscan_bench_" + std::to_string(getpid()) + ".vx6"))
               .string();
    if (!PageFileAlloc(file) || !PageFileCreate(ShortStr<255>(path), file)) return;
    uint8_t* p = nullptr;
    PageFetch(file, 0, p, true);
    DwgPage0Init(p, 1000);
    TLglAddr prevLayer = kNilAddr;
    TChunk chunks[kEntMaxChunks];
    for (int i = 0; i < kLayers; i++) {
      TLyrRec l{};
      l.own = kNilAddr;
      // The layer's blocks are allocated before its entities, because each entity stores the
      // layer's address; the layer's contents are written last.
      if (!BlockChainAlloc(file, l.own, kLyrChunks, true)) return;
      l.prev = prevLayer;
      l.next = l.firstAtr = l.lastAtr = kNilAddr;
      l.Visible = 1;
      char name[9];
      std::snprintf(name, sizeof name, "L%03d", i);
      LyrSetName(l, name, int(std::strlen(name)));
      TLglAddr prev = kNilAddr, first = kNilAddr;
      for (int k = 0; k < kPerLayer; k++) {
        TEntRec e = Make(i, k);
        e.layer = l.own;
        e.firstAtr = e.lastAtr = e.next = kNilAddr;
        e.prev = prev;
        TLglAddr head = kNilAddr;
        if (!BlockChainAlloc(file, head, EntBlockCount(e), true)) return;
        e.own = head;
        EntRecPack(e, chunks, kEntMaxChunks);
        Write(head, chunks, EntBlockCount(e));
        // An entity is packed before its successor has an address, so its next is nil at first.
        // Once the successor is allocated, its address is patched into word 1 of the previous
        // entity's first chunk.
        if (!IsNil(prev)) ChunkPutAddr(*BlockPtr(file, prev, true), 1, head);
        if (IsNil(first)) first = head;
        prev = head;
      }
      // Only now are both ends of the entity list known, so the layer record can be packed.
      l.firstEnt = first;
      l.lastEnt = prev;
      l.cnt = kPerLayer;
      LyrRecPack(l, chunks);
      Write(l.own, chunks, kLyrChunks);
      // Layers are chained the same way: the first is remembered, and each later one is patched
      // into its predecessor.
      if (IsNil(prevLayer)) firstLayer = l.own;
      else ChunkPutAddr(*BlockPtr(file, prevLayer, true), 1, l.own);
      prevLayer = l.own;
    }
    // Page 0 is fetched again instead of reusing p, which dates from before all the allocations
    // that went through the page cache.
    PageFetch(file, 0, p, true);
    DwgPage0Of(p)->firstLayer.set(firstLayer);
    DwgPage0Of(p)->lastLayer.set(prevLayer);
    DwgPage0Of(p)->layerCount.set(kLayers);
    ok = true;
  }

  ~TBenchDwg() {
    // The file is closed before its structure is freed and the path removed.
    if (file) PageFileClose(file, true);
    PageFileFree(file);
    std::filesystem::remove(path);
  }
};

TBenchDwg& Dwg() {
  static TBenchDwg d;
  // The test is on the file, not on ok, so a build that failed after allocating the file is not
  // repeated.
  if (!d.file) d.Build();
  return d;
}

// The scan is taken by value, so each walk starts from the caller's untouched state. ScanNext
// continues from the entity just read, and a failed read ends the walk with a short count.
int64_t Walk(TEntScan s) {
  int64_t n = 0;
  TEntRec e;
  for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s)) {
    if (!ScanReadEnt(s.file, a, e)) break;
    n++;
  }
  return n;
}

enum Mode { kAll, kKind, kWindow, kPolygon };

void BM_ScanFullDrawing(benchmark::State& state) {
  TBenchDwg& d = Dwg();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  TEntScan s;
  ScanInitFile(s, d.file, d.firstLayer);
  ScanSetKindFile(s, kScanAllLayers, d.firstLayer);
  // The triangle covers 5000 * 30000 / 2 = 75 million square units, the same area as the 2500 by
  // 30000 window below, so the two filters can be compared.
  const TVec3 tri[3] = {{0, 0, 0}, {5000, 0, 0}, {0, 30000, 0}};
  switch (Mode(state.range(0))) {
    // Each layer has 333 circles, for k = 1, 4, up to 997, so this filter should count 33,300
    // entities.
    case kKind: ScanAddType(s, VXEntCrc); break;
    case kWindow: ScanSetWindow(s, {0, 0, 0}, {2500, 30000, 0}); break;
    case kPolygon: ScanSetPolygon(s, tri, 3); break;
    default: break;
  }
  int64_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = Walk(s));
  state.counters["entities"] = double(n);
  // The rate counts all 100,000 entities whatever the filter lets through; the counter above shows
  // how many were found.
  state.SetItemsProcessed(int64_t(state.iterations()) * kLayers * kPerLayer);
}
BENCHMARK(BM_ScanFullDrawing)->Arg(kAll)->Arg(kKind)->Arg(kWindow)->Arg(kPolygon)->Unit(benchmark::kMillisecond);

void BM_PickOverAllLayers(benchmark::State& state) {
  TBenchDwg& d = Dwg();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  TEntScan s;
  ScanInitFile(s, d.file, d.firstLayer);
  ScanSetKindFile(s, kScanAllLayers, d.firstLayer);
  TEntRec e;
  for (auto _ : state) {
    // Each pick gets a fresh copy, so nothing it changes in the scan carries over to the next
    // iteration.
    TEntScan t = s;
    // The point is close to the polygon with k = 524 on layer index 9, which spans x 1200 to 1230
    // and y 5650 to 5680; it lies 4 units to the right of that polygon.
    benchmark::DoNotOptimize(EntPickWithin(e, {1234, 5678, 0}, t, 10.0f));
  }
}
BENCHMARK(BM_PickOverAllLayers)->Unit(benchmark::kMillisecond);

}  // namespace
