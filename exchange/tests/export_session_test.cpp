// The whole export through the input gate: a drawing with every kind the
// export writes is saved by command 3020 in each DXF version through the
// real writer library and read back with ezdxf; a DWG name is refused, a
// layer name the writer cannot take is edited first, the break key stops
// the walk and leaves no file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/dwgstart.h"
#include "exchange/dxfimport.h"
#include "exchange/progress.h"
#include "exchange/tests/export_fixture.h"
#include "kernel/database/zones.h"
#include "kernel/geometry/labels.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "testing/ezdxf.h"
#include "testing/breakgate.h"
#include "testing/portscope.h"
#include "testing/pointnumbers.h"

namespace {

class ExportSession : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    setenv("XDG_CONFIG_HOME", (dir_ / "config").string().c_str(), 1);
    plan_ = NewLayer("PLAN");
    doors_ = NewLayer("DOORS");
    walls_ = NewLayer("WALLS");
  }

  // The test drawing in millimetres.
  void BuildDrawing() {
    Line(plan_, {0, 0, 0}, {Mm(1000), 0, 0});
    Line(plan_, {0, 0, 0}, {0, Mm(1000), 0});
    Circle(plan_, {Mm(500), Mm(500), 0}, Mm(250));
    Circle(plan_, {Mm(500), Mm(500), 0}, Mm(100), VXEntArc, 0, 1.5f);
    Text(plan_, {Mm(100), Mm(1200), 0}, "Plan 1:100", Mm(50));
    Polyline(plan_, {{0, Mm(2000), 0}, {Mm(500), Mm(2000), 0}, {Mm(500), Mm(2500), 0}}, false);
    TEntRec hatched = Polygon(plan_, {{Mm(1500), 0, 0}, {Mm(1600), 0, 0}, {Mm(1600), Mm(100), 0}, {Mm(1500), Mm(100), 0}});
    Hatch(hatched, "ANSI31", Mm(1));
    TEntRec room = Polyline(plan_, {{0, 0, 0}, {Mm(4000), 0, 0}, {Mm(4000), Mm(3000), 0}, {0, Mm(3000), 0}}, true);
    StrAtr(room, "DB@ROH_ROOM", "Obyvak");
    Dimension(plan_, {0, 0, 0}, {Mm(1000), 0, 0}, Mm(-500));
    const TSymRec door = Symbol("DOOR", Mm(900));
    Insert(doors_, door, {Mm(2000), 0, 0});
    Insert(doors_, door, {Mm(3000), 0, 0});
    // A frame symbol that holds a door: its block holds the door's insert.
    const TSymRec frame = SymbolHolding("FRAME", door, {Mm(100), 0, 0});
    Insert(doors_, frame, {Mm(5000), 0, 0});
    Wall(walls_, {0, Mm(3000), 0}, {Mm(4000), Mm(3000), 0});
  }

  // Runs command 3020 on the output name until it has finished.
  void Export(ScriptedSession& s, const std::string& name) {
    arg_.fileName = name;
    arg_.version = DxfOutVersionCode;
    s.Start(kCmdDxfExport, &arg_);
    s.Run();
  }

  // Runs the python script with ezdxf on the file; what it printed in
  // out, false when it did not end with 0.
  bool Ezdxf(const std::string& script, const std::string& file, std::string& out) {
    const std::filesystem::path py = dir_ / "check.py", printed = dir_ / "check.txt";
    { std::ofstream(py) << script; }
    int code = -1;
    const bool ran = plat::StartProcess(
        "/bin/sh", {"-c", EzdxfPython() + " '" + py.string() + "' '" + file + "' > '" + printed.string() + "' 2>&1"},
        "", &code);
    std::ifstream in(printed);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return ran && code == 0;
  }

  TLglAddr plan_{}, doors_{}, walls_{};
  TExportArgRec arg_{};
};

TEST_F(ExportSession, EveryVersionReadsBackThroughEzdxf) {
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  BuildDrawing();
  for (int16_t version : {12, 13, 14, 2000}) {
    DxfOutVersionCode = version;
    const std::string path = (dir_ / ("plan" + std::to_string(version) + ".dxf")).string();
    ScriptedSession s;
    Export(s, path);
    ASSERT_TRUE(std::filesystem::exists(path)) << version << ": " << s.Prompt();
    int code = -1;
    const TBuildingBlockCounters& n = BuildingBlockCounters();
    ASSERT_TRUE(plat::StartProcess(EzdxfPython(), {std::string(AD_TEST_DATA_DIR) + "/check_export.py", path,
                                              std::to_string(version), std::to_string(n.wall),
                                              std::to_string(n.room)},
                                   "", &code));
    EXPECT_EQ(code, 0) << "version " << version << " (the script printed what differs)";
  }
}

// A Czech text in the drawing's code page (852) with the drawing's signs is
// read by ezdxf as its Unicode in every version, and imported back as the
// same bytes.
TEST_F(ExportSession, CzechTextsComeBackInEveryVersion) {
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const TLglAddr texts = NewLayer("TEXTY");
  // "Příliš žluťoučký kůň úpěl ďábelské ódy ⌀50 ° ±1"
  const std::string czech =
      "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0" "belsk\x82 \xA2" "dy \xB0" "50 \xF8 \x80" "1";
  Text(texts, {0, 0, 0}, czech.c_str(), Mm(50));
  DxfRegSet("DXFIN_UNIT", "1");
  for (int16_t version : {12, 13, 14, 2000}) {
    DxfOutVersionCode = version;
    const std::string path = (dir_ / ("czech" + std::to_string(version) + ".dxf")).string();
    ScriptedSession s;
    Export(s, path);
    ASSERT_TRUE(std::filesystem::exists(path)) << version << ": " << s.Prompt();
    int code = -1;
    ASSERT_TRUE(plat::StartProcess(
        EzdxfPython(),
        {std::string(AD_SOURCE_DIR) + "/libs/dwgdxfw/tests/data/check_text.py", path, "ANSI_1250",
         "LAYER=TEXTY",
         "TEXT=P\\u0159\\u00edli\\u0161 \\u017elu\\u0165ou\\u010dk\\u00fd k\\u016f\\u0148 \\u00fap\\u011bl "
         "\\u010f\\u00e1belsk\\u00e9 \\u00f3dy %%c50 %%d %%p1"},
        "", &code));
    EXPECT_EQ(code, 0) << "version " << version << " (the script printed what differs)";
    // Imported back, every text of the layer (each export also writes the
    // texts imported before it) holds the same bytes.
    const size_t before = Entities(texts).size();
    DwgImportFile(path, false);
    const std::vector<TEntRec> back = Entities(texts);
    ASSERT_EQ(back.size(), 2 * before) << version;
    for (const TEntRec& e : back) EXPECT_EQ(StrStd(e.text.txt), czech) << version;
  }
}

TEST_F(ExportSession, TheR2000ExportImportsBackAsTheSameEntities) {
  Line(plan_, {Mm(10), Mm(20), 0}, {Mm(1010), Mm(520), 0});
  Circle(plan_, {Mm(500), Mm(500), 0}, Mm(250));
  Circle(plan_, {Mm(300), Mm(200), 0}, Mm(100), VXEntArc, 0.25f, 2.5f);
  Text(plan_, {Mm(100), Mm(1200), 0}, "Plan 1:100", Mm(50));
  Polyline(plan_, {{0, Mm(2000), 0}, {Mm(500), Mm(2000), 0}, {Mm(500), Mm(2500), 0}}, true);
  const std::vector<TEntRec> before = Entities(plan_);
  const std::string path = (dir_ / "back.dxf").string();
  DxfOutVersionCode = 2000;
  ScriptedSession s;
  Export(s, path);
  ASSERT_TRUE(std::filesystem::exists(path));
  DxfRegSet("DXFIN_UNIT", "1");  // one millimetre per file unit, as written
  DwgImportFile(path, false);
  const std::vector<TEntRec> all = Entities(plan_);
  ASSERT_EQ(all.size(), 2 * before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const TEntRec& a = before[i];
    const TEntRec& b = all[before.size() + i];
    ASSERT_EQ(b.kind, a.kind) << i;
    EXPECT_EQ(b.color, a.color) << i;
    const float tol = 0.01f;
    switch (a.kind) {
      case VXEntLin:
        EXPECT_NEAR(b.lin.pt1.x, a.lin.pt1.x, tol);
        EXPECT_NEAR(b.lin.pt1.y, a.lin.pt1.y, tol);
        EXPECT_NEAR(b.lin.pt2.x, a.lin.pt2.x, tol);
        EXPECT_NEAR(b.lin.pt2.y, a.lin.pt2.y, tol);
        break;
      case VXEntCrc:
      case VXEntArc:
        EXPECT_NEAR(b.arc.Center.x, a.arc.Center.x, tol);
        EXPECT_NEAR(b.arc.Center.y, a.arc.Center.y, tol);
        EXPECT_NEAR(b.arc.Radius, a.arc.Radius, tol);
        if (a.kind == VXEntArc) {
          EXPECT_NEAR(b.arc.Startang, a.arc.Startang, 1e-4);
          EXPECT_NEAR(b.arc.Endang, a.arc.Endang, 1e-4);
        }
        break;
      case VXEntTxt:
        EXPECT_EQ(StrStd(b.text.txt), StrStd(a.text.txt));
        EXPECT_NEAR(b.text.start.x, a.text.start.x, tol);
        EXPECT_NEAR(b.text.start.y, a.text.start.y, tol);
        EXPECT_NEAR(b.text.txtsiz, a.text.txtsiz, tol);
        break;
      case VXEntPln: {
        EXPECT_EQ(b.pln.pclos, a.pln.pclos);
        auto points = [](const TEntRec& p) {
          std::vector<TVec3> out;
          TPolyvertRec v;
          for (TLglAddr at = p.pln.firstVert; !IsNil(at) && PolyvertGet(v, at, p.pln.firstVert) && out.size() < 100;
               at = v.next) {
            out.push_back(v.point);
            if (v.last) break;
          }
          return out;
        };
        const auto pa = points(a), pb = points(b);
        ASSERT_EQ(pb.size(), pa.size());
        for (size_t k = 0; k < pa.size(); ++k) {
          EXPECT_NEAR(pb[k].x, pa[k].x, tol);
          EXPECT_NEAR(pb[k].y, pa[k].y, tol);
        }
        break;
      }
      default: break;
    }
  }
}

TEST_F(ExportSession, ADwgNameIsRefusedWithItsMessageAndNoFile) {
  BuildDrawing();
  const std::string path = (dir_ / "plan.DwG").string();
  ScriptedSession s;
  Export(s, path);
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_FALSE(s.InfoLog().empty());
  EXPECT_EQ(s.InfoLog().back(), ScriptedSession::Msg(2841));
  EXPECT_NE(ScriptedSession::Msg(2841).find("DXF"), std::string::npos);
}

// A room of the room command (a room polyline without a database link,
// named by its labels) goes out as its block with the attribute block the
// linked rooms get: ezdxf reads its name, every Czech letter of it, and the
// area its label shows. The header's extents take in the heights.
TEST_F(ExportSession, RoomsOfTheRoomCommandKeepTheirNamesAndTheBoxItsHeights) {
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  TEntRec room = Polyline(plan_, {{0, 0, 0}, {Mm(4000), 0, 0}, {Mm(4000), Mm(3000), 0}, {0, Mm(3000), 0}}, true);
  room.pln.Typ = 1;  // a room polyline, as the room command makes it
  ASSERT_TRUE(EntUpdate(room));
  const struct {
    int16_t n;
    const char* utf8;
  } labels[] = {{1, "Příliš žluťoučký kůň úpěl ďábelské ódy"}, {3, "Plocha {area:V6|12,00 m2}"}};
  for (const auto& l : labels) {
    TAtrRec a{};
    a.file = room.file;
    // The label as the room command writes it (its text in the drawing's code page).
    AtrNumberedBuild(a, l.n, Str255(plat::Utf8ToAnsi(l.utf8)), 0, 1, TVec3{Mm(500), Mm(1500 - 500 * l.n), 0},
                     Str255("ROMAN"), 1, 0, Mm(250));
    ASSERT_TRUE(AtrAdd(a, room.firstAtr, room.lastAtr));
    ASSERT_TRUE(EntUpdate(room));
  }
  // A line up to the ridge, 6 m above the plan.
  Line(plan_, {0, 0, 0}, {Mm(1000), 0, Mm(6000)});
  DxfOutVersionCode = 2000;
  const std::string path = (dir_ / "mistnosti.dxf").string();
  ScriptedSession s;
  Export(s, path);
  ASSERT_TRUE(std::filesystem::exists(path)) << s.Prompt();
  const std::string script =
      "import sys, ezdxf\n"
      "d = ezdxf.readfile(sys.argv[1])\n"
      "for i in d.modelspace().query('INSERT'):\n"
      "    for a in i.attribs:\n"
      "        print(a.dxf.tag + '=' + a.dxf.text)\n"
      "lo, hi = d.header['$EXTMIN'], d.header['$EXTMAX']\n"
      "print('EXT=%.3f %.3f %.3f' % (lo[2], hi[0], hi[2]))\n";
  std::string got;
  ASSERT_TRUE(Ezdxf(script, path, got)) << got;
  EXPECT_NE(got.find("A_NAME1=Příliš žluťoučký kůň úpěl ďábelské ódy\n"), std::string::npos) << got;
  EXPECT_NE(got.find("C_PERIMETER=Plocha 12,00 m2\n"), std::string::npos) << got;
  EXPECT_NE(got.find("C_NUMBER_INDEX="), std::string::npos) << got;
  const size_t ext = got.find("EXT=");
  ASSERT_NE(ext, std::string::npos) << got;
  double e[3] = {-1, 0, 0};
  ASSERT_EQ(PointNumbers(std::string_view(got).substr(ext + 4), e, 3), 3) << got;
  const double zmin = e[0], xmax = e[1], zmax = e[2];
  EXPECT_NEAR(zmin, 0, 1e-3);
  EXPECT_NEAR(zmax / xmax, 6000.0 / 4000.0, 1e-3) << got;  // the room's 4 m, the line's 6 m
}

// A drawing of two storeys with the upper one chosen: the file holds both,
// and the header's extents are the box ezdxf computes over every entity of
// the file, in x, y and z, not the chosen storey's heights alone.
TEST_F(ExportSession, TheHeadersExtentsCoverEveryLayerTheFileHolds) {
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  ShortStr<kZoneGroupLen> con;
  ZoneGroupCON(con);
  TLyrRec lower, upper;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<kZoneNameLen>("1"), con, true, lower));
  ASSERT_TRUE(ZoneLyrGet(ShortStr<kZoneNameLen>("2"), con, true, upper));
  // 3D lines: a plan line whose ends differ in height goes out flat with
  // a thickness, which a reader's box of the entities leaves out.
  auto line3d = [&](const TLglAddr& layer, TVec3 a, TVec3 b) {
    TEntRec e;
    EntInit(e, VXEntLn3);
    e.lin.pt1 = a;
    e.lin.pt2 = b;
    ASSERT_TRUE(EntAdd(e, Pen(), layer));
  };
  // The lower storey from the floor up to 2680, wider than the upper one.
  Line(lower.own, {Mm(-1500), Mm(-700), 0}, {Mm(6000), Mm(-700), 0});
  line3d(lower.own, {Mm(-1500), Mm(-700), 0}, {Mm(-1500), Mm(5200), Mm(2680)});
  // The upper storey at 2680, a line up to the ridge at 8572.
  Line(upper.own, {0, 0, Mm(2680)}, {Mm(4000), 0, Mm(2680)});
  line3d(upper.own, {Mm(4000), 0, Mm(2680)}, {Mm(2000), Mm(3000), Mm(8572)});
  ASSERT_TRUE(ZoneLyrSetCurrentCON(ShortStr<kZoneNameLen>("2")));
  ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(false));
  ASSERT_FALSE(LyrIsOn(lower.own)) << "choosing zone 2 hides zone 1";
  DxfOutVersionCode = 2000;
  const std::string path = (dir_ / "podlazi.dxf").string();
  ScriptedSession s;
  Export(s, path);
  ASSERT_TRUE(std::filesystem::exists(path)) << s.Prompt();
  const std::string script =
      "import sys, ezdxf\n"
      "from ezdxf import bbox\n"
      "d = ezdxf.readfile(sys.argv[1])\n"
      "msp = d.modelspace()\n"
      "box = bbox.extents(msp)\n"

      "lo, hi = d.header['$EXTMIN'], d.header['$EXTMAX']\n"
      "print('LAYERS=%s' % ' '.join(sorted(set(e.dxf.layer for e in msp))))\n"
      "print('HEADER=%.3f %.3f %.3f %.3f %.3f %.3f' % (lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]))\n"
      "print('BOX=%.3f %.3f %.3f %.3f %.3f %.3f' % (box.extmin.x, box.extmin.y, box.extmin.z, box.extmax.x, "
      "box.extmax.y, box.extmax.z))\n";
  std::string got;
  ASSERT_TRUE(Ezdxf(script, path, got)) << got;
  EXPECT_NE(got.find("LAYERS=1CON 2CON\n"), std::string::npos) << "the file holds both storeys: " << got;
  double h[6] = {}, b[6] = {};
  const size_t hp = got.find("HEADER="), bp = got.find("BOX=");
  ASSERT_NE(hp, std::string::npos) << got;
  ASSERT_NE(bp, std::string::npos) << got;
  ASSERT_EQ(PointNumbers(std::string_view(got).substr(hp + 7), h, 6), 6) << got;
  ASSERT_EQ(PointNumbers(std::string_view(got).substr(bp + 4), b, 6), 6) << got;
  static const char* const kField[6] = {"min x", "min y", "min z", "max x", "max y", "max z"};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(h[k], b[k], 1e-3) << kField[k] << ": " << got;
  EXPECT_NEAR(b[2], 0, 1e-3) << got;
  EXPECT_NEAR(b[5], 8572, 0.01) << got;
}

// The file names its units in every version: read back with the file's own
// unit, a line keeps its length.
TEST_F(ExportSession, TheFilesUnitsBringItsLinesBackAtTheirLength) {
  const TLglAddr l = NewLayer("DELKA");
  Line(l, {0, 0, 0}, {Mm(1000), 0, 0});
  for (int16_t version : {12, 13, 14, 2000}) {
    DxfOutVersionCode = version;
    const std::string path = (dir_ / ("units" + std::to_string(version) + ".dxf")).string();
    ScriptedSession s;
    Export(s, path);
    ASSERT_TRUE(std::filesystem::exists(path)) << version << ": " << s.Prompt();
    DxfRegSet("DXFIN_UNIT", "");
    // Each export holds the lines read back before too: all come back.
    const size_t before = Entities(l).size();
    DwgImportFile(path, false);
    const std::vector<TEntRec> lines = Entities(l);
    ASSERT_EQ(lines.size(), 2 * before) << version;
    for (const TEntRec& back : lines)
      EXPECT_NEAR(std::fabs(back.lin.pt2.x - back.lin.pt1.x), Mm(1000), Mm(1000) * 1e-4) << version;
  }
}

// Every layer name the version carries goes out as it is; what it cannot
// carry is renamed without a question, each renaming on the info line, and
// ezdxf finds every layer with its line.
TEST_F(ExportSession, LayerNamesTheVersionCannotCarryAreRenamedAndListed) {
  const TLglAddr blank = NewLayer("A B");
  const TLglAddr copy = NewLayer("0 (1)");
  const TLglAddr walls = NewLayer("St\xD8ny");  // "Stěny" in code page 852
  const TLglAddr longer = NewLayer("DLOUHA");
  ASSERT_TRUE(LyrSetLongName(longer, Str255("Obvodov\x82 zdi 1.NP a dal\xE7\xA1" "ch podla\xA7\xA1")));
  for (const TLglAddr& l : {blank, copy, walls, longer}) Line(l, {0, 0, 0}, {100, 0, 0});
  struct Case {
    int16_t version;
    std::string renamed;  // after the message; empty: no renaming
    std::vector<std::string> layers;  // as ezdxf reads them, ASCII escapes
  } cases[] = {
      {2000, "", {"A B=on:1", "0 (1)=on:1", "St\\u011bny=on:1", "Obvodov\\u00e9 zdi 1.NP a dal\\u0161\\u00edch podla\\u017e\\u00ed=on:1"}},
      {12, "A B -> A_B, 0 (1) -> 0__1_, Obvodov\x82 zdi 1.NP a dal\xE7\xA1" "ch podla\xA7\xA1 -> Obvodov\x82_zdi_1_NP_a_dal\xE7\xA1" "ch_pod",
       {"A_B=on:1", "0__1_=on:1", "St\\u011bny=on:1", "Obvodov\\u00e9_zdi_1_NP_a_dal\\u0161\\u00edch_pod=on:1"}},
  };
  for (const Case& c : cases) {
    DxfOutVersionCode = c.version;
    const std::string path = (dir_ / ("named" + std::to_string(c.version) + ".dxf")).string();
    ScriptedSession s;
    Export(s, path);
    ASSERT_TRUE(std::filesystem::exists(path)) << c.version << ": " << s.Prompt();
    if (c.renamed.empty())
      EXPECT_EQ(s.Info().find(ScriptedSession::Msg(kMsgLayersRenamed)), std::string::npos) << s.Info();
    else
      EXPECT_EQ(s.Info(), ScriptedSession::Msg(kMsgLayersRenamed) + " " + c.renamed);
    if (!EzdxfPresent()) continue;
    std::vector<std::string> args{std::string(AD_TEST_DATA_DIR) + "/check_layers.py", path};
    for (const std::string& l : c.layers) args.push_back(l);
    int code = -1;
    ASSERT_TRUE(plat::StartProcess(EzdxfPython(), args, "", &code));
    EXPECT_EQ(code, 0) << "version " << c.version << " (the script printed what differs)";
  }
  // The drawing keeps its own names.
  TLyrRec l;
  ASSERT_TRUE(GetLyr(blank, l));
  EXPECT_EQ(std::string(l.name, 3), "A B");
}

// A progress form whose cancel button is clicked at the second poll.
struct CancelLog {
  int opened = 0, closed = 0, polls = 0;
  int32_t maximum = 0;
};
CancelLog& Cancels() {
  static CancelLog log;
  return log;
}
class CancellingForm : public TExchangeProgress {
 public:
  void SetRange(int32_t, int32_t m) override { Cancels().maximum = m; }
  void Show() override { ++Cancels().opened; }
  void Close() override { ++Cancels().closed; }
  int CancelResult() override { return ++Cancels().polls >= 2 ? 2 : 0; }
};
std::unique_ptr<TExchangeProgress> MakeCancellingForm() { return std::make_unique<CancellingForm>(); }

// The main window's captions as the run shows them.
struct CaptionLog : IMainFilePort {
  std::vector<std::string> shown;
  void SetCaption(const std::string& c) override { shown.push_back(c); }
  void RecentListChanged() override {}
};

TEST_F(ExportSession, TheCancelButtonStopsTheWalkAndNothingIsSaved) {
  BuildDrawing();
  UpdateMainCaption("Session");
  CaptionLog captions;
  MainFileSetPort(&captions);
  Cancels() = CancelLog{};
  SetExchangeProgressFactory(&MakeCancellingForm);
  const std::string path = (dir_ / "stopped.dxf").string();
  ScriptedSession s;
  Export(s, path);
  SetExchangeProgressFactory(nullptr);
  EXPECT_EQ(Cancels().opened, 1);
  EXPECT_EQ(Cancels().closed, 1);
  EXPECT_EQ(Cancels().polls, 2);
  EXPECT_EQ(Cancels().maximum, ExportEntityTotal(2));
  EXPECT_FALSE(std::filesystem::exists(path));
  // The window title showed the progress and has the drawing's caption back.
  MainFileSetPort(nullptr);
  const std::string percent = plat::OemToChar(ScriptedSession::Msg(1909));
  EXPECT_TRUE(std::any_of(captions.shown.begin(), captions.shown.end(),
                          [&](const std::string& c) { return c.rfind(percent, 0) == 0 && c.find('%') != c.npos; }))
      << (captions.shown.empty() ? "" : captions.shown.front());
  ASSERT_FALSE(captions.shown.empty());
  EXPECT_EQ(captions.shown.back(), MainFileState().caption);
  EXPECT_EQ(ShownWindowTitle(), MainFileState().caption);
}


TEST_F(ExportSession, TheBreakKeyStopsTheRunWithoutSavingButTheWriterIsClosed) {
  BuildDrawing();
  DxfOutSetEntries(&RecordingWriter());
  for (int breakAt : {1, 4}) {  // before the writer is opened; in the symbol pass
    WriterLog() = TWriterLog{};
    BreakGate gate;
    gate.breakAt = breakAt;
    SetKernelInputGate(&gate);
    EXPECT_FALSE(DxfExportRun((dir_ / "broken.dxf").string(), 14));
    SetKernelInputGate(nullptr);
    const auto& calls = WriterLog().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "close"), breakAt == 1 ? 0 : 1) << breakAt;
    for (const std::string& c : calls) EXPECT_NE(c.rfind("save", 0), 0u) << breakAt;
    EXPECT_TRUE(WriterLog().records.empty());
  }
}

TEST_F(ExportSession, TheSavedNoticeFollowsOnlyASavedFile) {
  static int notices;
  notices = 0;
  const PortScope port(SetExportSavedHook, [](const std::string&, const std::string&) { ++notices; });
  for (int i = 0; i < 4; ++i) Line(plan_, {0, float(i), 0}, {100, float(i), 0});
  Cancels() = CancelLog{};
  SetExchangeProgressFactory(&MakeCancellingForm);
  ScriptedSession s;
  Export(s, (dir_ / "a.dxf").string());
  SetExchangeProgressFactory(nullptr);
  EXPECT_EQ(notices, 0);
  Export(s, (dir_ / "b.dxf").string());
  EXPECT_EQ(notices, 1);
}

TEST_F(ExportSession, AWriterWithoutAllItsEntriesIsRefused) {
  EXPECT_FALSE(DxfOutBind("dxfwpartial.dll"));
  EXPECT_EQ(DxfOut(), nullptr);
  DxfOutUnbind();
  EXPECT_TRUE(DxfOutBind());
  ASSERT_NE(DxfOut(), nullptr);
  EXPECT_NE(DxfOut()->SetMoveVec, nullptr);
  DxfOutUnbind();
  EXPECT_EQ(DxfOutDll, nullptr);
}

}  // namespace

// Every way the window's export ends says so on the info line: the file
// written with its folder, or that it was not written and why (the writer
// not prepared, no drawing made, the settings cancelled, stopped by the
// break key, the file refused by the writer with its own words), never the
// loading line the run starts with.
TEST_F(ExportSession, EveryEndOfTheRunSaysOnTheInfoLineWhatBecameOfTheFile) {
  BuildDrawing();
  static bool formAnswer;
  struct TCase {
    const char* what;
    int32_t (*init)(const uint8_t*, char*);
    int32_t (*create)(int16_t, char*);
    int32_t (*save)(const uint8_t*, int16_t, char*);
    bool real;       // the real writer library
    bool form;       // the settings form's answer (shown by a hook)
    int breakAt;     // the break key at that poll, 0 never
    const char* folder;  // under the test's folder, the file's folder
    const char* line;    // the info line after "Export DXF: soubor \"…\" "
  };
  const auto refuse = [](const uint8_t*, char*) -> int32_t { return -1; };
  const auto refuseFile = [](int16_t, char*) -> int32_t { return -1; };
  const auto refuseSave = [](const uint8_t*, int16_t, char*) -> int32_t { return -1; };
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  const TCase cases[] = {
      {"written", nullptr, nullptr, nullptr, true, true, 0, "Výkresy", "je zapsán ve složce"},
      {"writer not prepared", refuse, nullptr, nullptr, false, true, 0, "", "nebyl zapsán: knihovnu zápisu DXF nelze připravit."},
      {"no drawing made", nullptr, refuseFile, nullptr, false, true, 0, "", "nebyl zapsán: výkres DXF nelze založit."},
      {"settings cancelled", nullptr, nullptr, nullptr, false, false, 0, "", "nebyl zapsán: nastavení exportu bylo zrušeno."},
      {"break key", nullptr, nullptr, nullptr, false, true, 3, "", "nebyl zapsán: export byl přerušen."},
      {"refused by the writer", nullptr, nullptr, refuseSave, false, true, 0, "", "nebyl zapsán: knihovna zápisu DXF soubor odmítla zapsat."},
      {"folder missing", nullptr, nullptr, nullptr, true, true, 0, "chybí/podsložka", "nebyl zapsán: Nelze vytvořit soubor "},
  };
  for (const TCase& c : cases) {
    DwgDxfWEntries w = RecordingWriter();
    if (c.init) w.InitAcad = c.init;
    if (c.create) w.CreateNewFile = c.create;
    if (c.save) w.SaveFile = c.save;
    DxfOutSetEntries(c.real ? nullptr : &w);
    formAnswer = c.form;
    SetExportFormHook([] { return formAnswer; });
    BreakGate gate;
    gate.breakAt = c.breakAt;
    if (c.breakAt) SetKernelInputGate(&gate);
    std::filesystem::path folder = dir_ / std::filesystem::path(std::string(c.folder));
    if (std::string(c.folder) == "Výkresy") std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (czech + ".dxf");
    ScriptedSession s;
    ShellStatus().info.clear();
    EXPECT_EQ(DxfExportRun(plat::Utf8ToAnsi(file.string()), 14, true), std::string(c.what) == "written") << c.what;
    SetKernelInputGate(nullptr);
    SetExportFormHook(nullptr);
    const std::string info = plat::OemToUtf8(s.Info());
    const std::string head = "Export DXF: soubor \"" + czech + ".dxf\" ";
    EXPECT_EQ(info.rfind(head + c.line, 0), 0u) << c.what << ": " << info;
    if (std::string(c.what) == "written") {
      EXPECT_EQ(info, head + "je zapsán ve složce \"" + folder.string() + "\".");
      EXPECT_TRUE(std::filesystem::exists(file)) << info;
    } else {
      EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
    }
    if (std::string(c.what) == "folder missing") EXPECT_NE(info.find("chybí/podsložka"), std::string::npos) << info;
  }
  DxfOutSetEntries(nullptr);
}
