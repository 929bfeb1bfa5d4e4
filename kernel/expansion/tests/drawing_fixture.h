#pragma once
// A scratch drawing for the tests of walls and hatches: kernel state, the
// message texts they read, drawing settings, a work file with its first
// layer, and a recording info panel.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/tests/scratch_dwg_fixture.h"
#include "testing/infopanels.h"

class DrawingTest : public ScratchDwgTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = ScratchDwgTest::Messages();
    m[102] = "LAYER";
    m[274] = ".VX6";
    m[429] = "SRAFY.PAT";
    m[5041] = "Nelze pridat do vykresu";
    return m;
  }
  void SetUp() override {
    ScratchDwgTest::SetUp();
    ASSERT_TRUE(DwgSettingsAlloc());
    DwgSettingsDefaults();
    ASSERT_EQ(DwgWorkFileCreate(Path("work.tmp")), 0);
    ASSERT_TRUE(DwgFirstLayerCreate());
    SetInfoPromptPort(&panels_);
  }
  void TearDown() override {
    SetInfoPromptPort(nullptr);
    if (Dwg() && Dwg()->file) {
      PageFileClose(Dwg()->file, true);
      PageFileFree(Dwg()->file);
    }
    DwgSettingsFree();
    ScratchDwgTest::TearDown();
  }
  InfoPanelsDouble panels_;
};
