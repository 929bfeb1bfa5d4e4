// Screen, function-key, message and input built-ins through the dispatch:
// key labels cut or padded to 8 characters, captions read back, prompts
// and info texts (quiet switch, the ready text), the stack of names, the
// pending event, the reference points, the answer record, the wait, and
// the stack left balanced by the built-ins without effect.
#include <gtest/gtest.h>

#include <chrono>

#include "shell/cmdtext.h"
#include "shell/kernelcmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "macro/tests/builtin_fixture.h"

namespace {

// Keeps a copy of each text in the order shown, one list per place on the screen, so a test can
// check both what was shown and how often. The other calls do nothing.
struct RecordingPort : TInfoPromptPort {
  std::vector<std::string> info, prompt, menu;
  void ShowInfoText(PCStr t) override { info.push_back(StrStd(t)); }
  void ShowPromptText(PCStr t) override { prompt.push_back(StrStd(t)); }
  void SetGaugeUsedColour(bool) override {}
  void WriteLog(PCStr) override {}
  void WaitInputEvent() override {}
  void ShowMenuNameText(PCStr t) override { menu.push_back(StrStd(t)); }
};

class ScreenBuiltinsTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    // The name stack is shared by all tests, so it is emptied here; a name left over would turn up
    // in the pops.
    SetInfoPromptPort(&port_);
    NameStackClear();
  }
  void TearDown() override {
    // The port is a member of this fixture, so it must be detached before the fixture goes, or the
    // kernel would keep a pointer to a dead object. The quiet switch is global too and would
    // silence later tests.
    SetInfoPromptPort(nullptr);
    KernelGlobals->QuietMsgs = 0;
    BuiltinTest::TearDown();
  }
  void PushPointVar(int32_t at) { VmPushLong(at); }
  RecordingPort port_;
};

TEST_F(ScreenBuiltinsTest, KeyLabelsAreEightCharactersAndReadBack) {
  struct Case {
    const char* label;
    const char* shown;
  };
  // Five letters get three blanks; fifteen characters are cut to the first eight.
  const Case cases[] = {{"Konec", "Konec   "}, {"Přesunout prvky", "Přesunou"}};
  for (const Case& c : cases) {
    // The conversion comes before the cut: in UTF-8 the ř takes two bytes, so cutting there at
    // eight bytes would lose a letter.
    const int32_t label = StrVar(plat::Utf8ToOem(c.label));
    VmPushInt(3), PushStrVar(label);
    Call(VmTable::Op, 127);
    const int32_t back = StrVar("");
    VmPushInt(3), PushStrVar(back);
    Call(VmTable::A, 241);
    const std::string want = plat::Utf8ToOem(c.shown);
    EXPECT_EQ(Str(back), want) << c.label;
    // Setting a label leaves the key's hint as 60 blanks.
    EXPECT_EQ(FnKeyBar().slot[3].hint, std::string(60, ' '));
    EXPECT_TRUE(FnKeyBar().slot[3].show);
  }
  // An empty label is eight blanks: the key is hidden.
  VmPushInt(3), PushStrVar(StrVar(""));
  Call(VmTable::Op, 127);
  EXPECT_FALSE(FnKeyBar().slot[3].show);
  // Outside 1..20 the variable keeps its text.
  const int32_t kept = StrVar("beze změny");
  // 21 is the first number past the last key.
  VmPushInt(21), PushStrVar(kept);
  Call(VmTable::A, 241);
  EXPECT_EQ(Str(kept), "beze změny");
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ScreenBuiltinsTest, PromptsAndInfoTextsAsTextOrByNumber) {
  const std::string czech = CzechOem();
  const int32_t text = StrVar(czech);
  PushStrVar(text);
  Call(VmTable::Op, 97);
  PushStrVar(text);
  Call(VmTable::Op, 98);
  EXPECT_EQ(port_.prompt, std::vector<std::string>{czech});
  EXPECT_EQ(port_.info, std::vector<std::string>{czech});

  // An empty text shows the ready message.
  Str255 ready;
  // Looked up by number, so the comparison holds whatever wording the message has.
  MsgSet(ready, 255, 1008);
  PushStrVar(StrVar(""));
  Call(VmTable::Op, 98);
  EXPECT_EQ(port_.info.back(), ready.str());

  // By number; nothing while the quiet switch is set.
  VmPushInt(111);
  Call(VmTable::A, 9);
  EXPECT_EQ(port_.prompt.back(), "dlouhe");
  KernelGlobals->QuietMsgs = 1;
  VmPushInt(112);
  Call(VmTable::A, 8);
  VmPushInt(112);
  Call(VmTable::A, 9);
  // Two info texts, the Czech one and the ready message, and two prompts, the Czech one and
  // message 111. Neither call with 112 added anything.
  EXPECT_EQ(port_.info.size(), 2u);
  EXPECT_EQ(port_.prompt.size(), 2u);

  const int32_t menu = StrVar("Makra a dialogy");
  PushStrVar(menu);
  Call(VmTable::Op, 173);
  // The cut at eight characters keeps the trailing blank. The quiet switch is still set here, so
  // it does not hold back the menu name.
  EXPECT_EQ(port_.menu, std::vector<std::string>{"Makra a "});
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ScreenBuiltinsTest, NamesArePushedCutToEightAndPoppedLastFirst) {
  const int32_t a = StrVar("PRVNIMAKRO"), b = StrVar("DRUHE");
  PushStrVar(a);
  Call(VmTable::B, 71);
  PushStrVar(b);
  Call(VmTable::B, 71);
  const int32_t out = StrVar("x");
  std::vector<std::string> popped;
  // One pop more than there are names. Before the third, the variable still holds PRVNIMAK, so the
  // empty text proves that popping an empty stack writes the variable.
  for (int i = 0; i < 3; ++i) {
    PushStrVar(out);
    Call(VmTable::B, 72);
    popped.push_back(Str(out));
  }
  EXPECT_EQ(popped, (std::vector<std::string>{"DRUHE", "PRVNIMAK", ""}));
  PushStrVar(a);
  Call(VmTable::B, 71);
  Call(VmTable::B, 70);
  EXPECT_EQ(NameStackCount(), 0);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ScreenBuiltinsTest, PendingEventAndReferencePointsGoThereAndBack) {
  // A negative value checks that the sign survives the way there and back.
  VmPushInt(8), VmPushInt(-3);
  Call(VmTable::A, 172);
  const int32_t kind = Var(2), value = Var(2);
  VmPushLong(kind), VmPushLong(value);
  Call(VmTable::A, 173);
  EXPECT_EQ(VmPeekInt(kind), 8);
  EXPECT_EQ(VmPeekInt(value), -3);

  const int32_t p = Var(12), q = Var(12);
  VmPokePoint(p, TVec3{1.5f, -2, 3});
  PushPointVar(p);
  Call(VmTable::A, 15);
  EXPECT_EQ(KernelGlobals->RefPoint.x, 1.5f);
  EXPECT_TRUE(KernelGlobals->RefPointValid);
  PushPointVar(q);
  Call(VmTable::A, 16);
  EXPECT_EQ(VmPeekPoint(q).y, -2.0f);
  // New coordinates for the second pair of built-ins: q still holds 1.5 from the first, so reading
  // 7 shows that 18 returns the drag base and not the reference point.
  VmPokePoint(p, TVec3{7, 8, 9});
  PushPointVar(p);
  Call(VmTable::A, 17);
  EXPECT_EQ(float(DragState().DragBase.z), 9.0f);
  PushPointVar(q);
  Call(VmTable::A, 18);
  EXPECT_EQ(VmPeekPoint(q).x, 7.0f);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ScreenBuiltinsTest, TheAnswerRecordAndTheBuiltInsWithoutEffect) {
  struct Case {
    uint16_t first, second, answer;
  };
  // The answer is 1 only when both words match; either one alone gives 0.
  const Case cases[] = {{0x414D, 0x5243, 1}, {0x414D, 0, 0}, {0, 0x5243, 0}};
  for (const Case& c : cases) {
    const int32_t rec = Var(40);
    VmPokeWord(rec, c.first);
    VmPokeWord(rec + 2, c.second);
    // Starts at 77, so a 0 found there afterwards was written by the built-in.
    VmPokeWord(rec + 4, 77);
    // The last of the record's 40 bytes, to catch a built-in that clears or fills the whole
    // record.
    VmPokeByte(rec + 39, 5);
    VmPushLong(rec);
    Call(VmTable::Op, 141);
    EXPECT_EQ(VmPeekWord(rec + 4), c.answer);
    EXPECT_EQ(VmPeekByte(rec + 39), 5);  // the rest as it was
  }
  // None of these takes an argument or pushes a result, so they can run in a row and any slip
  // shows in the stack check at the end.
  for (uint8_t op : {135, 136, 137, 139, 142, 143, 144, 145, 184}) Call(VmTable::Op, op);
  for (uint8_t n : {19, 162, 163, 164, 167, 185, 245}) Call(VmTable::A, n);
  // 138 and 140 have no effect either, but they must still take their two arguments off the stack.
  VmPushLong(1), VmPushLong(2);
  Call(VmTable::Op, 138);
  VmPushLong(1), VmPushLong(2);
  Call(VmTable::Op, 140);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ScreenBuiltinsTest, TheWaitCountsInTicksOfTheOldClock) {
  // A steady clock, so a change of the system time during the wait cannot distort the result.
  const auto start = std::chrono::steady_clock::now();
  VmPushReal(1.0f);
  Call(VmTable::Op, 148);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(ms.count(), 18);
  // The upper bound is loose, to leave room for a busy machine, yet it still catches a wait of one
  // whole second.
  EXPECT_LT(ms.count(), 500);
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
