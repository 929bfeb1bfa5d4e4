// The export of the command line and the thumbnailer, run as the user runs
// them: the program itself, without a display, on a drawing saved here with
// the plot settings a user gives it (an A4 sheet at 1:1, a pen table with a
// wide pen). The PDF is compared with the one Soubor > Tisk prints of the
// same drawing to the PDF printer.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/cmdlineopts.h"
#include "shell/deffiles.h"
#include "shell/plotdev.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/save.h"
#include "kernel/database/zones.h"
#include "kernel/base/palette.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/expansion/text/stroketext.h"
#include "output/penfiles.h"
#include "output/plotcmd.h"
#include "output/plotjob.h"
#include "output/plotvalues.h"
#include "output/printsettings.h"
#include "platform/sys/files.h"
#include "platform/sys/path.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "testing/ezdxf.h"
#include "testing/imagecompare.h"
#include "testing/programfolder.h"
#include "platform/text/numtext.h"
#include "testing/pointnumbers.h"

namespace fs = std::filesystem;

namespace {

const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quote(const std::string& s) {
  std::string o = "'";
  for (char c : s) o += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return o + "'";
}

struct RunResult {
  int code = -1;
  std::string err;
};

// The program (or the thumbnailer) without a display; its exit code and
// its error output.
// `shell` goes before the program in the same shell (a limit set there
// holds for the program); `env` (NAME=VALUE, quoted) is set for the program
// after the display's variables are taken away.
RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args, const fs::path& dir,
                     const std::string& shell = "", const std::string& env = "") {
  std::string cmd = "cd " + Quote(dir.string()) + " && " + shell +
                    (shell.empty() ? "" : " && ") + "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                    (env.empty() ? "" : env + " ") + Quote(exe);
  for (const std::string& a : args) cmd += " " + Quote(a);
  cmd += " 2> " + Quote((dir / "stderr.txt").string()) + " > /dev/null";
  RunResult r;
  const int st = std::system(cmd.c_str());
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
  r.err = ReadAll(dir / "stderr.txt");
  return r;
}

// The program runs from a folder of its own beside the built one (the
// programs and libraries hard-linked, the station's files copied): what it
// writes into its station (the main ini file's pen table key) stays out of
// the built folder, which other tests and the journeys read at the same
// time. Made at the first use, gone when the test program ends.
std::string* gOwnFolder = nullptr;  // kept to the end, past the statics
const std::string& OwnProgramFolder() {
  if (gOwnFolder) return *gOwnFolder;
  std::string made = plat::ProgramFolder() + "../headless-home.XXXXXX";
  if (::mkdtemp(made.data()) && FillProgramFolder(plat::ProgramFolder(), made + "/").empty()) {
    gOwnFolder = new std::string(made + "/");
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*gOwnFolder, ec);
    });
  } else {
    gOwnFolder = new std::string(plat::ProgramFolder());
  }
  return *gOwnFolder;
}
std::string Program() { return OwnProgramFolder() + "archdesk"; }
// The temporary-files folder of the program the tests run: its station's,
// beside it when it runs from its own copy of the built folder.
std::string ProgramScratch() {
  return OwnProgramFolder() == plat::ProgramFolder() ? plat::Station().scratch : OwnProgramFolder() + "tmp/";
}
std::string Thumbnailer() { return OwnProgramFolder() + "archdesk-thumbnailer"; }

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

// The arguments of a run on drawing `in` into `out`: the export's options
// then "--output OUT IN", the thumbnailer's then "IN OUT".
std::vector<std::string> RunArgs(const std::string& exe, std::vector<std::string> a, const fs::path& in,
                                 const fs::path& out) {
  if (exe == Thumbnailer()) a.insert(a.end(), {in.string(), out.string()});
  else a.insert(a.end(), {"--output", out.string(), in.string()});
  return a;
}

// In a forked child about to start the program: the rename test double
// preloaded, holding the rename onto `out` (`variable` names before or after
// it) for `ms` milliseconds, and no display.
void PreloadRenameHold(const char* variable, const fs::path& out, int ms) {
  setenv("LD_PRELOAD", AD_HOLD_RENAME_LIB, 1);
  // Under the address sanitizer the test double comes before the
  // sanitizer's run-time library, which that library would refuse.
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0").c_str(), 1);
  setenv(variable, out.c_str(), 1);
  setenv("AD_HOLD_MS", std::to_string(ms).c_str(), 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

QImage PdfPage(const fs::path& pdf, const fs::path& stem) {
  const std::string cmd = "pdftoppm -r 40 -png -singlefile " + Quote(pdf.string()) + " " + Quote(stem.string());
  if (std::system(cmd.c_str()) != 0) return QImage();
  return QImage(QString::fromStdString(stem.string() + ".png"));
}

// The share of pixels whose channels differ by more than tol.
double DifferentShare(const QImage& a0, const QImage& b0, int tol) {
  const QImage a = a0.convertToFormat(QImage::Format_RGB32), b = b0.convertToFormat(QImage::Format_RGB32);
  int64_t bad = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > tol || std::abs(qGreen(p) - qGreen(q)) > tol ||
          std::abs(qBlue(p) - qBlue(q)) > tol)
        ++bad;
    }
  return double(bad) / (double(a.width()) * a.height());
}

int DarkPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
  return n;
}

// The drawing's pen table in the test's pen folder: every pen a quarter of
// a millimetre wide but pen 2, a millimetre wide, which colour 3 takes; and
// the print settings of the PDF printer.
void PensAndPrintSettings(const fs::path& dir) {
  fs::create_directories(dir / "pens");
  SetConfigPath(22, (dir / "pens").string());
  for (int c = 1; c <= kPens; ++c) ColourToPen()[c] = int16_t(c <= 15 ? c : 1);
  std::string pens;
  for (int n = 1; n <= kPens; ++n) pens += n == 2 ? "RW1.00;100\r\n" : "RW0.25;100\r\n";
  for (int c = 1; c <= kPens; ++c) pens += ColourLineText(c, c == 3 ? 2 : 1) + "\r\n";
  std::ofstream(dir / "pens" / "kancl.pen", std::ios::binary) << pens;
  ASSERT_TRUE(SetPenTableAttr((dir / "pens" / "kancl.pen").string()));
  PrintSetup() = PrintSetupType{};
  PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
  PrintSetup().Factor = 100;
  ASSERT_TRUE(SavePrintSettings());
}

// The saved drawing "Session" copied under another name.
void CopySavedDrawing(const fs::path& dir, const fs::path& to) {
  for (const auto& f : fs::directory_iterator(dir)) {
    const std::string n = f.path().filename().string();
    if (f.is_regular_file() && n.size() == 11 && n.rfind("Session.", 0) == 0 && n.substr(8) != "BAK" &&
        n.substr(8) != "bak" && n.find('$') == std::string::npos)
      fs::copy_file(f.path(), to, fs::copy_options::overwrite_existing);
  }
}

// The print of the window's dialog style through the print layer.
void UseWindowsPrinter() {
  PlotSettingsReset();
  TPlotSettings& p = PlotSettings();
  p.oldStyle = false;
  p.current = 1;
  p.plotter[0].name = "WDRIVER ";
  p.plotter[0].port = 6;
  p.plotter[0].usable = true;
  p.activePort = 6;
}

// The window's print of the open drawing: Soubor > Tisk, F1, to the PDF
// printer; the PDF written ("" when none was).
fs::path WindowPrintPdf(const fs::path& dir) {
  SetConfigPath(9, dir.string());
  UseWindowsPrinter();
  ScriptedSession s;
  s.Start(330);
  s.Run();
  s.Key(315).Run();
  s.Key(349).Run();
  const fs::path pdf = dir / "Session.pdf";
  if (!fs::exists(pdf)) {
    ADD_FAILURE() << "the window's print wrote no PDF: " << s.Info();
    return fs::path();
  }
  return pdf;
}

class HeadlessExportTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterPlotCommands();
    PlotValuesDefaults(PlotValues());
    // The A4 sheet at 1:1 with its lower left corner at the drawing's origin.
    PlotValues().centreX = 297 / 25.4f * 16;
    PlotValues().centreY = 210 / 25.4f * 16;
    PensAndPrintSettings(dir_);
    if (HasFatalFailure()) return;
    // A frame, a thick diagonal and a house's outline.
    Line(32, 32, 320, 32, 1);
    Line(320, 32, 320, 224, 1);
    Line(320, 224, 32, 224, 1);
    Line(32, 224, 32, 32, 1);
    Line(48, 48, 300, 200, 3);
    Line(100, 60, 100, 150, 1);
    Line(100, 150, 160, 190, 1);
    Line(160, 190, 220, 150, 1);
    Line(220, 150, 220, 60, 1);
    Line(220, 60, 100, 60, 1);
    // A layer of its own with one line: a layer name in Czech.
    const TLglAddr other = NewLayer(plat::Utf8ToOem("ŽLUŤ").c_str());
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {40, 210, 0};
    e.lin.pt2 = {300, 210, 0};
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, other));
    ASSERT_EQ(DwgSave(), kDwgOk);
    // The saved drawing under a name with every Czech letter.
    CopySavedDrawing(dir_, drawing());
    ASSERT_TRUE(fs::exists(drawing()));
  }
  void TearDown() override {
    PlotSettingsReset();
    SessionFixture::TearDown();
  }
  fs::path drawing() const { return dir_ / (kCzech + ".vx6"); }
  void Line(float x1, float y1, float x2, float y2, int16_t colour) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    TLineAttr pen = Dwg()->pen;
    pen.color = colour;
    EXPECT_TRUE(EntAdd(e, pen, DwgCurLayer()));
  }
  // The drawing with two walls added on the constructions' layer (x metres
  // along the x axis, then y metres up), saved and copied to `to`: what the
  // building model formats export.
  void SaveWithWalls(const fs::path& to, float x, float y) {
    TLyrRec con;
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("P1"), ShortStr<3>("CON"), true, con));
    DwgSetCurLayer(con.own);
    const float m = 32 / 0.0254f;
    AddWall(Dwg()->pen, 0, 0, x * m, 0, 0.3f * m, 0, 2.8f * m);
    AddWall(Dwg()->pen, x * m, 0, x * m, y * m, 0.3f * m, 0, 2.8f * m);
    ASSERT_EQ(DwgSave(), kDwgOk);
    CopySavedDrawing(dir_, to);
  }
  RunResult Export(const std::string& format, const fs::path& out, std::vector<std::string> more = {}) {
    // The pen table the window's print takes here (the test's pen folder).
    std::vector<std::string> args = {"--export", format, "--output", out.string()};
    if (format != "dxf" && format != "ifc" && format != "glb")
      args.insert(args.end(), {"--pens", (dir_ / "pens" / "kancl.pen").string()});
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(drawing().string());
    return RunProgram(Program(), args, dir_);
  }
  QImage WindowPrint() {
    const fs::path pdf = WindowPrintPdf(dir_);
    return pdf.empty() ? QImage() : PdfPage(pdf, dir_ / "window-page");
  }
};

TEST_F(HeadlessExportTest, ThePdfIsTheWindowsPrintOfTheDrawing) {
  if (!Have("pdftoppm")) GTEST_SKIP() << "pdftoppm missing";
  const std::string before = ReadAll(drawing());
  const fs::path out = dir_ / ("Výkres " + kCzech + ".pdf");
  const RunResult r = Export("pdf", out);
  ASSERT_EQ(r.code, kExportOk) << r.err;
  ASSERT_TRUE(fs::exists(out)) << r.err;
  EXPECT_EQ(ReadAll(drawing()), before) << "the export changed the drawing";
  const QImage exported = PdfPage(out, dir_ / "export-page");
  const QImage window = WindowPrint();
  ASSERT_FALSE(exported.isNull());
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(exported.size(), window.size());  // the same page
  EXPECT_NEAR(exported.width(), 468, 1);      // A4 laid wide at 40 dpi
  EXPECT_GT(DarkPixels(exported), 300);
  if (exported.size() == window.size()) EXPECT_LT(DifferentShare(exported, window, 40), 0.002);
  // No scratch file is left beside the output.
  for (const auto& f : fs::directory_iterator(dir_))
    EXPECT_EQ(f.path().filename().string().rfind(".archdesk", 0), std::string::npos) << f.path();
}

TEST_F(HeadlessExportTest, TheSvgIsAWellFormedPageOfTheSheet) {
  const fs::path out = dir_ / ("Výkres " + kCzech + ".svg");
  const RunResult r = Export("svg", out);
  ASSERT_EQ(r.code, kExportOk) << r.err;
  const std::string svg = ReadAll(out);
  EXPECT_NE(svg.find("width=\"297mm\" height=\"210mm\""), std::string::npos) << svg.substr(0, 400);
  EXPECT_NE(svg.find("<title>" + kCzech + "</title>"), std::string::npos) << svg.substr(0, 400);
  // The wide pen of colour 3 stays a millimetre wide.
  EXPECT_NE(svg.find("stroke-width=\"40\""), std::string::npos) << svg;
  if (Have("xmllint")) EXPECT_EQ(std::system(("xmllint --noout " + Quote(out.string())).c_str()), 0);
  if (Have("rsvg-convert")) {
    const fs::path png = dir_ / "svg.png";
    ASSERT_EQ(std::system(("rsvg-convert -d 40 -p 40 -o " + Quote(png.string()) + " " + Quote(out.string())).c_str()),
              0);
    const QImage img(QString::fromStdString(png.string()));
    EXPECT_NEAR(img.width(), 468, 2);
    EXPECT_GT(DarkPixels(img), 300);
  }
}

TEST_F(HeadlessExportTest, ThePngHasTheSheetAtTheAskedResolution) {
  const fs::path out = dir_ / ("Výkres " + kCzech + ".png");
  const RunResult r = Export("png", out, {"--dpi", "40"});
  ASSERT_EQ(r.code, kExportOk) << r.err;
  const QImage img(QString::fromStdString(out.string()));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 468);
  EXPECT_EQ(img.height(), 331);
  EXPECT_GT(DarkPixels(img), 300);
}

TEST_F(HeadlessExportTest, TheDxfReadsBackWithItsLines) {
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf missing";
  const fs::path out = dir_ / ("Výkres " + kCzech + ".dxf");
  const RunResult r = Export("dxf", out);
  ASSERT_EQ(r.code, kExportOk) << r.err;
  const std::string script =
      "import sys, ezdxf\n"
      "d = ezdxf.readfile(sys.argv[1])\n"
      "print(len(d.modelspace().query('LINE')))\n";
  std::ofstream(dir_ / "count.py") << script;
  const std::string cmd = EzdxfPython() + " " + Quote((dir_ / "count.py").string()) + " " + Quote(out.string()) +
                          " > " + Quote((dir_ / "count.txt").string());
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(std::atoi(ReadAll(dir_ / "count.txt").c_str()), 11);
}

// A DXF writer that cannot be loaded is named as the reason: its file was
// never begun, so no full disk is blamed; the older output stays.
TEST_F(HeadlessExportTest, AMissingDxfWriterIsNamedAndNoFullDiskBlamed) {
  std::string made = plat::ProgramFolder() + "../bez-dxf.XXXXXX";
  ASSERT_NE(::mkdtemp(made.data()), nullptr);
  const fs::path own = made;
  ASSERT_EQ(FillProgramFolder(plat::ProgramFolder(), own), "");
  fs::remove(own / "libdwgdxfw.so");
  const fs::path out = dir_ / ("Výkres " + kCzech + ".dxf");
  std::ofstream(out, std::ios::binary) << "starý výstup";
  const RunResult r = RunProgram((own / "archdesk").string(),
                                 {"--export", "dxf", "--output", out.string(), drawing().string()}, dir_);
  std::error_code ec;
  fs::remove_all(own, ec);
  EXPECT_EQ(r.code, kExportOutput) << r.err;
  EXPECT_NE(r.err.find("archdesk: výstup „" + out.string() + "“ nelze zapsat: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nelze načíst"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("plný disk"), std::string::npos) << r.err;
  EXPECT_EQ(ReadAll(out), "starý výstup");
}

TEST_F(HeadlessExportTest, ThePlotterLanguagesComeOutOfTheDriver) {
  struct Case {
    const char* format;
    const char* begins;  // what the file holds
  } cases[] = {{"hpgl2", "INPS"}, {"hpgl", "IN;"}, {"ps", "%!PS"}, {"eps", "%!PS-Adobe-2.0 EPSF"}};
  for (const Case& c : cases) {
    const fs::path out = dir_ / ("plot-kůň." + std::string(c.format));
    const RunResult r = Export(c.format, out);
    EXPECT_EQ(r.code, kExportOk) << c.format << ": " << r.err;
    EXPECT_NE(ReadAll(out).find(c.begins), std::string::npos) << c.format;
  }
}

// A display that does not answer (a dead one, an empty DISPLAY) or a
// toolkit platform the user set for the window is no reason for the export
// or the thumbnailer to need a display: every printed format comes out
// whole, as its outside reader reads it.
TEST_F(HeadlessExportTest, EveryFormatComesOutWithADisplayThatDoesNotAnswer) {
  const bool gs = Have("gs"), pdfinfo = Have("pdfinfo");
  if (!gs || !pdfinfo) GTEST_SKIP() << "Ghostscript or pdfinfo missing";
  // No X server answers on display 99 here.
  ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X99")) << "display :99 is there";
  const char* const environments[] = {"DISPLAY=:99", "DISPLAY=", "DISPLAY=:99 QT_QPA_PLATFORM=xcb"};
  struct Format {
    const char* name;
    std::string (*read)(const fs::path& out);  // what the outside reader found; empty: nothing
  };
  auto gsBox = [](const fs::path& out) {
    const fs::path box = out.string() + ".box";
    const std::string cmd = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox " + Quote(out.string()) + " 2> " +
                            Quote(box.string()) + " > /dev/null";
    if (std::system(cmd.c_str()) != 0) return std::string();
    const std::string said = ReadAll(box);
    // A box with something drawn in it: four numbers, not all 0.
    const size_t at = said.find("%%BoundingBox: ");
    if (at == std::string::npos) return std::string();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (std::sscanf(said.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1) != 4 || x1 <= x0 ||
        y1 <= y0)
      return std::string();
    return said.substr(at, said.find('\n', at) - at);
  };
  const Format formats[] = {
      {"pdf",
       [](const fs::path& out) {
         const fs::path info = out.string() + ".info";
         if (std::system(("pdfinfo " + Quote(out.string()) + " > " + Quote(info.string()) + " 2>&1").c_str()) != 0)
           return std::string();
         const std::string said = ReadAll(info);
         const size_t at = said.find("Pages:");
         return at != std::string::npos && std::atoi(said.c_str() + at + 6) == 1 ? said : std::string();
       }},
      {"ps", +gsBox},
      {"eps", +gsBox},
      {"svg",
       [](const fs::path& out) {
         const std::string svg = ReadAll(out);
         return svg.find("width=\"297mm\" height=\"210mm\"") != std::string::npos && svg.find("</svg>") != std::string::npos
                    ? svg.substr(0, 200)
                    : std::string();
       }},
      {"png",
       [](const fs::path& out) {
         const QImage img(QString::fromStdString(out.string()));
         return !img.isNull() && img.width() > 100 && DarkPixels(img) > 300 ? std::to_string(img.width())
                                                                            : std::string();
       }},
      {"hpgl",
       [](const fs::path& out) {
         const std::string plot = ReadAll(out);
         // After the device's set-up sequence: the plot's start and pen-down strokes.
         return plot.find("IN;") != std::string::npos && plot.find("PD") != std::string::npos ? plot.substr(0, 40)
                                                                                              : std::string();
       }},
  };
  for (const char* env : environments) {
    for (const Format& f : formats) {
      const fs::path out = dir_ / ("bez displeje " + kCzech + "." + f.name);
      fs::remove(out);
      std::vector<std::string> args = {"--export", f.name, "--output", out.string()};
      args.insert(args.end(), {"--pens", (dir_ / "pens" / "kancl.pen").string(), drawing().string()});
      const RunResult r = RunProgram(Program(), args, dir_, "", env);
      EXPECT_EQ(r.code, kExportOk) << env << " " << f.name << ": " << r.err;
      EXPECT_NE(f.read(out), "") << env << " " << f.name << ": the reader found no whole output";
    }
    // The thumbnailer alike.
    const fs::path thumb = dir_ / ("náhled bez displeje " + kCzech + ".png");
    fs::remove(thumb);
    const RunResult t = RunProgram(Thumbnailer(), {"-s", "64", drawing().string(), thumb.string()}, dir_, "", env);
    EXPECT_EQ(t.code, kExportOk) << env << " náhled: " << t.err;
    const QImage img(QString::fromStdString(thumb.string()));
    EXPECT_FALSE(img.isNull()) << env << " náhled";
  }
}

int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST_F(HeadlessExportTest, OnlyTheNamedLayersArePlotted) {
  const fs::path all = dir_ / "všechny.svg", one = dir_ / "žluť.svg";
  ASSERT_EQ(Export("svg", all).code, kExportOk);
  const RunResult r = Export("svg", one, {"--layers", "ŽLUŤ"});
  ASSERT_EQ(r.code, kExportOk) << r.err;
  const int paths = Count(ReadAll(all), "<path "), kept = Count(ReadAll(one), "<path ");
  EXPECT_GE(paths, 4);
  EXPECT_EQ(kept, 1) << ReadAll(one);
}

// --pens takes the pen table by a path from the folder the program is
// started in, and by a bare name from there when the station lacks it; the
// station's own tables by their names. Each plots with the table it names:
// the wide pen of colour 3 is a millimetre wide only in the test's table.
TEST_F(HeadlessExportTest, ThePenTableIsTakenByARelativePathFromTheStartingFolder) {
  const fs::path pens = dir_ / "pens";
  struct Case {
    std::string pens;
    fs::path from;
    bool wide;
  } cases[] = {
      {"pens/kancl.pen", dir_, true},
      {"./kancl.pen", pens, true},
      {"../pens/kancl.pen", pens, true},
      {"kancl.pen", pens, true},
      {"CSN", dir_, false},
      {"STANDARD.PEN", pens, false},
  };
  for (const Case& c : cases) {
    const fs::path out = dir_ / "pera.svg";
    fs::remove(out);
    const RunResult r =
        RunProgram(Program(), {"--export", "svg", "--pens", c.pens, "--output", out.string(), drawing().string()}, c.from);
    ASSERT_EQ(r.code, kExportOk) << c.pens << " from " << c.from << "\n" << r.err;
    EXPECT_EQ(ReadAll(out).find("stroke-width=\"40\"") != std::string::npos, c.wide) << c.pens;
  }
  // A path that leads nowhere is named as given.
  const RunResult r = RunProgram(
      Program(), {"--export", "svg", "--pens", "jinde/kancl.pen", "--output", (dir_ / "x.svg").string(), drawing().string()},
      dir_);
  EXPECT_EQ(r.code, kExportUsage);
  EXPECT_NE(r.err.find("tabulka per „" + (dir_ / "jinde/kancl.pen").string() + "“ neexistuje"), std::string::npos)
      << r.err;
}

// Each wrong call ends with its own code and a Czech line naming what is wrong.
TEST_F(HeadlessExportTest, ArgumentsAndExitCodes) {
  fs::create_directories(dir_ / "jen-ke-čtení");
  fs::permissions(dir_ / "jen-ke-čtení", fs::perms::owner_read | fs::perms::owner_exec);
  std::ofstream(dir_ / "poškozený.vx6", std::ios::binary) << std::string(5000, '\x5a');
  fs::copy_file(std::string(AD_SOURCE_DIR) + "/fuzz/dwgopen/seeds/cut_short.vx6", dir_ / "useknutý.vx6");
  fs::copy_file(drawing(), dir_ / "план");
  const std::string dwg = drawing().string(), out = (dir_ / "v.pdf").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"--export", "pdf", "--output", out, (dir_ / "chybí.vx6").string()}, kExportInput, "neexistuje"},
      {{"--export", "pdf", "--output", out, (dir_ / "poškozený.vx6").string()}, kExportInput, "poškozený"},
      {{"--export", "pdf", "--output", out, (dir_ / "useknutý.vx6").string()}, kExportInput, "useknutý"},
      {{"--export", "pdf", "--output", out, (dir_ / "pens").string()}, kExportInput, "není soubor výkresu"},
      // A drawing without its extension under a name the drawing's names
      // cannot carry: the name is the reason, not the content.
      {{"--export", "pdf", "--output", out, (dir_ / "план").string()}, kExportInput,
       "obsahuje znaky, které název výkresu nemůže nést"},
      {{"--export", "tiff", "--output", out, dwg}, kExportUsage, "neznámý formát „tiff“"},
      {{"--export", "pdf", dwg}, kExportUsage, "chybí volba „--output"},
      {{"--export", "pdf", "--output", out}, kExportUsage, "chybí výkres"},
      {{"--export", "pdf", "--output", out, dwg, dwg}, kExportUsage, "nadbytečný parametr"},
      {{"--export", "pdf", "--output", out, "--barva", dwg}, kExportUsage, "neznámá volba „--barva“"},
      {{"--export", "png", "--dpi", "5", "--output", out, dwg}, kExportUsage, "--dpi"},
      {{"--export", "pdf", "--dpi", "100", "--output", out, dwg}, kExportUsage, "jen pro png"},
      {{"--export", "pdf", "--pens", "nic", "--output", out, dwg}, kExportUsage, "tabulka per „nic“"},
      {{"--export", "pdf", "--layers", "NENÍ", "--output", out, dwg}, kExportUsage, "hladinu „NENÍ“"},
      {{"--export", "pdf", "--output", dwg, dwg}, kExportUsage, "je sám výkres"},
      {{"--export", "pdf", "--output", (dir_ / "není" / "v.pdf").string(), dwg}, kExportOutput, "neexistuje"},
      {{"--export", "pdf", "--output", (dir_ / "jen-ke-čtení" / "v.pdf").string(), dwg}, kExportOutput,
       "nelze zapisovat"},
      {{"--export", "pdf", "--output", dir_.string(), dwg}, kExportOutput, "je složka"},
      {{"--export", "ifc", "--output", (dir_ / "model.ifc").string(), dwg}, kExportCannotCarry, "prvek budovy"},
      {{"--export", "png", "--dpi", "1200", "--output", (dir_ / "velký.png").string(), dwg}, kExportCannotCarry,
       "příliš velký"},
      {{"--export", "png", "--dpi", "300", "--output", (dir_ / "ostrý.png").string(), dwg}, kExportOk, ""},
  };
  const bool root = std::system("test \"$(id -u)\" = 0") == 0;
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    if (root && std::string(c.says) == "nelze zapisovat") continue;  // root writes anywhere
    const RunResult r = RunProgram(Program(), c.args, dir_);
    EXPECT_EQ(r.code, c.code) << shown << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << "\n" << r.err;
    if (c.code != kExportOk) EXPECT_NE(r.err.find("archdesk: "), std::string::npos) << shown;
  }
  fs::permissions(dir_ / "jen-ke-čtení", fs::perms::owner_all);
  // The failed runs left no output and no scratch file.
  EXPECT_FALSE(fs::exists(out));
  for (const auto& f : fs::directory_iterator(dir_))
    EXPECT_EQ(f.path().filename().string().rfind(".archdesk", 0), std::string::npos) << f.path();
}

// The disk filled with a file of real blocks (a file grown by a truncate
// takes none) until a write fails, then given back `blocks` blocks of 4096
// bytes: that is all the room left.
void FillDiskBut(const fs::path& filler, uintmax_t blocks) {
  fs::remove(filler);
  {
    std::ofstream fill(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {}
  }
  const uintmax_t full = fs::file_size(filler);
  fs::resize_file(filler, full - std::min(full, blocks * 4096));
}

// A small file system of its own (a tmpfs; root only, else skipped), with
// a folder of plain letters and one of Czech letters, filled so that every
// output lacks one block: each format ends with 3, says why, and leaves the
// older output as it was and no scratch file. The building model formats
// export a drawing with walls.
TEST_F(HeadlessExportTest, AFullDiskGivesThreeAndKeepsTheOldOutput) {
  const fs::path house = dir_ / "dům se zdmi.vx6";
  SaveWithWalls(house, 5, 4);
  if (HasFatalFailure()) return;
  const char* formats[] = {"pdf", "svg", "png", "dxf", "hpgl2", "hpgl", "ps", "eps", "ifc", "glb"};
  for (const std::string& folder : {std::string("plny disk"), "plný disk " + kCzech}) {
    const fs::path mnt = dir_ / folder;
    fs::create_directories(mnt);
    if (std::system(("mount -t tmpfs -o size=1m tmpfs " + Quote(mnt.string()) + " 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "no small file system can be mounted here (root only)";
    struct Unmount {
      std::string m;
      ~Unmount() { (void)!std::system(("umount " + m).c_str()); }
    } unmount{Quote(mnt.string())};
    for (const char* f : formats) std::ofstream(mnt / ("stará." + std::string(f))) << "starý výstup " << f;
    for (const char* f : formats) {
      const bool model = std::string(f) == "ifc" || std::string(f) == "glb";
      const fs::path dwg = model ? house : drawing();
      auto run = [&](const fs::path& out) {
        std::vector<std::string> args = {"--export", f, "--output", out.string()};
        if (!model && std::string(f) != "dxf") args.insert(args.end(), {"--pens", (dir_ / "pens" / "kancl.pen").string()});
        args.push_back(dwg.string());
        return RunProgram(Program(), args, dir_);
      };
      // The output's size on a disk with room, then a disk one block short of it.
      const fs::path roomy = dir_ / ("místo." + std::string(f));
      const RunResult first = run(roomy);
      ASSERT_EQ(first.code, kExportOk) << f << "\n" << first.err;
      const uintmax_t blocks = (fs::file_size(roomy) + 4095) / 4096;
      FillDiskBut(mnt / "výplň", blocks - 1);
      const fs::path out = mnt / ("stará." + std::string(f));
      const RunResult r = run(out);
      EXPECT_EQ(r.code, kExportOutput) << folder << ": " << f << " (" << blocks << " blocks)\n" << r.err;
      EXPECT_NE(r.err.find("archdesk: "), std::string::npos) << folder << ": " << f << "\n" << r.err;
      EXPECT_EQ(ReadAll(out), "starý výstup " + std::string(f)) << folder << ": " << f << ": the old output changed";
      for (const auto& e : fs::directory_iterator(mnt))
        EXPECT_EQ(e.path().filename().string().find(".archdesk"), std::string::npos) << e.path();
      // With the room back, the same run replaces the old output.
      fs::remove(mnt / "výplň");
      const RunResult again = run(out);
      EXPECT_EQ(again.code, kExportOk) << folder << ": " << f << "\n" << again.err;
      // The same output as on the roomy disk (the PDF's and the IFC's
      // headers hold the time, the IFC's the file's name, of one length).
      EXPECT_EQ(fs::file_size(out), fs::file_size(roomy)) << folder << ": " << f;
      if (std::string(f) == "ifc") {
        EXPECT_NE(ReadAll(out).find("FILE_NAME('star\\X2\\00E1\\X0\\.ifc'"), std::string::npos);
      }
    }
  }
}

// The file size limit of the shell (ulimit -f, in blocks of 1024 bytes):
// a write past it fails as on a full disk, so the run ends 3, says what
// could not be written, and leaves the older output byte for byte and no
// scratch file. A limit below the drawing's size stops the run's work copy
// (every format, the thumbnailer too); one between the drawing's size and
// a large picture's stops the picture itself.
TEST_F(HeadlessExportTest, AFileSizeLimitGivesThreeAndKeepsTheOldOutput) {
  const fs::path folder = dir_ / ("omezený " + kCzech);
  fs::create_directories(folder);
  const std::string old = "starý výstup " + kCzech;
  const std::string pens = (dir_ / "pens" / "kancl.pen").string();
  const uintmax_t drawingKb = fs::file_size(drawing()) / 1024;
  ASSERT_GE(drawingKb, 2u);
  struct Case {
    std::string exe;
    std::vector<std::string> args;
    std::string ext;
    uintmax_t limitKb;  // 0: half the drawing's size
  };
  std::vector<Case> cases;
  for (const char* f : {"pdf", "svg", "png", "dxf", "ps", "hpgl2", "eps", "hpgl"}) {
    std::vector<std::string> a = {"--export", f};
    if (std::string(f) != "dxf") a.insert(a.end(), {"--pens", pens});
    cases.push_back({Program(), a, f, 0});
  }
  cases.push_back({Thumbnailer(), {"-s", "256"}, "png", 0});
  cases.push_back({Program(), {"--export", "png", "--dpi", "600", "--pens", pens}, "png", drawingKb + 2});
  for (const Case& c : cases) {
    const bool thumb = c.exe == Thumbnailer();
    auto args = [&](const fs::path& out) { return RunArgs(c.exe, c.args, drawing(), out); };
    const uintmax_t limit = c.limitKb ? c.limitKb : drawingKb / 2;
    const std::string what = c.ext + (thumb ? " (thumbnailer)" : "") + " under ulimit -f " + std::to_string(limit);
    if (c.limitKb) {
      // The picture is larger than the limit, the drawing smaller.
      const fs::path roomy = folder / ("bez omezení." + c.ext);
      const RunResult first = RunProgram(c.exe, args(roomy), dir_);
      ASSERT_EQ(first.code, kExportOk) << what << "\n" << first.err;
      ASSERT_GT(fs::file_size(roomy), (limit + 1) * 1024) << what;
    }
    const fs::path out = folder / ("stará " + kCzech + "." + c.ext);
    std::ofstream(out, std::ios::binary) << old;
    const RunResult r = RunProgram(c.exe, args(out), dir_, "ulimit -f " + std::to_string(limit));
    EXPECT_EQ(r.code, kExportOutput) << what << "\n" << r.err;
    EXPECT_NE(r.err.find("archdesk: výstup „" + out.string() + "“ nelze zapsat"), std::string::npos)
        << what << "\n" << r.err;
    EXPECT_EQ(r.err.find("pádem"), std::string::npos) << what << "\n" << r.err;
    EXPECT_EQ(ReadAll(out), old) << what << ": the old output changed";
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find(".archdesk"), std::string::npos) << what << ": " << e.path();
  }
}

// A file size limit that the drawing's work copy and the output fit under
// but the font store does not (as on a full temporary folder): without
// fonts every text would be left out of the plot, so the plots and the
// thumbnail end 3, say that the font store cannot be written and that the
// output is not written, keep the older output, and do not call the pen
// table missing.
TEST_F(HeadlessExportTest, AFontStoreThatCannotBeWrittenEndsThree) {
  const fs::path folder = dir_ / ("bez písem " + kCzech);
  fs::create_directories(folder);
  const std::string pens = (dir_ / "pens" / "kancl.pen").string();
  const uintmax_t limitKb = 40;  // the font store takes more than 50 kB
  ASSERT_LT(fs::file_size(drawing()), (limitKb - 4) * 1024);
  struct Case {
    std::string exe, ext;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {Program(), "pdf", {"--export", "pdf", "--pens", pens}}, {Program(), "svg", {"--export", "svg", "--pens", pens}},
      {Program(), "png", {"--export", "png", "--pens", pens}}, {Program(), "ps", {"--export", "ps", "--pens", pens}},
      {Program(), "hpgl2", {"--export", "hpgl2", "--pens", pens}}, {Thumbnailer(), "png", {"-s", "128"}},
  };
  for (const Case& c : cases) {
    const bool thumb = c.exe == Thumbnailer();
    auto args = [&](const fs::path& out) { return RunArgs(c.exe, c.args, drawing(), out); };
    const std::string what = c.ext + (thumb ? " (thumbnailer)" : "");
    // The output on its own fits under the limit.
    const fs::path roomy = folder / ("bez omezení." + c.ext);
    const RunResult first = RunProgram(c.exe, args(roomy), dir_);
    ASSERT_EQ(first.code, kExportOk) << what << "\n" << first.err;
    ASSERT_LT(fs::file_size(roomy), (limitKb - 4) * 1024) << what;
    const fs::path out = folder / ("stará." + c.ext);
    std::ofstream(out, std::ios::binary) << "starý výstup";
    const RunResult r = RunProgram(c.exe, args(out), dir_, "ulimit -f " + std::to_string(limitKb));
    EXPECT_EQ(r.code, kExportOutput) << what << "\n" << r.err;
    EXPECT_NE(r.err.find("archdesk: Písmo ROMAN nelze načíst: úložiště písem ve složce dočasných souborů"),
              std::string::npos)
        << what << "\n" << r.err;
    EXPECT_NE(r.err.find("archdesk: výstup „" + out.string() + "“ nelze zapsat"), std::string::npos)
        << what << "\n" << r.err;
    EXPECT_EQ(r.err.find("chybí"), std::string::npos) << what << "\n" << r.err;
    EXPECT_EQ(ReadAll(out), "starý výstup") << what;
  }
}

// Under a file size limit that only the output passes, every writer names
// the output it could not write and no line of its work (the loading of a
// font) as the reason: the PostScript of a drawing of many texts and the
// building models of a row of rooms.
TEST_F(HeadlessExportTest, AnOutputPastTheFileSizeLimitIsNamedAsTheReason) {
  TLyrRec con;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("P1"), ShortStr<3>("CON"), true, con));
  DwgSetCurLayer(con.own);
  const float m = 32 / 0.0254f;
  for (int i = 0; i < 20; ++i) {
    AddWall(Dwg()->pen, i * 4 * m, 0, (i + 1) * 4 * m, 0, 0.3f * m, 0, 2.8f * m);
    AddWall(Dwg()->pen, (i + 1) * 4 * m, 0, (i + 1) * 4 * m, 4 * m, 0.3f * m, 0, 2.8f * m);
  }
  ASSERT_EQ(DwgSave(), kDwgOk);
  const fs::path rooms = dir_ / "řada místností.vx6";
  CopySavedDrawing(dir_, rooms);
  // Texts: their strokes make the PostScript long.
  for (int i = 0; i < 150; ++i) {
    TEntRec t;
    EntInit(t, VXEntTxt);
    StrFromView(t.text.txt, 255, plat::Utf8ToOem(kCzech));
    t.text.start = {40, float(30 + i), 0};
    t.text.txtsiz = 1;
    t.text.aspect = 1;
    const TTextParamSet& t0 = DwgTextParams(0);
    std::memcpy(t.text.font, t0.font.b, size_t(t0.font.len()) + 1);
    ASSERT_TRUE(EntAdd(t, Dwg()->pen, DwgCurLayer()));
  }
  ASSERT_EQ(DwgSave(), kDwgOk);
  const fs::path texts = dir_ / "texty.vx6";
  CopySavedDrawing(dir_, texts);
  const fs::path folder = dir_ / ("omezené výstupy " + kCzech);
  fs::create_directories(folder);
  for (const std::string f : {"ifc", "glb", "ps", "eps"}) {
    const bool model = f == "ifc" || f == "glb";
    const fs::path dwg = model ? rooms : texts;
    // Above the drawing's work copy; a plot's also above the font store
    // (more than 50 kB).
    uintmax_t limitKb = std::max<uintmax_t>(fs::file_size(dwg) / 1024 + 8, 160);
    std::vector<std::string> base = {"--export", f};
    if (!model) base.insert(base.end(), {"--pens", (dir_ / "pens" / "kancl.pen").string()});
    auto args = [&](const fs::path& out) {
      std::vector<std::string> a = base;
      a.insert(a.end(), {"--output", out.string(), dwg.string()});
      return a;
    };
    const fs::path roomy = folder / ("bez omezení." + f);
    const RunResult first = RunProgram(Program(), args(roomy), dir_);
    ASSERT_TRUE(first.code == kExportOk || first.code == kExportCannotCarry) << f << "\n" << first.err;
    // A model just under its output's size (its work copy fits there).
    if (model) limitKb = fs::file_size(roomy) / 1024 - 1;
    ASSERT_GT(fs::file_size(roomy), (limitKb + 1) * 1024)
        << f << ": the output fits under the limit (drawing " << fs::file_size(dwg) << " B)";
    const fs::path out = folder / ("stará." + f);
    std::ofstream(out, std::ios::binary) << "starý výstup";
    const RunResult r = RunProgram(Program(), args(out), dir_, "ulimit -f " + std::to_string(limitKb));
    EXPECT_EQ(r.code, kExportOutput) << f << "\n" << r.err;
    const size_t at = r.err.find("archdesk: výstup „" + out.string() + "“ nelze zapsat celý");
    ASSERT_NE(at, std::string::npos) << f << "\n" << r.err;
    const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
    EXPECT_EQ(line.find("ísm"), std::string::npos) << f << ": a font named as the reason\n" << r.err;
    EXPECT_EQ(ReadAll(out), "starý výstup") << f;
  }
}

// SIGTERM, SIGHUP and SIGINT at moments through the run (from the scratch
// file's first appearance on): a run that is ended leaves the older output
// as it was, no scratch file beside it and no work folder, and ends by the
// signal; one that had finished put the whole output in place.
TEST_F(HeadlessExportTest, AnEndedExportLeavesTheOldOutputAndNoScratchFile) {
  const fs::path folder = dir_ / ("ukončený " + kCzech);
  const fs::path temp = dir_ / "dočasné";
  fs::create_directories(folder);
  fs::create_directories(temp);
  const fs::path out = folder / (kCzech + ".pdf");
  const struct {
    int sig;
    int afterMs;  // after the scratch file showed
  } cases[] = {{SIGTERM, 0}, {SIGHUP, 2}, {SIGINT, 5}, {SIGTERM, 10}, {SIGHUP, 20}, {SIGINT, 40}, {SIGTERM, 80}, {SIGHUP, 300}};
  int ended = 0;
  for (const auto& c : cases) {
    std::ofstream(out) << "starý výstup";
    Program();  // the program's own folder made here, where it is removed at the end, not in the child
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setenv("TMPDIR", temp.c_str(), 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      freopen("/dev/null", "w", stderr);
      const std::string prog = Program(), pens = (dir_ / "pens" / "kancl.pen").string(), o = out.string(),
                        d = drawing().string();
      execl(prog.c_str(), prog.c_str(), "--export", "pdf", "--pens", pens.c_str(), "--output", o.c_str(), d.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    auto scratch = [&] {
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".archdesk") != std::string::npos) return true;
      return false;
    };
    for (int i = 0; i < 2000 && !scratch(); ++i) usleep(500);
    usleep(c.afterMs * 1000);
    kill(pid, c.sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string now = ReadAll(out);
    if (WIFSIGNALED(status)) {
      // Ended: the old output, or the whole new one when the run had put
      // it in place just before; never a part.
      EXPECT_EQ(WTERMSIG(status), c.sig);
      if (now != "starý výstup") {
        EXPECT_EQ(now.rfind("%PDF-", 0), 0u) << c.sig << " after " << c.afterMs << " ms: the old output changed";
        EXPECT_NE(now.find("%%EOF"), std::string::npos) << c.sig << " after " << c.afterMs << " ms: a part of a PDF";
      } else {
        ++ended;
      }
    } else {
      EXPECT_EQ(WEXITSTATUS(status), kExportOk) << c.sig << " after " << c.afterMs << " ms";
      EXPECT_EQ(now.rfind("%PDF-", 0), 0u) << c.sig << " after " << c.afterMs << " ms";
      EXPECT_NE(now.find("%%EOF"), std::string::npos);
    }
    EXPECT_FALSE(scratch()) << c.sig << " after " << c.afterMs << " ms: a scratch file is left";
    std::string left;
    for (const auto& e : fs::directory_iterator(temp)) left += e.path().filename().string() + " ";
    // The run's work folder (in the program's folder of temporary files).
    const std::string own = "archdesk-vyvoz-" + std::to_string(pid) + "-";
    for (const plat::Path& p : plat::Path(ProgramScratch()).List())
      if (p.Name().rfind(own, 0) == 0) left += p.Native() + " ";
    EXPECT_EQ(left, "") << c.sig << " after " << c.afterMs << " ms: the work folder is left";
  }
  EXPECT_GE(ended, 3);  // the early signals end the run
}

// A signal that comes after the run put the new output in place (the run
// held there by a preloaded test double until the signal has come): the
// program ends by the signal and says that the output was written whole,
// and it is there; the PDF and the DXF alike.
TEST_F(HeadlessExportTest, ASignalAfterTheOutputIsInPlaceSaysItWasWritten) {
  const fs::path folder = dir_ / ("zapsaný " + kCzech);
  fs::create_directories(folder);
  for (const std::string f : {"pdf", "dxf"}) {
    const fs::path out = folder / (kCzech + "." + f);
    std::ofstream(out) << "starý výstup";
    const fs::path err = dir_ / ("stderr-" + f + ".txt");
    Program();  // the program's own folder made here, where it is removed at the end, not in the child
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      PreloadRenameHold("AD_HOLD_AFTER_RENAME", out, 20000);
      if (!freopen(err.c_str(), "w", stderr)) _exit(126);
      const std::string prog = Program(), pens = (dir_ / "pens" / "kancl.pen").string(), o = out.string(),
                        d = drawing().string();
      if (f == "pdf")
        execl(prog.c_str(), prog.c_str(), "--export", "pdf", "--pens", pens.c_str(), "--output", o.c_str(), d.c_str(),
              static_cast<char*>(nullptr));
      else
        execl(prog.c_str(), prog.c_str(), "--export", "dxf", "--output", o.c_str(), d.c_str(),
              static_cast<char*>(nullptr));
      _exit(127);
    }
    // The new output in place (the run then waits in the test double).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadAll(out) == "starý výstup" && std::chrono::steady_clock::now() < until) usleep(2000);
    ASSERT_NE(ReadAll(out), "starý výstup") << f << ": the run put no output in place";
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << f;
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << f;
    const std::string said = ReadAll(err);
    EXPECT_NE(said.find("vývoz přerušen (signál 15); výstup „" + out.string() + "“ už byl zapsán celý"),
              std::string::npos)
        << f << "\n" << said;
    EXPECT_EQ(said.find("nic se nezapsalo"), std::string::npos) << f << "\n" << said;
    const std::string now = ReadAll(out);
    if (f == "pdf") {
      EXPECT_EQ(now.rfind("%PDF-", 0), 0u);
      EXPECT_NE(now.find("%%EOF"), std::string::npos);
    } else {
      EXPECT_NE(now.find("EOF"), std::string::npos);
    }
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find(".archdesk"), std::string::npos) << e.path();
  }
}

// A program killed outright (SIGKILL) while its run is about to put the
// output in place (held there by a preloaded test double): its run ends
// with it and never puts its output over the one a newer run has written
// since; the export and the thumbnailer alike.
TEST_F(HeadlessExportTest, AKilledRunNeverReplacesANewerOutput) {
  const fs::path folder = dir_ / ("zabitý běh " + kCzech);
  fs::create_directories(folder);
  constexpr int kHoldMs = 2500;
  for (const bool thumb : {false, true}) {
    const std::string what = thumb ? "náhled" : "vývoz";
    const std::string exe = thumb ? Thumbnailer() : Program();
    const std::vector<std::string> options =
        thumb ? std::vector<std::string>{"-s", "64"}
              : std::vector<std::string>{"--export", "png", "--pens", (dir_ / "pens" / "kancl.pen").string()};
    const fs::path out = folder / (kCzech + (thumb ? "-náhled" : "") + ".png");
    const fs::path mark = dir_ / ("drží-" + what);
    fs::remove(out);
    fs::remove(mark);
    Program();  // the program's own folder made here, where it is removed at the end, not in the child
    const std::vector<std::string> args = RunArgs(exe, options, drawing(), out);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      PreloadRenameHold("AD_HOLD_BEFORE_RENAME", out, kHoldMs);
      setenv("AD_HOLD_MARK", mark.c_str(), 1);
      if (!freopen("/dev/null", "w", stderr)) _exit(126);
      std::vector<char*> argv{const_cast<char*>(exe.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    // The run holds just before it puts its output in place.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(mark) && std::chrono::steady_clock::now() < until) usleep(2000);
    ASSERT_TRUE(fs::exists(mark)) << what << ": the run never came to put its output in place";
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A newer run writes the output.
    const RunResult newer = RunProgram(exe, args, dir_);
    ASSERT_EQ(newer.code, kExportOk) << what << ": " << newer.err;
    struct stat written {};
    ASSERT_EQ(stat(out.c_str(), &written), 0) << what;
    // Past the killed run's hold: the output is still the newer run's file.
    usleep((kHoldMs + 1500) * 1000);
    struct stat now {};
    ASSERT_EQ(stat(out.c_str(), &now), 0) << what;
    EXPECT_EQ(now.st_ino, written.st_ino) << what << ": the killed run put its output over the newer one";
    EXPECT_EQ(now.st_mtime, written.st_mtime) << what;
  }
}

// A drawing under a name without ".vx6" is known by its content, as the
// desktop knows it: the export and the thumbnailer take it and leave it and
// its folder as they were; a file that is no drawing, or a damaged one, is
// refused with code 2 and a word of why.
TEST_F(HeadlessExportTest, ADrawingWithoutItsExtensionIsKnownByItsContent) {
  const fs::path folder = dir_ / ("bez přípony " + kCzech);
  fs::create_directories(folder);
  const fs::path plain = folder / kCzech, other = folder / "Půdorys.starý";
  fs::copy_file(drawing(), plain);
  fs::copy_file(drawing(), other);
  const std::string bytes = ReadAll(plain);
  const fs::path out = dir_ / "výstupy";
  fs::create_directories(out);
  // Links without the extension, relative, to the drawing without it and to
  // one with it: each is read where its drawing lies.
  const fs::path links = dir_ / "odkazy";
  fs::create_directories(links);
  fs::copy_file(drawing(), folder / "s příponou.vx6");
  fs::create_symlink(fs::path("..") / folder.filename() / kCzech, links / "odkaz");
  fs::create_symlink(fs::path("..") / folder.filename() / "s příponou.vx6", links / "odkaz na výkres");
  for (const fs::path& dwg : {plain, other, links / "odkaz", links / "odkaz na výkres"}) {
    const RunResult pdf = RunProgram(Program(), {"--export", "pdf", "--output", (out / "v.pdf").string(), dwg.string()}, dir_);
    EXPECT_EQ(pdf.code, kExportOk) << dwg << "\n" << pdf.err;
    EXPECT_EQ(ReadAll(out / "v.pdf").rfind("%PDF-", 0), 0u) << dwg;
    const RunResult dxf = RunProgram(Program(), {"--export", "dxf", "--output", (out / "v.dxf").string(), dwg.string()}, dir_);
    EXPECT_EQ(dxf.code, kExportOk) << dwg << "\n" << dxf.err;
    if (EzdxfPresent()) {
      std::ofstream(dir_ / "count.py") << "import sys, ezdxf\n"
                                          "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))\n";
      const std::string cmd = EzdxfPython() + " " + Quote((dir_ / "count.py").string()) + " " +
                              Quote((out / "v.dxf").string()) + " > " + Quote((dir_ / "count.txt").string());
      ASSERT_EQ(std::system(cmd.c_str()), 0) << dwg;
      EXPECT_GE(std::atoi(ReadAll(dir_ / "count.txt").c_str()), 10) << dwg;
    }
    const RunResult thumb = RunProgram(Thumbnailer(), {"-s", "128", dwg.string(), (out / "n.png").string()}, dir_);
    ASSERT_EQ(thumb.code, kExportOk) << dwg << "\n" << thumb.err;
    const QImage img(QString::fromStdString((out / "n.png").string()));
    EXPECT_EQ(std::max(img.width(), img.height()), 128);
    EXPECT_GT(DarkPixels(img), 50) << dwg;
    fs::remove(out / "v.pdf");
    fs::remove(out / "v.dxf");
    fs::remove(out / "n.png");
  }
  // The drawings and their folder as they were.
  EXPECT_EQ(ReadAll(plain), bytes);
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(folder))
    files += e.path() == plain || e.path() == other || e.path() == folder / "s příponou.vx6" ? 1 : 100;
  EXPECT_EQ(files, 3u);
  EXPECT_TRUE(fs::is_symlink(links / "odkaz"));
  EXPECT_TRUE(fs::is_symlink(links / "odkaz na výkres"));
  // A text and a drawing cut short, without the extension.
  std::ofstream(folder / "poznámky") << kCzech << "\n";
  std::ofstream(folder / "useknutý", std::ios::binary) << bytes.substr(0, 5000);
  const struct {
    const char* name;
    const char* says;
  } refused[] = {{"poznámky", "není výkres (soubor výkresu končí na .vx6 nebo začíná záhlavím výkresu)"},
                 {"useknutý", "je poškozený"}};
  for (const auto& c : refused) {
    const std::string dwg = (folder / c.name).string();
    const RunResult e = RunProgram(Program(), {"--export", "pdf", "--output", (out / "v.pdf").string(), dwg}, dir_);
    EXPECT_EQ(e.code, kExportInput) << c.name << "\n" << e.err;
    EXPECT_NE(e.err.find(c.says), std::string::npos) << c.name << "\n" << e.err;
    const RunResult t = RunProgram(Thumbnailer(), {"-s", "128", dwg, (out / "n.png").string()}, dir_);
    EXPECT_EQ(t.code, kExportInput) << c.name << "\n" << t.err;
    EXPECT_NE(t.err.find(c.says), std::string::npos) << c.name << "\n" << t.err;
  }
  EXPECT_FALSE(fs::exists(out / "v.pdf"));
  EXPECT_FALSE(fs::exists(out / "n.png"));
}

// A drawing that a running program holds (under its locked name), and
// then one it held when it was killed: reached through a link named with
// ".vx6" and through one named without it, the export and the thumbnailer
// find it alike.
TEST_F(HeadlessExportTest, AHeldDrawingIsFoundThroughEveryKindOfLink) {
  const fs::path links = dir_ / "odkazy na držený";
  fs::create_directories(links);
  fs::create_symlink(fs::path("..") / drawing().filename(), links / "s příponou.vx6");
  fs::create_symlink(fs::path("..") / drawing().filename(), links / "bez přípony");
  struct Holder {
    std::string folder, name;
    fs::path ready;
  } h{plat::Utf8ToAnsi(dir_.string()), plat::Utf8ToAnsi(kCzech), dir_ / "drží.ready"};
  const int pid = plat::ForkChild(
      [](void* arg) {
        auto* h = static_cast<Holder*>(arg);
        DwgSetName(ShortStr<255>(h->folder), ShortStr<255>(h->name));
        if (DwgOpenNamed(false) != kDwgOk) return 1;
        std::ofstream(h->ready) << "x";
        for (;;) usleep(50000);
      },
      &h);
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 6000 && !fs::exists(h.ready); ++i) usleep(10000);
  ASSERT_TRUE(fs::exists(h.ready));
  ASSERT_FALSE(fs::exists(drawing())) << "the holder keeps the drawing under its locked name";
  const fs::path out = dir_ / "z držení.pdf", thumb = dir_ / "z držení.png";
  auto tryBoth = [&](const char* when) {
    for (const fs::path& via : {links / "s příponou.vx6", links / "bez přípony"}) {
      const RunResult e = RunProgram(Program(), {"--export", "pdf", "--output", out.string(), via.string()}, dir_);
      EXPECT_EQ(e.code, kExportOk) << when << ": " << via << "\n" << e.err;
      EXPECT_EQ(ReadAll(out).rfind("%PDF-", 0), 0u) << when << ": " << via;
      const RunResult t = RunProgram(Thumbnailer(), {"-s", "64", via.string(), thumb.string()}, dir_);
      EXPECT_EQ(t.code, kExportOk) << when << ": " << via << "\n" << t.err;
      fs::remove(out);
      fs::remove(thumb);
    }
  };
  tryBoth("held");
  ASSERT_TRUE(plat::KillProcess(pid));
  ASSERT_EQ(plat::WaitProcess(pid), 128 + 9);
  // The drawing its killed holder left under the locked name.
  tryBoth("left by a killed program");
  EXPECT_TRUE(fs::is_symlink(links / "bez přípony"));
}

// The export's work folder is in the program's folder of temporary files,
// marked as its run's own while it runs. A run killed with SIGKILL leaves
// its folder (nothing can take it away then); the next run removes it, and
// with it every folder of a run that has ended, but never the folder of a
// run that is alive, one without the owner's mark, or a link.
TEST_F(HeadlessExportTest, WorkFoldersOfKilledRunsGoWithTheNextRun) {
  const plat::Path temp(ProgramScratch());
  ASSERT_TRUE(temp.MakeFolder(true));
  // A run killed in the middle of its work.
  const fs::path out = dir_ / ("zabitý " + kCzech + ".pdf");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    const std::string prog = Program(), pens = (dir_ / "pens" / "kancl.pen").string(), o = out.string(),
                      d = drawing().string();
    execl(prog.c_str(), prog.c_str(), "--export", "pdf", "--pens", pens.c_str(), "--output", o.c_str(), d.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string mine = "archdesk-vyvoz-" + std::to_string(pid) + "-";
  auto ownFolder = [&] {
    for (const plat::Path& p : temp.List())
      if (p.Name().rfind(mine, 0) == 0) return p;
    return plat::Path();
  };
  // Its folder, once it carries its owner's mark (a moment after it is made).
  plat::Path left;
  for (int i = 0; i < 20000 && (left.Empty() || !(left / plat::kOwnerLockName).IsFile()); ++i) {
    left = ownFolder();
    usleep(500);
  }
  ASSERT_FALSE(left.Empty()) << "the run made no work folder in " << temp.Native();
  ASSERT_TRUE((left / plat::kOwnerLockName).IsFile()) << left.Native();
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Its run goes on to its end without it; then the folder is an orphan.
  for (int i = 0; i < 600 && plat::FileHeldOpen((left / plat::kOwnerLockName).Text()); ++i) usleep(100000);
  // (A run of another test side by side may have removed it already.)
  if (left.IsFolder()) ASSERT_FALSE(plat::FileHeldOpen((left / plat::kOwnerLockName).Text()));
  // A live run's folder (this test's own, its lock held), one without the
  // mark and a link that looks like one: none of them goes.
  int lock = -1;
  const plat::Path live = plat::MakeOwnedScratchFolder(temp, "archdesk-vyvoz-živý-", &lock);
  ASSERT_FALSE(live.Empty());
  std::ofstream((live / "práce").Native()) << kCzech;
  const plat::Path unmarked = temp / ("archdesk-vyvoz-bez-značky-" + std::to_string(getpid()));
  ASSERT_TRUE(unmarked.MakeFolder());
  std::ofstream((unmarked / "práce").Native()) << kCzech;
  const fs::path elsewhere = dir_ / "jinde";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / plat::kOwnerLockName) << "";
  const fs::path link = fs::path(temp.Native()) / ("archdesk-vyvoz-odkaz-" + std::to_string(getpid()));
  fs::create_symlink(elsewhere, link);
  const RunResult next = Export("pdf", dir_ / "další.pdf");
  EXPECT_EQ(next.code, kExportOk) << next.err;
  EXPECT_FALSE(left.Exists()) << "the killed run's folder stays: " << left.Native();
  EXPECT_TRUE((live / "práce").IsFile());
  EXPECT_TRUE((unmarked / "práce").IsFile());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(elsewhere / plat::kOwnerLockName));
  // The next run's own folder went with it.
  const std::string after = "archdesk-vyvoz-";
  for (const plat::Path& p : temp.List())
    if (p.Name().rfind(after, 0) == 0 && p.Name().find("-živý-") == std::string::npos &&
        p.Name().find("-bez-značky-") == std::string::npos && p.Name().find("-odkaz-") == std::string::npos)
      EXPECT_TRUE(p.Name().rfind(mine, 0) != 0) << p.Native();
  plat::CloseHandle(lock);
  live.RemoveAll();
  unmarked.RemoveAll();
  fs::remove(link);
}

TEST_F(HeadlessExportTest, TheHelpNamesTheExportAndItsExitCodes) {
  const std::string help = CommandLineHelpText();
  EXPECT_NE(help.find("--export FORMÁT"), std::string::npos);
  EXPECT_NE(help.find("3 výstup nelze zapsat"), std::string::npos);
  EXPECT_NE(help.find("4 formát nemůže nést"), std::string::npos);
  const RunResult r = RunProgram(Program(), {"--export", "pdf", "--help"}, dir_);
  EXPECT_EQ(r.code, 0);
}

TEST_F(HeadlessExportTest, TheThumbnailIsTheReviewedPictureOfThePlan) {
  const fs::path out = dir_ / ("náhled " + kCzech + ".png");
  const RunResult r = RunProgram(Thumbnailer(), {"-s", "128", drawing().string(), out.string()}, dir_);
  ASSERT_EQ(r.code, kExportOk) << r.err;
  const QImage img(QString::fromStdString(out.string()));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(std::max(img.width(), img.height()), 128);
  EXPECT_TRUE(testimage::ImageMatchesReference(img, std::string(AD_TEST_DATA_DIR) + "/thumbnail.png"));
}

// Damaged drawings: the kept ones, and the fixture cut short and with bytes
// overwritten across its pages. Each ends cleanly (no crash, no hang, no
// picture of a drawing that could not be read), within the time bound.
TEST_F(HeadlessExportTest, TheThumbnailerFailsCleanlyOnDamagedDrawings) {
  std::vector<fs::path> files;
  for (const auto& f : fs::directory_iterator(fs::path(AD_TEST_DATA_DIR) / "damaged")) files.push_back(f.path());
  const std::string good = ReadAll(drawing());
  ASSERT_GT(good.size(), 4096u);
  const size_t cuts[] = {100, 4096, good.size() / 2, good.size() - 1};
  for (size_t cut : cuts) {
    files.push_back(dir_ / ("cut" + std::to_string(cut) + ".vx6"));
    std::ofstream(files.back(), std::ios::binary) << good.substr(0, cut);
  }
  for (size_t at = 32; at < good.size(); at += good.size() / 7) {
    std::string bad = good;
    for (size_t i = at; i < std::min(bad.size(), at + 48); ++i) bad[i] = char(0xFF - i % 7);
    files.push_back(dir_ / ("flip" + std::to_string(at) + ".vx6"));
    std::ofstream(files.back(), std::ios::binary) << bad;
  }
  for (const fs::path& f : files) {
    const fs::path out = dir_ / (f.stem().string() + ".png");
    const auto t0 = std::chrono::steady_clock::now();
    const RunResult r = RunProgram(Thumbnailer(), {"-s", "64", f.string(), out.string()}, dir_);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_TRUE(r.code == kExportOk || r.code == kExportInput) << f << ": " << r.code << " " << r.err;
    if (r.code != kExportOk) EXPECT_FALSE(fs::exists(out)) << f;
    EXPECT_LT(secs, 12) << f;
  }
}

// ---- The drawing's scale and texts in every plot ------------------------------------

// Millimetres in drawing units (1/32 inch).
float MmUnits(double mm) { return float(mm / 25.4 * 32); }

// The longer side of the box of a picture's dark pixels, in pixels (a page
// that turns the sheet shows the length across).
double DarkExtent(const QImage& img0) {
  const QImage img = img0.convertToFormat(QImage::Format_RGB32);
  int x0 = img.width(), x1 = -1, y0 = img.height(), y1 = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 160) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return 0;
  return std::max(x1 - x0 + 1, y1 - y0 + 1);
}

// The longer side of the box of the numbers after each of the letters
// (pairs x, y), scaled by unit.
double PairsExtent(const std::string& s, const std::string& letters, double unit) {
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (size_t i = 0; i < s.size(); ++i) {
    if (letters.find(s[i]) == std::string::npos) continue;
    const char* p = s.c_str() + i + 1;
    for (;;) {
      char* end = nullptr;
      const double x = plat::NumStrtod(p, &end);
      if (end == p) break;
      p = end;
      while (*p == ' ' || *p == ',') ++p;
      const double y = plat::NumStrtod(p, &end);
      if (end == p) break;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      p = end;
      while (*p == ' ' || *p == ',') ++p;
    }
  }
  if (x1 < x0) return 0;
  return std::max(x1 - x0, y1 - y0) * unit;
}

// The longer side of the box of what the pen draws in a plotter language
// (HPGL with or without semicolons): the points of PA, PU and PD, counted
// from the pen's place before it goes down.
double HpglExtent(const std::string& s, double unit) {
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  double px = 0, py = 0;
  bool down = false;
  auto take = [&](double x, double y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  };
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    const std::string op = s.substr(i, 2);
    if (op != "PA" && op != "PU" && op != "PD") continue;
    if (op == "PU") down = false;
    if (op == "PD") down = true;
    const char* p = s.c_str() + i + 2;
    for (;;) {
      char* end = nullptr;
      const double x = plat::NumStrtod(p, &end);
      if (end == p) break;
      p = end + (*end == ',' ? 1 : 0);
      const double y = plat::NumStrtod(p, &end);
      if (end == p) break;
      p = end + (*end == ',' ? 1 : 0);
      if (down) take(px, py), take(x, y);
      px = x, py = y;
    }
    i = size_t(p - s.c_str()) - 1;
  }
  if (x1 < x0) return 0;
  return std::max(x1 - x0, y1 - y0) * unit;
}

// The SVG's millimetres per step: the first number of the group's matrix.
double SvgStep(const std::string& svg) {
  const size_t at = svg.find("matrix(");
  return at == std::string::npos ? 0 : plat::NumOr(svg.c_str() + at + 7);
}

QImage Rendered(const std::string& cmd, const fs::path& png) {
  if (std::system(cmd.c_str()) != 0) return QImage();
  return QImage(QString::fromStdString(png.string()));
}

// The longest stroke of the plot in millimetres on the paper, read by the
// outside readers: pdftoppm and Ghostscript pictures at 100 dpi, the SVG's
// coordinates, the plotter languages' plotter units (40 to the millimetre).
double PlottedLengthMm(const std::string& format, const fs::path& out, const fs::path& dir) {
  const fs::path png = dir / ("měřené-" + format + ".png");
  fs::remove(png);
  QImage img;
  if (format == "pdf") {
    img = Rendered("pdftoppm -r 100 -png -singlefile " + Quote(out.string()) + " " +
                       Quote((dir / ("měřené-" + format)).string()),
                   png);
  } else if (format == "ps" || format == "eps") {
    img = Rendered("gs -q -dSAFER -dBATCH -dNOPAUSE " + std::string(format == "eps" ? "-sPAPERSIZE=a3 -dFIXEDMEDIA " : "") +
                       "-sDEVICE=pnggray -r100 -sOutputFile=" + Quote(png.string()) + " " + Quote(out.string()) +
                       " > /dev/null 2>&1",
                   png);
  } else if (format == "png") {
    img = QImage(QString::fromStdString(out.string()));
  } else if (format == "svg") {
    const std::string svg = ReadAll(out);
    return PairsExtent(svg.substr(svg.find("<g ")), "ML", SvgStep(svg));
  } else {
    return HpglExtent(ReadAll(out), 1 / 40.0);  // plotter units
  }
  return img.isNull() ? 0 : DarkExtent(img) / 100.0 * 25.4;
}

class PlotScaleTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterPlotCommands();
    PensAndPrintSettings(dir_);
    if (HasFatalFailure()) return;
    // The station's scale list, as the set-up of a new drawing reads it.
    ASSERT_TRUE(ScaleListLoad(Str255(plat::ProgramFolder() + "MERITKA.LST")));
    TextExpandInstall();  // texts drawn as the program draws them
    SetConfigPath(5, plat::ProgramFolder() + "fonts/");  // the shipped fonts
  }
  void TearDown() override {
    FontTableFree();
    PlotSettingsReset();
    SessionFixture::TearDown();
  }
  // A line 200 mm long on the A4 sheet at 1:n (entry of the scale list),
  // the sheet's centre on the line's; saved under its own name.
  fs::path ScaledDrawing(int n, int16_t entry, TEntRec& line) {
    EntInit(line, VXEntLin);
    line.lin.pt1 = {-MmUnits(100.0 * n), 0, 0};
    line.lin.pt2 = {MmUnits(100.0 * n), 0, 0};
    EXPECT_TRUE(EntAdd(line, Dwg()->pen, DwgCurLayer()));
    return Saved(n, entry);
  }
  fs::path Saved(int n, int16_t entry) {
    PlotValuesDefaults(PlotValues());
    PlotValues().scaleIndex = entry;
    PlotValues().centreX = PlotValues().centreY = 0;
    EXPECT_EQ(DwgSave(), kDwgOk);
    const fs::path to = dir_ / ("měřítko 1-" + std::to_string(n) + ".vx6");
    CopySavedDrawing(dir_, to);
    return to;
  }
  // A text 2.5 mm high on the sheet at 1:n.
  void Text(const std::string& utf8, double xMm, double yMm, int n, int16_t storedFont) {
    TEntRec t;
    EntInit(t, VXEntTxt);
    StrFromView(t.text.txt, 255, plat::Utf8ToOem(utf8));
    t.text.start = {MmUnits(xMm * n), MmUnits(yMm * n), 0};
    t.text.txtsiz = MmUnits(2.5 * n);
    t.text.aspect = 1;
    const TTextParamSet& t0 = DwgTextParams(0);
    std::memcpy(t.text.font, t0.font.b, size_t(t0.font.len()) + 1);
    ShortStr<8> font = t0.font;
    ASSERT_EQ(FontIndex(font.b), 0) << "the font " << font.str() << " is not loaded";
    t.text.fontNum = storedFont;
    ASSERT_TRUE(EntAdd(t, Dwg()->pen, DwgCurLayer()));
  }
  RunResult Export(const std::string& format, const fs::path& dwg, const fs::path& out) {
    std::vector<std::string> args = {"--export", format, "--output", out.string(), "--pens",
                                     (dir_ / "pens" / "kancl.pen").string()};
    if (format == "png") args.insert(args.end(), {"--dpi", "100"});
    args.push_back(dwg.string());
    return RunProgram(Program(), args, dir_);
  }
};

// The paper the drawing's print settings carry (A3 turned on the PDF
// printer) is the page of every export of the saved drawing, in a run of
// its own whose print device starts on its own A4.
TEST_F(HeadlessExportTest, TheDrawingsPrintPaperIsThePageOfEveryExport) {
  PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
  PrintSetup().SzIndex = 1;  // the PDF printer's A3
  PrintSetup().DvRot = 1;
  PrintSetup().Scale = 0;
  ASSERT_TRUE(SavePrintSettings());
  ASSERT_EQ(DwgSave(), kDwgOk);
  CopySavedDrawing(dir_, drawing());
  const fs::path svg = dir_ / "a3.svg", pdf = dir_ / "a3.pdf", ps = dir_ / "a3.ps";
  RunResult r = Export("svg", svg);
  ASSERT_EQ(r.code, kExportOk) << r.err;
  EXPECT_NE(ReadAll(svg).find("width=\"420mm\" height=\"297mm\""), std::string::npos) << ReadAll(svg).substr(0, 400);
  r = Export("pdf", pdf);
  ASSERT_EQ(r.code, kExportOk) << r.err;
  if (Have("pdfinfo")) {
    ASSERT_EQ(std::system(("pdfinfo " + Quote(pdf.string()) + " > " + Quote((dir_ / "pdfinfo.txt").string())).c_str()), 0);
    const std::string info = ReadAll(dir_ / "pdfinfo.txt");
    const size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    double size[2] = {0, 0};
    ASSERT_EQ(PointNumbers(std::string_view(info).substr(at + 10), size, 2), 2) << info;
    const double w = size[0], h = size[1];
    EXPECT_NEAR(w, 1190.55, 0.6) << info;  // A3 laid wide, in points
    EXPECT_NEAR(h, 841.89, 0.6) << info;
  }
  r = Export("ps", ps);
  ASSERT_EQ(r.code, kExportOk) << r.err;
  if (Have("gs")) {
    const fs::path png = dir_ / "a3-ps.png";
    const QImage page = Rendered("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r50 -sOutputFile=" +
                                     Quote(png.string()) + " " + Quote(ps.string()) + " > /dev/null 2>&1",
                                 png);
    ASSERT_FALSE(page.isNull());
    // An A3 page (the driver may turn it as it turns the plot).
    const double px = 50 / 25.4;
    EXPECT_NEAR(std::max(page.width(), page.height()), 420 * px, 2);
    EXPECT_NEAR(std::min(page.width(), page.height()), 297 * px, 2);
  }
}

// Each drawing plots at its own scale in every plot format: the line of
// 200 mm on the sheet is 200 mm long on the page, within half a percent.
TEST_F(PlotScaleTest, EveryPlotFormatHoldsTheSheetAtTheDrawingsScale) {
  if (!Have("pdftoppm") || !Have("gs")) GTEST_SKIP() << "pdftoppm or gs missing";
  const struct {
    int n;
    int16_t entry;  // of the station's scale list
  } scales[] = {{1, 4}, {50, 9}, {100, 10}, {200, 11}};
  const char* formats[] = {"pdf", "svg", "png", "ps", "eps", "hpgl", "hpgl2"};
  for (const auto& sc : scales) {
    TEntRec line;
    const fs::path dwg = ScaledDrawing(sc.n, sc.entry, line);
    for (const char* f : formats) {
      const fs::path out = dir_ / ("list 1-" + std::to_string(sc.n) + "." + f);
      const RunResult r = Export(f, dwg, out);
      ASSERT_EQ(r.code, kExportOk) << f << " 1:" << sc.n << ": " << r.err;
      const double mm = PlottedLengthMm(f, out, dir_);
      EXPECT_NEAR(mm / 200, 1, 0.005) << f << " at 1:" << sc.n << ": " << mm << " mm";
    }
    ASSERT_TRUE(EntDelete(line));
  }
}

std::string PdfText(const fs::path& pdf, const fs::path& dir) {
  const fs::path txt = dir / "strana.txt";
  fs::remove(txt);
  if (std::system(("pdftotext " + Quote(pdf.string()) + " " + Quote(txt.string())).c_str()) != 0) return "";
  return ReadAll(txt);
}

// The texts of the drawing are texts of the PDF, every Czech letter, in the
// export of the command line and in the window's print alike, a room's name
// label among them; a text that keeps the font index of another run is
// drawn in its own font all the same.
TEST_F(PlotScaleTest, EveryTextIsInTheHeadlessPdfAndInTheWindowsPrint) {
  if (!Have("pdftotext") || !Have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt1 = {-MmUnits(100.0 * 100), 0, 0};
  line.lin.pt2 = {MmUnits(100.0 * 100), 0, 0};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, DwgCurLayer()));
  Text(kCzech, -90, 20, 100, 0);
  Text("Půdorys přízemí 1:100", -90, -30, 100, 7);  // made where its font was the eighth
  // A room with its name label, as the room command labels it.
  {
    const float n = 100;
    TEntRec room = AddClosedPline({{MmUnits(-90 * n), MmUnits(-80 * n), 0}, {MmUnits(-10 * n), MmUnits(-80 * n), 0},
                                   {MmUnits(-10 * n), MmUnits(-40 * n), 0}, {MmUnits(-90 * n), MmUnits(-40 * n), 0}});
    room.pln.Typ = 1;  // a room polyline
    TAtrRec a{};
    a.file = room.file;
    const TTextParamSet& t0 = DwgTextParams(0);
    AtrNumberedBuild(a, 1, Str255(plat::Utf8ToAnsi("Obývací pokoj")), 0, 1,
                     TVec3{MmUnits(-80 * n), MmUnits(-60 * n), 0}, t0.font.b, 1, 0, MmUnits(2.5 * n));
    ASSERT_TRUE(AtrAdd(a, room.firstAtr, room.lastAtr));
    ASSERT_TRUE(EntUpdate(room));
  }
  const fs::path dwg = Saved(100, 10);
  const fs::path out = dir_ / "texty.pdf";
  const RunResult r = Export("pdf", dwg, out);
  ASSERT_EQ(r.code, kExportOk) << r.err;
  const std::string headless = PdfText(out, dir_);
  EXPECT_NE(headless.find(kCzech), std::string::npos) << headless;
  EXPECT_NE(headless.find("Půdorys přízemí 1:100"), std::string::npos) << headless;
  EXPECT_NE(headless.find("Obývací pokoj"), std::string::npos) << headless;
  // The texts are drawn, not only kept: the page shows their strokes.
  const QImage page = PdfPage(out, dir_ / "texty-strana");
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(DarkPixels(page), 400);
  const fs::path window = WindowPrintPdf(dir_);
  ASSERT_FALSE(window.empty());
  const std::string printed = PdfText(window, dir_);
  EXPECT_NE(printed.find(kCzech), std::string::npos) << printed;
  EXPECT_NE(printed.find("Půdorys přízemí 1:100"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Obývací pokoj"), std::string::npos) << printed;
  // The same page: the window's print and the export.
  const QImage windowPage = PdfPage(window, dir_ / "okno-strana");
  ASSERT_EQ(windowPage.size(), page.size());
  EXPECT_LT(DifferentShare(page, windowPage, 40), 0.002);
}

// PostScript names its page: an upright A4 sheet and an A3 sheet laid wide
// each land whole on their page in Ghostscript (a frame 5 mm inside the
// sheet's edges shows all four sides at their places); the A3 sheet is
// larger than the print settings' paper (A4) and the run says so.
TEST_F(PlotScaleTest, PostScriptSheetsLandWholeOnTheirPages) {
  if (!Have("gs")) GTEST_SKIP() << "gs missing";
  const struct {
    const char* name;
    int32_t kind, sheet;  // the print settings: the kind of print, the sheet of a print to file
    float wMm, hMm;       // the sheet
    bool larger;          // than the print settings' paper (A4 upright)
  } cases[] = {{"A4 na výšku", 0, 0, 210, 297, false}, {"A3 na šířku", 3, 7, 420, 297, true}};
  for (const auto& c : cases) {
    std::vector<TEntRec> frame(4);
    const float x = MmUnits(c.wMm / 2 - 5), y = MmUnits(c.hMm / 2 - 5);
    const TVec3 k[4] = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
    for (int i = 0; i < 4; ++i) {
      EntInit(frame[i], VXEntLin);
      frame[i].lin.pt1 = k[i];
      frame[i].lin.pt2 = k[(i + 1) % 4];
      ASSERT_TRUE(EntAdd(frame[i], Dwg()->pen, DwgCurLayer()));
    }
    // The print of the printer's page (A4), or to a file on its own sheet.
    PrintSetup().Scale = c.kind;
    PrintSetup().FSzIndex = c.sheet;
    ASSERT_TRUE(SavePrintSettings());
    PlotValuesDefaults(PlotValues());
    PlotValues().scaleIndex = 4;  // 1:1
    PlotValues().paperIndex = 0;  // the drawing's own sheet; the printer's page turns to it
    PlotValues().customW = c.wMm / 25.4f;
    PlotValues().customH = c.hMm / 25.4f;
    PlotValues().centreX = PlotValues().centreY = 0;
    ASSERT_EQ(DwgSave(), kDwgOk);
    const fs::path dwg = dir_ / (std::string(c.name) + ".vx6"), out = dir_ / (std::string(c.name) + ".ps");
    CopySavedDrawing(dir_, dwg);
    const RunResult r = Export("ps", dwg, out);
    ASSERT_EQ(r.code, kExportOk) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.find("je větší než papír") != std::string::npos, c.larger) << c.name << ": " << r.err;
    // The window's print says it on the info line as the print starts.
    {
      UseWindowsPrinter();
      ScriptedSession s;
      s.Start(330);
      s.Run();
      const std::string info = plat::OemToUtf8(s.Info());
      s.Key(349).Run();
      EXPECT_EQ(info.find("je větší než papír") != std::string::npos, c.larger) << c.name << ": " << info;
    }
    const fs::path png = dir_ / (std::string(c.name) + ".png");
    const QImage page = Rendered("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r50 -sOutputFile=" +
                                     Quote(png.string()) + " " + Quote(out.string()) + " > /dev/null 2>&1",
                                 png);
    ASSERT_FALSE(page.isNull()) << c.name;
    // The page is the sheet, turned as the driver turns the plot.
    const double px = 50 / 25.4;
    EXPECT_NEAR(page.width(), c.hMm * px, 2) << c.name;
    EXPECT_NEAR(page.height(), c.wMm * px, 2) << c.name;
    // The frame: dark at 5 mm from every edge, across the whole page.
    const QImage g = page.convertToFormat(QImage::Format_RGB32);
    int x0 = g.width(), x1 = -1, y0 = g.height(), y1 = -1;
    for (int yy = 0; yy < g.height(); ++yy)
      for (int xx = 0; xx < g.width(); ++xx)
        if (qGray(g.pixel(xx, yy)) < 160) x0 = std::min(x0, xx), x1 = std::max(x1, xx), y0 = std::min(y0, yy), y1 = std::max(y1, yy);
    EXPECT_NEAR(x0, 5 * px, 2) << c.name;
    EXPECT_NEAR(g.width() - 1 - x1, 5 * px, 2) << c.name;
    EXPECT_NEAR(y0, 5 * px, 2) << c.name;
    EXPECT_NEAR(g.height() - 1 - y1, 5 * px, 2) << c.name;
    for (TEntRec& e : frame) ASSERT_TRUE(EntDelete(e));
  }
}

// An outside reader's word on a model file (a node script of the exchange
// tests' data, run with the readers scripts/model-readers.sh installs);
// "" when they cannot be had.
std::string ModelReaderSays(const char* script, const fs::path& file) {
  const std::string dir = IFC_READER_DIR;
  if (!Have("node") || std::system(("sh " + Quote(std::string(AD_SOURCE_DIR) + "/scripts/model-readers.sh") + " " +
                                    Quote(dir) + " > /dev/null 2>&1")
                                       .c_str()) != 0)
    return {};
  const fs::path said = file.parent_path().parent_path() / "model-reader.json";
  const std::string cmd = "node " + Quote(std::string(AD_SOURCE_DIR) + "/exchange/tests/data/" + script) + " " +
                          Quote(dir) + " " + Quote(file.string()) + " > " + Quote(said.string()) + " 2>&1";
  if (std::system(cmd.c_str()) != 0) return {};
  return ReadAll(said);
}

// Every format writes into a folder whose name has every Czech letter,
// under that name, and the outside readers read each back: the 200 mm line
// of the sheet at 1:50 measured in every plot, the DXF's line by ezdxf, the
// SVG parsed as XML, the walls of the models by web-ifc and the glTF
// validator (when they can be had). Nothing else is left in the folder.
TEST_F(PlotScaleTest, EveryFormatWritesIntoAFolderOfCzechLetters) {
  if (!Have("pdftoppm") || !Have("gs")) GTEST_SKIP() << "pdftoppm or gs missing";
  TLyrRec con;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("P1"), ShortStr<3>("CON"), true, con));
  DwgSetCurLayer(con.own);
  // Two walls above the line, within its length.
  const float m = MmUnits(1000);
  AddWall(Dwg()->pen, -2 * m, 1 * m, 2 * m, 1 * m, 0.3f * m, 0, 2.8f * m);
  AddWall(Dwg()->pen, 2 * m, 1 * m, 2 * m, 3 * m, 0.3f * m, 0, 2.8f * m);
  TEntRec line;
  const fs::path dwg = ScaledDrawing(50, 9, line);
  const fs::path folder = dir_ / kCzech;
  fs::create_directories(folder);
  const char* formats[] = {"pdf", "svg", "png", "ps", "eps", "hpgl", "hpgl2", "dxf", "ifc", "glb"};
  for (const std::string f : formats) {
    const fs::path out = folder / (kCzech + "." + f);
    const bool plot = f != "dxf" && f != "ifc" && f != "glb";
    const RunResult r =
        plot ? Export(f, dwg, out) : RunProgram(Program(), {"--export", f, "--output", out.string(), dwg.string()}, dir_);
    ASSERT_EQ(r.code, kExportOk) << f << ": " << r.err;
    ASSERT_TRUE(fs::exists(out)) << f;
    if (plot) {
      const double mm = PlottedLengthMm(f, out, dir_);
      EXPECT_NEAR(mm / 200, 1, 0.005) << f << ": " << mm << " mm";
    }
    if (f == "svg")
      EXPECT_EQ(std::system(("/usr/bin/python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' " +
                             Quote(out.string()))
                                .c_str()),
                0);
    if (f == "dxf" && EzdxfPresent()) {
      std::ofstream(dir_ / "longest.py") << "import sys, ezdxf\n"
                                            "d = ezdxf.readfile(sys.argv[1])\n"
                                            "print(max(l.dxf.start.distance(l.dxf.end) for l in d.modelspace().query('LINE')))\n";
      const std::string cmd = EzdxfPython() + " " + Quote((dir_ / "longest.py").string()) + " " + Quote(out.string()) +
                              " > " + Quote((dir_ / "longest.txt").string());
      ASSERT_EQ(std::system(cmd.c_str()), 0);
      // 10 m in the file's inches.
      EXPECT_NEAR(plat::NumOr(ReadAll(dir_ / "longest.txt")), 10000 / 25.4, 0.1);
    }
    // The models: the outside reader's word (when it can be had) and the
    // file's own marks.
    const struct {
      const char* format;
      const char* reader;  // the node script
      const char* says;    // what the reader's account holds
      const char* holds;   // what the file holds
      int times;
    } models[] = {{"ifc", "ifccheck.js", "\"IFCWALL\":2", "=IFCWALL(", 2}, {"glb", "gltfcheck.js", "\"errors\":0,", "glTF", 1}};
    for (const auto& mc : models) {
      if (f != mc.format) continue;
      const std::string said = ModelReaderSays(mc.reader, out);
      if (!said.empty()) {
        EXPECT_NE(said.find(mc.says), std::string::npos) << said;
      } else {
        std::printf("%s: the outside reader could not be had; the file was checked here only\n", f.c_str());
      }
      EXPECT_EQ(Count(ReadAll(out), mc.holds), mc.times) << f;
    }
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left.size(), std::size(formats)) << ::testing::PrintToString(left);
}

// The glb of the command line shows the plan's colours: one material for
// every pen colour its elements use, each in the colour the plan shows.
TEST_F(PlotScaleTest, TheGlbHasAMaterialForEveryPenColourInItsColour) {
  TLyrRec con;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("P1"), ShortStr<3>("CON"), true, con));
  DwgSetCurLayer(con.own);
  TLineAttr red = Dwg()->pen, green = Dwg()->pen;
  red.color = 1;
  green.color = 3;
  const float m = MmUnits(1000);
  AddWall(red, 0, 0, 5 * m, 0, 0.3f * m, 0, 2.8f * m);
  AddWall(green, 5 * m, 0, 5 * m, 4 * m, 0.3f * m, 0, 2.8f * m);
  AddWall(red, 5 * m, 4 * m, 0, 4 * m, 0.3f * m, 0, 2.8f * m);
  const fs::path dwg = Saved(100, 10), out = dir_ / "dům.glb";
  const RunResult r = RunProgram(Program(), {"--export", "glb", "--output", out.string(), dwg.string()}, dir_);
  ASSERT_EQ(r.code, kExportOk) << r.err;
  const std::string glb = ReadAll(out);
  ASSERT_GT(glb.size(), 20u);
  const uint32_t length = uint32_t(uint8_t(glb[12])) | uint32_t(uint8_t(glb[13])) << 8 |
                          uint32_t(uint8_t(glb[14])) << 16 | uint32_t(uint8_t(glb[15])) << 24;
  const std::string json = glb.substr(20, length);
  EXPECT_EQ(Count(json, "baseColorFactor"), 2) << json;  // only materials have one
  TPalette shown;
  PaletteSetDefaultWith(shown, 16);  // the base colours do not change with the intensity
  for (int colour : {1, 3}) {
    const size_t at = json.find("{\"name\":\"" + std::to_string(colour) + "\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[");
    ASSERT_NE(at, std::string::npos) << colour << ": " << json;
    double rgb[3] = {-1, -1, -1};
    const char* p = json.c_str() + json.find('[', at) + 1;
    for (double& v : rgb) {
      char* end = nullptr;
      v = plat::NumStrtod(p, &end);
      p = end + 1;
    }
    EXPECT_NEAR(rgb[0], shown.c[colour].red / 255.0, 1e-3) << colour;
    EXPECT_NEAR(rgb[1], shown.c[colour].green / 255.0, 1e-3) << colour;
    EXPECT_NEAR(rgb[2], shown.c[colour].blue / 255.0, 1e-3) << colour;
  }
  EXPECT_NE(shown.c[1].red, shown.c[3].red);  // two colours to tell apart
  // The Khronos validator (installed for the tests from npm when it can be).
  const std::string dir = IFC_READER_DIR;
  if (std::system(("sh " + Quote(std::string(AD_SOURCE_DIR) + "/scripts/model-readers.sh") + " " + Quote(dir) +
                   " > /dev/null 2>&1")
                      .c_str()) != 0 ||
      !Have("node")) {
    std::printf("the glTF validator could not be installed; the materials were checked only\n");
    return;
  }
  const fs::path report = dir_ / "gltf.json";
  ASSERT_EQ(std::system(("node " + Quote(std::string(AD_SOURCE_DIR) + "/exchange/tests/data/gltfcheck.js") + " " +
                         Quote(dir) + " " + Quote(out.string()) + " > " + Quote(report.string()))
                            .c_str()),
            0);
  const std::string checked = ReadAll(report);
  EXPECT_NE(checked.find("\"errors\":0,"), std::string::npos) << checked;
}

// What an outside reader makes of one exported file: the page's size and its
// dark pixels, the DXF's lines and their ends, the IFC's and the glTF's own
// numbers. "" when the reader refused the file.
struct TReadBack {
  std::string summary;  // compared between the locales
  QImage page;          // the rendered page, when the format has one
};

TReadBack ReadBack(const std::string& format, const fs::path& out, const fs::path& dir) {
  TReadBack r;
  const fs::path png = dir / (out.stem().string() + "-page.png");
  fs::remove(png);
  std::string cmd;
  if (format == "pdf")
    cmd = "pdftoppm -r 100 -gray -png -singlefile " + Quote(out.string()) + " " +
          Quote((dir / (out.stem().string() + "-page")).string());
  else if (format == "ps" || format == "eps")
    cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE " + std::string(format == "eps" ? "-dEPSCrop " : "") +
          "-sDEVICE=pnggray -r100 -sOutputFile=" + Quote(png.string()) + " " + Quote(out.string());
  else if (format == "svg")
    cmd = "rsvg-convert -d 100 -p 100 -b white -o " + Quote(png.string()) + " " + Quote(out.string());
  else if (format == "hpgl" || format == "hpgl2")
    // hp2xx overflows on a long path: it is given the names in the file's folder.
    cmd = "cd " + Quote(out.parent_path().string()) + " && hp2xx -q -m png -d 100 -f " +
          Quote(fs::relative(png, out.parent_path()).string()) + " " + Quote(out.filename().string());
  if (!cmd.empty()) {
    if (std::system((cmd + " > /dev/null 2>&1").c_str()) != 0) return r;
    r.page = QImage(QString::fromStdString(png.string()));
  } else if (format == "png") {
    r.page = QImage(QString::fromStdString(out.string()));
  }
  if (!r.page.isNull()) {
    r.summary = std::to_string(r.page.width()) + "x" + std::to_string(r.page.height()) + " dark " +
                std::to_string(DarkPixels(r.page));
    if (format == "pdf") {
      const fs::path info = dir / (out.stem().string() + "-info.txt");
      if (std::system(("pdfinfo " + Quote(out.string()) + " > " + Quote(info.string())).c_str()) != 0) return {};
      const std::string text = ReadAll(info);
      const size_t at = text.find("Page size:");
      if (at == std::string::npos) return {};
      r.summary += " " + text.substr(at, text.find('\n', at) - at);
    }
    return r;
  }
  if (format == "dxf") {
    std::ofstream(dir / "lines.py") << "import sys, ezdxf\n"
                                       "d = ezdxf.readfile(sys.argv[1])\n"
                                       "for e in d.modelspace().query('LINE'):\n"
                                       "    print('%.3f %.3f %.3f %.3f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, "
                                       "e.dxf.end.y))\n";
    const fs::path got = dir / (out.stem().string() + "-lines.txt");
    if (std::system((EzdxfPython() + " " + Quote((dir / "lines.py").string()) + " " + Quote(out.string()) + " > " +
                     Quote(got.string()))
                        .c_str()) != 0)
      return r;
    r.summary = ReadAll(got);
    return r;
  }
  // The model formats: their text (the IFC's lines but the one with the
  // time of writing; the glTF's JSON chunk), which holds every number.
  std::string text = ReadAll(out);
  if (format == "ifc") {
    std::istringstream in(text);
    text.clear();
    for (std::string line; std::getline(in, line);)
      if (line.rfind("FILE_NAME", 0) != 0) text += line + "\n";
  } else if (format == "glb" && text.size() > 20) {
    uint32_t n = 0;
    std::memcpy(&n, text.data() + 12, 4);
    text = text.substr(20, std::min<size_t>(n, text.size() - 20));
  }
  r.summary = text;
  return r;
}

// The longest run of dark pixels across a row: the wide pen's stroke
// crossed, where every other pen's is a pixel or two.
int WidestStroke(const QImage& img) {
  int widest = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0, run = 0; x < img.width(); ++x) {
      run = qGray(img.pixel(x, y)) < 128 ? run + 1 : 0;
      if (run < img.width() / 4) widest = std::max(widest, run);  // not along a horizontal line
    }
  return widest;
}

// The user's locale writes numbers with a comma; the files the export
// writes keep their point. Every format is exported by the program under
// cs_CZ.UTF-8 and under C, read back by an outside reader each, and both
// give the same: Ghostscript a whole A4 page of the PostScript, pdfinfo the
// PDF's page and pdftoppm its wide pen, librsvg a drawn SVG page,
// hp2xx the HP-GL, ezdxf the DXF's lines.
TEST_F(HeadlessExportTest, EveryFormatUnderACzechLocaleReadsBackAsUnderC) {
  for (const char* tool : {"gs", "pdfinfo", "pdftoppm", "hp2xx", "rsvg-convert"})
    ASSERT_TRUE(Have(tool)) << tool << " missing (scripts/deps.sh installs it)";
  ASSERT_TRUE(EzdxfPresent()) << "python3-ezdxf missing (scripts/deps.sh installs it)";
  // The building model formats export the drawing with two walls added.
  const fs::path house = dir_ / ("dům " + kCzech + ".vx6");
  SaveWithWalls(house, 5.25f, 4.5f);
  if (HasFatalFailure()) return;
  const struct {
    const char* format;
    bool page;  // read back as a picture of the sheet
  } formats[] = {{"pdf", true},  {"svg", true},  {"png", true},  {"ps", true},   {"eps", true},
                 {"hpgl", true}, {"hpgl2", true}, {"dxf", false}, {"ifc", false}, {"glb", false}};
  const std::string czech = "export LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8", c = "export LANG=C.UTF-8 LC_ALL=C.UTF-8";
  for (const auto& f : formats) {
    SCOPED_TRACE(f.format);
    TReadBack got[2];
    for (int locale = 0; locale < 2; ++locale) {
      const fs::path out = dir_ / (std::string(locale ? "c-" : "cs-") + kCzech + "." + f.format);
      std::vector<std::string> args = {"--export", f.format, "--output", out.string()};
      if (f.page) args.insert(args.end(), {"--pens", (dir_ / "pens" / "kancl.pen").string()});
      if (std::string(f.format) == "png") args.insert(args.end(), {"--dpi", "100"});
      args.push_back(f.page ? drawing().string() : house.string());
      const RunResult r = RunProgram(Program(), args, dir_, locale ? c : czech);
      ASSERT_EQ(r.code, kExportOk) << (locale ? "C: " : "cs: ") << r.err;
      got[locale] = ReadBack(f.format, out, dir_);
      ASSERT_FALSE(got[locale].summary.empty()) << (locale ? "C" : "cs") << ": the reader refused " << out;
    }
    EXPECT_EQ(got[0].summary, got[1].summary);
    if (!f.page) continue;
    const QImage& page = got[0].page;
    // A drawn page of the A4 sheet laid wide (Ghostscript's EPS page is the
    // drawing's box, the plotter languages' the plot's).
    EXPECT_GT(DarkPixels(page), 1000) << "a blank page";
    const std::string fmt = f.format;
    if (fmt != "eps" && fmt != "hpgl" && fmt != "hpgl2") {
      EXPECT_NEAR(std::max(page.width(), page.height()), 297 * 100 / 25.4, 3) << got[0].summary;
      EXPECT_NEAR(std::min(page.width(), page.height()), 210 * 100 / 25.4, 3) << got[0].summary;
    }
    // The millimetre pen of the diagonal is about four pixels wide at
    // 100 dpi; a lost width leaves it a hairline.
    if (fmt != "hpgl" && fmt != "hpgl2") EXPECT_GE(WidestStroke(page), 4) << got[0].summary;
    if (page.size() == got[1].page.size()) EXPECT_LT(DifferentShare(page, got[1].page, 40), 0.001);
  }
}

}  // namespace
