#pragma once
// Helpers of the copy tool's tests: the message table from data/ and a
// file's whole text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/drawcopy/engine/messages.h"

inline const drawcopy::MessageTable& Messages() {
  static drawcopy::MessageTable t = [] {
    drawcopy::MessageTable m;
    EXPECT_TRUE(m.Load(DRAWCOPY_MESSAGES, nullptr));
    return m;
  }();
  return t;
}

inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
