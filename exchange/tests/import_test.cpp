// The import run on the reader's drawings: layers, every entity kind, one
// undo step, DWG and damaged files.
#include "exchange/tests/import_fixture.h"

#include <cmath>

#include "exchange/dwgreader.h"
#include "exchange/importctx.h"
#include "kernel/expansion/extents.h"

namespace {

TEST_F(ImportTest, R2000DrawingIsImportedEntityByEntity) {
  DwgImportFile(Fixture("r2000.dxf"), false);
  EXPECT_FALSE(DwgImportLastStats().stopped);
  EXPECT_GT(DwgImportLastStats().entities, 20);

  // Layers of the file: WALLS in colour 3; OFF created switched off.
  const TLglAddr walls = LayerNamed("WALLS");
  ASSERT_FALSE(IsNil(walls));
  TLyrRec wl;
  ASSERT_TRUE(GetLyr(walls, wl));
  EXPECT_EQ(wl.color, 3);
  const TLglAddr off = LayerNamed("OFF");
  ASSERT_FALSE(IsNil(off));
  TLyrRec ol;
  ASSERT_TRUE(GetLyr(off, ol));
  EXPECT_EQ(ol.Visible, 0);

  // The thick line on WALLS: a 2D line whose top is at z 5 + 3.
  std::vector<TEntRec> onWalls = Entities(walls);
  ASSERT_FALSE(onWalls.empty());
  EXPECT_EQ(onWalls[0].kind, VXEntLin);
  ExpectNear(onWalls[0].lin.pt1, 0, 0, 5, "line start");
  ExpectNear(onWalls[0].lin.pt2, 10, 0, 8, "line top");

  const std::vector<TEntRec> all = All();
  auto find = [&](auto pred) -> const TEntRec* {
    for (const TEntRec& e : all)
      if (pred(e)) return &e;
    return nullptr;
  };
  // The red line keeps colour 1.
  const TEntRec* red = find([](const TEntRec& e) { return e.kind == VXEntLin && e.color == 1; });
  ASSERT_NE(red, nullptr);
  ExpectNear(red->lin.pt2, 4, 6, 0, "red line");
  // A point is a marker of type 4.
  const TEntRec* mark = find([](const TEntRec& e) { return e.kind == VXEntMrk && e.mrk.mrktyp == 4; });
  ASSERT_NE(mark, nullptr);
  ExpectNear(mark->mrk.mrkpnt, 7, 8, 9, "point");
  // The circle seen from below is mirrored.
  const TEntRec* circle = find([](const TEntRec& e) { return e.kind == VXEntCrc && e.arc.Radius == 4; });
  ASSERT_NE(circle, nullptr);
  ExpectNear(circle->arc.Center, -2, 3, 0, "mirrored circle");
  const TEntRec* arc = find([](const TEntRec& e) { return e.kind == VXEntArc && e.arc.Radius == 2; });
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->arc.Startang, 30 * 3.14159265f / 180, 1e-4);
  EXPECT_NEAR(arc->arc.Endang, 120 * 3.14159265f / 180, 1e-4);
  // The text: "%%c" is the drawing's diameter sign 176 (237 is "Ý" and 130
  // "é" in code page 852).
  const TEntRec* text = find([](const TEntRec& e) { return e.kind == VXEntTxt && e.text.txt[1] == 'A'; });
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(StrStd(text->text.txt), std::string("Ab\xB0") + "50");
  EXPECT_NEAR(text->text.txtsiz, 2.5f, 1e-4);
  EXPECT_NEAR(text->text.ang, 3.14159265f / 2, 1e-4);
  ExpectNear(text->text.start, 3, 4, 0, "text");

  // The solid as two triangles with the shared diagonal hidden; the 3D face
  // with equal third and fourth corners a triangle with edge 2 hidden.
  int triangles = 0;
  bool face = false;
  for (const TEntRec& e : all) {
    if (e.kind != VXEntPly) continue;
    if (e.ply.npnts == 3) ++triangles;
    if (e.ply.npnts == 3 && e.ply.poly[2].z == 1 && e.ply.isln[1] == 0 && e.ply.isln[0] == 1) face = true;
  }
  EXPECT_TRUE(face);
  // solid 2, face 1, mesh 2 x 3 (two cells) 4, polyface 1
  EXPECT_EQ(triangles, 8);

  // The 3D polyline as two 3D lines; the closed 2D polyline with 3 vertices.
  int lines3d = 0;
  for (const TEntRec& e : all)
    if (e.kind == VXEntLn3 && e.lin.pt1.z != e.lin.pt2.z) ++lines3d;
  EXPECT_GE(lines3d, 2);
  const TEntRec* closed =
      find([&](const TEntRec& e) { return e.kind == VXEntPln && e.pln.pclos == 1 && Vertices(e).size() == 3; });
  ASSERT_NE(closed, nullptr);

  // The light-weight polyline with its arc vertex at elevation 2.
  const TEntRec* lw = find([&](const TEntRec& e) {
    if (e.kind != VXEntPln) return false;
    auto v = Vertices(e);
    return v.size() == 3 && v[0].bulge > 0.4f;
  });
  ASSERT_NE(lw, nullptr);
  EXPECT_FLOAT_EQ(lw->pln.base, 2);
  EXPECT_EQ(Vertices(*lw)[0].kind, kVertArc);

  // The ellipse: half of it, axes 4 and 2.
  const TEntRec* ell = find([](const TEntRec& e) { return e.kind == VXEntEll; });
  ASSERT_NE(ell, nullptr);
  ExpectNear(ell->ell.rads, 4, 2, 0, "ellipse radii");
  EXPECT_NEAR(ell->ell.ang2 - ell->ell.ang1, 3.14159265f, 1e-4);

  // Splines are markers carrying their points.
  int splines = 0;
  for (const TEntRec& e : all) {
    TAtrRec a;
    if (e.kind == VXEntMrk && Attr(e, "VX_SPLINE", a)) {
      ++splines;
      TAtrRec n, p1;
      ASSERT_TRUE(Attr(e, "VX_NUMPT", n));
      ASSERT_TRUE(Attr(e, "VX_SPNT_1", p1));
      ExpectNear(p1.Pnt, e.mrk.mrkpnt.x, e.mrk.mrkpnt.y, e.mrk.mrkpnt.z, "first spline point");
    }
  }
  EXPECT_EQ(splines, 2);

  // Multi-line text: the paragraph code is a blank; the red piece in colour 1.
  bool mtextRed = false;
  for (const TEntRec& e : all)
    if (e.kind == VXEntTxt && StrStd(e.text.txt).find("red") != std::string::npos) mtextRed = e.color == 1;
  EXPECT_TRUE(mtextRed);

  // Hatches: boundaries carrying the hatch attribute and their pattern
  // lines; the solid one a closed outline filled in its colour, its line,
  // arc, half ellipse and spline edges chained into one loop.
  int hatched = 0, filled = 0;
  for (const TEntRec& e : all) {
    TAtrRec a;
    if (e.hatched && Attr(e, "@SRAFA", a)) ++hatched;
    if (e.kind == VXEntPln && Attr(e, "FILLCOLR", a)) {
      ++filled;
      EXPECT_EQ(a.ival, e.color);  // the fill in the hatch's colour
      EXPECT_EQ(e.pln.pclos, 1);
      std::vector<TPolyvertRec> v = Vertices(e);
      ASSERT_GE(v.size(), 20u);
      ExpectNear(v[0].point, 0, 0, 0, "solid outline start");
      ExpectNear(v[1].point, 10, 0, 0, "arc start");
      EXPECT_NEAR(v[1].bulge, 1, 1e-5);  // the half circle to (10, 10)
      ExpectNear(v[2].point, 10, 10, 0, "ellipse start");
      // The spline edge back to the start through its curve: halfway at
      // (-1, 5), between its control points.
      bool half = false;
      for (const TPolyvertRec& p : v) half = half || (std::fabs(p.point.x + 1) < 1e-3f && std::fabs(p.point.y - 5) < 1e-3f);
      EXPECT_TRUE(half);
    }
  }
  EXPECT_EQ(hatched, 2);
  EXPECT_EQ(filled, 1);

  // Blocks: NEST holds an instance of LEAF; two instances in the drawing.
  std::vector<TSymRec> syms = Symbols();
  const TSymRec* nest = nullptr;
  const TSymRec* leaf = nullptr;
  for (const TSymRec& s : syms) {
    if (StrStd(s.name) == "NEST") nest = &s;
    if (StrStd(s.name) == "LEAF") leaf = &s;
  }
  ASSERT_NE(nest, nullptr);
  ASSERT_NE(leaf, nullptr);
  std::vector<TEntRec> body = Body(*nest);
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0].kind, VXEntSym);
  // The leaf's circle relative to its base point (1, 1).
  std::vector<TEntRec> lb = Body(*leaf);
  ASSERT_FALSE(lb.empty());
  ExpectNear(lb[0].arc.Center, 0, 0, 0, "leaf circle");
  const TEntRec* mirrored = find([](const TEntRec& e) { return e.kind == VXEntSym && StrStd(e.sym.symname) == "LEAF"; });
  ASSERT_NE(mirrored, nullptr);
  EXPECT_FLOAT_EQ(mirrored->sym.modmat.m[0], -1);
  EXPECT_FLOAT_EQ(mirrored->sym.modmat.m[5], 3);
  EXPECT_FLOAT_EQ(mirrored->sym.modmat.m[12], 50);
}

TEST_F(ImportTest, OneUndoRemovesTheImport) {
  const size_t before = All().size();
  DwgImportFile(Fixture("r12_bin.dxf"), false);
  EXPECT_GT(All().size(), before + 10);
  EXPECT_EQ(UndoStepCount(), 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(All().size(), before);
}

TEST_F(ImportTest, AsciiAndBinaryGiveTheSameDrawing) {
  auto kinds = [&] {
    std::map<int, int> k;
    for (const TEntRec& e : All()) ++k[e.kind];
    return k;
  };
  DwgImportFile(Fixture("r12.dxf"), false);
  auto ascii = kinds();
  ASSERT_TRUE(UndoStepGlobal());
  DwgImportFile(Fixture("r12_bin.dxf"), false);
  EXPECT_EQ(kinds(), ascii);
}

TEST_F(ImportTest, DwgAndDamagedFilesAreRefusedWithTheirTexts) {
  std::ofstream(Local("plan.dxf"), std::ios::binary) << "AC1015" << std::string(200, '\0');
  std::ofstream(Local("broken.dxf"), std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1e999\n";
  const size_t before = All().size();
  DwgImportFile(Local("plan.dxf"), false);
  EXPECT_NE(ShellInfo().find("DXF"), std::string::npos) << ShellInfo();
  DwgImportFile(Local("broken.dxf"), false);
  EXPECT_EQ(All().size(), before);
  EXPECT_EQ(UndoStepCount(), 0);
}

TEST_F(ImportTest, CurrentLayerSwitchPutsEverythingThere) {
  DxfRegSetBool("DXFIN_ACT_LAYER", true);
  const size_t layers = Layers().size();
  DwgImportFile(Fixture("r12.dxf"), false);
  EXPECT_EQ(Layers().size(), layers);
  EXPECT_TRUE(IsNil(LayerNamed("WALLS")));
  EXPECT_GT(Entities(CurLayer()).size(), 10u);
}

TEST_F(ImportTest, UnitFactors) {
  EXPECT_FLOAT_EQ(DwgImportUnitFactorOf("Palce"), 32);
  EXPECT_FLOAT_EQ(DwgImportUnitFactorOf("Feet"), 384);
  EXPECT_FLOAT_EQ(DwgImportUnitFactorOf("Milimetry"), 1 / 0.79375f);
  EXPECT_FLOAT_EQ(DwgImportUnitFactorOf(""), 1000 / 0.79375f);
  EXPECT_FLOAT_EQ(DwgImportUnitFactorOf("0"), 1000 / 0.79375f);
  EXPECT_FLOAT_EQ(DwgImportUnitFactorOf("1,5"), 1000 / 0.79375f);
  EXPECT_FLOAT_EQ(DwgImportUnitFactorOf("0.5"), 0.5f / 0.79375f);
}

}  // namespace

// A block of a line and a circle placed three times along x: the symbol's
// box holds the circle as well as the line, and each reference keeps its
// own place.
TEST_F(ImportTest, BlockBoxHoldsItsCirclesAndEachReferenceItsPlace) {
  DwgImportFile(std::string(AD_SOURCE_DIR) + "/app/ui/tests/e2e/data/okna.dxf", false);
  ASSERT_FALSE(DwgImportLastStats().stopped);
  bool found = false;
  for (const TSymRec& s : Symbols()) {
    if (StrStd(s.name) != "OKNO") continue;
    found = true;
    ExpectNear(s.min, 0, 0, 0, "symbol min", 1);
    ExpectNear(s.max, 1000, 800, 0, "symbol max", 1);
  }
  EXPECT_TRUE(found);
  std::vector<TEntRec> refs = OfKind(VXEntSym);
  ASSERT_EQ(refs.size(), 3u);
  for (size_t i = 0; i < refs.size(); ++i) EXPECT_FLOAT_EQ(refs[i].sym.modmat.m[12], 4000.0f * float(i));
  TVec3 mn, mx, c;
  DwgExtents(mn, mx, c, 1);
  ExpectNear(mn, 0, 0, 0, "drawing min", 1);
  ExpectNear(mx, 9000, 800, 0, "drawing max", 1);
}
