// The 3D object import command in a scripted session: the chosen file
// becomes a symbol, which the user then places at clicked points.
#include "automation/x3kimport.h"

#include <fstream>

#include "shell/dialoghooks.h"
#include "shell/globalescape.h"
#include "shell/kernelwire.h"
#include "commands/database/symplace.h"
#include "commands/database/symplacecmds.h"
#include "commands/database/tests/symbol_session.h"
#include "kernel/database/symbols.h"
#include "kernel/geometry/matrix.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kKeyLeaveAll = 553;

std::string& ChosenFile() {
  static std::string f;
  return f;
}
bool ChooseFile(TFileDialogRequest&, std::string& path) {
  path = ChosenFile();
  return !path.empty();
}

class X3kPlaceTest : public SymbolSessionFixture {
 protected:
  void SetUp() override {
    SymbolSessionFixture::SetUp();
    UseSymbolFolder();
    RegisterSymbolPlaceCommands();
    RegisterCustomMenuCommand();
    RegisterGlobalEscape();
    SymInsertSettings() = TSymInsertSettings{};
    const std::filesystem::path file = dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.x3k";
    std::ofstream(file, std::ios::binary) << "X3K-TEST\nc 1 0 0\nf 3 0 0 0 100 0 0 0 100 0\n";
    ChosenFile() = plat::Utf8ToAnsi(file.string());
    saved_ = DialogHooks().runFileDialog;
    DialogHooks().runFileDialog = &ChooseFile;
  }
  void TearDown() override {
    DialogHooks().runFileDialog = saved_;
    DropClear();
    SymbolSessionFixture::TearDown();
  }
  // Starts the command and runs it to the placement's first point.
  void StartPlacing() {
    s.Start(kCmdCustomMenu, &menu_);
    ASSERT_TRUE(s.Run());
    ASSERT_EQ(s.Prompt(), ScriptedSession::Msg(30)) << "the symbol waits for its insertion point";
  }
  std::vector<TEntRec> References() { return Ents(VXEntSym); }

  TX3kImportAndInsertMenu menu_{"objimportstandin.dll"};
  decltype(DialogHooks().runFileDialog) saved_ = nullptr;
};

TEST_F(X3kPlaceTest, TheImportedObjectIsPlacedWhereTheUserClicksOneUndoStepEach) {
  StartPlacing();
  const int steps = UndoStepCount();
  EXPECT_NE(plat::OemToUtf8(std::string(StrView(menu_.Symbol().name))).find("úpěl ďábelské ódy.x3k"),
            std::string::npos);
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3480, 8));
  s.Click(512, 512).Run();
  const auto refs = References();
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_TRUE(LglAddrEqual(refs[0].sym.symdef, menu_.Symbol().own));
  EXPECT_NEAR(refs[0].sym.modmat.m[12], 512, 1e-3);
  EXPECT_EQ(UndoStepCount(), steps + 1) << "the placed object is one undo step";
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run()) << "Shift+F10 ends the command";
  EXPECT_EQ(References().size(), 1u);
}

// The symbol's reference point is the drawing's origin: the object keeps
// its place in the file, so it lies at the clicked point plus that place,
// and a click at the origin puts it back where it was exported from.
TEST_F(X3kPlaceTest, ThePlacedObjectLiesAtTheClickPlusItsPlaceInTheFile) {
  const std::filesystem::path file = dir_ / "daleko.x3k";
  std::ofstream(file, std::ios::binary) << "X3K-TEST\nc 1 0 0\nf 3 1 2 0 2 2 0 1 3 0\n";
  ChosenFile() = file.string();
  StartPlacing();
  constexpr float kUnitsPerMetre = 1259.8425f;
  TEntRec body;
  ASSERT_TRUE(EntGet(body, menu_.Symbol().firstEnt));
  ASSERT_EQ(body.kind, VXEntPly);
  EXPECT_NEAR(body.ply.poly[0].x, 1 * kUnitsPerMetre, 0.01f);
  EXPECT_NEAR(body.ply.poly[0].y, 2 * kUnitsPerMetre, 0.01f);
  const struct {
    float x, y;
  } clicks[] = {{512, 512}, {0, 0}};
  for (const auto& c : clicks) {
    s.Click(c.x, c.y).Run();
    const TEntRec ref = References().back();
    TVec3 at = body.ply.poly[0];
    MatrixTransformCopy(at, ref.sym.modmat);
    EXPECT_NEAR(at.x, c.x + 1 * kUnitsPerMetre, 0.01f) << c.x;
    EXPECT_NEAR(at.y, c.y + 2 * kUnitsPerMetre, 0.01f) << c.y;
  }
}

TEST_F(X3kPlaceTest, EscapeLeavesNothingPlaced) {
  StartPlacing();
  const int steps = UndoStepCount();
  // Escape gives the key that leaves every command: it puts back the
  // break key, which the next wait for input takes.
  s.Move(300, 300).Key(kKeyLeaveAll).Move(310, 310).Run();
  EXPECT_NE(s.Prompt(), ScriptedSession::Msg(30)) << "placing is left";
  EXPECT_NE(s.Command(), kCmdCustomMenu);
  EXPECT_TRUE(References().empty());
  EXPECT_EQ(UndoStepCount(), steps);
}

TEST_F(X3kPlaceTest, ADroppedObjectIsImportedWithoutTheFileDialog) {
  ChosenFile().clear();
  const std::filesystem::path file = dir_ / "stul.X3K";
  std::ofstream(file, std::ios::binary) << "X3K-TEST\nc 0 1 0\nf 3 0 0 0 1 0 0 0 1 0\n";
  DropSetFile(file.string());
  StartPlacing();
  EXPECT_TRUE(DropState().name.empty()) << "the drop is used up";
  EXPECT_EQ(int(menu_.Symbol().entCount), 1);
}

TEST_F(X3kPlaceTest, ACancelledFileChoiceEndsTheCommand) {
  ChosenFile().clear();
  s.Start(kCmdCustomMenu, &menu_);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(References().empty());
}

// The placement keys set the drawing's placement settings; a zero factor
// keeps the old one.
TEST_F(X3kPlaceTest, ThePlacementKeysSetTheFactorsAndSwitches) {
  StartPlacing();
  s.Key(kKeyF1).Line("2").Run();
  EXPECT_FLOAT_EQ(SymInsertSettings().scaleX, 2);
  s.Key(kKeyF1 + 1).Line("0").Run();
  EXPECT_FLOAT_EQ(SymInsertSettings().scaleY, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1620));
  s.Key(kKeyF1 + 6).Run();
  EXPECT_EQ(SymInsertSettings().explode, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8801));
  s.Key(kKeyF1 + 4).Run();
  EXPECT_EQ(SymInsertSettings().twoPoint, 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(30)) << "placing goes on";
}

}  // namespace
