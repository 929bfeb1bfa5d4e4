// The "Export IFC…" item of the main menu, offscreen: the save dialog's
// choice is written under the name the user typed, a cancelled dialog
// writes nothing, and what the file could not hold is shown in a box.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui/exchange/ifcmenu.h"
#include "app/ui/tests/qt_app.h"
#include "exchange/tests/export_fixture.h"
#include "kernel/database/drawing.h"
#include "kernel/database/zones.h"
#include "kernel/geometry/tests/wall_support.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

// A function-local static, because RecordBox is handed over as a plain function pointer and cannot
// capture anything. It outlives a test, so SetUp clears it before each one.
std::vector<std::string>& Boxes() {
  static std::vector<std::string> b;
  return b;
}
// Answers OK at once, so no box waits for a user. The ANSI text is kept as UTF-8 so that the tests
// can compare it with their Czech literals.
int RecordBox(const std::string& text, const std::string&, unsigned) {
  Boxes().push_back(plat::AnsiToUtf8(text));
  return plat::IDOK;
}
// The path the replaced save dialog gives back. SetUp does not reset it, so a test that goes
// through that dialog sets it first.
std::string& Chosen() {
  static std::string c;
  return c;
}

class IfcMenuTest : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    TestQtApp();
    Boxes().clear();
    old_ = plat::SetMessageBoxHandler(&RecordBox);
    // One chooser serves both model items, so either extension is accepted here; which item offers
    // which is checked in TheDialogsOfferTheDrawingsFolder.
    SetIfcChooser([](const std::string& initial) {
      EXPECT_TRUE(initial.find(".ifc") != std::string::npos || initial.find(".glb") != std::string::npos) << initial;
      return Chosen();
    });
    // The tests' walls need a layer to lie on: CON of P1 gets the range 0 to 2800 mm, the same as
    // the walls' height, and becomes the current layer.
    TLyrRec l;
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("P1"), ShortStr<8>("CON"), true, l));
    ASSERT_TRUE(LyrSetWorkspace(l, 0, Mm(2800)));
    DwgSetCurLayer(l.own);
  }
  void TearDown() override {
    SetIfcChooser(nullptr);
    plat::SetMessageBoxHandler(old_);
    ExportFixture::TearDown();
  }
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(IfcMenuTest, TheChosenFileIsWrittenUnderItsCzechName) {
  AddJoinedRoom(Pen(), Mm(5000), Mm(4000), Mm(300), Mm(2800));
  // With false the handler is only asked whether the item is its own; with true the item is run.
  EXPECT_TRUE(IfcMenuHandler(114, false));
  EXPECT_FALSE(IfcMenuHandler(104, false));  // another item's
  const std::filesystem::path file = dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.ifc";
  Chosen() = file.string();
  EXPECT_TRUE(IfcMenuHandler(114, true));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(Boxes().empty());  // nothing left out: no box
}

TEST_F(IfcMenuTest, TheGlbItemWritesTheWebModel) {
  AddJoinedRoom(Pen(), Mm(5000), Mm(4000), Mm(300), Mm(2800));
  EXPECT_TRUE(IfcMenuHandler(115, false));
  const std::filesystem::path file = dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.glb";
  Chosen() = file.string();
  EXPECT_TRUE(IfcMenuHandler(115, true));
  ASSERT_TRUE(std::filesystem::exists(file));
  // The file's mere existence would also pass for an empty one, hence the lower bound on its size.
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  EXPECT_TRUE(Boxes().empty());
}

// Both model dialogs offer the file beside the drawing, named after it.
TEST_F(IfcMenuTest, TheDialogsOfferTheDrawingsFolder) {
  // Static, so that the lambda can reach it without a capture.
  static std::string offered;
  SetIfcChooser([](const std::string& initial) {
    offered = initial;
    // The empty answer counts as a cancel, so both items can be run in turn and only the offered
    // name is looked at.
    return std::string();
  });
  const std::string full = plat::SlashPath(Dwg()->fullName.str());
  // Keeps the closing slash. A name without any slash gives npos + 1 = 0 and so an empty folder,
  // which the next line catches.
  const std::string folder = full.substr(0, full.find_last_of('/') + 1);
  ASSERT_FALSE(folder.empty()) << full;
  for (const int item : {114, 115}) {
    offered.clear();
    EXPECT_TRUE(IfcMenuHandler(item, true));
    // The extension is appended to the drawing's full name, not put in place of a part of it:
    // "x/dum" is offered as "x/dum.ifc".
    EXPECT_EQ(offered, plat::AnsiToUtf8(full) + (item == 114 ? ".ifc" : ".glb")) << item;
  }
}

TEST_F(IfcMenuTest, ACancelledDialogWritesNothing) {
  AddJoinedRoom(Pen(), Mm(5000), Mm(4000), Mm(300), Mm(2800));
  Chosen() = "";
  EXPECT_TRUE(IfcMenuHandler(114, true));
  // A cancelled dialog leaves no name to look for, so the whole folder is searched for the
  // extension.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) EXPECT_NE(e.path().extension(), ".ifc");
}

TEST_F(IfcMenuTest, WhatTheFileCannotHoldIsShown) {
  AddWall(Pen(), 0, 0, Mm(4000), 0, Mm(300), 0, Mm(2800));
  // Starts and ends at (100, 100), so its length is zero. Of the two walls one is written and this
  // one is counted as left out in the box.
  AddWall(Pen(), Mm(100), Mm(100), Mm(100), Mm(100), Mm(300), 0, Mm(2800));
  Chosen() = (dir_ / "dum.ifc").string();
  EXPECT_TRUE(IfcMenuHandler(114, true));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "dum.ifc je zapsán: 1 podlaží, 1 stěna, 0 otvorů, 0 oken, 0 dveří, 0 stropů, 0 střešních ploch, 0 schodišť, "
                        "0 místností. "
                        "Vynecháno: 1 stěna nulové délky nebo tloušťky.");
}

TEST_F(IfcMenuTest, AFolderThatCannotBeWrittenIsSaid) {
  // The test does not create the folder "není", so the file cannot be opened for writing. The
  // handler still returns true: the item was its own, and the failure is told by the box alone.
  Chosen() = (dir_ / "není" / "dum.ifc").string();
  EXPECT_TRUE(IfcMenuHandler(114, true));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("Soubor modelu budovy nelze zapsat"), std::string::npos) << Boxes()[0];
}

}  // namespace
