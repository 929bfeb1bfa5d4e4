// The parts of the run around the records: the export layer list and its
// names, the export scale and header, curves written through expansion,
// ellipses, 3D arcs, attribute definitions, marked points and lines, and
// the shape file of the drawing's own line types.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "exchange/tests/export_fixture.h"
#include "kernel/database/defstore.h"
#include "kernel/database/layers.h"
#include "kernel/database/linetypes.h"
#include "platform/text/codepage.h"

namespace {

class RunTest : public ExportFixture {};

std::string Field(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }

TEST_F(RunTest, LayerNamesAreShortNamesOrCleanedLongNames) {
  const TLglAddr blank = NewLayer("A B");
  const TLglAddr longer = NewLayer("LONG");
  ASSERT_TRUE(LyrSetLongName(longer, Str255("Obvodov\x82 zdi 1.NP")));
  const TLglAddr shortLong = NewLayer("SHORT");
  ASSERT_TRUE(LyrSetLongName(shortLong, Str255("Zdi")));  // under 7 characters: the short name
  TExportLayerEntry* list = BuildExportLayerList(2);
  std::map<std::string, std::string> names;
  for (TExportLayerEntry* e = list; e; e = e->next) {
    const TLglAddr a{uint16_t(e->layerAddr >> 16), uint16_t(e->layerAddr & 0xFFFF)};
    if (LglAddrEqual(a, blank)) names["blank"] = e->name;
    if (LglAddrEqual(a, longer)) names["long"] = e->name;
    if (LglAddrEqual(a, shortLong)) names["short"] = e->name;
  }
  EXPECT_EQ(names["blank"], "A B");
  EXPECT_EQ(names["long"], "Obvodov\x82 zdi 1.NP");  // the whole long name; the version decides
  EXPECT_EQ(names["short"], "SHORT");
  std::string invalid;
  TExportLayerEntry* bad = FindInvalidLayerName(list, invalid);
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(invalid, "A B");
  EXPECT_EQ(FindInvalidLayerName(bad->next, invalid)->name, std::string("Obvodov\x82 zdi 1.NP"));
  // R2000 carries both; R12 gets them renamed, the Czech letter kept,
  // blank and dot replaced.
  EXPECT_EQ(FindInvalidLayerName(list, invalid, 2000), nullptr);
  ExportFitLayerNames(list, 12);
  EXPECT_EQ(FindInvalidLayerName(list, invalid), nullptr);
  names.clear();
  for (TExportLayerEntry* e = list; e; e = e->next) {
    const TLglAddr a{uint16_t(e->layerAddr >> 16), uint16_t(e->layerAddr & 0xFFFF)};
    if (LglAddrEqual(a, blank)) names["blank"] = e->name;
    if (LglAddrEqual(a, longer)) names["long"] = e->name;
  }
  EXPECT_EQ(names["blank"], "A_B");
  EXPECT_EQ(names["long"], "Obvodov\x82_zdi_1_NP");
  FreeExportLayerList(list);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(ExportNameValid(""));
  EXPECT_TRUE(ExportNameValid("$A-1_b"));
  EXPECT_FALSE(ExportNameValid("a.b"));
  EXPECT_TRUE(ExportNameValid("\xA6LU\x9Bou\x9Fk\xEC"));  // "ŽLUŤoučký" in code page 852
  EXPECT_FALSE(ExportNameValid("A\xC4" "B"));             // a box-drawing sign is no letter
}

TEST_F(RunTest, TheMeasurementSystemChoosesTheOutputUnit) {
  struct Case {
    int16_t system;
    float scale;
    int16_t msg;
  } cases[] = {{7, 1 / 0.79375f, 2392}, {4, 32, 2389}, {3, 1000 / 0.79375f, 2390}, {6, 10 / 0.79375f, 2391},
               {12, 32, 2389}};
  for (const Case& c : cases) {
    int16_t msg = 0;
    EXPECT_FLOAT_EQ(ExportScaleOf(c.system, &msg), c.scale) << c.system;
    EXPECT_EQ(msg, c.msg) << c.system;
  }
  Line(CurLayer(), {0, 0, 0}, {Mm(2000), Mm(1000), 0});
  // The run indexes its layer list before it builds the header, whose box
  // covers the layers the file holds.
  FreeExportLayerList(ExportLayerList());
  ExportLayerList() = BuildExportLayerList(2);
  ExportLayerListIndex();
  KernelGlobals->UnitFormat = 7;
  TExportHeader h;
  BuildExportHeader(h);
  EXPECT_EQ(h.measureSystem, 7);
  EXPECT_NEAR(h.extMax[0], 2000, 1e-2);
  EXPECT_NEAR(h.limMaxY, 1000, 1e-2);
  KernelGlobals->UnitFormat = 4;  // inches: 32 units each
  BuildExportHeader(h);
  EXPECT_NEAR(h.extMax[0], Mm(2000) / 32, 1e-2);
  EXPECT_EQ(h.unitDisplay, 4);
}

TEST_F(RunTest, ABezierCurveIsOnePolylineWrittenBeforeAnythingElse) {
  TEntRec b;
  EntInit(b, VXEntBez);
  b.bez.num = 4;
  b.bez.control[0] = {0, 0, 0};
  b.bez.control[1] = {100, 200, 0};
  b.bez.control[2] = {300, 200, 0};
  b.bez.control[3] = {400, 0, 0};
  ASSERT_TRUE(EntAdd(b, Pen(), CurLayer()));
  Line(CurLayer(), {0, 0, 0}, {1, 1, 0});
  ExportCurrentLayer(14);
  const auto t = WriterLog().Types();
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(t.front(), DXFW_POLYLINE);
  EXPECT_EQ(WriterLog().records.front().u.polyline.flags, 8);
  const size_t end = std::find(t.begin(), t.end(), DXFW_SEQEND) - t.begin();
  ASSERT_LT(end, t.size());
  EXPECT_EQ(end + 2, t.size());  // the line follows the end of the sequence
  EXPECT_GE(end, 3u);  // the first segment gives two vertices
  for (size_t i = 1; i < end; ++i) {
    EXPECT_EQ(t[i], DXFW_VERTEX);
    EXPECT_EQ(WriterLog().records[i].u.vertex.flags, 32);
  }
}

TEST_F(RunTest, EllipsesByTheirLongerAxisAndAsLinesInR12) {
  TEntRec e;
  EntInit(e, VXEntEll);
  e.ell.cent = {Mm(100), 0, 0};
  e.ell.rads = {Mm(40), Mm(20), 0};
  e.ell.ang1 = 0;
  e.ell.ang2 = float(2 * M_PI);
  e.ell.ang3 = 0;
  ASSERT_TRUE(EntAdd(e, Pen(), CurLayer()));
  StartRecording(14);
  TEntRec c = e;
  ExportEntity(c);
  ASSERT_EQ(WriterLog().Of(DXFW_ELLIPSE).size(), 1u);
  const TExportEllipseFields& f = WriterLog().records[0].u.ellipse;
  EXPECT_NEAR(f.ratio, 0.5, 1e-6);
  EXPECT_NEAR(f.majorAxis[0], -40, 1e-3);  // a cos(r + pi)
  EXPECT_NEAR(f.startParam, M_PI, 1e-6);
  // Equal radii take the second branch.
  c = e;
  c.ell.rads = {Mm(30), Mm(30), 0};
  WriterLog() = TWriterLog{};
  ExportEntity(c);
  EXPECT_NEAR(WriterLog().records[0].u.ellipse.startParam, M_PI / 2, 1e-6);
  EXPECT_NEAR(WriterLog().records[0].u.ellipse.ratio, 1, 1e-6);
  // R12: line records on the ellipse's layer with its pen.
  WriterLog() = TWriterLog{};
  StartRecording(12);
  c = e;
  ExportEntity(c);
  EXPECT_TRUE(WriterLog().Of(DXFW_ELLIPSE).empty());
  EXPECT_GT(WriterLog().Of(DXFW_LINE).size(), 8u);
  for (const auto& r : WriterLog().records) EXPECT_EQ(r.colour, 3);
}

TEST_F(RunTest, AttributeDefinitionsTakeTagAndValueFromTheImportMarks) {
  TEntRec t = Text(CurLayer(), {0, 0, 0}, "Default");
  IntAtr(t, "VX_ATTDEF", 1);
  StrAtr(t, "VX_TAG", "NAME");
  TEntRec u = Text(CurLayer(), {0, 0, 0}, "TAG2");
  IntAtr(u, "VX_ATTDEF", 0);
  ExportCurrentLayer(14);
  const auto defs = WriterLog().Of(DXFW_ATTDEF);
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(Field(defs[0].u.attrib.tag, 80), "NAME");
  EXPECT_EQ(Field(defs[0].u.attrib.value, 80), "Default");
  EXPECT_EQ(Field(defs[1].u.attrib.tag, 80), "TAG2");
  EXPECT_EQ(Field(defs[1].u.attrib.value, 80), "TAG2");
  EXPECT_EQ(Field(defs[1].u.attrib.style, 34), "ROMAN");
}

TEST_F(RunTest, MarkedLinesBecomePointsAndMarkedQuadsLinesWithThickness) {
  TEntRec l = Line(CurLayer(), {Mm(10), Mm(20), 0}, {Mm(10), Mm(20), Mm(300)});
  IntAtr(l, "VX_POINT", 1);
  TEntRec q = Polygon(CurLayer(), {{0, 0, 0}, {Mm(100), 0, 0}, {Mm(100), 0, Mm(50)}, {0, 0, Mm(50)}});
  IntAtr(q, "VX_LINE", 1);
  TEntRec skew = Polygon(CurLayer(), {{0, 0, 0}, {Mm(100), 0, 0}, {Mm(100), 0, Mm(60)}, {0, 0, Mm(50)}});
  IntAtr(skew, "VX_LINE", 1);
  ExportCurrentLayer(14);
  ASSERT_EQ(WriterLog().Types(), (std::vector<int16_t>{DXFW_POINT, DXFW_LINE, DXFW_FACE}));
  const TExportEntityRecord& p = WriterLog().records[0];
  EXPECT_EQ(p.hasExtrusion, 1);
  EXPECT_NEAR(p.extrusion[2], 1, 1e-6);
  EXPECT_NEAR(p.thickness, 300, 1e-2);
  const TExportEntityRecord& line = WriterLog().records[1];
  EXPECT_NEAR(line.thickness, 50, 1e-2);
  EXPECT_NEAR(line.u.line.end[0], 100, 1e-3);
}

TEST_F(RunTest, OwnLineTypesGiveAShapeFileBesideTheOutput) {
  ASSERT_TRUE(DefStoreCreate(Str255((dir_ / "defs.tmp").string())));
  TLineTypeDef* def = nullptr;
  ASSERT_TRUE(LineTypeGet(5, def, true) && def);
  def->Count.set(2);
  std::memcpy(def->Name, "ZIGZAG  ", 8);
  def->X[0].set(10);
  def->Y[0].set(0);
  def->X[1].set(60);  // a gap of -40 before scaling
  def->Y[1].set(0);
  KernelGlobals->LineTypeCount = 1;
  TEntRec e = Line(CurLayer(), {0, 0, 0}, {100, 0, 0});
  e.linetype = 5;
  ASSERT_TRUE(EntUpdate(e));
  StartRecording(14);
  ExportRun().shx = true;
  ExportRunReset();
  for (TEntRec x : Entities(CurLayer())) ExportEntity(x);
  ASSERT_EQ(WriterLog().lineTypes.size(), 1u);
  const TExportLineType& lt = WriterLog().lineTypes[0];
  EXPECT_EQ(lt.number, 5);
  EXPECT_STREQ(lt.shapeFile, "out.shx");
  EXPECT_EQ(Field(lt.name, 9), "ZIGZAG");
  ASSERT_TRUE(WriteShapeFile());
  std::ifstream f(dir_ / "out.shx", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), {});
  ASSERT_GE(bytes.size(), 24u + 12u);
  EXPECT_EQ(bytes.substr(0, 21), "AutoCAD-86 shapes 1.0");
  EXPECT_EQ(bytes[24], 5);   // first shape
  EXPECT_EQ(bytes[26], 5);   // last shape
  EXPECT_EQ(bytes[28], 1);   // one shape
  EXPECT_EQ(bytes[32], 10);  // its definition: 4 x 2 dashes + 2
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "EOF");
  // The output's name is a platform text: a Czech name finds its folder and
  // gives the shape file the same name on disk.
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  ExportRun().outputName = plat::Utf8ToAnsi((dir_ / (czech + ".dxf")).string());
  ASSERT_TRUE(WriteShapeFile());
  EXPECT_EQ(std::filesystem::file_size(dir_ / (czech + ".shx")), bytes.size());
  // A shape file that cannot be written is reported, not taken as written.
  ExportRun().outputName = (dir_ / "no such folder" / "out.dxf").string();
  EXPECT_FALSE(WriteShapeFile());
  ExportRun().outputName = (dir_ / "out.dxf").string();
  // A drawing without own line types writes none.
  ExportRunReset();
  std::filesystem::remove(dir_ / "out.shx");
  EXPECT_FALSE(WriteShapeFile());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.shx"));
  KernelGlobals->LineTypeCount = 0;
  DefStoreClose();
}

}  // namespace

namespace {

class Arc3dTest : public ExportFixture {};

TEST_F(Arc3dTest, ThreeDArcsByTheirSpanInTheirOwnPlane) {
  TEntRec a;
  EntInit(a, VXEntAr3);
  MatrixSetTrans(a.sol.modmat, Mm(100), Mm(50), 0);
  a.sol.rad = Mm(20);
  a.sol.bang = 0;
  a.sol.eang = float(M_PI);
  ASSERT_TRUE(EntAdd(a, Pen(), CurLayer()));
  TEntRec full = a;
  full.sol.eang = float(2 * M_PI) + 5e-7f;  // within 1e-6 of a full turn
  ASSERT_TRUE(EntAdd(full, Pen(), CurLayer()));
  ExportCurrentLayer(14);
  ASSERT_EQ(WriterLog().Types(), (std::vector<int16_t>{DXFW_ARC, DXFW_CIRCLE}));
  const TExportEntityRecord& r = WriterLog().records[0];
  EXPECT_EQ(r.hasExtrusion, 1);
  EXPECT_NEAR(r.extrusion[2], 1, 1e-6);
  EXPECT_NEAR(r.u.circle.centre[0], 100, 1e-3);
  EXPECT_NEAR(r.u.circle.centre[1], 50, 1e-3);
  EXPECT_NEAR(r.u.circle.radius, 20, 1e-3);
  EXPECT_NEAR(r.u.circle.endAngle, M_PI, 1e-6);
  EXPECT_EQ(r.thickness, 0);
}

}  // namespace

namespace {

class TrueTypeTextTest : public ExportFixture {};

TEST_F(TrueTypeTextTest, TrueTypeTextsTakeTheirStyleFromTheFontFile) {
  static const TFontTable table{{"Arial (TrueType)", "arial.ttf"}};
  SetInstalledFontTable(&table);
  TEntRec t = Text(CurLayer(), {0, 0, 0}, "Plan");
  t.text.WinFontNum = 1;
  ASSERT_TRUE(EntUpdate(t));
  StrAtr(t, "WFFontName", "TArial");
  StartRecording(14);
  TEntRec c;
  ASSERT_TRUE(EntGet(c, t.own));
  ExportEntity(c);
  ResetInstalledFontTable();
  ASSERT_EQ(WriterLog().Of(DXFW_TEXT).size(), 1u);
  EXPECT_STREQ(WriterLog().records[0].u.text.style, "ARIAL");
}

}  // namespace
