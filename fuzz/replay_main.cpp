// The replay of a fuzz target as a plain program: every seed of the target,
// then mutations of them drawn from a fixed-seed generator, for a bounded
// time and count. Built for every fuzz target with any compiler; under the
// sanitizers (the asan preset) a fault ends the run, and the input that
// caused it is written to crash-<hash> in the current folder first, to be
// kept as a seed.
//
//   <target>_replay [--seconds S] [--max N] [--seeds-only] [seed file or folder...]
//
// Without seed arguments the target's own seeds/ folder is replayed.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

const Bytes* current = nullptr;

uint64_t Fnv(const Bytes& b) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t c : b) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Keeps the input that ended the run.
void SaveCurrent() {
  if (!current) return;
  char name[40];
  std::snprintf(name, sizeof name, "crash-%016llx", static_cast<unsigned long long>(Fnv(*current)));
  if (FILE* f = std::fopen(name, "wb")) {
    if (!current->empty()) std::fwrite(current->data(), 1, current->size(), f);
    std::fclose(f);
    std::fprintf(stderr, "replay: the failing input is in %s\n", name);
  }
}

bool ReadFile(const fs::path& p, Bytes& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void AddSeeds(const fs::path& p, std::vector<Bytes>& seeds) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(p, ec))
      if (e.is_regular_file()) names.push_back(e.path());
    std::sort(names.begin(), names.end());  // a fixed order, so a run repeats
    for (const auto& n : names) AddSeeds(n, seeds);
  } else {
    Bytes b;
    if (ReadFile(p, b)) seeds.push_back(std::move(b));
  }
}

// One change of the kinds that find faults in readers of binary files:
// bits, bytes and little-endian numbers set to edge values, ranges cut out,
// repeated, inserted or taken from another seed, the end cut off.
void Mutate(Bytes& b, const std::vector<Bytes>& seeds, std::mt19937_64& rng, size_t maxLen) {
  auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
  static const uint32_t edges[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF,
                                   0x10000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 4096, 32};
  switch (rng() % 9) {
    case 0:
      if (!b.empty()) b[pick(b.size())] ^= uint8_t(1u << (rng() % 8));
      break;
    case 1:
      if (!b.empty()) b[pick(b.size())] = uint8_t(rng());
      break;
    case 2:
    case 3: {
      int width = (rng() % 2) ? 2 : 4;
      if (b.size() < size_t(width)) break;
      size_t at = pick(b.size() - width + 1);
      uint32_t v = edges[rng() % (sizeof edges / sizeof edges[0])];
      for (int i = 0; i < width; ++i) b[at + i] = uint8_t(v >> (8 * i));
      break;
    }
    case 4:
      if (!b.empty()) {
        size_t at = pick(b.size()), n = 1 + pick(std::min<size_t>(b.size() - at, 64));
        b.erase(b.begin() + long(at), b.begin() + long(at + n));
      }
      break;
    case 5:
      if (!b.empty() && b.size() < maxLen) {
        size_t at = pick(b.size()), n = 1 + pick(std::min<size_t>(b.size() - at, 64));
        Bytes part(b.begin() + long(at), b.begin() + long(at + n));
        b.insert(b.begin() + long(pick(b.size() + 1)), part.begin(), part.end());
      }
      break;
    case 6:
      if (b.size() < maxLen) {
        size_t n = 1 + pick(16);
        Bytes part(n);
        for (auto& c : part) c = uint8_t(rng());
        b.insert(b.begin() + long(pick(b.size() + 1)), part.begin(), part.end());
      }
      break;
    case 7:
      if (!b.empty()) b.resize(pick(b.size()));
      break;
    default: {
      const Bytes& other = seeds[pick(seeds.size())];
      if (other.empty() || b.empty()) break;
      size_t from = pick(other.size()), n = 1 + pick(std::min<size_t>(other.size() - from, 512));
      size_t at = pick(b.size());
      for (size_t i = 0; i < n && at + i < b.size(); ++i) b[at + i] = other[from + i];
      break;
    }
  }
  if (b.size() > maxLen) b.resize(maxLen);
}

void Run(const Bytes& b) {
  current = &b;
  // An empty input still comes at a valid address, as the fuzzer gives it
  // (an empty vector's data() may be null).
  static const uint8_t kNone = 0;
  LLVMFuzzerTestOneInput(b.empty() ? &kNone : b.data(), b.size());
  current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30;
  long maxMutations = 20000;
  bool seedsOnly = false;
  std::vector<fs::path> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (a == "--max" && i + 1 < argc) maxMutations = std::atol(argv[++i]);
    else if (a == "--seeds-only") seedsOnly = true;
    else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: %s [--seconds S] [--max N] [--seeds-only] [seed file or folder...]\n", argv[0]);
      return 2;
    } else sources.emplace_back(a);
  }
  if (sources.empty()) sources.emplace_back(AD_FUZZ_SEEDS);
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SaveCurrent);

  std::vector<Bytes> seeds;
  for (const auto& s : sources) AddSeeds(s, seeds);
  if (seeds.empty()) {
    std::fprintf(stderr, "replay: no seeds in the given files or folders\n");
    return 1;
  }
  size_t maxLen = 4096;
  for (const Bytes& s : seeds) {
    Run(s);
    maxLen = std::max(maxLen, 2 * s.size());
  }
  long done = 0;
  if (!seedsOnly) {
    std::mt19937_64 rng(0x5EED5EEDull);
    auto start = std::chrono::steady_clock::now();
    auto limit = start + std::chrono::duration<double>(seconds);
    Bytes input;
    for (; done < maxMutations; ++done) {
      if ((done & 15) == 0 && std::chrono::steady_clock::now() >= limit) break;
      input = seeds[rng() % seeds.size()];
      for (int k = 1 + int(rng() % 4); k > 0; --k) Mutate(input, seeds, rng, maxLen);
      Run(input);
    }
  }
  std::printf("replay: %zu seeds and %ld mutations passed\n", seeds.size(), done);
  return 0;
}
