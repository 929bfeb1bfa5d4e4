// 200,000 faces of an X3K file piped into a counting receiver, beside a
// plain read of the file's face chunk (the bytes decoded, nothing built).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "design/small/objimport/objimport.h"
#include "platform/sys/clock.h"

namespace {

// Builds a synthetic X3K file in memory, writes it to a temporary path once, and times two ways of
// going through it. Pipe hands the importer a receiver whose callbacks land in a Counter, while
// PlainReadNs loads the whole file and sums the words of the face chunk found through the chunk
// table. Both get the path from File(), so the layout written there and the offsets read in
// PlainReadNs must change together.
constexpr int kFaces = 200000;

void Put32(std::vector<uint8_t>& o, uint32_t v) {
  // Low byte first whatever the host's order: 1 becomes 01 00 00 00.
  for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void PutF(std::vector<uint8_t>& o, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put32(o, u);
}

// A terrain-like sheet: a grid of squares, each two triangles, two materials.
const std::string& File() {
  static std::string path;
  if (!path.empty()) return path;
  const int side = 318;  // 317 x 317 squares: 200,978 triangles, the first 200,000 taken
  std::vector<uint8_t> v, f, m;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      for (float c : {x * 0.5f, y * 0.5f, float((x * 7 + y * 3) % 11) * 0.05f, 0.f, 0.f}) PutF(v, c);
  int faces = 0;
  for (int y = 0; y + 1 < side; ++y)
    for (int x = 0; x + 1 < side; ++x) {
      // Corners of one square in the row-by-row vertex numbering: x = 2, y = 1 gives a = 320, b =
      // 321, c = 638, d = 639. The two triangles share the diagonal a-d.
      const uint32_t a = uint32_t(y * side + x), b = a + 1, c = a + uint32_t(side), d = c + 1;
      // The material changes every 16 squares like a chessboard: x = 16, y = 0 gives 1, and x =
      // 16, y = 16 gives 0 again.
      const uint32_t material = uint32_t((x / 16 + y / 16) & 1);
      if (faces < kFaces) Put32(f, a), Put32(f, b), Put32(f, d), Put32(f, material), ++faces;
      if (faces < kFaces) Put32(f, a), Put32(f, d), Put32(f, c), Put32(f, material), ++faces;
    }
  for (int k = 0; k < 2; ++k) {
    for (float c : {0.8f * k, 0.5f, 0.2f}) PutF(m, c);
    for (int i = 3; i < 16; ++i) Put32(m, 0);
  }
  std::vector<uint8_t> out = {'D', 'V', 'O', 'F'};
  Put32(out, 1), Put32(out, 3), Put32(out, 0);
  out.resize(64, 0);
  // Chunk data starts after the 64-byte header and three 16-byte table entries, at byte 112.
  uint32_t at = 64 + 3 * 16;
  const std::vector<uint8_t>* chunks[3] = {&v, &f, &m};
  // The comma keeps the order: an entry stores its offset before that offset moves on by the
  // chunk's size.
  for (uint32_t k = 0; k < 3; ++k) Put32(out, k + 1), Put32(out, at), Put32(out, uint32_t(chunks[k]->size())), Put32(out, 0), at += uint32_t(chunks[k]->size());
  for (auto* c : chunks) out.insert(out.end(), c->begin(), c->end());
  path = "/tmp/objimport_bench_" + std::to_string(getpid()) + ".x3k";
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  std::fwrite(out.data(), 1, out.size(), fp);
  std::fclose(fp);
  return path;
}

struct Counter {
  // Must stay the first member, since the callbacks cast the receiver's address back to the
  // Counter.
  X3kReceiver r;
  int64_t faces = 0, colours = 0;
  double sum = 0;
};
void OnFace(X3kReceiver* r, int32_t n, const float* p, const uint8_t*) {
  auto* c = reinterpret_cast<Counter*>(r);
  ++c->faces;
  // Adds the first x of the first and last corner, so n must be at least 1.
  c->sum += p[0] + p[3 * (n - 1)];
}
void OnColour(X3kReceiver* r, int32_t, int32_t, int32_t) { ++reinterpret_cast<Counter*>(r)->colours; }

int64_t PlainReadNs() {
  const int64_t t0 = plat::ClockNs();
  std::FILE* fp = std::fopen(File().c_str(), "rb");
  std::vector<uint8_t> d(1 << 16);
  std::vector<uint8_t> all;
  size_t n;
  while ((n = std::fread(d.data(), 1, d.size(), fp)) > 0) all.insert(all.end(), d.begin(), d.begin() + long(n));
  std::fclose(fp);
  uint32_t off, size;
  // The second table entry, at 64 + 16, describes the faces: its offset is 4 bytes in and its size
  // 8.
  std::memcpy(&off, &all[64 + 16 + 4], 4);
  std::memcpy(&size, &all[64 + 16 + 8], 4);
  int64_t sum = 0;
  for (uint32_t i = 0; i + 16 <= size; i += 16) {
    int32_t w[4];
    std::memcpy(w, &all[off + i], 16);
    sum += w[0] + w[1] + w[2] + w[3];
  }
  benchmark::DoNotOptimize(sum);
  return plat::ClockNs() - t0;
}

void Pipe(benchmark::State& state) {
  int64_t total = 0, runs = 0;
  for (auto _ : state) {
    Counter c{{nullptr, &OnFace, &OnColour}};
    const int64_t t0 = plat::ClockNs();
    X3kImportPipeFile(&c.r, File().c_str());
    total += plat::ClockNs() - t0, ++runs;
    if (c.faces != kFaces) state.SkipWithError("faces lost on the way");
    benchmark::DoNotOptimize(c.sum);
  }
  int64_t plain = 0;
  for (int i = 0; i < 5; ++i) plain += PlainReadNs();
  // Mean pipe time over the mean of five plain reads; the floor of 1 ns keeps the divisor above
  // zero.
  state.counters["ratio_to_plain_read"] = (double(total) / double(runs)) / std::max(1.0, double(plain) / 5);
}
BENCHMARK(Pipe)->Unit(benchmark::kMillisecond);

void PlainRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PlainReadNs());
}
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
