// Plot output: driver answers written to files and mapped ports, and the
// Windows plotter bridge drawn through the print layer into a PDF file.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "drivers/include/plotout.h"
#include "drivers/plotdrv/tests/render.h"
#include "drivers/plotdrv/tests/support.h"
#include "platform/text/codepage.h"

using plottest::Session;
using plottest::TempDir;

namespace {

// Binary mode keeps line ends and control bytes as written. A file that cannot be opened reads as
// an empty string, so a plot that does not exist yet compares equal to "".
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

PlotTarget Target(PlotTargetKind kind, const std::string& name) {
  PlotTarget t;
  t.kind = kind;
  t.name = name;
  return t;
}

// Counts the entries directly inside dir, subfolders included but not entered; the tests use it to
// notice a leftover beside the plot.
int FilesIn(const std::string& dir) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
  return n;
}

TEST(PlotOutPorts, MapNamesWithoutCaseAndColon) {
  PlotPortMap m;
  m.Set("lpt1", "/dev/usb/lp0");
  m.Set("COM2:", "/dev/ttyUSB1");
  EXPECT_EQ(m.Resolve("LPT1"), "/dev/usb/lp0");
  EXPECT_EQ(m.Resolve("Lpt1:"), "/dev/usb/lp0");
  EXPECT_EQ(m.Resolve("com2"), "/dev/ttyUSB1");
  EXPECT_EQ(m.Resolve("LPT2"), "");
  // Setting a name again in another letter case replaces the first entry instead of adding a
  // second.
  m.Set("LPT1", "/tmp/other");
  EXPECT_EQ(m.Resolve("lpt1:"), "/tmp/other");

  TempDir dir;
  // Mixes what the loader has to get past: both comment signs, a section line, CRLF and LF ends,
  // blanks around the equals sign, a line without one and a port with an empty value. None of
  // these makes Load fail; the missing file below does.
  std::string cfg = dir.write("ports.cfg",
                              "; plot ports\r\n[PORTS]\r\nLPT2 = /var/spool/plot/lpt2.prn\r\n"
                              "# serial\nCOM1=/dev/ttyS0\nbroken line\nLPT3=\n");
  PlotPortMap f;
  ASSERT_TRUE(f.Load(cfg));
  EXPECT_EQ(f.Resolve("LPT2"), "/var/spool/plot/lpt2.prn");
  EXPECT_EQ(f.Resolve("COM1"), "/dev/ttyS0");
  EXPECT_EQ(f.Resolve("LPT3"), "");
  EXPECT_FALSE(f.Load(dir.file("missing.cfg")));
  // A Czech file name, handed over in the ANSI code page.
  const std::string czech = dir.write("Příliš žluťoučký kůň úpěl ďábelské ódy.cfg", "LPT4=/dev/null\r\n");
  PlotPortMap c;
  // The path from dir.write is UTF-8, so Load has to convert the ANSI name back to find the file
  // on disk.
  ASSERT_TRUE(c.Load(plat::Utf8ToAnsi(czech)));
  EXPECT_EQ(c.Resolve("LPT4"), "/dev/null");
}

// Runs a small plot through a driver into out; the answers as sent.
std::string PlotInto(PlotOutput& out, const char* driver, const std::string& penFile = "") {
  // A fresh session for each plot, so no pen or position carries over from the driver before.
  Session s(driver, penFile);
  std::string all;
  auto take = [&](int16_t code, const std::string& answer) {
    all += answer;
    EXPECT_EQ(out.Take(code, s.rec, deviceText(s.rec.text)), kPlotOutOk) << code;
  };
  // The session call is an argument, so it has finished before take runs and s.rec holds the
  // answer that belongs to this code. Storing the answers first and sending them later would pair
  // each code with the last record.
  take(kPlotInit, s.init(16800, 11880));
  take(kPlotNewPen, s.pen(2));
  take(kPlotMove, s.move(100, 200));
  take(kPlotPenDown, s.down());
  take(kPlotMove, s.move(3000, 200));
  take(kPlotPenUp, s.up());
  take(kPlotClose, s.close());
  // The plot's close code has been sent, but out is still open: the caller has to call Close, and
  // can look at the target before that.
  return all;
}

TEST(PlotOutFiles, WritesTheAnswersAndRenamesWhenComplete) {
  TempDir dir;
  std::string path = dir.file("plot.plt");
  std::string earlier;
  // All drivers write to the same path, so the first pass creates the file and each later one
  // replaces the plot of the driver before it.
  for (const char* driver : {"HPGLS", "CALCOMP", "VERSATEC", "HPRTL"}) {
    PlotOutput out;
    ASSERT_EQ(out.Open(Target(PlotTargetKind::File, path), PlotPortMap(), 1016), kPlotOutOk);
    std::string sent = PlotInto(out, driver);
    EXPECT_EQ(ReadAll(path), earlier) << "only complete plots replace the file";
    ASSERT_EQ(out.Close(), kPlotOutOk);
    earlier = sent;
    // Compared as hex so that a mismatch in a binary stream stays readable.
    EXPECT_EQ(plottest::Hex(ReadAll(path)), plottest::Hex(sent)) << driver;
    EXPECT_EQ(FilesIn(dir.path()), 1) << "no temporary file left";
  }
}

TEST(PlotOutFiles, AbortKeepsTheEarlierFile) {
  TempDir dir;
  std::string path = dir.write("plot.plt", "earlier plot");
  {
    // The inner blocks make each output's destructor run before the folder is checked below.
    PlotOutput out;
    ASSERT_EQ(out.Open(Target(PlotTargetKind::File, path), PlotPortMap(), 1016), kPlotOutOk);
    Session s("HPGLS");
    s.init(100, 100);
    out.Take(kPlotInit, s.rec, deviceText(s.rec.text));
    out.Abort();
  }
  {
    PlotOutput out;  // dropped unfinished
    ASSERT_EQ(out.Open(Target(PlotTargetKind::File, path), PlotPortMap(), 1016), kPlotOutOk);
  }
  EXPECT_EQ(ReadAll(path), "earlier plot");
  EXPECT_EQ(FilesIn(dir.path()), 1);
}

TEST(PlotOutFiles, UnwritableFolderFailsToOpen) {
  PlotOutput out;
  EXPECT_EQ(out.Open(Target(PlotTargetKind::File, "/nonexistent-folder/plot.plt"), PlotPortMap(), 1016),
            kPlotOutCannotOpen);
  Session s("HPGLS");
  s.init(100, 100);
  // After a failed Open the output must refuse answers, not drop them silently; which error it
  // gives is left open.
  EXPECT_NE(out.Take(kPlotInit, s.rec, deviceText(s.rec.text)), kPlotOutOk);
}

TEST(PlotOutPorts, PortsGoWhereTheMapSays) {
  TempDir dir;
  PlotPortMap ports;
  ports.Set("LPT1", dir.file("lpt1.prn"));
  ports.Set("COM1", "/dev/null");  // a device: written directly
  PlotOutput out;
  EXPECT_EQ(out.Open(Target(PlotTargetKind::Port, "LPT2"), ports, 1016), kPlotOutPortNotMapped);
  // The same object is opened again after a refused Open, and once more after Close below.
  ASSERT_EQ(out.Open(Target(PlotTargetKind::Port, "lpt1:"), ports, 1016), kPlotOutOk);
  std::string sent = PlotInto(out, "HIMULTI");
  ASSERT_EQ(out.Close(), kPlotOutOk);
  EXPECT_EQ(ReadAll(dir.file("lpt1.prn")), sent);

  ASSERT_EQ(out.Open(Target(PlotTargetKind::Port, "COM1"), ports, 1016), kPlotOutOk);
  PlotInto(out, "NUMON");
  EXPECT_EQ(out.Close(), kPlotOutOk);
  // Writing to a temporary file and renaming it over the target would turn the device into a
  // regular file, so it must still be a character device afterwards.
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// The Windows plotter bridge drawn into a PDF file: a line in pen 1 and a
// filled square with a square hole in pen 2, checked on the rendered page.
TEST(PlotOutPrinter, BridgeDrawsIntoPdf) {
  TempDir dir;
  std::string pens = dir.write("temp.pen",
                               "001  0.50 000 000 000 1 1 10\r\n"
                               "002  0.35 040 040 040 1 1 10\r\n");
  std::string pdf = dir.file("plot.pdf");
  PlotOutput out;
  PlotTarget t;
  t.kind = PlotTargetKind::Printer;
  t.pdfFile = pdf;
  t.title = "plot test";
  int opened = out.Open(t, PlotPortMap(), 1016);
  if (opened == kPlotOutNoPrinting) GTEST_SKIP() << "built without the print layer";
  ASSERT_EQ(opened, kPlotOutOk);

  Session s("WDRIVER", pens);
  // The comma operator below finishes the session call before take reads s.rec, so each code goes
  // out with its own record.
  auto take = [&](int16_t code) {
    EXPECT_EQ(out.Take(code, s.rec, deviceText(s.rec.text)), kPlotOutOk) << code;
  };
  const int in = 1016;  // units per inch; paper 8.5 x 11 inches
  // Multiplying first keeps the half inch: 1016 * 17 / 2 = 8636, while 17 / 2 alone would give 8.
  s.init(in * 17 / 2, in * 11), take(kPlotInit);
  s.pen(1), take(kPlotNewPen);
  s.move(in, in), take(kPlotMove);
  s.down(), take(kPlotPenDown);
  s.move(5 * in, in), take(kPlotMove);
  s.up(), take(kPlotPenUp);
  s.pen(2), take(kPlotNewPen);
  s.call(kPlotStartFilling), take(kPlotStartFilling);
  s.move(2 * in, 4 * in), take(kPlotMove);
  s.down(), take(kPlotPenDown);
  for (auto [x, y] : {std::pair{6, 4}, {6, 8}, {2, 8}, {2, 4}}) s.move(x * in, y * in), take(kPlotMove);
  // The hole starts while the pen is still down at the end of the outer outline, and ends before
  // the filling does.
  s.call(kPlotStartHole), take(kPlotStartHole);
  s.up(), take(kPlotPenUp);
  s.move(3 * in, 5 * in), take(kPlotMove);
  s.down(), take(kPlotPenDown);
  for (auto [x, y] : {std::pair{5, 5}, {5, 7}, {3, 7}, {3, 5}}) s.move(x * in, y * in), take(kPlotMove);
  s.call(kPlotEndHole), take(kPlotEndHole);
  s.call(kPlotEndFilling), take(kPlotEndFilling);
  s.up(), take(kPlotPenUp);
  s.close(), take(kPlotClose);
  ASSERT_EQ(out.Close(), kPlotOutOk);
  ASSERT_EQ(ReadAll(pdf).substr(0, 5), "%PDF-");

  std::string gs = plottest::OnPath("gs");
  if (gs.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  plottest::Grey g;
  // 612 x 792 pixels for 8.5 x 11 inches is 72 per inch. Rows count from the top, so a height of y
  // inches lies at row 792 - 72 * y: 4 inches gives 504, 8 inches gives 216.
  ASSERT_TRUE(plottest::RenderGrey(gs, pdf, dir.file("plot.pgm"), 612, 792, g));
  // The line: y 1 inch (row 720), x 1 to 5 inches (columns 72 to 360).
  for (int col = 80; col <= 350; col += 30) EXPECT_TRUE(g.darkNear(col, 720)) << col;
  EXPECT_FALSE(g.darkNear(200, 700));
  EXPECT_FALSE(g.darkNear(400, 720));
  // The area: columns 144 to 432, rows 216 to 504; the hole columns 216 to
  // 360, rows 288 to 432 stays white.
  EXPECT_LT(g.at(170, 240), 128);
  EXPECT_LT(g.at(420, 490), 128);
  // The middle of the hole, 4 inches across and 6 up; the two points after it lie right of the
  // area and above it.
  EXPECT_GT(g.at(288, 360), 128);
  EXPECT_GT(g.at(500, 360), 128);
  EXPECT_GT(g.at(288, 180), 128);
}

// Open accepts a queue name that does not exist; the error comes with the init answer, and Close
// reports it again.
TEST(PlotOutPrinter, MissingQueueFailsAtInit) {
  PlotOutput out;
  PlotTarget t;
  t.kind = PlotTargetKind::Printer;
  t.name = "no-such-queue-for-plots";
  int opened = out.Open(t, PlotPortMap(), 1016);
  if (opened == kPlotOutNoPrinting) GTEST_SKIP() << "built without the print layer";
  ASSERT_EQ(opened, kPlotOutOk);
  Session s("WDRIVER");
  s.init(1000, 1000);
  EXPECT_EQ(out.Take(kPlotInit, s.rec, deviceText(s.rec.text)), kPlotOutPrintFailed);
  EXPECT_EQ(out.Close(), kPlotOutPrintFailed);
}

}  // namespace
