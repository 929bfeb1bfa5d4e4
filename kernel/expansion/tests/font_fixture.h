#pragma once
// Set-up for the tests of text and dimension expansion: kernel state, a page
// cache, the definitions store and the font table, a message file with the
// font texts, and a font folder in which tests write small ".chr" fonts of
// their own (or find the program's default font).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/defstore.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/pagestore.h"
#include "testing/msgfile.h"
#include "testing/tempdir.h"

struct TGlyphDef {
  int code;
  int width;  // font units
  std::vector<uint8_t> bytes;
};

constexpr const char* kFontSignature = "VOXTREL VECTOR FONT 1";

// The texts the font store and the unit words read.
inline std::map<int, std::string> FontStoreTexts() {
  return {{91, "m"}, {92, "cm"}, {93, "mm"}, {1224, kFontSignature}, {1325, ".chr"}};
}

// The same with the names of the attributes that hold an entity's TrueType font.
inline std::map<int, std::string> FontStoreTextsWithTrueType() {
  std::map<int, std::string> t = FontStoreTexts();
  t.insert({{6787, "TTF_STYL"}, {6788, "TTF_FACE"}, {6789, "TTF_LOGFONT"}});
  return t;
}

// The font store over a font folder (ending in a slash), its definitions
// store in defsFile, no fonts loaded yet. FontTableFree ends it.
inline void FontStoreStart(const std::string& folder, const std::string& defsFile) {
  SetConfigPath(5, folder);
  ASSERT_TRUE(DefStoreCreate(ShortStr<255>(defsFile)));
  ASSERT_TRUE(FontTableAlloc());
  ASSERT_TRUE(FontTableReset());
}

// Writes a ".chr" font of heights (upper, lower) with the glyphs given.
inline void WriteTestFont(const std::string& path, int upper, int lower, const std::vector<TGlyphDef>& glyphs) {
  std::string f = std::string(kFontSignature) + " ";
  auto rec = [&](int code, int width, const std::vector<uint8_t>& b) {
    f.push_back(char(code));
    f.push_back(char(b.size() & 0xFF));
    f.push_back(char((b.size() >> 8) & 0xFF));
    const int w = width * 100;
    f.push_back(char(w & 0xFF));
    f.push_back(char((w >> 8) & 0xFF));
    f.append(b.begin(), b.end());
  };
  rec(0, 0, {uint8_t(upper), uint8_t(lower)});
  for (const TGlyphDef& g : glyphs) rec(g.code, g.width, g.bytes);
  std::ofstream(path, std::ios::binary) << f;
}

class FontTest : public testing::Test {
 protected:
  static constexpr const char* kSig = kFontSignature;

  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(PathTablesAlloc());
    ASSERT_TRUE(LoadTestMessages(dir_.path() + "/t.msg", FontStoreTexts(), 1325));
    ASSERT_GT(PageCacheCreate(64), 0);
    std::filesystem::create_directories(dir_.path() + "/fonts");
    FontStoreStart(dir_.path() + "/fonts/", dir_.path() + "/defs.tmp");
  }
  void TearDown() override {
    FontTableFree();
    PageCacheFree();
    MsgFileFree();
    PathTablesFree();
    KernelGlobalsFree();
  }

  // A font of heights (upper, lower) and the glyphs given; gives its index.
  int16_t MakeFont(const std::string& name, int upper, int lower, const std::vector<TGlyphDef>& glyphs) {
    WriteTestFont(dir_.path() + "/fonts/" + name + ".chr", upper, lower, glyphs);
    ShortStr<255> n(name);
    return FontIndex(n.b);
  }

  TestTempDir dir_{"fonttest"};
};
