// What the import cannot carry it says: a drawing that runs full stops the
// run with the count kept, a damaged file is read up to its fault after a
// question, layers no table lists are offered; hatch boundaries keep their
// holes, solid fills stay fills, leaders keep their arrow and pictures are
// counted in the closing line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "exchange/importctx.h"
#include "exchange/tests/import_fixture.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/pagestore.h"
#include "kernel/geometry/plinerec.h"
#include "platform/text/codepage.h"

namespace {

class ImportFaithTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    oldBox_ = plat::SetMessageBoxHandler(&Answer);
    Asked().clear();
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(oldBox_);
    ImportTest::TearDown();
  }
  // Questions get the answer set here; every box is recorded.
  static int& Reply() {
    static int r = plat::IDYES;
    return r;
  }
  static std::vector<std::string>& Asked() {
    static std::vector<std::string> a;
    return a;
  }
  static int Answer(const std::string& text, const std::string&, unsigned flags) {
    Asked().push_back(text);
    return (flags & 0xF) == plat::MB_YESNO ? Reply() : plat::IDOK;
  }

  // A drawing of `lines` lines on layer "WALLS" (in the table), as text.
  static std::string LinesFile(int lines) {
    std::string s = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nWALLS\n 70\n0\n 62\n3\n"
                    "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < lines; ++i)
      s += "  0\nLINE\n  8\nWALLS\n 10\n" + std::to_string(i) + ".5\n 20\n0.0\n 30\n0.0\n 11\n" +
           std::to_string(i) + ".5\n 21\n10.0\n 31\n0.0\n";
    return s + "  0\nENDSEC\n  0\nEOF\n";
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Local(name), std::ios::binary) << bytes;
  }
  // Takes every free chunk of the drawing but `room`, so that the drawing
  // is full at its 4,096 pages after that many.
  void FillDrawing(int room) {
    TPageFile* f = CurDwgFile();
    std::vector<TLglAddr> taken;
    TLglAddr a;
    TChunk* c = nullptr;
    while (BlockAlloc(f, a, c)) taken.push_back(a);
    ASSERT_EQ(f->pageCount, kMaxPages);
    for (int i = 0; i < room && !taken.empty(); ++i) {
      ASSERT_TRUE(BlockFree(f, taken.back()));
      taken.pop_back();
    }
  }
  std::vector<TEntRec> Inner(const TEntRec& pl) {
    std::vector<TEntRec> out;
    TEntRec in;
    for (TLglAddr a = pl.pln.firstHole; !IsNil(a) && PlineGetFrom(in, a, CurDwgFile()); a = in.next) out.push_back(in);
    return out;
  }

 private:
  plat::MessageBoxHandler oldBox_ = nullptr;
};

TEST_F(ImportFaithTest, AFullDrawingStopsTheRunAndSaysHowManyWereKept) {
  // The layer is there before the drawing runs full.
  Write("one.dxf", LinesFile(1));
  DwgImportFile(Local("one.dxf"), false);
  Write("lines.dxf", LinesFile(400));
  FillDrawing(300);
  DwgImportFile(Local("lines.dxf"), false);
  const TDwgImportStats& s = DwgImportLastStats();
  EXPECT_TRUE(s.stopped);
  EXPECT_TRUE(s.storeFailed);
  EXPECT_GT(s.kept, 0);
  EXPECT_LT(s.kept, 400);
  // The run stopped at the first refusal: the lines kept are those stored.
  EXPECT_EQ(int(Entities(LayerNamed("WALLS")).size()), 1 + s.kept);
  EXPECT_EQ(s.entities, s.kept + 1);
  EXPECT_EQ(ShellInfo(), "full, kept " + std::to_string(s.kept) + " of 400");
  // A light-weight polyline whose vertices do not fit: nothing of it is
  // stored, the run says so.
  std::string poly = "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\nWALLS\n 90\n5000\n 70\n0\n";
  for (int i = 0; i < 5000; ++i) poly += " 10\n" + std::to_string(i) + "\n 20\n" + std::to_string(i % 7) + "\n";
  Write("long.dxf", poly + "  0\nENDSEC\n  0\nEOF\n");
  const size_t before = All().size();
  DwgImportFile(Local("long.dxf"), false);
  EXPECT_TRUE(DwgImportLastStats().storeFailed);
  EXPECT_EQ(DwgImportLastStats().kept, 0);
  EXPECT_EQ(All().size(), before);
  EXPECT_EQ(ShellInfo(), "full, kept 0 of 1");
  // No room for a layer of the file: the box, then the same line.
  Write("newlayer.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nNEW\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n"
                        "  0\nENDSEC\n  0\nEOF\n");
  Asked().clear();
  DwgImportFile(Local("newlayer.dxf"), false);
  EXPECT_EQ(Asked(), std::vector<std::string>{"Could not add layer"});
  EXPECT_EQ(ShellInfo(), "full, kept 0 of 1");
}

TEST_F(ImportFaithTest, DamagedFilesAskToKeepWhatWasRead) {
  const std::string whole = LinesFile(34);
  const size_t half = whole.size() / 2;
  // The lines start in line 25 and take 16 lines each: the value of a pair
  // (from 0, the record's type) of a line.
  auto lineOf = [](int entity, int pair) { return 26 + 16 * entity + 2 * pair; };
  std::string bad = whole;
  bad.replace(bad.find("\n 10\n5.5\n") + 5, 3, "abc");
  std::string huge = whole;
  huge.replace(huge.find("\n 21\n10.0\n", huge.find("LINE\n  8\nWALLS\n 10\n9.5")) + 5, 4, "1e308");
  const size_t cutNumber = whole.find("\n 11\n20.5\n") + 7;
  struct Case {
    const char* what;
    std::string bytes;
    int answer;
    std::string info;  // the info line at the end
    int kept;
  } cases[] = {
      {"half a file", whole.substr(0, half), plat::IDYES, "", -1},
      {"cut inside a number", whole.substr(0, cutNumber), plat::IDYES,
       "damaged, kept 20 (ends before EOF, line " + std::to_string(lineOf(20, 5)) + ")", 20},
      {"a letter for a number", bad, plat::IDYES,
       "damaged, kept 5 (no number, line " + std::to_string(lineOf(5, 2)) + ")", 5},
      {"a value out of range", huge, plat::IDYES,
       "damaged, kept 9 (out of range, line " + std::to_string(lineOf(9, 6)) + ")", 9},
      {"given up", bad, plat::IDNO, "not loaded: no number, line " + std::to_string(lineOf(5, 2)), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(UndoStepCount() == 0 || UndoStepGlobal());
    Write("damaged.dxf", c.bytes);
    Asked().clear();
    Reply() = c.answer;
    DwgImportFile(Local("damaged.dxf"), false);
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_NE(Asked()[0].find(". Keep ("), std::string::npos) << Asked()[0];
    const size_t walls = Entities(LayerNamed("WALLS")).size();
    if (c.kept >= 0) {
      EXPECT_EQ(int(walls), c.kept);
      EXPECT_EQ(ShellInfo(), c.info);
    } else {
      // Half of the drawing: the lines before the cut.
      int started = 0;
      for (size_t at = whole.find("LINE\n"); at < half; at = whole.find("LINE\n", at + 1)) ++started;
      EXPECT_EQ(int(walls), started - 1);  // the line the cut falls into is dropped
      EXPECT_EQ(ShellInfo().rfind("damaged, kept ", 0), 0u) << ShellInfo();
    }
    EXPECT_EQ(ShellInfo().find("ready"), std::string::npos);
  }
  // A binary drawing whose bits flipped turn a coordinate (code 10) into
  // 1e306 is read up to that byte.
  std::ifstream in(Fixture("r12_bin.dxf"), std::ios::binary);
  std::string bin((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = bin.find("ENTITIES");
  ASSERT_NE(at, std::string::npos);
  while (at + 8 < bin.size() && !(bin[at - 1] == 10 && bin[at + 7] == 0x40)) ++at;
  ASSERT_LT(at + 8, bin.size());
  bin[at + 7] = char(bin[at + 7] ^ 0x3F);
  Write("flipped.dxf", bin);
  Asked().clear();
  Reply() = plat::IDYES;
  DwgImportFile(Local("flipped.dxf"), false);
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_EQ(ShellInfo().rfind("damaged, kept ", 0), 0u) << ShellInfo();
  EXPECT_NE(ShellInfo().find("out of range, byte " + std::to_string(at) + ")"), std::string::npos) << ShellInfo();
}

TEST_F(ImportFaithTest, LayersWithoutATableAreOfferedAsTheyAreUsed) {
  // A drawing of UTF-8 (AC1021) without tables: a line without a layer,
  // circles on a layer of Czech letters (a name has room for 33).
  const std::string czech = "Příliš žluťoučký kůň úpěl";
  Write("notable.dxf",
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n0\n 20\n0\n 30\n0\n 11\n5\n 21\n5\n 31\n0\n"
        "  0\nCIRCLE\n  8\n" + czech + "\n 10\n0\n 20\n0\n 30\n0\n 40\n2\n"
        "  0\nCIRCLE\n  8\n" + czech + "\n 10\n0\n 20\n0\n 30\n0\n 40\n3\n  0\nENDSEC\n  0\nEOF\n");
  DwgImportFile(Local("notable.dxf"), false);
  EXPECT_EQ(Asked().size(), 0u);
  ASSERT_FALSE(IsNil(LayerNamed("0")));
  const TLglAddr circles = LayerNamed(plat::Utf8ToOem(czech));
  ASSERT_FALSE(IsNil(circles)) << "no layer of the Czech name in code page 852";
  EXPECT_EQ(Entities(LayerNamed("0")).size(), 1u);
  EXPECT_EQ(Entities(circles).size(), 2u);
  EXPECT_EQ(ShellInfo(), "ready: read 3 entities");
}

TEST_F(ImportFaithTest, HatchBoundariesKeepTheirHoles) {
  DwgImportFile(std::string(AD_TEST_DATA_DIR) + "/holes.dxf", false);
  std::vector<TEntRec> h = Entities(LayerNamed("HOLES"));
  ASSERT_EQ(h.size(), 5u);
  TAtrRec a;
  THatch rec;
  // The solid square: one outline with its hole, filled in its colour.
  EXPECT_EQ(h[0].kind, VXEntPln);
  EXPECT_EQ(Vertices(h[0]).size(), 4u);
  ASSERT_EQ(Inner(h[0]).size(), 1u);
  ExpectNear(Vertices(Inner(h[0])[0])[0].point, 3, 3, 0, "hole");
  ASSERT_TRUE(Attr(h[0], "FILLCOLR", a));
  EXPECT_EQ(a.ival, 3);
  EXPECT_FALSE(EntFindHatch(h[0], rec));
  // The edge path with its arc side: the half circle one vertex, the hole
  // inside, hatched ANSI31.
  std::vector<TPolyvertRec> v = Vertices(h[1]);
  ASSERT_EQ(v.size(), 4u);
  ExpectNear(v[1].point, 30, 0, 0, "arc start");
  EXPECT_FLOAT_EQ(v[1].bulge, 1);
  ASSERT_EQ(Inner(h[1]).size(), 1u);
  ASSERT_TRUE(EntFindHatch(h[1], rec));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.Pattern + 1), rec.Pattern[0]), "ANSI31");
  // A square in a hole of a square: an outline of its own.
  EXPECT_EQ(Inner(h[2]).size(), 1u);
  EXPECT_EQ(Inner(h[3]).size(), 0u);
  ExpectNear(Vertices(h[3])[0].point, 48, 8, 0, "island");
  EXPECT_EQ(h[2].last, 0);
  EXPECT_EQ(h[3].last, 1);
  // A full circle: two half circles around the hole.
  std::vector<TPolyvertRec> ring = Vertices(h[4]);
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_FLOAT_EQ(ring[0].bulge, 1);
  EXPECT_FLOAT_EQ(ring[1].bulge, 1);
  EXPECT_EQ(Inner(h[4]).size(), 1u);
  // A solid fill tied to its polyline: the polyline, and a filled copy of it.
  std::vector<TEntRec> tied = Entities(LayerNamed("TIED"));
  ASSERT_EQ(tied.size(), 2u);
  ASSERT_TRUE(Attr(tied[0], "FILLCOLR", a));
  EXPECT_EQ(a.ival, 6);
  EXPECT_EQ(Vertices(tied[0]).size(), 4u);
  EXPECT_FALSE(Attr(tied[1], "FILLCOLR", a));

}

TEST_F(ImportFaithTest, ASplineEdgeWithFitDataKeepsTheEdgesAfterIt) {
  DwgImportFile(std::string(AD_TEST_DATA_DIR) + "/spline_edge.dxf", false);
  std::vector<TEntRec> h = OfKind(VXEntPln);
  ASSERT_EQ(h.size(), 1u);
  std::vector<TPolyvertRec> v = Vertices(h[0]);
  // The spline's curve (halfway at (5, 5)), then the three lines back.
  bool top = false, right = false, left = false;
  for (const TPolyvertRec& p : v) {
    top = top || (std::fabs(p.point.x - 5) < 1e-3f && std::fabs(p.point.y - 5) < 1e-3f);
    right = right || (std::fabs(p.point.x - 10) < 1e-3f && std::fabs(p.point.y + 5) < 1e-3f);
    left = left || (std::fabs(p.point.x) < 1e-3f && std::fabs(p.point.y + 5) < 1e-3f);
  }
  EXPECT_TRUE(top);
  EXPECT_TRUE(right);
  EXPECT_TRUE(left);
  EXPECT_EQ(v.size(), 11u);  // 9 points of the curve (one knot span), the two lower corners
}

TEST_F(ImportFaithTest, LeadersKeepTheirArrowAndPicturesAreNamed) {
  DwgImportFile(std::string(AD_TEST_DATA_DIR) + "/leader.dxf", false);
  std::vector<TEntRec> all = Entities(LayerNamed("0"));
  ASSERT_EQ(all.size(), 3u);
  // The line from the arrowhead's back to the last vertex, then the arrowhead.
  std::vector<TPolyvertRec> line = Vertices(all[0]);
  ASSERT_EQ(line.size(), 3u);
  const float back = 10 - 2.5f / std::sqrt(2.0f);
  ExpectNear(line[0].point, back, back, 0, "arrowhead's back");
  ExpectNear(line[2].point, -5, 0, 0, "last vertex");
  EXPECT_EQ(all[0].pln.pclos, 0);
  EXPECT_EQ(all[0].last, 0);
  std::vector<TPolyvertRec> arrow = Vertices(all[1]);
  ASSERT_EQ(arrow.size(), 3u);
  ExpectNear(arrow[0].point, 10, 10, 0, "tip");
  EXPECT_EQ(all[1].pln.pclos, 1);
  TAtrRec a;
  EXPECT_TRUE(Attr(all[1], "FILLCOLR", a));
  EXPECT_EQ(all[1].last, 1);
  EXPECT_EQ(all[2].kind, VXEntLin);
  EXPECT_EQ(ShellInfo(), "ready; pictures left: 1 (situace.png)");
}

}  // namespace
