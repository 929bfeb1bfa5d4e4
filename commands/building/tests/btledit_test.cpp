// Tests of editing catalogue elements through the working folder: staging,
// the working configuration, write-back over the element's own files and
// under a new name, and the procedures that are left out or cancelled.
#include "commands/building/catalogue/btledit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/building/catalogue/btllists.h"
#include "commands/building/catalogue/paramfile.h"
#include "commands/building/catalogue/symbol3d.h"
#include "kernel/database/dbextra.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plangeom.h"
#include "commands/building/tests/catalogue_fixture.h"
#include "kernel/base/paths.h"
#include "kernel/database/symbols.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

using namespace catalogue;
namespace fs = std::filesystem;

namespace {

// Returns the whole file as raw bytes. A file that cannot be opened gives an empty string, so
// comparing with a non-empty text also proves that the file exists.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// Creates the parent folders first, because a stream does not make them. The stream is a temporary
// that closes at the end of its statement, so the text is on disk when the function returns.
// Binary mode keeps the \r\n of parameter files as given.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Extends the catalogue fixture with a program folder, two detail levels and a full set of files
// for window F1. Each file holds a short distinct text instead of real symbol data, so a test can
// tell from the contents which file was copied where.
class BtlEditTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the check is repeated here
    // before dir_ is used.
    if (HasFatalFailure()) return;
    CfgPathsInit((dir_ / "prog").string() + "/");
    // Places the 3D and hole symbols under s3d, apart from the plan and cut symbols under sym.
    // Tests must therefore look for them in different trees.
    Write(dir_ / "prog" / "voxt.cfg", "[ROOT]\r\nPATHSYMBOL=" + (dir_ / "s3d").string() + "/\r\n");
    StandardCatalogue();
    // Makes two levels, numbered from 0. The number returns at the end of folder names such as
    // OKNA0 and OKNA1 and of working names such as g_0 and g_1.
    DetailsTable({"1:50", "1:100"});
    // Window F1: plan symbols on both levels, a cut symbol, the 3D symbol
    // with its parameter file and the hole symbol.
    Write(Zak("OKNA0/F1.SM6"), "plan0");
    Write(Zak("OKNA1/F1.SM6"), "plan1");
    Write(Zak("OREZ0/F1.SM6"), "cut0");
    Write(dir_ / "s3d" / "ZAK" / "F" / "F1.SM6", "3d");
    // The kq-Params section matters: with it the file is rewritten and kept in use, while a later
    // test replaces this file by one without the section and expects it to stay untouched.
    Write(dir_ / "s3d" / "ZAK" / "F" / "F1.PAR", "[kq-Params]\r\nA=1\r\n");
    Write(dir_ / "s3d" / "ZAK" / "FL" / "F1.SM6", "hole");
  }
  // The procedures are installed through free functions, and the tests' lambdas capture local
  // variables by reference. Both are cleared here so that no later test can call into a finished
  // one.
  void TearDown() override {
    SetBtlSymbol3DProcedure(nullptr);
    SetBtlElementEditor(nullptr);
    CatalogueTest::TearDown();
  }
  fs::path Zak(const std::string& rel) const { return dir_ / "sym" / "ZAK" / rel; }
  // The folder goes through plat::OsPath before std::filesystem uses it. ParamFile and the
  // procedures get the text of BtlWorkFolder unchanged.
  fs::path Work(const std::string& name) const { return fs::path(plat::OsPath(BtlWorkFolder())) / name; }
};

TEST_F(BtlEditTest, AnAcceptedEditWritesTheFilesAndTheRowBack) {
  auto list = TCommonBtlItems::Open(kBtlWindow);
  TCommonBtlItem* w = list->FindByID("F1");
  ASSERT_TRUE(w);
  // The staging checks sit inside the procedure and would be skipped silently if Edit never called
  // it. This flag shows that they ran.
  bool ran = false;
  SetBtlSymbol3DProcedure([&](int16_t kind, const std::string& folder) -> int16_t {
    ran = true;
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(folder, BtlWorkFolder());
    EXPECT_EQ(Read(Work("g_0.SM6")), "plan0");
    EXPECT_EQ(Read(Work("g_1.SM6")), "plan1");
    EXPECT_EQ(Read(Work("sn_0.SM6")), "cut0");
    EXPECT_FALSE(fs::exists(Work("sn_1.SM6")));  // level 1 has no cut symbol
    EXPECT_EQ(Read(Work("SYM_3D.SM6")), "3d");
    EXPECT_EQ(Read(Work("SYM_LOCH.SM6")), "hole");
    // Levels are keyed from 0, so Count is 2 and key "1" names the second level, 1:100. The E2DGEN
    // section is for jambs and must be absent for a window.
    ParamFile cfg(BtlWorkFolder() + "ZIZode.cfg");
    EXPECT_EQ(cfg.ReadInteger("DETAILS", "Count", 0), 2);
    EXPECT_EQ(cfg.ReadString("DETAILS", "1"), "1:100");
    EXPECT_FALSE(cfg.SectionExists("E2DGEN"));
    ParamFile par(BtlWorkFolder() + "SYM_3D.PAR");
    EXPECT_EQ(par.ReadString("Basics", "Name"), CzechAnsi());
    // Parameter files hold centimetres and items hold metres: the width of 1.2 is written as 120.
    EXPECT_EQ(par.ReadString("Measures", "Width"), "120");
    EXPECT_TRUE(par.SectionExists("kq-Params"));  // the staged file, rewritten
    // The design dialog changes the plan and the width.
    Write(Work("g_0.SM6"), "edited");
    // The way back divides by 100, so 150 must arrive as 1.5 in the item and in its row. Commit
    // puts the value in the file before the procedure returns.
    par.WriteFloat("Measures", "Width", 150);
    par.Commit();
    // A result of 1 accepts the edit and starts the write-back; 0 cancels it.
    return 1;
  });
  EXPECT_TRUE(w->Edit());
  EXPECT_TRUE(ran);
  EXPECT_EQ(w->State, kItemIdle);
  EXPECT_EQ(Read(Zak("OKNA0/F1.SM6")), "edited");
  EXPECT_EQ(Read(Zak("OKNA1/F1.SM6")), "plan1");
  EXPECT_FLOAT_EQ(w->Width, 1.5f);
  // Opens the table anew, so the value comes from the file and not from the list's own table
  // object. Unlike the parameter file, the row keeps metres.
  EXPECT_FLOAT_EQ(float(TCatTable(Db("OKNA.dbf")).Number(0, 4)), 1.5f);
  EXPECT_EQ(TCatTable(Db("OKNA.dbf")).Text(0, 1), CzechAnsi());
  EXPECT_FALSE(fs::exists(Work("g_0.SM6")));  // working copies removed
  EXPECT_TRUE(fs::exists(dir_ / "s3d" / "ZAK" / "F" / "F1.PAR"));
}

// The procedure changes a working copy and then returns 0. The catalogue's plan must keep its old
// text, and the item stays in the editing state instead of going back to idle.
TEST_F(BtlEditTest, ACancelledEditChangesNothing) {
  auto list = TCommonBtlItems::Open(kBtlWindow);
  TCommonBtlItem* w = list->FindByID("F1");
  SetBtlSymbol3DProcedure([&](int16_t, const std::string&) -> int16_t {
    Write(Work("g_0.SM6"), "edited");
    return 0;
  });
  EXPECT_FALSE(w->Edit());
  EXPECT_EQ(w->State, kItemEditing);
  EXPECT_EQ(Read(Zak("OKNA0/F1.SM6")), "plan0");
}

// No procedure is installed here, so Edit reports false instead of failing with an exception.
TEST_F(BtlEditTest, WithoutTheDesignDialogsWindowsAreNotEdited) {
  auto list = TCommonBtlItems::Open(kBtlWindow);
  EXPECT_FALSE(list->FindByID("F1")->Edit());
  EXPECT_EQ(Read(Zak("OKNA0/F1.SM6")), "plan0");
}

// One accepted edit is treated in two ways: the changed plan of level 1 goes back to the
// catalogue, while the parameter file stays the same byte for byte because it has no kq-Params
// section.
TEST_F(BtlEditTest, AParameterFileWithoutConstructionDataIsNotWrittenBack) {
  Write(dir_ / "s3d" / "ZAK" / "F" / "F1.PAR", "[Basics]\r\nID=F1\r\n");
  auto list = TCommonBtlItems::Open(kBtlWindow);
  SetBtlSymbol3DProcedure([&](int16_t, const std::string&) -> int16_t {
    Write(Work("g_1.SM6"), "edited1");
    return 1;
  });
  EXPECT_TRUE(list->FindByID("F1")->Edit());
  EXPECT_EQ(Read(Zak("OKNA1/F1.SM6")), "edited1");
  EXPECT_EQ(Read(dir_ / "s3d" / "ZAK" / "F" / "F1.PAR"), "[Basics]\r\nID=F1\r\n");
}

TEST_F(BtlEditTest, SavingACopyAsNewLeavesTheOriginalsFiles) {
  auto list = TCommonBtlItems::Open(kBtlWindow);
  auto copy = list->NewItem();
  copy->Assign(*list->FindByID("F1"));
  copy->Name = A("Kopie okna");
  // The list takes over the copy; the returned plain pointer stays usable while the list lives.
  TCommonBtlItem* item = list->Add(std::move(copy));
  SetBtlSymbol3DProcedure([&](int16_t, const std::string&) -> int16_t {
    Write(Work("g_0.SM6"), "new plan");
    return 1;
  });
  EXPECT_TRUE(item->SaveAsNew());
  // The new files are named by "F" followed by the new key. The key itself must fit in 16
  // characters.
  const std::string base = "F" + item->ID;
  EXPECT_EQ(item->FileBase, base);
  EXPECT_LE(item->ID.size(), 16u);
  EXPECT_EQ(Read(Zak("OKNA0/F1.SM6")), "plan0");
  EXPECT_EQ(Read(Zak("OKNA0/" + base + ".SM6")), "new plan");
  // Level 1 was not touched in the procedure, yet its staged copy is written under the new name
  // too, so the new element has a complete set of files.
  EXPECT_EQ(Read(Zak("OKNA1/" + base + ".SM6")), "plan1");
  EXPECT_EQ(Read(dir_ / "s3d" / "ZAK" / "F" / (base + ".SM6")), "3d");
  // The stored path keeps the folder of the original, here PLAN, and only its last part changes.
  // The hole symbol likewise stays in FL.
  EXPECT_EQ(item->Symbol2D, "SYM\\ZAK\\PLAN\\" + base);
  EXPECT_EQ(dynamic_cast<TWindowItem*>(item)->HoleSymbol, "SYM\\ZAK\\FL\\" + base);
  TCatTable t(Db("OKNA.dbf"));
  // The standard table has three rows, so the copy is appended as row 3 and F1 remains row 0.
  ASSERT_EQ(t.RowCount(), 4);
  EXPECT_EQ(t.Text(3, 0), item->ID);
  EXPECT_EQ(t.Text(3, 1), A("Kopie okna"));
  EXPECT_EQ(t.Text(0, 0), "F1");
}

// With no original there is no stored path to take a folder from. The plan path is then built from
// the plan folder of level 0, and a path is set only for a symbol the procedure really made, which
// leaves SymbolCut empty.
TEST_F(BtlEditTest, ANewWindowGetsItsPathsFromTheCatalogueFolders) {
  auto list = TCommonBtlItems::Open(kBtlWindow);
  TCommonBtlItem* item = list->Add(list->NewItem());
  SetBtlSymbol3DProcedure([&](int16_t, const std::string&) -> int16_t {
    EXPECT_FALSE(fs::exists(Work("g_0.SM6")));  // nothing to stage
    Write(Work("g_0.SM6"), "drawn");
    Write(Work("SYM_3D.SM6"), "built");
    return 1;
  });
  ASSERT_TRUE(item->SaveAsNew());
  const std::string base = item->FileBase;
  EXPECT_EQ(item->Symbol2D, "SYM\\ZAK\\OKNA0\\" + base);
  EXPECT_EQ(item->SymbolCut, "");  // no cut symbol was made
  EXPECT_EQ(item->Symbol3D, "SYM\\ZAK\\F\\" + base);
  EXPECT_EQ(Read(Zak("OKNA0/" + base + ".SM6")), "drawn");
  EXPECT_EQ(Read(dir_ / "s3d" / "ZAK" / "F" / (base + ".SM6")), "built");
}

// J1 has no row linking it to a wall, so a default wall piece is made in the catalogue and staged
// for both levels. The configuration still names the drawing's current wall, Z30. Jambs go through
// the element editor with kind 2, whereas windows use the 3D procedure with kind 1.
TEST_F(BtlEditTest, AJambWithoutWallGetsTheDefaultWallAndItsConfiguration) {
  auto list = TCommonBtlItems::Open(kBtlWinJamb);
  TCommonBtlItem* j = list->FindByID("J1");
  ASSERT_TRUE(j);
  Write(Zak("OPUD0/J1.SM6"), "jamb0");
  SetBtlElementEditor([&](int16_t kind, const std::string&) -> int16_t {
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(Read(Work("g_0.SM6")), "jamb0");
    EXPECT_TRUE(fs::exists(Work("w_0.SM6")));
    EXPECT_TRUE(fs::exists(Work("w_1.SM6")));
    ParamFile cfg(BtlWorkFolder() + "ZIZode.cfg");
    EXPECT_EQ(cfg.ReadInteger("E2DGEN", "Openingtype", 0), 3);
    EXPECT_EQ(cfg.ReadString("E2DGEN", "WalldBase"), "STENY");
    EXPECT_EQ(cfg.ReadString("E2DGEN", "WallArticle"), "Z30");
    EXPECT_EQ(cfg.ReadString("E2DGEN", "JambSymbol"), "J1");
    EXPECT_EQ(cfg.ReadString("E2DGEN", "JambdBase"), "OPUD");
    EXPECT_EQ(cfg.ReadString("E2DGEN", "OpeningdBase"), "OKNA");
    // The configuration gives the wall thickness in metres, but the parameter file read below uses
    // centimetres: the jamb's depth of 0.12 becomes 12.
    EXPECT_EQ(cfg.ReadString("E2DGEN", "WallThickness"), "0.3");
    ParamFile par(BtlWorkFolder() + "SYM_3D.PAR");
    EXPECT_EQ(par.ReadString("Basics", "TypeName"), A("Vnější stěny, nosné"));
    EXPECT_EQ(par.ReadString("Measures", "Depth"), "12");
    // Wall files are staged as context for the drawing. This change must not reach DefWall.SM6,
    // while the change to g_0 below must reach J1.SM6.
    Write(Work("w_0.SM6"), "changed wall");  // never written back
    Write(Work("g_0.SM6"), "jamb edited");
    return 1;
  });
  EXPECT_TRUE(j->Edit());
  EXPECT_TRUE(fs::exists(Zak("STENY0/DefWall.SM6")));
  EXPECT_NE(Read(Zak("STENY0/DefWall.SM6")), "changed wall");
  // A symbol file the drawing reads: the wall piece's outline.
  TSymRec wall;
  ASSERT_TRUE(SymReadFile(ShortStr<255>(Zak("STENY0/DefWall.SM6").string()), ShortStr<63>("DEFW"), wall));
  EXPECT_EQ(wall.entCount, 4);
  EXPECT_EQ(Read(Zak("OPUD0/J1.SM6")), "jamb edited");
}

// Here the link table joins J1 to Z30, and that wall has a plan symbol. The symbol itself is
// staged as w_0, so no default wall may appear in the catalogue.
TEST_F(BtlEditTest, AJambStagesItsLinkedWallsPlanSymbol) {
  Table("Z_WJambWin", {{"WALLID", 'C', 16}, {"JAMBID", 'C', 16}}, {{"Z30", "J1"}});
  Write(Zak("STENY0/Z30.SM6"), "wall0");
  auto list = TCommonBtlItems::Open(kBtlWinJamb);
  SetBtlElementEditor([&](int16_t, const std::string&) -> int16_t {
    EXPECT_EQ(Read(Work("w_0.SM6")), "wall0");
    return 0;
  });
  EXPECT_FALSE(list->FindByID("J1")->Edit());
  EXPECT_FALSE(fs::exists(Zak("STENY0/DefWall.SM6")));
}

// Covers two separate refusals: an item outside a list has no detail levels object at all, and an
// item in a list may have one that is empty. The second shows up only on Edit, because the list
// opens without levels.
TEST_F(BtlEditTest, EditingNeedsDetailLevelsAndAWorkingFolder) {
  auto w = TWindowItem::CreateNew();
  try {
    w->Edit();
    FAIL();
  } catch (const EBtlItem& e) {
    EXPECT_EQ(std::string(e.what()), A("Atribut \"Details\" nemá přidělenu žádnou hodnotu."));
  }
  DetailsTable({});
  auto list = TCommonBtlItems::Open(kBtlWindow);  // opens without levels
  try {
    list->FindByID("F1")->Edit();
    FAIL();
  } catch (const EBtlItem& e) {
    EXPECT_EQ(std::string(e.what()), A("Nejsou k dispozici žádné úrovně detailů."));
  }
}

TEST_F(BtlEditTest, NewKeysAreMadeAgainWhileTaken) {
  auto list = TCommonBtlItems::Open(kBtlWindow);
  TCommonBtlItem* w = list->FindByID("F1");
  int calls = 0;
  // The first two calls offer F3, which the table already holds, and the third offers F9.
  // MakeNewID asks again after each taken key, so it makes exactly three calls.
  w->OnNewID = [&](TCommonBtlItem&, std::string& id) { id = ++calls < 3 ? "F3" : "F9"; };
  EXPECT_EQ(w->MakeNewID(), "F9");
  EXPECT_EQ(calls, 3);
  // Without a handler the item makes its own key, which contains an underscore and still fits in
  // 16 characters.
  w->OnNewID = nullptr;
  const std::string k = w->MakeNewID();
  EXPECT_NE(k.find('_'), std::string::npos);
  EXPECT_LE(k.size(), 16u);
}

// Runs the staging list alone, without a catalogue element. Each entry has a kind, a source and a
// target; staging copies source to target, and WriteBack copies in the other direction.
TEST_F(BtlEditTest, StagingListOperations) {
  TFileList l;
  Write(dir_ / "a.SM6", "a");
  l.Add(kFilePlan, (dir_ / "a.SM6").string(), (dir_ / "t_a.SM6").string());
  l.Add(kFileWallContext, (dir_ / "missing.SM6").string(), (dir_ / "t_b.SM6").string());
  EXPECT_TRUE(l.Items(0).SourceExists);
  EXPECT_FALSE(l.Items(1).SourceExists);
  // The missing source is passed over without an error and simply has no staged file afterwards.
  l.StageAll();
  EXPECT_TRUE(l.HasStaged(kFilePlan));
  EXPECT_FALSE(l.HasStaged(kFileWallContext));
  EXPECT_EQ(l.IndexOfKind(kFileWallContext), 1);
  l.RemoveWallContext();
  EXPECT_EQ(l.IndexOfKind(kFileWallContext), -1);
  // Replaces the base name but keeps folder and extension: a.SM6 becomes Fnew.SM6. The target
  // stays as it was, so WriteBack can still find the staged text and store it under the new name.
  l.RenameSources("Fnew");
  EXPECT_EQ(l.Items(0).Source, (dir_ / "Fnew.SM6").string());
  l.WriteBack();
  EXPECT_EQ(Read(dir_ / "Fnew.SM6"), "a");
  l.DeleteTargets();
  EXPECT_FALSE(fs::exists(dir_ / "t_a.SM6"));
  EXPECT_EQ(l.CheckParams(), 0);
}

}  // namespace

// ---- The design procedure over stand-in libraries ------------------------------------------------

namespace {

// Supplies the symbol code with entity moving and extents by passing both on to the kernel's
// functions. Box returns the kernel's result, so a failure there reaches the caller.
struct ExpandedBody : ISymBodyPort {
  bool Move(TEntRec& e, const TVec3& v) override {
    EntMove(e, v);
    return true;
  }
  bool Box(const TEntRec& e, TVec3& mn, TVec3& mx) override { return EntExtentExpanded(e, mn, mx); }
};

// Runs the real 3D procedure over replaced design calls, so Edit goes through viewer, element
// dialog and 2D editor without opening a window.
TEST_F(BtlEditTest, AWindowDesignedAnewGetsAGeneratedSymbolInTheCatalogue) {
  ExpandedBody body;
  // The port refers to a local object and is taken out again at the end of the test.
  SymSetBodyPort(&body);
  SetPixelSize(4);
  // One frame box, 1 m by 1.2 m, 10 cm deep.
  std::vector<TPolyVertexRec> verts = {{{10, 0, 0}, {0, 0, 0}, 0},
                                       {{10, 100, 0}, {0, 100, 0}, 0},
                                       {{10, 100, 120}, {0, 100, 120}, 0},
                                       {{10, 0, 120}, {0, 0, 120}, 0}};
  TPolyElemRec el{};
  el.faceType = 'R';
  el.vertexCount = 4;
  // The record starts zeroed, so these three ones make the axes an identity and the box is neither
  // turned nor scaled.
  el.xaxis[0] = el.yaxis[1] = el.zaxis[2] = 1;
  std::vector<int> answers = {4, 1, 1};  // viewer: new construction; dialog and editor accept
  // Hands out the scripted answers in order. Once they are used up it returns 0, so an unexpected
  // extra dialog does not read from an empty vector.
  auto next = [&answers] {
    const int a = answers.empty() ? 0 : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  };
  TDesignCalls c;
  // Lends pointers to el and verts without copying. Both live in the test's scope and so outlast
  // the Edit call.
  c.GetPolyElemente = [&](void*, TPolyElements& out) {
    out.count = 1;
    out.elements = &el;
    out.vertices = verts.data();
    out.vertexCount = 4;
    return true;
  };
  c.Erzeuge = [](int, void*& h, float, float) {
    // The handle only has to be non-null; the replaced calls never look behind it.
    h = reinterpret_cast<void*>(1);
    return 1;
  };
  c.ElementDialog = [&](int, void*&, const uint8_t*) { return next(); };
  c.ViewerDialog = [&](const uint8_t*) { return next(); };
  c.Editor2D = [&](int16_t) { return int16_t(next()); };
  SetDesignCalls(c);
  InstallSymbol3DProcedure();

  auto list = TCommonBtlItems::Open(kBtlWindow);
  TCommonBtlItem* w = list->FindByID("F1");
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Edit());
  // An empty queue proves that all three answers were asked for.
  EXPECT_TRUE(answers.empty());
  // The generated symbol replaced the catalogue's 3D symbol. (A frame box
  // standing in its own vertical plane shows no closed plan outline, so the
  // hole symbol is not traced and the old one stays.)
  EXPECT_EQ(SymbolFileVersion((dir_ / "s3d" / "ZAK" / "F" / "F1.SM6").string()), 1);
  EXPECT_EQ(Read(dir_ / "s3d" / "ZAK" / "FL" / "F1.SM6"), "hole");
  SetDesignCalls({});
  SymSetBodyPort(nullptr);
}

}  // namespace
