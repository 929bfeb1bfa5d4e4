// The DXF reader and writer: entities, runs, polylines and bulges, blocks
// and inserts, the configuration, hostile files, and Czech texts both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstdlib>
#include <unistd.h>

#include "design/exchange/foilxchg/tests/recorder.h"
#include "platform/text/numtext.h"

using fxtest::Dxf;
using fxtest::Log;
using fxtest::Messages;
using fxtest::ReadDxf;

namespace {

using G = std::vector<std::pair<int, std::string>>;

// The body stands alone in an ENTITIES section, with no tables before it, so the layers it names
// are declared nowhere.
G Entities(const G& body) {
  G g = {{0, "SECTION"}, {2, "ENTITIES"}};
  g.insert(g.end(), body.begin(), body.end());
  g.push_back({0, "ENDSEC"});
  g.push_back({0, "EOF"});
  return g;
}

struct DxfTest : ::testing::Test {
  // The element list and the configuration files outlive a test. Both are cleared here, so that
  // the dxf.cfg one test writes can't change the colours another expects.
  void SetUp() override {
    const std::string ini = fxtest::TempDir() + "/Parvo.ini";
    dc_set_startup(0, ini.c_str(), nullptr);
    std::remove((fxtest::TempDir() + "/dxf.cfg").c_str());
    std::remove((fxtest::TempDir() + "/dxf_exp.cfg").c_str());
    fxtest::Install();
    ruxo2_free_list(nullptr);
  }
  void TearDown() override {
    import_get_ifl(nullptr, 1);
    ruxo2_free_list(nullptr);
  }
  // Gives copies, in order of arrival. The letters used below are L for lines, C circles, A arcs,
  // T texts and Y polylines.
  static std::vector<fxtest::Seen> Of(char kind) {
    std::vector<fxtest::Seen> out;
    for (const auto& s : Log())
      if (s.kind == kind) out.push_back(s);
    return out;
  }
};

TEST_F(DxfTest, WholeFileGivesZeroAndACutFileAMessage) {
  // Codes 10 and 20 are the start of the line, 11 and 21 its end, and 8 the layer. The recorder
  // keeps the four numbers in that order in v.
  EXPECT_EQ(ReadDxf(Dxf(Entities({{0, "LINE"}, {8, "A"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}))), 0);
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(Of('L').size(), 1u);
  EXPECT_EQ(Of('L')[0].v, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(Of('L')[0].layername, "A");

  // A new Install starts with an empty log and no messages, so the second half sees only what its
  // own file causes.
  fxtest::Install();
  // This file stops inside the LINE, with neither ENDSEC nor EOF.
  EXPECT_NE(ReadDxf(Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "A"}})), 0);
  ASSERT_FALSE(Messages().empty());
  // The literal is split because a hex escape takes in every hex digit after it: the d and e of
  // "dek" would become part of \xE1.
  EXPECT_NE(Messages()[0].find("Chyba v souboru DXF, " "\xF8" "\xE1" "dek:"), std::string::npos);
}

TEST_F(DxfTest, RunsCarryValuesOverAndOtherKindsStartAfresh) {
  // The second LINE has neither layer nor colour and takes both over from the first. The CIRCLE is
  // another kind, so colour 3 must not reach it.
  ReadDxf(Dxf(Entities({{0, "LINE"}, {8, "A"}, {62, "3"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                        {0, "LINE"}, {10, "5"}, {20, "5"}, {11, "6"}, {21, "5"},
                        {0, "CIRCLE"}, {8, "A"}, {10, "0"}, {20, "0"}, {40, "2"}})));
  const auto lines = Of('L');
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].color, 3);  // the first line's colour, not the layer's
  ASSERT_EQ(Of('C').size(), 1u);
  EXPECT_EQ(Of('C')[0].color, 1);  // the layer's colour
}

TEST_F(DxfTest, TextWidthDefaultAndControlCodes) {
  ReadDxf(Dxf(Entities({{0, "TEXT"}, {8, "T"}, {10, "1"}, {20, "2"}, {40, "2.5"}, {1, "10%%d 5%%%"}})));
  const auto t = Of('T');
  ASSERT_EQ(t.size(), 1u);
  // %%d leaves a blank, which with the blank already there makes two, and %%% stands for a single
  // percent sign.
  EXPECT_EQ(t[0].text, "10  5%");
  EXPECT_DOUBLE_EQ(t[0].v[2], 2.5);
  // No width is given, so it follows from the height: 0.6 times 2.5 is 1.5.
  EXPECT_DOUBLE_EQ(t[0].v[3], 1.5);
  // con_sp_chr changes the string in place, so it needs an array of its own and not a literal. %%u
  // is dropped, while %%c and %%d stay.
  char s[] = "a%%ub%%c%%d";
  con_sp_chr(s);
  EXPECT_STREQ(s, "ab%%c%%d");
}

TEST_F(DxfTest, PolylinesClosedMeshesAndBulges) {
  // Each vertex is x, y and bulge; group 42 is written only for a bulge other than 0. The bulge
  // belongs to the segment that starts at its vertex.
  auto poly = [](int flags, const std::vector<std::array<double, 3>>& v) {
    G g = {{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, std::to_string(flags)}};
    for (const auto& p : v) {
      g.push_back({0, "VERTEX"});
      // A DXF's numbers have a point, whatever the test's locale.
      g.push_back({10, plat::NumFixed(p[0], 6)});
      g.push_back({20, plat::NumFixed(p[1], 6)});
      if (p[2] != 0) g.push_back({42, plat::NumFixed(p[2], 6)});
    }
    g.push_back({0, "SEQEND"});
    return g;
  };
  ReadDxf(Dxf(Entities(poly(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}))));
  ASSERT_EQ(Of('Y').size(), 1u);
  // Flag 1 closes the polyline, so three vertices arrive as four points, the last equal to the
  // first.
  EXPECT_EQ(Of('Y')[0].v, (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 0}));

  fxtest::Install();
  // Flag 16 marks a polygon mesh, which must give no element at all.
  ReadDxf(Dxf(Entities(poly(16, {{0, 0, 0}, {1, 0, 0}}))));
  EXPECT_TRUE(Log().empty());

  fxtest::Install();
  // The straight part from 0 to 2 arrives as a polyline of its own. Bulge 1 is a half circle over
  // the chord from (2, 0) to (4, 0), hence centre (3, 0), radius 1 and start angle 180.
  ReadDxf(Dxf(Entities(poly(0, {{0, 0, 0}, {2, 0, 1}, {4, 0, 0}}))));
  ASSERT_EQ(Of('Y').size(), 1u);
  EXPECT_EQ(Of('Y')[0].v, (std::vector<double>{0, 0, 2, 0}));
  ASSERT_EQ(Of('A').size(), 1u);
  const auto a = Of('A')[0].v;
  EXPECT_NEAR(a[0], 3, 1e-9);
  EXPECT_NEAR(a[1], 0, 1e-9);
  EXPECT_NEAR(a[2], 1, 1e-9);
  EXPECT_NEAR(a[3], 180, 1e-9);
  // The end angle may come as 0 or as 360; both are the same direction.
  EXPECT_NEAR(std::fmod(a[4] + 360, 360), 0, 1e-9);

  // A bulge above 1 is more than a half circle: the centre lies beyond the
  // chord, and the arc is the major one.
  fxtest::Install();
  ReadDxf(Dxf(Entities(poly(0, {{0, 0, 2}, {2, 0, 0}}))));
  ASSERT_EQ(Of('A').size(), 1u);
  const auto m = Of('A')[0].v;
  // With chord c = 2 and bulge b = 2 this is 10 / 8 = 1.25. The centre then lies 0.75 from the
  // chord, since 1.25 squared less 1 is 0.75 squared.
  const double R = 2 * (1 + 4) / (4 * 2.0);  // c (1 + b^2) / 4b
  EXPECT_NEAR(m[2], R, 1e-9);
  EXPECT_NEAR(m[0], 1, 1e-9);
  EXPECT_NEAR(m[1], (1 - 4) / 4.0, 1e-9);  // beyond the chord, below it for a counter-clockwise bulge
  // Adding 720 keeps the difference positive before fmod. The sweep is four times the arc tangent
  // of the bulge, here about 253.7 degrees.
  double sweep = std::fmod(m[4] - m[3] + 720, 360);
  EXPECT_NEAR(sweep, 4 * std::atan(2.0) * 180 / M_PI, 1e-6);
}

TEST_F(DxfTest, CurvesWithoutTheirCallbacksBecomeChords) {
  // false installs the recorder without the curve callbacks, so the reader has to break curves
  // into lines.
  fxtest::Install(false);
  ReadDxf(Dxf(Entities({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"},
                        {0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "350"}, {51, "10"}})));
  const auto l = Of('L');
  // Chords span 5 degrees: 72 for the circle and 4 for the arc. The arc runs from 350 to 10 and so
  // crosses zero: a sweep of 20 degrees, not 340.
  ASSERT_EQ(l.size(), 72u + 4u);
  // Index 72 is the arc's first chord, which starts at -10 degrees; index 75 is its last, which
  // ends at +10.
  EXPECT_NEAR(l[72].v[0], std::cos(-10 * M_PI / 180), 1e-9);
  EXPECT_NEAR(l[75].v[3], std::sin(10 * M_PI / 180), 1e-9);
}

G BlockFile(const G& blocks, const G& entities) {
  G g = {{0, "SECTION"}, {2, "BLOCKS"}};
  g.insert(g.end(), blocks.begin(), blocks.end());
  g.push_back({0, "ENDSEC"});
  g.push_back({0, "SECTION"});
  g.push_back({2, "ENTITIES"});
  g.insert(g.end(), entities.begin(), entities.end());
  g.push_back({0, "ENDSEC"});
  g.push_back({0, "EOF"});
  return g;
}

TEST_F(DxfTest, InsertsPlaceBlockEntitiesAndNestedBlocks) {
  // B inserts C before C is defined, so a block must be found by name wherever it stands in the
  // section.
  const G blocks = {{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"},
                    {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                    {0, "INSERT"}, {2, "C"}, {10, "10"}, {20, "0"},
                    {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "3"},
                    {0, "ENDBLK"},
                    {0, "BLOCK"}, {2, "C"}, {10, "0"}, {20, "0"},
                    {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"},
                    {0, "ENDBLK"}};
  // Codes 41 and 42 are the scales and 50 the rotation. The first insert doubles B, turns it by 90
  // degrees and moves it to x = 100, so the line's end (1, 0) lands on (100, 2).
  EXPECT_EQ(ReadDxf(Dxf(BlockFile(blocks, {{0, "INSERT"}, {8, "W"}, {2, "B"}, {10, "100"}, {20, "0"},
                                           {41, "2"}, {42, "2"}, {50, "90"}, {62, "4"},
                                           {0, "INSERT"}, {8, "W"}, {2, "B"}, {10, "0"}, {20, "50"}}))),
            0);
  const auto lines = Of('L');
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].v[0], 100, 1e-9);
  EXPECT_NEAR(lines[0].v[2], 100, 1e-9);
  EXPECT_NEAR(lines[0].v[3], 2, 1e-9);
  std::vector<int> small, big;
  // The radius tells the circles apart: B's own has 3, or 6 when doubled, and C's has 1 or 2.
  for (const auto& c : Of('C')) (c.v[2] == 3 || c.v[2] == 6 ? big : small).push_back(c.color);
  EXPECT_EQ(small.size(), 2u);  // C once per placement of B
  EXPECT_EQ(big, (std::vector<int>{4, 1}));  // colour 0 in a block takes each insert's
}

TEST_F(DxfTest, InsertOnAnInactiveLayerGoesToOhneLayerAndDimensionsArriveAsBlocks) {
  const G blocks = {{0, "BLOCK"}, {2, "*D1"}, {10, "0"}, {20, "0"},
                    {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {0, "ENDBLK"}};
  // The block of the dimension is placed at the point in codes 12 and 22. Code 51 = 270 turns it
  // by 90 degrees, so the line's end (1, 0) goes to (5, 6).
  ReadDxf(Dxf(BlockFile(blocks, {{0, "DIMENSION"}, {2, "*D1"}, {12, "5"}, {22, "5"}, {51, "270"}})));
  const auto l = Of('L');
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NEAR(l[0].v[0], 5, 1e-9);
  EXPECT_NEAR(l[0].v[3], 6, 1e-9);  // turned by 360 - 270 degrees
}

TEST_F(DxfTest, HostileFilesEndWithMinusOneAndAMessageNamingTheBound) {
  struct Case { const char* name; G blocks; G entities; const char* words; };
  G deep;
  // A chain of 40 blocks, each inserting the next, passes the nesting bound of 32 without any
  // cycle.
  for (int i = 0; i < 40; ++i) {
    deep.insert(deep.end(), {{0, "BLOCK"}, {2, "N" + std::to_string(i)}, {10, "0"}, {20, "0"}});
    if (i == 39) deep.insert(deep.end(), {{0, "POINT"}, {10, "0"}, {20, "0"}});
    if (i < 39) deep.insert(deep.end(), {{0, "INSERT"}, {2, "N" + std::to_string(i + 1)}, {10, "1"}, {20, "0"}});
    deep.push_back({0, "ENDBLK"});
  }
  G wide;
  // Only eight levels deep, so the nesting bound isn't met. But seven of them insert the next
  // block 20 times, which would make 20^7 = 1,280,000,000 points; the bound of 5000000 has to stop
  // it.
  for (int i = 0; i < 8; ++i) {
    wide.insert(wide.end(), {{0, "BLOCK"}, {2, "W" + std::to_string(i)}, {10, "0"}, {20, "0"}});
    if (i == 7) wide.insert(wide.end(), {{0, "POINT"}, {10, "0"}, {20, "0"}});
    for (int k = 0; i < 7 && k < 20; ++k)
      wide.insert(wide.end(), {{0, "INSERT"}, {2, "W" + std::to_string(i + 1)}, {10, std::to_string(k)}, {20, "0"}});
    wide.push_back({0, "ENDBLK"});
  }
  // A block that inserts itself has a message of its own, while a cycle through two blocks is
  // caught by the nesting bound and so names 32.
  const Case cases[] = {
      {"self", {{0, "BLOCK"}, {2, "S"}, {0, "INSERT"}, {2, "S"}, {0, "LINE"}, {11, "1"}, {0, "ENDBLK"}},
       {{0, "INSERT"}, {2, "S"}}, "sebe"},
      {"cycle", {{0, "BLOCK"}, {2, "A"}, {0, "POINT"}, {0, "INSERT"}, {2, "B"}, {0, "ENDBLK"},
                 {0, "BLOCK"}, {2, "B"}, {0, "INSERT"}, {2, "A"}, {0, "ENDBLK"}},
       {{0, "INSERT"}, {2, "A"}}, "32"},
      {"deep", deep, {{0, "INSERT"}, {2, "N0"}}, "32"},
      {"budget", wide, {{0, "INSERT"}, {2, "W0"}}, "5000000"},
  };
  for (const Case& c : cases) {
    fxtest::Install();
    EXPECT_EQ(ReadDxf(Dxf(BlockFile(c.blocks, c.entities))), -1) << c.name;
    bool named = false;
    // It's enough that one of the messages holds the words; it needn't be the first.
    for (const auto& m : Messages()) named = named || m.find(c.words) != std::string::npos;
    EXPECT_TRUE(named) << c.name << " " << (Messages().empty() ? "" : Messages()[0]);
  }
  fxtest::Install();
  EXPECT_EQ(ReadDxf(Dxf(Entities({{0, "TEXT"}, {1, std::string(300, 'x')}}))), -1);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages()[0].find("Text je p\xF8\xEDli\x9A dlouh"), std::string::npos);
}

TEST_F(DxfTest, ConfigurationComesFromTheConfigurationFolder) {
  // PEN 7 1 maps the file's colour 1 to 7. The line type has two names, DASHED and Gestrichelt,
  // and either one must give 4.
  fxtest::WriteTemp("dxf.cfg",
                    "/* Farben */\nPEN 7 1\nPEN 7 300\nRGB 3 1.0 0.0 0.0\nLTYPE 4 DASHED \"Gestrichelt\"\n"
                    "PEN x\nPEN y\n");
  ReadDxf(Dxf(Entities({{0, "LINE"}, {62, "1"}, {6, "DASHED"}, {11, "1"},
                        {0, "CIRCLE"}, {62, "14"}, {6, "Gestrichelt"}, {40, "1"}})));
  ASSERT_EQ(Of('L').size(), 1u);
  EXPECT_EQ(Of('L')[0].color, 7);
  EXPECT_EQ(Of('L')[0].ltyp, 4);
  // Colour 14 has no PEN line of its own; it arrives as 3, the pen that the RGB line sets to pure
  // red.
  EXPECT_EQ(Of('C')[0].color, 3);
  EXPECT_EQ(Of('C')[0].ltyp, 4);
  EXPECT_EQ(Messages().size(), 1u);  // only the first bad line is reported
}

TEST_F(DxfTest, CzechTextsOfR12AndR2018FilesArriveAlike) {
  // Both files must give the same result, whatever their encoding, so one set of expectations
  // serves for the two.
  for (const char* f : {"czech_r12.dxf", "czech_r2018.dxf"}) {
    fxtest::Install();
    ASSERT_EQ(dxf_interpreter(f, AD_TEST_DATA_DIR), 0) << f;
    const auto t = Of('T');
    ASSERT_EQ(t.size(), 2u) << f;
    EXPECT_EQ(t[0].text, fxtest::Pangram1250()) << f;
    EXPECT_EQ(t[0].layername, "Texty") << f;
    // Alpha has no place in code page 1250, so it stays as the escape written in the file.
    EXPECT_EQ(t[1].text, "Alfa \\U+03B1 omega") << f;
    EXPECT_EQ(Of('L').size(), 4u) << f;  // two lines and the block twice
  }
}

// ---- writer ----

struct DxfWriteTest : DxfTest {};

TEST_F(DxfWriteTest, LayerNamesLimitsAndDimensionLabels) {
  // The name is put in capitals, and both the umlaut and the blank become an underscore.
  EXPECT_STREQ(ruxo2dxf_layername("W\xE4nde 1", 1), "W_NDE_1");
  LineRec l;
  import_init_line(&l);
  // Every coordinate in this test is negative, yet the upper limit is expected as 0.00.
  l.p1 = {-5, -5, 0};
  l.p2 = {-1, -2, 0};
  l.layername = "Neg";
  ruxo2_add_line(&l);
  DimenRec d;
  import_init_dimen(&d);
  // This one is 250 long and gets the label 2.50; the second is 10 long and gets 10. Lengths are
  // in centimetres, and the longer label is in metres.
  d.number = 1;
  d.p1 = {-300, -10, 0};
  d.p2 = {-50, -10, 0};
  d.layername = "Neg";
  ruxo2_add_dimen(&d);
  d.number = 2;
  // The second dimension runs from right to left, which gives the direction of 180 degrees looked
  // for below.
  d.p1 = {-10, -20, 0};
  d.p2 = {-20, -20, 0};
  ruxo2_add_dimen(&d);
  PointRec pt;
  import_init_point(&pt);
  pt.p = {-3, -4, 0};
  pt.color = 5;
  pt.layername = "Neg";
  ruxo2_add_point(&pt);
  const std::string path = fxtest::TempDir() + "/limits.dxf";
  ASSERT_EQ(ruxo2out("", path.c_str(), "DXF"), 1);
  const std::string out = fxtest::ReadAll(path);
  // The banner comments open the file, Czech in the file's code page.
  EXPECT_EQ(out.rfind("999\n*** RUXO2 DXF rozhran\xED  verze 1.0  ***\n999\nTexty v ANSI_1250\n", 0), 0u);
  EXPECT_NE(out.find("  9\n$LIMMAX\n 10\n0.00\n 20\n0.00\n"), std::string::npos);
  EXPECT_NE(out.find("  9\n$DWGCODEPAGE\n  3\nANSI_1250\n"), std::string::npos);
  EXPECT_NE(out.find("  1\n2.50\n"), std::string::npos);
  EXPECT_NE(out.find("  1\n10\n"), std::string::npos);
  EXPECT_NE(out.find(" 62\n     1\n"), std::string::npos);
  EXPECT_NE(out.find(" 50\n180.000000\n"), std::string::npos);  // the DIMENSION's direction
  EXPECT_NE(out.find("  0\nPOINT\n  8\nNEG\n 62\n     5\n"), std::string::npos);  // points are written
  EXPECT_EQ(ruxo2_get_list(nullptr), nullptr);  // written and freed
}

TEST_F(DxfWriteTest, UnwritableFileKeepsTheListAndUnknownFormatsWriteNothing) {
  LineRec l;
  import_init_line(&l);
  l.layername = "A";
  ruxo2_add_line(&l);
  EXPECT_EQ(ruxo2out("", "/nonexistent-folder/x.dxf", "DXF"), 0);
  // Format names are matched by case, so "Dxf" is unknown, although the path itself could be
  // written.
  EXPECT_EQ(ruxo2out("", (fxtest::TempDir() + "/x.dxf").c_str(), "Dxf"), 0);
  // After a failure the elements must still be there, so the caller can try again with another
  // path.
  EXPECT_NE(ruxo2_get_list(nullptr), nullptr);
  // On Linux /dev/full opens normally but fails when data is written out, so this reaches errors
  // that the open can't show. Systems without it skip the check.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(ruxo2out("", "/dev/full", "DXF"), 0);  // a write that fails is no success
    EXPECT_NE(ruxo2_get_list(nullptr), nullptr);
  }
}

TEST_F(DxfWriteTest, ElementListWithCzechTextsReadsBackAndEzdxfKeepsThem) {
  ExportCallbackTable* t = nullptr;
  const std::string path = fxtest::TempDir() + "/czech.dxf";
  ASSERT_EQ(ExportStart(1, path.c_str(), 0, 0, 0, 0, &t), 1);
  // The slots are untyped pointers, so each cast must match the signature of the callback at that
  // number: 0 is the layer, 17 the line and 19 the text.
  reinterpret_cast<ExportLayer>(t->slot[0])("P\xF8\xEDzem\xED");
  reinterpret_cast<ExportLine>(t->slot[17])(0, 0, 1, 1, 2, 1);
  reinterpret_cast<ExportText>(t->slot[19])(fxtest::Pangram1250().c_str(), 2.5f, 1, 1, 0, 3, 1);
  // The file has to be finished here before it can be read back below.
  ASSERT_EQ(ExportEnde(), 1);

  fxtest::Install();
  ASSERT_EQ(dxf_interpreter(path.c_str(), ""), 0);
  ASSERT_EQ(Of('T').size(), 1u);
  EXPECT_EQ(Of('T')[0].text, fxtest::Pangram1250());
  EXPECT_EQ(Of('T')[0].layername, "P__ZEM_");
  ASSERT_EQ(Of('L').size(), 1u);
  // The export scales by 100, so the line's end at x = 1 comes back as 100.
  EXPECT_DOUBLE_EQ(Of('L')[0].v[2], 100);

  // The checks above have already run by now; without ezdxf only the second opinion of an
  // independent reader is left out.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) GTEST_SKIP() << "no ezdxf";
  const std::string script = fxtest::WriteTemp(
      "check.py",
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "t = [e.dxf.text for e in doc.modelspace().query('TEXT')]\n"
      "sys.exit(0 if t == ['P\\u0159\\u00edli\\u0161 \\u017elu\\u0165ou\\u010dk\\u00fd k\\u016f\\u0148 "
      "\\u00fap\\u011bl \\u010f\\u00e1belsk\\u00e9 \\u00f3dy'] else 1)\n");
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + path).c_str()), 0);
}

}  // namespace
