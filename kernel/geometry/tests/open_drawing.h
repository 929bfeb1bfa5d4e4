#pragma once
// The open drawing of the database for the geometry tests that work on real
// drawings (wall joins, polyline crossings): a work file with its first
// layer, and the drawing port over the database's own operations.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/tests/scratch_dwg_fixture.h"
#include "kernel/geometry/dwgport.h"

// The drawing port over the open drawing of the database.
struct OpenDwgPort : TDwgPort {
  TPageFile* CurrentFile() override { return Dwg() ? Dwg()->file : nullptr; }
  bool EntUpdate(TEntRec& e) override { return ::EntUpdate(e); }
  bool EntDelete(TEntRec& e) override { return ::EntDelete(e); }
  bool EntFreeStorage(TEntRec& e) override { return ::EntFreeStorage(e); }
  int32_t LyrNewCadid(const TLglAddr& layer) override { return ::LyrNewCadid(layer); }
  bool AtrCopyList(TPageFile* src, const TLglAddr& first, TPageFile* dst, TLglAddr& f,
                   TLglAddr& l) override {
    return ::AtrCopyList(src, first, dst, f, l);
  }
  void AtrDeleteAll(TPageFile* file, TLglAddr& f, TLglAddr& l) override { ::AtrDeleteAll(file, f, l); }
  void DrawEnt(TEntRec&, int16_t, bool) override {}
};

class OpenDrawingTest : public ScratchOpenDwgTest {
 protected:
  void SetUp() override {
    ScratchOpenDwgTest::SetUp();
    SetDwgPort(&port_);
  }
  void TearDown() override {
    SetDwgPort(nullptr);
    ScratchOpenDwgTest::TearDown();
  }
  OpenDwgPort port_;
};
