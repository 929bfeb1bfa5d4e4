#pragma once
// A small open drawing for the zone, reference-drawing and hatch tests: a
// work file with its first layer, and a recording user-interface port.

#include <string>
#include <vector>

#include "scratch_dwg_fixture.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "libs/vxformat/page0.h"

struct RecordingDbUi : IDbUiPort {
  std::vector<std::string> calls;
  void InfoMsg(int16_t n, PCStr) override { calls.push_back("info " + std::to_string(n)); }
  void HatchMenu(const THatch&, bool found) override {
    calls.push_back(found ? "hatch menu" : "hatch menu none");
  }
  void HatchPrompt(const THatch&) override { calls.push_back("hatch prompt"); }
  void XrefMissingBox(PCStr names) override { calls.push_back("missing " + StrStd(names)); }
  void PostKey(int16_t code) override { calls.push_back("key " + std::to_string(code)); }
  void Redraw() override { calls.push_back("redraw"); }
  void StatusChanged() override { calls.push_back("status"); }
};

class DwgTest : public ScratchOpenDwgTest {
 protected:
  void SetUp() override {
    ScratchOpenDwgTest::SetUp();
    DbUiSet(&ui_);
  }
  void TearDown() override {
    DbUiSet(nullptr);
    ScratchOpenDwgTest::TearDown();
  }

  // A drawing file on disk: page 0 only (banner, no layers).
  std::string MakeDrawingFile(const std::string& name) {
    std::vector<uint8_t> page(kPageSize, 0);
    DwgPage0Init(page.data(), kDwgProgramVersion);
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(page.data()), std::streamsize(page.size()));
    return (dir_ / name).string();
  }

  RecordingDbUi ui_;
};
