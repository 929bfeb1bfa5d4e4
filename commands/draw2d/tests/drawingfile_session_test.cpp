// The life of a drawing through the input gate: the load command creates a
// drawing, the root command's idle drawing draws a line, the file menu
// saves and closes it, and the load command opens it again with the line.
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/database/dwgstate.h"

#include <fstream>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/dwgload.h"
#include "shell/dwgpassword.h"
#include "shell/dwgstart.h"
#include "shell/kernelcmds.h"
#include "shell/startup.h"
#include "commands/draw2d/input/inputcmds.h"
#include "kernel/base/paths.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/save.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "testing/scripted.h"

namespace {

// The yes/no questions 530 and 531 as a user answers them on the keys: F5
// yes, F6 no, F1 the third answer of 531.
struct TAnswerState {
  int16_t step;
  TKeyArgRec key;
};
template <bool Three>
int16_t AnswerOnKeys(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TAnswerState));
  auto& s = StateOf<TAnswerState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.step = 1;
    CallGetKey(s.key, result);
    return result;
  }
  if (mode == kModeLeave) return 0;
  int answer = s.key.key == kKeyF1 + 4 ? 1 : s.key.key == kKeyF1 + 5 ? 0 : (Three && s.key.key == kKeyF1) ? 2 : -1;
  if (answer < 0) {
    CallGetKey(s.key, result);
    return result;
  }
  if (Three) static_cast<TYesNoArgRec*>(arg)->answer = int16_t(answer);
  else static_cast<TYesNoFlagArgRec*>(arg)->answer = uint8_t(answer);
  return 0;
}

int Boxes = 0;
int Answer = plat::IDNO;
std::vector<std::string> BoxTexts;
int NoBox(const std::string& text, const std::string&, unsigned) {
  ++Boxes;
  BoxTexts.push_back(text);
  return Answer;
}

class DrawingFileSession : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
    RegisterKernelCommands();
    RegisterInputCommands();
    RegisterDrawingFileCommands();
    RegisterCommand(530, AnswerOnKeys<false>);
    RegisterCommand(531, AnswerOnKeys<true>);
    old_ = plat::SetMessageBoxHandler(NoBox);
    Boxes = 0;
    Answer = plat::IDNO;
    BoxTexts.clear();
    MainFileState() = TMainFileState{};
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(old_);
    DrawingDbTest::TearDown();
  }
  void Request(const std::string& file) {
    MainFileState().startRequest = 2;
    MainFileState().requestedFile = file;
  }
  // The load command as the program starts it, before a drawing is open.
  static void StartLoad(ScriptedSession& s) {
    s.Start(kCmdDrawingLoad);
    CmdLoop().drawingOpen = false;
  }
  // From the drawing menu: the file menu (Shift+F6), F2 saves, F1 closes and
  // F5 agrees; the load then opens `file` again.
  void SaveCloseAndReopen(ScriptedSession& s, const std::string& file) {
    s.kernelClose = true;
    Request(file);
    s.Key(kKeyShiftF10).Key(kKeyShiftF1 + 5).Key(kKeyF1 + 1).Key(kKeyF1).Key(kKeyF1 + 4).Run();
  }
  static std::vector<std::pair<TVec3, TVec3>> Lines() { return CurrentLayerLines(); }
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(DrawingFileSession, ADrawingIsCreatedDrawnSavedClosedAndOpenedAgain) {
  const std::string file = (dir_ / "plan.VX6").string();
  KernelGlobals->StationName = "ST1";
  Request(file);
  ScriptedSession s;
  StartLoad(s);
  ASSERT_TRUE(s.Run());
  // The new drawing is open and the root command waits in its menu.
  ASSERT_TRUE(CmdLoop().drawingOpen);
  ASSERT_NE(Dwg(), nullptr);
  EXPECT_EQ(Dwg()->name.str(), "plan");
  EXPECT_EQ(KernelGlobals->RootIdle, 1);
  EXPECT_EQ(KernelGlobals->LastDrawingName.str(), "plan");
  // The recent list names the file as it is on disk.
  EXPECT_EQ(MainFileState().recent.at(0), (dir_ / "plan.vx6").string());
  TDwgProject project{};
  ASSERT_TRUE(DwgProjectGet(project));
  // The new drawing was announced with its file's name.
  bool announced = false;
  for (const std::string& i : s.InfoLog())
    announced = announced || (i.rfind(ScriptedSession::Msg(282), 0) == 0 && i.find("plan.vx6") != std::string::npos);
  EXPECT_TRUE(announced);
  EXPECT_EQ(project.employee.str(), "ST1");  // the station that made it

  s.Click(128, 128).Click(384, 128).Key(kKeyShiftF10).Run();
  const auto drawn = Lines();
  ASSERT_EQ(drawn.size(), 1u);

  // Page 2, Shift+F6 the file menu, F2 saves, F1 closes and F5 agrees.
  SaveCloseAndReopen(s, file);
  // Open again, the file carries its locked name.
  EXPECT_TRUE(plat::FileExists((dir_ / "plan.vxl").string()));
  // Closed and opened again through the load command, with its line.
  ASSERT_TRUE(CmdLoop().drawingOpen);
  EXPECT_EQ(Dwg()->name.str(), "plan");
  const auto back = Lines();
  ASSERT_EQ(back.size(), drawn.size());
  EXPECT_EQ(back[0].first.x, drawn[0].first.x);
  EXPECT_EQ(back[0].second.x, drawn[0].second.x);
  EXPECT_EQ(back[0].second.y, drawn[0].second.y);
  EXPECT_EQ(Boxes, 0);
  // Closing without saving (F1, then F5 to the second question) gives the
  // file its name back.
  Request(file);
  s.Key(kKeyShiftF10).Key(kKeyShiftF1 + 5).Key(kKeyF1).Key(kKeyF1).Key(kKeyF1 + 4).Run();
  ASSERT_TRUE(CmdLoop().drawingOpen);
  EXPECT_EQ(Lines().size(), 1u);
  DiscardDrawing();
  EXPECT_TRUE(plat::FileExists((dir_ / "plan.vx6").string()));
}


// The line-type file command as the load calls it: records the name.
std::vector<std::string> LineTypeNames;
int16_t RecordLineTypeFile(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(4);
  if (mode == kModeEnter) LineTypeNames.push_back(static_cast<TFileNameArgRec*>(arg)->name.str());
  return kResultDone;
}

TEST_F(DrawingFileSession, ADrawingLoadsTheLineTypeFileItNames) {
  RegisterCommand(586, RecordLineTypeFile);
  LineTypeNames.clear();
  const std::string file = (dir_ / "types.VX6").string();
  Request(file);
  ScriptedSession s;
  StartLoad(s);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(CmdLoop().drawingOpen);
  ASSERT_EQ(LineTypeNames, std::vector<std::string>{"VELMAR"});  // a new drawing: the program's line types
  // A file of the line-type folder (a named file that is missing gives way
  // to the station's).
  Str255 folder;
  GetPath(6, folder);
  std::ofstream(folder.str() + "CARY.LIN", std::ios::binary) << "*CARY\r\n1\r\n";
  Dwg()->LineTypeFile = "CARY";
  // Saved, closed and opened again: the name comes back with the drawing.
  SaveCloseAndReopen(s, file);
  ASSERT_TRUE(CmdLoop().drawingOpen);
  ASSERT_EQ(LineTypeNames.size(), 2u);
  EXPECT_EQ(LineTypeNames[1], "CARY");
  DiscardDrawing();
}

TEST_F(DrawingFileSession, APasswordIsAskedAndThreeWrongOnesOpenNothing) {
  ASSERT_EQ(Open("safe"), kDwgOk);
  ASSERT_TRUE(DwgPasswordSet("Tajne"));
  ASSERT_EQ(SaveAndCloseDrawing(), 0);
  const std::string file = (dir_ / "safe.VX6").string();
  Request(file);
  Answer = plat::IDYES;  // after the refusal the user ends the program
  {
    ScriptedSession s;
    StartLoad(s);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(279));
    // The typed password is never shown.
    s.Text("taj").Run();
    EXPECT_EQ(s.EditText(), "***");
    s.Line("ne").Line("Tajn").Line("x");
    EXPECT_FALSE(s.Run());
    EXPECT_FALSE(CmdLoop().drawingOpen);
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(44));
    // Nothing of the attempt is left: the file has its own name again.
    EXPECT_TRUE(plat::FileExists((dir_ / "safe.vx6").string()));
    EXPECT_FALSE(plat::FileExists((dir_ / "safe.vxl").string()));
  }
  Request(file);
  ScriptedSession s;
  StartLoad(s);
  s.Line("Tajne").Run();
  EXPECT_TRUE(CmdLoop().drawingOpen);
  DiscardDrawing();
}

TEST_F(DrawingFileSession, AReadOnlyDrawingIsNotSavedOnCloseAndTheBoxNamesItsOwnFile) {
  ASSERT_EQ(Open("shared"), kDwgOk);
  ASSERT_EQ(SaveAndCloseDrawing(), 0);
  // Another station has it open: locked name and its marker.
  std::filesystem::rename(dir_ / "shared.vx6", dir_ / "shared.vxl");
  std::ofstream(dir_ / "shared.VXU", std::ios::binary) << "OTHER\tuser\r\n";
  Request((dir_ / "shared.VX6").string());
  Answer = plat::IDYES;  // open it read-only
  ScriptedSession s;
  StartLoad(s);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(CmdLoop().drawingOpen);
  ASSERT_EQ(Dwg()->readOnly, 1);
  BoxTexts.clear();
  // File menu, F1 close, F5 save and close.
  s.Key(kKeyShiftF10).Key(kKeyShiftF1 + 5).Key(kKeyF1).Key(kKeyF1 + 4).Run();
  ASSERT_EQ(BoxTexts.size(), 1u);
  EXPECT_NE(BoxTexts[0].find("shared.VX6"), std::string::npos) << BoxTexts[0];
  EXPECT_EQ(BoxTexts[0].find(".VX$"), std::string::npos);
  EXPECT_TRUE(CmdLoop().drawingOpen);
  // The other station's file is untouched.
  EXPECT_TRUE(plat::FileExists((dir_ / "shared.vxl").string()));
  DiscardDrawing();
  EXPECT_TRUE(plat::FileExists((dir_ / "shared.vxl").string()));
}


TEST_F(DrawingFileSession, TheDrawingOfTheCommandLineOpensWithoutTheAssistant) {
  ASSERT_EQ(Open("given"), kDwgOk);
  ASSERT_EQ(SaveAndCloseDrawing(), 0);
  TStartDrawing& start = StartDrawing();
  start.folder = dir_.string() + "/";
  start.fileName = "given";
  start.pathName = start.folder + "given";
  start.ext = ".VX6";
  KernelGlobals->DefaultName = "PROTO.ABC";
  ScriptedSession s;
  StartLoad(s);
  ASSERT_TRUE(s.Run());
  EXPECT_TRUE(CmdLoop().drawingOpen);
  EXPECT_EQ(Dwg()->name.str(), "given");
  EXPECT_EQ(Boxes, 0);
  // The prototype's name keeps nothing from its first point on.
  EXPECT_EQ(KernelGlobals->DefaultName.str(), "PROTO");
  // The command line is used once: the next load asks again.
  EXPECT_TRUE(StartDrawing().pathName.empty());
  DiscardDrawing();
}


// A drawing opened through a symbolic link (a project folder linking the
// office's drawing): locked and saved at the link's target, so the link
// stays a link to the one drawing and a station opening the target itself
// sees its writer.
TEST_F(DrawingFileSession, ADrawingOpenedThroughALinkLocksItsTargetAndKeepsTheLink) {
  namespace fs = std::filesystem;
  ASSERT_EQ(Open(plat::Utf8ToAnsi("cíl").c_str()), kDwgOk);
  ASSERT_EQ(SaveAndCloseDrawing(), 0);
  fs::create_directories(dir_ / "projekt");
  const fs::path link = dir_ / "projekt" / "odkaz.vx6";
  fs::create_symlink(dir_ / "cíl.vx6", link);
  Request(link.string());
  ScriptedSession s;
  StartLoad(s);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(CmdLoop().drawingOpen);
  EXPECT_EQ(plat::AnsiToUtf8(Dwg()->name.str()), "cíl");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(dir_ / "cíl.vxl")) << "the target is not locked";
  EXPECT_FALSE(fs::exists(dir_ / "projekt" / "odkaz.vxl"));
  EXPECT_TRUE(DwgInUse(plat::Utf8ToAnsi((dir_ / "cíl").string()))) << "the target has no marker";
  ASSERT_EQ(DwgSave(), kDwgOk);
  ASSERT_EQ(SaveAndCloseDrawing(), 0);
  EXPECT_TRUE(fs::is_symlink(link)) << "the save replaced the link";
  EXPECT_EQ(fs::read_symlink(link), dir_ / "cíl.vx6");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "cíl.vx6"));
  EXPECT_FALSE(fs::exists(dir_ / "cíl.vxl"));
}

TEST_F(DrawingFileSession, AFileOfNoWholePagesIsRefusedAndKeepsItsName) {
  std::ofstream(dir_ / "bad.vx6", std::ios::binary) << std::string(100, 'x');
  Request((dir_ / "bad.VX6").string());
  Answer = plat::IDYES;  // then the user ends the program
  ScriptedSession s;
  StartLoad(s);
  EXPECT_FALSE(s.Run());
  EXPECT_FALSE(CmdLoop().drawingOpen);
  bool said = false;
  for (const std::string& i : s.InfoLog()) said = said || i == ScriptedSession::Msg(42);
  EXPECT_TRUE(said);
  EXPECT_TRUE(plat::FileExists((dir_ / "bad.vx6").string()));
  EXPECT_FALSE(plat::FileExists((dir_ / "bad.vxl").string()));
  // No drawing: the caption says so, in the caption's code page.
  EXPECT_NE(plat::AnsiToUtf8(MainFileState().caption).find("bez výkresu"), std::string::npos)
      << MainFileState().caption;
}


TEST_F(DrawingFileSession, TheFileMenuSaysWhatThisBuildLacksAndStays) {
  ASSERT_EQ(Open("menu"), kDwgOk);
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kKeyShiftF10).Key(kKeyShiftF1 + 5).Run();
  const std::string menu = s.MenuName();
  EXPECT_EQ(menu, ScriptedSession::Msg(379 + 3247, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(872));
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3256, 8));
  // F4: the DXF import's form is not part of this build.
  s.Key(kKeyF1 + 3).Run();
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(6997), 0), 0u) << s.Info();
  EXPECT_EQ(s.MenuName(), menu);
  // F2 saves in the background; the menu stays.
  s.Key(kKeyF1 + 1).Run();
  EXPECT_EQ(s.MenuName(), menu);
  EXPECT_EQ(SaveThreadWait(), 0);
  EXPECT_TRUE(plat::FileExists((dir_ / "menu.vxl").string()));
  // Shift+F10 leaves it for the root's page 2.
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(38 + 3247, 8));
  DiscardDrawing();
}


TEST_F(DrawingFileSession, WithoutTheAssistantAndWithoutARequestTheLoadEnds) {
  Answer = plat::IDNO;  // neither quit nor a new drawing
  ScriptedSession s;
  StartLoad(s);
  EXPECT_FALSE(s.Run());
  EXPECT_FALSE(CmdLoop().drawingOpen);
}

}  // namespace
