// The database-link switch of the circle and arc commands, and the stubs
// that hand a vector or an entity to the commands they start.
#include "commands/draw2d/dlines/dblinkswitch.h"

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/dblinks.h"

namespace {

class DbLinkSwitchTest : public SessionFixture {};

TEST_F(DbLinkSwitchTest, WithoutZakAndDoubleLinesNothingChanges) {
  KernelGlobals->RootIdle = 1;
  DbLinkAutoSet(0);
  Dwg()->zak = 1;
  Dwg()->doubleLineMode = 0;
  TDbLinkSave s{};
  DbLinkSwitchSave(s);
  EXPECT_EQ(s.saved, 0);
  EXPECT_EQ(KernelGlobals->RootIdle, 1);
  EXPECT_EQ(DbLinkAuto(), 0);
  DbLinkSwitchRestore(s);
  EXPECT_EQ(DbLinkAuto(), 0);
}

TEST_F(DbLinkSwitchTest, TheSwitchIsUndoneAsItWasMade) {
  KernelGlobals->RootIdle = 1;
  DbLinkAutoSet(0);
  Dwg()->zak = 1;
  Dwg()->doubleLineMode = 1;
  RefreshDbLinkStatus();  // the first display takes the list's default link
  ShortStr<8> before;
  DbLinkCurrentName(before, 8);
  TDbLinkSave s{};
  DbLinkSwitchSave(s);
  EXPECT_EQ(s.saved, 1);
  EXPECT_EQ(KernelGlobals->RootIdle, 0);  // the switch toggles refuse meanwhile
  EXPECT_EQ(DbLinkAuto(), 1);
  // Message 5857's link, the walls' table, is in the shipped link list: it is
  // current while the switch lasts, and the restore gives back the one before.
  ShortStr<8> during;
  DbLinkCurrentName(during, 8);
  EXPECT_EQ(during.str(), "STENY");
  DbLinkSwitchRestore(s);
  EXPECT_EQ(KernelGlobals->RootIdle, 1);
  EXPECT_EQ(DbLinkAuto(), 0);
  ShortStr<8> after;
  DbLinkCurrentName(after, 8);
  EXPECT_EQ(after.str(), before.str());
  // Switched off by hand meanwhile: the restore leaves it.
  DbLinkSwitchSave(s);
  DbLinkAutoSet(0);
  DbLinkSwitchRestore(s);
  EXPECT_EQ(DbLinkAuto(), 0);
}

TEST_F(DbLinkSwitchTest, StubsFillTheRecordAndNameTheCommand) {
  TVectorArgRec v{};
  int16_t result = 0;
  CallCmd577(TVec3{1, 2, 3}, v, result);
  EXPECT_EQ(result, 577);
  EXPECT_EQ(CmdLoop().pending, &v);
  EXPECT_EQ(v.v.z, 3);
  TEntPtrArgRec e{};
  int dummy = 0;
  CallCmd362(&dummy, 1, e, result);
  EXPECT_EQ(result, 362);
  EXPECT_EQ(e.ent, &dummy);
  CallCmd384(result);
  EXPECT_EQ(result, 384);
}

}  // namespace
