// Entities and symbol definitions through the library's records, beside the
// page layer moving the same chunks.
//
// 200,000 entities of a jagged mix (lines, arcs, texts of 0 to 120
// characters, polygons of 3 to 36 corners) are added with VXEntAdd and
// walked with VXEntGet, spread over eight drawings (a drawing holds at most
// 4096 pages); the baseline takes the same chunks with VXFindUnused, writes
// the same chunk images with VXBlockWrite and reads them back along their
// links with VXBlockRead. VXSymFind looks names up among 2,000 definitions,
// beside a walk of the same chunks comparing the names.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/drawdir/benchdrawing.h"
#include "bench/support/ratio_reporter.h"
#include "libs/drawdir/src/records.h"
#include "libs/vxformat/symbol.h"

namespace {

constexpr int kEntities = 200000;
// Each drawing gets 200,000 / 8 = 25,000 entities, which keeps it below the page limit.
constexpr int kDrawings = 8;
constexpr int kSymbols = 2000;

std::string TempName(const char* what) { return BenchDrawingName("records", what); }

// The fixed seed makes the mix the same in every run. Of the ten values of pick, 0 to 3 give a
// line, 4 and 5 an arc, 6 and 7 a text, 8 and 9 a polygon.
std::vector<VXEntRec> Jagged() {
  std::vector<VXEntRec> v(kEntities);
  std::mt19937 rng(7);
  for (int i = 0; i < kEntities; ++i) {
    VXEntRec& e = v[size_t(i)];
    int pick = int(rng() % 10);
    int kind = pick < 4 ? VXEntLin : pick < 6 ? VXEntArc : pick < 8 ? VXEntTxt : VXEntPly;
    VXEntInit(&e, kind);
    if (kind == VXEntLin) e.lin.pt2 = TVec3{float(i), float(i % 97), 0};
    if (kind == VXEntTxt) {
      // n runs from 0 to 120, so empty texts occur too. The terminator is written by hand because
      // memset fills just the n letters.
      int n = int(rng() % 121);
      std::memset(e.txt.txt, 'a' + i % 26, size_t(n));
      e.txt.txt[n] = 0;
    }
    if (kind == VXEntPly) {
      e.ply.npnts = 3 + int(rng() % 34);
      for (int k = 0; k < e.ply.npnts; ++k) e.ply.poly[k] = TVec3{float(k), float(i), 0};
    }
  }
  return v;
}

// Built on first use and shared by both entity benchmarks, so they store exactly the same
// entities.
const std::vector<VXEntRec>& Entities() {
  static const std::vector<VXEntRec> v = Jagged();
  return v;
}


void BM_EntAddAndGet(benchmark::State& state) {
  const auto& ents = Entities();
  std::string name = TempName("ents");
  int64_t walked = 0;
  for (auto _ : state) {
    for (int d = 0; d < kDrawings; ++d) {
      state.PauseTiming();
      int32_t f = FreshDrawing(name);
      state.ResumeTiming();
      // Drawing d takes every eighth entity: drawing 3 gets 3, 11, 19 and so on. The mix is thus
      // spread evenly, and no entity is added twice within an iteration.
      for (int i = d; i < kEntities; i += kDrawings) {
        // VXEntAdd takes a pointer it may write through, so it gets a copy and the shared list
        // stays as it was for the next iteration.
        VXEntRec e = ents[size_t(i)];
        benchmark::DoNotOptimize(VXEntAdd(&e, f));
      }
      VXEntRec r;
      // The walk follows the stored links and ends at the first address VXEntGet cannot read.
      for (TLglAddr a = VXEntFirst(f); VXEntGet(&r, a, f); a = r.next) ++walked;
      state.PauseTiming();
      VXCloseVx3(f);
      state.ResumeTiming();
    }
  }
  // The results of VXEntAdd are not looked at above; an entity that was not added shows up here as
  // a short walk.
  if (walked != int64_t(state.iterations()) * kEntities) state.SkipWithError("walk incomplete");
  state.SetItemsProcessed(int64_t(state.iterations()) * kEntities);
  std::remove(name.c_str());
}
// The fixed iteration count becomes part of the reported name, "/iterations:2", and
// PrintRecordRatios looks the result up by that full name.
BENCHMARK(BM_EntAddAndGet)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PageLayerSameChunks(benchmark::State& state) {
  const auto& ents = Entities();
  // The chunk images of every entity, packed once outside the timing.
  std::vector<std::vector<TChunk>> images(ents.size());
  for (size_t i = 0; i < ents.size(); ++i) {
    TEntData d;
    drawdir::EntToData(ents[i], d);
    images[i].resize(size_t(EntChunkCount(d)));
    EntPack(d, images[i].data(), int(images[i].size()));
  }
  std::string name = TempName("plain");
  int64_t read = 0;
  for (auto _ : state) {
    for (int d = 0; d < kDrawings; ++d) {
      state.PauseTiming();
      int32_t f = FreshDrawing(name);
      std::vector<TLglAddr> heads;
      heads.reserve(size_t(kEntities / kDrawings + 1));
      state.ResumeTiming();
      // One address per chunk of a single entity; no image may have more than kMaxRecordChunks
      // chunks.
      TLglAddr at[kMaxRecordChunks];
      for (int i = d; i < kEntities; i += kDrawings) {
        std::vector<TChunk>& c = images[size_t(i)];
        int n = int(c.size());
        // All addresses are taken before the first write, because each chunk stores the address of
        // the one after it.
        for (int k = 0; k < n; ++k) at[k] = drawdir::VXFindUnused(f);
        for (int k = 0; k < n; ++k) {
          // For an entity of three chunks the links become at[1], at[2] and nil. The images are
          // changed in place, which is fine across iterations since every link is set again before
          // its chunk is written.
          c[size_t(k)].link.set(k + 1 < n ? at[k + 1] : kNilAddr);
          VXBlockWrite(at[k], &c[size_t(k)], kChunkSize, f);
        }
        heads.push_back(at[0]);
      }
      // Declared outside the inner loop because the loop step takes the next address from the
      // chunk just read.
      TChunk c;
      for (TLglAddr h : heads) {
        for (TLglAddr a = h; !LglAddrEndsChain(a); a = c.link.get()) VXBlockRead(a, &c, kChunkSize, f);
        ++read;
      }
      state.PauseTiming();
      VXCloseVx3(f);
      state.ResumeTiming();
    }
  }
  if (read != int64_t(state.iterations()) * kEntities) state.SkipWithError("read incomplete");
  state.SetItemsProcessed(int64_t(state.iterations()) * kEntities);
  std::remove(name.c_str());
}
BENCHMARK(BM_PageLayerSameChunks)->Unit(benchmark::kMillisecond)->Iterations(2);

// A drawing with 2,000 definitions named at random lengths.
struct SymbolDrawing {
  std::string name = TempName("syms");
  int32_t f = -1;
  std::vector<std::string> names;
  // The drawing stays open for both symbol benchmarks. The names are kept in order of creation, so
  // Wanted can pick them by index.
  SymbolDrawing() {
    f = FreshDrawing(name);
    std::mt19937 rng(3);
    for (int i = 0; i < kSymbols; ++i) {
      // The longest name has 3 + 4 + 39 = 46 characters, which together with a length byte fits
      // the 64 bytes the page-layer walk compares in.
      std::string n = "SYM" + std::to_string(i) + std::string(rng() % 40, 'x');
      names.push_back(n);
      VXSymCreate(n.c_str(), f);
    }
  }
  ~SymbolDrawing() {
    VXCloseVx3(f);
    std::remove(name.c_str());
  }
};

SymbolDrawing& Symbols() {
  static SymbolDrawing s;
  return s;
}

// Names looked up: every hundredth definition, in lower case, and one missing.
std::vector<std::string> Wanted() {
  std::vector<std::string> w;
  // Indices 0, 100, up to 1900 give 20 names spread along the chain of definitions, so short and
  // long searches are both timed.
  for (int i = 0; i < kSymbols; i += 100) {
    std::string n = Symbols().names[size_t(i)];
    // The cast matters because tolower is undefined for negative values other than EOF, and char
    // may be signed.
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    w.push_back(n);
  }
  // A missing name forces a search through all the definitions.
  w.push_back("NO SUCH SYMBOL");
  return w;
}

void BM_SymFind(benchmark::State& state) {
  SymbolDrawing& s = Symbols();
  std::vector<std::string> want = Wanted();
  for (auto _ : state)
    for (const std::string& n : want) {
      VXSymRec r;
      benchmark::DoNotOptimize(VXSymFind(n.c_str(), &r, s.f));
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(want.size()));
}
BENCHMARK(BM_SymFind)->Unit(benchmark::kMillisecond);

void BM_PageLayerSymbolWalk(benchmark::State& state) {
  SymbolDrawing& s = Symbols();
  std::vector<std::string> want = Wanted();
  VXVx3Info h;
  // The start of the chain is read once, before timing; the definitions do not change during the
  // walks.
  VXGetVx3Info(&h, s.f);
  for (auto _ : state)
    for (const std::string& n : want) {
      TChunk c[kSymChunks];
      // The step takes the next definition's address from the first chunk, which the body has
      // filled by then.
      for (TLglAddr a = h.firstSym; !IsNilExact(a); a = ChunkGetAddr(c[0], 1)) {
        TLglAddr at = a;
        // The chunks of one definition are joined by their links, so each has to be read before
        // the next can be found.
        for (int k = 0; k < kSymChunks; ++k) {
          VXBlockRead(at, &c[k], kChunkSize, s.f);
          at = c[k].link.get();
        }
        uint8_t text[64];
        ChunksGetRun(c + 3, text, 64);
        // The length byte is compared first, so a name that is merely the beginning of a longer
        // one does not match: "sym1" is not found in "SYM10".
        if (text[0] == n.size() && strncasecmp(reinterpret_cast<char*>(text + 1), n.c_str(), n.size()) == 0)
          break;
      }
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(want.size()));
}
BENCHMARK(BM_PageLayerSymbolWalk)->Unit(benchmark::kMillisecond);

}  // namespace

void PrintRecordRatios(const RatioReporter& r) {
  // A ratio of zero prints nothing.
  if (double x = r.Ratio("BM_EntAddAndGet/iterations:2", "BM_PageLayerSameChunks/iterations:2"))
    std::printf("VXEntAdd + VXEntGet / page layer, same chunks: %.2f\n", x);
  if (double x = r.Ratio("BM_SymFind", "BM_PageLayerSymbolWalk"))
    std::printf("VXSymFind / page-layer walk of the same chunks: %.2f\n", x);
}
