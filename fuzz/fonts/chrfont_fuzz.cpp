// Fuzz target of the vector font loader and the stroke interpreter: the
// input is a ".chr" font file. It is loaded into the font store, every
// character is read back and a text of all 255 characters is expanded into
// strokes at a small and a large size (sub-glyphs, arcs, scale codes).
//
//   build-fuzz/fuzz/chrfont_fuzz -max_len=20000 fuzz/fonts/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/defstore.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/geometry/matrix.h"
#include "testing/msgfile.h"

namespace {

std::string g_dir;
size_t g_segments = 0;

void Count(TDrawOpts&, const TVec3&, const TVec3&, int16_t, const TLineAttr&, const TMat4&) { ++g_segments; }
void NoPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = (std::filesystem::temp_directory_path() / ("chrfont_fuzz_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(g_dir + "/fonts");
  std::atexit(RemoveFolder);
  KernelGlobalsAlloc();
  PathTablesAlloc();
  LoadTestMessages(g_dir + "/t.msg", {{1224, "VOXTREL VECTOR FONT 1"}, {1325, ".chr"}}, 1325);
  SetConfigPath(5, g_dir + "/fonts/");
  PageCacheCreate(64);
  DefStoreCreate(ShortStr<255>(g_dir + "/defs.tmp"));
  FontTableAlloc();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_dir.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  std::ofstream(g_dir + "/fonts/fuzz.chr", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  FontTableReset();
  int16_t font = 0;
  if (!FontLoad(ShortStr<8>("fuzz").b, font) && FontCount() == 0) return 0;
  for (int c = 0; c < 256; ++c) {
    TGlyphRead g;
    bool start = true;
    for (int n = 0; n < 1000 && FontReadGlyph(uint8_t(c), font, g, start, false) == 1; ++n) start = false;
  }
  TEntRec e{};
  e.kind = VXEntTxt;
  e.linetype = 1;
  e.width = 1;
  for (int c = 1; c < 256; ++c) e.text.txt[c] = uint8_t(c);
  e.text.txt[0] = 255;
  e.text.aspect = 1;
  e.text.fontNum = font;
  SetNil(e.own);
  SetNil(e.firstAtr);
  TMat4 unit;
  MatrixUnit(unit);
  TDrawOpts o;
  DrawOptsDefaults(o);
  for (float size : {1.0f, 5000.0f}) {
    e.text.txtsiz = size;
    ExpandText(o, e, 1, unit, Count, NoPoint);
  }
  return 0;
}
