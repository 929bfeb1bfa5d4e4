// Tests of printing: jobs rendered back, the print dialog's choices,
// cancelling, raw output to mapped files and ports, and the print device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/process.h"
#include "prnout.h"

namespace fs = std::filesystem;

namespace {

// Drives the print library through its C calls and checks what comes out: files on disk, pixels of
// the rendered PDF, text on stderr, progress messages and status values. The PrintJobs fixture
// installs stub dialogs and a progress callback before a test and removes them afterwards; tests
// steer the stubs and read their results through globals. The library keeps its port mappings,
// paper size and copy count between calls, so the tests without the fixture reset the ones they
// change at their end.
struct Folder {
  fs::path path;
  Folder() {
    std::string t = (fs::temp_directory_path() / "prnout-XXXXXX").string();
    // mkdtemp overwrites the X letters in place, so it needs the writable buffer of t, not a
    // temporary or constant string.
    path = ::mkdtemp(t.data());
  }
  ~Folder() {
    // With an error_code, a failed removal is ignored. The throwing overload could end the whole
    // test run from inside a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Builds a length-prefixed string without a terminator: "plan" becomes 4, 'p', 'l', 'a', 'n'. The
// length has one byte, so s must not exceed 255 bytes.
std::vector<uint8_t> PStr(const std::string& s) {
  std::vector<uint8_t> v(s.size() + 1);
  v[0] = uint8_t(s.size());
  for (size_t i = 0; i < s.size(); ++i) v[i + 1] = uint8_t(s[i]);
  return v;
}

// A grey image of a PDF page rendered by Ghostscript.
struct Gray {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  // Rows lie top first without padding, one byte per pixel, 0 black and 255 white. Nothing checks
  // x and y, so they must be inside the image.
  int At(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Writes the image beside the PDF with its extension changed, so it lands in the test's folder and
// is deleted with it.
bool Render(const fs::path& pdf, int dpi, Gray* out) {
  fs::path pgm = pdf;
  pgm.replace_extension(".pgm");
  int code = -1;
  if (!plat::StartProcess("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw",
                                 "-r" + std::to_string(dpi), "-sOutputFile=" + pgm.string(), pdf.string()},
                          "", &code) || code != 0) {
    ADD_FAILURE() << "gs exit " << code;
    return false;
  }
  std::ifstream in(pgm, std::ios::binary);
  // Header fields, with comment lines between them.
  auto field = [&in]() {
    std::string t;
    while (in >> t && t[0] == '#') std::getline(in, t);
    return t;
  };
  std::string magic = field();
  out->w = std::stoi(field());
  out->h = std::stoi(field());
  field();  // maximum value
  // Exactly one whitespace byte separates the header from the pixels. Left unread, it would shift
  // the whole image by one pixel.
  in.get();
  if (magic != "P5") return false;
  out->px.resize(size_t(out->w) * out->h);
  in.read(reinterpret_cast<char*>(out->px.data()), std::streamsize(out->px.size()));
  // A file shorter than w * h bytes sets the stream's fail bit, so a truncated image counts as a
  // failure.
  return bool(in);
}

std::vector<std::string> g_progress;
// A null text is recorded as "<close>", which lets a test check that it came last.
void OnProgress(void*, const char* text) { g_progress.push_back(text ? text : "<close>"); }

// What the stub print dialog returns: 0 for cancelled, 1 for accepted. The stub fills in printer
// and port in both cases.
int32_t g_dialogAnswer = 0;
int32_t PrintDialog(gdi::HWND, TPrnDialogChoice* c) {
  std::strcpy(c->printer, "PDF");
  std::strcpy(c->port, "FILE:");
  return g_dialogAnswer;
}
std::string g_savePath;
int32_t SaveDialog(gdi::HWND, const char*, const char* initial, const char*, char* path) {
  // The name offered to the user is the job's name with .prn added, so this stub suits only jobs
  // called "plan".
  EXPECT_STREQ(initial, "plan.prn");
  std::strcpy(path, g_savePath.c_str());
  return 1;
}

class PrintJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    g_progress.clear();
    PrnoutSetProgress(OnProgress, nullptr);
    PrnoutSetDialogs(PrintDialog, SaveDialog, nullptr);
  }
  void TearDown() override {
    // Ends a job that a test left open, whether by a failed ASSERT or, like the cancel test, on
    // purpose. It must also do no harm when no job is open. The folder still exists here, since
    // members are destroyed after TearDown.
    EndPrinting(1);
    PrnoutSetProgress(nullptr, nullptr);
    PrnoutSetDialogs(nullptr, nullptr, nullptr);
  }
  int16_t Start(const std::string& port = "FILE:", int32_t size = 5000) {
    auto name = PStr("plan"), folder = PStr(dir.path.string());
    char device[256] = "PDF";
    // Starts at -1 so that a call that never writes its status is not taken for a success.
    int16_t status = -1;
    // At 1016 units per inch a millimetre has 40 units, so the default size of 5000 units is 125
    // mm.
    StartPrintingEx(nullptr, size, size, 1016, name.data(), folder.data(), device, port.c_str(), 1, 9, 0, 0,
                    1, &status);
    return status;
  }
  Folder dir;
};

TEST_F(PrintJobs, PageRenderedBack) {
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(PrnoutPrintState(), 1);
  int16_t st = -1;
  // A square from 1000 to 4000 units with a hole from 2000 to 3000.
  const int sq[5][2] = {{1000, 1000}, {4000, 1000}, {4000, 4000}, {1000, 4000}, {1000, 1000}};
  // The fifth point repeats the first, so four lines close each outline. The hole runs in the same
  // direction as the square, so its emptiness cannot come from opposite winding.
  const int ho[5][2] = {{2000, 2000}, {3000, 2000}, {3000, 3000}, {2000, 3000}, {2000, 2000}};
  StartFilling();
  for (int i = 0; i < 4; ++i) lineOut(sq[i][0], sq[i][1], sq[i + 1][0], sq[i + 1][1], 0, 0, 0, 0.5f, &st);
  StartHole();
  for (int i = 0; i < 4; ++i) lineOut(ho[i][0], ho[i][1], ho[i + 1][0], ho[i + 1][1], 0, 0, 0, 0.5f, &st);
  EndHole();
  EndFilling();
  // A stroke 2 mm wide along the plot's x axis at y 0.
  lineOut(0, 0, 5000, 0, 0, 0, 0, 2.0f, &st);
  EXPECT_EQ(st, 0);
  // A polygon from the same array twice: the array is left as it was.
  std::vector<int32_t> counts{3};
  std::vector<int32_t> tri{4500, 4500, 4900, 4500, 4900, 4900};
  const auto copy = tri;
  polygn(1, counts.data(), tri.data(), 0, 0, 0, &st);
  EXPECT_EQ(tri, copy);
  EndPrinting(0);
  EXPECT_EQ(PrnoutPrintState(), 0);
  lineOut(0, 0, 10, 10, 0, 0, 0, 0.5f, &st);
  EXPECT_EQ(st, 1);  // a finished job draws nothing more

  fs::path pdf = dir.path / "plan.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  Gray g;
  ASSERT_TRUE(Render(pdf, 254, &g));  // 10 pixels per millimetre
  ASSERT_NEAR(g.w, 2100, 2);
  ASSERT_NEAR(g.h, 2970, 2);
  // The plotted area (125 mm) is centred: the plot's centre is the page's.
  const int cx = 1050, cy = 1485;
  // One pixel is 4 units. From the centre at 2500, the hole reaches 500 units or 125 pixels and
  // the square 1500 units or 375 pixels, so 250 pixels falls in the ring and 450 outside it.
  EXPECT_GT(g.At(cx, cy), 200);          // the hole
  EXPECT_LT(g.At(cx + 250, cy), 60);     // the ring, 25 mm from the centre
  EXPECT_LT(g.At(cx, cy - 250), 60);
  EXPECT_GT(g.At(cx + 450, cy), 200);    // outside the square
  // Plot y 0 is the page's x 105 + 62.5 mm, plot x runs up the page.
  EXPECT_LT(g.At(1675, cy + 400), 60);
  // The 2 mm stroke centred on pixel 1675 covers about 1665 to 1685, so 1700 is clear of its edge.
  EXPECT_GT(g.At(1700, cy + 400), 200);
  // The triangle near plot (4700, 4700): page 105 - 55 mm, 148.5 - 55 mm.
  EXPECT_LT(g.At(cx - 570, cy - 580), 100);
  EXPECT_EQ(g_progress.front(), "0plan.vx6");
  EXPECT_NE(std::find(g_progress.begin(), g_progress.end(), "3strana 1"), g_progress.end());
  EXPECT_EQ(g_progress.back(), "<close>");
}

TEST_F(PrintJobs, APdfKeepsEveryLetterOfItsNameAndFolder) {
  // The names come as platform texts (ANSI): "Dům-přízemí" in the folder
  // "tisky-žluťoučký", which is made; on disk both are UTF-8.
  auto name = PStr("D\xF9m-p\xF8\xEDzem\xED");
  auto folder = PStr(dir.path.string() + "/tisky-\x9Elu\x9Dou\xE8k\xFD");
  char device[256] = "PDF";
  int16_t status = -1;
  StartPrintingEx(nullptr, 5000, 5000, 1016, name.data(), folder.data(), device, "FILE:", 1, 9, 0, 0, 1, &status);
  ASSERT_EQ(status, 0);
  lineOut(0, 0, 5000, 5000, 0, 0, 0, 0.5f, &status);
  EndPrinting(0);
  const fs::path pdf = dir.path / fs::u8path("tisky-žluťoučký") / fs::u8path("Dům-přízemí.pdf");
  EXPECT_TRUE(fs::is_regular_file(pdf)) << pdf;
  EXPECT_GT(fs::file_size(pdf), 0u);
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir.path)) names.push_back(e.path().filename().string());
  for (const std::string& n : names) EXPECT_EQ(n.find("\xEF\xBF\xBD"), std::string::npos) << n;  // no U+FFFD
  // The PDF's title carries the name's letters too.
  if (std::FILE* info = popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r")) {
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, info)) text += buf;
    // popen succeeds even where pdfinfo is not installed, because it only starts a shell. The exit
    // status then is not 0 and the title check is skipped.
    if (pclose(info) == 0) EXPECT_NE(text.find(" Dům-přízemí.prn\n"), std::string::npos) << text;
  }
}

TEST_F(PrintJobs, PrintDialogChoosesFile) {
  g_savePath = (dir.path / "chosen.pdf").string();
  auto name = PStr("plan"), folder = PStr(dir.path.string());
  int16_t st = -1;
  // StartPrinting asks the dialogs for its target, unlike StartPrintingEx, which gets printer and
  // port as arguments.
  g_dialogAnswer = 0;
  StartPrinting(nullptr, 1000, 1000, 1016, name.data(), folder.data(), &st);
  EXPECT_EQ(st, 1);  // cancelled
  lineOut(0, 0, 10, 10, 0, 0, 0, 0.5f, &st);
  EXPECT_EQ(st, 1);
  g_dialogAnswer = 1;
  StartPrinting(nullptr, 1000, 1000, 1016, name.data(), folder.data(), &st);
  ASSERT_EQ(st, 0);
  // Nothing was drawn in this job, yet the chosen file must exist once it ends.
  EndPrinting(0);
  EXPECT_TRUE(fs::exists(g_savePath));
}

TEST_F(PrintJobs, CancelEndsTheJobAtItsNextCall) {
  ASSERT_EQ(Start(), 0);
  PrnoutCancel();
  // Starts at 0 so that the 1 expected below can only come from lineOut.
  int16_t st = 0;
  testing::internal::CaptureStderr();
  lineOut(0, 0, 100, 100, 0, 0, 0, 0.5f, &st);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(st, 1);
  EXPECT_EQ(PrnoutPrintState(), 0);
  EXPECT_NE(err.find("Tisk byl přerušen."), std::string::npos);
  ASSERT_EQ(Start(), 0);  // the next job is not cancelled
  lineOut(0, 0, 100, 100, 0, 0, 0, 0.5f, &st);
  EXPECT_EQ(st, 0);
}

TEST_F(PrintJobs, UnknownPrinterAndBitmaps) {
  auto name = PStr("plan"), folder = PStr(dir.path.string());
  char device[256] = "No such printer";
  int16_t st = 0;
  testing::internal::CaptureStderr();
  StartPrintingEx(nullptr, 10, 10, 1016, name.data(), folder.data(), device, "LPT9:", 1, 9, 0, 0, 1, &st);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(st, 1);
  EXPECT_NE(err.find("No such printer"), std::string::npos);
  ASSERT_EQ(Start(), 0);
  std::vector<uint32_t> px(4, 0);
  gdi::HBITMAP b = gdi::CreateBitmapFromPixels(2, 2, px.data());
  // st still holds 1 from the refused printer. It is cleared because the status is also an input
  // here, as the bmpOut step below shows.
  st = 0;
  stretchBmpOut(1000, 1000, 2000, 2000, 0, 0, b, &st);
  EXPECT_EQ(st, 0);
  st = 1;  // a failed earlier step prints nothing
  bmpOut(1, 0, b, &st);
  EXPECT_EQ(st, 1);
  st = 0;
  bmpOut(1, 1, nullptr, &st);
  EXPECT_EQ(st, 1);
  // The bitmap still belongs to the test after printing, and is deleted while the job is open;
  // TearDown ends the job later.
  gdi::DeleteObject(b);
}

TEST(RawOutput, BytesToAMappedFile) {
  Folder dir;
  fs::path out = dir.path / "plot.prn";
  PrnoutSetPort("LPT1", ("file:" + out.string()).c_str());
  // Port numbers count from 0, so 0 is LPT1 and 2 is LPT3.
  ASSERT_EQ(pr_open(0, "plan"), 0);
  const char data[] = "IN;SP1;PU0,0;PD100,100;\x1b%-12345X";
  // The size less one leaves out the literal's terminating zero, which must not reach the printer
  // data.
  EXPECT_EQ(pr_sendC(data, int32_t(sizeof data - 1)), int16_t(sizeof data - 1));
  EXPECT_FALSE(fs::exists(out));  // complete only at the close
  EXPECT_EQ(pr_close(), 1);
  std::ifstream in(out, std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, std::string(data, sizeof data - 1));
  // pr_close returns 1 when it closes a job and 0 when none is open.
  EXPECT_EQ(pr_close(), 0);
  // An aborted job leaves the earlier file.
  ASSERT_EQ(pr_open(0, "plan"), 0);
  pr_sendC("xx", 2);
  EXPECT_EQ(pr_abort(), 1);
  // An aborted job stays open until it is closed, so pr_close still returns 1 here.
  EXPECT_EQ(pr_close(), 1);
  std::ifstream again(out, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), std::string(data, sizeof data - 1));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1) << "no partial file is left";
  // Test mode opens and closes only.
  EXPECT_EQ(pr_open(0, "TestPorts"), 0);
  EXPECT_EQ(pr_sendC("x", 1), 0);
  PrnoutSetPort("LPT1", "");
}

TEST(RawOutput, BadPortsAndSettingsFile) {
  testing::internal::CaptureStderr();
  // Two different failures: a number outside the ports gives -2, while a valid port without a
  // mapping gives 1.
  EXPECT_EQ(pr_open(3, "plan"), -2);
  EXPECT_EQ(pr_open(1, "plan"), 1);  // LPT2 maps nowhere
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Tisk: Chybné číslo portu"), std::string::npos);
  EXPECT_NE(err.find("Na rozhraní LPT2 není připojena žádná tiskárna."), std::string::npos);
  Folder dir;
  fs::path ini = dir.path / "ports.ini";
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before PrnoutLoadPorts reads it. The path stands here without the "file:" prefix used
  // above.
  std::ofstream(ini) << "[Ports]\r\nLPT3=" << (dir.path / "three.prn").string() << "\r\n";
  EXPECT_EQ(PrnoutLoadPorts(ini.string().c_str()), 1);
  ASSERT_EQ(pr_open(2, "x"), 0);
  pr_sendC("abc", 3);
  EXPECT_EQ(pr_close(), 1);
  EXPECT_EQ(fs::file_size(dir.path / "three.prn"), 3u);
  PrnoutSetPort("LPT3", "");
}

TEST(PrintDevice, NamesSettingsAndCapabilities) {
  // Trailing blanks in a printer name are ignored.
  EXPECT_EQ(SetPrintDevice("PDF   "), 1);
  EXPECT_EQ(SetPrintDevice("PDF"), 1);
  EXPECT_EQ(SetPrintDevice("No such printer"), 0);
  char buf[8] = "zzzzzzz";
  // A buffer that is too small stays untouched, and the result is the size needed, including the
  // terminator.
  EXPECT_EQ(GetDefaultPrn(buf, 3, nullptr, nullptr), 4);  // "PDF" needs 4
  EXPECT_EQ(buf[0], 'z');
  int16_t orientation = -1, paper = -1;
  EXPECT_EQ(GetDefaultPrn(buf, 8, &orientation, &paper), 1);
  EXPECT_STREQ(buf, "PDF");
  EXPECT_EQ(orientation, 1);
  EXPECT_EQ(paper, 9);
  EXPECT_EQ(GetNumCopies(), 1);
  EXPECT_EQ(GetPaperSizeX(), 2100);
  EXPECT_EQ(GetPaperSizeY(), 2970);
  EXPECT_EQ(GetDeviceCapsLOGPIXELSX(), 1200);
  int32_t a4 = GetDeviceCapsHORZRES();
  // 210 mm / 25.4 * 1200 dots per inch is about 9921 dots.
  EXPECT_NEAR(a4, 9921, 10);
  SetPaperSize(8);  // A3
  EXPECT_EQ(GetPaperSizeX(), 2970);
  EXPECT_NEAR(GetDeviceCapsHORZRES(), 14031, 10);
  // Both values are tenths of a millimetre and take effect with paper size 256. The width comes
  // from the second one: 500 is 50 mm, or 2362 dots.
  SetPaperDimension(1000, 500);
  SetPaperSize(256);
  EXPECT_NEAR(GetDeviceCapsHORZRES(), 2362, 10);  // 50 mm
  SetNumCopies(3);
  EXPECT_EQ(GetNumCopies(), 3);
  EXPECT_NE(GetPrnoutHDC(), nullptr);
  // Puts back A4 and one copy, since the settings outlive this test.
  SetPaperSize(9);
  SetNumCopies(1);
}

}  // namespace
