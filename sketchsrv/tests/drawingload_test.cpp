// The host's drawing change: its macro command names a drawing, the file
// menu's close leaves the working drawing (saved or not), and the kernel's
// drawing load opens the named one from the editor's drawing name, unasked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "platform/text/codepage.h"
#include "kernel/base/paths.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/tests/editorhost.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace {

using editortest::EditorHost;

int LineCount() {
  TEntScan scan{};
  ScanInit(scan);
  scan.kind = kScanLayersOn;
  TEntRec e{};
  int n = 0;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    if (e.kind == VXEntLin) ++n;
  }
  return n;
}

std::string Utf8(PCStr name) { return plat::AnsiToUtf8(std::string(StrView(name))); }

TEST_F(EditorHost, TheMacroCommandOpensTheNamedDrawingAfterTheWorkingOne) {
  const struct {
    uint16_t kind;
    bool workingSaved;
  } cases[] = {{7, true}, {8, false}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
    const std::filesystem::path plan = dir_ / "Příliš žluťoučký kůň";
    const std::string ansi = plat::Utf8ToAnsi(plan.string() + ".VX6");
    std::string workingFile, workingLocked, workingCopy, openedName, openedFile, rootPrompt, promptAfter;
    int linesBefore = 0, linesAfter = -1;
    std::vector<std::function<void()>> steps = {
        [&] { rootPrompt = Prompt(); },
        [&] { editortest::Click(main_, 100, 500); },
        [&] { editortest::Click(main_, 400, 500); },
        [&] { main_->e2D_KeyPress(27); },
        [&] {
          linesBefore = LineCount();
          workingFile = Utf8(Dwg()->dwgFile);
          workingLocked = Utf8(Dwg()->lockedFile);
          workingCopy = Utf8(Dwg()->workFile);
          main_->e2D_MacroCommand(c.kind, ansi.c_str());
        },
        [&] {
          // The close and the load run through several waits.
          if (!Dwg() || !Dwg()->open || Utf8(Dwg()->fullName) != plan.string()) return steps_.Again();
          openedName = Utf8(Dwg()->fullName);
          openedFile = Utf8(Dwg()->dwgFile);
          linesAfter = LineCount();
          promptAfter = Prompt();
        },
        [&] { main_->e2D_Close(1); },
    };
    Run(steps);
    main_->e2D_Deinit();
    EXPECT_EQ(openedName, plan.string()) << c.kind;
    EXPECT_EQ(linesBefore, 1) << c.kind;
    EXPECT_EQ(linesAfter, 0) << c.kind;
    EXPECT_EQ(promptAfter, rootPrompt) << c.kind;
    // The working drawing is left as the sequence says, its working files gone.
    EXPECT_EQ(std::filesystem::exists(workingFile), c.workingSaved) << c.kind;
    ASSERT_FALSE(workingLocked.empty());
    EXPECT_FALSE(std::filesystem::exists(workingLocked)) << c.kind;
    EXPECT_FALSE(std::filesystem::exists(workingCopy)) << c.kind;
    // The named drawing was saved when the editor closed.
    ASSERT_FALSE(openedFile.empty());
    EXPECT_TRUE(std::filesystem::exists(openedFile)) << c.kind;
  }
}

}  // namespace

namespace {

// The file menu's close (page 2 Shift+F6, F1, yes) saves the working
// drawing and the drawing load opens it again at once, with its line and
// the default line types of a drawing that names none, asking nothing.
TEST_F(EditorHost, TheFileMenusCloseSavesTheWorkingDrawingAndOpensItAgain) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  constexpr uint32_t kF1 = 0x70, kF6 = 0x75, kF10 = 0x79, kShift = 4;
  const auto key = [this](uint32_t k, uint32_t flags) {
    return [this, k, flags] { main_->e2D_KeyDown(k, flags), main_->e2D_KeyUp(k, flags); };
  };
  std::string rootPrompt, workingFile, reopened, promptAfter;
  int lineTypesBefore = -1, lineTypesAfter = -2, linesAfter = -1;
  Run({
      [&] { rootPrompt = Prompt(); },
      [&] { editortest::Click(main_, 100, 500); },
      [&] { editortest::Click(main_, 400, 500); },
      key(kF10, kShift),
      [&] {
        // The line ended, the root's first page again.
        if (Prompt() != rootPrompt) return steps_.Again();
        workingFile = Utf8(Dwg()->dwgFile);
        lineTypesBefore = KernelGlobals->LineTypeCount;
      },
      key(kF10, kShift),
      key(kF6, kShift),
      key(kF1, 0),
      [&] { main_->e2D_KeyPress('A'); },
      [&] {
        if (!Dwg() || !Dwg()->open) return steps_.Again();
        reopened = Utf8(Dwg()->fullName);
        linesAfter = LineCount();
        lineTypesAfter = KernelGlobals->LineTypeCount;
        promptAfter = Prompt();
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(reopened, (dir_ / "ZiZode2d").string());
  EXPECT_EQ(linesAfter, 1);
  EXPECT_GT(lineTypesBefore, 0);
  EXPECT_EQ(lineTypesAfter, lineTypesBefore);
  EXPECT_EQ(promptAfter, rootPrompt);
  EXPECT_TRUE(std::filesystem::exists(workingFile));
}

// A named file that is no drawing ends the editor's run without a drawing,
// the host's command line names it, and the file stays as it was.
TEST_F(EditorHost, ANamedFileThatIsNoDrawingEndsTheRunAndIsNamed) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const std::filesystem::path file = dir_ / "Plán.VX6";
  const std::string content = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  std::ofstream(file, std::ios::binary) << content;
  const std::string ansi = plat::Utf8ToAnsi(file.string());
  const std::string expected = GetMsgString(8820) + " " + plat::CharToOem(ansi);
  bool stillRunning = false;
  Run({
      [&] { main_->e2D_MacroCommand(8, ansi.c_str()); },
      // The run ends meanwhile; the close only when it has not after a minute.
      [&] { steps_.Again(); },
      [&] {
        stillRunning = true;
        main_->e2D_Close(0);
      },
  });
  EXPECT_FALSE(stillRunning);
  EXPECT_FALSE(Dwg() && Dwg()->open);
  main_->e2D_Deinit();
  ASSERT_FALSE(sink_.lines.empty());
  EXPECT_EQ(plat::AnsiToUtf8(sink_.lines.back()), plat::AnsiToUtf8(plat::OemToChar(expected)));
  // The load's prompt names the file with its letters.
  const std::string shown = (dir_ / "Plán.vx6").string();
  EXPECT_NE(std::find_if(sink_.lines.begin(), sink_.lines.end(),
                         [&](const std::string& l) { return plat::AnsiToUtf8(l).find(shown) != std::string::npos; }),
            sink_.lines.end());
  // Back under its name (the drawing extension as the kernel writes it).
  std::vector<std::string> kept;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    std::ifstream in(e.path(), std::ios::binary);
    kept.push_back(e.path().filename().string() + ": " + std::string(std::istreambuf_iterator<char>(in), {}));
  }
  const std::vector<std::string> files{"Plán.vx6: " + content};
  EXPECT_EQ(kept, files);
}

}  // namespace

namespace sketch {
namespace {

class DrawingName : public WorkingDrawing {};

// The drawing load's name: the file name of DrawingFileName without its
// folder and extension, the folder made path entry 0.
TEST_F(DrawingName, ComesFromTheEditorsDrawingFileName) {
  const struct {
    const char* file;
    bool given;
    const char* name;
    const char* folder;
  } cases[] = {
      {"/data/plány.2024/Plán.VX6", true, "Plán", "/data/plány.2024/"},
      {"/data/ZiZode2d", true, "ZiZode2d", "/data/"},
      {"", false, "", nullptr},
  };
  for (const auto& c : cases) {
    editor_->e2D_MacroCommand(7, plat::Utf8ToAnsi(c.file).c_str());
    std::string name = "unchanged";
    EXPECT_EQ(DrawingNameFromEditor(name), c.given) << c.file;
    if (!c.given) continue;
    EXPECT_EQ(plat::AnsiToUtf8(name), c.name) << c.file;
    Str255 folder;
    GetPath(0, folder);
    EXPECT_EQ(plat::AnsiToUtf8(folder.str()), c.folder) << c.file;
  }
}

}  // namespace
}  // namespace sketch
