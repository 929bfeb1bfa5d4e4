// Turning 20,000 texts of the program's default vector font into line
// segments (the stroke text expansion, as a regeneration runs it), beside
// the toolkit doing the same work for the same strings: text outlines of a
// TrueType font flattened into polygons (QPainterPath::addText and
// toSubpathPolygons). The texts are jagged: 1 to 40 characters of letters,
// digits, Czech letters, the kernel's symbols, blanks and characters the
// font lacks, at many sizes and angles.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "kernel/base/charconv.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/geometry/matrix.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

constexpr int kTexts = 20000;

struct TText {
  TEntRec e;
  QString unicode;
};

std::vector<TText>& Texts() {
  static std::vector<TText> t;
  return t;
}

size_t g_segments = 0;
void Count(TDrawOpts&, const TVec3&, const TVec3&, int16_t, const TLineAttr&, const TMat4&) { ++g_segments; }
void NoPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

void MakeTexts(int16_t font) {
  static const char kChars[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,-+:/()\xA0\xFD\xA1\xE7\xA7\x7F\x80\xCA\xDD~";
  std::mt19937 rnd(7);
  for (int i = 0; i < kTexts; ++i) {
    TText t;
    std::memset(&t.e, 0, sizeof t.e);
    t.e.kind = VXEntTxt;
    t.e.color = 1;
    t.e.linetype = 1;
    t.e.width = 1;
    const int n = 1 + int(rnd() % 40);
    std::string s;
    for (int k = 0; k < n; ++k) s.push_back(kChars[rnd() % (sizeof kChars - 1)]);
    StrFromView(t.e.text.txt, 255, s);
    t.e.text.start = TVec3{float(rnd() % 10000), float(rnd() % 10000), 0};
    t.e.text.txtsiz = float(50 + rnd() % 400);
    t.e.text.ang = float(rnd() % 360) * 0.0174533f;
    t.e.text.aspect = 1;
    t.e.text.fontNum = font;
    SetNil(t.e.own);
    SetNil(t.e.firstAtr);
    t.unicode = QString::fromStdU16String(OemToWideStr(t.e.text.txt));
    Texts().push_back(t);
  }
}

void BM_StrokeTextExpansion(benchmark::State& state) {
  TMat4 unit;
  MatrixUnit(unit);
  for (auto _ : state) {
    g_segments = 0;
    TDrawOpts o;
    DrawOptsDefaults(o);
    for (TText& t : Texts()) ExpandText(o, t.e, 1, unit, Count, NoPoint);
    benchmark::DoNotOptimize(g_segments);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kTexts);
  state.counters["segments"] = double(g_segments);
}
BENCHMARK(BM_StrokeTextExpansion)->Unit(benchmark::kMillisecond);

// The toolkit's outlines of every text, each at its own size or (oneSize)
// all at one size, whose glyph outlines then come from the toolkit's cache.
void ToolkitOutlines(benchmark::State& state, bool oneSize) {
  QFont font("DejaVu Sans");
  font.setPixelSize(200);
  size_t segments = 0;
  for (auto _ : state) {
    segments = 0;
    for (const TText& t : Texts()) {
      if (!oneSize) font.setPixelSize(int(t.e.text.txtsiz));
      QPainterPath p;
      p.addText(double(t.e.text.start.x), double(t.e.text.start.y), font, t.unicode);
      for (const QPolygonF& poly : p.toSubpathPolygons()) segments += size_t(poly.size());
    }
    benchmark::DoNotOptimize(segments);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kTexts);
  state.counters["segments"] = double(segments);
}

void BM_ToolkitOutlinePolygons(benchmark::State& state) { ToolkitOutlines(state, false); }
BENCHMARK(BM_ToolkitOutlinePolygons)->Unit(benchmark::kMillisecond);

void BM_ToolkitOutlinePolygonsOneSize(benchmark::State& state) { ToolkitOutlines(state, true); }
BENCHMARK(BM_ToolkitOutlinePolygonsOneSize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // The program's files beside the program (bench/ and bin/ are siblings).
  const std::string bin = plat::ProgramFolder() + "../bin/";
  KernelGlobalsAlloc();
  PathTablesAlloc();
  MsgFileLoad(ShortStr<255>(bin + "Velmar9.msg"));
  SetConfigPath(5, bin + "fonts/");
  PageCacheCreate(64);
  FontTableAlloc();
  FontTableReset();
  ShortStr<255> name("roman");
  const int16_t font = FontIndex(name.b);
  if (FontCount() == 0) {
    std::fprintf(stderr, "the default font did not load from %sfonts/\n", bin.c_str());
    return 1;
  }
  TextExpandInstall();
  MakeTexts(font);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (double r = reporter.Ratio("BM_StrokeTextExpansion", "BM_ToolkitOutlinePolygons"))
    std::printf("stroke text expansion / toolkit outline polygons: %.2f\n", r);
  if (double r = reporter.Ratio("BM_StrokeTextExpansion", "BM_ToolkitOutlinePolygonsOneSize"))
    std::printf("stroke text expansion / toolkit outline polygons of one size: %.2f\n", r);
  FontTableFree();
  PageCacheFree();
  return 0;
}
