// The export of the command line and the thumbnailer, run as the user runs
// them: the program itself, without a display, on a drawing saved here with
// the plot settings a user gives it (an A4 sheet at 1:1, a pen table with a
// wide pen). The PDF is compared with the one Soubor > Tisk prints of the
// same drawing to the PDF printer.

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/cmdlineopts.h"
#include "shell/plotdev.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/entities.h"
#include "kernel/database/save.h"
#include "output/penfiles.h"
#include "output/plotcmd.h"
#include "output/plotjob.h"
#include "output/plotvalues.h"
#include "output/printsettings.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "testing/ezdxf.h"
#include "testing/imagecompare.h"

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
RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args, const fs::path& dir) {
  std::string cmd = "cd " + Quote(dir.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                    Quote(exe);
  for (const std::string& a : args) cmd += " " + Quote(a);
  cmd += " 2> " + Quote((dir / "stderr.txt").string()) + " > /dev/null";
  RunResult r;
  const int st = std::system(cmd.c_str());
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
  r.err = ReadAll(dir / "stderr.txt");
  return r;
}

std::string Program() { return plat::ProgramFolder() + "archdesk"; }
std::string Thumbnailer() { return plat::ProgramFolder() + "archdesk-thumbnailer"; }

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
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

class HeadlessExportTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterPlotCommands();
    fs::create_directories(dir_ / "pens");
    SetConfigPath(22, (dir_ / "pens").string());
    PlotValuesDefaults(PlotValues());
    // The A4 sheet at 1:1 with its lower left corner at the drawing's origin.
    PlotValues().centreX = 297 / 25.4f * 16;
    PlotValues().centreY = 210 / 25.4f * 16;
    for (int c = 1; c <= kPens; ++c) ColourToPen()[c] = int16_t(c <= 15 ? c : 1);
    // Pen 2 is a millimetre wide; colour 3 takes it.
    std::string pens;
    for (int n = 1; n <= kPens; ++n) pens += n == 2 ? "RW1.00;100\r\n" : "RW0.25;100\r\n";
    for (int c = 1; c <= kPens; ++c) pens += ColourLineText(c, c == 3 ? 2 : 1) + "\r\n";
    std::ofstream(dir_ / "pens" / "kancl.pen", std::ios::binary) << pens;
    ASSERT_TRUE(SetPenTableAttr((dir_ / "pens" / "kancl.pen").string()));
    PrintSetup() = PrintSetupType{};
    PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
    PrintSetup().Factor = 100;
    ASSERT_TRUE(SavePrintSettings());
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
    for (const auto& f : fs::directory_iterator(dir_)) {
      const std::string n = f.path().filename().string();
      if (f.is_regular_file() && n.size() == 11 && n.rfind("Session.", 0) == 0 && n.substr(8) != "BAK" &&
          n.substr(8) != "bak" && n.find('$') == std::string::npos)
        fs::copy_file(f.path(), drawing(), fs::copy_options::overwrite_existing);
    }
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
  RunResult Export(const std::string& format, const fs::path& out, std::vector<std::string> more = {}) {
    // The pen table the window's print takes here (the test's pen folder).
    std::vector<std::string> args = {"--export", format, "--output", out.string()};
    if (format != "dxf" && format != "ifc" && format != "glb")
      args.insert(args.end(), {"--pens", (dir_ / "pens" / "kancl.pen").string()});
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(drawing().string());
    return RunProgram(Program(), args, dir_);
  }
  // The window's print of the open drawing: Soubor > Tisk, F1, to the PDF printer.
  QImage WindowPrint() {
    SetConfigPath(9, dir_.string());
    PlotSettingsReset();
    TPlotSettings& p = PlotSettings();
    p.oldStyle = false;
    p.current = 1;
    p.plotter[0].name = "WDRIVER ";
    p.plotter[0].port = 6;
    p.plotter[0].usable = true;
    p.activePort = 6;
    ScriptedSession s;
    s.Start(330);
    s.Run();
    s.Key(315).Run();
    s.Key(349).Run();
    const fs::path pdf = dir_ / "Session.pdf";
    if (!fs::exists(pdf)) {
      ADD_FAILURE() << "the window's print wrote no PDF: " << s.Info();
      return QImage();
    }
    return PdfPage(pdf, dir_ / "window-page");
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

// Each wrong call ends with its own code and a Czech line naming what is wrong.
TEST_F(HeadlessExportTest, ArgumentsAndExitCodes) {
  fs::create_directories(dir_ / "jen-ke-čtení");
  fs::permissions(dir_ / "jen-ke-čtení", fs::perms::owner_read | fs::perms::owner_exec);
  std::ofstream(dir_ / "poškozený.vx6", std::ios::binary) << std::string(5000, '\x5a');
  fs::copy_file(std::string(AD_SOURCE_DIR) + "/fuzz/dwgopen/seeds/cut_short.vx6", dir_ / "useknutý.vx6");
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

// A small file system of its own (a tmpfs; root only, else skipped), filled
// so that every output lacks one block: each format ends with 3, says
// why, and leaves the older output as it was and no scratch file.
TEST_F(HeadlessExportTest, AFullDiskGivesThreeAndKeepsTheOldOutput) {
  const fs::path mnt = dir_ / "plný disk";
  fs::create_directories(mnt);
  if (std::system(("mount -t tmpfs -o size=1m tmpfs " + Quote(mnt.string()) + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no small file system can be mounted here (root only)";
  struct Unmount {
    std::string m;
    ~Unmount() { (void)!std::system(("umount " + m).c_str()); }
  } unmount{Quote(mnt.string())};
  const char* formats[] = {"pdf", "svg", "png", "dxf", "hpgl2", "hpgl", "ps", "eps"};
  for (const char* f : formats) std::ofstream(mnt / ("stará." + std::string(f))) << "starý výstup " << f;
  const fs::path filler = mnt / "výplň";
  {
    std::ofstream fill(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {}
  }
  const uintmax_t full = fs::file_size(filler);
  for (const char* f : formats) {
    // The output's size on a disk with room, then a disk one block short of it.
    const fs::path roomy = dir_ / ("místo." + std::string(f));
    ASSERT_EQ(Export(f, roomy).code, kExportOk) << f;
    const uintmax_t blocks = (fs::file_size(roomy) + 4095) / 4096;
    fs::resize_file(filler, full - std::min<uintmax_t>(full, (blocks - 1) * 4096));
    const fs::path out = mnt / ("stará." + std::string(f));
    const RunResult r = Export(f, out);
    EXPECT_EQ(r.code, kExportOutput) << f << "\n" << r.err;
    EXPECT_NE(r.err.find("archdesk: "), std::string::npos) << f << "\n" << r.err;
    EXPECT_EQ(ReadAll(out), "starý výstup " + std::string(f)) << f << ": the old output changed";
    fs::resize_file(filler, full);
  }
  for (const auto& e : fs::directory_iterator(mnt))
    EXPECT_EQ(e.path().filename().string().rfind(".archdesk", 0), std::string::npos) << e.path();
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

}  // namespace
