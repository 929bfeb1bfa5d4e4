#pragma once
// An open drawing with a symbol folder, a library page area of 100 x 600
// pixels right of a 300-pixel drawing area, the page and symbol-file
// messages, and helpers that write page files and make definitions.

#include <fstream>
#include <memory>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/symbols.h"
#include "kernel/database/sympage.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/undo.h"
#include "testing/infopanels.h"
#include "testing/tempdir.h"

class SymPageTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    MsgFileFree();
    const std::map<int, std::string> texts = DwgTexts({
        {15, ".SM6"}, {18, "PAGE HEADER"}, {72, ".$$$"}, {382, "NOT ON PAGE"},
        {399, "NO PAGE"}, {1182, "SArtikel"}, {1183, "SHersteller"}, {1184, "SModell Nr"},
        {1185, "SBemerk 1"}, {1186, "SBemerk 2"}, {1187, "$Kosten"}, {1843, "NO FILE"},
        {1890, "BAD FILE"}, {2173, "Voxtrel symbol file. ver "}, {2379, "COLOURS.TAB"},
        {3445, "Symbol"}, {kMsgDbTrace, ", trace"}});
    ASSERT_TRUE(LoadTestMessages(dir_ / "sym.msg", texts, 7300));
    std::filesystem::create_directories(dir_ / "sym");
    SetConfigPath(2, (dir_ / "sym").string());
    KernelGlobals->ScreenAreas[2] = TScreenArea{0, 0, 300, 600};
    KernelGlobals->ScreenAreas[3] = TScreenArea{300, 0, 400, 600};
    KernelGlobals->SymPageCols = 2;
    KernelGlobals->SymPageRows = 3;
    SetInfoPromptPort(&info_);
    ASSERT_EQ(Open("Lib"), kDwgOk);
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO9.JNL").string(), (dir_ / "REDO9.JNL").string()));
  }
  void TearDown() override {
    UndoJournalsClose();
    SetInfoPromptPort(nullptr);
    pageNames_.reset();
    if (!pageDir_.empty()) std::filesystem::remove_all(pageDir_);
    DrawingDbTest::TearDown();
  }

  // Writes the current page file: header, grid, one field line, "*", entries.
  std::string WritePage(const std::vector<std::string>& entries, int cols = 2, int rows = 3,
                        const std::string& header = "PAGE HEADER") {
    // The page path is kept in 80 characters: under a long temporary
    // folder it is named short (ShortNames).
    pageDir_ = dir_ / "pages";
    std::filesystem::create_directories(pageDir_);
    if (!pageNames_) pageNames_ = std::make_unique<ShortNames>(pageDir_.string(), 80);
    const std::string path = (*pageNames_)("page1.pag");
    std::ofstream f(path, std::ios::binary);
    f << header << "\r\n\r\n" << cols << "\r\n" << rows << "\r\nSMAKER\r\n*\r\n";
    for (const std::string& e : entries) f << e << "\r\n";
    KernelGlobals->SymPagePath = path;
    KernelGlobals->SymPageName = "page1.pag";
    return path;
  }
  std::vector<std::string> Lines(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(f, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      out.push_back(l);
    }
    return out;
  }

  TEntRec Line(float x1, float y1, float x2, float y2, int16_t colour = 1) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    e.color = colour;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    EXPECT_TRUE(EntGet(e, e.own));
    return e;
  }
  // A definition with one line body from (0, 0) to (w, h).
  TSymRec Def(const char* name, float w, float h, int16_t colour = 1) {
    TSymRec s;
    EXPECT_TRUE(SymAppend(ShortStr<63>(name), s));
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {0, 0, 0};
    e.lin.pt2 = {w, h, 0};
    e.color = colour;
    EXPECT_TRUE(SymAddEnt(s, e, TVec3{0, 0, 0}, TVec3{w, h, 0}));
    EXPECT_TRUE(SymGet(s, s.own));
    return s;
  }
  // The point of page coordinates (x, y) as the point input gives it.
  static TVec3 At(float x, float y) { return TVec3{x + 300, y, 0}; }

  InfoPanelsDouble info_;
  std::filesystem::path pageDir_;
  std::unique_ptr<ShortNames> pageNames_;
};

// The symbol page fixture with the test body port installed, so symbol
// commands can move and measure the lines of their definitions.
class SymLineBodyTest : public SymPageTest {
 protected:
  void SetUp() override {
    SymPageTest::SetUp();
    SymSetBodyPort(&body_);
  }
  void TearDown() override {
    SymSetBodyPort(nullptr);
    SymPageTest::TearDown();
  }
  LineBody body_;
};
