#pragma once
// Built-ins driven through the dispatch: an open scratch drawing, a macro
// program file open as machine memory (variables from kVars on, the value
// stack from kStack on), and a sink that records run errors instead of
// showing them and waiting for a key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/machine.h"
#include "platform/text/codepage.h"

// The test text in the drawing's code page (OEM), as drawings store text.
inline std::string CzechOem() { return plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy"); }

struct RecordingVmErrors : IVmErrorSink {
  std::vector<int16_t> errors;
  void RunError(int16_t n, PCStr) override { errors.push_back(n); }
};

class BuiltinTest : public DrawingDbTest {
 protected:
  static constexpr int32_t kVars = 1000;     // variables are laid out from here
  static constexpr int32_t kStack = 100000;  // the value stack

  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "macro.msg", DwgTexts({{111, "dlouhe"}, {112, "prazdne"}, {114, "znak"}}),
                                 5000));
    ASSERT_EQ(Open("Macro"), kDwgOk);
    ASSERT_TRUE(PageFileAlloc(mem_));
    ASSERT_TRUE(PageFileCreate(Str255((dir_ / "work" / "PROG.VXX").string()), mem_));
    KernelGlobals->VmMemStore = mem_;
    KernelGlobals->VmMemOpen = 1;
    VmSetStackBase(kStack);
    KernelGlobals->VmRunState = kVmRunning;
    VmSetErrorSink(&errors_);
    VmBuiltinsInit();
    next_ = kVars;
  }
  void TearDown() override {
    VmSetErrorSink(nullptr);
    KernelGlobals->VmMemOpen = 0;
    KernelGlobals->VmMemStore = nullptr;
    PageFileClose(mem_, true);
    PageFileFree(mem_);
    DrawingDbTest::TearDown();
  }

  // A variable of n bytes (zeroed).
  int32_t Var(int n) {
    const int32_t at = next_;
    next_ += (n + 3) & ~3;
    std::vector<uint8_t> zero(size_t(n), 0);
    VmPoke(zero.data(), at, n);
    return at;
  }
  // A string variable holding text, with capacity cap.
  int32_t StrVar(const std::string& text, int16_t cap = 255) {
    const int32_t at = Var(cap + 1);
    VmPokeStr(at, Str255(text));
    caps_.push_back({at, cap});
    return at;
  }
  std::string Str(int32_t at) {
    Str255 s;
    VmPeekStr(at, s, 255);
    return s.str();
  }
  // Pushes a string variable with its two words (its capacity, then 0: the
  // capacity is the second popped word less the first popped).
  void PushStrVar(int32_t at) {
    int16_t cap = 255;
    for (auto& [a, c] : caps_)
      if (a == at) cap = c;
    VmPushWord(uint16_t(cap));
    VmPushWord(0);
    VmPushLong(at);
  }
  void PushAddr(const TLglAddr& a) { VmPushLong(VmLong(a)); }

  // Runs built-in n of a table; gives the step's result word.
  int16_t Call(VmTable t, uint8_t n) {
    int16_t result = 0;
    switch (t) {
      case VmTable::Op: VmBuiltinOp(result, n); break;
      case VmTable::A: VmBuiltinA(result, n); break;
      case VmTable::B: VmBuiltinB(result, n); break;
      case VmTable::C: VmBuiltinC(result, n); break;
    }
    return result;
  }
  // The stack is back where it started: every argument popped, every result taken.
  bool StackEmpty() const { return KernelGlobals->VmStackTop == kStack; }
  // The run errors since the last call; the machine runs on.
  std::vector<int16_t> Errors() {
    std::vector<int16_t> e = errors_.errors;
    errors_.errors.clear();
    KernelGlobals->VmRunState = kVmRunning;
    return e;
  }

  TEntRec Ent(int32_t at) {
    TEntRec e;
    VmPeekEnt(at, e);
    return e;
  }
  // An entity variable holding a line from (x, 0) to (x, 10) added to the drawing.
  int32_t LineVar(float x) {
    TEntRec e = AddLine(DwgCurLayer(), x);
    const int32_t at = Var(kVmEntSize);
    VmPokeEnt(at, e);
    return at;
  }

  TPageFile* mem_ = nullptr;
  RecordingVmErrors errors_;
  int32_t next_ = kVars;
  std::vector<std::pair<int32_t, int16_t>> caps_;
};
