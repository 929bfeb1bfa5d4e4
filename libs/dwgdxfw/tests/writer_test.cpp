// The DXF writer library: its table of entries as the program binds it, the
// refusals (DWG names, unknown versions) and, in every version, a drawing
// with each entity record the library takes, read back by ezdxf.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/dwgdxfw/include/dwgdxfw.h"
#include "libs/dwgdxfw/include/dxftextout.h"
#include "testing/ezdxf.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "testing/tempdir.h"

namespace {

std::string ProgramFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe(buf, n > 0 ? size_t(n) : 0);
  return exe.substr(0, exe.rfind('/') + 1);
}

// A counted text as the entries take it.
struct Counted {
  uint8_t bytes[256]{};
  explicit Counted(const std::string& s) {
    size_t n = std::min<size_t>(s.size(), 254);
    bytes[0] = uint8_t(n + 1);  // with the zero inside the count
    std::memcpy(bytes + 1, s.data(), n);
  }
  const uint8_t* operator*() const { return bytes; }
};

void* LookupIn(void* lib, const char* name) { return dlsym(lib, name); }

// How each version spells a drawing's text: "Příliš ■" in code page 852.
TEST(DxfWriterText, EachVersionSpellsTheDrawingsTextsItsWay) {
  const std::string text = "P\xFD\xA1li\xE7 \xFE";
  struct Case {
    int version, drawingPage;
    const char* pageName;
    std::string out;
  } cases[] = {
      {12, 852, "ANSI_1250", "P\xF8\xEDli\x9A \\U+25A0"},
      {2000, 852, "ANSI_1250", "P\xF8\xEDli\x9A \\U+25A0"},
      {2007, 852, "ANSI_1250", "P\xC5\x99\xC3\xADli\xC5\xA1 \xE2\x96\xA0"},  // UTF-8 from AC1021 on
      {2000, 437, "ANSI_1252", "P\xB2\xEDli\\U+03C4 \\U+25A0"},  // the same bytes in 437: "P²íliτ ■"
  };
  for (const Case& c : cases) {
    const dxfw::TextCoding coding = dxfw::TextCodingFor(c.version, c.drawingPage);
    EXPECT_EQ(dxfw::DwgCodePageName(coding.codePage), c.pageName) << c.version;
    std::string out;
    dxfw::AppendFileText(out, text, coding);
    EXPECT_EQ(out, c.out) << c.version << " " << c.drawingPage;
  }
}

TEST(DxfWriterBinding, BindsEveryEntryAndRefusesAnIncompleteWriter) {
  void* lib = dlopen((ProgramFolder() + "libdwgdxfw.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  DwgDxfWEntries table{};
  const char* missing = nullptr;
  ASSERT_TRUE(DwgDxfWBind(LookupIn, lib, &table, &missing));
  static_assert(sizeof table == DXFW_ENTRY_COUNT * sizeof(void*));
  for (int i = 0; i < DXFW_ENTRY_COUNT; ++i) EXPECT_NE(reinterpret_cast<void**>(&table)[i], nullptr) << i;

  // A writer without one entry: nothing of it stays bound.
  struct Context {
    void* lib;
    const char* drop;
  };
  const char* names[] = {DXFW_ENTRY_NAMES};
  for (const char* drop : {names[0], names[11], names[DXFW_ENTRY_COUNT - 1]}) {
    Context c{lib, drop};
    auto lookup = [](void* ctx, const char* name) -> void* {
      auto* cx = static_cast<Context*>(ctx);
      return std::strcmp(name, cx->drop) == 0 ? nullptr : dlsym(cx->lib, name);
    };
    EXPECT_FALSE(DwgDxfWBind(lookup, &c, &table, &missing));
    EXPECT_STREQ(missing, drop);
    for (int i = 0; i < DXFW_ENTRY_COUNT; ++i) EXPECT_EQ(reinterpret_cast<void**>(&table)[i], nullptr);
  }
  dlclose(lib);
}

TEST(DxfWriterRefusals, DwgNamesAndUnknownVersionsGiveTheirTextAndNoFile) {
  TestTempDir dir("dwgdxfw");
  char error[255];
  std::memset(error, 'x', sizeof error);
  EXPECT_EQ(CreateNewFile(11, error), -1);
  EXPECT_EQ(error[254], 0);
  EXPECT_NE(std::string(error).find("12, 13, 14 nebo 2000"), std::string::npos) << error;

  ASSERT_EQ(CreateNewFile(2000, error), 0);
  for (const char* name : {"plan.dwg", "PLAN.DWG", "plan.Dwg"}) {
    std::memset(error, 'x', sizeof error);
    std::string path = dir.file(name);
    EXPECT_LT(SaveFile(*Counted(path), 2000, error), 0) << name;
    EXPECT_EQ(error[254], 0);
    EXPECT_NE(std::string(error).find("DXF"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << name;
  }
  // A name that only holds ".dwg" inside is a DXF file.
  std::memset(error, 0, sizeof error);
  EXPECT_EQ(SaveFile(*Counted(dir.file("plan.dwg.dxf")), 2000, error), 0) << error;
  EXPECT_TRUE(std::filesystem::exists(dir.file("plan.dwg.dxf")));
  CloseAll(error);
  // The file keeps the version its drawing was started in.
  ASSERT_EQ(CreateNewFile(12, error), 0);
  ASSERT_EQ(SaveFile(*Counted(dir.file("r12.dxf")), 2000, error), 0) << error;
  CloseAll(error);
  EXPECT_NE(dir.read("r12.dxf").find("$ACADVER\n  1\nAC1009\n"), std::string::npos);
  // Without an open drawing the save fails with a text.
  EXPECT_LT(SaveFile(*Counted(dir.file("none.dxf")), 2000, error), 0);
  EXPECT_NE(error[0], 0);
}

TEST(DxfWriterFiles, CzechNamesReplacingAndFailedWrites) {
  TestTempDir dir("dwgdxfw");
  char error[255] = {};
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  // The name is a platform text (ANSI); on disk it is UTF-8.
  ASSERT_EQ(CreateNewFile(2000, error), 0);
  ASSERT_EQ(SaveFile(*Counted(plat::Utf8ToAnsi(dir.file(czech + ".dxf"))), 2000, error), 0) << error;
  CloseAll(error);
  ASSERT_TRUE(std::filesystem::exists(dir.file(czech + ".dxf")));
  // A second save replaces the file whole and leaves nothing beside it.
  dir.write("old.dxf", "old contents");
  ASSERT_EQ(CreateNewFile(12, error), 0);
  ASSERT_EQ(SaveFile(*Counted(dir.file("old.dxf")), 2000, error), 0) << error;
  CloseAll(error);
  EXPECT_NE(dir.read("old.dxf").find("AC1009"), std::string::npos);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 2);
  // A file that cannot be made is reported with its name.
  ASSERT_EQ(CreateNewFile(2000, error), 0);
  const std::string missing = dir.file("no such folder/plan.dxf");
  EXPECT_LT(SaveFile(*Counted(missing), 2000, error), 0);
  EXPECT_NE(std::string(error).find(missing), std::string::npos) << error;
  CloseAll(error);
}

// Coordinate rounding (decimals, half units of the last decimal) and angle
// rounding of degrees, as the export form sets them.
TEST(DxfWriterRounding, CoordinatesAndAnglesFollowTheRoundingCodes) {
  struct Case {
    int16_t koord, grad;
    const char *x, *angle;
  } cases[] = {
      {-1, -1, "\n 10\n1.2376\n", "\n 51\n57.29578\n"},
      {2, 1, "\n 10\n1.24\n", "\n 51\n57.3\n"},
      {12, 0, "\n 10\n1.240\n", "\n 51\n57\n"},
      {11, 3, "\n 10\n1.25\n", "\n 51\n57.296\n"},
      {0, 2, "\n 10\n1\n", "\n 51\n57.30\n"},
  };
  TestTempDir dir("dwgdxfw");
  for (const Case& c : cases) {
    char error[255] = {};
    ASSERT_EQ(CreateNewFile(2000, error), 0);
    SetKoordExact(c.koord);
    SetGradExact(c.grad);
    TExportEntityRecord r;
    DxfwInitRecord(&r, DXFW_ARC, "0");
    r.u.circle.centre[0] = 1.2376f;
    r.u.circle.radius = 1;
    r.u.circle.endAngle = 1;
    AddVoxtEntity(&r);
    std::string path = dir.file("round.dxf");
    ASSERT_EQ(SaveFile(*Counted(path), 2000, error), 0) << error;
    CloseAll(error);
    std::string text = dir.read("round.dxf");
    size_t arc = text.find("\nARC\n");
    ASSERT_NE(arc, std::string::npos);
    EXPECT_NE(text.find(c.x, arc), std::string::npos) << c.koord << text.substr(arc, 300);
    EXPECT_NE(text.find(c.angle, arc), std::string::npos) << c.grad << text.substr(arc, 300);
  }
}

// ---- The drawing with every record ----

TExportEntityRecord Rec(int16_t type, const char* layer) {
  TExportEntityRecord r;
  DxfwInitRecord(&r, type, layer);
  r.colour = 3;
  std::strcpy(r.lineType, "CONTINUOUS");
  return r;
}

// Record fields need not be aligned: copied in, never written through a float pointer.
void Set3(void* field, float x, float y, float z) {
  const float p[3] = {x, y, z};
  std::memcpy(field, p, sizeof p);
}

void Put(const TExportEntityRecord& r) { AddVoxtEntity(&r); }

// An insert at (x, 10) with scale (s, s, 1), and the attribute ROOMNO.
void PutInsert(const char* block, float x, float s, bool attribs) {
  TExportEntityRecord r = Rec(DXFW_INSERT, "WALLS");
  r.u.insert.attribsFollow = attribs;
  Set3(r.u.insert.point, x, x == 0 ? 0 : 10, 0);
  Set3(r.u.insert.scale, s, s, 1);
  std::strcpy(r.u.insert.block, block);
  Put(r);
}
// A 3D polyline header and two vertices at (x, y), heights 0 and z.
void Put3dPolyline(const char* layer, float x, float y, float z) {
  TExportEntityRecord r = Rec(DXFW_POLYLINE, layer);
  r.u.polyline.flags = 8;
  Put(r);
  for (float h : {0.0f, z}) {
    TExportEntityRecord v = Rec(DXFW_VERTEX, layer);
    v.u.vertex.flags = 32;
    Set3(v.u.vertex.point, x, y, h);
    Put(v);
  }
}
void PutAttrib(int16_t type, const char* value) {
  TExportEntityRecord r = Rec(type, "WALLS");
  r.u.attrib.height = 1;
  std::strcpy(r.u.attrib.tag, "ROOMNO");
  std::strcpy(r.u.attrib.value, value);
  Put(r);
}

void WriteDrawing(int16_t version, const std::string& path) {
  char error[255] = {};
  ASSERT_EQ(InitAcad(*Counted("/usr/share/archdesk/"), error), 0);
  ASSERT_EQ(CreateNewFile(version, error), 0) << error;

  TExportHeader h{};
  h.unitDisplay = 2;
  h.measureSystem = 7;
  Set3(h.viewCentre, 50, 50, 0);
  h.viewHeight = 100;
  Set3(h.extMin, 0, 0, 0);
  Set3(h.extMax, 200, 100, 0);
  h.limMaxX = 200;
  h.limMaxY = 100;
  AddVoxtHeader(h, error);

  TExportLayerEntry doors{}, walls{};
  std::strcpy(walls.name, "WALLS");
  walls.colour = 1;
  walls.visible = 1;
  walls.next = &doors;
  std::strcpy(doors.name, "DOORS");
  doors.colour = 5;
  doors.visible = 0;
  AddVoxtLayers(&walls, 1, error);
  AddLinetype(*Counted("DASHED1"), *Counted("A,0.5,-0.25"));
  AddStyleFont(*Counted("ROMAN"), *Counted("romans.shx"));
  TExportLineType shape{};
  shape.number = 7;
  shape.scale = 2;
  std::strcpy(shape.shapeFile, "plan.shx");
  std::strcpy(shape.name, "VXLT7");
  AddComplexLinetype(shape);
  TExportLineType byNumber{};
  byNumber.number = -2;
  std::strcpy(byNumber.name, "VXLT2");
  AddComplexLinetype(byNumber);
  TExportDimStyle ds{};
  ds.textHeight = 2.5f;
  ds.arrowSize = 1.5f;
  ds.exe = 1;
  ds.exo = 2;
  ds.unitKind = 2;
  std::strcpy(ds.font, "ROMAN");
  ASSERT_EQ(AddVoxtDimStyle(ds, 1, error), 1) << error;

  // Blocks: SYM1 holds a line, an attribute definition and an insert of
  // SYM2, which is written while SYM1 is open.
  ASSERT_EQ(CreateNewBlock("SYM1"), 0);
  TExportEntityRecord r = Rec(DXFW_LINE, "WALLS");
  Set3(r.u.line.start, 0, 0, 0);
  Set3(r.u.line.end, 5, 0, 0);
  Put(r);
  ASSERT_EQ(CreateNewBlock("SYM2"), 0);
  r = Rec(DXFW_CIRCLE, "WALLS");
  r.u.circle.radius = 1;
  Put(r);
  EndBlock();
  PutInsert("SYM2", 0, 1, false);
  PutAttrib(DXFW_ATTDEF, "0");
  EndBlock();
  EXPECT_EQ(CreateNewBlock("SYM1"), -1);  // once only

  // Dimension block "*D1".
  ASSERT_EQ(CreateNewBlock("*D1"), 0);
  r = Rec(DXFW_LINE, "0");
  Set3(r.u.line.start, 0, 0, 0);
  Set3(r.u.line.end, 100, 0, 0);
  Put(r);
  for (float x : {0.0f, 100.0f, 50.0f}) {
    r = Rec(DXFW_POINT, "DEFPOINTS");
    Set3(r.u.point.point, x, 10, 0);
    Put(r);
  }
  EndBlock();

  SetMoveVec({10, 20, 0});
  SettoModelSpace();
  SetKoordExact(2);
  SetGradExact(1);

  r = Rec(DXFW_LINE, "WALLS");
  Set3(r.u.line.start, 1.23456f, 2, 0);
  Set3(r.u.line.end, 101, 2, 0);
  std::strcpy(r.lineType, "DASHED1");
  Put(r);
  r = Rec(DXFW_LINE, "WALLS");  // on the shape line type
  Set3(r.u.line.end, 1, 1, 0);
  std::strcpy(r.lineType, "VXLT7");
  Put(r);
  r = Rec(DXFW_POINT, "DOORS");
  Set3(r.u.point.point, 3, 4, 5);
  Put(r);
  r = Rec(DXFW_CIRCLE, "WALLS");
  Set3(r.u.circle.centre, 40, 40, 0);
  r.u.circle.radius = 7.5f;
  Put(r);
  r = Rec(DXFW_HATCH, "WALLS");  // fills the circle before it
  std::strcpy(r.u.hatch.pattern, "ANSI31");
  r.u.hatch.lineCount = 1;
  r.u.hatch.scale = 100;
  r.u.hatch.lineAngle[0] = float(M_PI / 4);
  r.u.hatch.offset[0][1] = 3;
  r.u.hatch.dashCount[0] = 2;
  r.u.hatch.dash[0][0] = 2;
  r.u.hatch.dash[0][1] = -1;
  Put(r);
  r = Rec(DXFW_ARC, "WALLS");
  Set3(r.u.circle.centre, 60, 40, 0);
  r.u.circle.radius = 5;
  r.u.circle.endAngle = float(M_PI / 2);
  Put(r);
  r = Rec(DXFW_ELLIPSE, "WALLS");
  Set3(r.u.ellipse.centre, 80, 40, 0);
  Set3(r.u.ellipse.majorAxis, 10, 0, 0);
  r.u.ellipse.endParam = float(2 * M_PI);
  r.u.ellipse.ratio = 0.5f;
  Put(r);
  // Splines: by control points (without knots) and by fit points.
  TExportPointNode pts[4];
  for (int i = 0; i < 4; ++i) {
    pts[i] = {float(i * 10), float(i % 2 * 10), 0, i < 3 ? &pts[i + 1] : nullptr};
  }
  r = Rec(DXFW_SPLINE, "WALLS");
  r.u.spline.points = pts;
  r.u.spline.pointCount = -4;
  r.u.spline.degree = 3;
  r.u.spline.flags = 8;
  Put(r);
  r.u.spline.pointCount = 4;
  Put(r);
  r = Rec(DXFW_TEXT, "WALLS");
  r.u.text.x = 5;
  r.u.text.y = 60;
  r.u.text.height = 2.5f;
  r.u.text.aspect = 1;
  std::strcpy(r.u.text.text, "Pl\x84n %%c 10");  // in the drawing's code page: 0x84 is a with diaeresis in 852
  std::strcpy(r.u.text.style, "ROMAN");
  Put(r);
  // The insert with one attribute.
  PutInsert("SYM1", 120, 2, true);
  PutAttrib(DXFW_ATTRIB, "101");
  Put(Rec(DXFW_SEQEND, "WALLS"));
  // An insert of a block that was never written is left out.
  r = Rec(DXFW_INSERT, "WALLS");
  std::strcpy(r.u.insert.block, "NOSUCH");
  Put(r);
  // Old-style polylines: 2D closed, 3D and a polyface mesh of two faces.
  r = Rec(DXFW_POLYLINE, "WALLS");
  r.u.polyline.flags = 1;
  Put(r);
  for (float x : {0.0f, 10.0f, 10.0f}) {
    TExportEntityRecord v = Rec(DXFW_VERTEX, "WALLS");
    Set3(v.u.vertex.point, x, x == 0 ? 0 : 10 * (x == 10 ? 1 : 0), 0);
    Put(v);
  }
  Put(Rec(DXFW_SEQEND, "WALLS"));
  Put3dPolyline("WALLS", 0, 0, 5);
  Put(Rec(DXFW_SEQEND, "WALLS"));
  r = Rec(DXFW_POLYLINE, "WALLS");
  r.u.polyline.flags = 64;
  r.u.polyline.vertexCount = 4;
  r.u.polyline.faceCount = 2;
  Put(r);
  float mesh[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  for (auto& p : mesh) {
    TExportEntityRecord v = Rec(DXFW_VERTEX, "WALLS");
    v.u.vertex.flags = 192;
    Set3(v.u.vertex.point, p[0], p[1], p[2]);
    Put(v);
  }
  for (int f = 0; f < 2; ++f) {
    TExportEntityRecord v = Rec(DXFW_VERTEX, "WALLS");
    v.u.vertex.flags = 128;
    v.u.vertex.indexCount = 3;
    int16_t idx[2][3] = {{1, 2, 3}, {1, 3, 4}};
    std::memcpy(v.u.vertex.index, idx[f], sizeof idx[f]);
    Put(v);
  }
  Put(Rec(DXFW_SEQEND, "WALLS"));
  r = Rec(DXFW_FACE, "WALLS");
  Set3(r.u.face.corner[0], 0, 0, 0);
  Set3(r.u.face.corner[1], 10, 0, 0);
  Set3(r.u.face.corner[2], 10, 10, 3);
  Set3(r.u.face.corner[3], 10, 10, 3);
  r.u.face.invisible = 2;
  Put(r);
  r = Rec(DXFW_DIMENSION, "WALLS");
  r.u.dim.style = 1;
  r.u.dim.block = 1;
  Set3(r.u.dim.pt1, 0, 0, 0);
  Set3(r.u.dim.pt2, 100, 0, 0);
  Set3(r.u.dim.pt3, 50, 10, 0);
  Set3(r.u.dim.textPoint, 50, 12, 0);
  r.u.dim.flags = 32;
  Put(r);
  // A hatched light polyline: marker, outline, hatch.
  Put(Rec(DXFW_HATCHMARK, "WALLS"));
  TExportVertexNode vs[4] = {{150, 0, 0, 0, 0, 0, &vs[1]},
                             {170, 0, 0, 0.5f, 0, 0, &vs[2]},
                             {170, 20, 0, 0, 0, 0, &vs[3]},
                             {150, 20, 0, 0, 0, 0, nullptr}};
  r = Rec(DXFW_LWPOLYLINE, "WALLS");
  r.u.lwpolyline.count = 4;
  r.u.lwpolyline.closed = 1;
  r.u.lwpolyline.widthType = 10;
  r.u.lwpolyline.vertices = vs;
  Put(r);
  r = Rec(DXFW_HATCH, "WALLS");
  std::strcpy(r.u.hatch.pattern, "SOLID");
  Put(r);

  UpdateLayers(&walls);
  std::memset(error, 0, sizeof error);
  ASSERT_EQ(SaveFile(*Counted(path), version, error), 0) << error;
  CloseAll(error);
  EXPECT_EQ(error[0], 0) << error;
}

std::string Python() { return EzdxfPython(); }

class DxfWriterVersions : public ::testing::TestWithParam<int> {};

TEST_P(DxfWriterVersions, EveryRecordReadsBackThroughEzdxf) {
  TestTempDir dir("dwgdxfw");
  int version = GetParam();
  std::string path = dir.file("plan" + std::to_string(version) + ".dxf");
  WriteDrawing(int16_t(version), path);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  int code = -1;
  ASSERT_TRUE(plat::StartProcess(Python(),
                                 {std::string(AD_TEST_DATA_DIR) + "/check_dxf.py", path,
                                  std::to_string(version)},
                                 "", &code));
  EXPECT_EQ(code, 0) << "ezdxf check of " << path << " failed (its report is above)";
}

// Records out of order (a vertex or end record without a polyline, a
// polyline or an insert with attributes left open, a hatch without an
// outline, a block left open at the save) still give a well-formed file.
TEST_P(DxfWriterVersions, RecordsOutOfOrderStillGiveAWellFormedFile) {
  TestTempDir dir("dwgdxfw");
  int16_t version = int16_t(GetParam());
  char error[255] = {};
  ASSERT_EQ(CreateNewFile(version, error), 0);
  Put(Rec(DXFW_VERTEX, "0"));
  Put(Rec(DXFW_SEQEND, "0"));
  Put(Rec(DXFW_HATCH, "0"));
  Put3dPolyline("0", 1, 2, 1);  // left without its end record
  TExportEntityRecord line = Rec(DXFW_LINE, "0");
  Set3(line.u.line.end, 1, 1, 0);
  Put(line);  // closes the polyline
  ASSERT_EQ(CreateNewBlock("B"), 0);
  Put(line);
  EndBlock();
  PutInsert("B", 5, 1, true);
  Put(line);  // closes the insert's attribute sequence
  ASSERT_EQ(CreateNewBlock("OPEN"), 0);
  Put(line);  // the block stays open until the save
  std::string path = dir.file("odd.dxf");
  ASSERT_EQ(SaveFile(*Counted(path), version, error), 0) << error;
  CloseAll(error);
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  int code = -1;
  ASSERT_TRUE(plat::StartProcess(Python(),
                                 {std::string(AD_TEST_DATA_DIR) + "/check_counts.py", path, "LINE=2",
                                  "POLYLINE=1", "INSERT=1"},
                                 "", &code));
  EXPECT_EQ(code, 0) << "ezdxf check of " << path << " failed (its report is above)";
}

// Czech texts in the drawing's code page (852) come back from ezdxf as the
// Unicode they stand for: in ANSI_1250, with \U+xxxx for what it lacks (the
// box "■"); the signs as their codes.
TEST_P(DxfWriterVersions, CzechTextsReadBackThroughEzdxfAsTheirUnicode) {
  TestTempDir dir("dwgdxfw");
  const int16_t version = int16_t(GetParam());
  // "Příliš žluťoučký kůň úpěl ďábelské ódy" in code page 852.
  const std::string czech =
      "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0" "belsk\x82 \xA2" "dy";
  const std::string layer = "Obvodov\x82 zdi";  // "Obvodové zdi"
  char error[255] = {};
  ASSERT_EQ(CreateNewFile(version, error), 0) << error;
  TExportEntityRecord r = Rec(DXFW_TEXT, layer.c_str());
  r.u.text.height = 2.5f;
  r.u.text.aspect = 1;
  std::strcpy(r.u.text.text, (czech + " \xFE %%c50").c_str());
  std::strcpy(r.u.text.style, "ROMAN");
  Put(r);
  r = Rec(DXFW_ATTDEF, layer.c_str());
  r.u.attrib.height = 1;
  std::strcpy(r.u.attrib.tag, "M\xB7\xFC\xD6TKO");  // "MĚŘÍTKO"
  std::strcpy(r.u.attrib.value, czech.c_str());
  Put(r);
  const std::string path = dir.file("czech" + std::to_string(version) + ".dxf");
  ASSERT_EQ(SaveFile(*Counted(path), version, error), 0) << error;
  CloseAll(error);
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The wanted texts in ASCII, with Python's escapes: arguments pass as ASCII.
  const std::string unicode = "P\\u0159\\u00edli\\u0161 \\u017elu\\u0165ou\\u010dk\\u00fd k\\u016f\\u0148 \\u00fap\\u011bl "
                              "\\u010f\\u00e1belsk\\u00e9 \\u00f3dy";
  int code = -1;
  ASSERT_TRUE(plat::StartProcess(Python(),
                                 {std::string(AD_TEST_DATA_DIR) + "/check_text.py", path, "ANSI_1250",
                                  "LAYER=Obvodov\\u00e9 zdi", "TEXT=" + unicode + " \\u25a0 %%c50",
                                  "TAG=M\\u011a\\u0158\\u00cdTKO", "VALUE=" + unicode},
                                 "", &code));
  EXPECT_EQ(code, 0) << "ezdxf check of " << path << " failed (its report is above)";
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfWriterVersions, ::testing::Values(12, 13, 14, 2000),
                         [](const ::testing::TestParamInfo<int>& i) { return "R" + std::to_string(i.param); });

}  // namespace
