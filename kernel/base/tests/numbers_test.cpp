// The headers of command and message numbers: each command number is named
// once, and every named message has its text in the message fragments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/base/cmdnumbers.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/tools/msgbuild.h"

namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(AD_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Named {
  std::string name;
  int value;
  std::string comment;
};

// The "constexpr int16_t kName = N;  // comment" lines of a header.
std::vector<Named> Constants(const std::string& header) {
  std::vector<Named> out;
  const std::regex line(R"(constexpr int16_t (k\w+) = (-?\d+);(?: *// (.*))?)");
  std::istringstream in(ReadSource(header));
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_match(l, m, line)) out.push_back({m[1], std::stoi(m[2]), m[3]});
  }
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

}  // namespace

TEST(CommandNumbers, EachNumberHasOneName) {
  const std::vector<Named> cmds = Constants("kernel/base/cmdnumbers.h");
  ASSERT_GT(cmds.size(), 100u);  // the header was read
  std::map<int, std::string> byValue;
  std::map<std::string, int> byName;
  for (const Named& c : cmds) {
    EXPECT_GT(c.value, 0) << c.name;
    auto [at, fresh] = byValue.emplace(c.value, c.name);
    EXPECT_TRUE(fresh) << c.value << " is both " << at->second << " and " << c.name;
    EXPECT_TRUE(byName.emplace(c.name, c.value).second) << c.name << " twice";
  }
  // The header's text and the compiled constants agree.
  EXPECT_EQ(byName.at("kCmdArcCentreStartEnd"), kCmdArcCentreStartEnd);
  EXPECT_EQ(byName.at("kCmdDxfExport"), kCmdDxfExport);
}

TEST(MessageNumbers, EveryNamedMessageHasItsText) {
  std::vector<msgbuild::Message> msgs;
  std::vector<std::string> errors;
  for (const auto& e : std::filesystem::directory_iterator(std::string(AD_SOURCE_DIR) + "/data/messages")) {
    if (e.path().extension() != ".tsv") continue;
    const std::string name = e.path().filename().string();
    ASSERT_TRUE(msgbuild::ParseFragment(ReadSource("data/messages/" + name), name, msgs, errors))
        << (errors.empty() ? name : errors[0]);
  }
  std::map<int, std::string> texts;
  for (const msgbuild::Message& m : msgs) texts[m.number] = m.text;

  const std::vector<Named> named = Constants("kernel/base/msgnumbers.h");
  ASSERT_GT(named.size(), 100u);
  std::map<std::string, int> byName;
  for (const Named& n : named) {
    EXPECT_TRUE(byName.emplace(n.name, n.value).second) << n.name << " twice";
    auto t = texts.find(n.value);
    if (t == texts.end()) {
      ADD_FAILURE() << n.name << " = " << n.value << " has no text in data/messages";
      continue;
    }
    EXPECT_FALSE(t->second.empty()) << n.name;
    // The comment beside the constant is the text it stands for.
    EXPECT_EQ(n.comment, Trimmed(t->second)) << n.name << " = " << n.value;
  }
  EXPECT_EQ(byName.at("kMsgArcImpossible"), kMsgArcImpossible);
  EXPECT_EQ(texts.at(kMsgNotInThisBuild).rfind("Tato funkce", 0), 0u);
}
