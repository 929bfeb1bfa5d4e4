// The element sheets' file: one opening and closing (the description and
// the window parameters, about 130 keys) through the one cached file of an
// opening, beside reading and writing the file once per key. And an edit of
// the top-light window dialog with glazing bars up to its new picture,
// beside the bare regeneration of the same window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "design/dialogs/windows/elementsheet.h"
#include "design/dialogs/windows/fensterdlg.h"
#include "design/small/preview/preview.h"
#include "platform/sys/dynlib.h"
#include "platform/text/inifile.h"

namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "designdlg_windows_bench";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

const FitoutCalls& Fit() {
  static bool loaded = [] {
    plat::LoadLibrary(FITOUT_SO);
    FitoutRebind();
    return true;
  }();
  (void)loaded;
  return Fitout();
}

// A partitioned window with top light, parapet element and bars in all three.
FENSTER* BarredWindow() {
  FENSTER* w = nullptr;
  auto* r = static_cast<FENSTER_ERGEBNIS*>(std::calloc(1, sizeof(FENSTER_ERGEBNIS)));
  Fit().Erzeuge(2, &w, 0.32f, 2.5f, r);
  FENSTER_KONSTRUKTION* k = w->F_pKonstruktion;
  k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 9, k->FV_TE_dStichOberlicht = 40;
  k->FV_TE_lMitBruestungsElement = 1, k->FV_TE_dHoeheBruestungsElement = 40;
  k->FV_TE_lBasisElementAnzSprHori = k->FV_TE_lBasisElementAnzSprVerti = 3;
  k->FV_TE_lOberlichtAnzSprHori = k->FV_TE_lOberlichtAnzSprVerti = 3;
  k->FV_TE_lBruestungsElementAnzSprHori = k->FV_TE_lBruestungsElementAnzSprVerti = 3;
  return w;
}

// The description keys of a window sheet, in its order.
const char* kDescription[][2] = {{"Basics", "Element"}, {"Basics", "Elementname"}, {"Basics", "Version"},
                                 {"Basics", "Type"},    {"Basics", "Typename"},    {"Basics", "Name"},
                                 {"Basics", "Text"},    {"Colors", "Frame"},       {"Colors", "Glas"},
                                 {"Colors", "Panel"},   {"Measures", "Height"},    {"Measures", "Width"},
                                 {"Measures", "Thick"}};

// One opening and closing through the opening's one file.
void OpenCloseCached(const std::string& path, FENSTER** w) {
  plat::IniFile par(path, false);
  for (const auto& k : kDescription) benchmark::DoNotOptimize(par.ReadString(k[0], k[1], "1"));
  ReadParameters(par, w, false);
  for (const auto& k : kDescription) par.WriteString(k[0], k[1], "1");
  WriteParameters(par, *w);
  par.UpdateFile();
}

// The same keys, the file opened for every one (each write rewrites it).
void OpenClosePerKey(const std::string& path, FENSTER* w) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (const auto& k : kDescription) keys.emplace_back(k[0], k[1]);
  for (const ParamKey& k : ParamHeaderKeys()) keys.emplace_back("kq-Params", k.name);
  for (const ParamKey& k : ParamGroupKeys(w->F_pKonstruktion->FK_Art)) keys.emplace_back("kq-Params", k.name);
  for (const auto& [s, k] : keys) {
    plat::IniFile par(path);
    benchmark::DoNotOptimize(par.ReadString(s, k, "0"));
  }
  for (const auto& [s, k] : keys) {
    plat::IniFile par(path);
    par.WriteString(s, k, "1.000000");
  }
}

double Seconds(const std::function<void()>& f, int n) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

void BM_SheetFileOpenClose(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/SYM_3D.PAR";
  FENSTER* w = BarredWindow();
  OpenCloseCached(path, &w);  // the file as a sheet leaves it
  for (auto _ : state) OpenCloseCached(path, &w);
  const double cached = Seconds([&] { OpenCloseCached(path, &w); }, 20);
  const double perKey = Seconds([&] { OpenClosePerKey(path, w); }, 3);
  state.counters["keys"] = double(std::size(kDescription) * 2 + (ParamHeaderKeys().size() + ParamGroupKeys(6).size()) * 2);
  state.counters["per_key_over_cached"] = perKey / cached;
  FreeErgebnis(w);
  Fit().Loesche(&w);
}
BENCHMARK(BM_SheetFileOpenClose)->Unit(benchmark::kMillisecond);

int32_t NoInit(WidgetHandle, void*, int32_t, WidgetHandle*) { return 0; }

void BM_TopLightEditToPicture(benchmark::State& state) {
  App();
  FENSTER* w = BarredWindow();
  tFensterDialogCallBacks table{};
  table.InitDialog = &NoInit;
  CFensterPreviewCB cb(&table);
  FENSTER caller = *w;
  std::unique_ptr<CFensterDialog> d(MakeWindowDialog(nullptr, &caller, w, &cb, nullptr));
  QImage picture(400, 300, QImage::Format_RGB32);
  int bars = 2;
  auto edit = [&] {
    // A client writes the basic element's vertical bars and applies.
    DlgTransferVariant v{1, 1, uint32_t(bars = bars == 2 ? 4 : 2)};
    d->SetData(0, 1704, &v);
    v = {};
    d->SetData(0, 0, &v);
    QPainter p(&picture);
    d->ownPreview()->render(&p);
  };
  for (auto _ : state) edit();
  const double toPicture = Seconds(edit, 10);
  const double bare = Seconds(
      [&] {
        auto* r = static_cast<FENSTER_ERGEBNIS*>(std::calloc(1, sizeof(FENSTER_ERGEBNIS)));
        FreeErgebnis(w);
        FENSTER* var = w;
        Fit().ErzeugeV3(2, &var, 0.365f, 2.8f, 0, 0, r);
        w->F_pErgebnis = r;
      },
      10);
  state.counters["edit_ms"] = toPicture * 1000;
  state.counters["edit_over_regeneration"] = toPicture / bare;
  d.reset();
  FreeErgebnis(w);
  Fit().Loesche(&w);
}
BENCHMARK(BM_TopLightEditToPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
