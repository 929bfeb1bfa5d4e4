// The named selection sets command through the input gate: choosing a set,
// adding and removing picked entities, renaming, clearing, the
// sets-in-use switch and the highlight preference, kept with the drawing.
#include <gtest/gtest.h>

#include <cstring>

#include "commands/edit2d/editcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/database/attributes.h"
#include "kernel/database/selsets.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kF8 = 322, kF9 = 323, kF10 = 324, kS1 = 340, kS9 = 348, kExit = 349;

class NamedSetsTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterEditCommands();
    a = Line(10, 10, 40, 10);
    b = Line(10, 30, 40, 30);
    far = Line(500, 500, 540, 500);
  }
  static std::string Utf8(const std::string& s) { return plat::OemToUtf8(s); }
  // Picks the two lines near the origin, one selection each.
  static void PickBoth(ScriptedSession& s) {
    s.Click(25, 10).Run();
    s.Click(25, 30).Run();
  }
  TEntRec a{}, b{}, far{};
};

TEST_F(NamedSetsTest, ASetIsChosenFilledKeptAndRecalled) {
  ScriptedSession s;
  s.Start(kCmdNamedSets);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(EditSettingsGet().activeSet & 0xFF, 0);
  // Shift+F9 with no set active changes nothing.
  s.Key(kS9).Run();
  EXPECT_EQ(EditSettingsGet().activeSet, 0);
  s.Key(kS1 + 2).Run();  // set 2
  EXPECT_EQ(EditSettingsGet().activeSet, 1u << 2);
  PickBoth(s);
  EXPECT_EQ(SelSetCount(2), 2);
  EXPECT_EQ(UndoStepCount(), 2);
  // The same entities once more: nothing is added.
  PickBoth(s);
  EXPECT_EQ(SelSetCount(2), 2);
  s.Key(kExit);
  EXPECT_FALSE(s.Run());

  // A later run finds the set active with its members; F8 removes.
  ScriptedSession s2;
  s2.Start(kCmdNamedSets);
  ASSERT_TRUE(s2.Run());
  EXPECT_EQ(EditSettingsGet().activeSet, 1u << 2);
  s2.Key(kF8).Run();
  s2.Click(25, 30).Run();  // the upper line
  EXPECT_EQ(SelSetCount(2), 1);
  TEntRec r;
  ASSERT_TRUE(EntGet(r, a.own));
  EXPECT_TRUE(EntInSelSet(2, r));
  // F10 and yes clear it.
  s2.Key(kF10).Run();
  s2.Text("A").Key(13).Run();
  EXPECT_EQ(SelSetCount(2), 0);
  s2.Key(kExit).Run();
  // The key of the active set leaves none active, in-use bit too.
  s2.Key(kS9).Run();
  EXPECT_TRUE(EditSettingsGet().activeSet & 0x8000u);
  s2.Key(kS1 + 2).Run();
  EXPECT_EQ(EditSettingsGet().activeSet, 0);
  s2.Key(kExit);
  EXPECT_FALSE(s2.Run());
}

TEST_F(NamedSetsTest, ANameOfAnotherSetIsRefused) {
  char names[8][8];
  EditSetNamesGet(names);
  std::memcpy(names[5], "OKNA    ", 8);
  ASSERT_TRUE(EditSetNamesPut(names));
  ScriptedSession s;
  s.Start(kCmdNamedSets);
  s.Key(kS1 + 2).Run();
  s.Key(kF9).Run();
  s.Key(8).Key(8).Key(8).Key(8).Key(8).Key(8).Key(8).Key(8).Text("OKNA").Key(13).Run();
  EditSetNamesGet(names);
  EXPECT_EQ(std::string(names[2], 1), "2");
  const std::string cz = plat::Utf8ToOem("Dveře");
  s.Key(kF9).Run();
  s.Key(8).Key(8).Key(8).Key(8).Key(8).Key(8).Key(8).Key(8).Text(plat::Utf8ToAnsi("Dveře")).Key(13).Run();
  EditSetNamesGet(names);
  EXPECT_EQ(std::string(names[2], 8), cz + std::string(8 - cz.size(), ' '));
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
  // Without block 12 highlighting starts off.
  int16_t v = 0;
  EXPECT_FALSE(GetIdBlock12(v) && v == 255);
}

}  // namespace
