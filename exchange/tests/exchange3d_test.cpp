// The 3D exchange menus through the input gate: the export menu (570)
// writes the model under a Czech file name, the import menu (571) reads it
// back as a template in set 15, places copies of it at clicked points and
// deletes the template on Shift+F10; undo takes each step back.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "shell/dwgload.h"
#include "shell/kernelcmds.h"
#include "shell/libstubs.h"
#include "kernel/base/strings.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/edit2d/select/choicecmds.h"
#include "commands/model3d/exchange3d.h"
#include "exchange/dxfexport.h"
#include "exchange/tests/import_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/selsets.h"
#include "macro/select/fileselect.h"
#include "platform/text/codepage.h"
#include "testing/scripted.h"
#include "commands/exchange/exportcmds.h"
#include "commands/exchange/importcmds.h"

namespace {

// The scratch drawing snaps points to its 20 cm grid: clicks lie on it.
constexpr float kGrid = 200 / 0.79375f;

const char* const kSentence = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// The file dialog's answers, in turn (an empty one: cancelled).
std::vector<std::string> g_answers;
std::vector<TFileDialogRequest> g_asked;
bool AnswerDialog(TFileDialogRequest& r, std::string& chosen) {
  g_asked.push_back(r);
  if (g_answers.empty()) return false;
  chosen = g_answers.front();
  g_answers.erase(g_answers.begin());
  return !chosen.empty();
}

class Exchange3D : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    RegisterKernelCommands();
    RegisterInputCommands();
    RegisterFileSelectCommands();
    RegisterExchangeCommands();
    RegisterExportCommands();
    RegisterExchange3DCommands();
    RegisterCommand(530, CmdAskYesNoFlag);
    SetImportAssignPort(nullptr);
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));  // the program's own texts
    DxfRegSet("DXFIN_UNIT", "25.4");  // the export writes inches
    DialogHooks().runFileDialog = &AnswerDialog;
    g_answers.clear();
    g_asked.clear();
    file_ = plat::Utf8ToAnsi((dir_ / (std::string(kSentence) + ".dxf")).string());
  }
  void TearDown() override {
    DialogHooks().runFileDialog = nullptr;
    ImportTest::TearDown();
  }
  // A square face of side a at (x, y), height z.
  void Face(float x, float y, float z, float a) {
    TEntRec e{};
    EntInit(e, 14);
    e.ply.npnts = 4;
    const TVec3 p[4] = {{x, y, z}, {x + a, y, z}, {x + a, y + a, z}, {x, y + a, z}};
    for (int i = 0; i < 4; ++i) e.ply.poly[i] = p[i];
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  }
  static std::vector<TVec3> Corners(const TEntRec& e) {
    std::vector<TVec3> p;
    for (int i = 0; i < e.ply.npnts; ++i) p.push_back(e.ply.poly[i]);
    return p;
  }
  std::string file_;
};

void ExpectNear(const TVec3& a, const TVec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 0.01) << what;
  EXPECT_NEAR(a.y, b.y, 0.01) << what;
  EXPECT_NEAR(a.z, b.z, 0.01) << what;
}

TEST(ExchangeUnits, TheStoredUnitAsTheMenusStartWithIt) {
  const struct {
    int16_t flags, unit;
  } cases[] = {{0x10, 4}, {0x08, 3}, {0x04, 2}, {0x02, 4}, {0, 4}, {0x18, 4}, {0x0C, 3}};
  for (const auto& c : cases) EXPECT_EQ(ExchangeStartUnit(c.flags), c.unit) << c.flags;
}

TEST_F(Exchange3D, ExportMenuSetsItsOptionsAndAsksBeforeOverwriting) {
  Face(0, 0, 0, 100);
  Dwg()->ExchangeFlags = 0x02 | 0x20;  // unit 1 stored, the placing option on
  ScriptedSession s;
  s.Start(kCmd3DExportMenu);
  ASSERT_TRUE(s.Run());
  // Unit 1 shows as unit 4 when the menu starts; the import's bit stays.
  EXPECT_EQ(Dwg()->ExchangeFlags, 0x10 | 0x20);
  // F10 picks unit 1, F2 skips the lengths, Shift+F8 the file.
  g_answers = {file_};
  EXPECT_FALSE(s.Key(kKeyF10).Key(kKeyF1 + 1).Key(kKeyShiftF1 + 7).Run()) << "the export did not end";
  EXPECT_EQ(Dwg()->ExchangeFlags, 0x02 | 0x20 | 0x40);
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].kind, TFileDialogRequest::kSave);
  EXPECT_EQ(g_asked[0].defaultExtension, "dxf");
  // Written under the Czech name, letter for letter (UTF-8 on disk).
  const std::filesystem::path onDisk = dir_ / (std::string(kSentence) + ".dxf");
  ASSERT_TRUE(std::filesystem::exists(onDisk)) << "the export wrote no file";
  EXPECT_GT(std::filesystem::file_size(onDisk), 100u);

  // Again: the file exists, "no" opens the selection again, its cancel
  // goes back to the menu, Shift+F10 ends it.
  s.Start(kCmd3DExportMenu);
  g_answers = {file_, ""};
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_NE(s.Prompt().find(plat::CharToOem(file_)), std::string::npos) << s.Prompt();
  s.Key('N').Run();
  EXPECT_EQ(g_asked.size(), 3u);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3628, 8));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

// The export as the menu hands it on: the lengths and the file name.
float g_lengths[3];
std::string g_exported;
int16_t RecordExport(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(2);
  if (mode != kModeEnter || !arg) return kResultDone;
  const auto& r = *static_cast<const TThreeValuesTextArgRec*>(arg);
  std::memcpy(&g_lengths[0], &r.a, 4);
  std::memcpy(&g_lengths[1], &r.b, 4);
  std::memcpy(&g_lengths[2], &r.c, 4);
  g_exported = StrStd(r.text);
  return kResultDone;
}

TEST_F(Exchange3D, TheThreeLengthsGoToTheExportThirdFirstSecond) {
  RegisterCommand(572, RecordExport);
  struct Case {
    bool skip;
    float want[3];
  } cases[] = {{true, {384, 384, 384}}, {false, {30, 10, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    Dwg()->ExchangeFlags = c.skip ? 0x40 : 0;
    g_answers = {file_};
    g_exported.clear();
    ScriptedSession s;
    s.Start(kCmd3DExportMenu);
    s.Key(kKeyShiftF1 + 7);
    if (!c.skip) s.Text("10").Key(13).Text("20").Key(13).Text("30").Key(13);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(g_exported, file_);
    // Typed lengths are in the drawing's unit; the ratios tell the order.
    const float unit = c.skip ? 1 : g_lengths[1] / 10;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(g_lengths[i] / unit, c.want[i], 1e-3) << i;
  }
}

TEST_F(Exchange3D, ImportedModelIsPlacedAsCopiesOfItsTemplate) {
  Face(0, 0, 0, 100);
  const TEntRec original = All().front();
  g_answers = {file_};
  ScriptedSession s;
  Dwg()->ExchangeFlags = 0x40;
  s.Start(kCmd3DExportMenu);
  s.Key(kKeyF1 + 6).Key(kKeyShiftF1 + 7).Run();  // metres: the drawing's unit
  ASSERT_TRUE(std::filesystem::exists(dir_ / (std::string(kSentence) + ".dxf")));
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO2.JNL").string(), (dir_ / "REDO2.JNL").string()));
  const int16_t savedSet = Dwg()->defaultSelSet;

  // F4 places the import; Shift+F8 the file: the template is in set 15.
  g_answers = {file_};
  s.Start(kCmd3DImportMenu);
  s.Key(kKeyF1 + 3).Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(Dwg()->ExchangeFlags & 0xA0, 0x20);
  ASSERT_EQ(SelSetCount(kTemplateSet), 1);
  EXPECT_EQ(Dwg()->defaultSelSet, kTemplateSet);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2912));
  std::vector<TEntRec> all = All();
  ASSERT_EQ(all.size(), 2u);
  const TEntRec imported = all.back();
  EXPECT_EQ(imported.kind, original.kind);
  ASSERT_EQ(imported.ply.npnts, original.ply.npnts);
  for (int i = 0; i < original.ply.npnts; ++i) ExpectNear(imported.ply.poly[i], original.ply.poly[i], "imported");

  // A click at (2g, g) places a copy whose centre lies there; height 0.
  s.Click(2 * kGrid, kGrid).Run();
  all = All();
  ASSERT_EQ(all.size(), 3u);
  const std::vector<TVec3> placed = Corners(all.back());
  ASSERT_EQ(placed.size(), 4u);
  ExpectNear(placed[0], TVec3{2 * kGrid - 50, kGrid - 50, 0}, "corner 1");
  ExpectNear(placed[2], TVec3{2 * kGrid + 50, kGrid + 50, 0}, "corner 3");
  EXPECT_EQ(SelSetCount(kTemplateSet), 1) << "a copy joined the template";

  // F9 twice doubles the scales; the next copy is twice as large.
  s.Key(kKeyF1 + 8).Key(kKeyF1 + 8).Run();
  EXPECT_NEAR(Dwg()->PlaceScaleX, 2, 1e-4);
  EXPECT_NEAR(Dwg()->PlaceScaleZ, 2, 1e-4);
  s.Click(0, 2 * kGrid).Run();
  all = All();
  ASSERT_EQ(all.size(), 4u);
  const std::vector<TVec3> big = Corners(all.back());
  ExpectNear(big[0], TVec3{-100, 2 * kGrid - 100, 0}, "large corner 1");
  ExpectNear(big[2], TVec3{100, 2 * kGrid + 100, 0}, "large corner 3");
  // The template itself never moved.
  ExpectNear(All()[1].ply.poly[0], original.ply.poly[0], "template");

  // Shift+F10 deletes the template (not the copies) and opens the file
  // selection again; its cancel shows the menu, Shift+F10 ends the command
  // and the set for new entities is what it was.
  g_answers = {""};
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(SelSetCount(kTemplateSet), 0);
  EXPECT_EQ(All().size(), 3u);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1496));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(Dwg()->defaultSelSet, savedSet);

  // Undo: the template back, then each copy gone, then the import.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(All().size(), 4u);
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(All().size(), 2u);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(All().size(), 1u);
}

TEST_F(Exchange3D, WithTheAngleByASecondPointEachPlacingTakesTwoPoints) {
  Face(0, 0, 0, 100);
  g_answers = {file_, file_};
  ScriptedSession s;
  Dwg()->ExchangeFlags = 0x40;
  Dwg()->PlaceFreeAngle = 1;
  s.Start(kCmd3DExportMenu);
  s.Key(kKeyShiftF1 + 7).Run();
  s.Start(kCmd3DImportMenu);
  s.Key(kKeyF1 + 3).Key(kKeyShiftF1 + 7).Run();
  ASSERT_EQ(All().size(), 2u);
  // The first point, then Shift+F6: no placing.
  s.Click(kGrid, kGrid).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2913));
  s.Key(kKeyShiftF1 + 5).Run();
  EXPECT_EQ(All().size(), 2u);
  // Two points: a copy turned a quarter round about its centre.
  s.Click(kGrid, kGrid).Click(kGrid, 2 * kGrid).Run();
  const std::vector<TEntRec> all = All();
  ASSERT_EQ(all.size(), 3u);
  const std::vector<TVec3> p = Corners(all.back());
  ExpectNear(p[0], TVec3{kGrid + 50, kGrid - 50, 0}, "turned corner 1");
  ExpectNear(p[1], TVec3{kGrid + 50, kGrid + 50, 0}, "turned corner 2");
  EXPECT_EQ(SelSetCount(kTemplateSet), 1);
}

}  // namespace
