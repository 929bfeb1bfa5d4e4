// The element data built-in run from an assembled macro: the element data
// dialog (a double answering as the user would) is asked over a set, and
// when confirmed its data go to the one entity the macro names, which is
// then the set's only member; cancelled, refused or pointing nowhere, the
// status is -1. The entry texts the data are applied from keep Czech
// letters unchanged.
#include <fstream>
#include <string>
#include <vector>

#include "shell/dialoghooks.h"
#include "commands/building/identify/elemdataapply.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/tests/wall_support.h"
#include "libs/vxformat/progfile.h"
#include "macro/tests/macro_fixture.h"
#include "platform/text/codepage.h"
#include "tools/vxxasm/vxxasm.h"

namespace {

constexpr const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// The dialog as the program shows it: every call recorded, modal calls
// answered with the answer set for the test.
struct DialogDouble {
  static inline std::vector<std::pair<int16_t, int16_t>> calls;
  static inline bool confirm = true;
  static inline TElemDefRec record;
  static bool Action(int16_t set, int16_t mode) {
    calls.emplace_back(set, mode);
    return mode != 0 && confirm;
  }
  static TElemDefRec* Record(int16_t mode) { return mode == 1 ? &record : nullptr; }
};

class ElemDataBuiltinTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    ASSERT_EQ(Open("Prvek"), kDwgOk);
    DialogHooks().elemDataAction = &DialogDouble::Action;
    DialogHooks().elemDataRecord = &DialogDouble::Record;
    DialogDouble::calls.clear();
    ElemDefInit(DialogDouble::record, 1, nullptr);
  }
  void TearDown() override {
    DialogHooks().elemDataAction = nullptr;
    DialogHooks().elemDataRecord = nullptr;
    MacroTest::TearDown();
  }

  // Runs "status := B242(at, set)" assembled from source; the status.
  int16_t RunB242(int32_t at, int set) {
    const std::string source = "        jmp main\nSTATUS: .int 7\nmain:   pushl " + std::to_string(at) +
                               "\n        pushi " + std::to_string(set) +
                               "\n        pusha STATUS\n        b 242\n        load 2, STATUS\n        halt\n";
    const TVxxAssembly a = VxxAssemble(source, "prvek.vxs");
    EXPECT_TRUE(a.Ok());
    std::ofstream(ProgramPath(), std::ios::binary | std::ios::trunc) << ProgramFileFromImage(a.image);
    EXPECT_EQ(MacroLoadChecked(Str255(ProgramPath())), MacroLoadResult::Ok);
    EXPECT_EQ(Run(), 0);
    const int16_t status = TopInt();
    MacroClose();
    return status;
  }
};

TEST_F(ElemDataBuiltinTest, TheConfirmedDataGoToTheNamedEntityAlone) {
  TEntRec wall = AddWall(Dwg()->pen, 0, 0, 1000, 0, 100, 0, 300);
  TEntRec other = AddWall(Dwg()->pen, 0, 500, 1000, 500, 100, 0, 300);
  ElemFieldSetText(DialogDouble::record, 12, Str255("250"));
  float height = 0;
  ASSERT_TRUE(FieldToLen(DialogDouble::record, 12, height));
  ASSERT_NE(height, 300);
  const int32_t wallAt = VmLongOfAddr(wall.own);
  struct Case {
    const char* what;
    bool confirm;
    int32_t at;
    int set;
    int16_t status;
    bool asked;       // the dialog was prepared and asked over the set
    int32_t members;  // of set 3 afterwards (it held the other wall before)
    float wallHeight;
  } cases[] = {
      {"cancelled", false, wallAt, 3, -1, true, 1, 300},
      {"no set of the sixteen", true, wallAt, 16, -1, false, 1, 300},
      {"nothing at the address", true, VmLongOfAddr(TLglAddr{0x0FFF, 0x0100}), 3, -1, true, 0, 300},
      {"confirmed", true, wallAt, 3, 0, true, 1, height},
  };
  for (const Case& c : cases) {
    SelSetClear(3);
    ASSERT_TRUE(EntGet(other, other.own));
    ASSERT_TRUE(SelSetAdd(3, other));
    DialogDouble::calls.clear();
    DialogDouble::confirm = c.confirm;
    EXPECT_EQ(RunB242(c.at, c.set), c.status) << c.what;
    const std::vector<std::pair<int16_t, int16_t>> asked = {{int16_t(c.set), 0}, {int16_t(c.set), 1}};
    EXPECT_EQ(DialogDouble::calls, c.asked ? asked : decltype(asked){}) << c.what;
    EXPECT_EQ(SelSetCount(3), c.members) << c.what;
    ASSERT_TRUE(EntGet(wall, wall.own));
    EXPECT_NEAR(wall.wall.Bound.Hite - wall.wall.Bound.Base, c.wallHeight, 1e-3) << c.what;
    EXPECT_EQ(EntInSelSet(3, wall), c.status == 0) << c.what;
    ASSERT_TRUE(EntGet(other, other.own));
    EXPECT_NEAR(other.wall.Bound.Hite - other.wall.Bound.Base, 300, 1e-3) << c.what;  // never the other member
  }
  EXPECT_TRUE(errors_.errors.empty());
}

TEST(ElemDefNames, TheThirteenValueEntriesKeepTheirTexts) {
  TElemDefRec def;
  ElemDefInit(def, 1, nullptr);
  const std::string oem = plat::Utf8ToOem(kCzech);
  for (int i = 0; i < kElemDefNamedEntries; ++i)
    ElemFieldSetText(def, kElemDefNamedEntry[i], Str255(i == 0 ? oem : std::to_string(i)));
  ElemFieldSetText(def, 3, Str255("not applied"));
  TElemDefNames names;
  ElemDefEntryNames(def, names);
  EXPECT_EQ(plat::OemToUtf8(StrStd(names.texts[0])), kCzech);
  for (int i = 1; i < kElemDefNamedEntries; ++i) EXPECT_EQ(StrStd(names.texts[i]), std::to_string(i));
}

}  // namespace
