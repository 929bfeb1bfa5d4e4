#pragma once
// Reading the source tree and the message fragments in the tests that check
// the numbers the code shows against the texts it ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/base/tools/msgbuild.h"

namespace msgsources {

// A file of the source tree, by its path from the tree's root ("" when absent).
inline std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(AD_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every text of the message fragments by its number.
inline void MessageTexts(std::map<int, std::string>& texts) {
  std::vector<msgbuild::Message> msgs;
  std::vector<std::string> errors;
  for (const auto& e : std::filesystem::directory_iterator(std::string(AD_SOURCE_DIR) + "/data/messages")) {
    if (e.path().extension() != ".tsv") continue;
    const std::string name = e.path().filename().string();
    ASSERT_TRUE(msgbuild::ParseFragment(ReadSource("data/messages/" + name), name, msgs, errors))
        << (errors.empty() ? name : errors[0]);
  }
  for (const msgbuild::Message& m : msgs) texts[m.number] = m.text;
}

}  // namespace msgsources
