// The 3D model writers: faces of slabs, polygons and solids into VRML 1.0
// and into a DXF of 3DFACE entities (command 572), read back by ezdxf; the
// real texts of the DXF, the keyword table, colours, and a run that cannot
// write its file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/libstubs.h"
#include "exchange/dxfimport.h"
#include "kernel/expansion/dimsettings.h"
#include "kernel/base/paths.h"
#include "exchange/model3d.h"
#include "platform/sys/paths.h"
#include "kernel/base/palette.h"
#include "kernel/base/strings.h"
#include "exchange/tests/export_fixture.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "testing/ezdxf.h"
#include "commands/exchange/exportcmds.h"
#include "platform/text/numtext.h"

namespace {

class Model3d : public ExportFixture {
 protected:
  std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // A box slab of 1000 x 1000 x 500 at the origin; edges 1 and 3 hidden on request.
  TEntRec Box(const TLglAddr& layer, bool twoHidden) {
    TEntRec e;
    EntInit(e, VXEntSlb);
    const TVec3 pts[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    e.ply.npnts = 4;
    for (int i = 0; i < 4; ++i) {
      e.ply.poly[i] = pts[i];
      e.ply.isln[i] = twoHidden && i % 2 == 0 ? 0 : 1;
    }
    e.ply.thick = TVec3{0, 0, 500};
    SetNil(e.ply.firstHole);
    SetNil(e.ply.lastHole);
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  std::string Utf8Info() { return plat::OemToUtf8(ShellStatus().info); }
  static std::string Real(float v) {
    Str255 t;
    RealToStr(t, v);
    return t.str();
  }
};

TEST_F(Model3d, VrmlBlocksOfSlabsAndPolygons) {
  struct Case {
    const char* what;
    std::function<void(TLglAddr)> build;
    int faces;
    int triangles;
  } cases[] = {
      {"only lines and texts",
       [this](TLglAddr l) {
         Line(l, {0, 0, 0}, {100, 0, 0});
         Text(l, {0, 0, 0}, "Kůň");
       },
       0, 0},
      {"a box slab", [this](TLglAddr l) { Box(l, false); }, 6, 0},
      {"a box slab with two hidden edges", [this](TLglAddr l) { Box(l, true); }, 4, 0},
      {"a polygon of five corners",
       [this](TLglAddr l) { Polygon(l, {{0, 0, 0}, {100, 0, 0}, {150, 50, 0}, {100, 100, 0}, {0, 100, 0}}); },
       3, 3},
  };
  // Each case on a layer of its own; only the layers that are on go out.
  DxfOutAllLayers = 0;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TLglAddr layer = NewLayer(("L" + std::to_string(n)).c_str());
    c.build(layer);
    const std::string path = (dir_ / ("model" + std::to_string(n++) + ".wrl")).string();
    ASSERT_TRUE(VrmlExportFile(path)) << Utf8Info();
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.rfind("#VRML V1.0 ascii\r\n# VELMAR\r\n \r\n \r\nSeparator\r\n \r\n{\r\n  NormalBinding\r\n  {\r\n"
                         "    value PER_FACE\r\n  }\r\n \r\n \r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
    EXPECT_EQ(Count(text, "IndexedFaceSet"), c.faces);
    EXPECT_EQ(Count(text, "   0,1,2,-1"), c.triangles);
    EXPECT_NE(Utf8Info().find(std::to_string(c.faces) + " ploch"), std::string::npos) << Utf8Info();
    TLyrRec l;
    ASSERT_TRUE(GetLyr(layer, l));
    l.Visible = 0;
    ASSERT_TRUE(PutLyr(l));
  }
}

// The whole file of one red triangle, as reviewed.
TEST_F(Model3d, VrmlFileOfOneTriangle) {
  TEntRec p;
  EntInit(p, VXEntPly);
  const TVec3 pts[3] = {{0, 0, 0}, {100, 0, 0}, {0, 50, 25}};
  p.ply.npnts = 3;
  for (int i = 0; i < 3; ++i) {
    p.ply.poly[i] = pts[i];
    p.ply.isln[i] = 1;
  }
  SetNil(p.ply.firstHole);
  SetNil(p.ply.lastHole);
  TLineAttr pen = Pen(12);
  ASSERT_TRUE(EntAdd(p, pen, CurLayer()));
  const std::string path = (dir_ / "tri.wrl").string();
  ASSERT_TRUE(VrmlExportFile(path));
  char colour[64];
  std::snprintf(colour, sizeof colour, "   %s %s %s }", Real(PaletteRed(12) / 255.0f).c_str(),
                Real(PaletteGreen(12) / 255.0f).c_str(), Real(PaletteBlue(12) / 255.0f).c_str());
  const std::string want = std::string(
      "#VRML V1.0 ascii\r\n# VELMAR\r\n \r\n \r\nSeparator\r\n \r\n{\r\n  NormalBinding\r\n  {\r\n"
      "    value PER_FACE\r\n  }\r\n \r\n \r\n"
      "  Material {\r\n    diffuseColor \r\n") + colour + "\r\n"
      " Coordinate3\r\n {\r\n  point\r\n  [\r\n   0.0 0.0 0.0,\r\n   100.0 0.0 0.0,\r\n   0.0 50.0 25.0\r\n  ]\r\n }\r\n"
      " IndexedFaceSet\r\n {\r\n  coordIndex\r\n  [\r\n   0,1,2,-1\r\n  ]\r\n }\r\n}\r\n";
  EXPECT_EQ(ReadFile(path), want);
}

TEST_F(Model3d, RealTextsKeywordsAndColours) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{1.5, "1.5000000000000000e0"}, {1e-33, "0.0"},           {-0.025, "-2.5000000000000001e-2"},
               {1000, "1.0000000000000000e3"}, {0.1, "1.0000000000000001e-1"}, {9.99999999999999999, "1.0000000000000000e1"}};
  for (const Case& c : cases) EXPECT_EQ(DoubleToStrE(c.v), c.text) << c.v;
  T3dWriterContext ctx;
  FillModelKeywords(ctx);
  EXPECT_EQ(ctx.keyword[8], "SECTION");
  EXPECT_EQ(ctx.keyword[36], "3DFACE");
  EXPECT_EQ(ctx.keyword[71], "$LTSCALE");
  EXPECT_EQ(ctx.keyword[0], "");
  EXPECT_EQ(ctx.keyword[77], "");
  const int16_t map[][2] = {{1, 7}, {2, 9}, {7, 10}, {8, 15}, {15, 2}, {16, 16}, {0, 0}};
  for (const auto& m : map) EXPECT_EQ(ModelDxfColour(m[0]), m[1]);
}

// Command 572 writes the model DXF; ezdxf finds every face with its corners
// in millimetres and the Czech layer name.
TEST_F(Model3d, Command572WritesFacesEzdxfReads) {
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string czech = plat::Utf8ToOem("Kůň");
  TLglAddr layer = NewLayer(czech.c_str());
  Box(layer, true);
  Line(layer, {0, 0, 0}, {Mm(10), 0, 0});
  for (const char* name : {"model.dxf", "model.DWG"}) {
    SCOPED_TRACE(name);
    const std::string path = (dir_ / name).string();
    TThreeValuesTextArgRec arg{};
    const float len[3] = {0.5f, 1, 2};
    std::memcpy(&arg.a, &len[0], 4);
    std::memcpy(&arg.b, &len[1], 4);
    std::memcpy(&arg.c, &len[2], 4);
    StrFromView(arg.text, 255, path);
    ScriptedSession s;
    s.Start(kCmdModel3dExport572, &arg);
    s.Run();
    ASSERT_TRUE(std::filesystem::exists(path)) << s.Prompt();
    const std::string text = ReadFile(path);
    EXPECT_EQ(Count(text, "\r\n3DFACE\r\n"), 4);
    EXPECT_NE(text.find("$DWGCODEPAGE\r\n  3\r\nANSI_1250\r\n"), std::string::npos);
    // Entry 41 with a first length of 0.5 (millimetres: scale 1 / 0.79375).
    const double f = 0.5 / (1 / 0.79375) * 100;
    EXPECT_NE(text.find(" 40\r\n" + DoubleToStrE(9 * f) + "\r\n 49\r\n" + DoubleToStrE(6 * f)), std::string::npos);
    int code = -1;
    const std::string listing = path + ".txt";
    ASSERT_TRUE(plat::StartProcess(EzdxfPython(),
                                   {std::string(AD_TEST_DATA_DIR) + "/check_model3d.py", path, listing}, "", &code));
    ASSERT_EQ(code, 0);
    const std::string out = ReadFile(listing);
    EXPECT_EQ(Count(out, "KŮŇ 0.000 0.000 0.000 793.750 0.000 0.000"), 1) << out;  // the bottom
    EXPECT_EQ(Count(out, "KŮŇ "), 4) << out;
    EXPECT_EQ(Count(out, "other"), 0) << out;
    EXPECT_NE(out.find("layer KŮŇ"), std::string::npos) << out;
    bool counted = false;
    for (const std::string& i : s.InfoLog()) counted = counted || plat::OemToUtf8(i).find(": 4 plochy z 2 prvků, 1 prvek bez ploch") != std::string::npos;
    EXPECT_TRUE(counted);
    if (std::string(name) == "model.DWG") {
      EXPECT_NE(Utf8Info().find("zapsán jako DXF"), std::string::npos) << Utf8Info();
      EXPECT_NE(plat::OemToUtf8(FnKeyBar().prompt).find("adinit.dat"), std::string::npos) << s.Prompt();
    }
  }
}

// Our own reader takes the model DXF back: every face returns as a polygon
// with the corners that were written, on the layer of the Czech name.
TEST_F(Model3d, OurReaderTakesTheFacesBack) {
  const std::string czech = plat::Utf8ToOem("KŮŇ");  // DXF layer names are upper case
  const TLglAddr layer = NewLayer(czech.c_str());
  TEntRec box = Box(layer, false);
  const std::string path = (dir_ / "back.dxf").string();
  ASSERT_TRUE(ModelDxfExportFile(path, KernelGlobals->UnitFormat, 1, 1, 1));
  // The faces as written: bottom, top and the four sides.
  std::vector<std::vector<TVec3>> written;
  const TEntPolyPart& p = box.ply;
  std::vector<TVec3> bottom(p.poly, p.poly + 4), top;
  for (const TVec3& v : bottom) top.push_back(TVec3{v.x, v.y, v.z + 500});
  written.push_back(bottom);
  written.push_back(top);
  for (int i = 0; i < 4; ++i) written.push_back({bottom[i], bottom[(i + 1) % 4], top[(i + 1) % 4], top[i]});

  DxfRegSet("DXFIN_UNIT", "1");  // one millimetre per file unit, as written
  const TLglAddr keep = layer;
  DwgImportFile(path, false);
  // The import goes onto the layer of the same name.
  std::vector<TEntRec> back;
  for (const TEntRec& e : Entities(keep))
    if (e.kind == VXEntPly) back.push_back(e);
  ASSERT_EQ(back.size(), written.size()) << Utf8Info();  // the box is a slab: only the faces are polygons
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(back[i].ply.npnts, 4);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(back[i].ply.poly[k].x, written[i][size_t(k)].x, 0.01);
      EXPECT_NEAR(back[i].ply.poly[k].y, written[i][size_t(k)].y, 0.01);
      EXPECT_NEAR(back[i].ply.poly[k].z, written[i][size_t(k)].z, 0.01);
    }
  }
}

// The info line after an export starts with the file's name and its
// counts, its folder after them, so a long folder never hides them.
TEST_F(Model3d, TheInfoLineNamesTheFileAndItsCountsBeforeItsFolder) {
  Box(CurLayer(), false);
  const std::filesystem::path deep = dir_ / std::string(180, 'x') / "Příliš žluťoučký kůň";
  std::filesystem::create_directories(deep);
  const std::string file = "Příliš žluťoučký kůň úpěl ďábelské ódy.wrl";
  ASSERT_TRUE(VrmlExportFile(plat::FromNativePath((deep / file).string()))) << Utf8Info();
  EXPECT_EQ(Utf8Info().rfind(file + ": 6 ploch z 1 prvku", 0), 0u) << Utf8Info();
  EXPECT_NE(Utf8Info().find(", ve složce " + dir_.string()), std::string::npos) << Utf8Info();
}

TEST_F(Model3d, AFileThatCannotBeWrittenIsReported) {
  Box(CurLayer(), false);
  const std::string path = (dir_ / "chybi" / "model.wrl").string();
  EXPECT_FALSE(VrmlExportFile(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_NE(Utf8Info().find("nezapsán: 6 ploch"), std::string::npos) << Utf8Info();
}

// The tables and blocks of the model DXF: the dimension variables, the named
// line types of the definition file, the fonts as text styles, a block per
// dimension and per symbol in use, clashing names renamed. The Czech
// symbol name and line type name come back unchanged through ezdxf.
TEST_F(Model3d, TablesAndBlocksWithCzechNames) {
  const std::string sentence = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  const std::string upper = plat::Utf8ToOem("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY");
  // The line type definitions: a simple pattern, one with a flag that is not 0.
  SetPath(6, dir_.string() + "/");
  {
    std::ofstream lin(dir_ / "VELMAR.LIN", std::ios::binary);
    lin << "*CARKA    ,carka\r\n1.0\r\n0 70\r\n0 -30\r\n"
        << "*" << plat::Utf8ToOem("žluťoučký") << " ,osa\r\n2\r\n1 50\r\n0 -50\r\n";
  }
  const TLglAddr layer = NewLayer("MODEL");
  Box(layer, false);
  TSymRec czech = Symbol(sentence.c_str());
  TSymRec a = Symbol("A/DVERE");
  TSymRec b = Symbol("B\\DVERE");
  TSymRec outer = SymbolHolding("SKUPINA", b, TVec3{0, 0, 0});
  Insert(layer, czech, TVec3{0, 0, 0});
  Insert(layer, a, TVec3{100, 0, 0});
  Insert(layer, outer, TVec3{200, 0, 0});
  Dimension(layer, TVec3{0, 0, 0}, TVec3{1000, 0, 0}, -300);
  const std::string path = (dir_ / "tables.dxf").string();
  ASSERT_TRUE(ModelDxfExportFile(path, KernelGlobals->UnitFormat, 1, 0.5f, 1)) << Utf8Info();
  const std::string text = ReadFile(path);
  const double scale = 1 / 0.79375;  // millimetres, as the other runs

  // Header: the dimension variables, every length in the output unit.
  const TDimSettings d = DimSettingsGet();
  for (const auto& [name, v] : std::vector<std::pair<std::string, double>>{
           {"$DIMTXT", d.DimTextSize / scale}, {"$DIMEXO", d.DimExtOffset / scale},
           {"$DIMEXE", d.DimExtBeyond / scale}, {"$DIMDLI", d.DimLineIncrement / scale}}) {
    const size_t at = text.find(name + "\r\n 40\r\n");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_NEAR(plat::NumStrtod(text.c_str() + at + name.size() + 7, nullptr), v, 1e-4 * (1 + v)) << name;
  }
  EXPECT_NE(text.find("$DIMASO\r\n 70\r\n1\r\n"), std::string::npos);
  EXPECT_NE(text.find("$HANDSEED\r\n  5\r\n4D\r\n"), std::string::npos);
  // Line types: 4 built-in and 2 named; the simple one with its pattern.
  EXPECT_NE(text.find("LTYPE\r\n 70\r\n6\r\n"), std::string::npos);
  const double u = 0.5 / scale * 100;
  EXPECT_NE(text.find("CARKA\r\n 70\r\n0\r\n  3\r\nTyp_CARKA\r\n 72\r\n65\r\n 73\r\n2\r\n 40\r\n" +
                      DoubleToStrE(100 * u) + "\r\n 49\r\n" + DoubleToStrE(70 * u) + "\r\n 49\r\n" +
                      DoubleToStrE(-30 * u)),
            std::string::npos);
  EXPECT_NE(text.find(" 73\r\n0\r\n 40\r\n0.0\r\n"), std::string::npos);  // the flagged one
  // Blocks: the dimension's three points, the three symbols in use (the
  // nested one through the group), the second DVERE renamed.
  EXPECT_EQ(Count(text, "\r\nBLOCK\r\n"), 5);
  EXPECT_NE(text.find("*D0\r\n 70\r\n1\r\n"), std::string::npos);
  EXPECT_EQ(Count(text, "\r\nPOINT\r\n  8\r\nDEFPOINTS\r\n"), 3);
  EXPECT_NE(text.find("\r\n  2\r\nDVERE\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n  2\r\nCFLCT__1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n  2\r\nDEFPOINTS\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n  2\r\n" + plat::OemToChar(upper) + "\r\n"), std::string::npos);

  if (EzdxfPresent()) {
    int code = -1;
    const std::string listing = path + ".txt";
    ASSERT_TRUE(plat::StartProcess(
        EzdxfPython(), {std::string(AD_TEST_DATA_DIR) + "/check_model3d_tables.py", path, listing}, "", &code));
    ASSERT_EQ(code, 0);
    const std::string out = ReadFile(listing);
    EXPECT_NE(out.find("block " + plat::OemToUtf8(upper) + " "), std::string::npos) << out;
    EXPECT_NE(out.find("block *D0 POINT:DEFPOINTS POINT:DEFPOINTS POINT:DEFPOINTS"), std::string::npos) << out;
    EXPECT_NE(out.find("block CFLCT__1 "), std::string::npos) << out;
    EXPECT_NE(out.find("ltype DOT |Tečkovaná|"), std::string::npos) << out;
    EXPECT_NE(out.find("ltype ŽLUŤOUČKÝ |Typ_ŽLUŤOUČKÝ|"), std::string::npos) << out;
    EXPECT_NE(out.find("codepage ANSI_1250"), std::string::npos) << out;
    EXPECT_NE(out.find("layer DEFPOINTS"), std::string::npos) << out;
  }

}

}  // namespace
