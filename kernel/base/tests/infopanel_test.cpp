// Panel helpers: menu name, status places, ready text, on/off messages, the
// busy cursor, texts on the text grid and the folder list.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/pathlist.h"
#include "kernel/base/paths.h"
#include "kernel/base/tests/kfile_support.h"
#include "kernel/base/tests/panel_fixture.h"
#include "kernel/base/textgrid.h"
#include "kernel/base/viewslots.h"
#include "testing/infopanels.h"
#include "testing/msgfile.h"

namespace {

// Records what the kernel shows; the cursor starts as cursor 3.
struct RecPanels : InfoPanelsDouble {
  std::vector<std::string> menu, status;
  std::vector<int16_t> cursors;
  int16_t cursor = 3;
  void ShowMenuNameText(PCStr t) override { menu.push_back(StrStd(t)); }
  void ShowStatusText(int16_t place, PCStr t) override {
    // Place and text are joined into one string, so that a single comparison checks target,
    // content and order.
    status.push_back(std::to_string(place) + ":" + StrStd(t));
  }
  int16_t ScreenCursor() override { return cursor; }
  // Calls made through the port are logged, while a test that assigns cursor directly leaves no
  // entry. The busy cursor test relies on that difference.
  void SetScreenCursor(int16_t c) override {
    cursor = c;
    cursors.push_back(c);
  }
};

// A port that keeps the default bodies of the optional panels.
using PlainPanels = InfoPanelsDouble;

class InfoPanelTest : public PanelFixture<RecPanels> {
 protected:
  // The path labels sit at 7400 plus the number of the path entry: 7400, 7402 and 7411 serve
  // entries 0, 2 and 11 in the folder list test. An entry without a message here has no label.
  InfoPanelTest()
      : PanelFixture({{140, "Rastr zapnut"}, {141, "Rastr vypnut"}, {1008, "Hotovo"},
                      {7400, "Vykresy"}, {7402, "Symboly"}, {7411, "Docasne"}},
                     7449) {}
};

TEST_F(InfoPanelTest, MenuNameKeepsItsFirstEightCharacters) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{"", ""}, {"Kresli", "Kresli"}, {"12345678", "12345678"}, {"Hladiny a barvy", "Hladiny "}};
  // The cut is by length alone and trims nothing: "Hladiny a barvy" keeps the space that is its
  // eighth character.
  for (const auto& c : cases) {
    panels.menu.clear();
    ShowMenuNameText(Str255(c.text));
    ASSERT_EQ(panels.menu.size(), 1u) << c.text;
    EXPECT_EQ(panels.menu[0], c.shown) << c.text;
  }
}

TEST_F(InfoPanelTest, StatusTextsGoToTheirPlacesOnly) {
  // Places 0 to 4 are passed on; -1, 5 and 99 are dropped without an error.
  for (int16_t place : {-1, 0, 1, 2, 3, 4, 5, 99}) ShowStatusText(place, Str255("T"));
  EXPECT_EQ(panels.status, (std::vector<std::string>{"0:T", "1:T", "2:T", "3:T", "4:T"}));
}

TEST_F(InfoPanelTest, APortWithoutStatusFieldsShowsTheInfoPlacesInTheInfoPanel) {
  PlainPanels plain;
  SetInfoPromptPort(&plain);
  for (int16_t place = 0; place <= 4; ++place) ShowStatusText(place, Str255("S" + std::to_string(place)));
  ShowMenuNameText(Str255("Menu"));
  // The default bodies send status places 2 and 4 to the info panel and drop places 0, 1 and 3 as
  // well as the menu name.
  EXPECT_EQ(plain.info, (std::vector<std::string>{"S2", "S4"}));
  // The port is held by pointer and plain is a local object, so it has to be detached before the
  // test returns.
  SetInfoPromptPort(nullptr);
  ShowStatusText(2, Str255("x"));  // nothing without a port
  ShowInfoReady();
  BusyCursorOn();
  // Without a port the busy state must stay off, or a later BusyCursorOff would try to restore a
  // cursor that was never saved.
  EXPECT_EQ(KernelGlobals->BusyCursor, 0);
}

TEST_F(InfoPanelTest, ReadyTextAndOnOffMessages) {
  ShowInfoReady();
  ShowOnOffMessage(true, 140, 141);
  ShowOnOffMessage(false, 140, 141);
  EXPECT_EQ(panels.info, (std::vector<std::string>{"Hotovo", "Rastr zapnut", "Rastr vypnut"}));
}

TEST_F(InfoPanelTest, BusyCursorRemembersThePreviousCursorOnce) {
  BusyCursorOn();
  EXPECT_EQ(panels.cursor, kCursorBusy);
  panels.cursor = 7;  // someone changed it meanwhile: a second On keeps the first memory
  BusyCursorOn();
  BusyCursorOff();
  EXPECT_EQ(panels.cursor, 3);
  BusyCursorOff();  // already off: nothing
  // Only two changes reach the port. The second On neither sets the cursor nor saves the 7, and
  // the second Off finds nothing to restore.
  EXPECT_EQ(panels.cursors, (std::vector<int16_t>{kCursorBusy, 3}));
}

struct RecPainter : TPanelPainter {
  std::vector<std::string> texts;
  void GdtBar(int16_t, int16_t, int16_t, int16_t, int16_t) override {}
  void GdtLine(int16_t, int16_t, int16_t, int16_t, int16_t) override {}
  void GdtDot(int16_t, int16_t, int16_t) override {}
  void GdtText(int16_t x, int16_t y, PCStr t, int16_t back, int16_t colour) override {
    texts.push_back(std::to_string(x) + "," + std::to_string(y) + " " + StrStd(t) + " " +
                    std::to_string(back) + "/" + std::to_string(colour));
  }
  void GdtSetDrawMode(int16_t) override {}
};

struct RecConsole : TTextConsole {
  std::vector<std::string> lines;
  void CrtWriteMarked(int16_t col, int16_t row, PCStr t, bool marked) override {
    lines.push_back(std::to_string(col) + "," + std::to_string(row) + " " + StrStd(t) + (marked ? " *" : ""));
  }
};

TEST_F(InfoPanelTest, TextAtDrawsInGraphicModeAndWritesTheConsoleOtherwise) {
  RecPainter painter;
  RecConsole console;
  SetPanelPainter(&painter);
  SetTextConsole(&console);
  // PanelLook gives a reference to state shared by all tests, so a copy is kept here and put back
  // at the end.
  const TPanelLook saved = PanelLook();
  PanelLook().charWidth = 8, PanelLook().charHeight = 16, PanelLook().background = 7;

  KernelGlobals->GraphicsReady = 1;
  TextAt(Str255("Ab"), 2, 1, 12, true);
  TextAt(Str255("Cd"), 0, 0, 12, false);
  // A cell becomes pixels by its size plus an offset of 3: column 2 gives 2 * 8 + 3 = 19 and row 1
  // gives 1 * 16 + 3 = 19. With the last argument true the text is colour 12 on background 7; with
  // false the two are swapped.
  EXPECT_EQ(painter.texts, (std::vector<std::string>{"19,19 Ab 7/12", "3,3 Cd 12/7"}));

  KernelGlobals->GraphicsReady = 0;
  TextAt(Str255("Ef"), 4, 2, 12, true);
  TextAt(Str255("Gh"), 4, 3, 12, false);
  // The console takes column and row unscaled. False, which swaps the colours in graphic mode,
  // becomes the marked flag here.
  EXPECT_EQ(console.lines, (std::vector<std::string>{"4,2 Ef", "4,3 Gh *"}));
  EXPECT_EQ(painter.texts.size(), 2u);

  PanelLook() = saved;
  SetPanelPainter(nullptr);
  SetTextConsole(nullptr);
  TextAt(Str255("x"), 0, 0, 1, true);  // neither: nothing
}

TEST_F(InfoPanelTest, FolderListWalksTheLabelledEntriesAndStartsAgain) {
  ASSERT_TRUE(PathTablesAlloc());
  CfgPathsInit("/prog/");
  SetConfigPath(0, "/dwg");
  SetConfigPath(2, "/sym");
  SetConfigPath(11, "/tmp/ad");
  SetConfigPath(5, "/fonts");  // no label: not listed
  // An arbitrary value is planted here and checked after the walk, which shows that the list keeps
  // its own position and leaves this global alone.
  KernelGlobals->LastPathEntry = 9;

  std::vector<std::string> seen;
  Str255 label, path;
  // The call that finds no further entry empties both strings and rewinds the walk, so the second
  // round needs no restart.
  for (int round = 0; round < 2; ++round) {
    while (PathListNext(label, 255, path, 255) == 1) seen.push_back(label.str() + "=" + path.str());
    EXPECT_TRUE(label.empty() && path.empty());
  }
  // Each path comes back with a backslash appended, whatever separators it has inside.
  const std::vector<std::string> once = {"Vykresy=/dwg\\", "Symboly=/sym\\", "Docasne=/tmp/ad\\"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(seen, twice);
  EXPECT_EQ(KernelGlobals->LastPathEntry, 9);

  // A restart mid-walk begins again at the first entry; a short label buffer cuts.
  ASSERT_EQ(PathListNext(label, 255, path, 255), 1);
  // Without this restart the next entry would be "Symboly" and the cut label "Sym"; "Vyk" proves
  // both the rewind and the limit of three characters.
  PathListRestart();
  ShortStr<3> shortLabel;
  ASSERT_EQ(PathListNext(shortLabel, 3, path, 255), 1);
  EXPECT_EQ(shortLabel.str(), "Vyk");
  PathTablesFree();
}

}  // namespace
