#pragma once
// The kernel state the exchange tests run in: a scratch folder as program
// folder and registry home, the path tables, the kernel records and a small
// message file with the texts the exchange reads.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "platform/sys/paths.h"
#include "testing/msgfile.h"
#include "testing/tempdir.h"

inline std::map<int, std::string> ExchangeTestMessages() {
  return {{135, "plna"},       {136, "teckovana"}, {137, "carkovana"},   {138, "cerchovana"},
          {429, "SRAFY.PAT"},  {602, "bila"},      {603, "cervena"},     {1325, ".chr"},
          {2099, "FONTFAKT.TXT"}, {2389, "Palce"}, {2390, "Metry"},      {2391, "Centimetry"},
          {2392, "Milimetry"}};
}

class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("XDG_CONFIG_HOME");
    savedXdg_ = old ? old : "";
    hadXdg_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", (dir.dir() + "config").c_str(), 1);
    ASSERT_TRUE(KernelGlobals || KernelGlobalsAlloc());
    CfgPathsInit(dir.dir());
    PathTablesAlloc();
    SetConfigPath(5, dir.dir() + "fonts");
    SetConfigPath(6, dir.dir() + "lang");
    std::filesystem::create_directories(dir.dir() + "fonts");
    std::filesystem::create_directories(dir.dir() + "lang");
    auto texts = ExchangeTestMessages();
    for (auto& [n, t] : extraMessages) texts[n] = t;
    ASSERT_TRUE(LoadTestMessages(dir.dir() + "msg.txt", texts, 7000));
  }
  void TearDown() override {
    MsgFileFree();
    // The program folder and the path tables are the process's: the next
    // test does not look for its pattern, assignment or font files in this
    // test's removed folders.
    PathTablesFree();
    CfgPathsReset();
    if (hadXdg_)
      setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir.dir() + name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream f(dir.dir() + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  TestTempDir dir{"exchange"};
  std::map<int, std::string> extraMessages;

 private:
  std::string savedXdg_;
  bool hadXdg_ = false;
};
