// An offscreen host: makes both objects, binds the editor to its widget,
// runs the command loop and drives it from the toolkit's event loop the way
// the element dialogs do, hearing the editor's notifications.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <vector>

#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/base/globals.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/base/messages.h"
#include "kernel/database/dwgstate.h"
#include "platform/sys/process.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/kernelsetup.h"
#include "sketchsrv/include/edit2d.h"
#include "commands/database/symplace.h"
#include "kernel/database/symbols.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "kernel/database/hatchattr.h"
#include "sketchsrv/hatchhost.h"
#include "sketchsrv/markedlines.h"
#include "sketchsrv/mirrorpartner.h"
#include "sketchsrv/symbolfiles.h"
#include "kernel/geometry/polyvert.h"
#include "sketchsrv/tests/editorhost.h"
#include "sketchsrv/tests/editorsteps.h"
#include "sketchsrv/tests/qtapp.h"

namespace {

using namespace edit2d;


using editortest::EditorHost;

TEST_F(EditorHost, BindsRunsAStartedCommandAndCloses) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  std::string rootPrompt, movePrompt;
  int16_t select = 0, copy = 0, drag = 0;
  bool closed = false;
  Run({
      [&] { rootPrompt = Prompt(); },
      [&] { zz_->bt2D_StartMove(&select, &copy, &drag); },
      [&] { movePrompt = Prompt(); },
      [&] { zz_->bt2D_CancelMove(); },
      [&] { closed = main_->e2D_Close(0) == 1; },
      [&] { main_->e2D_KeyPress('N'); },
      [&] { main_->e2D_KeyPress('A'); },
  });
  EXPECT_TRUE(closed);
  EXPECT_GT(sink_.Count(kNotifyCommandLine), 0);
  EXPECT_NE(movePrompt, rootPrompt);
  main_->e2D_Deinit();
}

// The host's move stays active when the user leaves it with Shift+F10: it
// shows its selection again, until the host cancels it.
TEST_F(EditorHost, TheHostsMoveStartsOverWhenTheUserLeavesIt) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  constexpr uint32_t kF10 = 0x79, kShift = 4;
  const auto shiftF10 = [this] { main_->e2D_KeyDown(kF10, kShift), main_->e2D_KeyUp(kF10, kShift); };
  std::string rootPrompt, movePrompt, afterExit, afterCancel;
  int16_t select = 0, copy = 0, drag = 0;
  Run({
      [&] { rootPrompt = Prompt(); },
      [&] { zz_->bt2D_StartMove(&select, &copy, &drag); },
      [&] { movePrompt = Prompt(); },
      [&] { shiftF10(); },
      [&] { afterExit = Prompt(); },
      [&] { zz_->bt2D_CancelMove(); },
      [&] { afterCancel = Prompt(); },
      [&] { main_->e2D_Close(0); },
      [&] { main_->e2D_KeyPress('N'); },
  });
  EXPECT_NE(movePrompt, rootPrompt);
  EXPECT_EQ(afterExit, movePrompt);
  EXPECT_EQ(afterCancel, rootPrompt);
  main_->e2D_Deinit();
}

TEST_F(EditorHost, LinesDrawnWithTheMouseAreSavedOnClose) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  std::vector<std::string> prompts;
  std::string rootPrompt, undoText;
  int16_t undo = 0, redo = 0;
  Run({
      [&] { rootPrompt = Prompt(); click(100, 500); },
      [&] { click(400, 500); },
      [&] { prompts.push_back(Prompt()); main_->e2D_KeyPress(27); },
      [&] { main_->e2D_GetUndoRedo(&undo, &redo), main_->e2D_GetUndoStr(undoText); },
      [&] { EXPECT_EQ(main_->e2D_Close(1), 1); },

  });
  main_->e2D_Deinit();
  // The working drawing was saved (its extension as the drawing store writes it).
  const auto saved = dir_ / "ZiZode2d.vx6";
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_GT(std::filesystem::file_size(saved), 0u);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0], rootPrompt);  // the line waits for its next point
  EXPECT_EQ(undo, 1);
  EXPECT_EQ(redo, 0);
  EXPECT_FALSE(undoText.empty());
  EXPECT_GT(sink_.Count(kNotifyUndoState), 0);
  EXPECT_EQ(main_->e2D_Close(1), 0);  // no longer running
}

// A file under the drawing's name that appeared while the editor ran: the
// close leaves the saved drawing under its locked name, touches neither
// file, and says so on the host's command line.
TEST_F(EditorHost, AFileInTheDrawingsWayKeepsTheSavedDrawingAndIsReported) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  Run({[&] { EXPECT_EQ(main_->e2D_Close(1), 1); }});
  main_->e2D_Deinit();
  const auto drawing = dir_ / "ZiZode2d.vx6", locked = dir_ / "ZiZode2d.vxl";
  ASSERT_TRUE(std::filesystem::exists(drawing));
  // The next run takes the drawing under its locked name.
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  ASSERT_TRUE(std::filesystem::exists(locked));
  Run({
      [&] { std::ofstream(drawing) << "someone else's"; },
      [&] { editortest::Click(main_, 100, 500); },
      [&] { editortest::Click(main_, 400, 500); },
      [&] { main_->e2D_KeyPress(27); },
      [&] { EXPECT_EQ(main_->e2D_Close(1), 1); },
  });
  main_->e2D_Deinit();
  ASSERT_TRUE(std::filesystem::exists(locked));
  EXPECT_GT(std::filesystem::file_size(locked), 4096u);  // the line was saved into it
  std::ifstream in(drawing);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
  const bool told = std::any_of(sink_.lines.begin(), sink_.lines.end(), [](const std::string& l) {
    return plat::AnsiToUtf8(l).rfind("Soubor nelze přejmenovat", 0) == 0 && l.find("ZiZode2d.vxl") != std::string::npos;
  });
  EXPECT_TRUE(told);
}

TEST_F(EditorHost, TheArmedMirrorStepReportsTheFirstAddedEntityOnce) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  Run({
      [&] { main_->e2D_SetDoMirr(1), main_->e2D_SetMirrNextStep(1); },
      [&] { click(100, 500); },
      [&] { click(400, 500); },
      [&] { click(400, 200); },
      [&] { main_->e2D_KeyPress(27); },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(sink_.Count(kNotifyNewEntity), 1);
}

TEST_F(EditorHost, SaveAsReplacesAnExistingFileOnlyWhenTheHostAgrees) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const std::string target = (dir_ / "detail.VX6").string();
  const std::string name = (dir_ / "detail.dwg").string();
  { std::ofstream(target) << "kept"; }
  Run({
      [&] { main_->e2D_FileSaveAs("", name.c_str()); },
      [&] { sink_.replace = true; main_->e2D_FileSaveAs("", name.c_str()); },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  ASSERT_EQ(sink_.asked.size(), 2u);
  EXPECT_EQ(sink_.asked[0], target);
  EXPECT_GT(std::filesystem::file_size(target), 4u);  // replaced by the drawing at the second ask
}

TEST_F(EditorHost, SaveAsTakesCzechFileNames) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const std::string target = (dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.VX6").string();
  { std::ofstream(target) << "kept"; }
  sink_.replace = true;
  // The interface's texts are ANSI: the host hands the name over so.
  const std::string ansi = plat::Utf8ToAnsi(target);
  Run({
      [&] { main_->e2D_FileSaveAs("", ansi.c_str()); },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  ASSERT_EQ(sink_.asked.size(), 1u);
  EXPECT_EQ(sink_.asked[0], ansi);
  EXPECT_GT(std::filesystem::file_size(target), 4u);
}

TEST_F(EditorHost, SaveAsKeepsAFileTheHostDoesNotReplace) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const std::string target = (dir_ / "kept.VX6").string();
  { std::ofstream(target) << "kept"; }
  Run({
      [&] { main_->e2D_FileSaveAs("", (dir_ / "kept").c_str()); },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(sink_.asked.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(target), 4u);
}

TEST_F(EditorHost, HatchNamesComeByNumberInsideTheirRange) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  std::string name = "x";
  EXPECT_EQ(main_->e2D_strAddHatchName(name, 0), 0);
  EXPECT_EQ(name, "ANSI31");  // the first pattern of the program's file
  for (int16_t n : {int16_t(-1), int16_t(-32768), int16_t(200), int16_t(32767)}) {
    name = "kept";
    EXPECT_EQ(main_->e2D_strAddHatchName(name, n), 1) << n;
    EXPECT_EQ(name, "kept") << n;
  }
  main_->e2D_Deinit();
}

// Every entity of the layers that are on, in walk order.
void EachEntity(const std::function<void(const TEntRec&)>& f) {
  TEntScan scan{};
  ScanInit(scan);
  scan.kind = kScanLayersOn;
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    f(e);
  }
}

// The lines of the drawing: (colour, marked as wall line).
std::vector<std::pair<int16_t, bool>> Lines() {
  std::vector<std::pair<int16_t, bool>> out;
  EachEntity([&](const TEntRec& e) {
    int16_t v = 0;
    if (e.kind == VXEntLin) out.push_back({e.color, sketch::EntIntAttrGet(e, sketch::kWallLineAttr, v)});
  });
  return out;
}

TEST_F(EditorHost, WallLinesAreDrawnMarkedInTheirColourUntilCancelled) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  std::vector<std::pair<int16_t, bool>> lines, after;
  int16_t penBefore = 0, penDuring = 0, penAfter = 0;
  Run({
      [&] { click(50, 550); },
      [&] { click(150, 550); },
      [&] { main_->e2D_KeyPress(27); },
      [&] { penBefore = Dwg()->pen.color; zz_->bt2D_StartWandlinie(); },
      [&] { penDuring = Dwg()->pen.color; click(100, 500); },
      [&] { click(400, 500); },
      [&] { main_->e2D_KeyPress(27); },
      [&] { lines = Lines(); zz_->bt2D_CancelWandlinie(); },
      [&] { penAfter = Dwg()->pen.color; click(100, 300); },
      [&] { click(400, 300); },
      [&] { after = Lines(); main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(penDuring, 15);
  EXPECT_EQ(penAfter, penBefore);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].second);  // drawn before the command
  EXPECT_EQ(lines[1], std::make_pair(int16_t(15), true));
  ASSERT_EQ(after.size(), 3u);
  EXPECT_FALSE(after[2].second);  // drawn after the cancel
}

TEST_F(EditorHost, DeletingASymbolEmptiesTheCurrentLayer) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  size_t before = 0, after = 99;
  Run({
      [&] {
        main_->e2D_createLyr("lyr_g0", 0, 1);
        main_->e2D_switchLyr("lyr_g0", 0, 1);
        click(100, 500);
      },
      [&] { click(400, 500); },
      [&] { main_->e2D_KeyPress(27); },
      [&] {
        before = Lines().size();
        zz_->bt2D_DeleteSymbol("g_0");
        after = Lines().size();
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(before, 1u);
  EXPECT_EQ(after, 0u);
}

// A save under a new name closes the working drawing (its locked name and
// working copy gone, its own file as it was) and the editor goes on with
// the saved drawing, whose next save keeps the name the host gave it.
TEST_F(EditorHost, SaveAsClosesTheDrawingAndGoesOnWithTheSavedOne) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const std::filesystem::path saved = dir_ / "Příliš žluťoučký kůň.VX6";
  const std::string ansi = plat::Utf8ToAnsi((dir_ / "Příliš žluťoučký kůň").string());
  std::string workingLocked, workingCopy, reopenedName;
  size_t linesAfterSave = 0, linesAtEnd = 0;
  bool savedLockedWhileOpen = false;
  const auto line = [this](int y) {
    return std::vector<std::function<void()>>{[this, y] { editortest::Click(main_, 100, y); },
                                              [this, y] { editortest::Click(main_, 400, y); },
                                              [this] { main_->e2D_KeyPress(27); }};
  };
  std::vector<std::function<void()>> steps = line(500);
  steps.push_back([&] {
    workingLocked = plat::AnsiToUtf8(Dwg()->lockedFile.str());
    workingCopy = plat::AnsiToUtf8(Dwg()->workFile.str());
    main_->e2D_FileSaveAs("", ansi.c_str());
  });
  steps.push_back([&] {
    reopenedName = plat::AnsiToUtf8(Dwg()->fullName.str());
    linesAfterSave = Lines().size();
    savedLockedWhileOpen = !std::filesystem::exists(saved);
  });
  for (auto& s : line(300)) steps.push_back(s);
  steps.push_back([&] { linesAtEnd = Lines().size(); });
  steps.push_back([&] { EXPECT_EQ(main_->e2D_Close(1), 1); });
  Run(steps);
  main_->e2D_Deinit();
  EXPECT_EQ(reopenedName, (dir_ / "Příliš žluťoučký kůň").string());
  EXPECT_EQ(linesAfterSave, 1u);
  EXPECT_EQ(linesAtEnd, 2u);
  EXPECT_TRUE(savedLockedWhileOpen);
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Příliš žluťoučký kůň.vxl"));
  ASSERT_FALSE(workingLocked.empty());
  EXPECT_FALSE(std::filesystem::exists(workingLocked));
  EXPECT_FALSE(std::filesystem::exists(workingCopy));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ZiZode2d.vx6"));  // never saved itself
  EXPECT_EQ(sink_.lines.end(), std::find_if(sink_.lines.begin(), sink_.lines.end(), [](const std::string& l) {
              return l.find("Soubor nelze") != std::string::npos;
            }));
}

// The files under a folder with their sizes, in name order.
std::vector<std::string> Listing(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string size = e.is_regular_file() ? std::to_string(e.file_size()) : "folder";
    out.push_back(std::filesystem::relative(e.path(), dir).string() + ": " + size);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// How often the host's command line showed the kernel's (OEM) text.
int Shown(const std::vector<std::string>& lines, const std::string& oemText) {
  const std::string want = plat::AnsiToUtf8(plat::OemToChar(oemText));
  return int(std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return plat::AnsiToUtf8(l) == want; }));
}

// A save under a name whose folder cannot take the drawing is named on the
// host's command line; the editor goes on with its working drawing as it
// was, the next drawing load still opens that one, and nothing is left
// under the new name.
TEST_F(EditorHost, ASaveAsThatCannotBeWrittenKeepsTheWorkingDrawing) {
  const std::filesystem::path aFile = dir_ / "plány", readOnly = dir_ / "jen ke čtení";
  const struct {
    const char* what;
    std::filesystem::path name;
    std::function<void()> prepare;
  } cases[] = {
      {"a folder that does not exist", dir_ / "chybí" / "Příliš žluťoučký kůň", [] {}},
      {"a file in the folder's place", aFile / "Příliš žluťoučký kůň", [&] { std::ofstream(aFile) << "plány"; }},
      {"a read-only folder", readOnly / "Příliš žluťoučký kůň",
       [&] {
         std::filesystem::create_directory(readOnly);
         std::filesystem::permissions(readOnly, std::filesystem::perms(0555));
       }},
  };
  for (const auto& c : cases) {
    // The superuser writes also into a read-only folder.
    if (c.name.parent_path() == readOnly && ::geteuid() == 0) continue;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    sink_.lines.clear();
    c.prepare();
    ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1) << c.what;
    const std::string ansi = plat::Utf8ToAnsi(c.name.string());
    std::string working, workingCopy, nameAfter, loadBefore, loadAfter, report;
    std::vector<std::string> before, after;
    size_t linesBefore = 0, linesAfter = 0, linesAtEnd = 0;
    bool openAfter = false, copyKept = false;
    Run({
        [&] { editortest::Click(main_, 100, 500); },
        [&] { editortest::Click(main_, 400, 500); },
        [&] { main_->e2D_KeyPress(27); },
        [&] {
          working = plat::AnsiToUtf8(Dwg()->fullName.str());
          workingCopy = plat::AnsiToUtf8(Dwg()->workFile.str());
          loadBefore = sketch::CurrentEdit2D()->DrawingFileName();
          linesBefore = Lines().size();
          report = GetMsgString(8819) + " " + plat::CharToOem(sketch::EditorKernelSaveAsTarget(ansi));
          before = Listing(dir_);
          main_->e2D_FileSaveAs("", ansi.c_str());
          after = Listing(dir_);
        },
        [&] {
          openAfter = Dwg() && Dwg()->open;
          nameAfter = plat::AnsiToUtf8(Dwg()->fullName.str());
          linesAfter = Lines().size();
          copyKept = std::filesystem::exists(workingCopy);
          loadAfter = sketch::CurrentEdit2D()->DrawingFileName();
          editortest::Click(main_, 100, 300);
        },
        [&] { editortest::Click(main_, 400, 300); },
        [&] { main_->e2D_KeyPress(27); },
        [&] {
          linesAtEnd = Lines().size();
          EXPECT_EQ(main_->e2D_Close(1), 1) << c.what;
        },
    });
    main_->e2D_Deinit();
    if (std::filesystem::exists(readOnly)) std::filesystem::permissions(readOnly, std::filesystem::perms(0755));
    EXPECT_EQ(Shown(sink_.lines, report), 1) << c.what;
    EXPECT_TRUE(openAfter) << c.what;
    EXPECT_EQ(nameAfter, working) << c.what;
    EXPECT_EQ(nameAfter, (dir_ / "ZiZode2d").string()) << c.what;
    EXPECT_EQ(linesBefore, 1u) << c.what;
    EXPECT_EQ(linesAfter, 1u) << c.what;
    EXPECT_GT(linesAtEnd, linesAfter) << c.what;  // drawn on in it
    EXPECT_TRUE(copyKept) << c.what;
    EXPECT_EQ(loadAfter, loadBefore) << c.what;
    EXPECT_EQ(after, before) << c.what;
    // The working drawing, with both lines, saved when the editor closed.
    ASSERT_TRUE(std::filesystem::exists(dir_ / "ZiZode2d.vx6")) << c.what;
    EXPECT_GT(std::filesystem::file_size(dir_ / "ZiZode2d.vx6"), 4096u) << c.what;
  }
}

// The saved drawing, claimed by another station before the editor takes it
// up, is named on the host's command line: the editor goes on drawing in
// the drawing it had (its working drawing, or one the host named) with what
// that held, its next drawing load is that one, the other station's claim
// stays, and the saved file is whole: it opens with the line once the
// station has let it go.
TEST_F(EditorHost, ASavedDrawingThatCannotBeOpenedLeavesTheEditorInItsDrawing) {
  const struct {
    const char* what;
    const char* named;  // the drawing the host opened first ("": the working one)
  } cases[] = {{"the working drawing", ""}, {"a drawing the host named", "Plán"}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    sink_.lines.clear();
    ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1) << c.what;
    const std::filesystem::path own = *c.named ? dir_ / c.named : dir_ / "ZiZode2d";
    const std::filesystem::path stem = dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy";
    const std::filesystem::path saved = stem.string() + ".VX6";
    const std::string ansi = plat::Utf8ToAnsi(stem.string());
    const std::string claim = "PC7\tjana\t4242\t" + plat::HostName() + "-other\tboot/1\r\n";
    std::filesystem::path marker;
    std::string nameAfter, loadBefore, loadAfter, report, claimAfter, ownFile, savedName, savedFile, savedBeforeLoad;
    size_t linesBefore = 0, linesAfter = 0, linesAtEnd = 0, savedLines = 0;
    std::vector<std::function<void()>> steps;
    if (*c.named) {
      steps.push_back([&] { main_->e2D_MacroCommand(8, plat::Utf8ToAnsi(own.string() + ".VX6").c_str()); });
      steps.push_back([&] {
        if (!Dwg() || !Dwg()->open || plat::AnsiToUtf8(Dwg()->fullName.str()) != own.string()) return steps_.Again();
      });
    }
    for (auto& s : std::vector<std::function<void()>>{
             [&] { editortest::Click(main_, 100, 500); },
             [&] { editortest::Click(main_, 400, 500); },
             [&] { main_->e2D_KeyPress(27); },
             [&] {
               loadBefore = sketch::CurrentEdit2D()->DrawingFileName();
               linesBefore = Lines().size();
               report = GetMsgString(8818) + " " + plat::CharToOem(ansi + ".VX6");
               marker = plat::AnsiToUtf8(DwgStateNames(ansi).marker);
               main_->e2D_FileSaveAs("", ansi.c_str());
               // Taken between the save and the editor's open.
               std::ofstream(marker, std::ios::binary) << claim;
             },
             [&] {
               if (!Dwg() || !Dwg()->open) return steps_.Again();
               nameAfter = plat::AnsiToUtf8(Dwg()->fullName.str());
               ownFile = plat::AnsiToUtf8(Dwg()->dwgFile.str());
               linesAfter = Lines().size();
               loadAfter = sketch::CurrentEdit2D()->DrawingFileName();
               editortest::Click(main_, 100, 300);
             },
             [&] { editortest::Click(main_, 400, 300); },
             [&] { main_->e2D_KeyPress(27); },
             [&] {
               linesAtEnd = Lines().size();
               std::ifstream in(marker, std::ios::binary);
               claimAfter.assign(std::istreambuf_iterator<char>(in), {});
               in.close();
               std::filesystem::remove(marker);
               if (std::filesystem::exists(saved)) savedBeforeLoad = saved.string();
               // The drawing gone on in saved, the saved one opened.
               main_->e2D_MacroCommand(7, plat::Utf8ToAnsi(saved.string()).c_str());
             },
             [&] {
               if (!Dwg() || !Dwg()->open || plat::AnsiToUtf8(Dwg()->fullName.str()) != stem.string())
                 return steps_.Again();
               savedName = plat::AnsiToUtf8(Dwg()->fullName.str());
               savedFile = plat::AnsiToUtf8(Dwg()->dwgFile.str());
               savedLines = Lines().size();
             },
             [&] { main_->e2D_Close(0); },
         })
      steps.push_back(s);
    Run(steps);
    main_->e2D_Deinit();
    EXPECT_EQ(Shown(sink_.lines, report), 1) << c.what;
    EXPECT_EQ(nameAfter, own.string()) << c.what;
    EXPECT_EQ(linesBefore, 1u) << c.what;
    EXPECT_EQ(linesAfter, 1u) << c.what;
    EXPECT_GT(linesAtEnd, linesAfter) << c.what;  // drawn on in it
    EXPECT_EQ(loadAfter, loadBefore) << c.what;
    EXPECT_EQ(claimAfter, claim) << c.what;
    EXPECT_EQ(savedBeforeLoad, saved.string()) << c.what;  // under the name it was written under
    EXPECT_EQ(savedName, stem.string()) << c.what;
    EXPECT_EQ(savedLines, 1u) << c.what;
    ASSERT_FALSE(savedFile.empty()) << c.what;
    EXPECT_TRUE(std::filesystem::exists(savedFile)) << c.what;  // back under its name after the close
    ASSERT_FALSE(ownFile.empty()) << c.what;
    EXPECT_TRUE(std::filesystem::exists(ownFile)) << c.what;  // saved by the drawing load
  }
}

}  // namespace

namespace {

struct LayerEnt {
  int16_t kind, colour, tag;  // tag -1: no mirror tag
  TVec3 p1, p2;
};

// The lines and auxiliary lines of the named layer, in their order.
std::vector<LayerEnt> LayerLines(const char* name) {
  std::vector<LayerEnt> out;
  TLglAddr layer{};
  if (!LyrFind(ShortStr<63>(name), layer)) return out;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    if (e.kind != VXEntLin && e.kind != VXEntAuxLine) continue;
    int16_t tag = -1;
    if (!sketch::MirrorTagGet(e, tag)) tag = -1;
    out.push_back({e.kind, e.color, tag, e.lin.pt1, e.lin.pt2});
  }
  return out;
}

}  // namespace

TEST_F(EditorHost, AuxLinesOutlineTheElementInPlanAndSection) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  std::vector<LayerEnt> plan, section;
  int16_t penBefore = -1, penAfter = -2, hilite = 0;
  Run({
      [&] {
        zz_->bt2D_SetBoundingbox(100, 250, 24);
        main_->e2D_createLyr("help_g", 0, 1);
        main_->e2D_switchLyr("help_g", 0, 1);
        penBefore = Dwg()->pen.color;
        zz_->bt2D_Add_auxlines(0);
        main_->e2D_createLyr("help_sn", 0, 1);
        main_->e2D_switchLyr("help_sn", 0, 1);
        zz_->bt2D_Add_auxlines(1);
        penAfter = Dwg()->pen.color;
        hilite = KernelSettings->HiliteColor > 0 ? KernelSettings->HiliteColor : int16_t(8);
        plan = LayerLines("help_g");
        section = LayerLines("help_sn");
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(penAfter, penBefore);
  ASSERT_EQ(plan.size(), 4u);
  ASSERT_EQ(section.size(), 4u);
  float planW = 0, planD = 0, secW = 0, secH = 0;
  for (const LayerEnt& l : plan) {
    EXPECT_EQ(l.kind, VXEntAuxLine);
    EXPECT_EQ(l.colour, hilite);
    planW = std::max({planW, l.p1.x, l.p2.x});
    planD = std::min({planD, l.p1.y, l.p2.y});
  }
  for (const LayerEnt& l : section) {
    secW = std::max({secW, l.p1.x, l.p2.x});
    secH = std::max({secH, l.p1.y, l.p2.y});
  }
  EXPECT_NEAR(planW, 1259.84, 0.01);
  EXPECT_NEAR(planD, -302.36, 0.01);
  EXPECT_NEAR(secW, 302.36, 0.01);
  EXPECT_NEAR(secH, 3149.61, 0.01);
}

TEST_F(EditorHost, TheMirrorCopiesTheElementLinkedAndThenItsNewLine) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  std::vector<LayerEnt> source, mirrored, afterNew, again;
  constexpr float kAxisX = 250 / 0.79375f;
  Run({
      [&] {
        main_->e2D_createLyr("lyr_g0", 0, 1);
        main_->e2D_switchLyr("lyr_g0", 0, 1);
        click(100, 500);
      },
      [&] { click(300, 450); },
      [&] { main_->e2D_KeyPress(27); },
      [&] {
        zz_->bt2D_MirrBox();
        zz_->bt2D_SetMirror();  // the axis joins lyr_g0
        main_->e2D_SetDoMirr(1);
        main_->e2D_createLyr("lyr_M0", 0, 0);
        main_->e2D_switchLyr("lyr_M0", 0, 0);
        zz_->bt2D_Mirr(1);
        main_->e2D_switchLyr("lyr_g0", 0, 0);
        source = LayerLines("lyr_g0");
        mirrored = LayerLines("lyr_M0");
        main_->e2D_SetMirrNextStep(1);
        click(100, 300);
      },
      [&] { click(300, 300); },
      [&] { main_->e2D_KeyPress(27); },
      [&] {
        // The host's answer to the new entity: its mirrored copy alone.
        main_->e2D_switchLyr("lyr_M0", 0, 0);
        zz_->bt2D_Mirr(2);
        main_->e2D_switchLyr("lyr_g0", 0, 0);
        afterNew = LayerLines("lyr_M0");
        // Again: the old partner gives way to the new copy.
        main_->e2D_switchLyr("lyr_M0", 0, 0);
        zz_->bt2D_Mirr(2);
        main_->e2D_switchLyr("lyr_g0", 0, 0);
        again = LayerLines("lyr_M0");
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  ASSERT_EQ(source.size(), 2u);  // the line and the axis
  EXPECT_EQ(source[1].kind, VXEntAuxLine);
  EXPECT_FLOAT_EQ(source[1].p1.x, kAxisX);
  EXPECT_FLOAT_EQ(source[1].p2.x, kAxisX);
  ASSERT_GE(mirrored.size(), 1u);  // the line (the axis only when it lies inside the box)
  EXPECT_EQ(mirrored[0].kind, VXEntLin);
  EXPECT_NEAR(mirrored[0].p1.x, 2 * kAxisX - source[0].p1.x, 0.01);
  EXPECT_NEAR(mirrored[0].p2.x, 2 * kAxisX - source[0].p2.x, 0.01);
  EXPECT_NEAR(mirrored[0].p1.y, source[0].p1.y, 0.01);
  EXPECT_GE(mirrored[0].tag, 0);
  EXPECT_EQ(mirrored[0].tag, source[0].tag);
  EXPECT_EQ(sink_.Count(kNotifyNewEntity), 1);
  ASSERT_EQ(afterNew.size(), mirrored.size() + 1);
  const LayerEnt& fresh = afterNew.back();
  EXPECT_EQ(fresh.kind, VXEntLin);
  EXPECT_NE(fresh.tag, mirrored[0].tag);
  EXPECT_GE(fresh.tag, 0);
  ASSERT_EQ(again.size(), afterNew.size());
  EXPECT_EQ(again.back().tag, fresh.tag);
}

// A line across the axis has its mirrored copy inside the box, on the
// mirror layer the scan reaches after the copies were made: it is copied
// once, not mirrored back onto itself.
TEST_F(EditorHost, ACopyInsideTheMirrorBoxIsNotMirroredAgain) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  std::vector<LayerEnt> mirrored;
  Run({
      [&] {
        main_->e2D_createLyr("lyr_g0", 0, 1);
        main_->e2D_switchLyr("lyr_g0", 0, 1);
        click(60, 400);
      },
      [&] { click(260, 400); },
      [&] { main_->e2D_KeyPress(27); },
      [&] {
        zz_->bt2D_MirrBox();
        zz_->bt2D_SetMirror();
        main_->e2D_createLyr("lyr_M0", 0, 0);
        main_->e2D_switchLyr("lyr_M0", 0, 0);
        zz_->bt2D_Mirr(1);
        mirrored = LayerLines("lyr_M0");
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  ASSERT_EQ(mirrored.size(), 1u);
  EXPECT_EQ(mirrored[0].kind, VXEntLin);
}

TEST_F(EditorHost, SavedSymbolsLeaveOutDividersAndWriteNoUndoStep) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  std::string undoBefore, undoAfter;
  int32_t saved = -1, reread = -1;
  bool replacedUsed = true, replacedFree = false;
  Run({
      [&] {
        main_->e2D_createLyr("lyr_g0", 0, 1);
        main_->e2D_switchLyr("lyr_g0", 0, 1);
        click(100, 500);
      },
      [&] { click(300, 500); },
      [&] { click(300, 300); },
      [&] { main_->e2D_KeyPress(27); },
      [&] {
        // The second line is a divider.
        TLglAddr layer{};
        ASSERT_TRUE(LyrFind(ShortStr<63>("lyr_g0"), layer));
        TEntScan scan{};
        ScanInit(scan);
        ScanSetLayer(scan, layer);
        TEntRec e{}, last{};
        for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan))
          if (EntGet(e, at) && e.kind == VXEntLin) last = e;
        ASSERT_TRUE(sketch::EntIntAttrSet(last, "$Teiler", 1));
        main_->e2D_GetUndoStr(undoBefore);
        zz_->bt2D_SaveSymbol(0, "g_0");
        main_->e2D_GetUndoStr(undoAfter);
        TSymRec def{};
        const std::string file = (dir_ / "g_0.SM6").string();
        if (SymReadFile(ShortStr<255>(file), ShortStr<63>("check"), def)) reread = def.entCount;
        saved = int32_t(std::filesystem::exists(file));
        // A definition used by an instance is not rebuilt; a free one is.
        ScanInit(scan);
        ScanSetLayer(scan, layer);
        TSymRec out{};
        replacedFree = sketch::SymbolFromScan(out, scan, TVec3{0, 0, 0}, "check");
        const TVec3 o{0, 0, 0};
        ASSERT_TRUE(SymPlace(def, false, o, 0, o));
        ScanInit(scan);
        ScanSetLayer(scan, layer);
        replacedUsed = sketch::SymbolFromScan(out, scan, TVec3{0, 0, 0}, "check");
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(reread, 1);  // the divider stayed out
  EXPECT_EQ(undoAfter, undoBefore);
  EXPECT_TRUE(replacedFree);
  EXPECT_FALSE(replacedUsed);
}

// Loading the settings sets the switches the editor starts with, on the
// editor's own new drawing: picks look at the current layer only, snaps at
// every layer that is on, the current layer's second grid is off. The values
// no field can be shown to hold stay as the drawing had them.
TEST_F(EditorHost, LoadingTheSettingsSetsTheStartingSwitches) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  struct Before {
    uint8_t pick, snap;
    int16_t secondGrid;
    uint8_t arcCcw;
  } const cases[] = {{1, 0, 1, 1}, {0, 1, 0, 0}, {1, 1, 1, 0}};
  struct After {
    uint8_t pick = 9, snap = 9, arcCcw = 9;
    int16_t secondGrid = 9;
  };
  std::vector<After> got;
  Run({
      [&] {
        for (const Before& c : cases) {
          KernelGlobals->PickAllLayers = c.pick;
          Dwg()->SnapAllLayers = c.snap;
          Dwg()->ArcCcw = c.arcCcw;
          TLyrRec l{};
          ASSERT_TRUE(GetCurrentLyr(l));
          l.lyrFlagC = c.secondGrid;
          ASSERT_TRUE(PutLyr(l));
          int32_t button = 0;
          int16_t view = 0, detail = 0, aux = 0;
          zz_->bt2D_LoadIniFile(&button, &view, &detail, &aux, 3, 10, 0, 1, 0);
          After a;
          a.pick = KernelGlobals->PickAllLayers;
          a.snap = Dwg()->SnapAllLayers;
          a.arcCcw = Dwg()->ArcCcw;
          ASSERT_TRUE(GetCurrentLyr(l));
          a.secondGrid = l.lyrFlagC;
          got.push_back(a);
        }
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].pick, 0);
    EXPECT_EQ(got[i].snap, 1);
    EXPECT_EQ(got[i].secondGrid, 0);
    EXPECT_EQ(got[i].arcCcw, cases[i].arcCcw);  // left as the drawing had it
  }
}

// The host's unit system governs typed lengths and its input style the
// coordinate input; a new prompt after typed input reports the input ended.
TEST_F(EditorHost, TheHostsUnitsAndInputStyleGovernTypedInput) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  struct Case {
    int16_t scaleType;
    const char* text;
    double mm;
  };
  const Case cases[] = {{3, "1.2", 1200}, {6, "120", 1200}, {7, "1200", 1200}, {5, "12", 304.8}};
  std::vector<double> got;
  int16_t coordMode = -1, count = 0, lineType = 0, colour = 0, clockwise = 0;
  double factor = 0;
  size_t statesBefore = 0;
  std::vector<int16_t> states;
  const auto load = [&](int16_t scaleType, int16_t inputStyle) {
    int32_t button = 0;
    int16_t view = 0, detail = 0, aux = 0;
    zz_->bt2D_LoadIniFile(&button, &view, &detail, &aux, scaleType, 10, 0, 1, inputStyle);
  };
  Run({
      [&] {
        for (const Case& c : cases) {
          load(c.scaleType, 3);
          double units = 0;
          main_->e2D_todis(c.text, &units);
          got.push_back(units * 0.79375);
        }
        coordMode = Dwg() ? Dwg()->coordMode : -1;
        // Out of range: the mode in force stays.
        load(3, 7);
      },
      [&] { zz_->bt2D_StartElement(0, &count, &lineType, &colour, &clockwise, &factor); },
      [&] { main_->e2D_KeyPress(' '); },
      [&] {
        statesBefore = sink_.inputStates.size();
        main_->e2D_KeyPress('1');
        main_->e2D_KeyPress(13);
      },
      [&] {
        main_->e2D_KeyPress('2');
        main_->e2D_KeyPress(13);
      },
      [&] {
        states.assign(sink_.inputStates.begin() + long(statesBefore), sink_.inputStates.end());
        main_->e2D_KeyPress(27);
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], cases[i].mm, 0.01) << cases[i].text;
  EXPECT_EQ(coordMode, 3);
  // x and y typed: each shown in progress, each ended by the prompt after
  // it (y's field, then the line's next point).
  int ends = 0;
  for (size_t i = 1; i < states.size(); ++i) ends += states[i - 1] == 1 && states[i] == 0;
  EXPECT_EQ(ends, 2);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), 1);
  EXPECT_EQ(states.back(), 0);
}

TEST_F(EditorHost, TheHostsUndoAndRedoKeysTakeTheLineBackAndAgain) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  size_t drawn = 0, undone = 9, redone = 9;
  Run({
      [&] { click(100, 500); },
      [&] { click(400, 500); },
      [&] { main_->e2D_KeyPress(27); },
      [&] {
        drawn = Lines().size();
        main_->e2D_KeyDown(190, 0);
        main_->e2D_KeyPress('.');
      },
      [&] {
        undone = Lines().size();
        main_->e2D_KeyPress(':');
      },
      [&] { redone = Lines().size(); },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(drawn, 1u);
  EXPECT_EQ(undone, 0u);
  EXPECT_EQ(redone, 1u);
}

namespace {

// Escape as the element dialog sends it (the character, then the key down
// and up) ends the line being drawn: the tool asks for a new first point.
// The host runs in a folder of its own, not the component's.
TEST_F(EditorHost, EscapeFromTheDialogEndsTheLineBeingDrawn) {
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  const int16_t init = main_->e2D_Init(widget_.get(), "");
  std::filesystem::current_path(cwd);
  ASSERT_EQ(init, 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  std::string rootPrompt, drawing, afterEsc;
  int16_t count = 0, lineType = 0, colour = 0, clockwise = 0;
  double factor = 0;
  Run({
      // The tools panel's line tool.
      [&] { zz_->bt2D_StartElement(0, &count, &lineType, &colour, &clockwise, &factor); },
      [&] { rootPrompt = Prompt(); click(100, 500); },
      [&] { click(400, 500); },
      // The right button ends that line; a new one has its first point.
      [&] { main_->e2D_MouseDown(2, 400, 500), main_->e2D_MouseUp(2, 400, 500); },
      [&] { click(100, 300); },
      [&] { main_->e2D_MouseMove(150, 320); },
      [&] {
        drawing = Prompt();
        main_->e2D_KeyPress(27);
        main_->e2D_KeyDown(27, 0);
        main_->e2D_KeyUp(27, 0);
      },
      [&] { afterEsc = Prompt(); },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_NE(drawing, rootPrompt);
  EXPECT_EQ(afterEsc, rootPrompt);
  // The host heard the new prompt too.
  ASSERT_FALSE(sink_.lines.empty());
  EXPECT_EQ(sink_.lines.back(), rootPrompt);
}

}  // namespace

namespace {

struct TPolyline {
  bool cutLine;
  bool closed;
  int vertices;
};

std::vector<TPolyline> Polylines() {
  std::vector<TPolyline> out;
  EachEntity([&](const TEntRec& e) {
    int16_t v = 0;
    if (e.kind != VXEntPln) return;
    int n = 0;
    TPolyvertRec p{};
    for (TLglAddr va = e.pln.firstVert; !IsNil(va) && PolyvertGet(p, va, e.pln.firstVert) && n < 100; va = p.next) {
      ++n;
      if (p.last) break;
    }
    out.push_back({sketch::EntIntAttrGet(e, sketch::kCutLineAttr, v), e.pln.pclos != 0, n});
  });
  return out;
}

// A layer holds one cut line: a second one replaces it when the user says
// yes, and is dropped when the user says no.
TEST_F(EditorHost, ASecondCutLineReplacesTheFirstOnlyWhenTheUserAgrees) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  const auto end = [this](int x, int y) { main_->e2D_MouseDown(2, x, y), main_->e2D_MouseUp(2, x, y); };
  std::vector<TPolyline> first, refused, replaced;
  size_t askedFirst = 9;
  Run({
      [&] { zz_->bt2D_StartTrennlinie(); },
      [&] { click(100, 500); },
      [&] { click(400, 500); },
      [&] { click(400, 300); },
      [&] { end(400, 300); },
      [&] {
        first = Polylines();
        askedFirst = sink_.questions.size();
        sink_.answer = false;
        click(150, 450);
      },
      [&] { click(350, 450); },
      [&] { end(350, 450); },
      [&] {
        refused = Polylines();
        sink_.answer = true;
        click(150, 400);
      },
      [&] { click(350, 400); },
      [&] { end(350, 400); },
      [&] { replaced = Polylines(); zz_->bt2D_CancelTrennlinie(); },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(askedFirst, 0u);  // the first cut line asks nothing
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].cutLine);
  EXPECT_FALSE(first[0].closed);
  EXPECT_EQ(first[0].vertices, 3);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].vertices, 3);  // the first one, kept
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_TRUE(replaced[0].cutLine);
  EXPECT_EQ(replaced[0].vertices, 2);
  ASSERT_EQ(sink_.questions.size(), 2u);
  EXPECT_EQ(plat::AnsiToUtf8(sink_.questions[0]), "Hraniční čára už existuje. Má se stávající hraniční čára smazat?");
}

}  // namespace

namespace {

// The cut line's ends lie on the drawing's lower and upper edge, whichever
// is nearer to where they were given; the vertices between stay.
TEST_F(EditorHost, ACutLinesEndsKeepToTheEdgesOfTheDrawing) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  float low = 0, high = 0;
  std::vector<float> ys;
  Run({
      [&] { click(100, 550); },
      [&] { click(400, 150); },
      [&] { main_->e2D_KeyPress(27); },
      [&] {
        EachEntity([&](const TEntRec& e) {
          if (e.kind != VXEntLin) return;
          const float y1 = e.lin.pt1.y, y2 = e.lin.pt2.y;  // copies: the record is packed
          low = std::min(y1, y2), high = std::max(y1, y2);
        });
        zz_->bt2D_setWallDims();
        zz_->bt2D_StartTrennlinie();
      },
      [&] { click(200, 450); },
      [&] { click(250, 400); },
      [&] { click(300, 250); },
      [&] { main_->e2D_MouseDown(2, 300, 250), main_->e2D_MouseUp(2, 300, 250); },
      [&] {
        EachEntity([&](const TEntRec& e) {
          if (e.kind != VXEntPln) return;
          TPolyvertRec v{};
          for (TLglAddr va = e.pln.firstVert; !IsNil(va) && PolyvertGet(v, va, e.pln.firstVert); va = v.next) {
            ys.push_back(float(v.point.y));
            if (v.last) break;
          }
        });
        zz_->bt2D_CancelTrennlinie();
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  ASSERT_LT(low, high);
  ASSERT_EQ(ys.size(), 3u);
  EXPECT_FLOAT_EQ(ys[0], low);
  EXPECT_GT(ys[1], low);
  EXPECT_LT(ys[1], high);
  EXPECT_FLOAT_EQ(ys[2], high);
}

}  // namespace

#include "shell/dialoghooks.h"
#include "kernel/database/entops.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/database/drawing.h"

namespace {

// The file the next file dialog chooses once (empty: the dialog is cancelled).
std::string g_exportFile;

// Texts exported from the editor's text command: the Czech sentence is
// written unchanged; an existing file is replaced only after the host's yes.
TEST_F(EditorHost, TheTextExportWritesCzechTextsAndAsksTheHostBeforeReplacing) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  const std::string file = (dir_ / "texty.txt").string();
  g_exportFile = file;
  DialogHooks().runFileDialog = [](TFileDialogRequest&, std::string& chosen) {
    chosen = g_exportFile;
    g_exportFile.clear();
    return !chosen.empty();
  };
  const auto key = [this](uint32_t vk, uint32_t flags) { main_->e2D_KeyDown(vk, flags), main_->e2D_KeyUp(vk, flags); };
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  constexpr uint32_t kF1 = 0x70, kF2 = 0x71, kF6 = 0x75, kF10 = 0x79, kShift = 4;
  // Text command (Shift+F6), its file menu (Shift+F1) and the export (F2).
  const auto startExport = [&] { return std::vector<std::function<void()>>{
      [&] { key(kF6, kShift); }, [&] { key(kF1, kShift); }, [&] { key(kF2, 0); }}; };
  // A line drawn at the root gives the drawing point under pixel (100, 500),
  // where the text goes.
  std::vector<std::function<void()>> steps = {
      [&] { click(100, 500); }, [&] { click(400, 500); }, [&] { main_->e2D_KeyPress(27); },
      [&] {
        TVec3 at{};
        EachEntity([&](const TEntRec& l) {
          if (l.kind == VXEntLin) at = l.lin.pt1;
        });
        TEntRec e;
        DwgTextParams(0).size = 30;
        ASSERT_TRUE(TextMakeEntity(e, ShortStr<255>(plat::Utf8ToOem(czech)), at));
        ASSERT_TRUE(TextAddEntity(e));
      }};
  for (auto& s : startExport()) steps.push_back(s);
  // The text picked (F2: one entity at a point), then the exit key.
  steps.push_back([&] { key(kF2, 0); });
  steps.push_back([&] { click(100, 500); });
  steps.push_back([&] { key(kF10, kShift); });
  steps.push_back([&] { key(0x1B, 0); });
  steps.push_back([&] { key(0x1B, 0); });
  // Again into the same file: the host says no, and the dialog that
  // follows is cancelled.
  steps.push_back([&] {
    sink_.answer = false;
    g_exportFile = file;
  });
  for (auto& s : startExport()) steps.push_back(s);
  steps.push_back([&] { key(0x1B, 0); });
  steps.push_back([&] { key(0x1B, 0); });
  steps.push_back([&] { key(0x1B, 0); });
  steps.push_back([&] { main_->e2D_Close(0); });
  Run(steps);
  main_->e2D_Deinit();
  DialogHooks().runFileDialog = nullptr;
  std::ifstream in(file, std::ios::binary);
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(plat::OemToUtf8(out), czech + "\r\n");
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_NE(sink_.questions[0].find(plat::Utf8ToAnsi(file)), std::string::npos);
}

}  // namespace

namespace {

// The host's hatch-add: the layer's pattern is offered, and the polyline
// the user then draws with the mouse is stored as a border hatched with it.
TEST_F(EditorHost, APolylineDrawnInHatchAddBecomesAHatchedBorder) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  const auto end = [this](int x, int y) { main_->e2D_MouseDown(2, x, y), main_->e2D_MouseUp(2, x, y); };
  int16_t found = -1;
  std::string offered;
  std::vector<std::string> borders;
  Run({
      [&] {
        main_->e2D_createLyr("SRAFY", 0, 1);
        TLglAddr at{};
        ASSERT_TRUE(LyrFind(Str255("SRAFY"), at));
        TEntRec e = AddLineEnt(0, 0, 100, 0, VXEntLin, at);
        THatch h{};
        HatchInit(h);
        h.Pattern[0] = 5;
        std::memcpy(h.Pattern + 1, "BETON", 5);
        ASSERT_TRUE(EntPutHatch(e, h));
        int16_t select = 0, type = 0;
        found = zz_->bt2D_StartHatchAdd(&select, &type, "SRAFY");
        zz_->bt2D_strGetHatchAddName(offered, 0);
      },
      [&] { click(100, 500); },
      [&] { click(400, 500); },
      [&] { click(400, 300); },
      [&] { end(400, 300); },
      [&] {
        EachEntity([&](const TEntRec& e) {
          int16_t v = 0;
          THatch h{};
          if (e.kind == VXEntPln && sketch::EntIntAttrGet(e, sketch::kHatchBorderAttr, v) && EntFindHatch(e, h))
            borders.push_back(std::string(reinterpret_cast<const char*>(h.Pattern + 1), h.Pattern[0]));
        });
        zz_->bt2D_CancelHatchAdd();
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(found, 1);
  EXPECT_EQ(offered, "BETON");
  EXPECT_EQ(borders, std::vector<std::string>{"BETON"});
}

}  // namespace

namespace {

// The kernel's info line does not reach the host: a finished polyline's
// info ("Otevřený obrys. ...") is never the host's command line, while the
// prompts are.
TEST_F(EditorHost, InfoMessagesOfTheKernelAreNotShownToTheHost) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  const auto click = [this](int x, int y) { editortest::Click(main_, x, y); };
  const auto end = [this](int x, int y) { main_->e2D_MouseDown(2, x, y), main_->e2D_MouseUp(2, x, y); };
  Run({
      [&] { zz_->bt2D_StartTrennlinie(); },
      [&] { click(100, 500); },
      [&] { click(400, 500); },
      [&] { end(400, 500); },
      [&] { zz_->bt2D_CancelTrennlinie(); },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  ASSERT_FALSE(sink_.lines.empty());
  for (const std::string& l : sink_.lines) {
    const std::string text = plat::AnsiToUtf8(l);
    EXPECT_EQ(text.find("obrys."), std::string::npos) << text;
  }
}

}  // namespace
