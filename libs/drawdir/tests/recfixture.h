#pragma once
// Fixtures of the record tests: a drawing open for writing, chunk counts of
// a page, and raw chunk access.
#include <string>

#include "libs/drawdir/src/internal.h"
#include "libs/drawdir/tests/testutil.h"

class RecordTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteBytes(Path("d.vx6"), MakeDrawing());
    f = VXOpenVx3(Path("d.vx6").c_str(), 4);
    ASSERT_GE(f, 0);
  }
  void TearDown() override {
    if (f >= 0) VXCloseVx3(f);
  }
  static int32_t LastError() { return VXGetLastError(nullptr, 0); }
  // Chunks in use in the file, page headers included.
  int UsedChunks() {
    drawdir::FlushPages(f);
    int n = 0;
    for (int p = 0; p < drawdir::ManagedPageCount(f); ++p) {
      uint8_t h[32];
      if (drawdir::ReadPageHeader(f, p, h)) n += GetLeI16(h + 24);
    }
    return n;
  }
  TChunk Chunk(TLglAddr a) {
    TChunk c{};
    VXBlockRead(a, &c, 32, f);
    return c;
  }
  void PutChunk(TLglAddr a, const TChunk& c) { VXBlockWrite(a, &c, 32, f); }
  int32_t f = -1;
};
