// Plot jobs through a recording driver double and through the real HP-GL/2
// driver, the host's request loop on a pseudo-terminal standing in for a
// serial plotter, and the pen output of segments.

#include "output/plotjob.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "shell/plotdev.h"
#include "kernel/geometry/matrix.h"
#include "platform/sys/serial.h"
#include "platform/text/codepage.h"
#include "output/plotcmd.h"
#include "output/plotsink.h"
#include "platform/ui/msgbox.h"
#include "output/printsettings.h"
#include "output/tests/output_fixture.h"
#include "testing/breakgate.h"

namespace {

// ---- A driver double that records every command and answers with text ----
struct Recorder {
  std::vector<std::string> calls;  // "code x y" or "code" or "9 pen"
  // Kept here because the host fetches the text through RecText after RecCall has returned; the
  // next recorded command replaces it.
  std::string answer;
  std::vector<int16_t> requests;   // host requests to return before 0, in order
  uint8_t readBack = 0;
  int16_t resolution = 1016;
} g_rec;

// Stands in for the driver's call entry. While requests are queued it hands them out one at a
// time, writing the request into the code and recording nothing. Once the queue is empty it
// records the command and sets the code to 0, which ends the exchange.
void RecCall(TPlotCallRec* r, const uint8_t*, const char*) {
  const int16_t code = r->code;
  if (code == 7 && !g_rec.requests.empty() && r->s.i[0] == 0 && g_rec.readBack == 0) {
    // a read request came back: remember the byte the host read
  }
  if (!g_rec.requests.empty()) {
    r->code = g_rec.requests.front();
    g_rec.requests.erase(g_rec.requests.begin());
    if (r->code == 4) {
      // Asks the host to send two bytes: the count goes into the first word and the bytes into
      // offsets 6 and 7 of the record.
      r->s.i[0] = 2;
      reinterpret_cast<uint8_t*>(r)[6] = 'O';
      reinterpret_cast<uint8_t*>(r)[7] = 'K';
    }
    return;
  }
  std::string c = std::to_string(code);
  if (code == kPlotMove) c += " " + std::to_string(PlotTargetX(*r)) + " " + std::to_string(PlotTargetY(*r));
  if (code == kPlotNewPen) c += " " + std::to_string(PlotPenNumber(*r));
  if (code == kPlotInit) c += " " + std::to_string(PlotPaperWidth(*r)) + "x" + std::to_string(PlotPaperHeight(*r));
  r->code = 0;
  // The query is answered but not recorded, so the recorded calls of a job begin with the init.
  if (code == kPlotQueryDevice) {
    PlotResolution(*r) = g_rec.resolution;
    PlotPenCount(*r) = 8;
    PlotDeviceFlag(*r) = 0;
    r->text = 0;
    return;
  }
  g_rec.calls.push_back(c);
  // The command's own text is its output, so a plot file shows the calls in order: a move to 100,
  // 50 becomes "6 100 50;".
  g_rec.answer = c + ";";
  PlotAnswerCount(*r) = int16_t(g_rec.answer.size());
  r->text = 1;
}
const uint8_t* RecText(uint32_t h) { return h == 1 ? reinterpret_cast<const uint8_t*>(g_rec.answer.data()) : nullptr; }
const PlotDriverEntries kRecorder{&RecCall, &RecText};
const PlotDriverEntries kNoDriver{nullptr, nullptr};
const PlotDriverEntries kHpgl{&callDevice, &deviceText};

struct ErrorRecorder : IPlotJobPort {
  std::vector<std::string> errors;
  void ErrorBox(const std::string& t) override { errors.push_back(t); }
};

class PlotJobTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    if (HasFatalFailure()) return;
    // The recorder is a global, because the driver entries carry no pointer to the test; without
    // this reset, calls and queued requests would carry over into the next test.
    g_rec = Recorder{};
    PlotDriverOverride(&kRecorder);
    PlotJobSetPort(&errors_);
    PlotPortSetTimeoutMs(1000);
    UsePlotter("HPGL2D", 0);
  }
  void TearDown() override {
    // The gate a test sets lives in the test's own body and is gone by now, and the error port is
    // a member of this fixture, so both pointers are cleared here.
    SetKernelInputGate(nullptr);
    PlotDriverOverride(nullptr);
    PlotJobSetPort(nullptr);
    PlotPortSetTimeoutMs(-1);
    for (int k = 1; k <= 5; ++k) PlotPortSetDevice(int16_t(k), "");
    PlotSettingsReset();
    OutputTest::TearDown();
  }
  // Sets up one old-style plotter, in slot 0 and chosen as number 1. Port 0 is for the tests that
  // plot to a file; the default serial word reads as 9600 baud, 8 data bits and no parity, as the
  // line settings test shows.
  static void UsePlotter(const char* driver, int16_t port, uint8_t serial = 0xE3) {
    PlotSettingsReset();
    TPlotSettings& s = PlotSettings();
    s.oldStyle = true;
    s.current = 1;
    TPlotterConfig& p = s.plotter[0];
    std::string n = driver;
    // The name fills eight characters: "HPGL2D" gets two blanks, and a longer name would be cut.
    n.resize(8, ' ');
    p.name = n;
    p.port = port;
    p.serial = serial;
    p.usable = true;
    s.activePort = port;
  }
  int16_t Start(PlotJob& job, const std::string& file) {
    // The paper size goes in as 32nds of an inch. 297 mm is 374.17 of them, and at the recorder's
    // resolution of 1016 this becomes 374.17 * 1016 / 32 = 11880, the width in the recorded init.
    return PlotJobStart(0, 1, 1, 297 / 25.4f * 32, 210 / 25.4f * 32, file, 1, job);
  }
  ErrorRecorder errors_;
};

TEST_F(PlotJobTest, PenOperationsSendOnlyChanges) {
  PlotJob job;
  const std::string file = (dir_ / "a.plt").string();
  ASSERT_EQ(Start(job, file), 0);
  PlotSelectPen(3, job);
  PlotSelectPen(3, job);  // the same pen: nothing
  PlotPenDown(job);
  PlotPenDown(job);       // already down: nothing
  PlotPenUp(job);
  PlotPenUp(job);         // already up: nothing
  PlotTo(100, 50, job);   // with the pen up: the position moves
  EXPECT_EQ(job.LastX, 100);
  EXPECT_EQ(job.LastY, 50);
  // Ends ordered towards the pen; a segment of length zero is a dot.
  PlotLine(500, 500, 110, 50, job);
  PlotLine(600, 600, 600, 600, job);
  EXPECT_EQ(PlotJobEnd(job), 0);
  // 5 is the init, 9 the pen choice, 8 pen down, 7 pen up, 6 a move and 10 the end. The pen stands
  // at 100, 50, so the first line starts from its nearer end, 110, 50; the dot at 600, 600 becomes
  // a stroke to 601, 601.
  const std::vector<std::string> want = {"5 11880x8400", "9 3", "8", "7", "6 100 50", "6 110 50", "8",
                                         "6 500 500", "7", "6 600 600", "8", "6 601 601", "7", "10"};
  EXPECT_EQ(g_rec.calls, want);
  std::string all;
  for (const std::string& c : want) all += c + ";";
  EXPECT_EQ(ReadAll(file), all);
  EXPECT_TRUE(errors_.errors.empty());
}

TEST_F(PlotJobTest, WithoutTheDriverLibraryTheStartFailsWithAMessage) {
  PlotDriverOverride(&kNoDriver);
  PlotJob job;
  EXPECT_EQ(Start(job, (dir_ / "b.plt").string()), kPlotJobNoDriver);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "b.plt"));
  ASSERT_EQ(errors_.errors.size(), 1u);
  EXPECT_EQ(errors_.errors[0], "no plotter driver");
}

// The program's own port: a job that cannot open its output says so in a
// box, not only to a test's recorder.
TEST_F(PlotJobTest, TheProgramShowsAJobsErrorInABox) {
  std::vector<std::string> boxes;
  static std::vector<std::string>* seen = nullptr;
  seen = &boxes;
  // The handler captures nothing and so reaches the local list through the static pointer, which
  // is set on each run.
  const plat::MessageBoxHandler old = plat::SetMessageBoxHandler([](const std::string& t, const std::string&, unsigned) {
    seen->push_back(t);
    return int(plat::IDOK);
  });
  // Replaces the recording port from set-up with the program's own, so it has to come after
  // set-up.
  RegisterPlotCommands();
  {
    PlotJob job;
    EXPECT_EQ(Start(job, (dir_ / "no" / "such" / "c.plt").string()), kPlotJobTarget);
  }
  plat::SetMessageBoxHandler(old);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("such"), std::string::npos) << boxes[0];
}

TEST_F(PlotJobTest, OutputThatCannotBeWrittenIsNeverSuccess) {
  {
    PlotJob job;
    EXPECT_EQ(Start(job, (dir_ / "no" / "such" / "c.plt").string()), kPlotJobTarget);
  }
  {
    // A full disk: every write fails, the end reports it.
    PlotJob job;
    const int16_t st = Start(job, "/dev/full");
    // The failed write may show at the start or only at the end, depending on when the bytes go
    // out; either way the job must not report success.
    if (st == 0) {
      PlotLine(0, 0, 100, 100, job);
      EXPECT_NE(PlotJobEnd(job), 0);
    } else {
      EXPECT_EQ(st, kPlotJobWrite);
    }
  }
  EXPECT_GE(errors_.errors.size(), 2u);
  EXPECT_NE(errors_.errors.back().find("plot output failed"), std::string::npos);
  // An earlier plot file of the name stays whole when the new plot fails.
  const std::string keep = (dir_ / "keep.plt").string();
  WriteAll(keep, "earlier plot");
  PlotDriverOverride(&kNoDriver);
  PlotJob job;
  EXPECT_NE(Start(job, keep), 0);
  EXPECT_EQ(ReadAll(keep), "earlier plot");
}

TEST_F(PlotJobTest, AfterABreakTheEndSequenceIsStillWritten) {
  BreakGate gate;
  gate.breakAt = 3;
  SetKernelInputGate(&gate);
  PlotJob job;
  const std::string file = (dir_ / "d.plt").string();
  ASSERT_EQ(Start(job, file), 0);
  int sent = 0;
  // The loop stops at the first line after which the status is set; staying below 100 shows that
  // the break came while lines were being sent.
  for (int i = 0; i < 100 && job.Status == 0; ++i, ++sent) PlotLine(i * 10, 0, i * 10 + 5, 0, job);
  EXPECT_EQ(job.Status, 1);
  EXPECT_LT(sent, 100);
  EXPECT_EQ(PlotJobEnd(job), 1);
  const std::string out = ReadAll(file);
  // "10;" is the recorder's text for the end command, so the file has its ending even though the
  // job returns the break as its status.
  EXPECT_EQ(out.substr(out.size() - 3), "10;");
}

// ---- The request loop on a serial line ----

class PtyPair {
 public:
  // Each step can fail, and then the slave name stays empty, which the test checks before it uses
  // the pair.
  PtyPair() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* n = ptsname(master_);
    if (n) slave_ = n;
  }
  ~PtyPair() {
    if (master_ >= 0) close(master_);
  }
  const std::string& slave() const { return slave_; }
  int master() const { return master_; }

 private:
  int master_ = -1;
  std::string slave_;
};

TEST_F(PlotJobTest, ASerialPlotterThatAnswersAndOneThatIsSilent) {
  PtyPair pty;
  ASSERT_FALSE(pty.slave().empty());
  PlotPortSetDevice(1, pty.slave());
  UsePlotter("HPGL2D", 1);
  PlotJob job;
  // The job starts before the requests are queued, because the recorder gives a queued request to
  // whichever command comes next, the init included.
  ASSERT_EQ(PlotJobStart(0, 1, 0, 320, 320, "", 1, job), 0);
  // The driver asks the host to write two bytes and then to read one.
  g_rec.requests = {4, 7};
  // Plays the plotter on the other end of the line: it takes what the host writes and then sends
  // the one byte the host is waiting for. The thread uses the pair by reference, so it must be
  // joined before the pair goes.
  std::thread plotter([&pty] {
    char buf[64];
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    (void)!read(pty.master(), buf, sizeof buf);
    (void)!write(pty.master(), "A", 1);
  });
  PlotPenDown(job);
  plotter.join();
  EXPECT_EQ(job.Status, 0);
  // Silent: the next read request gives up after the port timeout.
  g_rec.requests = {7};
  const auto t0 = std::chrono::steady_clock::now();
  PlotPenUp(job);
  EXPECT_EQ(job.Status, kPlotJobTimeout);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_EQ(PlotJobEnd(job), kPlotJobTimeout);
  PlotPortClose(job);
  EXPECT_NE(std::find(errors_.errors.begin(), errors_.errors.end(), "plotter silent"), errors_.errors.end());
}

TEST(SerialWord, LineSettings) {
  plat::SerialSettings s;
  // Bits 0 and 1 give the data bits, bit 2 the stop bits, bits 3 and 4 the parity and bits 5 to 7
  // the speed. 0xE3 is 111 00 0 11: 9600 baud, no parity, one stop bit, 8 data bits. 0xFB differs
  // from it only in the parity bits, and 0x0A is 000 01 0 10.
  ASSERT_TRUE(SerialSettingsFromWord(0xE3, s));
  EXPECT_EQ(s.baud, 9600);
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.parity, plat::SerialParity::None);
  ASSERT_TRUE(SerialSettingsFromWord(0xFB, s));
  EXPECT_EQ(s.parity, plat::SerialParity::Even);
  ASSERT_TRUE(SerialSettingsFromWord(0x0A, s));
  EXPECT_EQ(s.baud, 110);
  EXPECT_EQ(s.dataBits, 7);
  EXPECT_EQ(s.parity, plat::SerialParity::Odd);
  EXPECT_FALSE(SerialSettingsFromWord(0x77, s));   // two stop bits
  EXPECT_FALSE(SerialSettingsFromWord(0x13, s));   // parity 2
  EXPECT_FALSE(SerialSettingsFromWord(0x1E3, s));  // a bit above bit 7
}

// ---- The pen output of segments ----

class PlotSinkTest : public PlotJobTest {
 protected:
  void SetUp() override {
    PlotJobTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Start(job_, (dir_ / "s.plt").string()), 0);
    MatrixUnit(s_.DeviceMatrix);
    s_.Job = &job_;
    s_.SheetMin = {0, 0, 0};
    s_.SheetMax = {1000, 1000, 0};
    // Drops the init, so the expected lists begin with the first command of the test itself.
    g_rec.calls.clear();
  }
  void TearDown() override {
    // The job ends while the recorder and the error port are still installed; the base tear-down
    // removes both.
    PlotJobEnd(job_);
    PlotJobTest::TearDown();
  }
  PlotJob job_;
  PlotOutputState s_;
};

TEST_F(PlotSinkTest, SheetWindowsAndTheExclusionRectangle) {
  s_.ClipEntity = 1;
  s_.ExclusionOn = 1;
  s_.ExclusionMin = {400, -10, 0};
  s_.ExclusionMax = {600, 10, 0};
  PlotLineSink(s_, {900, 0, 0}, {100, 0, 0}, 1, 1);  // crosses it: two pieces
  PlotLineSink(s_, {450, 0, 0}, {550, 0, 0}, 1, 1);  // inside: nothing
  PlotLineSink(s_, {-500, 500, 0}, {1500, 500, 0}, 1, 1);  // cut to the sheet
  // The first line is drawn from 100 upwards and lifted between 400 and 600. The last one starts
  // at 1000, 500 because that end is nearer to the pen at 900, 0 than 0, 500 is; the rectangle
  // reaches only to y 10 and does not touch it.
  const std::vector<std::string> want = {"6 100 0", "8", "6 400 0", "7", "6 600 0", "8", "6 900 0",
                                         "7", "6 1000 500", "8", "6 0 500"};
  EXPECT_EQ(g_rec.calls, want);
}

TEST_F(PlotSinkTest, PensByColourAndTheHitTest) {
  s_.PenByColour = 1;
  ColourToPen()[12] = 5;
  PlotLineSink(s_, {0, 0, 0}, {10, 0, 0}, 12, 1);
  // Starts where the pen already stands and with the same pen, so only one more move is due.
  PlotLineSink(s_, {10, 0, 0}, {20, 0, 0}, 12, 1);
  ASSERT_GE(g_rec.calls.size(), 1u);
  EXPECT_EQ(g_rec.calls[0], "9 5");
  EXPECT_EQ(std::count(g_rec.calls.begin(), g_rec.calls.end(), "9 5"), 1);
  EXPECT_EQ(std::count(g_rec.calls.begin(), g_rec.calls.end(), "8"), 1);  // joined without lifting
  g_rec.calls.clear();
  // With output off the sink only tests: a segment beyond the sheet's 1000 leaves Hit at 0, one
  // inside sets it to 1, and neither sends a command.
  s_.OutputOn = 0;
  PlotLineSink(s_, {2000, 0, 0}, {3000, 0, 0}, 1, 1);
  EXPECT_EQ(s_.Hit, 0);
  PlotLineSink(s_, {20, 20, 0}, {30, 30, 0}, 1, 1);
  EXPECT_EQ(s_.Hit, 1);
  EXPECT_TRUE(g_rec.calls.empty());
}

// ---- The real HP-GL/2 driver ----

TEST_F(PlotJobTest, TheHpgl2DriverWritesTheReviewedFile) {
  PlotDriverOverride(&kHpgl);
  ASSERT_EQ(Open("Hpgl"), kDwgOk);
  ASSERT_TRUE(SetPenTableAttr(Pens("hp.pen")));
  std::string pens;
  // Pen 2 is twice as wide as the others and only colour 3 uses it, so the plot has to change pens
  // between the square and the line.
  for (int n = 1; n <= kPens; ++n) pens += n == 2 ? "RW0.50;100\r\n" : "RW0.25;100\r\n";
  for (int c = 1; c <= kPens; ++c) pens += ColourLineText(c, c == 3 ? 2 : 1) + "\r\n";
  WriteAll(Pens("hp.pen"), pens);
  ASSERT_TRUE(WriteTempPen(false));
  ASSERT_TRUE(LoadKernelPenAssignments());
  PlotJob job;
  const std::string file = (dir_ / "square.plt").string();
  ASSERT_EQ(Start(job, file), 0);
  PlotOutputState s;
  s.Job = &job;
  s.PenByColour = 1;
  // 32 drawing units make an inch, so x 32 lands one inch from the origin and 224 at seven inches.
  MatrixSetScale(s.DeviceMatrix, PlotDevice().PlotResolution / 32.0f, PlotDevice().PlotResolution / 32.0f, 1);
  s.SheetMin = {0, 0, 0};
  s.SheetMax = {11692, 8267, 0};
  // A square of 1 to 7 inches in colour 3 (pen 2), then a line in colour 1
  // (pen 1) that leaves the sheet at its right edge.
  const TVec3 sq[4] = {{32, 32, 0}, {224, 32, 0}, {224, 224, 0}, {32, 224, 0}};
  for (int i = 0; i < 4; ++i) PlotLineSink(s, sq[i], sq[(i + 1) % 4], 3, 1);
  PlotLineSink(s, {32, 240, 0}, {600, 240, 0}, 1, 1);
  ASSERT_EQ(PlotJobEnd(job), 0);
  const std::string got = ReadAll(file);
  const std::string want = ReadAll((std::string(AD_TEST_DATA_DIR) + "/square.hpgl2"));
  EXPECT_EQ(got, want) << got;
}

}  // namespace

#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/base/ckern.h"
#include "kernel/database/xref.h"
#include "output/plotfill.h"
#include "testing/polykern_linked.h"

namespace {

class PlotFillTest : public PlotSinkTest {
 protected:
  void SetUp() override {
    PlotSinkTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Open("Fills"), kDwgOk);
    ExpandInstallCurveRoutines();
    PlotDevice().PlotCapabilities = 0x10;
    kernel_ = LinkedPolyKernel();
    // The table is handed over by address, so it is a member and is withdrawn in tear-down before
    // the fixture goes.
    CKernSetEntries(&kernel_);
  }
  void TearDown() override {
    CKernSetEntries(nullptr);
    PlotDevice().PlotCapabilities = 0;
    PlotSinkTest::TearDown();
  }
  PkEntryTable kernel_{};
  // A polyline square carrying "FILLCOLR", in the drawing.
  TEntRec FilledSquare(float x0, float y0, float size) {
    TEntRec e;
    EntInit(e, VXEntPln);
    e.file = CurDwgFile();
    SetNil(e.pln.firstHole);
    SetNil(e.pln.lastHole);
    // The vertices go in before the entity is added, so the added record already has the ends of
    // their chain; Attr then stores the record again with the attribute.
    Square(e, x0, y0, size);
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    Attr(e, "FILLCOLR", 5);
    return e;
  }
  // The plot options with the plotted rectangle.
  void Options(TDrawOpts& o, float x0, float y0, float x1, float y1) {
    DrawOptsInit(o);
    DrawOptsInitPlot(o, static_cast<IPlotSink*>(&s_));
    o.winMin = {x0, y0, 0};
    o.winMax = {x1, y1, 0};
  }
  // The points the pen moved to ("6 x y").
  std::vector<std::pair<int, int>> Moves() const {
    std::vector<std::pair<int, int>> out;
    for (const std::string& c : g_rec.calls) {
      int x = 0, y = 0;
      if (std::sscanf(c.c_str(), "6 %d %d", &x, &y) == 2) out.emplace_back(x, y);
    }
    return out;
  }
  static void Square(TEntRec& e, float x0, float y0, float size) {
    SetNil(e.pln.firstVert);
    SetNil(e.pln.lastVert);
    const float pts[4][2] = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    for (const auto& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.kind = kVertStraight;
      v.point = TVec3{p[0], p[1], 0};
      ASSERT_TRUE(PolyvertAddTo(v, e.pln.firstVert, e.pln.lastVert, CurDwgFile()));
    }
    e.pln.pclos = 1;
  }
  void Attr(TEntRec& e, const char* name, int16_t v) {
    TAtrRec a;
    AtrInit(a, kAtrInt);
    StrFromView(a.name, 12, name);
    a.ival = v;
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    // The ends of the attribute chain are part of the entity, so it has to be written back.
    ASSERT_TRUE(EntUpdate(e));
  }
  // Keeps the fill commands and the pen choices: 12 and 13 stand around a fill, 14 and 15 around
  // each hole. Moves and pen lifts are dropped.
  std::vector<std::string> FillCalls() const {
    std::vector<std::string> out;
    for (const std::string& c : g_rec.calls)
      if (c == "12" || c == "13" || c == "14" || c == "15" || c.rfind("9 ", 0) == 0) out.push_back(c);
    return out;
  }
};

TEST_F(PlotFillTest, APolylineWithTwoHolesIsFilledAroundThem) {
  TEntRec e;
  EntInit(e, VXEntPln);
  e.file = CurDwgFile();
  SetNil(e.pln.firstHole);
  SetNil(e.pln.lastHole);
  Square(e, 0, 0, 900);
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  for (float x : {100.0f, 500.0f}) {
    TEntRec h;
    EntInit(h, VXEntPln);
    ASSERT_TRUE(PlineAddTo(e, h));  // a fresh inner record, then its vertices
    Square(h, x, 100, 200);
    ASSERT_TRUE(PlinePut(h));
  }
  Attr(e, "FILLCOLR", 5);
  ColourToPen()[5] = 6;
  s_.PenByColour = 1;
  TDrawOpts o;
  DrawOptsInit(o);
  DrawOptsInitPlot(o, static_cast<IPlotSink*>(&s_));
  o.winMin = {-10, -10, 0};
  o.winMax = {2000, 2000, 0};
  TMat4 m;
  MatrixUnit(m);
  PlotEntityFilled(o, e, 1, m);
  // Colour 5 from "FILLCOLR" gives pen 6, and the two holes give two pairs of 14 and 15 within the
  // one fill.
  const std::vector<std::string> want = {"12", "9 6", "14", "15", "14", "15", "13"};
  EXPECT_EQ(FillCalls(), want);
  // The drawing keeps the entity as it was.
  TEntRec again;
  ASSERT_TRUE(EntGet(again, e.own));
  EXPECT_EQ(again.color, e.color);
  EXPECT_FALSE(IsNil(again.pln.firstHole));
  // Without the driver's fill capability, nothing is filled.
  g_rec.calls.clear();
  PlotDevice().PlotCapabilities = 0;
  PlotEntityFilled(o, e, 1, m);
  EXPECT_TRUE(g_rec.calls.empty());
  // The plotted rectangle wholly inside the polyline: no fill.
  g_rec.calls.clear();
  PlotDevice().PlotCapabilities = 0x10;
  // 20 to 60 lies in the solid corner of the 900 square, short of the holes, which begin at 100.
  o.winMin = {20, 20, 0};
  o.winMax = {60, 60, 0};
  PlotEntityFilled(o, e, 1, m);
  EXPECT_TRUE(FillCalls().empty());
  PlotDevice().PlotCapabilities = 0;
  // An entity carrying "PLTNODRAW" gives no outline.
  Attr(e, "pltnodraw", 1);
  ASSERT_TRUE(EntGet(again, e.own));
  PlotEntityPlain(o, again, 1, m, 0);
  EXPECT_TRUE(g_rec.calls.empty());
}

TEST_F(PlotFillTest, ABoundaryPartlyOutsideThePlotIsCutAtItsRectangle) {
  TEntRec e = FilledSquare(0, 0, 900);
  TDrawOpts o;
  // The window covers x 300 to 600 and runs past the square's top, so the filled part is 300 to
  // 600 by 300 to 900. The bounds below allow one unit for rounding.
  Options(o, 300, 300, 600, 2000);
  TMat4 m;
  MatrixUnit(m);
  PlotEntityFilled(o, e, 1, m);
  const std::vector<std::string> want = {"12", "13"};
  EXPECT_EQ(FillCalls(), want);
  const auto moves = Moves();
  ASSERT_GE(moves.size(), 4u);
  for (const auto& [x, y] : moves) {
    EXPECT_GE(x, 299);
    EXPECT_LE(x, 601);
    EXPECT_GE(y, 299);
    EXPECT_LE(y, 901);  // the square's top, not the window's
  }
}

TEST_F(PlotFillTest, APolygonWithAHoleIsFilledTriangleByTriangle) {
  TEntRec e;
  EntInit(e, VXEntPly);
  e.file = CurDwgFile();
  const TVec3 outer[4] = {{0, 0, 0}, {800, 0, 0}, {800, 800, 0}, {0, 800, 0}};
  e.ply.npnts = 4;
  for (int i = 0; i < 4; ++i) e.ply.poly[i] = outer[i], e.ply.isln[i] = 1;
  SetNil(e.ply.firstHole);
  SetNil(e.ply.lastHole);
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  TEntRec h;
  EntInit(h, VXEntVod);
  h.file = e.file;
  const TVec3 inner[4] = {{300, 300, 0}, {500, 300, 0}, {500, 500, 0}, {300, 500, 0}};
  h.ply.npnts = 4;
  for (int i = 0; i < 4; ++i) h.ply.poly[i] = inner[i], h.ply.isln[i] = 1;
  ASSERT_TRUE(HoleAddTo(e, h));
  Attr(e, "FILLCOLR", 5);
  TDrawOpts o;
  // The right half of the polygon only.
  Options(o, 400, -100, 2000, 2000);
  TMat4 m;
  MatrixUnit(m);
  PlotEntityFilled(o, e, 1, m);
  const std::vector<std::string> calls = FillCalls();
  const auto starts = std::count(calls.begin(), calls.end(), "12");
  // The window's left edge at 400 runs through the hole, which spans 300 to 500. What remains is
  // the right half with a notch, so it takes more than one triangle, and each start must have its
  // end.
  EXPECT_GE(starts, 2);
  EXPECT_EQ(starts, std::count(calls.begin(), calls.end(), "13"));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "14"), 0);  // no holes left: triangles
  // Only the points the pen moves to are checked; those on the hole's edge are allowed, with a
  // unit to spare.
  for (const auto& [x, y] : Moves()) {
    EXPECT_GE(x, 399);
    // Nothing of the hole is filled.
    EXPECT_FALSE(x > 401 && x < 499 && y > 301 && y < 499) << x << " " << y;
  }
}

TEST_F(PlotFillTest, FilledPolylinesInsideAReferenceDrawingAreFilledWhereTheReferenceShowsThem) {
  // The referenced drawing: a filled square on its layer, saved and closed.
  XrefCloseAll();
  ASSERT_EQ(Open("Plan"), kDwgOk);
  FilledSquare(0, 0, 100);
  TLyrRec planLayer;
  // The layer name is taken while its drawing is open; the reference needs it later, when another
  // drawing is current.
  ASSERT_TRUE(GetLyr(DwgCurLayer(), planLayer));
  const std::string layerName(planLayer.name, kLyrNameLen);
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  const std::string planFile = (dir_ / "Plan.vx6").string();
  ASSERT_TRUE(std::filesystem::exists(planFile));
  ASSERT_EQ(Open("Fills"), kDwgOk);
  // The reference, moved by (1000, 0), listing the layer; a second one
  // that lists no layer fills nothing.
  auto reference = [&](bool listsLayer) {
    TEntRec x;
    EntInit(x, VXEntXref);
    // The record holds the bare file name; the folder is given separately when the reference is
    // opened.
    StrFromView(x.sym.symname, 63, std::filesystem::path(planFile).filename().string());
    MatrixUnit(x.sym.modmat);
    MatrixSetTrans(x.sym.modmat, 1000, 0, 0);
    EXPECT_TRUE(EntAdd(x, Dwg()->pen, DwgCurLayer()));
    if (listsLayer) {
      TAtrRec a;
      AtrInit(a, kAtrString);
      StrFromView(a.name, 12, "XREF-LAYER");
      StrFromView(a.s.str, 80, layerName);
      EXPECT_TRUE(AtrAdd(a, x.firstAtr, x.lastAtr));
      EXPECT_TRUE(EntUpdate(x));
    }
    EXPECT_TRUE(XrefOpenFile(x, ShortStr<255>(dir_.string()), false));
    return x;
  };
  const TEntRec listed = reference(true), unlisted = reference(false);
  TDrawOpts o;
  Options(o, -10, -10, 5000, 5000);
  TMat4 m;
  MatrixUnit(m);
  g_rec.calls.clear();
  PlotEntityFilled(o, listed, 1, m);
  const std::vector<std::string> want = {"12", "13"};
  EXPECT_EQ(FillCalls(), want);
  const auto moves = Moves();
  ASSERT_GE(moves.size(), 4u);
  // The square spans 0 to 100 in its own drawing, so the shift by 1000 puts it at 1000 to 1100,
  // here with one unit for rounding.
  for (const auto& [x, y] : moves) {
    EXPECT_GE(x, 999);
    EXPECT_LE(x, 1101);
  }
  g_rec.calls.clear();
  PlotEntityFilled(o, unlisted, 1, m);
  EXPECT_TRUE(FillCalls().empty());
  XrefCloseAll();
}

}  // namespace

namespace {

TEST_F(PlotJobTest, APlotFileWithACzechNameIsWrittenUnderThatName) {
  PlotJob job;
  // Names inside the program are single-byte texts; on disk they are UTF-8.
  const std::string onDisk = (dir_ / (std::string(kCzech) + ".plt")).string();
  // The job gets the single-byte name and has to turn it back itself; the check on disk uses the
  // UTF-8 name.
  const std::string name = plat::Utf8ToAnsi(onDisk);
  ASSERT_EQ(Start(job, name), 0);
  PlotLine(0, 0, 10, 10, job);
  ASSERT_EQ(PlotJobEnd(job), 0);
  EXPECT_TRUE(std::filesystem::exists(onDisk));
  EXPECT_NE(ReadAll(onDisk).find("6 10 10;"), std::string::npos);
}

}  // namespace
