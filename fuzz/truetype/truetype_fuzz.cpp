// Fuzz target of TrueType fonts through the font layer: the input is a font
// file as a user installs one. fontconfig is given a configuration of its
// own that knows no font but the input, so the font layer's pick for any
// face name is the input whenever fontconfig takes it as a font; the face
// is then read by FreeType, and ttfont reads its character map, glyph
// indices, outlines as polygons and advances for the Czech letters and a
// spread of other codes, into buffers of the sizes its callers use and
// smaller ones. Nothing may crash, read past a table or loop.
//
//   build-fuzz/fuzz/truetype_fuzz -max_len=300000 fuzz/truetype/seeds/

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ttfont.h"

// fontconfig's own scan of a damaged font copies overlapping ranges inside
// the library (a fault of the system's fontconfig, not reachable from here);
// the sanitizers pass over what happens inside it, nothing else.
extern "C" const char* __asan_default_suppressions() { return "interceptor_via_lib:libfontconfig.so\n"; }

namespace {

std::filesystem::path g_dir;

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

// "Příliš žluťoučký kůň úpěl ďábelské ódy" and codes around the map's edges.
const char16_t kText[] = u"Příliš žluťoučký kůň úpěl ďábelské ódy";
const uint16_t kCodes[] = {0, 1, 32, 65, 0x7F, 0xA0, 0xFF, 0x100, 0x2030, 0xD7FF, 0xE000, 0xF020, 0xFFFE, 0xFFFF};

void Outline(uint16_t code, int32_t maxContours, int32_t maxPoints) {
  std::vector<int32_t> sizes(size_t(maxContours) + 1), points(2 * size_t(maxPoints) + 2);
  int32_t contours = 0, ax = 0, ay = 0;
  CalcPoly(&contours, maxContours, sizes.data(), maxPoints, points.data(), code, &ax, &ay);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = std::filesystem::temp_directory_path() / ("truetype_fuzz_" + std::to_string(getpid()));
  std::atexit(RemoveScratch);
  std::filesystem::create_directories(g_dir / "fonts");
  std::filesystem::create_directories(g_dir / "cache");
  std::ofstream(g_dir / "fonts.conf")
      << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      << "<dir>" << (g_dir / "fonts").string() << "</dir>\n<cachedir>" << (g_dir / "cache").string()
      << "</cachedir>\n</fontconfig>\n";
  setenv("FONTCONFIG_FILE", (g_dir / "fonts.conf").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  FcInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = g_dir / "fonts" / "fuzz.ttf";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  FcConfigAppFontClear(nullptr);
  FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()));
  const int32_t height = size > 0 ? -int32_t(8 + data[0] % 200) : -16;
  SetWindowsFont(nullptr, height, 0, 0, 400, 0, 0, 0, 238, 0, "Fuzz");
  for (const char16_t* c = kText; *c; ++c) {
    GetGlyphIndex(*c);
    Outline(*c, 64, 2000);
  }
  for (uint16_t code : kCodes) {
    Outline(code, 64, 2000);
    Outline(code, 1, 3);   // a caller with little room: -1, never past it
    Outline(code, 0, 0);   // the advances only
  }
  ReleaseWindowsFont();
  FcConfigAppFontClear(nullptr);
  return 0;
}
