#pragma once
// Kernel records, a message file with the given texts and a recording
// info and prompt port of type Panels, set as the kernel's port.

#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/tests/kfile_support.h"
#include "testing/msgfile.h"

template <class Panels>
class PanelFixture : public testing::Test {
 protected:
  // Message n of the file has texts[n]; the file ends at line `last`.
  PanelFixture(std::map<int, std::string> texts, int last) : texts_(std::move(texts)), last_(last) {}
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(LoadTestMessages(dir.file("t.msg"), texts_, last_));
    SetInfoPromptPort(&panels);
  }
  void TearDown() override {
    SetInfoPromptPort(nullptr);
    MsgFileFree();
    KernelGlobalsFree();
  }
  kfile_test::TempDir dir;
  Panels panels;

 private:
  std::map<int, std::string> texts_;
  int last_;
};
