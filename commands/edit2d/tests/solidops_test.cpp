// The solid operations command in scripted sessions, against a stand-in
// modeller (a shell script that hands back a layer file the test prepared):
// an operation replaces both operands by the result with the first
// operand's attributes and F7 takes it back; a result without a solid or
// no result at all leaves the operands in place; measuring a solid made of
// faces shows its volume and surface and adds its centre of gravity; the
// suite's own modeller measures and combines boxes of faces; faces are
// grouped into a solid and dissolved again; the settings keys.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <fstream>
#include <string>
#include <vector>

#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/database/dbcmds.h"
#include "commands/draw2d/hatch/holecmds.h"
#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/solids/solidmodeller.h"
#include "commands/edit2d/solids/solidops.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layerops.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/matrix.h"
#include "libs/geomcore/solidfaces.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using S = ScriptedSession;

constexpr int16_t kF1 = kKeyF1;

// Kinds of the entities on a layer, in list order.
std::vector<int16_t> KindsOn(const TLglAddr& layer) {
  std::vector<int16_t> out;
  TLyrRec l;
  if (!GetLyr(layer, l)) return out;
  TEntRec e{};
  for (TLglAddr a = l.firstEnt; !IsNil(a); a = e.next) {
    if (!EntGet(e, a)) break;
    out.push_back(e.kind);
  }
  return out;
}

// The outlines of the polygons on a layer, as faces of a solid (empty when
// something else lies there).
std::vector<TSolidFace> FacesOn(const TLglAddr& layer) {
  std::vector<TSolidFace> faces;
  TLyrRec l;
  if (!GetLyr(layer, l)) return {};
  TEntRec e{};
  for (TLglAddr a = l.firstEnt; !IsNil(a); a = e.next) {
    if (!EntGet(e, a) || e.kind != 14) return {};
    faces.push_back({std::vector<TVec3>(e.ply.poly, e.ply.poly + e.ply.npnts)});
  }
  return faces;
}

TEntRec Square(int16_t kind, float x0, float y0, float side, float z = 0) {
  TEntRec e{};
  EntInit(e, kind);
  const TVec3 p[4] = {{x0, y0, z}, {x0 + side, y0, z}, {x0 + side, y0 + side, z}, {x0, y0 + side, z}};
  e.ply.npnts = 4;
  for (int i = 0; i < 4; ++i) {
    e.ply.poly[i] = p[i];
    e.ply.isln[i] = 1;
  }
  if (kind == 23) e.ply.thick = TVec3{x0, y0, z + 100};
  return e;
}

class SolidOps : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterLayerCommands();  // the result file is loaded by 578
    paths.result = (dir_ / "work" / "TELESO.LY6").string();
    paths.secondResult = paths.result + ".LY6";
    paths.params = (dir_ / "work" / "TELESO.PAR").string();
    paths.third = (dir_ / "work" / "TELESO.LOG").string();
    paths.program = (dir_ / "modeller.sh").string();
    paths.args = {paths.params};
    SolidOpsSetPaths(&paths);
    KernelGlobals->SolidOperation = 1;
  }
  void TearDown() override {
    SolidOpsSetPaths(nullptr);
    EditFixture::TearDown();
  }
  // The stand-in modeller copies the prepared file (if any) as its result.
  void Modeller(const std::string& body) {
    std::ofstream(paths.program) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(paths.program, fs::perms::owner_all);
  }
  void ModellerAnswers(const fs::path& prepared) { Modeller("cp '" + prepared.string() + "' '" + paths.result + "'"); }
  // A layer file made from a layer holding the given entities and, when
  // `measured`, the two result attributes on the layer.
  fs::path Prepare(const char* name, std::vector<TEntRec> ents, bool measured) {
    TLyrRec l;
    EXPECT_EQ(LyrAddNew(-1, l), 0);
    for (TEntRec& e : ents) EXPECT_TRUE(EntAdd(e, Dwg()->pen, l.own));
    EXPECT_TRUE(GetLyr(l.own, l));
    if (measured) {
      for (auto [atrName, p] : {std::pair{"kvrm_volflae", TVec3{8e6f, 2.4e5f, 0}},
                                std::pair{"kvrm_schwpkt", TVec3{300, 200, 50}}}) {
        TAtrRec a;
        AtrInit(a, 5);
        StrFromView(a.name, 12, atrName);
        a.Pnt = p;
        EXPECT_TRUE(AtrAdd(a, l.firstAtr, l.lastAtr));
      }
      EXPECT_TRUE(PutLyr(l));
    }
    const fs::path file = dir_ / name;
    EXPECT_EQ(LyrSaveFile(l.own, Str255(file.string())), 0);
    LyrClearEntities(l.own);
    return file;
  }
  // Two slabs on the current layer; the first carries an attribute.
  void TwoSlabs() {
    TEntRec a = Square(23, 0, 0, 512), b = Square(23, 256, 256, 512);
    ASSERT_TRUE(EntAdd(a, Dwg()->pen, DwgCurLayer()));
    ASSERT_TRUE(EntAdd(b, Dwg()->pen, DwgCurLayer()));
    TAtrRec atr;
    AtrInit(atr, 2);
    StrFromView(atr.name, 12, "POPIS");
    StrFromView(atr.s.str, 80, plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    ASSERT_TRUE(AtrAdd(atr, a.firstAtr, a.lastAtr));
    ASSERT_TRUE(EntUpdateInPlace(a));
    LyrEndLastGroup(DwgCurLayer());
  }
  // Marks a face as one of a solid's and links it into the group it ends or not.
  static void Mark(TEntRec& f, bool last) {
    f.user0 = kSolidFaceMark;
    f.last = last ? 1 : 0;
    ASSERT_TRUE(EntUpdateInPlace(f));
  }
  // Four faces of a solid, marked and in one group, on the current layer.
  void FaceSolid() {
    for (int i = 0; i < 4; ++i) {
      TEntRec f = Square(14, 0, 0, 512, float(i) * 100);
      ASSERT_TRUE(EntAdd(f, Dwg()->pen, DwgCurLayer()));
      Mark(f, i == 3);
    }
    LyrEndLastGroup(DwgCurLayer());
  }

  // A box of marked faces in one group on the current layer (its first
  // `count` faces).
  void FaceBox(TVec3 o, float a, float b, float c, int count = 6) {
    const TVec3 p[8] = {{o.x, o.y, o.z},         {o.x + a, o.y, o.z},         {o.x + a, o.y + b, o.z},
                        {o.x, o.y + b, o.z},     {o.x, o.y, o.z + c},         {o.x + a, o.y, o.z + c},
                        {o.x + a, o.y + b, o.z + c}, {o.x, o.y + b, o.z + c}};
    const int idx[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    for (int f = 0; f < count; ++f) {
      TEntRec e{};
      EntInit(e, 14);
      e.ply.npnts = 4;
      for (int k = 0; k < 4; ++k) e.ply.poly[k] = p[idx[f][k]], e.ply.isln[k] = 1;
      ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
      Mark(e, f == count - 1);
    }
    LyrEndLastGroup(DwgCurLayer());
  }

  TSolidPaths paths;
  ScriptedSession s;
};

TEST_F(SolidOps, AnOperationReplacesTheOperandsAndF7TakesItBack) {
  TLyrRec scratch{};
  ASSERT_TRUE(LyrCreate(scratch));  // as a new drawing of the program has one
  Dwg()->scratchLayer = scratch.own;
  TwoSlabs();
  TEntRec result = Square(14, 0, 0, 768);
  ModellerAnswers(Prepare("union.LY6", {result}, false));
  s.Start(1101);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), S::Msg(4201, 8));
  EXPECT_EQ(s.Prompt(), S::Msg(2474));
  ASSERT_TRUE(s.Key(kF1 + 2).Run());  // F3: the third operation
  EXPECT_EQ(KernelGlobals->SolidOperation, 3);
  ASSERT_TRUE(s.Click(0, 256).Run());
  EXPECT_EQ(s.Prompt(), S::Msg(2475));
  ASSERT_TRUE(s.Click(0, 256).Run());  // the same solid again: still waiting
  EXPECT_EQ(s.Prompt(), S::Msg(2475));
  ASSERT_TRUE(s.Click(768, 512).Run());
  EXPECT_EQ(s.Prompt(), S::Msg(2474));
  EXPECT_EQ(KindsOn(DwgCurLayer()), std::vector<int16_t>{14});
  // The job named both operands and the operation.
  std::ifstream job(paths.params);
  std::vector<std::string> lines;
  for (std::string line; std::getline(job, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[5], "3\r");
  // The result took the first operand's attribute; the operands wait on
  // the scratch layer.
  TLyrRec l;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  TEntRec got{};
  ASSERT_TRUE(EntGet(got, l.firstEnt));
  TAtrRec atr;
  ASSERT_TRUE(AtrFind(got.firstAtr, Str255("POPIS"), atr));
  EXPECT_EQ(plat::OemToUtf8(StrStd(atr.s.str)), "Příliš žluťoučký kůň úpěl ďábelské ódy");
  EXPECT_EQ(int(got.ply.npnts), 4);
  EXPECT_EQ(KindsOn(scratch.own), (std::vector<int16_t>{23, 23}));
  EXPECT_EQ(s.KeyLabel(7), S::Msg(3402, 8));
  ASSERT_TRUE(s.Key(kF1 + 6).Run());  // F7: taken back
  EXPECT_EQ(KindsOn(DwgCurLayer()), (std::vector<int16_t>{23, 23}));
  EXPECT_EQ(s.KeyLabel(7), "");
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  LyrClearEntities(scratch.own);
  Dwg()->scratchLayer = kNilAddr;
}

TEST_F(SolidOps, NoSolidBackLeavesTheOperandsInPlace) {
  const fs::path empty = Prepare("empty.LY6", {}, false);
  struct Case {
    std::string body;
    int16_t info;
  } cases[] = {
      {"cp '" + empty.string() + "' '" + paths.result + "'", 8703},
      {"exit 0", 8509},
      {"exit 4", 8508},
  };
  TwoSlabs();
  for (const Case& c : cases) {
    Modeller(c.body);
    s.Start(1101);
    ASSERT_TRUE(s.Click(0, 256).Click(768, 512).Run()) << c.body;
    EXPECT_EQ(s.Info().rfind(S::Msg(c.info).substr(0, 20), 0), 0u) << c.body << ": " << s.Info();
    EXPECT_EQ(s.Prompt(), S::Msg(2474)) << c.body;
    EXPECT_EQ(KindsOn(DwgCurLayer()), (std::vector<int16_t>{23, 23})) << c.body;
    EXPECT_EQ(s.KeyLabel(7), "") << c.body;
    EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  }
}

TEST_F(SolidOps, PicksTakeOnlyClosedSolidsAndFacesOfASolid) {
  TEntRec loose = Square(14, 0, 0, 512);  // a face without the mark
  ASSERT_TRUE(EntAdd(loose, Dwg()->pen, DwgCurLayer()));
  Modeller("exit 0");
  s.Start(1101);
  ASSERT_TRUE(s.Click(0, 256).Run());
  EXPECT_EQ(s.Info(), S::Msg(2490));
  EXPECT_EQ(s.Prompt(), S::Msg(2474));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SolidOps, MeasuringShowsTheValuesAndAddsTheCentre) {
  FaceSolid();
  ModellerAnswers(Prepare("measured.LY6", {Square(14, 0, 0, 10)}, true));
  s.Start(1101);
  ASSERT_TRUE(s.Key(kF1 + 8).Run());  // F9
  EXPECT_EQ(s.MenuName(), S::Msg(4207, 8));
  EXPECT_EQ(s.Prompt(), S::Msg(2486));
  EXPECT_EQ(s.KeyLabel(1), "");
  ASSERT_TRUE(s.Click(0, 256).Run());
  std::ifstream job(paths.params);
  std::vector<std::string> lines;
  for (std::string line; std::getline(job, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[5], "11\r");
  EXPECT_EQ(lines[1], lines[3]);  // the one solid twice
  EXPECT_NE(s.Info().find(S::Msg(2496)), std::string::npos) << s.Info();
  EXPECT_NE(s.Info().find(S::Msg(2495)), std::string::npos) << s.Info();
  EXPECT_EQ(s.KeyLabel(1), S::Msg(4777, 8));
  ASSERT_TRUE(s.Key(kF1).Run());  // the volume alone
  EXPECT_EQ(s.Info().rfind(S::Msg(2495), 0), 0u) << s.Info();
  // F6, F1: the centre of gravity as a point, one undo step.
  ASSERT_TRUE(s.Key(kF1 + 5).Key(kF1).Run());
  TLyrRec l;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  TEntRec pt{};
  ASSERT_TRUE(EntGet(pt, l.lastEnt));
  ASSERT_EQ(pt.kind, 5);
  EXPECT_FLOAT_EQ(float(pt.mrk.mrkpnt.x), 300);
  EXPECT_FLOAT_EQ(float(pt.mrk.mrkpnt.z), 50);
  // The measured layer took nothing into the drawing.
  EXPECT_EQ(KindsOn(DwgCurLayer()), (std::vector<int16_t>{14, 14, 14, 14, 5}));
  EXPECT_TRUE(s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run());
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

// The modeller of this suite measures a box of faces read from the drawing.
TEST_F(SolidOps, TheSuitesModellerMeasuresABoxOfFaces) {
  FaceBox({0, 0, 0}, 512, 256, 128);
  paths.program = AD_SOLIDMODELLER;
  s.Start(1101);
  ASSERT_TRUE(s.Key(kF1 + 8).Click(0, 128).Run());
  ShortStr<255> volume, area;
  VolumeToStr(volume, 512.f * 256 * 128);
  AreaToStr(area, 2.f * (512 * 256 + 512 * 128 + 256 * 128));
  EXPECT_EQ(s.Info(), S::Trim(S::Msg(2496) + " " + area.str() + " " + S::Msg(2495) + " " + volume.str()))
      << s.Info();
  ASSERT_TRUE(s.Key(kF1 + 5).Key(kF1).Run());  // the centre as a point
  TLyrRec l;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  TEntRec pt{};
  ASSERT_TRUE(EntGet(pt, l.lastEnt));
  ASSERT_EQ(pt.kind, 5);
  EXPECT_NEAR(float(pt.mrk.mrkpnt.x), 256, 0.01);
  EXPECT_NEAR(float(pt.mrk.mrkpnt.y), 128, 0.01);
  EXPECT_NEAR(float(pt.mrk.mrkpnt.z), 64, 0.01);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Key(kKeyShiftF10).Key(kKeyShiftF10).Run());
}

// The suite's modeller combines two overlapping boxes of faces: the result
// is one closed solid of marked faces on the first box's layer, with its
// pen and its volume; two slabs unite as well; an open second box is
// refused with the reason, and both stay. The modeller's files lie in a
// folder named in Czech.
TEST_F(SolidOps, TheSuitesModellerCombinesTwoBoxesOfFaces) {
  const double box = 512.0 * 256 * 128, common = 256.0 * 128 * 128;
  const struct {
    int16_t key;
    double volume;
  } cases[] = {{kF1, box - common}, {kF1 + 1, common}, {kF1 + 2, 2 * box - common}};
  paths.program = AD_SOLIDMODELLER;
  // The modeller's files in a folder named in Czech (platform texts, the last
  // separator a backslash).
  const fs::path czech = dir_ / fs::u8path("Příliš žluťoučký kůň úpěl ďábelské ódy");
  fs::create_directories(czech);
  const std::string folder = plat::Utf8ToAnsi(czech.string()) + "\\";  // as the path table writes it
  paths.result = folder + "TELESO.LY6";
  paths.secondResult = paths.result + ".LY6";
  paths.params = folder + "TELESO.PAR";
  paths.third = folder + "TELESO.LOG";
  paths.args = {paths.params};
  for (const auto& c : cases) {
    LyrClearEntities(DwgCurLayer());
    FaceBox({0, 0, 0}, 512, 256, 128);
    TLyrRec before;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), before));
    TEntRec f{};
    for (TLglAddr a = before.firstEnt; !IsNil(a); a = f.next) {  // the first box in a colour of its own
      ASSERT_TRUE(EntGet(f, a));
      f.color = 5;
      ASSERT_TRUE(EntUpdateInPlace(f));
    }
    FaceBox({256, 128, 0}, 512, 256, 128);
    s.Start(1101);
    ASSERT_TRUE(s.Key(c.key).Click(0, 128).Click(768, 256).Run());
    EXPECT_EQ(s.Prompt(), S::Msg(2474)) << s.Info();
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    std::vector<TSolidFace> faces;
    TEntRec e{};
    for (TLglAddr a = l.firstEnt; !IsNil(a); a = e.next) {
      ASSERT_TRUE(EntGet(e, a));
      ASSERT_EQ(e.kind, 14);
      EXPECT_EQ(e.user0, kSolidFaceMark);
      EXPECT_EQ(e.color, 5) << "the first operand's pen";
      EXPECT_EQ(e.last != 0, IsNil(e.next)) << "one group";
      faces.push_back({std::vector<TVec3>(e.ply.poly, e.ply.poly + e.ply.npnts)});
    }
    EXPECT_TRUE(SolidFacesClosed(faces, 1e-3));
    EXPECT_NEAR(MeasureFaces(faces).volume, c.volume, c.volume * 1e-6);
    EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  }
  // Two slabs, taken as their faces.
  LyrClearEntities(DwgCurLayer());
  TwoSlabs();
  s.Start(1101);
  ASSERT_TRUE(s.Key(kF1 + 2).Click(0, 256).Click(768, 512).Run());
  const std::vector<TSolidFace> united = FacesOn(DwgCurLayer());
  EXPECT_NEAR(MeasureFaces(united).volume, (2 * 512.0 * 512 - 256.0 * 256) * 100, 1);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());

  LyrClearEntities(DwgCurLayer());
  FaceBox({0, 0, 0}, 512, 256, 128);
  FaceBox({256, 128, 0}, 512, 256, 128, 5);  // its last face missing
  s.Start(1101);
  ASSERT_TRUE(s.Key(kF1 + 2).Click(0, 128).Click(768, 256).Run());
  // The second box is refused at its third face, the first with an edge at the gap.
  EXPECT_EQ(s.Info(), S::Msg(8707) + " " + S::Msg(8711) + S::Msg(8716) + " 3");
  EXPECT_EQ(KindsOn(DwgCurLayer()), std::vector<int16_t>(11, 14));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

// The suite's modeller takes curved solids as their facets: a closed
// cylinder through a box of faces is cut out of it; a cone with its apex in
// its base is refused as a solid without volume, and both operands stay; a
// slab with an opening is halved by a box.
TEST_F(SolidOps, TheSuitesModellerCutsACylinderOutOfABox) {
  paths.program = AD_SOLIDMODELLER;
  const float rad = 64;
  auto curved = [&](int16_t kind, float apex) {
    TEntRec c{};
    EntInit(c, kind);
    MatrixSetTrans(c.sol.modmat, 256, 128, -50);
    c.sol.rad = rad, c.sol.len = 300, c.sol.cent = TVec3{0, 0, apex};
    c.sol.bang = 0, c.sol.eang = float(2 * std::numbers::pi), c.sol.division = 16, c.sol.clos = 1;
    ASSERT_TRUE(EntAdd(c, Dwg()->pen, DwgCurLayer()));
    LyrEndLastGroup(DwgCurLayer());
  };
  // The default tolerance (100 mm) is above the radius: the cylinder's own
  // 16 steps; half a unit asks for 26.
  const struct {
    float tolerance;
    int steps;
  } tolerances[] = {{100 / 0.79375f, 16}, {0.5f, 26}};
  for (const auto& t : tolerances) {
    LyrClearEntities(DwgCurLayer());
    KernelGlobals->SolidTolerance = t.tolerance;
    FaceBox({0, 0, 0}, 512, 256, 128);
    curved(16, 0);
    s.Start(1101);
    ASSERT_TRUE(s.Key(kF1).Click(0, 128).Click(256 + rad, 128).Run());
    EXPECT_EQ(s.Prompt(), S::Msg(2474)) << s.Info();
    const std::vector<TSolidFace> faces = FacesOn(DwgCurLayer());
    ASSERT_FALSE(faces.empty());
    EXPECT_TRUE(SolidFacesClosed(faces, 1e-3));
    const double hole = t.steps / 2.0 * rad * rad * std::sin(2 * std::numbers::pi / t.steps) * 128;
    EXPECT_NEAR(MeasureFaces(faces).volume, 512.0 * 256 * 128 - hole, 16) << t.steps << " steps";
    EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  }
  KernelGlobals->SolidTolerance = 100 / 0.79375f;

  LyrClearEntities(DwgCurLayer());
  FaceBox({0, 0, 0}, 512, 256, 128);
  curved(17, 0);
  s.Start(1101);
  ASSERT_TRUE(s.Key(kF1).Click(0, 128).Click(256 + rad, 128).Run());
  EXPECT_EQ(s.Info(), S::Msg(8707) + " " + S::Msg(8803));
  std::vector<int16_t> kinds(6, 14);
  kinds.push_back(17);
  EXPECT_EQ(KindsOn(DwgCurLayer()), kinds);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());

  // A slab with an opening, its left half kept by a box of faces.
  LyrClearEntities(DwgCurLayer());
  TEntRec slab = Square(23, 0, 0, 512), opening = Square(14, 128, 128, 256);
  ASSERT_TRUE(EntAdd(slab, Dwg()->pen, DwgCurLayer()));
  ASSERT_TRUE(EntAdd(opening, Dwg()->pen, DwgCurLayer()));
  int16_t holes = 0;
  ASSERT_TRUE(HoleCutInto(slab, opening, holes));
  LyrEndLastGroup(DwgCurLayer());
  FaceBox({-64, -64, -50}, 320, 640, 200);
  s.Start(1101);
  ASSERT_TRUE(s.Key(kF1 + 1).Click(512, 256).Click(-64, 256).Run());
  EXPECT_EQ(s.Prompt(), S::Msg(2474)) << s.Info();
  const std::vector<TSolidFace> half = FacesOn(DwgCurLayer());
  ASSERT_FALSE(half.empty());
  EXPECT_TRUE(SolidFacesClosed(half, 1e-3));
  EXPECT_NEAR(MeasureFaces(half).volume, (256.0 * 512 - 128.0 * 256) * 100, 1);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SolidOps, FacesGroupedIntoASolidAndDissolvedAgain) {
  for (int i = 0; i < 3; ++i) {
    TEntRec f = Square(14, float(i) * 1024, 0, 512);
    ASSERT_TRUE(EntAdd(f, Dwg()->pen, DwgCurLayer()));
    ASSERT_TRUE(EntEndGroup(f));
  }
  const auto faces = [] {
    std::vector<std::pair<int, int>> out;  // mark, group end
    TLyrRec l;
    GetLyr(DwgCurLayer(), l);
    TEntRec e{};
    for (TLglAddr a = l.firstEnt; !IsNil(a); a = e.next) {
      if (!EntGet(e, a)) break;
      out.push_back({int(e.user0), int(e.last)});
    }
    return out;
  };
  for (bool dissolve : {false, true}) {
    {
      TLyrRec l;
      ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
      TEntRec e{};
      for (TLglAddr a = l.firstEnt; !IsNil(a); a = e.next) {
        ASSERT_TRUE(EntGet(e, a));
        TEntRec m = e;
        EntHighlight(true, m, true, false);
      }
    }
    EXPECT_EQ(FacesGroupSolid(dissolve), 3);
    HighlightClearAll(true, false);
    if (!dissolve) EXPECT_EQ(faces(), (std::vector<std::pair<int, int>>{{101, 0}, {101, 0}, {101, 1}}));
    else EXPECT_EQ(faces(), (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}, {0, 1}}));
  }
  // Each is one undo step: two undos give the three loose faces back.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(faces(), (std::vector<std::pair<int, int>>{{101, 0}, {101, 0}, {101, 1}}));
}

TEST_F(SolidOps, TheSettingsKeys) {
  const float tolerance = KernelGlobals->SolidTolerance;
  EXPECT_FLOAT_EQ(tolerance, 100 / 0.79375f);
  s.Start(1101);
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 8).Run());  // Shift+F9
  EXPECT_EQ(s.Prompt(), S::Msg(2487));
  EXPECT_EQ(s.KeyLabel(3), "Epsilon");
  ASSERT_TRUE(s.Key(kF1 + 1).Run());  // F2: the option
  EXPECT_EQ(s.KeyLabel(4), S::Msg(4211, 8));
  ASSERT_TRUE(s.Key(kF1 + 3).Key(kKeyShiftF10).Run());
  EXPECT_EQ(KernelGlobals->SolidOption, 4);
  ASSERT_TRUE(s.Key(kF1 + 2).Run());  // F3: epsilon
  EXPECT_EQ(s.KeyLabel(3), "   2");  // the digit in the fourth place
  ASSERT_TRUE(s.Key(kF1 + 2).Key(kKeyShiftF10).Run());
  EXPECT_EQ(KernelGlobals->SolidEpsilon, 2);
  ASSERT_TRUE(s.Key(kF1).Run());  // F1: the tolerance
  EXPECT_EQ(s.Prompt(), S::Msg(2488));
  ASSERT_TRUE(s.Line("-50").Run());
  EXPECT_GT(KernelGlobals->SolidTolerance, 0.f);
  EXPECT_EQ(s.Prompt(), S::Msg(2487));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run());
  KernelGlobals->SolidOption = 1;
  KernelGlobals->SolidEpsilon = 5;
  KernelGlobals->SolidTolerance = tolerance;
}

}  // namespace
