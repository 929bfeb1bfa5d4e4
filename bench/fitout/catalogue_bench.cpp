// The catalogue scan of 2,000 generated object files beside a plain listing
// that opens and reads each file once, and the restore of 1,000 catalogue
// wall windows from their save blocks; both ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue.h"
#include "design/fitout/include/fitout.h"
#include "libs/designcore/include/designcore.h"

namespace {

// Times four jobs with its own steady clock and divides the results once the benchmarks have
// ended. Scan and PlainListing share the folder that Folder fills on its first call, before their
// clocks start. Restore passes the same folder to the window library, takes the save block of one
// window and restores it repeatedly, with Load and Free as the object callbacks. Each timed repeat
// overwrites its global, so the printed ratios come from the last repeat.
constexpr int kFiles = 2000, kWindows = 1000;

// Writes the low byte first whatever the host's byte order: 1002 (0x3EA) becomes EA 03 00 00.
void Put(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutF(std::vector<uint8_t>& b, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put(b, u);
}
// The stored length counts the closing zero: "okno 7" is written as 7, its six characters and a 0.
void PutText(std::vector<uint8_t>& b, const std::string& t) {
  Put(b, uint32_t(t.size() + 1));
  b.insert(b.end(), t.begin(), t.end());
  b.push_back(0);
}

// An object file with a name and a 4 KB preview, fittings and one loop pair.
std::vector<uint8_t> ObjectFile(int i) {
  std::vector<uint8_t> info, fit, out;
  Put(info, 0);
  PutText(info, "okno " + std::to_string(i));
  Put(info, 4096);
  info.push_back('B'), info.push_back('M');
  // These zeros and the two letters make up the 4096 bytes announced above; change the numbers
  // together.
  info.resize(info.size() + 4094);
  Put(fit, 0), Put(fit, 0), PutF(fit, 0), Put(fit, 0), PutF(fit, 0), PutF(fit, 0.04f);
  Put(out, 0), Put(out, 1);
  Put(out, 4), Put(out, 0), PutF(out, 0), Put(out, 4), Put(out, 0), PutF(out, 0.3f);
  // Bits 0 and 1 of k pick the signs, so k = 4 to 7 repeat the four corners of k = 0 to 3, one set
  // for each count of 4 written above.
  for (int k = 0; k < 8; ++k) PutF(out, k & 1 ? 0.5f : -0.5f), PutF(out, k & 2 ? 0.5f : -0.5f), Put(out, 0);
  std::vector<uint8_t> f = {'D', 'V', 'O', 'F'};
  Put(f, 1), Put(f, 3), Put(f, 0);
  f.resize(36);
  PutF(f, 0.2f), PutF(f, 1.0f), PutF(f, 1.5f), PutF(f, 0);
  f.resize(64);
  // Offsets count from the file start: 64 header bytes and three entries of 16 put the first block
  // at 112. For i = 0 the info block has 4115 bytes, so the second entry says 4227.
  uint32_t at = 64 + 48;
  for (auto* c : {&info, &fit, &out}) {
    Put(f, c == &info ? 1002 : c == &fit ? 1003 : 1005), Put(f, at), Put(f, uint32_t(c->size())), Put(f, 0);
    at += uint32_t(c->size());
  }
  for (auto* c : {&info, &fit, &out}) f.insert(f.end(), c->begin(), c->end());
  return f;
}

std::string Folder() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("fitout-catalogue-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    for (int i = 0; i < kFiles; ++i) {
      const auto b = ObjectFile(i);
      FILE* f = std::fopen((d / ("o" + std::to_string(i) + ".ovo")).c_str(), "wb");
      std::fwrite(b.data(), 1, b.size(), f);
      std::fclose(f);
    }
    return d.string();
  }();
  return dir;
}

int g_restored = 0;
double g_scan = 0, g_list = 0, g_restore = 0, g_decode = 0;
double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Scan(benchmark::State& state) {
  const std::string dir = Folder();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(fitout::KatalogLesen(fitout::kWand, dir.c_str()));
    g_scan = Seconds(t0);
  }
  fitout::KatalogFreigeben(fitout::kWand);
}

void PlainListing(benchmark::State& state) {
  const std::string dir = Folder();
  std::vector<uint8_t> buf(1 << 16);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      FILE* f = std::fopen(e.path().c_str(), "rb");
      benchmark::DoNotOptimize(std::fread(buf.data(), 1, buf.size(), f));
      std::fclose(f);
    }
    g_list = Seconds(t0);
  }
}

int32_t Load(const char*, void* slot, void* header) {
  // One static address serves every load; it is no real object to read or release, so Free merely
  // clears the slot.
  static int object;
  *static_cast<lmiobjtyp**>(slot) = reinterpret_cast<lmiobjtyp*>(&object);
  std::memset(header, 0, 64);
  const float ext[3] = {0.2f, 1.0f, 1.5f};
  std::memcpy(static_cast<uint8_t*>(header) + 36, ext, sizeof ext);
  return 1;
}
int32_t Free(lmiobjtyp** slot) {
  *slot = nullptr;
  return 1;
}

void Restore(benchmark::State& state) {
  static FENSTER_OBJEKTFUNKTIONEN table{};
  table.LoadObjectFile = Load;
  table.FreeObject = Free;
  int32_t total = 0, types = 0;
  char** names = nullptr;
  FensterHoleInfos(&table, Folder().c_str(), &total, &types, &names);
  FENSTER* w = nullptr;
  FENSTER_ERGEBNIS r{};
  FensterFestErzeugeEx(kFiles / 2, &w, 0.3f, 2.5f, 1.2f, 1.4f, 0.9f, 0, 0, &r);
  int32_t n = 0;
  FensterHoleSpeichernInfo(w, &n);
  // A size of zero or less gives an empty block instead of a huge unsigned length.
  std::vector<uint8_t> block(size_t(n > 0 ? n : 0));
  FensterHoleBytesZumSpeichern(w, block.data());
  FensterLoescheFensterErgebnis(&r);
  FensterLoesche(&w);
  for (auto _ : state) {
    // Reset in each repeat, so main prints the sum of the return values of the last 1,000
    // restores, not of all three repeats.
    g_restored = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kWindows; ++i) {
      FENSTER* x = nullptr;
      FENSTER_ERGEBNIS xr{};
      g_restored += FensterRekonstruierenBeimLaden(&x, 0.3f, block.data(), n, &xr);
      FensterLoescheFensterErgebnis(&xr);
      FensterLoesche(&x);
    }
    g_restore = Seconds(t0);
    // The baseline decodes the same block from byte 20 on and releases each record inside the
    // timed span, as the loop above does with its windows.
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kWindows; ++i)
      fitout::WandDatenFreigeben(fitout::WandDatenDekodieren(block.data() + 20, n - 20));
    g_decode = Seconds(t0);
  }
  FensterFreeAll();
}

BENCHMARK(Scan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainListing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A time still at 0 means the benchmark did not run, for instance under a command-line filter;
  // the guard avoids dividing by it.
  if (g_list > 0) std::printf("catalogue scan / plain listing of %d files: %.2f\n", kFiles, g_scan / g_list);
  if (g_decode > 0)
    std::printf("restore / decode of %d catalogue windows (%d restored): %.2f\n", kWindows,
                g_restored, g_restore / g_decode);
  std::filesystem::remove_all(Folder());
  return 0;
}
