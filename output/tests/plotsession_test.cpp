// The plot command through the input gate: Soubor -> Tisk in the
// function-key style plots the drawing through the plotter driver library
// with the drawing's pen table, and the drawing is unchanged afterwards.

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <regex>
#include <vector>
#include <fstream>
#include <sstream>

#include "shell/dialoghooks.h"
#include "shell/plotdev.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/palette.h"
#include "kernel/database/entities.h"
#include "kernel/database/attributes.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/polyvert.h"
#include "libs/dbfread/dbfread.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "kernel/database/entops.h"
#include "kernel/database/selsets.h"
#include "kernel/database/viewhelp.h"
#include "kernel/database/fontstore.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/base/strings.h"
#include "kernel/expansion/dimsettings.h"
#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "kernel/base/globals.h"
#include "output/penfiles.h"
#include "output/plotcmd.h"
#include "output/plotjob.h"
#include "output/plotrun.h"
#include "pictures/picdisplay.h"
#include "pictures/picslots.h"
#include "pictures/pof/pof.h"
#include "output/plotvalues.h"
#include "output/portspool.h"
#include "output/printsettings.h"
#include "output/printerpage.h"
#include "shell/panelport.h"
#include "testing/waituntil.h"
#include "testing/breakgate.h"
#include "testing/fakeselectfile.h"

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
    PortSpoolTerminateAndWait();
    SetKernelInputGate(nullptr);
    PlotPortSetDevice(3, "");
    PlotSettingsReset();
    SessionFixture::TearDown();
  }
  // A plot to a parallel port is spooled: the printer thread copies it to
  // the port, and its end handler runs here.
  static void WaitForPort() {
    WaitUntil([] {
      PortSpoolPoll();
      return !PortSpoolBusy() && PortSpoolQueued() == 0;
    });
    PortSpoolPoll();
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
  WaitForPort();
  EXPECT_EQ(PortSpoolLastMessage(), "");
  const std::string plot = ReadAll(dir_ / "lpt1.plt");
  const std::string want = ReadAll((std::string(AD_TEST_DATA_DIR) + "/session.hpgl2"));
  EXPECT_EQ(plot, want) << plot;
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(1758)), std::string::npos) << s.Info();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));  // back in the menu
  s.Key(349);
  EXPECT_FALSE(s.Run());  // the command ended

  ASSERT_EQ(DwgSave(), kDwgOk);
  EXPECT_EQ(ReadAll(dwgFile), before);
}

TEST_F(PlotSessionTest, TheColourPreviewShowsThePensUntilAKeyAndGivesThePaletteBack) {
  const bool own = !Palette;
  if (own) ASSERT_TRUE(PaletteAlloc());
  PaletteSetRed(0, 1), PaletteSetGreen(0, 2), PaletteSetBlue(0, 3);
  ScriptedSession s;
  s.Start(330);
  s.Run();
  s.Key(316).Run();  // F2: the pens' colours on the screen
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(281));
  uint8_t r = 0, g = 0, b = 0;
  PaletteGetRGB(0, r, g, b);
  EXPECT_EQ(r, 255);  // the paper's white
  EXPECT_FALSE(std::filesystem::exists(TempPenPath().substr(0, TempPenPath().size() - 3) + "RGB"));
  s.Key(315).Run();  // a key
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
  PaletteGetRGB(0, r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);
  s.Key(349);
  EXPECT_FALSE(s.Run());
  if (own) PaletteFree();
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

namespace {

const PlotDriverEntries kHpgl{&callDevice, &deviceText};

class PlotParamRunTest : public PlotSessionTest {
 protected:
  void SetUp() override {
    PlotSessionTest::SetUp();
    if (HasFatalFailure()) return;
    PlotDriverOverride(&kHpgl);
    walls_ = NewLayer("STENY");
    windows_ = NewLayer("OKNA");
    SetLineLayer(walls_);
    for (int i = 0; i < 3; ++i) Line(32 + 32 * i, 32, 32 + 32 * i, 96, 1);
    SetLineLayer(windows_);
    for (int i = 0; i < 2; ++i) Line(200, 32 + 32 * i, 260, 32 + 32 * i, 1);
    SetLineLayer(DwgCurLayer());
    ColourToPen()[1] = 3;
    ASSERT_TRUE(WriteTempPen(false));
  }
  void TearDown() override {
    PlotDriverOverride(nullptr);
    PlotSessionTest::TearDown();
  }
  void SetLineLayer(const TLglAddr& l) { layer_ = l; }
  TEntRec Line(float x1, float y1, float x2, float y2, int16_t colour) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    TLineAttr pen = Dwg()->pen;
    pen.color = colour;
    EXPECT_TRUE(EntAdd(e, pen, IsNil(layer_) ? DwgCurLayer() : layer_));
    return e;
  }
  std::string Param(const char* file, const std::string& text) {
    const std::string p = (dir_ / file).string();
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // Runs 342 on an open job into out.plt; the steps it took.
  int Run(const std::string& paramFile, int leaveAfter = -1) {
    PlotJob& job = CurrentPlotJob();
    EXPECT_EQ(PlotJobStart(0, 1, 1, kSheetW, kSheetH, (dir_ / "out.plt").string(), 1, job), 0);
    PlotRunArgs a;
    a.Job = &job;
    a.PaperMax = {kSheetW, kSheetH, 0};
    a.WindowMax = a.PaperMax;
    a.ParamFileName = paramFile;
    alignas(16) static unsigned char state[8192];
    int steps = 0;
    int16_t r = CmdPlotRun(kModeEnter, state, &a);
    while (r != kResultDone && steps < 50) {
      if (steps == leaveAfter) {
        CmdPlotRun(kModeLeave, state, &a);
        break;
      }
      r = CmdPlotRun(kModeStep, state, &a);
      ++steps;
    }
    EXPECT_EQ(PlotJobEnd(job), 0);
    return steps;
  }
  static int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
    return n;
  }
  static constexpr float kSheetW = 297 / 25.4f * 32, kSheetH = 210 / 25.4f * 32;
  TLglAddr walls_{}, windows_{}, layer_{};
};

// A section window over the whole sheet, at 1:1.
std::string Section(const char* layer) {
  return std::string("[VYKRES 1]\r\nTEXT_VELIKOST = 2\r\nOKNO_XMIN = 0\r\nOKNO_YMIN = 0\r\nOKNO_XMAX = 374\r\n"
                     "OKNO_YMAX = 264\r\nLIST_XMIN = 0\r\nLIST_YMIN = 0\r\nLIST_XMAX = 374\r\nLIST_YMAX = 264\r\n"
                     "[HLADINY 1]\r\n") + layer + "\r\n";
}

TEST_F(PlotParamRunTest, SectionsPlotTheirLayersWithTheirPensAndChangeNothing) {
  SetLineLayer(TLglAddr{});
  ASSERT_EQ(DwgSave(), kDwgOk);
  const std::string before = ReadAll(DrawingFile());
  const std::string p = Param("run.par", "ZAKLAD = 2\r\n" + Section("STENY") + "[PERA 1]\r\n1 = 7\r\n" +
                                             Section("NEEXISTUJE") + "[KONEC]\r\n");
  Run(p);
  const std::string out = ReadAll(dir_ / "out.plt");
  EXPECT_EQ(Count(out, "PD"), 3) << out;  // the three walls, no window lines
  EXPECT_NE(out.find("SP7"), std::string::npos) << out;
  EXPECT_EQ(ColourToPen()[1], 3);  // the table as before the run
  TLyrRec l;
  ASSERT_TRUE(GetLyr(windows_, l));
  EXPECT_NE(l.Visible, 0);
  ASSERT_EQ(DwgSave(), kDwgOk);
  EXPECT_EQ(ReadAll(DrawingFile()), before);
}

TEST_F(PlotParamRunTest, LeavingInTheMiddleRestoresThePens) {
  const std::string p = Param("mid.par", "ZAKLAD = 2\r\n[PERA 1]\r\n1 = 9\r\n" + Section("STENY") + "[KONEC]\r\n");
  Run(p, 1);
  EXPECT_EQ(ColourToPen()[1], 3);
}

TEST_F(PlotParamRunTest, AFileWithoutAllWindowsIsRefusedAndTheDrawingPlottedOnce) {
  std::string sec = Section("STENY");
  sec.erase(sec.find("OKNO_YMAX"), std::string("OKNO_YMAX = 264\r\n").size());
  ASSERT_EQ(sec.find("OKNO_YMAX"), std::string::npos);
  const std::string p = Param("bad.par", "ZAKLAD = 2\r\n" + sec);
  Run(p);
  const std::string out = ReadAll(dir_ / "out.plt");
  EXPECT_EQ(Count(out, "PD"), 5) << out;  // every layer that is on
}

}  // namespace

#include <QImage>

#include "platform/sys/process.h"
#include "testing/imagecompare.h"

namespace {

namespace {
// The dialog style's one row, the Windows driver, as the start-up leaves it.
void UseDialogPrinterRow() {
  PlotSettingsReset();
  TPlotSettings& p = PlotSettings();
  p.oldStyle = false;
  p.current = 1;
  p.plotter[0].name = "WDRIVER ";
  p.plotter[0].port = 6;
  p.plotter[0].message = "Tisk";
  p.plotter[0].usable = true;
  p.activePort = 6;
}
std::vector<int> g_infoAnswers;
int g_setupShown = 0;
int AnswerPrintInfo() {
  if (g_infoAnswers.empty()) return 2;
  const int r = g_infoAnswers.front();
  g_infoAnswers.erase(g_infoAnswers.begin());
  return r;
}
// Print settings of the dialog style on the PDF printer, in mode `scale`
// with the to-file driver `drvIndex` on the station's A4, saved with the
// drawing; the file dialog answers `file` (its leaf `leaf`).
void DialogPrintSettings(int32_t scale, int32_t drvIndex, const std::string& leaf, const std::string& file) {
  PrintSetup() = PrintSetupType{};
  PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
  PrintSetup().Factor = 100;
  PrintSetup().Scale = scale;
  PrintSetup().FSzIndex = ToFileSizeIndex(-1, 9);  // the station's A4
  PrintSetup().DrvIndex = drvIndex;
  ASSERT_TRUE(SavePrintSettings());
  UseDialogPrinterRow();
  FileAnswers() = {{plat::Utf8ToAnsi(leaf), plat::Utf8ToAnsi(file)}};
  FileDialogsAnswered() = 0;
}
}  // namespace

TEST_F(PlotSessionTest, ThePrintInformationFormComesFirstInTheDialogStyle) {
  Line(32, 32, 224, 32, 1);
  PrintSetup() = PrintSetupType{};
  PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
  PrintSetup().Factor = 100;
  ASSERT_TRUE(SavePrintSettings());
  SetConfigPath(9, dir_.string());
  UseDialogPrinterRow();
  DialogHooks().showPrintInfo = &AnswerPrintInfo;
  DialogHooks().showPrintSetup = [] { ++g_setupShown; };
  g_setupShown = 0;
  const std::filesystem::path pdf = dir_ / "Session.pdf";
  ScriptedSession s;
  s.Start(330);
  s.Run();
  g_infoAnswers = {2};  // Storno: nothing printed
  s.Key(315).Run();
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
  g_infoAnswers = {10, 1};  // the print setup first, then OK
  s.Key(315).Run();
  EXPECT_EQ(g_setupShown, 1);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  s.Key(349);
  EXPECT_FALSE(s.Run());
  DialogHooks().showPrintInfo = nullptr;
  DialogHooks().showPrintSetup = nullptr;
}

// "Do souboru" of the print settings: F1 asks for the file's name (the
// drawing's offered), writes the kind of file the driver list names on the
// to-file sheet, and the info line says which file went into which folder.
// The plotter's "Plotr:" is said of neither kind, and the next print goes
// to the printer again.
TEST_F(PlotSessionTest, ToAFileWritesTheKindItNamesOnItsSheetAndSaysWhere) {
  Line(32, 32, 224, 32, 1);
  Line(224, 32, 224, 224, 1);
  SetConfigPath(9, dir_.string());
  RegisterCommand(504, FakeSelectFile);
  const std::string leaf = "Příliš žluťoučký kůň";
  struct Case {
    int32_t drvIndex;
    const char* kind;       // on the info line before the print
    const char* extension;  // of the file written
  } cases[] = {{0, "Do souboru: HP-GL/2 (nekomprimovaný)", ".plt"}, {4, "Do souboru: Tiskový soubor Windows", ".pdf"}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(DialogPrintSettings(3, c.drvIndex, leaf, (dir_ / leaf).string()));
    ScriptedSession s;
    s.Start(330);
    s.Run();
    const std::string before = plat::OemToUtf8(s.Info());
    EXPECT_EQ(before.rfind(c.kind, 0), 0u) << before;
    EXPECT_EQ(before.find(plat::OemToUtf8(ScriptedSession::Msg(1854))), std::string::npos) << before;
    s.Key(315).Run();
    EXPECT_EQ(FileDialogsAnswered(), 1) << c.kind;
    const std::filesystem::path file = dir_ / (leaf + c.extension);
    ASSERT_TRUE(std::filesystem::exists(file)) << c.kind << ": " << plat::OemToUtf8(s.Info());
    const std::string after = plat::OemToUtf8(s.Info());
    EXPECT_NE(after.find("soubor " + leaf + c.extension + " ve složce " + dir_.string()), std::string::npos) << after;
    const std::string bytes = ReadAll(file);
    if (c.drvIndex == 0) {
      // HP-GL/2: the language's start, its initialisation and the A4
      // sheet (297 x 210 mm in plotter units), pens down; no PDF.
      EXPECT_EQ(bytes.rfind("\x1b%-1BBPIN", 0), 0u) << bytes.substr(0, 80);
      EXPECT_NE(bytes.find("PS11880,8400"), std::string::npos) << bytes.substr(0, 80);
      EXPECT_NE(bytes.find("PD"), std::string::npos);
      EXPECT_EQ(bytes.find("%PDF"), std::string::npos);
    } else {
      // A PDF of one A4 page, as pdfinfo reads it (the sheet lies, as the
      // standard sheets do).
      EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
      std::string out;
      if (FILE* f = popen(("pdfinfo '" + file.string() + "' 2>&1").c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
        pclose(f);
      }
      EXPECT_TRUE(std::regex_search(out, std::regex("Page size: +84[12](\\.[0-9]+)? x 595(\\.[0-9]+)? pts \\(A4\\)")))
          << out;
      EXPECT_NE(out.find("Pages:           1\n"), std::string::npos) << out;
    }
    // The printer row is back: F1 of the presentation print is ready.
    EXPECT_EQ(PlotSettings().activePort, 6) << c.kind;
    s.Key(349);
    EXPECT_FALSE(s.Run());
  }
}

// A plot of two tiles to a file writes a file per tile, and the info line
// names the first and the last.
TEST_F(PlotSessionTest, TilesToAFileAreNamedFirstToLast) {
  Line(32, 32, 224, 32, 1);
  SetConfigPath(9, dir_.string());
  RegisterCommand(504, FakeSelectFile);
  const std::string leaf = "Příliš žluťoučký kůň";
  ASSERT_NO_FATAL_FAILURE(DialogPrintSettings(3, 0, leaf, (dir_ / leaf).string()));
  ScriptedSession s;
  s.Start(330);
  s.Run();
  PlotValues().tilesX = 2;
  PlotValues().tilesY = 1;
  s.Key(315).Run();
  EXPECT_TRUE(std::filesystem::exists(dir_ / (leaf + "_1.plt")));
  EXPECT_TRUE(std::filesystem::exists(dir_ / (leaf + "_2.plt")));
  const std::string info = plat::OemToUtf8(s.Info());
  EXPECT_NE(info.find("soubory " + leaf + "_1.plt až " + leaf + "_2.plt ve složce " + dir_.string()), std::string::npos)
      << info;
  PlotValues().tilesX = PlotValues().tilesY = 1;
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

// The print settings changed from the print information (its button 10)
// decide the output of its OK: "Do souboru" chosen there asks for the file
// and writes it, nothing printed; a printer chosen there instead of the
// file prints, no file written. Either way the next print goes through the
// printer row again.
int32_t g_scaleChosenInSetup = 0;
TEST_F(PlotSessionTest, TheOutputChosenFromThePrintInformationIsTheOnePrintedTo) {
  Line(32, 32, 224, 32, 1);
  SetConfigPath(9, dir_.string());
  RegisterCommand(504, FakeSelectFile);
  DialogHooks().showPrintInfo = &AnswerPrintInfo;
  DialogHooks().showPrintSetup = [] {  // the form keeps what it chose in the drawing
    PrintSetup().Scale = g_scaleChosenInSetup;
    SavePrintSettings();
  };
  const std::string leaf = "Příliš žluťoučký kůň";
  const std::filesystem::path printed = dir_ / "Session.pdf", file = dir_ / (leaf + ".plt");
  struct Case {
    int32_t scaleBefore, scaleChosen;
    int filesAsked;
    bool toPrinter, toFile;
    std::vector<int> answers;  // of the print information, each time it shows
  } cases[] = {
      // The settings, OK; the file named, OK again.
      {0, 3, 1, false, true, {10, 1, 1}},
      // The file named first; the settings, OK.
      {3, 0, 1, true, false, {10, 1}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(printed);
    std::filesystem::remove(file);
    ASSERT_NO_FATAL_FAILURE(DialogPrintSettings(c.scaleBefore, 0, leaf, (dir_ / leaf).string()));  // HP-GL/2
    g_scaleChosenInSetup = c.scaleChosen;
    g_infoAnswers = c.answers;
    ScriptedSession s;
    s.Start(330);
    s.Run();
    s.Key(315).Run();
    EXPECT_EQ(FileDialogsAnswered(), c.filesAsked) << c.scaleBefore << " -> " << c.scaleChosen;
    EXPECT_EQ(std::filesystem::exists(printed), c.toPrinter) << c.scaleBefore << " -> " << c.scaleChosen;
    EXPECT_EQ(std::filesystem::exists(file), c.toFile) << c.scaleBefore << " -> " << c.scaleChosen;
    EXPECT_EQ(PlotSettings().activePort, 6);
    EXPECT_EQ(PrintSetup().DriverFile, 0);
    s.Key(349);
    EXPECT_FALSE(s.Run());
  }
  DialogHooks().showPrintInfo = nullptr;
  DialogHooks().showPrintSetup = nullptr;
}

// The drawing printed the dialog's way onto the PDF printer (the printer
// the drawing carries, the print layer's files in the test folder), its
// page rendered by Ghostscript; a null picture when any step fails.
QImage PrintPdfPage(const std::filesystem::path& dir, bool byPdftoppm = false) {
  PrintSetup() = PrintSetupType{};
  PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
  PrintSetup().Factor = 100;
  if (!SavePrintSettings()) return QImage();
  SetConfigPath(9, dir.string());
  UseDialogPrinterRow();
  ScriptedSession s;
  s.Start(330);
  s.Run();
  s.Key(315).Run();
  s.Key(349).Run();
  const std::filesystem::path pdf = dir / "Session.pdf";
  if (!std::filesystem::exists(pdf)) {
    ADD_FAILURE() << "no PDF: " << s.Info();
    return QImage();
  }
  const std::filesystem::path png = dir / "Session.png";
  int code = -1;
  if (byPdftoppm) {
    // The page as pdftoppm renders it, at the same 40 dpi.
    const std::filesystem::path stem = dir / "Session";
    if (!plat::StartProcess("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf.string(), stem.string()}, "", &code) ||
        code != 0)
      return QImage();
    return QImage(QString::fromStdString(png.string()));
  }
  if (!plat::StartProcess("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r40",
                                 "-sOutputFile=" + png.string(), pdf.string()},
                          "", &code) ||
      code != 0)
    return QImage();
  return QImage(QString::fromStdString(png.string()));
}

TEST_F(PlotSessionTest, TheDialogStylePrintsAPdfWithTheDrawingsSettings) {
  Line(32, 32, 224, 32, 3);
  Line(224, 32, 224, 224, 3);
  Line(224, 224, 32, 32, 1);
  const QImage img = PrintPdfPage(dir_);
  ASSERT_FALSE(img.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(img, (std::string(AD_TEST_DATA_DIR) + "/dialog-print.png")));
}

// An A4 sheet laid wide, printed the dialog's way onto the PDF printer whose
// paper stands upright: the page turns with the sheet, and pdftoppm finds
// a frame 5 mm inside the sheet's edges whole on it.
TEST_F(PlotSessionTest, AWideSheetPrintsWholeOnAWidePage) {
  const float mm = 32 / 25.4f;
  const float l = 5 * mm, r = 292 * mm, b = 5 * mm, t = 205 * mm;
  Line(l, b, r, b, 1);
  Line(r, b, r, t, 1);
  Line(r, t, l, t, 1);
  Line(l, t, l, b, 1);
  ASSERT_FALSE(PrintPdfPage(dir_).isNull());
  EXPECT_EQ(PrintSetup().DvRot, 1);
  const std::filesystem::path stem = dir_ / "Wide-page";
  int code = -1;
  ASSERT_TRUE(plat::StartProcess("pdftoppm", {"-r", "40", "-png", "-singlefile", (dir_ / "Session.pdf").string(),
                                              stem.string()},
                                 "", &code));
  ASSERT_EQ(code, 0);
  QImage img(QString::fromStdString(stem.string() + ".png"));
  ASSERT_FALSE(img.isNull());
  // A4 wide at 40 dpi; the frame's sides 8 pixels inside the page's edges.
  EXPECT_NEAR(img.width(), 468, 1);
  EXPECT_NEAR(img.height(), 331, 1);
  auto darkNear = [&](int x, int y) {
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (img.rect().contains(x + dx, y + dy) && qGray(img.pixel(x + dx, y + dy)) < 128) return true;
    return false;
  };
  for (int k = 1; k <= 9; ++k) {
    const int x = img.width() * k / 10, y = img.height() * k / 10;
    EXPECT_TRUE(darkNear(8, y)) << "left side at row " << y;
    EXPECT_TRUE(darkNear(img.width() - 9, y)) << "right side at row " << y;
    EXPECT_TRUE(darkNear(x, 8)) << "top side at column " << x;
    EXPECT_TRUE(darkNear(x, img.height() - 9)) << "bottom side at column " << x;
  }
}

// The drawing printed the dialog's way onto the PDF printer at plot scale
// `scale` (an entry of the scale table as the scale file fills it), the
// sheet placed with a click at `centre` (F9, then the point), its page
// rendered by pdftoppm at 40 dpi; a null picture when any step fails.
QImage PrintPdfPagePlaced(const std::filesystem::path& dir, int16_t scale, const TVec3& centre, std::string* info) {
  PrintSetup() = PrintSetupType{};
  PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
  PrintSetup().Factor = 100;
  if (!SavePrintSettings()) return QImage();
  SetConfigPath(9, dir.string());
  UseDialogPrinterRow();
  PlotValues().scaleIndex = scale;
  ScriptedSession s;
  s.Start(330);
  s.Run();
  if (info) *info = s.Info();
  s.Key(323).Run();  // F9: the sheet's position
  s.Move(centre.x, centre.y).Click(centre.x, centre.y).Run();
  EXPECT_NEAR(PlotValues().centreX, centre.x, 1);
  EXPECT_NEAR(PlotValues().centreY, centre.y, 1);
  s.Key(315).Run();  // F1: print
  s.Key(349).Run();
  const std::filesystem::path pdf = dir / "Session.pdf";
  if (!std::filesystem::exists(pdf)) {
    ADD_FAILURE() << "no PDF: " << s.Info();
    return QImage();
  }
  const std::filesystem::path stem = dir / "Session-page";
  int code = -1;
  if (!plat::StartProcess("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf.string(), stem.string()}, "", &code) ||
      code != 0)
    return QImage();
  return QImage(QString::fromStdString(stem.string() + ".png"));
}

// Millimetres of the building in drawing units (1/32 inch).
float Mm(float mm) { return mm / 25.4f * 32; }

// A text (UTF-8) in the drawing's first text font, drawn with the shipped
// fonts as the program draws it; the caller frees the font table.
void ShippedFontText(const std::string& utf8, float x, float y, float size) {
  TLineAttr pen = Dwg()->pen;
  pen.color = 1;
  TEntRec text;
  EntInit(text, VXEntTxt);
  StrFromView(text.text.txt, 255, plat::Utf8ToOem(utf8));
  text.text.start = {x, y, 0};
  text.text.txtsiz = size;
  text.text.aspect = 1;
  const TTextParamSet& t0 = DwgTextParams(0);
  std::memcpy(text.text.font, t0.font.b, size_t(t0.font.len()) + 1);
  TextExpandInstall();  // texts drawn as the program draws them
  SetConfigPath(5, plat::ProgramFolder() + "fonts/");  // the shipped fonts
  ShortStr<8> font = t0.font;
  text.text.fontNum = FontIndex(font.b);
  ASSERT_GT(FontCount(), 0) << "the font " << font.str() << " is not loaded";
  ASSERT_TRUE(EntAdd(text, pen, DwgCurLayer()));
}

// What an outside reader says of a file: the output of `tool file tail`.
std::string ReaderSays(const std::string& tool, const std::filesystem::path& file, const std::string& tail = "") {
  std::string out;
  if (FILE* f = popen((tool + " '" + file.string() + "' " + tail + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    pclose(f);
  }
  return out;
}
std::string g_infoWhenAsked;
int OkRecordingTheInfoLine() {
  g_infoWhenAsked = plat::OemToUtf8(ShellStatus().info);
  return 1;
}

// A drawing set up for A3 laid wide on the PDF printer (its paper turned),
// with its title block in the lower right corner of the A3 sheet, is
// switched to "Do souboru" with the print file as the print setup form does
// it (shown: the drawing's settings loaded; "Do souboru" and the driver;
// OK: saved) and printed by F1: pdfinfo reads one A3 page laid wide and
// pdftotext finds the title block, also where the drawing was saved by an
// earlier build (its stored to-file size 0, "INCH A", which wrote US
// Letter). A drawing with no paper of its own gets the station's A4. The
// info line says the file is being drawn once, and the next print asks for
// the file again while "Do souboru" stays chosen.
TEST_F(PlotSessionTest, ToAFileTheDrawingsOwnPaperHoldsItsWholeSheet) {
  struct TFontsFreed {
    ~TFontsFreed() { FontTableFree(); }
  } fonts_freed;
  const float mm = 32 / 25.4f;
  Line(5 * mm, 5 * mm, 415 * mm, 5 * mm, 1);
  Line(415 * mm, 5 * mm, 415 * mm, 292 * mm, 1);
  const std::string title = "Příliš žluťoučký kůň";
  ASSERT_NO_FATAL_FAILURE(ShippedFontText(title, 330 * mm, 12 * mm, 4 * mm));
  SetConfigPath(9, dir_.string());
  RegisterCommand(504, FakeSelectFile);
  DialogHooks().showPrintInfo = &OkRecordingTheInfoLine;
  int32_t a3 = -1;
  for (int32_t i = 0; i < 64 && a3 < 0; ++i)
    if (PaperCodeAt("PDF", i) == 8) a3 = i;
  ASSERT_GE(a3, 0) << "the PDF printer lists no A3";
  struct Case {
    const char* what;
    bool setUp;          // A3 laid wide in the presentation mode
    int32_t storedFSz;   // the to-file size the drawing carries
    double pageW, pageH;  // points
    bool titleOnPage;
  } cases[] = {
      {"A3 set up", true, 6, 1190.55, 841.89, true},
      {"A3 set up by an earlier build", true, 0, 1190.55, 841.89, true},
      {"no paper of its own", false, 0, 841.89, 595.28, false},
  };
  for (const Case& c : cases) {
    DeletePrintSettings();
    PrintSetup() = PrintSetupType{};
    PlotValues().centreX = 210 * mm;  // the A3 sheet's centre
    PlotValues().centreY = 148.5f * mm;
    PlotValues().paperIndex = -1;
    if (c.setUp) {
      PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
      PrintSetup().Factor = 100;
      PrintSetup().SzIndex = PrintSetup().SzIndexTo = a3;
      PrintSetup().DvRot = 1;
      PrintSetup().FSzIndex = c.storedFSz;
      ASSERT_TRUE(SavePrintSettings());
    }
    // The print setup form: shown, "Do souboru" with the print file, OK.
    PrintSetup() = PrintSetupType{};
    LoadPrintSettings(true);
    PrintSetup().Scale = 3;
    PrintSetup().DrvIndex = 4;
    ASSERT_TRUE(SavePrintSettings());
    UseDialogPrinterRow();
    const std::string leaf = std::string("Výkres ") + (c.setUp ? "A3" : "bez papíru") + std::to_string(c.storedFSz);
    const std::filesystem::path file = dir_ / (leaf + ".pdf");
    FileAnswers() = {{plat::Utf8ToAnsi(leaf), plat::Utf8ToAnsi((dir_ / leaf).string())}};
    FileDialogsAnswered() = 0;
    g_infoWhenAsked.clear();
    ScriptedSession s;
    s.Start(330);
    s.Run();
    s.Key(315).Run();
    ASSERT_TRUE(std::filesystem::exists(file)) << c.what << ": " << plat::OemToUtf8(s.Info());
    // The page as pdfinfo measures it, to a point (the print layer writes
    // whole points: 1191 x 842 for A3's 1190.55 x 841.89).
    const std::string info = ReaderSays("pdfinfo", file);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) << info;
    EXPECT_NEAR(std::stod(m[1]), c.pageW, 1) << c.what;
    EXPECT_NEAR(std::stod(m[2]), c.pageH, 1) << c.what;
    EXPECT_EQ(info.find("Pages:           1\n") != std::string::npos, true) << info;
    const std::string text = ReaderSays("pdftotext", file, "-");
    EXPECT_EQ(text.find(title) != std::string::npos, c.titleOnPage) << c.what << ": " << text;
    // The line while the print information shows: the verb once.
    EXPECT_EQ(g_infoWhenAsked, "Kreslí se do souboru " + (dir_ / leaf).string() + ".pdf...") << c.what;
    // The next print: "Do souboru" is still the mode, the file is asked for.
    s.Key(315).Run();
    EXPECT_EQ(FileDialogsAnswered(), 2) << c.what;
    s.Key(349);
    EXPECT_FALSE(s.Run());
  }
  DialogHooks().showPrintInfo = nullptr;
}

TEST_F(PlotSessionTest, APdfAtOneToFiftyHoldsTheSheetsLinesArcsAndTextsAtThatScale) {
  // The scale file's 1:50 (0.24, an entry of 384 / 0.24 = 1600 units per
  // inch of the sheet) as the tenth scale.
  SetScaleEntry(10, 0.24f / 12);
  // A room of 8 x 6 m with a door arc, a column, three strokes of a stair and
  // its name, around the building's origin.
  Line(0, 0, Mm(8000), 0, 1);
  Line(Mm(8000), 0, Mm(8000), Mm(6000), 1);
  Line(Mm(8000), Mm(6000), 0, Mm(6000), 1);
  Line(0, Mm(6000), 0, 0, 1);
  for (int k = 1; k <= 3; ++k) Line(Mm(5000 + 500 * k), Mm(500), Mm(5000 + 500 * k - 1000), Mm(1500), 1);
  TLineAttr pen = Dwg()->pen;
  pen.color = 1;
  TEntRec arc;
  EntInit(arc, VXEntArc);
  arc.arc.Center = {Mm(1000), Mm(6000), 0};
  arc.arc.Radius = Mm(900);
  arc.arc.Startang = float(M_PI);
  arc.arc.Endang = float(2 * M_PI);
  arc.arc.CCW = 1;
  ASSERT_TRUE(EntAdd(arc, pen, DwgCurLayer()));
  TEntRec column;
  EntInit(column, VXEntCrc);
  column.arc.Center = {Mm(4000), Mm(3000), 0};
  column.arc.Radius = Mm(300);
  ASSERT_TRUE(EntAdd(column, pen, DwgCurLayer()));
  // The font table the index loads is the test's to free, however it ends.
  struct TFontsFreed {
    ~TFontsFreed() { FontTableFree(); }
  } fonts_freed;
  ASSERT_NO_FATAL_FAILURE(ShippedFontText("OBÝVACÍ POKOJ", Mm(1000), Mm(2500), Mm(400)));
  // The sheet placed with its centre on the room's centre (on the snap grid).
  const TVec3 centre{128 * 40, 128 * 30, 0};
  std::string info;
  const QImage img = PrintPdfPagePlaced(dir_, 10, centre, &info);
  ASSERT_FALSE(img.isNull());
  // The A4 page laid wide as the sheet is, at 40 dpi, and the room 160 x
  // 120 mm on it (8 m and 6 m at 1:50), 252 x 189 pixels, centred with the
  // sheet.
  EXPECT_NEAR(img.width(), 468, 1);
  EXPECT_NEAR(img.height(), 331, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(img, (std::string(AD_TEST_DATA_DIR) + "/sheet-1-50.png")));
  // The info line names the PDF output, no system's driver.
  EXPECT_EQ(info.find("WINDOWS"), std::string::npos) << info;
  EXPECT_NE(info.find("PDF"), std::string::npos) << info;
}

// A room's label lines (visible attributes of its polyline) print beside a
// text as the view shows them: the page at 1:50 has ink where the label
// stands, and none there once the label is hidden.
TEST_F(PlotSessionTest, ARoomsLabelPrintsAsTheViewShowsIt) {
  SetScaleEntry(10, 0.24f / 12);
  TEntRec room;
  EntInit(room, VXEntPln);
  room.pln.pclos = 1;
  room.pln.Typ = 1;
  ASSERT_TRUE(EntAdd(room, Dwg()->pen, DwgCurLayer()));
  for (const TVec3& p : {TVec3{0, 0, 0}, TVec3{Mm(8000), 0, 0}, TVec3{Mm(8000), Mm(6000), 0}, TVec3{0, Mm(6000), 0}}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    ASSERT_TRUE(PolyvertAdd(v, room.pln.firstVert, room.pln.lastVert));
  }
  ASSERT_TRUE(EntUpdate(room));
  TextExpandInstall();
  SetConfigPath(5, plat::ProgramFolder() + "fonts/");
  struct TFontsFreed {
    ~TFontsFreed() { FontTableFree(); }
  } fonts_freed;
  ShortStr<8> font = DwgTextParams(0).font;
  FontIndex(font.b);
  ASSERT_GT(FontCount(), 0);
  TAtrRec atr{};
  atr.file = room.file;
  AtrNumberedBuild(atr, 1, Str255(plat::Utf8ToOem("KUCHYŇ")), 0, room.color, TVec3{Mm(2000), Mm(3000), 0},
                   Str255(font.str()), 1, 0, Mm(500));
  ASSERT_TRUE(EntGet(room, room.own));
  ASSERT_TRUE(AtrAdd(atr, room.firstAtr, room.lastAtr));
  ASSERT_TRUE(EntUpdateEx(room, 2));
  const TVec3 centre{128 * 40, 128 * 30, 0};
  auto inkAtTheLabel = [&](const QImage& img) {
    // The label's box: 2 m right of the room's corner, 3 m up, 2.5 m long
    // and 0.5 m high: on the page (40 dpi, 1:50, centred at 4 m, 3 m) from
    // 234 - 63 = 171 ... 250 px across, 165 - 16 ... 165 px down.
    int ink = 0;
    for (int y = 145; y < 168 && y < img.height(); ++y)
      for (int x = 168; x < 260 && x < img.width(); ++x) ink += qGray(img.pixel(x, y)) < 160;
    return ink;
  };
  const QImage shown = PrintPdfPagePlaced(dir_, 10, centre, nullptr);
  ASSERT_FALSE(shown.isNull());
  EXPECT_GT(inkAtTheLabel(shown), 20) << "no label on the page";
  // Hidden (its state's first bit), the label stays off the page as it
  // stays off the screen.
  std::filesystem::remove(dir_ / "Session.pdf");
  LabelReplace(room.own, 1, Str255(plat::Utf8ToOem("KUCHYŇ")), 1, TVec3{Mm(2000), Mm(3000), 0}, Str255(font.str()), 0, 1,
               0, Mm(500));
  const QImage hidden = PrintPdfPagePlaced(dir_, 10, centre, nullptr);
  ASSERT_FALSE(hidden.isNull());
  EXPECT_EQ(inkAtTheLabel(hidden), 0) << "a hidden label is printed";
}

}  // namespace

namespace {

// A picture of the drawing printed under its lines: a 40 x 20 red picture
// with a blue left column and a yellow top row, so that its turn on the
// page shows.
TEST_F(PlotSessionTest, APrintedPdfShowsThePicturesUnderTheLines) {
  PicturesInstall();
  PictureSlot& slot = *PictureTable()->At(1);
  auto r = std::make_unique<image::TRaster>();
  image::Allocate(*r, 40, 20, 24);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      uint8_t* p = r->pixels.data() + (size_t(y) * 40 + size_t(x)) * 3;
      const bool left = x < 4, top = y < 3;
      p[0] = left ? 0 : 230, p[1] = top ? 220 : 20, p[2] = left ? 230 : 20;
    }
  slot.used = true;
  slot.bitmap = std::move(r);
  slot.fileName = Str255("obrázek.bmp");
  slot.lowerLeft = TVec3{64, 64, 0}, slot.upperRight = TVec3{192, 128, 0};
  PictureState().picturesShown = 1;
  Line(32, 32, 224, 32, 3);
  Line(224, 32, 224, 224, 3);
  const QImage img = PrintPdfPage(dir_);
  PicturesRemove();
  ASSERT_FALSE(img.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(img, (std::string(AD_TEST_DATA_DIR) + "/picture-print.png")));
}

TEST_F(PlotSessionTest, ThePlotterChoiceTakesOnlyPresentSlots) {
  TPlotSettings& p = PlotSettings();
  p.plotter[1] = p.plotter[0];
  p.plotter[1].port = 0;
  p.plotter[1].message = "Soubor HP-GL/2";
  p.plotter[2].usable = false;
  PlotDriverOverride(nullptr);
  ScriptedSession s;
  s.Start(330);
  s.Key(347).Run();  // Shift+F8: the plotter choice
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1911));
  s.Key(316).Run();  // F2: slot 2
  s.Key(317).Run();  // F3: slot 3 is not present, slot 2 stays chosen
  s.Key(349).Run();  // take it, back in the plot menu
  EXPECT_EQ(p.current, 2);
  EXPECT_EQ(p.activePort, 0);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(PlotSessionTest, TheRotationAngleIsStoredNegated) {
  ScriptedSession s;
  s.Start(330);
  s.Key(341).Run();  // Shift+F2: rotation on, the angle is asked
  s.Line("30").Run();
  EXPECT_EQ(PlotValues().rotated, 1);
  EXPECT_NEAR(PlotValues().angle, -30 * M_PI / 180, 1e-4);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
}

TEST(PlotTime, AcrossMidnightAndItsText) {
  EXPECT_EQ(ElapsedSeconds(86000, 400), 800);
  EXPECT_EQ(ElapsedSeconds(100, 160), 60);
  EXPECT_EQ(FormatHms(3 * 3600 + 4 * 60 + 5), "03:04:05");
  EXPECT_EQ(FormatHms(0), "00:00:00");
}

}  // namespace

namespace {

TEST_F(PlotSessionTest, ALongPlotRunsInStepsWithItsGauge) {
  for (int i = 0; i < 4500; ++i) Line(32 + (i % 300), 32, 32 + (i % 300), 64, 1);
  PlotJob& job = CurrentPlotJob();
  ASSERT_EQ(PlotJobStart(0, 1, 1, 297 / 25.4f * 32, 210 / 25.4f * 32, (dir_ / "long.plt").string(), 1, job), 0);
  PlotRunArgs a;
  a.Job = &job;
  a.PaperMax = {297 / 25.4f * 32, 210 / 25.4f * 32, 0};
  a.WindowMax = a.PaperMax;
  alignas(16) static unsigned char state[16384];
  ASSERT_EQ(CmdPlotRun(kModeEnter, state, &a), kResultIdle);
  std::vector<int32_t> seen;
  std::vector<int> gauge;
  for (int i = 0; i < 20 && CmdPlotRun(kModeStep, state, &a) != kResultDone; ++i) {
    int32_t done = 0, total = 0;
    PlotRunProgress(done, total);
    seen.push_back(done);
    gauge.push_back(ShellStatus().gauge);
  }
  // The header step, then 2000 entities a step.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], 2000);
  EXPECT_EQ(gauge[1], 44);
  EXPECT_EQ(seen[2], 4000);
  int32_t done = 0, total = 0;
  PlotRunProgress(done, total);
  EXPECT_EQ(done, 4500);
  EXPECT_EQ(total, 4500);
  EXPECT_EQ(PlotJobEnd(job), 0);
}

// The driver calls of a plot: the sheet of each job and the pen's moves,
// the real driver writing the output as usual.
struct DriverTap {
  struct Job {
    int32_t w = 0, h = 0;
    std::vector<std::pair<int32_t, int32_t>> moves;
  };
  std::vector<Job> jobs;
};
DriverTap g_tap;
void TapCall(TPlotCallRec* r, const uint8_t* name, const char* pens) {
  if (r->code == kPlotInit) g_tap.jobs.push_back({PlotPaperWidth(*r), PlotPaperHeight(*r), {}});
  if (r->code == kPlotMove && !g_tap.jobs.empty()) g_tap.jobs.back().moves.push_back({PlotTargetX(*r), PlotTargetY(*r)});
  callDevice(r, name, pens);
}
const PlotDriverEntries kTap{&TapCall, &deviceText};

bool MovesAtY(const DriverTap::Job& j, int32_t y) {
  for (const auto& m : j.moves)
    if (std::abs(m.second - y) <= 2) return true;
  return false;
}

// A selection of set 8 made by the user: the entities of colour 3 the first
// time, the exit key the second.
int g_selections = 0;
int16_t SelectColour3(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto& a = *static_cast<TSelectMsgArgRec*>(arg);
  if (g_selections++ > 0) {
    a.resultKind = 2;
    a.key = 349;
    return kResultDone;
  }
  SelSetClear(8);
  TEntScan scan{};
  ScanInit(scan);
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && EntGet(e, at); at = ScanNext(e, scan))
    if (e.color == 3) SelSetAdd(8, e);
  ScanInit(*a.scan);
  ScanSetSelection(*a.scan, 8);
  a.resultKind = 0;
  return kResultDone;
}

TEST_F(PlotSessionTest, TheSelectionPlotsOnlyTheChosenEntitiesAndAsksAgain) {
  Line(32, 32, 224, 32, 3);    // y 32: 1016 steps
  Line(32, 100, 224, 100, 1);  // y 100: 3175 steps
  ASSERT_EQ(DwgSave(), kDwgOk);
  const std::string before = ReadAll(DrawingFile());
  g_tap = DriverTap{};
  g_selections = 0;
  PlotDriverOverride(&kTap);
  RegisterCommand(503, SelectColour3);
  ScriptedSession s;
  s.Start(330);
  s.Run();
  EXPECT_EQ(s.KeyLabel(8), ScriptedSession::Msg(3399, 8));
  s.Key(322).Run();  // F8: the selection, plotted at once; then the selection again, left with the exit key
  WaitForPort();
  EXPECT_EQ(g_selections, 2);
  ASSERT_EQ(g_tap.jobs.size(), 1u);
  EXPECT_TRUE(MovesAtY(g_tap.jobs[0], 1016));
  EXPECT_FALSE(MovesAtY(g_tap.jobs[0], 3175));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));  // back in the menu
  s.Key(349);
  EXPECT_FALSE(s.Run());
  RegisterCommand(503, nullptr);
  ASSERT_EQ(DwgSave(), kDwgOk);
  EXPECT_EQ(ReadAll(DrawingFile()), before);
}

TEST_F(PlotSessionTest, ATiledPlotSendsEachTileAsItsOwnSheetAtTheScale) {
  // The A4 sheet in two tiles across and one down: a line in each half.
  Line(32, 32, 150, 32, 1);     // the left tile
  Line(224, 100, 340, 100, 1);  // the right tile
  PlotValues().tilesX = 2;
  PlotValues().tilesY = 1;
  g_tap = DriverTap{};
  PlotDriverOverride(&kTap);
  ScriptedSession s;
  s.Start(330);
  s.Run();
  s.Key(315).Run();  // F1: plot
  WaitForPort();
  ASSERT_EQ(g_tap.jobs.size(), 2u);
  const int32_t sheetW = int32_t(std::lround(297 / 25.4 * 1016)), sheetH = int32_t(std::lround(210 / 25.4 * 1016));
  for (const DriverTap::Job& j : g_tap.jobs) {
    EXPECT_NEAR(j.w, sheetW / 2, 2);
    EXPECT_NEAR(j.h, sheetH, 2);
  }
  // Each tile has its own line, at the plot scale (1016 steps to 32 units).
  EXPECT_TRUE(MovesAtY(g_tap.jobs[0], 1016));
  EXPECT_FALSE(MovesAtY(g_tap.jobs[0], 3175));
  EXPECT_TRUE(MovesAtY(g_tap.jobs[1], 3175));
  EXPECT_FALSE(MovesAtY(g_tap.jobs[1], 1016));
  bool rightStartsAtTheTileEdge = false;
  for (const auto& m : g_tap.jobs[1].moves)
    if (std::abs(m.first - int32_t(std::lround((224 - 297 / 25.4 * 16) / 32 * 1016))) <= 2) rightStartsAtTheTileEdge = true;
  EXPECT_TRUE(rightStartsAtTheTileEdge);
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(1758)), std::string::npos) << s.Info();
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

// The scale choice of the user: scale 2.
int16_t ChooseScale2(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto& a = *static_cast<TScaleArgRec*>(arg);
  *a.result = 2;
  a.cancel = 0;
  return kResultDone;
}

TEST_F(PlotSessionTest, ANewPlotScaleCarriesTheSizesKeptRelativeToIt) {
  KernelGlobals->ScaleTable[0] = 32;
  KernelGlobals->ScaleTable[1] = 64;
  PlotValues().scaleIndex = 1;
  RegisterCommand(534, ChooseScale2);
  struct Case {
    uint8_t relative;
    float text, dim;
  } const cases[] = {{1, 10, 14}, {0, 5, 7}};
  for (const Case& c : cases) {
    PlotValues().scaleIndex = 1;
    Dwg()->TextByPlotScale = c.relative;
    DwgTextParams(0).size = 5;
    TDimSettings d = DimSettingsGet();
    d.DimTextSize = 7;
    ASSERT_TRUE(DimSettingsPut(d));
    ScriptedSession s;
    s.Start(330);
    s.Run();
    s.Key(318).Run();  // F4: the plot scale
    EXPECT_EQ(PlotValues().scaleIndex, 2);
    EXPECT_FLOAT_EQ(DwgTextParams(0).size, c.text) << int(c.relative);
    EXPECT_FLOAT_EQ(DimSettingsGet().DimTextSize, c.dim) << int(c.relative);
    s.Key(349).Run();  // the sheet shown after the new scale
    s.Key(349);
    s.Run();
  }
  RegisterCommand(534, nullptr);
}

// A pen table kept as a dBase table: colour, name, width, R, G, B.
void MakePenDbf(const std::filesystem::path& file) {
  DbfFieldDef defs[7] = {};
  const struct {
    const char* name;
    char type;
    uint8_t len, dec;
  } f[6] = {{"BARVA", 'N', 3, 0}, {"NAZEV", 'C', 20, 0}, {"SIRKA", 'N', 5, 2},
            {"R", 'N', 3, 0},     {"G", 'N', 3, 0},      {"B", 'N', 3, 0}};
  for (int i = 0; i < 6; ++i) {
    std::strcpy(defs[i].name, f[i].name);
    defs[i].type = f[i].type;
    defs[i].length = f[i].len;
    defs[i].decimals = f[i].dec;
  }
  ASSERT_EQ(dbase_dbcreate(file.c_str(), defs), kDbfOk);
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen(file.c_str(), &h), kDbfOk);
  // Out of order, with rows of colours outside 1..255 and one without width.
  struct Row {
    int colour;
    const char* name;
    const char* width;
    int r, g, b;
  } const data[] = {{2, "červená", " 0.70", 255, 0, 0}, {0, "nic", " 1.00", 1, 1, 1},
                    {1, "černá", "     ", 0, 0, 0},    {256, "nic", " 1.00", 1, 1, 1}};
  for (const Row& r : data) {
    char rec[64];
    std::snprintf(rec, sizeof rec, " %3d%-20.20s%5s%3d%3d%3d", r.colour, plat::Utf8ToAnsi(r.name).c_str(), r.width,
                  r.r, r.g, r.b);
    ASSERT_EQ(dbase_dbappend(&h, rec), kDbfOk);
  }
  dbase_dbclose(&h);
}

TEST_F(PlotSessionTest, APenTableKeptAsADbaseTableBecomesThePlotsPens) {
  const std::string czech = "Příliš žluťoučký kůň";
  MakePenDbf(dir_ / "pens" / (czech + ".DBF"));
  ASSERT_TRUE(PrintAtrAddStr("PENFILE", plat::Utf8ToAnsi(czech)));
  Line(32, 32, 224, 32, 2);  // colour 2 takes pen 2
  ScriptedSession s;
  s.Start(330);
  s.Run();
  EXPECT_TRUE(s.ErrorBoxes().empty()) << s.ErrorBoxes().front();
  // The pen file, beside TEMP.PEN in the user's temporary folder, serves
  // as the pen table of the plot; the drawing keeps its own.
  std::string folder = TempPenPath();
  folder.resize(folder.size() - 8);
  const std::string pen = folder + plat::Utf8ToAnsi(czech) + ".pen";
  EXPECT_EQ(PenFilePath(), pen);
  EXPECT_NE(GetPenTableName().find("kancl.pen"), std::string::npos);
  const std::string text = ReadAll(plat::OsPath(pen));
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 510u);
  EXPECT_EQ(lines[0], "RW0.25;100");  // colour 1: no width, no colour
  EXPECT_EQ(lines[1], "RW0.70;-100:clRed");
  EXPECT_EQ(lines[2], "RW0.25;100");
  EXPECT_EQ(lines[254], "RW0.25;100");
  EXPECT_EQ(lines[255 + 1], ColourLineText(2, 2));
  s.Key(315).Run();  // F1: plot
  WaitForPort();
  const std::string plot = ReadAll(dir_ / "lpt1.plt");
  EXPECT_NE(plot.find("PW 0.70,002"), std::string::npos) << plot;
  s.Key(349);
  EXPECT_FALSE(s.Run());
  EXPECT_NE(PenFilePath().find("kancl.pen"), std::string::npos);  // the drawing's own again
}

TEST_F(PlotSessionTest, APenTableThatCannotBeFoundIsNamedAndThePensInPlaceServe) {
  ASSERT_TRUE(PrintAtrAddStr("PENFILE", "CHYBI"));
  ASSERT_TRUE(PrintAtrDelete("VX-PenTable"));
  ScriptedSession s;
  s.Start(330);
  s.Run();
  ASSERT_EQ(s.ErrorBoxes().size(), 1u);
  EXPECT_NE(s.ErrorBoxes()[0].find("CHYBI.DBF"), std::string::npos) << s.ErrorBoxes()[0];
  EXPECT_NE(s.ErrorBoxes()[0].find(plat::Utf8ToAnsi("nebyl nalezen")), std::string::npos);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));  // the plot menu all the same
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

}  // namespace

namespace {

// A 40 x 20 picture: red with a blue left column and a yellow top row.
std::unique_ptr<image::TRaster> MarkedPicture() {
  auto r = std::make_unique<image::TRaster>();
  image::Allocate(*r, 40, 20, 24);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      uint8_t* p = r->pixels.data() + (size_t(y) * 40 + size_t(x)) * 3;
      const bool left = x < 4, top = y < 3;
      p[0] = left ? 0 : 230, p[1] = top ? 220 : 20, p[2] = left ? 230 : 20;
    }
  return r;
}

int CountColoured(const QImage& img, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.rect().contains(x, y)) {
        const QColor c = img.pixelColor(x, y);
        if (c.saturation() > 100 && c.value() > 100) ++n;
      }
  return n;
}

// A POF picture is read from its file when the page is printed: it has no
// bitmap in memory (the screen streams it), and it was left out before.
TEST_F(PlotSessionTest, APofPictureIsPrintedFromItsFile) {
  PicturesInstall();
  const std::string pof = (dir_ / "Příliš žluťoučký kůň.pof").string();
  {
    image::TRaster pal;
    // POF holds palette pictures: the three colours as palette entries.
    ASSERT_EQ(image::Allocate(pal, 40, 20, 8), image::kOk);
    const uint8_t colours[9] = {0, 0, 230, 230, 220, 20, 230, 20, 20};
    std::copy(colours, colours + 9, pal.palette.begin());
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) pal.pixels[size_t(y) * size_t(pal.RowBytes()) + size_t(x)] = x < 4 ? 0 : y < 3 ? 1 : 2;
    ASSERT_EQ(pof::PofWriteFile(plat::OsPath(plat::Utf8ToAnsi(pof)), pal), image::kOk);
  }
  PictureSlot& slot = *PictureTable()->At(1);
  slot.used = true;
  slot.bitmap.reset();
  slot.fileName = Str255(plat::Utf8ToAnsi(pof));
  slot.lowerLeft = TVec3{64, 64, 0}, slot.upperRight = TVec3{192, 128, 0};
  PictureState().picturesShown = 1;
  Line(32, 32, 224, 32, 3);
  const QImage img = PrintPdfPage(dir_, true);
  PicturesRemove();
  ASSERT_FALSE(img.isNull());
  // 128 x 64 units at 1:1 and 40 dpi: 160 x 80 pixels from (80, 171).
  EXPECT_GT(CountColoured(img, QRect(85, 176, 150, 70)), 150 * 70 * 9 / 10);
}

// A picture partly off the sheet is cut at the sheet's edge: the part on
// the sheet keeps its place and size, nothing is drawn past the edge.
TEST_F(PlotSessionTest, APictureReachingPastTheSheetIsCutAtItsEdge) {
  PicturesInstall();
  PictureSlot& slot = *PictureTable()->At(1);
  slot.used = true;
  slot.bitmap = MarkedPicture();
  slot.fileName = Str255("obrázek.bmp");
  // The sheet (A4 wide, 374 x 265 units) ends at x 374: the picture's
  // right half lies past it.
  slot.lowerLeft = TVec3{294, 64, 0}, slot.upperRight = TVec3{454, 144, 0};
  PictureState().picturesShown = 1;
  Line(32, 32, 224, 32, 3);
  const QImage img = PrintPdfPage(dir_, true);
  PicturesRemove();
  ASSERT_FALSE(img.isNull());
  // On the page: from x 367 (294 units) to the sheet's edge at 467, the
  // blue column at its left, red below the yellow top row.
  const int top = img.height() - int(144 * 1.25), bottom = img.height() - int(64 * 1.25);
  EXPECT_GT(CountColoured(img, QRect(372, top + 15, 90, bottom - top - 25)), 90 * (bottom - top - 25) * 9 / 10);
  const QColor blue = img.pixelColor(370, (top + bottom) / 2);
  EXPECT_GT(blue.blue(), 150) << "the picture's left column at its place";
  EXPECT_LT(blue.red(), 100);
  // The picture is not squeezed onto the sheet: the red goes on to the edge.
  const QColor edge = img.pixelColor(img.width() - 3, (top + bottom) / 2);
  EXPECT_GT(edge.red(), 150);
  EXPECT_LT(edge.blue(), 100);
}

}  // namespace
