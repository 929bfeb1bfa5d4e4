#pragma once
// Fixtures of the record tests: a drawing open for writing, chunk counts of
// a page, and raw chunk access.
#include <string>
#include <vector>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/testutil.h"
#include "libs/vxformat/page.h"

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
  // Chunks in use in a drawing of the test folder, page headers included:
  // the drawing open as `file` is closed, which writes it out, its page
  // headers are read from the file (chunks in use at byte 24 of each) and
  // it is opened again as `file`.
  int UsedChunksOf(int32_t& file, const std::string& name) {
    if (file >= 0) VXCloseVx3(file);
    const std::vector<uint8_t> bytes = ReadBytes(Path(name));
    int n = 0;
    for (size_t at = 0; at + kPageHeaderSize <= bytes.size(); at += kPageSize) n += GetLeI16(bytes.data() + at + 24);
    file = VXOpenVx3(Path(name).c_str(), 4);
    EXPECT_GE(file, 0) << name;
    return n;
  }
  int UsedChunks() { return UsedChunksOf(f, "d.vx6"); }
  TChunk Chunk(TLglAddr a) {
    TChunk c{};
    VXBlockRead(a, &c, 32, f);
    return c;
  }
  void PutChunk(TLglAddr a, const TChunk& c) { VXBlockWrite(a, &c, 32, f); }
  int32_t f = -1;
};
