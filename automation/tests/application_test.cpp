// The application object over a double of the main window.
#include "shell/fnkeys.h"
#include "shell/modulemenu.h"
#include "automation/application.h"
#include "automation/tests/qx_fixture.h"
#include "kernel/base/infoprompt.h"
#include "platform/sys/files.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

// Calls the automation application object by member name and checks what reaches the program
// behind it. The fixture installs an in-memory window and a prompt double and then creates the
// object. The tests compare the doubles' fields with the arguments and results that each returned
// call carries back. Opening a drawing also changes the kernel's global drawing record, because
// the window double renames it, so the steps of that test build on one another. The last test does
// without the fixture, so that no window is there to answer.
struct TWindowDouble : qx::IAppWindow {
  int state = 1, top = 10, left = 20, height = 300, width = 400;
  bool bars[8] = {};
  std::map<std::string, bool> icons{{"KRESLENI", false}};
  int iconBarsNamedTwice = 0;
  bool closed = false, enabled = true;
  std::string opened;
  void Activate() override { state = 1; }
  void Minimize() override { state = 2; }
  void BringToFront() override {}
  int State() override { return state; }
  void SetState(int s) override { state = s; }
  void Geometry(int& t, int& l, int& h, int& w) override { t = top, l = left, h = height, w = width; }
  void SetGeometry(int t, int l, int h, int w) override { top = t, left = l, height = h, width = w; }
  // The array has eight places, 0 to 7, and the index is used as it comes, so the caller must have
  // checked it.
  bool BarVisible(int which) override { return bars[which]; }
  void SetBarVisible(int which, bool on) override { bars[which] = on; }
  // Returns 1 at the first name that matches and 0 when none does, in which case v stays as the
  // caller set it. Both sides are put in upper case, so "kresleni" finds KRESLENI.
  int IconBars(const std::string& c, bool& v) override {
    for (auto& [name, on] : icons)
      if (plat::AnsiUpper(name) == plat::AnsiUpper(c)) {
        v = on;
        return 1;
      }
    return 0;
  }
  void SetIconBars(const std::string& c, bool on) override {
    for (auto& [name, v] : icons)
      if (plat::AnsiUpper(name) == plat::AnsiUpper(c)) v = on;
  }
  void ToggleIconBars(const std::string& c) override {
    for (auto& [name, v] : icons)
      if (plat::AnsiUpper(name) == plat::AnsiUpper(c)) v = !v;
  }
  void Close() override { closed = true; }
  int32_t Handle() override { return 77; }
  void SetEnabled(bool on) override { enabled = on; }
  // A window that leaves the drawing for the file (its name becomes the
  // file's), or one whose own checks refuse the file (the code).
  int16_t refuseWith = 0;
  int16_t OpenDrawing(const std::string& file, bool) override {
    // The refusal comes before any change, so a refused call leaves both the recorded file and the
    // drawing's name as they were.
    if (refuseWith) return refuseWith;
    opened = file;
    // Cuts the four characters of the extension: "/d/OTHER.VX6" leaves "/d/OTHER".
    // Get_ActiveDrawingName is later expected to give the name with .VX6 again.
    Dwg()->fullName = file.substr(0, file.size() - 4);
    return 0;
  }
};

struct TEventNames : aut::IEventSink {
  std::vector<std::string> got;
  void OnEvent(int32_t, const std::string& name, const std::vector<TVariant>&) override { got.push_back(name); }
};

struct TPromptDouble : TInfoPromptPort {
  std::vector<std::string> infos, prompts;
  void ShowInfoText(PCStr t) override { infos.push_back(StrStd(t)); }
  void ShowPromptText(PCStr t) override { prompts.push_back(StrStd(t)); }
  void SetGaugeUsedColour(bool) override {}
  void WriteLog(PCStr) override {}
  void WaitInputEvent() override {}
};

class QxApplicationTest : public QxDrawingTest {
 protected:
  void SetUp() override {
    QxDrawingTest::SetUp();
    qx::SetAppWindow(&win);
    SetInfoPromptPort(&prompt);
    app = aut::CreateObject("Velmar32.QxApplication");
  }
  void TearDown() override {
    // The object goes first, while its window and prompt are still installed. Both doubles are
    // members of this fixture, so the global pointers to them must be withdrawn before it is
    // destroyed, or the next test would find them dangling.
    app.reset();
    SetInfoPromptPort(nullptr);
    qx::SetAppWindow(nullptr);
    QxDrawingTest::TearDown();
  }
  TWindowDouble win;
  TPromptDouble prompt;
  TObj app;
};

TEST_F(QxApplicationTest, WindowSizeStateAndBars) {
  app->Call("Set_MainWindowSize", {I(1), I(2), I(30), I(40)});
  EXPECT_EQ(win.width, 40);
  win.state = 3;
  app->Call("Set_MainWindowSize", {I(5), I(5), I(50), I(50)});
  EXPECT_EQ(win.width, 40);  // maximised: unchanged
  // Called without arguments; the values come back in the args of the returned call, with the
  // width in the fourth place.
  aut::TCall g = app->Call("Get_MainWindowSize");
  EXPECT_EQ(g.args[3].i, 40);
  EXPECT_EQ(app->Call("Get_MainWindowState").args[0].i, 3);
  // The window is still in state 3, where a valid size is ignored, yet the negative height is
  // reported as an error.
  EXPECT_EQ(ErrorOf([&] { app->Call("Set_MainWindowSize", {I(0), I(0), I(-1), I(10)}); }), aut::E_INVALIDARG);
  app->Call("Set_ToolbarState", {I(4), Bl(true)});
  EXPECT_TRUE(win.bars[4]);
  // The 5 passed in the second place must be overwritten by -1, which shows that the call itself
  // wrote the answer.
  for (int which : {0, 8}) EXPECT_EQ(app->Call("Get_ToolbarState", {I(which), I(5)}).args[1].i, -1) << which;
  app->Call("ToggleToolbar", {I(4)});
  EXPECT_FALSE(win.bars[4]);
  app->Call("ToggleIconbar", {S("kresleni")});
  EXPECT_TRUE(win.icons["KRESLENI"]);
  aut::TCall ib = app->Call("Get_IconbarState", {S("NONE")});
  EXPECT_FALSE(ib.args[2].AsBool());
  EXPECT_EQ(app->Call("Get_WindowHandle").result.i, 77);
}

TEST_F(QxApplicationTest, LinesTextsAndHighlight) {
  app->Call("Set_InfoLineText", {S("Příliš žluťoučký kůň")});
  ASSERT_EQ(prompt.infos.size(), 1u);
  // The text goes in as UTF-8 and reaches the prompt port in the OEM code page, so it is converted
  // back to compare.
  EXPECT_EQ(plat::OemToUtf8(prompt.infos[0]), "Příliš žluťoučký kůň");
  app->Call("Set_DialogLineText", {S(std::string(300, 'a'))});
  // 300 characters go in and 255 arrive: a longer text is cut, not refused.
  EXPECT_EQ(prompt.prompts.at(0).size(), 255u);
  EXPECT_EQ(app->Call("Get_ActiveDrawingName").result.s, dir_.string() + "/HOUSE.VX6");
}

TEST_F(QxApplicationTest, QuitAndDisable) {
  app->Call("Disable");
  EXPECT_FALSE(win.enabled);
  // The client never enabled the window again itself; ending its state has to do that.
  qx::EndClientState();  // the client is gone
  EXPECT_TRUE(win.enabled);
  app->Call("Quit", {Bl(true)});
  EXPECT_TRUE(win.closed);
  EXPECT_EQ(qx::ComConnInfo().SaveOnQuit, 1);
  EXPECT_EQ(qx::ComConnInfo().QuitByClient, 1);
  EXPECT_EQ(ErrorOf([&] { app->Call("ActivateViewDirecMenu", {I(3), I(7)}); }), aut::E_INVALIDARG);
}

TEST_F(QxApplicationTest, OpenDrawingChecksBeforeLeavingTheDrawing) {
  const std::string other = (dir_ / "OTHER.VX6").string();
  std::ofstream(other) << "x";
  struct Case {
    std::string file;
    bool save;
    int code;
  } cases[] = {{(dir_ / "house.vx6").string(), true, 1},
               {(dir_ / "outside" / "house-link.vx6").string(), true, 1},  // a link names its drawing
               {(dir_ / "MISSING.VX6").string(), false, 2}};
  // The folder must exist before the links are made in it. Their targets are relative to that
  // folder, so "../OTHER.VX6" names the file beside it.
  std::filesystem::create_directories(dir_ / "outside");
  std::filesystem::create_symlink("../house.vx6", dir_ / "outside" / "house-link.vx6");
  std::filesystem::create_symlink("../OTHER.VX6", dir_ / "outside" / "other-link.vx6");
  for (const Case& c : cases) {
    EXPECT_EQ(app->Call("OpenDrawing", {Bl(c.save), S(c.file)}).args[2].i, c.code) << c.file;
    EXPECT_TRUE(win.opened.empty());
  }
  // Stays set through the loop below, so that a 3 there proves which check comes first.
  Dwg()->readOnly = 1;
  EXPECT_EQ(app->Call("OpenDrawing", {Bl(true), S(other)}).args[2].i, 5);
  EXPECT_TRUE(win.opened.empty());
  // A macro module running, or its menu on the function-key bar: 3, before
  // the read-only check; a menu of the program's own clears the bar's mark.
  for (int way : {0, 1}) {
    // Each pass sets one cause alone, and both are cleared at its end, so the second 3 cannot come
    // from the first pass.
    if (way == 0) KernelGlobals->ModuleRunning = 1;
    else FunctionKeysSetByModule();
    EXPECT_EQ(app->Call("OpenDrawing", {Bl(true), S(other)}).args[2].i, 3) << way;
    EXPECT_TRUE(win.opened.empty());
    KernelGlobals->ModuleRunning = 0;
    ClearFunctionKeys();
  }
  EXPECT_FALSE(ModuleMenuShown());
  Dwg()->readOnly = 0;
  // The client hears that the drawing was left only when it was.
  TObj server = aut::CreateObject("Velmar32.VelmarComServer");
  auto sink = std::make_shared<TEventNames>();
  static_cast<qx::TVelmarComServer&>(*server).Advise(sink);
  win.refuseWith = 6;
  // The window's own code is handed to the client unchanged.
  EXPECT_EQ(app->Call("OpenDrawing", {Bl(true), S(other)}).args[2].i, 6);
  win.refuseWith = 0;
  EXPECT_EQ(app->Call("OpenDrawing", {Bl(false), S(other)}).args[2].i, 0);
  EXPECT_EQ(win.opened, other);
  // Through a link, the window gets the drawing the link names.
  EXPECT_EQ(app->Call("OpenDrawing", {Bl(false), S((dir_ / "outside" / "other-link.vx6").string())}).args[2].i, 0);
  // The double has already made OTHER the open drawing, yet with false as first argument the call
  // gives 0, not the 1 that HOUSE got with true.
  EXPECT_EQ(win.opened, plat::GetFinalPathName(other));
  // Flushed before looking, so that an event still waiting would be counted too.
  qx::FlushEvents();
  EXPECT_TRUE(sink->got.empty()) << "refused, and left unsaved: nothing told";
  // A Czech file name reaches the window as the platform's text.
  const std::string czech = (dir_ / "Žluťoučký kůň.VX6").string();
  std::ofstream(czech) << "x";
  EXPECT_EQ(app->Call("OpenDrawing", {Bl(true), S(czech)}).args[2].i, 0);
  EXPECT_EQ(plat::AnsiToUtf8(win.opened), czech);
  qx::FlushEvents();
  ASSERT_EQ(sink->got.size(), 1u);
  // One event for the whole test: it comes from the one opening that was both accepted and called
  // with true.
  EXPECT_EQ(sink->got[0], "OnDrawingClosed");
  EXPECT_EQ(app->Call("Get_ActiveDrawingName").result.s, (dir_ / "Žluťoučký kůň.VX6").string());
}

TEST(QxApplicationNoWindow, WindowMembersFail) {
  // Registers the classes afresh, because no fixture prepares them here.
  aut::UnregisterAllClasses();
  qx::RegisterVelmarClasses();
  TObj app = aut::CreateObject("Velmar32.QxApplication");
  EXPECT_EQ(ErrorOf([&] { app->Call("Minimize"); }), aut::E_FAIL);
}

}  // namespace
