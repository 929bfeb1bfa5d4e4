// Sessions of the text command: lines typed in the drawing and in the line
// editor, each line one text with its own undo step, blank lines, the
// 255-character limit, backspace, fitted texts, justification on the
// block's edge line and the font's character table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "shell/globalescape.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/textfonts.h"

namespace {

class TextCmdTest : public TextSessionTest {};

TEST_F(TextCmdTest, TypedLinesBecomeTextsOneLineBelowTheOther) {
  ScriptedSession s;
  s.Start(kCmdText);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(368));
  EXPECT_EQ(s.KeyLabel(2), ScriptedSession::Msg(3336, 8));
  s.Click(128, 1024).Text("Ab").Key(13).Key(13).Text("  cd  ").Key(kKeyShiftF10).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Txt(texts[0]), "Ab");
  ExpectNear(texts[0].text.start, 128, 1024, "first line");
  EXPECT_FLOAT_EQ(texts[0].text.txtsiz, 96);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(texts[0].text.font + 1), texts[0].text.font[0]), "roman");
  // The empty line left its gap; leading blanks move the start by their width.
  EXPECT_EQ(Txt(texts[1]), "cd");
  const float blank = TextWidth(ShortStr<1>(" "), texts[1].text.fontNum, 1, 96);
  ASSERT_GT(blank, 0);
  ExpectNear(texts[1].text.start, 128 + 2 * blank, 1024 - 2 * TextLineDistance(), "third line");
  EXPECT_EQ(UndoStepCount(), 2);  // one step per placed line
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(368));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());  // the command ended
}

TEST_F(TextCmdTest, BackspaceStopsAtTheLineStartAndLongLinesAreCut) {
  ScriptedSession s;
  s.Start(kCmdText);
  s.Click(0, 512).Text("xy").Key(8).Key(8).Key(8).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(222));
  s.Text(std::string(260, 'w')).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(223));
  s.Key(13).Key(kKeyShiftF10).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Txt(texts[0]), std::string(255, 'w'));
  // Backspace after Enter cannot reach into the line before.
  s.Click(0, 128).Text("q").Key(13).Key(8).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(222));
}

TEST_F(TextCmdTest, TheLineEditorPlacesEachAcceptedLine) {
  ScriptedSession s;
  s.Start(kCmdText);
  s.Key(kKeyF1 + 8).Run();  // F9: typing goes to the line editor
  EXPECT_EQ(TextCmdSettings().typeInDrawing, 0);
  s.Click(256, 256).Run();
  EXPECT_TRUE(s.Editing());
  s.Line("one").Line("two").Key(kKeyShiftF10).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Txt(texts[1]), "two");
  ExpectNear(texts[1].text.start, 256, 256 - TextLineDistance(), "second line");
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(368));
}

TEST_F(TextCmdTest, ACancelledTextLeavesNothing) {
  ScriptedSession s;
  s.Start(kCmdText);
  s.Click(10, 10).Text("   ").Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  EXPECT_TRUE(Ents().empty());
  EXPECT_EQ(UndoStepCount(), 0);
}

// Esc (the global key that leaves every command) while typing drops the
// line being typed and ends the command.
TEST_F(TextCmdTest, LeavingAllCommandsWhileTypingDropsTheTypedLine) {
  RegisterGlobalEscape();
  ScriptedSession s;
  s.Start(kCmdText);
  // What is typed after it no longer goes into the text.
  s.Click(128, 1024).Text("Ab").Key(13).Text("cd").Key(553).Text("1").Key(13).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 1u);  // the line placed with Enter stays
  EXPECT_EQ(Txt(texts[0]), "Ab");
  // The root menu waits for the first point of a line.
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(546));
  for (const std::string& info : s.InfoLog()) EXPECT_EQ(info.find("1366"), std::string::npos) << info;
}

TEST_F(TextCmdTest, AFittedTextSpansItsTwoPointsAndShiftF9RestoresTheSettings) {
  ScriptedSession s;
  s.Start(kCmdText);
  // Shift+F8, then P1, P2 1024 apart and P3 256 off the line (a third
  // point on the line is refused).
  s.Key(kKeyShiftF1 + 7).Click(0, 0).Click(1024, 0).Click(512, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1684));
  s.Click(384, 256).Text("ABCDEFGHIJ").Key(kKeyShiftF10).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].text.txtsiz, 256, 1e-3);
  EXPECT_NEAR(TextEntWidth(texts[0]), 1024, 0.5);
  ExpectNear(texts[0].text.start, 0, 0, "fitted start");
  EXPECT_EQ(s.KeyLabel(19), ScriptedSession::Msg(3739, 8));
  s.Key(kKeyShiftF1 + 8).Run();
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, 96);
  EXPECT_FLOAT_EQ(DwgTextParams(0).aspect, 1);
  EXPECT_EQ(s.KeyLabel(19), "");
}

TEST_F(TextCmdTest, CentredAndRightLinesShareTheBlocksEdgeLine) {
  struct Case {
    int16_t key;
    float share;
  } cases[] = {{int16_t(kKeyShiftF1 + 5), 0.5f}, {int16_t(kKeyShiftF1 + 6), 1.0f}};
  for (const Case& c : cases) {
    ScriptedSession s;
    s.Start(kCmdText);
    s.Key(c.key).Click(1024, 2048).Text("W").Key(13).Text("WWWW").Key(kKeyShiftF10).Run();
    auto texts = Ents(VXEntTxt);
    ASSERT_EQ(texts.size(), 2u);
    for (const TEntRec& t : texts) EXPECT_NEAR(t.text.start.x + c.share * TextEntWidth(t), 1024, 0.05f);
    s.Key(kKeyShiftF10).Run();
    for (TEntRec& t : texts) EntDelete(t);
  }
}

TEST_F(TextCmdTest, TheFontTablePlacesEveryCharacterInOneUndoStep) {
  const std::string home = ProgramFolder();
  {
    std::ofstream cfg(dir_ / "voxt.cfg");
    cfg << "[ROOT]\nADDFONTTABLE=1\n";
  }
  CfgPathsInit(dir_.string());
  ScriptedSession s;
  s.Start(kCmdText);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(7166, 8));
  s.Key(kKeyF1).Click(0, 0).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 223u);
  EXPECT_EQ(Txt(texts[0]), "!");  // the first cell (a blank) stays empty
  ExpectNear(texts[0].text.start, 96, 0, "first character");
  ExpectNear(texts.back().text.start, 31 * 96, -1.5f * 6 * 96, "last character");
  EXPECT_EQ(UndoStepCount(), 1);
  if (!home.empty()) CfgPathsInit(home);
}

TEST_F(TextCmdTest, ATrueTypeFontChoiceGoesWithTheText) {
  TTextSettings style;
  GetTextSettings(0, style);
  style.winFont = 0xFF;
  style.styleName = "TITLE";
  style.fontText = "TDejaVu Sans";
  std::strcpy(style.logFont.faceName, "DejaVu Sans");
  ASSERT_TRUE(PutTextSettings(0, style));
  ScriptedSession s;
  s.Start(kCmdText);
  s.Click(0, 0).Text("Tt").Key(kKeyShiftF10).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text.WinFontNum, 1);
  std::string face, name;
  EXPECT_TRUE(TextFontAttrGetText(texts[0], face));
  EXPECT_EQ(face, "TDejaVu Sans");
  EXPECT_TRUE(TextFontAttrGetName(texts[0], name));
  EXPECT_EQ(name, "TITLE");
}

TEST_F(TextCmdTest, PlacedLinesUndoOneByOne) {
  ScriptedSession s;
  s.Start(kCmdText);
  s.Click(0, 0).Text("a").Key(13).Text("b").Key(13).Key(kKeyShiftF10).Run();
  ASSERT_EQ(Ents(VXEntTxt).size(), 2u);
  ASSERT_TRUE(UndoStepGlobal());
  const auto left = Ents(VXEntTxt);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(Txt(left[0]), "a");
}

}  // namespace
