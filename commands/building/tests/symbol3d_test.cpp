// The 3D and hole symbols generated from a stand-in windows library, the
// shape tests and placements, the colours of the parameter file, and the
// dialog procedure's course over stand-in dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "commands/building/catalogue/btllists.h"
#include "commands/building/catalogue/symbol3d.h"
#include "design/dialogs/include/designdlg.h"
#include "commands/building/tests/catalogue_fixture.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entities.h"
#include "kernel/database/symbols.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/database/sympage.h"
#include "kernel/base/globals.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

using namespace catalogue;

namespace {

TPolyVertexRec V(double ux, double uy, double uz, double lx, double ly, double lz) {
  return TPolyVertexRec{{ux, uy, uz}, {lx, ly, lz}, 0};
}

TPolyElemRec Element(int32_t face, int first, int count) {
  TPolyElemRec e{};
  e.faceType = face;
  e.firstVertex = first;
  e.vertexCount = count;
  e.xaxis[0] = e.yaxis[1] = e.zaxis[2] = 1;
  return e;
}

// A window of a frame box along x (4 vertices), a glass triangle that is no
// prism and a panel box along y (re-paired).
struct FakeWindow {
  std::vector<TPolyElemRec> elements;
  std::vector<TPolyVertexRec> vertices;
  FakeWindow() {
    vertices = {V(10, 0, 0, 0, 0, 0), V(10, 100, 0, 0, 100, 0), V(10, 100, 120, 0, 100, 120), V(10, 0, 120, 0, 0, 120),
                V(5, 10, 10, 4, 11, 10), V(5, 50, 10, 4, 51, 12), V(5, 30, 60, 4, 31, 60),
                // box along y: A, B at y 0, C, D at y 20 ... arranged as ReorderBox expects
                V(0, 0, 10, 0, 0, 0), V(8, 0, 10, 8, 0, 0), V(8, -20, 10, 8, -20, 0), V(0, -20, 10, 0, -20, 0)};
    elements = {Element('R', 0, 4), Element('J', 4, 3), Element('P', 7, 4)};
  }
};

// The program's symbol body port: entities moved and measured by the expansion.
struct ExpandedBody : ISymBodyPort {
  bool Move(TEntRec& e, const TVec3& v) override {
    EntMove(e, v);
    return true;
  }
  bool Box(const TEntRec& e, TVec3& mn, TVec3& mx) override { return EntExtentExpanded(e, mn, mx); }
};

class SymbolTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    if (HasFatalFailure()) return;
    SymSetBodyPort(&body_);
    SetPixelSize(4);  // a plan at a usual zoom: the trace's rays reach 8000 units
    folder = (dir_ / "work").string() + "/";
    TDesignCalls c;
    c.KonstHoleWerte = [](void*, double& w, double& h, double& o) {
      w = 1, h = 1.2, o = 0;
      return true;
    };
    c.GetPolyElemente = [this](void*, TPolyElements& out) {
      out.count = int32_t(win.elements.size());
      out.elements = win.elements.data();
      out.vertices = win.vertices.data();
      out.vertexCount = int32_t(win.vertices.size());
      return true;
    };
    c.FreePolyElemente = [this](TPolyElements&) { ++freed; };
    c.Erzeuge = [](int, void*& h, float, float) {
      h = reinterpret_cast<void*>(1);
      return 1;
    };
    c.ElementDialog = [this](int, void*&, const uint8_t*) { return Next(); };
    c.ViewerDialog = [this](const uint8_t* record) {
      ++viewer;
      std::memcpy(&shown, record, sizeof shown);
      return Next();
    };
    c.Editor2D = [this](int16_t) { return int16_t(Next()); };
    c.Inform = [this](const std::string&) { ++informed; };
    c.AskCancel = [this](const std::string&) { return cancelAnswer; };
    c.HoleInfos = [this](const std::string& f) {
      catalogueFolder = f;
      return 3;
    };
    SetDesignCalls(c);
  }
  void TearDown() override {
    SymSetBodyPort(nullptr);
    SetDesignCalls({});
    CatalogueTest::TearDown();
  }
  // The next answer of the stand-in dialogs and editor (0 when none is left).
  int Next() {
    if (answers.empty()) return 0;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::string folder, catalogueFolder;
  FakeWindow win;
  int freed = 0, informed = 0, viewer = 0;
  ElementSettings shown{};  // the settings record the viewer was last given
  bool cancelAnswer = true;
  ExpandedBody body_;
  std::vector<int> answers;
};

TEST(SymbolShapes, PrismsBoxesAndPlacement) {
  FakeWindow w;
  EXPECT_TRUE(IsPrism(&w.vertices[0], 4));
  EXPECT_FALSE(IsPrism(&w.vertices[4], 3));
  EXPECT_FALSE(IsPrism(&w.vertices[7], 4));
  EXPECT_TRUE(ReorderBox(&w.vertices[7]));
  // Re-paired along y: A = (old D lower, old A lower), C = (old C upper, old B upper).
  EXPECT_EQ(w.vertices[7].upper[1], -20);
  EXPECT_EQ(w.vertices[7].lower[1], 0);
  EXPECT_EQ(w.vertices[9].upper[0], 8);
  EXPECT_EQ(w.vertices[9].lower[2], 10);
  EXPECT_FALSE(ReorderBox(&w.vertices[0]));
  // Placement: centimetres to drawing units, (x, y, z) to (-x, z, y), tiny values to 0.
  TPolyElemRec e = Element('R', 0, 1);
  TPolyVertexRec v = V(1, 2, 3, 0.00005 * 0.79375 / 10, 0, 0);
  TVec3 box{1e30f, 1e30f, -1e30f};
  PlaceElement(e, &v, box, 0);
  const double k = 10 / 0.79375;
  EXPECT_NEAR(v.upper[0], -1 * k, 1e-9);
  EXPECT_NEAR(v.upper[1], 3 * k, 1e-9);
  EXPECT_NEAR(v.upper[2], 2 * k, 1e-9);
  EXPECT_EQ(v.lower[0], 0.0);
}

TEST_F(SymbolTest, ColoursFollowTheParameterFile) {
  const std::string par = folder + "SYM_3D.PAR";
  EXPECT_EQ(ReadSymColours(par).frame, 7);
  {
    plat::IniFile ini(par);
    ini.WriteInteger("Basics", "Element", 2);
    ini.WriteInteger("Colors", "Glas", 4);
    ini.WriteInteger("Colors", "Panel", 5);
  }
  TSymColours c = ReadSymColours(par);
  EXPECT_EQ(c.panel, 4);
  EXPECT_EQ(FaceColour('O', c), 4);
  {
    plat::IniFile ini(par);
    ini.WriteInteger("Colors", "Material", 1);
  }
  c = ReadSymColours(par);
  EXPECT_EQ(c.glass, 5);
  EXPECT_EQ(FaceColour('J', c), 5);
  EXPECT_EQ(FaceColour('X', c), 7);
}

TEST_F(SymbolTest, GenerationWritesTheSymbolAndItsHole) {
  ASSERT_TRUE(BuildSymbol3D(nullptr, folder));
  EXPECT_EQ(freed, 1);
  ASSERT_TRUE(std::filesystem::exists(folder + "SYM_3D.SM6"));
  EXPECT_EQ(SymbolFileVersion(folder + "SYM_3D.SM6"), 1);
  TPageFile* f = nullptr;
  TSymRec body;
  bool missing = false;
  ASSERT_TRUE(SymFileOpen(ShortStr<255>(folder + "SYM_3D.SM6"), f, body, missing));
  // Frame box: one slab; triangle: two faces and three sides; panel box re-paired: one slab.
  EXPECT_EQ(body.entCount, 7);
  SymFileClose(f);
  EXPECT_TRUE(std::filesystem::exists(folder + "SYM_LOCH.SM6"));
  // The temporary layers are gone.
  TLyrRec cur;
  ASSERT_TRUE(GetCurrentLyr(cur));
  EXPECT_TRUE(IsNil(cur.next));
}

TEST_F(SymbolTest, NoElementsWriteNothing) {
  win.elements.clear();
  EXPECT_FALSE(BuildSymbol3D(nullptr, folder));
  EXPECT_FALSE(std::filesystem::exists(folder + "SYM_3D.SM6"));
}

TEST_F(SymbolTest, SlabElementsBecomeOneSlabOverTheOutline) {
  {
    plat::IniFile ini(folder + "SYM_3D.PAR");
    ini.WriteInteger("Basics", "Element", 2);
    ini.WriteInteger("Basics", "Type", 10);
    ini.WriteString("Measures", "Thick", "5");
  }
  ASSERT_TRUE(BuildSymbol3D(nullptr, folder));
  TPageFile* f = nullptr;
  TSymRec body;
  bool missing = false;
  ASSERT_TRUE(SymFileOpen(ShortStr<255>(folder + "SYM_3D.SM6"), f, body, missing));
  EXPECT_EQ(body.entCount, 1);
  TEntRec slab;
  ASSERT_TRUE(EntGetFrom(slab, body.firstEnt, f));
  EXPECT_EQ(slab.kind, 23);
  EXPECT_EQ(slab.color, 7);  // the frame colour
  EXPECT_NEAR(slab.ply.thick.z - slab.ply.poly[0].z, 5 * 10 / 0.79375, 0.5);  // 5 cm
  SymFileClose(f);
}

// ---- The dialog procedure ----------------------------------------------------------------------

TEST_F(SymbolTest, WithoutASymbolTheConstructionDialogRunsAndGenerates) {
  answers = {1, 1};  // dialog accepted, 2D editor accepted
  EXPECT_EQ(EditElementSymbol3D(1, folder), 1);
  EXPECT_EQ(informed, 1);
  EXPECT_EQ(viewer, 0);
  EXPECT_TRUE(std::filesystem::exists(folder + "SYM_3D.SM6"));
  EXPECT_EQ(SymbolFileVersion(folder + "SYM_3D.SM6"), 1);
  // The libraries got the configured catalogue folder.
  EXPECT_EQ(catalogueFolder, BtlSymbolRoot());
}

TEST_F(SymbolTest, ASymbolWithoutDesignParamsOpensTheViewerAndNewConstructionFollows) {
  answers = {1, 1};
  ASSERT_EQ(EditElementSymbol3D(2, folder), 1);
  informed = 0;
  // Version 1 but no "kq-Params": the viewer; its result 4 starts a new
  // construction in the next pass.
  answers = {4, 1, 1};
  EXPECT_EQ(EditElementSymbol3D(2, folder), 1);
  EXPECT_EQ(viewer, 1);
  EXPECT_EQ(informed, 0);
}

// The element view shows and reads lengths in the drawing's unit: the
// record names the unit format and its unit, and its length texts are the
// drawing's ("1200" for a window of 1200 mm, not its 1511.811 drawing
// units); a door without a type name is named by its kind.
TEST_F(SymbolTest, TheViewerShowsLengthsInTheDrawingsUnit) {
  answers = {1, 1};
  ASSERT_EQ(EditElementSymbol3D(2, folder), 1);
  KernelGlobals->UnitFormat = 7;
  answers = {0};
  cancelAnswer = true;
  EditElementSymbol3D(2, folder);
  ASSERT_EQ(viewer, 1);
  // The record is packed: its fields are read into aligned copies.
  const double unitFactor = shown.unitFactor;
  const auto unitKind = shown.unitKind;
  EXPECT_DOUBLE_EQ(unitFactor, 0.79375);
  EXPECT_EQ(unitKind, 7);
  EXPECT_STREQ(shown.unitName, "mm");
  const auto format = shown.format;
  const auto parse = shown.parse;
  ASSERT_NE(format, nullptr);
  ASSERT_NE(parse, nullptr);
  char* text = nullptr;
  shown.format(1200 / 0.79375, &text);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "1200");
  for (const char* typed : {"1200", "1000+200"}) {
    std::string t = typed;
    char* p = t.data();
    double v = 0;
    shown.parse(&p, &v);
    EXPECT_NEAR(v, 1200 / 0.79375, 1e-3) << typed;
  }
  plat::IniFile par(folder + "SYM_3D.PAR");
  EXPECT_EQ(plat::AnsiToUtf8(par.ReadString("Basics", "Typename", "")), "Dveře");
}

TEST_F(SymbolTest, CancelAnsweredNoShowsTheDialogAgain) {
  cancelAnswer = false;
  answers = {0, 1, 2, 1, 1};  // cancel (No), accept, editor back, accept, editor accept
  EXPECT_EQ(EditElementSymbol3D(1, folder), 1);
  EXPECT_TRUE(answers.empty());
  cancelAnswer = true;
  std::filesystem::remove(folder + "SYM_3D.SM6");
  answers = {0};
  EXPECT_EQ(EditElementSymbol3D(1, folder), 0);
}

TEST_F(SymbolTest, WithoutTheLibrariesNothingRuns) {
  SetDesignCalls({});
  EXPECT_FALSE(DesignLibrariesAvailable());
  EXPECT_EQ(EditElementSymbol3D(1, folder), 0);
}

}  // namespace
