#pragma once
// Fixture of the tests in which the drawing-file library and the drawing
// program's database open the same drawings: new drawings saved by the
// program, their paths for the library, and the library's error cleared.
#include <string>

#include "kernel/database/tests/dwg_fixture.h"
#include "libs/drawdir/include/drawdir.h"

class LibDbTest : public DrawingDbTest {
 protected:
  void TearDown() override {
    VXGetLastError(nullptr, 0);
    DrawingDbTest::TearDown();
  }
  std::string PathOf(const char* lowerName) { return (dir_ / lowerName).string(); }
  // A new drawing saved by the program and closed.
  void NewDrawing(const char* name) {
    ASSERT_EQ(Open(name), kDwgOk);
    ASSERT_EQ(DwgSave(), kDwgOk);
    CloseDrawingOnExit();
  }
};
