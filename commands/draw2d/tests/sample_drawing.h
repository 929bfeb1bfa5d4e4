#pragma once
// One drawing of every entity kind the text and double-line commands make,
// drawn by a user's session through the input gate from the root menu: a
// wall of two lines with a cut-out, a window and a swing door, two lines of
// text and a leader with its arrowhead. The field checks and the picture
// of the drawing both start from it.

#include <cmath>

#include "commands/draw2d/dlines/dlinecmds.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"

class SampleDrawingTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    DwgTextParams(0).size = 128;
    Dwg()->doubleLineWidth = 256;
  }

  // The session, from the root menu: Shift+F3 the double-line menu,
  // Shift+F6 the text command.
  void DrawSample() {
    ScriptedSession s;
    s.Start(kCmdRoot);
    s.Key(kKeyShiftF1 + 2).Run();
    ASSERT_EQ(s.MenuName(), ScriptedSession::Msg(34 + 3247, 8));
    // The wall's two lines, drawn while the menu waits.
    s.Click(0, 0).Click(2560, 0).Key(kKeyShiftF10).Click(0, 256).Click(2560, 256).Key(kKeyShiftF10);
    // Shift+F1: a cut-out.
    s.Key(kKeyShiftF1).Click(256, 0).Click(512, 0).Key(kKeyShiftF10);
    // F10: a window, its outside below the wall.
    s.Key(kKeyF10).Click(768, 0).Click(1280, 0).Click(1024, -256).Key(kKeyShiftF10);
    // F9: a swing door opening inwards.
    s.Key(kKeyF1 + 8).Click(1792, 0).Click(2304, 0).Click(2048, 640).Click(2048, 640).Key(kKeyShiftF10);
    s.Key(kKeyShiftF10).Run();
    ASSERT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));
    // Shift+F6: two lines of text, then Shift+F2 a leader.
    s.Key(kKeyShiftF1 + 5).Click(256, 1152).Text("ARCHDESK").Key(13).Text("Plan 1:50").Key(kKeyShiftF10);
    s.Key(kKeyShiftF1 + 1).Click(1536, 1152).Click(2048, 896).Click(2048, 640).Key(kKeyShiftF10).Key(kKeyShiftF10);
    s.Key(kKeyShiftF10).Run();
    ASSERT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));
  }

  // Saves the drawing, closes it and opens it again.
  void SaveAndReopen() {
    ASSERT_EQ(DwgSave(), kDwgOk);
    UndoJournalsClose();
    CloseDrawingOnExit();
    ASSERT_EQ(Open("Session"), kDwgOk);
  }
};
