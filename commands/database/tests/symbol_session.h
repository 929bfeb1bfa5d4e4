#pragma once
// Shared set-up of the scripted sessions that place symbols: the session
// drawing with a symbol body port and the undo journals open, and its
// entities read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/layers.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entscan.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/undo.h"
#include "testing/tempdir.h"

class SymbolSessionFixture : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    SymSetBodyPort(&body_);
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "work" / "UNDO1.JNL").string(),
                                 (dir_ / "work" / "REDO1.JNL").string()));
  }
  void TearDown() override {
    UndoJournalsClose();
    SymSetBodyPort(nullptr);
    short_.reset();
    SessionFixture::TearDown();
  }
  // The entities of one kind that a scan of the drawing meets, in order.
  std::vector<TEntRec> Ents(int16_t kind) {
    std::vector<TEntRec> out;
    TEntScan s;
    ScanInit(s);
    TEntRec e;
    for (TLglAddr a = ScanFirst(s); !IsNil(a) && EntGet(e, a); a = ScanNext(e, s))
      if (e.kind == kind) out.push_back(e);
    return out;
  }

  // A shown library page of 2 x 3 cells, its file page1.pag in `folder`
  // with these entries, in a page area of 100 x 600 pixels right of a
  // 300-pixel drawing area.
  // The page path and the symbol folder are kept in 80 characters: under a
  // long temporary folder the test's folder is named short (ShortNames).
  std::string Short(const std::filesystem::path& folder, const std::string& leaf) {
    if (folder != dir_) return (folder / leaf).string();
    if (!short_) short_ = std::make_unique<ShortNames>(dir_.string(), 60);
    return (*short_)(leaf);
  }
  void ShowPageWith(const std::filesystem::path& folder, const std::vector<std::string>& entries) {
    const std::string path = Short(folder, "page1.pag");
    std::ofstream f(path, std::ios::binary);
    f << ScriptedSession::Msg(18) << "\r\n\r\n2\r\n3\r\n*\r\n";
    for (const std::string& e : entries) f << e << "\r\n";
    KernelGlobals->ScreenAreas[2] = TScreenArea{0, 0, 300, 600};
    KernelGlobals->ScreenAreas[3] = TScreenArea{300, 0, 400, 600};
    KernelGlobals->SymPagePath = path;
    KernelGlobals->SymPageCols = 2;
    KernelGlobals->SymPageRows = 3;
    KernelGlobals->SymPageShown = 1;
  }

  // The symbol folder dir_/SYMBOLY, and clicks taken exactly where they are
  // given (no snap grid on the current layer).
  std::filesystem::path UseSymbolFolder() {
    std::filesystem::create_directories(dir_ / "SYMBOLY");
    const std::filesystem::path folder = Short(dir_, "SYMBOLY");
    SetConfigPath(2, folder.string());
    TLyrRec l;
    EXPECT_TRUE(GetLyr(DwgCurLayer(), l));
    l.snapgrid = 0;
    EXPECT_TRUE(PutLyr(l));
    return folder;
  }

  LineBody body_;
  ScriptedSession s;
  std::unique_ptr<ShortNames> short_;
};
