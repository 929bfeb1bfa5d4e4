// dBase hot paths on generated tables: appending records, sorting a table
// into its index files, and seeking records by key through a tag.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "libs/dbfread/dbengine.h"
#include "libs/dbfread/dbfread.h"

namespace {

std::string BenchDir() {
  // The directory is made on the first call and shared by all later ones. mkdtemp writes the name
  // over the X's, so the template must be a writable array; if it fails, /tmp itself is used.
  static std::string dir = [] {
    char tmpl[] = "/tmp/dbfbenchXXXXXX";
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

// A table KEY C 10, NAME C 30, QTY N 8 2 of n records with random keys.
std::string MakeTable(int n) {
  // The name depends on n alone, so two benchmarks with the same n use the same path. The fixed
  // seed gives them the same records.
  const std::string path = BenchDir() + "/t" + std::to_string(n) + ".dbf";
  // One entry more than there are fields: no count is passed on, and the zeroed last entry ends
  // the list.
  DbfFieldDef defs[4] = {};
  strcpy(defs[0].name, "KEY");
  defs[0].type = 'C';
  defs[0].length = 10;
  strcpy(defs[1].name, "NAME");
  defs[1].type = 'C';
  defs[1].length = 30;
  strcpy(defs[2].name, "QTY");
  defs[2].type = 'N';
  defs[2].length = 8;
  defs[2].decimals = 2;
  dbase_dbcreate(path.c_str(), defs);
  DbfHandle h{};
  dbase_dbopen(path.c_str(), &h);
  std::mt19937 rng(42);
  // One flag byte, 10 + 30 + 8 bytes of fields and the closing zero make exactly 50. The leading
  // blank marks a dBase record as not deleted. QTY just fits: record 30,000 holds 14999.50, eight
  // characters.
  char rec[50];
  for (int i = 0; i < n; ++i) {
    snprintf(rec, sizeof rec, " K%09u%-30s%8.2f", unsigned(rng() % 1000000000u), "part", i * 0.5);
    dbase_dbappend(&h, rec);
  }
  dbase_dbclose(&h);
  return path;
}

void BM_Append(benchmark::State& state) {
  const std::string path = BenchDir() + "/append.dbf";
  for (auto _ : state) {
    state.PauseTiming();
    // Without this a pass would begin with the table the last one left.
    remove(path.c_str());
    DbfFieldDef defs[2] = {};
    strcpy(defs[0].name, "KEY");
    defs[0].type = 'C';
    defs[0].length = 40;
    dbase_dbcreate(path.c_str(), defs);
    DbfHandle h{};
    dbase_dbopen(path.c_str(), &h);
    state.ResumeTiming();
    const char rec[] = " 0123456789012345678901234567890123456789";
    for (int64_t i = 0; i < state.range(0); ++i) dbase_dbappend(&h, rec);
    // Closing is inside the measured time, so whatever it still has to write counts as part of
    // appending.
    dbase_dbclose(&h);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Append)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReorgIndex(benchmark::State& state) {
  const std::string path = MakeTable(int(state.range(0)));
  const std::string out = BenchDir() + "/out";
  for (auto _ : state)
    benchmark::DoNotOptimize(ReorgIndex(path.c_str(), out.c_str(), "KEY", "QTY", nullptr, 1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReorgIndex)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_SeekByTag(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string path = MakeTable(n);
  EngContext ctx;
  EngInit(&ctx, 0, 0);
  EngTable* t = EngOpen(&ctx, path.c_str());
  EngTagDefine(t, "INDEXTAG", "KEY");
  // The tag must be defined and selected before the loop, as EngSeek is given a key but no tag.
  EngTagSelect(t, EngTagFind(t, "INDEXTAG"));
  // Keys that exist: those of every 7th record.
  std::vector<std::string> keys;
  DbfHandle h{};
  dbase_dbopen(path.c_str(), &h);
  char rec[50];
  // Record numbers start at 1, so 1, 8, 15 and so on are read; 1,000 records give 143 keys.
  for (int i = 1; i <= n; i += 7) {
    dbase_dbread(&h, rec, i);
    // Skips the flag byte and takes the ten bytes of KEY.
    keys.emplace_back(rec + 1, 10);
  }
  dbase_dbclose(&h);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EngSeek(t, keys[k].c_str()));
    // Goes round the keys, so the loop may run longer than the list.
    k = (k + 1) % keys.size();
  }
  EngClose(t);
}
BENCHMARK(BM_SeekByTag)->Arg(1000)->Arg(30000);

}  // namespace

BENCHMARK_MAIN();
