// The entity codec driven by the per-kind field lists against the hand-
// written packers and readers it replaced (kept as the baseline), on a
// drawing's mix of records: many lines and walls, texts of every length,
// polygons and curves with jagged counts, dimensions with and without
// leaders, symbols, wall dimensions and property records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "bench/vxformat/entcodec_baseline.h"
#include "libs/vxformat/entity.h"

namespace {

// Builds 4096 pseudo-random entity records and times two codecs packing and unpacking them. Setup
// fills g_records, packs each record with both codecs, and ends the program with status 1 on the
// first disagreement, so timing starts only after the results have matched. The packed form goes
// into g_packed, which the unpack loops read, while the pack loops read g_records. main must
// therefore call Setup before running the benchmarks, then prints the time ratio for each
// direction.
struct TPacked {
  TChunk chunks[kEntMaxChunks];
  int count;
};

std::vector<TEntData> g_records;
std::vector<TPacked> g_packed;

// The distribution is made anew on each call, so no state is kept between calls except in the
// generator.
float R(std::mt19937& g) { return std::uniform_real_distribution<float>(-5e4f, 5e4f)(g); }
// Both ends are inclusive, hence the "- 1" where an array index is drawn.
int N(std::mt19937& g, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
// Braced initialisers are evaluated left to right, so x, y and z take their draws in a fixed
// order.
TVec3 P(std::mt19937& g) { return TVec3{R(g), R(g), R(g)}; }

TEntData Make(std::mt19937& g) {
  static const int16_t kMix[] = {VXEntLin, VXEntLin, VXEntLin, VXEntLin, VXEntLn3, VXEntArc, VXEntCrc,
                                 VXEntTxt, VXEntTxt, VXEntTxt, VXEntPly, VXEntSlb, VXEntBez, VXEntBsp,
                                 VXEntDim, VXEntSym, VXEntWall, VXEntWall, VXEntWallOpen, VXEntWallJunc,
                                 VXEntWallDim, VXEntPln, VXEntPrp, VXEntCnt, VXEntTrn, VXEntSrf};
  TEntData e;
  // Clears padding and the fields a kind does not set, so no stray stack bytes enter a record.
  std::memset(&e, 0, sizeof e);
  // A kind's share is the number of times it stands in kMix: VXEntLin has 4 of 26 entries, about
  // 15 percent of the records.
  e.kind = kMix[N(g, 0, int(std::size(kMix)) - 1)];
  e.color = int16_t(N(g, 0, 255));
  e.linetype = int16_t(N(g, 0, 12));
  e.factor = 1.0f;
  // The second part is a multiple of 32 from 32 to 4064, which fits in 16 bits.
  e.next = TLglAddr{uint16_t(N(g, 2, 4000)), uint16_t(32 * N(g, 1, 127))};
  e.layer = TLglAddr{2, 64};
  e.index = N(g, 0, 1 << 20);
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3: e.lin = TEntLinePart{P(g), P(g)}; break;
    case VXEntArc:
    case VXEntCrc:
      e.arc.Center = P(g), e.arc.Radius = R(g), e.arc.Startang = 0.3f, e.arc.Endang = 4.0f;
      e.arc.CCW = uint8_t(N(g, 0, 1));
      break;
    case VXEntTxt: {
      // Half the texts draw 0 to 12 characters and half 0 to 255. 255 is the most the length byte
      // in txt[0] can hold, and the characters start at txt[1].
      int len = N(g, 0, 1) ? N(g, 0, 12) : N(g, 0, 255);  // mostly short, some long
      e.text.txt[0] = uint8_t(len);
      for (int i = 1; i <= len; ++i) e.text.txt[i] = uint8_t('A' + i % 26);
      e.text.start = P(g), e.text.txtsiz = 250, e.text.font[0] = 4;
      std::memcpy(e.text.font + 1, "ISO3", 4);
      break;
    }
    case VXEntPly:
    case VXEntSlb:
      // Zero points and the full kPolyMaxPoints can both be drawn, so the empty and the largest
      // polygon are possible cases.
      e.ply.npnts = int16_t(N(g, 0, kPolyMaxPoints));
      for (int i = 0; i < e.ply.npnts; ++i) e.ply.poly[i] = P(g), e.ply.isln[i] = uint8_t(i & 1);
      break;
    case VXEntBez:
    case VXEntBsp:
      e.bez.num = int16_t(N(g, 0, kCurveMaxPoints));
      e.bez.ordr = 3;
      for (int i = 0; i < e.bez.num; ++i) e.bez.control[i] = P(g);
      break;
    case VXEntDim:
      e.dim.dmpt1 = P(g), e.dim.dmpt2 = P(g), e.dim.dmtxtsz = 250;
      e.dim.dmldr = uint8_t(N(g, 0, 1));
      // The point count is drawn independently of dmldr, so a record may carry leader points with
      // the flag at 0, or the flag at 1 with no points.
      e.dim.dmlpts = int16_t(N(g, 0, kDimMaxLeaderPoints));
      for (int i = 0; i < e.dim.dmlpts; ++i) e.dim.dmldrpt[i] = P(g);
      break;
    case VXEntSym:
      e.sym.symname[0] = 8;
      std::memcpy(e.sym.symname + 1, "DVERE_90", 8);
      for (int i = 0; i < 16; ++i) e.sym.modmat.m[i] = R(g);
      break;
    case VXEntWall:
    case VXEntWallOpen:
    case VXEntWallJunc:
    case VXEntWallDim:
      // The defaults must come first, as the next lines override some of them.
      WaCoInitDefault(e.wall.Bound);
      e.wall.Bound.Width = 300, e.wall.Bound.Front = R(g), e.wall.Bound.Hite = 2600;
      // One draw in four gives 0, so about a quarter of these records have IsArc set.
      e.wall.Bound.IsArc = uint8_t(N(g, 0, 3) == 0);
      break;
    case VXEntPln: e.pln.pclos = 1, e.pln.base = R(g); break;
    case VXEntPrp:
      for (int i = 0; i < kPropTableSize; ++i) e.prp.table[i] = TLglAddr{uint16_t(i), 32};
      // Copies the 13 characters without a terminator; the bytes after them keep their zeros from
      // the memset.
      std::memcpy(e.prp.prop_str, "mistnost 1.05", 13);
      break;
    case VXEntCnt:
      e.cnt.cnpnt = int16_t(N(g, 0, kContourMaxKnots));
      for (int i = 0; i < e.cnt.cnpnt; ++i) e.cnt.cknot[i] = P(g);
      break;
    case VXEntTrn: e.sol.rad1 = R(g), e.sol.cent = P(g); break;
    case VXEntSrf:
      for (TVec3& v : e.srf.bez) v = P(g);
      break;
    default: break;
  }
  return e;
}

// The records, packed once; both codecs must give the same bytes and read
// the same records back, else the comparison would mean nothing.
void Setup() {
  // The fixed seed gives the same records on each run of one build, so timings of separate runs
  // can be compared.
  std::mt19937 g(42);
  for (int i = 0; i < 4096; ++i) g_records.push_back(Make(g));
  for (const TEntData& e : g_records) {
    TPacked p, q;
    p.count = EntChunkCount(e);
    // Both buffers start with the same filler because the memcmp covers their full size, including
    // chunks past the record's end. A codec that writes beyond its own output shows up as a
    // difference there.
    std::memset(p.chunks, 0xA5, sizeof p.chunks);
    std::memset(q.chunks, 0xA5, sizeof q.chunks);
    if (EntPack(e, p.chunks, kEntMaxChunks) != baseline::Pack(e, q.chunks, kEntMaxChunks) ||
        std::memcmp(p.chunks, q.chunks, sizeof p.chunks) != 0) {
      std::fprintf(stderr, "the codecs write kind %d differently\n", e.kind);
      std::exit(1);
    }
    TEntData a, b;
    // Both readers get the same input, p.chunks, whose bytes were just found equal to the
    // baseline's.
    if (EntUnpack(p.chunks, p.count, a) != baseline::Unpack(p.chunks, p.count, b) ||
        std::memcmp(&a, &b, sizeof a) != 0) {
      std::fprintf(stderr, "the codecs read kind %d differently\n", e.kind);
      std::exit(1);
    }
    g_packed.push_back(p);
  }
}

// The codec is a template argument, so its target is known at compile time and both codecs run
// through the same loop.
template <TEntCodecResult (*Pack)(const TEntData&, TChunk*, int)>
void PackAll(benchmark::State& state) {
  TChunk out[kEntMaxChunks];
  for (auto _ : state)
    for (const TEntData& e : g_records) {
      benchmark::DoNotOptimize(Pack(e, out, kEntMaxChunks));
      // Makes the compiler treat memory as read here, so the writes to out are not dropped as
      // unused.
      benchmark::ClobberMemory();
    }
  // One iteration is a pass over the whole set, so the item rate counts single records.
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g_records.size()));
}

template <TEntCodecResult (*Unpack)(const TChunk*, int, TEntData&)>
void UnpackAll(benchmark::State& state) {
  TEntData e;
  for (auto _ : state)
    for (const TPacked& p : g_packed) {
      benchmark::DoNotOptimize(Unpack(p.chunks, p.count, e));
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g_packed.size()));
}

void BM_PackFieldLists(benchmark::State& s) { PackAll<EntPack>(s); }
void BM_PackHandWritten(benchmark::State& s) { PackAll<baseline::Pack>(s); }
void BM_UnpackFieldLists(benchmark::State& s) { UnpackAll<EntUnpack>(s); }
void BM_UnpackHandWritten(benchmark::State& s) { UnpackAll<baseline::Unpack>(s); }
// The time shown is for a pass of 4096 records: 409.6 microseconds would mean 0.1 per record.
BENCHMARK(BM_PackFieldLists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackHandWritten)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnpackFieldLists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnpackHandWritten)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Takes the benchmark library's own flags out of argv before anything else runs.
  benchmark::Initialize(&argc, argv);
  Setup();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A ratio of 0 prints nothing. A value of 1.25 means the field lists take a quarter more time
  // than the hand-written code.
  if (double r = reporter.Ratio("BM_PackFieldLists", "BM_PackHandWritten"))
    std::printf("pack: field lists / hand-written time: %.2f\n", r);
  if (double r = reporter.Ratio("BM_UnpackFieldLists", "BM_UnpackHandWritten"))
    std::printf("unpack: field lists / hand-written time: %.2f\n", r);
  benchmark::Shutdown();
  return 0;
}
