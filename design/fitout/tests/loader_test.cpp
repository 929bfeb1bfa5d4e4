// The program loads libfitout.so by name and binds the window entries.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "design/fitout/include/fitout.h"

TEST(FitoutLibrary, LoadsWithEveryWindowEntryTheProgramBinds) {
  void* so = dlopen(FITOUT_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(so, nullptr) << dlerror();
  const char* names[] = {FITOUT_WINDOW_ENTRY_NAMES};
  EXPECT_EQ(sizeof names / sizeof names[0], 31u);
  for (const char* n : names) EXPECT_NE(dlsym(so, n), nullptr) << n;
  // The library answers before anything was registered.
  auto loesche = reinterpret_cast<int32_t (*)(FENSTER**)>(dlsym(so, "FensterLoesche"));
  ASSERT_NE(loesche, nullptr);
  FENSTER* none = nullptr;
  EXPECT_EQ(loesche(&none), 1);
  dlclose(so);
}

// The header's table is the program's: the names TFitout binds, in order.
TEST(FitoutLibrary, EntryTableIsTheOneTheProgramBinds) {
  std::ifstream in(std::string(AD_SOURCE_DIR) + "/shell/elembind.cpp");
  ASSERT_TRUE(in) << "elembind.cpp";
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string src = ss.str();
  const size_t from = src.find("kFitoutEntries");
  ASSERT_NE(from, std::string::npos);
  const std::string table = src.substr(from, src.find("};", from) - from);
  std::vector<std::string> bound;
  const std::regex name("\"([A-Za-z0-9_]+)\"");
  for (std::sregex_iterator it(table.begin(), table.end(), name), end; it != end; ++it)
    bound.push_back((*it)[1]);
  const std::vector<std::string> ours = {FITOUT_WINDOW_ENTRY_NAMES};
  EXPECT_EQ(bound, ours);
}
