// The building-model exchange through the real writer and reader libraries:
// a floor with walls, a window and a door, columns and a slab with a hole,
// written, read into a new drawing and written again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/exchange/qbfcmds.h"
#include "exchange/qbfexchange.h"
#include "exchange/tests/export_fixture.h"
#include "kernel/database/layers.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/geometry/matrix.h"
#include "kernel/database/zones.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/wallparts.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

class QbfTest : public ExportFixture {
 protected:
  // The commands of the program hand the import the hole cut of slabs.
  void SetUp() override {
    ExportFixture::SetUp();
    RegisterQbfCommands();
  }
  // The zone's layer of a group, made when missing.
  TLglAddr ZoneLayer(const char* zone, const char* group) {
    TLyrRec l;
    EXPECT_TRUE(ZoneLyrGet(ShortStr<8>(zone), ShortStr<8>(group), true, l));
    return l.own;
  }
  void Opening(TEntRec& wall, float back, float front, float sill, float head, int16_t kind, uint16_t hinge) {
    TEntRec o;
    EntInit(o, VXEntWallOpen);
    o.wopen.Bound = wall.wall.Bound;
    o.wopen.Bound.Back = back;
    o.wopen.Bound.Front = front;
    o.wopen.Bound.Base = wall.wall.Bound.Base + sill;
    o.wopen.Bound.Hite = wall.wall.Bound.Base + head;
    o.wopen.Bound.Hinge = hinge;
    o.wopen.Kind = kind;
    o.wopen.Depth = wall.wall.Bound.Width;
    ASSERT_TRUE(WallPartAdd(o, wall));
    ASSERT_TRUE(EntUpdate(wall));
  }
  // A floor: two straight walls (a window in the first, a door in the
  // second), a curved wall, a round and a square column, a slab with a hole.
  void BuildFloor() {
    const TLglAddr con = ZoneLayer("0101", "CON");
    TEntRec w1 = Wall(con, {0, 0, 0}, {Mm(5000), 0, 0}, Mm(300));
    Opening(w1, Mm(1000), Mm(2200), Mm(900), Mm(2100), 1, 1);
    TEntRec arc;
    EntInit(arc, VXEntWall);
    WaCoInit(arc.wall.Bound);
    arc.wall.Bound.IsArc = 1;
    SetNil(arc.wall.firstChild), SetNil(arc.wall.lastChild);
    ASSERT_TRUE(EntAdd(arc, Pen(), con));
    TEntRec w2 = Wall(con, {Mm(5000), 0, 0}, {Mm(5000), Mm(4000), 0}, Mm(300));
    Opening(w2, Mm(500), Mm(1400), 0, Mm(2000), 3, 1);
    TEntRec round = Polyline(con, {{Mm(2000), Mm(2000), 0}, {Mm(2400), Mm(2000), 0}}, true);
    SetKind(round, 3, 1.0f);
    TEntRec square = Polyline(con, {{Mm(100), Mm(3000), 0}, {Mm(500), Mm(3000), 0}, {Mm(500), Mm(3400), 0},
                                    {Mm(100), Mm(3400), 0}},
                              true);
    SetKind(square, 3, 0);
    const TLglAddr flo = ZoneLayer("0101", "FLO");
    TEntRec slab = Polyline(flo, {{0, 0, 0}, {Mm(5000), 0, 0}, {Mm(5000), Mm(4000), 0}, {0, Mm(4000), 0}}, true);
    SetKind(slab, 2, 0, Mm(-250), 0);
    TEntRec hole;
    ASSERT_TRUE(PlineAddTo(slab, hole));
    hole.pln.base = Mm(-250);
    hole.pln.hite = 0;
    for (TVec3 p : {TVec3{Mm(1000), Mm(1000), 0}, TVec3{Mm(2000), Mm(1000), 0}, TVec3{Mm(2000), Mm(2000), 0}}) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = p;
      ASSERT_TRUE(PolyvertAdd(v, hole.pln.firstVert, hole.pln.lastVert));
    }
    ASSERT_TRUE(PlinePut(hole));
  }
  // Polyline kind, both vertices' bulge (round columns), base and top.
  void SetKind(TEntRec& pl, int16_t typ, float bulge, float base = 0, float top = Mm(2800)) {
    pl.pln.Typ = typ;
    pl.pln.base = base;
    pl.pln.hite = top;
    if (bulge != 0) {
      TPolyvertRec v;
      for (TLglAddr a = pl.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, pl.pln.firstVert); a = v.next) {
        v.kind = kVertArc;
        v.bulge = bulge;
        ASSERT_TRUE(PolyvertUpdate(v));
      }
    }
    ASSERT_TRUE(EntUpdate(pl));
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  }
  std::string PathOf(const char* name) { return (dir_ / name).string(); }
};

TEST_F(QbfTest, AFloorGoesOutAndComesBackTheSame) {
  BuildFloor();
  const std::string first = PathOf("model1.qbf");
  ASSERT_EQ(QbfExport(Str255(first)), 0);
  const std::string text = Read(first);
  ASSERT_FALSE(text.empty());
  // The curved wall is left out; the straight ones are walls 1 and 2.
  EXPECT_EQ(Count(text, "WALL_DEFINITION"), 2) << text;
  EXPECT_EQ(Count(text, "BUILDING_ELEMENT"), 2);
  EXPECT_EQ(Count(text, "COLUMN_CIRCLE"), 1);
  EXPECT_EQ(Count(text, "COLUMN_POLYGON"), 1);
  EXPECT_EQ(Count(text, "ROOF_SURFACE"), 1);
  EXPECT_EQ(Count(text, "ROOF_OPENING"), 1);
  EXPECT_EQ(Count(text, "ROOF_EDGE"), 4 + 3);

  // Into a new drawing, then out again: the same file.
  DwgOpenAbandon();
  std::filesystem::create_directories(dir_ / "second");
  DwgSetName(ShortStr<255>((dir_ / "second").string()), ShortStr<255>("Session"));
  ASSERT_EQ(DwgOpenNamed(false), kDwgOk);
  ASSERT_TRUE(QbfImport(Str255(first), 255, false));
  const TQbfImportCounts& c = QbfLastImportCounts();
  EXPECT_EQ(c.walls, 2);
  EXPECT_EQ(c.openings, 2);
  EXPECT_EQ(c.columns, 2);
  EXPECT_EQ(c.slabs, 1);
  EXPECT_EQ(c.refused, 0);
  const std::string second = PathOf("model2.qbf");
  ASSERT_EQ(QbfExport(Str255(second)), 0);
  EXPECT_EQ(Read(second), text);
  // The import's wall marker is gone; the floor's layer keeps its own.
  TLyrRec con;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("0101"), ShortStr<8>("CON"), false, con));
  for (TEntRec e : Entities(con.own)) {
    int32_t x, y, z;
    if (e.kind == VXEntWall) {
      EXPECT_FALSE(EntGetPointAtr(e, kMsgQbfWallId, x, y, z));
    }
  }
  unsigned char mark[82];
  EXPECT_TRUE(LyrGetTextAtr(con.own, kMsgQbfFilledLayer, mark, 80));
}

TEST_F(QbfTest, ADrawingWithoutFloorsWritesTheFrameOnly) {
  Wall(CurLayer(), {0, 0, 0}, {Mm(1000), 0, 0});
  const std::string path = PathOf("empty.qbf");
  ASSERT_EQ(QbfExport(Str255(path)), 0);
  const std::string text = Read(path);
  EXPECT_NE(text.find("QBF_START"), std::string::npos);
  EXPECT_NE(text.find("PROJECT"), std::string::npos);
  EXPECT_EQ(text.find("FLOOR"), std::string::npos);
  EXPECT_EQ(text.find("WALL_DEFINITION"), std::string::npos);
}

TEST_F(QbfTest, CodesNamesAndUnits) {
  // Hinge codes both ways, and the element codes.
  const struct {
    int flags;
    bool door;
    int32_t code;
  } hinges[] = {{0, true, 0}, {1, true, 3}, {2, true, 1}, {3, true, 2}, {0, false, 3}, {1, false, 0},
                {2, false, 2}, {3, false, 1}, {7, true, 0}};
  for (const auto& h : hinges) EXPECT_EQ(QbfHingeCodeOf(h.flags, h.door), h.code) << h.flags << h.door;
  EXPECT_EQ(QbfHingeFlagsOf(3, true), 1);
  EXPECT_EQ(QbfHingeFlagsOf(3, false), 0);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(QbfHingeFlagsOf(QbfHingeCodeOf(f, true), true), f);
  EXPECT_EQ(QbfElementCodeOf(3), 100);
  EXPECT_EQ(QbfElementCodeOf(2), 200);
  EXPECT_EQ(QbfElementCodeOf(6), 500);
  EXPECT_EQ(QbfElementCodeOf(9), 0);
  EXPECT_EQ(QbfOpeningKindOf(450), 1);
  EXPECT_EQ(QbfOpeningKindOf(300), 0);
  // Zone names: floor 12 of second number 3; floor 1 of 1.
  EXPECT_EQ(QbfZoneName(12, 3), "1203");
  EXPECT_EQ(QbfZoneName(1, 1), "0101");
  EXPECT_EQ(QbfZoneName(0, 100), "0000");
  // A wall of 32 inches is 1024 internal units; centimetres give ten times millimetres.
  EXPECT_DOUBLE_EQ(32 / QbfLengthFactor(4), 1024);
  EXPECT_NEAR(100 / QbfLengthFactor(2), 10 * (100 / QbfLengthFactor(1)), 1e-9);
  EXPECT_DOUBLE_EQ(QbfLengthFactor(9), 1);
  EXPECT_NEAR(QbfAngleRadians(90, 1), M_PI / 2, 1e-12);
  EXPECT_NEAR(QbfAngleRadians(100, 2), M_PI / 2, 1e-12);
}

TEST_F(QbfTest, ADamagedFileKeepsWhatWasReadAndSaysWhere) {
  BuildFloor();
  const std::string path = PathOf("cut.qbf");
  ASSERT_EQ(QbfExport(Str255(path)), 0);
  std::string text = Read(path);
  // Cut inside the second wall.
  const size_t second = text.find("WALL_DEFINITION", text.find("WALL_DEFINITION") + 1);
  ASSERT_NE(second, std::string::npos);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, second + 20);
  DwgOpenAbandon();
  std::filesystem::create_directories(dir_ / "third");
  DwgSetName(ShortStr<255>((dir_ / "third").string()), ShortStr<255>("Session"));
  ASSERT_EQ(DwgOpenNamed(false), kDwgOk);
  ASSERT_TRUE(QbfImport(Str255(path), 255, false));
  EXPECT_EQ(QbfLastImportCounts().walls, 1);
  EXPECT_EQ(QbfLastImportCounts().openings, 1);
}

}  // namespace

namespace {

// A file written straight through the writer library's entries.
class QbfWrittenFile : public QbfTest {
 protected:
  template <typename F>
  F Entry(const char* name) {
    F f = plat::GetProc<F>(lib_, name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  void SetUp() override {
    QbfTest::SetUp();
    lib_ = plat::LoadLibrary(plat::ProgramFolder() + "libxchgwrite.so");
    ASSERT_NE(lib_, nullptr);
  }
  void TearDown() override {
    if (lib_) plat::FreeLibrary(lib_);
    QbfTest::TearDown();
  }
  static void Put(TQbfStr255& s, const std::string& t) {
    s[0] = uint8_t(t.size());
    std::memcpy(s + 1, t.data(), t.size());
  }
  plat::LibHandle lib_ = nullptr;
};

TEST_F(QbfWrittenFile, CzechTextsLinesOnNumberedLayersAndUnits) {
  const std::string path = PathOf("texts.qbf");
  TQbfStr255 name{};
  Put(name, path);
  ASSERT_NE(Entry<int32_t (*)(const unsigned char*)>("QBF_Open")(name), 0);
  TQbfHeaderRec h{};
  Put(h.ProgramName, "Test");
  h.LengthUnit = 2;  // centimetres
  h.AngleUnit = 1;
  Entry<int32_t (*)(const TQbfHeaderRec*)>("WriteHeader")(&h);
  TQbf2DTextRec t{};
  t.LayerNo = 7;
  Put(t.Text, plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy"));
  t.Point1 = {100, 50};
  Entry<int32_t (*)(const TQbf2DTextRec*)>("Write2DText")(&t);
  TQbf2DLineRec l{};
  l.LayerNo = 7;
  l.StartPoint = {0, 0};
  l.EndPoint = {81.28, 0};  // 32 inches: 1024 internal units
  l.LineValue4 = 5;
  Entry<int32_t (*)(const TQbf2DLineRec*)>("Write2DLine")(&l);
  Entry<int32_t (*)()>("WriteFooter")();
  Entry<int32_t (*)()>("QBF_Close")();

  ASSERT_TRUE(QbfImport(Str255(path), 255, false));
  EXPECT_EQ(QbfLastImportCounts().texts, 1);
  EXPECT_EQ(QbfLastImportCounts().lines, 1);
  // Layer "7" was made, blank-padded to 8 characters.
  TLglAddr seven;
  ASSERT_TRUE(LyrFind(ShortStr<8>("7"), seven));
  TLyrRec layer;
  ASSERT_TRUE(GetLyr(seven, layer));
  EXPECT_EQ(std::string(layer.name, 8), "7       ");
  const std::vector<TEntRec> ents = Entities(seven);
  ASSERT_EQ(ents.size(), 2u);
  EXPECT_EQ(plat::OemToUtf8(StrView(ents[0].text.txt)), "Příliš žluťoučký kůň úpěl ďábelské ódy");
  EXPECT_NEAR(ents[0].text.start.x, 100 / 0.079375, 0.01);
  EXPECT_NEAR(ents[1].lin.pt2.x, 1024, 0.01);
  EXPECT_EQ(ents[1].color, 5);
}

}  // namespace

namespace {

TEST_F(QbfTest, TheJourneysFloorIsRead) {
  // The plan the window's journey imports: four walls round 8 x 5 m and a column.
  const std::string path = std::string(AD_TEST_DATA_DIR) + "/../../../app/ui/tests/e2e/data/dum.qbf";
  ASSERT_TRUE(QbfImport(Str255(path), 255, true));
  EXPECT_EQ(QbfLastImportCounts().walls, 4);
  EXPECT_EQ(QbfLastImportCounts().columns, 1);
  EXPECT_EQ(QbfLastImportCounts().refused, 0);
}

}  // namespace


namespace {

int g_faces = 0;
void CountFace(TDrawOpts&, const TEntRec&, const TEntRec&, uint8_t, const TMat4&) { ++g_faces; }

// Imported walls are walls as drawn ones: each gives its faces to the
// hidden-line view.
TEST_F(QbfTest, ImportedWallsGiveTheirFacesToTheHiddenLineView) {
  const std::string path = std::string(AD_TEST_DATA_DIR) + "/../../../app/ui/tests/e2e/data/dum.qbf";
  ASSERT_TRUE(QbfImport(Str255(path), 255, true));
  int walls = 0;
  for (TLglAddr at = LyrFirst(CurDwgFile()); !IsNil(at);) {
    TLyrRec l;
    if (!GetLyr(at, l)) break;
    for (TEntRec e : Entities(l.own)) {
      if (e.kind != VXEntWall) continue;
      ++walls;
      TDrawOpts o;
      DrawOptsDefaults(o);
      o.viewKind = 1;
      o.hiddenLine = 1;
      TMat4 m;
      MatrixUnit(m);
      g_faces = 0;
      EntExpandPolygons(o, e, m, CountFace, 0);
      EXPECT_GE(g_faces, 4) << "wall " << walls;
    }
    at = l.next;
  }
  EXPECT_EQ(walls, 4);
  // The hidden-line run's own scene over the visible layers, in the
  // parallel view: a group of faces for every wall.
  SetViewKind(1);
  THidScene scene;
  ASSERT_TRUE(HidSceneStoreOpen(scene, Str255((std::filesystem::temp_directory_path() / "qbfhid.tmp").string())));
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, 1);
  HidBuildScene(scene, scan, 0, 0);
  std::vector<THidGroup> groups;
  ASSERT_TRUE(HidSceneGroups(scene, true, groups));
  int wallGroups = 0;
  for (const THidGroup& g : groups) {
    TEntRec e;
    if (EntGet(e, g.entity) && e.kind == VXEntWall && !g.faces.empty()) ++wallGroups;
  }
  HidSceneStoreClose(scene);
  EXPECT_EQ(wallGroups, 4);
}

}  // namespace
