// The 3D sub-commands 2030, 2048, 2031 and 2042: what they hand to their
// command (the pending record) and what they write back and push when the
// command has answered, with a key or without.
#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/libstubs.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "macro/subcmds.h"
#include "macro/tests/builtin_fixture.h"

namespace {

// Stands in for the commands the sub-commands ask for: the test answers
// their records itself.
int16_t AnswerLater(uint8_t, void*, void*) { return kResultDone; }

// Each test pushes a sub-command's arguments, calls Enter, fills in the record left in pending_ as
// the command would, then calls Step and checks the variables and the stack. Enter has to come
// first: Step works on what Enter left behind, and pending_ is null until then.
class Scan3DSubTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    for (int16_t c : {1034, 1074, 1037, 1058})
      if (!CommandBuilt(c)) RegisterCommand(c, AnswerLater);
  }
  // Enters the sub-command and gives the command it asked for; its record is
  // then pending_.
  int16_t Enter(int16_t sub) {
    bool unknown = false;
    const int16_t asked = MacroSubCommand(sub, kModeEnter, state_, &unknown);
    // Taken straight after the call, while the record is still the one this sub-command handed
    // over.
    pending_ = CmdLoop().pending;
    return asked;
  }
  int16_t Step(int16_t sub) {
    bool unknown = false;
    return MacroSubCommand(sub, kModeStep, state_, &unknown);
  }
  int32_t ScanVar() {
    const int32_t at = Var(kVmScanSize + 432);
    TEntScan scan{};
    VmPokeScan(scan, at);
    return at;
  }
  int32_t ViewVar() {
    const int32_t at = Var(kVmViewSize);
    TViewRec v{};
    // Initialised first, then overwritten with the working view, so the variable holds a usable
    // view and not a blank one.
    ViewInit(v);
    ViewGetWorking(v);
    VmPokeView(at, v);
    return at;
  }
  // The same buffer goes to the enter, step and leave calls, so it must live as long as the
  // fixture, not one call.
  alignas(8) uint8_t state_[64] = {};
  void* pending_ = nullptr;
};

TEST_F(Scan3DSubTest, HiddenLineHandsTheLayerOnlyWithOutputToALayer) {
  const TLglAddr layer = CurLayer();
  // The layer is pushed in both rounds, since the argument list is fixed; only the flag decides
  // whether the record gets it or nil.
  for (bool toLayer : {false, true}) {
    VmPushLong(ScanVar());
    PushAddr(layer);
    VmPushLong(ViewVar());
    VmPushBool(toLayer);
    VmPushBool(true);  // draw the hidden lines
    // Cleared in each round, so the 1 read after Enter was set by this Enter and not left from the
    // round before.
    KernelGlobals->HidMacroRun = 0;
    ASSERT_EQ(Enter(2030), 1034);
    EXPECT_EQ(KernelGlobals->HidMacroRun, 1) << "set for the run to clear";
    auto& rec = *static_cast<TScanCopyArgRec*>(pending_);
    EXPECT_EQ(int(rec.a), toLayer ? 1 : 0);
    EXPECT_EQ(int(rec.b), 1);
    EXPECT_EQ(IsNil(rec.layer), !toLayer) << toLayer;
    if (toLayer) {
      EXPECT_TRUE(LglAddrEqual(rec.layer, layer));
    }
    // The command's answer differs between the rounds, so the popped boolean must come from the
    // record: 0 gives false, 1 gives true.
    rec.finished = toLayer ? 1 : 0;
    EXPECT_EQ(Step(2030), kResultDone);
    EXPECT_EQ(VmPopBool(), toLayer);
    EXPECT_TRUE(StackEmpty());
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Scan3DSubTest, ShadingHandsItsWordsAndTextAndPushesWhetherItDrew) {
  VmPushLong(ScanVar());
  PushAddr(CurLayer());
  VmPushLong(ViewVar());
  // The 3 and 4 differ, and the middle flag differs from its neighbours, so swapped words or a
  // shifted flag show up in the record.
  VmPushInt(3);
  VmPushInt(4);
  VmPushBool(true);
  VmPushBool(false);
  VmPushBool(true);
  VmPushLong(StrVar(CzechOem()));
  ASSERT_EQ(Enter(2048), 1074);
  auto& rec = *static_cast<TScanOptionsArgRec*>(pending_);
  EXPECT_EQ(int(rec.w1), 3);
  EXPECT_EQ(int(rec.w2), 4);
  EXPECT_EQ(int(rec.b1), 1);
  EXPECT_EQ(int(rec.b2), 0);
  EXPECT_EQ(int(rec.b3), 1);
  // The text is length-prefixed: byte 0 holds the length and the characters start at byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.text + 1), rec.text[0]), CzechOem());
  rec.done = 1;
  Step(2048);
  EXPECT_TRUE(VmPopBool());
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Scan3DSubTest, ArcInputWritesThePointAndValuesOnlyWithoutAKey) {
  struct Case {
    uint8_t resultKind;
    int16_t key;
  };
  // The first round ends normally with key 0, the second by key 27 with kind 2. The record carries
  // the same arc in both, so any difference in the variables comes from the kind.
  for (const Case& c : {Case{0, 0}, Case{2, 27}}) {
    const int32_t flag = Var(1), point = Var(12), r1 = Var(4), r2 = Var(4), r3 = Var(4), key = Var(2);
    VmPokeByte(flag, 1);
    // No answer below equals -9, so a variable still reading -9 was not written.
    for (int32_t r : {r1, r2, r3}) VmPokeReal(r, -9.f);
    PushStrVar(StrVar(CzechOem()));
    // The prompt goes first, then the six addresses with the key's last; the sub-command takes
    // them by position.
    for (int32_t a : {flag, point, r1, r2, r3, key}) VmPushLong(a);
    ASSERT_EQ(Enter(2031), 1037);
    auto& rec = *static_cast<TArcInputArgRec*>(pending_);
    EXPECT_EQ(rec.promptText.str(), CzechOem());
    EXPECT_EQ(int(rec.promptTail), 0);
    // The record points at the flag and holds no copy, so a null here must stop the test before
    // the reads and the write through it.
    ASSERT_NE(static_cast<uint8_t*>(rec.firstUse), nullptr);
    EXPECT_EQ(*rec.firstUse, 1);
    *rec.firstUse = 0;  // the input started afresh
    rec.resultKind = c.resultKind;
    rec.key = c.key;
    rec.centre = TVec3{1, 2, 3};
    rec.startAngle = 0.25f, rec.endAngle = 0.75f, rec.radius = 5.f;
    Step(2031);
    const bool byKey = c.resultKind == 2;
    EXPECT_EQ(VmPopBool(), byKey);
    // The flag and the key are written back in both rounds; only the point and the three reals
    // depend on how the input ended.
    EXPECT_EQ(VmPeekInt(key), c.key);
    EXPECT_EQ(VmPeekByte(flag), 0);
    // R1..R3 are the radius, then the start and end angles.
    EXPECT_FLOAT_EQ(VmPeekReal(r1), byKey ? -9.f : 5.f);
    EXPECT_FLOAT_EQ(VmPeekReal(r2), byKey ? -9.f : 0.25f);
    EXPECT_FLOAT_EQ(VmPeekReal(r3), byKey ? -9.f : 0.75f);
    // The point was never filled, so the key round relies on a new variable reading 0.
    EXPECT_FLOAT_EQ(VmPeekPoint(point).x, byKey ? 0.f : 1.f);
    EXPECT_TRUE(StackEmpty());
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Scan3DSubTest, PointListIsWrittenEvenWhenAKeyEndedIt) {
  for (uint8_t resultKind : {uint8_t(0), uint8_t(2)}) {
    // Room for 36 points of 12 bytes, 432 in all, the same 36 that are read back into g below.
    const int32_t flag = Var(1), polygon = Var(36 * 12), count = Var(2), key = Var(2);
    PushStrVar(StrVar(CzechOem()));
    for (int32_t a : {flag, polygon, count, key}) VmPushLong(a);
    ASSERT_EQ(Enter(2042), 1058);
    auto& rec = *static_cast<TPointListArgRec*>(pending_);
    EXPECT_EQ(int(rec.object), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.text + 1), rec.text[0]), CzechOem());
    rec.result = resultKind;
    const int16_t endKey = resultKind == 2 ? 349 : 0;
    rec.key = endKey;
    rec.count = 2;
    rec.points[0] = TVec3{1, 1, 0};
    rec.points[1] = TVec3{4, 5, 0};
    Step(2042);
    EXPECT_EQ(VmPopBool(), resultKind == 2);
    EXPECT_EQ(VmPeekInt(count), 2);
    TVec3 g[36];
    VmPeekPolygon(polygon, g);
    // The second point is checked, so a list written with the wrong spacing, or only its first
    // point, would fail.
    EXPECT_FLOAT_EQ(g[1].y, 5.f);
    // The record went with the finished sub-command: the key kept aside.
    EXPECT_EQ(VmPeekInt(key), endKey);
    EXPECT_TRUE(StackEmpty());
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Scan3DSubTest, ABreakWritesAndPushesNothing) {
  const int32_t flag = Var(1), polygon = Var(36 * 12), count = Var(2), key = Var(2);
  // A 7 that the sub-command must leave alone; a count written on leaving would replace it.
  VmPokeInt(count, 7);
  PushStrVar(StrVar("x"));
  for (int32_t a : {flag, polygon, count, key}) VmPushLong(a);
  ASSERT_EQ(Enter(2042), 1058);
  bool unknown = false;
  // Leaving takes the place of Step, and the record is never answered. The empty stack then shows
  // two things: the arguments were taken, and no boolean was pushed.
  EXPECT_EQ(MacroSubCommand(2042, kModeLeave, state_, &unknown), kResultDone);
  EXPECT_EQ(VmPeekInt(count), 7);
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
