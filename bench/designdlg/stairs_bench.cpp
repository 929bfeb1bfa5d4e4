// An edit of a straight stair of 100 risers in its dialog up to the host's
// new picture (the value taken from the field, applied to the stair, the
// stair regenerated and drawn, the values read back and shown), beside the
// bare regeneration of the same stair by fitout. And the reading of a stair
// maker's catalogue of 200 plan shapes and 2,000 textures into its tables,
// beside a plain parse of the same file into sections and keys.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/stairs/catalogue.h"
#include "design/dialogs/stairs/treppendlg.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "libs/designvis/include/designvis.h"
#include "platform/sys/dynlib.h"

namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "designdlg_stairs_bench";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

template <class F>
F Fit(const char* name) {
  static bool loaded = [] {
    plat::LoadLibrary(FITOUT_SO);
    StairsRebind();
    return true;
  }();
  (void)loaded;
  return reinterpret_cast<F>(dc_bind(dclib::kFitout, name));
}

std::vector<std::vector<SlapEcke>> g_slabs;
void Take(int32_t, const void* group) {
  const auto* g = static_cast<const SLAP_GRUPPE*>(group);
  if (g && g->count > 0) g_slabs.emplace_back(g->elements, g->elements + g->count);
}

using Generate = int32_t (*)(TREPPE*, void*, void*);

// The host: regenerates the stair on every handle and draws its slabs.
class DrawingHost : public CTreppeCB {
 public:
  QImage picture{400, 300, QImage::Format_RGB32};
  int32_t SetHandle(TREPPE* t) override {
    g_slabs.clear();
    Fit<Generate>("Treppen32Erzeugen")(t, nullptr, nullptr);
    picture.fill(Qt::white);
    QPainter p(&picture);
    for (const auto& s : g_slabs)
      for (size_t i = 0; i < s.size(); ++i) {
        const SlapEcke& a = s[i];
        const SlapEcke& b = s[(i + 1) % s.size()];
        p.drawLine(QPointF(a.a[0] * 10 + a.a[1] * 4, 290 - a.a[2] * 10), QPointF(b.a[0] * 10 + b.a[1] * 4, 290 - b.a[2] * 10));
      }
    return 1;
  }
};

double Seconds(const std::function<void()>& f, int n) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

void BM_HundredRiserStairEditToPicture(benchmark::State& state) {
  App();
  using Create = int32_t (*)(int32_t, TREPPE**, float, float, float);
  using Callback = int32_t (*)(int32_t, TREPPE_SLAP_CALLBACK);
  Fit<Callback>("Treppen32SetSlapCallback")(0, &Take);
  TREPPE* stair = nullptr;
  Fit<Create>("Treppen32CreateHandle")(0, &stair, 0, 0, 0);
  TreppenInfo info{};
  const StairCalls& s = Stairs();
  s.EvalInfo(stair, &info, 1);
  // 100 risers of 17 cm, then a going of 28 cm (the run follows it).
  info.Hoehe = 1700, info.Steigungen = 100;
  s.EvalInfo(stair, &info, 0);
  s.EvalInfo(stair, &info, 1);
  info.Auftritt = 28;
  s.EvalInfo(stair, &info, 0);
  s.EvalInfo(stair, &info, 1);
  if (info.Steigungen != 100 || info.Auftritt < 27.9f) {
    state.SkipWithError("the stair of 100 risers could not be made");
    s.FreeHandle(stair);
    return;
  }
  // A refused value would wait for a message box: it ends the run instead.
  SetDesignMessageProc([](QWidget*, const QString& t) {
    std::fprintf(stderr, "refused: %s\n", t.toUtf8().constData());
    std::exit(1);
  });
  DrawingHost host;
  std::unique_ptr<CTreppenDialog> d(MakeStairDialog(0, nullptr, 1, &info, &host, stair, nullptr, 0));
  d->show();
  auto* width = d->findChild<QLineEdit*>("1000");
  bool wide = false;
  auto edit = [&] {
    width->setText((wide = !wide) ? "110" : "100");
    d->Recalculate();
  };
  for (auto _ : state) edit();
  const double toPicture = Seconds(edit, 10);
  const double bare = Seconds([&] { g_slabs.clear(), Fit<Generate>("Treppen32Erzeugen")(stair, nullptr, nullptr); }, 10);
  TreppenInfo now{};
  s.EvalInfo(stair, &now, 1);
  state.counters["risers"] = now.Steigungen;
  state.counters["slabs"] = double(g_slabs.size());
  state.counters["edit_ms"] = toPicture * 1000;
  state.counters["edit_over_regeneration"] = toPicture / bare;
  std::printf("edit to picture %.2f ms, bare regeneration %.2f ms, ratio %.2f (goal: edit under 100 ms)\n",
              toPicture * 1000, bare * 1000, toPicture / bare);
  d.reset();
  s.FreeHandle(stair);
}
BENCHMARK(BM_HundredRiserStairEditToPicture)->Unit(benchmark::kMillisecond);

// A catalogue as a stair maker ships it: 200 shapes; four handrail types
// of five bars, five posts and five bolts; 2,000 texture entries in all.
std::string WriteCatalogue(const std::string& folder) {
  const std::string path = folder + "/kg_standard.ini";
  std::ofstream f(path);
  f << "[Grundrissformen]\n";
  for (int i = 1; i <= 200; ++i) f << i << "=Tvar" << i << "," << 1 + i % 4 << "," << 1 + i % 6 << ",Tvar " << i << ",info\n";
  const char* types[4] = {"Stahlkordel", "Chopin", "Mozart", "Stuttgart"};
  int textures = 0;
  auto list = [&](const std::string& section, int n) {
    f << "[" << section << "]\n";
    for (int i = 1; i <= n; ++i, ++textures) f << i << "=>" << section << "_" << i << ".bmp\n";
  };
  for (const char* t : types) {
    f << "[" << t << "]\n";
    for (int i = 1; i <= 5; ++i) f << "Stab" << i << "=S" << i << "\nPfosten" << i << "=P" << i << "\nBolzen" << i << "=B" << i << "\n";
    list(std::string(t) + "_Texturen_Handlauf", 20);
    for (int i = 1; i <= 5; ++i) {
      list(std::string(t) + "_Texturen_Huelse_S" + std::to_string(i), 24);
      list(std::string(t) + "_Texturen_S" + std::to_string(i), 24);
      list(std::string(t) + "_Texturen_P" + std::to_string(i), 24);
      list(std::string(t) + "_Texturen_B" + std::to_string(i), 24);
    }
  }
  list("Stufen", 2000 - textures);
  return path;
}

// The baseline: the file's lines into sections of keys and values.
size_t PlainParse(const std::string& path) {
  std::map<std::string, std::map<std::string, std::string>> sections;
  std::ifstream f(path);
  std::string line, section;
  while (std::getline(f, line)) {
    if (!line.empty() && line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
    } else if (const size_t eq = line.find('='); eq != std::string::npos) {
      sections[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return sections.size();
}

void BM_LadeKatalog(benchmark::State& state) {
  App();
  dc_load_string_table(STRING_TABLE);  // the catalogue's section and key names
  QTemporaryDir dir;
  const std::string path = WriteCatalogue(dir.path().toStdString());
  KenngottKatalog k;
  for (auto _ : state) benchmark::DoNotOptimize(LadeKatalog(path, &k));
  const double read = Seconds([&] { LadeKatalog(path, &k); }, 5);
  const double plain = Seconds([&] { PlainParse(path); }, 5);
  int32_t textures = 0;
  for (int t = KenngottKatalog::kSteps; t <= KenngottKatalog::kBoltTextures; ++t)
    for (int32_t row = 0; row < 4; ++row)
      for (int32_t c = 0; c < k.tables[t].Count(row); ++c) textures += k.tables[t].CellCount(row, c);
  state.counters["shapes"] = k.shapes.filled;
  state.counters["textures"] = textures;
  state.counters["read_over_plain_parse"] = read / plain;
  std::printf("catalogue read %.2f ms, plain parse %.2f ms, ratio %.2f\n", read * 1000, plain * 1000, read / plain);
}
BENCHMARK(BM_LadeKatalog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
