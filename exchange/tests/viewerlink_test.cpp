// The main window's facility and viewer exports: layer names the writer
// cannot take, the VRML file beside the drawing with and without a viewer,
// and the facility file through the real writer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "exchange/tests/export_fixture.h"
#include "exchange/viewerlink.h"
#include "kernel/base/paths.h"
#include "platform/text/codepage.h"
#include "testing/waituntil.h"

namespace {

// Runs the viewer and facility exports against a temporary program folder, so that each test
// decides through voxt.cfg whether a viewer is set. Results are read from the files beside the
// drawing and from the status line. The program folder is global state: SetUp keeps the old one
// before it switches, and TearDown puts it back.
class ViewerLink : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    keptHome_ = ProgramFolder();
    CfgPathsInit((dir_ / "home").string());
    std::filesystem::create_directories(dir_ / "home");
  }
  void TearDown() override {
    CfgPathsInit(keptHome_);
    ExportFixture::TearDown();
  }
  // Rewrites the whole file, so a second call replaces the earlier settings.
  void Station(const std::string& text) { std::ofstream(dir_ / "home" / "voxt.cfg") << "[ROOT]\n" << text; }
  std::string Base() const { return Dwg()->fullName.str(); }
  // The status text is in the OEM code page; converted, it compares with the UTF-8 literals here.
  static std::string Utf8Info() { return plat::OemToUtf8(ShellStatus().info); }
  std::string keptHome_;
};

TEST_F(ViewerLink, InvalidLayerNamesAreEdited) {
  // Each Czech letter is one OEM byte and becomes one underscore, unlike in ExportFitLayerNames,
  // which keeps it. "A B" becomes A_B, so the layer already called A_B has to move on to A_B_2;
  // that makes three changed names.
  struct Case {
    std::string name, edited;
  } cases[] = {{"WAND", "WAND"}, {plat::Utf8ToOem("Kůň"), "K__"}, {"A B", "A_B"}, {"A_B", "A_B_2"}, {"$-9z", "$-9z"}};
  std::vector<TExportLayerEntry> list(std::size(cases));
  for (size_t i = 0; i < list.size(); ++i) {
    // The zeroed entry also ends the name, which is copied without its terminator.
    std::memset(&list[i], 0, sizeof list[i]);
    std::memcpy(list[i].name, cases[i].name.data(), cases[i].name.size());
    list[i].next = i + 1 < list.size() ? &list[i + 1] : nullptr;
  }
  EXPECT_EQ(FixExportLayerNames(list.data()), 3);
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(std::string(list[i].name), cases[i].edited) << i;
}

TEST_F(ViewerLink, VrmlBesideTheDrawingWithoutAViewer) {
  Station("");
  TEntRec e = Polygon(CurLayer(), {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
  (void)e;
  EXPECT_FALSE(ViewerInstalled());
  EXPECT_FALSE(ExportViewerVrml());  // written, but no viewer to show it
  EXPECT_TRUE(std::filesystem::exists(Base() + ".wrl"));
  EXPECT_NE(Utf8Info().find(".wrl: 1 plocha z 1 prvku; prohlížeč není nastaven"), std::string::npos) << Utf8Info();
}

TEST_F(ViewerLink, TheConfiguredViewerGetsTheFile) {
  const std::string marker = (dir_ / "shown.txt").string();
  const std::string viewer = (dir_ / "viewer.sh").string();
  std::ofstream(viewer) << "#!/bin/sh\necho \"$1\" > '" << marker << "'\n";
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  Station("VIEWER=" + viewer + "\n");
  Polygon(CurLayer(), {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
  EXPECT_TRUE(ViewerInstalled());
  ASSERT_TRUE(ExportViewerVrml());
  // The script is a process of its own and may write late; a missing or still empty marker just
  // means another try.
  WaitUntil([&] {
    std::ifstream in(marker);
    std::string line;
    return std::getline(in, line) && line == Base() + ".wrl";
  });
  std::ifstream in(marker);
  std::string shown;
  std::getline(in, shown);
  EXPECT_EQ(shown, Base() + ".wrl");
}

TEST_F(ViewerLink, FacilityFileThroughTheWriter) {
  Line(CurLayer(), {0, 0, 0}, {Mm(100), 0, 0});
  const std::string name = (dir_ / "byt.vfm").string();
  ASSERT_TRUE(ExportFacilityFile(name)) << Utf8Info();
  // The info line names the facility file's own export, not the DXF's.
  EXPECT_EQ(Utf8Info().rfind("Export VFM: soubor \"byt.vfm\" je zapsán", 0), 0u) << Utf8Info();
  std::ifstream in(name, std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_NE(first.find('0'), std::string::npos);
  // The facility mark must not stay set for the next export.
  EXPECT_FALSE(ExportRun().facility);
}

}  // namespace
