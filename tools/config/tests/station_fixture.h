#pragma once
// A station of its own for the companion programs' tests: an installation
// folder with its station file, the program's "regpath.cfg" and a registry
// store in the test's folder naming the installation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "kernel/base/instance.h"
#include "platform/registry/registry.h"
#include "testing/tempdir.h"
#include "tools/config/access/cfgaccess.h"

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void PutFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

constexpr const char* kStationKey = "SOFTWARE\\Tessaron\\VELMAR\\9.00\\archdesk";

class StationFixture : public ::testing::Test {
 protected:
  // A short name: the installation folder is a text of at most 80
  // characters, under a long temporary folder too (ShortNames names the
  // test's folders through the current folder then).
  TestTempDir tmp{"adc"};
  std::unique_ptr<ShortNames> names;
  std::string install, program, config;
  std::string savedXdg;
  bool hadXdg = false;

  void SetUp() override {
    names = std::make_unique<ShortNames>(tmp.path(), 56);
    install = (*names)("install") + "/";
    program = (*names)("bin") + "/";
    config = (*names)("xdg");
    std::filesystem::create_directories(install);
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(config);
    if (const char* x = getenv("XDG_CONFIG_HOME")) hadXdg = true, savedXdg = x;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    PutFile(program + "regpath.cfg", "[REGPATH]\r\nVersion=9.00\r\nVariant=archdesk\r\n");
    Register(install, "ST01");
    cfgaccess::CfgReset();
  }
  void TearDown() override {
    cfgaccess::CfgReset();
    if (hadXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    names.reset();
  }
  void Register(const std::string& path, const std::string& station) {
    TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kStationKey, true));
    reg.WriteString("Path", path);
    if (!station.empty()) reg.WriteString("STATION", station);
  }
  // Writes the station file and runs the lookup.
  void Station(const std::string& voxt) {
    PutFile(install + "voxt.cfg", voxt);
    cfgaccess::LoadInstallationInfo(program);
    ASSERT_EQ(cfgaccess::Cfg().lookupCode, 0);
    cfgaccess::LoadFolderSwitches();
  }
  std::string Voxt() const { return FileText(install + "voxt.cfg"); }
};
