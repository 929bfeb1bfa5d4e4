// The commands that fill the working selection set, through the input gate.
#include <gtest/gtest.h>

#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/database/selsets.h"
#include "macro/sets/workset.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kSF1 = 340, kSF2 = 341, kExit = 349;

class WorkSetTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterEditCommands();
    RegisterWorkSetCommands();
    WorkSelSet() = 4;
    a = Line(10, 10, 40, 10);
    b = Line(10, 30, 40, 30);
  }
  void TearDown() override {
    WorkSelSet() = -1;
    EditFixture::TearDown();
  }
  TEntRec a{}, b{};
};

TEST_F(WorkSetTest, SelectionsAreAddedOnceAndRemovedWithTheRemoveMode) {
  ScriptedSession s;
  s.Start(595);
  ASSERT_TRUE(s.Run());
  // Remove mode is refused while nothing was added.
  s.Key(kSF2).Run();
  s.Click(25, 10).Run();
  EXPECT_EQ(SelSetCount(4), 1);
  s.Click(25, 10).Run();  // the same entity again
  s.Click(25, 30).Run();
  EXPECT_EQ(SelSetCount(4), 2);
  s.Key(kSF2).Run();
  s.Click(25, 10).Run();
  EXPECT_EQ(SelSetCount(4), 1);
  s.Click(25, 30).Run();
  EXPECT_EQ(SelSetCount(4), 0);
  // Back in add mode with the last member gone.
  s.Click(25, 30).Run();
  EXPECT_EQ(SelSetCount(4), 1);
  s.Key(kSF1).Key(kExit);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(SelSetCount(4), 1);  // what was put in stays
}

TEST_F(WorkSetTest, APickMakesTheOnlyMemberAndEmptySpaceEmptiesTheSet) {
  ScriptedSession s;
  s.Start(596);
  ASSERT_TRUE(s.Run());
  s.Click(25, 10).Run();
  s.Click(25, 30).Run();
  ASSERT_EQ(SelSetCount(4), 1);
  TEntRec r;
  ASSERT_TRUE(EntGet(r, b.own));
  EXPECT_TRUE(EntInSelSet(4, r));
  s.Click(900, 900).Run();
  EXPECT_EQ(SelSetCount(4), 0);
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

TEST_F(WorkSetTest, WithoutAWorkingSetBothEndAtOnce) {
  WorkSelSet() = -1;
  for (int16_t c : {595, 596}) {
    ScriptedSession s;
    s.Start(c);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(plat::OemToUtf8(s.Info()), "Pracovní výběrová množina není zvolena");
  }
}

}  // namespace
