// The line-type file loader on small files and on the shipped file, and the
// line-type commands in sessions through the input gate: choosing a line
// type, the own-spacing switch, the weight, the colour and another file.
#include "app/ui/linetypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/defstore.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/entscan.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/undo.h"

namespace {

// ---- Stand-ins for the choice sub-commands of other command groups ----------------
// 509: one key; slots up to the first page's count choose a line type, others
// go back to the caller.
struct TPickState {
  int32_t step;
  TKeyArgRec key;
};
int16_t PickDouble(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TPickState));
  auto& s = StateOf<TPickState>(state);
  auto& a = *static_cast<TPickKeysArgRec*>(arg);
  int16_t r = 0;
  if (mode == kModeEnter) {
    CallGetKey(s.key, r);
    return r;
  }
  if (mode != kModeStep) return kResultDone;
  const int16_t n = FnKeyIndex(s.key.key);
  const int16_t start = *static_cast<int16_t*>(a.pageStart);
  if (n >= 1 && n <= a.firstPageCount) {
    a.resultKind = 0;
    *static_cast<int16_t*>(a.choice) = int16_t(start + n);
  } else {
    a.resultKind = 2;
    *static_cast<int16_t*>(a.choice) = n;
  }
  return kResultDone;
}
// 508: F1..F10 give colours 1..10.
int16_t ColourDouble(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TPickState));
  auto& s = StateOf<TPickState>(state);
  auto& a = *static_cast<TColorArgRec*>(arg);
  int16_t r = 0;
  if (mode == kModeEnter) {
    CallGetKey(s.key, r);
    return r;
  }
  const int16_t n = FnKeyIndex(s.key.key);
  if (mode == kModeStep && n >= 1 && n <= 10) *a.colour = n;
  return kResultDone;
}
// 505: answers the name and folder set by the test, or cancels.
std::string g_chosenName, g_chosenFolder;
int16_t SelectDouble(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(4);
  auto& a = *static_cast<TSelectFileExArgRec*>(arg);
  if (mode == kModeEnter && !g_chosenName.empty()) {
    *static_cast<Str255*>(a.name) = g_chosenName;
    *static_cast<Str255*>(a.folder) = g_chosenFolder;
    a.status = 0;
    a.endKey = 13;
  }
  return kResultDone;
}

class LineTypesTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("linetypes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    SetConfigPath(kLineTypePathEntry, folder_.string());
    ASSERT_TRUE(DefStoreCreate(Str255((folder_ / "defs.tmp").string())));
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (folder_ / "UNDO.JNL").string(), (folder_ / "REDO.JNL").string()));
    RegisterLineTypeCommands();
    const TCmdEntry doubles[] = {{505, SelectDouble}, {508, ColourDouble}, {509, PickDouble}};
    RegisterCommands(doubles, 3);
    g_chosenName.clear();
    KernelGlobals->LineTypeCount = 0;
  }
  void TearDown() override {
    UndoJournalsClose();
    DefStoreClose();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    SessionFixture::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static TLineTypeDef& Def(int16_t n) {
    TLineTypeDef* d = nullptr;
    EXPECT_TRUE(LineTypeGet(n, d, false));
    return *d;
  }
  static std::string Name(int16_t n) { return std::string(reinterpret_cast<const char*>(Def(n).Name), 8); }
  std::filesystem::path folder_;
};

TEST_F(LineTypesTest, TheLoaderReadsHeadersSpacingAndSegments) {
  const std::string file = Write("A.LIN",
                                 ">DASH    ,fitted\r\n2.5 rest\r\n90 50\r\n0 -50\r\nx 30\r\n"
                                 "*DOT\r\n1\r\n0 5\r\n\r\n*AFTER\r\n1\r\n0 5\r\n");
  EXPECT_EQ(LineTypeFileLoad(file), 2);  // the empty line ends the file
  EXPECT_EQ(KernelGlobals->LineTypeCount, 2);
  const TLineTypeDef& d = Def(5);
  EXPECT_EQ(Name(5), "DASH    ");
  EXPECT_FLOAT_EQ(d.Spacing.get(), 2.5f);
  EXPECT_EQ(d.Fit.get(), 1);
  ASSERT_EQ(d.Count.get(), 3);
  EXPECT_NEAR(d.X[0].get(), 0, 1e-6);  // 90 degrees, half a repeat sideways
  EXPECT_NEAR(d.Y[0].get(), 0.5, 1e-6);
  EXPECT_NEAR(d.X[1].get(), 100.5, 1e-6);  // a gap of half a repeat
  EXPECT_NEAR(d.Y[1].get(), 0, 1e-6);
  EXPECT_NEAR(d.X[2].get(), 0.3 * std::cos(3.14159265358979 / 180), 1e-6);  // "x" is not a number: 1 degree
  EXPECT_EQ(Name(6), "DOT     ");
  EXPECT_EQ(Def(6).Fit.get(), 0);
}

TEST_F(LineTypesTest, BadAndLargeFilesAreBounded) {
  // A first line that is no header loads nothing.
  EXPECT_EQ(LineTypeFileLoad(Write("B.LIN", "DASH\r\n1\r\n0 5\r\n")), 0);
  // More than 20 segments: the rest are skipped.
  std::string many = "*MANY\r\n1\r\n";
  for (int i = 0; i < 25; ++i) many += "0 4\r\n";
  EXPECT_EQ(LineTypeFileLoad(Write("C.LIN", many)), 1);
  EXPECT_EQ(Def(5).Count.get(), 20);
  // More than 200 types: 200 are kept and message 529 is shown.
  std::string types;
  for (int i = 0; i < 205; ++i) types += "*T" + std::to_string(i) + "\r\n1\r\n0 50\r\n0 -50\r\n";
  ScriptedSession s;
  EXPECT_EQ(LineTypeFileLoad(Write("D.LIN", types)), 200);
  ASSERT_FALSE(s.InfoLog().empty());
  EXPECT_EQ(s.InfoLog().back(), ScriptedSession::Msg(529));
  EXPECT_EQ(Name(204), "T199    ");
}

TEST_F(LineTypesTest, AMissingFileFallsBackToTheDefaultFile) {
  Write("VELMAR.LIN", "*DEFAULT\r\n1\r\n0 50\r\n");
  EXPECT_EQ(LineTypeFileLoad((folder_ / "NONE.LIN").string()), 1);
  EXPECT_EQ(Name(5), "DEFAULT ");
  std::filesystem::remove(folder_ / "VELMAR.LIN");
  EXPECT_EQ(LineTypeFileLoad((folder_ / "NONE.LIN").string()), 0);
  EXPECT_EQ(KernelGlobals->LineTypeCount, 0);  // no user line types are left
}

TEST_F(LineTypesTest, TheShippedFileHoldsWholeRepeats) {
  // The program's own file, copied beside the test binaries.
  ASSERT_GT(LineTypeFileLoad(std::filesystem::absolute("VELMAR.LIN").string()), 4);
  for (int16_t n = 5; n <= 4 + KernelGlobals->LineTypeCount; ++n) {
    const TLineTypeDef& d = Def(n);
    double along = 0, side = 0;
    for (int i = 0; i < d.Count.get(); ++i) {
      double x = d.X[i].get();
      along += x > 50 ? x - 100 : x;
      side += d.Y[i].get();
    }
    EXPECT_NEAR(along, 1.0, 1e-3) << Name(n);
    EXPECT_NEAR(side, 0.0, 1e-3) << Name(n);
    EXPECT_GT(d.Spacing.get(), 0) << Name(n);
  }
}

TEST_F(LineTypesTest, TheMenuSetsThePen) {
  Write("A.LIN", "*DASH\r\n2.5\r\n0 50\r\n0 -50\r\n*DOT\r\n0.5\r\n0 5\r\n0 -95\r\n");
  LineTypeFileLoad((folder_ / "A.LIN").string());
  TOpenDrawing& d = *Dwg();
  d.pen.linetype = 1;
  d.pen.width = 1;
  d.LineTypeOwnSpacing = 0;
  ScriptedSession s;
  s.Start(kCmdLineTypeMenu);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3278, 8));
  EXPECT_EQ(s.KeyLabel(14), ScriptedSession::Msg(3946, 8));
  EXPECT_EQ(s.KeyLabel(16), ScriptedSession::Msg(3343, 8));
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3480, 8));

  // F5: the first user line type.
  s.Key(kKeyF1 + 4).Run();
  EXPECT_EQ(d.pen.linetype, 5);
  EXPECT_NE(s.Info().find("DASH"), std::string::npos) << s.Info();

  // Shift+F5: own spacing on gives the pen the line type's spacing.
  s.Key(kKeyShiftF1 + 4).Run();
  EXPECT_EQ(d.LineTypeOwnSpacing, 1);
  EXPECT_EQ(s.InfoLog().back(), ScriptedSession::Msg(1205));
  EXPECT_FLOAT_EQ(d.pen.spacing, 2.5f * 384);
  s.Key(kKeyShiftF1 + 4).Run();
  EXPECT_EQ(d.LineTypeOwnSpacing, 0);
  EXPECT_EQ(s.InfoLog().back(), ScriptedSession::Msg(1206));

  // Shift+F6: a weight of 0 is refused, then 3 is taken.
  s.Key(kKeyShiftF1 + 5).Key(kKeyShiftF1 + 8).Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.InfoLog().back(), ScriptedSession::Msg(1850));
  EXPECT_EQ(d.pen.width, 1);
  s.Key(kKeyF1 + 2).Key(kKeyShiftF10).Run();
  EXPECT_EQ(d.pen.width, 3);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3278, 8));  // back in the menu

  // Shift+F8: the spacing from the length keys (Shift+F9 zero, Shift+F10
  // keeps it); the own-spacing switch goes off.
  d.LineTypeOwnSpacing = 1;
  s.Key(kKeyShiftF1 + 7).Key(kKeyShiftF1 + 8).Key(kKeyShiftF10).Run();
  EXPECT_FLOAT_EQ(d.pen.spacing, 0.0f);
  EXPECT_EQ(d.LineTypeOwnSpacing, 0);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3278, 8));

  // Shift+F10 ends the menu.
  s.Key(kKeyShiftF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(LineTypesTest, ALineDrawnAfterTheMenuTakesTheChosenType) {
  Write("A.LIN", "*DASH\r\n2.5\r\n0 50\r\n0 -50\r\n");
  LineTypeFileLoad((folder_ / "A.LIN").string());
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kKeyShiftF1 + 6).Run();  // Shift+F7 of the main menu: the line types
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3278, 8));  // the line-type menu
  s.Key(kKeyF1 + 4).Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));  // back in the main menu
  s.Click(128, 128).Click(512, 128).Key(kKeyShiftF10).Run();
  TEntScan scan{};
  ScanInit(scan);
  TEntRec e{};
  int lines = 0;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    ASSERT_TRUE(EntGet(e, a));
    if (e.kind != 1) continue;
    ++lines;
    EXPECT_EQ(e.linetype, 5);
  }
  EXPECT_EQ(lines, 1);
}

TEST_F(LineTypesTest, TheColourGoesToThePenAndTheLayerInOneUndoStep) {
  TOpenDrawing& d = *Dwg();
  d.pen.color = 1;
  TLyrRec before;
  ASSERT_TRUE(GetCurrentLyr(before));
  ScriptedSession s;
  s.Start(kCmdLineTypeMenu);
  s.Key(kKeyShiftF1 + 6).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(617) + " " + ScriptedSession::Trim(std::string(before.name, 8)) + ".");
  s.Key(kKeyF1 + 3).Run();
  EXPECT_EQ(d.pen.color, 4);
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_EQ(l.color, 4);
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_EQ(l.color, before.color);
}

TEST_F(LineTypesTest, AnotherFileIsChosenAndKeptWithTheDrawing) {
  Write("OTHER.LIN", "*WAVE\r\n1\r\n0 50\r\n0 -50\r\n*TWO\r\n1\r\n0 5\r\n");
  TOpenDrawing& d = *Dwg();
  d.pen.linetype = 3;
  g_chosenName = "OTHER";
  g_chosenFolder = folder_.string() + "/";
  ScriptedSession s;
  s.Start(kCmdLineTypeMenu);
  s.Key(kKeyShiftF1 + 3).Run();  // Shift+F4: another file
  EXPECT_EQ(KernelGlobals->LineTypeCount, 2);
  EXPECT_EQ(Name(5), "WAVE    ");
  EXPECT_EQ(d.LineTypeFile.str(), "OTHER");
  EXPECT_EQ(d.pen.linetype, 1);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3278, 8));

  // The name is stored with the drawing.
  DwgKeptPut(d);
  d.LineTypeFile = "";
  DwgKeptGet(d);
  EXPECT_EQ(d.LineTypeFile.str(), "OTHER");
}

TEST_F(LineTypesTest, TheFileCommandLoadsANamedFileOrLetsTheUserChoose) {
  Write("NAMED.LIN", "*ONE\r\n1\r\n0 50\r\n");
  TFileNameArgRec rec{};
  rec.name = "NAMED";
  {
    ScriptedSession s;
    s.Start(kCmdLineTypeFile, &rec);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(Name(5), "ONE     ");
  }
  // Without a name the selection opens; cancelling it loads nothing.
  KernelGlobals->LineTypeCount = 0;
  rec.name = "";
  ScriptedSession s;
  s.Start(kCmdLineTypeFile, &rec);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(KernelGlobals->LineTypeCount, 0);
}

}  // namespace
