// The editor leaving its working drawing: the saved file gets its name
// back and the working copies go, a read-only drawing keeps its files, and
// a file that cannot be renamed stays where it is and is named.
#include <gtest/gtest.h>

#include <fstream>

#include "kernel/database/drawing.h"
#include "sketchsrv/drawingclose.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace sketch {
namespace {

namespace fs = std::filesystem;

class DrawingClose : public WorkingDrawing {
 protected:
  void SetUp() override {
    subfolder_ = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    WorkingDrawing::SetUp();
    ASSERT_NE(Dwg(), nullptr);
    ASSERT_NE(Dwg()->file, nullptr);
    ASSERT_EQ(DwgSave(), 0);  // the drawing's own file now holds it
  }
  fs::path File(const char* suffix) const { return dir_ / (std::string("ZiZode2d") + suffix); }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(DrawingClose, TheSavedFileGetsItsNameBackAndTheWorkingCopiesGo) {
  ASSERT_TRUE(fs::exists(File(".vxl")));
  ASSERT_TRUE(fs::exists(File(".WRK")));
  const auto saved = fs::file_size(File(".vxl"));
  Write(File(".TMP"), "t");
  const TDrawingCloseReport r = CloseDrawing();
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(fs::exists(File(".vx6")));
  EXPECT_EQ(fs::file_size(File(".vx6")), saved);
  for (const char* gone : {".vxl", ".WRK", ".TMP"}) EXPECT_FALSE(fs::exists(File(gone))) << gone;
  EXPECT_EQ(Dwg()->file, nullptr);
  EXPECT_TRUE(CloseDrawing().Ok());  // nothing open: nothing to do
}

TEST_F(DrawingClose, TheLastShutDownStepLeavesTheTemporaryFile) {
  Write(File(".TMP"), "t");
  EXPECT_TRUE(CloseDrawingAtExit().Ok());
  EXPECT_TRUE(fs::exists(File(".vx6")));
  EXPECT_TRUE(fs::exists(File(".TMP")));
  for (const char* gone : {".vxl", ".WRK"}) EXPECT_FALSE(fs::exists(File(gone))) << gone;
}

TEST_F(DrawingClose, AReadOnlyDrawingLosesOnlyItsTemporaryFile) {
  Dwg()->readOnly = 1;
  Write(File(".TMP"), "t");
  EXPECT_TRUE(CloseDrawing().Ok());
  EXPECT_FALSE(fs::exists(File(".TMP")));
  EXPECT_TRUE(fs::exists(File(".vxl")));
  EXPECT_FALSE(fs::exists(File(".vx6")));
}

TEST_F(DrawingClose, WhatCannotBeRenamedStaysAndIsNamed) {
  // A file already under the drawing's name: the saved drawing stays under
  // its locked name and neither file changes.
  Write(File(".vx6"), "other");
  const std::string saved = Read(File(".vxl"));
  // A folder under the temporary file's name is no file of the drawing.
  fs::create_directories(File(".TMP") / "x");
  const TDrawingCloseReport r = CloseDrawing();
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("ZiZode2d.vxl -> "), std::string::npos) << r.problems[0];
  // The kernel's message and the file's Czech folder, as the command line
  // shows them.
  EXPECT_EQ(plat::OemToUtf8(r.problems[0]).rfind("Soubor nelze přejmenovat", 0), 0u) << r.problems[0];
  EXPECT_NE(plat::OemToUtf8(r.problems[0]).find(subfolder_ + "/ZiZode2d.vxl"), std::string::npos);
  EXPECT_EQ(Read(File(".vxl")), saved);
  EXPECT_EQ(Read(File(".vx6")), "other");
  EXPECT_TRUE(fs::exists(File(".TMP") / "x"));
  EXPECT_FALSE(fs::exists(File(".WRK")));
  EXPECT_EQ(Dwg()->file, nullptr);
}

}  // namespace
}  // namespace sketch
