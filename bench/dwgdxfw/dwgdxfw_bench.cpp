// The DXF writer on a large drawing: 50,000 texts and 5,000 inserts of 500
// symbols (each a small block of lines, an arc and an attribute definition),
// written as R2000 through the library's entries, beside a minimal writer of
// the same entities' group codes (formatted code/value pairs to a buffered
// file). Prints the ratio library / minimal writer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "libs/dwgdxfw/include/dwgdxfw.h"

namespace {

constexpr int kTexts = 50000, kInserts = 5000, kSymbols = 500;

struct TextItem {
  float x, y, height, rotation;
  std::string text;
  // An index into kLayers, as is the layer of an insert.
  int layer;
};
struct InsertItem {
  float x, y, scale, rotation;
  int symbol, layer;
};
struct Drawing {
  std::vector<TextItem> texts;
  std::vector<InsertItem> inserts;
};

// The six entries go with the range 0 to 5 of the random layer and with the layers array in
// BM_LibraryWrite; a change in their number has to reach all three.
const char* kLayers[] = {"WALLS", "DOORS", "WINDOWS", "TEXTS", "FURNITURE", "A-ANNO-TEXT-LONGER-NAME"};

// Built once from a fixed seed, so both writers get the same drawing and its making falls mainly
// outside their loops.
const Drawing& TheDrawing() {
  static Drawing d = [] {
    Drawing dr;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-1e5f, 1e5f), angle(0, 6.283f);
    // Codes 32 to 126 are printable ASCII, so no text contains a line break that would split its
    // value over two lines of the DXF file.
    std::uniform_int_distribution<int> len(1, 60), chr(32, 126), sym(0, kSymbols - 1), lay(0, 5);
    for (int i = 0; i < kTexts; ++i) {
      // Every third text is rotated and the others keep angle 0. The heights cycle from 0.5 to
      // 6.5. The braces fix the order of the random draws from left to right.
      TextItem t{pos(rng), pos(rng), 0.5f + float(i % 7), i % 3 ? 0.0f : angle(rng), {}, lay(rng)};
      int n = len(rng);  // jagged lengths, from one letter to a long label
      for (int k = 0; k < n; ++k) t.text.push_back(char(chr(rng)));
      dr.texts.push_back(std::move(t));
    }
    for (int i = 0; i < kInserts; ++i)
      dr.inserts.push_back({pos(rng), pos(rng), 1.0f + float(i % 4), angle(rng), sym(rng), lay(rng)});
    return dr;
  }();
  return d;
}

// The process id keeps runs going on at the same time from writing to one file.
std::string OutName(const char* what) { return "/tmp/dwgdxfw_bench_" + std::to_string(getpid()) + what; }

TExportEntityRecord Blank(int16_t type, const char* layer) {
  TExportEntityRecord r;
  DxfwInitRecord(&r, type, layer);
  std::strcpy(r.lineType, "CONTINUOUS");
  return r;
}

// Adds to whatever block is open, so it has to be called between CreateNewBlock and EndBlock.
void SymbolBody(int s, const char* layer) {
  float w = 10 + float(s % 17);
  // The first corner is repeated at the end, so four lines from corner i to i + 1 close the
  // square. Its side runs from 10 to 26; symbol 20 gets 10 + 3 = 13.
  float corners[5][2] = {{0, 0}, {w, 0}, {w, w}, {0, w}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    TExportEntityRecord r = Blank(DXFW_LINE, layer);
    r.u.line.start[0] = corners[i][0];
    r.u.line.start[1] = corners[i][1];
    r.u.line.end[0] = corners[i + 1][0];
    r.u.line.end[1] = corners[i + 1][1];
    AddVoxtEntity(&r);
  }
  TExportEntityRecord a = Blank(DXFW_ARC, layer);
  a.u.circle.radius = w / 2;
  // In radians; the minimal writer prints the same angle as 1.5 * 180 / pi, about 85.9 degrees.
  a.u.circle.endAngle = 1.5f;
  AddVoxtEntity(&a);
  TExportEntityRecord t = Blank(DXFW_ATTDEF, layer);
  t.u.attrib.height = 2;
  std::strcpy(t.u.attrib.tag, "NAME");
  std::snprintf(t.u.attrib.value, sizeof t.u.attrib.value, "S%d", s);
  AddVoxtEntity(&t);
}

void BM_LibraryWrite(benchmark::State& state) {
  const Drawing& d = TheDrawing();
  std::string path = OutName(".dxf");
  uint8_t name[256];
  // The library takes the file name with its length in byte 0 and no terminator, so the path must
  // not exceed 255 bytes.
  name[0] = uint8_t(path.size());
  std::memcpy(name + 1, path.data(), path.size());
  for (auto _ : state) {
    char error[255] = {};
    CreateNewFile(2000, error);
    // The entries form a linked list inside the array: each points to the one after it and the
    // sixth ends the list with null. The braces zero the fields not set below.
    TExportLayerEntry layers[6]{};
    for (int i = 0; i < 6; ++i) {
      std::strcpy(layers[i].name, kLayers[i]);
      layers[i].colour = int16_t(i + 1);
      layers[i].visible = 1;
      layers[i].next = i < 5 ? &layers[i + 1] : nullptr;
    }
    AddVoxtLayers(layers, 0, error);
    // The blocks are written before the inserts that refer to them by name; both sides format the
    // name as "SYM%d" and have to agree.
    for (int s = 0; s < kSymbols; ++s) {
      char block[34];
      std::snprintf(block, sizeof block, "SYM%d", s);
      CreateNewBlock(block);
      SymbolBody(s, "0");
      EndBlock();
    }
    // AddVoxtEntity has no argument for the place an entity goes to, so model space is chosen
    // here, after the last block is closed.
    SettoModelSpace();
    // One record serves all texts. Whatever differs from text to text has to be set in each pass,
    // or it would carry over from the one before.
    TExportEntityRecord r = Blank(DXFW_TEXT, "");
    for (const TextItem& t : d.texts) {
      std::strcpy(r.layer, kLayers[t.layer]);
      r.u.text.x = t.x;
      r.u.text.y = t.y;
      r.u.text.height = t.height;
      r.u.text.rotation = t.rotation;
      r.u.text.aspect = 1;
      // The extra byte copies the terminator. With at most 60 characters, no more than 61 bytes
      // are written.
      std::memcpy(r.u.text.text, t.text.c_str(), t.text.size() + 1);
      std::strcpy(r.u.text.style, "STANDARD");
      AddVoxtEntity(&r);
    }
    TExportEntityRecord ins = Blank(DXFW_INSERT, "");
    for (const InsertItem& i : d.inserts) {
      std::strcpy(ins.layer, kLayers[i.layer]);
      ins.u.insert.point[0] = i.x;
      ins.u.insert.point[1] = i.y;
      ins.u.insert.scale[0] = ins.u.insert.scale[1] = ins.u.insert.scale[2] = i.scale;
      ins.u.insert.rotation = i.rotation;
      std::snprintf(ins.u.insert.block, sizeof ins.u.insert.block, "SYM%d", i.symbol);
      AddVoxtEntity(&ins);
    }
    // A failed save marks the benchmark as skipped but does not leave the function, so CloseAll
    // still runs.
    if (SaveFile(name, 2000, error) != 0) state.SkipWithError(error);
    CloseAll(error);
  }
  std::remove(path.c_str());
}

// The outside baseline: the same entities' group codes, each pair printed
// with fprintf to a buffered file, nothing else.
void BM_MinimalGroupCodes(benchmark::State& state) {
  const Drawing& d = TheDrawing();
  std::string path = OutName("_min.dxf");
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    unsigned handle = 0x30;
    auto common = [&](const char* type, const char* layer) {
      std::fprintf(f, "  0\n%s\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\n%s\n  6\nCONTINUOUS\n 62\n7\n", type,
                   handle++, layer);
    };
    // Just a BLOCKS and an ENTITIES section are written, without header or tables; the output
    // measures the cost of the pairs and is not meant as a complete drawing.
    std::fputs("  0\nSECTION\n  2\nBLOCKS\n", f);
    for (int s = 0; s < kSymbols; ++s) {
      std::fprintf(f, "  0\nBLOCK\n  5\n%X\n  2\nSYM%d\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n", handle++, s);
      float w = 10 + float(s % 17);
      float c[5][2] = {{0, 0}, {w, 0}, {w, w}, {0, w}, {0, 0}};
      for (int i = 0; i < 4; ++i) {
        common("LINE", "0");
        // Nine significant digits are enough to give back any float exactly.
        std::fprintf(f, "100\nAcDbLine\n 10\n%.9g\n 20\n%.9g\n 30\n0\n 11\n%.9g\n 21\n%.9g\n 31\n0\n", c[i][0],
                     c[i][1], c[i + 1][0], c[i + 1][1]);
      }
      common("ARC", "0");
      std::fprintf(f, "100\nAcDbCircle\n 10\n0\n 20\n0\n 30\n0\n 40\n%.9g\n100\nAcDbArc\n 50\n0\n 51\n%.9g\n",
                   w / 2, 1.5 * 180 / M_PI);
      common("ATTDEF", "0");
      std::fprintf(f, "100\nAcDbText\n 10\n0\n 20\n0\n 30\n0\n 40\n2\n  1\nS%d\n  7\nSTANDARD\n"
                      "100\nAcDbAttributeDefinition\n  3\nNAME\n  2\nNAME\n 70\n0\n", s);
      std::fputs("  0\nENDBLK\n", f);
    }
    std::fputs("  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", f);
    for (const TextItem& t : d.texts) {
      common("TEXT", kLayers[t.layer]);
      std::fprintf(f, "100\nAcDbText\n 10\n%.9g\n 20\n%.9g\n 30\n0\n 40\n%.9g\n  1\n%s\n", t.x, t.y, t.height,
                   t.text.c_str());
      // Written for rotated texts only, about one in three. The angles are kept in radians and DXF
      // wants degrees.
      if (t.rotation != 0) std::fprintf(f, " 50\n%.9g\n", t.rotation * 180 / M_PI);
      std::fputs("  7\nSTANDARD\n100\nAcDbText\n", f);
    }
    for (const InsertItem& i : d.inserts) {
      common("INSERT", kLayers[i.layer]);
      std::fprintf(f, "100\nAcDbBlockReference\n  2\nSYM%d\n 10\n%.9g\n 20\n%.9g\n 30\n0\n 41\n%.9g\n 42\n%.9g\n"
                      " 43\n%.9g\n 50\n%.9g\n",
                   i.symbol, i.x, i.y, i.scale, i.scale, i.scale, i.rotation * 180 / M_PI);
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    // Closing inside the loop puts the flush of the buffer into the measured time.
    std::fclose(f);
  }
  std::remove(path.c_str());
}

BENCHMARK(BM_LibraryWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimalGroupCodes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("DXF writer / minimal group-code writer: %.2f\n", r.Ratio("BM_LibraryWrite", "BM_MinimalGroupCodes"));
  });
}
