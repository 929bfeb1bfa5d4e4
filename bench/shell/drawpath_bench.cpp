// The whole drawing path of line entities: entity expansion, the screen
// sink, the device call layer, the work window and the graphics driver into
// a 1920 x 1080 picture, in one drawing pass; beside it QPainter drawing the
// same screen lines straight into an image of that size. 170,000 short lines
// (11 pixels) and 170,000 long ones (200 to 600 pixels), in runs of 1 to 64
// lines of one colour (as entities of one layer or group come one after the
// other), the painter's pen changed where the colour changes. Besides, the
// frames a user sees on every mouse move: an empty one and one of 10,000
// short lines, each the draw area cleared as a redraw clears it and a whole
// pass with its copy to the window, beside the painter clearing a picture of
// its own, drawing into it and handing it to the shown one (a double-buffered
// window), and a frame of 10 short lines. The ratios of the CPU times are
// printed at the end. Built beside the program's libraries (build/bin).
//
// The QPainter side must run as a plain program of its own would: the
// benchmark also runs painter_frame_plain (built beside it), the same frames
// alone in a process, and prints its QPainter frames' CPU time beside that
// program's. The line sets here (tens of megabytes, grown and freed as they
// are built) raise the C library's dynamic threshold for mapping large
// blocks, after which the pictures of 8 MB come from the heap and the same
// three Qt calls take 3.3 ms where a plain program takes 0.5 ms; so the
// threshold is fixed at 1 MB for the whole run, for both sides, as a fresh
// process has it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <random>
#include <vector>

#include "shell/gdtcall.h"
#include "shell/screensink.h"
#include "shell/workwin.h"
#include "bench/support/ratio_reporter.h"
#include "kernel/base/globals.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int kLines = 170000, kFrameLines = 10000, kTenLines = 10;
constexpr int kW = 1920, kH = 1080;

struct TLineSet {
  std::vector<TEntRec> entities;
  std::vector<int16_t> screen;  // x1, y1, x2, y2 per line, as the driver gets them
};

// Lines of the given length range at random places and angles, inside the
// picture; colours 1 to 15 in runs of random length.
TLineSet MakeLines(float minLength, float maxLength, uint32_t seed, int count = kLines) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> ux(0, kW - 1), uy(0, kH - 1), angle(0, 6.2831853f),
      length(minLength, maxLength);
  std::uniform_int_distribution<int> run(1, 64), colour(1, 15);
  TLineSet set;
  set.entities.resize(size_t(count));
  int16_t c = 1;
  for (int i = 0, left = 0; i < count; ++i) {
    if (left-- == 0) {
      left = run(rng) - 1;
      c = int16_t(colour(rng));
    }
    float x1, y1, x2, y2;
    do {
      x1 = ux(rng), y1 = uy(rng);
      float a = angle(rng), l = length(rng);
      x2 = x1 + l * std::cos(a), y2 = y1 + l * std::sin(a);
    } while (x2 < 0 || x2 > kW - 1 || y2 < 0 || y2 > kH - 1);
    TEntRec& e = set.entities[i];
    e = TEntRec{};
    e.kind = VXEntLin;
    e.color = c;
    e.linetype = 1;
    e.lin.pt1 = TVec3{x1, y1, 0};
    e.lin.pt2 = TVec3{x2, y2, 0};
  }
  return set;
}

// The work window with the driver bound and started, the screen sink
// installed and a view of the picture's size in drawing units.
struct TPath {
  TGdtDLL* window = nullptr;
  bool ok = false;
  TPath() {
    KernelGlobalsAlloc();
    gdi::SetDesktopSize(kW, kH);
    TMainDevices dev = GdtBindMainDevices("gfxdrv", "", kW, kH);
    window = dev.workWindow;
    if (!dev.driverBound || !window) return;
    int16_t status = -1;
    uint8_t result = 0;
    if (window->InitDevice(0, 0, 0, 0, 0, status, &result, nullptr, false) <= 0) return;
    for (int i = 1; i < 16; ++i) window->SetPaletteRgb(int16_t(i), int16_t(i * 16), int16_t(255 - i * 16), 40);
    window->SetPaletteRgb(0, 0, 0, 0);
    window->RealizePalette();
    ScreenSinkInstall();
    KernelGlobals->GraphicsReady = 1;
    SetWorldWindow(0, 0, kW, kH);
    SetScreenViewport(0, 0, kW - 1, kH - 1);
    ok = true;
  }
};

TPath& Path() {
  static TPath p;
  return p;
}

enum TSetKind { kShort, kLong, kFrame, kEmpty, kTen };

TLineSet& Lines(TSetKind kind) {
  static TLineSet sets[] = {MakeLines(11, 11, 3), MakeLines(200, 600, 4), MakeLines(11, 11, 5, kFrameLines),
                            MakeLines(11, 11, 6, 0), MakeLines(11, 11, 7, kTenLines)};
  TLineSet& set = sets[kind];
  if (set.screen.empty() && Path().ok)
    for (const TEntRec& e : set.entities) {
      float x1, y1, x2, y2;
      TransformPointRounded(e.lin.pt1.x, e.lin.pt1.y, x1, y1);
      TransformPointRounded(e.lin.pt2.x, e.lin.pt2.y, x2, y2);
      set.screen.insert(set.screen.end(), {int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)});
    }
  return set;
}

void DrawPath(benchmark::State& state, TSetKind kind) {
  TPath& path = Path();
  if (!path.ok) {
    state.SkipWithError("the graphics driver could not be started");
    return;
  }
  TLineSet& set = Lines(kind);
  TDrawOpts o;
  DrawSink().DrawOptsInitView(o);
  // A frame starts as a redraw does: the draw area cleared to the background.
  const bool frame = kind == kFrame || kind == kEmpty || kind == kTen;
  for (auto _ : state) {
    if (frame) GdtBar(0, 0, kW - 1, kH - 1, 0);
    DrawSink().BeginDraw();
    for (TEntRec& e : set.entities) DrawEntOpts(o, e, 1, 0);
    DrawSink().EndDraw();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.entities.size()));
}

// `handOver`: the picture is drawn into an image of its own and then
// drawn into the shown image, as a double-buffered window does.
void Painter(benchmark::State& state, TSetKind kind, bool handOver) {
  TLineSet& set = Lines(kind);
  if (set.screen.empty() && !set.entities.empty()) {
    state.SkipWithError("no screen lines");
    return;
  }
  QImage image(kW, kH, QImage::Format_RGB32), shown(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::black);
  shown.fill(Qt::black);
  QColor colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = QColor(i * 16, 255 - i * 16, 40);
  const int count = int(set.entities.size());
  for (auto _ : state) {
    if (handOver) image.fill(Qt::black);  // a frame starts cleared, as the drawing path's does
    {
      QPainter p(&image);
      int16_t pen = -1;
      for (int i = 0; i < count; ++i) {
        const int16_t* l = &set.screen[4 * size_t(i)];
        if (set.entities[size_t(i)].color != pen) p.setPen(colours[pen = set.entities[size_t(i)].color]);
        p.drawLine(l[0], kH - 1 - l[1], l[2], kH - 1 - l[3]);
      }
    }
    if (handOver) {
      QPainter q(&shown);
      q.drawImage(0, 0, image);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_PathShortLines(benchmark::State& state) { DrawPath(state, kShort); }
void BM_PainterShortLines(benchmark::State& state) { Painter(state, kShort, false); }
void BM_PathLongLines(benchmark::State& state) { DrawPath(state, kLong); }
void BM_PainterLongLines(benchmark::State& state) { Painter(state, kLong, false); }
void BM_PathEmptyFrame(benchmark::State& state) { DrawPath(state, kEmpty); }
void BM_PainterEmptyFrame(benchmark::State& state) { Painter(state, kEmpty, true); }
void BM_PathFrameShortLines(benchmark::State& state) { DrawPath(state, kFrame); }
void BM_PainterFrameShortLines(benchmark::State& state) { Painter(state, kFrame, true); }
void BM_PathFrameTenLines(benchmark::State& state) { DrawPath(state, kTen); }
void BM_PainterFrameTenLines(benchmark::State& state) { Painter(state, kTen, true); }
BENCHMARK(BM_PathShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathLongLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterLongLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathEmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterEmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathFrameShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterFrameShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathFrameTenLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterFrameTenLines)->Unit(benchmark::kMillisecond);

// The plain program's CPU times of the empty and the 10-line frame (ms);
// false when it cannot be run.
bool PlainFrames(const char* self, double* empty, double* ten) {
  std::string dir = self;
  const size_t slash = dir.rfind('/');
  dir = slash == std::string::npos ? "." : dir.substr(0, slash);
  FILE* p = popen(("'" + dir + "/painter_frame_plain' 2>/dev/null").c_str(), "r");
  if (!p) return false;
  const bool read = std::fscanf(p, "empty %lf ten %lf", empty, ten) == 2;
  return pclose(p) == 0 && read;
}

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  const char* self = argv[0];
  int result = RunBenchmarksWithRatios(argc, argv, [self](const RatioReporter& r) {
    std::printf("CPU time against CPU time:\n");
    if (double v = r.CpuRatio("BM_PathShortLines", "BM_PainterShortLines"))
      std::printf("drawing path / QPainter, %d short lines (11 px): %.2f\n", kLines, v);
    if (double v = r.CpuRatio("BM_PathLongLines", "BM_PainterLongLines"))
      std::printf("drawing path / QPainter, %d long lines (200-600 px): %.2f\n", kLines, v);
    if (double v = r.CpuRatio("BM_PathEmptyFrame", "BM_PainterEmptyFrame"))
      std::printf("frame / QPainter frame, empty (%d x %d): %.2f\n", kW, kH, v);
    if (double v = r.CpuRatio("BM_PathFrameShortLines", "BM_PainterFrameShortLines"))
      std::printf("frame / QPainter frame, %d short lines (11 px): %.2f\n", kFrameLines, v);
    if (double v = r.CpuRatio("BM_PathFrameTenLines", "BM_PainterFrameTenLines"))
      std::printf("frame / QPainter frame, %d short lines (11 px): %.2f\n", kTenLines, v);
    // The baseline beside a plain program's.
    double leer = 0, zehn = 0;
    const auto cpu = [&](const char* name) {
      auto it = r.cpuTimes.find(name);
      return it == r.cpuTimes.end() ? 0.0 : it->second;
    };
    if (!PlainFrames(self, &leer, &zehn)) {
      std::printf("painter_frame_plain could not be run: the baseline is not checked\n");
    } else {
      if (cpu("BM_PainterEmptyFrame") > 0 && leer > 0)
        std::printf("QPainter frame, empty: here %.3f ms, plain program %.3f ms, here / plain %.2f\n",
                    cpu("BM_PainterEmptyFrame"), leer, cpu("BM_PainterEmptyFrame") / leer);
      if (cpu("BM_PainterFrameTenLines") > 0 && zehn > 0)
        std::printf("QPainter frame, %d short lines: here %.3f ms, plain program %.3f ms, here / plain %.2f\n",
                    kTenLines, cpu("BM_PainterFrameTenLines"), zehn, cpu("BM_PainterFrameTenLines") / zehn);
    }
  });
  ScreenSinkRemove();
  SetCurrentDevice(nullptr);
  return result;
}
