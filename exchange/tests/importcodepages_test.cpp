// Every character of the two Czech code pages through a real DXF file: a
// file declaring ANSI_1250 and one declaring DOS852 hold one text for each
// byte 0x80-0xFF of their page ("Kuchyň 10×5 m" among them); the drawing
// (code page 852) keeps each character it has, byte for byte, and the
// closing line counts the others and the entities read. The plus-minus
// sign, which code page 852 lacks, becomes the drawing's own sign.
#include "exchange/tests/import_fixture.h"

#include <cstdio>

#include "platform/text/codepage.h"

namespace {

struct TPageCase {
  const char* declared;  // $DWGCODEPAGE
  int cp;
};
void PrintTo(const TPageCase& c, std::ostream* os) { *os << c.declared; }

class ImportCodePagesTest : public ImportTest, public ::testing::WithParamInterface<TPageCase> {};

// The character of byte `b` of code page `cp`; 0 where the page has none.
char32_t CharOf(int cp, unsigned char b) {
  const char16_t* t = plat::CodePageTable(cp);
  if (!t) return 0;
  const char16_t u = t[b];
  return u == 0 || u == 0xFFFD ? 0 : char32_t(u);
}

// The byte of character `u` in code page `cp`, when the page has it.
bool ByteOf(int cp, char32_t u, unsigned char* out) {
  for (int b = 0x80; b <= 0xFF; ++b)
    if (CharOf(cp, (unsigned char)b) == u) {
      *out = (unsigned char)b;
      return true;
    }
  return false;
}

TEST_P(ImportCodePagesTest, EveryCharacterOfThePageIsKeptOrCounted) {
  const TPageCase& c = GetParam();
  ASSERT_EQ(plat::OemCodePage(), 852);
  ASSERT_NE(plat::CodePageTable(c.cp), nullptr);
  // "Kuchyň 10×5 m" in the file's page.
  unsigned char n = 0, times = 0;
  ASSERT_TRUE(ByteOf(c.cp, U'ň', &n));
  ASSERT_TRUE(ByteOf(c.cp, U'×', &times));
  const std::string kitchen = std::string("Kuchy") + char(n) + " 10" + char(times) + "5 m";
  std::string dxf = std::string("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\n") +
                    c.declared + "\n  9\n$INSUNITS\n 70\n4\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  auto text = [&](const std::string& s) {
    dxf += "  0\nTEXT\n  8\nZNAKY\n 10\n0\n 20\n0\n 40\n2.5\n  1\n" + s + "\n";
  };
  text(kitchen);
  int texts = 1;
  std::map<std::string, std::string> want;  // the text's mark: its text in the drawing
  int lacking = 0;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char32_t u = CharOf(c.cp, (unsigned char)b);
    if (!u) continue;
    char mark[8];
    std::snprintf(mark, sizeof mark, "%02X:", b);
    text(std::string(mark) + char(b) + ".");
    ++texts;
    unsigned char inDrawing = 0;
    // The plus-minus, which code page 852 lacks, is the drawing's own sign.
    if (u == U'\u00B1')
      want[mark] = std::string(mark) + "\x80.";
    else if (ByteOf(852, u, &inDrawing))
      want[mark] = std::string(mark) + char(inDrawing) + ".";
    else
      ++lacking;
  }
  dxf += "  0\nENDSEC\n  0\nEOF\n";
  std::ofstream(Local("znaky.dxf"), std::ios::binary) << dxf;
  DwgImportFile(Local("znaky.dxf"), false);
  ASSERT_FALSE(DwgImportLastStats().stopped);

  std::map<std::string, std::string> got;
  std::string kitchenGot;
  int read = 0;
  for (const TEntRec& e : Entities(LayerNamed("ZNAKY"))) {
    if (e.kind != VXEntTxt) continue;
    ++read;
    const std::string s = StrStd(e.text.txt);
    if (s.size() > 3 && s[2] == ':')
      got[s.substr(0, 3)] = s;
    else
      kitchenGot = s;
  }
  EXPECT_EQ(read, texts);
  // "Kuchyň 10×5 m" in code page 852: ň 0xE5, × 0x9E.
  EXPECT_EQ(kitchenGot, "Kuchy\xE5 10\x9E" "5 m");
  for (const auto& [mark, text] : want) {
    auto it = got.find(mark);
    ASSERT_NE(it, got.end()) << mark;
    EXPECT_EQ(it->second, text) << "byte " << mark << " of " << c.declared;
  }
  // The characters the drawing lacks are counted, one each; those of code
  // page 852 are all kept.
  EXPECT_EQ(DwgImportLastStats().substitutes, lacking);
  if (c.cp == 852) {
    EXPECT_EQ(lacking, 0);
  }
  // The closing line counts the texts read.
  const std::string info = ShellInfo();
  EXPECT_EQ(info.rfind("ready: read " + std::to_string(texts) + " entities", 0), 0u) << info;
}

INSTANTIATE_TEST_SUITE_P(BothPages, ImportCodePagesTest,
                         ::testing::Values(TPageCase{"ANSI_1250", 1250}, TPageCase{"DOS852", 852}),
                         [](const ::testing::TestParamInfo<TPageCase>& i) { return std::string(i.param.declared); });

}  // namespace
