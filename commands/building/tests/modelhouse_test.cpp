// The building model of a house made the way a user makes it: two storeys,
// the walls drawn with the wall command and joined at their corners (the
// ground floor's linked to the shipped catalogue's brick wall, whose
// shipped construction symbol draws their layers),
// windows and doors of the shipped element catalogue put in with the
// opening command, a ceiling from the ceiling command, three rooms traced
// by the room command and named, a stair from the stair command and a hip
// roof from the roof command. Exported as IFC and glb through the one
// entry, the files are read by outside readers (web-ifc, the glTF
// validator, assimp; none of them shipped): the counts per type, the voids,
// the storeys' levels, the rooms' areas against the drawing's own, the
// catalogue types with their property sets, and the extents.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "commands/building/catalogue/btlaccess.h"
#include "commands/building/ceilings/ceilingcmd.h"
#include "commands/building/roofs/roofdesign.h"
#include "commands/building/stairs/staircmd.h"
#include "commands/building/stairs/stairlib.h"
#include "commands/building/tests/wall_session.h"
#include "commands/draw2d/input/contourinput.h"
#include "commands/edit2d/identify/clientmenus.h"
#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/rooms/roomcmd.h"
#include "kernel/base/expr.h"
#include "exchange/exportrec.h"
#include "exchange/ifc/modelexport.h"
#include "commands/building/stairs/stairstore.h"
#include "kernel/expansion/expand.h"
#include "kernel/geometry/matrix.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/paths.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/entscan.h"
#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "kernel/database/symlisting.h"
#include "testing/dbftable.h"
#include "kernel/expansion/extents.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/plinemeasure.h"
#include "platform/text/numtext.h"

namespace {

namespace fs = std::filesystem;

constexpr int16_t kF1 = 315, kF2 = 316, kF6 = 320, kExit = 349, kEnter = 13;
constexpr float kM = 1000 / 0.79375f;  // one metre in drawing units
const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
std::string ShellOutput(const std::string& cmd) {
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}
// An outside reader's account (a node script of the export tests) as JSON
// text; "" when the readers cannot be had.
std::string OutsideRead(const char* script, const fs::path& file) {
  const std::string dir = IFC_READER_DIR;
  if (std::system(("sh '" + std::string(AD_SOURCE_DIR) + "/scripts/model-readers.sh' '" + dir + "' >/dev/null 2>&1").c_str()) != 0)
    return {};
  return ShellOutput("node '" + std::string(AD_SOURCE_DIR) + "/exchange/tests/data/" + script + "' '" + dir + "' '" +
             file.string() + "' 2>&1");
}
double JsonNumber(const std::string& json, const std::string& key, size_t from = 0) {
  const size_t at = json.find("\"" + key + "\":", from);
  if (at == std::string::npos) return -1;
  return plat::NumOr(json.c_str() + at + key.size() + 3);
}

int32_t g_dialogCalls = 0;
int32_t ConfirmStair(TREPPE*, std::vector<std::string>&) { return ++g_dialogCalls, 1; }
int ConfirmRoof(DACH_Struktur** roof) { return *roof ? 1 : 0; }

class ModelHouseTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    if (!ExprValues) {
      ASSERT_TRUE(ExprValuesInit());
    }
    // The shipped catalogue's tables, copied, with the drawing's links to them.
    fs::create_directories(dir_ / "dbf");
    const fs::path shipped = AD_SHIPPED_CATALOGUE;
    ASSERT_TRUE(fs::is_directory(shipped)) << shipped;
    for (const auto& e : fs::directory_iterator(shipped))
      if (e.path().extension() == ".DBF") fs::copy_file(e.path(), dir_ / "dbf" / e.path().filename());
    SetConfigPath(kPathDbTables, (dir_ / "dbf").string() + "/");
    catalogue::BtlTablesReset();
    DbLinkCacheClear();
    ASSERT_GT(catalogue::BtlAddDefaultLinks(), 0);
    // The stair library's station in the test's folder, both libraries.
    const std::string config = (dir_ / "config").string();
    fs::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    SetRoofLibPath(AD_ROOFGENX_LIB);
    ASSERT_NE(RoofLib(), nullptr);
    ASSERT_NE(StairLib(), nullptr);
    SetStairDialogProc(&ConfirmStair);
    SetRoofEditorRun(&ConfirmRoof);
    RegisterContourInput();
    RegisterEditCommands();
    RegisterCeilingCommand();
    RegisterStairCommand();
    RegisterRoofDesignCommand();
    RegisterClientMenus();
    Dwg()->WallWidth = 0.3f * kM;
    TLyrRec l;
    ASSERT_TRUE(GetLyr(con, l));
    ASSERT_TRUE(LyrSetWorkspace(l, 0, 2.8f * kM));
  }
  void TearDown() override {
    SetStairDialogProc(nullptr);
    SetRoofEditorRun(nullptr);
    catalogue::BtlTablesReset();
    DbLinkCacheClear();
    WallSession::TearDown();
  }
  static TVec3 P(float x, float y) { return TVec3{x * kM, y * kM, 0}; }
  // A chain of walls through the points (metres) with the wall command.
  void WallChain(const std::vector<TVec3>& pts) {
    ScriptedSession s;
    s.Start(kCmdWallDraw);
    for (const TVec3& p : pts) s.Click(p.x, p.y);
    s.Key(kExit).Key(kExit);
    s.Run();
  }
  // Openings with the opening command: the catalogue's current element of
  // the kind (F1 doors, F2 windows) from a point on the wall's face, towards
  // a point off the wall.
  void Opening(int16_t key, const char* element, TVec3 at, TVec3 along, TVec3 side) {
    ASSERT_TRUE(catalogue::BtlSetLinkText(key == kF2 ? catalogue::kBtlWindow : catalogue::kBtlDoor, element));
    ScriptedSession s;
    s.Start(kCmdWallOpening);
    s.Key(key).Click(at.x, at.y).Click(along.x, along.y).Click(side.x, side.y);
    s.Run();
    s.Key(kExit).Run();
  }
  // A room from the wall sides round a point near a wall's inner side, its
  // label placed at `label`, then named (line 1 of its label).
  TEntRec Room(const TLglAddr& romLayer, TVec3 nearSide, TVec3 label, const char* name) {
    const size_t before = RoomsOn(romLayer).size();
    // A view of 20 units a pixel (the pick's reach grows with it).
    ScriptedSession s(-kM, -kM, 20);
    s.Start(kCmdRoom);
    s.Key(kF6);  // the outline from the wall sides
    s.Click(nearSide.x, nearSide.y).Run();
    const std::string traced = Utf8(s.Info());
    s.Key(13).Click(label.x, label.y).Key(kExit).Key(kExit);  // the name offered taken, the label placed
    s.Run();
    const std::vector<TEntRec> rooms = RoomsOn(romLayer);
    EXPECT_EQ(rooms.size(), before + 1) << name << " " << traced;
    if (rooms.size() != before + 1) return TEntRec{};
    TEntRec r = rooms.back();
    RoomLabelPut(r.own, 1, plat::Utf8ToOem(name), 0, label, "roman", 0, 1, 0, 100);
    return Reread(r);
  }
  std::vector<TEntRec> RoomsOn(const TLglAddr& layer) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : On(layer))
      if (e.kind == VXEntPln && e.pln.Typ == 1) out.push_back(e);
    return out;
  }
  double AreaM2(const TEntRec& room) {
    float a = 0;
    EXPECT_TRUE(PlineArea(Reread(room), a, true));
    return std::fabs(a) / kM / kM;
  }
};

TEST_F(ModelHouseTest, TheHouseMadeWithTheCommandsReadsBackWhole) {
  // Ground floor (zone A, 0 to 2.8 m): the outer walls 10 x 8 m and inner
  // walls at 4 m (drawn northwards) and 7 m (southwards), which the wall
  // command leaves unjoined at their ends; the room search from the wall
  // sides finds the room on the left of each as drawn. The hall between
  // them holds the stair.
  WallChain({P(0, 0), P(10, 0), P(10, 8), P(0, 8), P(0, 0)});
  WallChain({P(4, 0), P(4, 8)});
  WallChain({P(7, 8), P(7, 0)});
  ASSERT_EQ(Walls().size(), 6u);
  // Their element: the shipped catalogue's brick wall Z300, whose
  // construction symbol (shipped with the program) draws the line between
  // its brickwork and its plaster.
  SetConfigPath(2, std::string(AD_SHIPPED_SYMBOLS) + "/");
  DbLinkCacheClear();
  for (TEntRec w : Walls()) {
    ASSERT_TRUE(EntSetDbLink(w, ShortStr<8>("STENY"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<80>("Z300"),
                             ShortStr<8>("STENY")));
  }
  // Four windows and two doors of the shipped catalogue.
  // The edges picked on the walls' inner faces (walls 300 mm thick).
  const float in = 0.15f;
  Opening(kF2, "O1215", P(1.5f, in), P(2.5f, in), P(2, 1));
  Opening(kF2, "O1215", P(7.5f, in), P(8.5f, in), P(8, 1));
  Opening(kF2, "O1215", P(1.5f, 8 - in), P(2.5f, 8 - in), P(2, 7));
  Opening(kF2, "O0912", P(8, 8 - in), P(9, 8 - in), P(8.5f, 7));
  Opening(kF1, "D0819", P(5, in), P(6, in), P(5.5f, 1));
  Opening(kF1, "D0819", P(7 - in, 1.5f), P(7 - in, 2.5f), P(6, 2));
  int windows = 0, doors = 0;
  for (const TEntRec& w : Walls())
    for (const TEntRec& o : Openings(w)) ++(o.wopen.Kind == 3 ? windows : doors);
  ASSERT_EQ(windows, 4);
  ASSERT_EQ(doors, 2);
  // A ceiling over the left room, three named rooms.
  {
    ScriptedSession s;
    s.Start(kCmdCeiling);
    s.Click(3 * kM, 0.15f * kM + 2).Key(kExit);
    s.Run();
  }
  const TLglAddr rom = ZoneLayer("ROM", true);
  std::vector<TEntRec> rooms;
  rooms.push_back(Room(rom, P(3, 0.2f), P(2, 4), "Obývací pokoj"));
  rooms.push_back(Room(rom, P(9.8f, 4), P(8.5f, 4), "Kuchyně"));
  // A straight stair in the right upper room, to the floor above.
  TLyrRec up;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("B"), ShortStr<3>("CON"), true, up));
  ASSERT_TRUE(LyrSetWorkspace(up, 2.8f * kM, 5.6f * kM));
  {
    ScriptedSession s;
    s.Start(kCmdStair);
    s.Key(kF1).Click(5.5f * kM, 1 * kM).Click(5.5f * kM, 7 * kM).Key(kExit);
    s.Run();
    EXPECT_EQ(g_dialogCalls, 1);
  }
  // The upper floor (zone B): its outer walls and a hip roof over them.
  DwgSetCurLayer(up.own);
  WallChain({P(0, 0), P(10, 0), P(10, 8), P(0, 8), P(0, 0)});
  TLyrRec upRom;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("B"), ShortStr<3>("ROM"), true, upRom));
  rooms.push_back(Room(upRom.own, P(5, 0.2f), P(5, 4), kCzech));
  {
    ScriptedSession s;
    s.Start(kCmdRoofDesign);
    s.Run();
    s.Click(5 * kM, 4 * kM).Run();
    s.Key(kEnter).Run();
    EXPECT_EQ(Utf8(s.Info()).rfind("Střecha je vložena", 0), 0u) << Utf8(s.Info());
    s.Key(kExit).Run();
  }

  const fs::path ifc = dir_ / "dům.ifc", glb = dir_ / "dům.glb";
  const TModelExportResult r = ModelExport(Dwg(), TModelFormat::kIfc, plat::Utf8ToAnsi(ifc.string()));
  ASSERT_TRUE(r.written) << plat::OemToUtf8(r.closingLine);
  std::printf("%s\n", plat::OemToUtf8(r.closingLine).c_str());
  EXPECT_EQ(r.counts.storeys, 2);
  EXPECT_EQ(r.counts.windows, 4);
  EXPECT_EQ(r.counts.doors, 2);
  EXPECT_EQ(r.counts.openings, 6);
  EXPECT_EQ(r.counts.spaces, 3);
  EXPECT_EQ(r.counts.slabs, 1);
  EXPECT_EQ(r.counts.roofs, 1);
  EXPECT_EQ(r.counts.roofFaces, 4);
  EXPECT_EQ(r.counts.stairsOut, 1);
  EXPECT_EQ(r.counts.types, 3);  // O1215, O0912, D0819
  // The ground floor's walls in layers between their construction lines
  // (one set each way the walls run: the layers go from the back face to
  // the front), the upper floor's of one layer; each set as thick as its walls.
  {
    const std::string t = ReadAll(ifc);
    static const std::regex layer(R"(IFCMATERIALLAYER\(#\d+,([0-9.E+-]+),)");
    std::vector<double> th;
    for (std::sregex_iterator it(t.begin(), t.end(), layer), end; it != end; ++it)
      th.push_back(plat::NumOr((*it)[1].str()));
    size_t sets = 0;
    for (size_t at = t.find("=IFCMATERIALLAYERSET("); at != std::string::npos; at = t.find("=IFCMATERIALLAYERSET(", at + 1))
      ++sets;
    std::string list;
    double sum = 0;
    for (double v : th) list += std::to_string(v) + " ", sum += v;
    ASSERT_GE(sets, 2u) << list;
    EXPECT_GE(th.size(), sets + 2) << list;  // the brick walls' two layers, the upper floor's one
    EXPECT_NEAR(sum, 0.3 * double(sets), 1e-3) << list;
    // Z300: its brickwork 290 mm and its plaster 10 mm, as its catalogue row tells.
    auto has = [&](double v) { return std::any_of(th.begin(), th.end(), [&](double x) { return std::fabs(x - v) < 1e-4; }); };
    EXPECT_TRUE(has(0.29)) << list;
    EXPECT_TRUE(has(0.01)) << list;
  }
  const TModelExportResult g = ModelExport(Dwg(), TModelFormat::kGlb, plat::Utf8ToAnsi(glb.string()));
  ASSERT_TRUE(g.written) << plat::OemToUtf8(g.closingLine);
  std::printf("%s\n", plat::OemToUtf8(g.closingLine).c_str());
  {
    // The roof's other parts in the glb (node i has mesh i, whose positions
    // are accessor 2 i): in plan (the file's x and z) within the roof
    // faces' reach, the gutters hanging outside the eaves by their own width
    // (under 15 cm) and the eaves boxes under the eaves, none beyond.
    const std::string t = ReadAll(glb);
    static const std::regex nodeRe(R"re(\{"name":"([^"]*)","mesh":)re");
    static const std::regex accRe(
        R"re("type":"VEC3","min":\[([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\],"max":\[([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\])re");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(t.begin(), t.end(), nodeRe); it != std::sregex_iterator(); ++it)
      names.push_back((*it)[1]);
    std::vector<std::array<double, 6>> boxes;
    for (auto it = std::sregex_iterator(t.begin(), t.end(), accRe); it != std::sregex_iterator(); ++it) {
      std::array<double, 6> b{};
      for (int k = 0; k < 6; ++k) b[size_t(k)] = plat::NumOr((*it)[k + 1].str());
      boxes.push_back(b);
    }
    ASSERT_EQ(names.size(), boxes.size());
    double faces[4] = {1e30, 1e30, -1e30, -1e30};  // x and z, low and high
    int parts = 0;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == "Střešní plocha")
        faces[0] = std::min(faces[0], boxes[i][0]), faces[1] = std::min(faces[1], boxes[i][2]),
        faces[2] = std::max(faces[2], boxes[i][3]), faces[3] = std::max(faces[3], boxes[i][5]);
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] != "Další části střechy") continue;
      ++parts;
      EXPECT_GE(boxes[i][0], faces[0] - 0.15) << i;
      EXPECT_GE(boxes[i][2], faces[1] - 0.15) << i;
      EXPECT_LE(boxes[i][3], faces[2] + 0.15) << i;
      EXPECT_LE(boxes[i][5], faces[3] + 0.15) << i;
    }
    EXPECT_GE(parts, 1);
  }

  const std::string json = OutsideRead("ifccheck.js", ifc);
  if (json.empty()) {
    std::printf("web-ifc could not be installed; the file was not read back\n");
    return;
  }
  ASSERT_EQ(json.find("fatal"), std::string::npos) << json;
  EXPECT_NE(json.find("\"errors\":[]"), std::string::npos) << json;
  const int walls = r.counts.walls;
  EXPECT_EQ(walls, int(Walls().size()));
  const std::pair<const char*, int> want[] = {
      {"IFCBUILDINGSTOREY", 2}, {"IFCWALL", walls}, {"IFCOPENINGELEMENT", 6}, {"IFCRELVOIDSELEMENT", 6},
      {"IFCWINDOW", 4},        {"IFCDOOR", 2},       {"IFCWINDOWTYPE", 2},    {"IFCDOORTYPE", 1},
      {"IFCRELDEFINESBYTYPE", 3}, {"IFCSPACE", 3},   {"IFCROOF", 1},          {"IFCSTAIR", 1},
      {"IFCSTAIRFLIGHT", 1},   {"IFCRAILING", 1},    {"IFCRELFILLSELEMENT", 6}};
  for (const auto& [type, n] : want) EXPECT_EQ(JsonNumber(json, type), n) << type << " " << json;
  // Every void in a wall of the file.
  static const std::regex voidRe(R"re(\{"wall":(\d+),"opening":(\d+)\})re");
  int voids = 0;
  for (std::sregex_iterator it(json.begin(), json.end(), voidRe), end; it != end; ++it, ++voids) {
    const std::string wall = "\"" + (*it)[1].str() + "\":{\"type\":\"IFCWALL\"";
    EXPECT_NE(json.find(wall), std::string::npos) << (*it)[0] << " " << json;
  }
  EXPECT_EQ(voids, 6);
  // The storeys at their zones' levels.
  EXPECT_NE(json.find("{\"name\":\"A\",\"elevation\":0}"), std::string::npos) << json;
  const size_t b = json.find("{\"name\":\"B\",\"elevation\":");
  ASSERT_NE(b, std::string::npos) << json;
  EXPECT_NEAR(JsonNumber(json, "elevation", b), 2.8, 1e-3);
  // The rooms' areas as the drawing measures them, within half a percent.
  const char* names[] = {"Obývací pokoj", "Kuchyně", kCzech};
  for (int i = 0; i < 3; ++i) {
    const size_t at = json.find(std::string("{\"name\":\"") + names[i] + "\"");
    ASSERT_NE(at, std::string::npos) << names[i] << " " << json;
    const double a = AreaM2(rooms[size_t(i)]);
    EXPECT_GT(a, 5);
    EXPECT_NEAR(JsonNumber(json, "NetFloorArea", at), a, a * 0.005) << names[i];
  }
  // The catalogue's item in the file: its key, its name and its own set.
  const std::string text = ReadAll(ifc);
  EXPECT_NE(text.find("'Pset_WindowCommon'"), std::string::npos);
  EXPECT_NE(text.find("'Pset_DoorCommon'"), std::string::npos);
  EXPECT_NE(text.find("IFCIDENTIFIER('O1215')"), std::string::npos);

  // The glb: valid, no errors; assimp reads a mesh per element within the
  // box the IFC reader found (both in the file's axes: x, z up, -y).
  const std::string report = OutsideRead("gltfcheck.js", glb);
  ASSERT_FALSE(report.empty());
  EXPECT_NE(report.find("\"errors\":0,"), std::string::npos) << report;
  // Every node names its layer and pen colour.
  static const std::regex nodeRe(R"re(\{"name":"[^"]*","layer":"[^"]+","colour":\d+\})re");
  const auto nodes = std::distance(std::sregex_iterator(report.begin(), report.end(), nodeRe), std::sregex_iterator());
  EXPECT_GE(nodes, walls + 6 + 1 + 4 + 1) << report;  // walls, frames, ceiling, roof faces, stair
  // The reader's box is the drawing's own: the 3D faces the kernel gives
  // the walls and ceilings, the slabs with both their faces.
  {
    TVec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    static TVec3* plo;
    static TVec3* phi;
    plo = &lo, phi = &hi;
    for (const TEntRec& e0 : AllEntities()) {
      TEntRec e = e0;
      if (e.kind == VXEntSlb || e.kind == VXEntPly) {
        if (e.user2 != kRoofDesignTag && e.user2 != kStairDesignTag) continue;  // the model's slabs
        for (int i = 0; i < e.ply.npnts; ++i) {
          VecMin(e.ply.poly[i], lo), VecMax(e.ply.poly[i], hi);
          if (e.kind != VXEntSlb) continue;
          const TVec3 q{e.ply.poly[i].x + e.ply.thick.x - e.ply.poly[0].x, e.ply.poly[i].y + e.ply.thick.y - e.ply.poly[0].y,
                        e.ply.poly[i].z + e.ply.thick.z - e.ply.poly[0].z};
          VecMin(q, lo), VecMax(q, hi);
        }
      } else if (e.kind == VXEntWall || (e.kind == VXEntPln && e.pln.Typ == 2)) {
        TDrawOpts o;
        ExportDrawOpts(o);
        TMat4 unit;
        MatrixUnit(unit);
        EntExpandPolygons(o, e, unit,
                          [](TDrawOpts&, const TEntRec& face, const TEntRec&, uint8_t, const TMat4& m) {
                            for (int i = 0; i < face.ply.npnts; ++i) {
                              TVec3 p;
                              MatrixTransform(face.ply.poly[i], m, p);
                              VecMin(p, *plo), VecMax(p, *phi);
                            }
                          },
                          0);
      }
    }
    const std::regex box(R"re("extents":\{"min":\[([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\],"max":\[([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\]\})re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(json, m, box)) << json;
    const double span[6] = {lo.x / kM, lo.z / kM, -hi.y / kM, hi.x / kM, hi.z / kM, -lo.y / kM};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(plat::NumOr(m[i + 1].str()), span[i], 0.02) << i << " " << json;
  }
  if (std::system("command -v assimp >/dev/null 2>&1") == 0) {
    const std::string info = ShellOutput("assimp info '" + glb.string() + "' 2>&1");
    const std::regex box(R"re("extents":\{"min":\[([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\],"max":\[([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\]\})re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(json, m, box)) << json;
    const std::regex lo(R"(Minimum point\s*\(\s*(\S+)\s+(\S+)\s+(\S+)\s*\))"), hi(R"(Maximum point\s*\(\s*(\S+)\s+(\S+)\s+(\S+)\s*\))");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(info, a, lo) && std::regex_search(info, b, hi)) << info;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(plat::NumOr(a[i + 1].str()), plat::NumOr(m[i + 1].str()), 0.02) << i << " " << info;
      EXPECT_NEAR(plat::NumOr(b[i + 1].str()), plat::NumOr(m[i + 4].str()), 0.02) << i << " " << info;
    }
  }
}

}  // namespace

// Stairs placed with the stair command export with their parts: a straight
// solid stair as its flight and its railing, an L stair of timber with its
// landing besides; each stair aggregates its parts, and the glb names a node
// per part.
TEST_F(ModelHouseTest, StairsExportWithTheirFlightsLandingsAndRailings) {
  constexpr int16_t kShiftF1 = 340;
  g_dialogCalls = 0;
  {
    ScriptedSession s;
    s.Start(kCmdStair);
    // The menu starts on timber: the straight stair made solid.
    s.Key(kF1).Key(kShiftF1).Click(1 * kM, 1 * kM).Click(6 * kM, 1 * kM);
    s.Key(int16_t(kF1 + 1)).Key(kShiftF1).Click(1 * kM, 5 * kM).Click(6 * kM, 5 * kM).Key(kExit);
    s.Run();
    EXPECT_EQ(g_dialogCalls, 2);
  }
  const fs::path ifc = dir_ / "schodiště.ifc", glb = dir_ / "schodiště.glb";
  const TModelExportResult r = ModelExport(Dwg(), TModelFormat::kIfc, plat::Utf8ToAnsi(ifc.string()));
  ASSERT_TRUE(r.written) << plat::OemToUtf8(r.closingLine);
  EXPECT_EQ(r.counts.stairsOut, 2);
  const TModelExportResult g = ModelExport(Dwg(), TModelFormat::kGlb, plat::Utf8ToAnsi(glb.string()));
  ASSERT_TRUE(g.written) << plat::OemToUtf8(g.closingLine);
  EXPECT_EQ(g.counts.stairsOut, 2);
  {
    // The glb's nodes by part: two flights, two railings, one landing.
    const std::string t = ReadAll(glb);
    auto count = [&](const std::string& name) {
      int n = 0;
      const std::string node = "\"name\":\"" + name + "\",\"mesh\"";
      for (size_t at = t.find(node); at != std::string::npos; at = t.find(node, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("Rameno schodiště"), 2);
    EXPECT_EQ(count("Zábradlí schodiště"), 2);
    EXPECT_EQ(count("Podesta schodiště"), 1);
    EXPECT_EQ(count("Schodiště"), 0);
  }
  const std::string json = OutsideRead("ifccheck.js", ifc);
  if (json.empty()) {
    std::printf("web-ifc could not be installed; the file was not read back\n");
    return;
  }
  ASSERT_EQ(json.find("fatal"), std::string::npos) << json;
  EXPECT_NE(json.find("\"errors\":[]"), std::string::npos) << json;
  EXPECT_EQ(JsonNumber(json, "IFCSTAIR"), 2) << json;
  EXPECT_EQ(JsonNumber(json, "IFCSTAIRFLIGHT"), 2) << json;
  EXPECT_EQ(JsonNumber(json, "IFCRAILING"), 2) << json;
  EXPECT_EQ(JsonNumber(json, "LANDING"), 1) << json;
  EXPECT_NE(json.find("\"stairParts\":[\"IFCRAILING+IFCSTAIRFLIGHT\",\"IFCRAILING+IFCSLAB+IFCSTAIRFLIGHT\"]"),
            std::string::npos)
      << json;
  // Every part has its body.
  static const std::regex meshRe(R"re("type":"(IFCSTAIRFLIGHT|IFCRAILING|IFCSLAB)","triangles":(\d+))re");
  int parts = 0;
  for (std::sregex_iterator it(json.begin(), json.end(), meshRe), end; it != end; ++it, ++parts)
    EXPECT_GT(std::stoi((*it)[2]), 0) << (*it)[0];
  EXPECT_EQ(parts, 5) << json;
}
