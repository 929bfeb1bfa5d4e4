// Regenerating whole drawings into a 1920 x 1080 work window through the
// real path (layer walk, fill pass, expansion, clipping, graphics driver):
// 170,000 line segments (100,000 lines and 7,000 polylines of ten segments,
// since one drawing file holds at most 16 MiB), 100,000 mixed entities
// (lines, arcs, circles, polylines, texts) and a plan of 10,000 entities.
// Texts are labels about 14 pixels high in the program's default font; their
// glyphs are drawn by the text path, which the baseline below leaves out.
// Beside each, the same expanded segments drawn straight with QPainter into
// an image of the same size; and the display list's replay beside the
// regeneration that records it. The ratios are printed at the end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "shell/gdtcall.h"
#include "shell/screensink.h"
#include "shell/workwin.h"
#include "bench/support/ratio_reporter.h"
#include "kernel/base/globals.h"
#include "kernel/base/charconv.h"
#include "kernel/base/paths.h"
#include "kernel/database/defstore.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/polyvert.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/paths.h"

// Qt last: its keyword macros would clash with the kernel headers.
#include <QImage>
#include <QPainter>

namespace {

// Times full regenerations of generated drawings, plain or recorded in the display list, beside
// list replays and a bare QPainter baseline. Each benchmark opens a fresh work file through
// OpenDrawing and fills it with Build before its timed loop. For the baseline, Expanded puts a
// recording sink in place of the screen for one regeneration and Painter draws the captured
// segments. main sets up the kernel, driver and screen sink that all of them share, and takes them
// down after the report.
constexpr int kW = 1920, kH = 1080;
constexpr float kExtent = 200000;  // drawing units across the plan
// The same proportions as the window: 200,000 x 1080 / 1920 = 112,500 units.
constexpr float kExtentY = kExtent * kH / kW;

TGdtDLL* g_win = nullptr;
std::filesystem::path g_dir;

enum class TPlan { Lines170k, Mixed100k, Plan10k };

void Add(TEntRec& e, int16_t colour) {
  // Works on a copy, so the drawing's current pen keeps its own colour.
  TLineAttr pen = Dwg()->pen;
  pen.color = colour;
  EntAdd(e, pen, DwgCurLayer());
}

// Jagged input: short and long segments in every direction, clustered like
// the walls and furniture of a plan, some crossing the window's edge.
void Build(TPlan plan) {
  // The seed is fixed because Regen and Painter each build their own drawing; the same plan must
  // give both the same entities.
  std::mt19937 rng(17);
  // Start points reach 5% beyond each side, in x from -10,000 to 210,000, so that clipping has
  // work to do.
  std::uniform_real_distribution<float> posX(-0.05f * kExtent, 1.05f * kExtent),
      posY(-0.05f * kExtentY, 1.05f * kExtentY), len(-3000, 3000),
      rad(50, 2500), ang(0, 6.2831853f);
  auto line = [&](float x, float y) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x, y, 0};
    e.lin.pt2 = {x + len(rng), y + len(rng) * 0.3f, 0};
    Add(e, int16_t(1 + rng() % 15));
  };
  auto pline = [&](int segs, float x, float y, bool arcs) {
    TEntRec e;
    EntInit(e, VXEntPln);
    // One vertex more than segments, as the polyline stays open: ten segments take eleven
    // vertices.
    for (int i = 0; i <= segs; ++i) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = {x + 400.0f * float(i), y + float(i % 2) * 500, 0};
      // With arcs on, vertices 1, 4, 7 and so on are marked as arcs. The bulge is set on the
      // straight ones too.
      v.kind = arcs && i % 3 == 1 ? kVertArc : kVertStraight;
      v.bulge = 0.4f;
      PolyvertAddTo(v, e.pln.firstVert, e.pln.lastVert, CurDwgFile());
    }
    e.pln.pclos = 0;
    Add(e, int16_t(1 + rng() % 15));
  };
  // Arcs and circles are both filled through e.arc; only the kind given to EntInit differs.
  auto circle = [&](bool arc, float x, float y) {
    TEntRec e;
    EntInit(e, arc ? VXEntArc : VXEntCrc);
    e.arc.Center = {x, y, 0};
    e.arc.Radius = rad(rng);
    e.arc.Startang = ang(rng);
    // Always 2 radians past the start and not brought back below a full turn, so it can reach
    // about 8.28.
    e.arc.Endang = e.arc.Startang + 2.0f;
    e.arc.CCW = 1;
    Add(e, int16_t(1 + rng() % 15));
  };
  auto text = [&](float x, float y) {
    TEntRec e;
    EntInit(e, VXEntTxt);
    e.text.start = {x, y, 0};
    e.text.txtsiz = 1500;
    const char* s = "Pokoj 2.01";
    // The text field holds its length first, here 10, then the characters without a closing zero.
    e.text.txt[0] = uint8_t(std::strlen(s));
    std::memcpy(e.text.txt + 1, s, e.text.txt[0]);
    Add(e, 7);
  };
  switch (plan) {
    case TPlan::Lines170k:
      for (int i = 0; i < 100000; ++i) line(posX(rng), posY(rng));
      // 7,000 polylines of ten segments add 70,000 to the 100,000 lines above.
      for (int i = 0; i < 7000; ++i) pline(10, posX(rng), posY(rng), false);
      break;
    case TPlan::Mixed100k:
      for (int i = 0; i < 100000; ++i) {
        const float x = posX(rng), y = posY(rng);
        // Of each ten entities four are lines, two arcs, two circles, one a polyline and one a
        // text.
        switch (i % 10) {
          case 0: case 1: case 2: case 3: line(x, y); break;
          case 4: case 5: circle(true, x, y); break;
          case 6: case 7: circle(false, x, y); break;
          case 8: pline(5, x, y, true); break;
          default: text(x, y);
        }
      }
      break;
    case TPlan::Plan10k:
      // Multiples of 5 come first: 1,000 circles for even i and 1,000 arcs for odd. Multiples of 7
      // among the rest give 1,143 polylines, which leaves 6,857 lines; i = 35 is therefore an arc.
      for (int i = 0; i < 10000; ++i) {
        const float x = posX(rng), y = posY(rng);
        if (i % 5 == 0)
          circle(i % 2, x, y);
        else if (i % 7 == 0)
          pline(5, x, y, true);
        else
          line(x, y);
      }
      break;
  }
}

bool OpenDrawing(TPlan plan) {
  // The previous benchmark's work file must be closed before its path is removed and used again.
  if (Dwg() && Dwg()->open) PageFileClose(Dwg()->file, true);
  DwgSettingsDefaults();
  const std::string path = (g_dir / "bench.wrk").string();
  std::filesystem::remove(path);
  if (DwgWorkFileCreate(ShortStr<255>(path)) != 0 || !DwgFirstLayerCreate()) return false;
  TLyrRec l;
  GetLyr(DwgCurLayer(), l);
  l.lyrFlagB = l.lyrFlagC = 0;
  PutLyr(l);
  // The whole extent fits the window's width: 1920 / 200,000 = 0.0096 pixels to a unit, which
  // makes a text of 1500 units 14.4 pixels high.
  WorkViewSetPanZoom(0, 0, float(kW) / kExtent, 0);
  Build(plan);
  return true;
}

// The segments a regeneration hands to the screen, in screen pixels.
struct TSegs : IDrawSink {
  // The sink that was active before; view and matrix requests go on to it, so the expansion works
  // with the same view as on the screen.
  IDrawSink* real = nullptr;
  std::vector<QLineF> segs;
  // Runs parallel to segs: entry i is the colour of segment i, and both must be filtered together.
  std::vector<int16_t> colours;
  void ScreenLine(int16_t c, int16_t, float x1, float y1, float x2, float y2) override {
    float a, b, cx, d;
    TransformPoint(x1, y1, a, b);
    TransformPoint(x2, y2, cx, d);
    // Turns y over, since QImage counts rows from the top: a transformed y of 80 becomes row 1000.
    segs.emplace_back(a, kH - b, cx, kH - d);
    colours.push_back(c);
  }
  void ScreenMarker(int16_t, int16_t, int16_t, float, float) override {}
  void BeginDraw() override {}
  void EndDraw() override {}
  void DplStartLayer(int32_t) override {}
  void DplStopLayer() override {}
  void DrawOptsInitView(TDrawOpts& o) override { real->DrawOptsInitView(o); }
  void ViewMatrix(TMat4& m) override { real->ViewMatrix(m); }
  void ActiveMatrix(TMat4& m) override { real->ActiveMatrix(m); }
};

// Clipped to the window, as the driver draws them.
TSegs Expanded() {
  TSegs s;
  // Fetched before the recording sink is set; afterwards DrawSink() would yield the recorder, and
  // its forwarding calls would run back into themselves.
  s.real = &DrawSink();
  DrawSinkSet(&s);
  RedrawDrawing(true);
  // The recorder is a local object, so it is taken out before the function returns, and the screen
  // sink is then put back for the benchmarks that follow.
  DrawSinkSet(nullptr);
  ScreenSinkInstall();
  std::vector<QLineF> kept;
  std::vector<int16_t> kc;
  const QRectF box(0, 0, kW, kH);
  for (size_t i = 0; i < s.segs.size(); ++i) {
    const QLineF& l = s.segs[i];
    // Drops a segment when both its ends lie beyond the same edge. One that passes outside a
    // corner may still be kept and is left for QPainter to clip.
    if (std::max(l.x1(), l.x2()) < 0 || std::min(l.x1(), l.x2()) > kW || std::max(l.y1(), l.y2()) < 0 ||
        std::min(l.y1(), l.y2()) > kH)
      continue;
    kept.push_back(l);
    kc.push_back(s.colours[i]);
  }
  s.segs.swap(kept);
  s.colours.swap(kc);
  return s;
}

void Regen(benchmark::State& state, TPlan plan) {
  if (!OpenDrawing(plan)) {
    state.SkipWithError("drawing");
    return;
  }
  for (auto _ : state) {
    RedrawDrawing(true);
  }
}

void Painter(benchmark::State& state, TPlan plan) {
  if (!OpenDrawing(plan)) {
    state.SkipWithError("drawing");
    return;
  }
  // Captured once ahead of the loop, so the baseline's time holds no expansion or layer walk.
  const TSegs s = Expanded();
  QImage img(kW, kH, QImage::Format_RGB32);
  QColor palette[16];
  // The same colour formula as the palette main gives the work window.
  for (int i = 0; i < 16; ++i) palette[i] = QColor(i * 16, 255 - i * 16, 40);
  for (auto _ : state) {
    img.fill(Qt::black);
    // Constructed and destroyed within each pass, so its set-up counts and the image has no active
    // painter at the next fill.
    QPainter p(&img);
    for (size_t i = 0; i < s.segs.size(); ++i) {
      // The mask keeps the index within the 16 palette entries.
      p.setPen(palette[s.colours[i] & 15]);
      p.drawLine(s.segs[i]);
    }
  }
  state.counters["segments"] = double(s.segs.size());
}

// Through the display list: the regeneration records every entity; the
// replay draws the recorded list again without walking the drawing.
void RegenDpl(benchmark::State& state, TPlan plan, bool replay) {
  if (!OpenDrawing(plan)) {
    state.SkipWithError("drawing");
    return;
  }
  GdtState().dplMode = 2;
  // One untimed regeneration with recording on, so that the first replay already finds a list to
  // draw.
  RedrawDrawing(true);
  for (auto _ : state) {
    if (replay)
      RedrawFast();
    else
      RedrawDrawing(true);
  }
  // The mode is shared state; left on, it would carry recording over into benchmarks that run
  // afterwards.
  GdtState().dplMode = 0;
}

void BM_Regen170kLines(benchmark::State& s) { Regen(s, TPlan::Lines170k); }
void BM_Regen170kLinesRecorded(benchmark::State& s) { RegenDpl(s, TPlan::Lines170k, false); }
void BM_Replay170kLines(benchmark::State& s) { RegenDpl(s, TPlan::Lines170k, true); }
void BM_Replay100kMixed(benchmark::State& s) { RegenDpl(s, TPlan::Mixed100k, true); }
void BM_QPainter170kLines(benchmark::State& s) { Painter(s, TPlan::Lines170k); }
void BM_Regen100kMixed(benchmark::State& s) { Regen(s, TPlan::Mixed100k); }
void BM_QPainter100kMixed(benchmark::State& s) { Painter(s, TPlan::Mixed100k); }
void BM_Regen10kPlan(benchmark::State& s) { Regen(s, TPlan::Plan10k); }
BENCHMARK(BM_Regen170kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainter170kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regen100kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainter100kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regen10kPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regen170kLinesRecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replay170kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replay100kMixed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The process number in the name keeps two runs at the same time out of each other's files.
  g_dir = std::filesystem::temp_directory_path() / ("redraw_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(g_dir);
  // Comes first among the kernel's set-up calls, since the settings further down are written
  // through KernelGlobals.
  KernelGlobalsAlloc();
  PathTablesAlloc();
  SetConfigPath(0, g_dir.string());
  SetConfigPath(kPathTemp, g_dir.string());
  SetConfigPath(5, plat::ProgramFolder() + "fonts/");
  PageCacheCreate(4096);
  // Texts are drawn in the program's vector font.
  DefStoreCreate(Str255((g_dir / "defs.tmp").string()));
  FontTableAlloc();
  FontTableReset();
  KeyConvInitFrom("");
  TextExpandInstall();
  DwgSettingsAlloc();
  gdi::SetDesktopSize(2000, 1200);
  KernelSettings->DeviceAspect = 1.0f;
  KernelGlobals->Device1Name = "gfxdrv";
  TMainDevices dev = GdtBindMainDevices("gfxdrv", "displist", kW, kH);
  g_win = dev.workWindow;
  // The tests run from left to right and stop at the first failure, so the start steps are reached
  // only with a window, and the display list's step only once it is bound.
  if (!g_win || !GdtStartStep() || !dev.displayListBound || !DplStartStep()) {
    std::fprintf(stderr, "no graphics driver or display list\n");
    return 1;
  }
  // Corners are inclusive, hence 1919 and 1079 for a 1920 x 1080 window.
  KernelGlobals->ScreenAreas[1] = TScreenArea{0, 0, kW - 1, kH - 1};
  // Sixteen entries by formula: entry 1 is 16, 239, 40 and entry 15 is 240, 15, 40.
  for (int i = 0; i < 16; ++i) g_win->SetPaletteRgb(int16_t(i), int16_t(i * 16), int16_t(255 - i * 16), 40);
  g_win->RealizePalette();
  KernelGlobals->GraphicsReady = 1;
  // Installed once the window and its palette are ready and before any benchmark runs; Expanded
  // relies on this sink being in place.
  ScreenSinkInstall();
  WorkingViewReset();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A zero ratio skips its line. The names must match the registered functions exactly.
  if (double r = reporter.Ratio("BM_Regen170kLines", "BM_QPainter170kLines"))
    std::printf("170,000 lines, regeneration / QPainter: %.2f\n", r);
  if (double r = reporter.Ratio("BM_Regen100kMixed", "BM_QPainter100kMixed"))
    std::printf("100,000 mixed entities, regeneration / QPainter: %.2f\n", r);
  if (double r = reporter.Ratio("BM_Replay170kLines", "BM_Regen170kLinesRecorded"))
    std::printf("170,000 lines, display-list replay / recorded regeneration: %.2f\n", r);
  // Taken down from the outside in: the sink first, then the driver calls, the open work file, the
  // settings and page cache, and the kernel globals after those. The folder is removed last, when
  // the work file in it has been closed.
  ScreenSinkRemove();
  GdtCallReset();
  KeyConvDone();
  if (Dwg() && Dwg()->open) PageFileClose(Dwg()->file, true);
  DwgSettingsFree();
  PageCacheFree();
  PathTablesFree();
  KernelGlobalsFree();
  std::filesystem::remove_all(g_dir);
  benchmark::Shutdown();
  return 0;
}
