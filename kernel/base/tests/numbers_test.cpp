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
#include "kernel/base/tests/msgsources.h"

namespace {

using msgsources::MessageTexts;
using msgsources::ReadSource;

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
  std::map<int, std::string> texts;
  ASSERT_NO_FATAL_FAILURE(MessageTexts(texts));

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

// The selection reads its prompt as "Vyberte prvek " + the caller's message +
// ":", so every message handed to it is a phrase the selection completes:
// neither its own "Vyberte" in front nor a colon at the end.
TEST(MessageNumbers, SelectionPromptsArePhrases) {
  std::map<int, std::string> texts;
  ASSERT_NO_FATAL_FAILURE(MessageTexts(texts));

  // Prompts named by a constant in their command (plot, wall joints, work
  // set, symbol replace, hatching, text alignment and export among them).
  std::vector<int> prompts = {164, 7352, 2656, 1445, 5970, 5971, 439, 779, 1700, 1894, 1025, 1250, 8440, 359};
  // And every number written straight into a call of the selection (a
  // negative one names message 5000 + n; computed numbers are left out).
  const std::regex call(R"(CallSelect(?:Entities|OrExit)\(([^,]*),)"),
      number(R"(^\s*(?:int16_t\()?\s*(-?\d{2,5})\s*\)?\s*$)");
  for (const char* dir : {"commands", "output", "macro"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(AD_SOURCE_DIR) + "/" + dir)) {
      if (e.path().extension() != ".cpp" || e.path().string().find("/tests/") != std::string::npos) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      const std::string src = s.str();
      for (std::sregex_iterator m(src.begin(), src.end(), call), end; m != end; ++m) {
        const std::string arg = (*m)[1];
        std::smatch n;
        if (!std::regex_match(arg, n, number)) continue;
        const int v = std::stoi(n[1].str());
        prompts.push_back(v < 0 ? 5000 - v : v);
      }
    }
  }
  ASSERT_GT(prompts.size(), 30u);  // the calls were found
  for (int n : prompts) {
    auto t = texts.find(n);
    if (t == texts.end()) {
      ADD_FAILURE() << n << " has no text";
      continue;
    }
    const std::string text = Trimmed(t->second);
    EXPECT_NE(text.rfind("Vyberte", 0), 0u) << n << ": " << text;
    EXPECT_TRUE(text.empty() || text.back() != ':') << n << ": " << text;
  }
}
