#pragma once
// The drawing of an editing or dimensioning session: no snap grid and no
// snap kinds, so clicks land where they are given; the undo journals open in
// the test's folder; a pick aperture of 8 pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "libs/vxformat/settings.h"

inline void PrepareSessionDrawing(const std::filesystem::path& dir) {
  TLyrRec l;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  l.snapgrid = 0;
  ASSERT_TRUE(PutLyr(l));
  Dwg()->SnapKinds = 0;
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir / "UNDO.JNL").string(), (dir / "REDO.JNL").string()));
  const int16_t aperture = 8;
  std::memcpy(Dwg()->settings + kS1PickAperture, &aperture, 2);
}
