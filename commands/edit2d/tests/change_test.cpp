// The change command through the input gate: properties switched on and
// given, applied to a window selection as one undo step; levels by kind;
// the transfer of a reference entity's values; texts changed by the text
// style form and their contents edited one after another, Czech letters
// kept.
#include <gtest/gtest.h>

#include "commands/edit2d/change/changecmd.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kF8 = 322, kF9 = 323, kF10 = 324, kSF3 = 342, kSF4 = 343, kSF2 = 341, kSF5 = 344, kSF6 = 345,
                  kSF7 = 346, kSF8 = 347, kSF10 = 349;
const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

class ChangeTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    TEditSettings es;
    EditSettingsDefaults(es);
    es.selMode = 1;  // each pick one entity, each a selection of its own
    ASSERT_TRUE(EditSettingsPut(es));
  }
};

TEST_F(ChangeTest, TheColourAloneChangesOnlyTheColourInOneUndoStep) {
  TEntRec a = Line(0, 0, 10, 0), b = Line(0, 20, 10, 20), far = Line(100, 100, 110, 100);
  const std::string before = Image();
  const int steps = UndoStepCount();
  ScriptedSession s;
  s.Start(562);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(10), ScriptedSession::Msg(3473, 8));
  s.Key(kF10).Key(317).Run();  // colour on: F3 of the colour choice gives colour 3
  s.Click(5, 0).Click(5, 20).Run();
  EXPECT_EQ(Get(a).color, 3);
  EXPECT_EQ(Get(b).color, 3);
  EXPECT_NE(Get(far).color, 3);
  EXPECT_EQ(Get(a).linetype, a.linetype);
  EXPECT_EQ(Get(a).width, a.width);
  EXPECT_EQ(UndoStepCount(), steps + 2);  // one step per selection
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  while (UndoStepCount() > steps) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Get(a).color, a.color);
  EXPECT_EQ(Get(b).color, b.color);
}

TEST_F(ChangeTest, NoSwitchOnShowsWhyAndChangesNothing) {
  Line(0, 0, 10, 0);
  const std::string before = Image();
  ScriptedSession s;
  s.Start(562);
  s.Click(5, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1612));
  EXPECT_EQ(Image(), before);
}

TEST_F(ChangeTest, LevelsGoWhereEachKindKeepsThem) {
  struct Case {
    const char* what;
    int16_t kind;
    bool levels, hite;
  } cases[] = {
      {"line", VXEntLin, true, true},     {"point", VXEntMrk, true, false}, {"circle", VXEntCrc, true, true},
      {"text", VXEntTxt, true, true},     {"polyline", VXEntPln, true, true}, {"wall", VXEntWall, true, true},
      {"symbol", VXEntSym, false, false},
  };
  for (const Case& c : cases) {
    TEntRec e{};
    EntInit(e, c.kind);
    ChangeLevelsSet(e, true, 5, true, 7);
    float b = 0, h = 0;
    bool hasHite = false;
    EXPECT_EQ(ChangeLevelsGet(e, b, h, hasHite), c.levels) << c.what;
    if (!c.levels) continue;
    EXPECT_EQ(b, 5) << c.what;
    EXPECT_EQ(hasHite, c.hite) << c.what;
    EXPECT_EQ(h, c.hite ? 7 : 5) << c.what;  // a point gives its z for both
  }
  TEntRec l{};
  EntInit(l, VXEntLin);
  ChangeLevelsSet(l, true, 3, true, 9);
  EXPECT_EQ(l.lin.pt1.z, 3);
  EXPECT_EQ(l.lin.pt2.z, 9);
}

TEST_F(ChangeTest, BaseAndHiteAreAskedWhenSwitchedOnAndPutOnTheSelection) {
  TEntRec l = Line(0, 0, 10, 0);
  ScriptedSession s;
  s.Start(562);
  s.Key(kSF3).Line("0.5").Run();  // base
  s.Key(kSF4).Line("2.5").Run();  // hite
  s.Click(5, 0).Run();
  const TEntRec r = Get(l);
  EXPECT_GT(r.lin.pt2.z, r.lin.pt1.z);
  EXPECT_NE(r.lin.pt1.z, 0);
  // Switched off, nothing is asked; switched on again, the value is still there.
  const float base = r.lin.pt1.z;
  s.Key(kSF3).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(673)), std::string::npos);
  s.Key(kSF3).Key(13).Run();
  TEntRec l2 = Line(0, 50, 10, 50);
  s.Click(5, 50).Run();
  EXPECT_NEAR(Get(l2).lin.pt1.z, base, 1e-3);
}

TEST_F(ChangeTest, TransferTakesTheReferenceValuesAndShiftF7SwitchesAllOn) {
  TEntRec ref = Line(0, 0, 100, 0);
  ref.color = 5;
  ref.linetype = 3;
  ref.width = 4;
  ASSERT_TRUE(EntUpdate(ref));
  TEntRec target = Line(0, 50, 100, 50);
  ScriptedSession s;
  s.Start(562);
  s.Key(kSF6).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1742));
  s.Click(50, 0).Run();  // the reference
  EXPECT_EQ(s.KeyLabel(17), ScriptedSession::Msg(3816, 8));
  s.Key(kSF7).Run();  // every value is passed on, none asked for
  s.Click(50, 50).Run();
  const TEntRec r = Get(target);
  EXPECT_EQ(r.color, 5);
  EXPECT_EQ(r.linetype, 3);
  EXPECT_EQ(r.width, 4);
  s.Key(kSF10).Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

// The text style form answers as a user would: the height switched on at 40.
bool FormHeight40(TChangeData& d) {
  d.changeHeight = true;
  d.height = 40;
  return true;
}

TEST_F(ChangeTest, TextsTakeTheHeightOfTheStyleFormAndKeepTheirLetters) {
  TEntRec t = Text(0, 0, plat::Utf8ToOem(kCzech).c_str());
  TEntRec l = Line(0, 30, 10, 30);
  ChangeTextForm() = &FormHeight40;
  ScriptedSession s;
  s.Start(562);
  s.Key(kSF8).Run();  // text mode
  EXPECT_EQ(s.KeyLabel(15), ScriptedSession::Msg(6820, 8));
  s.Key(kSF5).Run();  // the style form
  s.Click(3, 3).Click(5, 30).Run();
  ChangeTextForm() = nullptr;
  const TEntRec r = Get(t);
  EXPECT_EQ(r.text.txtsiz, 40);
  EXPECT_EQ(plat::OemToUtf8(StrStd(r.text.txt)), kCzech);
  EXPECT_EQ(Get(l).color, l.color);  // only texts change
}

TEST_F(ChangeTest, ContentsOfSeveralTextsAreEditedOneUndoStepEach) {
  TEntRec a = Text(0, 0, "A"), b = Text(0, 100, "B"), c = Text(0, 200, "C");
  const int steps = UndoStepCount();
  ScriptedSession s;
  s.Start(562);
  s.Key(kSF8).Key(kSF2).Run();  // text mode, contents editing
  s.Click(3, 3).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(968));
  s.Key(8).Line("AA").Run();
  EXPECT_EQ(StrStd(Get(a).text.txt), "AA");
  // The three texts are one group: picked in group mode, the editor comes
  // back for each in turn.
  TEditSettings es;
  EditSettingsDefaults(es);
  es.selMode = 0;
  ASSERT_TRUE(EditSettingsPut(es));
  const int before = UndoStepCount();
  s.Click(3, 103).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(968));
  s.Key(8).Key(8).Line("A1").Run();
  s.Key(kSF10).Run();  // the second text is left, the third not visited
  EXPECT_EQ(StrStd(Get(a).text.txt), "A1");
  EXPECT_EQ(StrStd(Get(b).text.txt), "B");
  EXPECT_EQ(StrStd(Get(c).text.txt), "C");
  EXPECT_EQ(UndoStepCount(), before + 3);  // the first text opened and edited, the second opened
  (void)steps;
}

TEST_F(ChangeTest, AnEmptiedTextIsDeleted) {
  Text(0, 0, "X");
  ScriptedSession s;
  s.Start(562);
  s.Key(kSF8).Key(kSF2).Run();
  s.Click(3, 3).Run();
  s.Key(8).Key(13).Run();
  EXPECT_EQ(CountKind(VXEntTxt), 0);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(CountKind(VXEntTxt), 1);
}

}  // namespace
