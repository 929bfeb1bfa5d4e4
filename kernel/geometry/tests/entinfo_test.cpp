// Tests of an entity's info-panel texts: the pen line and the measures of
// each kind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/geometry/entinfo.h"
#include "testing/msgfile.h"
#include "testing/tempdir.h"

namespace {

class EntInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    KernelGlobals->UnitFormat = 5;  // millimetres
    // The labels stand in for the real message texts so that a search shows which message was
    // used. "L=", "P=" and "S=" are also the tails of "AL=", "SP=" and "TS=", so finding the short
    // one does not rule out the long one.
    ASSERT_TRUE(LoadTestMessages(std::filesystem::path(dir_.path()) / "info.msg",
                                 {{902, "C="}, {903, "T="}, {963, "W="}, {904, "B="}, {905, "H="},
                                  {1480, "B3="}, {1481, "H3="}, {2920, "L="}, {2921, "R="},
                                  {2922, "A0="}, {2923, "A1="}, {2924, "A="}, {2925, "N="},
                                  {2926, "P="}, {2927, "S="}, {2928, "AL="}, {2930, "TS="},
                                  {2940, "F="}, {2941, "SP="}, {2942, "SYM="}, {6171, "deg"}},
                                 7000));
  }
  void TearDown() override { KernelGlobalsFree(); }

  // Runs the one-line text with the given request bits; 0 asks for no pen values and leaves just
  // the measures of the kind.
  static std::string Line(const TEntRec& e, uint8_t what, bool mode3 = false) {
    Str255 s;
    EntInfoLine(e, what, mode3, s, 255);
    return StrStd(s);
  }
  static std::string Detail(const TEntRec& e) {
    Str255 s;
    EntInfoDetailText(e, s, 255);
    return StrStd(s);
  }
  TestTempDir dir_;
};

// Coordinates are in drawing units, and the pen fields stay zero until a test sets them.
TEntRec Line3(float x1, float y1, float x2, float y2) {
  TEntRec e{};
  e.kind = VXEntLin;
  e.lin.pt1 = {x1, y1, 0};
  e.lin.pt2 = {x2, y2, 0};
  return e;
}

TEST_F(EntInfoTest, PenValuesFollowTheRequestAndTheKindPartEnds) {
  TEntRec e = Line3(0, 0, 32, 0);
  e.color = 5;
  e.width = 2;
  // The expected length is taken from the line without pen values: substr(2) drops its "L=", which
  // the literal puts back after two blanks. The test thus holds without knowing how the length is
  // formatted.
  EXPECT_EQ(Line(e, kInfoColour), "C=5  L=" + Line(e, 0).substr(2));
  std::string all = Line(e, kInfoColour | kInfoWeight);
  EXPECT_NE(all.find("C=5"), std::string::npos);
  EXPECT_NE(all.find("W=2"), std::string::npos);
  EXPECT_LT(all.find("W=2"), all.find("L="));
  // rfind with position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(Line(e, 0).rfind("L=", 0), 0u);
}

TEST_F(EntInfoTest, BaseAndHeightLabelsDependOnTheMode) {
  TEntRec e{};
  e.kind = VXEntCrc;
  e.arc.Radius = 64;
  e.arc.base = 10;
  e.arc.hite = 20;
  std::string plain = Line(e, kInfoBaseHite);
  std::string m3 = Line(e, kInfoBaseHite, true);
  EXPECT_NE(plain.find("B="), std::string::npos);
  EXPECT_NE(plain.find("H="), std::string::npos);
  // Neither "B=" nor "H=" occurs inside "B3=" or "H3=", so the two label pairs cannot be mistaken
  // for each other.
  EXPECT_NE(m3.find("B3="), std::string::npos);
  EXPECT_NE(m3.find("H3="), std::string::npos);
  EXPECT_NE(plain.find("R="), std::string::npos);
}

TEST_F(EntInfoTest, TextsShowFontHeightAndSpacingOnly) {
  TEntRec e{};
  e.kind = VXEntTxt;
  // A colour is set and asked for, so its absence below comes from the kind and not from an empty
  // value.
  e.color = 7;
  e.text.txtsiz = 32;
  e.text.aspect = 1.5f;
  StrFromView(e.text.font, 8, "ROMAN");
  std::string s = Line(e, kInfoColour | kInfoWeight);
  EXPECT_EQ(s.find("C="), std::string::npos);
  EXPECT_EQ(s.rfind("F=ROMAN", 0), 0u);
  EXPECT_NE(s.find("TS="), std::string::npos);
  EXPECT_NE(s.find("SP=1.5"), std::string::npos);
}

TEST_F(EntInfoTest, TheLineIsCutAtEightyCharacters) {
  TEntRec e{};
  e.kind = VXEntSym;
  // The name takes 63 characters, which leaves 17 of the 80 for its label and all the requested
  // pen values, so the line has to be cut.
  std::string name(63, 'S');
  StrFromView(e.sym.symname, 63, name);
  e.color = 1234;
  std::string s = Line(e, kInfoColour | kInfoLineType | kInfoWeight | kInfoBaseHite);
  EXPECT_EQ(s.size(), size_t(kInfoLineMax));
}

TEST_F(EntInfoTest, DetailsByKind) {
  struct Case {
    const char* what;
    TEntRec e;
    std::vector<std::string> has;
  };
  TEntRec arc{};
  arc.kind = VXEntArc;
  arc.arc.Radius = 32;
  arc.arc.Startang = 0;
  // A quarter turn in radians, shown in degrees as 90.0.
  arc.arc.Endang = float(3.14159265358979323846 / 2);
  TEntRec circle{};
  circle.kind = VXEntCrc;
  circle.arc.Radius = 10;
  TEntRec poly{};
  poly.kind = VXEntPly;
  poly.ply.npnts = 4;
  // The first corner is the zero point left by the empty initialiser; together the four make a
  // square of side 100.
  poly.ply.poly[1] = {100, 0, 0};
  poly.ply.poly[2] = {100, 100, 0};
  poly.ply.poly[3] = {0, 100, 0};
  const Case cases[] = {
      {"line", Line3(0, 0, 0, 32), {"L=", "A=90.0deg"}},
      {"arc", arc, {"R=", "A0=0.0deg", "A1=90.0deg", "AL="}},
      {"circle", circle, {"R=", "P=", "S="}},
      {"polygon", poly, {"N=4", "S="}},
  };
  for (const Case& c : cases) {
    std::string s = Detail(c.e);
    // Each label is searched for on its own, so neither the order nor additional parts are
    // checked.
    for (const std::string& h : c.has) EXPECT_NE(s.find(h), std::string::npos) << c.what << ": " << s;
  }
  TEntRec none{};
  // A kind without measures must give an empty text, not a label with nothing after it.
  none.kind = VXEntWallJunc;
  EXPECT_EQ(Detail(none), "");
}

}  // namespace
