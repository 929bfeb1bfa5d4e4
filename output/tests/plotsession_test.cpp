// The plot command through the input gate: Soubor -> Tisk in the
// function-key style plots the drawing through the plotter driver library
// with the drawing's pen table, and the drawing is unchanged afterwards.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/shell/plotdev.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/palette.h"
#include "kernel/database/entities.h"
#include "output/penfiles.h"
#include "output/plotcmd.h"
#include "output/plotjob.h"
#include "output/plotrun.h"
#include "output/plotvalues.h"
#include "output/printsettings.h"
#include "testing/breakgate.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlotSessionTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterPlotCommands();
    std::filesystem::create_directories(dir_ / "pens");
    SetConfigPath(22, (dir_ / "pens").string());
    PlotValuesDefaults(PlotValues());
    // The A4 sheet at 1:1 with its lower left corner at the drawing's origin.
    PlotValues().centreX = 297 / 25.4f * 16;
    PlotValues().centreY = 210 / 25.4f * 16;
    for (int c = 1; c <= kPens; ++c) ColourToPen()[c] = int16_t(c <= 15 ? c : 1);
    // Pen 2 is half a millimetre wide; colour 3 takes it.
    std::string pens;
    for (int n = 1; n <= kPens; ++n) pens += n == 2 ? "RW0.50;100\r\n" : "RW0.25;100\r\n";
    for (int c = 1; c <= kPens; ++c) pens += ColourLineText(c, c == 3 ? 2 : 1) + "\r\n";
    std::ofstream(dir_ / "pens" / "kancl.pen", std::ios::binary) << pens;
    ASSERT_TRUE(SetPenTableAttr((dir_ / "pens" / "kancl.pen").string()));
    // One plotter on the first parallel port, which leads into a file here.
    PlotSettingsReset();
    TPlotSettings& s = PlotSettings();
    s.oldStyle = true;
    s.current = 1;
    s.plotter[0].name = "HPGL2D  ";
    s.plotter[0].port = 3;
    s.plotter[0].message = "Plotr v kanceláři";
    s.plotter[0].usable = true;
    s.activePort = 3;
    PlotPortSetDevice(3, (dir_ / "lpt1.plt").string());
    PlotDriverOverride(nullptr);
  }
  void TearDown() override {
    SetKernelInputGate(nullptr);
    PlotPortSetDevice(3, "");
    PlotSettingsReset();
    SessionFixture::TearDown();
  }
  // The saved drawing file of the session's drawing.
  std::string DrawingFile() const {
    for (const auto& f : std::filesystem::directory_iterator(dir_)) {
      const std::string n = f.path().filename().string();
      if (f.is_regular_file() && n.rfind("Session.", 0) == 0 && n.size() == 11 && n.find('$') == std::string::npos &&
          n.substr(8) != "BAK" && n.substr(8) != "bak")
        return f.path().string();
    }
    return "";
  }
  TEntRec Line(float x1, float y1, float x2, float y2, int16_t colour) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    TLineAttr pen = Dwg()->pen;
    pen.color = colour;
    EXPECT_TRUE(EntAdd(e, pen, DwgCurLayer()));
    return e;
  }
};

TEST_F(PlotSessionTest, TheMenuPlotsTheDrawingThroughThePlotterDriver) {
  Line(32, 32, 224, 32, 3);
  Line(224, 32, 224, 224, 3);
  Line(224, 224, 32, 224, 1);
  ASSERT_EQ(DwgSave(), kDwgOk);
  const std::string dwgFile = DrawingFile();
  const std::string before = ReadAll(dwgFile);
  ASSERT_FALSE(before.empty()) << dwgFile;

  ScriptedSession s;
  s.Start(330);
  s.Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(1854)), std::string::npos);
  s.Key(315).Run();  // F1: plot
  const std::string plot = ReadAll(dir_ / "lpt1.plt");
  const std::string want = ReadAll(AD_TEST_DATA_DIR "/session.hpgl2");
  EXPECT_EQ(plot, want) << plot;
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(1758)), std::string::npos) << s.Info();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));  // back in the menu
  s.Key(349);
  EXPECT_FALSE(s.Run());  // the command ended

  ASSERT_EQ(DwgSave(), kDwgOk);
  EXPECT_EQ(ReadAll(dwgFile), before);
}

TEST_F(PlotSessionTest, ThePlotStopsAtTheBreakKeyWithWholeEntities) {
  for (int i = 0; i < 40; ++i) Line(32 + i * 4, 32, 32 + i * 4, 200, 1);
  PlotDriverOverride(nullptr);
  PlotJob& job = CurrentPlotJob();
  ASSERT_EQ(PlotJobStart(0, 1, 1, 297 / 25.4f * 32, 210 / 25.4f * 32, (dir_ / "brk.plt").string(), 1, job), 0);
  BreakGate gate;
  gate.breakAt = 25;  // some way into the drawing
  SetKernelInputGate(&gate);
  PlotRunArgs a;
  a.Job = &job;
  a.PaperMax = {297 / 25.4f * 32, 210 / 25.4f * 32, 0};
  a.WindowMax = a.PaperMax;
  alignas(16) static unsigned char state[8192];
  ASSERT_EQ(CmdPlotRun(kModeEnter, state, &a), kResultIdle);
  int steps = 0;
  while (CmdPlotRun(kModeStep, state, &a) != kResultDone && ++steps < 10) {
  }
  EXPECT_EQ(job.Status, 1);
  int32_t done = 0, total = 0;
  PlotRunProgress(done, total);
  EXPECT_GT(done, 0);
  EXPECT_LT(done, 40);
  SetKernelInputGate(nullptr);
  EXPECT_EQ(PlotJobEnd(job), 1);
  // Every entity that went out went out whole: each line is one PD...PU.
  const std::string out = ReadAll(dir_ / "brk.plt");
  size_t pd = 0;
  for (size_t p = out.find("PD"); p != std::string::npos; p = out.find("PD", p + 2)) ++pd;
  EXPECT_EQ(int(pd), done);
}

}  // namespace
