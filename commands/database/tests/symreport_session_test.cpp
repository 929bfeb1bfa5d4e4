// The symbol report through the input gate, started from the symbol menu:
// the form chosen in the file dialog, the used symbols of the page counted
// over the layers that are on, the report on the console, then written to
// a text file (checked against a fixture) and placed as texts in one undo
// step; a page without used symbols says so and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "commands/database/dbcmds.h"
#include "commands/database/symcmds.h"
#include "commands/database/symmenu.h"
#include "commands/database/tests/symbol_session.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"
#include "commands/database/symreport.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kCmdSymbolMenu = 400;
int16_t SlotKey(int slot) { return int16_t(slot <= 10 ? 314 + slot : 329 + slot); }

std::vector<std::string> g_answers;  // the file dialog's answers, in turn
int16_t FakeSelectFile(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto* rec = static_cast<TSelectFileArgRec*>(arg);
  if (!g_answers.empty()) {
    rec->status = 0;
    StrFromView(static_cast<unsigned char*>(rec->fullName), 255, g_answers.front());
    g_answers.erase(g_answers.begin());
  }
  return kResultDone;
}
// The text position (253) answers with a point.
int16_t FakeTextPosition(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto* rec = static_cast<TTextPositionArgRec*>(arg);
  rec->result = 0;
  rec->x = 100;
  rec->y = 500;
  rec->z = 0;
  return kResultDone;
}

class SymReportSessionTest : public SymbolSessionFixture {
 protected:
  void SetUp() override {
    SymbolSessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    RegisterCommand(504, FakeSelectFile);
    RegisterCommand(253, FakeTextPosition);
    // The page's path and the report's names are kept in 80 characters:
    // the folder is named short under a long temporary folder (Short).
    std::filesystem::create_directories(dir_ / "srp");
    work_ = Short(dir_, "srp");
    g_answers.clear();
  }
  void TearDown() override {
    KernelGlobals->SymPageShown = 0;
    g_answers.clear();
    std::filesystem::remove_all(work_);
    SymbolSessionFixture::TearDown();
  }
  void ShowPage(const std::vector<std::string>& entries) { ShowPageWith(work_, entries); }
  // A definition of one line with a string and an integer attribute.
  TSymRec Def(const std::string& name, const std::string& label, int16_t price) {
    TEntRec l{};
    EntInit(l, VXEntLin);
    l.lin.pt1 = TVec3{0, 0, 0};
    l.lin.pt2 = TVec3{10, 0, 0};
    EXPECT_TRUE(EntAdd(l, Dwg()->pen, DwgCurLayer()));
    SelSetClear(3);
    EXPECT_TRUE(SelSetAdd(3, l));
    TEntScan set3;
    ScanInit(set3);
    ScanSetSelection(set3, 3);
    TSymRec sym{};
    EXPECT_TRUE(SymCreateFromScan(sym, set3, TVec3{0, 0, 0}, ShortStr<63>(name), 1, 0, 0, 0, 0));
    TAtrRec a;
    AtrInit(a, kAtrString);
    StrFromView(a.name, 12, "POPIS");
    StrFromView(a.s.str, 80, plat::Utf8ToOem(label));
    EXPECT_TRUE(AtrAdd(a, sym.firstAtr, sym.lastAtr));
    AtrInit(a, kAtrInt);
    StrFromView(a.name, 12, "CENA");
    a.ival = price;
    EXPECT_TRUE(AtrAdd(a, sym.firstAtr, sym.lastAtr));
    EXPECT_TRUE(SymUpdate(sym));
    return sym;
  }
  void Place(const TSymRec& sym, int n) {
    for (int i = 0; i < n; ++i) {
      TEntRec e;
      EXPECT_TRUE(SymPlaceInstance(sym, TVec3{float(50 * i), 200, 0}, e));
    }
  }
  std::string WriteForm() {
    const std::string path = (work_ / "SOUPIS.SST").string();
    // A form is a text file of the kernel's code page.
    std::ofstream f(path, std::ios::binary);
    f << plat::Utf8ToOem("Soupis symbolů") << "\r\n\r\n*\r\n@NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN @KKK @CCCCC @SSSSSS\r\n*\r\n"
      << "Celkem                                     @TTT        @UUUUUU\r\n-\r\n"
      << "N=<POPIS>\r\nK=<#>\r\nC=<CENA>\r\nS=C*K\r\nT=[K]\r\nU=[S]\r\n";
    return path;
  }
  static std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::filesystem::path work_;
};

TEST_F(SymReportSessionTest, ReportToATextFileAndIntoTheDrawing) {
  const TSymRec okno = Def("OKNO", "Příliš žluťoučký kůň úpěl ďábelské ódy", 1200);
  const TSymRec dvere = Def("DVERE", "Dveře", 3000);
  const TSymRec unused = Def("STUL", "Stůl", 10);
  Place(okno, 3);
  Place(dvere, 2);
  ShowPage({"OKNO", "DVERE", "STUL", "SKRIN"});
  const std::string out = (work_ / "soupis.txt").string();
  g_answers = {WriteForm()};

  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(s.Key(SlotKey(17)).Run());  // the report: the form is chosen, the console waits
  ASSERT_TRUE(s.Key(13).Run());           // any key: the output menu
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(374));
  g_answers = {out};
  ASSERT_TRUE(s.Key(SlotKey(2)).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(374));
  // The file holds the drawing's bytes; read as text it is the fixture.
  EXPECT_EQ(plat::OemToUtf8(FileText(out)), FileText(std::string(AD_TEST_DATA_DIR) + "/symreport.txt"));

  // Into the drawing: one text per line that is not blank, one undo step.
  const size_t before = Ents(VXEntTxt).size();
  ASSERT_TRUE(s.Key(SlotKey(1)).Run());
  const std::vector<TEntRec> texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), before + 4);
  EXPECT_EQ(plat::OemToUtf8(StrStd(texts[before].text.txt)), "Soupis symbolů");
  EXPECT_GT(texts[before].text.start.y, texts[before + 1].text.start.y);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Ents(VXEntTxt).size(), before);
  (void)unused;

  ASSERT_TRUE(s.Key(kKeyShiftF10).Run());  // the report ends: the symbol menu again
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(413));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SymReportSessionTest, APageWithoutUsedSymbolsSaysSo) {
  Def("STUL", "Stůl", 10);
  ShowPage({"STUL"});
  g_answers = {WriteForm()};
  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(s.Key(SlotKey(17)).Run());
  const std::vector<std::string>& infos = s.InfoLog();
  EXPECT_NE(std::find(infos.begin(), infos.end(), ScriptedSession::Msg(372)), infos.end());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(413));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

}  // namespace

namespace {

// Print (F3) without a printer: the report goes into the PDF file the
// user names, its lines on the page; the info line names the file.
TEST_F(SymReportSessionTest, PrintingWithoutAPrinterWritesTheReportAsAPdf) {
  const TSymRec okno = Def("OKNO", "Příliš žluťoučký kůň úpěl ďábelské ódy", 1200);
  Place(okno, 3);
  ShowPage({"OKNO"});
  auto* const kept = SymReportPrinter;
  SymReportPrinter = [] { return std::string(); };
  const std::filesystem::path pdf = work_ / "Sestava žluťoučká.pdf";
  g_answers = {WriteForm()};
  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(s.Key(SlotKey(17)).Run());
  ASSERT_TRUE(s.Key(13).Run());
  g_answers = {plat::Utf8ToAnsi(pdf.string())};
  ASSERT_TRUE(s.Key(SlotKey(3)).Run());
  SymReportPrinter = kept;
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(374));  // the output menu again
  ASSERT_TRUE(std::filesystem::exists(pdf)) << s.Info();
  EXPECT_NE(plat::OemToUtf8(s.Info()).find("Sestava vytištěna do souboru " + pdf.string()), std::string::npos)
      << plat::OemToUtf8(s.Info());
  // The page's text, as a reader of the PDF finds it: every line, every
  // letter.
  const std::filesystem::path text = work_ / "strana.txt";
  int code = -1;
  ASSERT_TRUE(plat::StartProcess("pdftotext", {"-layout", plat::Utf8ToAnsi(pdf.string()), plat::Utf8ToAnsi(text.string())},
                                 "", &code));
  ASSERT_EQ(code, 0);
  const std::string page = FileText(text);
  EXPECT_NE(page.find("Soupis symbolů"), std::string::npos) << page;
  EXPECT_NE(page.find("Příliš žluťoučký kůň úpěl ďábelské ódy"), std::string::npos) << page;
  EXPECT_NE(page.find("Celkem"), std::string::npos) << page;
  ASSERT_TRUE(s.Key(kKeyShiftF10).Run());
}

}  // namespace
