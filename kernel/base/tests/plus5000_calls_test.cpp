// Every message number the code hands to the routines that show message
// n + 5000 (ShowPromptMsg, ShowInfoMsg, MsgPlus5000Text, ShowEntTypeInfo and
// both messages of ToggleSwitchMsg) names a message with a text: a number
// already counted from 5000 up, handed over unchanged, shows an empty line.
// The calls are read from the source tree; each argument is worked out from
// its literals and the constants of its file and the headers it includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kernel/base/tests/msgsources.h"

namespace {

using msgsources::ReadSource;

// The source without comments and string literals (blanks in their place,
// lines kept), so that neither is read as a call.
std::string Code(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') out[i++] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t end = s.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? s.size() : end + 2;
      for (; i < stop; ++i)
        if (s[i] != '\n') out[i] = ' ';
      --i;
    } else if (s[i] == '"' || s[i] == '\'') {
      const char q = s[i];
      for (++i; i < s.size() && s[i] != q; ++i) {
        if (s[i] == '\\') out[i++] = ' ';
        if (i < s.size() && s[i] != '\n') out[i] = ' ';
      }
    }
  }
  return out;
}

// The named integer constants a file sees: its own and those of the headers
// it includes (followed from the source root), the file's own first.
class Constants {
 public:
  explicit Constants(const std::string& file) { Read(file, 0); }
  std::optional<int> Find(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

 private:
  void Read(const std::string& file, int depth) {
    if (depth > 6 || !seen_.insert(file).second) return;
    const std::string src = Code(ReadSource(file));
    static const std::regex def(R"(\b(k\w+)\s*=\s*(-?\d+)\s*[,;}])");
    for (std::sregex_iterator m(src.begin(), src.end(), def), end; m != end; ++m)
      values_.emplace((*m)[1], std::stoi((*m)[2]));
    static const std::regex inc(R"re(#include\s+"([^"]+)")re");
    const std::string raw = ReadSource(file);
    for (std::sregex_iterator m(raw.begin(), raw.end(), inc), end; m != end; ++m) Read((*m)[1], depth + 1);
  }
  std::map<std::string, int> values_;
  std::set<std::string> seen_;
};

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\n") - a + 1);
}

// Splits at the top-level occurrences of sep (outside parentheses).
std::vector<std::string> SplitTop(const std::string& s, char sep) {
  std::vector<std::string> parts(1);
  int depth = 0;
  for (char c : s) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == sep && depth == 0) {
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

// Variables that a call adds to a constant, with the values they take.
struct Range {
  const char* file;
  const char* name;
  int first, last;
};
constexpr Range kRanges[] = {
    {"commands/draw2d/input/coordinput.cpp", "g_mode", 0, 5},  // the six coordinate modes
};

// The values an argument can take; empty with why set when it cannot be
// worked out.
std::vector<int> Values(std::string e, const std::string& file, const Constants& k, std::string& why) {
  e = Trim(e);
  // A choice: either branch (the condition is not evaluated).
  const size_t q = [&] {
    int depth = 0;
    for (size_t i = 0; i < e.size(); ++i) {
      if (e[i] == '(') ++depth;
      if (e[i] == ')') --depth;
      if (e[i] == '?' && depth == 0) return i;
    }
    return std::string::npos;
  }();
  if (q != std::string::npos) {
    const std::vector<std::string> branches = SplitTop(e.substr(q + 1), ':');
    if (branches.size() != 2) return why = "choice " + e, std::vector<int>{};
    std::vector<int> out = Values(branches[0], file, k, why);
    for (int v : Values(branches[1], file, k, why)) out.push_back(v);
    return why.empty() ? out : std::vector<int>{};
  }
  // A sum of terms.
  std::vector<int> sums = {0};
  int sign = 1;
  size_t i = 0;
  while (i < e.size()) {
    while (i < e.size() && std::isspace(static_cast<unsigned char>(e[i]))) ++i;
    if (i >= e.size()) break;
    if (e[i] == '+' || e[i] == '-') {
      sign = e[i] == '-' ? -sign : sign;
      ++i;
      continue;
    }
    std::vector<int> term;
    if (std::isdigit(static_cast<unsigned char>(e[i]))) {
      size_t n = i;
      while (n < e.size() && std::isdigit(static_cast<unsigned char>(e[n]))) ++n;
      term = {std::stoi(e.substr(i, n - i))};
      i = n;
    } else if (std::isalpha(static_cast<unsigned char>(e[i])) || e[i] == '_' || e[i] == '(' || e[i] == ':') {
      size_t n = i;
      while (n < e.size() && (std::isalnum(static_cast<unsigned char>(e[n])) || e[n] == '_' || e[n] == ':')) ++n;
      std::string name = e.substr(i, n - i);
      if (e.compare(n, 1, "<") == 0) n = e.find('>', n) + 1;  // static_cast<int16_t>
      if (n < e.size() && e[n] == '(') {  // a cast or parentheses
        int depth = 0;
        size_t close = n;
        for (; close < e.size(); ++close) {
          if (e[close] == '(') ++depth;
          if (e[close] == ')' && --depth == 0) break;
        }
        if (!name.empty() && name != "int16_t" && name != "int" && name != "static_cast")
          return why = "call " + e, std::vector<int>{};
        term = Values(e.substr(n + 1, close - n - 1), file, k, why);
        i = close + 1;
      } else {
        if (auto v = k.Find(name)) {
          term = {*v};
        } else {
          for (const Range& r : kRanges)
            if (file == r.file && name == r.name)
              for (int x = r.first; x <= r.last; ++x) term.push_back(x);
        }
        if (term.empty()) return why = "unknown " + name, std::vector<int>{};
        i = n;
      }
    } else {
      return why = "cannot read " + e, std::vector<int>{};
    }
    if (term.empty()) return {};
    std::vector<int> next;
    for (int s : sums)
      for (int t : term) next.push_back(s + sign * t);
    sums = next;
    sign = 1;
  }
  return sums;
}

struct Routine {
  const char* name;
  std::vector<size_t> args;  // the arguments that are message numbers
};
const Routine kRoutines[] = {
    {"ShowPromptMsg", {0}}, {"ShowInfoMsg", {0}},     {"MsgPlus5000Text", {0}},
    {"ShowEntTypeInfo", {0}}, {"ToggleSwitchMsg", {1, 2}},
};

// Where a routine passes a number of its caller on, the number is checked
// at that caller's call of it or not at all: the routines' own file and
// the forwarding ports.
struct Forward {
  const char* file;
  const char* arg;
};
constexpr Forward kForwards[] = {
    {"kernel/expansion/dbports.cpp", "n"},            // the entity store's port to the kernel routine
    {"commands/draw3d/edit3d.cpp", "int16_t(kindMsg - 5000)"},  // the walk report's caller's number
};

struct Call {
  std::string where, text;
  std::vector<int> shown;
};

// Every call of the routines in the folders of the program's code.
std::vector<Call> Calls(std::vector<std::string>& unread) {
  std::vector<Call> calls;
  const std::string root = AD_SOURCE_DIR;
  for (const char* dir : {"kernel", "shell", "commands", "output", "macro", "exchange", "pictures", "automation",
                          "app", "tools", "sketchsrv", "elemedit"}) {
    if (!std::filesystem::exists(root + "/" + dir)) continue;
    for (const auto& f : std::filesystem::recursive_directory_iterator(root + "/" + dir)) {
      const std::string ext = f.path().extension().string();
      const std::string rel = std::filesystem::relative(f.path(), root).string();
      if ((ext != ".cpp" && ext != ".h") || rel.find("/tests/") != std::string::npos) continue;
      if (rel == "kernel/base/infoprompt.cpp" || rel == "kernel/base/infoprompt.h") continue;
      const std::string raw = ReadSource(rel);
      bool any = false;
      for (const Routine& r : kRoutines) any = any || raw.find(r.name) != std::string::npos;
      if (!any) continue;
      const std::string src = Code(raw);
      std::optional<Constants> k;
      for (const Routine& r : kRoutines) {
        if (src.find(r.name) == std::string::npos) continue;
        const std::regex call(std::string(R"((\w+\s+)?\b)") + r.name + R"(\s*\()");
        for (std::sregex_iterator m(src.begin(), src.end(), call), end; m != end; ++m) {
          if (Trim((*m)[1]) == "void") continue;  // a declaration or a definition
          const size_t open = size_t(m->position(0) + m->length(0));
          int depth = 1;
          size_t close = open;
          for (; close < src.size() && depth > 0; ++close) {
            if (src[close] == '(') ++depth;
            if (src[close] == ')') --depth;
          }
          const std::string inner = src.substr(open, close - 1 - open);
          const std::vector<std::string> args = SplitTop(inner, ',');
          const int line = 1 + int(std::count(src.begin(), src.begin() + m->position(0), '\n'));
          const std::string where = rel + ":" + std::to_string(line);
          if (!k) k.emplace(rel);
          for (size_t a : r.args) {
            if (a >= args.size()) continue;
            const std::string arg = Trim(args[a]);
            bool forwarded = false;
            for (const Forward& fw : kForwards) forwarded = forwarded || (rel == fw.file && arg == fw.arg);
            if (forwarded) continue;
            std::string why;
            Call c{where, std::string(r.name) + "(" + Trim(inner) + ")", Values(arg, rel, *k, why)};
            if (!why.empty()) {
              unread.push_back(where + ": " + c.text + ": " + why);
              continue;
            }
            for (int& v : c.shown) v += 5000;
            calls.push_back(c);
          }
        }
      }
    }
  }
  return calls;
}

TEST(MessageNumbers, EveryNumberShownFrom5000UpHasItsText) {
  std::map<int, std::string> texts;
  ASSERT_NO_FATAL_FAILURE(msgsources::MessageTexts(texts));
  std::vector<std::string> unread;
  const std::vector<Call> calls = Calls(unread);
  ASSERT_GT(calls.size(), 40u);  // the calls were found
  for (const std::string& u : unread) ADD_FAILURE() << "argument not worked out: " << u;
  for (const Call& c : calls)
    for (int n : c.shown) {
      auto t = texts.find(n);
      EXPECT_TRUE(t != texts.end() && !Trim(t->second).empty())
          << c.where << ": " << c.text << " shows message " << n << ", which has no text";
    }
}

// The reading itself: a choice gives both branches, a cast and a sum are
// worked out, a named variable takes its values, a call is refused.
TEST(MessageNumbers, ArgumentsAreWorkedOutFromTheirConstants) {
  const Constants k("kernel/base/infoprompt.h");
  ASSERT_EQ(k.Find("kMsgOffset5000"), 5000);
  const struct {
    const char* file;
    const char* arg;
    std::vector<int> values;
  } cases[] = {
      {"x.cpp", "26", {26}},
      {"x.cpp", "380 - 5000", {-4620}},
      {"x.cpp", "int16_t(2255 - kMsgOffset5000)", {-2745}},
      {"x.cpp", "(1 ? 413 : 754) - 0", {413, 754}},
      {"x.cpp", "int16_t((InPlan() ? 5413 : 5754) - 5000)", {413, 754}},
      {"commands/draw2d/input/coordinput.cpp", "int16_t(5640 - 5000 + g_mode)", {640, 641, 642, 643, 644, 645}},
      {"x.cpp", "Number()", {}},
      {"x.cpp", "kNoSuchConstant", {}},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(Values(c.arg, c.file, k, why), c.values) << c.arg;
    EXPECT_EQ(why.empty(), !c.values.empty()) << c.arg << ": " << why;
  }
}

}  // namespace
