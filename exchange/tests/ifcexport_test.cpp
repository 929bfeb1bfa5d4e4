// The building model as IFC: a small house built through the kernel (two
// storeys, four walls joined round two named rooms, two windows and a door,
// a ceiling) is exported and read back by an outside reader (web-ifc, run by
// node; installed into the build tree by scripts/model-readers.sh) and by a
// strict check of the file's own structure. Hostile drawings give a valid
// file and name what was left out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "exchange/ifc/gltfexport.h"
#include "exchange/ifc/ifcexport.h"
#include "exchange/ifc/ifcstep.h"
#include "exchange/ifc/modelexport.h"
#include "exchange/progress.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "exchange/tests/export_fixture.h"
#include "kernel/base/measures.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "exchange/exportrec.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/extents.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/tests/wall_support.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace {

const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
const double kM = double(kMmPerUnit) / 1000.0;

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file's structure, checked strictly: the header, every instance
// "#n=TYPE(...);" once, numbered, strings closed, brackets balanced, only
// ASCII, and every reference naming an instance of the file. The types by count.
std::map<std::string, int> StrictStepCheck(const std::string& text, std::string& error) {
  std::map<std::string, int> types;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  const std::vector<std::string> head = {"ISO-10303-21;", "HEADER;"};
  if (lines.size() < 10 || lines[0] != head[0] || lines[1] != head[1]) {
    error = "no header";
    return types;
  }
  if (text.find("FILE_SCHEMA(('IFC4'));") == std::string::npos) error = "no IFC4 schema";
  if (lines.back() != "END-ISO-10303-21;") error = "no end";
  std::set<long> defined;
  std::vector<long> used;
  bool data = false;
  for (const std::string& l : lines) {
    for (unsigned char c : l)
      if (c < 0x20 || c > 0x7E) error = "not ASCII: " + l;
    if (l == "DATA;") {
      data = true;
      continue;
    }
    if (!data || l == "ENDSEC;" || l == "END-ISO-10303-21;") continue;
    static const std::regex inst(R"(^#(\d+)=([A-Z0-9]+)\((.*)\);$)");
    std::smatch m;
    if (!std::regex_match(l, m, inst)) {
      error = "bad instance: " + l;
      continue;
    }
    const long n = std::stol(m[1]);
    if (!defined.insert(n).second) error = "twice: " + l;
    ++types[m[2]];
    // Strings closed, brackets balanced outside strings, references noted.
    const std::string args = m[3];
    int depth = 0;
    bool str = false;
    for (size_t i = 0; i < args.size(); ++i) {
      const char c = args[i];
      if (str) {
        if (c == '\'' && i + 1 < args.size() && args[i + 1] == '\'') ++i;
        else if (c == '\'') str = false;
        continue;
      }
      if (c == '\'') str = true;
      else if (c == '(') ++depth;
      else if (c == ')' && --depth < 0) error = "bracket: " + l;
      else if (c == '#') {
        size_t k = i + 1;
        while (k < args.size() && std::isdigit(uint8_t(args[k]))) ++k;
        used.push_back(std::stol(args.substr(i + 1, k - i - 1)));
      }
    }
    if (str || depth != 0) error = "unclosed: " + l;
  }
  for (long u : used)
    if (!defined.count(u)) error = "dangling #" + std::to_string(u);
  return types;
}

// An outside reader's account of the file (a node script of tests/data)
// as JSON text; "" when the readers cannot be had.
std::string OutsideRead(const char* script, const std::filesystem::path& file) {
  const std::string dir = IFC_READER_DIR;
  const std::string setup = std::string("sh '") + AD_SOURCE_DIR + "/scripts/model-readers.sh' '" + dir + "' >/dev/null 2>&1";
  if (std::system(setup.c_str()) != 0) return {};
  const std::string cmd = "node '" + std::string(AD_SOURCE_DIR) + "/exchange/tests/data/" + script + "' '" + dir + "' '" +
                          file.string() + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}
std::string WebIfcRead(const std::filesystem::path& file) { return OutsideRead("ifccheck.js", file); }

// What assimp (an outside reader, scripts/deps.sh) says of a model file:
// its "info" text; "" when assimp is missing.
std::string AssimpInfo(const std::filesystem::path& file) {
  if (std::system("command -v assimp >/dev/null 2>&1") != 0) return {};
  FILE* p = popen(("assimp info '" + file.string() + "' 2>&1").c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}
// A point "(x y z)" after the label in assimp's info text; false when missing.
bool AssimpPoint(const std::string& info, const std::string& label, double v[3]) {
  const std::regex re(label + R"(\s*\(\s*([-0-9.eE+]+)\s+([-0-9.eE+]+)\s+([-0-9.eE+]+)\s*\))");
  std::smatch m;
  if (!std::regex_search(info, m, re)) return false;
  for (int i = 0; i < 3; ++i) v[i] = plat::NumOr(m[i + 1].str());
  return true;
}
int AssimpCount(const std::string& info, const std::string& label) {
  const std::regex re(label + R"(:\s*(\d+))");
  std::smatch m;
  return std::regex_search(info, m, re) ? std::stoi(m[1]) : -1;
}
std::string GltfValidate(const std::filesystem::path& file) { return OutsideRead("gltfcheck.js", file); }

// The binary glTF's frame: magic, version 2, the total length, a JSON chunk
// first, every chunk 4-byte aligned.
std::string GlbFrameError(const std::string& b) {
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
  };
  if (b.size() < 20 || b.compare(0, 4, "glTF") != 0) return "no magic";
  if (u32(4) != 2) return "not version 2";
  if (u32(8) != b.size()) return "length " + std::to_string(u32(8)) + " of " + std::to_string(b.size());
  if (b.compare(16, 4, "JSON") != 0 || u32(12) % 4) return "no aligned JSON chunk";
  return "";
}

// A number after "key": in the JSON text, from the position on.
double JsonNumber(const std::string& json, const std::string& key, size_t from = 0) {
  const size_t at = json.find("\"" + key + "\":", from);
  if (at == std::string::npos) return -1;
  return plat::NumOr(json.c_str() + at + key.size() + 3);
}

class IfcExportTest : public ExportFixture {
 public:
  // The drawing's own 3D box over what the model holds: the faces the
  // kernel's 3D expansion gives the walls and ceilings (as the VRML export
  // and the shading take them), the slabs' two faces and the polygons.
  static void ModelExtents(TVec3& min, TVec3& max) {
    static TVec3 lo, hi;
    static bool any;
    lo = TVec3{1e30f, 1e30f, 1e30f}, hi = TVec3{-1e30f, -1e30f, -1e30f}, any = false;
    auto add = [](const TVec3& p) {
      VecMin(p, lo);
      VecMax(p, hi);
      any = true;
    };
    static void (*addPoint)(const TVec3&) = +add;
    TEntScan scan{};
    ScanInit(scan);
    ScanSetKind(scan, kScanAllLayers);
    TEntRec e{};
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      if (!EntGet(e, a)) break;
      if (e.kind == VXEntSlb || e.kind == VXEntPly) {
        for (int i = 0; i < e.ply.npnts; ++i) {
          add(e.ply.poly[i]);
          if (e.kind == VXEntSlb)
            add(TVec3{e.ply.poly[i].x + e.ply.thick.x - e.ply.poly[0].x, e.ply.poly[i].y + e.ply.thick.y - e.ply.poly[0].y,
                      e.ply.poly[i].z + e.ply.thick.z - e.ply.poly[0].z});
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
                              addPoint(p);
                            }
                          },
                          0);
      }
    }
    EXPECT_TRUE(any);
    min = lo, max = hi;
  }
  TLglAddr ZoneLayer(const char* zone, const char* group, float base = 0, float top = 0) {
    TLyrRec l;
    EXPECT_TRUE(ZoneLyrGet(ShortStr<8>(zone), ShortStr<8>(group), true, l));
    if (top > base) {
      EXPECT_TRUE(LyrSetWorkspace(l, base, top));
    }
    return l.own;
  }
  TEntRec ClosedOutline(const TLglAddr& layer, int16_t typ, const std::vector<TVec3>& pts, float base, float hite) {
    TEntRec e = Polyline(layer, pts, true);
    EXPECT_TRUE(EntGet(e, e.own));
    e.pln.Typ = typ;
    e.pln.Cover = 1;
    e.pln.base = base;
    e.pln.hite = hite;
    EXPECT_TRUE(EntUpdate(e));
    return e;
  }
  TEntRec Room(const TLglAddr& rom, float x0, float y0, float x1, float y1, const std::string& utf8Name) {
    TEntRec e = ClosedOutline(rom, 1, {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, 0, 0);
    // The label builder takes a platform text (ANSI) and stores it OEM.
    TAtrRec a{};
    a.file = e.file;
    AtrNumberedBuild(a, 1, Str255(plat::Utf8ToAnsi(utf8Name)), 0, 3, TVec3{x0, y0, 0}, Str255("ROMAN"), 1, 0, 100);
    EXPECT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    EXPECT_TRUE(EntUpdate(e));
    return e;
  }
  double AreaM2(const TEntRec& room) {
    TEntRec e;
    EXPECT_TRUE(EntGet(e, room.own));
    float a = 0;
    EXPECT_TRUE(PlineArea(e, a, true));
    return std::fabs(a) * kM * kM;
  }
  // The house: storey P1 (0 to 2800 mm) with four walls 300 wide round
  // 6000 x 4000, two windows and a door, two rooms, a ceiling; storey P2
  // above with one wall.
  void House() {
    const TLglAddr con = ZoneLayer("P1", "CON", 0, Mm(2800));
    DwgSetCurLayer(con);
    std::vector<TEntRec> w = AddJoinedRoom(Pen(), Mm(6000), Mm(4000), Mm(300), Mm(2800));
    TEntRec w0 = Reread(w[0]), w1 = Reread(w[1]), w2 = Reread(w[2]);
    // Two windows (kind 3) and a door (kind 1, one leaf).
    AddOpening(w0, 3, Mm(1000), Mm(2200), Mm(900), Mm(2100), Mm(300));
    // Along-positions count from the wall's own back end.
    AddOpening(w2, 3, w2.wall.Bound.Back + Mm(1500), w2.wall.Bound.Back + Mm(3000), Mm(900), Mm(2100), Mm(300));
    AddOpening(w1, 1, Mm(500), Mm(1400), 0, Mm(2100), Mm(300), 1);
    const TLglAddr flo = ZoneLayer("P1", "FLO");
    ClosedOutline(flo, 2, {{Mm(-150), Mm(-150), 0}, {Mm(6150), Mm(-150), 0}, {Mm(6150), Mm(4150), 0},
                           {Mm(-150), Mm(4150), 0}},
                  Mm(2800), Mm(3050));
    const TLglAddr rom = ZoneLayer("P1", "ROM");
    rooms_.push_back(Room(rom, Mm(150), Mm(150), Mm(3000), Mm(3850), "Obývací pokoj"));
    rooms_.push_back(Room(rom, Mm(3000), Mm(150), Mm(5850), Mm(3850), kCzech));
    const TLglAddr up = ZoneLayer("P2", "CON", Mm(2800), Mm(5600));
    DwgSetCurLayer(up);
    AddWall(Pen(), 0, 0, Mm(6000), 0, Mm(300), Mm(2800), Mm(5600));
    // A roof face over P2, sloping up to the north, as the roof modelling marks it.
    const TLglAddr rof = ZoneLayer("P2", "ROF");
    TEntRec face;
    EntInit(face, VXEntSlb);
    face.ply.npnts = 4;
    const TVec3 c[4] = {{Mm(-500), Mm(-500), Mm(5600)}, {Mm(6500), Mm(-500), Mm(5600)},
                        {Mm(6500), Mm(2000), Mm(7000)}, {Mm(-500), Mm(2000), Mm(7000)}};
    for (int k = 0; k < 4; ++k) face.ply.poly[k] = c[k];
    face.ply.thick = c[0];  // face B on face A: a face without thickness
    SetNil(face.ply.firstHole), SetNil(face.ply.lastHole);
    ASSERT_TRUE(EntAdd(face, Pen(), rof));
    face.user0 = 5135;
    ASSERT_TRUE(EntUpdate(face));
    // A stair of two steps on P1's stair layer: slabs 175 mm thick, the
    // last one ending its group.
    const TLglAddr sch = ZoneLayer("P1", "SCH");
    for (int k = 0; k < 2; ++k) {
      TEntRec step;
      EntInit(step, VXEntSlb);
      step.ply.npnts = 4;
      const float z = Mm(175) * float(k), x0 = Mm(4000), y0 = Mm(500) + Mm(280) * float(k);
      const TVec3 q[4] = {{x0, y0, z}, {x0 + Mm(1000), y0, z}, {x0 + Mm(1000), y0 + Mm(280), z}, {x0, y0 + Mm(280), z}};
      for (int i = 0; i < 4; ++i) step.ply.poly[i] = q[i];
      step.ply.thick = {x0, y0, z + Mm(175)};  // face B's first corner
      SetNil(step.ply.firstHole), SetNil(step.ply.lastHole);
      ASSERT_TRUE(EntAdd(step, Pen(), sch));
      step.last = k == 1;
      ASSERT_TRUE(EntUpdate(step));
    }
  }
  std::filesystem::path Out(const char* name) { return dir_ / name; }
  std::vector<TEntRec> rooms_;
};

TEST(IfcStep, StringsAndIds) {
  EXPECT_EQ(ifc::StepString("Dům 'A'\\"), "'D\\X2\\016F\\X0\\m ''A''\\\\'");
  EXPECT_EQ(ifc::StepString("ódy"), "'\\X2\\00F3\\X0\\dy'");
  EXPECT_EQ(ifc::StepString("\xF0\x9F\x8F\xA0"), "'\\X2\\D83CDFE0\\X0\\'");  // beyond 16 bits: a pair
  EXPECT_EQ(ifc::StepReal(2), "2.");
  EXPECT_EQ(ifc::StepReal(-0.25), "-0.25");
  const std::string id = ifc::GlobalIdOf("wall 1");
  ASSERT_EQ(id.size(), 22u);
  EXPECT_TRUE(std::strchr("0123", id[0]));  // the first character holds two bits
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$"), std::string::npos);
  EXPECT_EQ(id, ifc::GlobalIdOf("wall 1"));
  std::set<std::string> ids;
  for (int i = 0; i < 2000; ++i) ids.insert(ifc::GlobalIdOf("wall " + std::to_string(i)));
  EXPECT_EQ(ids.size(), 2000u);
}

TEST_F(IfcExportTest, TheHouseReadsBackThroughAnOutsideReader) {
  House();
  TIfcExportCounts c;
  // The name is a platform text (ANSI); on disk it keeps its letters.
  const std::filesystem::path file = Out("dům.ifc");
  ASSERT_TRUE(IfcExportRun(plat::Utf8ToAnsi(file.string()), c));
  EXPECT_EQ(c.storeys, 2);
  EXPECT_EQ(c.walls, 5);
  EXPECT_EQ(c.openings, 3);
  EXPECT_EQ(c.windows, 2);
  EXPECT_EQ(c.doors, 1);
  EXPECT_EQ(c.slabs, 1);
  EXPECT_EQ(c.roofs, 1);
  EXPECT_EQ(c.roofFaces, 1);
  EXPECT_EQ(c.stairsOut, 1);
  EXPECT_EQ(c.spaces, 2);
  EXPECT_EQ(c.Omitted(), 0);
  EXPECT_EQ(plat::OemToUtf8(IfcClosingLine("dum.ifc", c)),
            "dum.ifc je zapsán: 2 podlaží, 5 stěn, 3 otvory, 2 okna, 1 dveře, 1 strop, 1 střešní plocha, "
            "1 schodiště, 2 místnosti.");

  const std::string text = ReadAll(file);
  std::string error;
  const auto types = StrictStepCheck(text, error);
  EXPECT_EQ(error, "");
  const std::map<std::string, int> want = {{"IFCPROJECT", 1}, {"IFCSITE", 1}, {"IFCBUILDING", 1},
                                           {"IFCBUILDINGSTOREY", 2}, {"IFCWALL", 5}, {"IFCOPENINGELEMENT", 3},
                                           {"IFCWINDOW", 2}, {"IFCDOOR", 1}, {"IFCSLAB", 2}, {"IFCROOF", 1}, {"IFCSTAIR", 1},
                                           {"IFCSTAIRFLIGHT", 1}, {"IFCSPACE", 2},
                                           {"IFCRELVOIDSELEMENT", 3}, {"IFCRELFILLSELEMENT", 3}};
  for (const auto& [type, n] : want) EXPECT_EQ(types.count(type) ? types.at(type) : 0, n) << type;
  // The Czech room name as the format writes it.
  EXPECT_NE(text.find(ifc::StepString(kCzech)), std::string::npos);

  // A second export of the same drawing: the same ids.
  TIfcExportCounts c2;
  ASSERT_TRUE(IfcExportRun(Out("again.ifc").string(), c2));
  auto ids = [](const std::string& t) {
    std::vector<std::string> out;
    static const std::regex guid(R"(\('([0-9A-Za-z_$]{22})',)");
    for (std::sregex_iterator it(t.begin(), t.end(), guid), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
  };
  const std::vector<std::string> first = ids(text), second = ids(ReadAll(Out("again.ifc")));
  EXPECT_GT(first.size(), 20u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());  // each id once

  const std::string json = WebIfcRead(file);
  if (json.empty()) {
    // No npm registry here: the strict check above is the reading.
    std::printf("web-ifc could not be installed; the file was checked by the strict reading only\n");
    return;
  }
  ASSERT_EQ(json.find("fatal"), std::string::npos) << json;
  EXPECT_NE(json.find("\"schema\":\"IFC4\""), std::string::npos) << json;
  for (const auto& [type, n] : want) EXPECT_EQ(JsonNumber(json, type), n) << type << " " << json;
  // Every wall, slab, space and opening body triangulated: a prism has 12
  // triangles at least, the roof face (a surface) two.
  static const std::regex mesh(R"re("type":"(IFC[A-Z]+)","triangles":(\d+))re");
  int meshes = 0, surfaces = 0;
  for (std::sregex_iterator it(json.begin(), json.end(), mesh), end; it != end; ++it, ++meshes) {
    const int triangles = std::stoi((*it)[2]);
    if (triangles == 2) ++surfaces;
    else EXPECT_GE(triangles, 12) << (*it)[1] << " " << json;
  }
  EXPECT_EQ(meshes, 5 + 2 + 2 + 3 + 1 + 3);  // walls, slabs, spaces, voids, the flight, the fills' frames
  EXPECT_EQ(surfaces, 1);
  EXPECT_NE(json.find("\"errors\":[]"), std::string::npos) << json;
  // The storeys, lowest first, at their zones' levels.
  EXPECT_NE(json.find("{\"name\":\"P1\",\"elevation\":0}"), std::string::npos) << json;
  const size_t p2 = json.find("{\"name\":\"P2\",\"elevation\":");
  ASSERT_NE(p2, std::string::npos) << json;
  EXPECT_NEAR(JsonNumber(json, "elevation", p2), 2.8, 1e-4);
  // The spaces' quantities: the drawing's own room areas within 0.5 %.
  const size_t s1 = json.find("{\"name\":\"Obývací pokoj\"");
  const size_t s2 = json.find(std::string("{\"name\":\"") + kCzech + "\"");
  ASSERT_NE(s1, std::string::npos) << json;
  ASSERT_NE(s2, std::string::npos) << json;
  const double a1 = JsonNumber(json, "NetFloorArea", s1), a2 = JsonNumber(json, "NetFloorArea", s2);
  EXPECT_NEAR(a1, AreaM2(rooms_[0]), AreaM2(rooms_[0]) * 0.005);
  EXPECT_NEAR(a2, AreaM2(rooms_[1]), AreaM2(rooms_[1]) * 0.005);
  EXPECT_NEAR(JsonNumber(json, "NetVolume", s1), AreaM2(rooms_[0]) * 2.8, AreaM2(rooms_[0]) * 2.8 * 0.005);
  EXPECT_NE(json.find("\"qto\":\"Qto_SpaceBaseQuantities\""), std::string::npos);
  // The elements' triangles as the reader places them (its axes: x, z up,
  // -y) span the drawing's own 3D box.
  TVec3 dmin, dmax;
  ModelExtents(dmin, dmax);
  const std::regex box(R"re("extents":\{"min":\[([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\],"max":\[([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\]\})re");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(json, m, box)) << json;
  const double span[6] = {dmin.x * kM, dmin.z * kM, -dmax.y * kM, dmax.x * kM, dmax.z * kM, -dmin.y * kM};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(plat::NumOr(m[i + 1].str()), span[i], 0.01) << i << " " << json;
}

// Hostile drawings: each gives a valid file, and what it cannot hold is
// named with its count in the closing line.
struct THostile {
  const char* what;
  void (*build)(IfcExportTest&, const TLglAddr& con);
  int walls, openings, spaces;
  const char* named;  // in the closing line ("" for nothing left out)
  double area = 0;    // m², the first space's floor area as the reader finds it (0: not looked at)
};

const THostile kHostile[] = {
    {"a wall of zero length",
     [](IfcExportTest&, const TLglAddr&) {
       AddWall(TLineAttr{3, 1, 1, 0, 1, 0}, 0, 0, 5000, 0, 300, 0, 3000);
       AddWall(TLineAttr{3, 1, 1, 0, 1, 0}, 1000, 1000, 1000, 1000, 300, 0, 3000);
     },
     1, 0, 0, "Vynecháno: 1 stěna nulové délky nebo tloušťky."},
    {"an opening wider than its wall",
     [](IfcExportTest&, const TLglAddr&) {
       TEntRec w = AddWall(TLineAttr{3, 1, 1, 0, 1, 0}, 0, 0, 1000, 0, 300, 0, 3000);
       w = Reread(w);
       AddOpening(w, 1, -500, 2500, 900, 2000, 300);
       w = Reread(w);
       AddOpening(w, 3, 100, 800, 0, 2500, 300);
     },
     1, 1, 0, "Vynecháno: 1 otvor mimo rozměry stěny."},
    {"a curved wall with a window, and one of no radius",
     [](IfcExportTest&, const TLglAddr& con) {
       TEntRec arc;
       EntInit(arc, VXEntWall);
       WaCoInit(arc.wall.Bound);
       WaCoSetArc(arc.wall.Bound, TVec3{0, 0, 0}, 3000, 0, 1.5707963f);
       arc.wall.Bound.Width = 300, arc.wall.Bound.Base = 0, arc.wall.Bound.Hite = 3000;
       SetNil(arc.wall.firstChild), SetNil(arc.wall.lastChild);
       EXPECT_TRUE(EntAdd(arc, TLineAttr{3, 1, 1, 0, 1, 0}, con));
       arc = Reread(arc);
       AddOpening(arc, 1, 1000, 2200, 900, 2100, 300);
       TEntRec bad;
       EntInit(bad, VXEntWall);
       WaCoInit(bad.wall.Bound);
       bad.wall.Bound.IsArc = 1;  // radius 1 under a thickness of 300
       bad.wall.Bound.Width = 300, bad.wall.Bound.Hite = 3000, bad.wall.Bound.Front = 500;
       SetNil(bad.wall.firstChild), SetNil(bad.wall.lastChild);
       EXPECT_TRUE(EntAdd(bad, TLineAttr{3, 1, 1, 0, 1, 0}, con));
     },
     1, 1, 0, "Vynecháno: 1 oblouková stěna bez platného poloměru."},
    {"Czech names and a room of no area",
     [](IfcExportTest& t, const TLglAddr&) {
       const TLglAddr rom = t.ZoneLayer("P1", "ROM");
       t.Room(rom, 0, 0, 1000, 1000, kCzech);
       t.Room(rom, 0, 0, 1000, 0, "Prázdná");
     },
     0, 0, 1, "Vynecháno: 1 nečitelný obrys stropu nebo místnosti."},
    {"a room with a hole, its name Czech",
     [](IfcExportTest& t, const TLglAddr&) {
       const TLglAddr rom = t.ZoneLayer("P1", "ROM");
       TEntRec room = t.Room(rom, 0, 0, 4000, 3000, kCzech);
       TEntRec hole{};
       ASSERT_TRUE(PlineAddTo(room, hole));
       for (const TVec3& p : {TVec3{1000, 1000, 0}, TVec3{2000, 1000, 0}, TVec3{2000, 2000, 0}, TVec3{1000, 2000, 0}}) {
         TPolyvertRec v;
         PolyvertInit(v);
         v.point = p;
         ASSERT_TRUE(PolyvertAdd(v, hole.pln.firstVert, hole.pln.lastVert));
       }
       hole.pln.pclos = 1;
       hole.pln.Typ = 1;
       ASSERT_TRUE(PlinePut(hole));
       ASSERT_TRUE(EntUpdate(room));
     },
     0, 0, 1, "", (4000.0 * 3000 - 1000.0 * 1000) * kM * kM},
};

class IfcHostileTest : public IfcExportTest, public ::testing::WithParamInterface<THostile> {};

TEST_P(IfcHostileTest, GivesAValidFileAndNamesWhatWasLeftOut) {
  const THostile& h = GetParam();
  const int n = 1;
  {
    const TLglAddr con = ZoneLayer("P1", "CON", 0, 3000);
    DwgSetCurLayer(con);
    h.build(*this, con);
    TIfcExportCounts c;
    const std::filesystem::path file = Out(("hostile" + std::to_string(n) + ".ifc").c_str());
    ASSERT_TRUE(IfcExportRun(file.string(), c));
    EXPECT_EQ(c.walls, h.walls);
    EXPECT_EQ(c.openings, h.openings);
    EXPECT_EQ(c.spaces, h.spaces);
    const std::string line = plat::OemToUtf8(IfcClosingLine("x.ifc", c));
    EXPECT_NE(line.find(h.named), std::string::npos) << line;
    std::string error;
    StrictStepCheck(ReadAll(file), error);
    EXPECT_EQ(error, "");
    const std::string json = WebIfcRead(file);
    if (!json.empty()) {
      EXPECT_EQ(json.find("fatal"), std::string::npos) << json;
      EXPECT_NE(json.find("\"errors\":[]"), std::string::npos) << json;
      // Every wall written has a closed body (a curved one many more faces).
      static const std::regex wallMesh(R"re("type":"IFCWALL","triangles":(\d+))re");
      int wallMeshes = 0;
      for (std::sregex_iterator it(json.begin(), json.end(), wallMesh), end; it != end; ++it, ++wallMeshes)
        EXPECT_GE(std::stoi((*it)[1]), 12) << json;
      EXPECT_EQ(wallMeshes, h.walls) << json;
      if (h.area > 0) {
        EXPECT_NEAR(JsonNumber(json, "NetFloorArea"), h.area, h.area * 0.005) << json;
        EXPECT_NE(json.find(std::string("{\"name\":\"") + kCzech + "\""), std::string::npos) << json;
      }
    }
    if (h.named[0] == 0) {
      EXPECT_EQ(c.Omitted(), 0) << line;
    }
    // The same drawing as glTF: a valid file, the same omissions.
    TIfcExportCounts g;
    const std::filesystem::path glb = Out("hostile.glb");
    ASSERT_TRUE(GltfExportRun(glb.string(), g));
    EXPECT_EQ(g.walls, h.walls);
    EXPECT_EQ(g.openings, h.openings);
    if (h.spaces == 0) {
      EXPECT_NE(plat::OemToUtf8(GltfClosingLine("x.glb", g)).find(h.named), std::string::npos);
    }
    EXPECT_EQ(GlbFrameError(ReadAll(glb)), "");
    const std::string report = GltfValidate(glb);
    if (!report.empty()) {
      EXPECT_NE(report.find("\"errors\":0,"), std::string::npos) << report;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IfcHostileTest, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<THostile>& i) { return "Case" + std::to_string(i.index); });

TEST_F(IfcExportTest, TheHouseAsGlbPassesTheValidator) {
  House();
  TIfcExportCounts c;
  const std::filesystem::path file = Out("dům.glb");
  ASSERT_TRUE(GltfExportRun(plat::Utf8ToAnsi(file.string()), c));
  EXPECT_EQ(c.walls, 5);
  EXPECT_EQ(c.openings, 3);
  EXPECT_EQ(c.slabs, 1);
  EXPECT_EQ(c.roofFaces, 1);
  EXPECT_EQ(c.stairsOut, 1);
  EXPECT_EQ(c.Omitted(), 0);
  EXPECT_EQ(plat::OemToUtf8(GltfClosingLine("dum.glb", c)),
            "dum.glb je zapsán: 5 stěn, 3 otvory, 1 strop, 1 střešní plocha, 1 schodiště.");
  EXPECT_EQ(GlbFrameError(ReadAll(file)), "");
  // An outside reader takes the meshes with the drawing's own extents (its
  // axes: x, z up, -y; metres).
  const std::string info = AssimpInfo(file);
  if (info.empty()) {
    std::printf("assimp is missing (scripts/deps.sh installs it); the extents were not read back\n");
  } else {
    EXPECT_EQ(AssimpCount(info, "Meshes"), 11) << info;
    double lo[3], hi[3];
    ASSERT_TRUE(AssimpPoint(info, "Minimum point", lo)) << info;
    ASSERT_TRUE(AssimpPoint(info, "Maximum point", hi)) << info;
    TVec3 dmin, dmax;
    ModelExtents(dmin, dmax);
    const double tol = 0.01;  // 1 cm
    EXPECT_NEAR(lo[0], dmin.x * kM, tol) << info;
    EXPECT_NEAR(hi[0], dmax.x * kM, tol) << info;
    EXPECT_NEAR(lo[1], dmin.z * kM, tol) << info;
    EXPECT_NEAR(hi[1], dmax.z * kM, tol) << info;
    EXPECT_NEAR(lo[2], -dmax.y * kM, tol) << info;
    EXPECT_NEAR(hi[2], -dmin.y * kM, tol) << info;
  }
  const std::string json = GltfValidate(file);
  if (json.empty()) {
    std::printf("the glTF validator could not be installed; the frame was checked only\n");
    return;
  }
  ASSERT_EQ(json.find("fatal"), std::string::npos) << json;
  EXPECT_NE(json.find("\"errors\":0,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"messages\":[]"), std::string::npos) << json;  // no errors, no warnings
  EXPECT_NE(json.find("\"drawCalls\":11"), std::string::npos) << json;  // one node per element, the fills among them
  EXPECT_NE(json.find("{\"name\":\"Schodiště\",\"layer\":"), std::string::npos) << json;
  EXPECT_NE(json.find("{\"name\":\"Střešní plocha\",\"layer\":"), std::string::npos) << json;
  EXPECT_NE(json.find("{\"name\":\"Strop\",\"layer\":"), std::string::npos) << json;
  // The triangles: four walls round a corner each, cut round their
  // openings, all of them closed prisms; far more than the 12 of a box.
  EXPECT_GT(JsonNumber(json, "triangles"), 8 * 12) << json;
}

// A gate whose user presses the break key at once.
struct BreakingGate : TKernelInputGate {
  bool KeyPressed() override { return false; }
  int16_t ReadKey() override { return 0; }
  int PollBreak() override { return 1; }
  void KeyDown(uint16_t, uint8_t) override {}
  void KeyUp(uint16_t, uint8_t) override {}
};

TEST_F(IfcExportTest, TheBreakKeyStopsTheRunAndTheOldFileStays) {
  House();
  for (TModelFormat format : {TModelFormat::kIfc, TModelFormat::kGlb}) {
    const std::filesystem::path file = Out(format == TModelFormat::kIfc ? "stop.ifc" : "stop.glb");
    const TModelExportResult first = ModelExport(Dwg(), format, file.string());
    ASSERT_TRUE(first.written);
    EXPECT_EQ(plat::OemToUtf8(first.closingLine).rfind(file.filename().string() + " je zapsán: ", 0), 0u)
        << plat::OemToUtf8(first.closingLine);
    const std::string before = ReadAll(file);
    BreakingGate gate;
    SetKernelInputGate(&gate);
    const TModelExportResult broken = ModelExport(Dwg(), format, file.string());
    SetKernelInputGate(nullptr);
    EXPECT_FALSE(broken.written);
    EXPECT_TRUE(broken.stopped);
    EXPECT_EQ(plat::OemToUtf8(broken.closingLine), "Export modelu budovy byl přerušen, původní soubor zůstal beze změny.");
    EXPECT_EQ(ReadAll(file), before);
    // The progress form showed the run and is closed.
    ASSERT_NE(Anzeige(), nullptr);
    EXPECT_FALSE(Anzeige()->shown);
    EXPECT_EQ(plat::AnsiToUtf8(Anzeige()->caption), "Export modelu budovy");
  }
  // No drawing of ours: nothing written, and said.
  const TModelExportResult none = ModelExport(nullptr, TModelFormat::kIfc, Out("none.ifc").string());
  EXPECT_FALSE(none.written);
  EXPECT_EQ(plat::OemToUtf8(none.closingLine), "Není otevřen žádný výkres, model budovy nelze exportovat.");
  EXPECT_FALSE(std::filesystem::exists(Out("none.ifc")));
}

TEST_F(IfcExportTest, AFileThatCannotBeWrittenIsSaid) {
  House();
  TIfcExportCounts c;
  EXPECT_FALSE(IfcExportRun((dir_ / "no such folder" / "x.ifc").string(), c));
  EXPECT_FALSE(GltfExportRun((dir_ / "no such folder" / "x.glb").string(), c));
}

}  // namespace
