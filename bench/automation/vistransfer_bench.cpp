// The transfer to the visualisation program: 50 layers of 667 slabs, six
// faces each (200,100 faces), sent to a stand-in of the program that only counts what
// it is given, against the same faces expanded into a counting face sink;
// the transfer's counter "ratio" is its time per round over the plain
// expansion's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "automation/vislink.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "platform/text/inifile.h"
#include "testing/msgfile.h"

namespace {

constexpr int kLayers = 50;
constexpr int kPerLayer = 667;

// Counts corner points, not faces. Each round starts it at zero, so after the loop it holds the
// last round's count alone.
int64_t gCount = 0;

struct TCountObject : TVisObject {
  void SetMode(int32_t) override {}
  void SetMatrix(const float*) override {}
  void InsertIntoWorld(bool) override {}
};
// The colour is the one value kept, so that Colour() can give back what was set.
struct TCountMaterial : TVisMaterial {
  int32_t rgb = 0;
  void SetColour(int32_t v) override { rgb = v; }
  int32_t Colour() override { return rgb; }
  void SetColourBack(int32_t) override {}
  void SetAmbient(float) override {}
  void SetDiffuse(float) override {}
  void SetSpecular(float) override {}
  void SetTransparency(int32_t) override {}
  void SetModel(int32_t) override {}
};
struct TCountConstructor : TVisConstructor {
  // Lets Finish report success only when at least one polygon arrived.
  bool any = false;
  void AddPolygon(int32_t n, const TVisPoint*) override { gCount += n, any = true; }
  void AddHole(int32_t, int32_t, const TVisPoint*) override {}
  void SetMaterial(int32_t, const TVisMaterialPtr&, const std::u16string&) override {}
  bool Finish(const std::u16string&) override { return any; }
  TVisObjectPtr Object() override { return std::make_shared<TCountObject>(); }
};
// Answers as an attached program that has no scene yet. Every call that must return an object
// returns a real one, so the transfer can run its full course.
struct TCountProgram : TVisProgram {
  bool IsAttached() override { return true; }
  void Attach(uint64_t) override {}
  void SetState(int32_t) override {}
  bool HasScene() override { return false; }
  void DiscardScene() override {}
  bool WantsNewScene() override { return false; }
  TVisObjectPtr NewScene() override { return std::make_shared<TCountObject>(); }
  void MakeCurrent(const TVisObjectPtr&) override {}
  void SetupValue(int32_t, int32_t) override {}
  void SetupCommand(int32_t) override {}
  void SetupLimit(int32_t) override {}
  void SetupSwitch(int32_t) override {}
  TVisMaterialPtr NewMaterial() override { return std::make_shared<TCountMaterial>(); }
  TVisConstructorPtr NewConstructor() override { return std::make_shared<TCountConstructor>(); }
  TVisObjectPtr Group(const std::u16string&, const std::vector<TVisObjectPtr>&) override {
    return std::make_shared<TCountObject>();
  }
  void Finish() override {}
  void Notify(int32_t) override {}
  std::vector<TVisObjectPtr> Objects() override { return {}; }
};
std::unique_ptr<TVisProgram> MakeCounter() { return std::make_unique<TCountProgram>(); }

// Adds the face's points just as AddPolygon does, which keeps the counts of the two benchmarks
// comparable.
void CountFace(TDrawOpts&, const TEntRec& face, const TEntRec&, uint8_t, const TMat4&) { gCount += face.ply.npnts; }

struct TBigDrawing {
  std::filesystem::path dir;
  TBigDrawing() {
    KernelGlobalsAlloc();
    dir = std::filesystem::temp_directory_path() / ("visbench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::map<int, std::string> m = {{102, "LAYER"}, {274, ".VX6"}, {135, "SOLID"}};
    LoadTestMessages(dir / "bench.msg", m, m.rbegin()->first);
    PageCacheCreate(512);
    DwgSettingsAlloc();
    DwgSettingsDefaults();
    DwgWorkFileCreate(ShortStr<255>((dir / "work.tmp").string()));
    DwgFirstLayerCreate();
    DwgSetName(ShortStr<255>(dir.string() + "/"), ShortStr<8>("BENCH"));
    CfgPathsInit(dir.string());
    plat::IniFile(MainIniFileName()).WriteString("VELMARVIS", "TextureFile", (dir / "t.vvt").string());
    SimplePolygonsInstall();
    // The factory must be in place before VisTransfer runs; both benchmarks call Drawing() first,
    // which sees to that.
    SetVisProgramFactory(&MakeCounter);
    for (int l = 0; l < kLayers; ++l) {
      TLyrRec layer;
      // The first layer already exists from DwgFirstLayerCreate, so only 49 are added to reach 50.
      if (l == 0) {
        GetCurrentLyr(layer);
      } else if (LyrAddNew(-1, layer) != 0) {
        break;
      }
      for (int k = 0; k < kPerLayer; ++k) {
        TEntRec e;
        EntInit(e, VXEntSlb);
        e.ply.npnts = 4;
        // Slabs lie in rows of 100 at a spacing of 40, one level for each layer: k = 205 gives x =
        // 200 and y = 80. With sides of 30 they stay 10 apart.
        const float x = float(k % 100) * 40, y = float(k / 100) * 40, z = float(l) * 40;
        const TVec3 c[4] = {{x, y, z}, {x + 30, y, z}, {x + 30, y + 30, z}, {x, y + 30, z}};
        for (int j = 0; j < 4; ++j) e.ply.poly[j] = c[j], e.ply.isln[j] = 1;
        // The thickness is given as a point 20 above the first corner, not as a height.
        e.ply.thick = {x, y, z + 20};
        TLineAttr pen = Dwg()->pen;
        // Colours run from 1 to 8 and repeat, so k = 8 has colour 1 again and each layer mixes
        // eight colours.
        pen.color = int16_t(1 + k % 8);
        if (!EntAdd(e, pen, layer.own)) break;
      }
    }
  }
};

TBigDrawing& Drawing() {
  static TBigDrawing d;
  return d;
}

double gExpandSeconds = 0;

void ExpandIntoCountingSink(benchmark::State& state) {
  // Builds the drawing before the clock is read, so the set-up is not measured.
  Drawing();
  TDrawOpts o{};
  DrawOptsDefaults(o);
  TMat4 unit{};
  // Steps of 5 hit the diagonal of the 4 by 4 matrix: elements 0, 5, 10 and 15.
  for (int k = 0; k < 4; ++k) unit.m[k * 5] = 1;
  auto t0 = std::chrono::steady_clock::now();
  int64_t rounds = 0;
  for (auto _ : state) {
    gCount = 0;
    TLyrRec l;
    // The next address comes from the record just read, so the walk ends at a nil address or at
    // the first failed read. The entity loop below works the same way.
    for (TLglAddr at = LyrFirst(CurDwgFile()); !IsNil(at) && GetLyr(at, l); at = l.next) {
      TEntRec e;
      for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) EntExpandPolygons(o, e, unit, &CountFace, 0);
    }
    benchmark::DoNotOptimize(gCount);
    ++rounds;
  }
  // The benchmark's own clock cannot be read by the other benchmark, hence this separate
  // measurement, averaged over the rounds.
  gExpandSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(rounds);
  state.counters["points"] = double(gCount);
  // Each face of a slab has four corners, so 33,350 slabs with six faces give 800,400 points and
  // 200,100 faces.
  state.counters["faces"] = double(gCount / 4);
}
BENCHMARK(ExpandIntoCountingSink)->Unit(benchmark::kMillisecond)->Iterations(3);

void TransferToTheStandIn(benchmark::State& state) {
  Drawing();
  auto t0 = std::chrono::steady_clock::now();
  int64_t rounds = 0;
  for (auto _ : state) {
    gCount = 0;
    VisTransfer();
    benchmark::DoNotOptimize(gCount);
    ++rounds;
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(rounds);
  state.counters["points"] = double(gCount);
  // When the expansion benchmark was filtered out, its time is still 0 and no ratio is reported.
  if (gExpandSeconds > 0) state.counters["ratio"] = s / gExpandSeconds;
}
// Registered after the expansion benchmark, whose time it needs.
BENCHMARK(TransferToTheStandIn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
