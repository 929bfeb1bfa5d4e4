#pragma once
// Shared set-up of the measures, expression and length input tests: the
// kernel state record, the program's message file, and a host that records
// what the sub-commands show and which sub-command they push.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"
#include "platform/sys/paths.h"

class TRecordingHost : public TLengthInputHost {
 public:
  TEditStringArgs* edit = nullptr;   // the record handed to the last editor call
  TGetLengthArgs* sub = nullptr;     // the record handed to the last CallGetLength
  std::vector<std::string> infos, prompts;
  std::string labels[21];
  bool toggleOn[21] = {};
  int clears = 0, exitKeys = 0, keyMsgs = 0;

  int16_t CallEditString(TEditStringArgs& a) override {
    edit = &a;
    return 8;
  }
  int16_t CallEditStringOrPoint(TEditStringArgs& a) override {
    edit = &a;
    return 1104;
  }
  int16_t CallGetLength(TGetLengthArgs& a) override {
    sub = &a;
    return 12;
  }
  void ShowInfoText(PCStr t) override { infos.push_back(StrStd(t)); }
  void ShowPromptText(PCStr t) override { prompts.push_back(StrStd(t)); }
  void ClearFunctionKeys() override {
    ++clears;
    for (auto& l : labels) l.clear();
  }
  void SetFunctionKeyLabel(int slot, const char* label8) override {
    labels[slot] = std::string(label8, 8);
  }
  void SetToggleKeyMsg(int slot, int16_t, bool on) override { toggleOn[slot] = on; }
  void SetFunctionKeyMsg(int, int16_t, bool) override { ++keyMsgs; }
  void SetExitKey() override { ++exitKeys; }
};

// The text of message n from the loaded message file.
inline std::string MsgText(int n) {
  Str255 t;
  GetMsgText(n, t, 255);
  return t.str();
}

class MeasuresEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    Str255 name(plat::ProgramFolder() + "Velmar9.msg");
    ASSERT_TRUE(MsgFileLoad(name)) << "the message file beside the tests";
    SetLocaleDecimalSeparator('.');
    SetLengthInputHost(&host);
  }
  void TearDown() override {
    SetLengthInputHost(nullptr);
    SetLocaleDecimalSeparator('.');
    KernelGlobalsFree();
  }
  TKernelGlobals& G() { return *KernelGlobals; }
  TRecordingHost host;
};
