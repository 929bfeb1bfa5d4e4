// The macros that come with the program, as the build assembled them: each
// is built from its source, with its description and its place in the module
// tree; the roof macro run through the command loop builds roofs over an
// L-shaped outline one undo step each, tells a line from an outline, and
// undo takes the drawing back to where it started; so do the union, plane
// cut, partial-face, common-outline and cut-to-roof macros; the dormer
// macro fits a plainly drawn outline into a roof of the roof macro and cuts
// it in, one undo step; the walls-to-faces macro turns the walls of a
// window into faces on their layer and leaves a line alone, one undo step,
// and says so when the window holds no wall; the paper macro writes the
// print's paper into a text file and shows it in the console; the dormer and opening macros
// in a build without
// their built-ins stop with the message naming them.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "commands/edit2d/editcmds.h"
#include "commands/model3d/dormerfit.h"
#include "commands/edit2d/editkit.h"
#include "commands/model3d/tests/polykern_entries.h"
#include "kernel/base/ckern.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "shell/cmdtext.h"
#include "shell/crtio.h"
#include "shell/crtscreen.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "output/plotmacro.h"
#include "output/plotvalues.h"
#include "kernel/base/measures.h"
#include "libs/vxformat/progfile.h"
#include "macro/select/moduletree.h"
#include "macro/tests/shippedmacro_session.h"
#include "macro/tests/storedoutline.h"
#include "platform/text/codepage.h"
#include "testing/boxfaces.h"
#include "testing/scripted.h"
#include "tools/vxxasm/vxxasm.h"

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string ModuleName(const fs::path& source) {
  std::string n = source.stem().string();
  for (char& c : n) c = char(std::toupper(static_cast<unsigned char>(c)));
  return n;
}

TEST(ShippedMacros, EachIsBuiltFromItsSourceDescribedAndInItsCategory) {
  TModuleTree tree(std::string(AD_SHIPPED_MACROS) + "/", fs::path(AD_SHIPPED_MACROS).parent_path().string() + "/");
  ASSERT_TRUE(tree.LoadFromFile(fs::path(AD_SHIPPED_MACROS).parent_path() / "MODULE.INI"));
  std::string text = plat::AnsiToUtf8(tree.SaveToText());
  std::erase(text, '\r');
  int count = 0;
  for (const auto& entry : fs::directory_iterator(AD_MACRO_SOURCES)) {
    if (entry.path().extension() != ".vxs") continue;
    ++count;
    const std::string name = ModuleName(entry.path());
    const TVxxAssembly a = VxxAssembleFile(entry.path().string());
    ASSERT_TRUE(a.Ok()) << name;
    const fs::path vxx = fs::path(AD_SHIPPED_MACROS) / (name + ".vxx");
    EXPECT_EQ(FileText(vxx), ProgramFileFromImage(a.image)) << name << " is built from its source";
    EXPECT_FALSE(a.module.category.empty()) << name;
    EXPECT_FALSE(a.module.description.empty()) << name;
    EXPECT_NE(text.find("\t" + a.module.category + "\n"), std::string::npos) << name;
    EXPECT_NE(text.find("\t\t" + name + "\n"), std::string::npos) << name;
    EXPECT_EQ(plat::AnsiToUtf8(RtfToText(FileText(fs::path(AD_SHIPPED_MACROS) / (name + ".rtf")))).substr(0, 10),
              a.module.description[0].substr(0, 10))
        << name;
  }
  EXPECT_GE(count, 10);
}

// ---- The roof macro in a session -----------------------------------------------------

TEST_F(ShippedMacroSessionTest, TheRoofMacroBuildsARoofOverAnLShapedOutlineAndUndoTakesItBack) {
  const TEntRec outline = LOutline();
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt1 = {2048, 0, 0};
  line.lin.pt2 = {2048, 1024, 0};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, DwgCurLayer()));
  const size_t before = Entities(DwgCurLayer()).size();
  const int steps = UndoStepCount();

  Queue("STRECHA");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8762));
  // A line is no outline: the macro says so and asks again.
  s.Click(2048, 512).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8765));
  EXPECT_EQ(Entities(DwgCurLayer()).size(), before);
  // A click on the outline's edge builds the roof: six faces over the L.
  s.Click(512, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8763));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8762));
  EXPECT_EQ(Count(VXEntSlb), 6);
  EXPECT_GE(Count(VXEntLn3), 6);
  EXPECT_EQ(UndoStepCount(), steps + 1) << "one undo step for the roof";
  TEntRec marked;
  ASSERT_TRUE(EntGet(marked, outline.own));
  EXPECT_NE(marked.user0, outline.user0) << "the outline carries the roof's identity";
  // The exit key ends the macro and the command.
  EXPECT_FALSE(s.Key(349).Run());
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();

  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Entities(DwgCurLayer()).size(), before);
  EXPECT_EQ(Count(VXEntSlb), 0);
  EXPECT_EQ(Count(VXEntLn3), 0);
  TEntRec back;
  ASSERT_TRUE(EntGet(back, outline.own));
  EXPECT_EQ(back.user0, outline.user0);
  EXPECT_EQ(back.user1, outline.user1);
  EXPECT_EQ(UndoStepCount(), steps);
}

// The slope of a roof face against the horizontal, from its plane.
float FaceSlope(const TEntRec& f) {
  TVec3 n{0, 0, 0};
  for (int i = 0; i < f.ply.npnts; ++i) {
    const TVec3 &a = f.ply.poly[i], &b = f.ply.poly[(i + 1) % f.ply.npnts];
    n.x += (a.y - b.y) * (a.z + b.z), n.y += (a.z - b.z) * (a.x + b.x), n.z += (a.x - b.x) * (a.y + b.y);
  }
  return std::acos(std::fabs(n.z) / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z));
}

// F1 sets one side of the outline before its roof is built: the side's
// edge clicked, its eaves height, a height and the horizontal distance at
// which the roof reaches it typed; the slope solved from them is stored as
// the edge's record on the outline (one undo step), and the roof built over
// the outline then gives that side's face the slope, the others the
// default. Values that contradict each other are refused and change
// nothing.
TEST_F(ShippedMacroSessionTest, TheRoofMacroGivesOneSideTheSlopeSolvedFromItsHeights) {
  const TEntRec outline = LOutline();
  const int steps = UndoStepCount();
  Queue("STRECHA");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  const auto side = [&](float x, float y, const char* eaves, const char* height, const char* run) {
    s.Key(315).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8753));
    s.Click(x, y).Run();
    EXPECT_EQ(s.Prompt().substr(0, ScriptedSession::Msg(8754).size()), ScriptedSession::Msg(8754)) << s.Prompt();
    s.Line(eaves).Run();
    EXPECT_EQ(s.Prompt().substr(0, ScriptedSession::Msg(8755).size()), ScriptedSession::Msg(8755)) << s.Prompt();
    s.Line(height).Run();
    EXPECT_EQ(s.Prompt().substr(0, ScriptedSession::Msg(8756).size()), ScriptedSession::Msg(8756)) << s.Prompt();
    s.Line(run).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8762)) << "back to the outline";
  };
  const auto record = [&](const char* name, TAtrRec& a) {
    TEntRec now;
    return EntGet(now, outline.own) && !IsNil(now.firstAtr) && AtrFind(now.firstAtr, ShortStr<12>(name), a);
  };

  // Refused (lengths in feet and inches, 384 units a foot): the height not
  // above the eaves.
  struct Bad {
    const char* what;
    const char *eaves, *height, *run;
  } bad[] = {{"below the eaves", "1", "0.5", "1"}, {"at the eaves", "1", "1", "1"}};
  for (const Bad& b : bad) {
    side(1024, 192, b.eaves, b.height, b.run);
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(8758)) << b.what;
    TAtrRec a;
    EXPECT_FALSE(record("~00002", a)) << b.what;
    EXPECT_EQ(UndoStepCount(), steps) << b.what;
  }

  // The lower edge at 45 degrees, then set again: eaves at 0, 2 feet up 8
  // inches in, a slope of atan 3; its one record is rewritten.
  side(512, 0, "0", "1", "1");
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8757));
  side(512, 0, "0", "2", "0.8");
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8757));
  TAtrRec a;
  ASSERT_TRUE(record("~00001", a));
  float angle, height;
  std::memcpy(&angle, a.s.str + 1, 4);
  std::memcpy(&height, a.s.str + 5, 4);
  EXPECT_NEAR(angle, std::atan(3.0f), 1e-5);
  EXPECT_FLOAT_EQ(height, 0);
  EXPECT_EQ(a.s.str[13], 0) << "a single slope, no step table";
  TEntRec holder;
  ASSERT_TRUE(EntGet(holder, outline.own));
  EXPECT_TRUE(LglAddrEqual(holder.firstAtr, holder.lastAtr)) << "one record";
  EXPECT_EQ(UndoStepCount(), steps + 2);
  TEntRec marked;
  ASSERT_TRUE(EntGet(marked, outline.own));
  EXPECT_NE(marked.user0, outline.user0) << "the outline is marked as a roof's";

  // The roof over it: the lower side's face takes the slope, the rest the default.
  s.Click(512, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8763));
  int faces = 0;
  for (const TEntRec& e : Entities(DwgCurLayer())) {
    if (e.kind != VXEntSlb) continue;
    ++faces;
    EXPECT_NEAR(FaceSlope(e), e.user3 == 1 ? std::atan(3.0f) : 1.0f, 1e-3) << "the face over edge " << e.user3;
  }
  EXPECT_EQ(faces, 6);
  EXPECT_EQ(UndoStepCount(), steps + 3);
  EXPECT_FALSE(s.Key(349).Run());
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();

  // Undo: the roof, then the side's two settings.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Count(VXEntSlb), 0);
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(record("~00001", a));
  std::memcpy(&angle, a.s.str + 1, 4);
  EXPECT_NEAR(angle, std::atan(1.0f), 1e-5) << "the first setting back";
  ASSERT_TRUE(UndoStepGlobal());
  TEntRec back;
  ASSERT_TRUE(EntGet(back, outline.own));
  EXPECT_TRUE(IsNil(back.firstAtr));
  EXPECT_EQ(back.user0, outline.user0);
}

// F2 sets one side by its slope: the side's edge clicked, its eaves height
// and its slope angle typed; an angle outside 0 to 90 degrees is refused and
// changes nothing. The roof over the outline then gives that side's face
// the typed slope.
TEST_F(ShippedMacroSessionTest, TheRoofMacroTakesATypedSlopeForOneSide) {
  const TEntRec outline = LOutline();
  const int steps = UndoStepCount();
  Queue("STRECHA");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  const auto side = [&](const char* eaves, const char* slope) {
    s.Key(316).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8753));
    s.Click(512, 0).Run();
    EXPECT_EQ(s.Prompt().substr(0, ScriptedSession::Msg(8754).size()), ScriptedSession::Msg(8754)) << s.Prompt();
    s.Line(eaves).Run();
    EXPECT_EQ(s.Prompt().substr(0, ScriptedSession::Msg(8748).size()), ScriptedSession::Msg(8748)) << s.Prompt();
    s.Line(slope).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8762)) << "back to the outline";
  };
  const auto record = [&](TAtrRec& a) {
    TEntRec now;
    return EntGet(now, outline.own) && !IsNil(now.firstAtr) && AtrFind(now.firstAtr, ShortStr<12>("~00001"), a);
  };
  for (const char* bad : {"0", "90", "120", "-30"}) {
    side("0", bad);
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(8749)) << bad;
    TAtrRec a;
    EXPECT_FALSE(record(a)) << bad;
    EXPECT_EQ(UndoStepCount(), steps) << bad;
  }
  side("0", "35");
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8747));
  TAtrRec a;
  ASSERT_TRUE(record(a));
  float angle, height;
  std::memcpy(&angle, a.s.str + 1, 4);
  std::memcpy(&height, a.s.str + 5, 4);
  EXPECT_NEAR(angle, 35 * 3.14159265f / 180, 1e-5);
  EXPECT_FLOAT_EQ(height, 0);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  s.Click(512, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8763));
  int faces = 0;
  for (const TEntRec& e : Entities(DwgCurLayer())) {
    if (e.kind != VXEntSlb || e.user3 != 1) continue;
    ++faces;
    EXPECT_NEAR(FaceSlope(e), 35 * 3.14159265f / 180, 1e-3);
  }
  EXPECT_EQ(faces, 1);
  EXPECT_FALSE(s.Key(349).Run());
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
}

TEST_F(ShippedMacroSessionTest, TheUnionMacroUnitesTwoBoxesChosenByWindowsInOneUndoStep) {
  TwoOverlappingBoxes();
  if (HasFatalFailure()) return;
  const int steps = UndoStepCount();

  Queue("SJEDNOT");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(8767)), std::string::npos) << s.Prompt();
  s.Click(-10, -10).Click(266, 266).Run();
  EXPECT_EQ(SelSetCount(3), 6);
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(8768)), std::string::npos) << s.Prompt();
  s.Click(118, 118).Click(394, 394).Run();
  EXPECT_EQ(SelSetCount(4), 6);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8770));
  EXPECT_GT(Count(VXEntPly), 12);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  s.Key(349).Run();

  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Count(VXEntPly), 12);
}

TEST_F(ShippedMacroSessionTest, ThePlaneCutMacroCutsABoxByTheVerticalPlaneThroughTwoPoints) {
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;
  ASSERT_TRUE(EditSettingsPut(es));
  std::vector<TEntRec> faces;
  testfaces::Box(faces, 0, 0, 0, 256, 256, 256);
  for (TEntRec& f : faces) ASSERT_TRUE(EntAdd(f, Dwg()->pen, DwgCurLayer()));
  const int steps = UndoStepCount();
  Queue("REZ");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  s.Click(-128, -128).Click(384, 384).Run();
  EXPECT_EQ(SelSetCount(3), 6);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8774));
  s.Click(128, -128).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8775));
  s.Click(128, 384).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8776));
  s.Key(315).Run();  // a key: the vertical plane
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8777));
  EXPECT_GT(Count(VXEntPly), 6);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Count(VXEntPly), 6);
}

TEST_F(ShippedMacroSessionTest, ThePartialFacesMacroDividesAnOutlineOnItsLayer) {
  const TEntRec outline = Outline({{0, 0, 0}, {1024, 0, 0}, {1024, 512, 0}, {0, 512, 0}});
  const int steps = UndoStepCount();
  Queue("PLOCHY");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8785));
  s.Click(512, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8786));
  s.Click(0, 0).Run();  // the reference point
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8788));
  EXPECT_GE(Count(VXEntPln), 2);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Count(VXEntPln), 1);
  (void)outline;
}

// An outline on a layer other than the current one, picked with the search
// over all layers on: its faces go onto its own layer, and the current
// layer gets nothing.
TEST_F(ShippedMacroSessionTest, ThePartialFacesMacroPutsTheFacesOnTheOutlinesLayerNotTheCurrentOne) {
  struct Search {
    Search() { ScanSetLayerSearch(true); }
    ~Search() { ScanSetLayerSearch(false); }
  } search;
  const TLglAddr current = DwgCurLayer();
  const TLglAddr other = NewLayer("DILCI");
  TLyrRec l;
  ASSERT_TRUE(GetLyr(other, l));
  l.showdivs = l.snapdivs = TVec3{128, 128, 0};
  l.snapgrid = 1;
  ASSERT_TRUE(PutLyr(l));
  DwgSetCurLayer(other);
  Outline({{0, 0, 0}, {1024, 0, 0}, {1024, 512, 0}, {0, 512, 0}});
  DwgSetCurLayer(current);
  const size_t onCurrent = Entities(current).size();
  Queue("PLOCHY");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  s.Click(512, 0).Click(0, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8788));
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  EXPECT_EQ(Entities(current).size(), onCurrent);
  int faces = 0;
  for (const TEntRec& e : Entities(other)) {
    faces += e.kind == VXEntPln;
    EXPECT_TRUE(LglAddrEqual(e.layer, other));
  }
  EXPECT_GE(faces, 2) << "the outline and its faces";
  s.Key(349).Run();
}

TEST_F(ShippedMacroSessionTest, TheCutToRoofMacroReplacesALineByItsPartUnderTheRoof) {
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;
  ASSERT_TRUE(EditSettingsPut(es));
  TEntRec roof = testfaces::Face({{0, 0, 0}, {1024, 0, 0}, {1024, 512, 512}, {0, 512, 512}});
  ASSERT_TRUE(EntAdd(roof, Dwg()->pen, DwgCurLayer()));
  TEntRec post;
  EntInit(post, VXEntLn3);
  post.lin.pt1 = {256, 256, 128}, post.lin.pt2 = {256, 256, 448};
  ASSERT_TRUE(EntAdd(post, Dwg()->pen, DwgCurLayer()));
  const int steps = UndoStepCount();
  const auto lines = [&] {
    std::vector<TEntRec> out;
    for (const TEntRec& e : Entities(DwgCurLayer()))
      if (e.kind == VXEntLn3) out.push_back(e);
    return out;
  };
  Queue("ORIZNI");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8779));
  s.Click(256, 256).Run();  // the post
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8780));
  s.Click(512, 0).Run();  // the roof face by its eave
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(8781)), std::string::npos) << s.Prompt();
  s.Click(-128, -128).Click(1152, 640).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8782));
  s.Click(256, 256).Run();  // below the roof: the lower part stays
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8783));
  std::vector<TEntRec> now = lines();
  ASSERT_EQ(now.size(), 1u) << "the cut copy takes the post's place";
  EXPECT_NEAR(std::max(now[0].lin.pt1.z, now[0].lin.pt2.z), 256, 0.5);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();

  ASSERT_TRUE(UndoStepGlobal());
  now = lines();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_FLOAT_EQ(now[0].lin.pt2.z, 448);
}

TEST_F(ShippedMacroSessionTest, TheCommonOutlineMacroDrawsOneOutlineAroundTwo) {
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;
  ASSERT_TRUE(EditSettingsPut(es));
  SetPixelSize(1);  // the trace's rays reach 2,000 pixels
  Outline({{0, 0, 0}, {512, 0, 0}, {512, 384, 0}, {0, 384, 0}});
  Outline({{256, 128, 0}, {768, 128, 0}, {768, 512, 0}, {256, 512, 0}});
  const int steps = UndoStepCount();
  Queue("OBRYS");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(8790)), std::string::npos) << s.Prompt();
  s.Click(-128, -128).Click(896, 640).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8791));
  EXPECT_EQ(Count(VXEntPln), 3);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Count(VXEntPln), 2);
}

// A roof built by the roof macro over an L, then a dormer drawn as a plain
// outline over one of its faces: the dormer macro asks for the eaves
// height, gives the outline its vertex records, fits it (its top edge
// slides up the roof to the eaves height and is marked, the roof's profile
// stored with it) and cuts it into the roof; one undo step takes the
// dormer back to the plain outline it was.
TEST_F(ShippedMacroSessionTest, TheDormerMacroFitsAPlainOutlineIntoARoofOfTheRoofMacro) {
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;
  ASSERT_TRUE(EditSettingsPut(es));
  TEntRec outline = LOutline();
  ASSERT_TRUE(EntAssignCadid(outline));
  RoofOverL();
  if (HasFatalFailure()) return;
  const TEntRec dormer = DormerOutline();
  const size_t before = Entities(DwgCurLayer()).size();
  const int slabs = Count(VXEntSlb);
  const int steps = UndoStepCount();
  errors_.errors.clear();

  Queue("VIKYR");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8793));
  s.Click(120, 450).Run();  // the dormer's front edge
  EXPECT_EQ(s.Prompt().substr(0, ScriptedSession::Msg(8804).size()), ScriptedSession::Msg(8804)) << s.Prompt();
  s.Line("0.5").Run();  // 0 feet 5 inches: 160
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8805));
  s.Click(0, 300).Run();  // the roof's outline
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(8781)), std::string::npos) << s.Prompt() << " " << s.Info();
  s.Click(-128, -128).Click(1152, 1152).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8794));
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  EXPECT_EQ(UndoStepCount(), steps + 1) << "one undo step for the dormer";

  // The outline: its eaves height, the top edge marked and moved up the
  // roof to where the roof reaches the eaves, the profile stored.
  TEntRec fitted;
  ASSERT_TRUE(EntGet(fitted, dormer.own));
  float eaves = 0;
  ASSERT_TRUE(DormerEavesHeight(fitted, eaves));
  EXPECT_NEAR(eaves, 160, 1e-3);
  std::vector<TPolyvertRec> v;
  TPolyvertRec r;
  for (TLglAddr a = fitted.pln.firstVert; !IsNil(a) && v.size() < 10 && PolyvertGet(r, a, fitted.pln.firstVert); a = r.next) v.push_back(r);
  ASSERT_EQ(v.size(), 4u);
  int marked = 0;
  for (const TPolyvertRec& p : v) marked += p.bulge == kDormerTopMark;
  EXPECT_EQ(marked, 1);
  EXPECT_NEAR(v[1].point.x, 160 / std::tan(1.0f), 1) << "the top corners sit where the roof reaches the eaves";
  EXPECT_NEAR(v[2].point.x, v[1].point.x, 1e-3);
  EXPECT_FLOAT_EQ(v[0].point.x, 40);
  EXPECT_FALSE(DormerProfileRead(fitted, "#DEF0001").empty());
  // Cut: one roof face has the fitted footprint as its hole; nothing else
  // is added or lost.
  int holes = 0;
  float holeArea = 0;
  for (const TEntRec& e : Entities(DwgCurLayer()))
    if ((e.kind == VXEntSlb || e.kind == VXEntPly) && HoleCount(e) > 0) {
      holes += HoleCount(e);
      TEntRec h;
      ASSERT_TRUE(HoleGetFrom(h, e.ply.firstHole, e.file));
      for (int i = 0; i < h.ply.npnts; ++i) EXPECT_NEAR(h.ply.poly[i].z, h.ply.poly[i].x * std::tan(1.0f), 1);
      for (int i = 0; i < h.ply.npnts; ++i) {
        const TVec3 &a = h.ply.poly[i], &b = h.ply.poly[(i + 1) % h.ply.npnts];
        holeArea += (a.x * b.y - b.x * a.y) / 2;
      }
    }
  EXPECT_EQ(holes, 1);
  EXPECT_NEAR(std::fabs(holeArea), (v[1].point.x - 40) * 150, 2);
  EXPECT_EQ(Entities(DwgCurLayer()).size(), before);
  s.Key(349).Run();

  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(UndoStepCount(), steps);
  EXPECT_EQ(Entities(DwgCurLayer()).size(), before);
  EXPECT_EQ(Count(VXEntSlb), slabs);
  TEntRec back;
  ASSERT_TRUE(EntGet(back, dormer.own));
  EXPECT_TRUE(IsNil(back.firstAtr)) << "the outline is plain again";
  for (const TEntRec& e : Entities(DwgCurLayer()))
    if (e.kind == VXEntSlb || e.kind == VXEntPly) EXPECT_EQ(HoleCount(e), 0);
  TPolyvertRec second;
  ASSERT_TRUE(PolyvertGet(second, v[1].own, back.pln.firstVert));
  EXPECT_FLOAT_EQ(second.point.x, 200);
}

TEST_F(ShippedMacroSessionTest, TheWallsToFacesMacroTurnsTheSelectedWallsIntoFacesInOneUndoStep) {
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;
  ASSERT_TRUE(EditSettingsPut(es));
  AddWall(Dwg()->pen, 0, 0, 400, 0, 100, 0, 300);
  AddWall(Dwg()->pen, 0, 200, 400, 200, 100, 0, 300);
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt1 = {0, 100, 0}, line.lin.pt2 = {400, 100, 0};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, DwgCurLayer()));
  const int steps = UndoStepCount();
  Queue("STENY3D");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(8831)), std::string::npos) << s.Prompt();
  s.Click(-200, -200).Click(600, 400).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8832));
  EXPECT_GE(Count(VXEntPly), 12);  // at least six faces a wall
  EXPECT_EQ(Count(VXEntWall), 2);
  EXPECT_EQ(Count(VXEntLin), 1);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  s.Key(349).Run();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Count(VXEntPly), 0);

  // A window over the line alone: no wall, nothing made.
  Queue("STENY3D");
  ScriptedSession t;
  t.Start(538);
  ASSERT_TRUE(t.Run());
  t.Click(-10, 90).Click(410, 110).Run();
  EXPECT_EQ(t.Info(), ScriptedSession::Msg(8833));
  EXPECT_EQ(Count(VXEntPly), 0);
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  t.Key(349).Run();
}

TEST_F(ShippedMacroSessionTest, ThePaperMacroWritesThePrintsPaperAndShowsItInTheConsole) {
  TCrt32 crt;
  SetCrtConsole(&crt);
  CrtInit(false, 0);
  const std::string temp = (dir_ / "dočasné").string() + "/";
  std::filesystem::create_directories(temp);
  SetPath(kPathTemp, plat::Utf8ToAnsi(temp));
  RegisterPlotMacroBuiltins();
  PlotValues().paperIndex = 7;  // A4
  KeyBufClear();
  KeyBufPut(27);  // Esc closes the browser
  Queue("PAPIR");
  ScriptedSession s;
  s.Start(538);
  s.Run();
  EXPECT_NE(s.Info(), ScriptedSession::Msg(8835));
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  float w = 0, h = 0;
  PaperSizeOf(7, w, h, 0, 0, false);
  Str255 wt, ht;
  LenToStr(wt, w);
  LenToStr(ht, h);
  const std::string text = FileText(temp + "PAPIR.TXT");
  EXPECT_EQ(text, plat::Utf8ToOem("Papír: ") + "A4      \r\n" + plat::Utf8ToOem("Šířka: ") + wt.str() + "\r\n" +
                      plat::Utf8ToOem("Výška: ") + ht.str() + "\r\n");
  KeyBufClear();
  SetCrtConsole(nullptr);
}

TEST_F(ShippedMacroSessionTest, TheDormerAndOpeningMacrosWithoutTheirBuiltinsStopNamingThem) {
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;
  ASSERT_TRUE(EditSettingsPut(es));
  Outline({{128, 128, 0}, {384, 128, 0}, {384, 384, 0}, {128, 384, 0}});
  std::vector<TEntRec> roof;
  testfaces::Box(roof, 0, 0, 0, 1024, 1024, 256);
  for (TEntRec& f : roof) ASSERT_TRUE(EntAdd(f, Dwg()->pen, DwgCurLayer()));
  struct Case {
    const char* macro;
    uint8_t builtin;
    std::function<void(ScriptedSession&)> until;  // the inputs up to the built-in
  };
  const Case cases[] = {
      // The dormer's outline, then a face of the roof: the fit comes first.
      {"VIKYR", 252, [](ScriptedSession& s) { s.Click(256, 128).Click(512, 0).Run(); }},
      // The roof's faces, then the opening's four corners.
      {"OTVOR", 250,
       [](ScriptedSession& s) {
         s.Click(-128, -128).Click(1152, 1152).Run();
         s.Click(256, 256).Click(512, 256).Click(512, 512).Click(256, 512).Run();
       }},
  };
  for (const Case& c : cases) {
    errors_.errors.clear();
    Queue(c.macro);
    ScriptedSession s;
    s.Start(538);
    ASSERT_TRUE(s.Run()) << c.macro;
    c.until(s);
    if (VmBuiltinKindOf(VmTable::B, c.builtin) == VmBuiltinKind::NotAvailable) {
      ASSERT_FALSE(errors_.errors.empty()) << c.macro;
      EXPECT_EQ(errors_.Last(), kVmErrNotAvailable) << c.macro;
      EXPECT_NE(errors_.errors.back().second.find(std::to_string(c.builtin)), std::string::npos)
          << errors_.errors.back().second;
      EXPECT_FALSE(s.Run()) << "the run and the command end";
    } else {
      EXPECT_TRUE(errors_.errors.empty()) << c.macro << " " << errors_.Last();
      s.Key(349).Run();
    }
  }
}

}  // namespace
