// The title block of the sheet (Soubor > Razítko výkresu) as a user makes
// it: the dialog accepted, the lower right corner given, the block's lines
// and texts on the layer RAZITKO; saved and opened again, the command opens
// the same block, and a changed block replaces it in one undo step. Storno
// changes nothing, a text too long for a drawing text is cut with a message
// (the block keeps it whole), and a missing dialog library is named.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/building/identify/identcmds.h"
#include "commands/building/tests/wall_session.h"
#include "commands/edit2d/identify/clientmenus.h"
#include "kernel/base/cmdnumbers.h"
#include "shell/deffiles.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "kernel/database/undo.h"
#include "output/plotvalues.h"
#include "output/titleblockcmd.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kExit = 349;
const char kCzech[] = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// The title block object is a dialog of the library: widgets need the one
// application object of the process (made here unless there is one).
void App() {
  static int argc = 1;
  static char name[] = "commands_building_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  new QApplication(argc, argv);
}

// The text the next accepted dialog puts in as the extra text of layout 2;
// empty: the dialog is accepted as it stands.
std::string g_extra;
int g_dialogs = 0;

// The block of a handle with layout "erweitert, Typ 2" and g_extra as its
// extra text (the stored block's own form: header, date part, text part).
void LoadExtraText(void* handle) {
  const TTitleBlockLib* lib = TitleBlockLib();
  int32_t h = 0, w = 0, size = 0;
  lib->groesse(handle, &h, &w, &size);
  std::vector<uint8_t> block(static_cast<size_t>(size), 0);
  ASSERT_EQ(lib->speichere(handle, block.data(), size), 1);
  int32_t dateLength = 0;
  std::memcpy(&dateLength, block.data() + 42, 4);
  const std::string ansi = plat::Utf8ToAnsi(g_extra);
  std::vector<uint8_t> out(block.begin(), block.begin() + 54 + std::max(dateLength, 0));
  const int32_t type = 2, textLength = int32_t(ansi.size()) + 1;
  std::memcpy(out.data() + 10, &type, 4);
  std::memcpy(out.data() + 46, &textLength, 4);
  out.insert(out.end(), ansi.begin(), ansi.end());
  out.push_back(0);
  void* same = handle;
  ASSERT_EQ(lib->einlesen(&same, out.data(), int32_t(out.size())), 1);
}

int32_t AcceptDialog(void* handle) {
  ++g_dialogs;
  if (!g_extra.empty()) LoadExtraText(handle);
  return 1;
}
// A dialog that draws its preview, as the real one does, and is accepted.
QImage g_preview;
int32_t PreviewDialog(void* handle) {
  using Draw = int32_t (*)(void*, void*, int32_t, int32_t);
  const auto draw = reinterpret_cast<Draw>(
      plat::GetProcAddress(plat::LoadLibrary(plat::ProgramFolder() + "libdesigndlg.so"), "ZeichneSchriftfeld"));
  QImage image(360, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  bool drawn = false;
  {
    QPainter p(&image);
    p.scale(1.4, 1.4);
    drawn = draw && draw(handle, &p, 0, 0) == 1;
  }
  g_preview = drawn ? image : QImage();
  return 1;
}

int32_t CancelDialog(void* handle) {
  ++g_dialogs;
  g_extra = kCzech;
  LoadExtraText(handle);  // changed in the dialog, then Storno
  return 0;
}

class TitleBlockTest : public WallSession {
 protected:
  void SetUp() override {
    App();
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterTitleBlockCommand();
    SetTitleBlockLibrary(plat::ProgramFolder() + "libdesigndlg.so");
    ASSERT_NE(TitleBlockLib(), nullptr) << "libdesigndlg.so beside the tests";
    SetTitleBlockDialogProc(&AcceptDialog);
    g_extra.clear();
    g_dialogs = 0;
  }
  void TearDown() override {
    SetTitleBlockDialogProc(nullptr);
    SetTitleBlockLibrary("");
    WallSession::TearDown();
  }
  std::vector<TEntRec> Block() {
    TLglAddr layer;
    if (!LyrFind(ShortStr<8>("RAZITKO "), layer)) return {};
    return On(layer);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const TEntRec& e : Block())
      if (e.kind == VXEntTxt) out.push_back(Utf8(std::string(reinterpret_cast<const char*>(e.text.txt + 1), e.text.txt[0])));
    return out;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  // The command from its start to the placed block.
  void Place(float x, float y) {
    ScriptedSession s(-1000, -1000, 10);
    s.Start(kCmdTitleBlock);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(Utf8(s.Prompt()), "Razítko: pravý dolní roh razítka");
    // The scale the block takes, and where it is set.
    EXPECT_EQ(Utf8(s.Info()), "Razítko v měřítku tisku 1:1 (Soubor > Tisk, F4 Měřítko)");
    s.Click(x, y).Run();
    EXPECT_EQ(Utf8(s.Info()), "Razítko umístěno.");
  }
};

TEST_F(TitleBlockTest, PlacedChangedInOneUndoStepSavedAndReopened) {
  Place(20000, 0);
  const std::vector<TEntRec> placed = Block();
  int lines = 0;
  for (const TEntRec& e : placed) lines += e.kind == VXEntLin;
  EXPECT_GE(lines, 4) << "the frame at least";
  EXPECT_FALSE(Texts().empty());
  TTitleBlockStored stored;
  ASSERT_TRUE(TitleBlockFind(stored));
  EXPECT_FLOAT_EQ(stored.corner.x, 20000);
  EXPECT_FLOAT_EQ(stored.corner.y, 0);
  EXPECT_EQ(stored.members.size(), placed.size());
  // The block lies left of and above its corner.
  float before = 0;
  for (const TEntRec& e : placed)
    if (e.kind == VXEntLin) {
      EXPECT_LE(std::max(e.lin.pt1.x, e.lin.pt2.x), 20000.5f);
      EXPECT_GE(std::min(e.lin.pt1.y, e.lin.pt2.y), -0.5f);
      before = std::max({before, e.lin.pt1.y, e.lin.pt2.y});
    }

  // The command opens the block the drawing holds: no corner asked, the
  // changed block in its place, one undo step.
  g_extra = kCzech;
  g_dialogs = 0;
  const int steps = UndoStepCount();
  {
    ScriptedSession s(-1000, -1000, 10);
    s.Start(kCmdTitleBlock);
    s.Run();
    EXPECT_EQ(Utf8(s.Info()), "Razítko upraveno.");
  }
  EXPECT_EQ(g_dialogs, 1);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_TRUE(Has(Texts(), kCzech));
  TTitleBlockStored edited;
  ASSERT_TRUE(TitleBlockFind(edited));
  EXPECT_FLOAT_EQ(edited.corner.x, 20000);
  EXPECT_NE(edited.block, stored.block);
  // The larger layout reaches higher above the same corner.
  float top = 0;
  for (const TEntRec& e : Block())
    if (e.kind == VXEntLin) top = std::max({top, e.lin.pt1.y, e.lin.pt2.y});
  EXPECT_GT(top, before);
  // One undo step gives the block as it was, redo the changed one.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_FALSE(Has(Texts(), kCzech));
  EXPECT_EQ(Block().size(), placed.size());
  ASSERT_TRUE(RedoStep());
  EXPECT_TRUE(Has(Texts(), kCzech));

  // Saved and opened again: the changed block, and the command opens it.
  const size_t count = Block().size();
  ASSERT_EQ(DwgSave(), kDwgOk);
  UndoJournalsClose();
  CloseDrawingOnExit();
  ASSERT_EQ(Open("Edit"), kDwgOk);
  ASSERT_EQ(Block().size(), count);
  EXPECT_TRUE(Has(Texts(), kCzech));
  TTitleBlockStored reopened;
  ASSERT_TRUE(TitleBlockFind(reopened));
  EXPECT_EQ(reopened.block, edited.block);
  g_extra.clear();
  g_dialogs = 0;
  {
    ScriptedSession s(-1000, -1000, 10);
    s.Start(kCmdTitleBlock);
    s.Run();
    EXPECT_EQ(Utf8(s.Info()), "Razítko upraveno.");
  }
  EXPECT_EQ(g_dialogs, 1);
  EXPECT_TRUE(Has(Texts(), kCzech)) << "the reopened block keeps its extra text";
  EXPECT_EQ(Block().size(), count);
}

// Identify on any entity of the block opens its dialog: OK puts the changed
// block in its place in one undo step, Storno leaves it.
TEST_F(TitleBlockTest, IdentifyOnAnyOfItsEntitiesOpensTheBlock) {
  Place(20000, 0);
  const std::vector<TEntRec> placed = Block();
  RegisterClientMenus();
  RegisterIdentifyCommands();
  // A line of the block that is not the one holding its stored form.
  TTitleBlockStored stored;
  ASSERT_TRUE(TitleBlockFind(stored));
  const TEntRec* line = nullptr;
  for (const TEntRec& e : stored.members)
    if (e.kind == VXEntLin && &e != &stored.members.front()) line = &e;
  ASSERT_NE(line, nullptr);
  const float x = (line->lin.pt1.x + line->lin.pt2.x) / 2, y = (line->lin.pt1.y + line->lin.pt2.y) / 2;
  g_extra = kCzech;
  g_dialogs = 0;
  const int steps = UndoStepCount();
  {
    ScriptedSession id(-1000, -1000, 10);
    id.Start(kCmdIdentify);
    id.Run();
    id.Click(x, y).Run();
    EXPECT_EQ(Utf8(id.Info()), "Razítko upraveno.");
    EXPECT_EQ(g_dialogs, 1);
    EXPECT_EQ(UndoStepCount(), steps + 1);
    EXPECT_TRUE(Has(Texts(), kCzech));
    TTitleBlockStored edited;
    ASSERT_TRUE(TitleBlockFind(edited));
    EXPECT_FLOAT_EQ(edited.corner.x, 20000);
    EXPECT_NE(edited.block, stored.block);
    // Storno on a second pick leaves the changed block.
    SetTitleBlockDialogProc(&CancelDialog);
    const size_t count = Block().size();
    id.Click(x, y).Run();
    EXPECT_EQ(Utf8(id.Info()), "Razítko: úpravy zrušeny, výkres beze změny.");
    EXPECT_EQ(Block().size(), count);
    EXPECT_EQ(UndoStepCount(), steps + 1);
    id.Key(kExit).Run();
  }
  // One undo step gives the block as it was placed.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_FALSE(Has(Texts(), kCzech));
  EXPECT_EQ(Block().size(), placed.size());
}

// On the shipped scale list a new drawing (no plot scale set) takes its
// title block at 1:100: a millimetre of the sheet is 100 mm of the drawing.
TEST_F(TitleBlockTest, OnTheShippedScalesANewDrawingsBlockIsAtOneToAHundred) {
  ASSERT_TRUE(ScaleListLoad(Str255(plat::ProgramFolder() + "MERITKA.LST")));
  {
    ScriptedSession s(-1000, -1000, 10);
    s.Start(kCmdTitleBlock);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(Utf8(s.Info()), "Razítko v měřítku tisku 1:100 (Soubor > Tisk, F4 Měřítko)");
    s.Click(20000, 0).Run();
    EXPECT_EQ(Utf8(s.Info()), "Razítko umístěno.");
  }
  TTitleBlockStored stored;
  ASSERT_TRUE(TitleBlockFind(stored));
  EXPECT_NEAR(stored.unitsPerMm, 100 * 32 / 25.4f, 0.01f);
  // The scales as the other tests have them (no 1:100).
  SetScaleEntry(10, 0.06f / 12);
}

// Placed at 1:100, then the print scale set to 1:50 and the block updated:
// it names 1:50 and is half its size in the drawing, so the same on paper.
TEST_F(TitleBlockTest, AnUpdatedBlockTakesTheSheetsPrintScaleOfNow) {
  SetScaleEntry(10, 0.12f / 12);  // 1:100
  PlotValues().scaleIndex = 10;
  auto width = [this] {
    float lo = 1e30f, hi = -1e30f;
    for (const TEntRec& e : Block())
      if (e.kind == VXEntLin) lo = std::min({lo, e.lin.pt1.x, e.lin.pt2.x}), hi = std::max({hi, e.lin.pt1.x, e.lin.pt2.x});
    return hi - lo;
  };
  {
    ScriptedSession s(-1000, -1000, 10);
    s.Start(kCmdTitleBlock);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(Utf8(s.Info()), "Razítko v měřítku tisku 1:100 (Soubor > Tisk, F4 Měřítko)");
    s.Click(20000, 0).Run();
  }
  const float at100 = width();
  ASSERT_GT(at100, 0);
  EXPECT_TRUE(Has(Texts(), "1:100"));
  SetScaleEntry(10, 0.24f / 12);  // 1:50
  {
    ScriptedSession s(-1000, -1000, 10);
    s.Start(kCmdTitleBlock);
    s.Run();
  }
  TTitleBlockStored stored;
  ASSERT_TRUE(TitleBlockFind(stored));
  EXPECT_NEAR(stored.unitsPerMm, 50 * 32 / 25.4f, 0.01f);
  EXPECT_NEAR(width(), at100 / 2, at100 * 0.01f);
  EXPECT_TRUE(Has(Texts(), "1:50"));
  PlotValues().scaleIndex = 0;
  SetScaleEntry(10, 0.06f / 12);
}

// The block belongs to the sheet: placed while the upper storey is shown,
// it stays shown when the ground floor is chosen (as every zone choice
// shows its zone: ZoneLyrsShowOnlyCurrent), and the upper storey's walls go.
// A block layer that is off (as a storey's choice left it in a drawing
// made before) comes on when the block is placed into it again.
TEST_F(TitleBlockTest, ABlockPlacedOnTheUpperStoreyShowsWithTheGroundFloor) {
  TLyrRec upper;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("B"), ShortStr<3>("CON"), true, upper));
  DwgSetCurLayer(upper.own);
  ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(false));
  Place(20000, 0);
  TLglAddr block;
  ASSERT_TRUE(LyrFind(ShortStr<8>("RAZITKO "), block));
  TLyrRec b;
  ASSERT_TRUE(GetLyr(block, b));
  EXPECT_TRUE(LyrIsSheet(b));
  EXPECT_TRUE(LyrIsOn(block));
  DwgSetCurLayer(con);
  ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(true));
  EXPECT_TRUE(LyrIsOn(block));
  EXPECT_FALSE(LyrIsOn(upper.own));
  EXPECT_TRUE(LyrIsOn(con));
  EXPECT_FALSE(Block().empty());

  ASSERT_TRUE(LyrSetOn(block, false, false));
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdTitleBlock);
  s.Run();  // the stored block updated in its place
  EXPECT_EQ(Utf8(s.Info()), "Razítko upraveno.");
  EXPECT_TRUE(LyrIsOn(block));
}

TEST_F(TitleBlockTest, StornoChangesNothing) {
  Place(20000, 0);
  const size_t count = Block().size();
  const int steps = UndoStepCount();
  SetTitleBlockDialogProc(&CancelDialog);
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdTitleBlock);
  s.Run();
  EXPECT_EQ(Utf8(s.Info()), "Razítko: úpravy zrušeny, výkres beze změny.");
  EXPECT_EQ(Block().size(), count);
  EXPECT_EQ(UndoStepCount(), steps);
  EXPECT_FALSE(Has(Texts(), kCzech));
}

TEST_F(TitleBlockTest, TheExitKeyAtTheCornerPlacesNothing) {
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdTitleBlock);
  ASSERT_TRUE(s.Run());
  s.Key(kExit).Run();
  EXPECT_TRUE(Block().empty());
  EXPECT_EQ(UndoStepCount(), 0);
}

TEST_F(TitleBlockTest, ATextTooLongForTheDrawingIsCutAndSaid) {
  std::string longText;
  while (longText.size() < 400) longText += "Dlouhý text razítka ";
  g_extra = longText;
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdTitleBlock);
  ASSERT_TRUE(s.Run());
  s.Click(20000, 0).Run();
  EXPECT_EQ(Utf8(s.Info()), "Text razítka nad 255 znaků je ve výkresu zkrácen, razítko jej drží celý");
  TTitleBlockStored stored;
  ASSERT_TRUE(TitleBlockFind(stored));
  EXPECT_GT(stored.block.size(), 400u) << "the block keeps the whole text";
  bool cut = false;
  for (const TEntRec& e : Block()) cut = cut || (e.kind == VXEntTxt && e.text.txt[0] == 255);
  EXPECT_TRUE(cut);
}

// The drawing's name (a file name, ANSI) and the floor (the zone, a layer's
// OEM text, or the word the command puts for a layer without a zone) reach
// the block with their letters: each text is converted from the code page
// it is in, once. The preview draws the same texts; with AD_SHOT_DIR set
// it is kept there as a picture to look at.
TEST_F(TitleBlockTest, TheDrawingsNameAndFloorKeepTheirLetters) {
  const std::string name = "Žluťoučký kůň";  // what the small layout holds uncut
  StrFromView(Dwg()->name, 255, plat::Utf8ToAnsi(name));
  TLyrRec l;
  ASSERT_TRUE(GetLyr(CurLayer(), l));
  ASSERT_TRUE(LyrSetZone(l, ShortStr<8>(plat::Utf8ToOem("Přízemí")).b, ShortStr<3>("CON").b, ShortStr<8>("").b));
  Place(20000, 0);
  EXPECT_TRUE(Has(Texts(), name + ".vx6")) << ::testing::PrintToString(Texts());
  EXPECT_TRUE(Has(Texts(), "Přízemí")) << ::testing::PrintToString(Texts());

  // Without a zone the floor is the word "Podlaží".
  ASSERT_TRUE(GetLyr(CurLayer(), l));
  ASSERT_TRUE(LyrSetZone(l, ShortStr<8>("").b, ShortStr<3>("").b, ShortStr<8>("").b));
  {
    ScriptedSession s(-1000, -1000, 10);
    s.Start(kCmdTitleBlock);
    s.Run();
  }
  EXPECT_TRUE(Has(Texts(), "Podlaží")) << ::testing::PrintToString(Texts());
  EXPECT_TRUE(Has(Texts(), name + ".vx6"));

  // The dialog's preview: the library draws the handle the command filled.
  SetTitleBlockDialogProc(&PreviewDialog);
  {
    ScriptedSession s(-1000, -1000, 10);
    s.Start(kCmdTitleBlock);
    s.Run();
  }
  ASSERT_FALSE(g_preview.isNull());
  if (const char* dir = std::getenv("AD_SHOT_DIR"))
    g_preview.save(QString::fromStdString(std::string(dir) + "/titleblock-preview.png"));
}

TEST_F(TitleBlockTest, AMissingDialogLibraryIsNamed) {
  SetTitleBlockLibrary("/nonexistent/libdesigndlg.so");
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdTitleBlock);
  s.Run();
  EXPECT_EQ(Utf8(s.Info()), "Razítko nelze otevřít: chybí knihovna dialogů libdesigndlg.so.");
  EXPECT_TRUE(Block().empty());
}

}  // namespace
