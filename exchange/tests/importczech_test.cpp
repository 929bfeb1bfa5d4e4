// Czech texts of DXF files written by another program (tests/data/czech_*.dxf,
// written by make_czech_texts.py), one file per way a DXF file spells its
// texts, end in the drawing as the bytes of code page 852: layer and block
// names, TEXT, MTEXT alone and MTEXT with format codes in and around its
// words.
#include "exchange/tests/import_fixture.h"

#include "platform/text/codepage.h"

namespace {

// "Příliš žluťoučký kůň úpěl ďábelské ódy" and "Obvodové zdi" in code page 852.
const std::string kCzech =
    "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0"
    "belsk\x82 \xA2"
    "dy";
const std::string kWalls = "Obvodov\x82 zdi";
const std::string kDoor = "Dve\xFD" "e";  // "Dveře"

struct TCzechFile {
  const char* file;
  bool mtext;        // the version has multi-line texts
  bool signs;        // the file has the layer of signs
  int substitutes;   // characters code page 852 lacks
};

void PrintTo(const TCzechFile& f, std::ostream* os) { *os << f.file; }

class ImportCzechTest : public ImportTest, public ::testing::WithParamInterface<TCzechFile> {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    ASSERT_EQ(plat::OemCodePage(), 852);
    DwgImportFile(std::string(AD_TEST_DATA_DIR) + "/" + GetParam().file, false);
    ASSERT_FALSE(DwgImportLastStats().stopped);
  }
  std::vector<std::string> TextsOn(const std::string& layer) {
    std::vector<std::string> out;
    for (const TEntRec& e : Entities(LayerNamed(layer)))
      if (e.kind == VXEntTxt) out.push_back(StrStd(e.text.txt));
    return out;
  }
};

TEST_P(ImportCzechTest, TextsAndLayerNamesAreTheDrawingsCodePage) {
  const TCzechFile& f = GetParam();
  ASSERT_FALSE(IsNil(LayerNamed(kWalls))) << "no layer \"Obvodové zdi\"";
  const std::vector<std::string> t = TextsOn(kWalls);
  std::vector<std::string> want = {kCzech};
  if (f.mtext) {
    // The plain MTEXT; the coded one as its pieces: the codes take no text,
    // the group's colour ends with it, the paragraph is a blank, the stacked
    // fraction stands on the line.
    want.push_back(kCzech);
    want.push_back("P\xFD\xA1li\xE7");
    want.push_back("\xA7lu\x9Cou\x9Fk\xEC");
    want.push_back("k\x85\xE5 \xA3p\xD8l \xD4\xA0" "belsk\x82 \xA2" "dy 1/2");
  }
  EXPECT_EQ(t, want);
  std::vector<TEntRec> texts, inserts;
  for (const TEntRec& e : Entities(LayerNamed(kWalls))) (e.kind == VXEntTxt ? texts : inserts).push_back(e);
  if (f.mtext) {
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[3].color, 1);  // "žluťoučký" in its red group
    EXPECT_EQ(texts[4].color, texts[2].color);
  }
  // The block "Dveře" is one symbol of that name, its circle about its base.
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0].kind, VXEntSym);
  EXPECT_EQ(StrStd(inserts[0].sym.symname), kDoor);
  bool defined = false;
  for (const TSymRec& sym : Symbols())
    if (StrStd(sym.name) == kDoor) {
      defined = true;
      const std::vector<TEntRec> body = Body(sym);
      ASSERT_EQ(body.size(), 1u);
      EXPECT_EQ(body[0].kind, VXEntCrc);
      ExpectNear(body[0].arc.Center, 0, 0, 0, "circle about the base point");
    }
  EXPECT_TRUE(defined);
  if (f.signs) {
    // The diameter, plus-minus and degree signs in the drawing's codes; the
    // euro, which code page 852 lacks, as "?" (counted once in the layer's
    // name, used by the table and the text).
    EXPECT_EQ(TextsOn("Znaky ?"), std::vector<std::string>{"\xB0 50 \x80" "2 20 \xF8" "C 5 ?"});
  }
  EXPECT_EQ(DwgImportLastStats().substitutes, f.substitutes);
  // The closing line names the count of characters the drawing lacks.
  const std::string info = ShellInfo();
  if (f.substitutes) {
    ASSERT_FALSE(info.empty());
    EXPECT_NE(info, "ready");
    EXPECT_EQ(info.back(), char('0' + f.substitutes)) << info;
  } else {
    // The ready text with the count read, and nothing said of characters.
    EXPECT_EQ(info.rfind("ready: read ", 0), 0u) << info;
    EXPECT_EQ(info.find(';'), std::string::npos) << info;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCoding, ImportCzechTest,
                         ::testing::Values(TCzechFile{"czech_r12.dxf", false, false, 0},
                                           TCzechFile{"czech_r2000.dxf", true, false, 0},
                                           TCzechFile{"czech_r2007.dxf", true, true, 2},
                                           TCzechFile{"czech_r2018.dxf", true, true, 2}),
                         [](const ::testing::TestParamInfo<TCzechFile>& i) {
                           std::string n = i.param.file;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
