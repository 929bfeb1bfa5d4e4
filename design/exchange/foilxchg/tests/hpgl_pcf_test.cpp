// HPGL reading and writing, PCF element files both ways.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "design/exchange/foilxchg/tests/recorder.h"

using fxtest::Log;
using fxtest::Messages;

namespace {

// Feeds HPGL and PCF files to their readers and compares what arrives at the recording callbacks,
// then writes files from the layer list and checks their text or reads them back. The fixture
// installs a fresh callback table and an empty layer list, which both formats share. Installing
// again within a test clears the log, so a test with several inputs does so between them when it
// counts from zero. Expected values rest on two scales: 400 HPGL plotter units to one drawing
// unit, and a factor of 100 on exported PCF coordinates.
struct HpglTest : ::testing::Test {
  void SetUp() override {
    fxtest::Install();
    ruxo2_free_list(nullptr);
  }
  void TearDown() override {
    import_get_ifl(nullptr, 1);
    ruxo2_free_list(nullptr);
  }
  // Overwrites the same file on each call and leaves the log alone, so records of successive reads
  // add up unless the table is installed anew.
  static int32_t Read(const std::string& text) {
    const std::string p = fxtest::WriteTemp("t.plt", text);
    return hpgl_interpreter(p.c_str(), "");
  }
};

TEST_F(HpglTest, CommandsTable) {
  struct Case {
    const char* file;
    std::vector<std::vector<double>> lines;
  };
  // Coordinates are divided by 400. After PR they count from the pen: from (1, 0), PD400,0 leads
  // to (2, 0). A PD without coordinates draws nothing, and lower case commands work too.
  const Case cases[] = {
      {"IN;PU0,0;PD400,0,400,400;", {{0, 0, 1, 0}, {1, 0, 1, 1}}},
      {"PA400,0;", {{0, 0, 1, 0}}},  // no IN: the pen is down from the start
      {"IN;PU400,0;PR;PD400,0;", {{1, 0, 2, 0}}},
      {"IN;PA;PU400,400;PD;", {}},
      {"in;pu0,0;pd400,400;", {{0, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    fxtest::Install();
    EXPECT_EQ(Read(c.file), 0) << c.file;
    std::vector<std::vector<double>> got;
    for (const auto& s : Log())
      if (s.kind == 'L') got.push_back(s.v);
    EXPECT_EQ(got, c.lines) << c.file;
  }
}

TEST_F(HpglTest, PenLineTypeLabelsAndArcs) {
  Read("IN;LT;SP;LT2;PU0,0;PD400,0;");
  ASSERT_EQ(Log().size(), 1u);
  // The line type arrives one higher than written, LT2 as 3, and SP without a number selects pen
  // 0.
  EXPECT_EQ(Log()[0].ltyp, 3);
  EXPECT_EQ(Log()[0].color, 0);

  fxtest::Install();
  // Two labels with no pen movement between them are joined into one text, which is handed over
  // when PU moves on. SI gives width before height, while the record lists height first; direction
  // (0, 1) becomes 90 degrees.
  Read("IN;SI0.5,1;DI0,1;LBA\x03LBB\x03PU400,0;");
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].text, "AB");
  EXPECT_DOUBLE_EQ(Log()[0].v[2], 1);
  EXPECT_DOUBLE_EQ(Log()[0].v[3], 0.5);
  EXPECT_DOUBLE_EQ(Log()[0].v[4], 90);

  // A label at the very end of the file is handed over too.
  fxtest::Install();
  // With character set 7 designated by CA and switched on by SA, the slash reads as byte BB.
  Read("IN;CA7;SA;LB/\x03");
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].text, "\xBB");

  fxtest::Install();
  Read("IN;PU0,0;PD400,0;AA0,0,-90;PD0,0;");
  ASSERT_EQ(Log().size(), 3u);
  // The arc runs clockwise from (1, 0), but the record holds the smaller angle first: -90 to 0.
  // The pen still ends at the clockwise end.
  EXPECT_NEAR(Log()[1].v[3], -90, 1e-9);
  EXPECT_NEAR(Log()[1].v[4], 0, 1e-9);
  EXPECT_NEAR(Log()[2].v[1], -1, 1e-9);  // the pen stood at (0, -1)

  EXPECT_DOUBLE_EQ(hpgl_in_winkel(-1, 0), 180);
  // Angles are given from 0 upwards, so a vector pointing down right is 315, not -45.
  EXPECT_DOUBLE_EQ(hpgl_in_winkel(1, -1), 315);
}

// Line types and pens far out of range (a damaged or hostile file) are
// ignored: the line keeps the line type and pen set before, never a number
// that overflowed on its way.
TEST_F(HpglTest, LineTypesAndPensOutOfRangeAreIgnored) {
  // The last two rows show both sides of the range: with nothing set before, refused values leave
  // line type 1 and pen 1, while LT-8 and SP255 are still taken.
  struct Case {
    const char* file;
    int ltyp, color;
  } cases[] = {
      {"IN;SP2;LT3;LT2147483647;PU0,0;PD400,0;", 4, 2},
      {"IN;SP2;LT3;LT-2147483648;SP99999999999;PU0,0;PD400,0;", 4, 2},
      {"IN;LT99999;SP-1;PU0,0;PD400,0;", 1, 1},
      {"IN;LT-8;SP255;PU0,0;PD400,0;", -7, 255},
  };
  for (const Case& c : cases) {
    fxtest::Install();
    EXPECT_EQ(Read(c.file), 0) << c.file;
    ASSERT_EQ(Log().size(), 1u) << c.file;
    EXPECT_EQ(Log()[0].ltyp, c.ltyp) << c.file;
    EXPECT_EQ(Log()[0].color, c.color) << c.file;
  }
}

TEST_F(HpglTest, WithoutCurveCallbacksACircleFailsTheRead) {
  fxtest::Install(false);
  EXPECT_EQ(Read("IN;PU0,0;CI400;"), -1);
  EXPECT_TRUE(Log().empty());
  // The commands after a failing one on the same line still run; the last decides.
  EXPECT_EQ(Read("IN;PU0,0;CI400;\nPD400,0;\n"), 0);
  EXPECT_EQ(Log().size(), 1u);
  fxtest::Install();
  // A command cut off after one letter does not fail the read; it is reported as a message.
  EXPECT_EQ(Read("I"), 0);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages()[0].find("Soubor HPGL nelze cel\xFD interpretovat"), std::string::npos);
}

TEST_F(HpglTest, HugeParameterListsAreBounded) {
  std::string big = "IN;PD";
  for (int i = 0; i < 300000; ++i) big += "1,1,";
  big += ";";
  EXPECT_EQ(Read(big), 0);
  // The surplus pairs are dropped without failing the read; the test fixes an upper bound, not an
  // exact count.
  EXPECT_LE(Log().size(), 100000u);
}

TEST_F(HpglTest, WriterCommandsFromTheList) {
  LineRec a;
  import_init_line(&a);
  a.p1 = {1, 1, 0};
  a.p2 = {2, 1, 0};
  a.layername = "L";
  LineRec b = a;
  b.p1 = {2, 1, 0};
  b.p2 = {3, 1, 0};
  // These extents set the plot frame: 115.3 * 400 = 46120 and 82.1 * 400 = 32840.
  ExtentsRec e{0, 115.3, 0, 82.1, 0, "L"};
  ruxo2_minmax(&e);
  ruxo2_add_line(&b);  // newest first: a goes out first
  ruxo2_add_line(&a);
  CircleRec c;
  import_init_circle(&c);
  c.r = 2.5;
  c.layername = "L";
  ruxo2_add_circle(&c);
  const std::string path = fxtest::TempDir() + "/out.hpg";
  ASSERT_EQ(ruxo2out("", path.c_str(), "HPGL"), 1);
  const std::string out = fxtest::ReadAll(path);
  EXPECT_NE(out.find("IN;\nIP 0,0,46120,32840;\nIW 0,0,46120,32840;\n"), std::string::npos);
  // b starts where a ends, at 800,400, so no second move is written, and pen and line type are set
  // once for both.
  EXPECT_NE(out.find("PU400,400;\nSP1;\nLT;\nPD800,400;\nPU;\nPD1200,400;\n"), std::string::npos) << out;
  EXPECT_NE(out.find("CI 1000;"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 8), "PG;\nIN;\n");
}

struct PcfTest : HpglTest {};

TEST_F(PcfTest, ExportedLayerReadsBackWithCzechTexts) {
  ExportCallbackTable* t = nullptr;
  const std::string dir = fxtest::TempDir() + "/pcf";
  // The result is not checked, so a folder left from an earlier run of the test does no harm.
  mkdir(dir.c_str(), 0755);
  // PCF export takes a folder where the other formats take a file; the first layer's file in it is
  // 0000.pcf.
  ASSERT_EQ(ExportStart(2, dir.c_str(), 0, 10, 0, 10, &t), 1);
  ASSERT_EQ(reinterpret_cast<ExportLayer>(t->slot[0])("Z\xE1klady"), 1);
  const float wall[8] = {0, 0, 5, 0, 5, 1, 0, 1}, h[4] = {2.5f, 2.5f, 2.5f, 2.5f};
  const int32_t f[4] = {1, 1, 1, 1};
  EXPECT_EQ(reinterpret_cast<ExportWall>(t->slot[9])(wall, h, f), 1);
  EXPECT_EQ(reinterpret_cast<ExportOpening>(t->slot[11])(wall, h), 1);
  EXPECT_EQ(reinterpret_cast<ExportLine>(t->slot[17])(0, 0, 1, 0.5f, 2, 1), 1);
  EXPECT_EQ(reinterpret_cast<ExportText>(t->slot[19])(fxtest::Pangram1250().c_str(), 1, 1, 2, 0, 3, 1), 1);
  EXPECT_EQ(reinterpret_cast<ExportLine>(t->slot[18])(0, 0, 2, 0, 1, 1), 1);
  // The dimension runs from 0 to 2, so its end is stored at 200 and its text point halfway, at
  // 100. It is read while the layer is still open.
  DimenRec* d = static_cast<DimenRec*>(ruxo2_get_list(nullptr)->dimens->record);
  EXPECT_EQ(d->pt.x, 100);
  EXPECT_EQ(d->p2.x, 200);
  EXPECT_EQ(reinterpret_cast<ExportNoLayer>(t->slot[1])(), 1);
  EXPECT_EQ(reinterpret_cast<ExportLine>(t->slot[17])(0, 0, 1, 1, 1, 1), 0);  // no layer open
  EXPECT_EQ(ExportEnde(), 0);

  fxtest::Install();
  ASSERT_EQ(pcf_interpreter("0000.pcf", dir.c_str()), 0);
  std::vector<fxtest::Seen> e, tx;
  for (const auto& s : Log()) (s.kind == 'E' ? e : tx).push_back(s);
  // Wall, opening and line come back as elements; the dimension adds none.
  ASSERT_EQ(e.size(), 3u);
  // Numbers are unique: the wall, its opening, then the line.
  std::vector<int> numbers;
  for (const auto& s : e) numbers.push_back(s.pcel.number);
  // The order in the log is not what is tested, so the numbers are sorted before comparing.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
  for (const auto& s : e) {
    EXPECT_EQ(s.layername, "Z\xE1klady");
    if (s.pcel.type == 2) {
      // An opening refers to its wall by number, and the wall was exported first as 1.
      EXPECT_EQ(s.pcel.wall, 1);
    }
    if (s.pcel.type == 3) {
      EXPECT_DOUBLE_EQ(s.pcel.X[3], 100);
      EXPECT_DOUBLE_EQ(s.pcel.Y[3], 50);
    }
  }
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(tx[0].text, fxtest::Pangram1250());
}

TEST_F(PcfTest, RecordsStartFromDefaultsAndMacrosAreTheirOwn) {
  // The first element sets a Ds and a macro that the later ones leave out, so values carried over
  // from one record to the next would show.
  const std::string file = fxtest::WriteTemp(
      "m.pcf",
      "[Kopf]\nBezeichnung=K\n[Elemente]\nNel=3\nEl.1@Etyp=Linie\nEl.1@X=0,100\nEl.1@Y=0,50\n"
      "El.1@Ds=5\nEl.1@M2d=Makro1\nEl.2@Etyp=Wand\nEl.2@X=1,2,3,4\nEl.3@Etyp=Nic\n");
  ASSERT_EQ(pcf_interpreter(file.c_str(), ""), 0);
  ASSERT_EQ(Log().size(), 3u);
  // Values from the file start at index 1: X=0,100 fills X[1] and X[2].
  EXPECT_EQ(Log()[0].pcel.X[1], 0);
  EXPECT_EQ(Log()[0].pcel.X[2], 100);
  EXPECT_EQ(Log()[0].pcel.ds, 5);
  EXPECT_EQ(Log()[0].text, "Makro1|");
  EXPECT_EQ(Log()[1].pcel.ds, 0);  // walls read no Ds: the default, not the line's
  EXPECT_EQ(Log()[1].text, "|");
  // An unknown element type is still handed over, as type 0, so the count matches Nel.
  EXPECT_EQ(Log()[2].pcel.type, 0);
  EXPECT_EQ(Log()[2].pcel.X[0], 0);
}

TEST_F(PcfTest, WriterNumbersArcsAndReals) {
  ArcRec a;
  import_init_arc(&a);
  a.r = 10;
  a.a1 = 0;
  a.a2 = 90;
  a.layername = "A";
  ruxo2_add_arc(&a);
  PcelRec p;
  import_init_pcel(&p);
  p.type = 3;
  p.number = 2;
  p.layername = "A";
  ruxo2_add_pcel(&p);
  ruxo2_add_pcel(&p);  // the same number again: renumbered, not replaced
  const std::string dir = fxtest::TempDir();
  ASSERT_EQ(ruxo2out("arc.pcf", dir.c_str(), "PCF"), 1);
  const std::string out = fxtest::ReadAll(dir + "/arc.pcf");
  // The arc's ends lie counter-clockwise from the x axis: start (10, 0), end (0, 10).
  EXPECT_NE(out.find("X=0,10,0"), std::string::npos) << out;
  EXPECT_NE(out.find("Y=0,0,10"), std::string::npos) << out;
  // Nel holds the highest number, not the count: three elements numbered 2, 3 and 4 give 4.
  EXPECT_NE(out.find("Nel=4"), std::string::npos) << out;  // 2 given, then 3 and 4
  EXPECT_NE(out.find("El.3@Etyp=Linie"), std::string::npos) << out;
  // The arc was added first but is numbered after the given elements.
  EXPECT_NE(out.find("El.4@Etyp=Bogen"), std::string::npos) << out;
}

}  // namespace
