#pragma once
// The current layer of the open drawing renamed to a Czech name of eight
// characters, stored as the drawing holds names (OEM 852), as Import DXF
// and drawings from outside name layers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "platform/text/codepage.h"

inline void NameCurrentLayerInCzech(const char* utf8) {
  TLyrRec l;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  const std::string oem = plat::Utf8ToOem(utf8);
  ASSERT_EQ(oem.size(), sizeof l.name);
  std::memcpy(l.name, oem.data(), sizeof l.name);
  ASSERT_TRUE(PutLyr(l));
}
