#pragma once
// Shared set-up of the database command tests: an open temporary drawing
// with its undo journals, a recording user-interface port, and a driver
// that runs one command handler through the dispatcher by modes, the test
// playing the answers of the sub-commands into their pending records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/kernelcmds.h"
#include "commands/database/dbcmds.h"
#include "commands/database/misccmds.h"
#include "kernel/database/dbui.h"
#include "kernel/database/tests/dbui_double.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/undo.h"
#include "kernel/database/xref.h"

using CmdUiDouble = DbUiDouble;

// One command on a state record of its own, stepped by hand.
class CmdDriver {
 public:
  explicit CmdDriver(int16_t command) : command_(command) {
    KernelGlobals->CmdStateSize = -1;
    DispatchCommand(command_, kModeQuery);
    size_ = KernelGlobals->CmdStateSize;
  }
  int16_t Enter(void* arg = nullptr) {
    EXPECT_GE(size_, 0);
    EXPECT_LE(size_, int(sizeof state_));
    CmdLoop().state = state_;
    CmdLoop().arg = arg;
    CmdLoop().pending = nullptr;
    return DispatchCommand(command_, kModeEnter);
  }
  int16_t Step() {
    CmdLoop().state = state_;
    return DispatchCommand(command_, kModeStep);
  }
  int16_t Leave() {
    CmdLoop().state = state_;
    return DispatchCommand(command_, kModeLeave);
  }
  template <class R>
  R& Pending() {
    return *static_cast<R*>(CmdLoop().pending);
  }
  // Answers the menu-key wait (sub-command 11) with a key and steps.
  int16_t Key(int16_t key) {
    Pending<TMenuKeyArgRec>().key = key;
    return Step();
  }
  // Answers point input (sub-command 3) with a point and steps.
  int16_t Point(float x, float y) {
    TPointArgRec& p = Pending<TPointArgRec>();
    p.resultKind = 0;
    p.point = TVec3{x, y, 0};
    return Step();
  }
  // Answers point input with a key and steps.
  int16_t PointKey(int16_t key) {
    TPointArgRec& p = Pending<TPointArgRec>();
    p.resultKind = 2;
    p.keyCode = key;
    return Step();
  }
  // Answers the line editor (sub-command 8) with a text and steps.
  int16_t Text(const std::string& text) {
    TEditStringArgs& e = Pending<TEditStringArgs>();
    StrFromView(e.text, 132, text);
    e.endedByKey = 0;
    e.key = 13;
    return Step();
  }

 private:
  int16_t command_;
  int size_ = -1;
  alignas(8) uint8_t state_[8192] = {};
};

class DbCmdTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    RegisterMiscDbCommands();
    DbUiSet(&cmdUi_);
    FnKeyBar().Clear();
    ASSERT_EQ(Open("Main"), kDwgOk);
    OpenJournals();
  }
  void TearDown() override {
    XrefCloseAll();
    UndoJournalsClose();
    DbUiSet(nullptr);
    FnKeyBar().Clear();
    DrawingDbTest::TearDown();
  }
  void OpenJournals() {
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO9.JNL").string(), (dir_ / "REDO9.JNL").string()));
  }

  CmdUiDouble cmdUi_;
};
