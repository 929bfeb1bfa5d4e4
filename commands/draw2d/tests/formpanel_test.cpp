// The macro form: the block's bounds, the shared float of the real, length
// and angle accessors, and the editing commands 1089 and 1090 through the
// input gate (Tab, Shift+Tab, Enter, a click on an element, a function key
// that abandons a value) with the key written into the macro variable.
#include "shell/formpanel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "platform/text/codepage.h"

namespace {

std::vector<std::pair<int32_t, uint16_t>> gPokes;
int32_t PopAddress() { return 77; }
void Poke(int32_t address, uint16_t value) { gPokes.emplace_back(address, value); }

const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

class FormTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterFormCommands();
    FormMacroPort() = TFormMacroPort{&PopAddress, &Poke};
    gPokes.clear();
    ASSERT_TRUE(FormCreate(10, 10, 300, 200, 2, 1, 3));
    ASSERT_TRUE(FormElementText(1, 20, 20, ShortStr<10>("a"), 60, 20, ShortStr<10>("Text"), 6));
    ASSERT_TRUE(FormElementInteger(2, 20, 50, 5, 4, 6, ShortStr<10>("Počet"), 6));
    ASSERT_TRUE(FormElementLength(3, 20, 80, 128, 8, ShortStr<10>("Délka"), 6));
    FormShow();
  }
  void TearDown() override {
    FormClose();
    FormMacroPort() = TFormMacroPort{};
    TextSessionTest::TearDown();
  }
  static int16_t Current() {
    int16_t n = 0;
    PanelGetCurrentElement(FormBlock()->panel, n);
    return n;
  }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(FormTest, NumbersOutsideTheBlockAreRefusedWithAMessage) {
  struct Case {
    bool ok;
    bool (*call)();
  };
  const Case cases[] = {
      {false, [] { return FormButtonSet(21, 0, 0, ShortStr<1>(""), ShortStr<1>("")); }},
      {false, [] { return FormButtonSet(0, 0, 0, ShortStr<1>(""), ShortStr<1>("")); }},
      {true, [] { return FormButtonSet(20, 0, 0, ShortStr<1>(""), ShortStr<20>("Tlacitko9")); }},
      {false, [] { return FormLabelSet(31, 0, 0, ShortStr<1>("")); }},
      {true, [] { return FormLabelSet(30, 0, 0, ShortStr<1>("")); }},
      {false, [] { return FormSetReal(31, 1); }},
      {false, [] { return FormSetInteger(-1, 1); }},
      {true, [] { return FormSetYesNo(30, 1); }},
      {false, [] { return FormCreate(0, 0, 10, 10, 21, 0, 0); }},
      {false, [] { return FormCreate(0, 0, 10, 10, 0, 0, 31); }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.ok);
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(8405)));
  EXPECT_EQ(FormBlock()->buttons[19].label.view(), "Tlacitko") << "cut to 8 characters";
  EXPECT_EQ(FormBlock()->panel.elementCount, 3) << "a refused create keeps the form";
}

TEST_F(FormTest, RealLengthAndAngleShareOneValueAndTextsKeepCzech) {
  ASSERT_TRUE(FormSetLength(3, 256));
  float r = 0, a = 0;
  ASSERT_TRUE(FormGetReal(3, r));
  ASSERT_TRUE(FormGetAngle(3, a));
  EXPECT_FLOAT_EQ(r, 256);
  EXPECT_FLOAT_EQ(a, 256);
  const std::string oem = plat::Utf8ToOem(kCzech);
  ASSERT_TRUE(FormSetText(1, ShortStr<255>(oem)));
  ShortStr<255> t;
  ASSERT_TRUE(FormGetText(1, t));
  EXPECT_EQ(plat::OemToUtf8(t.str()), kCzech);
}

TEST_F(FormTest, TabGoesOnEnterEndsAndTheKeyReachesTheVariable) {
  s.Start(1089);
  ASSERT_TRUE(s.Run());
  EXPECT_TRUE(s.Editing()) << "the first element is edited";
  s.VirtualKey(0x23).Run();  // End
  s.Text("b").Key(9).Run();  // Tab: stored, the next element at once
  EXPECT_EQ(Current(), 2);
  s.Key(271).Run();  // Shift+Tab back to 1
  EXPECT_EQ(Current(), 1);
  s.Key(9).Run();
  EXPECT_EQ(Current(), 2);
  s.Text("7").Key(13).Run();  // Enter: stored, the editing ends
  EXPECT_EQ(Current(), 3);
  ShortStr<255> t;
  ASSERT_TRUE(FormGetText(1, t));
  EXPECT_EQ(t.str(), "ab");
  int16_t n = 0;
  ASSERT_TRUE(FormGetInteger(2, n));
  EXPECT_EQ(n, 7);
  ASSERT_EQ(gPokes.size(), 1u);
  EXPECT_EQ(gPokes[0], (std::pair<int32_t, uint16_t>{77, 13}));
  // Enter on the last element: element 1 is the next to edit.
  s.Start(1089);
  s.Run();
  s.Key(13).Run();
  EXPECT_EQ(Current(), 1);
}

TEST_F(FormTest, AClickOnAnElementAndAnAbandoningKeyEndTheEditing) {
  s.Start(1089);
  s.Run();
  s.Key(kPanelKeyElement + 3).Run();
  ASSERT_EQ(gPokes.size(), 1u);
  EXPECT_EQ(gPokes[0].second, kPanelKeyElement + 3);
  EXPECT_EQ(Current(), 3);
  // Editing resumes at element 3; a function key leaves its value and the element.
  s.Start(1089);
  s.Run();
  s.Text("9").Key(kKeyF1).Run();
  ASSERT_EQ(gPokes.size(), 2u);
  EXPECT_EQ(gPokes[1].second, kKeyF1);
  EXPECT_EQ(Current(), 3);
  float len = 0;
  ASSERT_TRUE(FormGetLength(3, len));
  EXPECT_FLOAT_EQ(len, 128) << "an abandoned value stays as it was";
  // Shift+Tab on element 1 goes to the last element.
  PanelSetCurrentElement(FormBlock()->panel, 1);
  s.Start(1089);
  s.Run();
  s.Key(271).Run();
  EXPECT_EQ(Current(), 3);
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(gPokes.back().second, kKeyShiftF10);
}

}  // namespace
