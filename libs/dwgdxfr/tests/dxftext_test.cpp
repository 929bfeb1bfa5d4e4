// The text path of the DXF reader: a file's coding from its header, its
// values into the drawing's code page (852) with their escapes, what is
// counted as lost, and the items of MTEXT values.
#include "libs/dwgdxfr/dxftext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dwgdxf::TMtextItem;

TEST(DxfTextCodingTest, TheHeaderNamesTheCoding) {
  EXPECT_EQ(dwgdxf::DxfCodePageNumber("ANSI_1250"), 1250);
  EXPECT_EQ(dwgdxf::DxfCodePageNumber("dos852"), 852);
  EXPECT_EQ(dwgdxf::DxfCodePageNumber("ANSI_936"), 936);
  EXPECT_EQ(dwgdxf::DxfCodePageNumber("UTF8"), 0);
  EXPECT_EQ(dwgdxf::DxfCodePageNumber(""), 0);

  struct Case {
    const char* ver;
    const char* page;
    int codePage;
    bool utf8, declared;
  } cases[] = {
      {"AC1009", "ANSI_1250", 1250, false, true},
      {"AC1015", "ANSI_1252", 1252, false, true},
      {"AC1021", "ANSI_1252", 1252, true, true},   // UTF-8 whatever the page says
      {"AC1032", "", 1250, true, true},
      {"AC1015", "ANSI_936", 0, false, true},       // a page without a table here
      {"", "", 1250, false, false},                 // the station's page
  };
  for (const Case& c : cases) {
    const dwgdxf::TFileCoding f = dwgdxf::FileCoding(c.ver, c.page, 1250);
    EXPECT_EQ(f.codePage, c.codePage) << c.ver << " " << c.page;
    EXPECT_EQ(f.utf8, c.utf8) << c.ver << " " << c.page;
    EXPECT_EQ(f.declared, c.declared) << c.ver << " " << c.page;
  }
}

TEST(DxfTextCodingTest, ValuesComeInTheDrawingsCodePage) {
  const dwgdxf::TFileCoding cp1250{1250, false, true}, cp1252{1252, false, true}, utf8{1252, true, true},
      unknown{0, false, true}, undeclared{1250, false, false};
  // "Příliš žluťoučký" in code page 852.
  const std::string czech = "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC";
  struct Case {
    const char* what;
    std::string in;
    dwgdxf::TFileCoding coding;
    bool mtext;
    std::string out;
    int lost;
  } cases[] = {
      {"code page 1250", "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD", cp1250, false, czech, 0},
      {"escapes in 1252", "P\\U+0159\xEDli\x9A \x9Elu\\U+0165ou\\U+010dk\xFD", cp1252, false, czech, 0},
      {"UTF-8", "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD", utf8, false, czech, 0},
      {"UTF-8 undeclared", "P\xC5\x99\xC3\xADli\xC5\xA1", undeclared, false, "P\xFD\xA1li\xE7", 0},
      {"escape in MTEXT", "k\\U+016F\\U+0148\\P", cp1252, true, "k\x85\xE5\\P", 0},
      {"escaped backslash in MTEXT", "\\\\U+0159", cp1252, true, "\\\\U+0159", 0},
      {"not an escape", "\\U+01x9 \\U+", cp1252, false, "\\U+01x9 \\U+", 0},
      {"signs", "\xE2\x8C\x80" "5 \xC2\xB1" "1 \xC2\xB0", utf8, false, "\xB0" "5 \x80" "1 \xF8", 0},
      {"euro lacking", "5 \xE2\x82\xAC", utf8, false, "5 ?", 1},
      {"a letter 852 has and 1250 too", "\xC5\x91", utf8, false, "\x8B", 0},  // "ő"
      {"beyond the first plane", "\\U+D83D\\U+DE00!", cp1252, false, "?!", 1},
      {"double-byte page", "\\M+1829F.", cp1252, false, "?.", 1},
      {"bad UTF-8", "a\xFF" "b", utf8, false, "a?b", 1},
      {"page without a table", "a\xE8", unknown, false, "a?", 1},
  };
  for (const Case& c : cases) {
    int lost = 0;
    EXPECT_EQ(dwgdxf::FileTextToDrawing(c.in, c.coding, c.mtext, 852, &lost), c.out) << c.what;
    EXPECT_EQ(lost, c.lost) << c.what;
  }
  // A letter 852 lacks ("ā") takes its best fit and is counted.
  int lost = 0;
  EXPECT_EQ(dwgdxf::Utf8ToDrawingText("\xC4\x81", 852, &lost), "a");
  EXPECT_EQ(lost, 1);
}

std::string Show(const std::vector<TMtextItem>& items) {
  std::string s;
  for (const TMtextItem& i : items) {
    switch (i.kind) {
      case TMtextItem::kText: s += "[" + std::string(i.text) + "]"; break;
      case TMtextItem::kParagraph: s += "P"; break;
      case TMtextItem::kHardSpace: s += "~"; break;
      case TMtextItem::kGroupOpen: s += "{"; break;
      case TMtextItem::kGroupClose: s += "}"; break;
      case TMtextItem::kCode: s += std::string("<") + i.code + std::string(i.text) + ">"; break;
    }
  }
  return s;
}

TEST(DxfTextCodingTest, MtextCodesTakeNoTextOfTheirNeighbours) {
  struct Case {
    const char* in;
    const char* items;
  } cases[] = {
      {"one\\Ptwo\\~three", "[one]P[two]~[three]"},
      {"{\\C1;red} rest", "{<C1>[red]}[ rest]"},
      // Codes without a parameter end at their letter, not at the next ';'.
      {"\\LPrvn\xA1\\l a; dal\xE7\xA1", "<L>[Prvn\xA1]<l>[ a; dal\xE7\xA1]"},
      {"\\Farial.ttf|b1;x\\H2x;y", "<Farial.ttf|b1>[x]<H2x>[y]"},
      {"\\S1^2;\\S3\\;4;", "<S1^2><S3\\;4>"},
      {"a\\\\b\\{c\\}", "[a][\\][b][{][c][}]"},
      // Not a code: the backslash and its letter stay text; so does a last
      // backslash, and a parameter without its ';' takes the rest.
      {"\\U+zz \\j", "[\\U+zz \\j]"},
      {"end\\", "[end\\]"},
      {"x\\W0.8", "[x]<W0.8>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(dwgdxf::MtextScan(c.in)), c.items) << c.in;
}

}  // namespace
