// Filling the font frame from the installed fonts and a font folder of 200
// vector fonts: the font list, and each TrueType face selected once through
// the TrueType library to see that it has a glyph for "a". Beside it, the
// outside baseline doing the same work directly: fontconfig lists the
// families, each face is matched, opened with FreeType and asked for the
// glyph of "a".
#include <benchmark/benchmark.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/ui/fontcombo.h"
#include "app/ui/fontlist.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "kernel/base/paths.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>

namespace {

const std::filesystem::path kDir = std::filesystem::temp_directory_path() / "fontlist_bench";

void WriteFontFolder() {
  std::filesystem::create_directories(kDir / "fonts");
  for (int i = 0; i < 200; ++i) std::ofstream(kDir / "fonts" / ("vf" + std::to_string(i) + ".chr")) << "";
  SetConfigPath(5, (kDir / "fonts").string() + "/");
}

void BM_FontComboFill(benchmark::State& state) {
  TFontCombo combo;
  for (auto _ : state) {
    combo.FillList(FontListAll());
    benchmark::DoNotOptimize(combo.CB_Face->count());
  }
}
BENCHMARK(BM_FontComboFill)->Unit(benchmark::kMillisecond);

// The families, every face's glyph of "a" through FreeType, the vector
// font names from the folder: the same answers without our layers.
void BM_FontconfigFreeType(benchmark::State& state) {
  FT_Library lib = nullptr;
  FT_Init_FreeType(&lib);
  FcInit();
  for (auto _ : state) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    std::set<std::string> families;
    for (int i = 0; fs && i < fs->nfont; ++i) {
      FcChar8* f = nullptr;
      if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &f) == FcResultMatch)
        families.insert(reinterpret_cast<const char*>(f));
    }
    int usable = 0;
    for (const std::string& family : families) {
      FcPattern* want = FcPatternCreate();
      FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
      FcConfigSubstitute(nullptr, want, FcMatchPattern);
      FcDefaultSubstitute(want);
      FcResult res;
      FcPattern* m = FcFontMatch(nullptr, want, &res);
      FcChar8* file = nullptr;
      if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, reinterpret_cast<const char*>(file), 0, &face) == 0) {
          FT_Set_Pixel_Sizes(face, 0, 16);
          usable += FT_Get_Char_Index(face, 'a') != 0;
          FT_Done_Face(face);
        }
      }
      if (m) FcPatternDestroy(m);
      FcPatternDestroy(want);
    }
    int vector = 0;
    for (const auto& e : std::filesystem::directory_iterator(kDir / "fonts")) vector += e.path().extension() == ".chr";
    benchmark::DoNotOptimize(usable + vector);
    if (fs) FcFontSetDestroy(fs);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
  }
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_FontconfigFreeType)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  static int qargc = 1;
  static char name[] = "fontlist_bench";
  static char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  if (const char* failed = ScratchDrawingOpen(kDir, {})) {
    std::fprintf(stderr, "scratch drawing: %s\n", failed);
    return 1;
  }
  PathTablesAlloc();
  WriteFontFolder();
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("font frame fill / fontconfig and FreeType: %.2f\n",
                r.Ratio("BM_FontComboFill", "BM_FontconfigFreeType"));
  });
  ScratchDrawingClose(kDir);
  return rc;
}
