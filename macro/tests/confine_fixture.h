#pragma once
// Built-ins that change files: a folder outside the drawing, project and
// temporary folders, and the user's answer to the question for a path
// outside them (counted).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "macro/files/confine.h"
#include "macro/tests/builtin_fixture.h"

class ConfinedBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    outside_ = dir_.string() + "_outside";
    std::filesystem::remove_all(outside_);
    std::filesystem::create_directories(outside_);
    MacroConfineReset();
    MacroConfineSetAsk([this](const std::string&) {
      ++asked_;
      return answer_;
    });
  }
  void TearDown() override {
    MacroConfineSetAsk(nullptr);
    MacroConfineReset();
    std::filesystem::remove_all(outside_);
    BuiltinTest::TearDown();
  }
  static std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string outside_;
  int asked_ = 0;
  bool answer_ = false;
};
