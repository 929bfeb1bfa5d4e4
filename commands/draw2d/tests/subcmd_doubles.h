#pragma once
// Test doubles of the sub-commands of other groups that the text and
// double-line commands ask: the file selections (504, 505), the yes/no
// question (530) and the entity selection (503). Each answers at once from
// a queue the test fills; an empty queue answers like Shift+F10.

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"

struct SubCmdDoubles {
  static std::deque<std::string>& Files() {
    static std::deque<std::string> q;
    return q;
  }
  static std::deque<bool>& Answers() {
    static std::deque<bool> q;
    return q;
  }
  static std::deque<std::vector<TLglAddr>>& Selections() {
    static std::deque<std::vector<TLglAddr>> q;
    return q;
  }

  static int16_t SelectFile(uint8_t mode, void*, void* arg) {
    if (mode == kModeQuery) return AnswerStateSize(1);
    if (mode != kModeEnter) return kResultDone;
    auto& a = *static_cast<TSelectFileArgRec*>(arg);
    if (Files().empty()) return kResultDone;
    const std::string f = Files().front();
    Files().pop_front();
    if (a.fullName) *static_cast<Str255*>(a.fullName) = f;
    if (a.name) *static_cast<Str255*>(a.name) = f.substr(f.find_last_of('/') + 1);
    return kResultDone;
  }
  static int16_t SelectFileEx(uint8_t mode, void*, void* arg) {
    if (mode == kModeQuery) return AnswerStateSize(1);
    if (mode != kModeEnter) return kResultDone;
    auto& a = *static_cast<TSelectFileExArgRec*>(arg);
    if (Files().empty()) return kResultDone;
    const std::string f = Files().front();
    Files().pop_front();
    const size_t slash = f.find_last_of('/');
    *static_cast<Str255*>(a.folder) = f.substr(0, slash + 1);
    *static_cast<Str255*>(a.name) = f.substr(slash + 1);
    return kResultDone;
  }
  static int16_t YesNo(uint8_t mode, void*, void* arg) {
    if (mode == kModeQuery) return AnswerStateSize(1);
    if (mode != kModeEnter) return kResultDone;
    auto& a = *static_cast<TYesNoFlagArgRec*>(arg);
    // The record names one of the three label pairs; any other value leaves
    // the answer keys without labels or letters.
    EXPECT_TRUE(a.prompt >= 0 && a.prompt <= 2) << "yes/no asked with label pair " << a.prompt;
    a.answer = 0;
    if (!Answers().empty()) {
      a.answer = Answers().front() ? 1 : 0;
      Answers().pop_front();
    }
    return kResultDone;
  }
  static int16_t Select(uint8_t mode, void*, void* arg) {
    if (mode == kModeQuery) return AnswerStateSize(1);
    if (mode != kModeEnter) return kResultDone;
    auto& a = *static_cast<TSelectMsgArgRec*>(arg);
    if (Selections().empty()) {
      a.resultKind = 2;
      a.key = 349;
      return kResultDone;
    }
    SelSetClear(8);
    for (const TLglAddr& at : Selections().front()) {
      TEntRec e;
      if (EntGet(e, at)) SelSetAdd(8, e);
    }
    Selections().pop_front();
    ScanSetSelection(*a.scan, 8);
    a.resultKind = 0;
    return kResultDone;
  }

  static void Install() {
    Files().clear();
    Answers().clear();
    Selections().clear();
    RegisterCommand(503, Select);
    RegisterCommand(504, SelectFile);
    RegisterCommand(505, SelectFileEx);
    RegisterCommand(530, YesNo);
  }
};
