// The conversion's special cases on the import's own drawing (tests/data/
// cases.dxf, written by make_fixtures.py): skew and mirrored planes, fitted
// and closed polylines, polyface edges, multiline caps, hatch edges of every
// kind, text codes, long block names and mirrored references.
#include <numbers>

#include "exchange/tests/import_fixture.h"

#include "exchange/importctx.h"
#include "kernel/database/hatchattr.h"

namespace {


class ImportCasesTest : public ImportTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    DwgImportFile(std::string(AD_TEST_DATA_DIR) + "/" + GetParam(), false);
    ASSERT_FALSE(DwgImportLastStats().stopped);
  }
  std::vector<TEntRec> On(const char* layer) { return Entities(LayerNamed(layer)); }
};

TEST_P(ImportCasesTest, SkewAndMirroredPlanes) {
  std::vector<TEntRec> s = On("SKEW");
  ASSERT_EQ(s.size(), 5u);
  // A circle seen from the side: a full 3D arc of 36 divisions in its plane.
  EXPECT_EQ(s[0].kind, VXEntAr3);
  EXPECT_FLOAT_EQ(s[0].sol.rad, 3);
  EXPECT_EQ(s[0].sol.division, 36);
  EXPECT_NEAR(s[0].sol.eang - s[0].sol.bang, 2 * std::numbers::pi_v<float>, 1e-5);
  ExpectNear(TVec3{s[0].sol.modmat.m[12], s[0].sol.modmat.m[13], s[0].sol.modmat.m[14]}, 2, 0, 0, "arc centre");
  // The plane's normal is the third row.
  ExpectNear(TVec3{s[0].sol.modmat.m[8], s[0].sol.modmat.m[9], s[0].sol.modmat.m[10]}, 1, 0, 0, "arc normal");
  // An arc seen from below: mirrored, its angles too.
  EXPECT_EQ(s[1].kind, VXEntArc);
  ExpectNear(s[1].arc.Center, -5, 0, 0, "mirrored arc");
  EXPECT_NEAR(s[1].arc.Startang, std::numbers::pi_v<float> / 2, 1e-5);
  EXPECT_NEAR(s[1].arc.Endang, std::numbers::pi_v<float>, 1e-5);
  // A polyline seen from below is mirrored in place.
  ASSERT_EQ(s[2].kind, VXEntPln);
  std::vector<TPolyvertRec> v = Vertices(s[2]);
  ASSERT_EQ(v.size(), 3u);
  ExpectNear(v[1].point, -4, 0, 0, "mirrored vertex");
  // A skew polyline and a skew ellipse become symbols in their planes.
  ASSERT_EQ(s[3].kind, VXEntSym);
  EXPECT_EQ(StrStd(s[3].sym.symname), "VX_POLYLINE\\0");
  EXPECT_NEAR(s[3].sym.modmat.m[10], 0.8f, 1e-5);
  EXPECT_NEAR(s[3].sym.modmat.m[8], 0.6f, 1e-5);
  TAtrRec a;
  EXPECT_TRUE(Attr(s[3], "VX_POLYLINE", a));
  ASSERT_EQ(s[4].kind, VXEntSym);
  EXPECT_EQ(StrStd(s[4].sym.symname), "ellipse\\0");
  EXPECT_TRUE(Attr(s[4], "VX_ELLIPSE", a));
  bool bodies = false;
  for (const TSymRec& sym : Symbols())
    if (StrStd(sym.name) == "ellipse\\0") {
      std::vector<TEntRec> b = Body(sym);
      ASSERT_EQ(b.size(), 1u);
      EXPECT_EQ(b[0].kind, VXEntEll);
      ExpectNear(b[0].ell.rads, 4, 2, b[0].ell.rads.z, "ellipse in its plane");
      bodies = true;
    }
  EXPECT_TRUE(bodies);
}

TEST_P(ImportCasesTest, PolylinesFacesAndMultilines) {
  std::vector<TEntRec> p = On("POLY");
  // A closed 3D polyline of four vertices: four 3D lines, the last back to the first.
  ASSERT_GE(p.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p[size_t(i)].kind, VXEntLn3);
  ExpectNear(p[3].lin.pt1, 0, 1, 3, "closing line start");
  ExpectNear(p[3].lin.pt2, 0, 0, 0, "closing line end");
  // The curve-fitted polyline keeps only its fitted vertex.
  ASSERT_EQ(p[4].kind, VXEntPln);
  std::vector<TPolyvertRec> fit = Vertices(p[4]);
  ASSERT_EQ(fit.size(), 1u);
  ExpectNear(fit[0].point, 1, 1.5f, 0, "fitted vertex");
  // The polyface face with a negative third index hides the edge from its third vertex.
  ASSERT_EQ(p[5].kind, VXEntPly);
  EXPECT_EQ(p[5].ply.npnts, 3);
  EXPECT_EQ(p[5].ply.isln[0], 1);
  EXPECT_EQ(p[5].ply.isln[2], 0);
  // The closed light-weight polyline closes with the arc of its last vertex.
  ASSERT_EQ(p[6].kind, VXEntPln);
  EXPECT_EQ(p[6].pln.pclos, 1);
  std::vector<TPolyvertRec> lw = Vertices(p[6]);
  ASSERT_EQ(lw.size(), 3u);
  EXPECT_FLOAT_EQ(lw[2].bulge, 1);
  EXPECT_EQ(lw[2].kind, kVertArc);
  // The multiline: one line per element, the end caps across as two halves.
  int lines = 0;
  for (size_t i = 7; i < p.size(); ++i) {
    EXPECT_EQ(p[i].kind, VXEntLn3);
    ++lines;
  }
  EXPECT_EQ(lines, 6);
  // Every entity is a group of its own.
  for (const TEntRec& e : p) EXPECT_EQ(e.last, 1);
}

TEST_P(ImportCasesTest, HatchesOfEveryEdgeKindAreKeptOnTheirBoundaries) {
  std::vector<TEntRec> h = On("HATCH");
  ASSERT_EQ(h.size(), 3u);
  // The plain hatch: its edge path (line, arc, half ellipse) one closed
  // outline, its polyline path another; both one group, both hatched with
  // ANSI37 and its two lines.
  for (const TEntRec& e : h) {
    EXPECT_EQ(e.kind, VXEntPln);
    EXPECT_EQ(e.pln.pclos, 1);
  }
  std::vector<TPolyvertRec> edge = Vertices(h[0]);
  ASSERT_EQ(edge.size(), 21u);  // the line's start, the arc's two ends, 18 pieces of ellipse
  ExpectNear(edge[0].point, 0, 0, 0, "line start");
  ExpectNear(edge[1].point, 10, 0, 0, "arc start");
  EXPECT_FLOAT_EQ(edge[1].bulge, 1);
  EXPECT_EQ(edge[1].kind, kVertArc);
  ExpectNear(edge[2].point, 10, 10, 0, "ellipse start");
  ExpectNear(edge[11].point, 5, 12.5f, 0, "ellipse top");
  ExpectNear(edge[20].point, 0, 10, 0, "ellipse end");
  EXPECT_EQ(Vertices(h[1]).size(), 3u);
  EXPECT_EQ(h[0].last, 0);
  EXPECT_EQ(h[1].last, 1);
  THatch rec;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(EntFindHatch(h[size_t(i)], rec));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.Pattern + 1), rec.Pattern[0]), "ANSI37");
    THatchLine line;
    EXPECT_TRUE(EntGetHatchLine(h[size_t(i)], 1, line));
    EXPECT_EQ(h[size_t(i)].hatched, 0xFF);
  }
  // A full ellipse edge: a closed outline of 36 pieces, hatched with ANSI31 at scale 2.
  std::vector<TPolyvertRec> ell = Vertices(h[2]);
  ASSERT_EQ(ell.size(), 36u);
  ExpectNear(ell[0].point, 55, 50, 0, "ellipse at 0");
  ExpectNear(ell[9].point, 50, 52.5f, 0, "ellipse at a quarter");
  ASSERT_TRUE(EntFindHatch(h[2], rec));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.Pattern + 1), rec.Pattern[0]), "ANSI31");
  EXPECT_FLOAT_EQ(rec.Scale.get(), 2);
}

TEST_P(ImportCasesTest, TextCodes) {
  std::vector<TEntRec> t = On("TEXT");
  ASSERT_EQ(t.size(), 4u);
  // "^J" is character 10, three percent signs one, "%%u" goes.
  EXPECT_EQ(StrStd(t[0].text.txt), "a\nb%c!");
  // A paragraph and a hard blank are blanks; braces group (they are not
  // text); colour code 3 inside the group.
  EXPECT_EQ(StrStd(t[1].text.txt), "one two three");
  EXPECT_NEAR(t[1].text.start.y, 39, 1e-4);
  EXPECT_EQ(t[2].color, 3);
  EXPECT_EQ(StrStd(t[2].text.txt), "green");
  // A TrueType font file from the font code: TrueType text on the vector font ROMAN.
  EXPECT_EQ(StrStd(t[3].text.txt), "ttf \\back");
  EXPECT_EQ(t[3].text.WinFontNum, 1);
  EXPECT_EQ(StrStd(t[3].text.font), "ROMAN");
  TAtrRec a;
  EXPECT_TRUE(Attr(t[3], "TTF_FACE", a));
}

TEST_P(ImportCasesTest, LongBlockNamesShareOneSymbolAndReferencesKeepTheirSigns) {
  std::vector<TEntRec> b = On("BLOCKS");
  ASSERT_EQ(b.size(), 3u);
  const std::string name(33, 'B');
  int defs = 0;
  for (const TSymRec& s : Symbols())
    if (StrStd(s.name) == name) ++defs;
  EXPECT_EQ(defs, 1);
  for (const TEntRec& e : b) EXPECT_EQ(StrStd(e.sym.symname), name);
  // Rotated by 90 degrees with x scale 2.
  EXPECT_NEAR(b[1].sym.modmat.m[1], 2, 1e-5);
  EXPECT_NEAR(b[1].sym.modmat.m[4], -1, 1e-5);
  // Seen from below: mirrored in x and z, the insertion point too.
  EXPECT_FLOAT_EQ(b[2].sym.modmat.m[0], -1);
  EXPECT_FLOAT_EQ(b[2].sym.modmat.m[10], -1);
  EXPECT_FLOAT_EQ(b[2].sym.modmat.m[12], -10);
}

INSTANTIATE_TEST_SUITE_P(AsciiAndBinary, ImportCasesTest, ::testing::Values("cases.dxf", "cases_bin.dxf"));

}  // namespace
