// Replacing symbol instances and purging unused definitions: only the
// instances of the old symbol change (all of another symbol with the
// all-symbols flag), they keep their placement and the change is one undo
// step; the purge keeps what an instance uses, also inside another
// definition, and says how many it deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/cmdloop.h"
#include "commands/database/symcmds.h"
#include "commands/database/symreplace.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entimage.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/tests/sympage_fixture.h"
#include "kernel/base/messages.h"
#include "kernel/geometry/matrix.h"
#include "platform/text/codepage.h"

namespace {

class SymReplaceTest : public SymLineBodyTest {
 protected:
  TEntRec Place(const TSymRec& sym, float x) {
    TEntRec e;
    EXPECT_TRUE(SymPlaceInstance(sym, TVec3{x, 0, 0}, e));
    return e;
  }
  // The symbol names of the instances on the current layer, in order.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const TEntRec& e : Entities(CurLayer()))
      if (e.kind == 11) out.push_back(StrStd(e.sym.symname));
    return out;
  }
  // An instance of `inner` added to the body of `outer`, read back.
  bool Nest(TSymRec& outer, const TSymRec& inner) {
    TEntRec nested;
    EntInit(nested, 11);
    StrFromView(nested.sym.symname, 63, StrView(inner.name));
    nested.sym.symdef = inner.own;
    MatrixUnit(nested.sym.modmat);
    return SymAddEnt(outer, nested, TVec3{0, 0, 0}, TVec3{5, 5, 0}) && SymGet(outer, outer.own);
  }
  std::vector<std::string> Definitions() {
    std::vector<std::string> out;
    TSymRec s;
    for (TLglAddr a = SymFirst(); !IsNil(a) && SymGet(s, a); a = s.next) out.push_back(StrStd(s.name));
    return out;
  }
};

TEST_F(SymReplaceTest, OnlyTheOldSymbolsInstancesChangeAndKeepTheirPlace) {
  const TSymRec a = Def("A", 10, 10), b = Def("B", 20, 5), c = Def("C", 5, 5);
  Place(a, 0);
  Place(b, 100);
  Place(c, 200);
  const TEntRec a2 = Place(a, 300);
  struct Case {
    bool all;
    std::vector<std::string> after;
  } cases[] = {{false, {"B", "B", "C", "B"}}, {true, {"B", "B", "B", "B"}}};
  for (const Case& k : cases) {
    TEntScan scan;
    ScanInit(scan);
    SymReplaceInScan(scan, a.name, b, k.all);
    EXPECT_EQ(Names(), k.after) << k.all;
  }
  TEntRec now;
  ASSERT_TRUE(EntGet(now, a2.own));
  EXPECT_TRUE(LglAddrEqual(now.sym.symdef, b.own));
  EXPECT_FLOAT_EQ(now.sym.modmat.m[12], a2.sym.modmat.m[12]);  // the insertion point kept
}

TEST_F(SymReplaceTest, PurgeKeepsWhatIsUsedAlsoInsideAnotherDefinition) {
  const TSymRec c = Def("C", 5, 5);
  TSymRec a = Def("A", 10, 10);
  Def("B", 20, 5);
  // C used only inside A.
  ASSERT_TRUE(Nest(a, c));
  Place(a, 0);
  uint8_t ask = 1;
  KernelGlobals->CmdStateSize = 0;
  CmdSymPurge(kModeQuery, nullptr, nullptr);
  std::vector<uint8_t> state(size_t(KernelGlobals->CmdStateSize), 0);
  EXPECT_EQ(CmdSymPurge(kModeEnter, state.data(), &ask), 530);  // asked first
  static_cast<TYesNoFlagArgRec*>(CmdLoop().pending)->answer = 1;
  EXPECT_EQ(CmdSymPurge(kModeStep, state.data(), &ask), kResultDone);
  EXPECT_EQ(Definitions(), (std::vector<std::string>{"C", "A"}));
  Str255 one;
  MsgSet(one, Str255::cap, 430);
  ASSERT_FALSE(info_.info.empty());
  EXPECT_EQ(info_.info.back(), "1" + one.str());
  // Without the ask flag: no question, nothing reported.
  Def("D", 1, 1);
  info_.info.clear();
  uint8_t silent = 0;
  EXPECT_EQ(CmdSymPurge(kModeEnter, state.data(), &silent), kResultDone);
  EXPECT_EQ(Definitions(), (std::vector<std::string>{"C", "A"}));
  EXPECT_TRUE(info_.info.empty());
}

// The purge is one undo step: undo gives every definition back at its own
// addresses, byte for byte, with its attributes and its body (a nested
// instance still naming its definition); redo purges again.
TEST_F(SymReplaceTest, PurgeIsUndoneAndRedoneByteForByte) {
  const TSymRec c = Def("C", 5, 5);
  TSymRec a = Def("A", 10, 10);
  const TSymRec kept = Def("K", 3, 3);
  ASSERT_TRUE(Nest(a, c));
  TAtrRec atr;
  AtrInit(atr, kAtrString);
  StrFromView(atr.name, 12, "POPIS");
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  StrFromView(atr.s.str, 80, czech);
  ASSERT_TRUE(AtrAdd(atr, a.firstAtr, a.lastAtr));
  ASSERT_TRUE(SymUpdate(a));
  Place(kept, 0);
  auto images = [&] {
    std::vector<std::vector<uint8_t>> out;
    for (const TLglAddr& at : {c.own, a.own}) {
      TEntImage img;
      std::vector<uint8_t> bytes;
      if (SymImageCapture(CurDwgFile(), at, img)) EntImageEncode(img, bytes);
      out.push_back(bytes);
    }
    return out;
  };
  const auto before = images();
  ASSERT_FALSE(before[1].empty());
  const int steps = UndoStepCount();
  EXPECT_EQ(SymPurgeUnused(), 2);
  EXPECT_EQ(Definitions(), (std::vector<std::string>{"K"}));
  EXPECT_EQ(UndoStepCount(), steps + 1);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(UndoStepGlobal()) << round;
    EXPECT_EQ(Definitions(), (std::vector<std::string>{"C", "A", "K"})) << round;
    EXPECT_EQ(Dwg()->symbolCount, 3);
    EXPECT_EQ(images(), before) << round;
    TSymRec back;
    ASSERT_TRUE(SymGet(back, a.own));
    TAtrRec got;
    ASSERT_TRUE(AtrFind(back.firstAtr, atr.name, got));
    EXPECT_EQ(StrStd(got.s.str), czech);
    TEntRec body;
    ASSERT_TRUE(EntGet(body, back.lastEnt));
    EXPECT_TRUE(LglAddrEqual(body.sym.symdef, c.own));
    ASSERT_TRUE(RedoStep()) << round;
    EXPECT_EQ(Definitions(), (std::vector<std::string>{"K"})) << round;
    EXPECT_EQ(Dwg()->symbolCount, 1);
  }
  // Nothing to purge: no step.
  const int now = UndoStepCount();
  EXPECT_EQ(SymPurgeUnused(), 0);
  EXPECT_EQ(UndoStepCount(), now);
}

}  // namespace
