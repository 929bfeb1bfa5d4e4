// The choice sub-commands through the input gate: yes/no by key and by the
// labels' letters, the third answer, the colour keys and a typed colour,
// the line-type pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/callstubs.h"
#include "commands/edit2d/select/choicecmds.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/strings.h"

namespace {

class ChoiceTest : public EditFixture {};

TEST_F(ChoiceTest, YesAndNoByTheirKeysAndLetters) {
  int16_t yes = 0, no = 0;
  AnswerSlots(yes, no);
  const std::string yesLabel = ScriptedSession::Msg(3706), noLabel = ScriptedSession::Msg(3707);
  struct Case {
    const char* what;
    int16_t key;
    uint8_t answer;
  } cases[] = {
      {"the yes key", int16_t(FnKeyCode(yes)), 1},
      {"the no key", int16_t(FnKeyCode(no)), 0},
      {"the yes letter in lower case", int16_t(LowChar(uint8_t(yesLabel[0]))), 1},
      {"the no letter", int16_t(uint8_t(noLabel[0])), 0},
  };
  for (const Case& c : cases) {
    TYesNoFlagArgRec rec{};
    rec.answer = c.answer ? 0 : 1;
    rec.prompt = 0;
    ScriptedSession s;
    s.Start(530, &rec);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.KeyLabel(yes), ScriptedSession::Msg(3706, 8)) << c.what;
    s.Key(315).Key(c.key);  // F1 is no answer here
    EXPECT_FALSE(s.Run()) << c.what;
    EXPECT_EQ(rec.answer, c.answer) << c.what;
  }
}

TEST_F(ChoiceTest, TheThreeWayQuestionAnswersTwoOnF1) {
  TYesNoArgRec rec{};
  rec.answer = -1;
  ScriptedSession s;
  s.Start(531, &rec);
  s.Key(315);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(int(rec.answer), 2);
}

TEST_F(ChoiceTest, LabelLetters) {
  EXPECT_EQ(LabelLetter("  ano   "), 'A');
  EXPECT_EQ(LabelLetter("        "), 0);
}

TEST_F(ChoiceTest, AColourKeyOrATypedColour) {
  int16_t colour = 1;
  TColorArgRec rec{&colour, 618};
  ScriptedSession s;
  s.Start(508, &rec);
  s.Key(317);  // F3: colour 3
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(colour, 3);
  // Shift+F8 asks for a number; 300 is refused, 42 taken, and the keys come back.
  ScriptedSession s2;
  s2.Start(508, &rec);
  s2.Key(347).Line("300").Run();
  const auto& log = s2.InfoLog();
  EXPECT_NE(std::find(log.begin(), log.end(), ScriptedSession::Msg(1834)), log.end());
  s2.Line("42").Run();
  EXPECT_EQ(colour, 42);
  EXPECT_TRUE(s2.Run());
  // The exit key with a negative prompt gives 20.
  TColorArgRec neg{&colour, -618};
  ScriptedSession s3;
  s3.Start(508, &neg);
  s3.Key(349);
  EXPECT_FALSE(s3.Run());
  EXPECT_EQ(colour, 20);
}

TEST_F(ChoiceTest, LineTypePagesUseTheSlotsAfterTheFirstPage) {
  KernelGlobals->LineTypeCount = 30;
  int16_t choice = 0, start = 0;
  TPickKeysArgRec rec{};
  rec.choice = &choice;
  rec.pageStart = &start;
  rec.prompt = 224;
  rec.firstPageCount = 10;
  ScriptedSession s;
  s.Start(509, &rec);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(11), "");  // no previous page on the first
  EXPECT_EQ(s.KeyLabel(12), ScriptedSession::Msg(3299, 8));
  s.Key(341);  // Shift+F2, slot 12: next page
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(int(rec.resultKind), 1);
  EXPECT_EQ(start, 10);
  ScriptedSession s2;
  s2.Start(509, &rec);
  s2.Key(340 + 6);  // slot 17: back; below the first page size: page start 0
  EXPECT_FALSE(s2.Run());
  EXPECT_EQ(start, 0);
  ScriptedSession s3;
  s3.Start(509, &rec);
  s3.Key(317);
  EXPECT_FALSE(s3.Run());
  EXPECT_EQ(int(rec.resultKind), 0);
  EXPECT_EQ(choice, 3);
}

}  // namespace

#include "kernel/database/textchange.h"

namespace {

TEST_F(ChoiceTest, ChangeDataCopiesTheStyleFieldsBothWays) {
  TTextSettings s;
  s.winFont = 1;
  s.styleName = "NADPIS";
  s.fontText = "TArial";
  s.settingA = 1;
  s.settingC = 4;
  s.settingD = 0.3f;
  TChangeData d;
  ChangeDataFromStyle(d, s);
  EXPECT_TRUE(d.trueType);
  EXPECT_TRUE(d.bold);
  EXPECT_FALSE(d.italic);
  EXPECT_EQ(d.boldWeight, 4);
  TTextSettings back;
  ChangeDataToStyle(d, back);
  EXPECT_EQ(back.styleName, "NADPIS");
  EXPECT_EQ(back.fontText, "TArial");
  EXPECT_FLOAT_EQ(back.settingD, 0.3f);
}

}  // namespace
