// The building-model exports on a large drawing: 10,000 straight walls
// (2,500 rooms of four, 300 mm thick, 2.8 m high), every second with a
// window, written as IFC and as glTF binary, beside the VRML export of the
// same drawing (a face per block, the oldest 3D writer). Prints the ratios
// IFC / VRML and glb / VRML.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "exchange/ifc/gltfexport.h"
#include "exchange/ifc/ifcexport.h"
#include "exchange/model3d.h"
#include "kernel/base/measures.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"
#include "testing/wallhouses.h"

namespace {

constexpr int kRooms = 2500;  // 50 x 50, four walls each

std::filesystem::path Dir() {
  static const std::filesystem::path d = std::filesystem::temp_directory_path() / "modelexport_bench";
  return d;
}

// Drawing coordinates are in units, so each millimetre size below passes through here.
float Mm(float mm) { return mm / kMmPerUnit; }

// Adds one wall and, if asked, an opening in its middle. The qualified call is the shared helper,
// which fills e; the opening then takes its bounds and its link from that record.
bool AddWall(float x1, float y1, float x2, float y2, bool window) {
  TEntRec e;
  if (!wallhouses::AddWall(x1, y1, x2, y2, e)) return false;
  if (!window) return true;
  TEntRec o;
  EntInit(o, VXEntWallOpen);
  o.wopen.Bound = e.wall.Bound;
  // The opening starts as a copy of the wall's bounds and is then narrowed. With bounds from 0 to
  // 4000 mm the middle is 2000, giving an opening from 1400 to 2600 mm.
  const float mid = (e.wall.Bound.Back + e.wall.Bound.Front) / 2;
  o.wopen.Bound.Back = mid - Mm(600), o.wopen.Bound.Front = mid + Mm(600);
  o.wopen.Bound.Base = Mm(900), o.wopen.Bound.Hite = Mm(2100);
  o.wopen.Kind = 3;
  o.wopen.Depth = Mm(150);
  o.wopen.wall = e.own;
  // The wall record is updated only after the part was added; a failure of either step makes the
  // whole build fail.
  return WallPartAdd(o, e) && EntUpdate(e);
}

bool BuildDrawing() {
  // ScratchDrawingOpen returns an error text on failure and null on success, so a non-null result
  // means there is no drawing.
  if (ScratchDrawingOpen(Dir(), {{274, ".VX6"}, {102, "LAYER"}, {2155, "DB@"}})) return false;
  WallExpandInstall();  // the walls' faces for the VRML writer, as the program installs them
  const float side = Mm(4000);
  for (int r = 0; r < kRooms; ++r) {
    // Rooms stand on a grid of 50 columns, so room 51 starts at (5000, 5000) mm. With sides of
    // 4000 mm, neighbours stay 1000 mm apart and share no wall.
    const float x = float(r % 50) * Mm(5000), y = float(r / 50) * Mm(5000);
    // The four walls run round the room, each starting where the last one ended. The first and
    // third get a window, which makes 5,000 windows in all.
    if (!AddWall(x, y, x + side, y, true) || !AddWall(x + side, y, x + side, y + side, false) ||
        !AddWall(x + side, y + side, x, y + side, true) || !AddWall(x, y + side, x, y, false))
      return false;
  }
  return true;
}

// The static remembers failure as well as success, so a build that stopped halfway is not started
// again on top of its remains. The first benchmark to run pays for the build, before its timed
// loop.
bool Ready() {
  static const bool ok = BuildDrawing();
  return ok;
}

void BM_IfcExport(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("the drawing could not be built");
  const std::string path = (Dir() / "model.ifc").string();
  TIfcExportCounts c;
  // The count must be all 10,000 walls; an export that dropped some would look faster than it is.
  for (auto _ : state)
    if (!IfcExportRun(path, c) || c.walls != 4 * kRooms) state.SkipWithError("export failed");
}

void BM_GlbExport(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("the drawing could not be built");
  const std::string path = (Dir() / "model.glb").string();
  TIfcExportCounts c;
  for (auto _ : state)
    if (!GltfExportRun(path, c) || c.walls != 4 * kRooms) state.SkipWithError("export failed");
}

void BM_VrmlExport(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("the drawing could not be built");
  const std::string path = (Dir() / "model.wrl").string();
  T3dCounts c;
  // This writer reports faces and entities instead of walls, so the check is only that something
  // was written.
  for (auto _ : state)
    if (!VrmlExportFile(path, &c) || c.faces == 0) state.SkipWithError("export failed");
  // The counters show the counts left by the last export.
  state.counters["faces"] = c.faces;
  state.counters["entities"] = c.entities;
}

BENCHMARK(BM_IfcExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlbExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VrmlExport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    // A value above 1 means the IFC export took longer: 300 ms against 150 ms prints 2.00.
    std::printf("IFC export / VRML export: %.2f\n", r.Ratio("BM_IfcExport", "BM_VrmlExport"));
    std::printf("glb export / VRML export: %.2f\n", r.Ratio("BM_GlbExport", "BM_VrmlExport"));
  });
  // The drawing is opened by the first benchmark that needs it, so a run whose filter selects none
  // arrives here with nothing to close.
  if (Dwg() && Dwg()->file) ScratchDrawingClose(Dir());
  return rc;
}
