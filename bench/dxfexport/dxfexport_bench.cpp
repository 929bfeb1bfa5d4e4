// The DXF export on a large drawing: 50,000 texts of jagged lengths on six
// layers and 5,000 inserts of 500 symbols (each a block of four lines, an
// arc and a text), exported as R2000 through the whole export (records,
// names, line types, blocks, the writer library), beside a minimal writer
// that walks the same entities and prints their group codes (formatted
// code/value pairs to a buffered file). Prints the ratio export / minimal.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "exchange/bindings/dxfoutdll.h"
#include "exchange/dxfexport.h"
#include "exchange/exportsettings.h"
#include "kernel/base/paths.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr int kTexts = 50000, kInserts = 5000, kSymbols = 500;
// The position of a name here is also its index in g_layers, which is how the minimal writer gets
// from a layer's address to its name.
const char* const kLayers[] = {"WALLS", "DOORS", "WINDOWS", "TEXTS", "FURNIT", "ANNO"};

std::filesystem::path Dir() {
  static const std::filesystem::path d = std::filesystem::temp_directory_path() / "dxfexport_bench";
  return d;
}

// The export reaches the writer through a table of functions; this one points to those linked into
// the benchmark. The entries are matched by position, so their order must be that of the fields of
// DwgDxfWEntries.
const DwgDxfWEntries& Library() {
  static DwgDxfWEntries w{InitAcad,        CreateNewFile,  AddVoxtHeader,   AddVoxtLayers,      UpdateLayers,
                          AddVoxtEntity,   SettoModelSpace, AddVoxtDimStyle, AddComplexLinetype, AddLinetype,
                          AddStyleFont,    SaveFile,       CloseAll,        CreateNewBlock,     EndBlock,
                          SetKoordExact,   SetGradExact,   SetMoveVec};
  return w;
}

TLglAddr g_layers[6];

// Layers come first because the entities need their addresses, then the definitions the inserts
// refer to, then texts and inserts. Any failure in adding a layer, a definition or a model entity
// gives up the whole drawing, so a partial one is never measured.
bool BuildDrawing() {
  // ScratchDrawingOpen returns true when it fails.
  if (ScratchDrawingOpen(Dir(), {{274, ".VX6"}, {102, "LAYER"}, {4945, "@LONGNAME"}, {2155, "DB@"}})) return false;
  PathTablesAlloc();
  for (int i = 0; i < 6; ++i) {
    TLyrRec l;
    if (LyrAddNew(-1, l) != kLyrAddOk) return false;
    LyrSetName(l, kLayers[i], int(std::strlen(kLayers[i])));
    // LyrSetName changes the record in memory; PutLyr stores it. The address in own is kept for
    // EntAdd and for the scans of the minimal writer.
    PutLyr(l);
    g_layers[i] = l.own;
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-1e5f, 1e5f), angle(0, 6.283f);
  std::uniform_int_distribution<int> len(1, 60), chr(32, 126), sym(0, kSymbols - 1), lay(0, 5);
  TLineAttr pen{7, 1, 1, 0, 1, 0};
  std::vector<TSymRec> syms;
  for (int s = 0; s < kSymbols; ++s) {
    TSymRec def;
    if (!SymAppend(Str255("SYM" + std::to_string(s)), def)) return false;
    const float w = 10 + float(s % 17);
    // The fifth corner repeats the first, which closes the square with four lines. Corners 0 and 2
    // lie opposite each other and are passed with every entity of the symbol as its two corner
    // points.
    const TVec3 c[5] = {{0, 0, 0}, {w, 0, 0}, {w, w, 0}, {0, w, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
      TEntRec e;
      EntInit(e, VXEntLin);
      EntSetProps(e, pen);
      e.lin.pt1 = c[i];
      e.lin.pt2 = c[i + 1];
      SymAddEnt(def, e, c[0], c[2]);
    }
    TEntRec a;
    EntInit(a, VXEntArc);
    EntSetProps(a, pen);
    a.arc.Radius = w / 2;
    a.arc.Endang = 1.5f;
    SymAddEnt(def, a, c[0], c[2]);
    TEntRec t;
    EntInit(t, VXEntTxt);
    EntSetProps(t, pen);
    t.text.txtsiz = 2;
    t.text.aspect = 1;
    StrFromView(t.text.txt, 255, "S" + std::to_string(s));
    SymAddEnt(def, t, c[0], c[2]);
    // Reads the definition again from its own address once all entities are in, so the copy kept
    // for the inserts is the stored one.
    SymGet(def, def.own);
    syms.push_back(def);
  }
  for (int i = 0; i < kTexts; ++i) {
    TEntRec t;
    EntInit(t, VXEntTxt);
    t.text.start = {pos(rng), pos(rng), 0};
    t.text.txtsiz = 0.5f + float(i % 7);
    // Every third text is rotated, by an angle in radians.
    t.text.ang = i % 3 ? 0.0f : angle(rng);
    t.text.aspect = 1;
    std::string s;
    const int n = len(rng);
    for (int k = 0; k < n; ++k) s.push_back(char(chr(rng)));
    StrFromView(t.text.txt, 255, s);
    StrFromView(t.text.font, 8, "ROMAN");
    // Unlike the entities of a symbol, these get their pen and layer through EntAdd, so
    // EntSetProps is not called for them.
    if (!EntAdd(t, pen, g_layers[lay(rng)])) return false;
  }
  for (int i = 0; i < kInserts; ++i) {
    const TSymRec& def = syms[size_t(sym(rng))];
    TEntRec e;
    EntInit(e, VXEntSym);
    // Copies the whole name field, length byte included, so def.name must be at least as large as
    // symname. The insert carries the definition's address as well as its name.
    std::memcpy(e.sym.symname, def.name, sizeof e.sym.symname);
    e.sym.symdef = def.own;
    // Rotation and scale are the same for x and y, so their order does not matter. The translation
    // comes last so that the position is neither turned nor scaled.
    MatrixSetRotate(e.sym.modmat, 2, angle(rng));
    MatrixCatScale(e.sym.modmat, 1.0f + float(i % 4), 1.0f + float(i % 4), 1);
    MatrixCatTrans(e.sym.modmat, pos(rng), pos(rng), 0);
    if (!EntAdd(e, pen, g_layers[lay(rng)])) return false;
  }
  return true;
}

// The result is kept, so both benchmarks share one drawing, and after a failure the second one is
// skipped without another attempt at building.
bool Ready() {
  static const bool ok = BuildDrawing();
  return ok;
}

void BM_Export(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("the drawing could not be built");
  // Has to be set before the export runs. The table is a static object, so the pointer stays valid
  // until it is set back to null below.
  DxfOutSetEntries(&Library());
  const std::string path = (Dir() / "export.dxf").string();
  for (auto _ : state)
    if (!DxfExportRun(path, 2000)) state.SkipWithError("export failed");
  DxfOutSetEntries(nullptr);
}

// The baseline: the same entities read from the drawing and their group
// codes printed with fprintf to a buffered file, nothing else.
void BM_MinimalGroupCodes(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("the drawing could not be built");
  const std::string path = (Dir() / "minimal.dxf").string();
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    unsigned handle = 0x30;
    auto common = [&](const char* type, const char* layer) {
      std::fprintf(f, "  0\n%s\n  5\n%X\n100\nAcDbEntity\n  8\n%s\n  6\nCONTINUOUS\n 62\n7\n", type, handle++,
                   layer);
    };
    std::fputs("  0\nSECTION\n  2\nBLOCKS\n", f);
    TSymRec s;
    TEntRec e;
    // The step reads s.next from the definition just loaded. The walk ends at a nil address or at
    // a definition that cannot be read.
    for (TLglAddr at = SymFirst(); !IsNil(at) && SymGet(s, at); at = s.next) {
      // Names in the drawing start with a length byte and need not end in zero, so the byte is
      // passed as the precision of %.*s and the text starts one byte later.
      std::fprintf(f, "  0\nBLOCK\n  5\n%X\n  2\n%.*s\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n", handle++, s.name[0],
                   reinterpret_cast<const char*>(s.name + 1));
      // The entities of a definition form a chain of their own; kinds other than line, arc and
      // text are passed over.
      for (TLglAddr a = s.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) {
        if (e.kind == VXEntLin) {
          common("LINE", "0");
          std::fprintf(f, "100\nAcDbLine\n 10\n%.9g\n 20\n%.9g\n 30\n0\n 11\n%.9g\n 21\n%.9g\n 31\n0\n",
                       e.lin.pt1.x, e.lin.pt1.y, e.lin.pt2.x, e.lin.pt2.y);
        } else if (e.kind == VXEntArc) {
          common("ARC", "0");
          std::fprintf(f, "100\nAcDbCircle\n 10\n0\n 20\n0\n 30\n0\n 40\n%.9g\n100\nAcDbArc\n 50\n0\n 51\n%.9g\n",
                       e.arc.Radius, e.arc.Endang * 180 / M_PI);
        } else if (e.kind == VXEntTxt) {
          common("TEXT", "0");
          std::fprintf(f, "100\nAcDbText\n 10\n0\n 20\n0\n 30\n0\n 40\n%.9g\n  1\n%.*s\n", e.text.txtsiz,
                       e.text.txt[0], reinterpret_cast<const char*>(e.text.txt + 1));
        }
      }
      std::fputs("  0\nENDBLK\n", f);
    }
    std::fputs("  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", f);
    // Scanning one layer at a time gives the layer name from k without a lookup. The entities
    // therefore come out grouped by layer, not in the order they were added.
    for (int k = 0; k < 6; ++k) {
      TEntScan scan;
      ScanInit(scan);
      ScanSetLayer(scan, g_layers[k]);
      // ScanNext continues from the entity in e, so EntGet has to fill e before the step. An
      // entity that cannot be read ends the scan of this layer only.
      for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
        if (!EntGet(e, a)) break;
        if (e.kind == VXEntTxt) {
          common("TEXT", kLayers[k]);
          std::fprintf(f, "100\nAcDbText\n 10\n%.9g\n 20\n%.9g\n 30\n0\n 40\n%.9g\n  1\n%.*s\n 50\n%.9g\n",
                       e.text.start.x, e.text.start.y, e.text.txtsiz, e.text.txt[0],
                       reinterpret_cast<const char*>(e.text.txt + 1), e.text.ang * 180 / M_PI);
        } else if (e.kind == VXEntSym) {
          common("INSERT", kLayers[k]);
          const float* m = e.sym.modmat.m;
          // The insert's values are recovered from its matrix: position from elements 12 and 13,
          // scales from the lengths of the first two rows, angle from the first row. A first row
          // of (0, 2) gives scale 2 and 90 degrees. The z scale is printed as 1, as the drawing
          // was built.
          std::fprintf(f, "100\nAcDbBlockReference\n  2\n%.*s\n 10\n%.9g\n 20\n%.9g\n 30\n0\n 41\n%.9g\n"
                          " 42\n%.9g\n 43\n1\n 50\n%.9g\n",
                       e.sym.symname[0], reinterpret_cast<const char*>(e.sym.symname + 1), m[12], m[13],
                       std::hypot(m[0], m[1]), std::hypot(m[4], m[5]), std::atan2(m[1], m[0]) * 180 / M_PI);
        }
      }
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    std::fclose(f);
  }
}

BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimalGroupCodes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("DXF export / minimal group-code writer: %.2f\n", r.Ratio("BM_Export", "BM_MinimalGroupCodes"));
  });
  // The drawing is shared by both benchmarks, so it is closed only after the run. The test covers
  // a run in which none was opened, for example when a filter selects no benchmark.
  if (Dwg() && Dwg()->file) ScratchDrawingClose(Dir());
  return rc;
}
