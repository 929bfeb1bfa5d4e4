// Sessions of the leader arrows, the text alignment and the text position
// and font file sub-commands.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/tests/subcmd_doubles.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"

namespace {

// Runs the leader arrow, text alignment, text position and font file sub-commands in scripted
// sessions and checks the entities, argument records and settings they leave. Where a command asks
// for a selection or a file, the test first queues the answer in SubCmdDoubles, which SetUp
// installs. The justification, the arrow style, the text angle and the text form entries outlast a
// session, so a test that changes one puts it back at its end.
class LeaderAlignTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    SubCmdDoubles::Install();
  }
  // Length in the plan; z is left out.
  static float Len(const TEntRec& l) { return std::hypot(l.lin.pt2.x - l.lin.pt1.x, l.lin.pt2.y - l.lin.pt1.y); }
};

TEST_F(LeaderAlignTest, AnOpenArrowIs72LongAnd48WideAtTheInitialValues) {
  // Set to 1 beforehand so that both the switching off during the command and the return to 1 at
  // its end can be seen.
  Dwg()->zak = 1;
  ScriptedSession s;
  s.Start(kCmdLeaderArrow);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(3), ScriptedSession::Msg(3519, 8));
  EXPECT_EQ(Dwg()->zak, 0);  // the wall switch is off while leaders are drawn
  // The arrow sits at the last point clicked, here the origin. Shift+F10 with a leader under way
  // finishes that leader and leaves the command running.
  s.Click(1024, 1024).Click(0, 0).Key(kKeyShiftF10).Run();
  const auto lines = Ents(VXEntLin);
  ASSERT_EQ(lines.size(), 3u);
  ExpectNear(lines[0].lin.pt2, 0, 0, "shaft touches the tip");
  // Wings from the tip to points 72 along the shaft and 24 to either side.
  for (int i = 1; i <= 2; ++i) {
    ExpectNear(lines[size_t(i)].lin.pt1, 0, 0, "wing at the tip");
    // The 72 is measured along the shaft, not along the wing: a wing is hypot(72, 24), about 75.9
    // long.
    EXPECT_NEAR(Len(lines[size_t(i)]), std::hypot(72.0f, 24.0f), 0.05f);
    EXPECT_EQ(lines[size_t(i)].attr, 6);
  }
  EXPECT_NEAR(std::hypot(lines[1].lin.pt2.x - lines[2].lin.pt2.x, lines[1].lin.pt2.y - lines[2].lin.pt2.y), 48, 0.05f);
  // A leader left right after its first point makes nothing.
  s.Click(512, 512).Key(kKeyShiftF10).Run();
  EXPECT_EQ(Ents().size(), 3u);
  // With no leader under way the same key ends the command, and zak gets its old value back.
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(Dwg()->zak, 1);
}

TEST_F(LeaderAlignTest, ClosedArrowsAndDotsShortenTheLastSegment) {
  struct Case {
    int16_t styleKey;
    // The tip is at x = 0 and the shaft comes from x = 1024, so this is also the length taken off:
    // 72 for the closed arrow, 48 for the dot.
    float end;  // where the shaft now ends along x
    int16_t kind;
  } cases[] = {{kKeyF1 + 1, 72, VXEntLin}, {kKeyF1 + 2, 48, VXEntArc}};
  for (const Case& c : cases) {
    // The entities of the case before must go, or lines[0] would be the earlier shaft.
    for (TEntRec& e : Ents()) EntDelete(e);
    ScriptedSession s;
    s.Start(kCmdLeaderArrow);
    // The three keys set the style before the first point; the last Shift+F10 finishes the leader.
    s.Key(kKeyF1 + 1).Key(c.styleKey).Key(kKeyShiftF10).Click(1024, 0).Click(0, 0).Key(kKeyShiftF10).Run();
    const auto lines = Ents(VXEntLin);
    ASSERT_FALSE(lines.empty());
    ExpectNear(lines[0].lin.pt2, c.end, 0, "shortened shaft");
    EXPECT_FALSE(Ents(c.kind).empty());
    if (c.kind == VXEntArc) {
      EXPECT_EQ(s.KeyLabel(3), "");  // no length key for the dot
      // The radius equals the shortening, so the shaft stops one radius short of the tip.
      EXPECT_NEAR(Ents(VXEntArc)[0].arc.Radius, 48, 1e-3);
    }
    s.Key(kKeyShiftF10).Run();
  }
  // The style picked by key stays in the text settings after the session, so it is put back for
  // the tests after.
  TextCmdSettings().arrowStyle = 0;
}

TEST_F(LeaderAlignTest, TextsOfEveryAngleEndOnTheReferenceLine) {
  TextCmdSettings().justify = 0;
  std::vector<TLglAddr> picked;
  const float angles[] = {0.0f, 0.5f, -0.7f};
  for (int i = 0; i < 3; ++i) {
    // Different angles and starting points keep the texts from lining up before the command runs.
    DwgTextAngle() = angles[i];
    TEntRec e;
    ASSERT_TRUE(TextMakeEntity(e, ShortStr<255>("Text"), TVec3{100.0f * float(i), 300.0f * float(i), 0}));
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    // The address is taken after EntAdd, once the entity is in the drawing; the queued selection
    // refers to entities by it.
    picked.push_back(e.own);
  }
  DwgTextAngle() = 0;
  // A line goes into the selection too, to show that the command leaves entities other than texts
  // where they are.
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt2 = TVec3{10, 10, 0};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, CurLayer()));
  picked.push_back(line.own);
  // One queued list answers one selection, so the second run below needs its own.
  SubCmdDoubles::Selections().push_back(picked);
  ScriptedSession s;
  s.Start(kCmdAlignTexts);
  // A vertical reference line at x = 2048, left justification.
  s.Click(2048, 0).Click(2048, 1024).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 3u);
  for (const TEntRec& t : texts) EXPECT_NEAR(t.text.start.x, 2048, 0.05f);
  // Moving three texts counts as a single step to undo.
  EXPECT_EQ(UndoStepCount(), 1);
  ExpectNear(Ents(VXEntLin)[0].lin.pt2, 10, 10, "lines stay");
  // Right justification: the texts end on the line.
  TextCmdSettings().justify = 2;
  SubCmdDoubles::Selections().push_back(picked);
  s.Start(kCmdAlignTexts);
  s.Click(2048, 0).Click(2048, 1024).Run();
  // A turned text reaches width x cos(angle) along x: at 0.5 radians it starts about 0.88 of its
  // width left of 2048.
  for (const TEntRec& t : Ents(VXEntTxt))
    EXPECT_NEAR(t.text.start.x + TextEntWidth(t) * std::cos(t.text.ang), 2048, 0.05f);
  TextCmdSettings().justify = 0;
}

TEST_F(LeaderAlignTest, TextPositionHandsThePointOrTheEndingKeyBack) {
  TTextPositionArgRec a{};
  int16_t result = 0;
  // Prepares the record and answers with the number of the command to start on it.
  CallCommand253(0, a, result);
  ASSERT_EQ(result, kCmdTextPosition);
  ScriptedSession s;
  s.Start(kCmdTextPosition, &a);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(2), ScriptedSession::Msg(3336, 8));
  s.Key(kKeyF1).Key(kKeyF1 + 2).Run();  // ignored
  EXPECT_FALSE(s.Click(256, 384).Run());
  const TTextPositionArgRec got = a;  // a packed record: compared by value
  EXPECT_EQ(int(got.result), 0);
  EXPECT_FLOAT_EQ(float(got.x), 256);
  EXPECT_FLOAT_EQ(float(got.y), 384);
  s.Start(kCmdTextPosition, &a);
  // Moving the cursor gives no point; the key ends the input and comes back with result 2, where a
  // click gave 0.
  EXPECT_FALSE(s.Move(128, 128).Key(kKeyShiftF10).Run());
  EXPECT_EQ(int(a.result), 2);
  EXPECT_EQ(int(a.key), int(kKeyShiftF10));
}

TEST_F(LeaderAlignTest, TheStyleKeyOpensTheInstalledFormOrSaysNotAvailable) {
  // Static because the lambdas below capture nothing and so can't use ordinary locals.
  static int16_t asked = -1;
  static std::vector<std::string> bar;
  TTextPositionArgRec a{};
  a.textKind = 1;
  ScriptedSession s;
  s.Start(kCmdTextPosition, &a);
  s.Key(kKeyShiftF1 + 4).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6997));
  TTextUiEntries ui;
  ui.styleDialog = [](int16_t kind) { asked = kind; };
  ui.styleBarShow = [](bool on) { bar.push_back(on ? "shown" : "hidden"); };
  ui.styleBarDisable = [](bool on) { bar.push_back(on ? "disabled" : "enabled"); };
  // Installed while the session is running: the next press of the key already finds the form.
  SetTextUiEntries(ui);
  s.Key(kKeyShiftF1 + 4).Run();
  EXPECT_EQ(asked, 1);
  // The text command shows the bar and disables it while a line is typed.
  s.Start(kCmdText);
  s.Click(0, 0).Text("a").Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  EXPECT_EQ(bar, (std::vector<std::string>{"shown", "disabled", "enabled", "hidden"}));
  // Empty entries again, so that later tests don't call these lambdas.
  SetTextUiEntries(TTextUiEntries{});
}

TEST_F(LeaderAlignTest, TheFontFileNameIsCutToEightCharacters) {
  ShortStr<8> font("roman");
  TFontFileArgRec a{&font};
  // Folder and extension are dropped, then the 12 letters of the name are cut to the 8 that font
  // holds.
  SubCmdDoubles::Files().push_back("/fonts/verylongname.chr");
  ScriptedSession s;
  s.Start(kCmdSelectFontFile, &a);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(font.str(), "verylong");
  // A selection that answers nothing keeps the name.
  s.Start(kCmdSelectFontFile, &a);
  // The one queued file went to the first run, so this one gets no answer.
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(font.str(), "verylong");
}

}  // namespace
