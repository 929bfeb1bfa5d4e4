#pragma once
// Shared set-up of the open-drawing tests: kernel state, page cache, path
// table (drawing folder 0 and work folder 11 in a scratch folder), a message
// file with the texts the drawing database uses, recording ports.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "testing/msgfile.h"

struct DrawingDbErrPort : IDbErrorPort {
  std::vector<std::string> box;
  void ShowInfo(PCStr) override {}
  void WriteLog(PCStr) override {}
  void ErrorBox(PCStr t) override { box.push_back(StrStd(t)); }
};

struct DrawingDbUi : IDwgUiPort {
  std::vector<std::pair<int16_t, int16_t>> implausible;
  std::vector<std::string> prompts;
  int redraws = 0;
  void ImplausibleCoordinate(int16_t kind, int16_t coord) override {
    implausible.emplace_back(kind, coord);
  }
  void ShowPrompt(PCStr t) override { prompts.push_back(StrStd(t)); }
  void ShowInfo(PCStr) override {}
  void Redraw() override { ++redraws; }
};

// A square hole record (kind 28) stored in the open drawing and hung on the
// polygon as its only hole; the polygon is written again.
inline void AddSquareHole(TEntRec& poly, float x0, float y0, float size) {
  TEntRec h;
  EntInit(h, VXEntVod);
  const TVec3 p[4] = {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
  for (int i = 0; i < 4; ++i) {
    h.ply.poly[i] = p[i];
    h.ply.isln[i] = 1;
  }
  h.ply.npnts = 4;
  h.file = CurDwgFile();
  TLglAddr head;
  ASSERT_TRUE(BlockChainAlloc(h.file, head, EntBlockCount(h), true));
  h.own = head;
  SetNil(h.next);
  SetNil(h.prev);
  ASSERT_TRUE(EntPutTo(h));
  poly.ply.firstHole = poly.ply.lastHole = head;
  ASSERT_TRUE(EntUpdate(poly));
}

class DrawingDbTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    // A folder of its own with a short name, so that the kernel's full
    // names of the files in it (short strings of 80 characters for page,
    // picture and prototype files) fit under a long temporary folder too.
    std::string made = (std::filesystem::temp_directory_path() / "db3-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr) << made;
    dir_ = made;
    std::filesystem::create_directories(dir_ / "work");
    WriteMessageFile();
    ASSERT_TRUE(PathTablesAlloc());
    SetConfigPath(0, dir_.string());
    SetConfigPath(kPathTemp, (dir_ / "work").string());
    ASSERT_GT(PageCacheCreate(64), 0);
    KernelGlobals->DbErrorPort = &dbPort_;
    ASSERT_TRUE(DwgSettingsAlloc());
    Dwg()->ui = &ui_;
  }

  void TearDown() override {
    DwgSettingsFree();
    PageCacheFree();
    PathTablesFree();
    MsgFileFree();
    KernelGlobalsFree();
    std::filesystem::remove_all(dir_);
  }

  // The texts an open drawing reads: the file extensions, the first layer's
  // name, the long-name attribute, the database prefix and the database
  // error; with the texts of `more` (which win over these).
  static std::map<int, std::string> DwgTexts(std::map<int, std::string> more = {}) {
    more.insert({{274, ".VX6"}, {2361, ".VXL"}, {1019, ".WRK"}, {102, "LAYER"}, {4945, "@LONGNAME"},
                 {2155, "DB@"}, {kMsgDbError, "DB error"}});
    return more;
  }

  void WriteMessageFile() {
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg",
                                 DwgTexts({{298, " on"}, {299, " off"}, {kMsgDbTrace, ", trace"}}), 5000));
  }

  // Creates (or opens) drawing `name` in the scratch folder.
  int16_t Open(const char* name, bool readOnly = false) {
    DwgSetName(ShortStr<255>(dir_.string()), ShortStr<255>(name));
    return DwgOpenNamed(readOnly);
  }

  // The database error sites reported since the last call.
  std::vector<int> Sites() {
    std::vector<int> s;
    for (const std::string& t : dbPort_.box) s.push_back(std::atoi(t.c_str() + 9));
    dbPort_.box.clear();
    return s;
  }

  // Chunks in use in the open drawing's work file, page headers included.
  int UsedChunks() {
    TPageFile* f = CurDwgFile();
    int n = 0;
    for (int16_t p = 0; p < f->pageCount; ++p) {
      uint8_t* page = nullptr;
      if (!PageFetch(f, p, page, false)) return -1;
      n += PageBitmapCount(*PageHeaderOf(page));
    }
    return n;
  }

  TLglAddr CurLayer() { return DwgCurLayer(); }

  // A new layer of the open drawing, named `name`.
  TLglAddr NewLayer(const char* name) {
    TLyrRec l;
    EXPECT_EQ(LyrAddNew(-1, l), kLyrAddOk);
    LyrSetName(l, name, int(std::strlen(name)));
    EXPECT_TRUE(PutLyr(l));
    return l.own;
  }
  // The entities of a layer's list, in list order.
  std::vector<TEntRec> Entities(const TLglAddr& layer) {
    std::vector<TEntRec> out;
    TLyrRec l;
    if (!GetLyr(layer, l)) return out;
    TEntRec e;
    for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) out.push_back(e);
    return out;
  }
  // A line from (x, 0) to (x, 10) on the layer, in the drawing's pen.
  TEntRec AddLine(const TLglAddr& layer, float x) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x, 0, 0};
    e.lin.pt2 = {x, 10, 0};
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, layer));
    return e;
  }

  std::filesystem::path dir_;
  DrawingDbErrPort dbPort_;
  DrawingDbUi ui_;
};
