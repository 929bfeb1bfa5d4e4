/*
 * Gives each test its own kernel state and drawing file, and swaps the kernel's ports for doubles
 * that belong to the fixture. Code under test reaches the file through DwgDouble, which stores
 * entities for real but only records drawing and attribute calls, so a test can check both the
 * stored records and the calls made. Database errors end up as texts in SitePort, which Sites()
 * turns into numbers and empties. Set-up runs from the globals to the cache, the file and the
 * ports, and tear-down takes them away before the globals go.
 */
#pragma once
// Shared set-up of the record-unit tests: kernel state, a small page cache,
// a scratch drawing file, a recording database error port and a drawing
// port double that serves that file (its entity operations write through
// the page store; layer and attribute work is recorded).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/database/pagestore.h"
#include "kernel/geometry/dwgport.h"
#include "testing/infopanels.h"

struct SitePort : IDbErrorPort {
  std::vector<std::string> box;
  void ShowInfo(PCStr) override {}
  void WriteLog(PCStr) override {}
  void ErrorBox(PCStr t) override { box.push_back(StrStd(t)); }
};

struct DrawCall {
  TLglAddr own;
  int16_t mode;
  bool highlight;
};

struct DwgDouble : TDwgPort {
  TPageFile* file = nullptr;
  int32_t cadid = 0;
  int updates = 0;
  std::vector<DrawCall> draws;
  int begins = 0, ends = 0;
  bool failAtrCopy = false;
  std::vector<TLglAddr> atrCopied, atrDeleted;

  TPageFile* CurrentFile() override { return file; }
  bool EntUpdate(TEntRec& e) override {
    ++updates;
    return EntPutTo(e);
  }
  bool EntDelete(TEntRec& e) override { return EntFreeStorage(e); }
  bool EntFreeStorage(TEntRec& e) override {
    // Relink the neighbours, then free the chain.
    TEntRec n;
    // The neighbours are written with EntPutTo and not through EntUpdate, so the updates counter
    // shows only the updates the tested code asked for. No layer record is touched here.
    if (!IsNil(e.prev) && EntGetFrom(n, e.prev, e.file)) {
      n.next = e.next;
      EntPutTo(n);
    }
    if (!IsNil(e.next) && EntGetFrom(n, e.next, e.file)) {
      n.prev = e.prev;
      EntPutTo(n);
    }
    BlockChainFree(e.file, e.own);
    return true;
  }
  // One counter serves all layers, so the numbers run 1, 2, 3 whatever layer is passed.
  int32_t LyrNewCadid(const TLglAddr&) override { return ++cadid; }
  bool AtrCopyList(TPageFile*, const TLglAddr& srcFirst, TPageFile*, TLglAddr& first,
                   TLglAddr& last) override {
    atrCopied.push_back(srcFirst);
    // The request is already recorded at this point, and on failure first and last keep the
    // caller's values.
    if (failAtrCopy) return false;
    first = last = MakeLglAddr(1, 4064);  // a recognisable marker
    return true;
  }
  void AtrDeleteAll(TPageFile*, TLglAddr& first, TLglAddr& last) override {
    // The address is stored before SetNil wipes it through the reference.
    atrDeleted.push_back(first);
    SetNil(first), SetNil(last);
  }
  void DrawEnt(TEntRec& e, int16_t mode, bool highlight) override {
    draws.push_back({e.own, mode, highlight});
  }
  bool layersOn = true;
  bool LyrIsOnAt(const TLglAddr&) override { return layersOn; }
  void BeginDraw() override { ++begins; }
  void EndDraw() override { ++ends; }
};

class DwgTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    // The process id and test name keep tests that run in parallel out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("g1_dwg_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_GT(PageCacheCreate(16), 0);
    KernelGlobals->DbErrorPort = &sites_;
    ASSERT_TRUE(PageFileAlloc(file_));
    ASSERT_TRUE(PageFileCreate(ShortStr<255>((dir_ / "t.vx6").string()), file_));
    dwg_.file = file_;
    SetDwgPort(&dwg_);
    SetInfoPromptPort(&panels_);
  }
  void TearDown() override {
    SetDwgPort(nullptr);
    SetInfoPromptPort(nullptr);
    // The file is closed and freed while the page cache and the globals still exist, the reverse
    // of the order in SetUp.
    PageFileClose(file_, true);
    PageFileFree(file_);
    PageCacheFree();
    KernelGlobalsFree();
    std::filesystem::remove_all(dir_);
  }
  // Database error sites reported since the last call (texts end in the site).
  std::vector<int> Sites() {
    std::vector<int> s;
    for (const std::string& t : sites_.box) {
      size_t i = t.find_first_of("0123456789");
      // The number starts at the first digit of the text, so a text ending in "412" gives 412; one
      // without digits gives -1.
      s.push_back(i == std::string::npos ? -1 : std::atoi(t.c_str() + i));
    }
    sites_.box.clear();
    return s;
  }

  std::filesystem::path dir_;
  SitePort sites_;
  InfoPanelsDouble panels_;
  DwgDouble dwg_;
  TPageFile* file_ = nullptr;
};
