// Message files (numbered fixed records) and vector font metrics, with
// damaged fonts that must fail instead of reading on.
#include <cstring>
#include <string>

#include "libs/drawdir/tests/testutil.h"

namespace {

// A message file whose record n holds texts[n] ended by 0xAA (or, for a
// text of 77 characters and more, the first 77 characters without it).
std::string MessageFile(const std::vector<std::string>& texts) {
  std::string f(4, 'H');
  for (const std::string& t : texts) {
    std::string rec(84, '\x55');
    std::string body = t.size() >= 77 ? t.substr(0, 77) : t + '\xAA';
    rec.replace(0, body.size(), body);
    f += rec;
  }
  return f;
}

struct Glyph {
  int code;
  int16_t width100;
  std::string data;
};

std::string FontFile(const std::vector<Glyph>& glyphs, const std::string& header = "VECTOR FONT\x1A") {
  std::string f = header;
  for (const Glyph& g : glyphs) {
    f += char(g.code);
    int16_t n = int16_t(g.data.size());
    f += char(n & 0xFF), f += char((n >> 8) & 0xFF);
    f += char(g.width100 & 0xFF), f += char((g.width100 >> 8) & 0xFF);
    f += g.data;
  }
  return f;
}

class DrawdirMessagesFonts : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    std::filesystem::create_directories(dir / "msg");
    std::filesystem::create_directories(dir / "fonts");
    WriteCfg(dir, "!\nVERSION = 6.0\nPATHFONT = " + Path("fonts/") + "\nPATHLANGUAGE = " + Path("msg/") + "\n");
    VXSetMessageFileName("");
    VXSetErrorFileName("");
  }
  void Font(const char* name, const std::vector<Glyph>& glyphs) {
    WriteBytes(Path(std::string("fonts/") + name + ".chr"), FontFile(glyphs));
  }
};

TEST_F(DrawdirMessagesFonts, MessagesByNumberAndFile) {
  WriteBytes(Path("msg/vxdirekt.msg"), MessageFile({"zero", "one", "ABC", std::string(80, 'x')}));
  WriteBytes(Path("msg/dlg-err.msg"), MessageFile({"no drawing", "disk full"}));
  char name[256];
  VXGetMessageFileName(name, sizeof name);
  EXPECT_EQ(std::string(name), Path("msg/vxdirekt.msg"));
  char buf[200];
  VXMsgStr1(buf, sizeof buf, 2);
  EXPECT_STREQ(buf, "ABC");  // record 2 at byte 172
  VXMsgStr1(buf, sizeof buf, 0);
  EXPECT_STREQ(buf, "zero");
  VXMsgStr1(buf, sizeof buf, 3);
  EXPECT_EQ(std::string(buf), std::string(77, 'x'));  // no 0xAA: the record's 77 bytes
  VXMsgStart(buf, sizeof buf);
  VXMsgStr(buf, sizeof buf, "[");
  VXMsgStrI(buf, sizeof buf, 1);
  VXMsgStrI(buf, sizeof buf, 2);
  VXMsgStrI(buf, sizeof buf, 9);  // beyond the file: unchanged
  EXPECT_STREQ(buf, "[oneABC");
  // The buffer's size holds.
  char small[4] = {'?', '?', '?', '?'};
  VXMsgStr1(small, sizeof small, 0);
  EXPECT_STREQ(small, "zer");
  VXErrorMessage(1, buf, sizeof buf);
  EXPECT_STREQ(buf, "disk full");
  VXErrorMessage(7, buf, sizeof buf);
  EXPECT_STREQ(buf, "");

  // The library keeps a message file's name in 80 characters: under a
  // long temporary folder the file is named short.
  ShortNames shortName(dir.path(), 80);
  WriteBytes(shortName("other.msg"), MessageFile({"elsewhere"}));
  VXSetMessageFileName(shortName("other.msg").c_str());
  VXMsgStr1(buf, sizeof buf, 0);
  EXPECT_STREQ(buf, "elsewhere");
  VXSetMessageFileName("");
  VXMsgStr1(buf, sizeof buf, 0);
  EXPECT_STREQ(buf, "zero");
  VXSetErrorFileName(shortName("missing.msg").c_str());
  VXGetErrorFileName(name, sizeof name);
  EXPECT_EQ(std::string(name), shortName("missing.msg"));
  VXErrorMessage(0, buf, sizeof buf);
  EXPECT_STREQ(buf, "");
}

TEST_F(DrawdirMessagesFonts, MetricsOfTheHeldFont) {
  Font("roman", {{0, 0, std::string("\x07\x02", 2) + "xx"},
                 {'A', 249, "strokes"},
                 {'B', 250, ""},
                 {200, 1000, "s"},
                 {'C', -149, ""}});
  int32_t w[256];
  EXPECT_TRUE(VXFontGetDx("NoFont", w));  // nothing held yet: no file read
  EXPECT_EQ(w['A'], 0);
  ASSERT_TRUE(VXFontLoad("roman"));
  EXPECT_EQ(VXFontGetHeight("roman"), 9);
  EXPECT_EQ(VXFontGetUpHeight("ROMAN"), 7);
  EXPECT_EQ(VXFontGetLoHeight("Roman"), 2);
  ASSERT_TRUE(VXFontGetDx("ROMAN", w));
  EXPECT_EQ(w['A'], 2);
  EXPECT_EQ(w['B'], 3);
  EXPECT_EQ(w[200], 10);
  EXPECT_EQ(w['C'], 0);  // (-149 + 50) div 100 cuts towards zero
  EXPECT_EQ(w['D'], 0);
  // The held font answers without its file: the file may go.
  std::filesystem::remove(Path("fonts/roman.chr"));
  EXPECT_FLOAT_EQ(VXTextLen("AB\xC8", "roman", 90, 2), (2 + 3 + 10) * 90.0f / 9 / 2);
  EXPECT_FLOAT_EQ(VXTextUpHeight("roman", 90), 70);
  EXPECT_FLOAT_EQ(VXTextLoHeight("roman", 90), 20);
  EXPECT_FLOAT_EQ(VXTextHeight("roman", 90), 90);
  VXFontInfo info;
  EXPECT_FALSE(VXGetFontInfo("roman", &info));  // always read afresh
  EXPECT_EQ(info.valid, 0);
  EXPECT_EQ(info.height, 0);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 17);
  EXPECT_EQ(VXFontGetHeight("roman"), 9);  // the held font stays

  Font("flat", {{'A', 500, ""}});
  ASSERT_TRUE(VXGetFontInfo("flat", &info));
  EXPECT_EQ(info.valid, 1);
  EXPECT_EQ(info.widths['A'], 5);
  EXPECT_EQ(info.height, 0);
  EXPECT_EQ(VXTextLen("AAA", "flat", 10, 1), 0.0f);  // no height: no length
}

TEST_F(DrawdirMessagesFonts, DamagedFontsFail) {
  Font("good", {{0, 0, std::string("\x05\x01", 2)}, {'A', 300, ""}});
  ASSERT_TRUE(VXFontLoad("good"));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"negative length", FontFile({{'A', 100, ""}}) + std::string("B\xF0\xFF\x64\x00", 5)},
      {"length beyond the file", FontFile({{'A', 100, ""}}) + std::string("B\x00\x10\x64\x00xy", 7)},
  };
  for (const Case& k : cases) {
    WriteBytes(Path("fonts/bad.chr"), k.bytes);
    EXPECT_FALSE(VXFontLoad("bad")) << k.what;
    EXPECT_EQ(VXGetLastError(nullptr, 0), 17) << k.what;
    EXPECT_EQ(VXFontGetHeight("good"), 6) << k.what;  // still held, not read again
  }
  EXPECT_FALSE(VXFontLoad("missing"));
  EXPECT_EQ(VXGetLastError(nullptr, 0), 17);
  // A record cut off in its header ends the font where it stands.
  WriteBytes(Path("fonts/cut.chr"), FontFile({{'A', 100, ""}}) + std::string("B\x01", 2));
  EXPECT_TRUE(VXFontLoad("cut"));
  int32_t w[256];
  ASSERT_TRUE(VXFontGetDx("cut", w));
  EXPECT_EQ(w['A'], 1);
}

}  // namespace
