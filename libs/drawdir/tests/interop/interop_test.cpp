// Drawings written by the drawing program open in the drawing-file library,
// and what the library writes into them the program reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/database/tests/dwg_fixture.h"
#include "libs/drawdir/include/drawdir.h"

namespace {

class Interop : public DrawingDbTest {
 protected:
  // The error code and text go into one string that is streamed into assertions, so the library is
  // asked only when one fails.
  static std::string LastError() {
    char text[256] = {0};
    int32_t code = VXGetLastError(text, sizeof text);
    return std::to_string(code) + " " + text;
  }
  std::string PathOf(const char* lowerName) { return (dir_ / lowerName).string(); }

  // A saved and closed drawing with a second layer and two lines.
  void MakeDrawing(const char* name) {
    ASSERT_EQ(Open(name), kDwgOk);
    TLyrRec l{};
    ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
    // The layer name fills its eight bytes with spaces and has no terminator, hence memcpy with a
    // fixed length.
    std::memcpy(l.name, "ZDI     ", 8);
    ASSERT_TRUE(PutLyr(l));
    for (int i = 0; i < 2; ++i) {
      TEntRec e;
      EntInit(e, VXEntLin);
      // The lines end at (100, 50) and (200, 50). Both go into the new layer, whose count of 2 is
      // checked after the library has written.
      e.lin.pt2 = TVec3{100.0f * float(i + 1), 50.0f, 0.0f};
      ASSERT_TRUE(EntAdd(e, Dwg()->pen, l.own));
    }
    // These values are taken while the drawing is still open, so that tests can hold them against
    // what is read after it is closed.
    layers_ = Dwg()->layerCount;
    firstLayer_ = Dwg()->firstLayer;
    version_ = Dwg()->version;
    ASSERT_EQ(DwgSave(), kDwgOk);
    CloseDrawingOnExit();
  }

  int16_t layers_ = 0;
  TLglAddr firstLayer_{};
  int16_t version_ = 0;
};

TEST_F(Interop, TheLibraryReadsWhatTheProgramWrote) {
  MakeDrawing("Cross");
  int32_t f = VXOpenVx3(PathOf("cross.vx6").c_str(), 3);
  ASSERT_GT(f, 0) << LastError();
  VXVx3Info info{};
  ASSERT_TRUE(VXGetVx3Info(&info, f));
  EXPECT_EQ(info.layerCount, layers_);
  EXPECT_TRUE(LglAddrEqual(info.firstLayer, firstLayer_));
  EXPECT_EQ(VXGetVersion(f), version_);
  VXVoxtVar1 v1{};
  VXVoxtVar2 v2{};
  EXPECT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
  EXPECT_TRUE(VXCloseVx3(f));
}

// Both settings blocks read and written back unchanged through the library
// leave every byte of the program's drawing as it was.
TEST_F(Interop, SettingsWrittenBackUnchangedLeaveTheFileUnchanged) {
  MakeDrawing("Same");
  // The file is read anew on each call: once before the library opens it, and again after
  // VXCloseVx3, when what the library wrote is in the file.
  auto bytes = [&] {
    std::ifstream in(PathOf("same.vx6"), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::vector<char> before = bytes();
  int32_t f = VXOpenVx3(PathOf("same.vx6").c_str(), 4);
  ASSERT_GT(f, 0) << LastError();
  VXVoxtVar1 v1{};
  VXVoxtVar2 v2{};
  ASSERT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
  ASSERT_TRUE(VXPutVx3VoxtVar(&v1, &v2, f));
  ASSERT_TRUE(VXCloseVx3(f));
  EXPECT_TRUE(bytes() == before);
}

TEST_F(Interop, TheProgramReadsWhatTheLibraryWrote) {
  MakeDrawing("Back");
  int32_t f = VXOpenVx3(PathOf("back.vx6").c_str(), 4);
  ASSERT_GT(f, 0) << LastError();
  VXWindowRec w{};
  ASSERT_TRUE(VXGetVx3WindowRec(&w, f));
  w.values[0] = 12.5f;
  // The library's table1 is the program's window.zoomFactors, so element 3 must come back there as
  // 7.25.
  w.table1[3] = 7.25f;
  ASSERT_TRUE(VXPutVx3WindowRec(&w, f));
  ASSERT_TRUE(VXCloseVx3(f));

  ASSERT_EQ(Open("Back"), kDwgOk);
  // Writing the window record must leave the rest alone: the layer count, the layer's name and its
  // two entities are as before.
  EXPECT_EQ(Dwg()->layerCount, layers_);
  EXPECT_FLOAT_EQ(Dwg()->window.values[0].get(), 12.5f);
  EXPECT_FLOAT_EQ(Dwg()->window.zoomFactors[3].get(), 7.25f);
  TLyrRec l;
  ASSERT_TRUE(GetLyr(Dwg()->lastLayer, l));
  EXPECT_EQ(std::string(l.name, 8), "ZDI     ");
  EXPECT_EQ(l.cnt, 2);
  CloseDrawingOnExit();
}

}  // namespace
