// Checks and repairs of record fields, with their log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"
#include "tools/drawcopy/engine/repair.h"
#include "tools/drawcopy/tests/testsupport.h"
#include "testing/tempdir.h"

namespace fs = std::filesystem;
using namespace drawcopy;

namespace {

const MessageTable& Table() { return Messages(); }

// A log in a temporary file, read back as text.
struct LogFixture : ::testing::Test {
  // The order of the members matters, since they are built in declaration order: path is taken
  // from own, and fix is built on log, so neither of these may move below its user.
  TestTempDir own{"drawcopy_repair"};
  fs::path path = fs::path(own.path()) / "repair.err";
  CopyLog log{Table(), nullptr};
  Repair fix{log, Limits::Default()};
  void SetUp() override {
    // A log continues an existing file of the same name, so a leftover file would put foreign
    // lines in front of the ones a test compares.
    fs::remove(path);
    log.Start(path.string(), 9);
  }
  void TearDown() override { fs::remove(path); }
  // Closes the log before reading the file, so a test calls it once, after its last repair, and
  // keeps the returned string if it needs several searches.
  std::string Text() {
    log.Close();
    return ReadText(path);
  }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(Limits, DefaultsAsBitPatterns) {
  Limits l = Limits::Default();
  // This comparison allows 4 units in the last place, and near 5.0e11 one such unit is 32768. The
  // angle limit is two full turns, 4π.
  EXPECT_FLOAT_EQ(l.maxFloat, 503937007616.0f);
  EXPECT_EQ(l.replacement, 1.0f);
  EXPECT_FLOAT_EQ(l.maxAngle, 12.56637f);
}

using RepairTest = LogFixture;

// Floats and angles follow different rules for the same bad input. As a float, 1e12 exceeds
// maxFloat and becomes the replacement 1 with its sign kept, while NaN and both infinities become
// plus 1. As an angle, NaN becomes 0, and 20 loses three full turns: 20 - 18.849556 = 1.150444. An
// angle as large as 2e5 is not reduced but set to 0. Values of 1e-13 drop to 0 in both.
TEST_F(RepairTest, FloatsAndAngles) {
  struct Case {
    float in, out;
    bool angle;
  } cases[] = {
      {1.0e12f, 1.0f, false},  {-1.0e12f, -1.0f, false}, {1.0e-13f, 0.0f, false}, {kNaN, 1.0f, false},
      {kInf, 1.0f, false},     {-kInf, 1.0f, false},     {5.0f, 5.0f, false},     {0.0f, 0.0f, false},
      {20.0f, 1.150444f, true}, {-20.0f, -1.150444f, true}, {2.0e5f, 0.0f, true}, {-2.0e5f, 0.0f, true},
      {kNaN, 0.0f, true},      {1.0e-13f, 0.0f, true},   {3.0f, 3.0f, true},
  };
  for (const Case& c : cases) {
    float v = c.in;
    if (c.angle)
      fix.FixAngle(88, 0, v, kClassEntity);
    else
      fix.FixFloat(88, 0, v, kClassEntity);
    EXPECT_NEAR(v, c.out, 1e-5) << c.in << (c.angle ? " angle" : "");
    EXPECT_TRUE(std::isfinite(v));
  }
}

// Integers move to the nearer bound: 7 in 0..4 gives 4, 0 in 1..205 gives 1, -5 in 0..2 gives 0. A
// flag holding 3 becomes 0, not 1.
TEST_F(RepairTest, IntegersFlagsAndTheirLines) {
  int32_t i = 7;
  fix.FixInt(269, i, 0, 4, kClassEntity);
  EXPECT_EQ(i, 4);
  i = 0;
  fix.FixInt(267, i, 1, 205, kClassEntity);
  EXPECT_EQ(i, 1);
  int16_t s = -5;
  fix.FixShort(287, s, 0, 2, kClassSettings);
  EXPECT_EQ(s, 0);
  uint8_t b = 3;
  fix.FixBool(234, 0, b, kClassView);
  EXPECT_EQ(b, 0);
  float f = 1.0e12f;
  fix.FixFloat(81, 0, f, kClassEntity);
  // The whole text is compared, so order and count of lines matter too. The first argument of each
  // call selects the name in brackets, the class selects the prefix, and the number printed is the
  // value before the repair. The view line has an extra pair of brackets, empty here because no
  // view name was set.
  EXPECT_EQ(Text(),
            "Chyba elementu      : (značka: typ) 7 Celé číslo neplatné (opraveno)\n"
            "Chyba elementu      : (Typ čáry) 0 Celé číslo neplatné (opraveno)\n"
            "Chyba VXP hlavičky  : (Proměnné výkresu 1 (STRTYPE)) -5 Celé číslo neplatné (opraveno)\n"
            "Chyba pohledu       : () / (Ořez zapnut/-) 3 Logická hodnota neplatná\n"
            "Chyba elementu      : (kružnice: poloměr/-) 1e+12 Reálné číslo neplatné (opraveno)\n");
}

TEST_F(RepairTest, LevelThreeWritesIntegersButNotFloats) {
  // Starting again replaces the level 9 set in SetUp. Start alone does not open the file; the
  // first line actually written does, which is why Opened() can tell whether a repair was logged.
  log.Start(path.string(), 3);
  float f = 1.0e12f;
  fix.FixFloat(81, 0, f, kClassEntity);
  EXPECT_FALSE(log.Opened());
  int32_t i = 9;
  fix.FixInt(269, i, 0, 4, kClassEntity);
  EXPECT_TRUE(log.Opened());
}

TEST_F(RepairTest, NamesUpperCasedAndCharactersReplaced) {
  // The letter 0x81 must turn into its OEM capital 0x9A, so upper-casing has to cover the code
  // page and not just ASCII.
  char sym[64] = "dve\x81" "ka";
  fix.FixName(533, sym, sizeof sym, kClassEntity);
  EXPECT_STREQ(sym, "DVE\x9A" "KA");
  // A layer name fills its 8 bytes with trailing spaces and has no terminator, so it is compared
  // by length and never as a C string. The log line shows it without the padding.
  char lyr[8] = {'S', 'T', '\x07', 'N', 'A', ' ', ' ', ' '};
  fix.FixNameChars(538, lyr, sizeof lyr, kClassLayer);
  EXPECT_EQ(std::string(lyr, 8), "ST_NA   ");
  // Set after the repair, so the line already logged still has empty brackets.
  log.layerName = "ST_NA";
  EXPECT_EQ(Text(),
            "Chyba elementu      : Jméno odkazu na symbol upraveno (velká/malá písmena)\n"
            "Chyba fólie         : () / Jméno fólie obsahuje neplatné znaky (změněno na 'ST_NA')\n");
}

// Layer and view names keep the letters of the drawing's code page (the
// program stores them in OEM 852): only control bytes become '_'.
TEST_F(RepairTest, NamesKeepTheDrawingsCzechLetters) {
  log.Start(path.string(), 9);
  const struct {
    std::string name, kept;
  } cases[] = {
      {plat::Utf8ToOem("Popis čá"), plat::Utf8ToOem("Popis čá")},
      {plat::Utf8ToOem("ŘEZ Ůň"), plat::Utf8ToOem("ŘEZ Ůň")},
      {plat::Utf8ToOem("Příliš"), plat::Utf8ToOem("Příliš")},
      {std::string("A\x7F" "B\x1F", 4), "A_B_"},
  };
  for (const auto& c : cases) {
    char lyr[8];
    std::memset(lyr, ' ', sizeof lyr);
    // In the OEM code page each of these letters takes one byte, so "Popis čá" fills the field
    // exactly. In UTF-8 it would be 10 bytes and be cut off.
    std::memcpy(lyr, c.name.data(), std::min(c.name.size(), sizeof lyr));
    std::string want = c.kept;
    want.resize(8, ' ');
    fix.FixNameChars(538, lyr, sizeof lyr, kClassLayer);
    EXPECT_EQ(std::string(lyr, 8), want) << plat::OemToUtf8(c.name);
  }
  // Four names were checked but one line is expected: a name that needs no change is not logged.
  EXPECT_EQ(Text(), "Chyba fólie         : () / Jméno fólie obsahuje neplatné znaky (změněno na 'A_B_')\n");
}

TEST_F(RepairTest, NameChangeLoggedOnlyFromLevelSeven) {
  log.Start(path.string(), 6);
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape. The name must still be changed at level 6; the level governs the log line, not the
  // repair.
  char sym[64] = "\x84" "b";
  fix.FixName(534, sym, sizeof sym, kClassSymbol);
  EXPECT_STREQ(sym, "\x8E" "B");
  EXPECT_FALSE(log.Opened());
}

TEST_F(RepairTest, PolylineVertex) {
  VXPolyvertRec v{};
  v.kind = 1;
  // The bulge is repaired before the kind is judged. 1e-13 becomes 0, and an arc vertex (kind 1)
  // without a bulge is then straightened to kind 0, which gives two log lines for this one value.
  v.bulge = 1e-13f;
  v.point = {kNaN, 2, 3};
  fix.FixPolyvert(515, v);
  EXPECT_EQ(v.kind, 0);
  EXPECT_EQ(v.bulge, 0.0f);
  EXPECT_EQ(v.point.x, 1.0f);
  VXPolyvertRec w{};
  // A kind that is unknown altogether also ends as 0, but is reported as an invalid shape and not
  // as a bad bulge.
  w.kind = 5;
  fix.FixPolyvert(515, w);
  EXPECT_EQ(w.kind, 0);
  EXPECT_EQ(Text(),
            "Chyba elementu      : (vrchol lomené čáry: bod/Hodnota X) nan Reálné číslo neplatné (opraveno)\n"
            "Chyba elementu      : (vrchol lomené čáry: hodnota oblouku/lomená čára: vrchol) 1e-13 Reálné číslo nepřesné (opraveno)\n"
            "Chyba elementu      : lomená čára: vrchol : neplatná hodnota oblouku (narovnáno)\n"
            "Chyba elementu      : lomená čára: vrchol : neplatný tvar (  5) v lomené čáře\n");
}

// One bad field per kind, and the value it must hold after the repair.
TEST_F(RepairTest, EntityFieldsPerKind) {
  // Rows that damage a count also damage the last element the repaired count still covers: 40
  // dimension points are cut to 9 and index 8 must be repaired, 99 polyline points are cut to 36
  // and index 35 must be. The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    int kind;
    void (*damage)(VXEntRec&);
    bool (*repaired)(const VXEntRec&);
  } cases[] = {
      {1, [](VXEntRec& e) { e.lin.pt2.y = kNaN; }, [](const VXEntRec& e) { return e.lin.pt2.y == 1.0f; }},
      {2, [](VXEntRec& e) { e.crc.Radius = 1e13f; }, [](const VXEntRec& e) { return e.crc.Radius == 1.0f; }},
      {4, [](VXEntRec& e) { e.arc.Endang = 20.0f; }, [](const VXEntRec& e) { return std::fabs(e.arc.Endang - 1.150444f) < 1e-5; }},
      {5, [](VXEntRec& e) { e.mrk.mrktyp = 7; }, [](const VXEntRec& e) { return e.mrk.mrktyp == 4; }},
      {7, [](VXEntRec& e) { e.txt.ang = kNaN; }, [](const VXEntRec& e) { return e.txt.ang == 0.0f; }},
      {10, [](VXEntRec& e) { e.dim.dmlpts = 40; e.dim.dmldrpt[8].x = kInf; },
       [](const VXEntRec& e) { return e.dim.dmlpts == 9 && e.dim.dmldrpt[8].x == 1.0f; }},
      {11, [](VXEntRec& e) { e.sym.modmat.m[5] = -1e20f; }, [](const VXEntRec& e) { return e.sym.modmat.m[5] == -1.0f; }},
      {14, [](VXEntRec& e) { e.ply.npnts = 99; e.ply.poly[35].z = kNaN; },
       [](const VXEntRec& e) { return e.ply.npnts == 36 && e.ply.poly[35].z == 1.0f; }},
      {16, [](VXEntRec& e) { e.cyl.division = 1; }, [](const VXEntRec& e) { return e.cyl.division == 3; }},
      {18, [](VXEntRec& e) { e.cnt.cnpnt = -4; }, [](const VXEntRec& e) { return e.cnt.cnpnt == 0; }},
      {21, [](VXEntRec& e) { e.srf.bez[15].x = kNaN; }, [](const VXEntRec& e) { return e.srf.bez[15].x == 1.0f; }},
      {26, [](VXEntRec& e) { e.rev.typ = 9; }, [](const VXEntRec& e) { return e.rev.typ == 0; }},
      {32, [](VXEntRec& e) { e.wall.Bound.IsArc = 4; e.wall.Bound.Hite = kNaN; },
       [](const VXEntRec& e) { return e.wall.Bound.IsArc == 0 && e.wall.Bound.Hite == 1.0f; }},
      {35, [](VXEntRec& e) { e.wdim.UnusedManData = kNaN; }, [](const VXEntRec& e) { return e.wdim.UnusedManData == 1.0f; }},
      {36, [](VXEntRec& e) { e.roof.plane4 = 1e-20f; }, [](const VXEntRec& e) { return e.roof.plane4 == 0.0f; }},
  };
  for (const Case& c : cases) {
    VXEntRec e;
    std::memset(&e, 0, sizeof e);
    // The kind decides which member of the record is checked, so it must match the member the row
    // damages. Color and line type get 1 to keep them from adding damage of their own.
    e.kind = c.kind;
    e.color = 1;
    e.linetype = 1;
    c.damage(e);
    EXPECT_TRUE(fix.Entity(e)) << c.kind;
    EXPECT_TRUE(c.repaired(e)) << c.kind;
  }
  std::string text = Text();
  // Searched for piece by piece, because the log holds the lines of all the rows together.
  EXPECT_NE(text.find("(kóta zdi: manData/-) nan Reálné číslo neplatné"), std::string::npos);
  EXPECT_NE(text.find("(Spojení střech: definice roviny/Koeficient D) 1e-20 Reálné číslo nepřesné"), std::string::npos);
  EXPECT_NE(text.find("9 rotační těleso: tvar"), std::string::npos);
}

TEST_F(RepairTest, CurveWithTooManyControlPointsIsDamaged) {
  for (int kind : {3, 9}) {
    VXEntRec e;
    std::memset(&e, 0, sizeof e);
    e.kind = kind;
    e.color = 1;
    e.linetype = 1;
    // Unlike the dimension and polyline counts, this one is not cut down: with 21 control points
    // Entity returns false and the record counts as damaged. 20 is the largest count accepted, so
    // index 19 is the last point that can need repair.
    e.bez.num = 21;
    EXPECT_FALSE(fix.Entity(e));
    e.bez.num = 20;
    e.bez.control[19].x = kNaN;
    EXPECT_TRUE(fix.Entity(e));
    EXPECT_EQ(e.bez.control[19].x, 1.0f);
  }
  EXPECT_NE(Text().find("(Bézier, B-spline: řídicí bod) 21 Řetězec prvků je poškozen"), std::string::npos);
}

TEST_F(RepairTest, LayerViewAndSymbolRecords) {
  VXLyrRec l;
  std::memset(&l, 0, sizeof l);
  std::memcpy(l.name, "A       ", 8);
  l.color = 0;
  // The second argument of Layer decides whether this count is limited: with 500 the value 50 is
  // cut to 36, with 600 it stays 50.
  l.lyrCount = 50;
  fix.Layer(l, 500);
  EXPECT_EQ(l.color, 1);
  EXPECT_EQ(l.lyrCount, 36);
  l.lyrCount = 50;
  fix.Layer(l, 600);
  EXPECT_EQ(l.lyrCount, 50);

  VXViewRec v;
  std::memset(&v, 0, sizeof v);
  std::strcpy(v.name, "P\x01");
  v.viewValue = 30;
  v.zoom = kNaN;
  fix.View(v);
  EXPECT_STREQ(v.name, "P_");
  EXPECT_EQ(v.viewValue, 18);
  EXPECT_EQ(v.zoom, 1.0f);

  VXSymRec s;
  std::memset(&s, 0, sizeof s);
  // SymbolDef upper-cases the name as FixName does, whereas View above only replaces the control
  // byte.
  std::strcpy(s.name, "okno");
  s.max[2] = kInf;
  fix.SymbolDef(s);
  EXPECT_STREQ(s.name, "OKNO");
  EXPECT_EQ(s.max[2], 1.0f);
}

TEST(KindText, NamesOfKinds) {
  EXPECT_STREQ(KindText(1), "VXEntLin");
  // A number inside the range that has no name of its own yields a text with the number; outside
  // 37 at the top, or below zero, the text is fixed.
  EXPECT_STREQ(KindText(12), "-- 12 --");
  EXPECT_STREQ(KindText(37), "VXEntDimLink");
  EXPECT_STREQ(KindText(38), "<Illegal>");
  EXPECT_STREQ(KindText(-1), "<Illegal>");
}

// The settings blocks are checked by field name: bad values are repaired in
// place, good ones and the fields the tables do not name stay as they are.
TEST_F(RepairTest, SettingsBlocksByFieldName) {
  // Finds a field's offset in the record by adding up the runs before it. Pad runs are skipped
  // because the record form leaves them out. An unknown name fails the test and returns 0, which
  // keeps the following writes inside the block.
  auto at = [](const char* name) {
    int off = 0;
    for (int i = 0; i < kSettingsBlock1.count; ++i) {
      const TFieldRun& r = kSettingsBlock1.runs[i];
      if (r.name && std::strcmp(r.name, name) == 0) return off;
      if (r.type != TFieldType::Pad) off += RunBytes(r);
    }
    ADD_FAILURE() << name;
    return 0;
  };
  VXVoxtVar1 v1;
  VXVoxtVar2 v2;
  std::memset(v1.bytes, 0, sizeof v1.bytes);
  std::memset(v2.bytes, 0, sizeof v2.bytes);
  // SettingByName gives an offset in the file form, which counts the pad bytes, so it must be
  // converted before it can index the record's bytes.
  const int viewMode = FileToRecordOffset(kSettingsBlock2, SettingByName("VIEWMODE")->at);
  PutLeI16(v2.bytes + viewMode, 9);
  PutLeF32(v1.bytes + at("dmarrsz"), kNaN);
  PutLeF32(v1.bytes + at("dmangl"), 20.0f);
  PutLeF32(v1.bytes + at("topHeight"), 1.0e12f);
  PutLeI16(v1.bytes + at("dmtic"), 7);
  PutLeI16(v1.bytes + at("txtclr"), -3);
  PutLeI16(v1.bytes + at("dmtxtwt"), 512);
  PutLeF32(v1.bytes + at("dmexo1"), 12.5f);
  // A field outside the checked ones keeps even a wild value.
  PutLeI16(v1.bytes + at("pickAperture"), -7);

  fix.Settings(v1, v2);
  EXPECT_EQ(GetLeF32(v1.bytes + at("dmarrsz")), 1.0f);
  EXPECT_NEAR(GetLeF32(v1.bytes + at("dmangl")), 1.150444f, 1e-5);
  EXPECT_EQ(GetLeF32(v1.bytes + at("topHeight")), 1.0f);
  EXPECT_EQ(GetLeI16(v1.bytes + at("dmtic")), 2);
  EXPECT_EQ(GetLeI16(v1.bytes + at("txtclr")), 0);
  EXPECT_EQ(GetLeI16(v1.bytes + at("dmtxtwt")), 512);
  EXPECT_EQ(GetLeF32(v1.bytes + at("dmexo1")), 12.5f);
  EXPECT_EQ(GetLeI16(v1.bytes + at("pickAperture")), -7);
  EXPECT_EQ(GetLeI16(v2.bytes + viewMode), 8);

  const std::string text = Text();
  // The log uses other names than the record fields: dmarrsz is reported as DIMASZ and topHeight
  // as HITEZ.
  for (const char* label : {"Proměnné výkresu 1 (DIMASZ)", "Proměnné výkresu 1 (DIMANGL)",
                            "Proměnné výkresu 1 (HITEZ)", "Proměnné výkresu 1 (DIMTIC)",
                            "Proměnné výkresu 1 (DIMTXTCLR)", "Proměnné výkresu 2 (VIEWMODE)"})
    EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
  EXPECT_EQ(text.find("DMTXTWT"), std::string::npos) << text;
  // Neither field was damaged: the first holds 12.5 and the second is still zero, so neither may
  // be mentioned.
  EXPECT_EQ(text.find("DIMEXO1"), std::string::npos) << text;
  EXPECT_EQ(text.find("DIMEXO2"), std::string::npos) << text;
}
