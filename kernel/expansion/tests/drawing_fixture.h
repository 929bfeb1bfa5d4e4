#pragma once
// A scratch drawing for the tests of walls and hatches: the open drawing of
// the database tests with the message texts these tests read and a
// recording info panel.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "kernel/base/infoprompt.h"
#include "kernel/database/tests/open_dwg_fixture.h"
#include "testing/infopanels.h"

class DrawingTest : public DwgTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = DwgTest::Messages();
    m[429] = "SRAFY.PAT";
    m[5041] = "Nelze pridat do vykresu";
    return m;
  }
  void SetUp() override {
    DwgTest::SetUp();
    SetInfoPromptPort(&panels_);
  }
  void TearDown() override {
    SetInfoPromptPort(nullptr);
    DwgTest::TearDown();
  }
  InfoPanelsDouble panels_;
};
