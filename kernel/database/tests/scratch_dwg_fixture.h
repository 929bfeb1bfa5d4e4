#pragma once
// Set-up shared by the tests of zones, reference drawings, wall junctions,
// hatch attributes and line types: kernel state, a page cache, a scratch
// folder and a message file with the texts these tests need.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "testing/msgfile.h"

class ScratchDwgTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    // A short name: the kernel's full names of the files in it (short
    // strings of 80 characters) fit under a long temporary folder too.
    std::string made = (std::filesystem::temp_directory_path() / "sd-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr) << made;
    dir_ = made;
    ++serial_;
    WriteMessageFile();
    ASSERT_GT(PageCacheCreate(64), 0);
  }

  void TearDown() override {
    PageCacheFree();
    MsgFileFree();
    KernelGlobalsFree();
    std::filesystem::remove_all(dir_);
  }

  // Texts of the messages the database modules read; '|' ends a text.
  virtual std::map<int, std::string> Messages() const {
    return {{135, "SOLID"}, {136, "DOTTED"}, {137, "DASHED"}, {138, "DASHDOT"},
            {2092, "@HATCH"}, {2093, "@HATCHLINE"}};
  }

  void WriteMessageFile() {
    const std::map<int, std::string> m = Messages();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", m, m.empty() ? 1 : m.rbegin()->first));
  }

  ShortStr<255> Path(const std::string& name) const {
    return ShortStr<255>((dir_ / name).string());
  }

  std::filesystem::path dir_;
  // Short folder names: reference drawings are named by paths of at most 63
  // characters.
  static inline int serial_ = 0;
};

// A scratch work file opened as the current drawing, with its first layer.
class ScratchOpenDwgTest : public ScratchDwgTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = ScratchDwgTest::Messages();
    m[102] = "LAYER";
    m[274] = ".VX6";
    return m;
  }
  void SetUp() override {
    ScratchDwgTest::SetUp();
    ASSERT_TRUE(DwgSettingsAlloc());
    DwgSettingsDefaults();
    ASSERT_EQ(DwgWorkFileCreate(Path("work.tmp")), 0);
    ASSERT_TRUE(DwgFirstLayerCreate());
  }
  void TearDown() override {
    if (Dwg() && Dwg()->file) {
      PageFileClose(Dwg()->file, true);
      PageFileFree(Dwg()->file);
    }
    DwgSettingsFree();
    ScratchDwgTest::TearDown();
  }
};
