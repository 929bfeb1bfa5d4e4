// Building the catalogue tree of 5,000 windows in 200 nested categories
// (the browser's tree view: category nodes depth first, each element below
// its category, icons and node data), beside filling a plain list widget
// with the same 5,000 names as the outside baseline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/ui/btlbrowser.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "testing/msgfile.h"
#include "commands/building/catalogue/btlaccess.h"
#include "commands/building/catalogue/btllists.h"
#include "commands/building/catalogue/cattable.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/drawing.h"

namespace {

// The tables, the configured folders and the message file all lie below this folder, which main
// removes at the end.
const std::filesystem::path kDir = std::filesystem::temp_directory_path() / "catalogue_tree_bench";
constexpr int kItems = 5000, kCategories = 200;

std::string Db(const std::string& f) { return (kDir / "dbf" / f).string(); }

// Runs after the scratch drawing is open and the messages are loaded, because it adds an attribute
// to the drawing and takes that attribute's name from message 2155.
bool MakeCatalogue() {
  for (const char* d : {"dbf", "work", "sym"}) std::filesystem::create_directories(kDir / d);
  if (!PathTablesAlloc()) return false;
  // The closing slash is added by hand, since the path's string() does not end in one here.
  SetConfigPath(catalogue::kPathDbase, (kDir / "dbf").string() + "/");
  SetConfigPath(catalogue::kPathWork, (kDir / "work").string() + "/");
  SetConfigPath(catalogue::kPathSymbols, (kDir / "sym").string() + "/");
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  TAtrRec a;
  AtrInit(a, kAtrDbLink);
  AtrNameFromMsg(a.name, 2155, ShortStr<8>("OKNA"));
  AtrSetDbLink(a, ShortStr<8>("OKNA"), ShortStr<8>("DBF"), ShortStr<80>("W1"), 0, kQuerySourceDbf);
  if (!AtrAdd(a, first, last)) return false;
  // Stores the ends of the attribute chain back in the drawing after AtrAdd has worked on the
  // local copies.
  DwgSetFileAttrs(first, last);
  auto t = catalogue::TCatTable::Create(
      Db("OKNA.dbf"),
      {{"ID", 'C', 16}, {"NAZEV", 'C', 60}, {"DRUH", 'C', 4}, {"TYP", 'C', 4}, {"SIRKA", 'N', 10, 4},
       {"VYSKA", 'N', 10, 4}, {"SYM3D", 'C', 60}, {"SYMOTV", 'C', 60}, {"SYM2D", 'C', 60}, {"SYMREZ", 'C', 60},
       {"HINT", 'C', 254}, {"CATEGORY", 'N', 11}},
      true);
  for (int i = 0; i < kItems; ++i) {
    const int r = t.AppendRow();
    t.SetText(r, 0, "W" + std::to_string(i));
    // 7919 shares no factor with 5000, so each number from 0 to 4999 comes up exactly once but out
    // of order: rows 0, 1 and 2 get 0, 2919 and 838.
    t.SetText(r, 1, "Okno " + std::to_string((i * 7919) % kItems));
    // Column 11 is CATEGORY. Rows go round the categories 1 to 200, so row 199 gets 200, row 200
    // gets 1 again, and each category holds 25 windows.
    t.SetText(r, 11, std::to_string(i % kCategories + 1));
  }
  // The rows are flushed before the catalogue is opened further down.
  t.Flush();
  std::vector<catalogue::TCatFieldDef> f;
  for (int i = 0; i < 14; ++i) f.push_back({"C" + std::to_string(i), 'C', 20});
  auto d = catalogue::TCatTable::Create(Db("DETAILY.dbf"), f, true);
  d.SetText(d.AppendRow(), 0, "1:50");
  d.Flush();
  // Categories: ten top categories, each with nineteen below it.
  auto list = catalogue::TCommonBtlItems::Open(catalogue::kBtlWindow);
  // Parent 0 marks a top category. Later ones go round the first ten: 11 goes below 1, 20 below
  // 10, 21 below 1 again. A parent's number is always smaller than its child's, so it has been
  // created already.
  for (int c = 1; c <= kCategories; ++c)
    list->Categories()->NewCategory("Kategorie " + std::to_string(c), c <= 10 ? 0 : (c - 1) % 10 + 1);
  list->Close();
  return true;
}

void BM_CatalogueTreeRebuild(benchmark::State& state) {
  TCommonBtlTreeView tree(1);
  tree.LoadCatalogue();
  // A failed load is reported and ends the benchmark before the loop, so no rebuild of an unloaded
  // tree is timed.
  if (!tree.ErrorText.empty()) {
    state.SkipWithError(tree.ErrorText.c_str());
    return;
  }
  // Loading stays outside the loop; only the rebuilding from the loaded catalogue is timed.
  for (auto _ : state) tree.Rebuild();
  state.counters["nodes"] = double(tree.Items()->Count());
}
BENCHMARK(BM_CatalogueTreeRebuild)->Unit(benchmark::kMillisecond);

void BM_PlainListFill(benchmark::State& state) {
  QListWidget list;
  std::vector<QString> names;
  // The same formula as in MakeCatalogue gives the same names in the same order; they are made
  // ahead so that string building is not timed.
  for (int i = 0; i < kItems; ++i) names.push_back(QString("Okno %1").arg((i * 7919) % kItems));
  for (auto _ : state) {
    // With updates off the widget does not repaint during the fill. From the second pass on,
    // clear() also deletes the 5,000 items of the pass before, and that counts in the time.
    list.setUpdatesEnabled(false);
    list.clear();
    for (const QString& n : names) list.addItem(n);
    list.setUpdatesEnabled(true);
  }
}
BENCHMARK(BM_PlainListFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before the QApplication is constructed, which is when Qt picks its platform
  // plugin; no display is needed then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt gets an argument list of its own, leaving the real one to the benchmark library.
  // QApplication keeps referring to qargc and qargv, so they have to outlive app.
  int qargc = 1;
  char name[] = "catalogue_tree_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  // A null result means success; otherwise it is the text of the step that failed.
  if (const char* failed = ScratchDrawingOpen(
          kDir, {{2155, "DB@"}, {2737, "OKNA"}, {6248, "DETAILY"}, {6485, "ID"}, {6823, "SYM\\ZAK\\F"}})) {
    std::fprintf(stderr, "scratch drawing: %s\n", failed);
    return 1;
  }
  // The catalogue's messages lie above the scratch drawing's first 3,000.
  LoadTestMessages(kDir / "catalogue.msg",
                   {{2155, "DB@"}, {2737, "OKNA"}, {6248, "DETAILY"}, {6485, "ID"}, {6823, "SYM\\ZAK\\F"}}, 7000);
  if (!MakeCatalogue()) {
    std::fprintf(stderr, "catalogue could not be made\n");
    return 1;
  }
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("catalogue tree (5000 items, 200 categories) / plain list fill: %.2f\n",
                r.Ratio("BM_CatalogueTreeRebuild", "BM_PlainListFill"));
  });
  // The drawing is closed before its folder is deleted.
  ScratchDrawingClose(kDir);
  std::filesystem::remove_all(kDir);
  return rc;
}
