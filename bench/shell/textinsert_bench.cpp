// The text file editor inserting 100 lines into a file of 50,000 lines (ten
// browser calls of ten inserts each, every insert writing the whole file
// anew and rebuilding the line index), beside one plain copy of that file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <string>

#include "shell/crtio.h"
#include "shell/crtscreen.h"
#include "shell/textbrowse.h"
#include "bench/support/ratio_reporter.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "testing/msgfile.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDir = fs::temp_directory_path() / ("textinsert_bench_" + std::to_string(::getpid()));
// Built from kDir, so it must stay below it: constants of one source file are initialised from top
// to bottom.
const fs::path kText = kDir / "BIG.TXT";
TCrt32 gConsole;

bool MakeFile() {
  fs::create_directories(kDir);
  std::ofstream f(kText, std::ios::binary);
  for (int i = 1; i <= 50000; ++i) f << "Řádek " << i << " s textem stálé délky pro měření\r\n";
  return bool(f);
}

// Each pass edits a fresh copy, made with the clock stopped. Without it the second pass would
// start from a file already grown by the first.
void BM_Insert100Lines(benchmark::State& state) {
  const fs::path work = kDir / "WORK.TXT";
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(kText, work, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    // The keys are queued before the browser is called, as nobody is at the keyboard to type them.
    // One call gets ten groups of three and a closing 27, 31 keys in all; ten calls make the 100
    // inserts.
    for (int call = 0; call < 10; ++call) {
      for (int i = 0; i < 10; ++i) {
        KeyBufPut(338);
        KeyBufPut('a');
        KeyBufPut(324);
      }
      KeyBufPut(27);
      ShortStr<80> text;
      BrowseTextFile(ShortStr<255>(work.string()), text, 80);
    }
  }
  fs::remove(work);
}
// A fixed count adds "/iterations:3" to the benchmark's name, and the ratio in main looks it up
// under that full name. Change both together.
BENCHMARK(BM_Insert100Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainCopy(benchmark::State& state) {
  const fs::path target = kDir / "COPY.TXT";
  for (auto _ : state) {
    fs::copy_file(kText, target, fs::copy_options::overwrite_existing);
    benchmark::DoNotOptimize(fs::file_size(target));
  }
  fs::remove(target);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The order matters: MakeFile creates the folder into which the message file is then written.
  if (!KernelGlobalsAlloc() || !MakeFile() ||
      !LoadTestMessages(kDir / "bench.msg", {{2362, "abcdefghijklmnopqrstuvwxyz"}, {1918, "710"}}, 2500)) {
    std::fprintf(stderr, "the fixture could not be made\n");
    return 1;
  }
  // The browser's console must be in place before the first benchmark runs; it is taken out again
  // after the last.
  SetCrtConsole(&gConsole);
  std::printf("text: %ju bytes, 50000 lines\n", uintmax_t(fs::file_size(kText)));
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("insert 100 lines / plain copy: %.2f\n", r.Ratio("BM_Insert100Lines/iterations:3", "BM_PlainCopy"));
  });
  SetCrtConsole(nullptr);
  fs::remove_all(kDir);
  return rc;
}
