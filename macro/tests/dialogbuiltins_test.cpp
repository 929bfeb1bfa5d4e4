// Dialog built-ins through the dispatch, on a recording dialog instance:
// arguments in their order, texts back into string variables, events into
// the registered variables only while the same program is open, and the
// refusals without an instance.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "macro/dialogs/macrodialog.h"
#include "macro/program.h"
#include "macro/tests/builtin_fixture.h"

namespace {

// Stands in for the dialog window: it keeps what each built-in passed so a test can compare it,
// and returns values that follow simple rules.
struct RecordingDialog : IMacroDialog {
  // Copies by value: s1 and s2 are stored before AddDialogObject alters s1, so the record shows
  // what arrived and the variable shows what came back.
  struct Added {
    int32_t kind, parent, left, top, width, height;
    std::string s1, s2, s3, s4;
  };
  std::vector<Added> added;
  std::map<int32_t, std::string> texts;
  // Kept so that a test can fire events itself, the way a shown form would.
  TMacroDialogEvent shownWith = nullptr;

  int32_t AddDialogObject(int32_t kind, int32_t parent, std::string& s1, std::string& s2, int32_t left,
                          int32_t top, int32_t width, int32_t height, const std::string& s3,
                          const std::string& s4) override {
    added.push_back({kind, parent, left, top, width, height, s1, s2, s3, s4});
    s1 += "!";  // what the instance hands back reaches the variable
    // Numbers start at 2: the first object makes the size 1 and gets 1 + 1 = 2.
    return kind == 999 ? -1 : int32_t(added.size()) + 1;
  }
  // The count check keeps a read from inserting an empty entry through operator[].
  std::string GetDialogText(int32_t n) override { return texts.count(n) ? texts[n] : ""; }
  bool SetDialogText(int32_t n, const std::string& t) override {
    // No added object has a number below 2, so such a target is refused.
    if (n < 2) return false;
    texts[n] = t;
    return true;
  }
  bool ShowDialogForm(TMacroDialogEvent cb) override {
    shownWith = cb;
    return cb != nullptr;
  }
};

// Not an owner: the factory hands the instance away as a unique_ptr. Once the dialog is freed,
// this pointer must not be followed.
RecordingDialog* g_last = nullptr;

class DialogBuiltinsTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    // Has to be in place before a test calls B161, which gets its instance from here.
    MacroDialogHooks().create = [] {
      auto d = std::make_unique<RecordingDialog>();
      g_last = d.get();
      return std::unique_ptr<IMacroDialog>(std::move(d));
    };
  }
  void TearDown() override {
    // Drops an instance the test left open, so the next test starts without one.
    MacroDialogFree();
    MacroDialogHooks().create = nullptr;
    g_last = nullptr;
    BuiltinTest::TearDown();
  }
  // The four event variables registered with B173.
  void Register() {
    // Three two-byte integers and a one-byte flag, pushed in the order of the callback's
    // arguments. Each call takes new variables, so the fields then point at the latest set.
    obj_ = Var(2), val_ = Var(2), code_ = Var(2), flag_ = Var(1);
    VmPushLong(obj_), VmPushLong(val_), VmPushLong(code_), VmPushLong(flag_);
    Call(VmTable::B, 173);
  }
  int32_t obj_ = 0, val_ = 0, code_ = 0, flag_ = 0;
};

TEST_F(DialogBuiltinsTest, ObjectsAreAddedWithTheirArgumentsInOrder) {
  Call(VmTable::B, 161);
  ASSERT_NE(g_last, nullptr);
  // Capacity 10 leaves room for the "!" that is appended: "Jméno!" takes 7 bytes in UTF-8.
  const int32_t s1 = StrVar("Jméno", 10), s2 = StrVar("nápověda"), s3 = StrVar("checked=true"), s4 = StrVar("");
  VmPushInt(410), VmPushInt(2);
  PushStrVar(s1), PushStrVar(s2);
  VmPushInt(10), VmPushInt(20), VmPushInt(120), VmPushInt(-1);
  PushStrVar(s3), PushStrVar(s4);
  Call(VmTable::B, 169);
  EXPECT_EQ(VmPopInt16(), 2);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
  ASSERT_EQ(g_last->added.size(), 1u);
  const auto& a = g_last->added[0];
  EXPECT_EQ(a.kind, 410);
  EXPECT_EQ(a.parent, 2);
  EXPECT_EQ(a.left, 10);
  EXPECT_EQ(a.top, 20);
  EXPECT_EQ(a.width, 120);
  EXPECT_EQ(a.height, -1);
  EXPECT_EQ(a.s1, "Jméno");
  EXPECT_EQ(a.s2, "nápověda");
  EXPECT_EQ(a.s3, "checked=true");
  EXPECT_EQ(a.s4, "");
  EXPECT_EQ(Str(s1), "Jméno!");
}

TEST_F(DialogBuiltinsTest, TextsAreReadIntoTheVariableCutToItsCapacity) {
  Call(VmTable::B, 161);
  const std::string czech = CzechOem();
  const int32_t text = StrVar(czech);
  VmPushInt(4), PushStrVar(text);
  Call(VmTable::B, 171);
  EXPECT_TRUE(VmPopBool());
  // No object 4 was added; the recording dialog takes any number from 2 up.
  EXPECT_EQ(g_last->texts[4], czech);

  const int32_t small = StrVar("", 6);
  VmPushInt(4), PushStrVar(small);
  Call(VmTable::B, 170);
  EXPECT_TRUE(VmPopBool());
  EXPECT_EQ(Str(small), czech.substr(0, 6));

  // An object without text: false and an empty variable.
  const int32_t other = StrVar("staré");
  // Object 7 was never given a text. The old "staré" must be overwritten, not kept beside the
  // false result.
  VmPushInt(7), PushStrVar(other);
  Call(VmTable::B, 170);
  EXPECT_FALSE(VmPopBool());
  EXPECT_EQ(Str(other), "");
  EXPECT_TRUE(StackEmpty());
}

TEST_F(DialogBuiltinsTest, EventsReachTheVariablesOfTheProgramThatRegisteredThem) {
  Call(VmTable::B, 161);
  Call(VmTable::B, 172);
  EXPECT_TRUE(VmPopBool());
  ASSERT_NE(g_last->shownWith, nullptr);
  // Registered after the form is shown: the callback has to find the variables when an event
  // arrives, not when B172 runs.
  Register();
  EXPECT_TRUE(StackEmpty());
  g_last->shownWith(5, 300, kMdEvEditLeft, 0);
  EXPECT_EQ(VmPeekInt(obj_), 5);
  EXPECT_EQ(VmPeekInt(val_), 300);
  EXPECT_EQ(VmPeekInt(code_), kMdEvEditLeft);
  EXPECT_EQ(VmPeekByte(flag_), 0);

  // The program closed: the event is dropped, its memory untouched.
  KernelGlobals->VmMemOpen = 0;
  // Sends a different code from the first event, so an unchanged code_ proves the drop.
  g_last->shownWith(0, 1, kMdEvClose, 0);
  KernelGlobals->VmMemOpen = 1;
  EXPECT_EQ(VmPeekInt(code_), kMdEvEditLeft);

  // Freed with B162: the variables too.
  Register();
  Call(VmTable::B, 162);
  // Called directly because g_last may no longer be followed after B162.
  MacroDialogEvent(0, 1, kMdEvClose, 0);
  EXPECT_EQ(VmPeekInt(code_), 0);
}

TEST_F(DialogBuiltinsTest, WithoutAnInstanceTheyAreRefusedAndTouchNothing) {
  const int32_t text = StrVar("beze změny");
  // Each push must supply the built-in's full argument list, or the stack check below would mean
  // nothing.
  struct Case {
    uint8_t n;
    std::function<void()> push;
  };
  const Case cases[] = {
      {169, [&] {
         // The same variable serves as all four strings, so a write through any of them would
         // show.
         VmPushInt(300), VmPushInt(2), PushStrVar(text), PushStrVar(text);
         VmPushInt(0), VmPushInt(0), VmPushInt(10), VmPushInt(10), PushStrVar(text), PushStrVar(text);
       }},
      {170, [&] { VmPushInt(2), PushStrVar(text); }},
      {171, [&] { VmPushInt(2), PushStrVar(text); }},
      {172, [] {}},
      {173, [&] { VmPushLong(text), VmPushLong(text), VmPushLong(text), VmPushLong(text); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.n));
    c.push();
    Call(VmTable::B, c.n);
    EXPECT_EQ(Errors(), std::vector<int16_t>{8560});
    // A refused call takes its arguments off and leaves no result, even for built-ins that
    // otherwise return one.
    EXPECT_TRUE(StackEmpty());
    EXPECT_EQ(Str(text), "beze změny");
  }
  // Without a window B161 makes no instance; the calls after it stay refused.
  MacroDialogHooks().create = nullptr;
  Call(VmTable::B, 161);
  EXPECT_EQ(MacroDialog(), nullptr);
  Call(VmTable::B, 172);
  EXPECT_EQ(Errors(), std::vector<int16_t>{8560});
}

TEST_F(DialogBuiltinsTest, EventVariablesOutsideMemoryAreARunError) {
  Call(VmTable::B, 161);
  // The third address leaves one byte before the end of memory, but the code variable needs two.
  VmPushLong(kVars), VmPushLong(kVars + 2), VmPushLong(kVmMemSize - 1), VmPushLong(kVars + 4);
  Call(VmTable::B, 173);
  EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrBadCode});
  MacroDialogEvent(1, 2, 3, 0);
  // The first address was valid, yet the event's 1 is not written there: one bad address voids the
  // whole registration.
  EXPECT_EQ(VmPeekInt(kVars), 0);
}

}  // namespace
